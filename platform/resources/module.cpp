// SPDX-License-Identifier: MIT
// The Win32 face of the loader. This process has one module, whose resources
// are the ones the program links in (ModuleResourceData): every module
// handle, null included, finds them (LoadIconA and LoadCursorA excepted,
// where a null module asks for the system's own icons and cursors).
#include <deque>
#include <memory>
#include <vector>

#include "platform/resources/reader.h"
#include "platform/resources/resources.h"
#include "win32/kernel.h"
#include "win32/user.h"

// The objects behind the handles. They live until the process ends: icons
// and cursors are shared, as LoadIcon and LoadCursor hand them out, and this
// stand-in has no DestroyMenu.
struct frelna_module {};
struct frelna_resource {
  std::span<const std::uint8_t> data;
};
struct frelna_icon {
  const std::uint8_t* source = nullptr;  // the group it came from; null: a system cursor
  platform::IconImage image;
};
struct frelna_menu {
  platform::Menu menu;
};

namespace platform {
namespace {

constexpr int kIconSize = 32;  // SM_CXICON
constexpr WORD kArrowCursor = 32512;

frelna_module processModule;
frelna_icon arrowCursor;

std::deque<frelna_resource>& Resources() {
  static std::deque<frelna_resource> resources;
  return resources;
}
std::vector<std::unique_ptr<frelna_icon>>& Icons() {
  static std::vector<std::unique_ptr<frelna_icon>> icons;
  return icons;
}
std::vector<std::unique_ptr<frelna_menu>>& Menus() {
  static std::vector<std::unique_ptr<frelna_menu>> menus;
  return menus;
}

const frelna_resource* KnownResource(HRSRC handle) {
  for (const frelna_resource& r : Resources()) {
    if (&r == handle) return &r;
  }
  return nullptr;
}

// The icon made from the group at `source`, decoded on first use.
HICON SharedIcon(LPCSTR name, const std::uint8_t* source) {
  for (const auto& icon : Icons()) {
    if (icon->source == source) return icon.get();
  }
  auto icon = std::make_unique<frelna_icon>();
  icon->source = source;
  if (!ReadIcon(ModuleResourceData(), name, kIconSize, &icon->image)) return nullptr;
  Icons().push_back(std::move(icon));
  return Icons().back().get();
}

}  // namespace

const IconImage* IconImageOf(HICON icon) {
  for (const auto& known : Icons()) {
    if (known.get() == icon) return &known->image;
  }
  return nullptr;
}

const Menu* MenuOf(HMENU menu) {
  for (const auto& known : Menus()) {
    if (known.get() == menu) return &known->menu;
  }
  return nullptr;
}

}  // namespace platform

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  return moduleName == nullptr ? &platform::processModule : nullptr;
}

HRSRC WINAPI FindResourceA(HMODULE, LPCSTR name, LPCSTR type) {
  std::span<const std::uint8_t> data;
  switch (platform::FindResourceIn(platform::ModuleResourceData(), type, name, &data)) {
    case platform::FindOutcome::kFound:
      break;
    case platform::FindOutcome::kNoType:
      SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
      return nullptr;
    default:
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
  }
  for (frelna_resource& known : platform::Resources()) {
    if (known.data.data() == data.data()) return &known;
  }
  return &platform::Resources().emplace_back(frelna_resource{data});
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC resource) {
  const frelna_resource* known = platform::KnownResource(resource);
  return known == nullptr ? nullptr : const_cast<std::uint8_t*>(known->data.data());
}

LPVOID WINAPI LockResource(HGLOBAL data) {
  return data;
}

DWORD WINAPI SizeofResource(HMODULE, HRSRC resource) {
  const frelna_resource* known = platform::KnownResource(resource);
  return known == nullptr ? 0 : static_cast<DWORD>(known->data.size());
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  std::span<const std::uint8_t> group;
  if (instance == nullptr || name == nullptr ||
      !platform::FindResourceBytes(platform::ModuleResourceData(), RT_GROUP_ICON, name, &group)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);  // no system icons in this stand-in
    return nullptr;
  }
  return platform::SharedIcon(name, group.data());
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  // The module has no cursors; of the system's, the arrow.
  if (instance != nullptr || !IS_INTRESOURCE(name) ||
      LOWORD(reinterpret_cast<ULONG_PTR>(name)) != platform::kArrowCursor) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return &platform::arrowCursor;
}

HMENU WINAPI LoadMenuA(HINSTANCE, LPCSTR name) {
  std::span<const std::uint8_t> data;
  auto menu = std::make_unique<frelna_menu>();
  if (name == nullptr ||
      !platform::FindResourceBytes(platform::ModuleResourceData(), RT_MENU, name, &data) ||
      !platform::ReadMenuTemplate(data, &menu->menu)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  platform::Menus().push_back(std::move(menu));
  return platform::Menus().back().get();
}
