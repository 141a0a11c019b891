// SPDX-License-Identifier: MIT
// Keys a modal box took: which presses and releases its owner leaves out.
#include "platform/gtk/box_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::gtk::BoxKeys;

// One key event: where it landed, and whether it was a press.
struct KeyEvent {
  bool inBox;
  bool pressed;
  std::uint16_t keycode;
};

struct BoxKeysCase {
  const char* what;
  std::vector<KeyEvent> events;
  std::string ownerGets;  // per owner event: 'y' counts as its input, 'n' is the box's
};

constexpr std::uint16_t kEnter = 36, kEscape = 9, kSpace = 65;

const BoxKeysCase kCases[] = {
    {"Enter pressed in the box, released at the owner",
     {{true, true, kEnter}, {false, false, kEnter}},
     "n"},
    {"the box's Enter repeating at the owner, then released",
     {{true, true, kEnter}, {false, true, kEnter}, {false, true, kEnter}, {false, false, kEnter}},
     "nnn"},
    {"only the first release after the box is the box's",
     {{true, true, kEnter}, {false, false, kEnter}, {false, true, kEnter}, {false, false, kEnter}},
     "nyy"},
    {"pressed and released in the box",
     {{true, true, kSpace}, {true, false, kSpace}, {false, true, kSpace}, {false, false, kSpace}},
     "yy"},
    {"a key pressed at the owner and released in the box",
     {{false, true, kEnter}, {true, false, kEnter}},
     "y"},
    {"each key on its own",
     {{true, true, kEscape},
      {false, true, kSpace},
      {false, false, kSpace},
      {false, false, kEscape}},
     "yyn"},
};

TEST(BoxKeys, OwnerLeavesOutWhatTheBoxTook) {
  for (const BoxKeysCase& c : kCases) {
    BoxKeys keys;
    std::string ownerGets;
    for (const KeyEvent& e : c.events) {
      if (e.inBox) {
        e.pressed ? keys.NotePress(e.keycode) : keys.NoteRelease(e.keycode);
      } else if (e.pressed) {
        ownerGets += keys.IsHeld(e.keycode) ? 'n' : 'y';
      } else {
        ownerGets += keys.TakeRelease(e.keycode) ? 'n' : 'y';
      }
    }
    EXPECT_EQ(ownerGets, c.ownerGets) << c.what;
  }
}

}  // namespace
