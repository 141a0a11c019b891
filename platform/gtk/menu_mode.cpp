// SPDX-License-Identifier: MIT
// Keyboard menu mode: the main window's menu bar opened from the keyboard
// (F10, Alt alone) when the core's default processing asks for it, and GTK
// kept from opening it on its own.
#include "platform/gtk/native_window.h"

namespace platform::gtk {
namespace {

GdkEvent* NewF10Press(GdkWindow* window) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(window));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = GDK_KEY_F10;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  if (GdkDevice* keyboard = seat ? gdk_seat_get_keyboard(seat) : nullptr) {
    gdk_event_set_device(event, keyboard);
  }
  return event;
}

// Warning: GTK keeps a menu bar active when the menu it drops down for F10
// could not open. The drop-down takes a pointer and keyboard grab first, and
// while another client holds one (the window manager moving a window, say)
// that grab is refused and the menu stays unshown and unrealized; but the
// bar stays in menu mode with its title selected, and Return or Down then
// selects the menu's first item, which makes that never-made menu GTK's grab
// widget: every later event goes to it and is dropped, and the program hears
// nothing but F10 for the rest of its run. A bar left so is closed at once.
void CloseMenuThatDidNotOpen(GtkMenuShell* bar) {
  GtkWidget* title = gtk_menu_shell_get_selected_item(bar);
  GtkWidget* menu = title ? gtk_menu_item_get_submenu(GTK_MENU_ITEM(title)) : nullptr;
  if (menu && !gtk_widget_get_mapped(menu)) gtk_menu_shell_cancel(bar);
}

}  // namespace

// Warning: null, not "". GTK 3 takes a copy of this setting at every key
// press a window gets and returns without freeing it when the copy is an
// empty string: "" would leak a byte per key press.
void TakeBackMenuBarKey() {
  g_object_set(gtk_settings_get_default(), "gtk-menu-bar-accel", static_cast<const char*>(nullptr),
               nullptr);
}

}  // namespace platform::gtk

namespace platform::backend {

// GTK opens a menu bar from the keyboard (with its grabs and a trigger event)
// only in answer to its menu-bar key: lend it that key for one synthetic F10
// press, then take it back so that the real F10 stays ours. The press goes
// through GTK's own dispatch, which makes it the current event: the menu pops
// up for it. It is for GTK alone: the window's own key handler, which would
// report it to the core as a key of the user's, is blocked meanwhile.
void EnterMenuMode(NativeWindow* window) {
  if (!window || !window->menuBar || !window->enabled) return;
  GdkWindow* gdkWindow = gtk_widget_get_window(window->window);
  if (!gdkWindow) return;
  GdkEvent* press = gtk::NewF10Press(gdkWindow);
  g_object_set(gtk_settings_get_default(), "gtk-menu-bar-accel", "F10", nullptr);
  g_signal_handler_block(window->window, window->keyPressHandler);
  gtk_main_do_event(press);
  gtk::CloseMenuThatDidNotOpen(GTK_MENU_SHELL(window->menuBar));
  g_signal_handler_unblock(window->window, window->keyPressHandler);
  gtk::TakeBackMenuBarKey();
  gdk_event_free(press);
}

}  // namespace platform::backend
