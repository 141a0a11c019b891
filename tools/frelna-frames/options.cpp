// SPDX-License-Identifier: MIT
#include "tools/frelna-frames/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace frelna_frames {

const char* const USAGE =
    "usage: frelna-frames [--count N --out DIR] [--sheet FILE] | -h | --help\n"
    "\n"
    "Composes the first frames of frelna's animation exactly as the program does\n"
    "(from the start of the swing, on a 640x480 surface) and writes them as PNG.\n"
    "\n"
    "  --count N     number of frames to write, from 1 to 10000 (with --out)\n"
    "  --out DIR     writes DIR/frame-000.png, frame-001.png, ... (640x480, 8-bit RGB),\n"
    "                numbered with as many digits as the last number needs, at least\n"
    "                three (frame-0000.png to frame-1499.png for --count 1500);\n"
    "                DIR is created if it does not exist\n"
    "  --sheet FILE  writes one contact sheet of the 20-frame cycle (frames 0 to 19,\n"
    "                five to a row, half size) to FILE\n"
    "  -h, --help    shows this text\n"
    "\n"
    "Each file is written under a temporary name beside its target, put on disk,\n"
    "and only then renamed: a name never holds half a file. A file that is\n"
    "replaced keeps its permissions. A symbolic link to a regular file (or, for\n"
    "--out, to a directory) is written through and stays a link; anything else in\n"
    "the way (a FIFO, a device, a dangling link...) is refused and left as it is.\n"
    "Ctrl-C, SIGTERM or SIGHUP stop the run: the frames already on disk stay, the\n"
    "unfinished ones are removed.\n"
    "\n"
    "Exit status: 0 on success, 2 on a bad command line or a failed write (of a\n"
    "file or of this text); when stopped by a signal, that of the signal (a shell\n"
    "shows 130 for Ctrl-C).\n";

namespace {

bool ParseCount(const char* text, int* count) {
  if (text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0') return false;
  if (value < MIN_COUNT || value > MAX_COUNT) return false;
  *count = static_cast<int>(value);
  return true;
}

bool TakeValue(int argc, char** argv, int* i, const char** value, std::string* error) {
  if (*i + 1 >= argc || argv[*i + 1][0] == '\0') {
    *error = std::string(argv[*i]) + " needs a value (try --help)";
    return false;
  }
  *i = *i + 1;
  *value = argv[*i];
  return true;
}

bool CheckCombination(const Options& options, std::string* error) {
  if (options.help) return true;
  if (options.count != 0 && options.outDir.empty()) {
    *error = "--count needs --out DIR (try --help)";
  } else if (options.count == 0 && !options.outDir.empty()) {
    *error = "--out needs --count N (try --help)";
  } else if (options.count == 0 && options.sheetPath.empty()) {
    *error = "nothing to do: give --count N --out DIR, or --sheet FILE (try --help)";
  } else {
    return true;
  }
  return false;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options* options, std::string* error) {
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    const char* value = nullptr;
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      options->help = true;
    } else if (std::strcmp(arg, "--count") == 0) {
      if (!TakeValue(argc, argv, &i, &value, error)) return false;
      if (!ParseCount(value, &options->count)) {
        *error = "--count must be a whole number from 1 to 10000, not '" + std::string(value) + "'";
        return false;
      }
    } else if (std::strcmp(arg, "--out") == 0) {
      if (!TakeValue(argc, argv, &i, &value, error)) return false;
      options->outDir = value;
    } else if (std::strcmp(arg, "--sheet") == 0) {
      if (!TakeValue(argc, argv, &i, &value, error)) return false;
      options->sheetPath = value;
    } else {
      *error = "unknown argument '" + std::string(arg) + "' (try --help)";
      return false;
    }
  }
  return CheckCombination(*options, error);
}

}  // namespace frelna_frames
