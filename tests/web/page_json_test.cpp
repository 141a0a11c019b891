// SPDX-License-Identifier: MIT
// What the web backend hands the page: JSON that any JSON reader takes back
// to the same texts and numbers.
#include "platform/web/page_json.h"

#include <gtest/gtest.h>

namespace {

using platform::web::JsonString;

// Both texts end at the first zero byte, so a zero inside a text cannot be a case here.
struct EscapeCase {
  const char* text;
  const char* json;
};

class JsonStringTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStringTest, EscapesWhatJsonRequires) {
  EXPECT_EQ(JsonString(GetParam().text), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonStringTest,
    testing::Values(EscapeCase{"", "\"\""}, EscapeCase{"OK", "\"OK\""},
                    EscapeCase{"say \"hi\"", "\"say \\\"hi\\\"\""},
                    EscapeCase{"a\\b", "\"a\\\\b\""}, EscapeCase{"1\n2\r3\t4", "\"1\\n2\\r3\\t4\""},
                    EscapeCase{"\x01\x1f", "\"\\u0001\\u001f\""},
                    // UTF-8 passes as it is, and so does DEL.
                    EscapeCase{"\xD0\xA4\xD1\x80\x7f", "\"\xD0\xA4\xD1\x80\x7f\""},
                    EscapeCase{"-> \xD0\xB8 <-", "\"-> \xD0\xB8 <-\""}));

TEST(TopLevelJson, CarriesTheMenuTreeAndTheTexts) {
  platform::Menu menu;
  platform::MenuItem popup;
  popup.textUtf8 = "File";
  popup.popup = true;
  platform::MenuItem exit;
  exit.textUtf8 = "E\"xit";
  exit.id = 101;
  // push_back copies, so the child has to be added before the popup itself goes into the menu.
  popup.children.push_back(exit);
  menu.items.push_back(popup);
  platform::MenuItem bare;
  bare.textUtf8 = "Go";
  bare.id = 7;
  menu.items.push_back(bare);
  platform::backend::TopLevelDesc desc;
  desc.captionUtf8 = "Caption";
  desc.outerWidth = 640;
  desc.outerHeight = 480;
  // Only the address is kept, so the menu has to outlive the description.
  desc.menu = &menu;
  // A popup is written with its items and no id, a plain entry with its id and no items. Comparing
  // the whole text also fixes the order of the keys.
  EXPECT_EQ(
      platform::web::TopLevelJson(desc, "Name", "What"),
      "{\"hwnd\":0,\"caption\":\"Caption\",\"outerWidth\":640,\"outerHeight\":480,"
      "\"menu\":[{\"text\":\"File\",\"items\":[{\"text\":\"E\\\"xit\",\"id\":101}]},"
      "{\"text\":\"Go\",\"id\":7}],\"pictureName\":\"Name\",\"pictureDescription\":\"What\"}");
  // Without a menu the key stays and its value is null.
  desc.menu = nullptr;
  EXPECT_NE(platform::web::TopLevelJson(desc, "", "").find("\"menu\":null"), std::string::npos);
}

TEST(DialogJson, CarriesEveryControl) {
  platform::backend::DialogDesc desc;
  desc.titleUtf8 = "About";
  // A negative origin has to keep its sign.
  desc.clientOrigin = POINT{-3, 12};
  desc.clientWidth = 238;
  desc.clientHeight = 141;
  desc.defaultId = 1;
  desc.fontFaceUtf8 = "MS Sans Serif";
  desc.fontPointSize = 8;
  platform::backend::DialogControlDesc ok;
  ok.kind = platform::backend::DialogControlDesc::Kind::PushButton;
  ok.id = 1;
  // Controls are written as edges, not as a size: this one is 159 - 84 = 75 wide. The dialog
  // itself is written with width and height.
  ok.rect = RECT{84, 97, 159, 120};
  ok.textUtf8 = "OK";
  ok.tabStop = true;
  platform::backend::DialogControlDesc text;
  // Kind and tabStop are left at their defaults, which must come out as static and false.
  text.id = 111;
  text.rect = RECT{6, 6, 234, 32};
  text.textUtf8 = "Line";
  desc.controls = {ok, text};
  EXPECT_EQ(
      platform::web::DialogJson(desc),
      "{\"hwnd\":0,\"owner\":0,\"title\":\"About\",\"x\":-3,\"y\":12,\"width\":238,"
      "\"height\":141,\"defaultId\":1,\"font\":{\"face\":\"MS Sans Serif\",\"pointSize\":8},"
      "\"controls\":[{\"kind\":\"button\",\"id\":1,\"left\":84,\"top\":97,\"right\":159,"
      "\"bottom\":120,\"text\":\"OK\",\"tabStop\":true},{\"kind\":\"static\",\"id\":111,"
      "\"left\":6,\"top\":6,\"right\":234,\"bottom\":32,\"text\":\"Line\",\"tabStop\":false}]}");
}

}  // namespace
