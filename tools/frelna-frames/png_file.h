// SPDX-License-Identifier: MIT
// Writing 32-bit 0x00RRGGBB pixels as an 8-bit RGB PNG file.
#pragma once

#include <cstdio>
#include <string>

#include "gfx/surface.h"

namespace frelna_frames {

// How the pixels are packed. The frames are flat colours with hard edges:
// plain runs of pixels pack them as small as libpng's per-row choice of
// filters does, at about a fifth of the time. The contact sheet, whose tiles
// are averaged, packs to half the size with the filters.
enum class PngPacking { kRuns, kFiltered };

// Encodes `image` into `file` and flushes it; the file stays open. On failure
// returns false and sets *error to one line giving the cause.
bool EncodePng(std::FILE* file, const gfx::Surface& image, PngPacking packing, std::string* error);

}  // namespace frelna_frames
