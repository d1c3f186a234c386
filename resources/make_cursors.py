#!/usr/bin/env python3
"""Draws the two cursors that ship beside the program.

HAND-M.CUR  the hand pointer shown over buttons (hotspot at the fingertip)
drag.ico    the cursor of the list while an entry is dragged (used centred)

Both are 32x32 with 32-bit colour and an AND mask, so every reader that knows
the classic icon format (Qt's ico plugin, Windows) shows them. The shapes are
built from capsules and rounded rectangles and outlined by pixel, which keeps
them crisp at the cursor's native size. Standard library only.

    python3 make_cursors.py <resources folder>
"""

import math
import struct
import sys
from pathlib import Path

SIZE = 32
CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
BLUE = (52, 120, 198, 255)


def capsule(ax, ay, bx, by, radius):
    """Inside test of the set of points within radius of the segment a-b."""

    def inside(x, y):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx, ay + t * dy
        return math.hypot(x - px, y - py) <= radius

    return inside


def rounded_rect(left, top, right, bottom, radius):
    def inside(x, y):
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return math.hypot(x - cx, y - cy) <= radius

    return inside


def polygon(points):
    """Even-odd inside test of a closed polygon."""

    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result

    return inside


def label_grid(shapes):
    """For every pixel, the index of the first shape that holds its centre, or -1."""
    grid = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            label = -1
            for index, shape in enumerate(shapes):
                if shape(x + 0.5, y + 0.5):
                    label = index
                    break
            row.append(label)
        grid.append(row)
    return grid


def neighbours(grid, x, y):
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        nx, ny = x + dx, y + dy
        yield grid[ny][nx] if 0 <= nx < SIZE and 0 <= ny < SIZE else -1


def draw_hand():
    """A pointing hand, index finger up, the other fingers curled."""
    fingers = [
        capsule(10.5, 4.0, 10.5, 17.0, 2.6),  # index
        capsule(15.5, 12.5, 15.5, 18.0, 2.6),  # middle
        capsule(20.5, 13.5, 20.5, 19.0, 2.6),  # ring
        capsule(25.0, 15.0, 25.0, 20.0, 2.3),  # little finger
    ]
    thumb = capsule(4.2, 15.8, 9.0, 22.0, 2.4)
    palm = rounded_rect(8.0, 16.0, 27.3, 30.0, 4.5)
    shapes = fingers + [thumb, palm]
    grid = label_grid(shapes)
    finger_count = len(fingers)
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            label = grid[y][x]
            if label < 0:
                row.append(CLEAR)
                continue
            around = list(neighbours(grid, x, y))
            if -1 in around:
                row.append(BLACK)  # the outline
            elif label < finger_count and any(label < n <= finger_count for n in around):
                row.append(BLACK)  # one-pixel creases between fingers and along the thumb
            else:
                row.append(WHITE)
        pixels.append(row)
    return pixels


def draw_drag():
    """An up-and-down arrow through a list row: move this entry."""
    arrow = polygon(
        [
            (16, 1), (24, 10), (19, 10), (19, 22), (24, 22), (16, 31),
            (8, 22), (13, 22), (13, 10), (8, 10),
        ]
    )
    row_bar = rounded_rect(3.0, 12.5, 29.0, 19.5, 2.0)
    grid = label_grid([row_bar, arrow])
    pixels = []
    for y in range(SIZE):
        line = []
        for x in range(SIZE):
            label = grid[y][x]
            if label < 0:
                line.append(CLEAR)
            elif -1 in neighbours(grid, x, y):
                line.append(BLACK)
            else:
                line.append(BLUE if label == 0 else WHITE)
        pixels.append(line)
    return pixels


def icon_file(pixels, kind, hotspot=(0, 0)):
    """The bytes of a one-image .ico (kind 1) or .cur (kind 2) file."""
    xor = bytearray()
    for row in reversed(pixels):  # the bitmap is stored bottom-up
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask = bytearray()
    for row in reversed(pixels):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)  # 32 pixels fill one 32-bit row exactly
    header = struct.pack(
        "<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0
    )
    image = header + xor + mask
    if kind == 1:
        planes_or_x, bits_or_y = 1, 32
    else:
        planes_or_x, bits_or_y = hotspot
    directory = struct.pack("<HHH", 0, kind, 1) + struct.pack(
        "<BBBBHHII", SIZE, SIZE, 0, 0, planes_or_x, bits_or_y, len(image), 6 + 16
    )
    return directory + image


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
    # The hotspot sits on the tip of the index finger.
    (folder / "HAND-M.CUR").write_bytes(icon_file(draw_hand(), 2, hotspot=(10, 1)))
    (folder / "drag.ico").write_bytes(icon_file(draw_drag(), 1))


if __name__ == "__main__":
    main()
