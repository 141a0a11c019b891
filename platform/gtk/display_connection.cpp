// SPDX-License-Identifier: MIT
// The display connection's failures: the line saying which display could not
// be opened, and the line the program leaves when the display goes away.
#include <libintl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gtk/native_window.h"
#include "platform/terminal/escape.h"
#include "platform/terminal/translated.h"

#include <gdk/gdkx.h>
#if defined(GDK_WINDOWING_WAYLAND) && defined(FRELNA_HAVE_WAYLAND_CLIENT)
#include <gdk/gdkwayland.h>
#define FRELNA_WATCH_WAYLAND 1
#endif

namespace platform::gtk {
namespace {

std::string EnvironmentOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// The backends GDK tried, in its order: those GDK_BACKEND lists, where "*"
// (also when it is unset) stands for every backend, Wayland before X11.
std::vector<std::string> BackendsTried() {
  std::vector<std::string> tried;
  auto add = [&tried](const char* backend) {
    if (std::find(tried.begin(), tried.end(), backend) == tried.end()) tried.push_back(backend);
  };
  gchar** entries = g_strsplit(EnvironmentOr("GDK_BACKEND", "*").c_str(), ",", -1);
  for (gchar** entry = entries; *entry; ++entry) {
    const std::string backend = *entry;
#ifdef GDK_WINDOWING_WAYLAND
    if (backend == "*" || backend == "wayland") add("wayland");
#endif
    if (backend == "*" || backend == "x11") add("x11");
  }
  g_strfreev(entries);
  return tried;
}

std::string lostDisplayLine;  // what to print if the open display goes away

// Nothing may talk to the display any more: no exit handlers, no destructors.
[[noreturn]] void ExitForLostDisplay() {
  std::fputs(lostDisplayLine.c_str(), stderr);
  _exit(1);
}

// Xlib calls this when the connection fails, on a read or a write alike; GDK's
// own handler would end the program without a word.
int OnXIOError(Display*) {
  ExitForLostDisplay();
}

#ifdef FRELNA_WATCH_WAYLAND
// A source of higher priority than GDK's events that watches the Wayland
// socket. GDK notices a closed socket only when it fails to read or flush it,
// and then ends the program with its own message. This source looks first: in
// its prepare, run before GDK's (which flushes), and in its check, run before
// GDK's (which reads) and, once it is ready, instead of it.
//
// The compositor can still end after this source's look and before GDK's
// flush of what was drawn since: GDK then logs that the flush failed and
// exits. Every one of GDK's ways out on a failed connection (flush, read,
// dispatch, hang-up) logs a message just before it exits, so the log writer
// looks at the socket as well, and once it has hung up ends the program with
// its own line in place of whatever was about to be logged.
struct WaylandWatch {
  GSource source;
  GPollFD socket;
};

int waylandSocket = -1;

bool SocketClosed(int fd) {
  pollfd probe{fd, POLLIN, 0};
  return poll(&probe, 1, 0) > 0 && (probe.revents & (POLLHUP | POLLERR)) != 0;
}

GLogWriterOutput WriteLogUnlessDisplayLost(GLogLevelFlags level, const GLogField* fields,
                                           gsize count, gpointer data) {
  if (SocketClosed(waylandSocket)) ExitForLostDisplay();
  return g_log_writer_default(level, fields, count, data);
}

gboolean WaylandWatchPrepare(GSource* source, gint* timeout) {
  *timeout = -1;
  if (SocketClosed(reinterpret_cast<WaylandWatch*>(source)->socket.fd)) ExitForLostDisplay();
  return FALSE;
}

gboolean WaylandWatchCheck(GSource* source) {
  if (reinterpret_cast<WaylandWatch*>(source)->socket.revents & (G_IO_HUP | G_IO_ERR)) {
    ExitForLostDisplay();
  }
  return FALSE;
}

gboolean WaylandWatchDispatch(GSource*, GSourceFunc, gpointer) {
  return G_SOURCE_CONTINUE;
}

GSourceFuncs waylandWatchFuncs = {
    WaylandWatchPrepare, WaylandWatchCheck, WaylandWatchDispatch, nullptr, nullptr, nullptr};

void WatchWaylandSocket(GdkDisplay* display) {
  GSource* source = g_source_new(&waylandWatchFuncs, sizeof(WaylandWatch));
  auto* watch = reinterpret_cast<WaylandWatch*>(source);
  waylandSocket = wl_display_get_fd(gdk_wayland_display_get_wl_display(display));
  watch->socket.fd = waylandSocket;
  watch->socket.events = G_IO_HUP | G_IO_ERR;
  g_source_add_poll(source, &watch->socket);
  g_source_set_priority(source, G_PRIORITY_HIGH);
  g_source_attach(source, nullptr);
  g_source_unref(source);  // the main context keeps it for the program's life
  g_log_set_writer_func(WriteLogUnlessDisplayLost, nullptr, nullptr);
}
#endif

}  // namespace

std::string UnopenedDisplayError() {
  // A --display option names the display for every backend.
  const char* option = gdk_get_display_arg_name();
  std::string names;
  for (const std::string& backend : BackendsTried()) {
    if (!names.empty()) names += gettext(" or ");
    if (backend == "wayland") {
      names += terminal::Translated(
          "Wayland display %s", {option ? option : EnvironmentOr("WAYLAND_DISPLAY", "wayland-0")});
    } else {
      names += terminal::Translated("display %s",
                                    {option ? option : EnvironmentOr("DISPLAY", "(none)")});
    }
  }
  if (names.empty())
    return terminal::Translated("cannot open a display for GDK_BACKEND=%s",
                                {EnvironmentOr("GDK_BACKEND", "")});
  return terminal::Translated("cannot open %s", {names});
}

void ExitWhenDisplayLost(GdkDisplay* display) {
  // The name is the one the environment or --display gave.
  const std::string name = terminal::EscapeControls(gdk_display_get_name(display));
  if (GDK_IS_X11_DISPLAY(display)) {
    lostDisplayLine =
        "frelna: " + terminal::Translated("lost the connection to the display %s", {name}) + "\n";
    XSetIOErrorHandler(OnXIOError);
  }
#ifdef FRELNA_WATCH_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(display)) {
    lostDisplayLine =
        "frelna: " + terminal::Translated("lost the connection to the Wayland display %s", {name}) +
        "\n";
    WatchWaylandSocket(display);
  }
#endif
}

}  // namespace platform::gtk
