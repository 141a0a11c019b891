// SPDX-License-Identifier: MIT
// Polygon regions: CreatePolygonRgn, FillRgn, PtInRegion.
#include <cstdint>
#include <new>

#include "gfx/clip.h"
#include "gfx/damage.h"
#include "gfx/fill.h"
#include "gfx/polygon_spans.h"

namespace gfx {
namespace {

// Regions keep their chains (with their edges or columns), not their pixels:
// a polygon may span the whole coordinate range, and only the rows that are
// asked for are generated.
struct PolygonRegion : RegionObject {
  SpanScratch scratch;
};

PolygonRegion* LookUpPolygon(HRGN region) {
  return static_cast<PolygonRegion*>(LookUpRegion(region));
}

// Adds to the damage the clip's rows of the columns [left, right) that the
// region's spans can reach: the x extent of the kept edges, one more on the
// right for a crossing rounded up, and of the kept columns, which are the
// spans' ends themselves.
void AddRegionDamage(DcObject& context, const RegionObject& region, const Box& clip) {
  if (!context.surfaceContext || region.chains.empty()) return;
  std::int64_t left = INT64_MAX, right = INT64_MIN;
  for (const Edge& e : region.edges) {
    left = std::min<std::int64_t>({left, e.xTop, e.xBottom});
    right = std::max<std::int64_t>({right, std::int64_t{e.xTop} + 1, std::int64_t{e.xBottom} + 1});
  }
  for (int x : region.columns) {
    left = std::min<std::int64_t>(left, x);
    right = std::max<std::int64_t>(right, x);
  }
  AddDamage(context, left, clip.top, right, clip.bottom);
}

}  // namespace
}  // namespace gfx

using namespace gfx;

// Fewer than three points, or points that enclose nothing (all collinear or
// all equal), give a valid empty region. A null array or a bad fill mode
// fails.
HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if ((points == nullptr && count != 0) || count < 0) return nullptr;
  if (fillMode != WINDING && fillMode != ALTERNATE) return nullptr;
  auto* region = new (std::nothrow) PolygonRegion;
  if (region == nullptr) return nullptr;
  region->kind = Kind::Region;
  region->fillMode = fillMode;
  BuildChains(points, count, *region);
  if (!region->chains.empty()) {
    region->top = region->bottom = region->chains.front().top;
    for (const Chain& c : region->chains) region->bottom = std::max(region->bottom, c.bottom);
  }
  // A row crosses each chain at most once: room for them all, made here so
  // that filling and hit testing allocate nothing.
  region->scratch.active.resize(region->chains.size());
  return static_cast<HRGN>(AddObject(region));
}

BOOL WINAPI FillRgn(HDC dc, HRGN handle, HBRUSH brush) {
  DcObject* context = LookUpDc(dc);
  PolygonRegion* region = LookUpPolygon(handle);
  const BrushObject* fill = LookUpBrush(brush);
  if (context == nullptr || region == nullptr || fill == nullptr) return FALSE;
  if (!fill->visible) return TRUE;
  const Surface& s = context->target;
  // A region keeps its rows but not its columns, which only a walk over
  // all its edges and columns finds (done for a surface context's damage):
  // its box spans every column, and each span is cut to the clip's.
  const Box clip = ClipToSurface({INT64_MIN, region->top, INT64_MAX, region->bottom}, s);
  if (clip.Empty()) return TRUE;
  AddRegionDamage(*context, *region, clip);
  // A memory context's record takes each span as it is filled.
  FrameRecord* record = context->surfaceContext ? nullptr : &context->record;
  const std::uint32_t pixel = fill->pixel;
  ForEachSpan(*region, static_cast<int>(clip.top), static_cast<int>(clip.bottom), region->scratch,
              [&](int y, std::int64_t left, std::int64_t right) {
                left = std::max(left, clip.left);
                right = std::min(right, clip.right);
                if (left >= right) return;
                FillPixels(s.pixels + std::int64_t{y} * s.stride + left, right - left, pixel);
                if (record != nullptr) record->WroteRow(y, left, right);
              });
  return TRUE;
}

BOOL WINAPI PtInRegion(HRGN handle, int x, int y) {
  PolygonRegion* region = LookUpPolygon(handle);
  if (region == nullptr || y < region->top || y >= region->bottom) return FALSE;
  bool inside = false;
  ForEachSpan(*region, y, y + 1, region->scratch,
              [&](int, int left, int right) { inside = inside || (left <= x && x < right); });
  return inside ? TRUE : FALSE;
}
