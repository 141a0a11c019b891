// SPDX-License-Identifier: MIT
// The one header that app/ and scene/ include for the platform's API.
// On Windows it is the real <windows.h>; elsewhere it is our stand-in, which
// declares the same names with the same types and meanings: gfx/ and
// platform/ implement it.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include "win32/gdi.h"
#include "win32/kernel.h"
#include "win32/types.h"
#include "win32/user.h"
#endif
