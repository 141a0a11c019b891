// The process entry of the stand-in: the program's WinMain, with this
// module, no previous instance, an empty command line and SW_SHOWDEFAULT.
// Its result is the exit status.
#include "win32/kernel.h"

int main() {
  static char emptyCommandLine[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, emptyCommandLine, SW_SHOWDEFAULT);
}
