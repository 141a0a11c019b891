// SPDX-License-Identifier: MIT
// The platform's virtual-key code for a key of the X keyboard, independent of
// the active layout for letters, digits and punctuation keys.
#pragma once

#include "win32/types.h"

namespace platform::gtk {

// hardwareKeycode: the X keycode (evdev positions: keycode = scan code + 8).
// baseKeyval: the key's keysym in layout group 0 at shift level 0.
// eventKeyval: the keysym the event carried (current group and modifiers);
// it decides only for keypad keys, whose code follows Num Lock.
// Letters and digits come from baseKeyval when it is Latin, else from the
// key's position on a US keyboard, so a Cyrillic layout's A key gives 0x41.
// Returns 0xFF, the platform's "no virtual key", for keys it does not know.
UINT VirtualKeyFromKey(unsigned hardwareKeycode, unsigned baseKeyval, unsigned eventKeyval);

}  // namespace platform::gtk
