#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Compares two outputs of frelna-probe, pixel by pixel.

    compare.py OURS THEIRS [--max-frame N] [--list N]

Prints, for every figure and frame that differs, the number of differing
pixels; for a figure the first few of them (x,y ours/theirs, as
P = pen, B = brush, . = background); for a frame how many fall on each shape
of the picture. Exits 1 when a file is missing from either side, or when
--max-frame is given and some frame differs in more pixels than that.
"""

import argparse
import math
import os
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    # "P6\nW H\n255\n" then RGB triples.
    parts = data.split(b"\n", 3)
    if parts[0] != b"P6" or parts[2] != b"255":
        raise ValueError(path + ": not a binary PPM from frelna-probe")
    width, height = (int(v) for v in parts[1].split())
    pixels = parts[3]
    if len(pixels) != width * height * 3:
        raise ValueError(path + ": truncated")
    return width, height, pixels


def differing(a, b):
    """The (x, y, ours, theirs) of every pixel that differs."""
    wa, ha, pa = a
    wb, hb, pb = b
    if (wa, ha) != (wb, hb):
        raise ValueError("sizes differ: %dx%d and %dx%d" % (wa, ha, wb, hb))
    out = []
    for i in range(wa * ha):
        o = pa[3 * i:3 * i + 3]
        t = pb[3 * i:3 * i + 3]
        if o != t:
            out.append((i % wa, i // wa, o, t))
    return out


def letter(rgb):
    return {b"\x00\x00\x00": "P", b"\x80\x80\x80": "B", b"\xff\xff\xff": "."}.get(rgb, "?")


def near_ellipse(x, y, box, reach=1.5):
    """True when pixel (x, y) lies within `reach` px of the ellipse fitting
    box (left, top, right, bottom), right and bottom outside."""
    left, top, right, bottom = box
    a = (right - left - 1) / 2
    b = (bottom - top - 1) / 2
    cx, cy = left + a, top + b
    if a <= 0 or b <= 0:
        return False
    # Distance along the normal, to first order.
    u, v = (x - cx) / a, (y - cy) / b
    f = u * u + v * v - 1
    grad = 2 * math.hypot(u / a, v / b)
    return grad > 0 and abs(f) / grad <= reach


# The picture's shapes, as the scene draws them, tried in this order.
SHAPES = [
    ("nose", lambda x, y: (309 <= x <= 331 and 254 <= y <= 269) or (x, y) == (320, 270)),
    ("pupils", lambda x, y: any(l - 1 <= x <= l + 10 and 229 <= y <= 240 for l in (285, 345))),
    ("eye rings", lambda x, y: any(l - 1 <= x <= l + 20 and 219 <= y <= 240 for l in (280, 340))),
    ("mouth", lambda x, y: 279 <= x <= 361 and 268 <= y <= 281),
    ("whiskers", lambda x, y: (259 <= x <= 301 or 339 <= x <= 381) and 249 <= y <= 271),
    ("head disc", lambda x, y: near_ellipse(x, y, (250, 170, 390, 310))),
    ("ears", lambda x, y: True),
]


def shape_of(x, y):
    for name, test in SHAPES:
        if test(x, y):
            return name
    return "other"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ours")
    parser.add_argument("theirs")
    parser.add_argument("--max-frame", type=int, default=None)
    parser.add_argument("--list", type=int, default=8, help="pixels listed per figure")
    args = parser.parse_args()
    names = sorted(set(os.listdir(args.ours)) | set(os.listdir(args.theirs)))
    missing = [n for n in names
               if not (os.path.exists(os.path.join(args.ours, n)) and
                       os.path.exists(os.path.join(args.theirs, n)))]
    for n in missing:
        print("missing on one side: " + n)
    figures_differing = 0
    frame_counts = []
    for name in names:
        if name in missing or not name.endswith(".ppm"):
            continue
        diff = differing(read_ppm(os.path.join(args.ours, name)),
                         read_ppm(os.path.join(args.theirs, name)))
        stem = name[:-4]
        if stem.startswith("frame-"):
            frame_counts.append(len(diff))
            by_shape = {}
            for x, y, _, _ in diff:
                s = shape_of(x, y)
                by_shape[s] = by_shape.get(s, 0) + 1
            detail = ", ".join("%s %d" % (s, by_shape[s]) for s, _ in SHAPES if s in by_shape)
            print("%s: %d px%s" % (stem, len(diff), " (" + detail + ")" if detail else ""))
        elif diff:
            figures_differing += 1
            listed = " ".join("(%d,%d %s/%s)" % (x, y, letter(o), letter(t))
                              for x, y, o, t in diff[:args.list])
            more = " ..." if len(diff) > args.list else ""
            print("%s: %d px: %s%s" % (stem, len(diff), listed, more))
    if frame_counts:
        print("frames: %d compared, %d px at most, %d px in all; figures differing: %d"
              % (len(frame_counts), max(frame_counts), sum(frame_counts), figures_differing))
    failed = bool(missing)
    if args.max_frame is not None and frame_counts and max(frame_counts) > args.max_frame:
        print("FAIL: a frame differs in more than %d pixels" % args.max_frame)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
