// SPDX-License-Identifier: MIT
// What the headless backend's files share.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/headless/headless.h"

namespace platform::backend {

struct NativeWindow {
  HWND hwnd = nullptr;
  headless::WindowRecord record;
};

}  // namespace platform::backend

namespace platform::headless {

struct State {
  std::uint64_t nowMs = 0;
  // Keyed by due time; equal times keep the order they were scripted in.
  std::multimap<std::uint64_t, std::function<void()>> actions;
  // Every window made since Reset, destroyed ones included.
  std::map<HWND, std::unique_ptr<backend::NativeWindow>> windows;
  int topLevelCount = 0;
  bool opened = false;
  bool failOpen = false;
  std::string failReason;
};

State& TheState();

}  // namespace platform::headless
