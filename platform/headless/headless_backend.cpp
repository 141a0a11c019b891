// SPDX-License-Identifier: MIT
// The backend contract without a display: windows are records, presenting
// copies the pixels, time is the virtual clock.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/headless/headless_state.h"

namespace platform::headless {

State& TheState() {
  static State state;
  return state;
}

}  // namespace platform::headless

namespace platform::backend {
namespace {

using headless::TheState;

NativeWindow* AddNative(HWND hwnd) {
  auto native = std::make_unique<NativeWindow>();
  native->hwnd = hwnd;
  NativeWindow* raw = native.get();
  TheState().windows[hwnd] = std::move(native);
  return raw;
}

// Runs the earliest action if it is due by `limitMs`, moving the clock to
// it. False when none is.
bool RunNextActionBy(std::uint64_t limitMs) {
  auto& state = TheState();
  if (state.actions.empty() || state.actions.begin()->first > limitMs) return false;
  auto first = state.actions.begin();
  state.nowMs = std::max(state.nowMs, first->first);
  std::function<void()> action = std::move(first->second);
  state.actions.erase(first);
  action();
  return true;
}

}  // namespace

// The headless backend has no options of its own.
bool TakeOptions(int*, char***, std::string*) {
  return true;
}

std::string OptionsHelp() {
  return "";
}

bool CheckProcessLimits(std::string*) {
  return true;
}

bool Open(std::string* error) {
  auto& state = TheState();
  if (state.failOpen) {
    if (error != nullptr) *error = state.failReason;
    return false;
  }
  state.opened = true;
  return true;
}

std::uint64_t NowMs() {
  return TheState().nowMs;
}

// Actions already due run first; then the clock jumps to the next action
// before the deadline, or to the deadline.
void WaitForEvents(std::uint64_t deadlineMs) {
  auto& state = TheState();
  if (RunNextActionBy(state.nowMs)) {
    while (RunNextActionBy(state.nowMs)) {
    }
    return;
  }
  if (deadlineMs <= state.nowMs) return;
  if (RunNextActionBy(deadlineMs)) {
    while (RunNextActionBy(state.nowMs)) {
    }
    return;
  }
  if (deadlineMs == UINT64_MAX) {
    std::fprintf(stderr,
                 "headless backend: waiting for events with no timer and no scripted action "
                 "(at %llu ms): the test would wait forever\n",
                 static_cast<unsigned long long>(state.nowMs));
    std::abort();
  }
  state.nowMs = deadlineMs;
}

NativeWindow* CreateTopLevel(const TopLevelDesc& desc, int* clientWidth, int* clientHeight) {
  using namespace headless;
  NativeWindow* native = AddNative(desc.hwnd);
  WindowRecord& r = native->record;
  r.topLevel = desc;
  int bars = kCaption + (desc.menu != nullptr ? kMenuBar : 0);
  r.clientWidth = std::max(0, desc.outerWidth - 2 * kBorder);
  r.clientHeight = std::max(0, desc.outerHeight - 2 * kBorder - bars);
  ++TheState().topLevelCount;
  *clientWidth = r.clientWidth;
  *clientHeight = r.clientHeight;
  return native;
}

NativeWindow* CreateDialog(const DialogDesc& desc) {
  NativeWindow* native = AddNative(desc.hwnd);
  native->record.isDialog = true;
  native->record.dialog = desc;
  native->record.clientWidth = desc.clientWidth;
  native->record.clientHeight = desc.clientHeight;
  return native;
}

void SetDialogFocus(NativeWindow* window, int controlId) {
  window->record.focusId = controlId;
}

POINT ClientOriginOnScreen(NativeWindow* window) {
  using namespace headless;
  const WindowRecord& r = window->record;
  if (r.isDialog) return r.dialog.clientOrigin;
  int bars = kCaption + (r.topLevel.menu != nullptr ? kMenuBar : 0);
  return POINT{r.topLevel.x + kBorder, r.topLevel.y + kBorder + bars};
}

void Show(NativeWindow* window, int showCommand) {
  window->record.shown = showCommand != SW_HIDE;
  window->record.lastShowCommand = showCommand;
}

// Of past dialog boxes only the one destroyed last keeps its record.
void Destroy(NativeWindow* window) {
  window->record.destroyed = true;
  window->record.shown = false;
  if (!window->record.isDialog) return;
  std::erase_if(TheState().windows, [window](const auto& entry) {
    const headless::WindowRecord& r = entry.second->record;
    return entry.second.get() != window && r.isDialog && r.destroyed;
  });
}

void SetEnabled(NativeWindow* window, bool enabled) {
  window->record.enabled = enabled;
}

void EnterMenuMode(NativeWindow* window) {
  ++window->record.menuModeCount;
}

// Only the dirty area is copied, as a display redraws only what it is told
// changed: a change outside it stays unseen, as it would on screen.
void Present(NativeWindow* window, const gfx::Surface& pixels, const RECT& dirty) {
  headless::WindowRecord& r = window->record;
  const std::size_t size = static_cast<std::size_t>(pixels.width) * pixels.height;
  if (r.presented.size() != size) r.presented.assign(size, 0);
  const int left = std::max<int>(dirty.left, 0), right = std::min<int>(dirty.right, pixels.width);
  const int top = std::max<int>(dirty.top, 0), bottom = std::min<int>(dirty.bottom, pixels.height);
  for (int y = top; y < bottom && left < right; ++y) {
    const std::uint32_t* row = pixels.pixels + static_cast<std::ptrdiff_t>(y) * pixels.stride;
    std::copy(row + left, row + right,
              r.presented.begin() + static_cast<std::ptrdiff_t>(y) * pixels.width + left);
  }
  r.lastDirty = dirty;
  ++r.presentCount;
  if (r.presentTimes.size() == headless::kPresentTimesKept)
    r.presentTimes.erase(r.presentTimes.begin());
  r.presentTimes.push_back(TheState().nowMs);
}

void ShowAnimationState(NativeWindow* window, bool running, unsigned frameIntervalMs) {
  headless::WindowRecord& r = window->record;
  if (r.animationStates.size() == headless::kPresentTimesKept)
    r.animationStates.erase(r.animationStates.begin());
  r.animationStates.push_back({TheState().nowMs, running, frameIntervalMs});
}

FontMetrics DialogFontMetrics(const std::string& /*faceUtf8*/, int /*pointSize*/) {
  return headless::kDialogFont;
}

}  // namespace platform::backend
