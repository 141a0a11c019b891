// SPDX-License-Identifier: MIT
// The standard dialog template: DLGTEMPLATE (style, extended style, item
// count, x, y, cx, cy), the menu, the class and the title, the font when
// DS_SETFONT is set, then the items, each DWORD-aligned: DLGITEMTEMPLATE
// (style, extended style, x, y, cx, cy, id), the class, the text and the
// creation data.
#include <cstdlib>

#include "platform/resources/reader.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

// DLGTEMPLATEEX opens with WORD dlgVer 1 and WORD signature 0xFFFF.
constexpr DWORD kExtendedSignature = 0xFFFF0001;

bool ReadBox(ByteReader& reader, short* x, short* y, short* cx, short* cy) {
  return reader.Short(x) && reader.Short(y) && reader.Short(cx) && reader.Short(cy);
}

bool ReadString(ByteReader& reader, std::string* out) {
  NameOrOrdinal name;
  if (!ReadNameOrOrdinal(reader, &name)) return false;
  *out = ToUtf8(name);
  return true;
}

// A WORD gives the number of bytes that follow; zero leaves `out` empty. The bytes are copied, so
// the item does not depend on the resource data staying alive.
bool ReadCreationData(ByteReader& reader, std::vector<std::uint8_t>* out) {
  WORD size = 0;
  std::span<const std::uint8_t> bytes;
  if (!reader.Word(&size) || !reader.Take(size, &bytes)) return false;
  out->assign(bytes.begin(), bytes.end());
  return true;
}

bool ReadItem(ByteReader& reader, DialogItemTemplate* item) {
  // The strings and creation data of the previous item can end at any offset, so the padding must
  // be skipped first, or it would be read as the style.
  if (!reader.Align(4)) return false;
  WORD id = 0;
  if (!reader.Dword(&item->style) || !reader.Dword(&item->exStyle) ||
      !ReadBox(reader, &item->x, &item->y, &item->cx, &item->cy) || !reader.Word(&id)) {
    return false;
  }
  item->id = id;
  NameOrOrdinal cls;
  if (!ReadNameOrOrdinal(reader, &cls)) return false;
  // A zero atom tells callers to look at classNameUtf8; an ordinal class leaves that name empty.
  item->classAtom = cls.isOrdinal ? cls.ordinal : 0;
  item->classNameUtf8 = cls.isOrdinal ? std::string() : ToUtf8(cls.text);
  return ReadString(reader, &item->textUtf8) && ReadCreationData(reader, &item->creationData);
}

bool ReadFont(ByteReader& reader, DialogTemplate* dialog) {
  std::u16string face;
  if (!reader.Word(&dialog->pointSize) || !reader.Utf16(&face)) return false;
  dialog->faceUtf8 = ToUtf8(face);
  return true;
}

// Rounds halves away from zero, for a positive denominator: 7 * 6 / 4 gives (42 + 2) / 4 = 11, and
// -7 gives -11. The product is widened so that it cannot overflow int.
int MulDivRounded(int value, int numerator, int denominator) {
  long long product = static_cast<long long>(value) * numerator;
  long long magnitude = (std::llabs(product) + denominator / 2) / denominator;
  return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

}  // namespace

// On false, `dialog` may be partly filled and must not be used.
bool ReadDialogTemplate(std::span<const std::uint8_t> data, DialogTemplate* dialog) {
  ByteReader reader{data};
  WORD count = 0;
  if (!reader.Dword(&dialog->style)) return false;
  // The extended form orders its fields differently, so it is refused before anything else is
  // read.
  if (dialog->style == kExtendedSignature) return false;
  if (!reader.Dword(&dialog->exStyle) || !reader.Word(&count) ||
      !ReadBox(reader, &dialog->x, &dialog->y, &dialog->cx, &dialog->cy)) {
    return false;
  }
  std::u16string title;
  if (!ReadString(reader, &dialog->menuUtf8) || !ReadString(reader, &dialog->classNameUtf8) ||
      !reader.Utf16(&title)) {
    return false;
  }
  dialog->titleUtf8 = ToUtf8(title);
  // The font fields and the items are reset so that a reused `dialog` keeps nothing from an
  // earlier template.
  dialog->pointSize = 0;
  dialog->faceUtf8.clear();
  // The font is present only with this style bit; reading it regardless would consume the first
  // item's bytes.
  if ((dialog->style & DS_SETFONT) != 0 && !ReadFont(reader, dialog)) return false;
  dialog->items.clear();
  for (WORD i = 0; i < count; ++i) {
    DialogItemTemplate item;
    if (!ReadItem(reader, &item)) return false;
    dialog->items.push_back(std::move(item));
  }
  return true;
}

// Position and size are rounded separately, so equal controls get equal pixel sizes wherever they
// stand. With averageWidth 6, x = 3 and cx = 3 each give 5, so right is 10, not the 9 that
// converting x + cx would give.
RECT DialogUnitsToPixels(short x, short y, short cx, short cy, FontMetrics font) {
  RECT rect;
  rect.left = MulDivRounded(x, font.averageWidth, 4);
  rect.top = MulDivRounded(y, font.height, 8);
  rect.right = rect.left + MulDivRounded(cx, font.averageWidth, 4);
  rect.bottom = rect.top + MulDivRounded(cy, font.height, 8);
  return rect;
}

}  // namespace platform
