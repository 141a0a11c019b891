// For tests that run the program again and again in one process.
#pragma once

namespace platform {

// Brings the window manager back to its state at process start: frees every
// window (through the backend, sending no messages), unregisters every class,
// empties the queue, stops every timer, clears a pending quit, forgets
// that the display was opened, and closes every kernel handle (as the end of
// the process would, so that named mutexes are gone).
void ResetForTests();

// Closes every kernel handle at once (the kernel's part of ResetForTests).
void CloseAllKernelHandlesForTests();

}  // namespace platform
