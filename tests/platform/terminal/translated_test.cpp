// SPDX-License-Identifier: MIT
#include "platform/terminal/translated.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace {

using platform::terminal::Translated;

// No text domain is bound here, so each text is its own translation and
// what is checked is how the values go in.
struct Case {
  const char* text;
  std::initializer_list<std::string_view> values;
  const char* line;
};

TEST(Translated, PutsTheValuesInOrderAndNothingElse) {
  const Case cases[] = {
      {"cannot write to standard output", {}, "cannot write to standard output"},
      {"unknown option '%s'", {"--bogus"}, "unknown option '--bogus'"},
      {"%s (try --help)", {"unknown option '--x'"}, "unknown option '--x' (try --help)"},
      {"ulimit -n is %s and leaves %s free, GTK needs %s",
       {"6", "2", "32"},
       "ulimit -n is 6 and leaves 2 free, GTK needs 32"},
      // A value that spells "%s" is not filled in again.
      {"display %s or %s", {"%s", "b"}, "display %s or b"},
      {"%s%s", {"a", "b"}, "ab"},
      // More places than values: the rest stay as written.
      {"%s and %s", {"one"}, "one and %s"},
      // More values than places: the rest are left out.
      {"only %s", {"this", "not that"}, "only this"},
      {"no place", {"value"}, "no place"},
      {"", {"value"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Translated(c.text, c.values), c.line) << c.text;
  }
}

}  // namespace
