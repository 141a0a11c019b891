// SPDX-License-Identifier: MIT
// The drawing operations of the stand-in, with the platform's names,
// signatures and meanings. gfx/ implements them; pixel rules that the
// platform leaves open are written beside each implementation there.
#pragma once

#include "win32/types.h"

// Objects. Stock objects are never freed; DeleteObject on one is harmless.
// DeleteObject on a pen, brush or bitmap that is selected into a context
// fails and frees nothing.
HGDIOBJ WINAPI GetStockObject(int index);
HPEN WINAPI CreatePen(int style, int width, COLORREF color);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
BOOL WINAPI DeleteObject(HGDIOBJ object);
// Returns the object of the same kind that was current, or NULL on error.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);

// Contexts and bitmaps. A compatible bitmap has 32-bit pixels.
HDC WINAPI CreateCompatibleDC(HDC dc);
BOOL WINAPI DeleteDC(HDC dc);
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
int WINAPI GetMapMode(HDC dc);
int WINAPI SetMapMode(HDC dc, int mode);
BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous);

// Figures.
int WINAPI FillRect(HDC dc, const RECT* box, HBRUSH brush);
BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL WINAPI LineTo(HDC dc, int x, int y);
BOOL WINAPI Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                int yEnd);
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color);

// Regions.
HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int fillMode);
BOOL WINAPI FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL WINAPI PtInRegion(HRGN region, int x, int y);

// Block transfer; only SRCCOPY is supported.
BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource,
                   int ySource, DWORD rop);
