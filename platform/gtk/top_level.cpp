// SPDX-License-Identifier: MIT
// The main window: a GTK top-level holding the menu bar above the client area.
#include <algorithm>
#include <map>

#include "platform/events.h"
#include "platform/gtk/native_window.h"

namespace platform::gtk {
namespace {

gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  auto* window = static_cast<backend::NativeWindow*>(data);
  // A disabled window (a modal box is up) ignores its close button too.
  if (window->enabled) QueueMessageAndWake(window->hwnd, WM_CLOSE, 0, 0);
  return TRUE;  // the window stays until the core destroys it
}

// The pointer went to someone else's grab while it stayed over the window
// (its menu bar or its client area): the window manager took a button press
// (Alt with a button moves a window), which the program never sees, but
// which must still end a press of Alt alone. Depending on who grabs how, GDK
// reports that as a grab or as a plain leave from where the pointer still
// is; a real leave is from outside, and one into a child is an inferior's.
// GTK's own grabs (its menus) come as GDK_CROSSING_GTK_GRAB and do not count.
gboolean OnLeave(GtkWidget* window, GdkEventCrossing* event, gpointer) {
  const bool stillOver = event->detail != GDK_NOTIFY_INFERIOR && event->x >= 0 && event->y >= 0 &&
                         event->x < gtk_widget_get_allocated_width(window) &&
                         event->y < gtk_widget_get_allocated_height(window);
  if (event->mode == GDK_CROSSING_GRAB || (event->mode == GDK_CROSSING_NORMAL && stillOver))
    events::QueueButtonElsewhere();
  return FALSE;
}

// A fixed size alone still leaves some managers drawing a maximise button:
// the functions and decorations say what the frame has.
void OnRealizeSetFunctions(GtkWidget* widget, gpointer data) {
  const FrameStyle& style = static_cast<backend::NativeWindow*>(data)->frame;
  int functions = GDK_FUNC_MOVE | GDK_FUNC_CLOSE;
  int decorations = GDK_DECOR_BORDER | GDK_DECOR_TITLE;
  if (style.captionIcon) decorations |= GDK_DECOR_MENU;
  if (style.resizable) functions |= GDK_FUNC_RESIZE, decorations |= GDK_DECOR_RESIZEH;
  if (style.resizable && style.maximizable) {
    functions |= GDK_FUNC_MAXIMIZE, decorations |= GDK_DECOR_MAXIMIZE;
  }
  if (style.minimizable) functions |= GDK_FUNC_MINIMIZE, decorations |= GDK_DECOR_MINIMIZE;
  GdkWindow* window = gtk_widget_get_window(widget);
  gdk_window_set_functions(window, static_cast<GdkWMFunction>(functions));
  gdk_window_set_decorations(window, static_cast<GdkWMDecoration>(decorations));
}

// Openbox, for one, offers minimise and fullscreen to every normal window and
// dialog whatever its hints say: a minimised modal box hides its owner too,
// and with no taskbar nothing shows either again.
gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer data) {
  auto* native = static_cast<backend::NativeWindow*>(data);
  const FrameStyle& style = native->frame;
  GtkWindow* window = GTK_WINDOW(widget);
  const GdkWindowState entered = GdkWindowState(event->changed_mask & event->new_window_state);
  const GdkWindowState left = GdkWindowState(event->changed_mask & ~event->new_window_state);
  if (left & GDK_WINDOW_STATE_ICONIFIED) native->minimizedByProgram = false;
  if ((entered & GDK_WINDOW_STATE_ICONIFIED) && !style.minimizable && !native->minimizedByProgram) {
    gtk_window_deiconify(window);
  }
  if ((entered & GDK_WINDOW_STATE_FULLSCREEN) && !style.resizable) gtk_window_unfullscreen(window);
  if ((entered & GDK_WINDOW_STATE_MAXIMIZED) && !(style.resizable && style.maximizable)) {
    gtk_window_unmaximize(window);
  }
  return FALSE;
}

GdkPixbuf* NewIconPixbuf(const IconImage& icon) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height);
  if (!pixbuf) return nullptr;
  guchar* rows = gdk_pixbuf_get_pixels(pixbuf);
  const int rowStride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      const std::uint32_t argb = icon.pixels[static_cast<std::size_t>(y * icon.width + x)];
      guchar* p = rows + y * rowStride + x * 4;
      p[0] = (argb >> 16) & 0xFF;
      p[1] = (argb >> 8) & 0xFF;
      p[2] = argb & 0xFF;
      p[3] = (argb >> 24) & 0xFF;
    }
  }
  return pixbuf;
}

void SetIcon(GtkWindow* window, const IconImage* icon) {
  if (!icon || icon->width <= 0 || icon->height <= 0 ||
      icon->pixels.size() < static_cast<std::size_t>(icon->width * icon->height)) {
    return;
  }
  if (GdkPixbuf* pixbuf = NewIconPixbuf(*icon)) {
    gtk_window_set_icon(window, pixbuf);
    g_object_unref(pixbuf);
  }
}

std::map<HWND, backend::NativeWindow*> windowsByHandle;

int NaturalHeight(GtkWidget* widget) {
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_height(widget, &minimum, &natural);
  return natural;
}

}  // namespace

void UseFrameStyle(backend::NativeWindow* window, const FrameStyle& style) {
  window->frame = style;
  g_signal_connect(window->window, "realize", G_CALLBACK(OnRealizeSetFunctions), window);
  g_signal_connect(window->window, "window-state-event", G_CALLBACK(OnWindowState), window);
}

backend::NativeWindow* FindNativeWindow(HWND hwnd) {
  auto found = windowsByHandle.find(hwnd);
  return found == windowsByHandle.end() ? nullptr : found->second;
}
void RegisterNativeWindow(backend::NativeWindow* window) {
  windowsByHandle[window->hwnd] = window;
}
void UnregisterNativeWindow(backend::NativeWindow* window) {
  auto found = windowsByHandle.find(window->hwnd);
  if (found != windowsByHandle.end() && found->second == window) windowsByHandle.erase(found);
}

}  // namespace platform::gtk

namespace platform::backend {

NativeWindow* CreateTopLevel(const TopLevelDesc& desc, int* clientWidth, int* clientHeight) {
  auto* native = new NativeWindow;
  native->hwnd = desc.hwnd;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  native->window = window;
  gtk::SetWindowTitle(GTK_WINDOW(window), desc.captionUtf8);
  gtk_window_set_resizable(GTK_WINDOW(window), desc.resizable ? TRUE : FALSE);
  gtk::SetIcon(GTK_WINDOW(window), desc.icon);
  gtk_window_move(GTK_WINDOW(window), desc.x, desc.y);

  GtkWidget* content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window), content);
  int menuHeight = 0;
  if (desc.menu) {
    native->menuBar = gtk::BuildMenuBar(*desc.menu, desc.hwnd);
    gtk_box_pack_start(GTK_BOX(content), native->menuBar, FALSE, FALSE, 0);
    gtk_widget_show_all(native->menuBar);              // hidden items would measure nothing
    menuHeight = gtk::NaturalHeight(native->menuBar);  // styled now that it sits in the window
  }
  // The content (menu bar plus client area) is the outer size we were given;
  // the title bar and the border are the desktop's, outside it.
  native->clientWidth = std::max(desc.outerWidth, 0);
  native->clientHeight = std::max(desc.outerHeight - menuHeight, 0);
  native->requestedOrigin = POINT{desc.x, desc.y + menuHeight};
  native->clientArea = gtk::NewPicture();
  gtk_widget_set_size_request(native->clientArea, native->clientWidth, native->clientHeight);
  gtk_box_pack_start(GTK_BOX(content), native->clientArea, TRUE, TRUE, 0);

  g_signal_connect(window, "delete-event", G_CALLBACK(gtk::OnDeleteEvent), native);
  gtk_widget_add_events(window, GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(window, "leave-notify-event", G_CALLBACK(gtk::OnLeave), nullptr);
  // An overlapped window's caption shows its icon, which opens the window menu.
  gtk::UseFrameStyle(native, {desc.resizable, desc.maximizable, desc.minimizable, true});
  gtk::ConnectKeyboard(native);
  gtk::ConnectClientArea(native);
  gtk_widget_show_all(content);
  gtk::RegisterNativeWindow(native);
  *clientWidth = native->clientWidth;
  *clientHeight = native->clientHeight;
  return native;
}

POINT ClientOriginOnScreen(NativeWindow* window) {
  if (!window) return POINT{0, 0};
  GtkWidget* client =
      window->clientArea ? window->clientArea : gtk_bin_get_child(GTK_BIN(window->window));
  GdkWindow* top = gtk_widget_get_window(window->window);
  if (!top || !client || !gtk_widget_get_mapped(window->window)) return window->requestedOrigin;
  int rootX = 0, rootY = 0, dx = 0, dy = 0;
  gdk_window_get_origin(top, &rootX, &rootY);
  gtk_widget_translate_coordinates(client, window->window, 0, 0, &dx, &dy);
  return POINT{rootX + dx, rootY + dy};
}

void Show(NativeWindow* window, int showCommand) {
  if (!window) return;
  // Showing realizes and maps the window, when GDK names it to the desktop.
  const gtk::DesktopNameScope desktopName;
  GtkWindow* gtkWindow = GTK_WINDOW(window->window);
  switch (showCommand) {
    case SW_HIDE:
      gtk_widget_hide(window->window);
      return;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      window->minimizedByProgram = true;
      gtk_window_iconify(gtkWindow);
      gtk_widget_show(window->window);
      return;
    case SW_RESTORE:
      window->minimizedByProgram = false;
      gtk_window_deiconify(gtkWindow);
      gtk_widget_show(window->window);
      return;
    default:
      gtk_widget_show(window->window);
      return;
  }
}

void Destroy(NativeWindow* window) {
  if (!window) return;
  gtk::UnregisterNativeWindow(window);
  gtk_widget_destroy(window->window);  // takes its signal handlers with it
  delete window;
}

void SetEnabled(NativeWindow* window, bool enabled) {
  if (!window) return;
  window->enabled = enabled;
  if (window->menuBar) gtk_widget_set_sensitive(window->menuBar, enabled ? TRUE : FALSE);
  if (window->isDialog) {
    gtk_widget_set_sensitive(gtk_bin_get_child(GTK_BIN(window->window)), enabled ? TRUE : FALSE);
  }
}

void Present(NativeWindow* window, const gfx::Surface& pixels, const RECT& dirty) {
  if (!window || !window->clientArea) return;
  window->pixels = pixels;
  const int left = std::max<int>(dirty.left, 0);
  const int top = std::max<int>(dirty.top, 0);
  const int right = std::min<int>(dirty.right, window->clientWidth);
  const int bottom = std::min<int>(dirty.bottom, window->clientHeight);
  if (right <= left || bottom <= top) return;
  // Widget coordinates are client pixels; GDK applies the scale factor to
  // the area itself.
  gtk_widget_queue_draw_area(window->clientArea, left, top, right - left, bottom - top);
}

}  // namespace platform::backend
