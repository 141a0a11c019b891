// SPDX-License-Identifier: MIT
#include "platform/command_line.h"

#include <libintl.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/terminal/escape.h"
#include "platform/terminal/translated.h"

namespace platform {

// Marks a text for translation where it is defined; gettext() looks it up
// where it is used.
#define N_(text) text

// Kept in step with the README's "Using it" and "Command line" sections.
const char kHelpText[] =
    N_("usage: frelna [-h | --help | --help-gtk | --version] [GTK options]\n"
       "\n"
       "A cartoon hare's head in a fixed 640x480 window captioned «Фрельна»: its two\n"
       "long ears swing out and back on a 20-frame cycle for as long as it runs. Only\n"
       "one copy runs at a time: a second one exits at once without showing anything.\n"
       "\n"
       "Options:\n"
       "  -h, --help   show this text and exit\n"
       "  --help-gtk   show GTK's own options and exit\n"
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
       "  F10, or Alt pressed and   open the menu bar from the keyboard (not when\n"
       "  released on its own       another key or a mouse button went down while\n"
       "                            Alt was held)\n"
       "  menu Выход > Выход,       quit\n"
       "  the close button, Alt+F4\n"
       "\n"
       "Exit status:\n"
       "  0  frelna ran and was quit, another copy was running already, or -h,\n"
       "     --help, --help-gtk or --version was answered\n"
       "  1  no display could be opened, the connection to it was lost, the display\n"
       "     cannot show colours as drawn, or the resource limits are too low for\n"
       "     GTK (frelna says so in one line on stderr)\n"
       "  2  a bad command line, or the text of -h, --help, --help-gtk or\n"
       "     --version could not be written (frelna says so in one line on stderr)\n");

// The English text itself is the lookup key, and gettext() hands it back unchanged when the
// catalogue has no translation, so an edit to kHelpText leaves that text in English until the
// catalogues carry the new key.
std::string HelpText() {
  return gettext(kHelpText);
}

// Adjacent literals are joined at compile time, so FRELNA_VERSION has to be defined as a quoted
// string.
std::string VersionText() {
  return "frelna " FRELNA_VERSION "\n";
}

namespace {

// kNothing means that no argument asked for a text, and the caller then goes on without printing.
enum class Asked { kNothing, kHelp, kToolkitHelp, kVersion };

// Sets *asked from argv[1..argc-1], or *problem when something there is not
// the program's.
bool ReadArguments(int argc, char** argv, bool toolkitHelp, Asked* asked, std::string* problem) {
  *asked = Asked::kNothing;
  // Set by the first "--". From then on the option tests are skipped, so whatever follows, even
  // "--help" or a second "--", is refused as an unexpected argument.
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    Asked meaning = Asked::kNothing;
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      meaning = Asked::kHelp;
    } else if (!optionsEnded && arg == "--help-gtk" && toolkitHelp) {
      // Reached only with toolkitHelp true; otherwise "--help-gtk" falls through to the unknown
      // options below.
      meaning = Asked::kToolkitHelp;
    } else if (!optionsEnded && arg == "--version") {
      meaning = Asked::kVersion;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      *problem = terminal::Translated("unknown option '%s'", {arg});
      return false;
    } else {
      *problem = terminal::Translated("unexpected argument '%s'", {arg});
      // A lone "-" ends up here too, since the option test above wants more than one character; so
      // does an empty argument.
      return false;
    }
    // The first request wins, but the loop runs on to check the rest: "--version --help" gives the
    // version, while "--version x" is refused.
    if (*asked == Asked::kNothing) *asked = meaning;
  }
  return true;
}

// The whole text, flushed: a full disk or a closed pipe is a failure too.
bool WriteAll(std::FILE* out, std::string_view text, std::string* problem) {
  // Cleared so that a value left by an earlier call is not reported as the cause; if it is still 0
  // after a failure, the message goes out without one.
  errno = 0;
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // The flush comes first in the test so that it runs even after a short write. Buffered output
  // may only fail here, when it reaches the file.
  if (std::fflush(out) == 0 && written) return true;
  // Read before gettext() and the string work below, which may change errno.
  int cause = errno;
  *problem = gettext("cannot write to standard output");
  if (cause != 0) *problem += std::string(": ") + std::strerror(cause);
  return false;
}

}  // namespace

// An empty result means the program should run; a value is the exit status to end with.
std::optional<int> AnswerCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err,
                                     std::string (*toolkitHelp)()) {
  Asked asked = Asked::kNothing;
  std::string problem;
  if (!ReadArguments(argc, argv, toolkitHelp != nullptr, &asked, &problem)) {
    return RefuseCommandLine(err, problem);
  }
  if (asked == Asked::kNothing) return std::nullopt;
  std::string text = asked == Asked::kHelp          ? HelpText()
                     : asked == Asked::kToolkitHelp ? toolkitHelp()
                                                    : VersionText();
  // VersionText() always holds at least its newline; this case is for a toolkit that has no
  // options to describe, and it gets the same wording as an option that is not known.
  if (text.empty()) {
    return RefuseCommandLine(err, terminal::Translated("unknown option '%s'", {"--help-gtk"}));
  }
  if (!WriteAll(out, text, &problem)) {
    // Printed directly rather than through RefuseCommandLine(), whose "(try --help)" hint would
    // not help when output cannot be written.
    std::fprintf(err, "frelna: %s\n", terminal::EscapeControls(problem).c_str());
    return kBadCommandLineStatus;
  }
  return 0;
}

// Returns the status so that a caller can report and return in one statement. The problem may
// quote an argument as typed, so its control characters are escaped before it is printed.
int RefuseCommandLine(std::FILE* err, const std::string& problem) {
  std::fprintf(
      err, "frelna: %s\n",
      terminal::Translated("%s (try --help)", {terminal::EscapeControls(problem)}).c_str());
  return kBadCommandLineStatus;
}

}  // namespace platform
