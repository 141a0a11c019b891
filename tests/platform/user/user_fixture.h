// SPDX-License-Identifier: MIT
// What the window manager's tests share: a fresh window manager and headless
// backend per test, and a window class whose procedure logs every message
// before the default processing.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/headless/headless.h"
#include "win32/windows.h"

namespace user_test {

struct Logged {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Every message the test class's procedure received, in order.
std::vector<Logged>& Log();
// Messages of `message` in the log, in order.
std::vector<Logged> LoggedOf(UINT message);
// Runs before the default processing; returning true takes the message
// (the procedure then returns 0 without calling DefWindowProcA).
extern std::function<bool(HWND, UINT, WPARAM, LPARAM)> intercept;

inline constexpr const char* kClassName = "UserTestClass";
inline constexpr const char* kMenuClassName = "UserTestMenuClass";  // with APP_MENU
inline constexpr DWORD kMainStyle = 0x000A0000;  // overlapped, system menu, minimise box

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A 640 x 480 window of the test class at (0, 0), not yet shown.
  HWND MakeWindow(const char* className = kClassName, HWND owner = nullptr);
  // Made, shown and painted once.
  HWND MakeShownWindow(const char* className = kClassName);
};

// Retrieves the next message without waiting; false if there is none.
bool Peek(MSG* msg);

}  // namespace user_test
