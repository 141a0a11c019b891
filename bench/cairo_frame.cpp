// SPDX-License-Identifier: MIT
// The same frame composed with cairo, as a user of a 2D library would write
// it: antialiasing off, every shape a cairo path, and the ears' single-pixel
// outlines stored straight into the image's memory. The ear samples come
// from the scene's own outline code, so both peers draw the same points.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>

#include "scene/app_state.h"
#include "scene/ear_geometry.h"
#include "win32/windows.h"

namespace {

void SetGrey(cairo_t* cr, double level) {
  cairo_set_source_rgb(cr, level, level, level);
}

const double LIGHT = 192.0 / 255.0;
const double GREY = 127.0 / 255.0;
const double BLACK = 0.0;

// An elliptic path for the box left, top, right, bottom through the centres of
// its outer pixels, from angle `from` to `to` (clockwise on screen).
void EllipsePath(cairo_t* cr, double left, double top, double right, double bottom, double from,
                 double to) {
  cairo_save(cr);
  cairo_translate(cr, (left + right) / 2.0, (top + bottom) / 2.0);
  cairo_scale(cr, (right - left - 1.0) / 2.0, (bottom - top - 1.0) / 2.0);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.0, 0.0, 1.0, from, to);
  cairo_restore(cr);
}

void FilledEllipse(cairo_t* cr, int l, int t, int r, int b, double fill, double outline) {
  EllipsePath(cr, l, t, r, b, 0.0, 2.0 * M_PI);
  SetGrey(cr, fill);
  cairo_fill_preserve(cr);
  SetGrey(cr, outline);
  cairo_stroke(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0 + 0.5, y0 + 0.5);
  cairo_line_to(cr, x1 + 0.5, y1 + 0.5);
}

void DrawHeadWithCairo(cairo_t* cr) {
  SetGrey(cr, LIGHT);
  cairo_paint(cr);
  FilledEllipse(cr, 250, 170, 390, 310, GREY, GREY);
  FilledEllipse(cr, 340, 220, 360, 240, GREY, BLACK);
  FilledEllipse(cr, 280, 220, 300, 240, GREY, BLACK);
  FilledEllipse(cr, 345, 230, 355, 240, BLACK, BLACK);
  FilledEllipse(cr, 285, 230, 295, 240, BLACK, BLACK);
  SetGrey(cr, BLACK);
  Line(cr, 310, 255, 330, 255);
  Line(cr, 330, 255, 320, 270);
  Line(cr, 320, 270, 310, 255);
  EllipsePath(cr, 280, 260, 320, 280, 0.0, M_PI);
  EllipsePath(cr, 320, 260, 360, 280, 0.0, M_PI);
  Line(cr, 340, 260, 380, 250);
  Line(cr, 300, 260, 260, 250);
  Line(cr, 340, 270, 380, 266);
  Line(cr, 300, 270, 260, 266);
  Line(cr, 340, 265, 380, 258);
  Line(cr, 300, 265, 260, 258);
  cairo_stroke(cr);
  cairo_move_to(cr, 310, 255);
  cairo_line_to(cr, 330, 255);
  cairo_line_to(cr, 320, 270);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void DrawEarWithCairo(cairo_t* cr, cairo_surface_t* image, double angle, int step, int side) {
  POINT vertices[EAR_BUFFER_CAPACITY];
  int count = ComputeEarOutline(angle, step, side, vertices, EAR_BUFFER_CAPACITY);
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  for (int i = 0; i < count; i++) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + vertices[i].y * stride);
    row[vertices[i].x] = 0x7F7F7F;
  }
  cairo_surface_mark_dirty(image);
  cairo_move_to(cr, vertices[0].x, vertices[0].y);
  for (int i = 1; i < count - 1; i++) cairo_line_to(cr, vertices[i].x, vertices[i].y);
  cairo_close_path(cr);
  SetGrey(cr, GREY);
  cairo_fill(cr);
}

void CairoFrameBench(benchmark::State& state) {
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, FRAME_WIDTH, FRAME_HEIGHT);
  cairo_t* cr = cairo_create(image);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1.0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  int m = 0;
  for (auto _ : state) {
    int step = m <= 10 ? m : 20 - m;
    double angle = 0.1 * step;
    DrawHeadWithCairo(cr);
    DrawEarWithCairo(cr, image, angle, step, 0);
    DrawEarWithCairo(cr, image, 6.28 - angle, step, 1);
    cairo_surface_flush(image);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(image));
    m = (m + 1) % 20;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(image);
}

}  // namespace

BENCHMARK(CairoFrameBench)->Name("CairoFrame")->Repetitions(10)->ReportAggregatesOnly(true);
