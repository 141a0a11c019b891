// SPDX-License-Identifier: MIT
// DefWindowProcA: painting with the class brush, closing, menu mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/headless/headless.h"
#include "tests/platform/user/user_fixture.h"
#include "win32/windows.h"

namespace {

using platform::headless::Record;
using user_test::Peek;

constexpr std::uint32_t kLightGrey = 0xC0C0C0;  // LTGRAY_BRUSH as a pixel
constexpr std::uint32_t kBlack = 0x000000;

// Paints the whole client area black through the window's context.
void PaintBlack(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  RECT all;
  GetClientRect(hwnd, &all);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(hwnd, dc);
}

std::uint32_t PresentedAt(HWND hwnd, int x, int y) {
  const auto* r = Record(hwnd);
  return r->presented.at(static_cast<std::size_t>(y) * r->clientWidth + x);
}

void DispatchAll() {
  MSG msg;
  while (Peek(&msg)) DispatchMessageA(&msg);
}

using DefaultPaint = user_test::UserTest;

TEST_F(DefaultPaint, FirstPaintFillsTheClientAreaWithTheClassBrushAtOnce) {
  HWND hwnd = MakeWindow();
  ShowWindow(hwnd, SW_SHOWNORMAL);
  user_test::Log().clear();
  UpdateWindow(hwnd);
  ASSERT_EQ(user_test::LoggedOf(WM_PAINT).size(), 1u) << "sent by UpdateWindow itself";
  const auto* r = Record(hwnd);
  ASSERT_EQ(r->presentCount, 1);
  for (std::uint32_t p : r->presented) ASSERT_EQ(p, kLightGrey);
  MSG msg;
  EXPECT_FALSE(Peek(&msg)) << "validated";
  user_test::Log().clear();
  UpdateWindow(hwnd);
  EXPECT_TRUE(user_test::Log().empty()) << "nothing to paint: nothing sent";
}

TEST_F(DefaultPaint, ErasesOnlyTheUpdateArea) {
  HWND hwnd = MakeShownWindow();
  PaintBlack(hwnd);
  RECT exposed{100, 50, 200, 80};
  platform::headless::Expose(hwnd, &exposed);
  DispatchAll();
  const auto* r = Record(hwnd);
  EXPECT_EQ(r->lastDirty.left, 100);
  EXPECT_EQ(r->lastDirty.bottom, 80);
  struct Probe {
    int x, y;
    std::uint32_t expected;
  };
  for (Probe p : {Probe{100, 50, kLightGrey}, Probe{199, 79, kLightGrey}, Probe{99, 50, kBlack},
                  Probe{200, 79, kBlack}, Probe{150, 80, kBlack}, Probe{150, 49, kBlack}})
    EXPECT_EQ(PresentedAt(hwnd, p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(DefaultPaint, ValidatedPartIsNotErased) {
  HWND hwnd = MakeShownWindow();
  PaintBlack(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  RECT left{0, 0, 300, 434};
  ValidateRect(hwnd, &left);
  DispatchAll();
  EXPECT_EQ(PresentedAt(hwnd, 299, 10), kBlack);
  EXPECT_EQ(PresentedAt(hwnd, 300, 10), kLightGrey);
}

TEST_F(DefaultPaint, EraseGoesThroughTheProcedureWithTheWindowsContext) {
  HWND hwnd = MakeShownWindow();
  PaintBlack(hwnd);
  // The procedure takes the erase itself and draws nothing.
  user_test::intercept = [](HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_ERASEBKGND;
  };
  user_test::Log().clear();
  InvalidateRect(hwnd, nullptr, TRUE);
  DispatchAll();
  auto erases = user_test::LoggedOf(WM_ERASEBKGND);
  ASSERT_EQ(erases.size(), 1u);
  EXPECT_EQ(reinterpret_cast<HDC>(erases[0].wParam), GetDC(hwnd));
  EXPECT_EQ(PresentedAt(hwnd, 10, 10), kBlack);
  MSG msg;
  EXPECT_FALSE(Peek(&msg)) << "validated all the same";
}

TEST_F(DefaultPaint, ClassWithoutBrushIsNotErased) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "NoBrush";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = MakeShownWindow("NoBrush");
  PaintBlack(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  DispatchAll();
  EXPECT_EQ(PresentedAt(hwnd, 10, 10), kBlack);
  EXPECT_EQ(DefWindowProcA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(GetDC(hwnd)), 0), 0);
}

using DefaultProcessing = user_test::UserTest;

TEST_F(DefaultProcessing, CloseDestroysTheWindow) {
  for (UINT how : {static_cast<UINT>(WM_CLOSE), static_cast<UINT>(WM_SYSCOMMAND)}) {
    HWND hwnd = MakeShownWindow();
    user_test::Log().clear();
    SendMessageA(hwnd, how, how == WM_SYSCOMMAND ? SC_CLOSE : 0, 0);
    EXPECT_FALSE(IsWindow(hwnd)) << how;
    EXPECT_EQ(user_test::LoggedOf(WM_DESTROY).size(), 1u) << how;
  }
}

// A key message as a backend reports it, and whether the window closes.
struct CloseKeyCase {
  const char* name;
  UINT message;
  UINT key;
  LPARAM data;
  bool closes;
};

void PrintTo(const CloseKeyCase& c, std::ostream* os) {
  *os << c.name;
}

class CloseKey : public user_test::UserTest, public ::testing::WithParamInterface<CloseKeyCase> {};

// Alt+F4 closes the window through the close command: the key, then
// WM_SYSCOMMAND SC_CLOSE (its position word "by a system accelerator"), then
// WM_CLOSE, then the window's destruction, all while the key is dispatched.
TEST_P(CloseKey, AltF4BecomesTheCloseCommand) {
  const CloseKeyCase& c = GetParam();
  HWND hwnd = MakeShownWindow();
  user_test::Log().clear();
  platform::headless::Input(hwnd, c.message, c.key, c.data);
  DispatchAll();
  std::vector<UINT> seen;
  for (const auto& logged : user_test::Log()) {
    if (logged.message == WM_SYSCOMMAND) {
      EXPECT_EQ(logged.wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
      EXPECT_EQ(static_cast<DWORD>(logged.lParam) >> 16, 0xFFFFu);
    }
    if (logged.message == c.message || logged.message == WM_SYSCOMMAND ||
        logged.message == WM_CLOSE || logged.message == WM_DESTROY)
      seen.push_back(logged.message);
  }
  if (c.closes) {
    EXPECT_EQ(seen, (std::vector<UINT>{c.message, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  } else {
    EXPECT_EQ(seen, std::vector<UINT>{c.message});
  }
  EXPECT_EQ(IsWindow(hwnd), c.closes ? FALSE : TRUE);
  EXPECT_EQ(Record(hwnd)->destroyed, c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CloseKey,
    ::testing::Values(
        CloseKeyCase{"AltF4", WM_SYSKEYDOWN, VK_F4, static_cast<LPARAM>(0x203E0001u), true},
        CloseKeyCase{"AltF4Repeating", WM_SYSKEYDOWN, VK_F4, static_cast<LPARAM>(0x603E0001u),
                     true},
        CloseKeyCase{"F4Alone", WM_KEYDOWN, VK_F4, static_cast<LPARAM>(0x003E0001u), false},
        // A system key without Alt (as F10 is): F4 so reported is no Alt+F4.
        CloseKeyCase{"SystemF4WithoutAlt", WM_SYSKEYDOWN, VK_F4, static_cast<LPARAM>(0x003E0001u),
                     false},
        CloseKeyCase{"AltF4Released", WM_SYSKEYUP, VK_F4, static_cast<LPARAM>(0xE03E0001u), false},
        CloseKeyCase{"AltF3", WM_SYSKEYDOWN, VK_F4 - 1, static_cast<LPARAM>(0x203D0001u), false},
        CloseKeyCase{"AltF5", WM_SYSKEYDOWN, VK_F4 + 1, static_cast<LPARAM>(0x203F0001u), false},
        CloseKeyCase{"AltAlone", WM_SYSKEYDOWN, VK_MENU, static_cast<LPARAM>(0x20380001u), false},
        CloseKeyCase{"AltWithLetterS", WM_SYSKEYDOWN, 'S', static_cast<LPARAM>(0x201F0001u),
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// A procedure that handles the close command or WM_CLOSE itself keeps its
// window: Alt+F4 asks, it does not destroy.
TEST_F(DefaultProcessing, AltF4LeavesTheWindowToAProcedureThatTakesTheRequest) {
  for (UINT taken : {static_cast<UINT>(WM_SYSCOMMAND), static_cast<UINT>(WM_CLOSE)}) {
    HWND hwnd = MakeShownWindow();
    user_test::intercept = [taken](HWND, UINT message, WPARAM, LPARAM) { return message == taken; };
    user_test::Log().clear();
    platform::headless::SysKeyDown(hwnd, VK_F4);
    DispatchAll();
    EXPECT_TRUE(IsWindow(hwnd)) << taken;
    EXPECT_EQ(user_test::LoggedOf(taken).size(), 1u) << taken;
    EXPECT_TRUE(user_test::LoggedOf(WM_DESTROY).empty()) << taken;
    user_test::intercept = nullptr;
  }
}

// What reaches the window while the keyboard is used: a key going down
// (with Alt held, as the backends report it), the same key repeating, a key
// coming up, the focus going elsewhere, a mouse button going down in the
// window, or one going down that the window manager took.
struct KeyStep {
  enum Kind { kDown, kRepeat, kUp, kFocusLost, kClick, kClickElsewhere } kind;
  UINT key = 0;
};

struct MenuKeyCase {
  const char* name;
  std::vector<KeyStep> steps;
  int menuModes;
};

void PrintTo(const MenuKeyCase& c, std::ostream* os) {
  *os << c.name;
}

void Play(HWND hwnd, const std::vector<KeyStep>& steps) {
  for (const KeyStep& step : steps) {
    switch (step.kind) {
      case KeyStep::kDown:
        platform::headless::SysKeyDown(hwnd, step.key);
        break;
      case KeyStep::kRepeat:  // the previous-state bit: the key was down already
        platform::headless::Input(hwnd, WM_SYSKEYDOWN, step.key, static_cast<LPARAM>(0x60000001u));
        break;
      case KeyStep::kUp:
        platform::headless::SysKeyUp(hwnd, step.key);
        break;
      case KeyStep::kFocusLost:
        platform::headless::LoseFocus(hwnd);
        break;
      case KeyStep::kClick:
        platform::headless::Input(hwnd, WM_RBUTTONDOWN, 0, 0);
        break;
      case KeyStep::kClickElsewhere:
        platform::events::QueueButtonElsewhere();
        break;
    }
  }
}

class MenuMode : public user_test::UserTest, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuMode, EnteredOnF10OrOnAltPressedAlone) {
  HWND hwnd = MakeShownWindow(user_test::kMenuClassName);
  Play(hwnd, GetParam().steps);
  DispatchAll();
  EXPECT_EQ(Record(hwnd)->menuModeCount, GetParam().menuModes);
  EXPECT_TRUE(IsWindow(hwnd));
}

constexpr auto kDown = KeyStep::kDown;
constexpr auto kRepeat = KeyStep::kRepeat;
constexpr auto kUp = KeyStep::kUp;
constexpr auto kFocusLost = KeyStep::kFocusLost;
constexpr auto kClick = KeyStep::kClick;
constexpr auto kClickElsewhere = KeyStep::kClickElsewhere;

INSTANTIATE_TEST_SUITE_P(
    Table, MenuMode,
    ::testing::Values(
        MenuKeyCase{"F10", {{kDown, VK_F10}, {kUp, VK_F10}}, 1},
        MenuKeyCase{"F10ReleaseAlone", {{kUp, VK_F10}}, 1},
        MenuKeyCase{"Alt", {{kDown, VK_MENU}, {kUp, VK_MENU}}, 1},
        MenuKeyCase{"AltHeldRepeating", {{kDown, VK_MENU}, {kRepeat, VK_MENU}, {kUp, VK_MENU}}, 1},
        MenuKeyCase{
            "AltTwice", {{kDown, VK_MENU}, {kUp, VK_MENU}, {kDown, VK_MENU}, {kUp, VK_MENU}}, 2},
        // Its press went to another window.
        MenuKeyCase{"AltReleaseWithoutPress", {{kUp, VK_MENU}}, 0},
        MenuKeyCase{
            "AltWithALetter", {{kDown, VK_MENU}, {kDown, 'A'}, {kUp, 'A'}, {kUp, VK_MENU}}, 0},
        MenuKeyCase{"AltWithShift",
                    {{kDown, VK_MENU}, {kDown, VK_SHIFT}, {kUp, VK_SHIFT}, {kUp, VK_MENU}},
                    0},
        // The window manager took Alt+F4 or Alt+Tab: the window saw only Alt,
        // and lost the focus while it was held.
        MenuKeyCase{"AltWithFocusLost", {{kDown, VK_MENU}, {kFocusLost}, {kUp, VK_MENU}}, 0},
        MenuKeyCase{"AltRepeatingAfterFocusLost",
                    {{kDown, VK_MENU}, {kFocusLost}, {kRepeat, VK_MENU}, {kUp, VK_MENU}},
                    0},
        MenuKeyCase{
            "AltPressedAgainAfterFocusLost",
            {{kDown, VK_MENU}, {kFocusLost}, {kUp, VK_MENU}, {kDown, VK_MENU}, {kUp, VK_MENU}},
            1},
        MenuKeyCase{"FocusLostBeforeAlt", {{kFocusLost}, {kDown, VK_MENU}, {kUp, VK_MENU}}, 1},
        // A mouse button went down while Alt was held: in the window, or
        // taken by the window manager (Alt with a button moves windows).
        MenuKeyCase{"AltWithAClick", {{kDown, VK_MENU}, {kClick}, {kUp, VK_MENU}}, 0},
        MenuKeyCase{
            "AltWithAClickElsewhere", {{kDown, VK_MENU}, {kClickElsewhere}, {kUp, VK_MENU}}, 0},
        // Each counts where it stands among the input, though all of it is
        // queued before any is dispatched.
        MenuKeyCase{"ClickBeforeAlt", {{kClick}, {kDown, VK_MENU}, {kUp, VK_MENU}}, 1},
        MenuKeyCase{
            "ClickElsewhereBeforeAlt", {{kClickElsewhere}, {kDown, VK_MENU}, {kUp, VK_MENU}}, 1},
        MenuKeyCase{"LetterReleasedWithAlt", {{kUp, 'A'}}, 0},
        MenuKeyCase{"F1ReleasedWithAlt", {{kUp, VK_F1}}, 0},
        MenuKeyCase{"SpaceReleasedWithAlt", {{kUp, VK_SPACE}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The press of Alt alone belongs to the window that saw it.
TEST_F(DefaultProcessing, AltPressedInOneWindowAndReleasedInAnotherIsNoMenuKey) {
  HWND first = MakeShownWindow(user_test::kMenuClassName);
  HWND second = MakeShownWindow(user_test::kMenuClassName);
  platform::headless::SysKeyDown(first, VK_MENU);
  platform::headless::SysKeyUp(second, VK_MENU);
  DispatchAll();
  EXPECT_EQ(Record(first)->menuModeCount, 0);
  EXPECT_EQ(Record(second)->menuModeCount, 0);
}

TEST_F(DefaultProcessing, OtherMessagesGiveZeroAndChangeNothing) {
  HWND hwnd = MakeShownWindow();
  for (UINT message :
       {static_cast<UINT>(WM_KEYUP), static_cast<UINT>(WM_LBUTTONUP), static_cast<UINT>(WM_COMMAND),
        static_cast<UINT>(WM_TIMER), static_cast<UINT>(WM_USER)}) {
    EXPECT_EQ(DefWindowProcA(hwnd, message, 1, 0), 0) << message;
  }
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(DefWindowProcA(hwnd, WM_NCCREATE, 0, 0), TRUE);
}

}  // namespace
