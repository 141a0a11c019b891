// SPDX-License-Identifier: MIT
/* A library preloaded into the program by the lost-compositor test: it holds
 * one of the program's socket writes until the other end has hung up, so that
 * the compositor is surely gone at the moment the program next writes to it.
 * A loaded machine reaches that moment only now and then: the compositor ends
 * after the program last looked at its socket and before it sends what it has
 * drawn.
 *
 *   LD_PRELOAD=held-write.so HELD_WRITE_DIR=DIR PROGRAM
 *
 * Once the file DIR/arm exists, the next sendmsg() creates DIR/held, waits
 * until its socket reports a hang-up, and only then sends (and fails as any
 * write to a closed peer does). Every other sendmsg() goes straight through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

typedef ssize_t (*SendMsg)(int, const struct msghdr*, int);

static int armedOnce; /* set when the one held write has begun */

static int FileExists(const char* dir, const char* name) {
  char path[PATH_MAX];
  snprintf(path, sizeof path, "%s/%s", dir, name);
  return access(path, F_OK) == 0;
}

static void CreateFile(const char* dir, const char* name) {
  char path[PATH_MAX];
  snprintf(path, sizeof path, "%s/%s", dir, name);
  int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}

/* Returns once the peer of the socket FD has gone: poll() reports a hang-up
 * (or an error) whatever events were asked for. */
static void WaitForHangUp(int fd) {
  struct pollfd socket = {fd, 0, 0};
  for (;;) {
    if (poll(&socket, 1, -1) > 0 && (socket.revents & (POLLHUP | POLLERR | POLLNVAL))) return;
  }
}

ssize_t sendmsg(int fd, const struct msghdr* message, int flags) {
  static SendMsg realSendMsg;
  if (realSendMsg == NULL) {
    void* next = dlsym(RTLD_NEXT, "sendmsg");
    memcpy(&realSendMsg, &next, sizeof realSendMsg);
  }
  const char* dir = getenv("HELD_WRITE_DIR");
  if (dir != NULL && !armedOnce && FileExists(dir, "arm")) {
    armedOnce = 1;
    CreateFile(dir, "held");
    WaitForHangUp(fd);
  }
  return realSendMsg(fd, message, flags);
}
