#!/usr/bin/env python3
"""Checks Layer Reef's two screenshots: the scene at the start, and after the diver swam right
to the reef's end (pearl picked up, view window scrolled to its last position).
   check_shots.py FIRST.png LAST.png"""
import struct
import sys
import zlib

WATER, SAND, DIVER, PEARL = (0x10, 0x50, 0xA0), (0xC2, 0xA0, 0x60), (0xFF, 0x80, 0x00), (0xF0, 0xF0, 0xFF)


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA PNG as rows of (r, g, b)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"{path}: colour type {colour} depth {depth} not handled")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


def expect(shot, name, x, y, colour, failures):
    actual = shot[y][x]
    if actual != colour:
        failures.append(f"{name}: pixel ({x}, {y}) is {actual}, expected {colour}")


def main():
    first, last = read_png(sys.argv[1]), read_png(sys.argv[2])
    failures = []
    for name, shot in (("first", first), ("last", last)):
        expect(shot, name, 5, 5, WATER, failures)      # open water, top left
        expect(shot, name, 5, 200, SAND, failures)     # the sand rows at the bottom
    # At the start: the diver at (20, 100), the pearl at (120, 101), seen through view x 0.
    expect(first, "first", 23, 103, DIVER, failures)
    expect(first, "first", 122, 103, PEARL, failures)
    # At the end: the diver at the world's right edge (x 232) seen through view x 64 (screen
    # x 168); the pearl was picked up, so no pixel shows its colour.
    expect(last, "last", 171, 103, DIVER, failures)
    if any(PEARL in row for row in last):
        failures.append("last: the pearl is still shown")
    for failure in failures:
        print("check_shots:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
