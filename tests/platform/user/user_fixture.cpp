// SPDX-License-Identifier: MIT
#include "tests/platform/user/user_fixture.h"

namespace user_test {

// Empty unless a test sets it. LoggingProc checks for that first, since calling an empty
// std::function throws.
std::function<bool(HWND, UINT, WPARAM, LPARAM)> intercept;

// One log for the windows of both test classes. It is returned by reference so that tests can
// clear it.
std::vector<Logged>& Log() {
  static std::vector<Logged> log;
  return log;
}

// Returns copies, which stay valid after the log is cleared or grows.
std::vector<Logged> LoggedOf(UINT message) {
  std::vector<Logged> found;
  for (const Logged& entry : Log()) {
    if (entry.message == message) found.push_back(entry);
  }
  return found;
}

namespace {

// Logs before asking intercept, so messages that a test takes still appear in the log.
LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back(Logged{hwnd, message, wParam, lParam});
  if (intercept && intercept(hwnd, message, wParam, lParam)) return 0;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void Register(const char* name, const char* menu) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszMenuName = menu;
  wc.lpszClassName = name;
  // A fatal assertion leaves only this function, not the SetUp that called it.
  ASSERT_NE(RegisterClassA(&wc), 0);
}

}  // namespace

void UserTest::SetUp() {
  // Comes before the registrations because each test registers the same two class names again.
  platform::headless::Reset();
  Log().clear();
  intercept = nullptr;
  Register(kClassName, nullptr);
  Register(kMenuClassName, "APP_MENU");
}

void UserTest::TearDown() {
  // Keeps a lambda that refers to a test's local variables from outliving that test.
  intercept = nullptr;
  platform::headless::Reset();
}

HWND UserTest::MakeWindow(const char* className, HWND owner) {
  HWND hwnd = CreateWindowExA(0, className, "test", kMainStyle, 0, 0, 640, 480, owner, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  // Not an ASSERT, because those work only in functions returning void.
  EXPECT_NE(hwnd, nullptr);
  return hwnd;
}

HWND UserTest::MakeShownWindow(const char* className) {
  HWND hwnd = MakeWindow(className);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  // Paints at once, so no first WM_PAINT is left waiting to disturb a test that counts messages.
  UpdateWindow(hwnd);
  return hwnd;
}

bool Peek(MSG* msg) {
  return PeekMessageA(msg, nullptr, 0, 0, PM_REMOVE) != FALSE;
}

}  // namespace user_test
