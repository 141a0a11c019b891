// SPDX-License-Identifier: MIT
#include "platform/gtk/environment_rules.h"

#include <algorithm>

#include "platform/terminal/translated.h"

namespace platform::gtk {

// Settles start-up questions from plain values: how large a window scale fits, whether a requested
// scale or text scale is honoured, and how a shortfall is worded. ScaleThatFits yields the kind of
// upper bound that ScaleAccepted takes as its largest, while the shortfall functions put measured
// values beside the header's limits in one translated line.
int ScaleThatFits(int width, int height) {
  // The tighter side decides: 1920x1080 gives min(3, 2) = 2. A negative size ends up as 0.
  return std::max(std::min(width / kContentWidth, height / kContentHeight), 0);
}

std::optional<int> ScaleAccepted(std::string_view value, int largest) {
  if (value.empty()) return std::nullopt;
  long long scale = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    // The cap is above any int, so a very long run of digits neither overflows nor passes the
    // range check below. Leading zeros are harmless: "002" is 2.
    scale = std::min<long long>(scale * 10 + (c - '0'), 1LL << 40);  // saturates
  }
  if (scale < 1 || scale > largest) return std::nullopt;
  return static_cast<int>(scale);
}

bool DpiScaleAccepted(std::string_view value) {
  double whole = 0, fraction = 0, unit = 1;
  bool digits = false, point = false;
  for (char c : value) {
    // A second point fails this test and ends in the rejection below, as do signs, exponents and
    // commas.
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        unit /= 10;
        fraction += (c - '0') * unit;
      } else {
        whole = std::min(whole * 10 + (c - '0'), 1e6);  // saturates
      }
    } else {
      return false;
    }
  }
  const double scale = whole + fraction;
  // Without the digits flag nothing would tell "." from a written zero; both are refused, while
  // ".5" and "2." pass.
  return digits && scale > 0 && scale <= kLargestDpiScale;
}

const char* VisualClassName(GdkVisualType type) {
  switch (type) {
    case GDK_VISUAL_STATIC_GRAY:
      return "StaticGray";
    case GDK_VISUAL_GRAYSCALE:
      return "GrayScale";
    case GDK_VISUAL_STATIC_COLOR:
      return "StaticColor";
    case GDK_VISUAL_PSEUDO_COLOR:
      return "PseudoColor";
    case GDK_VISUAL_TRUE_COLOR:
      return "TrueColor";
    case GDK_VISUAL_DIRECT_COLOR:
      return "DirectColor";
  }
  return "unknown";
}

std::string DescriptorShortfall(long limit, long available) {
  return terminal::Translated(
      "too few file descriptors: ulimit -n is %s and leaves %s free, GTK needs %s (raise ulimit "
      "-n)",
      {std::to_string(limit), std::to_string(std::max(available, 0L)),
       std::to_string(kToolkitDescriptors)});
}

std::string AddressSpaceShortfall(long long limitKiB) {
  return terminal::Translated(
      "too little address space: ulimit -v is %s KiB, GTK needs %s (raise ulimit -v)",
      {std::to_string(limitKiB), std::to_string(kToolkitAddressSpaceKiB)});
}

std::string ColourShortfall(const std::string& display, int depth, const char* visualClass) {
  return terminal::Translated(
      "display %s shows %s-bit %s colours; frelna needs TrueColor of depth "
      "%s or more",
      {display, std::to_string(depth), visualClass, std::to_string(kLeastColourDepth)});
}

}  // namespace platform::gtk
