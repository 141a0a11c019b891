// SPDX-License-Identifier: MIT
// What the headless backend shows of a window, and what it keeps of a long
// run of the program: a bounded record, whatever the number of boxes and
// frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "res/resource.h"
#include "tests/app/app_fixture.h"
#include "win32/windows.h"

namespace {

using app_test::MainRecord;
using app_test::MainWindow;
using platform::headless::At;
using platform::headless::Record;

// A 4 x 3 client area: what it shows after each Present of a surface filled
// with one colour, over a dirty rectangle.
TEST(HeadlessPresent, ShowsOnlyTheDirtyAreaOverWhatWasShown) {
  using namespace platform::headless;
  // The backend keeps its records between tests, so this test clears them here and again at its
  // end.
  Reset();
  platform::backend::TopLevelDesc desc;
  // The handle stands for no real window. It is only the key under which Record finds what
  // CreateTopLevel set up.
  desc.hwnd = reinterpret_cast<HWND>(std::uintptr_t{0x4242});
  // The outer size is the wanted client area plus a border on both sides and a caption. The
  // description names no menu, so no menu bar height is added.
  desc.outerWidth = 4 + 2 * kBorder;
  desc.outerHeight = 3 + 2 * kBorder + kCaption;
  int width = 0, height = 0;
  platform::backend::NativeWindow* native =
      platform::backend::CreateTopLevel(desc, &width, &height);
  ASSERT_EQ(width, 4);
  ASSERT_EQ(height, 3);
  struct Step {
    std::uint32_t fill;
    RECT dirty;
    // Rows of four pixels, top to bottom. Each step builds on the picture the steps before it
    // left, so their order matters.
    std::vector<std::uint32_t> shown;
  };
  constexpr std::uint32_t A = 0xAAAAAA, B = 0xBBBBBB;
  // clang-format off
  const Step steps[] = {
      {A, {1, 1, 3, 2},     {0, 0, 0, 0,
                             0, A, A, 0,
                             0, 0, 0, 0}},
      {B, {-5, 2, 99, 9},   {0, 0, 0, 0,
                             0, A, A, 0,
                             B, B, B, B}},  // cut to the client area
      {A, {3, 0, 3, 3},     {0, 0, 0, 0,
                             0, A, A, 0,
                             B, B, B, B}},  // empty: nothing copied
  };
  // clang-format on
  std::vector<std::uint32_t> pixels(12);
  for (const Step& step : steps) {
    // The whole source takes the new colour, so a pixel copied from outside the dirty rectangle
    // would show.
    std::fill(pixels.begin(), pixels.end(), step.fill);
    platform::backend::Present(native, gfx::Surface{pixels.data(), 4, 3, 4}, step.dirty);
    EXPECT_EQ(Record(desc.hwnd)->presented, step.shown) << std::hex << step.fill;
  }
  // The empty rectangle of the third step copies nothing but still counts as a Present.
  EXPECT_EQ(Record(desc.hwnd)->presentCount, 3);
  Reset();
}

using HeadlessRecords = app_test::AppTest;

// Box k is asked for at 10 + 3k ms and ended 1 ms later: the first at 10 and 11, the last at 3007
// and 3008. The close at 3010 finds no box up.
TEST_F(HeadlessRecords, AboutBoxAfterAboutBoxLeavesOneRecordOfAPastBox) {
  constexpr int kBoxes = 1000;
  std::vector<HWND> boxes;
  for (int k = 0; k < kBoxes; ++k) {
    const std::uint64_t t = 10 + 3 * static_cast<std::uint64_t>(k);
    At(t, [] { platform::headless::ChooseMenuItem(MainWindow(), IDM_HELP); });
    At(t + 1, [&] {
      ASSERT_NE(platform::headless::OpenDialog(), nullptr);
      boxes.push_back(platform::headless::OpenDialog()->dialog.hwnd);
      platform::headless::PressDialogButton(IDOK);
    });
  }
  At(10 + 3 * kBoxes, [] {
    EXPECT_EQ(platform::headless::OpenDialogCount(), 0);
    platform::headless::RequestClose(MainWindow());
  });
  ASSERT_EQ(RunProgram(), 0);
  // A failed ASSERT inside an event leaves only that lambda, so the count is checked here before
  // the handles are used.
  ASSERT_EQ(boxes.size(), static_cast<std::size_t>(kBoxes));
  EXPECT_EQ(platform::headless::RecordCount(), 2) << "the main window and the last box";
  ASSERT_NE(Record(boxes.back()), nullptr);
  EXPECT_TRUE(Record(boxes.back())->destroyed);
  EXPECT_TRUE(Record(boxes.back())->isDialog);
  EXPECT_EQ(Record(boxes.front()), nullptr);
  EXPECT_EQ(Record(boxes[kBoxes - 2]), nullptr);
  EXPECT_TRUE(MainRecord().destroyed) << "a top-level window's record stays";
}

// Frames fall at 50, 100, up to 15000 ms, and the close comes at 15001, so frame 300 is still
// shown.
TEST_F(HeadlessRecords, PresentTimesKeepOnlyTheLatest) {
  constexpr std::uint64_t kFrames = 300;
  At(kFrames * 50 + 1, [] { platform::headless::RequestClose(MainWindow()); });
  ASSERT_EQ(RunProgram(), 0);
  const auto& r = MainRecord();
  EXPECT_EQ(r.presentCount, static_cast<int>(kFrames) + 1) << "the first paint and every frame";
  ASSERT_EQ(r.presentTimes.size(), platform::headless::kPresentTimesKept);
  for (std::size_t i = 0; i < r.presentTimes.size(); ++i) {
    // Counts back from the newest entry: the last index gives frame 300 at 15000 ms, the one
    // before it frame 299 at 14950.
    const std::uint64_t frame = kFrames - (r.presentTimes.size() - 1 - i);
    EXPECT_EQ(r.presentTimes[i], frame * 50) << i;
  }
}

}  // namespace
