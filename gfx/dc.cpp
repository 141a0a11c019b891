// SPDX-License-Identifier: MIT
// Drawing contexts (memory and surface), compatible bitmaps, SelectObject,
// the mapping mode and the current position.
#include <new>

#include "gfx/clip.h"
#include "gfx/damage.h"

namespace gfx {
namespace {

// Bitmaps above this many pixels are refused rather than attempted.
constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 28;

// A surface that does not describe usable pixels is treated as empty.
Surface Sanitised(const Surface& s) {
  // A stride shorter than the width would make rows overlap, so it is refused along with null
  // pixels and non-positive sizes. With no width or height, clipping to the surface leaves
  // nothing, so drawing loops never reach the pointer.
  if (s.pixels == nullptr || s.width <= 0 || s.height <= 0 || s.stride < s.width) return {};
  return s;
}

// Borrows the bitmap's own storage, with rows packed so that the stride equals the width. The
// result is good only while `bitmap.pixels` is not reallocated.
Surface SurfaceOfBitmap(BitmapObject& bitmap) {
  return {bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width};
}

// The new context is not yet in the object table: the caller sets its target and then calls
// AddObject. The default pen and brush are counted as selected here, which ReleaseSelections later
// undoes; a bitmap is left to the caller to set and count.
DcObject* NewContext() {
  auto* context = new (std::nothrow) DcObject;
  if (context == nullptr) return nullptr;
  context->kind = Kind::Dc;
  context->pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  context->brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  LookUpAny(context->pen)->selections++;
  LookUpAny(context->brush)->selections++;
  return context;
}

// Must run before RemoveObject, while the context's handles can still be read. Only the counts
// drop; the pen, brush and bitmap themselves stay.
void ReleaseSelections(DcObject& context) {
  for (const void* held :
       {static_cast<const void*>(context.pen), static_cast<const void*>(context.brush),
        static_cast<const void*>(context.bitmap)}) {
    // A surface context is given no bitmap here, so a lookup that finds nothing is skipped.
    if (Object* object = LookUpAny(held)) object->selections--;
  }
}

// Swaps `current` for `next`, keeping both selection counts right; returns
// what was current.
template <typename Handle>
HGDIOBJ Swap(Handle& current, Object& next, HGDIOBJ nextHandle) {
  // Selecting the object already held lowers and then raises the same count, leaving it unchanged.
  HGDIOBJ previous = current;
  if (Object* old = LookUpAny(current)) old->selections--;
  next.selections++;
  current = static_cast<Handle>(nextHandle);
  return previous;
}

HGDIOBJ SelectBitmap(HDC contextHandle, DcObject& context, BitmapObject& bitmap, HGDIOBJ handle) {
  if (context.surfaceContext) return nullptr;
  // Has to come before the count test below, which would refuse the context's own bitmap because
  // its count is already 1.
  if (handle == context.bitmap) return handle;
  // A bitmap lives in one memory context at a time; the stock default
  // bitmap is shared by all of them.
  if (bitmap.selections > 0 && !bitmap.stock) return nullptr;
  HGDIOBJ previous = Swap(context.bitmap, bitmap, handle);
  // Drawing goes through `target`, not the bitmap handle, so it must follow each swap, and the
  // record is then started on the new pixels.
  context.target = SurfaceOfBitmap(bitmap);
  context.record.Start(contextHandle, context.target, bitmap.stock);
  return previous;
}

}  // namespace

HDC CreateSurfaceDC(const Surface& surface) {
  DcObject* context = NewContext();
  if (context == nullptr) return nullptr;
  context->surfaceContext = true;
  context->target = Sanitised(surface);
  return static_cast<HDC>(AddObject(context));
}

void DestroySurfaceDC(HDC dc) {
  DcObject* context = LookUpDc(dc);
  if (context == nullptr || !context->surfaceContext) return;
  ReleaseSelections(*context);
  RemoveObject(dc);
}

// Grows the damage to the bounding box of itself and the new box: {10, 10, 20, 20} plus [30, 40) x
// [5, 12) gives {10, 5, 40, 20}. Clamping comes before the narrowing to LONG, and a box that
// misses the surface leaves both `writes` and the damage alone.
void AddSurfaceDamage(DcObject& context, std::int64_t left, std::int64_t top, std::int64_t right,
                      std::int64_t bottom) {
  const Surface& s = context.target;
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, s.width);
  bottom = std::min<std::int64_t>(bottom, s.height);
  if (left >= right || top >= bottom) return;
  context.writes++;
  RECT& d = context.damage;
  // Empty damage is replaced, not merged: taking minimums with {0, 0, 0, 0} would stretch [30, 40)
  // x [5, 12) to {0, 0, 40, 12}.
  if (d.right <= d.left || d.bottom <= d.top) {
    d = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
         static_cast<LONG>(bottom)};
    return;
  }
  d.left = std::min(d.left, static_cast<LONG>(left));
  d.top = std::min(d.top, static_cast<LONG>(top));
  d.right = std::max(d.right, static_cast<LONG>(right));
  d.bottom = std::max(d.bottom, static_cast<LONG>(bottom));
}

void AddToRecord(DcObject& context, std::int64_t left, std::int64_t top, std::int64_t right,
                 std::int64_t bottom) {
  const Box box = ClipToSurface({left, top, right, bottom}, context.target);
  if (!box.Empty()) context.record.Wrote(box);
}

// Reads and clears in one step, so a second call without drawing in between returns an empty
// rectangle. `writes` is not reset.
RECT TakeDamage(HDC dc) {
  DcObject* context = LookUpDc(dc);
  if (context == nullptr) return {};
  const RECT damage = context->damage;
  context->damage = {};
  return damage.right > damage.left && damage.bottom > damage.top ? damage : RECT{};
}

// Returns a copy of the description, not of the pixels; selecting another bitmap afterwards does
// not update it.
Surface SurfaceOf(HDC dc) {
  const DcObject* context = LookUpDc(dc);
  return context != nullptr ? context->target : Surface{};
}

}  // namespace gfx

using namespace gfx;

// Every context here draws 32-bit pixels, so any valid context, or none
// (the screen), is a fitting model.
HDC WINAPI CreateCompatibleDC(HDC model) {
  // Null passes as the screen; only a non-null handle that names no context is refused.
  if (model != nullptr && LookUpDc(model) == nullptr) return nullptr;
  DcObject* context = NewContext();
  if (context == nullptr) return nullptr;
  HBITMAP bitmap = DefaultBitmap();
  auto* defaultBitmap = LookUpBitmap(bitmap);
  // Counted by hand, as there is no earlier bitmap to swap out; DeleteDC takes the count back.
  defaultBitmap->selections++;
  context->bitmap = bitmap;
  context->target = SurfaceOfBitmap(*defaultBitmap);
  return static_cast<HDC>(AddObject(context));
}

BOOL WINAPI DeleteDC(HDC dc) {
  DcObject* context = LookUpDc(dc);
  // Surface contexts are refused here and end through DestroySurfaceDC, which in turn ignores
  // memory contexts.
  if (context == nullptr || context->surfaceContext) return FALSE;
  ReleaseSelections(*context);
  RemoveObject(dc);
  return TRUE;
}

// The pixels start black, as on the NT family.
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (LookUpDc(dc) == nullptr || width <= 0 || height <= 0) return nullptr;
  // Multiplied in 64 bits, since 65536 x 65536 would not fit in 32. A bitmap of 16384 x 16384 is
  // exactly at the limit and is accepted.
  if (std::int64_t{width} * height > kMaxBitmapPixels) return nullptr;
  auto* bitmap = new (std::nothrow) BitmapObject;
  if (bitmap == nullptr) return nullptr;
  bitmap->kind = Kind::Bitmap;
  bitmap->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  bitmap->width = width;
  bitmap->height = height;
  return static_cast<HBITMAP>(AddObject(bitmap));
}

// Regions cannot be selected here: the program never clips.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ handle) {
  DcObject* context = LookUpDc(dc);
  Object* object = LookUpAny(handle);
  if (context == nullptr || object == nullptr) return nullptr;
  switch (object->kind) {
    case Kind::Pen:
      return Swap(context->pen, *object, handle);
    case Kind::Brush:
      return Swap(context->brush, *object, handle);
    case Kind::Bitmap:
      // Bitmaps need more than a swap, as the context's target and record change with them. The
      // cast relies on `kind` matching the object's real type.
      return SelectBitmap(dc, *context, static_cast<BitmapObject&>(*object), handle);
    default:
      return nullptr;
  }
}

HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type) {
  const DcObject* context = LookUpDc(dc);
  if (context == nullptr) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return context->pen;
    case OBJ_BRUSH:
      return context->brush;
    case OBJ_BITMAP:
      return context->bitmap;
    default:
      return nullptr;
  }
}

int WINAPI GetMapMode(HDC dc) {
  const DcObject* context = LookUpDc(dc);
  return context != nullptr ? context->mapMode : 0;
}

// Only MM_TEXT (one unit, one pixel) exists here; asking for another mode
// fails and changes nothing.
int WINAPI SetMapMode(HDC dc, int mode) {
  DcObject* context = LookUpDc(dc);
  if (context == nullptr || mode != MM_TEXT) return 0;
  const int previous = context->mapMode;
  context->mapMode = mode;
  return previous;
}

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
  DcObject* context = LookUpDc(dc);
  if (context == nullptr) return FALSE;
  // Copied out before the overwrite below; callers that don't need the old position pass null.
  if (previous != nullptr) *previous = context->position;
  context->position = {x, y};
  return TRUE;
}
