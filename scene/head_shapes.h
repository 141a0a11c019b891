// SPDX-License-Identifier: MIT
// The shapes of the hare's head, in frame pixels, as DrawHead draws them:
// one place for them, so that anything else that draws the hare (the
// desktop's icon) draws the same head.
#pragma once

#include "win32/windows.h"

// The grey of the head's disc and its outline, of the ears and their
// outline.
const COLORREF HARE_GREY = 0x7F7F7F;

// The head: a disc in this bounding box, filled and outlined in HARE_GREY.
const RECT HEAD_DISC = {250, 170, 390, 310};

// The eyes, outlined in black over the head's grey, right then left; each
// pupil a black disc in the lower half of its eye.
const RECT EYES[2] = {{340, 220, 360, 240}, {280, 220, 300, 240}};
const RECT PUPILS[2] = {{345, 230, 355, 240}, {285, 230, 295, 240}};

// The nose: a black triangle pointing down, outlined and filled.
const POINT NOSE[3] = {{310, 255}, {330, 255}, {320, 270}};

// The mouth: two arcs, each the lower half of the ellipse in `box`, drawn
// from `from` to `to` as Arc draws them.
struct HeadArc {
  RECT box;
  POINT from;
  POINT to;
};
const HeadArc MOUTH[2] = {{{280, 260, 320, 280}, {280, 270}, {320, 270}},
                          {{320, 260, 360, 280}, {320, 270}, {360, 270}}};

// The whiskers: black lines, three to each side, from the muzzle outward.
const POINT WHISKERS[6][2] = {{{340, 260}, {380, 250}}, {{300, 260}, {260, 250}},
                              {{340, 270}, {380, 266}}, {{300, 270}, {260, 266}},
                              {{340, 265}, {380, 258}}, {{300, 265}, {260, 258}}};
