// SPDX-License-Identifier: MIT
// The main window's client area: shows the presented pixels, reports its
// mouse buttons and the parts the display lost (exposes).
#include <algorithm>

#include "platform/gtk/native_window.h"

#include <gdk/gdkx.h>

namespace platform::gtk {
namespace {

constexpr WPARAM kMkLButton = 0x0001, kMkRButton = 0x0002, kMkShift = 0x0004, kMkControl = 0x0008,
                 kMkMButton = 0x0010;

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  const auto* window = static_cast<backend::NativeWindow*>(data);
  const gfx::Surface& pixels = window->pixels;
  if (!pixels.pixels) return FALSE;
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels.pixels), CAIRO_FORMAT_RGB24, pixels.width,
      pixels.height, pixels.stride * 4);
  cairo_set_source_surface(cr, image, 0, 0);
  // On a HiDPI display the context is already scaled by the integer factor:
  // nearest keeps every client pixel a sharp square.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  // Only the part GTK asks for (its clip: what was presented or exposed),
  // in client pixels, cut to the pixels we have.
  double left = 0, top = 0, right = 0, bottom = 0;
  cairo_clip_extents(cr, &left, &top, &right, &bottom);
  left = std::max(left, 0.0), top = std::max(top, 0.0);
  right = std::min(right, static_cast<double>(pixels.width));
  bottom = std::min(bottom, static_cast<double>(pixels.height));
  if (right > left && bottom > top) {
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_fill(cr);
  }
  cairo_surface_destroy(image);
  return TRUE;
}

// Keys and buttons held, as the wParam of a mouse message: state is GDK's
// from before the event, so the button that changed is set or cleared here.
WPARAM MouseKeys(guint state, guint button, bool pressed) {
  WPARAM keys = 0;
  if (state & GDK_BUTTON1_MASK) keys |= kMkLButton;
  if (state & GDK_BUTTON2_MASK) keys |= kMkMButton;
  if (state & GDK_BUTTON3_MASK) keys |= kMkRButton;
  if (state & GDK_SHIFT_MASK) keys |= kMkShift;
  if (state & GDK_CONTROL_MASK) keys |= kMkControl;
  const WPARAM changed = button == 1 ? kMkLButton : button == 2 ? kMkMButton : kMkRButton;
  return pressed ? (keys | changed) : (keys & ~changed);
}

UINT ButtonMessage(guint button, bool pressed) {
  switch (button) {
    case 1:
      return pressed ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case 2:
      return pressed ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    case 3:
      return pressed ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default:
      return 0;
  }
}

gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* window = static_cast<backend::NativeWindow*>(data);
  // A double or triple click is already two or three plain presses.
  if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE) return FALSE;
  const bool pressed = event->type == GDK_BUTTON_PRESS;
  const UINT message = ButtonMessage(event->button, pressed);
  const int x = static_cast<int>(event->x), y = static_cast<int>(event->y);
  // GTK sends the release to the widget that had the press, wherever the
  // pointer is; the platform sends it to the window under the pointer.
  if (message == 0 || x < 0 || y < 0 || x >= window->clientWidth || y >= window->clientHeight) {
    return FALSE;
  }
  const auto position = static_cast<LPARAM>((static_cast<DWORD>(y & 0xFFFF) << 16) | (x & 0xFFFF));
  QueueInputAndWake(window->hwnd, message, MouseKeys(event->state, event->button, pressed),
                    position);
  return TRUE;
}

// The X server lost part of the window (uncovered, mapped, restored): the
// core repaints that part. GTK's own redraws (focus, style) do not count.
GdkFilterReturn OnNativeEvent(GdkXEvent* native, GdkEvent*, gpointer data) {
  const auto* xevent = static_cast<const XEvent*>(native);
  if (xevent->type != Expose) return GDK_FILTER_CONTINUE;
  const auto* window = static_cast<backend::NativeWindow*>(data);
  int dx = 0, dy = 0;
  gtk_widget_translate_coordinates(window->window, window->clientArea, 0, 0, &dx, &dy);
  const XExposeEvent& e = xevent->xexpose;
  RECT rect{std::max(e.x + dx, 0), std::max(e.y + dy, 0),
            std::min(e.x + e.width + dx, window->clientWidth),
            std::min(e.y + e.height + dy, window->clientHeight)};
  if (rect.right > rect.left && rect.bottom > rect.top)
    InvalidateClientAndWake(window->hwnd, &rect);
  return GDK_FILTER_CONTINUE;
}

void OnRealize(GtkWidget* widget, gpointer data) {
  if (!GDK_IS_X11_DISPLAY(gtk_widget_get_display(widget))) return;  // others keep our pixels
  gdk_window_add_filter(gtk_widget_get_window(widget), OnNativeEvent, data);
}

void OnUnrealize(GtkWidget* widget, gpointer data) {
  if (!GDK_IS_X11_DISPLAY(gtk_widget_get_display(widget))) return;
  gdk_window_remove_filter(gtk_widget_get_window(widget), OnNativeEvent, data);
}

}  // namespace

void ConnectClientArea(backend::NativeWindow* window) {
  GtkWidget* area = window->clientArea;
  gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(area, "draw", G_CALLBACK(OnDraw), window);
  g_signal_connect(area, "button-press-event", G_CALLBACK(OnButton), window);
  g_signal_connect(area, "button-release-event", G_CALLBACK(OnButton), window);
  g_signal_connect(window->window, "realize", G_CALLBACK(OnRealize), window);
  g_signal_connect(window->window, "unrealize", G_CALLBACK(OnUnrealize), window);
}

}  // namespace platform::gtk
