// SPDX-License-Identifier: MIT
// The one clipping step of every primitive. A primitive works out the box
// its figure may touch, in 64-bit coordinates (no int overflows there), and
// cuts it to its target's pixels with ClipToSurface; it returns at once if
// nothing is left, and otherwise draws with tight loops bounded by the cut
// box, which do no bounds checks of their own. The box is also what the
// call adds to a surface context's damage.
//
// A single pixel's box is cut by PixelInSurface, the same test reduced to
// two unsigned compares, as SetPixel is called thousands of times a frame.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "gfx/surface.h"

namespace gfx {

// The pixels [left, right) x [top, bottom); empty when right <= left or
// bottom <= top.
struct Box {
  std::int64_t left, top, right, bottom;
  bool Empty() const { return left >= right || top >= bottom; }
};

// The part of `box` whose pixels, moved by (dx, dy), lie in `s`: with no
// move, the part inside `s`.
inline Box ClipToSurface(const Box& box, const Surface& s, std::int64_t dx = 0,
                         std::int64_t dy = 0) {
  return {std::max(box.left, -dx), std::max(box.top, -dy), std::min(box.right, s.width - dx),
          std::min(box.bottom, s.height - dy)};
}

// Whether pixel (x, y) lies in a surface of `width` x `height` pixels. A
// negative coordinate converts to a huge size_t: one compare per axis.
inline bool PixelInSurface(int x, int y, std::size_t width, std::size_t height) {
  return static_cast<std::size_t>(x) < width && static_cast<std::size_t>(y) < height;
}
inline bool PixelInSurface(int x, int y, const Surface& s) {
  return PixelInSurface(x, y, static_cast<std::size_t>(s.width),
                        static_cast<std::size_t>(s.height));
}

}  // namespace gfx
