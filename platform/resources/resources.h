// SPDX-License-Identifier: MIT
// The module's resources: the compiled resource file (standard .res format)
// that the program hands over (module_data.h), the loader that finds a
// resource by type and name, and readers for the standard menu, dialog and
// icon formats.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/resources/module_data.h"
#include "win32/types.h"

namespace platform {

// A menu template: the bar's entries, each a pop-up with its items, or a
// command item with its identifier.
struct MenuItem {
  std::string textUtf8;
  UINT id = 0;  // command identifier; 0 for a pop-up
  bool popup = false;
  std::vector<MenuItem> children;  // items of a pop-up
};
struct Menu {
  std::vector<MenuItem> items;
};

// A dialog template (the standard, not the extended, form).
struct DialogItemTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  WORD id = 0;
  WORD classAtom = 0;         // 0x0080 button, 0x0082 static, ...; 0 if named
  std::string classNameUtf8;  // when the class is given by name
  std::string textUtf8;
  std::vector<std::uint8_t> creationData;
};
struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string menuUtf8;                // empty: no menu
  std::string classNameUtf8;           // empty: the standard dialog class
  std::string titleUtf8;
  WORD pointSize = 0;    // with DS_SETFONT
  std::string faceUtf8;  // with DS_SETFONT
  std::vector<DialogItemTemplate> items;
};

// One icon image, decoded: width * height pixels, 0xAARRGGBB, row 0 at the top.
struct IconImage {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // as stored in the resource
  std::vector<std::uint32_t> pixels;
};

// Metrics of a dialog's font for converting dialog units to pixels:
// averageWidth is the width of "A".."Z" "a".."z" divided by 52, rounded;
// height is the font's character height in pixels.
struct FontMetrics {
  int averageWidth = 0;
  int height = 0;
};

// The base units of the classic 8 pt dialog font at 96 dpi: what a box is laid
// out in when the display has no font to measure.
constexpr FontMetrics kDefaultDialogFont{6, 13};

// ---- The loader and the format readers. ----
//
// Every reader checks each read against the end of the span it is given and
// returns false, never reading past it, when the data is cut short or
// malformed. On false the output is unspecified.

// Finds the resource of `type` and `name` in `res`, a file in the standard
// .res format, and sets *out to its data. `type` and `name` are each a string
// or a MAKEINTRESOURCE ordinal; a string "#123" means the ordinal 123. String
// names compare case-insensitively in ASCII (other characters exactly); a
// string is in the ANSI code page (1251). The first match wins, whatever its
// language. False when there is none or `res` is malformed before it.
bool FindResourceBytes(std::span<const std::uint8_t> res, LPCSTR type, LPCSTR name,
                       std::span<const std::uint8_t>* out);

// Reads a menu template in the standard (not the extended) format. Pop-ups
// nested more than 16 deep are taken for damage: false.
bool ReadMenuTemplate(std::span<const std::uint8_t> data, Menu* menu);

// Reads a dialog template in the standard (not the extended) format. A menu,
// class or control text given by ordinal is kept as "#<number>". A control's
// creation data is the bytes that its size word counts, after that word.
bool ReadDialogTemplate(std::span<const std::uint8_t> data, DialogTemplate* dialog);

// Decodes the icon group `groupName` of `res`: of its images, the one whose
// width is nearest to `wantedSize` (on a tie, the most bits per pixel).
// Bitmap images of 1, 4, 8, 24 and 32 bits per pixel are read; a pixel is
// opaque unless its AND-mask bit is set (32 bits: its own alpha, unless every
// alpha is 0). PNG images are not read.
bool ReadIcon(std::span<const std::uint8_t> res, LPCSTR groupName, int wantedSize, IconImage* icon);

// Converts a rectangle of dialog units to pixels: x and cx times
// averageWidth / 4, y and cy times height / 8, each rounded as MulDiv rounds
// (to nearest, halves away from zero). The size is converted on its own:
// right = left + pixels(cx), bottom = top + pixels(cy).
RECT DialogUnitsToPixels(short x, short y, short cx, short cy, FontMetrics font);

// What LoadIconA and LoadMenuA handed out: the decoded image of an icon, the
// template of a menu. Null for any other handle (the shared arrow cursor of
// LoadCursorA included).
const IconImage* IconImageOf(HICON icon);
const Menu* MenuOf(HMENU menu);

}  // namespace platform
