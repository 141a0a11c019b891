// SPDX-License-Identifier: MIT
// The backend contract in a web page: the program's loops give the browser
// the thread in WaitForEvents (Asyncify), and the page (page.js) shows the
// windows as DOM elements and the client pixels on a canvas.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/events.h"
#include "platform/web/page.h"
#include "platform/web/page_json.h"

namespace platform::backend {

struct NativeWindow {
  int id = 0;  // the page's id of the window
  HWND hwnd = nullptr;
  int clientWidth = 0, clientHeight = 0;
};

}  // namespace platform::backend

namespace platform::web {
namespace {

// What an event taken from the page stands for (page.js: EVENT_*).
enum EventKind : std::int32_t {
  kInput = 0,            // keyboard or mouse input: events::QueueInput
  kMessage = 1,          // WM_COMMAND, WM_CLOSE, WM_KILLFOCUS: events::QueueMessage
  kButtonElsewhere = 2,  // a button went down off the program's client areas
};

void TakePageEvents() {
  std::int32_t e[5];
  while (frelna_page_take_event(e) != 0) {
    HWND hwnd =
        reinterpret_cast<HWND>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(e[1])));
    const UINT message = static_cast<UINT>(e[2]);
    const WPARAM wParam = static_cast<WPARAM>(static_cast<std::uint32_t>(e[3]));
    const LPARAM lParam = static_cast<LPARAM>(e[4]);
    switch (e[0]) {
      case kInput:
        events::QueueInput(hwnd, message, wParam, lParam);
        break;
      case kMessage:
        events::QueueMessage(hwnd, message, wParam, lParam);
        break;
      case kButtonElsewhere:
        events::QueueButtonElsewhere();
        break;
      default:
        break;
    }
  }
}

// 0x00RRGGBB pixels (little-endian B, G, R, 0 in memory) to the canvas's
// R, G, B, A bytes, opaque.
std::uint32_t ToRgba(std::uint32_t pixel) {
  return 0xFF000000u | ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

// The rectangle being presented, packed row after row for the page.
std::vector<std::uint32_t>& Scratch() {
  static std::vector<std::uint32_t> scratch;
  return scratch;
}

}  // namespace
}  // namespace platform::web

namespace platform::backend {

// The page has no command line of its own to take options from.
bool TakeOptions(int*, char***, std::string*) {
  return true;
}

std::string OptionsHelp() {
  return "";
}

// The browser sets the page's limits; nothing to check here.
bool CheckProcessLimits(std::string*) {
  return true;
}

bool Open(std::string* error) {
  if (frelna_page_open() != 0) return true;
  if (error != nullptr) *error = "cannot open display: the page has no element for the program";
  return false;
}

std::uint64_t NowMs() {
  return static_cast<std::uint64_t>(frelna_page_now());
}

// Yields only when nothing is waiting and the deadline is ahead; the page
// wakes the program at its first input event or at the deadline. One call
// into the page decides, sleeps and counts what is waiting: each crossing
// between the program and the page costs more than the little a timer tick
// does while the picture stands still.
void WaitForEvents(std::uint64_t deadlineMs) {
  const double deadline = deadlineMs == UINT64_MAX ? INFINITY : static_cast<double>(deadlineMs);
  if (frelna_page_sleep(deadline) > 0) web::TakePageEvents();
}

NativeWindow* CreateTopLevel(const TopLevelDesc& desc, int* clientWidth, int* clientHeight) {
  std::vector<std::uint8_t> icon;
  int iconWidth = 0, iconHeight = 0;
  if (desc.icon != nullptr && desc.icon->width > 0 && desc.icon->height > 0 &&
      desc.icon->pixels.size() >= static_cast<std::size_t>(desc.icon->width * desc.icon->height)) {
    iconWidth = desc.icon->width;
    iconHeight = desc.icon->height;
    icon.reserve(static_cast<std::size_t>(iconWidth * iconHeight) * 4);
    for (int i = 0; i < iconWidth * iconHeight; ++i) {
      const std::uint32_t argb = desc.icon->pixels[static_cast<std::size_t>(i)];
      icon.push_back(static_cast<std::uint8_t>(argb >> 16));
      icon.push_back(static_cast<std::uint8_t>(argb >> 8));
      icon.push_back(static_cast<std::uint8_t>(argb));
      icon.push_back(static_cast<std::uint8_t>(argb >> 24));
    }
  }
  auto* native = new NativeWindow;
  native->hwnd = desc.hwnd;
  const std::string json = web::TopLevelJson(desc, FRELNA_PICTURE_NAME, FRELNA_PICTURE_DESCRIPTION);
  native->id =
      frelna_page_create_top_level(json.c_str(), icon.empty() ? nullptr : icon.data(), iconWidth,
                                   iconHeight, &native->clientWidth, &native->clientHeight);
  if (native->id == 0) {
    delete native;
    return nullptr;
  }
  *clientWidth = native->clientWidth;
  *clientHeight = native->clientHeight;
  return native;
}

NativeWindow* CreateDialog(const DialogDesc& desc) {
  auto* native = new NativeWindow;
  native->hwnd = desc.hwnd;
  native->clientWidth = desc.clientWidth;
  native->clientHeight = desc.clientHeight;
  native->id = frelna_page_create_dialog(web::DialogJson(desc).c_str());
  if (native->id == 0) {
    delete native;
    return nullptr;
  }
  return native;
}

void SetDialogFocus(NativeWindow* window, int controlId) {
  if (window != nullptr) frelna_page_set_focus(window->id, controlId);
}

POINT ClientOriginOnScreen(NativeWindow* window) {
  POINT origin{0, 0};
  if (window == nullptr) return origin;
  int x = 0, y = 0;
  frelna_page_client_origin(window->id, &x, &y);
  origin.x = x;
  origin.y = y;
  return origin;
}

// The page has no minimised or maximised windows: any command but SW_HIDE
// shows the window as it is.
void Show(NativeWindow* window, int showCommand) {
  if (window != nullptr) frelna_page_show(window->id, showCommand != SW_HIDE ? 1 : 0);
}

void Destroy(NativeWindow* window) {
  if (window == nullptr) return;
  frelna_page_destroy(window->id);
  delete window;
}

void SetEnabled(NativeWindow* window, bool enabled) {
  if (window != nullptr) frelna_page_set_enabled(window->id, enabled ? 1 : 0);
}

void EnterMenuMode(NativeWindow* window) {
  if (window != nullptr) frelna_page_enter_menu_mode(window->id);
}

// Only the dirty rectangle is converted and drawn on the canvas, which keeps
// the rest of what it showed.
void Present(NativeWindow* window, const gfx::Surface& pixels, const RECT& dirty) {
  if (window == nullptr || pixels.pixels == nullptr) return;
  const int left = std::max<int>(dirty.left, 0);
  const int top = std::max<int>(dirty.top, 0);
  const int right =
      std::min<int>({static_cast<int>(dirty.right), pixels.width, window->clientWidth});
  const int bottom =
      std::min<int>({static_cast<int>(dirty.bottom), pixels.height, window->clientHeight});
  if (right <= left || bottom <= top) return;
  const int width = right - left, height = bottom - top;
  std::vector<std::uint32_t>& packed = web::Scratch();
  packed.resize(static_cast<std::size_t>(width) * height);
  std::uint32_t* out = packed.data();
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* row = pixels.pixels + static_cast<std::ptrdiff_t>(y) * pixels.stride;
    for (int x = left; x < right; ++x) *out++ = web::ToRgba(row[x]);
  }
  frelna_page_present(window->id, reinterpret_cast<const std::uint8_t*>(packed.data()), left, top,
                      width, height);
}

void ShowAnimationState(NativeWindow* window, bool running, unsigned frameIntervalMs) {
  if (window != nullptr) frelna_page_animation_state(window->id, running ? 1 : 0, frameIntervalMs);
}

FontMetrics DialogFontMetrics(const std::string& faceUtf8, int pointSize) {
  FontMetrics metrics;
  frelna_page_font_metrics(faceUtf8.c_str(), pointSize, &metrics.averageWidth, &metrics.height);
  if (metrics.averageWidth > 0 && metrics.height > 0) return metrics;
  return kDefaultDialogFont;  // a page that measured nothing keeps the classic proportions
}

}  // namespace platform::backend
