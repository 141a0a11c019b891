// SPDX-License-Identifier: MIT
/* bare-gtk-window: the least a GTK 3 program can do to show what frelna
 * shows, for scripts/measure.sh to set frelna's CPU use beside.
 *
 *   bare-gtk-window [--paused]
 *
 * The same window as frelna's: a menu bar with the same two menus, each with
 * its one item, over a drawing area 640 wide and 480 high less the menu bar,
 * which shows a cairo image. A 50 ms timer ticks; while running, each tick
 * redraws a 200 x 100 patch of the image (frelna's changed box per tick is
 * about that size over its swing cycle) and asks GTK to redraw just that
 * patch; while paused, a tick does nothing at all. Any key released pauses
 * or resumes, as in frelna. "Выход" (Exit) ends the program; "Помощь" (Help)
 * does nothing. */
#include <gtk/gtk.h>
#include <string.h>

enum {
  kWidth = 640,
  kOuterHeight = 480,
  kTickMs = 50,
  kPatchX = 220,
  kPatchY = 70,
  kPatchWidth = 200,
  kPatchHeight = 100,
  kCycle = 20, /* ticks per swing, out and back */
};

typedef struct {
  GtkWidget* area;
  cairo_surface_t* image;
  gboolean paused;
  int tick;
} Bare;

static void SetGrey(cairo_t* cr, double level) {
  cairo_set_source_rgb(cr, level, level, level);
}

static void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * G_PI);
  cairo_restore(cr);
}

/* The whole image: a light grey ground and a grey head. */
static void DrawImage(Bare* bare) {
  cairo_t* cr = cairo_create(bare->image);
  SetGrey(cr, 192.0 / 255.0);
  cairo_paint(cr);
  Ellipse(cr, kWidth / 2.0, 290, 120, 100);
  SetGrey(cr, 127.0 / 255.0);
  cairo_fill(cr);
  cairo_destroy(cr);
}

/* The patch at step `step` of the swing: the ground and an ellipse whose
 * width swings with the step, so that every tick changes it. */
static void DrawPatch(Bare* bare, int step) {
  cairo_t* cr = cairo_create(bare->image);
  cairo_rectangle(cr, kPatchX, kPatchY, kPatchWidth, kPatchHeight);
  cairo_clip(cr);
  SetGrey(cr, 192.0 / 255.0);
  cairo_paint(cr);
  Ellipse(cr, kPatchX + kPatchWidth / 2.0, kPatchY + kPatchHeight / 2.0, 20 + 7 * step, 45);
  SetGrey(cr, 127.0 / 255.0);
  cairo_fill_preserve(cr);
  SetGrey(cr, 0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_destroy(cr);
}

static gboolean OnTick(gpointer data) {
  Bare* bare = data;
  if (bare->paused) return G_SOURCE_CONTINUE;
  const int phase = bare->tick % kCycle;
  DrawPatch(bare, phase <= kCycle / 2 ? phase : kCycle - phase);
  ++bare->tick;
  gtk_widget_queue_draw_area(bare->area, kPatchX, kPatchY, kPatchWidth, kPatchHeight);
  return G_SOURCE_CONTINUE;
}

/* Paints only the part GTK asks for, as frelna's client area does. */
static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  (void)widget;
  Bare* bare = data;
  cairo_set_source_surface(cr, bare->image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  double left = 0, top = 0, right = 0, bottom = 0;
  cairo_clip_extents(cr, &left, &top, &right, &bottom);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_fill(cr);
  return TRUE;
}

static gboolean OnKeyRelease(GtkWidget* widget, GdkEventKey* event, gpointer data) {
  (void)widget, (void)event;
  Bare* bare = data;
  bare->paused = !bare->paused;
  return TRUE;
}

static void OnExit(GtkMenuItem* item, gpointer data) {
  (void)item, (void)data;
  gtk_main_quit();
}

static GtkWidget* AddMenu(GtkWidget* bar, const char* title, const char* item) {
  GtkWidget* top = gtk_menu_item_new_with_label(title);
  GtkWidget* menu = gtk_menu_new();
  GtkWidget* entry = gtk_menu_item_new_with_label(item);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
  gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  return entry;
}

static int NaturalHeight(GtkWidget* widget) {
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_height(widget, &minimum, &natural);
  return natural;
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  Bare bare = {0};
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--paused") == 0) {
      bare.paused = TRUE;
    } else {
      g_printerr("usage: bare-gtk-window [--paused]\n");
      return 2;
    }
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "bare GTK window");
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  GtkWidget* content = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window), content);
  GtkWidget* bar = gtk_menu_bar_new();
  g_signal_connect(AddMenu(bar, "Выход", "Выход"), "activate", G_CALLBACK(OnExit), NULL);
  AddMenu(bar, "Помощь", "Помощь");
  gtk_box_pack_start(GTK_BOX(content), bar, FALSE, FALSE, 0);
  gtk_widget_show_all(bar);
  const int height = kOuterHeight - NaturalHeight(bar);

  bare.image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, height);
  DrawImage(&bare);
  DrawPatch(&bare, 0);
  bare.area = gtk_drawing_area_new();
  gtk_widget_set_size_request(bare.area, kWidth, height);
  gtk_box_pack_start(GTK_BOX(content), bare.area, TRUE, TRUE, 0);
  g_signal_connect(bare.area, "draw", G_CALLBACK(OnDraw), &bare);
  g_signal_connect(window, "key-release-event", G_CALLBACK(OnKeyRelease), &bare);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  g_timeout_add(kTickMs, OnTick, &bare);
  gtk_widget_show_all(window);
  gtk_main();
  cairo_surface_destroy(bare.image);
  return 0;
}
