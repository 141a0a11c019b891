// SPDX-License-Identifier: MIT
// The About-style modal box: a pop-up window over its owner with fixed
// controls at their pixel rectangles, in the dialog font.
#include <algorithm>
#include <string>

#include "platform/gtk/native_window.h"

namespace platform::gtk {
namespace {

// Buttons are exactly the rectangle the template gives, however small.
constexpr char kButtonCss[] = "button { min-height: 0; min-width: 0; padding: 0 2px; }";

// Clicks, Enter, Esc and the close box all end here, so each reaches the program as a WM_COMMAND
// and none of them destroys the box itself. The id fills the low 16 bits of wParam; the high word,
// the notification code, stays 0.
void QueueCommand(backend::NativeWindow* box, int id) {
  QueueMessageAndWake(box->hwnd, WM_COMMAND, static_cast<WPARAM>(id & 0xFFFF), 0);
}

// Reads back the id that NewPushButton stored on the widget. The key string must be the same in
// both places, or the lookup gives null and the id becomes 0.
void OnButtonClicked(GtkButton* button, gpointer data) {
  const int id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "frelna-control-id"));
  QueueCommand(static_cast<backend::NativeWindow*>(data), id);
}

// TRUE keeps GTK from destroying the widget by default, which would leave box->window pointing at
// a dead window.
gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  QueueCommand(static_cast<backend::NativeWindow*>(data), IDCANCEL);
  return TRUE;  // the box stays until the program ends it
}

// The button Enter stands for: the focused one, or IDOK when nothing has the focus or the focused
// widget is not one of the box's buttons.
int FocusedButtonId(const backend::NativeWindow* box) {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(box->window));
  for (const auto& control : box->controls) {
    if (control.widget == focus && GTK_IS_BUTTON(focus)) return control.id;
  }
  return IDOK;
}

int TabStopCount(const backend::NativeWindow* box) {
  int count = 0;
  for (const auto& control : box->controls) count += control.tabStop ? 1 : 0;
  return count;
}

// The press is noted before the switch, so even the Enter or Esc that ends the box is on record
// when its release arrives at the owner. ownerKeys is null for a box without an owner.
gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* box = static_cast<backend::NativeWindow*>(data);
  if (box->ownerKeys) box->ownerKeys->NotePress(event->hardware_keycode);
  switch (event->keyval) {
    case GDK_KEY_Escape:
      QueueCommand(box, IDCANCEL);
      return TRUE;
    case GDK_KEY_F4:
      if (!(event->state & GDK_MOD1_MASK)) return FALSE;
      QueueCommand(box, IDCANCEL);  // when the desktop leaves Alt+F4 to us
      return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      QueueCommand(box, FocusedButtonId(box));
      return TRUE;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab:
      // TRUE swallows the key; with two or more stops FALSE lets GTK move the focus.
      return TabStopCount(box) <= 1;  // a single tab stop keeps the focus
    default:
      return FALSE;  // Space clicks the focused button, GTK's way
  }
}

// A key released while the box is still up is struck off, so the owner will not mistake its next
// press for a repeat.
gboolean OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* box = static_cast<backend::NativeWindow*>(data);
  if (box->ownerKeys) box->ownerKeys->NoteRelease(event->hardware_keycode);
  return FALSE;
}

// The attribute holds its own copy of the font description and the label its own reference to the
// list, so the caller may free the font once the controls are built.
void UseFont(GtkLabel* label, const PangoFontDescription* font) {
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_font_desc_new(font));
  gtk_label_set_attributes(label, attributes);
  pango_attr_list_unref(attributes);
}

GtkWidget* NewStatic(const backend::DialogControlDesc& desc, const PangoFontDescription* font) {
  GtkWidget* label = gtk_label_new(ShownText(desc.textUtf8));
  NameWidget(label, desc.textUtf8);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  // Breaks between words, and inside a word only when it is too long for the line.
  gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_LEFT);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
  gtk_widget_set_can_focus(label, FALSE);
  UseFont(GTK_LABEL(label), font);
  return label;
}

GtkWidget* NewPushButton(const backend::DialogControlDesc& desc, const PangoFontDescription* font,
                         backend::NativeWindow* box) {
  GtkWidget* button = gtk_button_new_with_label(ShownText(desc.textUtf8));
  NameWidget(button, desc.textUtf8);
  UseFont(GTK_LABEL(gtk_bin_get_child(GTK_BIN(button))), font);
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kButtonCss, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(button), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  // Without a tab stop the button also refuses SetDialogFocus, but a click still works.
  gtk_widget_set_can_focus(button, desc.tabStop ? TRUE : FALSE);
  g_object_set_data(G_OBJECT(button), "frelna-control-id", GINT_TO_POINTER(desc.id));
  g_signal_connect(button, "clicked", G_CALLBACK(OnButtonClicked), box);
  return button;
}

void AddControl(backend::NativeWindow* box, GtkWidget* fixed,
                const backend::DialogControlDesc& desc, const PangoFontDescription* font) {
  GtkWidget* widget = desc.kind == backend::DialogControlDesc::Kind::PushButton
                          ? NewPushButton(desc, font, box)
                          : NewStatic(desc, font);
  // An inverted rectangle gives 0: left 50 and right 40 would otherwise ask for -10, and GTK reads
  // -1 as "natural size".
  gtk_widget_set_size_request(widget, std::max<int>(desc.rect.right - desc.rect.left, 0),
                              std::max<int>(desc.rect.bottom - desc.rect.top, 0));
  gtk_fixed_put(GTK_FIXED(fixed), widget, desc.rect.left, desc.rect.top);
  box->controls.push_back({desc.id, widget, desc.tabStop});
}

}  // namespace

// What assistive technologies see: a dialog (modal when it has an owner),
// its static texts as its description, and its default push button as
// default. GTK's own handling of the default button never runs: Enter is
// this box's (OnKeyPress), so the keys stay as they are.
void DescribeDialog(backend::NativeWindow* box, const backend::DialogDesc& desc) {
  AtkObject* accessible = gtk_widget_get_accessible(box->window);
  atk_object_set_role(accessible, ATK_ROLE_DIALOG);
  std::string texts;
  for (const backend::DialogControlDesc& control : desc.controls) {
    if (control.kind != backend::DialogControlDesc::Kind::Static || control.textUtf8.empty())
      continue;
    if (!texts.empty()) texts += '\n';
    texts += control.textUtf8;
  }
  atk_object_set_description(accessible, texts.c_str());
  for (const auto& control : box->controls) {
    if (control.id == desc.defaultId && GTK_IS_BUTTON(control.widget)) {
      gtk_widget_set_can_default(control.widget, TRUE);
      gtk_window_set_default(GTK_WINDOW(box->window), control.widget);
      break;
    }
  }
}

// These handlers run before the window's default key handling, which passes keys to the focused
// widget, so a key answered with TRUE never reaches a button. They hold box as a bare pointer, so
// it must live as long as the window can emit signals.
void ConnectDialog(backend::NativeWindow* box) {
  gtk_widget_add_events(box->window, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
  g_signal_connect(box->window, "key-press-event", G_CALLBACK(OnKeyPress), box);
  g_signal_connect(box->window, "key-release-event", G_CALLBACK(OnKeyRelease), box);
  g_signal_connect(box->window, "delete-event", G_CALLBACK(OnDeleteEvent), box);
}

}  // namespace platform::gtk

namespace platform::backend {

NativeWindow* CreateDialog(const DialogDesc& desc) {
  auto* box = new NativeWindow;
  box->hwnd = desc.hwnd;
  box->isDialog = true;
  box->requestedOrigin = desc.clientOrigin;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  box->window = window;
  GtkWindow* gtkWindow = GTK_WINDOW(window);
  gtk::SetWindowTitle(gtkWindow, desc.titleUtf8);
  gtk_window_set_resizable(gtkWindow, FALSE);
  gtk_window_set_type_hint(gtkWindow, GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_skip_taskbar_hint(gtkWindow, TRUE);
  gtk::UseFrameStyle(box, {});  // a modal frame: a title and a close box only
  if (NativeWindow* owner = gtk::FindNativeWindow(desc.owner)) {
    gtk_window_set_transient_for(gtkWindow, GTK_WINDOW(owner->window));
    gtk_window_set_modal(gtkWindow, TRUE);
    // Owned windows are destroyed first: the owner outlives the box.
    box->ownerKeys = &owner->boxKeys;
  }
  // Static gravity: the position we ask for is the client area's, not the frame's.
  gtk_window_set_gravity(gtkWindow, GDK_GRAVITY_STATIC);
  gtk_window_move(gtkWindow, desc.clientOrigin.x, desc.clientOrigin.y);

  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_size_request(fixed, desc.clientWidth, desc.clientHeight);
  gtk_container_add(GTK_CONTAINER(window), fixed);
  // The font the core laid the box out in: the same face and size.
  const gtk::DialogFont font = gtk::LoadDialogFont(desc.fontFaceUtf8, desc.fontPointSize);
  for (const DialogControlDesc& control : desc.controls) {
    gtk::AddControl(box, fixed, control, font.description.get());
  }
  gtk::DescribeDialog(box, desc);
  gtk::ConnectDialog(box);
  gtk_widget_show_all(fixed);
  gtk::RegisterNativeWindow(box);
  return box;
}

// An unknown id, or one whose widget cannot take the focus, such as a static text, leaves the
// focus where it was.
void SetDialogFocus(NativeWindow* window, int controlId) {
  if (!window) return;
  for (const auto& control : window->controls) {
    if (control.id == controlId && gtk_widget_get_can_focus(control.widget)) {
      gtk_widget_grab_focus(control.widget);
      return;
    }
  }
}

}  // namespace platform::backend
