// SPDX-License-Identifier: MIT
#include "platform/terminal/escape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::terminal::EscapeControls;

TEST(EscapeControls, SpellsOutWhatATerminalWouldObey) {
  struct Case {
    std::string text, shown;
  };
  // clang-format off
  const Case cases[] = {
    {"", ""},
    {"plain words, 42 ~!@#$%^&*()'\"", "plain words, 42 ~!@#$%^&*()'\""},
    {"--x\x1B[31mRED\n2", "--x\\x1B[31mRED\\n2"},
    {"a\tb\rc\nd", "a\\tb\\rc\\nd"},
    {std::string("nul\0byte", 8), "nul\\x00byte"},
    {"\x01\x07\x08\x0B\x0C\x1F", "\\x01\\x07\\x08\\x0B\\x0C\\x1F"},
    {"del\x7F", "del\\x7F"},
    {"back\\slash \\x1B", "back\\\\slash \\\\x1B"},      // text that spells an escape
    // UTF-8 is kept, C1 controls aside.
    {"\xD0\xA4\xD1\x80\xD0\xB5\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xB0/\xC2\xA0\xE2\x82\xAC\xF0\x9F\x90\x87",
     "\xD0\xA4\xD1\x80\xD0\xB5\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xB0/\xC2\xA0\xE2\x82\xAC\xF0\x9F\x90\x87"},
    {"\xC2\x80 \xC2\x9B" "31m \xC2\x9F", "\\u0080 \\u009B31m \\u009F"},
    {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},          // U+10FFFF, the last code point
    {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},                  // U+FFFD
    // Bytes that are not UTF-8, one escape each.
    {"\xFF", "\\xFF"},
    {"a\x9B" "31mb", "a\\x9B31mb"},                     // an 8-bit CSI on its own
    {"\x80\xBF", "\\x80\\xBF"},                         // continuation bytes with no lead
    {"\xC0\xAF \xC1\xBF", "\\xC0\\xAF \\xC1\\xBF"},     // overlong two-byte forms
    {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},                // overlong three-byte form
    {"\xF0\x80\x80\xAF", "\\xF0\\x80\\x80\\xAF"},       // overlong four-byte form
    {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                // a surrogate, U+D800
    {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},       // above U+10FFFF
    {"\xF5\x80\x80\x80", "\\xF5\\x80\\x80\\x80"},
    {"\xD0", "\\xD0"},                                  // cut short at the end
    {"\xE2\x82", "\\xE2\\x82"},
    {"\xE2\x82" "x", "\\xE2\\x82x"},                    // cut short by plain text
    {"\xD0\n", "\\xD0\\n"},                             // ... or by a control
    {"\xD0\xD0\xA4", "\\xD0\xD0\xA4"},                  // a bad lead before a good sequence
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(EscapeControls(c.text), c.shown);
  }
}

// Whatever the text, what comes out is valid UTF-8 with no control in it:
// shown again, nothing in it but its backslashes is spelt out. Every byte
// value, alone and before each other one.
TEST(EscapeControls, LeavesNothingATerminalWouldObey) {
  for (int first = 0; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      std::string text(1, static_cast<char>(first));
      if (second >= 0) text += static_cast<char>(second);
      const std::string shown = EscapeControls(text);
      for (unsigned char c : shown) {
        ASSERT_TRUE(c >= 0x20 && c != 0x7F) << ::testing::PrintToString(text);
      }
      std::string doubled;
      for (char c : shown) doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
      ASSERT_EQ(EscapeControls(shown), doubled) << ::testing::PrintToString(text);
    }
  }
}

}  // namespace
