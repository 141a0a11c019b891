// SPDX-License-Identifier: MIT
// Whether a window's picture runs or stands still, as the window manager can
// see it without knowing the program: from what the ticks of the window's own
// timers do to its client pixels. Copying only what changed (BitBlt's
// damage), a tick of a moving picture changes pixels, and one of a still
// picture, which copies the same frame again, changes none.
#include "platform/backend.h"
#include "platform/user/window_manager.h"

namespace platform {
namespace {

void Tell(Window* window, bool running, UINT intervalMs) {
  AnimationWatch& watch = window->animation;
  if (watch.told && watch.running == running && watch.intervalMs == intervalMs) return;
  watch.told = true;
  watch.running = running;
  watch.intervalMs = intervalMs;
  backend::ShowAnimationState(window->native, running, intervalMs);
}

}  // namespace

TickScope::TickScope(HWND hwnd, UINT_PTR id) : hwnd_(hwnd) {
  Window* window = LookUpWindow(hwnd);
  const UINT periodMs = TimerPeriodOf(hwnd, id);
  // A WM_TIMER posted by hand names no live timer: no tick.
  if (window == nullptr || periodMs == 0) return;
  watching_ = true;
  outer_ = window->animation.tick;
  window->animation.tick = AnimationWatch::Tick{true, periodMs, false, false};
}

TickScope::~TickScope() {
  if (!watching_) return;
  Window* window = LookUpWindow(hwnd_);
  if (window == nullptr) return;  // the tick destroyed it
  AnimationWatch& watch = window->animation;
  const AnimationWatch::Tick tick = watch.tick;
  watch.tick = outer_;
  if (!tick.drew) return;
  const bool mayOnlyRestore = tick.changed && watch.changedOutsideTicks;
  watch.changedOutsideTicks = false;
  if (!mayOnlyRestore) Tell(window, tick.changed, tick.periodMs);
}

void NoteClientShown(Window* window, bool changed) {
  AnimationWatch& watch = window->animation;
  if (watch.tick.active) {
    watch.tick.drew = true;
    watch.tick.changed = watch.tick.changed || changed;
  } else if (changed) {
    watch.changedOutsideTicks = true;
  }
}

}  // namespace platform
