#include "platform/command_line.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/terminal/escape.h"

namespace platform {

// Kept in step with the README's "Using it" and "Command line" sections.
const char kHelpText[] =
    "usage: frelna [--help | --version] [GTK options]\n"
    "\n"
    "A cartoon hare's head in a fixed 640x480 window captioned «Фрельна»: its two\n"
    "long ears swing out and back on a 20-frame cycle for as long as it runs. Only\n"
    "one copy runs at a time: a second one exits at once without showing anything.\n"
    "\n"
    "Options:\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "GTK options such as --display=DISPLAY, --class=CLASS and --name=NAME are\n"
    "accepted and passed to GTK.\n"
    "\n"
    "Controls:\n"
    "  release Left              the ears swing faster: 50 ms less per frame,\n"
    "                            down to 50 ms\n"
    "  release Right             the ears swing slower: 50 ms more per frame,\n"
    "                            up to 1000 ms\n"
    "  release any other key,    pause; do it again to resume\n"
    "  or the left mouse button\n"
    "  menu Помощь > Помощь      pause and show the About box; OK (a click, Enter\n"
    "                            or Space) closes it and the animation runs on;\n"
    "                            Esc and the box's close button leave it open\n"
    "  F10                       open the menu bar from the keyboard\n"
    "  menu Выход > Выход,       quit\n"
    "  the close button, Alt+F4\n"
    "\n"
    "Exit status:\n"
    "  0  frelna ran and was quit, another copy was running already, or --help\n"
    "     or --version was answered\n"
    "  1  no display could be opened, the connection to it was lost, the display\n"
    "     cannot show colours as drawn, or the resource limits are too low for\n"
    "     GTK (frelna says so in one line on stderr)\n"
    "  2  a bad command line, or --help or --version could not be written\n";

std::string VersionText() {
  return "frelna " FRELNA_VERSION "\n";
}

namespace {

enum class Asked { kNothing, kHelp, kVersion };

// Sets *asked from argv[1..argc-1], or *problem when something there is not
// the program's.
bool ReadArguments(int argc, char** argv, Asked* asked, std::string* problem) {
  *asked = Asked::kNothing;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    Asked meaning = Asked::kNothing;
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg == "--help") {
      meaning = Asked::kHelp;
    } else if (!optionsEnded && arg == "--version") {
      meaning = Asked::kVersion;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      *problem = "unknown option '" + std::string(arg) + "'";
      return false;
    } else {
      *problem = "unexpected argument '" + std::string(arg) + "'";
      return false;
    }
    if (*asked == Asked::kNothing) *asked = meaning;
  }
  return true;
}

// The whole text, flushed: a full disk or a closed pipe is a failure too.
bool WriteAll(std::FILE* out, std::string_view text, std::string* problem) {
  errno = 0;
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (std::fflush(out) == 0 && written) return true;
  int cause = errno;
  *problem = "cannot write to standard output";
  if (cause != 0) *problem += std::string(": ") + std::strerror(cause);
  return false;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err) {
  Asked asked = Asked::kNothing;
  std::string problem;
  if (!ReadArguments(argc, argv, &asked, &problem)) return RefuseCommandLine(err, problem);
  if (asked == Asked::kNothing) return std::nullopt;
  std::string text = asked == Asked::kHelp ? std::string(kHelpText) : VersionText();
  if (!WriteAll(out, text, &problem)) {
    std::fprintf(err, "frelna: %s\n", terminal::EscapeControls(problem).c_str());
    return kBadCommandLineStatus;
  }
  return 0;
}

int RefuseCommandLine(std::FILE* err, const std::string& problem) {
  std::fprintf(err, "frelna: %s (try --help)\n", terminal::EscapeControls(problem).c_str());
  return kBadCommandLineStatus;
}

}  // namespace platform
