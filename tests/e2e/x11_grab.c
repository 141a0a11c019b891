// SPDX-License-Identifier: MIT
/* Holds an active grab on the root window, as a window manager does while
 * it moves a window, so that a test can send input to a program that cannot
 * take a grab of its own meanwhile.
 *
 *   x11-grab pointer|keyboard|both
 *
 * Prints "grabbed" on stdout once the X server has granted the grab, then
 * holds it until SIGTERM, SIGINT or SIGHUP, when it lets go, makes sure the
 * server has seen that, prints "released" and exits 0. Exit status 1: the
 * grab was refused (another client holds one); 2: usage or no display. */
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static volatile sig_atomic_t stop;

static void OnSignal(int signal) {
  (void)signal;
  stop = 1;
}

int main(int argc, char** argv) {
  if (argc != 2 ||
      (strcmp(argv[1], "pointer") && strcmp(argv[1], "keyboard") && strcmp(argv[1], "both"))) {
    fprintf(stderr, "usage: x11-grab pointer|keyboard|both\n");
    return 2;
  }
  const int pointer = strcmp(argv[1], "keyboard") != 0;
  const int keyboard = strcmp(argv[1], "pointer") != 0;

  /* Signals are caught before the grab, so that none between the grab and
   * the wait can end the process still holding it. */
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, NULL);
  sigaction(SIGINT, &action, NULL);
  sigaction(SIGHUP, &action, NULL);

  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "x11-grab: cannot open display\n");
    return 2;
  }
  Window root = DefaultRootWindow(display);
  if (pointer) {
    int status = XGrabPointer(display, root, False, ButtonPressMask | ButtonReleaseMask,
                              GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    if (status != GrabSuccess) {
      fprintf(stderr, "x11-grab: pointer grab refused (%d)\n", status);
      return 1;
    }
  }
  if (keyboard) {
    int status = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (status != GrabSuccess) {
      fprintf(stderr, "x11-grab: keyboard grab refused (%d)\n", status);
      return 1;
    }
  }
  printf("grabbed\n");
  fflush(stdout);

  sigset_t none;
  sigemptyset(&none);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGHUP);
  sigprocmask(SIG_BLOCK, &blocked, NULL);
  while (!stop) sigsuspend(&none);

  if (pointer) XUngrabPointer(display, CurrentTime);
  if (keyboard) XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
  printf("released\n");
  fflush(stdout);
  XCloseDisplay(display);
  return 0;
}
