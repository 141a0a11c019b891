// SPDX-License-Identifier: MIT
// Classes and windows: registration, creation, the backend's view of a
// window, the window context, enabling, destruction, opening the display.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/platform/user/user_fixture.h"
#include "win32/windows.h"

namespace {

using platform::headless::Record;
using user_test::LoggedOf;

using Classes = user_test::UserTest;

// The fixture must have registered the class before the body runs: the lower-case name is refused
// as a duplicate, and the upper-case spelling still finds the class.
TEST_F(Classes, NameIsRegisteredOnceWhateverItsCase) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "usertestclass";
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  EXPECT_NE(CreateWindowExA(0, "USERTESTCLASS", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);
}

TEST_F(Classes, UnknownClassMakesNoWindow) {
  EXPECT_EQ(
      CreateWindowExA(0, "Nothing", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  // The error code is read straight after the failed call, before another call can overwrite it.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  // A failed creation must not leave a top-level window behind in the backend either.
  EXPECT_EQ(platform::headless::TopLevelCount(), 0);
}

using Windows = user_test::UserTest;

// The seven caption letters go in as one byte each and must come out as fourteen bytes of UTF-8,
// so a caption passed through unconverted fails here.
TEST_F(Windows, BackendGetsCaptionInUtf8StyleMenuAndPosition) {
  // "Фрельна" in Windows-1251.
  HWND hwnd = CreateWindowExA(0, user_test::kMenuClassName, "\xD4\xF0\xE5\xEB\xFC\xED\xE0",
                              user_test::kMainStyle, 0, 0, 640, 480, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(hwnd, nullptr);
  const auto* r = Record(hwnd);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->topLevel.captionUtf8, "Фрельна");
  EXPECT_FALSE(r->topLevel.resizable);
  EXPECT_FALSE(r->topLevel.maximizable);
  EXPECT_TRUE(r->topLevel.minimizable);
  EXPECT_EQ(r->topLevel.outerWidth, 640);
  EXPECT_EQ(r->topLevel.outerHeight, 480);
  ASSERT_NE(r->topLevel.menu, nullptr) << "the class menu";
  EXPECT_EQ(r->topLevel.menu->items.size(), 2u);
  EXPECT_FALSE(r->shown) << "hidden until ShowWindow";
  RECT client;
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  // A client rectangle starts at 0, 0, so right and bottom are its size. The frame, caption and
  // menu bar take 640 - 632 = 8 pixels of the width and 480 - 434 = 46 of the height.
  EXPECT_EQ(client.right, 632);
  EXPECT_EQ(client.bottom, 434);
}

TEST_F(Windows, CreationMessagesCarryTheArguments) {
  int marker = 0;
  std::vector<CREATESTRUCTA> seen;
  user_test::intercept = [&](HWND, UINT message, WPARAM, LPARAM lParam) {
    // In both messages lParam points to a CREATESTRUCTA that is only good while the message is
    // handled, hence the copy. The copy is shallow: lpszName is still the pointer that came with
    // the message.
    if (message == WM_NCCREATE || message == WM_CREATE)
      seen.push_back(*reinterpret_cast<const CREATESTRUCTA*>(lParam));
    // Returning true would answer the message with 0, and for WM_NCCREATE that makes the creation
    // fail.
    return false;
  };
  HWND hwnd = CreateWindowExA(0, user_test::kClassName, "caption", user_test::kMainStyle, 3, 4, 300,
                              200, nullptr, nullptr, nullptr, &marker);
  ASSERT_NE(hwnd, nullptr);
  ASSERT_EQ(seen.size(), 2u) << "WM_NCCREATE, then WM_CREATE";
  for (const CREATESTRUCTA& cs : seen) {
    // The address itself is compared: the creation parameter has to arrive as the same pointer,
    // whatever it points to.
    EXPECT_EQ(cs.lpCreateParams, &marker);
    EXPECT_EQ(cs.x, 3);
    EXPECT_EQ(cs.y, 4);
    EXPECT_EQ(cs.cx, 300);
    EXPECT_EQ(cs.cy, 200);
    EXPECT_EQ(cs.style, static_cast<LONG>(user_test::kMainStyle));
    EXPECT_STREQ(cs.lpszName, "caption");
  }
}

TEST_F(Windows, CreateFailsWhenTheProcedureRefuses) {
  user_test::intercept = [](HWND, UINT message, WPARAM, LPARAM) { return message == WM_NCCREATE; };
  // The intercepted WM_NCCREATE gives 0.
  EXPECT_EQ(CreateWindowExA(0, user_test::kClassName, "", 0, 0, 0, 100, 100, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);
  // The caller got only null, so the log is the one place to learn the handle. A size of 1 also
  // shows that no WM_CREATE and no destruction message followed.
  ASSERT_EQ(user_test::Log().size(), 1u);
  EXPECT_FALSE(IsWindow(user_test::Log()[0].hwnd));
  // Record still answers for a handle that is no longer a window, which lets the tests look at the
  // backend's side afterwards.
  EXPECT_TRUE(Record(user_test::Log()[0].hwnd)->destroyed);
}

TEST_F(Windows, ShowWindowReportsThePreviousVisibility) {
  HWND hwnd = MakeWindow();
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWDEFAULT));
  EXPECT_TRUE(Record(hwnd)->shown);
  EXPECT_EQ(Record(hwnd)->lastShowCommand, SW_SHOWDEFAULT);
  // A minimized window still counts as visible, so the SW_HIDE that follows also reports TRUE.
  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWMINIMIZED));
  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
  EXPECT_FALSE(Record(hwnd)->shown);
}

TEST_F(Windows, ReleaseDCPresentsWhatWasDrawn) {
  HWND hwnd = MakeShownWindow();
  HDC dc = GetDC(hwnd);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDC(hwnd), dc) << "one context per window";
  SetPixel(dc, 5, 6, RGB(255, 0, 0));
  // Counted after the drawing, so that presents made while the window was shown do not matter and
  // only ReleaseDC can add one.
  int before = Record(hwnd)->presentCount;
  EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
  const auto* r = Record(hwnd);
  EXPECT_EQ(r->presentCount, before + 1);
  // Rows are stored one after another, clientWidth pixels each, so pixel (5, 6) is at 6 *
  // clientWidth + 5. RGB() keeps red in the low byte, while the stored pixel has it in the high
  // one.
  EXPECT_EQ(r->presented.at(6 * r->clientWidth + 5), 0xFF0000u);
  EXPECT_EQ(r->lastDirty.left, 5);
  EXPECT_EQ(r->lastDirty.top, 6);
  // Right and bottom lie one past the last pixel: the single pixel (5, 6) gives the box 5, 6, 6,
  // 7.
  EXPECT_EQ(r->lastDirty.right, 6);
  EXPECT_EQ(r->lastDirty.bottom, 7);
  EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
  EXPECT_EQ(Record(hwnd)->presentCount, before + 1) << "nothing drawn since: nothing shown";
  EXPECT_EQ(ReleaseDC(hwnd, nullptr), 0);
}

TEST_F(Windows, EnableWindowReportsThePreviousState) {
  HWND hwnd = MakeShownWindow();
  // The result tells whether the window was disabled before the call, not whether the call worked.
  EXPECT_FALSE(EnableWindow(hwnd, FALSE)) << "was enabled";
  EXPECT_FALSE(IsWindowEnabled(hwnd));
  EXPECT_FALSE(Record(hwnd)->enabled);
  EXPECT_TRUE(EnableWindow(hwnd, FALSE)) << "was disabled";
  EXPECT_TRUE(EnableWindow(hwnd, TRUE));
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  // Of the three calls, the first and the last change the state; the second finds the window
  // already disabled and sends nothing.
  EXPECT_EQ(LoggedOf(WM_ENABLE).size(), 2u) << "only on a change";
}

TEST_F(Windows, DestroySendsDestroyThenNcDestroyAndFreesTheHandle) {
  HWND hwnd = MakeShownWindow();
  // Drops the messages of creating and showing, so that the destruction starts at index 0.
  user_test::Log().clear();
  EXPECT_TRUE(DestroyWindow(hwnd));
  ASSERT_EQ(user_test::Log().size(), 2u);
  EXPECT_EQ(user_test::Log()[0].message, static_cast<UINT>(WM_DESTROY));
  EXPECT_EQ(user_test::Log()[1].message, static_cast<UINT>(WM_NCDESTROY));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(Record(hwnd)->destroyed);
  EXPECT_EQ(GetDC(hwnd), nullptr);
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Windows, OwnedWindowsAreDestroyedFirst) {
  HWND owner = MakeShownWindow();
  HWND owned = MakeWindow(user_test::kClassName, owner);
  user_test::Log().clear();
  DestroyWindow(owner);
  // Filtered to WM_DESTROY, because each window also gets a WM_NCDESTROY.
  auto destroys = LoggedOf(WM_DESTROY);
  ASSERT_EQ(destroys.size(), 2u);
  EXPECT_EQ(destroys[0].hwnd, owned);
  EXPECT_EQ(destroys[1].hwnd, owner);
  EXPECT_FALSE(IsWindow(owned));
}

TEST_F(Windows, DisplayOpensAtTheFirstWindowOnly) {
  EXPECT_FALSE(platform::headless::DisplayOpened()) << "registering classes opens nothing";
  MakeWindow();
  EXPECT_TRUE(platform::headless::DisplayOpened());
}

using WindowsDeathTest = user_test::UserTest;

TEST_F(WindowsDeathTest, NoDisplayEndsTheProcessWithOneLineAndStatus1) {
  // This style starts the test program afresh for the child and runs this test in it from the top,
  // so the FailOpen below takes effect there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::headless::FailOpen("cannot open display :0");
  // The pattern is matched against what the child writes to stderr. Its anchors make the line the
  // whole output, so a second message would fail the test.
  EXPECT_EXIT(MakeWindow(), ::testing::ExitedWithCode(1), "^frelna: cannot open display :0\n$");
}

}  // namespace
