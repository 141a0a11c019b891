// SPDX-License-Identifier: MIT
// Composing a frame with the scene and the drawing layer, and the memory
// floor it is measured against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/surface.h"
#include "scene/app_state.h"
#include "scene/scene.h"
#include "win32/windows.h"

namespace {

const std::size_t FRAME_PIXELS = static_cast<std::size_t>(FRAME_WIDTH) * FRAME_HEIGHT;

// The program's off-screen surface: a memory context holding a 640x480
// compatible bitmap, for as long as a benchmark runs.
struct SurfaceContext {
  SurfaceContext() {
    dc = CreateCompatibleDC(NULL);
    bitmap = CreateCompatibleBitmap(dc, FRAME_WIDTH, FRAME_HEIGHT);
    previous = SelectObject(dc, bitmap);
    pixels = gfx::SurfaceOf(dc).pixels;
  }
  ~SurfaceContext() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc = NULL;
  HBITMAP bitmap = NULL;
  HGDIOBJ previous = NULL;
  std::uint32_t* pixels = nullptr;
};

// The whole frame, as each tick composes it, going round the swing cycle.
void DrawFrameBench(benchmark::State& state) {
  SurfaceContext surface;
  AppState start = appState;
  appState.memoryDC = surface.dc;
  for (auto _ : state) {
    DrawFrame();
    benchmark::DoNotOptimize(surface.pixels);
    benchmark::ClobberMemory();
  }
  appState = start;
}

void DrawHeadBench(benchmark::State& state) {
  SurfaceContext surface;
  for (auto _ : state) {
    DrawHead(surface.dc);
    benchmark::ClobberMemory();
  }
}

// One ear at the middle of its swing.
void DrawEarBench(benchmark::State& state) {
  SurfaceContext surface;
  for (auto _ : state) {
    DrawEar(surface.dc, 0.5, 5, 0);
    benchmark::ClobberMemory();
  }
}

// The least any frame can cost: storing every pixel of the surface once.
void MemoryFloorBench(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(FRAME_PIXELS, 0);
  std::uint32_t value = 0xC0C0C0;
  for (auto _ : state) {
    std::fill(pixels.begin(), pixels.end(), value);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
    value ^= 1;
  }
}

// FillRect over the whole surface, the floor of DrawHead: to be set beside
// MemoryFloor.
void FillRectFullBench(benchmark::State& state) {
  SurfaceContext surface;
  const RECT whole = {0, 0, FRAME_WIDTH, FRAME_HEIGHT};
  HBRUSH brushes[2] = {(HBRUSH)GetStockObject(LTGRAY_BRUSH), (HBRUSH)GetStockObject(GRAY_BRUSH)};
  int which = 0;
  for (auto _ : state) {
    FillRect(surface.dc, &whole, brushes[which]);
    benchmark::DoNotOptimize(surface.pixels);
    benchmark::ClobberMemory();
    which ^= 1;
  }
}

}  // namespace

BENCHMARK(DrawFrameBench)->Name("DrawFrame")->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(DrawHeadBench)->Name("DrawHead")->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(DrawEarBench)->Name("DrawEar")->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(MemoryFloorBench)->Name("MemoryFloor")->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(FillRectFullBench)->Name("FillRectFull")->Repetitions(10)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
