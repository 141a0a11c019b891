// SPDX-License-Identifier: MIT
// The process entry of the stand-in. The user's locale is taken first, so
// that everything said around the program (help, errors) is in the user's
// language where there is a translation. The command line comes next, before
// the program's WinMain and so before its single-instance check, and needs no
// display: the backend takes its own options, then -h, --help, --help-gtk and
// --version are answered and anything else is refused. Then the backend
// checks that the process's limits leave it enough (one line and status 1 if
// not). Otherwise WinMain runs with this module, no previous instance, an
// empty command line and SW_SHOWDEFAULT, and its result is the exit status.
#include <libintl.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/command_line.h"
#include "win32/kernel.h"

namespace {

// The translations: beside the program, where the installed tree keeps
// them relative to its bin directory (any prefix, DESTDIR included, and the
// build tree, which lays them out the same way), else where the configured
// prefix puts them.
std::string LocaleDirectory() {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length > 0) {
    std::string program(self, static_cast<size_t>(length));
    std::string beside = program.substr(0, program.rfind('/') + 1) + FRELNA_BIN_TO_LOCALEDIR;
    if (access(beside.c_str(), X_OK) == 0) return beside;
  }
  return FRELNA_LOCALEDIR;
}

void UseTheUsersLanguage() {
  std::setlocale(LC_ALL, "");
  bindtextdomain("frelna", LocaleDirectory().c_str());
  bind_textdomain_codeset("frelna", "UTF-8");
  textdomain("frelna");
}

}  // namespace

int main(int argc, char** argv) {
  UseTheUsersLanguage();
  std::string problem;
  if (!platform::backend::TakeOptions(&argc, &argv, &problem)) {
    return platform::RefuseCommandLine(stderr, problem);
  }
  if (std::optional<int> status =
          platform::AnswerCommandLine(argc, argv, stdout, stderr, platform::backend::OptionsHelp)) {
    return *status;
  }
  if (!platform::backend::CheckProcessLimits(&problem)) {
    std::fprintf(stderr, "frelna: %s\n", problem.c_str());
    return 1;
  }
  static char emptyCommandLine[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, emptyCommandLine, SW_SHOWDEFAULT);
}
