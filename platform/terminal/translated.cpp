// SPDX-License-Identifier: MIT
#include "platform/terminal/translated.h"

#include <libintl.h>

namespace platform::terminal {

std::string Translated(const char* text, std::initializer_list<std::string_view> values) {
  const std::string_view translated = gettext(text);
  std::string line;
  std::string_view::size_type from = 0;
  for (std::string_view value : values) {
    std::string_view::size_type at = translated.find("%s", from);
    // Values beyond the last "%s" are dropped.
    if (at == std::string_view::npos) break;
    line.append(translated.substr(from, at - from)).append(value);
    // The search goes on in the translation, past the two characters of "%s", and never in line,
    // so a "%s" inside a value is not replaced.
    from = at + 2;
  }
  line.append(translated.substr(from));
  return line;
}

}  // namespace platform::terminal
