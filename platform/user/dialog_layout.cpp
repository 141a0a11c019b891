// SPDX-License-Identifier: MIT
// From a dialog template to the box the backend builds: units to pixels,
// control kinds, texts, the focus and the default push button.
#include <strings.h>

#include "platform/resources/resources.h"
#include "platform/user/window_manager.h"

namespace platform {
namespace {

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kStaticAtom = 0x0082;
// The low four bits of a button's style give its kind.
constexpr DWORD kButtonKindMask = 0x0000000F;

// A nonzero atom decides alone; the name is compared, ignoring case, only when the atom is 0.
bool IsClass(const DialogItemTemplate& item, WORD atom, const char* name) {
  if (item.classAtom != 0) return item.classAtom == atom;
  return strcasecmp(item.classNameUtf8.c_str(), name) == 0;
}

// Returns false with `kind` untouched for other classes and for other button kinds, such as a
// check box; LayOutDialog then refuses the whole template.
bool KindOf(const DialogItemTemplate& item, backend::DialogControlDesc::Kind* kind) {
  if (IsClass(item, kStaticAtom, "Static")) {
    *kind = backend::DialogControlDesc::Kind::Static;
    return true;
  }
  DWORD buttonKind = item.style & kButtonKindMask;
  if (IsClass(item, kButtonAtom, "Button") &&
      (buttonKind == BS_PUSHBUTTON || buttonKind == BS_DEFPUSHBUTTON)) {
    *kind = backend::DialogControlDesc::Kind::PushButton;
    return true;
  }
  return false;
}

// A hidden or disabled control is passed over even when it is a tab stop.
bool TakesFocus(const DialogItemTemplate& item) {
  return (item.style & WS_TABSTOP) != 0 && (item.style & WS_VISIBLE) != 0 &&
         (item.style & WS_DISABLED) == 0;
}

}  // namespace

// On false, `desc` may already hold the controls that came before the refused one, so CreateBox
// gives up before making a window.
bool LayOutDialog(const DialogTemplate& dialog, FontMetrics font, backend::DialogDesc* desc,
                  int* focusId) {
  RECT box = DialogUnitsToPixels(dialog.x, dialog.y, dialog.cx, dialog.cy, font);
  desc->titleUtf8 = dialog.titleUtf8;
  // Only the size is taken here; BoxOrigin works out the position.
  desc->clientWidth = box.right - box.left;
  desc->clientHeight = box.bottom - box.top;
  desc->controls.clear();
  // Stays IDOK when no push button has BS_DEFPUSHBUTTON; of several, the first in template order
  // wins.
  desc->defaultId = IDOK;
  bool defaultFound = false;
  *focusId = -1;
  for (const DialogItemTemplate& item : dialog.items) {
    backend::DialogControlDesc control;
    if (!KindOf(item, &control.kind)) return false;
    control.id = item.id;
    control.rect = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, font);
    control.textUtf8 = item.textUtf8;
    control.tabStop = (item.style & WS_TABSTOP) != 0;
    // Below 0 means none found yet, so the first candidate is kept; DialogBoxParamA sets no focus
    // while it is -1.
    if (*focusId < 0 && TakesFocus(item)) *focusId = item.id;
    if (!defaultFound && control.kind == backend::DialogControlDesc::Kind::PushButton &&
        (item.style & kButtonKindMask) == BS_DEFPUSHBUTTON) {
      desc->defaultId = item.id;
      defaultFound = true;
    }
    desc->controls.push_back(control);
  }
  return true;
}

}  // namespace platform
