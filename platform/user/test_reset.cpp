// SPDX-License-Identifier: MIT
#include "platform/user/test_reset.h"

#include "platform/kernel/test_reset.h"
#include "platform/user/window_manager.h"

namespace platform {

void ResetForTests() {
  FreeAllWindows();
  ForgetAllClasses();
  ClearQueue();
  // FreeWindow, unlike DestroyWindow, leaves a window's timers in the table, so they are dropped
  // here.
  KillAllTimers();
  CloseAllKernelHandlesForTests();
}

}  // namespace platform
