// SPDX-License-Identifier: MIT
// The program's command line on the stand-in: -h or --help, --help-gtk and
// --version. main() answers them before it calls WinMain, so before the
// single-instance check and without a display, once the backend has taken
// its own options (GTK's --display, say) out of argv. The program itself
// takes no arguments. What it writes is in the user's language where the
// program has a translation (gettext, domain "frelna"), in English otherwise.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace platform {

// The exit status of a bad command line, and of help or a version that could
// not be written.
inline constexpr int kBadCommandLineStatus = 2;

// The text of --help, in English, and of --version, each ending in a
// newline. HelpText() is kHelpText in the user's language.
extern const char kHelpText[];
std::string HelpText();
std::string VersionText();

// Answers what the backend left of the command line, argv[1..argc-1]: for
// -h, --help, --help-gtk or --version (the first given wins) writes its text
// to `out` and returns 0; for anything else writes one line to `err` and
// returns 2, as it does when `out` cannot be written. --help-gtk writes what
// `toolkitHelp` returns, the backend's own options; without it, or when it
// returns "", --help-gtk is an unknown option. Returns nothing, having
// written nothing, when the program is to run: no arguments, or only "--".
std::optional<int> AnswerCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err,
                                     std::string (*toolkitHelp)() = nullptr);

// Writes "frelna: <problem> (try --help)", translated, as one line to
// `err`, the problem's control characters spelt out (it quotes what was
// typed); returns 2.
int RefuseCommandLine(std::FILE* err, const std::string& problem);

}  // namespace platform
