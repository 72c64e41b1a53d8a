#!/usr/bin/env python3
"""Draws the program's own icon (Icon.ico) and logo (logo.png) into this folder.

A navy tile with a white form sheet and a green tick badge. Plain Python, no
image library: every pixel is sampled 4 x 4 times against the shapes below.
Run it again after changing a shape; the output files are committed.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = 4

NAVY_TOP = (0x1e, 0x3a, 0x8a)
NAVY_BOTTOM = (0x0f, 0x2b, 0x5c)
WHITE = (0xff, 0xff, 0xff)
LINE = (0xcb, 0xd5, 0xe1)
FOLD = (0xe2, 0xe8, 0xf0)
GREEN = (0x10, 0xb9, 0x81)


def rounded_rect(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 and left <= x <= right and top <= y <= bottom


def near_segment(x, y, ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) <= half_width


def colour_at(x, y):
    """The colour at (x, y) in the unit square, or None where the tile is clear."""
    if not rounded_rect(x, y, 0.03, 0.03, 0.97, 0.97, 0.2):
        return None
    colour = tuple(round(a + (b - a) * y) for a, b in zip(NAVY_TOP, NAVY_BOTTOM))

    # The form sheet, its top right corner folded over.
    fold = 0.13
    left, top, right, bottom = 0.25, 0.17, 0.67, 0.81
    in_sheet = rounded_rect(x, y, left, top, right, bottom, 0.035) and (right - x) + (y - top) >= fold
    if in_sheet:
        colour = WHITE
        if x >= right - fold and y <= top + fold and (right - x) + (y - top) <= fold + 0.012:
            colour = FOLD
        for line_y in (0.36, 0.46, 0.56, 0.66):
            line_right = 0.59 if line_y < 0.6 else 0.47
            if rounded_rect(x, y, 0.32, line_y, line_right, line_y + 0.04, 0.02):
                colour = LINE

    # The tick badge with a white ring.
    bx, by = 0.68, 0.70
    distance = math.hypot(x - bx, y - by)
    if distance <= 0.2:
        colour = WHITE
    if distance <= 0.17:
        colour = GREEN
        if near_segment(x, y, 0.6, 0.705, 0.66, 0.765, 0.026) or near_segment(x, y, 0.66, 0.765, 0.765, 0.635, 0.026):
            colour = WHITE
    return colour


def render(size):
    """Rows of (r, g, b, a) pixels, top row first."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    if c is not None:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            n = SAMPLES * SAMPLES
            row.append((r // a, g // a, b // a, round(255 * a / n)) if a else (0, 0, 0, 0))
        rows.append(row)
    return rows


def png_bytes(rows):
    size = len(rows)
    raw = b"".join(b"\x00" + bytes(v for pixel in row for v in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def dib_bytes(rows):
    """A 32-bit icon bitmap: bottom-up BGRA rows, then an all-clear AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(rows) for p in row)
    mask_row = ((size + 31) // 32) * 4
    return header + pixels + b"\x00" * (mask_row * size)


def ico_bytes(images):
    entries, blobs = b"", b""
    offset = 6 + 16 * len(images)
    for size, blob in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        blobs += blob
        offset += len(blob)
    return struct.pack("<HHH", 0, 1, len(images)) + entries + blobs


def main():
    with open(os.path.join(HERE, "logo.png"), "wb") as f:
        f.write(png_bytes(render(256)))
    images = [(s, dib_bytes(render(s))) for s in (16, 24, 32, 48, 64)]
    images.append((256, png_bytes(render(256))))
    with open(os.path.join(HERE, "Icon.ico"), "wb") as f:
        f.write(ico_bytes(images))


if __name__ == "__main__":
    main()
