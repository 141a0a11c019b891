// SPDX-License-Identifier: MIT
// The display connection, the clock and the wait for events.
#include <algorithm>
#include <string>

#include "platform/events.h"
#include "platform/gtk/native_window.h"

namespace platform::gtk {
namespace {

bool opened = false;
// Set by every ...AndWake function once it has queued a message; WaitForEvents
// clears it, then runs GTK's main loop until it is set or the deadline passes.
bool woken = false;

// The deadline of the current wait, on NowMs's clock (UINT64_MAX: none),
// and a source for the program's life that is ready once it has passed. The
// source gives the main loop its poll timeout from the deadline as it
// prepares each iteration; making a timeout source at every wait, or setting
// a ready time, would also wake the loop once more through its wakeup fd.
std::uint64_t deadlineMs = UINT64_MAX;
bool timedOut = false;
GSource* deadline = nullptr;

gboolean DeadlinePrepare(GSource*, gint* timeout) {
  *timeout = -1;
  if (deadlineMs == UINT64_MAX) return FALSE;
  const std::uint64_t now = backend::NowMs();
  if (now >= deadlineMs) return TRUE;
  *timeout = static_cast<gint>(std::min<std::uint64_t>(deadlineMs - now, G_MAXINT));
  return FALSE;
}

gboolean DeadlineCheck(GSource*) {
  return deadlineMs != UINT64_MAX && backend::NowMs() >= deadlineMs;
}

gboolean DeadlineDispatch(GSource*, GSourceFunc, gpointer) {
  timedOut = true;
  deadlineMs = UINT64_MAX;
  return G_SOURCE_CONTINUE;
}

GSourceFuncs deadlineFuncs = {DeadlinePrepare, DeadlineCheck, DeadlineDispatch,
                              nullptr,         nullptr,       nullptr};

// Runs the main loop until something is queued or NowMs() reaches `until`.
void IterateUntil(std::uint64_t until) {
  if (deadline == nullptr) {
    deadline = g_source_new(&deadlineFuncs, sizeof(GSource));
    g_source_attach(deadline, nullptr);
  }
  timedOut = false;
  deadlineMs = until;
  while (!timedOut && !woken) g_main_context_iteration(nullptr, TRUE);
  deadlineMs = UINT64_MAX;
}

// The application id names the window to the desktop: it is the program name
// (WM_CLASS's instance part on X11, the app id on Wayland) and the class
// (WM_CLASS's class part), so that the desktop matches the window with the
// installed .desktop entry and its icon. GTK derives the class from the
// program name with its first letter in upper case unless --class gave one:
// only a derived class is replaced.
void UseAppIdAsClass() {
  std::string derived = FRELNA_APP_ID;
  derived[0] = g_ascii_toupper(derived[0]);
  if (g_strcmp0(gdk_get_program_class(), derived.c_str()) == 0)
    gdk_set_program_class(FRELNA_APP_ID);
}

}  // namespace

void QueueInputAndWake(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  events::QueueInput(hwnd, message, wParam, lParam);
  woken = true;
}

void QueueMessageAndWake(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  events::QueueMessage(hwnd, message, wParam, lParam);
  woken = true;
}

void InvalidateClientAndWake(HWND hwnd, const RECT* rect) {
  events::InvalidateClient(hwnd, rect);
  woken = true;
}

double ScreenDpi() {
  GdkScreen* screen = opened ? gdk_screen_get_default() : nullptr;
  double dpi = screen ? gdk_screen_get_resolution(screen) : -1.0;
  return dpi > 0 ? dpi : 96.0;  // GTK's own default when nothing sets it
}

}  // namespace platform::gtk

namespace platform::backend {

// Limits too low for GTK end in GLib's abort inside gtk_init_check, or in a
// window without texts: said first, in one line, before even the program's
// single-instance lock takes a descriptor.
bool CheckProcessLimits(std::string* error) {
  return gtk::CheckResourceLimits(error);
}

bool Open(std::string* error) {
  using gtk::opened;
  if (opened) return true;
  // GTK's own options were taken from the command line at start
  // (TakeOptions): GTK is initialised then, and this opens the display they
  // name. A program that took none is named here, before GTK reads its
  // options, so that --name and --class would still win.
  if (g_get_prgname() == nullptr) g_set_prgname(FRELNA_APP_ID);
  std::string problem;
  gtk::HoldScaleVariables();
  if (!gtk_init_check(nullptr, nullptr)) {
    if (error) *error = gtk::UnopenedDisplayError();
    return false;
  }
  GdkDisplay* display = gdk_display_get_default();
  gtk::ExitWhenDisplayLost(display);
  gtk::ApplyScale(display);
  if (!gtk::CheckColours(display, &problem)) {
    if (error) *error = problem;
    return false;
  }
  // F10 reaches the core as WM_SYSKEYUP, whose default processing opens the
  // menu bar (EnterMenuMode); GTK's own F10 binding would open it a second time.
  gtk::TakeBackMenuBarKey();
  gtk::UseAppIdAsClass();
  // The name a screen reader announces the program by (GTK's accessible
  // application is named by the program name) and GLib's warnings give.
  // The desktop keeps the name it was given so far (WM_CLASS, the app id).
  gtk::KeepWindowName(g_get_prgname());
  g_set_application_name(FRELNA_APP_NAME);
  g_set_prgname(FRELNA_APP_NAME);
  opened = true;
  return true;
}

std::uint64_t NowMs() {
  return static_cast<std::uint64_t>(g_get_monotonic_time()) / 1000u;
}

void WaitForEvents(std::uint64_t deadlineMs) {
  using gtk::woken;
  woken = false;
  if (NowMs() >= deadlineMs) {
    // Already due: only what is ready now.
    while (!woken && g_main_context_iteration(nullptr, FALSE)) {
    }
  } else if (deadlineMs == UINT64_MAX) {
    while (!woken) g_main_context_iteration(nullptr, TRUE);
  } else {
    gtk::IterateUntil(deadlineMs);
  }
}

}  // namespace platform::backend
