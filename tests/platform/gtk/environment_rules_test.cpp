// SPDX-License-Identifier: MIT
// The rules for what the environment gives GTK: which scale factors are
// honoured, and the largest scale a screen shows whole.
#include "platform/gtk/environment_rules.h"

#include <gtest/gtest.h>

namespace {

using platform::gtk::DpiScaleAccepted;
using platform::gtk::ScaleAccepted;
using platform::gtk::ScaleThatFits;

struct ScaleCase {
  const char* value;
  int largest;   // the largest scale the screen shows whole
  int expected;  // 0: refused
};

// clang-format off
const ScaleCase kScaleCases[] = {
  {"1", 1, 1}, {"2", 3, 2}, {"3", 3, 3}, {"02", 3, 2},
  {"4", 3, 0}, {"2", 1, 0}, {"64", 3, 0},
  {"0", 3, 0}, {"-1", 3, 0}, {"-2", 3, 0}, {"+2", 3, 0},
  {"1.5", 3, 0}, {"2.0", 3, 0}, {"abc", 3, 0}, {"2x", 3, 0}, {" 2", 3, 0}, {"2 ", 3, 0},
  {"", 3, 0}, {"2\n", 3, 0},
  // Beyond int and long: GDK's own reading would wrap these.
  {"2147483648", 3, 0}, {"4294967298", 3, 0}, {"18446744073709551618", 3, 0},
};
// clang-format on

TEST(ScaleAccepted, TakesWholeNumbersTheScreenShows) {
  for (const ScaleCase& c : kScaleCases) {
    std::optional<int> scale = ScaleAccepted(c.value, c.largest);
    EXPECT_EQ(scale.value_or(0), c.expected) << "'" << c.value << "' up to " << c.largest;
  }
}

TEST(ScaleThatFits, IsTheLargestWholeScaleOf640x480) {
  EXPECT_EQ(ScaleThatFits(1024, 768), 1);
  EXPECT_EQ(ScaleThatFits(1280, 960), 2);
  EXPECT_EQ(ScaleThatFits(1279, 960), 1);
  EXPECT_EQ(ScaleThatFits(2048, 1536), 3);
  EXPECT_EQ(ScaleThatFits(3840, 1080), 2);  // the height decides
  EXPECT_EQ(ScaleThatFits(320, 240), 0);
}

TEST(DpiScaleAccepted, TakesNumbersAbove0UpTo4) {
  for (const char* value : {"1", "0.5", "2", "1.25", "4", "4.0", ".5", "3."}) {
    EXPECT_TRUE(DpiScaleAccepted(value)) << value;
  }
  for (const char* value : {"0", "0.0", "-1", "4.01", "5", "100", "1e10", "nan", "inf", "abc", "",
                            ".", "1.2.3", " 1"}) {
    EXPECT_FALSE(DpiScaleAccepted(value)) << value;
  }
}

}  // namespace
