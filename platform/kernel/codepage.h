// SPDX-License-Identifier: MIT
// Text conversions of the stand-in. The ANSI code page is Windows-1251; the
// strings of compiled resources are UTF-16LE. Both become UTF-8 where they
// reach the display.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Converts a NUL-terminated Windows-1251 string to UTF-8. A null pointer gives
// "". A byte that the code page leaves unassigned (0x98) becomes U+FFFD.
std::string AnsiToUtf8(const char* s);

// Converts n UTF-16 code units (host byte order, as char16_t holds them) to
// UTF-8; a NUL among them is kept. Unpaired surrogates become U+FFFD. A null
// pointer gives "".
std::string Utf16ToUtf8(const char16_t* s, size_t n);

}  // namespace platform
