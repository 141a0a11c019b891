// SPDX-License-Identifier: MIT
// Text from outside the program (an argument, a path, an environment
// variable, a library's message) made safe to put in a line on a terminal.
// Such text may hold a newline, which would split the one line in two, or an
// escape sequence, which the terminal would obey (recolouring it, moving the
// cursor, retitling the window). Every line the programs write to stderr goes
// through EscapeControls, so that it stays one line and shows what was typed.
#pragma once

#include <string>
#include <string_view>

namespace platform::terminal {

// `text` with each byte that a terminal would not show as itself spelt out:
//   \t \n \r              tab, newline, carriage return
//   \xHH                  any other C0 control (U+0000-U+001F) and DEL, and
//                         each byte that is not part of valid UTF-8 (a stray
//                         continuation byte, an overlong form, a surrogate, a
//                         code point above U+10FFFF, a truncated sequence)
//   \uHHHH                a C1 control (U+0080-U+009F), well formed but still
//                         obeyed by some terminals
//   \\                    a backslash, so that the escapes above cannot be
//                         mistaken for text that spells them
// with HH and HHHH in upper-case hex. Everything else, valid UTF-8 included
// (Cyrillic paths stay readable), is kept as it is.
std::string EscapeControls(std::string_view text);

}  // namespace platform::terminal
