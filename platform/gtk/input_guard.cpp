// SPDX-License-Identifier: MIT
// What stands between the display's events and GTK's dispatch: input that
// the program's windows cannot take yet never reaches a half-made widget.
#include "platform/gtk/native_window.h"

namespace platform::gtk {
namespace {

bool IsInput(const GdkEvent* event) {
  switch (event->type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_MOTION_NOTIFY:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
      return true;
    default:
      return false;
  }
}

// A window of the program that the display has not shown yet: GTK counts it
// mapped as soon as it asked for the map, but the window manager may not
// have put it on screen, and a menu GTK opens over it then fails to grab.
bool ForUnshownWindow(GdkEvent* event) {
  GtkWidget* widget = gtk_get_event_widget(event);
  if (!widget) return false;
  const backend::NativeWindow* window = FindNativeWindowOf(gtk_widget_get_toplevel(widget));
  return window && !window->shown;
}

// Warning: a drop-down menu can hold GTK's grab without being on screen.
// Return over the menu bar opens the selected title's menu and then selects
// the menu's first item. When the menu cannot open (its pointer grab fails:
// the window is not viewable yet, or the window manager holds a grab of its
// own, as it does while Alt with a button moves a window), GTK selects that
// item all the same, and selecting it takes GTK's grab for the menu, which
// was never shown. Every later event then goes to that menu and is lost: the
// program hears nothing but F10. Such a menu is closed (and with it the menu
// bar's menu mode) before the next input is dispatched, which then reaches
// the window as usual.
void CloseMenuHeldOffScreen() {
  GtkWidget* grab = gtk_grab_get_current();
  if (!grab || !GTK_IS_MENU(grab) || gtk_widget_get_mapped(grab)) return;
  GtkWidget* attached = gtk_menu_get_attach_widget(GTK_MENU(grab));
  GtkWidget* bar = attached ? gtk_widget_get_parent(attached) : nullptr;
  gtk_menu_shell_cancel(GTK_MENU_SHELL(grab));
  if (bar && GTK_IS_MENU_SHELL(bar)) gtk_menu_shell_cancel(GTK_MENU_SHELL(bar));
  if (gtk_grab_get_current() == grab) gtk_grab_remove(grab);
}

void FilterEvent(GdkEvent* event, gpointer) {
  if (IsInput(event)) {
    if (ForUnshownWindow(event)) return;
    CloseMenuHeldOffScreen();
  }
  gtk_main_do_event(event);
}

}  // namespace

void GuardInput() {
  gdk_event_handler_set(FilterEvent, nullptr, nullptr);
}

}  // namespace platform::gtk
