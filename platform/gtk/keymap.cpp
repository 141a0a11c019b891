// SPDX-License-Identifier: MIT
#include "platform/gtk/keymap.h"

#include <gdk/gdkkeysyms.h>

#include <iterator>

namespace platform::gtk {
namespace {

// Turns a key into a virtual-key code by trying sources in turn: the keypad keysym the event
// carried, the key's base keysym, then its position on a US keyboard. The helpers return 0 for "no
// match", which lets VirtualKeyFromKey move on to the next source; 0xFF appears only once all have
// failed. The tables are constant, so a result depends on the three arguments alone.
struct KeyvalCode {
  unsigned keyval;
  UINT vk;
};

// clang-format off
const KeyvalCode kKeyvalCodes[] = {
  {GDK_KEY_BackSpace, VK_BACK}, {GDK_KEY_Tab, VK_TAB}, {GDK_KEY_ISO_Left_Tab, VK_TAB},
  {GDK_KEY_Clear, 0x0C}, {GDK_KEY_Return, VK_RETURN}, {GDK_KEY_ISO_Enter, VK_RETURN},
  {GDK_KEY_Shift_L, VK_SHIFT}, {GDK_KEY_Shift_R, VK_SHIFT},
  {GDK_KEY_Control_L, VK_CONTROL}, {GDK_KEY_Control_R, VK_CONTROL},
  {GDK_KEY_Alt_L, VK_MENU}, {GDK_KEY_Alt_R, VK_MENU}, {GDK_KEY_Meta_L, VK_MENU},
  {GDK_KEY_Meta_R, VK_MENU}, {GDK_KEY_ISO_Level3_Shift, VK_MENU},
  {GDK_KEY_Pause, VK_PAUSE}, {GDK_KEY_Caps_Lock, VK_CAPITAL}, {GDK_KEY_Escape, VK_ESCAPE},
  {GDK_KEY_space, VK_SPACE}, {GDK_KEY_Prior, VK_PRIOR}, {GDK_KEY_Next, VK_NEXT},
  {GDK_KEY_End, VK_END}, {GDK_KEY_Home, VK_HOME}, {GDK_KEY_Left, VK_LEFT}, {GDK_KEY_Up, VK_UP},
  {GDK_KEY_Right, VK_RIGHT}, {GDK_KEY_Down, VK_DOWN}, {GDK_KEY_Print, VK_SNAPSHOT},
  {GDK_KEY_Insert, VK_INSERT}, {GDK_KEY_Delete, VK_DELETE},
  {GDK_KEY_Super_L, VK_LWIN}, {GDK_KEY_Super_R, VK_RWIN}, {GDK_KEY_Menu, VK_APPS},
  {GDK_KEY_Num_Lock, VK_NUMLOCK}, {GDK_KEY_Scroll_Lock, VK_SCROLL},
  // Keypad: digits with Num Lock on, the cursor keys with it off.
  {GDK_KEY_KP_0, 0x60}, {GDK_KEY_KP_1, 0x61}, {GDK_KEY_KP_2, 0x62}, {GDK_KEY_KP_3, 0x63},
  {GDK_KEY_KP_4, 0x64}, {GDK_KEY_KP_5, 0x65}, {GDK_KEY_KP_6, 0x66}, {GDK_KEY_KP_7, 0x67},
  {GDK_KEY_KP_8, 0x68}, {GDK_KEY_KP_9, 0x69}, {GDK_KEY_KP_Multiply, VK_MULTIPLY},
  {GDK_KEY_KP_Add, VK_ADD}, {GDK_KEY_KP_Subtract, VK_SUBTRACT},
  {GDK_KEY_KP_Decimal, VK_DECIMAL}, {GDK_KEY_KP_Separator, VK_DECIMAL},
  {GDK_KEY_KP_Divide, VK_DIVIDE}, {GDK_KEY_KP_Enter, VK_RETURN},
  {GDK_KEY_KP_Insert, VK_INSERT}, {GDK_KEY_KP_Delete, VK_DELETE}, {GDK_KEY_KP_End, VK_END},
  {GDK_KEY_KP_Down, VK_DOWN}, {GDK_KEY_KP_Next, VK_NEXT}, {GDK_KEY_KP_Left, VK_LEFT},
  {GDK_KEY_KP_Begin, 0x0C}, {GDK_KEY_KP_Right, VK_RIGHT}, {GDK_KEY_KP_Home, VK_HOME},
  {GDK_KEY_KP_Up, VK_UP}, {GDK_KEY_KP_Prior, VK_PRIOR},
  // Latin punctuation, as the US layout places it.
  {GDK_KEY_semicolon, VK_OEM_1}, {GDK_KEY_equal, VK_OEM_PLUS}, {GDK_KEY_comma, VK_OEM_COMMA},
  {GDK_KEY_minus, VK_OEM_MINUS}, {GDK_KEY_period, VK_OEM_PERIOD}, {GDK_KEY_slash, VK_OEM_2},
  {GDK_KEY_grave, VK_OEM_3}, {GDK_KEY_bracketleft, VK_OEM_4}, {GDK_KEY_backslash, VK_OEM_5},
  {GDK_KEY_bracketright, VK_OEM_6}, {GDK_KEY_apostrophe, VK_OEM_7}, {GDK_KEY_less, VK_OEM_102},
};

// The keys of the main block by evdev keycode, as a US keyboard labels them:
// what a non-Latin layout's letter keys report.
const char kUsKeysFromKeycode10[] =
  "1234567890\x01\x02\0\0"   // 10-23: digits, minus, equal, BackSpace, Tab
  "QWERTYUIOP\x03\x04\0\0"   // 24-37: letters, brackets, Return, Control
  "ASDFGHJKL\x05\x06\x07\0"  // 38-50: letters, semicolon, apostrophe, grave, Shift
  "\x08ZXCVBNM\x09\x0A\x0B"; // 51-61: backslash, letters, comma, period, slash
// clang-format on

const UINT kUsPunctuation[] = {0,        VK_OEM_MINUS, VK_OEM_PLUS,   VK_OEM_4,
                               VK_OEM_6, VK_OEM_1,     VK_OEM_7,      VK_OEM_3,
                               VK_OEM_5, VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2};

// Relies on the keypad keysyms from KP_Space to KP_9 being one numeric run, which also takes in
// KP_Enter, the operators and the cursor keys.
bool IsKeypad(unsigned keyval) {
  return keyval >= GDK_KEY_KP_Space && keyval <= GDK_KEY_KP_9;
}

// No entry may map to code 0, since callers read 0 as "not listed".
UINT FromKeyvalTable(unsigned keyval) {
  for (const KeyvalCode& entry : kKeyvalCodes) {
    if (entry.keyval == keyval) return entry.vk;
  }
  return 0;
}

// Both letter cases give the capital's code, and F5 becomes VK_F1 + 4. The ranges work because
// these keysyms and codes are consecutive; the rest is left to the table.
UINT FromLatinKeyval(unsigned keyval) {
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return 'A' + (keyval - GDK_KEY_a);
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return 'A' + (keyval - GDK_KEY_A);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + (keyval - GDK_KEY_0);
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return VK_F1 + (keyval - GDK_KEY_F1);
  return FromKeyvalTable(keyval);
}

UINT FromUsPosition(unsigned keycode) {
  constexpr unsigned kFirst = 10;
  // The lower bound must be tested first, as the unsigned subtraction would wrap. The - 1 leaves
  // out the string's closing NUL, so 61 is the last keycode accepted.
  if (keycode < kFirst || keycode - kFirst >= std::size(kUsKeysFromKeycode10) - 1) return 0;
  const auto c = static_cast<unsigned char>(kUsKeysFromKeycode10[keycode - kFirst]);
  // Digits and capitals are their own codes: keycode 38 is index 28, 'A', 0x41. Smaller bytes
  // index kUsPunctuation, so keycode 20 holds 1 and gives VK_OEM_MINUS; a 0 byte gives 0. The
  // unsigned cast keeps the index from being negative.
  if (c >= '0') return c;
  return c < std::size(kUsPunctuation) ? kUsPunctuation[c] : 0;
}

}  // namespace

UINT VirtualKeyFromKey(unsigned hardwareKeycode, unsigned baseKeyval, unsigned eventKeyval) {
  if (IsKeypad(eventKeyval)) {
    // An unlisted keypad keysym is not final: it falls through to the steps below.
    if (UINT vk = FromKeyvalTable(eventKeyval)) return vk;
  }
  // The base keysym goes before the position so that Latin layouts keep their own letters: on a
  // French layout keycode 24 reports a and gives 'A', where the US position would say 'Q'. A
  // Cyrillic letter matches nothing here and is settled by position.
  if (UINT vk = FromLatinKeyval(baseKeyval)) return vk;
  if (UINT vk = FromUsPosition(hardwareKeycode)) return vk;
  return 0xFF;
}

}  // namespace platform::gtk
