// SPDX-License-Identifier: MIT
// The ellipse walker and Ellipse.
#include "gfx/ellipse_walker.h"

#include <climits>

#include "gfx/damage.h"
#include "gfx/fill.h"

namespace gfx {

bool MakeEllipseBox(int left, int top, int right, int bottom, EllipseBox& box) {
  if (right <= left || bottom <= top) return false;
  box = {left, top, std::int64_t{right} - left, std::int64_t{bottom} - top};
  return true;
}

namespace {

struct KeptShape {
  std::int64_t width = 0, height = 0;  // 0: not yet used
  HalfRuns runs;
};
constexpr int kKeptShapes = 8;
// Constant-initialised like everything in the drawing layer, and like all of
// it for one thread (see gfx/objects.h).
constinit KeptShape keptShapes[kKeptShapes] = {};
constinit int nextKept = 0;

}  // namespace

const HalfRuns* RunsOf(const EllipseBox& box) {
  const std::int64_t half = (box.height + 1) / 2;
  if (half > HalfRuns::kMaxRows || box.width > INT32_MAX) return nullptr;
  for (const KeptShape& kept : keptShapes) {
    if (kept.width == box.width && kept.height == box.height) return &kept.runs;
  }
  KeptShape& kept = keptShapes[nextKept];
  nextKept = (nextKept + 1) % kKeptShapes;
  // The rows of the box at the origin, wholly visible, as the walk gives
  // them: x0 is the row's first column, inside0 its inside's (x1 when it
  // has none).
  WalkEllipseRows({0, 0, box.width, box.height}, 0, box.height, 0, half,
                  [&kept](std::int64_t y, std::int64_t, std::int64_t x0, std::int64_t inside0,
                          std::int64_t, std::int64_t x1) {
                    kept.runs.first[y] = static_cast<std::int32_t>(x0);
                    kept.runs.inner[y] = inside0 == x1 ? -1 : static_cast<std::int32_t>(inside0);
                  });
  kept.width = box.width;
  kept.height = box.height;
  return &kept.runs;
}

}  // namespace gfx

using namespace gfx;

BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom) {
  DcObject* context = LookUpDc(dc);
  if (context == nullptr) return FALSE;
  const PenObject* pen = LookUpPen(context->pen);
  const BrushObject* brush = LookUpBrush(context->brush);
  EllipseBox box;
  if (!MakeEllipseBox(left, top, right, bottom, box)) return TRUE;
  if (!pen->visible && !brush->visible) return TRUE;
  const Box clip = ClipToSurface({left, top, right, bottom}, context->target);
  if (clip.Empty()) return TRUE;
  AddDamage(*context, clip);
  // Everything the rows need, by value: pixel stores cannot change it.
  std::uint32_t* const pixels = context->target.pixels;
  const std::int64_t stride = context->target.stride;
  const bool penVisible = pen->visible;
  const bool brushVisible = brush->visible;
  const std::uint32_t penPixel = pen->pixel;
  const std::uint32_t brushPixel = brush->pixel;
  auto drawRow = [=](std::uint32_t* line, std::int64_t a, std::int64_t b, std::int64_t c,
                     std::int64_t d) {
    if (penVisible) {
      FillPixels(line + a, b - a, penPixel);
      FillPixels(line + c, d - c, penPixel);
    }
    if (brushVisible) FillPixels(line + b, c - b, brushPixel);
  };
  // Runs are cut to the clip's columns here, once for both rows of a pair,
  // unless the box lies within them; the walker cuts the rows.
  if (clip.left == box.left && clip.right == box.left + box.width) {
    WalkEllipse(box, clip,
                [=](std::int64_t y, std::int64_t y2, std::int64_t x0, std::int64_t inside0,
                    std::int64_t inside1, std::int64_t x1) {
                  drawRow(pixels + y * stride, x0, inside0, inside1, x1);
                  if (y2 >= 0) drawRow(pixels + y2 * stride, x0, inside0, inside1, x1);
                });
    return TRUE;
  }
  auto clamp = [clip](std::int64_t x) { return std::clamp(x, clip.left, clip.right); };
  WalkEllipse(box, clip,
              [=](std::int64_t y, std::int64_t y2, std::int64_t x0, std::int64_t inside0,
                  std::int64_t inside1, std::int64_t x1) {
                const std::int64_t a = clamp(x0), b = clamp(inside0), c = clamp(inside1),
                                   d = clamp(x1);
                drawRow(pixels + y * stride, a, b, c, d);
                if (y2 >= 0) drawRow(pixels + y2 * stride, a, b, c, d);
              });
  return TRUE;
}
