// SPDX-License-Identifier: MIT
// What each tick shows: only what changed, and nothing at all while paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/surface.h"
#include "platform/headless/headless.h"
#include "res/resource.h"
#include "scene/app_state.h"
#include "tests/app/app_fixture.h"
#include "tests/support/rects.h"
#include "win32/windows.h"

namespace {

using app_test::MainRecord;
using app_test::MainWindow;
using app_test::TickTimes;
using platform::headless::At;
using platform::headless::Expose;
using platform::headless::RequestClose;

using Presenting = app_test::AppTest;

using test_support::ChangedBox;
using test_support::Show;

// Each sample is taken 1 ms after a tick, so seen[i] and dirty[i] belong to frame i + 1. The dirty
// rectangle the program presented must equal the box computed from two pictures in a row.
TEST_F(Presenting, EachRunningTickShowsExactlyTheBoxOfWhatChanged) {
  std::vector<std::vector<std::uint32_t>> seen;
  std::vector<RECT> dirty;
  for (std::uint64_t t : {51, 101, 151, 201}) {
    At(t, [&] {
      seen.push_back(MainRecord().presented);
      dirty.push_back(MainRecord().lastDirty);
    });
  }
  At(202, [] { RequestClose(MainWindow()); });
  ASSERT_EQ(RunProgram(), 0);
  ASSERT_EQ(seen.size(), 4u);
  const int width = MainRecord().clientWidth;
  const RECT whole{0, 0, width, MainRecord().clientHeight};
  // Starts at 1 because each picture is compared with the one before it; frame 1 has no earlier
  // sample.
  for (int i = 1; i < 4; ++i) {
    EXPECT_TRUE(seen[i] == app_test::ExpectedClient(i + 1)) << "after frame " << i + 1;
    const RECT changed = ChangedBox(seen[i - 1], seen[i], width);
    // Without this, two equal frames would give an empty box and the next check could pass with
    // nothing moving.
    EXPECT_NE(Show(changed), Show(RECT{})) << "frame " << i + 1 << " moves the ears";
    EXPECT_EQ(Show(dirty[i]), Show(changed)) << "frame " << i + 1;
    // If the changed box were the whole client, a program that always presented everything would
    // pass as well.
    EXPECT_NE(Show(dirty[i]), Show(whole)) << "frame " << i + 1 << ": not the whole client";
  }
}

// The click at 120 freezes frame 2. The expose at 210 shows the erased background, and the tick at
// 250 puts the frame back. The ticks at 150, 200, 300 and 350 find nothing to show.
TEST_F(Presenting, PausedTicksShowNothingAndAnExposeIsStillRepaired) {
  std::vector<std::uint32_t> afterExpose, afterTick;
  At(120, [] { platform::headless::Click(MainWindow(), 100, 100); });  // pauses
  At(210, [] { platform::headless::Expose(MainWindow(), nullptr); });
  At(211, [&] { afterExpose = MainRecord().presented; });
  At(251, [&] { afterTick = MainRecord().presented; });
  At(351, [] { RequestClose(MainWindow()); });
  ASSERT_EQ(RunProgram(), 0);
  ASSERT_TRUE(appState.paused);
  EXPECT_EQ(TickTimes(), (std::vector<std::uint64_t>{50, 100, 150, 200, 250, 300, 350}))
      << "the paused ticks ran";
  // The first paint, two running ticks, the paint of the uncovered window
  // and the tick after it; the other paused ticks changed nothing.
  EXPECT_EQ(MainRecord().presentTimes, (std::vector<std::uint64_t>{0, 50, 100, 210, 250}));
  // all_of is true for an empty range, so a sample that was never taken has to be caught first.
  ASSERT_FALSE(afterExpose.empty());
  EXPECT_TRUE(std::all_of(afterExpose.begin(), afterExpose.end(), [](std::uint32_t p) {
    return p == app_test::kLightGrey;
  })) << "the erase is shown";
  EXPECT_TRUE(afterTick == app_test::ExpectedClient(2)) << "the frozen frame is back";
  EXPECT_TRUE(MainRecord().presented == app_test::ExpectedClient(2));
}

// What the window shows after an expose or the About box, running or paused,
// is the frame a plain full repaint gives, and so are its pixels. The erase
// matters only while paused: a running tick redraws the picture under it.
TEST_F(Presenting, AfterExposesAndTheAboutBoxThePlainFrameIsShown) {
  // A script only schedules its events; they happen later, inside RunProgram. The frame count
  // follows from the ticks that ran unpaused. With the box up from 120 to 260, the ticks at 50,
  // 100 and 300 draw, which makes 3 by 301. With the box up from 120 to 160, those at 50, 100, 200
  // and 250 draw, which makes 4 by 251.
  struct Case {
    const char* what;
    std::function<void()> script;
    std::uint64_t checkAt;  // just after a tick
    int frames;             // drawn by then
  };
  const RECT part{240, 150, 400, 320};  // over the head
  const Case cases[] = {
      {"an expose while running", [] { At(120, [] { Expose(MainWindow(), nullptr); }); }, 151, 3},
      {"a part exposed while running",
       [&part] { At(120, [&part] { Expose(MainWindow(), &part); }); }, 151, 3},
      {"a part exposed while paused",
       [&part] {
         At(120, [] { platform::headless::Click(MainWindow(), 100, 100); });
         At(210, [&part] { Expose(MainWindow(), &part); });
       },
       251, 2},
      {"the About box over the picture, exposed",
       [&part] {
         At(120, [] { platform::headless::ChooseMenuItem(MainWindow(), IDM_HELP); });
         At(210, [&part] { Expose(MainWindow(), &part); });
       },
       251, 2},
      {"the About box over the picture, exposed, and closed",
       [&part] {
         At(120, [] { platform::headless::ChooseMenuItem(MainWindow(), IDM_HELP); });
         At(210, [&part] { Expose(MainWindow(), &part); });
         At(260, [] { platform::headless::PressDialogButton(IDOK); });
       },
       301, 3},
      {"the About box closed, then an expose while running",
       [] {
         At(120, [] { platform::headless::ChooseMenuItem(MainWindow(), IDM_HELP); });
         At(160, [] { platform::headless::PressDialogButton(IDOK); });
         At(230, [] { Expose(MainWindow(), nullptr); });
       },
       251, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already called SetUp once. Tearing down first gives each case a fresh
    // program and leaves the last SetUp to the framework's own TearDown.
    TearDown();
    SetUp();
    std::vector<std::uint32_t> shown, client;
    c.script();
    At(c.checkAt, [&] {
      shown = MainRecord().presented;
      // The window's own surface is read besides the presented picture, because a wrong dirty
      // rectangle could leave the two different.
      const gfx::Surface s = gfx::SurfaceOf(GetDC(MainWindow()));
      client.assign(s.pixels, s.pixels + std::size_t(s.width) * s.height);
    });
    // Some cases end with the box still up. It has to go before the close request 1 ms later,
    // which a disabled main window would not take.
    At(c.checkAt + 1, [] {
      if (platform::headless::OpenDialog() != nullptr) platform::headless::PressDialogButton(IDOK);
    });
    At(c.checkAt + 2, [] { RequestClose(MainWindow()); });
    ASSERT_EQ(RunProgram(), 0);
    EXPECT_TRUE(shown == app_test::ExpectedClient(c.frames)) << "shown";
    EXPECT_TRUE(client == app_test::ExpectedClient(c.frames)) << "the window's pixels";
  }
}

}  // namespace
