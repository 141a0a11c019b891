// SPDX-License-Identifier: MIT
// Runs the program's WinMain in this process under the headless backend's
// scripted clock, each time from a fresh start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "win32/windows.h"

namespace app_test {

// What WinMain returns when a test forgot to end the program: the guard
// posts a quit with this code at kGuardMs.
constexpr int kGuardCode = 99;
constexpr std::uint64_t kGuardMs = 120000;

constexpr std::uint32_t kLightGrey = 0xC0C0C0;

class AppTest : public ::testing::Test {
 protected:
  // A fresh single-instance directory, window manager, backend and AppState
  // (all but greyBrush).
  void SetUp() override;
  void TearDown() override;
  // WinMain as the entry calls it.
  int RunProgram();

 private:
  std::string runtimeDir_;
};

// AppState back to its values at process start; greyBrush is kept.
void ResetAppState();

HWND MainWindow();
const platform::headless::WindowRecord& MainRecord();
// When the frame ticks copied the frame to the window: every ReleaseDC of
// the main window but the one of start-up (the surface's creation), whether
// or not the copy changed anything on screen.
std::vector<std::uint64_t> TickTimes();

// The client pixels after `frames` frames drawn from the start, composed by
// DrawFrame on a surface of its own and cut to the main window's client
// area. Leaves AppState as it found it.
std::vector<std::uint32_t> ExpectedFrame(int frames, int clientWidth, int clientHeight);
// The same for what the main window's record shows.
std::vector<std::uint32_t> ExpectedClient(int frames);

}  // namespace app_test
