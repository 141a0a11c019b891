// SPDX-License-Identifier: MIT
#include "platform/kernel/codepage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::string Utf8Of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

std::string AnsiByte(unsigned char b) {
  const char s[2] = {static_cast<char>(b), 0};
  return platform::AnsiToUtf8(s);
}

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(CodePage, CaptionBecomesUtf8) {
  EXPECT_EQ(platform::AnsiToUtf8("\xD4\xF0\xE5\xEB\xFC\xED\xE0"), "Фрельна");
  const char16_t caption[] = u"Фрельна";
  EXPECT_EQ(platform::Utf16ToUtf8(caption, 7), "Фрельна");
}

// The 32 capitals and 32 small letters of the Russian alphabet sit in two
// runs, 0xC0..0xDF and 0xE0..0xFF, in the order of U+0410..U+044F.
TEST(CodePage, RussianLettersMapInOrder) {
  for (unsigned b = 0xC0; b <= 0xFF; ++b) {
    char32_t expected = 0x0410 + (b - 0xC0);
    EXPECT_EQ(AnsiByte(static_cast<unsigned char>(b)), Utf8Of(expected)) << std::hex << b;
    const char16_t unit = static_cast<char16_t>(expected);
    EXPECT_EQ(platform::Utf16ToUtf8(&unit, 1), Utf8Of(expected)) << std::hex << b;
  }
}

// Every other letter of the code page (Ukrainian, Belarusian, Serbian,
// Macedonian and Ё/ё), byte by byte.
TEST(CodePage, OtherCyrillicLetters) {
  struct Case {
    unsigned char byte;
    char32_t letter;
  };
  // clang-format off
  const Case cases[] = {
    {0x80, 0x0402}, {0x81, 0x0403}, {0x83, 0x0453}, {0x8A, 0x0409}, {0x8C, 0x040A},
    {0x8D, 0x040C}, {0x8E, 0x040B}, {0x8F, 0x040F}, {0x90, 0x0452}, {0x9A, 0x0459},
    {0x9C, 0x045A}, {0x9D, 0x045C}, {0x9E, 0x045B}, {0x9F, 0x045F}, {0xA1, 0x040E},
    {0xA2, 0x045E}, {0xA3, 0x0408}, {0xA5, 0x0490}, {0xA8, 0x0401}, {0xAA, 0x0404},
    {0xAF, 0x0407}, {0xB2, 0x0406}, {0xB3, 0x0456}, {0xB4, 0x0491}, {0xB8, 0x0451},
    {0xBA, 0x0454}, {0xBC, 0x0458}, {0xBD, 0x0405}, {0xBE, 0x0455}, {0xBF, 0x0457},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(AnsiByte(c.byte), Utf8Of(c.letter)) << std::hex << unsigned{c.byte};
    const char16_t unit = static_cast<char16_t>(c.letter);
    EXPECT_EQ(platform::Utf16ToUtf8(&unit, 1), Utf8Of(c.letter));
  }
}

TEST(CodePage, AsciiIsUnchanged) {
  std::string all;
  for (int c = 1; c < 0x80; ++c) all += static_cast<char>(c);
  EXPECT_EQ(platform::AnsiToUtf8(all.c_str()), all);
}

TEST(CodePage, InvalidInputBecomesReplacementCharacters) {
  // 0x98 is the one unassigned byte of Windows-1251.
  EXPECT_EQ(platform::AnsiToUtf8("a\x98z"), "a" + kReplacement + "z");
  EXPECT_EQ(platform::AnsiToUtf8(nullptr), "");
  EXPECT_EQ(platform::Utf16ToUtf8(nullptr, 3), "");

  struct Case {
    std::u16string units;
    std::string utf8;
  };
  const Case cases[] = {
      {u"a\xD83D", "a" + kReplacement},                      // high surrogate cut off at the end
      {u"a\xD83Dz", "a" + kReplacement + "z"},               // high surrogate without its pair
      {u"a\xDE00z", "a" + kReplacement + "z"},               // low surrogate alone
      {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},                 // a valid pair: U+1F600
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},  // NUL is kept
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Utf16ToUtf8(c.units.data(), c.units.size()), c.utf8);
  }
}

TEST(CodePage, LongInputConvertsWhole) {
  std::string ansi(5000, '\xE0');  // 'а', two UTF-8 bytes each
  std::string expected;
  for (int i = 0; i < 5000; ++i) expected += "а";
  EXPECT_EQ(platform::AnsiToUtf8(ansi.c_str()), expected);
}

}  // namespace
