// SPDX-License-Identifier: MIT
// The menu commands and the About box.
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
using platform::headless::OpenDialog;
using Kind = platform::backend::DialogControlDesc::Kind;

// MainWindow() is looked up when the event runs, because the tests schedule this before RunProgram
// has made the window.
void ChooseHelp() {
  platform::headless::ChooseMenuItem(MainWindow(), IDM_HELP);
}
void Close() {
  platform::headless::RequestClose(MainWindow());
}
// Once the box has gone: the main window takes no close request before.
void CloseSoon() {
  // Now() is read at the call, so this belongs inside an event that has just pressed OK: called at
  // 200, it closes the window at 201.
  At(platform::headless::Now() + 1, Close);
}

using AboutBox = app_test::AppTest;

// The tick at 50 draws frame 1 and the box comes up at 60. The ticks from 100 to 300 reach the
// window but draw nothing. OK at 301 lets the tick at 350 draw frame 2.
TEST_F(AboutBox, HelpFreezesTheFrameWhileTicksGoOnAndOkResumes) {
  At(60, ChooseHelp);  // after the first frame
  At(61, [] {
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_TRUE(appState.paused);
    EXPECT_FALSE(IsWindowEnabled(MainWindow()));
  });
  At(301, [] {
    EXPECT_EQ(appState.swingStep, 1) << "no frame drawn while the box is up";
    // Comparing inside EXPECT_TRUE keeps a failure from printing pixel values.
    EXPECT_TRUE(MainRecord().presented == app_test::ExpectedClient(1));
    platform::headless::PressDialogButton(IDOK);
  });
  At(351, [] {
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_FALSE(appState.paused);
    EXPECT_TRUE(IsWindowEnabled(MainWindow()));
    EXPECT_EQ(appState.swingStep, 2);
    Close();
  });
  ASSERT_EQ(RunProgram(), 0);
  // Ticks reach WndProc from the box's loop on their 50 ms beat.
  EXPECT_EQ(TickTimes(), (std::vector<std::uint64_t>{50, 100, 150, 200, 250, 300, 350}));
}

// The click at 20 pauses before any frame is drawn. OK clears the pause instead of restoring the
// state from before the box, so the ticks at 50 and 100 draw nothing and the next three draw.
TEST_F(AboutBox, OkRunsTheAnimationEvenIfItWasPausedBefore) {
  At(20, [] { platform::headless::Click(MainWindow(), 5, 5); });
  At(30, ChooseHelp);
  At(140, [] { platform::headless::PressDialogButton(IDOK); });
  At(251, [] {
    EXPECT_FALSE(appState.paused);
    EXPECT_EQ(appState.swingStep, 3) << "frames at 150, 200 and 250 only";
    Close();
  });
  ASSERT_EQ(RunProgram(), 0);
}

TEST_F(AboutBox, EnterEndsTheBoxAsOkDoes) {
  At(30, ChooseHelp);
  At(40, [] {
    // OK has the focus as soon as the box is up, with no Tab or click before Enter.
    EXPECT_EQ(OpenDialog()->focusId, IDOK);
    platform::headless::PressEnter();
  });
  At(41, [] {
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_FALSE(appState.paused);
    Close();
  });
  ASSERT_EQ(RunProgram(), 0);
}

// The attempts come 1 ms apart, so each is handled before the next. The close request to the main
// window at 43 must fail as well, since the box keeps that window disabled.
TEST_F(AboutBox, CancelInAnyFormLeavesTheBoxOpen) {
  At(30, ChooseHelp);
  At(40, [] { platform::headless::PressEscape(); });
  At(41, [] { platform::headless::ClickDialogCloseBox(); });
  At(42, [] {  // Alt+F4 on the box
    ASSERT_NE(OpenDialog(), nullptr) << "Esc or the close box ended the box";
    platform::headless::RequestClose(OpenDialog()->dialog.hwnd);
  });
  At(43, [] { platform::headless::RequestClose(MainWindow()); });
  At(200, [] {
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_TRUE(IsWindow(MainWindow()));
    EXPECT_TRUE(appState.paused);
    // OK is the one way out that is left, and it also shows that the refused attempts did no harm
    // to the box.
    platform::headless::PressDialogButton(IDOK);
    CloseSoon();
  });
  ASSERT_EQ(RunProgram(), 0);
}

TEST_F(AboutBox, InputToTheMainWindowDoesNothingWhileTheBoxIsUp) {
  At(30, ChooseHelp);
  At(40, [] {
    HWND main = MainWindow();
    // Two Rights and one Left do not cancel out, so arrows that got through would leave
    // speedFactor above 1. Space, key 0x41 and the click below would make three pause toggles, an
    // odd number, and leave the animation running.
    for (UINT key : std::vector<UINT>{VK_RIGHT, VK_RIGHT, VK_LEFT, VK_SPACE, 0x41})
      platform::headless::KeyUp(main, key);
    platform::headless::Click(main, 10, 10);
    platform::headless::ChooseMenuItem(main, IDM_HELP);  // the menu too is out of reach
    platform::headless::SysKeyDown(main, VK_MENU);       // and Alt+F4 does not close it
    platform::headless::SysKeyDown(main, VK_F4);
  });
  At(151, [] {
    EXPECT_TRUE(IsWindow(MainWindow()));
    EXPECT_TRUE(appState.paused);
    EXPECT_EQ(appState.speedFactor, 1u);
    platform::headless::PressDialogButton(IDOK);
    CloseSoon();
  });
  ASSERT_EQ(RunProgram(), 0);
  // A timer set again at 40 with the same period would tick at 90 and 140 instead.
  EXPECT_EQ(TickTimes(), (std::vector<std::uint64_t>{50, 100, 150})) << "no restart";
}

TEST_F(AboutBox, LayoutFollowsTheTemplateInTheDialogFont) {
  struct Expected {
    int id;
    Kind kind;
    // Position and size are rounded separately. The bottom of OK, 121, is top 98 plus height 23;
    // no single y converts to 121, as 74 gives 120 and 75 gives 122.
    RECT rect;  // dialog units x 6/4 and y x 13/8, rounded half away from zero
    const char* text;
  };
  // clang-format off
  const Expected expected[] = {
      {IDOK,             Kind::PushButton, {84, 98, 159, 121}, "OK"},
      {IDC_ABOUT_COURSE, Kind::Static,     {6, 7, 234, 33},    "Курсовая работа по компьютерной графике"},
      {IDC_ABOUT_AUTHOR, Kind::Static,     {54, 26, 180, 41},  "Фларисова Е.М. ВК-618"},
      {IDC_ABOUT_PAUSE,  Kind::Static,     {24, 46, 234, 66},  "Пауза - при нажатии любой клавиши."},
      {IDC_ABOUT_SPEED,  Kind::Static,     {12, 65, 228, 93},  "Изменение скорости - при нажатии -> и <-"},
  };
  // clang-format on
  At(30, ChooseHelp);
  // The event reads the local table by reference, which works because RunProgram runs it before
  // this test returns.
  At(31, [&] {
    const auto* box = OpenDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->dialog.titleUtf8, "О программе");
    EXPECT_EQ(box->dialog.owner, MainWindow());
    EXPECT_EQ(box->dialog.clientWidth, 239);   // 159 x 6 / 4 = 238.5
    EXPECT_EQ(box->dialog.clientHeight, 141);  // 87 x 13 / 8 = 141.375
    // Position 0, 0: the owner's client area's top-left.
    EXPECT_EQ(box->dialog.clientOrigin.x, platform::headless::kBorder);
    EXPECT_EQ(
        box->dialog.clientOrigin.y,
        platform::headless::kBorder + platform::headless::kCaption + platform::headless::kMenuBar);
    // The controls are compared by index, so their order counts too, and the sizes must agree
    // before the loop reads either list.
    ASSERT_EQ(box->dialog.controls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
      const auto& got = box->dialog.controls[i];
      const Expected& want = expected[i];
      EXPECT_EQ(got.id, want.id) << i;
      EXPECT_EQ(got.kind, want.kind) << i;
      EXPECT_EQ(got.rect.left, want.rect.left) << i;
      EXPECT_EQ(got.rect.top, want.rect.top) << i;
      EXPECT_EQ(got.rect.right, want.rect.right) << i;
      EXPECT_EQ(got.rect.bottom, want.rect.bottom) << i;
      EXPECT_EQ(got.textUtf8, want.text) << i;
      // Only the button, first in the table, can be reached with Tab; the static texts cannot.
      EXPECT_EQ(got.tabStop, i == 0) << i;
    }
    EXPECT_EQ(box->focusId, IDOK);
    platform::headless::PressDialogButton(IDOK);
    CloseSoon();
  });
  ASSERT_EQ(RunProgram(), 0);
}

class UnknownCommand : public app_test::AppTest, public ::testing::WithParamInterface<WPARAM> {};

// Each command goes in twice: straight to WndProc, where the return value can be seen, and through
// the menu as a user would send it. For 0x10065 the low word is 101 and the upper word 1, so code
// that looked at the low word alone would take it for command 101.
TEST_P(UnknownCommand, DoesNothingAndGivesZero) {
  WPARAM command = GetParam();
  At(20, [command] {
    EXPECT_EQ(WndProc(MainWindow(), WM_COMMAND, command, 0), 0);
    platform::headless::ChooseMenuItem(MainWindow(), static_cast<UINT>(command));
  });
  // Two ticks have passed by now, so a pause, a box or a changed speed would have had time to
  // show.
  At(101, [] {
    EXPECT_TRUE(IsWindow(MainWindow()));
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_FALSE(appState.paused);
    EXPECT_EQ(appState.speedFactor, 1u);
    Close();
  });
  ASSERT_EQ(RunProgram(), 0);
  EXPECT_EQ(TickTimes(), (std::vector<std::uint64_t>{50, 100}));
}

// The identifier is the whole word: a notification code in the upper half
// makes another command.
INSTANTIATE_TEST_SUITE_P(Table, UnknownCommand,
                         ::testing::Values(0, 1, 2, 100, 102, 104, 0x10065, 0x10067));

}  // namespace
