// The span generator of polygon regions: the pixels of a row are the runs
// between the polygon's edge crossings at that row's pixel centre, chosen by
// the fill rule. No per-pixel tests.
//
// Pixel rule (the platform leaves it open): pixel (x, y) belongs to the
// polygon when its centre (x + 0.5, y + 0.5) is inside, a centre exactly on
// a left or top edge counting as inside and on a right or bottom edge as
// outside. So two polygons that share an edge tile with no gap and no
// overlap, and an integer vertex edge from y0 to y1 crosses the centre rows
// min(y0, y1) .. max(y0, y1) - 1; horizontal edges cross none.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/objects.h"

namespace gfx {

struct Crossing {
  int x;  // first column at or right of the edge's crossing
  int winding;
};

// Working storage kept between rows (and calls), so rows allocate nothing.
struct SpanScratch {
  std::vector<std::uint32_t> active;  // indices of edges that cross the row
  std::vector<Crossing> crossings;
};

// The non-horizontal edges of the closed polygon points[0..count-1], sorted
// by top row. Fewer than 3 points give no edges.
std::vector<Edge> PolygonEdges(const POINT* points, int count);

// The first column whose centre is at or right of the edge at row y's
// centre. Requires edge.top <= y < edge.bottom.
int CrossingColumn(const Edge& edge, int y);

// Collects the crossings of row y, sorted by column, into scratch.crossings;
// `next` is the first edge not yet taken into scratch.active. Rows must be
// visited in increasing order.
void CollectCrossings(const std::vector<Edge>& edges, int y, std::size_t& next,
                      SpanScratch& scratch);

// Calls emit(y, left, right) for every run of columns [left, right) of rows
// first..end-1 that the fill rule (WINDING or ALTERNATE) puts inside.
template <typename Emit>
void ForEachSpan(const std::vector<Edge>& edges, int fillMode, int first, int end,
                 SpanScratch& scratch, Emit&& emit) {
  scratch.active.clear();
  std::size_t next = 0;
  for (int y = first; y < end; ++y) {
    CollectCrossings(edges, y, next, scratch);
    int winding = 0;
    int start = 0;
    for (const Crossing& c : scratch.crossings) {
      const bool wasInside = fillMode == ALTERNATE ? (winding & 1) != 0 : winding != 0;
      winding += c.winding;
      const bool isInside = fillMode == ALTERNATE ? (winding & 1) != 0 : winding != 0;
      if (!wasInside && isInside) start = c.x;
      if (wasInside && !isInside && start < c.x) emit(y, start, c.x);
    }
  }
}

}  // namespace gfx
