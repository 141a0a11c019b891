// SPDX-License-Identifier: MIT
// The dialog manager with a test dialog procedure over the embedded
// APP_DIALOG template: building the box, focus, modality, how it ends.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "tests/platform/user/user_fixture.h"
#include "win32/windows.h"

namespace {

using platform::headless::At;
using platform::headless::OpenDialog;
using platform::headless::Record;
using Kind = platform::backend::DialogControlDesc::Kind;

// How the test dialog procedure behaves, and what it saw.
struct Script {
  // Returned from WM_INITDIALOG. TRUE leaves the initial focus to the dialog manager; with FALSE
  // it sets none.
  INT_PTR initResult = TRUE;
  int endOn = IDOK;  // the command that ends the box
  // Travels through EndDialog to become the result of DialogBoxParamA. It differs from 0 and -1,
  // the results the tests expect when no command ended the box.
  INT_PTR endResult = 7;
  std::vector<UINT> commands;  // identifiers of the WM_COMMANDs it received
  // Sampled inside the procedure, directly after EndDialog returns, because by the time RunBox
  // returns the box is gone.
  bool aliveAfterEndDialog = false;
  // Stays null until WM_INITDIALOG arrives, so a null value afterwards proves that the procedure
  // never saw a box being set up.
  HWND box = nullptr;
} script;

// Takes its behaviour from the script and writes what it saw back there. Only the command equal to
// endOn ends the box; any other command is recorded and answered FALSE, so the box stays up.
INT_PTR CALLBACK TestDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      script.box = hwnd;
      EXPECT_EQ(lParam, 1234);
      return script.initResult;
    case WM_COMMAND:
      script.commands.push_back(LOWORD(wParam));
      if (LOWORD(wParam) == script.endOn) {
        EndDialog(hwnd, script.endResult);
        script.aliveAfterEndDialog = IsWindow(hwnd) && OpenDialog() != nullptr;
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

class Dialogs : public user_test::UserTest {
 protected:
  void SetUp() override {
    user_test::UserTest::SetUp();
    // The script is shared by the whole test program, so it goes back to its defaults before each
    // test. A test that changes a field must do so before RunBox.
    script = Script{};
    // The class with a menu is used so that the owner's client area also starts below a menu bar,
    // which the position test depends on.
    owner = MakeShownWindow(user_test::kMenuClassName);
  }
  // Blocks until the box ends, so whatever a test does to an open box has to be scheduled with At
  // beforehand. The 1234 is the value the procedure checks in WM_INITDIALOG.
  INT_PTR RunBox(const char* name = "APP_DIALOG") {
    return DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, TestDlgProc, 1234);
  }
  HWND owner = nullptr;
};

TEST_F(Dialogs, BoxIsBuiltFromTheTemplateWithFocusOnOk) {
  // Runs at 10 ms from within the box's own message loop, while the RunBox call further down is
  // still waiting.
  At(10, [&] {
    const auto* box = OpenDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->shown) << "DialogBoxParamA shows the box";
    EXPECT_EQ(box->dialog.owner, owner);
    EXPECT_EQ(box->dialog.titleUtf8, "О программе");
    ASSERT_EQ(box->dialog.controls.size(), 5u);
    EXPECT_EQ(box->dialog.controls[0].kind, Kind::PushButton);
    EXPECT_EQ(box->dialog.controls[0].textUtf8, "OK");
    EXPECT_TRUE(box->dialog.controls[0].tabStop);
    for (std::size_t i = 1; i < 5; ++i) {
      EXPECT_EQ(box->dialog.controls[i].kind, Kind::Static) << i;
      EXPECT_FALSE(box->dialog.controls[i].tabStop) << i;
    }
    EXPECT_EQ(box->focusId, IDOK);
    EXPECT_EQ(box->dialog.defaultId, IDOK) << "no BS_DEFPUSHBUTTON: the default id";
    // The owner is disabled for as long as the box is up, and enabled again once RunBox returns.
    EXPECT_FALSE(IsWindowEnabled(owner));
    // This press produces the IDOK command on which the procedure ends the box; without it RunBox
    // would go on waiting.
    platform::headless::PressDialogButton(IDOK);
  });
  EXPECT_EQ(RunBox(), 7);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_TRUE(Record(owner)->enabled);
  EXPECT_EQ(OpenDialog(), nullptr);
  EXPECT_FALSE(IsWindow(script.box));
}

TEST_F(Dialogs, BoxIsToldTheFontItWasLaidOutIn) {
  At(10, [&] {
    // APP_DIALOG names its font (FONT 8, "MS Sans Serif").
    EXPECT_EQ(OpenDialog()->dialog.fontFaceUtf8, "MS Sans Serif");
    EXPECT_EQ(OpenDialog()->dialog.fontPointSize, 8);
    platform::headless::PressDialogButton(IDOK);
  });
  RunBox();
}

TEST_F(Dialogs, BoxSitsAtTheOwnersClientArea) {
  At(10, [&] {
    // The owner's client area starts below its border, caption and menu bar.
    const POINT expected{
        platform::headless::kBorder,
        platform::headless::kBorder + platform::headless::kCaption + platform::headless::kMenuBar};
    EXPECT_EQ(OpenDialog()->dialog.clientOrigin.x, expected.x);
    EXPECT_EQ(OpenDialog()->dialog.clientOrigin.y, expected.y);
    platform::headless::PressDialogButton(IDOK);
  });
  RunBox();
}

TEST_F(Dialogs, InitDialogReturningFalseSetsNoFocus) {
  script.initResult = FALSE;
  At(10, [&] {
    // -1 stands for no focused control; compare the first test, where TRUE gives IDOK.
    EXPECT_EQ(OpenDialog()->focusId, -1);
    platform::headless::PressDialogButton(IDOK);
  });
  RunBox();
}

TEST_F(Dialogs, EndDialogOnlySetsAFlag) {
  // No button is named here: Enter becomes IDOK because the focus is on OK.
  At(10, [] { platform::headless::PressEnter(); });
  EXPECT_EQ(RunBox(), 7);
  EXPECT_TRUE(script.aliveAfterEndDialog) << "the box must outlive the call that ended it";
  EXPECT_EQ(script.commands, (std::vector<UINT>{IDOK})) << "Enter on the focused OK";
}

// Escape, the close box and a close request each arrive as IDCANCEL. As endOn is IDOK, none of
// them ends the box, and the press at 40 ms is what makes RunBox return 7.
TEST_F(Dialogs, CancelIsLeftToTheDialogProcedureAndTheBoxStays) {
  At(10, [] { platform::headless::PressEscape(); });
  At(20, [] { platform::headless::ClickDialogCloseBox(); });
  At(30, [] {
    ASSERT_NE(OpenDialog(), nullptr);
    platform::headless::RequestClose(OpenDialog()->dialog.hwnd);
  });
  At(40, [] {
    EXPECT_NE(OpenDialog(), nullptr);
    platform::headless::PressDialogButton(IDOK);
  });
  EXPECT_EQ(RunBox(), 7);
  EXPECT_EQ(script.commands, (std::vector<UINT>{IDCANCEL, IDCANCEL, IDCANCEL, IDOK}));
}

TEST_F(Dialogs, OwnerTakesNoInputButGetsItsTimerTicks) {
  SetTimer(owner, 3, 10, nullptr);
  // All three fall between the ticks at 10 and 20 ms, while the box has the owner disabled.
  At(15, [&] {
    platform::headless::KeyUp(owner, VK_LEFT);
    platform::headless::Click(owner, 10, 10);
    platform::headless::RequestClose(owner);
  });
  // 55 ms lies between the fifth tick at 50 and the sixth at 60, so the count does not hang on
  // which of two simultaneous events goes first.
  At(55, [] { platform::headless::PressDialogButton(IDOK); });
  // Drops what creating and showing the owner logged, leaving only messages that arrive while the
  // box runs.
  user_test::Log().clear();
  RunBox();
  EXPECT_EQ(user_test::LoggedOf(WM_TIMER).size(), 5u) << "10, 20, 30, 40, 50 ms";
  EXPECT_TRUE(user_test::LoggedOf(WM_KEYUP).empty());
  EXPECT_TRUE(user_test::LoggedOf(WM_LBUTTONUP).empty());
  EXPECT_TRUE(IsWindow(owner)) << "a disabled window cannot be closed";
}

TEST_F(Dialogs, QuitEndsTheBoxAndReachesTheOuterLoop) {
  At(10, [] { PostQuitMessage(5); });
  // The box ends without EndDialog, so the result is 0 and not the script's 7.
  EXPECT_EQ(RunBox(), 0);
  EXPECT_EQ(OpenDialog(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(owner));
  MSG msg;
  // The box's loop must not swallow the quit: the next GetMessageA still returns 0 and carries the
  // exit code 5.
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(Dialogs, MissingTemplateOrOwnerMakesNoBox) {
  // The two failures have different results: -1 for a template that cannot be found, 0 for an
  // owner handle that is no longer a window.
  EXPECT_EQ(RunBox("NO_SUCH_DIALOG"), -1);
  HWND gone = MakeWindow();
  DestroyWindow(gone);
  // The parameter is 0 here, so a box created by mistake would also trip the 1234 check in the
  // procedure.
  EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), "APP_DIALOG", gone, TestDlgProc, 0), 0);
  EXPECT_EQ(OpenDialog(), nullptr);
  EXPECT_EQ(script.box, nullptr);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(Dialogs, EndDialogNeedsABox) {
  // The owner is a live window but not a dialog box, so a valid handle alone is not enough.
  EXPECT_FALSE(EndDialog(owner, 1));
  EXPECT_FALSE(EndDialog(nullptr, 1));
}

}  // namespace
