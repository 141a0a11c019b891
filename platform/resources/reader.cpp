// SPDX-License-Identifier: MIT
#include "platform/resources/reader.h"

#include "platform/kernel/codepage.h"

namespace platform {

bool ByteReader::Skip(std::size_t n) {
  // Compares with what is left instead of adding n to pos, since a huge n could wrap the sum
  // around and pass. Success keeps pos within the span, which Remaining needs for its subtraction.
  if (n > Remaining()) return false;
  pos += n;
  return true;
}

bool ByteReader::Take(std::size_t n, std::span<const std::uint8_t>* out) {
  if (n > Remaining()) return false;
  *out = bytes.subspan(pos, n);
  pos += n;
  return true;
}

bool ByteReader::Byte(std::uint8_t* out) {
  if (Remaining() < 1) return false;
  *out = bytes[pos++];
  return true;
}

bool ByteReader::Word(WORD* out) {
  if (Remaining() < 2) return false;
  *out = static_cast<WORD>(bytes[pos] | bytes[pos + 1] << 8);
  pos += 2;
  return true;
}

bool ByteReader::Short(short* out) {
  WORD w = 0;
  // Goes through Word, so the sign comes from the top bit: bytes FE FF read as 0xFFFE and become
  // -2.
  if (!Word(&w)) return false;
  *out = static_cast<short>(w);
  return true;
}

bool ByteReader::Dword(DWORD* out) {
  if (Remaining() < 4) return false;
  *out = static_cast<DWORD>(bytes[pos]) | static_cast<DWORD>(bytes[pos + 1]) << 8 |
         static_cast<DWORD>(bytes[pos + 2]) << 16 | static_cast<DWORD>(bytes[pos + 3]) << 24;
  pos += 4;
  return true;
}

bool ByteReader::Align(std::size_t n) {
  // n must not be 0. With n 4, pos 6 leaves a rest of 2 and skips 2 bytes, while pos 8 stays put.
  std::size_t rest = pos % n;
  return rest == 0 || Skip(n - rest);
}

bool ByteReader::Utf16(std::u16string* out) {
  std::size_t start = pos;
  std::u16string text;
  for (WORD unit = 0; Word(&unit);) {
    if (unit == 0) {
      *out = std::move(text);
      return true;
    }
    text += static_cast<char16_t>(unit);
  }
  // The units before the missing NUL were already consumed, so the cursor goes back to the start;
  // *out has not been touched.
  pos = start;
  return false;
}

bool ReadNameOrOrdinal(ByteReader& reader, NameOrOrdinal* out) {
  std::size_t start = reader.pos;
  WORD first = 0;
  if (!reader.Word(&first)) return false;
  if (first == 0xFFFF) {
    out->isOrdinal = true;
    out->text.clear();
    if (reader.Word(&out->ordinal)) return true;
    // The 0xFFFF marker was read but its ordinal was cut off, so the marker is given back too.
    reader.pos = start;
    return false;
  }
  // The word read was only a peek: it is the string's first unit, or the NUL of an empty one, and
  // Utf16 has to see it again.
  reader.pos = start;
  out->isOrdinal = false;
  out->ordinal = 0;
  return reader.Utf16(&out->text);
}

std::string ToUtf8(const std::u16string& text) {
  return Utf16ToUtf8(text.data(), text.size());
}

std::string ToUtf8(const NameOrOrdinal& name) {
  // Appended rather than "#" + ...: GCC 12 at -O3 warns falsely (-Wrestrict)
  // inside std::string on a one-character literal plus a string.
  if (name.isOrdinal) return std::string("#").append(std::to_string(name.ordinal));
  return ToUtf8(name.text);
}

}  // namespace platform
