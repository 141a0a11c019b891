// SPDX-License-Identifier: MIT
// frelna-probe: draws a table of figures and the program's first frames into
// memory contexts and writes each as a binary PPM file, so that the pixels
// of two implementations of the same drawing calls can be compared:
//
//   frelna-probe OUT_DIR      writes OUT_DIR/figure-NAME.ppm, OUT_DIR/frame-NN.ppm
//
// The same source builds for Windows (run it there or under Wine) and
// against our stand-in; tests/windows/probe/compare.py compares two outputs.
// Each figure is drawn on white, outlines in black and insides in grey, so
// that a difference says which part moved.
#include <cstdio>
#include <string>
#include <vector>

#include "scene/app_state.h"
#include "scene/scene.h"
#include "tests/windows/probe/canvas.h"

namespace {

// Draws a list of named figures, each on a fresh canvas, then a run of scene frames on one shared
// canvas, and writes every picture as soon as it is finished. Figures only builds data; Draw turns
// one entry into drawing calls, with At shifting its points past the margin. Each picture is
// settled before WritePpm reads its pixels. The frames reach their canvas through the global
// appState, and the first failure ends the run.
const COLORREF kPenColor = 0x000000;
// All three channels are equal, so it does not matter that a COLORREF keeps red in its low byte
// while a pixel keeps it in bits 16 to 23.
const COLORREF kBrushColor = 0x808080;
const int kFrames = 40;
// White border on all four sides of the box, so that a stroke straying up to two pixels outside it
// still shows in the picture.
const int kMargin = 2;

bool WritePpm(const std::string& path, const ProbeCanvas& canvas) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", canvas.width, canvas.height);
  std::vector<unsigned char> row(static_cast<size_t>(canvas.width) * 3);
  for (int y = 0; y < canvas.height; y++) {
    // The stride counts pixels, not bytes, and can be larger than the width, so rows are located
    // through it and never by the width.
    const std::uint32_t* line = canvas.pixels + static_cast<size_t>(y) * canvas.stride;
    for (int x = 0; x < canvas.width; x++) {
      // PPM wants red, green, blue: a pixel of 0x123456 is written as the bytes 12 34 56, and its
      // top byte is dropped.
      row[3 * x] = static_cast<unsigned char>(line[x] >> 16);
      row[3 * x + 1] = static_cast<unsigned char>(line[x] >> 8);
      row[3 * x + 2] = static_cast<unsigned char>(line[x]);
    }
    std::fwrite(row.data(), 1, row.size(), file);
  }
  return std::fclose(file) == 0;
}

enum class Kind { Rect, Ellipse, EllipseOutline, EllipseInside, Arc, Polygon, Lines };

// One picture to draw. The name becomes part of the file name, so it has to be unique or a later
// figure overwrites an earlier one. Points are relative to the box's top-left corner, and their
// meaning depends on the kind.
struct Figure {
  std::string name;
  Kind kind;
  int width, height;          // the figure's box
  std::vector<POINT> points;  // polygon vertices, arc rays, or line ends
  // Read only for Kind::Polygon.
  int fillMode = WINDING;
};

// The figures: boxes odd and even, thin 1 x N, large; arcs at several rays;
// polygons and triangles at many slopes, both ways round, both fill modes.
std::vector<Figure> Figures() {
  std::vector<Figure> figures;
  const int rects[][2] = {{1, 1}, {1, 7}, {7, 1}, {4, 5}, {9, 9}};
  for (const auto& r : rects) {
    figures.push_back(
        {"rect-" + std::to_string(r[0]) + "x" + std::to_string(r[1]), Kind::Rect, r[0], r[1], {}});
  }
  const int ellipses[][2] = {{1, 1},     {2, 2},     {3, 3},   {4, 4},   {5, 5},   {6, 6},
                             {7, 7},     {8, 8},     {9, 9},   {10, 10}, {11, 11}, {12, 12},
                             {13, 13},   {20, 20},   {21, 21}, {1, 9},   {9, 1},   {2, 9},
                             {9, 2},     {3, 10},    {16, 5},  {40, 20}, {61, 37}, {100, 60},
                             {140, 140}, {141, 141}, {200, 31}};
  for (const auto& e : ellipses) {
    figures.push_back({"ellipse-" + std::to_string(e[0]) + "x" + std::to_string(e[1]),
                       Kind::Ellipse,
                       e[0],
                       e[1],
                       {}});
  }
  for (int size : {10, 20, 140}) {
    figures.push_back(
        {"ellipse-pen-only-" + std::to_string(size), Kind::EllipseOutline, size, size, {}});
    figures.push_back(
        {"ellipse-brush-only-" + std::to_string(size), Kind::EllipseInside, size, size, {}});
  }
  // Arcs: rays given relative to the box's top-left corner.
  struct ArcCase {
    const char* name;
    int width, height, xs, ys, xe, ye;
  };
  // Arcs run counterclockwise from the first ray to the second, the default direction: in a 40x20
  // box, (40, 10) to (0, 10) passes over the top, and the same rays swapped give the lower half.
  // Equal rays, as in "whole", draw the full ellipse.
  const ArcCase arcs[] = {
      {"mouth", 40, 20, 0, 10, 40, 10},      {"upper-half", 40, 20, 40, 10, 0, 10},
      {"quarter", 30, 30, 30, 15, 15, 0},    {"three-quarters", 30, 30, 15, 0, 30, 15},
      {"diagonal", 31, 31, 31, 0, 0, 31},    {"whole", 24, 16, 24, 8, 24, 8},
      {"tilted-rays", 50, 30, 47, 2, 3, 27}, {"odd-box", 21, 13, 0, 6, 21, 6},
      {"tall", 12, 40, 6, 40, 6, 0},
  };
  for (const ArcCase& a : arcs) {
    figures.push_back(
        {std::string("arc-") + a.name, Kind::Arc, a.width, a.height, {{a.xs, a.ys}, {a.xe, a.ye}}});
  }
  // Polygons, vertices relative to the canvas's margin.
  std::vector<Figure> polygons = {
      {"nose", Kind::Polygon, 21, 16, {{0, 0}, {20, 0}, {10, 15}}},
      {"pentagram", Kind::Polygon, 29, 29, {{13, 0}, {22, 28}, {0, 9}, {28, 9}, {4, 28}}},
      {"concave", Kind::Polygon, 29, 27, {{0, 0}, {28, 2}, {10, 10}, {27, 26}, {1, 23}}},
      {"sliver", Kind::Polygon, 31, 4, {{0, 0}, {30, 3}, {1, 2}}},
  };
  // Twelve offsets round a centre, all about 14 long (12 and 7 give 13.9). Added to (14, 14) they
  // stay within 0 to 28, which fits the 29x29 box.
  const int rim[][2] = {{14, 0},  {12, 7},   {7, 12},   {0, 14},  {-7, 12}, {-12, 7},
                        {-14, 0}, {-12, -7}, {-7, -12}, {0, -14}, {7, -12}, {12, -7}};
  for (int i = 0; i < 12; i++) {
    const auto& a = rim[i];
    // The remainder closes the ring: i = 11 pairs rim[11] with rim[0].
    const auto& b = rim[(i + 1) % 12];
    polygons.push_back({"fan-" + std::to_string(i),
                        Kind::Polygon,
                        29,
                        29,
                        {{14, 14}, {14 + a[0], 14 + a[1]}, {14 + b[0], 14 + b[1]}}});
  }
  for (int p = 1; p <= 5; p++) {
    for (int q = 1; q <= 5; q++) {
      // The first edge falls p for every q across, and the second returns to the left side 3
      // lower. For p = 2, q = 3 the vertices are (0, 0), (15, 10), (0, 13) in a 16x14 box, one
      // more than the largest coordinate each way.
      polygons.push_back({"slope-" + std::to_string(p) + "-" + std::to_string(q),
                          Kind::Polygon,
                          5 * q + 1,
                          5 * p + 4,
                          {{0, 0}, {5 * q, 5 * p}, {0, 5 * p + 3}}});
    }
  }
  // Each polygon yields three figures: as listed, with its vertices reversed, and with the
  // alternate fill mode. Only the pentagram crosses itself, so it is the one whose middle is
  // filled under WINDING and left empty under ALTERNATE.
  for (const Figure& f : polygons) {
    figures.push_back(f);
    Figure reversed = f;
    reversed.name += "-reversed";
    reversed.points.assign(f.points.rbegin(), f.points.rend());
    figures.push_back(reversed);
    Figure alternate = f;
    alternate.name += "-alternate";
    alternate.fillMode = ALTERNATE;
    figures.push_back(alternate);
  }
  // LineTo from a centre to points all round it.
  Figure fan{"lines-fan", Kind::Lines, 33, 33, {}};
  // k takes nine values, each giving one end point on every side of the 33x33 box. The corners
  // come up twice (k = -16 starts with (0, 0), k = 16 ends with it), which just repeats the same
  // line.
  for (int k = -16; k <= 16; k += 4) {
    fan.points.push_back({16 + k, 0});
    fan.points.push_back({32, 16 + k});
    fan.points.push_back({16 - k, 32});
    fan.points.push_back({0, 16 - k});
  }
  figures.push_back(fan);
  return figures;
}

POINT At(POINT p) {
  return {p.x + kMargin, p.y + kMargin};
}

// Leaves the context with the pen and brush it came with; the ones made here live for this call
// only.
void Draw(HDC dc, const Figure& f) {
  const int left = kMargin, top = kMargin, right = kMargin + f.width, bottom = kMargin + f.height;
  HPEN pen = CreatePen(PS_SOLID, 1, kPenColor);
  HBRUSH brush = CreateSolidBrush(kBrushColor);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  switch (f.kind) {
    case Kind::Rect: {
      const RECT box = {left, top, right, bottom};
      // FillRect uses the brush it is given and no pen, so rectangles have no black outline. The
      // right and bottom edges are exclusive: a 1x1 box fills one pixel.
      FillRect(dc, &box, brush);
      break;
    }
    case Kind::Ellipse:
      Ellipse(dc, left, top, right, bottom);
      break;
    case Kind::EllipseOutline:
      // Takes the place of the grey brush, so only the outline is drawn. Stock objects are shared
      // and are not deleted.
      SelectObject(dc, GetStockObject(NULL_BRUSH));
      Ellipse(dc, left, top, right, bottom);
      break;
    case Kind::EllipseInside:
      SelectObject(dc, GetStockObject(NULL_PEN));
      Ellipse(dc, left, top, right, bottom);
      break;
    case Kind::Arc: {
      const POINT s = At(f.points[0]), e = At(f.points[1]);
      Arc(dc, left, top, right, bottom, s.x, s.y, e.x, e.y);
      break;
    }
    case Kind::Polygon: {
      std::vector<POINT> points;
      for (POINT p : f.points) points.push_back(At(p));
      HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), f.fillMode);
      // Filling a region involves no pen, so the picture shows exactly which pixels the region
      // covers.
      FillRgn(dc, region, brush);
      DeleteObject(region);
      break;
    }
    case Kind::Lines: {
      // Integer halves: a 33x33 box has its centre at (16, 16), which is (18, 18) on the canvas.
      const POINT centre = At({f.width / 2, f.height / 2});
      for (POINT p : f.points) {
        // LineTo moves the current position to its end point, so each line has to return to the
        // centre first.
        MoveToEx(dc, centre.x, centre.y, nullptr);
        const POINT end = At(p);
        // LineTo leaves out the end pixel itself.
        LineTo(dc, end.x, end.y);
      }
      break;
    }
  }
  // The pen and brush must be out of the context before they can be deleted; this also displaces a
  // stock object chosen above.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

bool DrawFigures(const std::string& out) {
  for (const Figure& f : Figures()) {
    ProbeCanvas canvas = MakeCanvas(f.width + 2 * kMargin, f.height + 2 * kMargin);
    if (canvas.dc == nullptr) return false;
    const RECT all = {0, 0, canvas.width, canvas.height};
    // The canvas is painted white first because the drawing below covers only part of it.
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Draw(canvas.dc, f);
    SettleCanvas(canvas);
    // The result is kept so that the canvas is freed on failure as well as on success.
    const bool written = WritePpm(out + "/figure-" + f.name + ".ppm", canvas);
    FreeCanvas(canvas);
    if (!written) return false;
  }
  return true;
}

bool DrawFrames(const std::string& out) {
  ProbeCanvas canvas = MakeCanvas(FRAME_WIDTH, FRAME_HEIGHT);
  if (canvas.dc == nullptr) return false;
  // DrawFrame takes no arguments; it finds the context to draw into here. The canvas still belongs
  // to this function.
  appState.memoryDC = canvas.dc;
  bool written = true;
  for (int i = 0; i < kFrames && written; i++) {
    DrawFrame();
    SettleCanvas(canvas);
    char name[32];
    // Numbers run from 00 to 39, so two digits keep the names in order.
    std::snprintf(name, sizeof name, "/frame-%02d.ppm", i);
    written = WritePpm(out + name, canvas);
  }
  // Cleared before the context is deleted, so that the global never holds a dead handle.
  appState.memoryDC = nullptr;
  FreeCanvas(canvas);
  return written;
}

}  // namespace

// Exits with 2 on a wrong argument count and 1 when drawing or writing fails. OUT_DIR has to exist
// already, since fopen creates no directories.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: frelna-probe OUT_DIR\n");
    return 2;
  }
  const std::string out = argv[1];
  if (!DrawFigures(out) || !DrawFrames(out)) {
    std::fprintf(stderr, "frelna-probe: could not draw or write into %s\n", out.c_str());
    return 1;
  }
  return 0;
}
