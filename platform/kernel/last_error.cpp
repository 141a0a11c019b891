// SPDX-License-Identifier: MIT
// The last-error code: one per thread, as on the platform.
#include "win32/kernel.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD WINAPI GetLastError(void) {
  return lastError;
}

void WINAPI SetLastError(DWORD error) {
  lastError = error;
}
