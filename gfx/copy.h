// SPDX-License-Identifier: MIT
// The copy into a surface context that writes only what differs. Internal
// to gfx/.
#pragma once

#include <cstdint>

#include "gfx/clip.h"
#include "gfx/objects.h"

namespace gfx {

// The damage rule of a copy into a surface context: each part of a row is
// compared with its source as it is copied; a part that already holds the
// source is left unwritten, and of one that does not only the pixels from
// its first to its last difference are written. The damage added, when the
// copy ends, is the bounding box of those, so copying what is already there
// adds none.
class ChangedCopy {
 public:
  // A copy into `dest`'s pixels from `source`'s, where destination pixel
  // (x, y) takes source pixel (x + dx, y + dy); the caller has cut what it
  // copies to both.
  ChangedCopy(DcObject& dest, const Surface& source, std::int64_t dx, std::int64_t dy)
      : dest_(dest), source_(source), dx_(dx), dy_(dy) {}
  ChangedCopy(const ChangedCopy&) = delete;
  ChangedCopy& operator=(const ChangedCopy&) = delete;
  ~ChangedCopy();
  // Columns [left, right) of destination row y.
  void Copy(std::int64_t y, std::int64_t left, std::int64_t right);

 private:
  DcObject& dest_;
  const Surface& source_;
  std::int64_t dx_, dy_;
  // The box of what was written; empty at first.
  Box changed_{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
};

// Every row of `box` (destination pixels, cut to both surfaces), compared
// and copied as above. Source and destination may be the same pixels.
void CopyChangedRows(DcObject& dest, const Box& box, const Surface& source, std::int64_t dx,
                     std::int64_t dy);

}  // namespace gfx
