// SPDX-License-Identifier: MIT
// A 640x480 surface for the scene tests, drawn through a real drawing context.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/surface.h"
#include "scene/app_state.h"
#include "win32/windows.h"

namespace scene_test {

// The state of AppState when the test program started, before any test ran.
extern AppState initialAppState;

const std::uint32_t LIGHT_GREY = 0xC0C0C0;  // stored pixels are 0x00RRGGBB
const std::uint32_t GREY = 0x7F7F7F;
const std::uint32_t BLACK = 0x000000;

class Canvas {
 public:
  Canvas() : pixels_(FRAME_WIDTH * FRAME_HEIGHT, 0) {
    gfx::Surface surface;
    surface.pixels = pixels_.data();
    surface.width = FRAME_WIDTH;
    surface.height = FRAME_HEIGHT;
    surface.stride = FRAME_WIDTH;
    dc_ = gfx::CreateSurfaceDC(surface);
  }
  ~Canvas() { gfx::DestroySurfaceDC(dc_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  std::uint32_t At(int x, int y) const { return pixels_[y * FRAME_WIDTH + x]; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

  void Fill(std::uint32_t pixel) { pixels_.assign(pixels_.size(), pixel); }
  // Every pixel a different-looking value, none of the picture's colours.
  void FillWithNoise(std::uint32_t seed) {
    for (auto& p : pixels_) {
      seed = seed * 1664525u + 1013904223u;
      p = (seed >> 8) & 0xFFFFFF;
    }
  }

 private:
  std::vector<std::uint32_t> pixels_;
  HDC dc_ = NULL;
};

}  // namespace scene_test
