// SPDX-License-Identifier: MIT
#include "platform/web/page_json.h"

#include <cstdint>
#include <cstdio>

namespace platform::web {
namespace {

// Writes the handle's address as a decimal JSON number, so null becomes 0. The page hands the same
// number back in its events, where TakePageEvents turns it into an HWND again.
std::string Handle(const void* handle) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(handle));
}

// Appends to `out` and calls itself for pop-ups, so nesting follows the menu's depth. A pop-up
// gets "items" and no "id", even when it has no children ("items":[]). A pop-up "File" holding
// "Exit" with id 3 gives [{"text":"File","items":[{"text":"Exit","id":3}]}].
void AppendMenuItems(const std::vector<MenuItem>& items, std::string* out) {
  *out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    if (i > 0) *out += ',';
    *out += "{\"text\":" + JsonString(item.textUtf8);
    if (item.popup) {
      *out += ",\"items\":";
      AppendMenuItems(item.children, out);
    } else {
      *out += ",\"id\":" + std::to_string(item.id);
    }
    *out += '}';
  }
  *out += ']';
}

}  // namespace

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  // Unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and pass the c <
  // 0x20 test below.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          // Bytes of multi-byte UTF-8 sequences pass through one by one, unchanged and unchecked.
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string TopLevelJson(const backend::TopLevelDesc& desc, const std::string& pictureName,
                         const std::string& pictureDescription) {
  std::string out = "{\"hwnd\":" + Handle(desc.hwnd);
  out += ",\"caption\":" + JsonString(desc.captionUtf8);
  out += ",\"outerWidth\":" + std::to_string(desc.outerWidth);
  out += ",\"outerHeight\":" + std::to_string(desc.outerHeight);
  out += ",\"menu\":";
  // A window without a menu gets null, while a menu without items gets [].
  if (desc.menu != nullptr) {
    AppendMenuItems(desc.menu->items, &out);
  } else {
    out += "null";
  }
  out += ",\"pictureName\":" + JsonString(pictureName);
  out += ",\"pictureDescription\":" + JsonString(pictureDescription);
  return out + "}";
}

std::string DialogJson(const backend::DialogDesc& desc) {
  std::string out = "{\"hwnd\":" + Handle(desc.hwnd);
  out += ",\"owner\":" + Handle(desc.owner);
  out += ",\"title\":" + JsonString(desc.titleUtf8);
  out += ",\"x\":" + std::to_string(desc.clientOrigin.x);
  out += ",\"y\":" + std::to_string(desc.clientOrigin.y);
  out += ",\"width\":" + std::to_string(desc.clientWidth);
  out += ",\"height\":" + std::to_string(desc.clientHeight);
  out += ",\"defaultId\":" + std::to_string(desc.defaultId);
  out += ",\"font\":{\"face\":" + JsonString(desc.fontFaceUtf8) +
         ",\"pointSize\":" + std::to_string(desc.fontPointSize) + "}";
  out += ",\"controls\":[";
  for (std::size_t i = 0; i < desc.controls.size(); ++i) {
    const backend::DialogControlDesc& c = desc.controls[i];
    if (i > 0) out += ',';
    out += "{\"kind\":";
    // Any kind other than PushButton is written as "static".
    out += c.kind == backend::DialogControlDesc::Kind::PushButton ? "\"button\"" : "\"static\"";
    out += ",\"id\":" + std::to_string(c.id);
    out += ",\"left\":" + std::to_string(c.rect.left) + ",\"top\":" + std::to_string(c.rect.top);
    out += ",\"right\":" + std::to_string(c.rect.right) +
           ",\"bottom\":" + std::to_string(c.rect.bottom);
    out += ",\"text\":" + JsonString(c.textUtf8);
    // The std::string makes this a string concatenation; two plain literals cannot be joined with
    // +.
    out += std::string(",\"tabStop\":") + (c.tabStop ? "true" : "false") + "}";
  }
  return out + "]}";
}

}  // namespace platform::web
