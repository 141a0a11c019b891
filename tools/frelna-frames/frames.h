// SPDX-License-Identifier: MIT
// Frames of the animation, composed as the program composes them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gfx/surface.h"

namespace frelna_frames {

// Calls DrawFrame `count` times on one 640x480 surface, from the state the
// program starts with, and hands each finished frame to `take` with its
// index. Stops early, returning false, when `take` returns false.
bool ComposeFrames(int count, const std::function<bool(int, const gfx::Surface&)>& take);

// The contact sheet of the first 20 frames: five to a row at half size
// (each output pixel the mean of a 2x2 block), on a dark grey ground.
struct Sheet {
  std::vector<std::uint32_t> pixels;
  gfx::Surface image;
};
void ComposeCycleSheet(Sheet* sheet);

}  // namespace frelna_frames
