// SPDX-License-Identifier: MIT
// The dialog font: the face a template names, matched by fontconfig to what
// the desktop has, measured as the platform measures a dialog's base units.
#include <cmath>
#include <string>

#include "platform/gtk/native_window.h"

namespace platform::gtk {
namespace {

PangoContext* NewTextContext() {
  GdkScreen* screen = gdk_screen_get_default();
  // The screen's context carries GTK's resolution and font options, so the
  // figures match the labels GTK draws.
  if (screen) return gdk_pango_context_get_for_screen(screen);
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  pango_cairo_context_set_resolution(context, ScreenDpi());
  return context;
}

}  // namespace

bool DisplayHasFonts() {
  PangoContext* context = NewTextContext();
  PangoFont* font = pango_context_load_font(context, pango_context_get_font_description(context));
  if (font) g_object_unref(font);
  g_object_unref(context);
  return font != nullptr;
}

const char* ShownText(const std::string& text) {
  return DisplayHasFonts() ? text.c_str() : "";
}

void NameWidget(GtkWidget* widget, const std::string& text) {
  if (!DisplayHasFonts()) atk_object_set_name(gtk_widget_get_accessible(widget), text.c_str());
}

}  // namespace platform::gtk

namespace platform::gtk {
namespace {

// The font's base units, or zeros when the display has no font at all (a
// fontconfig that finds none), where Pango gives texts no defined height.
FontMetrics MeasureDialogFont(PangoContext* context, const PangoFontDescription* font) {
  FontMetrics result;
  PangoFont* loaded = pango_context_load_font(context, font);
  if (!loaded) return result;
  g_object_unref(loaded);

  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
  PangoRectangle logical{};
  pango_layout_get_extents(layout, nullptr, &logical);
  PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
  const double height = static_cast<double>(pango_font_metrics_get_ascent(metrics) +
                                            pango_font_metrics_get_descent(metrics)) /
                        PANGO_SCALE;
  result.averageWidth = static_cast<int>(std::lround(logical.width / 52.0 / PANGO_SCALE));
  result.height = static_cast<int>(std::lround(height));
  pango_font_metrics_unref(metrics);
  g_object_unref(layout);
  return result;
}

}  // namespace

DialogFont LoadDialogFont(const std::string& faceUtf8, int pointSize) {
  DialogFont font;
  font.description.reset(pango_font_description_new());
  pango_font_description_set_family(font.description.get(),
                                    faceUtf8.empty() ? "MS Sans Serif" : faceUtf8.c_str());
  pango_font_description_set_size(font.description.get(),
                                  (pointSize > 0 ? pointSize : 8) * PANGO_SCALE);
  PangoContext* context = NewTextContext();
  pango_context_set_font_description(context, font.description.get());
  font.metrics = MeasureDialogFont(context, font.description.get());
  g_object_unref(context);
  if (font.metrics.averageWidth > 0 && font.metrics.height > 0) return font;

  // No font to measure: the box keeps the default proportions at the
  // screen's resolution rather than collapsing to no height.
  const double scale = ScreenDpi() / 96.0;
  font.metrics = FontMetrics{static_cast<int>(std::lround(kDefaultDialogFont.averageWidth * scale)),
                             static_cast<int>(std::lround(kDefaultDialogFont.height * scale))};
  return font;
}

}  // namespace platform::gtk

namespace platform::backend {

FontMetrics DialogFontMetrics(const std::string& faceUtf8, int pointSize) {
  return gtk::LoadDialogFont(faceUtf8, pointSize).metrics;
}

}  // namespace platform::backend
