// SPDX-License-Identifier: MIT
// The fill loop that every primitive's runs of one colour end in.
#pragma once

#include <cstdint>

namespace gfx {

// Four pixels, stored as one 16-byte unit at any pixel address. A store of
// it counts as a store of pixels, so unlike a memcpy it does not make the
// compiler reload every other value from memory afterwards.
typedef std::uint32_t PixelQuad __attribute__((vector_size(16), aligned(4)));

// Stores `pixel` into p[0..count) with 16-byte stores, 128 bytes a round: a
// plain loop of 32-bit stores is what the compiler leaves at -O2, and a
// full-frame fill is the largest single cost of every frame. The rounds run
// on 16-byte aligned addresses, so no store straddles a cache line; the
// unaligned head and tail are one store each that may overlap the rest
// (storing the same value twice is harmless), and the few whole stores
// left after the rounds take one jump, not a loop.
inline void FillPixels(std::uint32_t* p, std::int64_t count, std::uint32_t pixel) {
  if (count < 4) {
    for (std::int64_t i = 0; i < count; ++i) p[i] = pixel;
    return;
  }
  const PixelQuad quad = {pixel, pixel, pixel, pixel};
  auto store = [&quad](std::uint32_t* at) { *reinterpret_cast<PixelQuad*>(at) = quad; };
  std::uint32_t* const end = p + count;
  store(p);
  // The first 16-byte boundary after p, at most four pixels on, so <= end.
  const std::uintptr_t skip = 4 - ((reinterpret_cast<std::uintptr_t>(p) / sizeof *p) & 3);
  std::uint32_t* q = p + skip;
  const std::uintptr_t quads = static_cast<std::uintptr_t>(count) - skip;  // in pixels
  for (std::uintptr_t rounds = quads / 32; rounds != 0; --rounds, q += 32) {
    store(q);
    store(q + 4);
    store(q + 8);
    store(q + 12);
    store(q + 16);
    store(q + 20);
    store(q + 24);
    store(q + 28);
  }
  // Up to seven more whole stores, entered at the count that is left.
  switch ((quads / 4) & 7) {
    case 7:
      store(q + 24);
      [[fallthrough]];
    case 6:
      store(q + 20);
      [[fallthrough]];
    case 5:
      store(q + 16);
      [[fallthrough]];
    case 4:
      store(q + 12);
      [[fallthrough]];
    case 3:
      store(q + 8);
      [[fallthrough]];
    case 2:
      store(q + 4);
      [[fallthrough]];
    case 1:
      store(q);
      [[fallthrough]];
    case 0:
      break;
  }
  store(end - 4);
}

}  // namespace gfx
