// SPDX-License-Identifier: MIT
// Start-up, the main window, the frame clock and the end of the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/headless/headless.h"
#include "res/resource.h"
#include "scene/app_state.h"
#include "tests/app/app_fixture.h"
#include "win32/windows.h"

namespace {

using app_test::MainRecord;
using app_test::MainWindow;
using app_test::TickTimes;
using platform::headless::At;
using platform::headless::RequestClose;

using Startup = app_test::AppTest;

// The checks run inside an event, since RunProgram returns only after the window is gone. At 1 ms
// no tick has come yet, so this is the state start-up leaves.
TEST_F(Startup, MainWindowAsTheProgramAsksForIt) {
  At(1, [] {
    const auto& r = MainRecord();
    EXPECT_EQ(r.topLevel.captionUtf8, "Фрельна");
    EXPECT_EQ(r.topLevel.x, 0);
    EXPECT_EQ(r.topLevel.y, 0);
    EXPECT_EQ(r.topLevel.outerWidth, 640);
    EXPECT_EQ(r.topLevel.outerHeight, 480);
    EXPECT_FALSE(r.topLevel.resizable);
    EXPECT_FALSE(r.topLevel.maximizable);
    EXPECT_TRUE(r.topLevel.minimizable);
    // The menu and the icon are pointers, so each is asserted before it is read.
    ASSERT_NE(r.topLevel.menu, nullptr);
    ASSERT_EQ(r.topLevel.menu->items.size(), 2u);
    EXPECT_EQ(r.topLevel.menu->items[0].children.at(0).id, static_cast<UINT>(IDM_EXIT));
    EXPECT_EQ(r.topLevel.menu->items[1].children.at(0).id, static_cast<UINT>(IDM_HELP));
    ASSERT_NE(r.topLevel.icon, nullptr);
    EXPECT_EQ(r.topLevel.icon->width, 32);
    EXPECT_EQ(r.lastShowCommand, SW_SHOWDEFAULT);
    EXPECT_EQ(appState.instance, GetModuleHandleA(nullptr));
    EXPECT_EQ(GetMapMode(appState.memoryDC), MM_TEXT);
    // The frame bitmap is already selected into the memory context before the first tick.
    EXPECT_EQ(GetCurrentObject(appState.memoryDC, OBJ_BITMAP), appState.frameBitmap);
    RequestClose(MainWindow());
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(Startup, FirstPaintIsLightGrey) {
  At(1, [] {
    const auto& r = MainRecord();
    ASSERT_EQ(r.presentTimes, (std::vector<std::uint64_t>{0}))
        << "the paint; making the surface draws nothing, so shows nothing";
    // The loop below would pass on an empty picture, so the size is checked first.
    ASSERT_EQ(r.presented.size(), static_cast<std::size_t>(r.clientWidth) * r.clientHeight);
    for (std::uint32_t p : r.presented) ASSERT_EQ(p, app_test::kLightGrey);
    RequestClose(MainWindow());
  });
  EXPECT_EQ(RunProgram(), 0);
}

// Each picture is taken 1 ms after its tick, when the frame of that tick has been shown.
TEST_F(Startup, EachTickDrawsTheNextFrameAndCopiesIt) {
  std::vector<std::vector<std::uint32_t>> seen;
  for (std::uint64_t t : {51, 101, 151}) At(t, [&] { seen.push_back(MainRecord().presented); });
  At(152, [] { RequestClose(MainWindow()); });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(TickTimes(), (std::vector<std::uint64_t>{50, 100, 150}));
  // Guards the indexing below in case an event did not run.
  ASSERT_EQ(seen.size(), 3u);
  for (int frames = 1; frames <= 3; ++frames)
    EXPECT_TRUE(seen[frames - 1] == app_test::ExpectedClient(frames)) << "after frame " << frames;
  EXPECT_EQ(appState.swingStep, 3);
}

// Frames are drawn at 50 and 100, then the click at 120 pauses. The expose at 220 wipes the
// picture, and the tick at 250 copies frame 2 again without drawing a new one, so swingStep stays
// at 2.
TEST_F(Startup, PausedTicksStillCopyTheFrozenFrame) {
  std::vector<std::uint32_t> frozen;
  At(120, [] { platform::headless::Click(MainWindow(), 100, 100); });
  // Uncovered while paused: only a tick's copy can bring the frame back.
  At(220, [] { platform::headless::Expose(MainWindow(), nullptr); });
  At(401, [&] {
    frozen = MainRecord().presented;
    RequestClose(MainWindow());
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(TickTimes(), (std::vector<std::uint64_t>{50, 100, 150, 200, 250, 300, 350, 400}));
  EXPECT_TRUE(frozen == app_test::ExpectedClient(2)) << "the last frame drawn, before the pause";
  EXPECT_EQ(appState.swingStep, 2);
  EXPECT_TRUE(appState.paused);
}

// The posted message carries an identifier of the test's choosing, yet draws a frame at 10 ms. The
// close at 11 comes before the program's own first tick at 50, so 10 is the only tick time.
TEST_F(Startup, AnyTimerIdentifierIsATick) {
  At(10, [] { PostMessageA(MainWindow(), WM_TIMER, 42, 0); });
  At(11, [] {
    EXPECT_EQ(appState.swingStep, 1);
    RequestClose(MainWindow());
  });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(TickTimes(), (std::vector<std::uint64_t>{10}));
}

TEST_F(Startup, UncoveredPartIsLightGreyUntilTheNextTick) {
  RECT part{100, 100, 200, 150};
  std::vector<std::uint32_t> exposed, retouched;
  // Falls between the ticks at 50 and 100, so the rest of the picture is still frame 1.
  At(60, [&] { platform::headless::Expose(MainWindow(), &part); });
  At(61, [&] { exposed = MainRecord().presented; });
  At(101, [&] {
    retouched = MainRecord().presented;
    RequestClose(MainWindow());
  });
  EXPECT_EQ(RunProgram(), 0);
  int width = MainRecord().clientWidth;
  std::vector<std::uint32_t> expected = app_test::ExpectedClient(1);
  // Right and bottom are exclusive: the grey part is 100 pixels wide and 50 high, from index 100 *
  // width + 100 on.
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) expected[y * width + x] = app_test::kLightGrey;
  }
  EXPECT_TRUE(exposed == expected);
  EXPECT_TRUE(retouched == app_test::ExpectedClient(2));
}

// None of these messages may pause the animation or change its speed. The arrow key acts on its
// release, so its WM_KEYDOWN alone must leave speedFactor at 1.
TEST_F(Startup, OtherMessagesGetTheDefaultProcessing) {
  At(10, [] {
    platform::headless::SysKeyUp(MainWindow(), VK_F10);
    platform::headless::Input(MainWindow(), WM_RBUTTONUP, 0, 0);
    platform::headless::Input(MainWindow(), WM_KEYDOWN, VK_RIGHT, 1);
    // Alt alone opens the menu; Alt held while the focus went away does not.
    platform::headless::SysKeyDown(MainWindow(), VK_MENU);
    platform::headless::SysKeyUp(MainWindow(), VK_MENU);
    platform::headless::SysKeyDown(MainWindow(), VK_MENU);
    platform::headless::LoseFocus(MainWindow());
    platform::headless::SysKeyUp(MainWindow(), VK_MENU);
  });
  At(11, [] {
    // One entry comes from the release of F10 and one from Alt pressed and released alone. The Alt
    // that lost the focus adds none.
    EXPECT_EQ(MainRecord().menuModeCount, 2);
    EXPECT_FALSE(appState.paused);
    EXPECT_EQ(appState.speedFactor, 1u);
    // WM_NCCREATE is TRUE only by default processing.
    EXPECT_EQ(WndProc(MainWindow(), WM_NCCREATE, 0, 0), TRUE);
    RequestClose(MainWindow());
  });
  EXPECT_EQ(RunProgram(), 0);
}

// The four cases pair both ways of ending with a running and a paused animation.
struct EndCase {
  const char* name;
  bool pausedFirst;
  bool byMenu;  // Exit; otherwise the close button
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class Ending : public app_test::AppTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(Ending, DestroyingTheWindowEndsTheProgramWithZero) {
  const EndCase& c = GetParam();
  // The release of Space pauses after the first frame, well before the end at 130.
  if (c.pausedFirst) At(70, [] { platform::headless::KeyUp(MainWindow(), VK_SPACE); });
  At(130, [&] {
    if (c.byMenu) {
      platform::headless::ChooseMenuItem(MainWindow(), IDM_EXIT);
    } else {
      RequestClose(MainWindow());
    }
  });
  EXPECT_EQ(RunProgram(), 0) << c.name;
  EXPECT_FALSE(IsWindow(MainWindow()));
  EXPECT_TRUE(MainRecord().destroyed);
  // The next tick would be due at 150, so a loop that waited for one more message would show a
  // later time.
  EXPECT_EQ(platform::headless::Now(), 130u) << "the loop ended at once";
  // KillTimer returns FALSE for a timer that no longer exists.
  EXPECT_FALSE(KillTimer(MainWindow(), appState.timerId)) << "the frame timer is gone";
}

// The case names become part of the test names, where googletest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, Ending,
                         ::testing::Values(EndCase{"close_running", false, false},
                                           EndCase{"close_paused", true, false},
                                           EndCase{"exit_running", false, true},
                                           EndCase{"exit_paused", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second run is started from an event of the first, while the first still holds its window. It
// must return 0 at once and leave the recorded main window as it was, or the close request would
// miss the first copy.
TEST_F(Startup, SecondCopyReturnsZeroWithoutAWindow) {
  At(10, [this] {
    HWND first = MainWindow();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(platform::headless::TopLevelCount(), 1);
    EXPECT_EQ(MainWindow(), first);
    RequestClose(first);
  });
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(Startup, SecondCopyDoesNotTouchTheDisplay) {
  SECURITY_ATTRIBUTES attributes = {sizeof(SECURITY_ATTRIBUTES), NULL, TRUE};
  // Holding the mutex by hand plays the first copy without running one. The name has to match the
  // program's, or RunProgram would go on to the display.
  HANDLE guard = CreateMutexA(&attributes, TRUE, " ");  // the first copy's
  ASSERT_NE(guard, nullptr);
  // Opening the display is set to fail, so a return value of 0 also proves that the mutex is
  // checked first.
  platform::headless::FailOpen("cannot open display :0");
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_FALSE(platform::headless::DisplayOpened());
  EXPECT_EQ(platform::headless::TopLevelCount(), 0);
  // Closing the last handle removes the mutex; otherwise later tests in this process would be
  // taken for second copies.
  CloseHandle(guard);
}

using StartupDeathTest = app_test::AppTest;

// RunProgram exits the whole process here, so it has to run in a child. The threadsafe style
// starts the test binary afresh for that child and runs this body again, including the FailOpen
// call. The anchors in the pattern allow this one line on stderr and nothing around it.
TEST_F(StartupDeathTest, NoDisplaySaysSoAndExitsWithOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::headless::FailOpen("cannot open display :0");
  EXPECT_EXIT(RunProgram(), ::testing::ExitedWithCode(1), "^frelna: cannot open display :0\n$");
}

}  // namespace
