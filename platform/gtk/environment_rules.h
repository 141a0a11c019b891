// SPDX-License-Identifier: MIT
// The rules environment.cpp applies before GTK starts, apart from the
// display so that they can be tested alone: how many descriptors and how much
// address space GTK needs, which scale factors are honoured, which screens
// show the picture's colours, and the lines that say what falls short.
#pragma once

#include <gdk/gdk.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::gtk {

// Descriptors that must be free when the display opens. From there GTK takes
// 3 more (7 with the accessibility bridge on a session bus) by the time the
// window and the About box are up, and with fewer it aborts in GLib or shows
// a menu bar without texts; an input method, the settings and the portals of
// a full desktop take a few more each.
inline constexpr long kToolkitDescriptors = 32;
// Limits this high are not counted against (counting probes each number).
inline constexpr long kEnoughDescriptorsToCount = 65536;
// Address space (ulimit -v) for GTK to start and show the About box: it
// peaks near 256 MiB and runs every time from 250 MiB on, but below about
// 200 MiB cannot start its threads (each takes the stack limit, and a malloc
// arena, of address space) and aborts or crashes; twice that, for threads a
// desktop's services add.
inline constexpr long long kToolkitAddressSpaceKiB = 512 * 1024;

// The window's content at scale 1.
inline constexpr int kContentWidth = 640, kContentHeight = 480;
// The largest whole scale at which the content fits `width` x `height`
// device pixels; 0 when not even scale 1 does.
int ScaleThatFits(int width, int height);
// The scale GDK_SCALE=`value` asks for, when it is a whole number (decimal
// digits alone) from 1 to `largest`; nothing otherwise.
std::optional<int> ScaleAccepted(std::string_view value, int largest);

// Text larger than this many times its size no longer fits the 640-pixel
// menu bar, or leaves little of the window to the picture.
inline constexpr double kLargestDpiScale = 4;
// Whether GDK_DPI_SCALE=`value` is honoured: a decimal number (digits with
// at most one point) above 0 and at most kLargestDpiScale.
bool DpiScaleAccepted(std::string_view value);

// Colours as drawn need a true-colour screen of at least 5 bits a channel.
inline constexpr int kLeastColourDepth = 15;
const char* VisualClassName(GdkVisualType type);

std::string DescriptorShortfall(long limit, long available);
std::string AddressSpaceShortfall(long long limitKiB);
std::string ColourShortfall(const std::string& display, int depth, const char* visualClass);

}  // namespace platform::gtk
