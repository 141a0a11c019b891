// SPDX-License-Identifier: MIT
// The main window's menu bar, built from its menu template.
#include "platform/gtk/native_window.h"

namespace platform::gtk {
namespace {

void OnItemActivate(GtkMenuItem* item, gpointer hwnd) {
  const auto id =
      static_cast<WPARAM>(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(item), "frelna-command-id")));
  // Queued, not sent: our loop dispatches it after GTK has finished the
  // activation, which pops the menu down first.
  QueueMessageAndWake(static_cast<HWND>(hwnd), WM_COMMAND, id, 0);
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
