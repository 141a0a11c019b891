// SPDX-License-Identifier: MIT
// Input and frame commands that arrive in the same instant as Help: queued
// before the About box came up, handled after it did. The box is up by then,
// so none of them may reach the main window.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/headless/headless.h"
#include "res/resource.h"
#include "scene/app_state.h"
#include "tests/app/app_fixture.h"
#include "win32/windows.h"

namespace {

using app_test::MainWindow;
using platform::headless::At;
using platform::headless::OpenDialog;

struct BehindHelpCase {
  std::string name;
  std::function<void(HWND)> input;  // queued right after Help
};

void PrintTo(const BehindHelpCase& c, std::ostream* os) {
  *os << c.name;
}

class BehindHelp : public app_test::AppTest,
                   public ::testing::WithParamInterface<BehindHelpCase> {};

TEST_P(BehindHelp, NothingReachesTheMainWindowOnceTheBoxIsUp) {
  At(60, [] {  // GetParam is static: nothing to capture
    platform::headless::ChooseMenuItem(MainWindow(), IDM_HELP);
    GetParam().input(MainWindow());
  });
  bool looked = false;
  At(200, [&] {
    looked = true;
    EXPECT_EQ(platform::headless::OpenDialogCount(), 1);
    EXPECT_TRUE(appState.paused) << "the animation runs with the box up";
    EXPECT_EQ(appState.speedFactor, 1u);
    EXPECT_EQ(appState.swingStep, 1) << "frames drawn with the box up";
  });
  // A second box, if there is one, ends after the first.
  for (std::uint64_t t : {201, 202}) {
    At(t, [] {
      if (OpenDialog() != nullptr) platform::headless::PressDialogButton(IDOK);
    });
  }
  At(203, [] { platform::headless::RequestClose(MainWindow()); });
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(looked) << "the program ended with the box up";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BehindHelp,
    ::testing::Values(
        BehindHelpCase{"Click", [](HWND h) { platform::headless::Click(h, 50, 60); }},
        BehindHelpCase{"SpaceReleased", [](HWND h) { platform::headless::KeyUp(h, VK_SPACE); }},
        BehindHelpCase{"RightReleased", [](HWND h) { platform::headless::KeyUp(h, VK_RIGHT); }},
        BehindHelpCase{"HelpAgain",
                       [](HWND h) { platform::headless::ChooseMenuItem(h, IDM_HELP); }},
        BehindHelpCase{"Exit", [](HWND h) { platform::headless::ChooseMenuItem(h, IDM_EXIT); }},
        BehindHelpCase{"CloseBox", [](HWND h) { platform::headless::RequestClose(h); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
