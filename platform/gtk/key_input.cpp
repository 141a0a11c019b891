// SPDX-License-Identifier: MIT
// Keys of the main window: presses and releases become key messages with the
// platform's virtual-key codes; the loss of the keyboard focus, WM_KILLFOCUS.
#include "platform/gtk/keymap.h"
#include "platform/gtk/native_window.h"

namespace platform::gtk {
namespace {

UINT VirtualKeyOf(const GdkEventKey* event) {
  guint baseKeyval = event->keyval;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, GdkModifierType(0), 0,
                                      &baseKeyval, nullptr, nullptr, nullptr);
  return VirtualKeyFromKey(event->hardware_keycode, baseKeyval, event->keyval);
}

// The key data of a key message: repeat count 1, the scan code, the Alt
// context bit, the previous-state and transition bits.
LPARAM KeyData(const GdkEventKey* event, bool alt, bool released) {
  const DWORD scanCode = event->hardware_keycode >= 8 ? event->hardware_keycode - 8u : 0u;
  DWORD data = 1u | ((scanCode & 0xFFu) << 16);
  if (alt) data |= 1u << 29;
  if (released) data |= (1u << 30) | (1u << 31);
  return static_cast<LPARAM>(static_cast<LONG>(data));
}

void QueueKey(backend::NativeWindow* window, const GdkEventKey* event, bool released) {
  const UINT vk = VirtualKeyOf(event);
  const bool alt = (event->state & GDK_MOD1_MASK) != 0;
  // Alt held, Alt itself or F10: a system key, which default processing handles
  // (Alt+F4 closes the window, where the desktop leaves that key to us).
  const bool system = alt || vk == VK_MENU || vk == VK_F10;
  const UINT message =
      released ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
  QueueInputAndWake(window->hwnd, message, vk, KeyData(event, alt || vk == VK_MENU, released));
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* window = static_cast<backend::NativeWindow*>(data);
  // Warning: a press of a key the box still holds is the key repeating after
  // the box went away; its release still belongs to the box.
  if (!window->boxKeys.IsHeld(event->hardware_keycode)) QueueKey(window, event, false);
  return FALSE;  // GTK still gets it (the menu bar's keyboard navigation)
}

gboolean OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* window = static_cast<backend::NativeWindow*>(data);
  // The release of a key that a box took (the Enter that closed it) is not
  // this window's. Any other release counts, wherever its press went.
  if (window->boxKeys.TakeRelease(event->hardware_keycode)) return FALSE;
  QueueKey(window, event, true);
  return FALSE;
}

// The focus went elsewhere: to another window, or to the window manager,
// which grabs the keyboard for a key of its own (Alt+F4, Alt+Tab) and so
// takes the focus from us until that key is done.
gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer data) {
  QueueMessageAndWake(static_cast<backend::NativeWindow*>(data)->hwnd, WM_KILLFOCUS, 0, 0);
  return FALSE;
}

}  // namespace

void ConnectKeyboard(backend::NativeWindow* window) {
  gtk_widget_add_events(window->window,
                        GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
  window->keyPressHandler =
      g_signal_connect(window->window, "key-press-event", G_CALLBACK(OnKeyPress), window);
  g_signal_connect(window->window, "key-release-event", G_CALLBACK(OnKeyRelease), window);
  g_signal_connect(window->window, "focus-out-event", G_CALLBACK(OnFocusOut), window);
}

}  // namespace platform::gtk
