// SPDX-License-Identifier: MIT
/* Lets an end-to-end test wait until a program on the X server has surely
 * handled the input sent to it so far, instead of sleeping a guessed time.
 *
 *   x11-barrier wm [SECONDS]            the window manager has handled every
 *                                       event sent before this call
 *   x11-barrier client WINDOW [SECONDS] the client owning WINDOW has handled
 *                                       every event sent before this call
 *
 * Both ask for an answer that comes back through the same ordered stream of
 * events as the input before it. The window manager answers
 * _NET_REQUEST_FRAME_EXTENTS by setting _NET_FRAME_EXTENTS on our window. A
 * GTK client answers _NET_WM_PING (sent to its window, relayed to the root);
 * GDK turns X events into its own one at a time and translates the ping only
 * after the events queued before it were dispatched, and the program drains
 * its message queue before GTK runs again, so the answer means the earlier
 * input reached the program's window procedures.
 * Exit status: 0 answered, 1 no answer in time (5 s unless given), 2 usage
 * or no display. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long NowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

/* Waits for the next event until `deadline`; 0 when the time is up. */
static int NextEvent(Display* display, XEvent* event, long deadline) {
  while (!XPending(display)) {
    long left = deadline - NowMs();
    if (left <= 0) return 0;
    struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    if (poll(&fd, 1, (int)left) < 0 && errno != EINTR) return 0;
  }
  XNextEvent(display, event);
  return 1;
}

static void SendToRoot(Display* display, Window about, Atom type, const long data[5]) {
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = about;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

static int WindowManagerBarrier(Display* display, long deadline) {
  Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  XSelectInput(display, probe, PropertyChangeMask);
  const long none[5] = {0, 0, 0, 0, 0};
  SendToRoot(display, probe, XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False), none);
  XFlush(display);
  XEvent event;
  while (NextEvent(display, &event, deadline)) {
    if (event.type == PropertyNotify && event.xproperty.window == probe &&
        event.xproperty.atom == extents)
      return 1;
  }
  return 0;
}

static int ClientBarrier(Display* display, Window window, long deadline) {
  Window root = DefaultRootWindow(display);
  Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  XSelectInput(display, root, SubstructureNotifyMask);
  /* A stamp of our own tells our answer from the window manager's pings. */
  const long stamp =
      (long)(((unsigned long)NowMs() ^ ((unsigned long)getpid() << 16)) & 0x7fffffffUL);
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)ping;
  event.xclient.data.l[1] = stamp;
  event.xclient.data.l[2] = (long)window;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  while (NextEvent(display, &event, deadline)) {
    if (event.type == ClientMessage && event.xclient.message_type == protocols &&
        (Atom)event.xclient.data.l[0] == ping && event.xclient.data.l[1] == stamp)
      return 1;
  }
  return 0;
}

static int OnXError(Display* display, XErrorEvent* error) {
  char text[128];
  XGetErrorText(display, error->error_code, text, sizeof text);
  fprintf(stderr, "x11-barrier: %s\n", text);
  exit(1);
}

static int Usage(void) {
  fputs("usage: x11-barrier wm [SECONDS] | x11-barrier client WINDOW [SECONDS]\n", stderr);
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const int isClient = strcmp(argv[1], "client") == 0;
  if (!isClient && strcmp(argv[1], "wm") != 0) return Usage();
  const int first = isClient ? 3 : 2;
  if (isClient && argc < 3) return Usage();
  if (argc > first + 1) return Usage();
  char* end = NULL;
  const double seconds = argc == first + 1 ? strtod(argv[first], &end) : 5.0;
  if ((end && *end) || seconds <= 0) return Usage();
  Window window = 0;
  if (isClient) {
    window = (Window)strtoul(argv[2], &end, 0);
    if (*end || !window) return Usage();
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fputs("x11-barrier: cannot open the display\n", stderr);
    return 2;
  }
  XSetErrorHandler(OnXError);
  const long deadline = NowMs() + (long)(seconds * 1000);
  const int answered =
      isClient ? ClientBarrier(display, window, deadline) : WindowManagerBarrier(display, deadline);
  XCloseDisplay(display);
  return answered ? 0 : 1;
}
