// SPDX-License-Identifier: MIT
// What the GTK backend's files share: the backend's window object and the
// helpers its callbacks use to hand what happened to the core.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Warning: before GTK, whose TRUE and FALSE give way to the ones defined first.
#include "platform/backend.h"
#include "platform/gtk/box_keys.h"

#include <gtk/gtk.h>

namespace platform::gtk {

// What a window's frame offers, from its style. The window manager is told
// to offer nothing more (move and close it always offers), and a state the
// style rules out that it applies all the same is undone.
struct FrameStyle {
  bool resizable = false;    // a sizing border; without one, no fullscreen either
  bool maximizable = false;  // a maximise box (with a sizing border)
  bool minimizable = false;  // a minimise box
  bool captionIcon = false;  // the icon and its window menu in the caption; not a modal frame
};

}  // namespace platform::gtk

namespace platform::backend {

struct NativeWindow {
  HWND hwnd = nullptr;
  GtkWidget* window = nullptr;  // the GtkWindow
  bool isDialog = false;
  bool enabled = true;
  gtk::FrameStyle frame{};
  bool minimizedByProgram = false;  // Show minimised it: not the desktop's doing

  // Main window: menu bar above a drawing area of clientWidth x clientHeight.
  GtkWidget* menuBar = nullptr;
  gulong keyPressHandler = 0;  // ConnectKeyboard's; blocked while EnterMenuMode opens the menu bar
  gtk::BoxKeys boxKeys;        // keys its boxes took, whose releases are theirs
  GtkWidget* clientArea = nullptr;
  int clientWidth = 0, clientHeight = 0;
  gfx::Surface pixels{};  // the last presented client pixels; null before the first

  // About-style box: its controls, and where its client area was asked to go.
  struct Control {
    int id = 0;
    GtkWidget* widget = nullptr;
    bool tabStop = false;
  };
  std::vector<Control> controls;
  POINT requestedOrigin{};
  gtk::BoxKeys* ownerKeys = nullptr;  // its owner's boxKeys, or null without an owner
};

}  // namespace platform::backend

namespace platform::gtk {

// What Open says when GTK opened no display: "cannot open " and every display
// GDK tried, as GDK_BACKEND, a --display option, WAYLAND_DISPLAY and DISPLAY
// name them, e.g. "cannot open Wayland display wayland-0 or display :0".
std::string UnopenedDisplayError();
// What the process and the display must offer (environment.cpp).
// Before GTK opens the display: whether the resource limits leave GTK what it
// needs; if not, *problem says which falls short and by how much.
bool CheckResourceLimits(std::string* problem);
// Before GTK opens the display: takes GDK_SCALE out of the environment, for
// ApplyScale to judge once the screen is known, and removes a GDK_DPI_SCALE
// that is not honoured, with a line on stderr that says so.
void HoldScaleVariables();
// Once the display is open: on X11, the scale GDK_SCALE asked for when the
// screen shows 640x480 at that scale whole, else scale 1 with a line on
// stderr that names the value.
void ApplyScale(GdkDisplay* display);
// Whether the display's screen shows colours as drawn; if not, *problem
// names its depth and visual, and what is needed.
bool CheckColours(GdkDisplay* display, std::string* problem);

// From now on, should the connection to `display` break, the program prints
// one line naming the display on stderr and ends with status 1.
void ExitWhenDisplayLost(GdkDisplay* display);

// events::QueueInput, QueueMessage and InvalidateClient, each then waking
// WaitForEvents, which returns once the callback that called it is done.
// Every GTK callback of this backend hands what happened over through these.
void QueueInputAndWake(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void QueueMessageAndWake(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void InvalidateClientAndWake(HWND hwnd, const RECT* rect);

// The backend's window for a window handle, or null. Every window the
// backend creates is registered until it is destroyed.
backend::NativeWindow* FindNativeWindow(HWND hwnd);
void RegisterNativeWindow(backend::NativeWindow* window);
void UnregisterNativeWindow(backend::NativeWindow* window);

// Sets the title; on X11, once the window is realized, also writes the older
// name properties that GDK leaves out where the locale cannot encode it, and
// WM_CLASS with the name KeepWindowName kept.
void SetWindowTitle(GtkWindow* window, const std::string& titleUtf8);

// The program name the desktop knows the program's windows by (WM_CLASS's
// instance part on X11, the app id on Wayland), kept before the program
// takes the names people read: the application name (which assistive
// technologies announce and GDK's X11 backend would write in WM_CLASS) and
// the program name (which GLib's warnings give, and GDK's Wayland backend
// sends as the app id). While a DesktopNameScope lives, the program name is
// the kept one again: every window is realized and mapped inside one.
void KeepWindowName(const char* name);
class DesktopNameScope {
 public:
  DesktopNameScope();
  ~DesktopNameScope();
  DesktopNameScope(const DesktopNameScope&) = delete;
  DesktopNameScope& operator=(const DesktopNameScope&) = delete;

 private:
  std::string programName_;
};

// Gives `window` the frame `style` describes: once realized, tells the window
// manager which frame actions and buttons it has; then undoes a minimise,
// maximise or fullscreen the style rules out (some managers offer them
// whatever the hints say), unless the program asked for it.
void UseFrameStyle(backend::NativeWindow* window, const FrameStyle& style);

// A GtkMenuBar for `menu` whose items queue WM_COMMAND with their identifier
// to `hwnd`.
GtkWidget* BuildMenuBar(const Menu& menu, HWND hwnd);

// Leaves GTK without a menu-bar key of its own, so that F10 opens the menu
// bar only through the core (EnterMenuMode lends GTK the key for a moment).
void TakeBackMenuBarKey();

// Wires the main window's keyboard (key presses, releases and the loss of
// the focus; the releases and repeats of keys its boxes took are left out)
// and the client area's mouse buttons, exposes and drawing.
void ConnectKeyboard(backend::NativeWindow* window);
void ConnectClientArea(backend::NativeWindow* window);

// The client area's widget: a drawing area that assistive technologies see
// as the program's picture, told its animation state by ShowAnimationState.
GtkWidget* NewPicture();

// Wires a box: keyboard rules, close requests, focus; every key it receives
// is told to its owner's boxKeys.
void ConnectDialog(backend::NativeWindow* box);
// Gives a box, once its controls are made, its role, description and
// default button for assistive technologies.
void DescribeDialog(backend::NativeWindow* box, const backend::DialogDesc& desc);

// A font dialog texts are drawn in, and its base units (see FontMetrics).
struct DialogFont {
  struct Free {
    void operator()(PangoFontDescription* description) const {
      pango_font_description_free(description);
    }
  };
  std::unique_ptr<PangoFontDescription, Free> description;
  FontMetrics metrics;
};
// The face a template names ("MS Sans Serif" for none) at `pointSize` (8 for
// none), matched by fontconfig to what the display has, and measured as the
// platform measures a dialog's base units. DialogFontMetrics gives its
// metrics to the core; CreateDialog draws the box's texts in it.
DialogFont LoadDialogFont(const std::string& faceUtf8, int pointSize);

// False when the display has no font at all (a fontconfig that finds none).
// Pango then lays text out at no defined height, and GTK would size windows
// by that: widgets show no text (ShownText), and keep it as the name they give
// assistive technologies (NameWidget).
bool DisplayHasFonts();
const char* ShownText(const std::string& text);  // valid while `text` is
void NameWidget(GtkWidget* widget, const std::string& text);

// The screen resolution GTK lays text out at, in dots per inch.
double ScreenDpi();

}  // namespace platform::gtk
