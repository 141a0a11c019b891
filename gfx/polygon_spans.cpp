// The span generator of polygon regions.
#include "gfx/polygon_spans.h"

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

void AddEdge(std::vector<Edge>& edges, const POINT& a, const POINT& b) {
  if (a.y < b.y) edges.push_back({a.y, b.y, a.x, b.x, 1});
  if (a.y > b.y) edges.push_back({b.y, a.y, b.x, a.x, -1});
}

// Orders edges by top row. When the rows span little more than the edges
// (dense outlines: a few edges per row), a counting pass per row replaces the
// comparison sort; otherwise std::sort.
void SortByTop(std::vector<Edge>& edges) {
  if (edges.size() < 2) return;
  int low = edges.front().top, high = low;
  for (const Edge& e : edges) {
    low = std::min(low, e.top);
    high = std::max(high, e.top);
  }
  const std::int64_t rows = std::int64_t{high} - low + 1;
  if (rows > 2 * static_cast<std::int64_t>(edges.size()) + 64) {
    std::sort(edges.begin(), edges.end(),
              [](const Edge& l, const Edge& r) { return l.top < r.top; });
    return;
  }
  std::vector<std::uint32_t> start(static_cast<std::size_t>(rows) + 1, 0);
  for (const Edge& e : edges) ++start[static_cast<std::size_t>(e.top - low) + 1];
  for (std::size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
  std::vector<Edge> sorted(edges.size());
  for (const Edge& e : edges) sorted[start[static_cast<std::size_t>(e.top - low)]++] = e;
  edges.swap(sorted);
}

}  // namespace

std::vector<Edge> PolygonEdges(const POINT* points, int count) {
  std::vector<Edge> edges;
  if (points == nullptr || count < 3) return edges;
  // No reserve for `count` edges: dense outlines repeat points and run flat,
  // and keep only a small fraction of them.
  for (int i = 0; i + 1 < count; ++i) {
    if (points[i].y != points[i + 1].y) AddEdge(edges, points[i], points[i + 1]);
  }
  AddEdge(edges, points[count - 1], points[0]);
  // The order of edges that start on the same row does not matter: each
  // row's crossings are sorted by column.
  SortByTop(edges);
  return edges;
}

// Column = xTop + ceil(t * dx - 1/2) with t = (y + 1/2 - top) / dy, worked
// in integers: xTop + ceil(((2 (y - top) + 1) dx - dy) / (2 dy)).
int CrossingColumn(const Edge& edge, int y) {
  const std::int64_t dx = std::int64_t{edge.xBottom} - edge.xTop;
  const std::int64_t dy = std::int64_t{edge.bottom} - edge.top;
  const std::int64_t rows = 2 * (std::int64_t{y} - edge.top) + 1;
  std::int64_t step;
  if (dy < kNarrowLimit && dx < kNarrowLimit && dx > -kNarrowLimit) {
    step = CeilDiv(rows * dx - dy, 2 * dy);
  } else {
    // Warning: rows * dx can need 66 bits for extreme coordinates.
    step = static_cast<std::int64_t>(CeilDiv<Wide>(Wide{rows} * dx - dy, Wide{2} * dy));
  }
  // The crossing lies between the edge's end columns, so it fits an int.
  return static_cast<int>(edge.xTop + step);
}

void CollectCrossings(const std::vector<Edge>& edges, int y, std::size_t& next,
                      SpanScratch& scratch) {
  auto& active = scratch.active;
  active.erase(std::remove_if(active.begin(), active.end(),
                              [&](std::uint32_t i) { return edges[i].bottom <= y; }),
               active.end());
  for (; next < edges.size() && edges[next].top <= y; ++next) {
    if (edges[next].bottom > y) active.push_back(static_cast<std::uint32_t>(next));
  }
  auto& crossings = scratch.crossings;
  crossings.clear();
  for (std::uint32_t i : active)
    crossings.push_back({CrossingColumn(edges[i], y), edges[i].winding});
  std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
}

}  // namespace gfx
