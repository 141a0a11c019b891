// SPDX-License-Identifier: MIT
// The scene: one frame of the hare's head with its two swinging ears, drawn
// on the off-screen surface.
#pragma once

#include "win32/windows.h"

// Composes the next frame on appState.memoryDC and advances the swing by one
// step; does nothing at all while appState.paused is set. Needs the
// off-screen surface and appState.greyBrush to exist.
void DrawFrame(void);

// Wipes the whole FRAME_WIDTH x FRAME_HEIGHT surface of `dc` to light grey and
// draws the head on it. The result does not depend on the pen, brush or
// current position `dc` holds on entry; on return `dc` holds again the pen
// and brush it held on entry, and every object made here is released.
void DrawHead(HDC dc);

// Draws one ear: an outline of single grey pixels at every sample of the ear's
// ellipse, then the polygon through those samples filled with greyBrush.
// `angle` turns the ear clockwise on screen about its centre (radians), `step`
// (0..10) moves its centre 4 px outward and down per step, `side` is 0 for the
// ear on the right of the picture and 1 for the one on the left; any other
// side draws nothing. Leaves greyBrush selected in `dc`.
void DrawEar(HDC dc, double angle, INT step, INT side);
