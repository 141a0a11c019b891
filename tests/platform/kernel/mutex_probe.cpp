// SPDX-License-Identifier: MIT
// kernel_mutex_probe [--without-override] NAME [hold]: creates the named mutex
// NAME as the program does and writes "created", "exists" or "failed <error>"
// as one line. With "hold" it then keeps the handle until its standard input
// closes. --without-override first drops the capabilities that let root read
// and write whatever the file modes say, so that a read-only directory is
// read-only for the probe whoever runs it; when that fails it writes "cannot
// drop the override" instead.
// Exit code: 0 created, 1 exists, 2 failed, 3 bad usage, 4 the drop failed.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "win32/kernel.h"

namespace {

bool DropFileOverride() {
  __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    data[cap / 32].effective &= ~(1u << (cap % 32));
    data[cap / 32].permitted &= ~(1u << (cap % 32));
  }
  return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool withoutOverride = argc > 1 && std::strcmp(argv[1], "--without-override") == 0;
  if (withoutOverride) {
    --argc;
    ++argv;
  }
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "hold") != 0)) return 3;
  if (withoutOverride && !DropFileOverride()) {
    std::printf("cannot drop the override\n");
    return 4;
  }
  SECURITY_ATTRIBUTES attributes = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE mutex = CreateMutexA(&attributes, TRUE, argv[1]);
  DWORD error = GetLastError();
  int code = mutex == NULL ? 2 : error == ERROR_ALREADY_EXISTS ? 1 : 0;
  if (code == 2) {
    std::printf("failed %u\n", static_cast<unsigned>(error));
  } else {
    std::printf("%s\n", code == 1 ? "exists" : "created");
  }
  std::fflush(stdout);
  if (argc == 3) {
    char c;
    while (read(STDIN_FILENO, &c, 1) > 0) {
    }
  }
  return code;
}
