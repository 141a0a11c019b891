// SPDX-License-Identifier: MIT
// Command line of frelna-frames.
#pragma once

#include <string>

namespace frelna_frames {

const int MIN_COUNT = 1;
const int MAX_COUNT = 10000;

// What the command line asks for: --help or --version (the first given
// wins), or the run.
enum class Asked { kRun, kHelp, kVersion };

struct Options {
  Asked asked = Asked::kRun;
  int count = 0;          // frames to write into outDir; 0 when not asked
  std::string outDir;     // empty when not asked
  std::string sheetPath;  // empty when not asked
};

extern const char* const USAGE;

// What --version writes: the tool's name and the version of the project,
// the one `frelna --version` gives.
extern const char* const VERSION_TEXT;

// Reads argv[1..argc-1] into *options. Each option that takes a value takes
// it as the next argument or after '=' (--count 3, --count=3), and may be
// given once. On a bad command line returns false and sets *error to one line
// without the program's name or a newline.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error);

}  // namespace frelna_frames
