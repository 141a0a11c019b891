// SPDX-License-Identifier: MIT
// Icons in a module: an RT_GROUP_ICON directory (WORD reserved 0, WORD type 1,
// WORD count, then per image: BYTE width, height, colourCount, reserved,
// WORD planes, bitCount, DWORD bytes, WORD id of its RT_ICON), and each image
// an RT_ICON: BITMAPINFOHEADER (height counts the XOR and the AND bitmap),
// the palette, the XOR bitmap and the 1-bit AND mask, rows bottom-up, each
// row padded to a DWORD.
#include <cstdlib>

#include "platform/resources/reader.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

constexpr std::size_t kGroupEntrySize = 14;
constexpr DWORD kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr int kMaxIconSize = 256;
constexpr std::uint32_t kOpaque = 0xFF000000;

struct GroupEntry {
  int width = 0;
  int bitCount = 0;
  WORD id = 0;
};

bool ReadGroupEntry(ByteReader& reader, GroupEntry* entry) {
  std::uint8_t width = 0, height = 0, colours = 0, reserved = 0;
  WORD planes = 0, bitCount = 0, id = 0;
  DWORD bytes = 0;
  if (!reader.Byte(&width) || !reader.Byte(&height) || !reader.Byte(&colours) ||
      !reader.Byte(&reserved) || !reader.Word(&planes) || !reader.Word(&bitCount) ||
      !reader.Dword(&bytes) || !reader.Word(&id)) {
    return false;
  }
  entry->width = width == 0 ? kMaxIconSize : width;
  entry->bitCount = bitCount;
  entry->id = id;
  return true;
}

bool IsBetter(const GroupEntry& a, const GroupEntry& b, int wanted) {
  int da = std::abs(a.width - wanted), db = std::abs(b.width - wanted);
  return da != db ? da < db : a.bitCount > b.bitCount;
}

bool ChooseImage(std::span<const std::uint8_t> group, int wantedSize, GroupEntry* best) {
  ByteReader reader{group};
  WORD reserved = 0, type = 0, count = 0;
  if (!reader.Word(&reserved) || !reader.Word(&type) || !reader.Word(&count)) return false;
  if (reserved != 0 || type != 1 || count == 0) return false;
  if (reader.Remaining() / kGroupEntrySize < count) return false;
  for (WORD i = 0; i < count; ++i) {
    GroupEntry entry;
    if (!ReadGroupEntry(reader, &entry)) return false;
    if (i == 0 || IsBetter(entry, *best, wantedSize)) *best = entry;
  }
  return true;
}

struct BitmapHeader {
  int width = 0;
  int height = 0;  // of the image alone, without the mask
  int bitCount = 0;
  std::size_t paletteSize = 0;
};

bool ReadBitmapHeader(ByteReader& reader, BitmapHeader* header) {
  // BITMAPINFOHEADER: size, width, height, planes and bit count (one DWORD),
  // compression, image size, x and y resolution, colours used, important.
  DWORD field[10] = {};
  for (DWORD& f : field) {
    if (!reader.Dword(&f)) return false;
  }
  DWORD size = field[0], compression = field[4], coloursUsed = field[8];
  auto width = static_cast<LONG>(field[1]), height = static_cast<LONG>(field[2]);
  DWORD planes = field[3] & 0xFFFF, bitCount = field[3] >> 16;
  if (size < kInfoHeaderSize || !reader.Skip(size - kInfoHeaderSize)) return false;
  bool knownDepth =
      bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
  if (!knownDepth || planes != 1 || compression != 0) return false;  // BI_RGB only
  if (width <= 0 || width > kMaxIconSize || height <= 0 || height % 2 != 0 ||
      height / 2 > kMaxIconSize) {
    return false;
  }
  std::size_t fullPalette = bitCount <= 8 ? std::size_t{1} << bitCount : 0;
  if (coloursUsed > fullPalette) return false;
  header->width = width;
  header->height = height / 2;
  header->bitCount = static_cast<int>(bitCount);
  header->paletteSize = coloursUsed != 0 ? coloursUsed : fullPalette;
  return true;
}

std::size_t RowBytes(int width, int bitCount) {
  return (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
}

bool Bit(std::span<const std::uint8_t> row, int x) {
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

// The colour of pixel x of a XOR row, 0x00RRGGBB; false on a palette index
// past the palette.
bool XorColour(std::span<const std::uint8_t> row, int x, const BitmapHeader& header,
               std::span<const std::uint8_t> palette, std::uint32_t* colour) {
  std::size_t index = 0;
  switch (header.bitCount) {
    case 1:
      index = Bit(row, x);
      break;
    case 4:
      index = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
      break;
    case 8:
      index = row[x];
      break;
    default: {
      std::size_t step = header.bitCount / 8;
      auto p = row.subspan(x * step, step);
      *colour = static_cast<std::uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
      if (step == 4) *colour |= static_cast<std::uint32_t>(p[3]) << 24;
      return true;
    }
  }
  if (index >= header.paletteSize) return false;
  auto q = palette.subspan(index * 4, 4);
  *colour = static_cast<std::uint32_t>(q[2] << 16 | q[1] << 8 | q[0]);
  return true;
}

// A 32-bit image whose every alpha is 0 takes its transparency from the mask.
void OpaqueFromMask(std::span<const std::uint8_t> andBits, std::size_t andRow, IconImage* icon) {
  for (int y = 0; y < icon->height; ++y) {
    auto mask = andBits.subspan((icon->height - 1 - y) * andRow, andRow);
    for (int x = 0; x < icon->width; ++x) {
      if (!Bit(mask, x)) icon->pixels[y * icon->width + x] |= kOpaque;
    }
  }
}

bool DecodeImage(std::span<const std::uint8_t> data, IconImage* icon) {
  ByteReader reader{data};
  BitmapHeader header;
  std::span<const std::uint8_t> palette, xorBits, andBits;
  if (!ReadBitmapHeader(reader, &header)) return false;
  std::size_t xorRow = RowBytes(header.width, header.bitCount);
  std::size_t andRow = RowBytes(header.width, 1);
  if (!reader.Take(header.paletteSize * 4, &palette) ||
      !reader.Take(xorRow * header.height, &xorBits) ||
      !reader.Take(andRow * header.height, &andBits)) {
    return false;
  }
  icon->width = header.width;
  icon->height = header.height;
  icon->bitsPerPixel = header.bitCount;
  icon->pixels.assign(static_cast<std::size_t>(header.width) * header.height, 0);
  bool anyAlpha = false;
  for (int y = 0; y < header.height; ++y) {
    std::size_t stored = header.height - 1 - y;  // rows are stored bottom-up
    auto row = xorBits.subspan(stored * xorRow, xorRow);
    auto mask = andBits.subspan(stored * andRow, andRow);
    for (int x = 0; x < header.width; ++x) {
      std::uint32_t colour = 0;
      if (!XorColour(row, x, header, palette, &colour)) return false;
      anyAlpha = anyAlpha || (colour >> 24) != 0;
      if (header.bitCount != 32) colour |= Bit(mask, x) ? 0 : kOpaque;
      icon->pixels[y * header.width + x] = colour;
    }
  }
  if (header.bitCount == 32 && !anyAlpha) OpaqueFromMask(andBits, andRow, icon);
  return true;
}

}  // namespace

bool ReadIcon(std::span<const std::uint8_t> res, LPCSTR groupName, int wantedSize,
              IconImage* icon) {
  std::span<const std::uint8_t> group, image;
  GroupEntry best;
  return FindResourceBytes(res, RT_GROUP_ICON, groupName, &group) &&
         ChooseImage(group, wantedSize, &best) &&
         FindResourceBytes(res, RT_ICON, MAKEINTRESOURCE(best.id), &image) &&
         DecodeImage(image, icon);
}

}  // namespace platform
