// Polygon regions: CreatePolygonRgn, FillRgn, PtInRegion.
#include <new>

#include "gfx/clip.h"
#include "gfx/polygon_spans.h"

namespace gfx {
namespace {

// Regions keep their edges, not their pixels: a polygon may span the whole
// coordinate range, and only the rows that are asked for are generated.
struct PolygonRegion : RegionObject {
  SpanScratch scratch;
};

PolygonRegion* LookUpPolygon(HRGN region) {
  return static_cast<PolygonRegion*>(LookUpRegion(region));
}

// Columns [left, right) that the region's spans can reach: the edges' x
// extent, one more on the right for a crossing rounded up.
void AddRegionDamage(DcObject& context, const RegionObject& region, RowRange rows) {
  if (!context.surfaceContext || region.edges.empty()) return;
  std::int64_t left = region.edges.front().xTop, right = left;
  for (const Edge& e : region.edges) {
    left = std::min<std::int64_t>({left, e.xTop, e.xBottom});
    right = std::max<std::int64_t>({right, e.xTop, e.xBottom});
  }
  AddDamage(context, left, rows.first, right + 1, rows.end);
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
  region->edges = PolygonEdges(points, count);
  if (!region->edges.empty()) {
    region->top = region->bottom = region->edges.front().top;
    for (const Edge& e : region->edges) region->bottom = std::max(region->bottom, e.bottom);
  }
  return static_cast<HRGN>(AddObject(region));
}

BOOL WINAPI FillRgn(HDC dc, HRGN handle, HBRUSH brush) {
  DcObject* context = LookUpDc(dc);
  PolygonRegion* region = LookUpPolygon(handle);
  const BrushObject* fill = LookUpBrush(brush);
  if (context == nullptr || region == nullptr || fill == nullptr) return FALSE;
  if (!fill->visible) return TRUE;
  const Surface& s = context->target;
  const RowRange rows = ClipRows(s, region->top, region->bottom);
  if (rows.first >= rows.end) return TRUE;
  AddRegionDamage(*context, *region, rows);
  ForEachSpan(region->edges, region->fillMode, static_cast<int>(rows.first),
              static_cast<int>(rows.end), region->scratch,
              [&](int y, int left, int right) { FillSpan(s, y, left, right, fill->pixel); });
  return TRUE;
}

BOOL WINAPI PtInRegion(HRGN handle, int x, int y) {
  PolygonRegion* region = LookUpPolygon(handle);
  if (region == nullptr || y < region->top || y >= region->bottom) return FALSE;
  bool inside = false;
  ForEachSpan(region->edges, region->fillMode, y, y + 1, region->scratch,
              [&](int, int left, int right) { inside = inside || (left <= x && x < right); });
  return inside ? TRUE : FALSE;
}
