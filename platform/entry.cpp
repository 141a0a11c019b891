// The process entry of the stand-in. The command line comes first, before the
// program's WinMain and so before its single-instance check, and needs no
// display: the backend takes its own options, then --help and --version are
// answered and anything else is refused. Then the backend checks that the
// process's limits leave it enough (one line and status 1 if not). Otherwise
// WinMain runs with this module, no previous instance, an empty command line
// and SW_SHOWDEFAULT, and its result is the exit status.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/command_line.h"
#include "win32/kernel.h"

int main(int argc, char** argv) {
  std::string problem;
  if (!platform::backend::TakeOptions(&argc, &argv, &problem)) {
    return platform::RefuseCommandLine(stderr, problem);
  }
  if (std::optional<int> status = platform::AnswerCommandLine(argc, argv, stdout, stderr)) {
    return *status;
  }
  if (!platform::backend::CheckProcessLimits(&problem)) {
    std::fprintf(stderr, "frelna: %s\n", problem.c_str());
    return 1;
  }
  static char emptyCommandLine[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, emptyCommandLine, SW_SHOWDEFAULT);
}
