// SPDX-License-Identifier: MIT
// The span generator of polygon regions.
#include "gfx/polygon_spans.h"

#include <cstdint>

namespace gfx {
namespace {

__extension__ typedef __int128 Wide;

// ceil(n / d) for d > 0.
template <typename T>
T CeilDiv(T n, T d) {
  const T q = n / d;
  return (n % d != 0 && n > 0) ? q + 1 : q;
}

constexpr std::int64_t kNarrowLimit = std::int64_t{1} << 30;

// Gathers the edges of an outline, walked in order, into chains. A run of
// edges that all go the same way starts as a chain by column; an edge too
// tall for one ends it and starts a chain by edge that takes the rest of the
// run (consecutive chains of a run share no row). An upward chain is walked
// from its bottom: its columns or edges are turned round when it is closed.
//
// While gathering, region.columns and region.edges are sized to their
// capacity and only the first columnCount_ and edgeCount_ entries are used,
// so that adding one is a store; Finish trims them.
class ChainBuilder {
 public:
  ChainBuilder(RegionObject& region, std::size_t guess) : region_(region), guess_(guess) {}

  // The edge from a to b; a.y != b.y.
  [[gnu::noinline]] void Add(const POINT& a, const POINT& b) {
    const bool down = a.y < b.y;
    const int winding = down ? 1 : -1;
    // The edge's height, exact for any two ints.
    const std::uint32_t rows =
        down ? static_cast<std::uint32_t>(b.y) - static_cast<std::uint32_t>(a.y)
             : static_cast<std::uint32_t>(a.y) - static_cast<std::uint32_t>(b.y);
    const bool tall = rows > kColumnRows;
    if (winding != winding_ || (tall && byColumn_)) Start(winding, !tall, a.y);
    const Edge edge = down ? Edge{a.y, b.y, a.x, b.x} : Edge{b.y, a.y, b.x, a.x};
    if (!byColumn_) {
      if (edgeCount_ == region_.edges.size()) Grow(region_.edges);
      region_.edges[edgeCount_++] = edge;
    } else {
      // Its columns in walking order; counted by rows, as y - 1 may not
      // exist below the top.
      for (std::uint32_t k = 0; k < rows; ++k) {
        const int y = down ? edge.top + static_cast<int>(k) : edge.bottom - 1 - static_cast<int>(k);
        AddColumn(EdgeColumn(edge, y));
      }
    }
  }

  // The usual edges of a dense outline, taken the short way: from p, the
  // last point taken (every edge up to it is added), on while each edge is
  // one row high and goes the way of the chain by column being gathered,
  // writing its column and testing nothing else. Returns the point q that
  // ends the first edge it does not take (the edge q[-1] to q, for Add), or
  // end. Small and out of line, so that the compiler keeps it all in
  // registers.
  [[gnu::noinline]] const POINT* AddOneRowEdges(const POINT* p, const POINT* end);

  // Closes the last chain and trims the storage to what is used.
  void Finish() {
    Close();
    Trim(region_.columns, columnCount_);
    Trim(region_.edges, edgeCount_);
  }

 private:
  // Edges at most this many rows high go into chains by column, which then
  // take no more room than their edges would (four ints each).
  static constexpr std::uint32_t kColumnRows = 4;

  // Ends the chain being gathered, if any, and starts one at row `start`.
  [[gnu::noinline]] void Start(int winding, bool byColumn, int start) {
    Close();
    winding_ = winding;
    byColumn_ = byColumn;
    start_ = start;
    first_ = byColumn ? columnCount_ : edgeCount_;
  }

  void Close();

  void AddColumn(int column) {
    if (columnCount_ == region_.columns.size()) Grow(region_.columns);
    region_.columns[columnCount_++] = column;
  }

  // Makes room for more: at first as much as a dense outline of this many
  // points needs, then twice what there is.
  template <typename T>
  [[gnu::noinline]] void Grow(std::vector<T>& v) {
    v.resize(std::max(guess_, 2 * v.size()));
  }

  // Gives back the room a guess far too large left unused.
  template <typename T>
  static void Trim(std::vector<T>& v, std::size_t used) {
    v.resize(used);
    if (v.capacity() > 2 * used + 64) v.shrink_to_fit();
  }

  RegionObject& region_;
  const std::size_t guess_;
  std::size_t columnCount_ = 0;
  std::size_t edgeCount_ = 0;
  // The chain being gathered: its winding (0 before the first edge), how it
  // keeps its crossings, the row it starts at in walking order (its top if
  // it goes down, else its bottom) and where its columns or edges start.
  int winding_ = 0;
  bool byColumn_ = false;
  int start_ = 0;
  std::size_t first_ = 0;
};

void ChainBuilder::Close() {
  if (winding_ == 0) return;
  Chain chain;
  chain.winding = winding_;
  chain.byColumn = byColumn_;
  chain.first = first_;
  if (byColumn_) {
    const auto begin = region_.columns.begin();
    if (winding_ < 0) {
      std::reverse(begin + static_cast<std::ptrdiff_t>(first_),
                   begin + static_cast<std::ptrdiff_t>(columnCount_));
    }
    const auto rows = static_cast<std::int64_t>(columnCount_ - first_);
    chain.top = static_cast<int>(winding_ > 0 ? start_ : start_ - rows);
    chain.bottom = static_cast<int>(chain.top + rows);
    chain.last = columnCount_;
  } else {
    const auto begin = region_.edges.begin();
    const auto chainEdges = begin + static_cast<std::ptrdiff_t>(first_);
    const auto end = begin + static_cast<std::ptrdiff_t>(edgeCount_);
    if (winding_ < 0) std::reverse(chainEdges, end);
    chain.top = chainEdges->top;
    chain.bottom = end[-1].bottom;
    chain.last = edgeCount_;
  }
  region_.chains.push_back(chain);
  winding_ = 0;
}

// The first point of [from, end) that is not on row y, or end. Most points
// of a dense outline are on the row of the one before them: this loop is
// where building a region spends its time, so it checks sixteen points a
// step with no end test between them.
[[gnu::always_inline]] inline const POINT* NextOffRow(const POINT* from, const POINT* end, int y) {
  while (end - from >= 16) {
#pragma GCC unroll 16
    for (int k = 0; k < 16; ++k) {
      if (from[k].y != y) return from + k;
    }
    from += 16;
  }
  while (from != end && from->y == y) ++from;
  return from;
}

const POINT* ChainBuilder::AddOneRowEdges(const POINT* p, const POINT* end) {
  int* const columns = region_.columns.data();
  int* next = columns + columnCount_;
  int* const limit = columns + region_.columns.size();
  // 0 when no chain by column is being gathered: no edge goes that way.
  const std::int64_t winding = byColumn_ ? winding_ : 0;
  // An edge one row high crosses its row at its top vertex: the point
  // before q on a downward chain, q itself on an upward one.
  const std::ptrdiff_t top = winding > 0 ? -1 : 0;
  int y = p->y;
  for (;;) {
    const POINT* q = NextOffRow(p + 1, end, y);
    if (q == end || std::int64_t{q->y} - y != winding || next == limit) {
      columnCount_ = static_cast<std::size_t>(next - columns);
      return q;
    }
    *next++ = q[top].x;
    p = q;
    y = q->y;
  }
}

}  // namespace

void BuildChains(const POINT* points, int count, RegionObject& region) {
  region.edges.clear();
  region.columns.clear();
  region.chains.clear();
  if (points == nullptr || count < 3) return;
  // A dense outline changes row once in some tens of points.
  ChainBuilder builder(region, static_cast<std::size_t>(count) / 16 + 16);
  region.chains.reserve(4);
  const POINT* end = points + count;
  for (const POINT* p = points;;) {
    const POINT* q = builder.AddOneRowEdges(p, end);
    if (q == end) break;
    builder.Add(q[-1], *q);
    p = q;
  }
  // The closing edge, from the last point back to the first.
  if (end[-1].y != points[0].y) builder.Add(end[-1], points[0]);
  builder.Finish();
  // Chains that start on the same row may come in any order: each row's
  // crossings are sorted by column.
  std::sort(region.chains.begin(), region.chains.end(),
            [](const Chain& l, const Chain& r) { return l.top < r.top; });
}

// Column = xTop + ceil((y - top) dx / dy), the first integer at or right of
// the edge's x at row y.
int CrossingColumn(const Edge& edge, int y) {
  const std::int64_t dx = std::int64_t{edge.xBottom} - edge.xTop;
  const std::int64_t dy = std::int64_t{edge.bottom} - edge.top;
  const std::int64_t rows = std::int64_t{y} - edge.top;
  std::int64_t step;
  if (dy < kNarrowLimit && dx < kNarrowLimit && dx > -kNarrowLimit) {
    step = CeilDiv(rows * dx, dy);
  } else {
    // Warning: rows * dx can need 65 bits for extreme coordinates.
    step = static_cast<std::int64_t>(CeilDiv<Wide>(Wide{rows} * dx, Wide{dy}));
  }
  // The crossing lies between the edge's end columns, so it fits an int.
  return static_cast<int>(edge.xTop + step);
}

ActiveChain EnterChain(const RegionObject& region, const Chain& chain, int y) {
  ActiveChain a{0, chain.winding, chain.bottom, chain.byColumn, chain.first};
  if (y == chain.top) return a;
  if (chain.byColumn) {
    a.next += static_cast<std::size_t>(std::int64_t{y} - chain.top);
    return a;
  }
  // The edges' bottoms increase along the chain.
  const auto begin = region.edges.begin();
  const auto edge = std::partition_point(begin + static_cast<std::ptrdiff_t>(chain.first),
                                         begin + static_cast<std::ptrdiff_t>(chain.last),
                                         [y](const Edge& e) { return e.bottom <= y; });
  a.next = static_cast<std::size_t>(edge - begin);
  return a;
}

int NextEdgeColumn(const Edge* edges, ActiveChain& chain, int y) {
  while (edges[chain.next].bottom <= y) ++chain.next;
  return EdgeColumn(edges[chain.next], y);
}

std::size_t DropEndedChains(ActiveChain* active, std::size_t count, int y, int& leave) {
  std::size_t kept = 0;
  leave = INT_MAX;
  for (std::size_t i = 0; i < count; ++i) {
    if (active[i].bottom <= y) continue;
    leave = std::min(leave, active[i].bottom);
    active[kept++] = active[i];
  }
  return kept;
}

}  // namespace gfx
