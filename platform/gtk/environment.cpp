// SPDX-License-Identifier: MIT
// What the process and the display must offer before GTK is given them: the
// resource limits GTK needs to start, the scale factors the environment asks
// for, and a screen that can show the picture's colours. Each is looked at
// here so that a shortfall ends in one line of ours instead of a library's
// abort, a broken window or a black one.
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

// Warning: before GTK, whose TRUE and FALSE give way to the ones defined first.
#include "platform/gtk/native_window.h"

#include "platform/gtk/environment_rules.h"
#include "platform/terminal/escape.h"
#include "platform/terminal/translated.h"

#include <gdk/gdkx.h>

namespace platform::gtk {
namespace {

// Descriptors below `limit` that are open now (inherited ones included):
// a new descriptor takes the lowest free number, so these are not available.
long OpenDescriptorsBelow(rlim_t limit) {
  long open = 0;
  for (rlim_t fd = 0; fd < limit; ++fd) {
    if (fcntl(static_cast<int>(fd), F_GETFD) != -1) ++open;
  }
  return open;
}

// The value GDK_SCALE had when the process started, kept from GDK (which
// reads it when it opens an X display) until it is judged; null when unset.
std::optional<std::string> requestedScale;

std::string Quoted(const std::string& value) {
  return "'" + terminal::EscapeControls(value) + "'";
}

// The largest whole scale at which 640x480 fits one monitor of `display`, in
// the monitor's device pixels.
int LargestScaleShown(GdkDisplay* display) {
  int largest = 1;
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    const int factor = std::max(gdk_monitor_get_scale_factor(monitor), 1);
    largest = std::max(largest, ScaleThatFits(area.width * factor, area.height * factor));
  }
  return largest;
}

}  // namespace

bool CheckResourceLimits(std::string* problem) {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY &&
      files.rlim_cur < static_cast<rlim_t>(kEnoughDescriptorsToCount)) {
    const long available = static_cast<long>(files.rlim_cur) - OpenDescriptorsBelow(files.rlim_cur);
    if (available < kToolkitDescriptors) {
      *problem = DescriptorShortfall(static_cast<long>(files.rlim_cur), available);
      return false;
    }
  }
  rlimit space{};
  if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY &&
      space.rlim_cur < static_cast<rlim_t>(kToolkitAddressSpaceKiB) * 1024) {
    *problem = AddressSpaceShortfall(static_cast<long long>(space.rlim_cur / 1024));
    return false;
  }
  return true;
}

void HoldScaleVariables() {
  if (const char* scale = std::getenv("GDK_SCALE")) {
    requestedScale = scale;
    unsetenv("GDK_SCALE");
  }
  const char* dpiScale = std::getenv("GDK_DPI_SCALE");
  if (dpiScale != nullptr && !DpiScaleAccepted(dpiScale)) {
    char largest[32];
    std::snprintf(largest, sizeof largest, "%g", kLargestDpiScale);
    std::fprintf(stderr, "frelna: %s\n",
                 terminal::Translated("GDK_DPI_SCALE=%s is not a number above 0 and at most %s; "
                                      "text is shown at its usual size",
                                      {Quoted(dpiScale), largest})
                     .c_str());
    unsetenv("GDK_DPI_SCALE");
  }
}

void ApplyScale(GdkDisplay* display) {
  if (!requestedScale) return;
  const std::string value = *requestedScale;
  requestedScale.reset();
  // Only GDK's X11 backend reads the variable; elsewhere the desktop sets
  // the scale, and the variable goes back as it was, for whatever we start.
  if (!GDK_IS_X11_DISPLAY(display)) {
    setenv("GDK_SCALE", value.c_str(), 1);
    return;
  }
  const int largest = LargestScaleShown(display);
  std::optional<int> scale = ScaleAccepted(value, largest);
  if (!scale && !value.empty()) {
    std::fprintf(stderr, "frelna: %s\n",
                 terminal::Translated("GDK_SCALE=%s is not a whole number from 1 to %s (the "
                                      "largest at which this screen shows 640x480 whole); "
                                      "running at scale 1",
                                      {Quoted(value), std::to_string(largest)})
                     .c_str());
  }
  // An empty variable counts as unset: the desktop's own scale stays.
  if (value.empty()) {
    setenv("GDK_SCALE", "", 1);
    return;
  }
  gdk_x11_display_set_window_scale(display, scale.value_or(1));
  setenv("GDK_SCALE", std::to_string(scale.value_or(1)).c_str(), 1);
}

bool CheckColours(GdkDisplay* display, std::string* problem) {
  GdkVisual* visual = gdk_screen_get_system_visual(gdk_display_get_default_screen(display));
  if (visual == nullptr) return true;
  const bool trueColour = gdk_visual_get_visual_type(visual) == GDK_VISUAL_TRUE_COLOR;
  const int depth = gdk_visual_get_depth(visual);
  if (trueColour && depth >= kLeastColourDepth) return true;
  *problem = ColourShortfall(gdk_display_get_name(display), depth,
                             VisualClassName(gdk_visual_get_visual_type(visual)));
  return false;
}

}  // namespace platform::gtk
