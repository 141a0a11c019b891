// SPDX-License-Identifier: MIT
// Keys a modal box took, kept for the window that owns the box. A box that a
// key press ends (Enter, Esc) is gone before that key is released, and the
// release then reaches the owner: it, and the key's repeats until then, are
// the box's, not input of the owner's.
#pragma once

#include <cstdint>
#include <set>

namespace platform::gtk {

class BoxKeys {
 public:
  // The box's side: every key press and every key release the box receives,
  // by hardware keycode.
  void NotePress(std::uint16_t keycode) { held_.insert(keycode); }
  void NoteRelease(std::uint16_t keycode) { held_.erase(keycode); }

  // The owner's side. A press of a held key is that key repeating.
  bool IsHeld(std::uint16_t keycode) const { return held_.count(keycode) != 0; }
  // True for the release of a held key, which then is held no longer.
  bool TakeRelease(std::uint16_t keycode) { return held_.erase(keycode) != 0; }

 private:
  std::set<std::uint16_t> held_;  // pressed in a box, not released yet
};

}  // namespace platform::gtk
