#!/usr/bin/env python3
"""Draws the pictures of the campaigns shipped in assets/remote/config.json
into assets/promo/: plain shapes, written as PNG files with the standard
library only. Run it again after changing a picture here."""

import math
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "assets" / "promo"


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                     chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(4))


def tram(x, y):
    """Tram Town: a red tram under its wire in an evening street."""
    w, h = 450, 220
    sky = mix((255, 170, 110, 255), (120, 80, 160, 255), y / h)
    colour = sky
    # houses along the street
    for i, (left, top) in enumerate([(0, 70), (70, 95), (150, 60), (260, 85), (340, 55), (400, 90)]):
        if left <= x < left + 66 and top <= y < 170:
            colour = (90 + 12 * i, 70 + 6 * i, 110, 255)
            if (x - left) % 22 in range(6, 15) and (y - top) % 26 in range(8, 18):
                colour = (255, 220, 120, 255)
    if y in (40, 41):
        colour = (40, 40, 50, 255)
    if 168 <= y < 220:
        colour = (70, 70, 80, 255)
        if y in range(196, 200):
            colour = (180, 180, 190, 255)
    # the tram
    if 90 <= x < 360 and 100 <= y < 180:
        colour = (205, 40, 45, 255)
        if 112 <= y < 140 and (x - 100) % 45 < 34 and x < 350:
            colour = (190, 225, 245, 255)
        if 160 <= y < 166:
            colour = (245, 235, 220, 255)
    if 220 <= x < 230 and 42 <= y < 100 and abs((x - 220) - (y - 42) / 6) < 3:
        colour = (40, 40, 50, 255)
    for cx in (140, 310):
        if math.hypot(x - cx, y - 184) < 13:
            colour = (30, 30, 30, 255)
    return colour


def ferry(x, y):
    """Ferry Dash: a white ferry on blue water, a square icon."""
    s = 256
    colour = mix((140, 205, 255, 255), (70, 150, 230, 255), y / s)
    if y >= 160:
        colour = mix((30, 110, 190, 255), (15, 60, 130, 255), (y - 160) / 96)
        if (x + 3 * y) % 40 < 4 and (y - 160) % 18 < 2:
            colour = (200, 230, 255, 255)
    if 40 <= x < 216 and 130 <= y < 170 and x - 40 >= (y - 130) * 0.6 and 216 - x >= (y - 130) * 0.6:
        colour = (245, 245, 250, 255)
        if 140 <= y < 146:
            colour = (220, 50, 50, 255)
    if 80 <= x < 180 and 96 <= y < 130:
        colour = (235, 235, 240, 255)
        if 104 <= y < 118 and (x - 86) % 22 < 14:
            colour = (60, 90, 130, 255)
    if 150 <= x < 166 and 70 <= y < 96:
        colour = (240, 180, 40, 255)
    if math.hypot(x - 200, y - 45) < 22:
        colour = (255, 230, 90, 255)
    # rounded corners
    r = 36
    cx = min(max(x, r), s - 1 - r)
    cy = min(max(y, r), s - 1 - r)
    if math.hypot(x - cx, y - cy) > r:
        colour = (0, 0, 0, 0)
    return colour


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    png(OUT / "tram_town.png", 450, 220, tram)
    png(OUT / "ferry_dash.png", 256, 256, ferry)
