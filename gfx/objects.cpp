// SPDX-License-Identifier: MIT
// The handle table, stock objects, pens, brushes, DeleteObject and the
// live-object count.
#include <new>

#include "gfx/objects.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace gfx {

// Warning: everything here is constant-initialised on purpose. Objects may
// be made from other translation units' static initialisers, before any
// dynamic initialiser of this file would have run.
constinit Slot handleSlots[kSlotCapacity] = {};

namespace {

// Slots 0..kStockSlots-1 belong to the stock objects, at the platform's
// stock indices; the default bitmap takes the slot after the last of them.
constexpr int kStockIndexCount = NULL_PEN + 1;
constexpr int kDefaultBitmapSlot = kStockIndexCount;
constexpr int kStockSlots = kDefaultBitmapSlot + 1;
constexpr std::uintptr_t kGenerationMask = ~std::uintptr_t{0} >> kIndexBits;

constinit int slotsEverUsed = kStockSlots;
constinit int freeListHead = 0;  // index + 1, 0 when empty
constinit DWORD liveObjects = 0;

// Pens and brushes that DeleteObject freed, kept for the next CreatePen or
// CreateSolidBrush: a program that makes and deletes a few of them every
// frame then does so without the allocator.
template <typename T>
struct Spares {
  static constexpr int kCapacity = 8;
  T* kept[kCapacity] = {};
  int count = 0;
  bool Keep(T* object) {
    if (count == kCapacity) return false;
    kept[count++] = object;
    return true;
  }
  // A fresh object, reused or new; null when memory is short.
  T* Take() {
    if (count == 0) return new (std::nothrow) T;
    T* object = kept[--count];
    object->~T();
    return new (object) T;
  }
};
constinit Spares<PenObject> sparePens;
constinit Spares<BrushObject> spareBrushes;

void* HandleOf(int index) {
  const std::uintptr_t value =
      (handleSlots[index].generation << kIndexBits) | static_cast<std::uintptr_t>(index + 1);
  return reinterpret_cast<void*>(value);
}

int TakeFreeSlot() {
  if (freeListHead != 0) {
    const int index = freeListHead - 1;
    freeListHead = handleSlots[index].nextFree;
    return index;
  }
  if (slotsEverUsed < kSlotCapacity) return slotsEverUsed++;
  return -1;
}

Object* MakeStockObject(int index) {
  constexpr std::uint32_t kBrushGreys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
  if (index <= BLACK_BRUSH) {
    auto* brush = new BrushObject;
    brush->kind = Kind::Brush;
    brush->pixel = kBrushGreys[index];
    return brush;
  }
  if (index == NULL_BRUSH) {
    auto* brush = new BrushObject;
    brush->kind = Kind::Brush;
    brush->visible = false;
    return brush;
  }
  auto* pen = new PenObject;
  pen->kind = Kind::Pen;
  pen->pixel = index == WHITE_PEN ? 0xFFFFFF : 0x000000;
  pen->visible = index != NULL_PEN;
  return pen;
}

Object* MakeDefaultBitmap() {
  auto* bitmap = new BitmapObject;
  bitmap->kind = Kind::Bitmap;
  bitmap->pixels.assign(1, 0);
  bitmap->width = 1;
  bitmap->height = 1;
  return bitmap;
}

// Stock objects come into being on first use and are never freed.
void* StockHandle(int slot) {
  if (handleSlots[slot].object == nullptr) {
    Object* object = slot == kDefaultBitmapSlot ? MakeDefaultBitmap() : MakeStockObject(slot);
    object->stock = true;
    handleSlots[slot].object = object;
  }
  return HandleOf(slot);
}

// The platform keeps only the low 24 bits of a colour for a solid pen or
// brush on a 32-bit surface.
std::uint32_t PixelOf(COLORREF color) {
  return PixelFromColor(color & 0xFFFFFFu);
}

}  // namespace

void* AddObject(Object* object) {
  const int index = TakeFreeSlot();
  if (index < 0) {
    delete object;
    return nullptr;
  }
  handleSlots[index].object = object;
  ++liveObjects;
  return HandleOf(index);
}

namespace {

// Frees the slot of a live handle (the handle is invalid afterwards) and
// hands back its object.
Object* ReleaseSlot(const void* handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  const int index = static_cast<int>((value & kIndexMask) - 1);
  Slot& slot = handleSlots[index];
  Object* object = slot.object;
  slot.object = nullptr;
  slot.generation = (slot.generation + 1) & kGenerationMask;
  slot.nextFree = freeListHead;
  freeListHead = index + 1;
  --liveObjects;
  return object;
}

}  // namespace

void RemoveObject(const void* handle) {
  delete ReleaseSlot(handle);
}

HBITMAP DefaultBitmap() {
  return static_cast<HBITMAP>(StockHandle(kDefaultBitmapSlot));
}

}  // namespace gfx

using namespace gfx;

HGDIOBJ WINAPI GetStockObject(int index) {
  if (index < 0 || index >= kStockIndexCount) return nullptr;
  return StockHandle(index);
}

// Styles other than PS_SOLID and PS_NULL (dashes, dots, inside-frame) are
// drawn solid, and every width is drawn as one pixel: the program uses
// nothing else.
HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  (void)width;
  if (style < PS_SOLID || style > 6) return nullptr;
  PenObject* pen = sparePens.Take();
  if (pen == nullptr) return nullptr;
  pen->kind = Kind::Pen;
  pen->visible = style != PS_NULL;
  pen->pixel = PixelOf(color);
  return static_cast<HPEN>(AddObject(pen));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  BrushObject* brush = spareBrushes.Take();
  if (brush == nullptr) return nullptr;
  brush->kind = Kind::Brush;
  brush->pixel = PixelOf(color);
  return static_cast<HBRUSH>(AddObject(brush));
}

// Contexts are not objects for DeleteObject: DeleteDC frees them.
BOOL WINAPI DeleteObject(HGDIOBJ handle) {
  Object* object = LookUpAny(handle);
  if (object == nullptr || object->kind == Kind::Dc) return FALSE;
  if (object->stock) return TRUE;
  if (object->selections > 0) return FALSE;
  Object* freed = ReleaseSlot(handle);
  const bool kept =
      (freed->kind == Kind::Pen && sparePens.Keep(static_cast<PenObject*>(freed))) ||
      (freed->kind == Kind::Brush && spareBrushes.Keep(static_cast<BrushObject*>(freed)));
  if (!kept) delete freed;
  return TRUE;
}

// A kernel function and a window manager one (win32/kernel.h, win32/user.h),
// defined here beside the count they report.
HANDLE WINAPI GetCurrentProcess(void) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
}

DWORD WINAPI GetGuiResources(HANDLE process, DWORD flags) {
  if (process != GetCurrentProcess() || flags != GR_GDIOBJECTS) return 0;
  return liveObjects;
}
