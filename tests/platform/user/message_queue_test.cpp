// SPDX-License-Identifier: MIT
// Retrieval order of the queue, and what the queue drops.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/headless/headless.h"
#include "tests/platform/user/user_fixture.h"
#include "win32/windows.h"

namespace {

using platform::headless::At;
using user_test::Peek;

// Lies in the range from WM_USER up that is left to window classes, so it cannot be mistaken for a
// system message.
constexpr UINT kPosted = WM_USER + 1;

// What is waiting when the 10 ms timer runs out, and the order in which
// GetMessageA must hand it out.
struct OrderCase {
  // Serves as failure text and, with its spaces replaced, as part of the test's name.
  const char* name;
  bool posted;      // a PostMessageA and a key release, queued after the quit
  bool quit;        // PostQuitMessage, made before the posted messages
  bool invalidate;  // part of the client area needs painting
  std::vector<UINT> expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

// Joins the shared fixture, which supplies the windows, with the table parameter.
class QueueOrder : public user_test::UserTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(QueueOrder, PostedThenQuitThenPaintThenTimer) {
  const OrderCase& c = GetParam();
  HWND hwnd = MakeShownWindow();
  // Set before anything else, so the timer falls due at 10 ms, the same moment at which the At
  // callback fills the queue.
  ASSERT_NE(SetTimer(hwnd, 7, 10, nullptr), 0u);
  At(10, [&] {
    // Made before the posts on purpose: the quit must still come out after them, which shows that
    // it is not queued in order of arrival.
    if (c.quit) PostQuitMessage(3);
    if (c.posted) {
      PostMessageA(hwnd, kPosted, 0, 0);
      platform::events::QueueInput(hwnd, WM_KEYUP, VK_SPACE, 0);
    }
    RECT part{10, 10, 20, 20};
    if (c.invalidate) InvalidateRect(hwnd, &part, TRUE);
  });
  std::vector<UINT> got;
  MSG msg;
  // Bounded by the expected count because GetMessageA waits when nothing is there; one call more
  // would run on to the next timer period.
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    BOOL result = GetMessageA(&msg, nullptr, 0, 0);
    // GetMessageA returns 0 for WM_QUIT and for nothing else in this loop.
    EXPECT_EQ(result == 0, msg.message == WM_QUIT);
    got.push_back(msg.message);
    if (msg.message == WM_QUIT) {
      EXPECT_EQ(msg.wParam, 3u);
    }
    // Needed for the order to move on: the default processing of WM_PAINT validates the window,
    // and without it the same paint would come again instead of the timer.
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(got, c.expected) << c.name;
  // Had any retrieval waited, the clock would have moved past 10.
  EXPECT_EQ(platform::headless::Now(), 10u) << "all of it was there at 10 ms";
}

// In the first row the quit is made first but comes third, after both queued messages; the paint
// follows, and the timer comes last.
INSTANTIATE_TEST_SUITE_P(
    Table, QueueOrder,
    ::testing::Values(
        OrderCase{"everything", true, true, true, {kPosted, WM_KEYUP, WM_QUIT, WM_PAINT, WM_TIMER}},
        OrderCase{"posted and timer", true, false, false, {kPosted, WM_KEYUP, WM_TIMER}},
        OrderCase{"quit and timer", false, true, false, {WM_QUIT, WM_TIMER}},
        OrderCase{"paint and timer", false, false, true, {WM_PAINT, WM_TIMER}},
        OrderCase{"quit and paint", false, true, true, {WM_QUIT, WM_PAINT, WM_TIMER}},
        OrderCase{"timer alone", false, false, false, {WM_TIMER}}),
    [](const auto& info) {
      std::string name = info.param.name;
      // Test names may hold only letters, digits and underscores, so "quit and paint" becomes
      // "quit_and_paint". The cast is there because isalnum is undefined for negative char values.
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

using Queue = user_test::UserTest;

TEST_F(Queue, PaintStaysUntilValidated) {
  HWND hwnd = MakeShownWindow();
  // Taking WM_PAINT here keeps DefWindowProcA from validating the window, so the area stays
  // invalid after each dispatch.
  user_test::intercept = [](HWND, UINT message, WPARAM, LPARAM) { return message == WM_PAINT; };
  InvalidateRect(hwnd, nullptr, TRUE);
  MSG msg;
  // WM_PAINT is generated from the window's state and not stored in the queue, so removing it does
  // not use it up. Only ValidateRect below ends the series.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Peek(&msg));
    EXPECT_EQ(msg.message, WM_PAINT);
    DispatchMessageA(&msg);  // taken without validating
  }
  ValidateRect(hwnd, nullptr);
  EXPECT_FALSE(Peek(&msg));
}

TEST_F(Queue, HiddenWindowGetsNoPaint) {
  HWND hwnd = MakeWindow();
  // The invalid area is remembered while the window is hidden; showing the window makes the paint
  // available.
  InvalidateRect(hwnd, nullptr, TRUE);
  MSG msg;
  EXPECT_FALSE(Peek(&msg));
  ShowWindow(hwnd, SW_SHOWNORMAL);
  ASSERT_TRUE(Peek(&msg));
  EXPECT_EQ(msg.message, WM_PAINT);
}

TEST_F(Queue, InputForDisabledWindowIsDropped) {
  HWND hwnd = MakeShownWindow();
  MSG msg;
  EnableWindow(hwnd, FALSE);
  platform::events::QueueInput(hwnd, WM_KEYUP, VK_LEFT, 0);
  platform::events::QueueInput(hwnd, WM_LBUTTONUP, 0, 0);
  // Close and command messages queued through QueueMessage count as user input from the window
  // frame and are dropped just like keys and clicks.
  platform::events::QueueMessage(hwnd, WM_CLOSE, 0, 0);    // its close box
  platform::events::QueueMessage(hwnd, WM_COMMAND, 5, 0);  // its menu
  EXPECT_FALSE(Peek(&msg));
  // Same message as the dropped menu command but by another route. The values 5 and 6 tell the two
  // apart.
  PostMessageA(hwnd, WM_COMMAND, 6, 0);  // the program's own post is kept
  ASSERT_TRUE(Peek(&msg));
  EXPECT_EQ(msg.wParam, 6u);

  EnableWindow(hwnd, TRUE);
  platform::events::QueueInput(hwnd, WM_KEYUP, VK_LEFT, 0);
  ASSERT_TRUE(Peek(&msg));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_LEFT));
}

// A modal box comes up between the queueing and the retrieval.
TEST_F(Queue, InputQueuedBeforeTheWindowIsDisabledIsDropped) {
  HWND hwnd = MakeShownWindow();
  MSG msg;
  platform::events::QueueInput(hwnd, WM_KEYUP, VK_LEFT, 0);
  platform::events::QueueInput(hwnd, WM_LBUTTONUP, 0, 0);
  platform::events::QueueMessage(hwnd, WM_CLOSE, 0, 0);
  platform::events::QueueMessage(hwnd, WM_COMMAND, 5, 0);
  platform::events::QueueMessage(hwnd, kPosted, 7, 0);  // not from the frame: kept
  PostMessageA(hwnd, WM_COMMAND, 6, 0);                 // the program's own post: kept
  // All six messages are already queued at this point. Of them only the 7 and the 6 survive, in
  // their original order.
  EnableWindow(hwnd, FALSE);
  ASSERT_TRUE(Peek(&msg));
  EXPECT_EQ(msg.message, kPosted);
  ASSERT_TRUE(Peek(&msg));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(msg.wParam, 6u);
  EXPECT_FALSE(Peek(&msg));
  // Enabling the window again brings nothing back, so a click made before a modal box cannot take
  // effect after it.
  EnableWindow(hwnd, TRUE);
  EXPECT_FALSE(Peek(&msg)) << "dropped, not held back";
}

TEST_F(Queue, MessagesForDestroyedWindowAreDropped) {
  HWND hwnd = MakeShownWindow();
  PostMessageA(hwnd, kPosted, 0, 0);
  // Destroying the window removes what already waits for it; posting to the dead handle then
  // fails, and input for it is ignored.
  DestroyWindow(hwnd);
  MSG msg;
  EXPECT_FALSE(Peek(&msg));
  EXPECT_FALSE(PostMessageA(hwnd, kPosted, 0, 0));
  platform::events::QueueInput(hwnd, WM_KEYUP, VK_LEFT, 0);
  EXPECT_FALSE(Peek(&msg));
}

TEST_F(Queue, FiltersHoldBackAllButQuit) {
  HWND a = MakeShownWindow();
  HWND b = MakeShownWindow();
  MSG msg;
  while (Peek(&msg)) DispatchMessageA(&msg);
  // The loop above has emptied the queue of start-up messages, so only these two posts and the
  // quit are waiting.
  PostMessageA(a, kPosted, 1, 0);
  PostMessageA(b, kPosted, 2, 0);
  PostQuitMessage(0);
  // Passes over the older message for the first window, which stays queued.
  ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  // The quit belongs to no window, yet it comes through a filter that names one.
  ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  // The quit is already taken and no timer runs, so the message range matches nothing, and the
  // post for the first window remains for the unfiltered Peek.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE) == FALSE);
  ASSERT_TRUE(Peek(&msg));
  EXPECT_EQ(msg.wParam, 1u);
}

TEST_F(Queue, DispatchCallsTheProcedureAndGivesItsResult) {
  HWND hwnd = MakeShownWindow();
  user_test::intercept = [](HWND, UINT message, WPARAM, LPARAM) { return message == kPosted; };
  // Built by hand and never queued, so the test covers DispatchMessageA alone.
  MSG msg{hwnd, kPosted, 11, 22, 0, POINT{0, 0}};
  user_test::Log().clear();
  EXPECT_EQ(DispatchMessageA(&msg), 0);
  ASSERT_EQ(user_test::Log().size(), 1u);
  EXPECT_EQ(user_test::Log()[0].wParam, 11u);
  EXPECT_EQ(user_test::Log()[0].lParam, 22);
  msg.hwnd = nullptr;
  EXPECT_EQ(DispatchMessageA(&msg), 0);
  EXPECT_EQ(user_test::Log().size(), 1u) << "a thread message reaches no procedure";
}

TEST_F(Queue, GetMessageForNoWindowFails) {
  MSG msg;
  HWND hwnd = MakeWindow();
  DestroyWindow(hwnd);
  // -1 is a third outcome beside nonzero and 0, so a loop that tests only for nonzero would treat
  // this failure as a message.
  EXPECT_EQ(GetMessageA(&msg, hwnd, 0, 0), -1);
}

}  // namespace
