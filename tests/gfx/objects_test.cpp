// SPDX-License-Identifier: MIT
// Handles: stock objects, contexts, SelectObject, DeleteObject, the live
// object count.
#include <gtest/gtest.h>

#include "tests/gfx/canvas.h"

namespace gfx_test {
namespace {

// The count covers the whole process, so a test takes a starting value and compares against it
// rather than expecting an absolute number.
DWORD LiveObjects() {
  return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

// A memory context with a w x h bitmap selected, freed with the fixture.
struct MemoryContext {
  // Members are initialised in the order they are declared, not the order written here: the bitmap
  // needs dc, and SelectObject needs both. Moving the fields around would pass an unset handle.
  MemoryContext(int w, int h)
      : dc(CreateCompatibleDC(nullptr)),
        bitmap(CreateCompatibleBitmap(dc, w, h)),
        defaultBitmap(SelectObject(dc, bitmap)) {}
  ~MemoryContext() {
    // The default bitmap goes back first because DeleteObject refuses a bitmap that is still
    // selected, and the bitmap would then outlive the fixture.
    SelectObject(dc, defaultBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ defaultBitmap;
};

TEST(ContextTest, NewContextHoldsWhiteBrushBlackPenTextModeOriginAndOnePixelBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);
  const POINT at = PositionOf(dc);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  const gfx::Surface s = gfx::SurfaceOf(dc);
  EXPECT_EQ(s.width, 1);
  EXPECT_EQ(s.height, 1);

  HGDIOBJ defaultBitmap = GetCurrentObject(dc, OBJ_BITMAP);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 2);
  // SelectObject hands back what it replaced, so this call and the one that restores the default
  // check each other. The restore also releases the bitmap, which DeleteObject needs in order to
  // succeed.
  EXPECT_EQ(SelectObject(dc, bitmap), defaultBitmap) << "the first real bitmap returns the default";
  EXPECT_EQ(gfx::SurfaceOf(dc).width, 3);
  EXPECT_EQ(SelectObject(dc, defaultBitmap), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(ContextTest, CompatibleBitmapIsBlackAndRefusesEmptySizes) {
  MemoryContext m(4, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(ColorAt(m.dc, x, y), kBlack);
  }
  EXPECT_EQ(CreateCompatibleBitmap(m.dc, 0, 5), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(m.dc, 5, -1), nullptr);
  // Each side fits an int, but the product is 2^60 pixels. In 32-bit arithmetic that wraps to 0,
  // so a size check must be done in a wider type to refuse it.
  EXPECT_EQ(CreateCompatibleBitmap(m.dc, 1 << 30, 1 << 30), nullptr);
}

TEST(ContextTest, MapModeIsTextOnlyAndSetMapModeReturnsThePrevious) {
  MemoryContext m(1, 1);
  EXPECT_EQ(SetMapMode(m.dc, MM_TEXT), MM_TEXT);
  // 0 is the failure value, not a mode. The next line checks that the refused call left the mode
  // as it was.
  EXPECT_EQ(SetMapMode(m.dc, 2), 0) << "other modes are refused";
  EXPECT_EQ(GetMapMode(m.dc), MM_TEXT);
  EXPECT_EQ(GetMapMode(nullptr), 0);
}

TEST(ContextTest, MoveToExReturnsThePreviousPosition) {
  MemoryContext m(1, 1);
  POINT previous{};
  // The position may lie outside the 1x1 bitmap and may be negative, and a null last argument
  // means the old position is not wanted. This move is checked through what the second one
  // returns.
  EXPECT_TRUE(MoveToEx(m.dc, 7, -3, nullptr));
  EXPECT_TRUE(MoveToEx(m.dc, 2, 5, &previous));
  EXPECT_EQ(previous.x, 7);
  EXPECT_EQ(previous.y, -3);
  const POINT now = PositionOf(m.dc);
  EXPECT_EQ(now.x, 2);
  EXPECT_EQ(now.y, 5);
  EXPECT_FALSE(MoveToEx(nullptr, 0, 0, nullptr));
}

// CLR_INVALID can serve as the marker because RGB leaves the top byte zero, so no real colour
// equals it.
struct StockCase {
  int index;
  COLORREF color;  // what it paints; CLR_INVALID: paints nothing
};

TEST(StockObjectTest, StockBrushesAndPensHaveTheirColours) {
  const StockCase brushes[] = {
      {WHITE_BRUSH, RGB(255, 255, 255)}, {LTGRAY_BRUSH, RGB(192, 192, 192)},
      {GRAY_BRUSH, RGB(128, 128, 128)},  {DKGRAY_BRUSH, RGB(64, 64, 64)},
      {BLACK_BRUSH, RGB(0, 0, 0)},       {NULL_BRUSH, CLR_INVALID}};
  const StockCase pens[] = {
      {WHITE_PEN, RGB(255, 255, 255)}, {BLACK_PEN, RGB(0, 0, 0)}, {NULL_PEN, CLR_INVALID}};
  Canvas canvas(2, 1);
  const RECT box{0, 0, 1, 1};
  for (const StockCase& c : brushes) {
    // Red is in neither table, so a pixel that is still red was not painted. FillRect with
    // NULL_BRUSH must leave it red and yet report success.
    canvas.Clear(kRed);
    EXPECT_TRUE(FillRect(canvas.dc(), &box, static_cast<HBRUSH>(GetStockObject(c.index))));
    EXPECT_EQ(ColorAt(canvas.dc(), 0, 0), c.color == CLR_INVALID ? kRed : c.color) << c.index;
  }
  for (const StockCase& c : pens) {
    canvas.Clear(kRed);
    HGDIOBJ old = SelectObject(canvas.dc(), GetStockObject(c.index));
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    // LineTo leaves out its end point, so a line from 0 to 2 covers x = 0 and x = 1, the full
    // width of the canvas.
    LineTo(canvas.dc(), 2, 0);
    EXPECT_EQ(ColorAt(canvas.dc(), 0, 0), c.color == CLR_INVALID ? kRed : c.color) << c.index;
    SelectObject(canvas.dc(), old);
  }
}

TEST(StockObjectTest, StockObjectsAreSharedAndSurviveDeleteObject) {
  HGDIOBJ gray = GetStockObject(LTGRAY_BRUSH);
  EXPECT_EQ(GetStockObject(LTGRAY_BRUSH), gray);
  EXPECT_NE(GetStockObject(WHITE_BRUSH), gray);
  // Deleting a stock object reports success but frees nothing: the fill below uses the same handle
  // and must still paint 192 grey.
  EXPECT_TRUE(DeleteObject(gray)) << "harmless";
  Canvas canvas(1, 1);
  const RECT box{0, 0, 1, 1};
  EXPECT_TRUE(FillRect(canvas.dc(), &box, static_cast<HBRUSH>(gray)));
  EXPECT_EQ(ColorAt(canvas.dc(), 0, 0), RGB(192, 192, 192));
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(SelectObjectTest, ReturnsWhatItReplacesOfTheSameKind) {
  MemoryContext m(2, 2);
  HPEN penA = CreatePen(PS_SOLID, 1, kRed);
  HPEN penB = CreatePen(PS_SOLID, 1, kBlue);
  HBRUSH brush = CreateSolidBrush(kRed);
  POINT triangle[] = {{0, 0}, {2, 0}, {0, 2}};
  HRGN region = CreatePolygonRgn(triangle, 3, WINDING);
  // The steps run in order on one context, and each expected value depends on those before it. Pen
  // and brush are replaced separately: after penA and penB, selecting the brush returns the white
  // stock brush, not a pen.
  struct Step {
    HGDIOBJ select;
    HGDIOBJ expected;
  } steps[] = {
      {penA, GetStockObject(BLACK_PEN)},
      {penB, penA},
      {brush, GetStockObject(WHITE_BRUSH)},
      {GetStockObject(NULL_BRUSH), brush},
      {region, nullptr},  // selecting a region is not supported
      {m.dc, nullptr},    // a context is not selectable
      {nullptr, nullptr},
  };
  for (const Step& s : steps) EXPECT_EQ(SelectObject(m.dc, s.select), s.expected);
  // The last three steps were refused, so the pen and brush from the earlier steps must still be
  // in place.
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_PEN), penB);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_BRUSH), GetStockObject(NULL_BRUSH));
  EXPECT_EQ(SelectObject(nullptr, penA), nullptr);
  // penB is still selected and could not be deleted. The brush needs no such step, since
  // NULL_BRUSH has already replaced it.
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(penA), static_cast<HGDIOBJ>(penB),
                    static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(region)}) {
    EXPECT_TRUE(DeleteObject(o));
  }
}

TEST(DeleteObjectTest, SelectedObjectIsNotFreedAndDeleteFails) {
  MemoryContext m(2, 1);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old = SelectObject(m.dc, pen);
  // A refused delete must leave the pen fully usable, not marked for later: the line below still
  // draws with it, and its last pixel is x = 1.
  EXPECT_FALSE(DeleteObject(pen));
  MoveToEx(m.dc, 0, 0, nullptr);
  EXPECT_TRUE(LineTo(m.dc, 2, 0));
  EXPECT_EQ(ColorAt(m.dc, 1, 0), kRed) << "the pen still works";
  // The fixture's bitmap must survive this call, as the destructor still has to put the default
  // back and free it.
  EXPECT_FALSE(DeleteObject(m.bitmap)) << "selected bitmap";
  SelectObject(m.dc, old);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen)) << "already gone";
  EXPECT_FALSE(DeleteObject(m.dc)) << "contexts go with DeleteDC";
}

TEST(DeleteObjectTest, StaleHandleIsRefusedEvenWhenItsSlotIsReused) {
  MemoryContext m(1, 1);
  HPEN stale = CreatePen(PS_SOLID, 1, kRed);
  ASSERT_TRUE(DeleteObject(stale));
  // Created straight after the deletion, so that it may land in the freed slot. The stale handle
  // must then be told apart by more than its slot, or it would select this blue pen.
  HPEN fresh = CreatePen(PS_SOLID, 1, kBlue);
  EXPECT_EQ(SelectObject(m.dc, stale), nullptr);
  // Getting the black pen back also proves that the stale handle selected nothing.
  EXPECT_EQ(SelectObject(m.dc, fresh), GetStockObject(BLACK_PEN));
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(fresh));
}

TEST(BitmapSelectionTest, ABitmapIsInOneMemoryContextAtATime) {
  MemoryContext first(2, 2);
  HDC second = CreateCompatibleDC(first.dc);
  EXPECT_EQ(SelectObject(second, first.bitmap), nullptr);
  EXPECT_EQ(SelectObject(first.dc, first.bitmap), first.bitmap) << "again into its own context";
  // This context draws into the pixels of first.bitmap without owning them, so it has to be
  // destroyed before the fixture frees the bitmap.
  HDC window = gfx::CreateSurfaceDC(gfx::SurfaceOf(first.dc));
  EXPECT_EQ(SelectObject(window, first.bitmap), nullptr) << "a surface context takes no bitmap";

  HDC third = CreateCompatibleDC(nullptr);
  HBITMAP loose = CreateCompatibleBitmap(third, 1, 1);
  HGDIOBJ thirdDefault = SelectObject(third, loose);
  EXPECT_TRUE(DeleteDC(third));
  // The context had held its stock bitmap since creation, yet the value returned equals the one
  // from the third context: new memory contexts share a single default bitmap.
  EXPECT_EQ(SelectObject(second, loose), thirdDefault) << "free again once its context is gone";
  SelectObject(second, thirdDefault);
  EXPECT_TRUE(DeleteObject(loose));
  EXPECT_FALSE(DeleteDC(window)) << "surface contexts go with DestroySurfaceDC";
  gfx::DestroySurfaceDC(window);
  EXPECT_TRUE(DeleteDC(second));
}

TEST(LiveObjectsTest, CountReturnsToItsStartAfterCreateDeleteCycles) {
  const DWORD start = LiveObjects();
  std::vector<std::uint32_t> pixels(4);
  for (int cycle = 0; cycle < 500; ++cycle) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH brush = CreateSolidBrush(kBlue);
    POINT points[] = {{0, 0}, {4, 0}, {0, 4}};
    HRGN region = CreatePolygonRgn(points, 3, ALTERNATE);
    HDC surface = gfx::CreateSurfaceDC({pixels.data(), 2, 2, 2});
    // Six objects are alive here: two contexts, the bitmap, the pen, the brush and the region.
    // Checking once is enough, because a leak in a later cycle shows in the final count.
    if (cycle == 0) {
      EXPECT_EQ(LiveObjects(), start + 6);
    }
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldPen = SelectObject(surface, pen);
    // The brush is left selected on purpose, unlike the bitmap and the pen, so that DeleteDC has
    // to release it before DeleteObject can succeed.
    SelectObject(dc, brush);
    SelectObject(dc, oldBitmap);
    SelectObject(surface, oldPen);
    gfx::DestroySurfaceDC(surface);
    DeleteDC(dc);  // lets go of the brush it held
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(pen),
                      static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(region)}) {
      ASSERT_TRUE(DeleteObject(o)) << "cycle " << cycle;
    }
  }
  EXPECT_EQ(LiveObjects(), start);
  GetStockObject(GRAY_BRUSH);
  EXPECT_EQ(LiveObjects(), start) << "stock objects are not counted";
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), 0u);
}

TEST(SurfaceContextTest, DrawsIntoTheCallersPixelsAndNotIntoNone) {
  std::vector<std::uint32_t> pixels(6, 0);
  HDC dc = gfx::CreateSurfaceDC({pixels.data(), 3, 2, 3});
  EXPECT_EQ(SetPixel(dc, 2, 1, kRed), kRed);
  // With a stride of 3, pixel (2, 1) is at index 1 * 3 + 2 = 5, the last of the six.
  EXPECT_EQ(pixels[5], gfx::PixelFromColor(kRed));
  EXPECT_EQ(SetPixel(dc, 3, 1, kRed), CLR_INVALID) << "only 3 wide";
  EXPECT_EQ(gfx::SurfaceOf(dc).pixels, pixels.data());
  gfx::DestroySurfaceDC(dc);
  EXPECT_EQ(gfx::SurfaceOf(dc).pixels, nullptr);
  HDC none = gfx::CreateSurfaceDC({nullptr, 5, 5, 5});
  EXPECT_EQ(SetPixel(none, 0, 0, kRed), CLR_INVALID) << "no pixels, nothing to draw on";
  gfx::DestroySurfaceDC(none);
}

// SetPixel remembers the memory context it wrote to last; each step below
// changes what that context draws into, or whether it exists, and the next
// pixel must follow.
TEST(SetPixelTest, FollowsAMemoryContextThroughSelectionsAndDeletion) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP first = CreateCompatibleBitmap(memory, 3, 2);
  HBITMAP second = CreateCompatibleBitmap(memory, 2, 2);
  HGDIOBJ original = SelectObject(memory, first);
  // The pointer is used again after another bitmap is selected, so first must not be deleted
  // before that check.
  std::uint32_t* firstPixels = gfx::SurfaceOf(memory).pixels;

  EXPECT_EQ(SetPixel(memory, 2, 1, kRed), kRed);
  EXPECT_EQ(firstPixels[5], gfx::PixelFromColor(kRed));
  EXPECT_EQ(SetPixel(memory, 3, 0, kRed), CLR_INVALID) << "one column right of the bitmap";
  EXPECT_EQ(SetPixel(memory, -1, 0, kRed), CLR_INVALID);
  EXPECT_EQ(SetPixel(memory, 0, -1, kRed), CLR_INVALID);
  EXPECT_EQ(SetPixel(memory, 0, 2, kRed), CLR_INVALID) << "one row below the bitmap";

  SelectObject(memory, second);
  // x = 2 was valid in the 3-wide bitmap, so bounds remembered from before the selection would
  // wrongly accept it.
  EXPECT_EQ(SetPixel(memory, 2, 1, kBlue), CLR_INVALID) << "the second bitmap is 2 wide";
  EXPECT_EQ(SetPixel(memory, 1, 1, kBlue), kBlue);
  EXPECT_EQ(ColorAt(memory, 1, 1), kBlue);
  // Index 4 is where (1, 1) falls in the first bitmap, 1 * 3 + 1, so a write through the old
  // pixels would show here.
  EXPECT_EQ(firstPixels[4], 0u) << "went to the bitmap selected before";

  // Another context in between, then back; then that one given a bitmap of
  // its own, and back again; then freed, which leaves this one as it was.
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SetPixel(other, 0, 0, kBlue), kBlue) << "its 1x1 default bitmap";
  EXPECT_EQ(SetPixel(other, 1, 0, kBlue), CLR_INVALID);
  EXPECT_EQ(SetPixel(memory, 0, 1, kRed), kRed);
  EXPECT_EQ(ColorAt(memory, 0, 1), kRed);
  HBITMAP third = CreateCompatibleBitmap(other, 4, 4);
  HGDIOBJ otherOriginal = SelectObject(other, third);
  EXPECT_EQ(SetPixel(other, 3, 3, kRed), kRed);
  EXPECT_EQ(ColorAt(other, 3, 3), kRed);
  // x = 3 fits the 4x4 bitmap of the context written to just before, so this fails only if the
  // bounds are looked up again for this context.
  EXPECT_EQ(SetPixel(memory, 3, 1, kBlue), CLR_INVALID) << "still 2 wide";
  EXPECT_EQ(SetPixel(memory, 1, 0, kBlue), kBlue);
  EXPECT_EQ(ColorAt(memory, 1, 0), kBlue);
  EXPECT_EQ(ColorAt(other, 1, 0), 0u) << "went to the other context";
  SelectObject(other, otherOriginal);
  DeleteObject(third);
  DeleteDC(other);
  EXPECT_EQ(SetPixel(memory, 0, 0, kRed), kRed);
  EXPECT_EQ(ColorAt(memory, 0, 0), kRed);

  SelectObject(memory, original);
  // (1, 1) was inside the 2x2 bitmap that has just been deselected.
  EXPECT_EQ(SetPixel(memory, 1, 1, kRed), CLR_INVALID) << "the 1x1 default bitmap again";
  EXPECT_EQ(SetPixel(memory, 0, 0, kRed), kRed);
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_EQ(SetPixel(memory, 0, 0, kBlue), CLR_INVALID) << "a deleted context";
  // A new context may take the deleted one's slot; the old handle stays dead.
  HDC reused = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SetPixel(memory, 0, 0, kBlue), CLR_INVALID);
  EXPECT_EQ(SetPixel(reused, 0, 0, kBlue), kBlue);
  EXPECT_EQ(SetPixel(nullptr, 0, 0, kBlue), CLR_INVALID);
  DeleteDC(reused);
  // Neither bitmap is selected any more: second replaced first, and the default replaced second
  // before the context was deleted.
  DeleteObject(first);
  DeleteObject(second);
}

// A context freed while it still holds its own bitmap (the one SetPixel has
// at hand): its handle is dead at once, and the bitmap lives on unchanged.
TEST(SetPixelTest, AContextFreedWithItsBitmapIsNoLongerAtHand) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 2, 2);
  SelectObject(memory, bitmap);
  EXPECT_EQ(SetPixel(memory, 1, 1, kRed), kRed);
  EXPECT_TRUE(DeleteDC(memory));
  // The bitmap's pixels still exist, so a write through the dead handle would succeed unnoticed
  // and turn (0, 0) blue.
  EXPECT_EQ(SetPixel(memory, 0, 0, kBlue), CLR_INVALID) << "a deleted context";
  // The bitmap can be read only through a context, so a new one takes it. That it can be selected
  // at all shows that DeleteDC released it.
  HDC again = CreateCompatibleDC(nullptr);
  SelectObject(again, bitmap);
  EXPECT_EQ(ColorAt(again, 0, 0), kBlack) << "nothing was written after the context went";
  EXPECT_EQ(ColorAt(again, 1, 1), kRed);
  DeleteDC(again);
  EXPECT_TRUE(DeleteObject(bitmap));
}

}  // namespace
}  // namespace gfx_test
