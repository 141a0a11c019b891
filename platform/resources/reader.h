// SPDX-License-Identifier: MIT
// Internal to the resource loader: a bounds-checked little-endian reader and
// the pieces that the .res, menu, dialog and icon formats share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "win32/types.h"

namespace platform {

// A cursor over a span. Every read checks the end first: on a short span it
// returns false and leaves the cursor where it was.
struct ByteReader {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;

  std::size_t Remaining() const { return bytes.size() - pos; }
  bool Skip(std::size_t n);
  bool Take(std::size_t n, std::span<const std::uint8_t>* out);
  bool Byte(std::uint8_t* out);
  bool Word(WORD* out);
  bool Short(short* out);
  bool Dword(DWORD* out);
  // Moves on to the next multiple of `n` counted from the start of the span.
  bool Align(std::size_t n);
  // A NUL-terminated UTF-16LE string, the NUL read but not kept.
  bool Utf16(std::u16string* out);
};

// A name in a .res header or a template: an ordinal (0xFFFF, then a WORD) or
// a NUL-terminated UTF-16 string. An empty string stands for "none" in
// templates (a single 0x0000 word).
struct NameOrOrdinal {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::u16string text;
};
bool ReadNameOrOrdinal(ByteReader& reader, NameOrOrdinal* out);

// UTF-8 of a string read from a resource; an ordinal becomes "#<number>".
std::string ToUtf8(const std::u16string& text);
std::string ToUtf8(const NameOrOrdinal& name);

// FindResourceBytes, telling why nothing was found.
enum class FindOutcome { kFound, kNoType, kNoName, kMalformed };
FindOutcome FindResourceIn(std::span<const std::uint8_t> res, LPCSTR type, LPCSTR name,
                           std::span<const std::uint8_t>* out);

}  // namespace platform
