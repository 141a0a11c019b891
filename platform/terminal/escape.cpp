// SPDX-License-Identifier: MIT
#include "platform/terminal/escape.h"

#include <cstddef>

namespace platform::terminal {

namespace {

const char kHex[] = "0123456789ABCDEF";

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
  out += prefix;
  // Takes the highest digit first and keeps leading zeros: 0x1B with 2 digits shifts by 4, then 0,
  // giving "1B". Bits above the asked digits are dropped.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence of two bytes or more at the
// start of `text`, and its code point in *code; 0 when there is none.
std::size_t SequenceAt(std::string_view text, unsigned* code) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length;
  unsigned least;
  // Leads 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. The
  // caller passes text that is not empty.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80, *code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800, *code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000, *code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(c)) return 0;
    *code = (*code << 6) | (c & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below the least 0x800, and
  // ED A0 80 to the surrogate 0xD800.
  if (*code < least || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text[0]);
    std::size_t used = 1;
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F) {
      AppendHex(out, "\\x", c, 2);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (unsigned code; (used = SequenceAt(text, &code)) != 0) {
      if (code <= 0x9F) {
        AppendHex(out, "\\u", code, 4);
      } else {
        out.append(text.data(), used);
      }
    } else {
      // SequenceAt left used at 0, which would loop forever. Only one byte is consumed, so the
      // next is judged afresh: E2 82 41 gives \xE2\x82A.
      used = 1;
      AppendHex(out, "\\x", c, 2);
    }
    text.remove_prefix(used);
  }
  return out;
}

}  // namespace platform::terminal
