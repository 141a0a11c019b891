// SPDX-License-Identifier: MIT
// Timers: ready flags that merge missed periods, replacement, clamping,
// round-robin service, and the results of SetTimer and KillTimer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/platform/user/user_fixture.h"
#include "win32/windows.h"

namespace {

using platform::headless::At;
using platform::headless::Busy;
using platform::headless::Now;

// The clock and timer id at each of the next `count` WM_TIMER messages.
struct Tick {
  // The clock when the message was retrieved, which after a busy stretch is later than when the
  // timer fell due.
  std::uint64_t atMs;
  UINT_PTR id;
  // Lets whole lists of ticks be compared with EXPECT_EQ.
  bool operator==(const Tick&) const = default;
};
// Runs a real message loop and skips over other messages, though it still dispatches them so that
// paints get validated and do not crowd out the timer.
std::vector<Tick> NextTicks(int count) {
  std::vector<Tick> ticks;
  MSG msg;
  // Also stops on WM_QUIT (0) and on failure (-1). The list is then shorter than asked for and the
  // caller's comparison fails.
  while (static_cast<int>(ticks.size()) < count && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER) ticks.push_back(Tick{Now(), msg.wParam});
    DispatchMessageA(&msg);
  }
  return ticks;
}

void PrintTo(const Tick& t, std::ostream* os) {
  *os << "{" << t.atMs << " ms, id " << t.id << "}";
}

struct CoalesceCase {
  UINT periodMs;
  std::uint64_t busyMs;  // how long the thread is busy right after SetTimer
  std::vector<std::uint64_t> expectedMs;
};

void PrintTo(const CoalesceCase& c, std::ostream* os) {
  *os << "period " << c.periodMs << " ms, busy " << c.busyMs << " ms";
}

class TimerCoalescing : public user_test::UserTest,
                        public ::testing::WithParamInterface<CoalesceCase> {};

TEST_P(TimerCoalescing, MissedPeriodsMergeIntoOneTick) {
  const CoalesceCase& c = GetParam();
  HWND hwnd = MakeShownWindow();
  SetTimer(hwnd, 1, c.periodMs, nullptr);
  // Moves the clock on without retrieving anything, so periods can pass unserved.
  Busy(c.busyMs);
  std::vector<Tick> expected;
  for (std::uint64_t ms : c.expectedMs) expected.push_back(Tick{ms, 1});
  EXPECT_EQ(NextTicks(static_cast<int>(expected.size())), expected)
      << "period " << c.periodMs << ", busy " << c.busyMs;
}

// With period 10 and 35 ms busy, the ticks due at 10, 20 and 30 become one, seen at 35. The next
// comes at 40 and not 45, because periods count from SetTimer and not from the retrieval. Likewise
// 25 and 100 gives 100, then 125.
INSTANTIATE_TEST_SUITE_P(
    Table, TimerCoalescing,
    ::testing::Values(CoalesceCase{10, 0, {10, 20, 30}},       // on time
                      CoalesceCase{10, 9, {10, 20, 30}},       // busy, but not past a period
                      CoalesceCase{10, 10, {10, 20, 30}},      // busy until exactly due
                      CoalesceCase{10, 35, {35, 40, 50}},      // three periods missed: one tick
                      CoalesceCase{25, 100, {100, 125, 150}},  // four missed, phase kept
                      CoalesceCase{0, 0, {10, 20}},            // clamped up to 10 ms
                      CoalesceCase{5, 0, {10, 20}}, CoalesceCase{1000, 5000, {5000, 6000}}));

using Timers = user_test::UserTest;

TEST_F(Timers, SameWindowAndIdReplacesAndRestarts) {
  HWND hwnd = MakeShownWindow();
  SetTimer(hwnd, 1, 100, nullptr);
  // The new period starts at the moment of replacement: 50 + 30 = 80, then 110. A surviving first
  // timer would have shown up at 100.
  At(50, [&] { SetTimer(hwnd, 1, 30, nullptr); });
  EXPECT_EQ(NextTicks(2), (std::vector<Tick>{{80, 1}, {110, 1}}));
}

TEST_F(Timers, OtherIdOrWindowIsAnotherTimer) {
  HWND hwnd = MakeShownWindow();
  HWND other = MakeShownWindow();
  SetTimer(hwnd, 1, 100, nullptr);
  At(50, [&] {
    SetTimer(hwnd, 2, 30, nullptr);
    SetTimer(other, 1, 45, nullptr);
  });
  // 50 + 30 = 80, 50 + 45 = 95, the untouched first timer at 100, and 80 + 30 = 110. The tick at
  // 95 belongs to the other window and the one at 100 to the first, though both have id 1.
  EXPECT_EQ(NextTicks(4), (std::vector<Tick>{{80, 2}, {95, 1}, {100, 1}, {110, 2}}));
}

TEST_F(Timers, ReplacingDropsAWaitingTick) {
  HWND hwnd = MakeShownWindow();
  SetTimer(hwnd, 1, 100, nullptr);
  Busy(150);  // ready now
  // Clears the ready flag as well as restarting the period, so the first tick comes at 150 + 100 =
  // 250 and not at once.
  SetTimer(hwnd, 1, 100, nullptr);
  EXPECT_EQ(NextTicks(1), (std::vector<Tick>{{250, 1}}));
}

TEST_F(Timers, KillTimerDropsAWaitingTick) {
  HWND hwnd = MakeShownWindow();
  SetTimer(hwnd, 1, 10, nullptr);
  Busy(50);
  // Both the timer and its waiting tick go, so the Peek that follows finds nothing.
  EXPECT_TRUE(KillTimer(hwnd, 1));
  MSG msg;
  EXPECT_FALSE(user_test::Peek(&msg));
  EXPECT_FALSE(KillTimer(hwnd, 1)) << "already gone";
}

TEST_F(Timers, ReadyTimersAreServedInTurn) {
  HWND hwnd = MakeShownWindow();
  SetTimer(hwnd, 1, 10, nullptr);
  SetTimer(hwnd, 2, 10, nullptr);
  // Both timers fall due together at 10 ms, and the one set first is served first.
  Busy(10);
  MSG msg;
  ASSERT_TRUE(user_test::Peek(&msg));
  EXPECT_EQ(msg.wParam, 1u);
  Busy(10);  // 1 is ready again while 2 still waits
  ASSERT_TRUE(user_test::Peek(&msg));
  EXPECT_EQ(msg.wParam, 2u) << "a timer that is ready again must not overtake one that waits";
  ASSERT_TRUE(user_test::Peek(&msg));
  // At 20 ms timer 2 fell due a second time while still waiting, and that merged with its first
  // tick. One tick of timer 1 is therefore all that is left.
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_FALSE(user_test::Peek(&msg));
}

TEST_F(Timers, TimerMessagesComeOnlyWhenNothingElseWaits) {
  HWND hwnd = MakeShownWindow();
  SetTimer(hwnd, 1, 10, nullptr);
  Busy(10);
  // Posted after the timer is already due, and still retrieved before it.
  for (int i = 0; i < 3; ++i) PostMessageA(hwnd, WM_USER, i, 0);
  MSG msg;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(user_test::Peek(&msg));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  }
  ASSERT_TRUE(user_test::Peek(&msg));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
}

TEST_F(Timers, SetTimerResults) {
  HWND hwnd = MakeShownWindow();
  // The result for id 0 is 1 only so that it does not read as failure; the timer's own id remains
  // 0, as its WM_TIMER messages show.
  EXPECT_EQ(SetTimer(hwnd, 0, 50, nullptr), 1u) << "nonzero for id 0 with a window";
  EXPECT_EQ(SetTimer(hwnd, 42, 50, nullptr), 42u);
  HWND gone = MakeWindow();
  DestroyWindow(gone);
  // Failure is 0, with the reason in GetLastError.
  EXPECT_EQ(SetTimer(gone, 1, 50, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Timers, TimerOfIdZeroTicks) {
  HWND hwnd = MakeShownWindow();
  SetTimer(hwnd, 0, 50, nullptr);
  EXPECT_EQ(NextTicks(2), (std::vector<Tick>{{50, 0}, {100, 0}}));
}

// Passed only as an address, to SetTimer and in a message; being called at all fails the test.
void CALLBACK NeverCalled(HWND, UINT, UINT_PTR, DWORD) {
  ADD_FAILURE() << "a timer callback ran";
}

// Only window timers without a callback are offered; the others are refused,
// and a posted WM_TIMER naming code in its lParam reaches the procedure only.
TEST_F(Timers, TimersWithoutAWindowOrWithACallbackAreRefused) {
  HWND hwnd = MakeShownWindow();
  EXPECT_EQ(SetTimer(nullptr, 0, 50, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SetTimer(hwnd, 9, 10, NeverCalled), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  user_test::Log().clear();
  // Imitates a WM_TIMER posted with a function address in lParam. One log entry and no call to
  // NeverCalled show that the dispatch treats the address as plain data.
  MSG msg{hwnd, WM_TIMER, 9, reinterpret_cast<LPARAM>(NeverCalled), 0, POINT{0, 0}};
  DispatchMessageA(&msg);
  EXPECT_EQ(user_test::LoggedOf(WM_TIMER).size(), 1u);
}

TEST_F(Timers, DestroyedWindowsTimersStop) {
  HWND hwnd = MakeShownWindow();
  SetTimer(hwnd, 1, 10, nullptr);
  DestroyWindow(hwnd);
  // Destroying the window has already removed its timer, so there is nothing left to kill.
  EXPECT_FALSE(KillTimer(hwnd, 1));
  // Ten periods pass, enough for a leftover timer to show itself.
  Busy(100);
  MSG msg;
  EXPECT_FALSE(user_test::Peek(&msg));
}

}  // namespace
