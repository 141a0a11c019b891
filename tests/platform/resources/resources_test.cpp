// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/resources/reader.h"
#include "platform/resources/resources.h"
#include "res/resource.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace {

using platform::DialogTemplate;
using platform::FontMetrics;
using platform::IconImage;
using platform::Menu;
using Bytes = std::vector<std::uint8_t>;

// Pixels are 0xAARRGGBB with the alpha in the top byte; 0xFF there means opaque.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kLightGrey = 0xFFC0C0C0;

// The compiled resources as one block. The spans that Find returns point into it, so they need no
// copy and their position can be computed.
std::span<const std::uint8_t> Res() {
  return platform::ModuleResourceData();
}

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. A missing
// resource marks the test as failed, but the caller still runs on.
std::span<const std::uint8_t> Find(std::span<const std::uint8_t> res, LPCSTR type, LPCSTR name) {
  std::span<const std::uint8_t> data;
  EXPECT_TRUE(platform::FindResourceBytes(res, type, name, &data)) << "resource missing";
  return data;
}

// ---- The menu ----

TEST(MenuTemplate, HasTwoPopupsOfOneCommandEach) {
  Menu menu;
  ASSERT_TRUE(platform::ReadMenuTemplate(Find(Res(), RT_MENU, "APP_MENU"), &menu));
  struct Expected {
    const char* text;
    UINT id;
  };
  // Each pop-up carries the same text as its single command, so one row serves both levels.
  const Expected expected[] = {{"Выход", IDM_EXIT}, {"Помощь", IDM_HELP}};
  ASSERT_EQ(menu.items.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const platform::MenuItem& bar = menu.items[i];
    EXPECT_TRUE(bar.popup);
    EXPECT_EQ(bar.textUtf8, expected[i].text);
    ASSERT_EQ(bar.children.size(), 1u);
    const platform::MenuItem& item = bar.children[0];
    EXPECT_FALSE(item.popup);
    EXPECT_EQ(item.textUtf8, expected[i].text);
    EXPECT_EQ(item.id, expected[i].id);
    EXPECT_TRUE(item.children.empty());
  }
  // The ids above are compared by name, which would still match if the header changed; these two
  // lines pin the numbers.
  EXPECT_EQ(IDM_EXIT, 101);
  EXPECT_EQ(IDM_HELP, 103);
}

// A menu nested `depth` pop-ups deep, each the last of its level, around one
// command with id 7 and text "x".
Bytes NestedMenu(int depth) {
  // The two words are the version and the size of the extra header. A pop-up entry has no id, so
  // it takes 4 bytes (flags and an empty text) while the command takes 8: depth 1 gives 4 + 4 + 8
  // = 16 bytes.
  Bytes b = {0, 0, 0, 0};  // version 0, no extra header
  for (int i = 0; i < depth; ++i) b.insert(b.end(), {0x90, 0x00, 0x00, 0x00});  // POPUP|END, ""
  b.insert(b.end(), {0x80, 0x00, 0x07, 0x00, 'x', 0x00, 0x00, 0x00});           // END, 7, "x"
  return b;
}

TEST(MenuTemplate, NestedPopupsUpToALimit) {
  // 16 is the deepest nesting that must still be read; 17, below, is the first that must fail.
  for (int depth : {1, 3, 16}) {
    Menu menu;
    ASSERT_TRUE(platform::ReadMenuTemplate(NestedMenu(depth), &menu)) << depth;
    // Points into `menu` and steps down one level per round, so `menu` must stay unchanged during
    // the walk.
    const std::vector<platform::MenuItem>* level = &menu.items;
    for (int i = 0; i < depth; ++i) {
      ASSERT_EQ(level->size(), 1u);
      EXPECT_TRUE(level->front().popup);
      level = &level->front().children;
    }
    ASSERT_EQ(level->size(), 1u);
    EXPECT_EQ(level->front().id, 7u);
    EXPECT_EQ(level->front().textUtf8, "x");
  }
  Menu menu;
  EXPECT_FALSE(platform::ReadMenuTemplate(NestedMenu(17), &menu));
  // Far past the limit: the reader has to give up by depth and not follow the input all the way
  // down.
  EXPECT_FALSE(platform::ReadMenuTemplate(NestedMenu(5000), &menu));
}

// ---- The About box ----

TEST(DialogTemplate, HeaderIsExactlyTheAboutBox) {
  DialogTemplate d;
  ASSERT_TRUE(platform::ReadDialogTemplate(Find(Res(), RT_DIALOG, "APP_DIALOG"), &d));
  // The number pins the stored bits and the next check names them: the WS_ flags add up to
  // 0x90C80000 and the DS_ flags to 0xC4.
  EXPECT_EQ(d.style, 0x90C800C4u);
  EXPECT_EQ(d.style, static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                                        DS_MODALFRAME | DS_3DLOOK | DS_SETFONT));
  EXPECT_EQ(d.exStyle, 0u);
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, 0);
  // Size in dialog units, not pixels; the first case of RoundsAsMulDiv converts this very box.
  EXPECT_EQ(d.cx, 159);
  EXPECT_EQ(d.cy, 87);
  EXPECT_EQ(d.menuUtf8, "");
  EXPECT_EQ(d.classNameUtf8, "");
  EXPECT_EQ(d.titleUtf8, "О программе");
  // The point size and the face are present in a template because its style has DS_SETFONT.
  EXPECT_EQ(d.pointSize, 8);
  EXPECT_EQ(d.faceUtf8, "MS Sans Serif");
}

TEST(DialogTemplate, ControlsInOrder) {
  DialogTemplate d;
  ASSERT_TRUE(platform::ReadDialogTemplate(Find(Res(), RT_DIALOG, "APP_DIALOG"), &d));
  struct Expected {
    // A control names its class either by a number or by a string. These use numbers, so
    // classNameUtf8 must be empty.
    WORD classAtom;
    DWORD style;
    WORD id;
    short x, y, cx, cy;
    const char* text;
  };
  // clang-format off
  const Expected expected[] = {
    {0x0080, 0x50010300, IDOK,             56, 60,  50, 14, "OK"},
    {0x0082, 0x50000000, IDC_ABOUT_COURSE,  4,  4, 152, 16, "Курсовая работа по компьютерной графике"},
    {0x0082, 0x50000000, IDC_ABOUT_AUTHOR, 36, 16,  84,  9, "Фларисова Е.М. ВК-618"},
    {0x0082, 0x50000000, IDC_ABOUT_PAUSE,  16, 28, 140, 12, "Пауза - при нажатии любой клавиши."},
    {0x0082, 0x50000000, IDC_ABOUT_SPEED,   8, 40, 144, 17, "Изменение скорости - при нажатии -> и <-"},
  };
  // clang-format on
  ASSERT_EQ(d.items.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    // Adds the control's number, counted from 1, to any failure below, since the checks themselves
    // do not say which row they belong to.
    SCOPED_TRACE("control " + std::to_string(i + 1));
    const platform::DialogItemTemplate& item = d.items[i];
    EXPECT_EQ(item.classAtom, expected[i].classAtom);
    EXPECT_EQ(item.classNameUtf8, "");
    EXPECT_EQ(item.style, expected[i].style);
    EXPECT_EQ(item.exStyle, 0u);
    EXPECT_EQ(item.id, expected[i].id);
    EXPECT_EQ(item.x, expected[i].x);
    EXPECT_EQ(item.y, expected[i].y);
    EXPECT_EQ(item.cx, expected[i].cx);
    EXPECT_EQ(item.cy, expected[i].cy);
    EXPECT_EQ(item.textUtf8, expected[i].text);
    EXPECT_TRUE(item.creationData.empty());
  }
  // Pins the numbers behind the names. IDC_ABOUT_PAUSE is 101, the same as IDM_EXIT, so an id has
  // a meaning only together with its dialog or menu.
  EXPECT_EQ(
      std::vector<int>({IDC_ABOUT_COURSE, IDC_ABOUT_AUTHOR, IDC_ABOUT_PAUSE, IDC_ABOUT_SPEED}),
      std::vector<int>({111, 113, 101, 102}));
}

// ---- The icon ----

IconImage AppIcon() {
  IconImage icon;
  // 32 is the size asked for. A failed read marks the test and still returns the image, so callers
  // check the pixel count before indexing.
  EXPECT_TRUE(platform::ReadIcon(Res(), "APP_ICON", 32, &icon));
  return icon;
}

TEST(Icon, Is32By32In16ColoursOfOnlyBlackAndLightGrey) {
  IconImage icon = AppIcon();
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  EXPECT_EQ(icon.bitsPerPixel, 4);
  ASSERT_EQ(icon.pixels.size(), 32u * 32u);
  // Comparing sets works both ways: a third colour fails, and so does an icon in which one of the
  // two is missing.
  std::set<std::uint32_t> colours(icon.pixels.begin(), icon.pixels.end());
  // Alpha 0xFF everywhere: fully opaque.
  EXPECT_EQ(colours, (std::set<std::uint32_t>{kBlack, kLightGrey}));
}

TEST(Icon, GroupHoldsOneImage) {
  auto group = Find(Res(), RT_GROUP_ICON, "APP_ICON");
  // The group starts with three words, the last of them the image count; this guards the two bytes
  // read next.
  ASSERT_GE(group.size(), 6u);
  // The count is little-endian: low byte at 4, high byte at 5.
  EXPECT_EQ(group[4] | group[5] << 8, 1);
}

// The build draws the icon from its text source: every pixel must match it.
TEST(Icon, MatchesItsTextSource) {
  std::ifstream in(FRELNA_ICON_SOURCE);
  ASSERT_TRUE(in) << FRELNA_ICON_SOURCE;
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) {
    // Blank lines and lines starting with ';' are not part of the picture.
    if (!line.empty() && line[0] != ';') rows.push_back(line);
  }
  ASSERT_EQ(rows.size(), 32u);
  IconImage icon = AppIcon();
  ASSERT_EQ(icon.pixels.size(), 32u * 32u);
  for (int y = 0; y < 32; ++y) {
    std::string decoded;
    // Pixels are stored row by row from the top, so x = 2, y = 1 is index 34 and row y matches
    // line y of the text. Any colour but black becomes '.', which leaves the exact colours to the
    // test of the colour set.
    for (int x = 0; x < 32; ++x) decoded += icon.pixels[y * 32 + x] == kBlack ? '#' : '.';
    EXPECT_EQ(decoded, rows[y]) << "row " << y;
  }
}

// ---- The version information ----

// One node of the version information: its key, its value (text or bytes)
// and its children, each node DWORD-aligned from the resource's start.
struct VersionNode {
  // The key is a copy, but the value is a view into the resource, so a node must not outlive the
  // bytes it was read from.
  std::u16string key;
  bool isText = false;
  std::span<const std::uint8_t> value;
  std::vector<VersionNode> children;

  // Returns the first child with exactly this key, or null. The pointer goes into `children` and
  // is good as long as that vector is unchanged.
  const VersionNode* Child(std::u16string_view wanted) const {
    for (const VersionNode& child : children) {
      if (child.key == wanted) return &child;
    }
    return nullptr;
  }
  std::string TextUtf8() const {
    std::u16string text;
    // Takes two bytes per unit, low byte first. The condition i + 1 < size leaves out a lone last
    // byte, and the loop stops at the first null unit, so a terminator or padding does not enter
    // the text.
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
      char16_t unit = static_cast<char16_t>(value[i] | value[i + 1] << 8);
      if (unit == 0) break;
      text += unit;
    }
    return platform::Utf16ToUtf8(text.data(), text.size());
  }
};

// Reads the node at the start of `bytes`: WORD length (of the whole node),
// WORD value length (in characters for text, else in bytes), WORD type (1 for
// text), the key, the value, the children.
bool ReadVersionNode(std::span<const std::uint8_t> bytes, VersionNode* node) {
  // Works by recursion: it reads the header, narrows the reader to this node, and then reads each
  // child from what remains. On false the node may be partly filled.
  platform::ByteReader reader{bytes};
  WORD length = 0, valueLength = 0, type = 0;
  if (!reader.Word(&length) || !reader.Word(&valueLength) || !reader.Word(&type)) return false;
  // A node cannot be shorter than its own three words (6 bytes) or longer than the bytes it was
  // given.
  if (length < 6 || length > bytes.size() || type > 1) return false;
  // From here on the reader ends where the node ends, so a key, a value or a child cannot run into
  // the next sibling.
  reader.bytes = bytes.first(length);
  if (!reader.Utf16(&node->key) || !reader.Align(4)) return false;
  node->isText = type == 1;
  // For text the length counts UTF-16 units: 7 characters are 14 bytes. For binary values it
  // already counts bytes.
  if (!reader.Take(node->isText ? 2u * valueLength : valueLength, &node->value)) return false;
  // A failed Align ends the list just as having no bytes left does; neither is an error. Positions
  // are counted from this node's start, which is enough because a child itself starts on a
  // multiple of 4.
  while (reader.Align(4) && reader.Remaining() > 0) {
    VersionNode child;
    std::span<const std::uint8_t> rest = reader.bytes.subspan(reader.pos);
    if (!ReadVersionNode(rest, &child)) return false;
    // Moves past the child by its own length word. The call above has checked that it is at least
    // 6 and fits in `rest`, so the loop advances every time and stays inside the node.
    reader.pos += rest[0] | rest[1] << 8;
    node->children.push_back(std::move(child));
  }
  return true;
}

// The caller must make sure that four bytes exist at `at`. The top byte is cast before the shift
// because 0x80 << 24 does not fit in a signed int.
DWORD DwordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<DWORD>(bytes[at + 3]) << 24;
}

TEST(VersionInfo, FoundBesideTheOthersAsNumberOne) {
  std::span<const std::uint8_t> data;
  EXPECT_TRUE(platform::FindResourceBytes(Res(), RT_VERSION, MAKEINTRESOURCE(1), &data));
  // "#1" is the string form of the number 1 and must find the same entry.
  EXPECT_TRUE(platform::FindResourceBytes(Res(), RT_VERSION, "#1", &data));
  // A miss on a name that exists under another type. The size comparison at the end uses `data`
  // again, so it depends on this call leaving the earlier result alone.
  EXPECT_FALSE(platform::FindResourceBytes(Res(), RT_VERSION, "APP_MENU", &data));
  // FindResourceA takes the name before the type, the reverse of FindResourceBytes.
  HRSRC found = FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(1), RT_VERSION);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(SizeofResource(GetModuleHandleA(nullptr), found), data.size());
}

// The numbers are the project's version, major.minor.patch.0, for the file
// and the product alike.
TEST(VersionInfo, FixedPartIsTheProjectVersion) {
  VersionNode root;
  ASSERT_TRUE(ReadVersionNode(Find(Res(), RT_VERSION, MAKEINTRESOURCE(1)), &root));
  EXPECT_EQ(root.key, u"VS_VERSION_INFO");
  EXPECT_FALSE(root.isText);
  // 52 bytes are 13 DWORDs, which keeps the offsets below in range. The table skips offset 24 and
  // everything from 40 on.
  ASSERT_EQ(root.value.size(), 52u);  // VS_FIXEDFILEINFO
  // Each DWORD packs two parts of the version: 1.2.3 would give 0x00010002 here and 0x00030000 in
  // the low one, whose last part is 0.
  const DWORD versionHigh = DWORD{PROJECT_VERSION_MAJOR} << 16 | PROJECT_VERSION_MINOR;
  const DWORD versionLow = DWORD{PROJECT_VERSION_PATCH} << 16;
  // clang-format off
  const struct { const char* field; std::size_t at; DWORD expected; } fields[] = {
    {"signature",             0,  0xFEEF04BD},
    {"structure version",     4,  0x00010000},
    {"file version, high",    8,  versionHigh},
    {"file version, low",     12, versionLow},
    {"product version, high", 16, versionHigh},
    {"product version, low",  20, versionLow},
    {"flags",                 28, 0},
    {"system",                32, 0x00040004},  // VOS_NT_WINDOWS32
    {"file type",             36, 1},           // VFT_APP
  };
  // clang-format on
  for (const auto& f : fields) EXPECT_EQ(DwordAt(root.value, f.at), f.expected) << f.field;
}

TEST(VersionInfo, TextsNameTheProgramAndItsVersion) {
  VersionNode root;
  ASSERT_TRUE(ReadVersionNode(Find(Res(), RT_VERSION, MAKEINTRESOURCE(1)), &root));
  const VersionNode* strings = root.Child(u"StringFileInfo");
  ASSERT_NE(strings, nullptr);
  ASSERT_EQ(strings->children.size(), 1u);
  const VersionNode& table = strings->children[0];
  // Eight hex digits, four for the language and four for the code page: 0x04B0 is 1200, the same
  // pair that the Translation value holds at the end of this test.
  EXPECT_EQ(table.key, u"000004B0");  // language neutral, UTF-16
  struct Expected {
    std::u16string_view key;
    std::string text;
  };
  const Expected expected[] = {
      {u"FileDescription", "Фрельна: a cartoon hare's head with swinging ears"},
      {u"FileVersion", PROJECT_VERSION},
      {u"InternalName", "frelna"},
      {u"OriginalFilename", "frelna.exe"},
      {u"ProductName", "Фрельна"},
      {u"ProductVersion", PROJECT_VERSION},
  };
  // With the count equal and every expected key found, the table can hold no further strings.
  ASSERT_EQ(table.children.size(), std::size(expected));
  for (const Expected& e : expected) {
    const VersionNode* value = table.Child(e.key);
    ASSERT_NE(value, nullptr) << platform::Utf16ToUtf8(e.key.data(), e.key.size());
    EXPECT_TRUE(value->isText);
    EXPECT_EQ(value->TextUtf8(), e.text);
  }

  const VersionNode* variables = root.Child(u"VarFileInfo");
  ASSERT_NE(variables, nullptr);
  const VersionNode* translation = variables->Child(u"Translation");
  ASSERT_NE(translation, nullptr);
  ASSERT_EQ(translation->value.size(), 4u);
  // The language is the first word and so the low half, the code page the high half: 1200 << 16 is
  // 0x04B00000.
  EXPECT_EQ(DwordAt(translation->value, 0), 1200u << 16);  // language 0, code page 1200
}

// ---- Finding resources ----

TEST(FindResourceBytes, ByNameAndType) {
  // The rows show that names match whatever their case but in full: "APP_MENU_" is one character
  // too long and "APP_MEN" one too short. The type has to match as well, and "#" without digits is
  // not a number.
  struct Case {
    LPCSTR type;
    LPCSTR name;
    bool found;
  };
  // clang-format off
  const Case cases[] = {
    {RT_MENU, "APP_MENU", true},
    {RT_MENU, "app_menu", true},
    {RT_DIALOG, "App_Dialog", true},
    {RT_GROUP_ICON, "aPP_icON", true},
    {MAKEINTRESOURCE(4), "APP_MENU", true},     // the type by ordinal
    {"#5", "APP_DIALOG", true},                 // an ordinal written as a string
    {RT_ICON, MAKEINTRESOURCE(1), true},        // the icon's image
    {RT_ICON, "#1", true},
    {RT_MENU, "APP_MISSING", false},
    {RT_MENU, "APP_MENU_", false},
    {RT_MENU, "APP_MEN", false},
    {RT_DIALOG, "APP_MENU", false},             // right name, wrong type
    {"APP_MENU", "APP_MENU", false},
    {RT_ICON, MAKEINTRESOURCE(2), false},
    {MAKEINTRESOURCE(0), MAKEINTRESOURCE(0), false},  // the .res file's empty first entry
    {RT_MENU, "#", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Appended rather than "#" + ...: GCC 12 at -O3 warns falsely (-Wrestrict).
    SCOPED_TRACE(IS_INTRESOURCE(c.name)
                     ? std::string("#").append(std::to_string(reinterpret_cast<ULONG_PTR>(c.name)))
                     : std::string(c.name));
    std::span<const std::uint8_t> data;
    EXPECT_EQ(platform::FindResourceBytes(Res(), c.type, c.name, &data), c.found);
    if (c.found) {
      // A hit must also deliver bytes, not just report success.
      EXPECT_FALSE(data.empty());
    }
  }
}

// Walks the .res headers on its own to check what the finder does not report:
// every resource is language neutral, and the three of the program are named
// by string (the icon's image, the version information and the empty entry
// that opens the file are named by number).
TEST(CompiledResources, AllLanguageNeutralAndNamedByString) {
  auto res = Res();
  // Little-endian read that does not check its range, so `at` must lie at least four bytes before
  // the end.
  auto dword = [&](std::size_t at) {
    return res[at] | res[at + 1] << 8 | res[at + 2] << 16 | static_cast<DWORD>(res[at + 3]) << 24;
  };
  std::set<std::u16string> names;
  int entries = 0;
  // 32 bytes is the size of the smallest entry header, so the loop stops when not even that much
  // is left.
  for (std::size_t at = 0; at + 32 <= res.size(); ++entries) {
    DWORD dataSize = dword(at), headerSize = dword(at + 4);
    // The type follows the two size fields. A first word of 0xFFFF means that a number comes next,
    // four bytes in all; otherwise it is a UTF-16 string ending in a null unit.
    std::size_t p = at + 8;
    bool typeIsOrdinal = (res[p] | res[p + 1] << 8) == 0xFFFF;
    p += typeIsOrdinal ? 4 : 0;
    while (!typeIsOrdinal && (res[p] | res[p + 1]) != 0) p += 2;
    // Steps over the string's terminator; the numeric form has none.
    p += typeIsOrdinal ? 0 : 2;
    // The name has the same two forms. Names given by number are not collected, so they do not
    // appear in the set compared below.
    if ((res[p] | res[p + 1] << 8) != 0xFFFF) {
      std::u16string name;
      for (; (res[p] | res[p + 1]) != 0; p += 2)
        name += static_cast<char16_t>(res[p] | res[p + 1] << 8);
      names.insert(name);
    }
    // The header ends in 16 bytes of fixed fields with the language 6 bytes into them, hence 10
    // from the end. Counting from the end works whatever length the type and name have; in a
    // 32-byte header it is offset 22.
    EXPECT_EQ(res[at + headerSize - 10] | res[at + headerSize - 9] << 8, 0) << "language";
    // Entries start on multiples of 4: a 32-byte header at 0 with 5 bytes of data ends at 37, and
    // the next entry starts at 40.
    at = (at + headerSize + dataSize + 3) / 4 * 4;
  }
  // The empty first entry, the icon's image, its group, menu, dialog, version.
  EXPECT_EQ(entries, 6);
  // The set would hide a repeated name; the entry count above would not.
  EXPECT_EQ(names, (std::set<std::u16string>{u"APP_MENU", u"APP_DIALOG", u"APP_ICON"}));
}

// ---- Damaged input ----

std::size_t OffsetOf(std::span<const std::uint8_t> res, LPCSTR type, LPCSTR name) {
  // Valid because the span returned by Find points into `res` itself. It must not be used for a
  // resource that may be missing.
  return static_cast<std::size_t>(Find(res, type, name).data() - res.data());
}

// This and the two readers below report failure as a plain false, without an EXPECT as in Find,
// because the damage tests expect them to fail.
bool ReadsMenu(std::span<const std::uint8_t> res) {
  std::span<const std::uint8_t> data;
  Menu menu;
  return platform::FindResourceBytes(res, RT_MENU, "APP_MENU", &data) &&
         platform::ReadMenuTemplate(data, &menu);
}
bool ReadsDialog(std::span<const std::uint8_t> res) {
  std::span<const std::uint8_t> data;
  DialogTemplate dialog;
  return platform::FindResourceBytes(res, RT_DIALOG, "APP_DIALOG", &data) &&
         platform::ReadDialogTemplate(data, &dialog);
}
// ReadIcon does its own lookup of both the group and the image it names, so damage to either one
// shows here.
bool ReadsIcon(std::span<const std::uint8_t> res) {
  IconImage icon;
  return platform::ReadIcon(res, "APP_ICON", 32, &icon);
}

// Every reader, given each resource cut short by any number of bytes, fails
// (and under the sanitizers reads nothing past the cut).
TEST(DamagedInput, EveryTruncationOfEachResourceFails) {
  struct Case {
    const char* what;
    LPCSTR type;
    LPCSTR name;
    std::function<bool(std::span<const std::uint8_t>)> read;
  };
  const Case cases[] = {
      {"menu", RT_MENU, "APP_MENU",
       [](auto d) {
         Menu m;
         return platform::ReadMenuTemplate(d, &m);
       }},
      {"dialog", RT_DIALOG, "APP_DIALOG",
       [](auto d) {
         DialogTemplate t;
         return platform::ReadDialogTemplate(d, &t);
       }},
  };
  for (const Case& c : cases) {
    auto data = Find(Res(), c.type, c.name);
    // The whole resource must be readable, or the failures in the loop would prove nothing.
    ASSERT_TRUE(c.read(data)) << c.what;
    for (std::size_t n = 0; n < data.size(); ++n) {
      // A shorter view of the original would leave the cut bytes readable behind it. In a copy,
      // byte n lies outside the block, where a sanitizer can notice the access.
      Bytes copy(data.begin(), data.begin() + n);  // a heap block of exactly n bytes
      EXPECT_FALSE(c.read(copy)) << c.what << " cut to " << n << " of " << data.size();
    }
  }
}

// The whole .res cut short: each resource is found and read exactly when it
// lies wholly before the cut.
TEST(DamagedInput, TruncatedFileReadsOnlyWholeResources) {
  auto res = Res();
  // Plain function pointers, so that the icon's row can be recognised below by comparing `read`.
  struct Reader {
    LPCSTR type;
    LPCSTR name;
    bool (*read)(std::span<const std::uint8_t>);
  };
  const Reader readers[] = {{RT_MENU, "APP_MENU", ReadsMenu},
                            {RT_DIALOG, "APP_DIALOG", ReadsDialog},
                            {RT_GROUP_ICON, "APP_ICON", ReadsIcon}};
  // An icon takes two entries, the group and the image, so it can be read when the later of the
  // two ends is inside the file.
  std::size_t iconImageEnd =
      OffsetOf(res, RT_ICON, MAKEINTRESOURCE(1)) + Find(res, RT_ICON, MAKEINTRESOURCE(1)).size();
  for (const Reader& r : readers) {
    auto data = Find(res, r.type, r.name);
    std::size_t end = OffsetOf(res, r.type, r.name) + data.size();
    if (r.read == ReadsIcon) end = std::max(end, iconImageEnd);
    // Includes n == res.size(), the whole file, which every reader must accept.
    for (std::size_t n = 0; n <= res.size(); ++n) {
      Bytes copy(res.begin(), res.begin() + n);
      // The comparison is exact in both directions: with data ending at byte 100, a cut to 99 must
      // fail and a cut to 100 must succeed, even though the entries after it are then missing or
      // broken.
      EXPECT_EQ(r.read(copy), n >= end) << r.name << " in a file cut to " << n;
    }
  }
}

// Writes the low byte first and replaces bytes in place; the caller keeps `at` + 1 inside the
// buffer.
void PutWord(Bytes& b, std::size_t at, WORD v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// The low word goes first: 0xFFFF0001 is stored as 01 00 FF FF.
void PutDword(Bytes& b, std::size_t at, DWORD v) {
  PutWord(b, at, static_cast<WORD>(v));
  PutWord(b, at + 2, static_cast<WORD>(v >> 16));
}

TEST(DamagedInput, CorruptedFieldsFail) {
  // The offsets are taken once from the intact file. They hold for every copy because the damage
  // overwrites bytes and never changes the length.
  auto res = Res();
  std::size_t menu = OffsetOf(res, RT_MENU, "APP_MENU");
  std::size_t dialog = OffsetOf(res, RT_DIALOG, "APP_DIALOG");
  std::size_t group = OffsetOf(res, RT_GROUP_ICON, "APP_ICON");
  // The image starts with a bitmap header: width at 4, height at 8, bits per pixel at 14,
  // compression at 16, palette size at 32. The height counts the colour rows and the mask rows
  // together, 64 for this icon, so an odd 63 cannot be halved.
  std::size_t image = OffsetOf(res, RT_ICON, MAKEINTRESOURCE(1));
  // The last menu item lies 18 bytes before the end: two bytes of flags, two of id, and six
  // letters with a terminator at two bytes each, 2 + 2 + 14. Changing that text moves the flags
  // that one case clears.
  std::size_t menuSize = Find(res, RT_MENU, "APP_MENU").size();
  std::size_t firstEntry = 32;  // after the empty entry that opens the file
  struct Case {
    const char* what;
    // The lambdas refer to the offsets above, so the table has to be used while those are in
    // scope.
    std::function<void(Bytes&)> damage;
    bool (*read)(std::span<const std::uint8_t>);
  };
  // clang-format off
  const Case cases[] = {
    {"entry header larger than the file", [&](Bytes& b) { PutDword(b, firstEntry + 4, 0xFFFFFFF0); }, ReadsMenu},
    {"entry data larger than the file",   [&](Bytes& b) { PutDword(b, firstEntry, 0xFFFFFFF0); }, ReadsMenu},
    {"entry header below its minimum",    [&](Bytes& b) { PutDword(b, firstEntry + 4, 8); }, ReadsMenu},
    {"extended menu version",             [&](Bytes& b) { PutWord(b, menu, 1); }, ReadsMenu},
    {"menu header offset past the end",   [&](Bytes& b) { PutWord(b, menu + 2, 0xFFFF); }, ReadsMenu},
    {"menu's last item without MF_END",   [&](Bytes& b) { PutWord(b, menu + menuSize - 18, 0); }, ReadsMenu},
    {"extended dialog signature",         [&](Bytes& b) { PutDword(b, dialog, 0xFFFF0001); }, ReadsDialog},
    {"more controls than the template",   [&](Bytes& b) { PutWord(b, dialog + 8, 6); }, ReadsDialog},
    {"icon group of no images",           [&](Bytes& b) { PutWord(b, group + 4, 0); }, ReadsIcon},
    {"icon group of the wrong type",      [&](Bytes& b) { PutWord(b, group + 2, 2); }, ReadsIcon},
    {"icon group naming a missing image", [&](Bytes& b) { PutWord(b, group + 6 + 12, 9); }, ReadsIcon},
    {"icon of 3 bits per pixel",          [&](Bytes& b) { PutWord(b, image + 14, 3); }, ReadsIcon},
    {"icon compressed",                   [&](Bytes& b) { PutDword(b, image + 16, 1); }, ReadsIcon},
    {"icon of width 0",                   [&](Bytes& b) { PutDword(b, image + 4, 0); }, ReadsIcon},
    {"icon of odd height",                [&](Bytes& b) { PutDword(b, image + 8, 63); }, ReadsIcon},
    {"icon too large for its bits",       [&](Bytes& b) { PutDword(b, image + 4, 64); PutDword(b, image + 8, 128); }, ReadsIcon},
    {"palette index past a 2-colour palette", [&](Bytes& b) { PutDword(b, image + 32, 2); }, ReadsIcon},
    {"palette larger than 4 bits allow",  [&](Bytes& b) { PutDword(b, image + 32, 17); }, ReadsIcon},
    {"icon header size past the image",   [&](Bytes& b) { PutDword(b, image, 0x474E5089); }, ReadsIcon},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each case damages a new copy, so no two kinds of damage add up.
    Bytes copy(res.begin(), res.end());
    // Shows that the reader accepts the copy first, so the failure after the damage has no other
    // cause.
    ASSERT_TRUE(c.read(copy)) << c.what << ": intact copy";
    c.damage(copy);
    EXPECT_FALSE(c.read(copy)) << c.what;
  }
}

// ---- Dialog units ----

TEST(DialogUnitsToPixels, RoundsAsMulDiv) {
  struct Case {
    // Horizontal values are multiplied by the font's average width and divided by 4, vertical ones
    // multiplied by its height and divided by 8: 159 * 6 / 4 is 238.5, which becomes 239.
    short x, y, cx, cy;
    FontMetrics font;
    RECT expected;
  };
  // clang-format off
  const Case cases[] = {
    {  0,  0, 159, 87, {6, 13}, {  0,  0, 239, 141}},  // 238.5 rounds up; 141.375 down
    { 56, 60,  50, 14, {6, 13}, { 84, 98, 159, 121}},  // top 97.5 up; height 22.75 up
    {  1,  1,   1,  1, {2,  4}, {  1,  1,   2,   2}},  // every value exactly a half
    { -1, -1,   3,  5, {2,  4}, { -1, -1,   1,   2}},  // -0.5 goes away from zero, to -1
    { -3, -3,   1,  1, {1,  1}, { -1,  0,  -1,   0}},  // -0.75 to -1; -0.375 to 0; 0.25 to 0
    {  7,  3,   5,  9, {8, 16}, { 14,  6,  24,  24}},  // exact
    {  4,  8,   4,  8, {0,  0}, {  0,  0,   0,   0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Position and size are rounded apart and then added. In the second case the top is 98 and the
    // height 23, so the bottom is 121; rounding (60 + 14) * 13 / 8 = 120.25 in one step would give
    // 120. The case with a 0 by 0 font must give an empty rectangle at the origin.
    RECT r = platform::DialogUnitsToPixels(c.x, c.y, c.cx, c.cy, c.font);
    // RECT has no comparison operator; as vectors, all four sides are compared and printed at
    // once.
    EXPECT_EQ(
        std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
        std::vector<LONG>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
        << c.x << "," << c.y << "," << c.cx << "," << c.cy << " at " << c.font.averageWidth << "x"
        << c.font.height;
  }
}

// ---- The Win32 functions ----

TEST(Win32Resources, FindLoadLockAndSize) {
  HMODULE module = GetModuleHandleA(nullptr);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), module);
  HRSRC found = FindResourceA(module, "app_dialog", RT_DIALOG);
  ASSERT_NE(found, nullptr);
  // Equal handles for both spellings: the handle stands for the entry and not for the text that
  // was asked for.
  EXPECT_EQ(FindResourceA(module, "APP_DIALOG", RT_DIALOG), found);
  auto expected = Find(Res(), RT_DIALOG, "APP_DIALOG");
  ASSERT_EQ(SizeofResource(module, found), expected.size());
  // Compares the bytes reached through the Win32 calls with those that FindResourceBytes gives, so
  // both ways must lead to the same resource.
  const void* bytes = LockResource(LoadResource(module, found));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::memcmp(bytes, expected.data(), expected.size()), 0);
}

TEST(Win32Resources, FindResourceReportsWhatIsMissing) {
  // The two errors differ by whether the type occurs at all: the file has a menu, so "APP_DIALOG"
  // as RT_MENU lacks just the name, while type 23 and "APP_TYPE" have no entry whatever their
  // name.
  struct Case {
    LPCSTR name;
    LPCSTR type;
    DWORD error;
  };
  const Case cases[] = {
      {"APP_NONE", RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"APP_DIALOG", RT_MENU, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"APP_DIALOG", MAKEINTRESOURCE(23), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"APP_DIALOG", "APP_TYPE", ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // Cleared per case, so that an error left by the previous row cannot pass for this one.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(FindResourceA(GetModuleHandleA(nullptr), c.name, c.type), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
}

TEST(Win32Resources, LoadMenuGivesItsOwnMenu) {
  HMODULE module = GetModuleHandleA(nullptr);
  HMENU first = LoadMenuA(module, "APP_MENU");
  HMENU second = LoadMenuA(module, "APP_MENU");
  ASSERT_NE(first, nullptr);
  // Each load makes a separate menu, unlike LoadIconA below, which hands out the same icon again.
  EXPECT_NE(first, second);
  const Menu* menu = platform::MenuOf(first);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 2u);
  ASSERT_EQ(menu->items[1].children.size(), 1u);
  EXPECT_EQ(menu->items[1].children[0].id, static_cast<UINT>(IDM_HELP));
  // The name exists, but as a dialog, so no menu may come of it.
  EXPECT_EQ(LoadMenuA(module, "APP_DIALOG"), nullptr);
  EXPECT_EQ(platform::MenuOf(nullptr), nullptr);
  // A non-null value that LoadMenuA never returned: MenuOf has to recognise its own handles and
  // may not simply treat the address as a Menu.
  EXPECT_EQ(platform::MenuOf(reinterpret_cast<HMENU>(&module)), nullptr);
}

TEST(Win32Resources, LoadIconIsSharedAndDecoded) {
  HMODULE module = GetModuleHandleA(nullptr);
  HICON icon = LoadIconA(module, "APP_ICON");
  ASSERT_NE(icon, nullptr);
  // Same handle despite the other spelling, so the sharing goes by resource and not by the string
  // passed.
  EXPECT_EQ(LoadIconA(module, "app_icon"), icon);
  const IconImage* image = platform::IconImageOf(icon);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 32);
  // The pixels behind the handle must equal those of a direct ReadIcon of size 32.
  EXPECT_EQ(image->pixels, AppIcon().pixels);
  EXPECT_EQ(LoadIconA(module, "APP_MENU"), nullptr);
  EXPECT_EQ(platform::IconImageOf(nullptr), nullptr);
}

TEST(Win32Resources, ArrowCursorFromNoModule) {
  // The module is null because the arrow is a system cursor and not one of the program's
  // resources.
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
  // The arrow has no decoded image behind it, so the lookup must answer null for a handle that is
  // itself valid.
  EXPECT_EQ(platform::IconImageOf(arrow), nullptr);
  // Another cursor number is refused with null; the arrow is not handed out in its place.
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCE(32513)), nullptr);
}

}  // namespace
