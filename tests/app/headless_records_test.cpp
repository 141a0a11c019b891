// What the headless backend keeps of a long run of the program: a bounded
// record, whatever the number of boxes and frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/win32.h"
#include "res/resource.h"
#include "tests/app/app_fixture.h"

namespace {

using app_test::MainRecord;
using app_test::MainWindow;
using platform::headless::At;
using platform::headless::Record;

using HeadlessRecords = app_test::AppTest;

// Boxes are 3 ms apart: box 0 opens at 10 ms and gets its OK at 11, box 1 opens at 13, and the
// last opens at 3007. The close at 3010 therefore finds none open.
TEST_F(HeadlessRecords, AboutBoxAfterAboutBoxLeavesOneRecordOfAPastBox) {
  constexpr int kBoxes = 1000;
  std::vector<HWND> boxes;
  for (int k = 0; k < kBoxes; ++k) {
    const std::uint64_t t = 10 + 3 * static_cast<std::uint64_t>(k);
    At(t, [] { platform::headless::ChooseMenuItem(MainWindow(), IDM_HELP); });
    At(t + 1, [&] {
      // A failed ASSERT leaves only this lambda, not the test. The missing entry then shows up in
      // the size check after the run.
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
  // Must hold before back() and the indexing below, which need a filled vector.
  ASSERT_EQ(boxes.size(), static_cast<std::size_t>(kBoxes));
  EXPECT_EQ(platform::headless::RecordCount(), 2) << "the main window and the last box";
  ASSERT_NE(Record(boxes.back()), nullptr);
  EXPECT_TRUE(Record(boxes.back())->destroyed);
  EXPECT_TRUE(Record(boxes.back())->isDialog);
  // The oldest box and the last but one are both forgotten, so only the newest past box keeps a
  // record.
  EXPECT_EQ(Record(boxes.front()), nullptr);
  EXPECT_EQ(Record(boxes[kBoxes - 2]), nullptr);
  EXPECT_TRUE(MainRecord().destroyed) << "a top-level window's record stays";
}

TEST_F(HeadlessRecords, PresentTimesKeepOnlyTheLatest) {
  constexpr std::uint64_t kFrames = 300;
  // Frame 300 falls at 15000 ms, so closing at 15001 lets it through and stops before the next.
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
