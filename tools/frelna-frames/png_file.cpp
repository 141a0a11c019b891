// SPDX-License-Identifier: MIT
#include "tools/frelna-frames/png_file.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace frelna_frames {

namespace {

void ToRgbRow(const std::uint32_t* pixels, int width, png_byte* row) {
  for (int x = 0; x < width; x++) {
    // 0x00123456 becomes the bytes 12 34 56; the casts drop the higher bits.
    row[3 * x + 0] = static_cast<png_byte>(pixels[x] >> 16);
    row[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8);
    row[3 * x + 2] = static_cast<png_byte>(pixels[x]);
  }
}

void PngErrorToLine(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message;
  png_longjmp(png, 1);
}

void PngWarningIgnored(png_structp, png_const_charp) {}

// libpng's own writer reports a failed write as "Write Error" whatever the
// cause; this one says what the system said ("No space left on device"), as
// the failure of the last flush does.
void WriteToFile(png_structp png, png_bytep data, png_size_t length) {
  auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fwrite(data, 1, length, file) != length) {
    png_error(png, errno != 0 ? std::strerror(errno) : "write error");
  }
}

void FlushFile(png_structp png) {
  auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fflush(file) != 0) png_error(png, errno != 0 ? std::strerror(errno) : "write error");
}

}  // namespace

// Everything that needs destroying is made before setjmp, and nothing with a
// destructor lives between it and libpng.
bool EncodePng(std::FILE* file, const gfx::Surface& image, PngPacking packing, std::string* error) {
  std::vector<png_byte> row(static_cast<size_t>(image.width) * 3);
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, error, PngErrorToLine, PngWarningIgnored);
  if (png == nullptr) return *error = "out of memory", false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    if (info == nullptr) *error = "out of memory";
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, file, WriteToFile, FlushFile);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (packing == PngPacking::kRuns) {
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_strategy(png, Z_RLE);
  }
  png_write_info(png, info);
  for (int y = 0; y < image.height; y++) {
    ToRgbRow(image.pixels + static_cast<size_t>(y) * image.stride, image.width, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file) != 0) return *error = std::strerror(errno), false;
  return true;
}

}  // namespace frelna_frames
