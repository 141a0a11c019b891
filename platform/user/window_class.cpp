// SPDX-License-Identifier: MIT
// RegisterClassA and the class table.
#include <strings.h>

#include <string>
#include <vector>

#include "platform/user/window_manager.h"
#include "win32/kernel.h"
#include "win32/user.h"

namespace platform {
namespace {

// Atoms of registered classes start where the platform's do.
constexpr ATOM kFirstClassAtom = 0xC000;

struct ClassTable {
  std::vector<std::unique_ptr<WindowClass>> classes;
  std::vector<std::unique_ptr<std::string>> menuNames;  // what records point at
  ATOM nextAtom = kFirstClassAtom;
};

ClassTable& Classes() {
  static ClassTable table;
  return table;
}

}  // namespace

const WindowClass* FindWindowClass(LPCSTR name) {
  if (name == nullptr) return nullptr;
  for (const auto& c : Classes().classes) {
    if (IS_INTRESOURCE(name) ? c->atom == LOWORD(name) : strcasecmp(c->name.c_str(), name) == 0)
      return c.get();
  }
  return nullptr;
}

void ForgetAllClasses() {
  Classes() = ClassTable{};
}

}  // namespace platform

using platform::Classes;

// Class names compare case-insensitively (ASCII), as on the platform. A
// second registration of a name fails with ERROR_CLASS_ALREADY_EXISTS.
ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName) ||
      wc->lpszClassName[0] == '\0' || wc->lpfnWndProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (platform::FindWindowClass(wc->lpszClassName) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto& table = Classes();
  auto entry = std::make_unique<platform::WindowClass>();
  entry->atom = table.nextAtom++;
  entry->name = wc->lpszClassName;
  entry->record = *wc;
  entry->record.lpszClassName = entry->name.c_str();
  if (wc->lpszMenuName != nullptr && !IS_INTRESOURCE(wc->lpszMenuName)) {
    table.menuNames.push_back(std::make_unique<std::string>(wc->lpszMenuName));
    entry->record.lpszMenuName = table.menuNames.back()->c_str();
  }
  table.classes.push_back(std::move(entry));
  return table.classes.back()->atom;
}
