// kernel_mutex_probe NAME [hold]: creates the named mutex NAME as the program
// does and writes "created", "exists" or "failed <error>" as one line. With
// "hold" it then keeps the handle until its standard input closes.
// Exit code: 0 created, 1 exists, 2 failed, 3 bad usage.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/user.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "hold") != 0)) return 3;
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
