#include "platform/test_reset.h"

#include "platform/window_manager.h"

namespace platform {

void ResetForTests() {
  FreeAllWindows();
  ForgetAllClasses();
  ClearQueue();
  KillAllTimers();
  CloseAllKernelHandlesForTests();
}

}  // namespace platform
