// SPDX-License-Identifier: MIT
// The lines the programs write around themselves (help, errors), in the
// user's language where there is a translation (gettext, the text domain
// the program bound), in English otherwise.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform::terminal {

// `text` translated, with its "%s" replaced by `values` in order: the first
// "%s" by the first value, and so on; a "%s" with no value left stays. The
// values go in as they are, never read for "%s" themselves, so a caller
// escapes what came from outside (EscapeControls) before passing it. Unlike
// printf, a translation whose "%s" are wrong in number can only misplace a
// value, never read memory that is not there.
std::string Translated(const char* text, std::initializer_list<std::string_view> values = {});

}  // namespace platform::terminal
