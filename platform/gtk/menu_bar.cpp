// The main window's menu bar, built from its menu template.
#include "platform/gtk/native_window.h"

namespace platform::gtk {
namespace {

void OnItemActivate(GtkMenuItem* item, gpointer hwnd) {
  const auto id =
      static_cast<WPARAM>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "frelna-command-id")));
  // Queued, not sent: our loop dispatches it after GTK has finished the
  // activation, which pops the menu down first.
  QueueMessage(static_cast<HWND>(hwnd), WM_COMMAND, id, 0);
}

GtkWidget* BuildItem(const MenuItem& item, HWND hwnd);

GtkWidget* BuildMenu(const std::vector<MenuItem>& items, HWND hwnd) {
  GtkWidget* menu = gtk_menu_new();
  for (const MenuItem& child : items)
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), BuildItem(child, hwnd));
  return menu;
}

GtkWidget* BuildItem(const MenuItem& item, HWND hwnd) {
  GtkWidget* widget = gtk_menu_item_new_with_label(ShownText(item.textUtf8));
  NameWidget(widget, item.textUtf8);
  if (item.popup) {
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), BuildMenu(item.children, hwnd));
  } else {
    g_object_set_data(G_OBJECT(widget), "frelna-command-id", GUINT_TO_POINTER(item.id));
    g_signal_connect(widget, "activate", G_CALLBACK(OnItemActivate), hwnd);
  }
  return widget;
}

}  // namespace

GtkWidget* BuildMenuBar(const Menu& menu, HWND hwnd) {
  GtkWidget* bar = gtk_menu_bar_new();
  for (const MenuItem& item : menu.items)
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), BuildItem(item, hwnd));
  return bar;
}

}  // namespace platform::gtk

namespace platform::gtk {
namespace {

bool openingMenuBar = false;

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

}  // namespace

bool IsOpeningMenuBar() {
  return openingMenuBar;
}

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
// only in answer to its menu-bar key: lend it that key for one synthetic
// F10 press, then take it back so that the real F10 stays ours.
void EnterMenuMode(NativeWindow* window) {
  if (!window || !window->menuBar || !window->enabled) return;
  GdkWindow* gdkWindow = gtk_widget_get_window(window->window);
  if (!gdkWindow) return;
  GtkSettings* settings = gtk_settings_get_default();
  GdkEvent* press = gtk::NewF10Press(gdkWindow);
  g_object_set(settings, "gtk-menu-bar-accel", "F10", nullptr);
  gtk::openingMenuBar = true;
  gtk_main_do_event(press);
  gtk::openingMenuBar = false;
  gtk::TakeBackMenuBarKey();
  gdk_event_free(press);
}

}  // namespace platform::backend
