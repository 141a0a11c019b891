// SPDX-License-Identifier: MIT
// What the window manager tells the backend of the picture's animation, from
// the program's own ticks: running or paused, and the frame interval, each
// time one changes and only then.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "res/resource.h"
#include "tests/app/app_fixture.h"
#include "win32/windows.h"

namespace {

using app_test::MainRecord;
using app_test::MainWindow;
using platform::headless::At;
using State = platform::headless::WindowRecord::AnimationState;

struct StateCase {
  std::string name;
  std::function<void()> script;  // scripts input; the program is closed at 1000 ms
  std::vector<State> expected;
};

void PrintTo(const StateCase& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace

namespace platform::headless {
void PrintTo(const WindowRecord::AnimationState& s, std::ostream* os) {
  *os << "{" << s.atMs << " ms, " << (s.running ? "running" : "paused") << ", " << s.frameIntervalMs
      << " ms}";
}
}  // namespace platform::headless

namespace {

class AnimationStates : public app_test::AppTest,
                        public ::testing::WithParamInterface<StateCase> {};

// The timer starts at 0 with 50 ms; a key release restarts it. The first
// tick tells nothing: its change follows the window's first paint (the
// background), which a copy of a still frame would undo the same way.
TEST_P(AnimationStates, FollowTheTicks) {
  GetParam().script();
  At(1000, [] { platform::headless::RequestClose(MainWindow()); });
  ASSERT_EQ(RunProgram(), 0);
  EXPECT_EQ(MainRecord().animationStates, GetParam().expected);
}

void KeyUpAt(std::uint64_t ms, UINT key) {
  At(ms, [key] { platform::headless::KeyUp(MainWindow(), key); });
}

const StateCase kStateCases[] = {
    {"RunningIsToldOnce", [] {}, {{100, true, 50}}},
    {"AKeyPausesAtTheNextTick",
     [] { KeyUpAt(120, VK_SPACE); },
     {{100, true, 50}, {170, false, 50}}},
    {"ASecondKeyRunsAgain",
     [] {
       KeyUpAt(120, VK_SPACE);
       KeyUpAt(300, VK_SPACE);
     },
     {{100, true, 50}, {170, false, 50}, {350, true, 50}}},
    {"RightSlowsTheFrames", [] { KeyUpAt(120, VK_RIGHT); }, {{100, true, 50}, {220, true, 100}}},
    {"RightWhilePausedChangesTheIntervalOnly",
     [] {
       KeyUpAt(120, VK_SPACE);
       KeyUpAt(300, VK_RIGHT);
     },
     {{100, true, 50}, {170, false, 50}, {400, false, 100}}},
    {"AClickPausesWithoutRestartingTheTimer",
     [] { At(120, [] { platform::headless::Click(MainWindow(), 10, 10); }); },
     {{100, true, 50}, {150, false, 50}}},
    // The repaint erases the exposed part; the next tick copies the same
    // frame back, which changes pixels but is no movement.
    {"AnExposeWhilePausedStaysPaused",
     [] {
       KeyUpAt(120, VK_SPACE);
       At(200, [] { platform::headless::Expose(MainWindow(), nullptr); });
       At(420, [] { platform::headless::Expose(MainWindow(), nullptr); });
     },
     {{100, true, 50}, {170, false, 50}}},
    {"HelpPausesAndOkRunsAgain",
     [] {
       At(120, [] { platform::headless::ChooseMenuItem(MainWindow(), IDM_HELP); });
       At(300, [] { platform::headless::PressDialogButton(IDOK); });
     },
     {{100, true, 50}, {150, false, 50}, {300, true, 50}}},
};

INSTANTIATE_TEST_SUITE_P(Program, AnimationStates, ::testing::ValuesIn(kStateCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
