// SPDX-License-Identifier: MIT
// The page's side of the web backend, as the backend calls it: functions of
// page.js (an Emscripten JavaScript library) that build and drive the DOM
// window, its menu bar, the modal box and the client canvas, and hand over
// the input the page collected. Window ids are the page's own; a pixel
// buffer is RGBA bytes, `width * height * 4` of them, row after row.
#pragma once

#include <cstdint>

extern "C" {

// Whether the page has a desktop element to put windows on.
int frelna_page_open();
// performance.now(): milliseconds, monotonic, fractional.
double frelna_page_now();
// Gives the browser the thread until an input event arrives or
// performance.now() reaches `deadlineMs` (Infinity: no deadline), unless an
// event is waiting or the deadline has passed already. Asyncify unwinds the
// program's stack meanwhile. Returns the number of events waiting.
int frelna_page_sleep(double deadlineMs);
// Takes the oldest input event into out[0..4]: kind (see EventKind in
// web_backend.cpp), window handle, message, wParam, lParam. 0 when none.
int frelna_page_take_event(std::int32_t* out);

// Makes the main window, hidden, from a JSON description; sets the client
// area's size in pixels. Returns the window's id.
int frelna_page_create_top_level(const char* descJson, const std::uint8_t* iconRgba, int iconWidth,
                                 int iconHeight, int* clientWidth, int* clientHeight);
// Makes the modal box, hidden, from a JSON description. Returns its id.
int frelna_page_create_dialog(const char* descJson);
void frelna_page_set_focus(int window, int controlId);
void frelna_page_client_origin(int window, int* x, int* y);
void frelna_page_show(int window, int shown);
void frelna_page_destroy(int window);
void frelna_page_set_enabled(int window, int enabled);
void frelna_page_enter_menu_mode(int window);
void frelna_page_present(int window, const std::uint8_t* rgba, int left, int top, int width,
                         int height);
void frelna_page_animation_state(int window, int running, unsigned frameIntervalMs);
// The base units of `face` at `pointSize` as the page draws text: the mean
// width of "A".."Z" "a".."z" and the font's height, in CSS pixels.
void frelna_page_font_metrics(const char* faceUtf8, int pointSize, int* averageWidth, int* height);

}  // extern "C"
