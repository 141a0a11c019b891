#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The desktop icons, decoded as the desktop decodes them (GdkPixbuf, with
librsvg for the SVG), against the grid they are drawn from.

    icons_test.py APP_ICON_TXT HICOLOR_DIR APP_ID

Each PNG must be its size, 8-bit RGBA, and hold the grid crisp: every pixel
exactly black, light grey or fully transparent, as the table below places the
picture. The SVG must render to the grid at whole scales, and to black and
grey only (crisp edges, no blending) at any other.
"""
import sys

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402

BLACK = (0, 0, 0, 255)
GREY = (192, 192, 192, 255)
CLEAR = (0, 0, 0, 0)

# size: the side of the picture, centred in the square; the rest is clear.
# A picture of 32 or more is the grid enlarged by a whole factor; the one of
# 16 is the grid halved, a pixel black when any cell of its 2x2 block is.
PICTURE_SIDE = {16: 16, 24: 16, 32: 32, 48: 32, 64: 64, 128: 128, 256: 256}


def read_grid(path):
    rows = []
    with open(path, encoding="ascii") as source:
        for line in source:
            line = line.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith(";"):
                continue
            rows.append([c == "#" for c in line])
    assert len(rows) == 32 and all(len(r) == 32 for r in rows), "the grid is not 32x32"
    return rows


def expected_pixel(grid, size, x, y):
    side = PICTURE_SIDE[size]
    margin = (size - side) // 2
    u, v = x - margin, y - margin
    if not (0 <= u < side and 0 <= v < side):
        return CLEAR
    if side >= 32:
        k = side // 32
        black = grid[v // k][u // k]
    else:
        black = any(grid[2 * v + dy][2 * u + dx] for dy in (0, 1) for dx in (0, 1))
    return BLACK if black else GREY


def pixels(pixbuf):
    data = pixbuf.get_pixels()
    n, stride = pixbuf.get_n_channels(), pixbuf.get_rowstride()
    for y in range(pixbuf.get_height()):
        for x in range(pixbuf.get_width()):
            at = y * stride + x * n
            value = tuple(data[at:at + n])
            yield x, y, value if n == 4 else value + (255,)


def check_png(grid, path, size):
    pixbuf = GdkPixbuf.Pixbuf.new_from_file(path)
    shape = (pixbuf.get_width(), pixbuf.get_height(), pixbuf.get_n_channels(),
             pixbuf.get_bits_per_sample())
    if shape != (size, size, 4, 8):
        return [f"{path}: {shape[0]}x{shape[1]}, {shape[2]} channels of {shape[3]} bits,"
                f" not {size}x{size} RGBA of 8 bits"]
    wrong = [(x, y, got) for x, y, got in pixels(pixbuf)
             if got != expected_pixel(grid, size, x, y)]
    return [f"{path}: {len(wrong)} pixels differ from the grid, first at "
            f"({wrong[0][0]},{wrong[0][1]}): {wrong[0][2]}, want "
            f"{expected_pixel(grid, size, wrong[0][0], wrong[0][1])}"] if wrong else []


def check_svg(grid, path):
    faults = []
    for side in (32, 64, 96):
        k = side // 32
        pixbuf = GdkPixbuf.Pixbuf.new_from_file_at_size(path, side, side)
        wrong = [(x, y) for x, y, got in pixels(pixbuf)
                 if got != (BLACK if grid[y // k][x // k] else GREY)]
        if wrong:
            faults.append(f"{path} at {side}x{side}: {len(wrong)} pixels differ from the grid,"
                          f" first at {wrong[0]}")
    for side in (24, 40, 48, 100):
        pixbuf = GdkPixbuf.Pixbuf.new_from_file_at_size(path, side, side)
        blended = {got for _, _, got in pixels(pixbuf)} - {BLACK, GREY}
        if blended:
            faults.append(f"{path} at {side}x{side}: colours other than black and grey,"
                          f" e.g. {sorted(blended)[0]}")
    return faults


def main():
    grid_path, hicolor, app_id = sys.argv[1:4]
    grid = read_grid(grid_path)
    faults = []
    for size in sorted(PICTURE_SIDE):
        faults += check_png(grid, f"{hicolor}/{size}x{size}/apps/{app_id}.png", size)
    faults += check_svg(grid, f"{hicolor}/scalable/apps/{app_id}.svg")
    for fault in faults:
        print("FAIL:", fault, file=sys.stderr)
    print(f"checked {len(PICTURE_SIDE) + 1} icons: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
