// The module's resources: the compiled resource file (standard .res format)
// that the build embeds, the loader that finds a resource by type and name,
// and readers for the standard menu, dialog and icon formats.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/win32_types.h"

namespace platform {

// A menu template: the bar's entries, each a pop-up with its items, or a
// command item with its identifier.
struct MenuItem {
  std::string textUtf8;
  UINT id = 0;        // command identifier; 0 for a pop-up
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
  WORD classAtom = 0;           // 0x0080 button, 0x0082 static, ...; 0 if named
  std::string classNameUtf8;    // when the class is given by name
  std::string textUtf8;
  std::vector<std::uint8_t> creationData;
};
struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string menuUtf8;       // empty: no menu
  std::string classNameUtf8;  // empty: the standard dialog class
  std::string titleUtf8;
  WORD pointSize = 0;         // with DS_SETFONT
  std::string faceUtf8;       // with DS_SETFONT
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

}  // namespace platform
