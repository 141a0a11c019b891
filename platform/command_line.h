// The program's command line on the stand-in: --help and --version. main()
// answers them before it calls WinMain, so before the single-instance check
// and without a display, once the backend has taken its own options (GTK's
// --display, say) out of argv. The program itself takes no arguments.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace platform {

// The exit status of a bad command line, and of help or a version that could
// not be written.
inline constexpr int kBadCommandLineStatus = 2;

// The text of --help and of --version, each ending in a newline.
extern const char kHelpText[];
std::string VersionText();

// Answers what the backend left of the command line, argv[1..argc-1]: for
// --help or --version (the first given wins) writes its text to `out` and
// returns 0; for anything else writes one line to `err` and returns 2, as it
// does when `out` cannot be written. Returns nothing, having written
// nothing, when the program is to run: no arguments, or only "--".
std::optional<int> AnswerCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err);

// Writes "frelna: <problem> (try --help)" as one line to `err`, the problem's
// control characters spelt out (it quotes what was typed); returns 2.
int RefuseCommandLine(std::FILE* err, const std::string& problem);

}  // namespace platform
