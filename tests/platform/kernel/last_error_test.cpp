// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <thread>

#include "win32/kernel.h"

namespace {

// Checks that a new thread starts with ERROR_SUCCESS, not its creator's error, and that setting
// its own leaves the creator's alone; join comes first because the checks read the thread's
// results.
TEST(LastError, IsKeptPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  DWORD seenInThread = 0;
  DWORD initialInThread = 1;
  std::thread other([&] {
    initialInThread = GetLastError();
    SetLastError(ERROR_INVALID_HANDLE);
    seenInThread = GetLastError();
  });
  other.join();
  EXPECT_EQ(initialInThread, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(seenInThread, static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
