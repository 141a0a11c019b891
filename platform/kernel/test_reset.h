// SPDX-License-Identifier: MIT
// For tests that run the program again and again in one process: the
// kernel's part of bringing the platform back to its state at process start.
#pragma once

namespace platform {

// Closes every kernel handle at once, as the end of the process would, so
// that named mutexes are gone.
void CloseAllKernelHandlesForTests();

}  // namespace platform
