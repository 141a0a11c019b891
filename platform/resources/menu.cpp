// SPDX-License-Identifier: MIT
// The standard menu template: a header (WORD version 0, WORD offset to the
// items), then the items. A pop-up is WORD flags with MF_POPUP and its text,
// followed by its own items; a command is WORD flags, WORD id and its text.
// MF_END marks the last item of each level.
#include "platform/resources/reader.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

constexpr WORD kPopup = 0x0010;  // MF_POPUP
constexpr WORD kEnd = 0x0080;    // MF_END
// Deeper nesting than this is taken for damage, not for a menu.
constexpr int kMaxDepth = 16;

bool ReadItems(ByteReader& reader, int depth, std::vector<MenuItem>* items);

bool ReadItem(ByteReader& reader, int depth, MenuItem* item, bool* last) {
  WORD flags = 0;
  if (!reader.Word(&flags)) return false;
  *last = (flags & kEnd) != 0;
  item->popup = (flags & kPopup) != 0;
  if (!item->popup) {
    WORD id = 0;
    if (!reader.Word(&id)) return false;
    item->id = id;
  }
  std::u16string text;
  if (!reader.Utf16(&text)) return false;
  item->textUtf8 = ToUtf8(text);
  return !item->popup || ReadItems(reader, depth + 1, &item->children);
}

bool ReadItems(ByteReader& reader, int depth, std::vector<MenuItem>* items) {
  if (depth > kMaxDepth) return false;
  for (bool last = false; !last;) {
    MenuItem item;
    if (!ReadItem(reader, depth, &item, &last)) return false;
    items->push_back(std::move(item));
  }
  return true;
}

}  // namespace

bool ReadMenuTemplate(std::span<const std::uint8_t> data, Menu* menu) {
  ByteReader reader{data};
  WORD version = 0, offset = 0;
  if (!reader.Word(&version) || !reader.Word(&offset)) return false;
  if (version != 0) return false;  // 1 is the extended format
  if (!reader.Skip(offset)) return false;
  menu->items.clear();
  return ReadItems(reader, 0, &menu->items);
}

}  // namespace platform
