// SPDX-License-Identifier: MIT
// The drawing layer's objects and its handle table. Internal to gfx/.
//
// A handle is not a pointer: it encodes a slot index and the slot's
// generation, so a stale, forged or wrongly typed handle is recognised and
// refused without touching freed memory. The table is constant-initialised
// (zero-filled at load time), so objects can be made during the static
// initialisation of any translation unit, before main.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "gfx/frame_record.h"
#include "gfx/surface.h"
#include "win32/gdi.h"

namespace gfx {

enum class Kind : std::uint8_t { Free, Pen, Brush, Bitmap, Region, Dc };

struct Object {
  virtual ~Object() = default;
  Kind kind = Kind::Free;
  bool stock = false;
  int selections = 0;  // contexts that hold this pen, brush or bitmap
};

// `visible` is false for PS_NULL pens and NULL_BRUSH: drawing with them
// leaves the pixels as they are.
struct PenObject : Object {
  bool visible = true;
  std::uint32_t pixel = 0;
};

struct BrushObject : Object {
  bool visible = true;
  std::uint32_t pixel = 0;
};

// Memory that starts on a cache line: a bitmap's pixels, so that each of
// its record's chunks (gfx/frame_record.h) is one whole line.
template <typename T>
struct CacheLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t kAlignment{64};
  CacheLineAllocator() = default;
  template <typename U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, kAlignment); }
  template <typename U>
  bool operator==(const CacheLineAllocator<U>&) const {
    return true;
  }
};

struct BitmapObject : Object {
  std::vector<std::uint32_t, CacheLineAllocator<std::uint32_t>> pixels;
  int width = 0;
  int height = 0;
};

// A polygon edge, oriented downwards: it crosses the rows
// top..bottom-1 (top < bottom). Which way the polygon runs along it is kept
// by its chain.
struct Edge {
  int top = 0;
  int bottom = 0;
  int xTop = 0;
  int xBottom = 0;
};

// A run of consecutive non-horizontal polygon edges that all go down, or all
// up: a piece of the outline that each row top..bottom-1 crosses exactly
// once. `winding` is +1 if the polygon runs down along it, -1 if up.
//
// A chain of short edges (a dense outline's) keeps the column where each row
// crosses it: row y's is columns[first + (y - top)], and `last` is
// first + (bottom - top). Any other chain keeps its edges,
// edges[first..last), top to bottom, each starting on the row where the one
// before it ends.
struct Chain {
  int top = 0;
  int bottom = 0;
  int winding = 0;
  bool byColumn = false;
  std::size_t first = 0;
  std::size_t last = 0;
};

struct RegionObject : Object {
  std::vector<Edge> edges;    // of the chains that keep edges
  std::vector<int> columns;   // of the chains that keep columns
  std::vector<Chain> chains;  // sorted by top
  int fillMode = WINDING;
  int top = 0;  // rows top..bottom-1 may hold pixels; empty when equal
  int bottom = 0;
};

struct DcObject : Object {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HBITMAP bitmap = nullptr;  // null for a surface context
  bool surfaceContext = false;
  Surface target;  // the pixels drawn into, kept in step with `bitmap`
  POINT position{0, 0};
  int mapMode = MM_TEXT;
  // Surface contexts only: the bounding box, in surface pixels, of what may
  // have changed since the last TakeDamage; empty (right <= left) when
  // nothing has. Memory contexts leave it empty.
  RECT damage{0, 0, 0, 0};
  // Surface contexts only: how many drawing calls may have written their
  // pixels, so that a memory context's record of its last copy here can
  // tell whether anything else wrote here since.
  std::uint64_t writes = 0;
  // Memory contexts only: what is remembered of the bitmap's pixels.
  FrameRecord record;
};

// ---- handle table -------------------------------------------------------

inline constexpr int kSlotCapacity = 1 << 16;  // like the platform's per-process ceiling
inline constexpr int kIndexBits = 17;          // index + 1 fits; 0 is never a handle
inline constexpr std::uintptr_t kIndexMask = (std::uintptr_t{1} << kIndexBits) - 1;

struct Slot {
  Object* object = nullptr;
  std::uintptr_t generation = 0;
  int nextFree = 0;  // index + 1 of the next free slot, 0 at the end of the list
};

extern Slot handleSlots[kSlotCapacity];

// Any live object, whatever its kind; null for anything that is not a live
// handle.
inline Object* LookUpAny(const void* handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  const std::uintptr_t index = (value & kIndexMask) - 1;
  if (index >= static_cast<std::uintptr_t>(kSlotCapacity)) return nullptr;
  const Slot& slot = handleSlots[index];
  if (slot.generation != (value >> kIndexBits)) return nullptr;
  return slot.object;
}

// The object a handle names if it is live and of `kind`, else null.
inline Object* LookUp(const void* handle, Kind kind) {
  Object* object = LookUpAny(handle);
  return object != nullptr && object->kind == kind ? object : nullptr;
}

inline DcObject* LookUpDc(HDC dc) {
  return static_cast<DcObject*>(LookUp(dc, Kind::Dc));
}
inline PenObject* LookUpPen(const void* h) {
  return static_cast<PenObject*>(LookUp(h, Kind::Pen));
}
inline BrushObject* LookUpBrush(const void* h) {
  return static_cast<BrushObject*>(LookUp(h, Kind::Brush));
}
inline BitmapObject* LookUpBitmap(const void* h) {
  return static_cast<BitmapObject*>(LookUp(h, Kind::Bitmap));
}
inline RegionObject* LookUpRegion(const void* h) {
  return static_cast<RegionObject*>(LookUp(h, Kind::Region));
}

// Takes ownership of `object` and returns its new handle, or null (and
// deletes the object) when the table is full.
void* AddObject(Object* object);
// Frees the object and its slot. The handle is invalid afterwards.
void RemoveObject(const void* handle);

// The drawing layer is for one thread: the handle table, the record's
// context at hand and the ellipse's kept shapes are plain globals, unlocked.

// The 1x1 bitmap a new memory context holds; a stock object.
HBITMAP DefaultBitmap();

}  // namespace gfx
