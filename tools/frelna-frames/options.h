// SPDX-License-Identifier: MIT
// Command line of frelna-frames.
#pragma once

#include <string>

namespace frelna_frames {

const int MIN_COUNT = 1;
const int MAX_COUNT = 10000;

struct Options {
  bool help = false;
  int count = 0;          // frames to write into outDir; 0 when not asked
  std::string outDir;     // empty when not asked
  std::string sheetPath;  // empty when not asked
};

extern const char* const USAGE;

// Reads argv[1..argc-1] into *options. On a bad command line returns false
// and sets *error to one line without the program's name or a newline.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error);

}  // namespace frelna_frames
