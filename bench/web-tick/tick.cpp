// SPDX-License-Identifier: MIT
// The page's timer tick without the page: DrawFrame into the off-screen
// surface, then BitBlt of the whole surface into a window's context and the
// damage taken from it, as bench/tick_bench.cpp does on the host, built by
// Emscripten for drive.js to time in node.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/surface.h"
#include "scene/app_state.h"
#include "scene/scene.h"
#include "win32/windows.h"

namespace {

// The client pixels of the page's canvas: 640 wide, 460 high under its
// menu bar.
const int kClientHeight = 460;

HDC memoryDC = NULL;
HDC windowDC = NULL;
std::vector<std::uint32_t> client;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void frelna_tick_setup() {
  client.assign(static_cast<std::size_t>(FRAME_WIDTH) * kClientHeight, 0);
  memoryDC = CreateCompatibleDC(NULL);
  SelectObject(memoryDC, CreateCompatibleBitmap(memoryDC, FRAME_WIDTH, FRAME_HEIGHT));
  windowDC =
      gfx::CreateSurfaceDC(gfx::Surface{client.data(), FRAME_WIDTH, kClientHeight, FRAME_WIDTH});
  appState.memoryDC = memoryDC;
}

extern "C" EMSCRIPTEN_KEEPALIVE void frelna_tick() {
  DrawFrame();
  BitBlt(windowDC, 0, 0, FRAME_WIDTH, FRAME_HEIGHT, memoryDC, 0, 0, SRCCOPY);
  gfx::TakeDamage(windowDC);
}
