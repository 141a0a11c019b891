// SPDX-License-Identifier: MIT
// The default push button a laid-out box names: the first BS_DEFPUSHBUTTON,
// else IDOK, whichever controls the template has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/window_manager.h"
#include "win32/windows.h"

namespace {

// The numbers by which a dialog template refers to the predefined button and static classes
// instead of spelling out a class name.
constexpr WORD kButtonAtom = 0x0080, kStaticAtom = 0x0082;
constexpr DWORD kVisibleChild = WS_CHILD | WS_VISIBLE;

struct DefaultCase {
  std::string name;
  std::vector<platform::DialogItemTemplate> items;
  int expectedDefaultId;
};

// The kind is simply combined into the style. BS_PUSHBUTTON is 0, so a plain button differs from a
// default one only by the missing BS_DEFPUSHBUTTON bit.
platform::DialogItemTemplate Button(WORD id, DWORD kind) {
  platform::DialogItemTemplate item;
  item.style = kVisibleChild | WS_TABSTOP | kind;
  item.id = id;
  item.classAtom = kButtonAtom;
  item.textUtf8 = "b";
  return item;
}

// Has no WS_TABSTOP, unlike the buttons.
platform::DialogItemTemplate Text(WORD id) {
  platform::DialogItemTemplate item;
  item.style = kVisibleChild;
  item.id = id;
  item.classAtom = kStaticAtom;
  item.textUtf8 = "t";
  return item;
}

// Needs no window or message queue, since LayOutDialog is called directly on a template built in
// memory.
class DefaultButton : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultButton, IsTheFirstDefPushButtonElseIdOk) {
  platform::DialogTemplate dialog;
  dialog.cx = 100, dialog.cy = 50;
  dialog.items = GetParam().items;
  platform::backend::DialogDesc desc;
  int focusId = -1;
  // The description is read only after the layout has succeeded. The focus id is a required output
  // that this test does not compare.
  ASSERT_TRUE(platform::LayOutDialog(dialog, platform::kDefaultDialogFont, &desc, &focusId));
  EXPECT_EQ(desc.defaultId, GetParam().expectedDefaultId);
}

// The cases separate the rule from simpler ones: in PlainButtons the first button is 7 but IDOK
// wins, in OneDefPushButton 9 wins although an IDOK button precedes it, and in NoButton IDOK is
// named without any such control.
INSTANTIATE_TEST_SUITE_P(
    Templates, DefaultButton,
    ::testing::Values(
        DefaultCase{"NoButton", {Text(5)}, IDOK},
        DefaultCase{"PlainButtons", {Button(7, BS_PUSHBUTTON), Button(IDOK, BS_PUSHBUTTON)}, IDOK},
        DefaultCase{"OneDefPushButton",
                    {Button(IDOK, BS_PUSHBUTTON), Text(4), Button(9, BS_DEFPUSHBUTTON)},
                    9},
        DefaultCase{
            "TheFirstOfTwo", {Button(8, BS_DEFPUSHBUTTON), Button(9, BS_DEFPUSHBUTTON)}, 8}),
    [](const auto& info) { return info.param.name; });

}  // namespace
