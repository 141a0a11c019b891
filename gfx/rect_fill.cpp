// SPDX-License-Identifier: MIT
// FillRect.
#include <algorithm>
#include <cstring>

#include "gfx/damage.h"
#include "gfx/fill.h"

namespace gfx {
namespace {

// Eight pixels as one 32-byte unit at any pixel address (two 16-byte
// stores where the processor has nothing wider).
typedef std::uint32_t PixelOctet __attribute__((vector_size(32), aligned(4)));

// FillPixels for count >= kLongRun, with the widest stores the processor
// has: 32 bytes, 128 bytes a round, from the first 32-byte boundary; the
// head and tail are single stores that may overlap the rounds, as in
// FillPixels. Built twice, for processors with AVX2 and for the rest, and
// the loader picks one.
constexpr std::int64_t kLongRun = 256;
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void FillLongRun(std::uint32_t* p, std::int64_t count, std::uint32_t pixel) {
  const PixelOctet octet = {pixel, pixel, pixel, pixel, pixel, pixel, pixel, pixel};
  std::uint32_t* const end = p + count;
  *reinterpret_cast<PixelOctet*>(p) = octet;
  std::uint32_t* q = p + (8 - ((reinterpret_cast<std::uintptr_t>(p) / sizeof *p) & 7));
  const std::uintptr_t rest = static_cast<std::uintptr_t>(end - q);
  for (std::uintptr_t rounds = rest / 32; rounds != 0; --rounds, q += 32) {
    *reinterpret_cast<PixelOctet*>(q) = octet;
    *reinterpret_cast<PixelOctet*>(q + 8) = octet;
    *reinterpret_cast<PixelOctet*>(q + 16) = octet;
    *reinterpret_cast<PixelOctet*>(q + 24) = octet;
  }
  for (std::uintptr_t left = (rest / 8) & 3; left != 0; --left, q += 8) {
    *reinterpret_cast<PixelOctet*>(q) = octet;
  }
  *reinterpret_cast<PixelOctet*>(end - 8) = octet;
}

// p[0..count) with the fill that suits a run of that length.
void FillRun(std::uint32_t* p, std::int64_t count, std::uint32_t pixel) {
  if (count >= kLongRun) {
    FillLongRun(p, count, pixel);
  } else {
    FillPixels(p, count, pixel);
  }
}

// A FillRect over the whole of a memory context's surface, when the surface
// already holds `pixel` outside its drawn chunks: only those are refilled
// (see gfx/record.h). False, having done nothing, when the record cannot
// tell.
bool RefillDrawn(DcObject& context, std::uint32_t pixel) {
  const Surface& s = context.target;
  Record& record = context.record;
  if (!record.kept || !record.uniform || record.pixel != pixel) return false;
  const auto chunks = static_cast<std::int64_t>(record.marks.size());
  record.ForEachRun(0, chunks, kDrawn, [&](std::int64_t c, std::int64_t e) {
    const std::int64_t from = c * kChunkPixels;
    const std::int64_t to = std::min(e * kChunkPixels, record.pixelCount);
    // What a frame draws goes on from row to row, so the same columns two
    // rows down are likely runs to come: asked for now, they are in the
    // cache when their turn comes (a 50 ms tick finds the surface out of
    // the cache, and the jumps are too far for the processor to guess).
    for (std::int64_t ahead = from + 2 * record.width;
         ahead < std::min(to + 2 * record.width, record.pixelCount); ahead += kChunkPixels)
      __builtin_prefetch(s.pixels + ahead, 1);
    FillRun(s.pixels + from, to - from, pixel);
    std::memset(record.marks.data() + c, kRestored, static_cast<std::size_t>(e - c));
    record.written = true;
  });
  return true;
}

}  // namespace
}  // namespace gfx

using namespace gfx;

// Fills columns left..right-1 of rows top..bottom-1; a box with
// right <= left or bottom <= top fills nothing. The brush need not be
// selected. Fails only for a bad context, box or brush.
int WINAPI FillRect(HDC dc, const RECT* box, HBRUSH brush) {
  DcObject* context = LookUpDc(dc);
  const BrushObject* fill = LookUpBrush(brush);
  if (context == nullptr || box == nullptr || fill == nullptr) return 0;
  if (!fill->visible) return 1;
  const Surface& s = context->target;
  const Box clip = ClipToSurface({box->left, box->top, box->right, box->bottom}, s);
  if (clip.Empty()) return 1;
  const bool whole = !context->surfaceContext && clip.left == 0 && clip.top == 0 &&
                     clip.right == s.width && clip.bottom == s.height;
  if (whole && RefillDrawn(*context, fill->pixel)) return 1;
  AddDamage(*context, clip);
  const std::int64_t width = clip.right - clip.left;
  if (width == s.stride) {
    // Whole rows with no gap between them (a full-surface fill): one run.
    const std::int64_t count = width * (clip.bottom - clip.top);
    FillRun(s.pixels + clip.top * s.stride, count, fill->pixel);
  } else {
    for (std::int64_t y = clip.top; y < clip.bottom; ++y) {
      FillRun(s.pixels + y * s.stride + clip.left, width, fill->pixel);
    }
  }
  if (whole) context->record.FilledWhole(fill->pixel);
  return 1;
}
