// LineTo.
#include "gfx/clip.h"

namespace gfx {
namespace {

__extension__ typedef __int128 Wide;

// A line seen along its major axis: `major` steps by `majorStep` (±1) for
// `length` pixels while `minor` follows the exact line.
struct MajorWalk {
  std::int64_t major, minor;  // the first pixel
  std::int64_t majorStep;
  std::int64_t length;     // |change along the major axis|
  std::int64_t minorRise;  // signed change along the minor axis, |minorRise| <= length
};

// Steps i whose major coordinate lies in [0, extent).
RowRange VisibleSteps(const MajorWalk& w, std::int64_t extent) {
  if (w.majorStep > 0)
    return {std::max<std::int64_t>(0, -w.major), std::min(w.length, extent - w.major)};
  return {std::max<std::int64_t>(0, w.major - extent + 1), std::min(w.length, w.major + 1)};
}

// Pixel i sits at minor + round(minorRise * i / length), an exact half
// rounding down (towards the smaller coordinate): minor + ceil((2 rise i -
// length) / (2 length)). Kept as a quotient and a remainder in
// (-2 length, 0], stepped per pixel.
template <typename Plot>
void Walk(const MajorWalk& w, std::int64_t majorExtent, Plot&& plot) {
  const RowRange steps = VisibleSteps(w, majorExtent);
  if (steps.first >= steps.end) return;
  const std::int64_t twiceLength = 2 * w.length;
  // Warning: rise * first can need 65 bits for extreme coordinates.
  const Wide numerator = Wide{2} * w.minorRise * steps.first - w.length;
  Wide quotient = numerator / twiceLength;
  if (numerator % twiceLength != 0 && numerator > 0) ++quotient;
  auto offset = static_cast<std::int64_t>(quotient);
  auto remainder = static_cast<std::int64_t>(numerator - quotient * twiceLength);
  for (std::int64_t i = steps.first; i < steps.end; ++i) {
    plot(w.major + i * w.majorStep, w.minor + offset);
    remainder += 2 * w.minorRise;
    if (remainder > 0) {
      ++offset;
      remainder -= twiceLength;
    } else if (remainder <= -twiceLength) {
      --offset;
      remainder += twiceLength;
    }
  }
}

// Draws from (x0, y0) up to but not including (x1, y1): one pixel per
// column when the line is wider than tall, else one per row.
void DrawLine(const Surface& s, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
              std::uint32_t pixel) {
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  const std::int64_t ax = dx < 0 ? -dx : dx;
  const std::int64_t ay = dy < 0 ? -dy : dy;
  if (ax == 0 && ay == 0) return;
  if (ax >= ay) {
    Walk({x0, y0, dx < 0 ? -1 : 1, ax, dy}, s.width,
         [&](std::int64_t x, std::int64_t y) { PlotPixel(s, x, y, pixel); });
  } else {
    Walk({y0, x0, dy < 0 ? -1 : 1, ay, dx}, s.height,
         [&](std::int64_t y, std::int64_t x) { PlotPixel(s, x, y, pixel); });
  }
}

}  // namespace
}  // namespace gfx

using namespace gfx;

BOOL WINAPI LineTo(HDC dc, int x, int y) {
  DcObject* context = LookUpDc(dc);
  if (context == nullptr) return FALSE;
  const PenObject* pen = LookUpPen(context->pen);
  if (pen->visible) {
    const POINT from = context->position;
    AddDamage(*context, std::min(from.x, x), std::min(from.y, y),
              std::int64_t{std::max(from.x, x)} + 1, std::int64_t{std::max(from.y, y)} + 1);
    DrawLine(context->target, context->position.x, context->position.y, x, y, pen->pixel);
  }
  context->position = {x, y};
  return TRUE;
}
