// SPDX-License-Identifier: MIT
#include "tests/app/app_fixture.h"

#include <stdlib.h>

#include <filesystem>

#include "gfx/surface.h"
#include "platform/user/window_dc_observer.h"
#include "scene/app_state.h"
#include "scene/scene.h"

namespace app_test {
namespace {

// The clock at each ReleaseDC of the main window since SetUp.
std::vector<std::uint64_t> releaseTimes;

// Gives each test a fresh start and the means to judge the run afterwards. SetUp makes a new
// runtime directory, resets the backend and appState, and hooks ReleaseDC; during the run the hook
// collects clock readings, from which TickTimes drops the start-up one. ExpectedFrame composes its
// reference pixels with the program's own DrawFrame.
void RecordRelease(HWND hwnd) {
  if (hwnd == appState.mainWindow) releaseTimes.push_back(platform::headless::Now());
}

}  // namespace

void ResetAppState() {
  // The DC goes first, because a bitmap cannot be deleted while a DC still has it selected.
  if (appState.memoryDC != NULL) DeleteDC(appState.memoryDC);
  if (appState.frameBitmap != NULL) DeleteObject(appState.frameBitmap);
  HBRUSH grey = appState.greyBrush;
  appState = AppState{};
  // The wipe above leaves 0 here, which is outside the factor's range of 1..20.
  appState.speedFactor = 1;
  appState.greyBrush = grey;
}

void AppTest::SetUp() {
  char pattern[] = "/tmp/frelna-app-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  runtimeDir_ = pattern;
  // The kernel reads it again at every CreateMutexA: the guard starts free.
  setenv("XDG_RUNTIME_DIR", runtimeDir_.c_str(), 1);
  platform::headless::Reset();
  ResetAppState();
  releaseTimes.clear();
  platform::SetReleaseDCObserverForTests(RecordRelease);
}

void AppTest::TearDown() {
  platform::SetReleaseDCObserverForTests(nullptr);
  platform::headless::Reset();
  ResetAppState();
  std::error_code ignored;
  std::filesystem::remove_all(runtimeDir_, ignored);
}

int AppTest::RunProgram() {
  platform::headless::At(kGuardMs, [] { PostQuitMessage(kGuardCode); });
  static char commandLine[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
}

HWND MainWindow() {
  return appState.mainWindow;
}

const platform::headless::WindowRecord& MainRecord() {
  const auto* record = platform::headless::Record(appState.mainWindow);
  // A missing window fails the test but still yields an empty record, so callers can use the
  // reference without a check.
  if (record == nullptr) {
    ADD_FAILURE() << "no main window";
    static platform::headless::WindowRecord none;
    return none;
  }
  return *record;
}

std::vector<std::uint64_t> TickTimes() {
  // Without this, begin() + 1 would step past the end of an empty vector.
  if (releaseTimes.empty()) return {};
  return std::vector<std::uint64_t>(releaseTimes.begin() + 1, releaseTimes.end());
}

std::vector<std::uint32_t> ExpectedFrame(int frames, int clientWidth, int clientHeight) {
  AppState saved = appState;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, FRAME_WIDTH, FRAME_HEIGHT);
  HGDIOBJ old = SelectObject(dc, bitmap);
  appState.memoryDC = dc;
  appState.paused = false;
  appState.earAngle = 0.0;
  appState.swingStep = 0;
  appState.swingBack = false;
  // DrawFrame draws before it advances the swing, so frames = 1 shows step 0 and frames = 11 shows
  // step 10.
  for (int i = 0; i < frames; ++i) DrawFrame();
  gfx::Surface s = gfx::SurfaceOf(dc);
  std::vector<std::uint32_t> client;
  // Rows are cut from a FRAME_WIDTH x FRAME_HEIGHT bitmap, so the client size must not exceed
  // that.
  for (int y = 0; y < clientHeight; ++y)
    client.insert(client.end(), s.pixels + y * s.stride, s.pixels + y * s.stride + clientWidth);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  appState = saved;
  return client;
}

std::vector<std::uint32_t> ExpectedClient(int frames) {
  return ExpectedFrame(frames, MainRecord().clientWidth, MainRecord().clientHeight);
}

}  // namespace app_test
