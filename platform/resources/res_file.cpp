// SPDX-License-Identifier: MIT
// Finding a resource in a file of the standard .res format: a run of entries,
// each DWORD-aligned, each a header followed by its data:
//   DWORD dataSize, DWORD headerSize, type, name (each an ordinal or a
//   string), DWORD-aligned: DWORD dataVersion, WORD memoryFlags,
//   WORD languageId, DWORD version, DWORD characteristics.
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/kernel/codepage.h"
#include "platform/resources/reader.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

constexpr std::size_t kSmallestHeader = 32;  // two ordinals
constexpr WORD kNoOrdinal = 0;

struct ResourceEntry {
  NameOrOrdinal type;
  NameOrOrdinal name;
  std::span<const std::uint8_t> data;
};

// Reads the entry at the reader's position and moves past it and its padding.
bool ReadEntry(ByteReader& reader, ResourceEntry* entry) {
  std::size_t start = reader.pos;
  DWORD dataSize = 0, headerSize = 0;
  if (!reader.Dword(&dataSize) || !reader.Dword(&headerSize)) return false;
  if (headerSize < kSmallestHeader || headerSize > reader.Remaining() + 8) return false;
  ByteReader header{reader.bytes.subspan(start, headerSize), 8};
  if (!ReadNameOrOrdinal(header, &entry->type) || !ReadNameOrOrdinal(header, &entry->name)) {
    return false;
  }
  if (!header.Align(4) || header.Remaining() < 16) return false;
  reader.pos = start + headerSize;
  if (!reader.Take(dataSize, &entry->data)) return false;
  // The last entry may end without its padding.
  if (!reader.Align(4)) reader.pos = reader.bytes.size();
  return true;
}

// A name asked for by a caller: an ordinal, or a string in UTF-8.
struct WantedName {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::string textUtf8;
};

WantedName ToWanted(LPCSTR name) {
  WantedName wanted;
  if (IS_INTRESOURCE(name)) {
    wanted.isOrdinal = true;
    wanted.ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
    return wanted;
  }
  if (name[0] == '#' && name[1] != '\0') {
    char* end = nullptr;
    unsigned long number = std::strtoul(name + 1, &end, 10);
    if (*end == '\0' && std::isdigit(static_cast<unsigned char>(name[1])) && number <= 0xFFFF) {
      wanted.isOrdinal = true;
      wanted.ordinal = static_cast<WORD>(number);
      return wanted;
    }
  }
  wanted.textUtf8 = AnsiToUtf8(name);
  return wanted;
}

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool Matches(const NameOrOrdinal& stored, const WantedName& wanted) {
  if (stored.isOrdinal != wanted.isOrdinal) return false;
  if (stored.isOrdinal) return stored.ordinal == wanted.ordinal;
  return EqualIgnoringAsciiCase(ToUtf8(stored.text), wanted.textUtf8);
}

}  // namespace

FindOutcome FindResourceIn(std::span<const std::uint8_t> res, LPCSTR type, LPCSTR name,
                           std::span<const std::uint8_t>* out) {
  if (type == nullptr || name == nullptr) return FindOutcome::kNoType;
  WantedName wantedType = ToWanted(type);
  WantedName wantedName = ToWanted(name);
  // Ordinal 0 marks the empty entry that opens every .res file: never a match.
  if (wantedType.isOrdinal && wantedType.ordinal == kNoOrdinal) return FindOutcome::kNoType;
  if (wantedName.isOrdinal && wantedName.ordinal == kNoOrdinal) return FindOutcome::kNoName;
  ByteReader reader{res};
  ResourceEntry entry;
  bool typeSeen = false;
  while (reader.Remaining() > 0) {
    if (!ReadEntry(reader, &entry)) return FindOutcome::kMalformed;
    if (!Matches(entry.type, wantedType)) continue;
    typeSeen = true;
    if (Matches(entry.name, wantedName)) {
      *out = entry.data;
      return FindOutcome::kFound;
    }
  }
  return typeSeen ? FindOutcome::kNoName : FindOutcome::kNoType;
}

bool FindResourceBytes(std::span<const std::uint8_t> res, LPCSTR type, LPCSTR name,
                       std::span<const std::uint8_t>* out) {
  return FindResourceIn(res, type, name, out) == FindOutcome::kFound;
}

}  // namespace platform
