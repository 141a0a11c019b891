// SPDX-License-Identifier: MIT
/* first-frame-probe: starts a program and reports how long it takes until a
 * given screen pixel shows a given colour, polling the X server every
 * millisecond. Used by scripts/measure.sh to time launch to first frame.
 *
 *   first-frame-probe X Y RRGGBB TIMEOUT_MS PROGRAM [ARGS...]
 *
 * The program's standard output goes to /dev/null. Prints the milliseconds from just before exec to
 * the first poll that sees the colour, then leaves the program running and prints its pid on a
 * second line. Exit status 0 on success, 1 on timeout, 2 on bad arguments. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
  if (argc < 6) {
    fprintf(stderr, "usage: first-frame-probe X Y RRGGBB TIMEOUT_MS PROGRAM [ARGS...]\n");
    return 2;
  }
  int x = atoi(argv[1]), y = atoi(argv[2]);
  unsigned long want = strtoul(argv[3], NULL, 16);
  double timeout = atof(argv[4]);
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "first-frame-probe: cannot open display\n");
    return 2;
  }
  Window root = DefaultRootWindow(display);
  double start = now_ms();
  pid_t pid = fork();
  if (pid == 0) {
    /* The program must not hold our standard output open: whoever reads our
     * figures would wait for it to end. */
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, STDOUT_FILENO);
    execvp(argv[5], argv + 5);
    _exit(127);
  }
  for (;;) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long pixel = image != NULL ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
    if (image != NULL) XDestroyImage(image);
    double elapsed = now_ms() - start;
    if (pixel == want) {
      printf("%.1f\n%d\n", elapsed, (int)pid);
      return 0;
    }
    if (elapsed > timeout) {
      printf("timeout\n%d\n", (int)pid);
      return 1;
    }
    nanosleep(&(struct timespec){0, 1000000}, NULL);
  }
}
