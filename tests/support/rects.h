// SPDX-License-Identifier: MIT
// Boxes in test messages, and the box of the pixels that changed between two
// pictures: shared by the tests of damage and of what a tick presents.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "win32/windows.h"

namespace test_support {

// "{left,top,right,bottom}". Built by appending: GCC 12 at -O3 warns falsely
// (-Wrestrict) inside std::string on a one-character literal plus a string.
inline std::string Show(const RECT& r) {
  std::string text = "{";
  for (LONG value : {r.left, r.top, r.right, r.bottom}) {
    if (text.size() > 1) text += ',';
    text += std::to_string(value);
  }
  return text += '}';
}

// The bounding box of the pixels that differ between two pictures of rows
// `width` pixels long; the empty box when none does.
inline RECT ChangedBox(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                       int width) {
  const int height = static_cast<int>(a.size()) / width;
  RECT box{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (a[y * width + x] == b[y * width + x]) continue;
      box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
             std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    }
  }
  return box.right > box.left ? box : RECT{};
}

}  // namespace test_support
