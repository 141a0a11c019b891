// SPDX-License-Identifier: MIT
// The span generator of polygon regions: the pixels of a row are the runs
// between the polygon's edge crossings at that row, chosen by the fill rule.
// No per-pixel tests.
//
// Pixel rule: an integer coordinate names a pixel, and pixel (x, y) belongs
// to the polygon when its own point (x, y) is inside, a point exactly on a
// left or top edge counting as inside and on a right or bottom edge as
// outside. That is the grid on which the vertices, LineTo and SetPixel lie,
// so a fill meets an outline drawn through the same points with no gap, and
// two polygons that share an edge tile with no gap and no overlap. An edge
// from y0 to y1 crosses rows min(y0, y1) .. max(y0, y1) - 1 (a row through
// its top vertex, none through its bottom one); horizontal edges cross none.
//
// The edges are kept as chains (see Chain in gfx/objects.h): a row crosses
// each chain once, so a row's crossings are one per chain that spans it.
// Dense outlines (thousands of vertices a pixel or less apart) give a few
// long chains of edges one row high, whose columns are worked out once, when
// the region is made, without a division; each row then reads one column
// per chain.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "gfx/objects.h"

namespace gfx {

// A chain that the current row crosses.
struct ActiveChain {
  int x;  // first column at or right of the chain's crossing of the row
  int winding;
  int bottom;  // the chain's end row
  bool byColumn;
  // By column: the index of the column of the row to come. By edge: the
  // index of the edge that crosses the row, or of one above it in the chain.
  std::size_t next;
};

// Working storage kept between rows (and calls), so rows allocate nothing.
struct SpanScratch {
  // One place for each chain of the region (a row crosses each at most
  // once); the ones in use are ordered by x once a row's crossings are in.
  std::vector<ActiveChain> active;
};

// Fills region.edges, region.columns and region.chains (sorted by top) from
// the closed polygon points[0..count-1]. Fewer than 3 points give no chains.
void BuildChains(const POINT* points, int count, RegionObject& region);

// The first column at or right of the edge's crossing of row y. Requires
// edge.top <= y < edge.bottom. Works for any edge.
int CrossingColumn(const Edge& edge, int y);

// CrossingColumn for an edge one row high: its one row is its top row,
// which it crosses at its top vertex, an integer column.
inline int OneRowColumn(const Edge& edge) {
  return edge.xTop;
}

// CrossingColumn, by the short way where it applies. (top + 1 cannot
// overflow: top < bottom.)
inline int EdgeColumn(const Edge& edge, int y) {
  return edge.top + 1 == edge.bottom ? OneRowColumn(edge) : CrossingColumn(edge, y);
}

// The chain as it enters the rows at row y (chain.top <= y < chain.bottom),
// its x not yet set.
ActiveChain EnterChain(const RegionObject& region, const Chain& chain, int y);

// Moves a chain by edge on to row y, by at most one edge (each edge starts
// where the one before it ends), and returns its column there. Out of line,
// so that the loop over a row's chains stays small.
int NextEdgeColumn(const Edge* edges, ActiveChain& chain, int y);

// Drops the chains of active[0..count) that end at or above row y, keeping
// the others in order; returns how many are left and sets `leave` to the
// first row at which one of them ends (INT_MAX if none is left).
std::size_t DropEndedChains(ActiveChain* active, std::size_t count, int y, int& leave);

// Orders a row's crossings by column. A row holds few, and their order
// changes little from one row to the next: insertion sort, unless there are
// many.
inline void SortByColumn(ActiveChain* active, std::size_t count) {
  if (count > 16) {
    std::sort(active, active + count,
              [](const ActiveChain& l, const ActiveChain& r) { return l.x < r.x; });
    return;
  }
  for (std::size_t i = 1; i < count; ++i) {
    if (active[i - 1].x <= active[i].x) continue;
    const ActiveChain a = active[i];
    std::size_t j = i;
    for (; j > 0 && active[j - 1].x > a.x; --j) active[j] = active[j - 1];
    active[j] = a;
  }
}

// Calls emit(y, left, right) for every run of columns [left, right) of rows
// first..end-1 that the region's fill rule (WINDING or ALTERNATE) puts
// inside. The one span generator: FillRgn and PtInRegion both use it.
template <typename Emit>
void ForEachSpan(const RegionObject& region, int first, int end, SpanScratch& scratch,
                 Emit&& emit) {
  // Both rules look at the winding number: ALTERNATE at its lowest bit,
  // WINDING at all of it.
  const int insideMask = region.fillMode == ALTERNATE ? 1 : -1;
  const Edge* const edges = region.edges.data();
  const int* const columns = region.columns.data();
  const Chain* chain = region.chains.data();
  const Chain* const chainsEnd = chain + region.chains.size();
  ActiveChain* const active = scratch.active.data();
  std::size_t count = 0;  // chains crossing the row: active[0..count)
  int enter = chain != chainsEnd ? chain->top : INT_MAX;  // the next chain's top
  int leave = INT_MAX;  // the first row at which an active chain ends
  for (int y = first; y < end; ++y) {
    if (y >= leave) count = DropEndedChains(active, count, y, leave);
    if (y >= enter) {
      for (; chain != chainsEnd && chain->top <= y; ++chain) {
        if (chain->bottom <= y) continue;
        active[count++] = EnterChain(region, *chain, y);
        leave = std::min(leave, chain->bottom);
      }
      enter = chain != chainsEnd ? chain->top : INT_MAX;
    }
    // The windings of a row's crossings add up to 0 (the outline is
    // closed), so a row crossed twice is inside between the two crossings,
    // whatever the rule. Up to the next row where a chain starts or ends,
    // the same two cross every row; when both keep columns (a dense
    // outline's two sides) the rows' spans are read straight off them.
    if (count == 2 && active[0].byColumn && active[1].byColumn) {
      const int stop = std::min({end, enter, leave});
      const int* const column0 = columns + active[0].next;
      const int* const column1 = columns + active[1].next;
      const auto rows = static_cast<std::size_t>(std::int64_t{stop} - y);
      for (std::size_t k = 0; k < rows; ++k) {
        const int left = std::min(column0[k], column1[k]);
        const int right = std::max(column0[k], column1[k]);
        if (left < right) emit(static_cast<int>(y + static_cast<std::int64_t>(k)), left, right);
      }
      active[0].next += rows;
      active[1].next += rows;
      y = stop - 1;
      continue;
    }
    // Each chain moves on to this row.
    for (std::size_t i = 0; i < count; ++i) {
      ActiveChain& a = active[i];
      a.x = a.byColumn ? columns[a.next++] : NextEdgeColumn(edges, a, y);
    }
    if (count == 2) {
      const int left = std::min(active[0].x, active[1].x);
      const int right = std::max(active[0].x, active[1].x);
      if (left < right) emit(y, left, right);
      continue;
    }
    SortByColumn(active, count);
    int winding = 0;
    int start = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const ActiveChain& c = active[i];
      const bool wasInside = (winding & insideMask) != 0;
      winding += c.winding;
      const bool isInside = (winding & insideMask) != 0;
      if (!wasInside && isInside) start = c.x;
      if (wasInside && !isInside && start < c.x) emit(y, start, c.x);
    }
  }
}

}  // namespace gfx
