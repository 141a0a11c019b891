// SPDX-License-Identifier: MIT
#include "tools/frelna-frames/options.h"

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string_view>

namespace frelna_frames {

// Turns the command line into an Options value in one pass. ParseOptions looks each argument up in
// the OPTIONS table, notes a flag at once, and for the others fetches the value with TakeValue and
// saves it with Store. CheckCombination runs last, since it can judge only the complete set. Every
// helper that refuses sets *error and returns false, which ends the parsing; *options may then be
// partly filled.
const char* const USAGE =
    "usage: frelna-frames [--count N --out DIR] [--sheet FILE] | -h | --help | --version\n"
    "\n"
    "Composes the first frames of frelna's animation exactly as the program does\n"
    "(from the start of the swing, on a 640x480 surface) and writes them as PNG.\n"
    "\n"
    "  --count N     number of frames to write, from 1 to 10000 (with --out)\n"
    "  --out DIR     writes DIR/frame-000.png, frame-001.png, ... (640x480, 8-bit\n"
    "                RGB), numbered with as many digits as the last number needs, at\n"
    "                least three (frame-0000.png to frame-1499.png for --count 1500);\n"
    "                DIR is created if it does not exist (its parent must), and\n"
    "                one that another run creates at the same moment is used\n"
    "  --sheet FILE  writes one contact sheet of the 20-frame cycle (frames 0 to 19,\n"
    "                five to a row, half size) to FILE\n"
    "  -h, --help    shows this text\n"
    "  --version     shows the version (that of frelna)\n"
    "\n"
    "A value follows its option as the next argument or after '=' (--count=20).\n"
    "Each of --count, --out and --sheet may be given once.\n"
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

// Joined by the compiler, so FRELNA_VERSION has to be a string literal.
const char* const VERSION_TEXT = "frelna-frames " FRELNA_VERSION "\n";

namespace {

// Leaves *count alone unless the whole text is a number in range. strtol would skip leading spaces
// and take a sign, so the first character must be a digit: " 5" and "+5" are refused.
bool ParseCount(const std::string& text, int* count) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  // strtol sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure.
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // The end pointer stops at the first character that is not a digit, so "20x" is refused.
  if (errno != 0 || *end != '\0') return false;
  if (value < MIN_COUNT || value > MAX_COUNT) return false;
  *count = static_cast<int>(value);
  return true;
}

// Returns false so that a caller can set the error and leave in one statement.
bool Refuse(const std::string& problem, std::string* error) {
  *error = problem + " (try --help)";
  return false;
}

enum class Kind { kFlag, kValue };

struct Option {
  const char* name;
  Kind kind;
};

// Named returns pointers into this table, and ParseOptions compares those addresses to spot an
// option given twice, so each spelling needs exactly one entry.
const Option OPTIONS[] = {
    {"-h", Kind::kFlag},       {"--help", Kind::kFlag}, {"--version", Kind::kFlag},
    {"--count", Kind::kValue}, {"--out", Kind::kValue}, {"--sheet", Kind::kValue},
};

// The option that `arg` names, alone or before '='; null when none.
const Option* Named(std::string_view arg, bool* withValue) {
  // Splits at the first '=', so "--out=a=b" has the name "--out" and the value "a=b". Without one,
  // find gives npos and the whole argument is the name.
  std::string_view name = arg.substr(0, arg.find('='));
  *withValue = name.size() < arg.size();
  for (const Option& option : OPTIONS) {
    // Names match in full; a shortened "--cou" is not found.
    if (name == option.name) return &option;
  }
  return nullptr;
}

// The value of the option at argv[*i], after its '=' or in the next
// argument (which is then used up); false when there is none.
bool TakeValue(int argc, char** argv, int* i, bool withValue, std::string* value,
               std::string* error) {
  // The next argument is taken whatever it looks like: in "--out --sheet", the directory is
  // "--sheet".
  std::string_view arg = argv[*i];
  std::string_view name = arg.substr(0, arg.find('='));
  if (withValue) {
    *value = arg.substr(name.size() + 1);
  } else if (*i + 1 < argc) {
    *value = argv[++*i];
  } else {
    // A missing value becomes an empty one, so "--count" at the end, "--count=" and an empty next
    // argument all get the same refusal.
    value->clear();
  }
  if (value->empty()) return Refuse(std::string(name) + " needs a value", error);
  return true;
}

bool Store(const Option& option, const std::string& value, Options* options, std::string* error) {
  const std::string name = option.name;
  if (name == "--count") {
    if (!ParseCount(value, &options->count)) {
      *error = "--count must be a whole number from 1 to 10000, not '" + value + "'";
      return false;
    }
  } else if (name == "--out") {
    options->outDir = value;
  } else {
    // This branch stands for --sheet, the one value option left; another added to the table needs
    // its own branch before it.
    options->sheetPath = value;
  }
  return true;
}

bool CheckCombination(const Options& options, std::string* error) {
  // Help and version need nothing else, so "--help --count 3" is accepted without --out.
  if (options.asked != Asked::kRun) return true;
  // A count of 0 can mean "not given" because ParseCount accepts nothing below 1.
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
  std::set<const Option*> given;
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i];
    bool withValue = false;
    const Option* option = Named(arg, &withValue);
    if (option == nullptr) {
      // A lone "-" has no name after the dash and is reported as an unexpected argument.
      bool looksLikeOption = arg.size() > 1 && arg[0] == '-';
      return Refuse((looksLikeOption ? "unknown option '" : "unexpected argument '") + arg + "'",
                    error);
    }
    if (option->kind == Kind::kFlag) {
      // Asking twice for the help or the version asks for the same thing.
      if (withValue) return Refuse(std::string(option->name) + " takes no value", error);
      // The first request wins, but parsing goes on, so a bad argument after --help is still
      // refused.
      if (options->asked == Asked::kRun) {
        options->asked =
            std::string_view(option->name) == "--version" ? Asked::kVersion : Asked::kHelp;
      }
      continue;
    }
    // A second value would silently win over the first: refused instead.
    if (!given.insert(option).second) {
      return Refuse(std::string(option->name) + " is given more than once", error);
    }
    std::string value;
    // TakeValue advances i when it uses the next argument, so the loop does not read the value as
    // an option.
    if (!TakeValue(argc, argv, &i, withValue, &value, error) ||
        !Store(*option, value, options, error)) {
      return false;
    }
  }
  return CheckCombination(*options, error);
}

}  // namespace frelna_frames
