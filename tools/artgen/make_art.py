#!/usr/bin/env python3
"""Draws the art of the built-in game "Coral Leap" and writes it as PNG files.

Everything is drawn here from simple shapes, so the art is the project's own. Usage:
    python3 tools/artgen/make_art.py src/game/res/img
"""
import math
import struct
import sys
import zlib
from pathlib import Path


def write_png(path, width, height, pixels):
    """pixels: list of rows of (r, g, b, a) tuples; writes an 8-bit RGBA PNG, one IDAT."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def canvas(width, height):
    return [[(0, 0, 0, 0) for _ in range(width)] for _ in range(height)]


def blend(dst, src):
    sr, sg, sb, sa = src
    dr, dg, db, da = dst
    a = sa / 255.0
    out_a = a + da / 255.0 * (1 - a)
    if out_a <= 0:
        return (0, 0, 0, 0)

    def mix(s, d):
        return int(round((s * a + d * (da / 255.0) * (1 - a)) / out_a))

    return (mix(sr, dr), mix(sg, dg), mix(sb, db), int(round(out_a * 255)))


def ellipse(img, cx, cy, rx, ry, colour, ox=0):
    for y in range(len(img)):
        for x in range(ox, ox + 24 if ox else len(img[0])):
            if x >= len(img[0]):
                break
            dx = (x + 0.5 - cx) / rx
            dy = (y + 0.5 - cy) / ry
            if dx * dx + dy * dy <= 1.0:
                img[y][x] = blend(img[y][x], colour)


def triangle(img, pts, colour, ox=0):
    (x1, y1), (x2, y2), (x3, y3) = pts

    def side(ax, ay, bx, by, px, py):
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax)

    for y in range(len(img)):
        for x in range(ox, min(ox + 24, len(img[0]))):
            px, py = x + 0.5, y + 0.5
            d1 = side(x1, y1, x2, y2, px, py)
            d2 = side(x2, y2, x3, y3, px, py)
            d3 = side(x3, y3, x1, y1, px, py)
            neg = d1 < 0 or d2 < 0 or d3 < 0
            pos = d1 > 0 or d2 > 0 or d3 > 0
            if not (neg and pos):
                img[y][x] = blend(img[y][x], colour)


def fish_sheet():
    """Two 24x24 frames of an orange fish facing right; the tail swings between them."""
    img = canvas(48, 24)
    for frame, tail in ((0, -3), (1, 3)):
        ox = frame * 24
        triangle(img, [(ox + 2, 12 + tail - 6), (ox + 2, 12 + tail + 6), (ox + 9, 12)],
                 (230, 90, 20, 255), ox)
        ellipse(img, ox + 13.5, 12, 9, 7, (250, 140, 30, 255), ox)
        ellipse(img, ox + 14, 14.5, 6, 3.5, (255, 200, 120, 255), ox)
        triangle(img, [(ox + 10, 6), (ox + 16, 2), (ox + 17, 7)], (230, 90, 20, 255), ox)
        ellipse(img, ox + 18, 10, 2.2, 2.2, (255, 255, 255, 255), ox)
        ellipse(img, ox + 18.6, 10.2, 1.1, 1.3, (20, 20, 40, 255), ox)
        ellipse(img, ox + 13, 12, 2.5, 1.5, (255, 255, 255, 90), ox)
    return img


def coral_tiles():
    """Three 16x16 tiles of a coral ledge: left end, middle, right end."""
    img = canvas(48, 16)
    base = (235, 95, 120, 255)
    dark = (180, 50, 90, 255)
    light = (255, 170, 180, 255)
    for x in range(48):
        for y in range(4, 12):
            local = x % 16
            if (x < 16 and local < 3) or (x >= 32 and local > 12):
                continue
            img[y][x] = dark if y >= 10 else base
        for y in range(0, 4):
            if (x * 7 + y * 3) % 5 == 0 and 3 <= x <= 44:
                img[y + 1][x] = light
    for tile in range(3):
        for bump in range(3):
            cx = tile * 16 + 3 + bump * 5
            if (tile == 0 and bump == 0) or (tile == 2 and bump == 2):
                continue
            for y in range(2, 6):
                for x in range(cx, cx + 3):
                    img[y][x] = blend(img[y][x], light)
    return img


def bubble():
    img = canvas(8, 8)
    for y in range(8):
        for x in range(8):
            d = math.hypot(x + 0.5 - 4, y + 0.5 - 4)
            if d <= 3.6:
                edge = d > 2.6
                img[y][x] = (200, 240, 255, 200 if edge else 60)
    img[2][2] = (255, 255, 255, 255)
    return img


def icon():
    img = canvas(32, 32)
    for y in range(32):
        for x in range(32):
            img[y][x] = (20, 60 + y * 3, 140 + y * 2, 255)
    fish = fish_sheet()
    for y in range(24):
        for x in range(24):
            img[y + 4][x + 4] = blend(img[y + 4][x + 4], fish[y][x])
    return img


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "src/game/res/img")
    out.mkdir(parents=True, exist_ok=True)
    for name, img in (("fish.png", fish_sheet()), ("coral.png", coral_tiles()),
                      ("bubble.png", bubble()), ("icon.png", icon())):
        write_png(out / name, len(img[0]), len(img), img)
        print("wrote", out / name)


if __name__ == "__main__":
    main()
