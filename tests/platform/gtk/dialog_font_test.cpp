// SPDX-License-Identifier: MIT
// The dialog font on a display with fonts and on one whose fontconfig finds
// none: the base units a box is laid out in, and the texts widgets show.
// Warning: first, before any GLib header (see native_window.h).
#include "platform/gtk/native_window.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace {

using platform::FontMetrics;
using platform::kDefaultDialogFont;

// Makes the default font map one whose configuration holds no font directory,
// as with a FONTCONFIG_FILE that lists none; or the usual one.
void UseFontMap(bool fontless) {
  if (!fontless) {
    pango_cairo_font_map_set_default(nullptr);
    return;
  }
  PangoFontMap* map = pango_cairo_font_map_new();
  FcConfig* empty = FcConfigCreate();
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), empty);
  FcConfigDestroy(empty);
  pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
  g_object_unref(map);
}

class DialogFont : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { UseFontMap(GetParam()); }
  void TearDown() override { UseFontMap(false); }
};

TEST_P(DialogFont, BaseUnitsAreSaneWithOrWithoutFonts) {
  const bool fontless = GetParam();
  ASSERT_EQ(platform::gtk::DisplayHasFonts(), !fontless);
  for (int pointSize : {8, 10}) {
    FontMetrics font = platform::backend::DialogFontMetrics("MS Sans Serif", pointSize);
    if (fontless) {
      // No display is open: the resolution is 96 dpi.
      EXPECT_EQ(font.averageWidth, kDefaultDialogFont.averageWidth) << pointSize << " pt";
      EXPECT_EQ(font.height, kDefaultDialogFont.height) << pointSize << " pt";
    } else {
      EXPECT_GE(font.averageWidth, 3) << pointSize << " pt";
      EXPECT_LE(font.averageWidth, 20) << pointSize << " pt";
      EXPECT_GE(font.height, 8) << pointSize << " pt";
      EXPECT_LE(font.height, 30) << pointSize << " pt";
    }
  }
}

TEST_P(DialogFont, WidgetsShowTextOnlyWhenThereIsAFont) {
  const std::string text = "Курсовая работа";
  EXPECT_STREQ(platform::gtk::ShownText(text), GetParam() ? "" : text.c_str());
}

INSTANTIATE_TEST_SUITE_P(Display, DialogFont, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fontless" : "WithFonts"; });

}  // namespace
