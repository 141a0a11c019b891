// SPDX-License-Identifier: MIT
// Window titles, on X11 the older name properties in every locale, and the
// name the desktop knows the program's windows by.
#include <cstring>
#include <string>

#include "platform/gtk/native_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace platform::gtk {
namespace {

std::string desktopName;  // KeepWindowName's

// GDK writes WM_NAME and WM_ICON_NAME only when it can convert the title to
// the locale's encoding: under LC_ALL=C a Cyrillic title leaves them out, and
// tools that read those (xdotool search --name, xprop WM_NAME) find nothing.
// Written here after GDK: STRING or COMPOUND_TEXT, as GDK writes them in a
// UTF-8 locale; UTF8_STRING if Xlib cannot convert every character.
void WriteLegacyNames(GtkWidget* widget, gpointer) {
  GdkWindow* window = gtk_widget_get_window(widget);
  const char* title = gtk_window_get_title(GTK_WINDOW(widget));
  if (!window || !title || !GDK_IS_X11_WINDOW(window)) return;
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window));
  const ::Window xid = GDK_WINDOW_XID(window);

  char* list[] = {const_cast<char*>(title)};
  XTextProperty converted{};
  XTextProperty utf8{reinterpret_cast<unsigned char*>(list[0]),
                     XInternAtom(display, "UTF8_STRING", False), 8, std::strlen(title)};
  const bool exact =
      Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &converted) == Success;
  XSetWMName(display, xid, exact ? &converted : &utf8);
  XSetWMIconName(display, xid, exact ? &converted : &utf8);
  if (converted.value) XFree(converted.value);
}

// GDK names the instance in WM_CLASS after the application name, which is
// the one people read: the desktop's name for the program is put back, with
// GDK's class.
void WriteClassHint(GtkWidget* widget, gpointer) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (!window || !GDK_IS_X11_WINDOW(window) || desktopName.empty()) return;
  const char* programClass = gdk_get_program_class();
  XClassHint hint{const_cast<char*>(desktopName.c_str()),
                  const_cast<char*>(programClass != nullptr ? programClass : desktopName.c_str())};
  XSetClassHint(GDK_DISPLAY_XDISPLAY(gdk_window_get_display(window)), GDK_WINDOW_XID(window),
                &hint);
}

}  // namespace

void SetWindowTitle(GtkWindow* window, const std::string& titleUtf8) {
  gtk_window_set_title(window, titleUtf8.c_str());
  g_signal_connect_after(window, "realize", G_CALLBACK(WriteLegacyNames), nullptr);
  g_signal_connect_after(window, "realize", G_CALLBACK(WriteClassHint), nullptr);
}

}  // namespace platform::gtk

namespace platform::gtk {

void KeepWindowName(const char* name) {
  desktopName = name != nullptr ? name : "";
}

DesktopNameScope::DesktopNameScope() {
  if (desktopName.empty()) return;
  const char* current = g_get_prgname();
  programName_ = current != nullptr ? current : "";
  g_set_prgname(desktopName.c_str());
}

DesktopNameScope::~DesktopNameScope() {
  if (!desktopName.empty() && !programName_.empty()) g_set_prgname(programName_.c_str());
}

}  // namespace platform::gtk
