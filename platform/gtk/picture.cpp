// SPDX-License-Identifier: MIT
// The main window's client area as assistive technologies see it: an image
// with a name and a description of what it shows, and whether its animation
// runs or is paused and at what frame interval, as the window manager saw it
// in the ticks of the window's timer (backend::ShowAnimationState). It takes
// no keyboard focus: keys stay the window's, as the program defines them.
#include <string>

#include "platform/gtk/native_window.h"

#include <gtk/gtk-a11y.h>

namespace {

// The widget: a drawing area that knows its animation state.
struct FrelnaPicture {
  GtkDrawingArea parent;
  gboolean known;  // a tick has told it
  gboolean running;
  guint frameIntervalMs;
};
struct FrelnaPictureClass {
  GtkDrawingAreaClass parent;
};

// Its accessible: GTK's widget accessible, plus the animated state, the
// state as attributes and the image interface.
struct FrelnaPictureAccessible {
  GtkWidgetAccessible parent;
};
struct FrelnaPictureAccessibleClass {
  GtkWidgetAccessibleClass parent;
};

void frelna_picture_accessible_image_init(AtkImageIface* iface);

G_DEFINE_TYPE_WITH_CODE(FrelnaPictureAccessible, frelna_picture_accessible,
                        GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_IMAGE, frelna_picture_accessible_image_init))
G_DEFINE_TYPE(FrelnaPicture, frelna_picture, GTK_TYPE_DRAWING_AREA)

// The picture's state is told in the program's own language, as its
// caption, menu and box are.
std::string StateSentence(const FrelnaPicture* picture) {
  if (!picture->known) return {};
  const std::string interval = std::to_string(picture->frameIntervalMs);
  return picture->running ? "Анимация идёт, кадр каждые " + interval + " мс."
                          : "Анимация на паузе, кадр каждые " + interval + " мс.";
}

std::string DescriptionOf(const FrelnaPicture* picture) {
  const std::string state = StateSentence(picture);
  return state.empty() ? std::string(FRELNA_PICTURE_DESCRIPTION)
                       : std::string(FRELNA_PICTURE_DESCRIPTION) + ". " + state;
}

FrelnaPicture* PictureOf(AtkObject* accessible) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  return widget ? reinterpret_cast<FrelnaPicture*>(widget) : nullptr;
}

void AccessibleInitialize(AtkObject* accessible, gpointer data) {
  ATK_OBJECT_CLASS(frelna_picture_accessible_parent_class)->initialize(accessible, data);
  atk_object_set_name(accessible, FRELNA_PICTURE_NAME);
  atk_object_set_description(accessible,
                             DescriptionOf(reinterpret_cast<FrelnaPicture*>(data)).c_str());
}

AtkStateSet* AccessibleStates(AtkObject* accessible) {
  AtkStateSet* states =
      ATK_OBJECT_CLASS(frelna_picture_accessible_parent_class)->ref_state_set(accessible);
  const FrelnaPicture* picture = PictureOf(accessible);
  if (picture && picture->known && picture->running)
    atk_state_set_add_state(states, ATK_STATE_ANIMATED);
  return states;
}

AtkAttribute* NewAttribute(const char* name, const std::string& value) {
  auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
  attribute->name = g_strdup(name);
  attribute->value = g_strdup(value.c_str());
  return attribute;
}

// For tools and scripts: "animation" running or paused, "frame-interval-ms".
AtkAttributeSet* AccessibleAttributes(AtkObject* accessible) {
  AtkAttributeSet* attributes =
      ATK_OBJECT_CLASS(frelna_picture_accessible_parent_class)->get_attributes(accessible);
  const FrelnaPicture* picture = PictureOf(accessible);
  if (!picture || !picture->known) return attributes;
  attributes = g_slist_append(attributes,
                              NewAttribute("animation", picture->running ? "running" : "paused"));
  return g_slist_append(
      attributes, NewAttribute("frame-interval-ms", std::to_string(picture->frameIntervalMs)));
}

const gchar* ImageDescription(AtkImage* image) {
  return atk_object_get_description(ATK_OBJECT(image));
}

void ImageSize(AtkImage* image, gint* width, gint* height) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(image));
  *width = widget ? gtk_widget_get_allocated_width(widget) : -1;
  *height = widget ? gtk_widget_get_allocated_height(widget) : -1;
}

void ImagePosition(AtkImage* image, gint* x, gint* y, AtkCoordType coordType) {
  atk_component_get_extents(ATK_COMPONENT(image), x, y, nullptr, nullptr, coordType);
}

void frelna_picture_accessible_image_init(AtkImageIface* iface) {
  iface->get_image_description = ImageDescription;
  iface->get_image_size = ImageSize;
  iface->get_image_position = ImagePosition;
}

void frelna_picture_accessible_class_init(FrelnaPictureAccessibleClass* klass) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->initialize = AccessibleInitialize;
  atk->ref_state_set = AccessibleStates;
  atk->get_attributes = AccessibleAttributes;
}

void frelna_picture_accessible_init(FrelnaPictureAccessible*) {}

void frelna_picture_class_init(FrelnaPictureClass* klass) {
  GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
  gtk_widget_class_set_accessible_type(widget, frelna_picture_accessible_get_type());
  gtk_widget_class_set_accessible_role(widget, ATK_ROLE_IMAGE);
}

void frelna_picture_init(FrelnaPicture* picture) {
  picture->known = FALSE;
  picture->running = FALSE;
  picture->frameIntervalMs = 0;
}

}  // namespace

namespace platform::gtk {

GtkWidget* NewPicture() {
  return GTK_WIDGET(g_object_new(frelna_picture_get_type(), nullptr));
}

}  // namespace platform::gtk

namespace platform::backend {

void ShowAnimationState(NativeWindow* window, bool running, unsigned frameIntervalMs) {
  if (!window || !window->clientArea) return;
  auto* picture = reinterpret_cast<FrelnaPicture*>(window->clientArea);
  const bool runningChanged = !picture->known || (picture->running != FALSE) != running;
  picture->known = TRUE;
  picture->running = running ? TRUE : FALSE;
  picture->frameIntervalMs = frameIntervalMs;
  // Each a change event to assistive technologies; the core calls only when
  // something changed.
  AtkObject* accessible = gtk_widget_get_accessible(window->clientArea);
  atk_object_set_description(accessible, DescriptionOf(picture).c_str());
  if (runningChanged) atk_object_notify_state_change(accessible, ATK_STATE_ANIMATED, running);
}

}  // namespace platform::backend
