// BitBlt.
#include <cstring>

#include "gfx/clip.h"

namespace gfx {
namespace {

// A rectangle of `width` x `height` pixels at (x, y) in one surface.
struct Area {
  std::int64_t x, y, width, height;
};

// Shrinks the source and destination areas together until both lie inside
// their surfaces.
void ClipPair(Area& to, Area& from, const Surface& dest, const Surface& source) {
  const std::int64_t dx = std::max({std::int64_t{0}, -to.x, -from.x});
  const std::int64_t dy = std::max({std::int64_t{0}, -to.y, -from.y});
  to.x += dx, from.x += dx, to.y += dy, from.y += dy;
  const std::int64_t width = std::min({to.width - dx, dest.width - to.x, source.width - from.x});
  const std::int64_t height =
      std::min({to.height - dy, dest.height - to.y, source.height - from.y});
  to.width = from.width = std::max<std::int64_t>(width, 0);
  to.height = from.height = std::max<std::int64_t>(height, 0);
}

void CopyRows(const Surface& dest, const Area& to, const Surface& source, const Area& from) {
  const auto bytes = static_cast<std::size_t>(to.width) * sizeof(std::uint32_t);
  // Warning: source and destination may be the same pixels; go against the
  // direction of the shift so no row is overwritten before it is read.
  const bool upwards = dest.pixels == source.pixels && to.y > from.y;
  for (std::int64_t i = 0; i < to.height; ++i) {
    const std::int64_t row = upwards ? to.height - 1 - i : i;
    std::memmove(dest.pixels + (to.y + row) * dest.stride + to.x,
                 source.pixels + (from.y + row) * source.stride + from.x, bytes);
  }
}

}  // namespace
}  // namespace gfx

using namespace gfx;

// Only SRCCOPY. Pixels whose source or destination lies outside its surface
// are skipped; the rest are copied. An empty or negative size copies nothing.
BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource,
                   int ySource, DWORD rop) {
  const DcObject* to = LookUpDc(dest);
  const DcObject* from = LookUpDc(source);
  if (to == nullptr || from == nullptr || rop != SRCCOPY) return FALSE;
  if (width <= 0 || height <= 0) return TRUE;
  Area toArea{x, y, width, height};
  Area fromArea{xSource, ySource, width, height};
  ClipPair(toArea, fromArea, to->target, from->target);
  if (toArea.width > 0 && toArea.height > 0) {
    CopyRows(to->target, toArea, from->target, fromArea);
  }
  return TRUE;
}
