// Writing 32-bit 0x00RRGGBB pixels as an 8-bit RGB PNG file.
#pragma once

#include <string>

#include "gfx/surface.h"

namespace frelna_frames {

// Writes `image` to `path` through a temporary file in the same directory,
// renamed to `path` only once complete: `path` never holds half a file. On
// failure returns false, removes the temporary file and sets *error to one
// line naming the path and the cause.
bool WritePngFile(const std::string& path, const gfx::Surface& image, std::string* error);

}  // namespace frelna_frames
