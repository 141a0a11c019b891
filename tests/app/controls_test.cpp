// SPDX-License-Identifier: MIT
// The keyboard and mouse controls: speed limits, pause toggles, timer
// restarts, and what does nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "scene/app_state.h"
#include "tests/app/app_fixture.h"
#include "win32/windows.h"

namespace {

using app_test::MainWindow;
using app_test::TickTimes;
using platform::headless::At;

// Scripts input on the headless clock, runs the program until it closes, then checks the speed
// factor, the pause flag and the tick times. KeyReleases covers releases of ordinary keys, which
// restart the timer; OtherInput compares exact tick times to tell input that restarts it from
// input that does not; CloseKeys covers Alt+F4. Input must be scheduled before RunProgram, and its
// callbacks call MainWindow() only when they fire, because the window is created during the run.
struct KeyCase {
  // Also becomes the suffix of the test's name, so it may hold only letters and digits and must be
  // unique within its suite.
  std::string name;
  std::vector<UINT> keys;  // released one per millisecond from 10 ms on
  // The factor expected after the last release; the expected tick interval is derived from it too.
  UINT speedFactor;
  bool paused;
};

// Makes GoogleTest show the case's name in failure messages instead of a dump of its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyReleases : public app_test::AppTest, public ::testing::WithParamInterface<KeyCase> {};

// After the releases the timer runs at speedFactor x 50 ms, counted from the
// last release.
TEST_P(KeyReleases, SetSpeedAndPauseAndRestartTheTimer) {
  const KeyCase& c = GetParam();
  std::uint64_t t = 10;
  // The longest rows have twenty keys and end at 29 ms, before the first 50 ms tick, so no tick
  // falls between the releases.
  for (UINT key : c.keys) At(t++, [key] { platform::headless::KeyUp(MainWindow(), key); });
  // t has already moved past the last release: three keys at 10, 11 and 12 ms leave t at 13 and
  // last at 12. A row needs at least one key for this to hold.
  std::uint64_t last = t - 1;
  std::uint64_t interval = c.speedFactor * 50;
  // Closing 1 ms after the second tick lets exactly two through. One VK_RIGHT at 10 ms gives
  // factor 2 and an interval of 100 ms: ticks at 110 and 210, close at 211.
  At(last + 2 * interval + 1, [] { platform::headless::RequestClose(MainWindow()); });
  ASSERT_EQ(RunProgram(), 0);
  EXPECT_EQ(appState.speedFactor, c.speedFactor);
  EXPECT_EQ(appState.paused, c.paused);
  // Holds for paused rows too: the pause stops the drawing, while the timer keeps ticking and the
  // frame is still copied.
  EXPECT_EQ(TickTimes(), (std::vector<std::uint64_t>{last + interval, last + 2 * interval}));
}

std::vector<UINT> Repeat(UINT key, int n) {
  // Parentheses ask for n copies of key; braces would mean a list of the two values.
  return std::vector<UINT>(n, key);
}
// `a` is taken by value, so the caller's list stays unchanged while the copy grows.
std::vector<UINT> Then(std::vector<UINT> a, const std::vector<UINT>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Nineteen releases take the factor from 1 to its limit of 20. The twentieth leaves it there but
// still restarts the timer at 29 ms, so the ticks come at 1029 and 2029 ms.
INSTANTIATE_TEST_SUITE_P(
    Speed, KeyReleases,
    ::testing::Values(KeyCase{"LeftAtOneStaysOne", {VK_LEFT}, 1, false},
                      KeyCase{"OneRight", {VK_RIGHT}, 2, false},
                      KeyCase{"NineteenRightsReach1000ms", Repeat(VK_RIGHT, 19), 20, false},
                      KeyCase{"TwentiethRightChangesNothing", Repeat(VK_RIGHT, 20), 20, false},
                      KeyCase{"LeftFromTwenty", Then(Repeat(VK_RIGHT, 19), {VK_LEFT}), 19, false},
                      KeyCase{"RightRightLeft", {VK_RIGHT, VK_RIGHT, VK_LEFT}, 2, false},
                      KeyCase{"SpeedChangesWhilePaused",
                              {VK_SPACE, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_RIGHT},
                              3,
                              true}),
    [](const auto& info) { return info.param.name; });

// Each of these keys toggles the pause and leaves the factor at 1, so two releases of the space
// bar end up running again.
INSTANTIATE_TEST_SUITE_P(
    Pause, KeyReleases,
    ::testing::Values(KeyCase{"Space", {VK_SPACE}, 1, true},
                      KeyCase{"SpaceTwice", {VK_SPACE, VK_SPACE}, 1, false},
                      KeyCase{"Shift", {VK_SHIFT}, 1, true},
                      KeyCase{"Control", {VK_CONTROL}, 1, true}, KeyCase{"Up", {VK_UP}, 1, true},
                      KeyCase{"Down", {VK_DOWN}, 1, true}, KeyCase{"Return", {VK_RETURN}, 1, true},
                      KeyCase{"Escape", {VK_ESCAPE}, 1, true}, KeyCase{"LetterA", {'A'}, 1, true},
                      KeyCase{"F1", {VK_F1}, 1, true}, KeyCase{"Numpad0", {VK_NUMPAD0}, 1, true},
                      // Codes next to the arrows' are no speed keys.
                      KeyCase{"Code0x24", {0x24}, 1, true}, KeyCase{"Code0x26", {0x26}, 1, true},
                      KeyCase{"Code0x28", {0x28}, 1, true}),
    [](const auto& info) { return info.param.name; });

// Input at 30 ms; the timer started at 0 with 50 ms.
struct OtherInputCase {
  std::string name;
  std::function<void(HWND)> input;
  bool paused;
  // Exactly two are needed: the second also sets the time of the close.
  std::vector<std::uint64_t> ticks;  // the first two
};

void PrintTo(const OtherInputCase& c, std::ostream* os) {
  *os << c.name;
}

class OtherInput : public app_test::AppTest,
                   public ::testing::WithParamInterface<OtherInputCase> {};

TEST_P(OtherInput, LeavesTheTimerAloneUnlessAKeyIsReleased) {
  const OtherInputCase& c = GetParam();
  // Capturing `c` by reference works because the parameter outlives the run, and the callback
  // fires inside RunProgram.
  At(30, [&] { c.input(MainWindow()); });
  At(c.ticks[1] + 1, [] { platform::headless::RequestClose(MainWindow()); });
  ASSERT_EQ(RunProgram(), 0);
  EXPECT_EQ(appState.paused, c.paused);
  EXPECT_EQ(appState.speedFactor, 1u);
  EXPECT_EQ(TickTimes(), c.ticks);
}

void Click(HWND hwnd) {
  platform::headless::Click(hwnd, 50, 60);
}

// Input that restarts the timer at 30 ms moves the ticks to 30 + 50 = 80 and 130; input that
// leaves it alone keeps them at 50 and 100.
INSTANTIATE_TEST_SUITE_P(
    Table, OtherInput,
    ::testing::Values(OtherInputCase{"KeyReleaseRestarts",
                                     [](HWND h) { platform::headless::KeyUp(h, VK_SPACE); },
                                     true,
                                     {80, 130}},
                      OtherInputCase{
                          "KeyDataIsIgnored",
                          [](HWND h) { platform::headless::Input(h, WM_KEYUP, VK_SPACE, 0x7FFF); },
                          true,
                          {80, 130}},
                      OtherInputCase{"ClickDoesNotRestart", Click, true, {50, 100}},
                      OtherInputCase{"DoubleClickLeavesThePause",
                                     [](HWND h) {
                                       // Both clicks arrive at 30 ms and each toggles the pause,
                                       // from false to true and back.
                                       Click(h);
                                       Click(h);
                                     },
                                     false,
                                     {50, 100}},
                      OtherInputCase{"PressesDoNothing",
                                     [](HWND h) {
                                       // VK_RIGHT is used because a press taken for a release
                                       // would show twice, in the factor and in the tick times.
                                       platform::headless::KeyDown(h, VK_RIGHT);
                                       platform::headless::Input(h, WM_LBUTTONDOWN, 1, 0);
                                     },
                                     false,
                                     {50, 100}},
                      OtherInputCase{"RightAndMiddleButtonsDoNothing",
                                     [](HWND h) {
                                       platform::headless::Input(h, WM_RBUTTONUP, 0, 0);
                                       platform::headless::Input(h, WM_MBUTTONUP, 0, 0);
                                     },
                                     false,
                                     {50, 100}},
                      OtherInputCase{"SystemF10DoesNothing",
                                     [](HWND h) { platform::headless::SysKeyUp(h, VK_F10); },
                                     false,
                                     {50, 100}},
                      OtherInputCase{"SystemAltDoesNothing",
                                     [](HWND h) { platform::headless::SysKeyUp(h, VK_MENU); },
                                     false,
                                     {50, 100}},
                      OtherInputCase{"SystemRightDoesNothing",
                                     [](HWND h) { platform::headless::SysKeyUp(h, VK_RIGHT); },
                                     false,
                                     {50, 100}}),
    [](const auto& info) { return info.param.name; });

using CloseKeys = app_test::AppTest;

// Alt+F4 reaches the program as system keys, which it leaves to the default
// processing: the window goes and the program ends with 0 at once.
TEST_F(CloseKeys, AltF4EndsTheProgramWithZero) {
  // Both presses are sent in one callback, so the clock still reads 30 when F4 arrives.
  At(30, [] {
    platform::headless::SysKeyDown(MainWindow(), VK_MENU);
    platform::headless::SysKeyDown(MainWindow(), VK_F4);
  });
  ASSERT_EQ(RunProgram(), 0);
  EXPECT_TRUE(app_test::MainRecord().destroyed);
  // The clock stopped before the first tick at 50 ms, so the keys ended the run and not the
  // guard's quit at kGuardMs.
  EXPECT_EQ(platform::headless::Now(), 30u);
}

}  // namespace
