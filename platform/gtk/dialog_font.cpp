// The dialog font: the face a template names, matched by fontconfig to what
// the desktop has, measured as the platform measures a dialog's base units.
#include <cmath>
#include <string>

#include "platform/gtk/native_window.h"

namespace platform::gtk {
namespace {

std::string dialogFace = "MS Sans Serif";
int dialogPointSize = 8;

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

PangoFontDescription* NewDialogFont() {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, dialogFace.c_str());
  pango_font_description_set_size(font, dialogPointSize * PANGO_SCALE);
  return font;
}

}  // namespace platform::gtk

namespace platform::backend {

FontMetrics DialogFontMetrics(const std::string& faceUtf8, int pointSize) {
  gtk::dialogFace = faceUtf8.empty() ? "MS Sans Serif" : faceUtf8;
  gtk::dialogPointSize = pointSize > 0 ? pointSize : 8;
  PangoContext* context = gtk::NewTextContext();
  PangoFontDescription* font = gtk::NewDialogFont();
  pango_context_set_font_description(context, font);

  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
  PangoRectangle logical{};
  pango_layout_get_extents(layout, nullptr, &logical);
  PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
  const double height = static_cast<double>(pango_font_metrics_get_ascent(metrics) +
                                            pango_font_metrics_get_descent(metrics)) /
                        PANGO_SCALE;

  FontMetrics result;
  result.averageWidth = static_cast<int>(std::lround(logical.width / 52.0 / PANGO_SCALE));
  result.height = static_cast<int>(std::lround(height));
  pango_font_metrics_unref(metrics);
  g_object_unref(layout);
  pango_font_description_free(font);
  g_object_unref(context);
  return result;
}

}  // namespace platform::backend
