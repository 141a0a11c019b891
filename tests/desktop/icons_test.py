#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The desktop icons, decoded as the desktop decodes them (GdkPixbuf, with
librsvg for the SVGs), against the frame of the animation they show, as
frelna-frames composes it.

    icons_test.py HICOLOR_DIR APP_ID FRELNA_FRAMES FRAME

Each PNG must be its size, 8-bit RGBA; the hare must fill the square (no
empty margins), its silhouette must be the hare's of that frame (head and
both ears), and the two ears must show apart, long, at every size, 16 px
included. The scalable SVG must render to what the PNGs are; the symbolic
SVG must be one colour, in paths only, and the hare's silhouette too.
"""
import os
import subprocess
import sys
import tempfile
from collections import Counter

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402

SIZES = (16, 24, 32, 48, 64, 128, 256)
BACKGROUND = (192, 192, 192)  # the frame's light grey round the hare
HARE_GREY = (127, 127, 127)

# The least overlap (intersection over union) of an icon's silhouette with
# the frame's, by size: small icons lose the ears' tips to anti-aliasing.
LEAST_OVERLAP = {16: 0.80, 24: 0.84, 32: 0.86, 48: 0.88, 64: 0.9, 128: 0.9, 256: 0.9}


class Image:
    """Pixels as (r, g, b, a) tuples, row by row."""

    def __init__(self, pixbuf):
        self.width, self.height = pixbuf.get_width(), pixbuf.get_height()
        self.channels = pixbuf.get_n_channels()
        self.bits = pixbuf.get_bits_per_sample()
        data, stride, n = pixbuf.get_pixels(), pixbuf.get_rowstride(), self.channels
        self.rows = []
        for y in range(self.height):
            row = []
            for x in range(self.width):
                value = tuple(data[y * stride + x * n:y * stride + x * n + n])
                row.append(value if n == 4 else value + (255,))
            self.rows.append(row)


def load(path, side=None):
    if side is None:
        return Image(GdkPixbuf.Pixbuf.new_from_file(path))
    return Image(GdkPixbuf.Pixbuf.new_from_file_at_size(path, side, side))


def icon_mask(image):
    return [[p[3] >= 128 for p in row] for row in image.rows]


def frame_mask(image):
    return [[p[:3] != BACKGROUND for p in row] for row in image.rows]


def bounds(mask):
    """left, top, right, bottom (exclusive) of the set cells, or None."""
    ys = [y for y, row in enumerate(mask) if any(row)]
    xs = [x for row in mask for x, cell in enumerate(row) if cell]
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None


def overlap(icon, frame):
    """The silhouettes' intersection over union, the frame's silhouette
    scaled onto the icon's by their bounding boxes (each pixel's centre)."""
    il, it, ir, ib = bounds(icon)
    fl, ft, fr, fb = bounds(frame)
    both = either = 0
    for y in range(it, ib):
        fy = ft + int((y - it + 0.5) * (fb - ft) / (ib - it))
        for x in range(il, ir):
            fx = fl + int((x - il + 0.5) * (fr - fl) / (ir - il))
            a, b = icon[y][x], frame[fy][fx]
            both += a and b
            either += a or b
    return both / either


def runs(row):
    """The runs of set cells in a row, as (start, end) pairs."""
    found, start = [], None
    for x, cell in enumerate(row + [False]):
        if cell and start is None:
            start = x
        elif not cell and start is not None:
            found.append((start, x))
            start = None
    return found


def ears_apart(mask):
    """How many rows show the two ears as two shapes, of how many drawn."""
    rows = [row for row in mask if any(row)]
    return sum(len(runs(row)) >= 2 for row in rows), len(rows)


def check_png(path, size, frame):
    image = load(path)
    shape = (image.width, image.height, image.channels, image.bits)
    if shape != (size, size, 4, 8):
        return [f"{path}: {shape[0]}x{shape[1]}, {shape[2]} channels of {shape[3]} bits,"
                f" not {size}x{size} RGBA of 8 bits"]
    faults = []
    mask = icon_mask(image)
    box = bounds(mask)
    if box is None:
        return [f"{path}: nothing drawn"]
    longest = max(box[2] - box[0], box[3] - box[1])
    if longest < size - 1:
        faults.append(f"{path}: the hare spans {longest} of {size} pixels, not the whole square")
    apart, tall = ears_apart(mask)
    if apart < tall // 4:
        faults.append(f"{path}: the ears stand apart in only {apart} of {tall} rows")
    share = overlap(mask, frame_mask(frame))
    print(f"{size}x{size}: spans {longest}, ears apart in {apart} of {tall} rows,"
          f" overlap {share:.3f}")
    if share < LEAST_OVERLAP[size]:
        faults.append(f"{path}: its silhouette overlaps the frame's hare by {share:.2f},"
                      f" not {LEAST_OVERLAP[size]}")
    colours = Counter(p[:3] for row in image.rows for p in row if p[3] == 255)
    if colours.most_common(1)[0][0] != HARE_GREY:
        faults.append(f"{path}: most of it is {colours.most_common(1)[0][0]}, not the hare's grey")
    return faults


def check_scalable(path, pngs):
    """The SVG at the sizes whose edge is the SVG's own (a 64th of the
    side) must be what the PNG of that size is."""
    faults = []
    for size in (128, 256):
        svg, png = load(path, size), load(pngs[size])
        difference = sum(abs(a[3] - b[3]) for ra, rb in zip(svg.rows, png.rows)
                         for a, b in zip(ra, rb)) / (255 * size * size)
        if difference > 0.01:
            faults.append(f"{path} at {size}: its coverage differs from the PNG's by"
                          f" {difference:.3f} of the square")
    return faults


def check_symbolic(path, frame):
    faults = []
    with open(path, encoding="utf-8") as source:
        text = source.read()
    elements = {word.split()[0].strip("/>") for word in text.split("<")[1:]
                if word[:1].isalpha()}
    # GTK recolours a symbolic icon's paths; other elements would keep
    # their own colour.
    if elements != {"svg", "path"}:
        faults.append(f"{path}: elements {sorted(elements)}, not only paths")
    for side in (16, 32):
        image = load(path, side)
        # Fully covered pixels are the one colour; edge pixels may stray
        # from it by the rounding of their alpha, so they are compared as
        # premultiplied by it.
        solid = {p[:3] for row in image.rows for p in row if p[3] == 255}
        if len(solid) != 1:
            faults.append(f"{path} at {side}: {len(solid)} colours, not one")
        else:
            (colour,) = solid
            strays = [p for row in image.rows for p in row
                      if p[3] > 0 and max(abs(a - b) * p[3] / 255 for a, b in zip(p, colour)) > 1.5]
            if strays:
                faults.append(f"{path} at {side}: edge pixels of other colours, e.g. {strays[0]}")
        share = overlap(icon_mask(image), frame_mask(frame))
        if share < LEAST_OVERLAP[side] - 0.05:
            faults.append(f"{path} at {side}: its silhouette overlaps the frame's hare by"
                          f" {share:.2f}")
        apart, tall = ears_apart(icon_mask(image))
        if apart < tall // 4:
            faults.append(f"{path} at {side}: the ears stand apart in only {apart} of {tall} rows")
    return faults


def main():
    hicolor, app_id, frames_tool, frame_index = sys.argv[1:5]
    index = int(frame_index)
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([frames_tool, "--count", str(index + 1), "--out", work], check=True)
        frame = load(os.path.join(work, f"frame-{index:03d}.png"))
    pngs = {size: f"{hicolor}/{size}x{size}/apps/{app_id}.png" for size in SIZES}
    faults = []
    for size in SIZES:
        faults += check_png(pngs[size], size, frame)
    faults += check_scalable(f"{hicolor}/scalable/apps/{app_id}.svg", pngs)
    faults += check_symbolic(f"{hicolor}/symbolic/apps/{app_id}-symbolic.svg", frame)
    for fault in faults:
        print("FAIL:", fault, file=sys.stderr)
    print(f"checked {len(SIZES) + 2} icons against frame {index}: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
