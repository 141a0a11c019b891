// SPDX-License-Identifier: MIT
// The fill loop that every primitive's runs of one colour end in.
#pragma once

#include <cstdint>
#include <cstring>

namespace gfx {

// Stores `pixel` into p[0..count); nothing when count <= 0. Eight pixels
// are one 32-byte copy, which the compiler makes one or two vector stores:
// a plain loop of 32-bit stores is what it leaves at -O2, and the fills
// are the largest part of a frame's instructions (see bench/README.md).
inline void FillPixels(std::uint32_t* p, std::int64_t count, std::uint32_t pixel) {
  const std::uint32_t eight[8] = {pixel, pixel, pixel, pixel, pixel, pixel, pixel, pixel};
  std::uint32_t* const end = p + count;
  for (; end - p >= 8; p += 8) std::memcpy(p, eight, sizeof eight);
  if (end - p >= 4) {
    std::memcpy(p, eight, sizeof eight / 2);
    p += 4;
  }
  for (; p < end; ++p) *p = pixel;
}

}  // namespace gfx
