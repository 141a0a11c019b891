// SPDX-License-Identifier: MIT
#include "platform/kernel/codepage.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <type_traits>

namespace platform {
namespace {

constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD

constexpr const char* kUtf16Host =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Converts in[0, size) from `from` to UTF-8 into `out`. `unit` is the width
// of one code unit of `from`: an input that iconv refuses is skipped one unit
// at a time, each skip leaving one U+FFFD. False when iconv lacks `from`.
bool ConvertToUtf8(const char* from, const char* in, size_t size, size_t unit, std::string& out) {
  iconv_t cd = iconv_open("UTF-8", from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* inPtr = const_cast<char*>(in);
  size_t inLeft = size;
  char buffer[256];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ (a unit with no character) or EINVAL (a sequence cut short at
    // the end): either way one unit is lost and replaced.
    out += kReplacementUtf8;
    size_t skip = inLeft < unit ? inLeft : unit;
    inPtr += skip;
    inLeft -= skip;
  }
  iconv_close(cd);
  return true;
}

// Without a usable iconv only ASCII survives; every other unit is replaced.
template <typename Unit>
std::string AsciiOnly(const Unit* s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    auto c = static_cast<std::make_unsigned_t<Unit>>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += kReplacementUtf8;
    }
  }
  return out;
}

}  // namespace

std::string AnsiToUtf8(const char* s) {
  if (s == nullptr) return std::string();
  size_t n = std::strlen(s);
  std::string out;
  if (!ConvertToUtf8("CP1251", s, n, 1, out)) return AsciiOnly(s, n);
  return out;
}

std::string Utf16ToUtf8(const char16_t* s, size_t n) {
  if (s == nullptr) return std::string();
  std::string out;
  const char* bytes = reinterpret_cast<const char*>(s);
  if (!ConvertToUtf8(kUtf16Host, bytes, n * sizeof(char16_t), sizeof(char16_t), out)) {
    return AsciiOnly(s, n);
  }
  return out;
}

}  // namespace platform
