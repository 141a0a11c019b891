// SPDX-License-Identifier: MIT
// For tests that count a program's copies to its window, also those that
// change nothing on screen and so reach no backend.
#pragma once

#include "win32/types.h"

namespace platform {

using ReleaseDCObserver = void (*)(HWND hwnd);

// `observer` is called at the end of every ReleaseDC that returns 1, with
// its window; null (as at process start) calls nothing.
void SetReleaseDCObserverForTests(ReleaseDCObserver observer);

}  // namespace platform
