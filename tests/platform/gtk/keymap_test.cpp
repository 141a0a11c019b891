// SPDX-License-Identifier: MIT
// The key-code mapping: X keycode and keysyms to the platform's virtual keys.
#include "platform/gtk/keymap.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

namespace {

using platform::gtk::VirtualKeyFromKey;

// Checks VirtualKeyFromKey, which takes an X keycode, the key's base keysym and the keysym the
// event carried, and returns a Win32 virtual-key code. A table pairs sample keys with the code
// expected, and one test walks it. The other two tests pass a fixed Cyrillic keysym that says
// nothing about the key, so the keycode alone must decide: one covers the letter rows, the other
// nearly the whole keycode range.
struct KeyCase {
  const char* what;
  unsigned keycode;      // evdev X keycode
  // A Latin letter here wins over the key's position: keycode 24 with base a gives 0x41, while the
  // same keycode with a Cyrillic base falls back to the US position and gives 0x51, Q.
  unsigned baseKeyval;   // group 0, level 0
  // Neither keysym settles the result alone. Shift+1 arrives as exclam yet must give 0x31, while
  // keypad 9 with Num Lock on has the base KP_Prior and must still give 0x69, which follows the
  // event's KP_9.
  unsigned eventKeyval;  // as the event carried it
  // Letters and digits use their ASCII capital codes, left and right modifiers share one code, and
  // the unknown key is expected to give 0xFF.
  UINT expected;
};

// clang-format off
const KeyCase kCases[] = {
  {"letter, US layout",                 38, GDK_KEY_a, GDK_KEY_a, 0x41},
  {"letter with Shift",                 38, GDK_KEY_a, GDK_KEY_A, 0x41},
  {"Z, US layout",                      52, GDK_KEY_z, GDK_KEY_z, 0x5A},
  {"A key, Cyrillic group active",      38, GDK_KEY_a, GDK_KEY_Cyrillic_ef, 0x41},
  {"A key, Cyrillic as only layout",    38, GDK_KEY_Cyrillic_ef, GDK_KEY_Cyrillic_ef, 0x41},
  {"Q key, Cyrillic as only layout",    24, GDK_KEY_Cyrillic_shorti, GDK_KEY_Cyrillic_shorti, 0x51},
  {"M key, Cyrillic as only layout",    58, GDK_KEY_Cyrillic_softsign, GDK_KEY_Cyrillic_softsign, 0x4D},
  {"[ key, Cyrillic as only layout",    34, GDK_KEY_Cyrillic_ha, GDK_KEY_Cyrillic_ha, VK_OEM_4},
  {". key, Cyrillic as only layout",    60, GDK_KEY_Cyrillic_yu, GDK_KEY_Cyrillic_yu, VK_OEM_PERIOD},
  {"AZERTY A key is A",                 24, GDK_KEY_a, GDK_KEY_a, 0x41},
  {"digit 1",                           10, GDK_KEY_1, GDK_KEY_1, 0x31},
  {"digit 1 with Shift",                10, GDK_KEY_1, GDK_KEY_exclam, 0x31},
  {"digit 0",                           19, GDK_KEY_0, GDK_KEY_0, 0x30},
  {"Left",                             113, GDK_KEY_Left, GDK_KEY_Left, 0x25},
  {"Right",                            114, GDK_KEY_Right, GDK_KEY_Right, 0x27},
  {"Up",                               111, GDK_KEY_Up, GDK_KEY_Up, 0x26},
  {"Down",                             116, GDK_KEY_Down, GDK_KEY_Down, 0x28},
  {"left Shift",                        50, GDK_KEY_Shift_L, GDK_KEY_Shift_L, 0x10},
  {"right Shift",                       62, GDK_KEY_Shift_R, GDK_KEY_Shift_R, 0x10},
  {"left Control",                      37, GDK_KEY_Control_L, GDK_KEY_Control_L, 0x11},
  {"right Control",                    105, GDK_KEY_Control_R, GDK_KEY_Control_R, 0x11},
  {"left Alt",                          64, GDK_KEY_Alt_L, GDK_KEY_Alt_L, 0x12},
  {"AltGr",                            108, GDK_KEY_ISO_Level3_Shift, GDK_KEY_ISO_Level3_Shift, 0x12},
  {"Return",                            36, GDK_KEY_Return, GDK_KEY_Return, 0x0D},
  {"Escape",                             9, GDK_KEY_Escape, GDK_KEY_Escape, 0x1B},
  {"Space",                             65, GDK_KEY_space, GDK_KEY_space, 0x20},
  {"Tab with Shift",                    23, GDK_KEY_Tab, GDK_KEY_ISO_Left_Tab, 0x09},
  {"BackSpace",                         22, GDK_KEY_BackSpace, GDK_KEY_BackSpace, 0x08},
  {"F1",                                67, GDK_KEY_F1, GDK_KEY_F1, 0x70},
  {"F10",                               76, GDK_KEY_F10, GDK_KEY_F10, 0x79},
  {"F12",                               96, GDK_KEY_F12, GDK_KEY_F12, 0x7B},
  {"PgUp",                             112, GDK_KEY_Prior, GDK_KEY_Prior, 0x21},
  {"PgDn",                             117, GDK_KEY_Next, GDK_KEY_Next, 0x22},
  {"End",                              115, GDK_KEY_End, GDK_KEY_End, 0x23},
  {"Home",                             110, GDK_KEY_Home, GDK_KEY_Home, 0x24},
  {"keypad 0, Num Lock on",             90, GDK_KEY_KP_Insert, GDK_KEY_KP_0, 0x60},
  {"keypad 9, Num Lock on",             81, GDK_KEY_KP_Prior, GDK_KEY_KP_9, 0x69},
  {"keypad 4, Num Lock off",            83, GDK_KEY_KP_Left, GDK_KEY_KP_Left, 0x25},
  {"keypad Enter",                     104, GDK_KEY_KP_Enter, GDK_KEY_KP_Enter, 0x0D},
  {"unknown key",                      248, GDK_KEY_Launch1, GDK_KEY_Launch1, 0xFF},
};
// clang-format on

TEST(VirtualKeyFromKey, MapsEveryKeyOfTheTable) {
  for (const KeyCase& c : kCases) {
    EXPECT_EQ(VirtualKeyFromKey(c.keycode, c.baseKeyval, c.eventKeyval), c.expected) << c.what;
  }
}

// Every letter key of a non-Latin-only layout reports the US letter at its
// position: the whole alphabet, by keycode, with no Latin keysym to help.
TEST(VirtualKeyFromKey, NonLatinLettersFollowTheUsPositions) {
  const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  // Keycodes run on without gaps within a row, so start plus column is enough: M is column 6 of
  // the third row, 52 + 6 = 58, as in the table.
  const unsigned firstKeycode[] = {24, 38, 52};
  int seen = 0;
  for (int row = 0; row < 3; ++row) {
    for (unsigned i = 0; rows[row][i]; ++i, ++seen) {
      EXPECT_EQ(VirtualKeyFromKey(firstKeycode[row] + i, GDK_KEY_Cyrillic_a, GDK_KEY_Cyrillic_a),
                static_cast<UINT>(rows[row][i]))
          << "keycode " << firstKeycode[row] + i;
    }
  }
  // 10 + 9 + 7 letters; a row cut short would otherwise pass unnoticed.
  EXPECT_EQ(seen, 26);
}

// Only the arrow keys give the two speed codes.
TEST(VirtualKeyFromKey, OnlyTheArrowsGiveTheSpeedCodes) {
  for (unsigned keycode = 8; keycode < 256; ++keycode) {
    // Left, Right and the keypad's 4 and 6 are left out, as these keys do stand for left and
    // right; the table expects 0x25 from both 113 and 83.
    if (keycode == 113 || keycode == 114 || keycode == 83 || keycode == 85) continue;
    const UINT vk = VirtualKeyFromKey(keycode, GDK_KEY_Cyrillic_a, GDK_KEY_Cyrillic_a);
    EXPECT_NE(vk, 0x25u) << keycode;
    EXPECT_NE(vk, 0x27u) << keycode;
  }
}

}  // namespace
