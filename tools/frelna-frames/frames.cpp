// SPDX-License-Identifier: MIT
#include "tools/frelna-frames/frames.h"

#include "scene/app_state.h"
#include "scene/scene.h"
#include "win32/windows.h"

namespace frelna_frames {

namespace {

// Runs the scene off-screen and hands its frames to a callback, then puts the global appState back
// as it was. ComposeCycleSheet is one such callback: it shrinks each frame into its place on a
// sheet. The same surface is passed every time and the next frame is drawn over it, so a callback
// must use or copy the pixels before it returns.
const int CYCLE = 20;
const int COLUMNS = 5;
const int ROWS = 4;
const int TILE_WIDTH = FRAME_WIDTH / 2;
const int TILE_HEIGHT = FRAME_HEIGHT / 2;
const int GAP = 8;
const std::uint32_t GROUND = 0x404040;

std::uint32_t MeanOfBlock(const gfx::Surface& frame, int x, int y) {
  const std::uint32_t* top = frame.pixels + static_cast<size_t>(y) * frame.stride + x;
  const std::uint32_t* bottom = top + frame.stride;
  std::uint32_t block[4] = {top[0], top[1], bottom[0], bottom[1]};
  std::uint32_t mean = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    // Channels 1, 1, 2, 2 give (2 + 6) / 4 = 2. The largest sum, 1022, still gives 255, so no
    // channel spills into the next.
    std::uint32_t sum = 2;  // rounds to nearest
    for (std::uint32_t p : block) sum += (p >> shift) & 0xFF;
    mean |= (sum / 4) << shift;
  }
  return mean;
}

void PlaceTile(const gfx::Surface& frame, int index, gfx::Surface* sheet) {
  // Index 7 is column 2, row 1: left = 8 + 2 * 328 = 664, top = 8 + 248 = 256.
  int left = GAP + (index % COLUMNS) * (TILE_WIDTH + GAP);
  int top = GAP + (index / COLUMNS) * (TILE_HEIGHT + GAP);
  for (int y = 0; y < TILE_HEIGHT; y++) {
    std::uint32_t* row = sheet->pixels + static_cast<size_t>(top + y) * sheet->stride + left;
    for (int x = 0; x < TILE_WIDTH; x++) row[x] = MeanOfBlock(frame, 2 * x, 2 * y);
  }
}

}  // namespace

// The program's own off-screen surface: a memory context holding a compatible
// 640x480 bitmap, drawn by DrawFrame from the initial state.
bool ComposeFrames(int count, const std::function<bool(int, const gfx::Surface&)>& take) {
  HDC dc = CreateCompatibleDC(NULL);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, FRAME_WIDTH, FRAME_HEIGHT);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const gfx::Surface frame = gfx::SurfaceOf(dc);
  bool complete =
      frame.pixels != nullptr && frame.width == FRAME_WIDTH && frame.height == FRAME_HEIGHT;
  // Copied before memoryDC is set, so restoring it also drops the context deleted below.
  AppState start = appState;
  appState.memoryDC = dc;
  for (int i = 0; i < count && complete; i++) {
    DrawFrame();
    complete = take(i, frame);
  }
  appState = start;
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return complete;
}

void ComposeCycleSheet(Sheet* sheet) {
  int width = GAP + COLUMNS * (TILE_WIDTH + GAP);
  int height = GAP + ROWS * (TILE_HEIGHT + GAP);
  sheet->pixels.assign(static_cast<size_t>(width) * height, GROUND);
  // The image borrows the vector's memory: resizing the vector, or copying the Sheet and
  // destroying the original, leaves this pointer dangling.
  sheet->image.pixels = sheet->pixels.data();
  sheet->image.width = width;
  sheet->image.height = height;
  sheet->image.stride = width;
  ComposeFrames(CYCLE, [sheet](int index, const gfx::Surface& frame) {
    PlaceTile(frame, index, &sheet->image);
    return true;
  });
}

}  // namespace frelna_frames
