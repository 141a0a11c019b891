// SPDX-License-Identifier: MIT
// What a drawing call adds to a surface context's damage.
#pragma once

#include <cstdint>

#include "gfx/clip.h"
#include "gfx/objects.h"

namespace gfx {

// Damage rule: a call that draws into a surface context adds the box
// [left, right) x [top, bottom) it may have written, cut to the surface, to
// the context's damage (their bounding box). A few compares per call, none
// per pixel; a memory context returns at the first test, and the work for a
// surface context stays out of line so that hot callers (SetPixel) stay small.
// For a memory context the same box goes to its record (gfx/frame_record.h).
void AddSurfaceDamage(DcObject& context, std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom);
void AddToRecord(DcObject& context, std::int64_t left, std::int64_t top, std::int64_t right,
                 std::int64_t bottom);
inline void AddDamage(DcObject& context, std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom) {
  if (context.surfaceContext) {
    AddSurfaceDamage(context, left, top, right, bottom);
  } else if (context.record.Kept()) {
    AddToRecord(context, left, top, right, bottom);
  }
}
inline void AddDamage(DcObject& context, const Box& box) {
  AddDamage(context, box.left, box.top, box.right, box.bottom);
}

}  // namespace gfx
