// Writing 32-bit 0x00RRGGBB pixels as an 8-bit RGB PNG file.
#pragma once

#include <cstdio>
#include <string>

#include "gfx/surface.h"

namespace frelna_frames {

// Encodes `image` into `file` and flushes it; the file stays open. On failure
// returns false and sets *error to one line giving the cause.
bool EncodePng(std::FILE* file, const gfx::Surface& image, std::string* error);

}  // namespace frelna_frames
