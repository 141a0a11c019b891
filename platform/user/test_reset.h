// SPDX-License-Identifier: MIT
// For tests that run the program again and again in one process.
#pragma once

namespace platform {

// Brings the window manager back to its state at process start: frees every
// window (through the backend, sending no messages), unregisters every class,
// empties the queue, stops every timer, clears a pending quit, forgets
// that the display was opened, and closes every kernel handle
// (platform/kernel/test_reset.h).
void ResetForTests();

}  // namespace platform
