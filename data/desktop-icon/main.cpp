// SPDX-License-Identifier: MIT
// frelna-desktop-icon: the desktop's icons of frelna, drawn at build time
// from the scene's own shapes, so that the icon is the hare as the program
// draws it: the head's disc and face from scene/head_shapes.h, and both
// ears' outlines from ComputeEarOutline, posed as they are in one frame of
// the animation (the scene itself is run up to that frame to find the pose).
//
//   frelna-desktop-icon svg FRAME OUTPUT.svg        the scalable icon
//   frelna-desktop-icon symbolic FRAME OUTPUT.svg   the one-colour symbolic icon
//   frelna-desktop-icon png FRAME SIZE OUTPUT.png   SIZE x SIZE, RGBA
//
// Every icon is one list of shapes, in frame pixels: the SVG writes it out
// and the PNGs paint it with cairo. The square is the hare's bounding box,
// its longer side filled, so that even at 16 pixels the head and the two
// long ears are as large as they can be. Round the hare runs a dark edge
// (one pixel up to 64, a 64th of the side above), which keeps it apart from
// any panel; the rest is the program's own colours.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/app_state.h"
#include "scene/ear_geometry.h"
#include "scene/head_shapes.h"
#include "scene/scene.h"
#include "win32/windows.h"

namespace {

struct Point {
  double x;
  double y;
};

// What the icon is made of. An ellipse fills its box; a polygon is closed;
// a polyline is open; an arc is the lower half of its box's ellipse.
enum class Kind { kEllipse, kPolygon, kPolyline, kLowerArc };

struct Shape {
  Kind kind;
  std::vector<Point> points;  // the polygon's or polyline's points
  RECT box;                   // the ellipse's or arc's box
  COLORREF fill;              // kNone for no fill
  COLORREF stroke;            // kNone for no stroke
  bool silhouette;            // part of the outline that the dark edge runs round
};

const COLORREF kNone = 0xFFFFFFFF;
const COLORREF kBlack = 0x000000;
// The dark edge round the hare.
const COLORREF kEdge = 0x303030;

// The pose of the ears when the scene draws frame `frame` (0 the first):
// the scene is run for that many frames on a memory context of its own size.
struct Pose {
  double angle;
  INT step;
};

Pose PoseOfFrame(int frame) {
  HDC dc = CreateCompatibleDC(NULL);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, FRAME_WIDTH, FRAME_HEIGHT);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  appState.memoryDC = dc;
  for (int i = 0; i < frame; i++) DrawFrame();
  Pose pose = {appState.earAngle, appState.swingStep};
  appState.memoryDC = NULL;
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pose;
}

// An ear's outline as the scene computes it, each sample a pixel; the
// polygon runs through the samples' centres, one point for each run of
// samples on the same pixel.
std::vector<Point> EarOutline(double angle, INT step, INT side) {
  static POINT vertices[EAR_BUFFER_CAPACITY];
  int count = ComputeEarOutline(angle, step, side, vertices, EAR_BUFFER_CAPACITY);
  std::vector<Point> points;
  for (int i = 0; i < count; i++) {
    Point p = {vertices[i].x + 0.5, vertices[i].y + 0.5};
    if (points.empty() || points.back().x != p.x || points.back().y != p.y) points.push_back(p);
  }
  while (points.size() > 1 && points.back().x == points.front().x &&
         points.back().y == points.front().y) {
    points.pop_back();
  }
  return points;
}

Shape EllipseShape(const RECT& box, COLORREF fill, COLORREF stroke, bool silhouette) {
  return {Kind::kEllipse, {}, box, fill, stroke, silhouette};
}

Point Centre(POINT p) {
  return {p.x + 0.5, p.y + 0.5};
}

// The hare of frame `frame`, back to front as the scene paints it.
std::vector<Shape> HareShapes(int frame) {
  const Pose pose = PoseOfFrame(frame);
  std::vector<Shape> shapes;
  shapes.push_back(EllipseShape(HEAD_DISC, HARE_GREY, kNone, true));
  for (const RECT& eye : EYES) shapes.push_back(EllipseShape(eye, HARE_GREY, kBlack, false));
  for (const RECT& pupil : PUPILS) shapes.push_back(EllipseShape(pupil, kBlack, kNone, false));
  std::vector<Point> nose;
  for (POINT p : NOSE) nose.push_back(Centre(p));
  shapes.push_back({Kind::kPolygon, nose, {}, kBlack, kBlack, false});
  for (const HeadArc& arc : MOUTH)
    shapes.push_back({Kind::kLowerArc, {}, arc.box, kNone, kBlack, false});
  for (const auto& whisker : WHISKERS) {
    shapes.push_back(
        {Kind::kPolyline, {Centre(whisker[0]), Centre(whisker[1])}, {}, kNone, kBlack, false});
  }
  shapes.push_back(
      {Kind::kPolygon, EarOutline(pose.angle, pose.step, 0), {}, HARE_GREY, kNone, true});
  shapes.push_back({Kind::kPolygon,
                    EarOutline(LEFT_EAR_TURN - pose.angle, pose.step, 1),
                    {},
                    HARE_GREY,
                    kNone,
                    true});
  return shapes;
}

// The square the icon shows, in frame pixels: the silhouette's bounding
// box, widened by `edge` on every side, its shorter side centred.
struct Square {
  double left;
  double top;
  double side;
};

Square Frame(const std::vector<Shape>& shapes, double edge) {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  auto take = [&](double x, double y) {
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  };
  for (const Shape& shape : shapes) {
    if (!shape.silhouette) continue;
    if (shape.kind == Kind::kEllipse) {
      take(shape.box.left, shape.box.top);
      take(shape.box.right, shape.box.bottom);
    }
    for (const Point& p : shape.points) take(p.x, p.y);
  }
  double side = std::max(right - left, bottom - top) + 2 * edge;
  return {(left + right - side) / 2, (top + bottom - side) / 2, side};
}

// The edge's width in frame pixels for an icon of `size` pixels; 0 for the
// scalable icon's own (a 64th of its side).
double EdgeWidth(const std::vector<Shape>& shapes, int size) {
  // The side without the edge, then with it: w = (side0 + 2w) / 64 for the
  // SVG, w = (side0 + 2w) * max(1, size / 64) / size for a PNG.
  double side0 = Frame(shapes, 0).side;
  double pixels = size > 0 ? std::max(1.0, size / 64.0) : 0;
  double share = size > 0 ? pixels / size : 1.0 / 64;
  return side0 * share / (1 - 2 * share);
}

std::string Colour(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string PointsPath(const std::vector<Point>& points, bool closed) {
  std::string d;
  for (size_t i = 0; i < points.size(); i++) {
    d += (i == 0 ? "M" : "L") + Number(points[i].x) + " " + Number(points[i].y);
  }
  return closed ? d + "Z" : d;
}

// The ellipse of `box` as a path, clockwise on screen from its left end, or
// counter-clockwise (for a hole).
std::string EllipsePath(const RECT& box, bool clockwise) {
  double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
  double cy = (box.top + box.bottom) / 2.0;
  std::string r = Number(rx) + " " + Number(ry) + " 0 0 " + (clockwise ? "1 " : "0 ");
  return "M" + Number(box.left) + " " + Number(cy) + "A" + r + Number(box.right) + " " +
         Number(cy) + "A" + r + Number(box.left) + " " + Number(cy) + "Z";
}

std::string ShapePath(const Shape& shape) {
  switch (shape.kind) {
    case Kind::kEllipse:
      return EllipsePath(shape.box, true);
    case Kind::kPolygon:
      return PointsPath(shape.points, true);
    case Kind::kPolyline:
      return PointsPath(shape.points, false);
    case Kind::kLowerArc: {
      double rx = (shape.box.right - shape.box.left) / 2.0;
      double ry = (shape.box.bottom - shape.box.top) / 2.0;
      double cy = (shape.box.top + shape.box.bottom) / 2.0;
      return "M" + Number(shape.box.left) + " " + Number(cy) + "A" + Number(rx) + " " + Number(ry) +
             " 0 0 0 " + Number(shape.box.right) + " " + Number(cy);
    }
  }
  return "";
}

std::string SvgHeader(const Square& square, int side) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         std::to_string(side) + "\" height=\"" + std::to_string(side) + "\" viewBox=\"" +
         Number(square.left) + " " + Number(square.top) + " " + Number(square.side) + " " +
         Number(square.side) + "\">\n";
}

// The full-colour icon: the silhouette stroked twice the edge's width in
// the edge's colour, then every shape over it.
std::string Svg(const std::vector<Shape>& shapes) {
  const double edge = EdgeWidth(shapes, 0);
  const Square square = Frame(shapes, edge);
  std::string svg = SvgHeader(square, 256);
  svg += "  <g fill=\"" + Colour(kEdge) + "\" stroke=\"" + Colour(kEdge) + "\" stroke-width=\"" +
         Number(2 * edge) + "\" stroke-linejoin=\"round\">\n";
  for (const Shape& shape : shapes) {
    if (shape.silhouette) svg += "    <path d=\"" + ShapePath(shape) + "\"/>\n";
  }
  svg += "  </g>\n  <g stroke-width=\"1\">\n";
  for (const Shape& shape : shapes) {
    svg += "    <path d=\"" + ShapePath(shape) + "\" fill=\"" +
           (shape.fill == kNone ? "none" : Colour(shape.fill)) + "\"" +
           (shape.stroke == kNone ? "" : " stroke=\"" + Colour(shape.stroke) + "\"") + "/>\n";
  }
  return svg + "  </g>\n</svg>\n";
}

// The symbolic icon: the silhouette in one colour, with the eyes and the
// nose cut out, as one path (GTK recolours a symbolic icon's paths to the
// theme's foreground). The silhouette's parts run clockwise and the holes
// counter-clockwise, so that under the nonzero rule an ear over the head
// stays filled and only the holes are empty.
std::string SymbolicSvg(const std::vector<Shape>& shapes) {
  const Square square = Frame(shapes, 0);
  std::string d;
  for (const Shape& shape : shapes) {
    if (shape.silhouette) d += ShapePath(shape);
  }
  for (const RECT& eye : EYES) d += EllipsePath(eye, false);
  std::vector<Point> nose;
  for (int i = 2; i >= 0; i--) nose.push_back(Centre(NOSE[i]));
  d += PointsPath(nose, true);
  return SvgHeader(square, 16) + "  <path fill=\"#bebebe\" d=\"" + d + "\"/>\n</svg>\n";
}

void CairoPath(cairo_t* cr, const Shape& shape) {
  switch (shape.kind) {
    case Kind::kEllipse:
    case Kind::kLowerArc: {
      double rx = (shape.box.right - shape.box.left) / 2.0;
      double ry = (shape.box.bottom - shape.box.top) / 2.0;
      cairo_save(cr);
      cairo_translate(cr, shape.box.left + rx, shape.box.top + ry);
      cairo_scale(cr, rx, ry);
      if (shape.kind == Kind::kEllipse) {
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr);
      } else {
        // From the left end down through the bottom to the right end.
        cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
      }
      cairo_restore(cr);
      break;
    }
    case Kind::kPolygon:
    case Kind::kPolyline:
      for (size_t i = 0; i < shape.points.size(); i++) {
        (i == 0 ? cairo_move_to : cairo_line_to)(cr, shape.points[i].x, shape.points[i].y);
      }
      if (shape.kind == Kind::kPolygon) cairo_close_path(cr);
      break;
  }
}

void SetColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

bool WritePng(const std::vector<Shape>& shapes, int size, const std::string& path) {
  const double edge = EdgeWidth(shapes, size);
  const Square square = Frame(shapes, edge);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / square.side, size / square.side);
  cairo_translate(cr, -square.left, -square.top);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, kEdge);
  cairo_set_line_width(cr, 2 * edge);
  for (const Shape& shape : shapes) {
    if (!shape.silhouette) continue;
    CairoPath(cr, shape);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, 1);
  for (const Shape& shape : shapes) {
    CairoPath(cr, shape);
    if (shape.fill != kNone) {
      SetColour(cr, shape.fill);
      cairo_fill_preserve(cr);
    }
    if (shape.stroke != kNone) {
      SetColour(cr, shape.stroke);
      cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
  }
  cairo_destroy(cr);
  bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

bool WriteText(const std::string& text, const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written;
}

int Usage() {
  std::fputs(
      "usage: frelna-desktop-icon svg|symbolic FRAME OUTPUT.svg\n"
      "       frelna-desktop-icon png FRAME SIZE OUTPUT.png\n",
      stderr);
  return 2;
}

// A whole number from `low` to `high`, or -1.
int WholeNumber(const char* text, int low, int high) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return *text != '\0' && *end == '\0' && value >= low && value <= high ? (int)value : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string what = argv[1];
  const int frame = WholeNumber(argv[2], 0, 19);
  if (frame < 0) return Usage();
  const std::vector<Shape> shapes = HareShapes(frame);
  // Written under a temporary name and renamed: never half an icon.
  std::string output, partial;
  bool written = false;
  if ((what == "svg" || what == "symbolic") && argc == 4) {
    output = argv[3], partial = output + ".partial";
    written = WriteText(what == "svg" ? Svg(shapes) : SymbolicSvg(shapes), partial);
  } else if (what == "png" && argc == 5) {
    const int size = WholeNumber(argv[3], 8, 1024);
    if (size < 0) return Usage();
    output = argv[4], partial = output + ".partial";
    written = WritePng(shapes, size, partial);
  } else {
    return Usage();
  }
  if (!written || std::rename(partial.c_str(), output.c_str()) != 0) {
    std::fprintf(stderr, "frelna-desktop-icon: cannot write %s\n", output.c_str());
    std::remove(partial.c_str());
    return 1;
  }
  return 0;
}
