// The one header that app/ and scene/ include for the platform's API.
// On Windows it is the real <windows.h>; elsewhere it is our stand-in, which
// declares the same names with the same types and meanings.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/win32_types.h"
#include "gfx/gdi.h"
#include "platform/user.h"
#endif
