// SPDX-License-Identifier: MIT
// One timer tick of the running program: DrawFrame into the off-screen
// surface, then BitBlt of the whole surface into the window's context and
// the damage taken from it, as the window procedure's tick and ReleaseDC do.
// The window context is a surface context over client pixels of the size the
// GTK window has (640 wide, 455 high under its menu bar): the very context
// the window manager gives a window, without a backend to show the damage.
//
// The cold variants evict the caches before every tick, outside the timed
// part: the live program sleeps 50 ms between ticks, and by then its two
// surfaces have left the caches, so it pays for memory the warm loop never
// touches.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/surface.h"
#include "scene/app_state.h"
#include "scene/scene.h"
#include "win32/windows.h"

namespace {

const int CLIENT_HEIGHT = 455;

// The program's two surfaces: the memory context with its 640x480 bitmap,
// and the window's client pixels with their surface context.
struct TickSurfaces {
  TickSurfaces() : client(static_cast<std::size_t>(FRAME_WIDTH) * CLIENT_HEIGHT, 0) {
    memoryDC = CreateCompatibleDC(NULL);
    bitmap = CreateCompatibleBitmap(memoryDC, FRAME_WIDTH, FRAME_HEIGHT);
    previous = SelectObject(memoryDC, bitmap);
    windowDC =
        gfx::CreateSurfaceDC(gfx::Surface{client.data(), FRAME_WIDTH, CLIENT_HEIGHT, FRAME_WIDTH});
  }
  ~TickSurfaces() {
    gfx::DestroySurfaceDC(windowDC);
    SelectObject(memoryDC, previous);
    DeleteObject(bitmap);
    DeleteDC(memoryDC);
  }
  std::vector<std::uint32_t> client;
  HDC memoryDC = NULL;
  HBITMAP bitmap = NULL;
  HGDIOBJ previous = NULL;
  HDC windowDC = NULL;
};

// One tick; the number of pixels it changed in the window.
long Tick(HDC windowDC) {
  DrawFrame();
  BitBlt(windowDC, 0, 0, FRAME_WIDTH, FRAME_HEIGHT, appState.memoryDC, 0, 0, SRCCOPY);
  const RECT changed = gfx::TakeDamage(windowDC);
  return static_cast<long>(changed.right - changed.left) * (changed.bottom - changed.top);
}

// Bigger than the last-level cache and the per-core cache together, twice
// over: writing one byte in each of its lines pushes everything else out.
std::size_t EvictionBytes() {
  const long l3 = sysconf(_SC_LEVEL3_CACHE_SIZE);
  const long l2 = sysconf(_SC_LEVEL2_CACHE_SIZE);
  const std::size_t caches = static_cast<std::size_t>(std::max(l3, 0L) + std::max(l2, 0L));
  return std::max<std::size_t>(2 * caches, std::size_t{64} << 20);
}

class Evictor {
 public:
  Evictor() : lines_(EvictionBytes(), 0) {}
  void Evict() {
    for (std::size_t i = 0; i < lines_.size(); i += 64) ++lines_[i];
    benchmark::DoNotOptimize(lines_.data());
    benchmark::ClobberMemory();
  }

 private:
  std::vector<unsigned char> lines_;
};

// Ticks going round the swing cycle (DrawFrame steps it), or while paused,
// where DrawFrame draws nothing and the copy finds nothing changed. Cold:
// every tick starts with the caches evicted, and only the tick is timed.
void TickBench(benchmark::State& state, bool paused, bool cold) {
  TickSurfaces surfaces;
  const AppState start = appState;
  appState.memoryDC = surfaces.memoryDC;
  // The window shows a frame already, as it does at every tick but the first.
  Tick(surfaces.windowDC);
  appState.paused = paused;
  Evictor evictor;
  long changedPixels = 0;
  for (auto _ : state) {
    if (cold) {
      evictor.Evict();
      const auto begin = std::chrono::steady_clock::now();
      changedPixels += Tick(surfaces.windowDC);
      const auto end = std::chrono::steady_clock::now();
      state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    } else {
      changedPixels += Tick(surfaces.windowDC);
    }
  }
  state.counters["changed_px"] =
      benchmark::Counter(static_cast<double>(changedPixels), benchmark::Counter::kAvgIterations);
  appState = start;
}

// One fill of the whole 640x480 surface from cold memory: MemoryFloor as the
// live program would pay it, to set beside TickCold.
void MemoryFloorColdBench(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(FRAME_WIDTH) * FRAME_HEIGHT, 0);
  std::uint32_t value = 0xC0C0C0;
  Evictor evictor;
  for (auto _ : state) {
    evictor.Evict();
    const auto begin = std::chrono::steady_clock::now();
    std::fill(pixels.begin(), pixels.end(), value);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    value ^= 1;
  }
}

// Each cold iteration spends milliseconds evicting, so the cold runs have a
// fixed length: twice round the 20-frame cycle, every frame as often.
const int COLD_TICKS = 40;

}  // namespace

BENCHMARK_CAPTURE(TickBench, running, false, false)
    ->Name("Tick")
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(TickBench, running_cold, false, true)
    ->Name("TickCold")
    ->UseManualTime()
    ->Iterations(COLD_TICKS)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(TickBench, paused, true, false)
    ->Name("TickPaused")
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(TickBench, paused_cold, true, true)
    ->Name("TickPausedCold")
    ->UseManualTime()
    ->Iterations(COLD_TICKS)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(MemoryFloorColdBench)
    ->Name("MemoryFloorCold")
    ->UseManualTime()
    ->Iterations(COLD_TICKS)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
