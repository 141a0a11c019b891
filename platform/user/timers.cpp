// SPDX-License-Identifier: MIT
// SetTimer, KillTimer and the ready flags that become WM_TIMER.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/user/window_manager.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace platform {
namespace {

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT periodMs = 0;
  std::uint64_t dueMs = 0;  // when the period now running ends
  bool ready = false;       // a WM_TIMER is waiting; a flag, never a count
};

struct TimerTable {
  std::vector<Timer> timers;
  std::size_t nextToServe = 0;  // where the round-robin over ready timers goes on
};

TimerTable& Timers() {
  static TimerTable table;
  return table;
}

Timer* FindTimer(HWND hwnd, UINT_PTR id) {
  for (Timer& t : Timers().timers) {
    if (t.hwnd == hwnd && t.id == id) return &t;
  }
  return nullptr;
}

}  // namespace

void UpdateTimers(std::uint64_t nowMs) {
  for (Timer& t : Timers().timers) {
    if (nowMs < t.dueMs) continue;
    t.ready = true;
    // Every period that ran out is folded into this one flag.
    t.dueMs += ((nowMs - t.dueMs) / t.periodMs + 1) * t.periodMs;
  }
}

bool TakeReadyTimer(HWND filter, MSG* msg, bool remove) {
  auto& table = Timers();
  std::size_t count = table.timers.size();
  for (std::size_t k = 0; k < count; ++k) {
    std::size_t i = (table.nextToServe + k) % count;
    Timer& t = table.timers[i];
    if (!t.ready || (filter != nullptr && t.hwnd != filter)) continue;
    *msg = MSG{t.hwnd, WM_TIMER, t.id, 0, 0, POINT{0, 0}};
    if (remove) {
      t.ready = false;
      table.nextToServe = i + 1;
    }
    return true;
  }
  return false;
}

std::uint64_t NextTimerDueMs() {
  std::uint64_t next = UINT64_MAX;
  for (const Timer& t : Timers().timers) {
    if (!t.ready) next = std::min(next, t.dueMs);
  }
  return next;
}

UINT TimerPeriodOf(HWND hwnd, UINT_PTR id) {
  const Timer* timer = FindTimer(hwnd, id);
  return timer != nullptr ? timer->periodMs : 0;
}

void KillTimersOf(HWND hwnd) {
  auto& timers = Timers().timers;
  std::erase_if(timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

void KillAllTimers() {
  Timers() = TimerTable{};
}

}  // namespace platform

// Window timers whose ticks come as WM_TIMER, the only kind the program sets:
// a timer without a window or with a callback is refused (0, with
// ERROR_INVALID_PARAMETER). The period is clamped to
// USER_TIMER_MINIMUM..USER_TIMER_MAXIMUM. An existing (window, id) is
// replaced: its period restarts from now and a tick it had waiting is
// dropped. The result is `id`, or 1 when `id` is 0 (the platform only
// promises nonzero).
UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC callback) {
  if (hwnd == nullptr || callback != nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (platform::LookUpWindow(hwnd) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  elapseMs = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  platform::Timer* timer = platform::FindTimer(hwnd, id);
  if (timer == nullptr) {
    platform::Timers().timers.push_back(platform::Timer{hwnd, id});
    timer = &platform::Timers().timers.back();
  }
  timer->periodMs = elapseMs;
  timer->dueMs = platform::backend::NowMs() + elapseMs;
  timer->ready = false;
  return id != 0 ? id : 1;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
  auto& timers = platform::Timers().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const platform::Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(it);
  return TRUE;
}
