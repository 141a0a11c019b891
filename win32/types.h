// SPDX-License-Identifier: MIT
// Basic types, handles, records and constants of the Win32 API as the
// stand-in provides them. Sizes follow the 32-bit platform where the program
// depends on them (LONG, DWORD, UINT are 32 bits); pointer-sized types stay
// pointer-sized, as they are on 64-bit Windows.
#pragma once

#include <cstddef>
#include <cstdint>

// Calling conventions only matter on 32-bit Windows.
#define WINAPI
#define CALLBACK
#define APIENTRY

// Supplies the vocabulary that the function declarations in the other win32 headers are written
// in: scalar types, opaque handles, plain records and numeric constants. It declares no functions
// and holds no state. Messages tie much of it together: a window procedure gets a WM_ number with
// a WPARAM and an LPARAM, both wide enough for a pointer, and macros such as LOWORD take packed
// values apart.
typedef int BOOL;
typedef unsigned char BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
// Not `long`, which is 64 bits wide on 64-bit Linux and macOS and would change the size of POINT,
// RECT and the other records.
typedef std::int32_t LONG;
typedef std::uint32_t UINT;
typedef int INT;
typedef char CHAR;
// 16 bits, as on Windows; wchar_t is usually 32 bits elsewhere.
typedef char16_t WCHAR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef DWORD COLORREF;
typedef WORD ATOM;

// Handles: each kind is a distinct pointer type, so that passing a pen where
// a window is expected does not compile. HGDIOBJ and HANDLE take any of them.
typedef void* HANDLE;
// C++ does not convert a void pointer back by itself, so what SelectObject returns needs a cast to
// HPEN, HBRUSH or the like.
typedef void* HGDIOBJ;
typedef void* HGLOBAL;
// The structs behind the handles are only named here, so code that includes just this header can
// pass a handle on but not look inside it.
typedef struct frelna_module* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct frelna_window* HWND;
typedef struct frelna_menu* HMENU;
typedef struct frelna_icon* HICON;
// The same type as HICON, so the compiler does not tell cursors from icons.
typedef HICON HCURSOR;
typedef struct frelna_resource* HRSRC;
typedef struct frelna_dc* HDC;
typedef struct frelna_pen* HPEN;
typedef struct frelna_brush* HBRUSH;
typedef struct frelna_bitmap* HBITMAP;
typedef struct frelna_region* HRGN;

#ifndef NULL
#define NULL nullptr
#endif
// A BOOL is an int and any nonzero value counts as true, so test against FALSE rather than for
// equality with TRUE.
#define TRUE 1
#define FALSE 0

struct POINT {
  LONG x;
  LONG y;
};
typedef POINT* LPPOINT;

// The right and bottom edges lie outside the box: left 10 and right 30 cover columns 10 to 29, a
// width of 20.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
typedef RECT* LPRECT;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
typedef MSG* LPMSG;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// INT_PTR and LRESULT are both intptr_t here, so this is the same type as WNDPROC and the compiler
// accepts one for the other. Their contracts differ: a dialog procedure returns FALSE for a
// message it leaves alone and does not call DefWindowProcA.
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// What WM_NCCREATE and WM_CREATE carry in lParam: CreateWindowExA's arguments.
struct CREATESTRUCTA {
  // The last argument of CreateWindowExA, handed through to the window procedure.
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  // Size and position stand in the reverse order of the arguments, cy before cx and y before x,
  // which matters to a positional initializer.
  int cy;
  int cx;
  int y;
  int x;
  // Signed, although CreateWindowExA takes a DWORD: a style with WS_POPUP, bit 31, reads as
  // negative, so test it with masks.
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

// For 0x12345678 this gives 0x5678 and HIWORD gives 0x1234. Both are unsigned: a coordinate of -1
// packed into a message comes out as 65535 until it is cast to a signed 16-bit type.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
// Red is in the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412, the reverse of a 0x00RRGGBB
// pixel. Each argument is cut to 8 bits, so 256 becomes 0.
#define RGB(r, g, b) \
  ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
// The WORD cast drops blue before the shift: 0x00563412 becomes 0x3412, then 0x34.
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

// Integer resource identifiers travel in a string pointer whose value is
// below 0x10000.
#define MAKEINTRESOURCEA(i) ((LPSTR)(ULONG_PTR)((WORD)(i)))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
// True for 32512 and false for 0x10000. A null pointer also passes, as identifier 0, so it has to
// be tested for separately.
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

// Resource types.
#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)

#define IDC_ARROW MAKEINTRESOURCEA(32512)
// The same number as IDC_ARROW; whether LoadCursorA or LoadIconA gets it decides which is meant.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)

// Errors.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_PARAMETER 87L
// CreateMutexA sets this even though it succeeds and returns a handle, when the named mutex was
// already there.
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_INVALID_WINDOW_HANDLE 1400L

// Window messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// GetMessageA returns 0 for this message, which is what ends a message loop.
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
// Sent before WM_CREATE, despite the higher number.
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_USER 0x0400

// In WM_SYSCOMMAND the low four bits of wParam are used by the system, so mask with 0xFFF0 before
// comparing.
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
// Two bits, WS_BORDER and WS_DLGFRAME together, so a test for a caption must compare the whole
// mask.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP; the group and tab-stop
// meanings belong to controls.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

// Dialog, button and static styles.
#define DS_ABSALIGN 0x01L
#define DS_3DLOOK 0x04L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_CENTER 0x0800L
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CENTER 0x00000300L
#define SS_LEFT 0x00000000L

#define IDOK 1
#define IDCANCEL 2

// Show commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// The lowest int, so that it cannot be taken for an ordinary coordinate.
#define CW_USEDEFAULT ((int)0x80000000)

// Virtual-key codes.
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
// The function keys are consecutive: VK_F4 is 0x70 + 3.
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F10 0x79
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE
#define VK_OEM_102 0xE2

// GDI constants.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8

#define PS_SOLID 0
#define PS_NULL 5

#define MM_TEXT 1

// The two rules differ where an outline crosses itself: the middle of a five-pointed star drawn in
// one stroke is left empty by ALTERNATE and filled by WINDING.
#define ALTERNATE 1
#define WINDING 2

#define SRCCOPY ((DWORD)0x00CC0020)

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_REGION 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

// RGB leaves the top byte 0, so no colour it makes equals this value.
#define CLR_INVALID 0xFFFFFFFF

#define GR_GDIOBJECTS 0
#define GR_USEROBJECTS 1
