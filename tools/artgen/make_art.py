#!/usr/bin/env python3
"""Draws the art of the built-in game "Coral Leap" and writes it as PNG files.

Everything is drawn here from simple shapes (anti-aliased by 4x4 supersampling) and a fixed
pseudo-random sequence, so the art is the project's own and every run writes the same bytes.
Usage:
    python3 tools/artgen/make_art.py src/game/res

writes img/*.png under that folder and icon.png beside img/ (the manifest's MIDlet-1 icon).
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SUB = 4  # supersampling per axis


def write_png(path, img):
    """img: list of rows of (r, g, b, a) tuples; writes an 8-bit RGBA PNG, one IDAT."""
    height, width = len(img), len(img[0])
    raw = bytearray()
    for row in img:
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


class Rng:
    """A small linear congruential generator: the same art on every run and every machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def between(self, low, high):
        return low + (high - low) * self.next()


def canvas(width, height, fill=(0, 0, 0, 0)):
    return [[fill for _ in range(width)] for _ in range(height)]


def blend(dst, src, coverage=1.0):
    sr, sg, sb, sa = src
    dr, dg, db, da = dst
    a = sa / 255.0 * coverage
    if a <= 0:
        return dst
    out_a = a + da / 255.0 * (1 - a)

    def mix(s, d):
        return int(round((s * a + d * (da / 255.0) * (1 - a)) / out_a))

    return (mix(sr, dr), mix(sg, dg), mix(sb, db), int(round(out_a * 255)))


def lerp(c1, c2, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def fill_shape(img, inside, colour, box, clip=None):
    """Fills every pixel of box (x0, y0, x1, y1) by the share of its subsamples inside()."""
    x0, y0, x1, y1 = box
    height, width = len(img), len(img[0])
    cx0, cy0, cx1, cy1 = clip if clip else (0, 0, width, height)
    for y in range(max(int(math.floor(y0)), cy0, 0), min(int(math.ceil(y1)), cy1, height)):
        for x in range(max(int(math.floor(x0)), cx0, 0), min(int(math.ceil(x1)), cx1, width)):
            hits = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    if inside(x + (sx + 0.5) / SUB, y + (sy + 0.5) / SUB):
                        hits += 1
            if hits:
                paint = colour(x, y) if callable(colour) else colour
                img[y][x] = blend(img[y][x], paint, hits / (SUB * SUB))


def ellipse(img, cx, cy, rx, ry, colour, clip=None):
    fill_shape(img, lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1.0,
               colour, (cx - rx, cy - ry, cx + rx + 1, cy + ry + 1), clip)


def polygon(img, pts, colour, clip=None):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]

    def inside(px, py):
        hit = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    fill_shape(img, inside, colour, (min(xs), min(ys), max(xs) + 1, max(ys) + 1), clip)


def stroke(img, pts, width, colour, clip=None):
    """A polyline of the given width with round joints."""
    half = width / 2.0
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]

    def inside(px, py):
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            dx, dy = bx - ax, by - ay
            length = dx * dx + dy * dy
            t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
            qx, qy = ax + t * dx - px, ay + t * dy - py
            if qx * qx + qy * qy <= half * half:
                return True
        return False

    fill_shape(img, inside, colour,
               (min(xs) - half, min(ys) - half, max(xs) + half + 1, max(ys) + half + 1), clip)


def paste(dst, src, ox, oy, transform=None):
    for y, row in enumerate(src):
        for x, pixel in enumerate(row):
            if transform:
                pixel = transform(pixel)
            ty, tx = oy + y, ox + x
            if 0 <= ty < len(dst) and 0 <= tx < len(dst[0]) and pixel[3]:
                dst[ty][tx] = blend(dst[ty][tx], pixel)


# ---- The fish --------------------------------------------------------------------------------

ORANGE = (255, 122, 24, 255)
ORANGE_DARK = (214, 72, 10, 255)
WHITE = (255, 255, 255, 255)
INK = (24, 20, 36, 255)
FISH_FRAMES = 3


def fish_frame(tail, mood):
    """One 24x24 clownfish facing right. tail: vertical swing of the tail fin in pixels;
    mood: "swim" or "dizzy" (eyes crossed out, for the end of a round)."""
    img = canvas(24, 24)
    cx, cy, rx, ry = 12.5, 12.5, 8.6, 6.4
    polygon(img, [(1.0, 12.5 + tail - 6.0), (6.5, 12.5), (1.0, 12.5 + tail + 6.0)], ORANGE_DARK)
    stroke(img, [(1.0, 12.5 + tail - 6.0), (1.0, 12.5 + tail + 6.0)], 1.3, INK)
    polygon(img, [(8.0, 7.5), (12.0, 2.5), (16.5, 4.0), (17.5, 7.0)], ORANGE_DARK)
    polygon(img, [(10.0, 17.5), (13.0, 21.5), (15.5, 18.0)], ORANGE_DARK)
    ellipse(img, cx, cy, rx + 0.9, ry + 0.9, INK)

    def body(x, y):
        shade = (y - (cy - ry)) / (2 * ry)
        return lerp((255, 150, 40, 255), (226, 86, 14, 255), shade)

    ellipse(img, cx, cy, rx, ry, body)
    clip_body = lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1.0
    for band_x, band_w in ((9.0, 2.6), (15.2, 2.2)):
        fill_shape(img, lambda px, py, bx=band_x, bw=band_w:
                   clip_body(px, py) and abs(px - bx - 0.3 * (py - cy) / ry) <= bw / 2 + 0.7,
                   INK, (0, 0, 24, 24))
        fill_shape(img, lambda px, py, bx=band_x, bw=band_w:
                   clip_body(px, py) and abs(px - bx - 0.3 * (py - cy) / ry) <= bw / 2,
                   WHITE, (0, 0, 24, 24))
    ellipse(img, cx + 1.0, cy - 3.2, 4.5, 1.4, (255, 255, 255, 80))
    ex, ey = 18.2, 10.8
    ellipse(img, ex, ey, 2.4, 2.4, WHITE)
    if mood == "dizzy":
        stroke(img, [(ex - 1.3, ey - 1.3), (ex + 1.3, ey + 1.3)], 0.9, INK)
        stroke(img, [(ex - 1.3, ey + 1.3), (ex + 1.3, ey - 1.3)], 0.9, INK)
        ellipse(img, 20.2, 14.6, 1.2, 1.0, INK)
    else:
        ellipse(img, ex + 0.6, ey + 0.2, 1.3, 1.5, INK)
        ellipse(img, ex + 0.2, ey - 0.6, 0.5, 0.5, WHITE)
        stroke(img, [(19.6, 14.6), (21.0, 14.2)], 0.8, INK)
    return img


def fish_sheet():
    """Frames side by side: tail up, tail down (swimming), dizzy (round over)."""
    img = canvas(24 * FISH_FRAMES, 24)
    for frame, (tail, mood) in enumerate(((-2.0, "swim"), (2.0, "swim"), (0.0, "dizzy"))):
        paste(img, fish_frame(tail, mood), frame * 24, 0)
    return img


# ---- Ledges ----------------------------------------------------------------------------------

LEDGE_KINDS = (
    # (top colour, bottom colour, highlight) of the coral kinds, in sheet order.
    ((255, 128, 150, 255), (196, 52, 100, 255), (255, 206, 214, 255)),  # pink: steady
    ((92, 200, 255, 255), (30, 108, 196, 255), (200, 240, 255, 255)),  # blue: drifts
    ((255, 214, 70, 255), (214, 140, 20, 255), (255, 246, 190, 255)),  # yellow: sponge
)
CRACK_STAGES = 3


def ledge_tiles():
    """Rows of three 16x16 tiles (left end, middle, right end): for each coral kind the intact
    ledge and its two cracked stages, so a ledge shows how many bounces it has left."""
    img = canvas(48, 16 * len(LEDGE_KINDS) * CRACK_STAGES)
    for kind, (top, bottom, light) in enumerate(LEDGE_KINDS):
        for stage in range(CRACK_STAGES):
            oy = (kind * CRACK_STAGES + stage) * 16
            rng = Rng(7 + kind)
            clip = (0, oy, 48, oy + 16)
            outline = lerp(bottom, INK, 0.55)
            # The slab with rounded ends, then knobbly polyps on top.
            slab = lambda px, py, o=oy: (5.0 <= py - o <= 13.0 and 3.0 <= px <= 45.0) or \
                ((px - 7.0) ** 2 + (py - o - 9.0) ** 2 <= 20.0) or \
                ((px - 41.0) ** 2 + (py - o - 9.0) ** 2 <= 20.0)
            fill_shape(img, lambda px, py: slab(px - 0.0, py - 1.0) or slab(px + 1.0, py) or
                       slab(px - 1.0, py) or slab(px, py + 1.0), outline, (0, oy, 48, oy + 16))
            fill_shape(img, slab, lambda x, y, o=oy: lerp(top, bottom, (y - o - 4) / 10.0),
                       (0, oy, 48, oy + 16))
            for bump in range(9):
                bx = 5.0 + bump * 4.75 + rng.between(-0.8, 0.8)
                r = rng.between(1.6, 2.4)
                ellipse(img, bx, oy + 4.5, r + 0.8, r + 0.8, outline, clip)
                ellipse(img, bx, oy + 4.5, r, r, top, clip)
                ellipse(img, bx - 0.5, oy + 4.0, r * 0.45, r * 0.45, light, clip)
            for dot in range(14):
                dx = rng.between(5, 43)
                dy = oy + rng.between(8, 12)
                ellipse(img, dx, dy, 0.7, 0.7, lerp(bottom, INK, 0.3), clip)
            crack_rng = Rng(99 + kind)
            for level in range(stage):
                for _ in range(3):
                    x = crack_rng.between(8, 40)
                    path = [(x, oy + 4.0)]
                    y = oy + 4.0
                    while y < oy + 13:
                        y += crack_rng.between(1.5, 3.0)
                        x += crack_rng.between(-2.0, 2.0)
                        path.append((x, min(y, oy + 13.0)))
                    stroke(img, path, 1.0 + 0.4 * level, lerp(bottom, INK, 0.8), clip)
    return img


# ---- Small things ----------------------------------------------------------------------------


def bubble():
    """An 8x8 rising bubble: a bright rim, a faint inside and a glint."""
    img = canvas(8, 8)
    ellipse(img, 4, 4, 3.6, 3.6, (200, 240, 255, 210))
    ellipse(img, 4, 4, 2.7, 2.7, (0, 0, 0, 0))
    fill_shape(img, lambda px, py: (px - 4) ** 2 + (py - 4) ** 2 <= 2.7 ** 2,
               (150, 210, 255, 60), (0, 0, 8, 8))
    ellipse(img, 2.8, 2.8, 0.9, 0.9, WHITE)
    # The hole punched above must not leave the rim's inside edge transparent.
    for y in range(8):
        for x in range(8):
            r, g, b, a = img[y][x]
            if 0 < a < 60 and math.hypot(x + 0.5 - 4, y + 0.5 - 4) < 2.6:
                img[y][x] = (150, 210, 255, 60)
    return img


def pearl():
    """A 14x14 pearl with a pink sheen, the prize a round collects."""
    img = canvas(14, 14)
    ellipse(img, 7, 7, 6.2, 6.2, (255, 255, 255, 70))
    ellipse(img, 7, 7, 5.0, 5.0, (120, 90, 140, 255))

    def sheen(x, y):
        d = math.hypot(x + 0.5 - 5.6, y + 0.5 - 5.4) / 6.5
        return lerp((255, 252, 248, 255), (232, 176, 214, 255), d)

    ellipse(img, 7, 7, 4.3, 4.3, sheen)
    ellipse(img, 5.4, 5.2, 1.4, 1.1, WHITE)
    return img


# ---- Backdrops -------------------------------------------------------------------------------

WATER_TOP = (40, 170, 200)
WATER_BOTTOM = (6, 28, 84)


def water():
    """The 240x320 sea behind everything: deep blue below, lighter water above, sun rays."""
    img = canvas(240, 320)
    rays = [(30, 26), (92, 18), (150, 30), (206, 14)]
    for y in range(320):
        t = y / 319.0
        base = lerp(WATER_TOP + (255,), WATER_BOTTOM + (255,), t ** 0.8)
        for x in range(240):
            light = 0.0
            for rx, rw in rays:
                centre = rx + (y * 0.35)
                d = abs(x - centre) / (rw + y * 0.06)
                if d < 1.0:
                    light += (1.0 - d) ** 2 * 0.16 * (1.0 - t) ** 1.5
            grain = ((x * 73 + y * 151) % 17) / 17.0 * 0.012
            img[y][x] = lerp(base, (230, 250, 255, 255), light + grain)
    return img


def kelp_wall():
    """A 40x160 rock wall with kelp for the left edge of the sea; repeats vertically and is
    mirrored for the right edge. Dim and bluish: it lies behind the ledges."""
    width, height = 40, 160
    img = canvas(width, height)
    rock = (18, 52, 90, 255)
    rock_light = (34, 82, 120, 255)
    rng = Rng(2024)
    profile = []
    for y in range(height):
        phase = 2 * math.pi * y / height
        profile.append(12 + 5 * math.sin(phase) + 3 * math.sin(3 * phase + 1.0))
    fill_shape(img, lambda px, py: px <= profile[int(py) % height], rock, (0, 0, width, height))
    for _ in range(9):
        cy = rng.between(0, height)
        cx = profile[int(cy)] - rng.between(2, 6)
        r = rng.between(3, 6)
        for wrap in (-height, 0, height):
            ellipse(img, cx, cy + wrap, r, r * 0.7, rock_light)
    for strand in range(3):
        base_x = 8 + strand * 9
        sway = rng.between(0, math.tau)
        colour = ((40, 120, 80, 230), (60, 150, 90, 230), (30, 100, 70, 230))[strand]
        pts = [(base_x + 4 * math.sin(2 * math.pi * y / height * 2 + sway), y)
               for y in range(-4, height + 5, 4)]
        stroke(img, pts, 3.2, colour)
        for y in range(6, height, 14):
            leaf_x = base_x + 4 * math.sin(2 * math.pi * y / height * 2 + sway)
            side = 1 if (y // 14 + strand) % 2 else -1
            ellipse(img, leaf_x + side * 3.5, y, 3.6, 1.6, colour)
    return img


def seabed():
    """The 240x72 sea floor where every round starts: sand, rocks, coral fans and anemones."""
    width, height = 240, 72
    img = canvas(width, height)
    rng = Rng(77)
    fill_shape(img, lambda px, py: py >= 40 + 6 * math.sin(px / 31.0) + 3 * math.sin(px / 9.0),
               lambda x, y: lerp((232, 204, 140, 255), (176, 140, 86, 255), (y - 36) / 36.0),
               (0, 30, width, height))
    for _ in range(60):
        x, y = rng.between(0, width), rng.between(52, height)
        ellipse(img, x, y, 0.8, 0.6, (150, 116, 70, 255))
    for rx, ry, r in ((26, 52, 14), (200, 50, 18), (120, 58, 9)):
        ellipse(img, rx, ry, r + 1, r * 0.7 + 1, (12, 30, 50, 255))
        ellipse(img, rx, ry, r, r * 0.7, lambda x, y: lerp((96, 110, 130, 255),
                                                          (50, 60, 80, 255), (y - 40) / 20.0))
    for fx, colour in ((62, (255, 96, 130, 255)), (164, (180, 110, 255, 255))):
        for branch in range(7):
            angle = math.radians(-150 + branch * 20)
            pts = [(fx, 56.0)]
            for step in range(1, 5):
                wiggle = 2.0 * math.sin(step + branch)
                pts.append((fx + math.cos(angle) * step * 6 + wiggle,
                            56.0 + math.sin(angle) * step * 6))
            stroke(img, pts, 2.2, colour)
    for ax in (96, 138, 224):
        for tentacle in range(6):
            top_x = ax - 7 + tentacle * 2.8
            stroke(img, [(ax, 60.0), (top_x, 50.0), (top_x + 1.5, 44.0)], 2.0, (120, 230, 140, 255))
            ellipse(img, top_x + 1.5, 44.0, 1.4, 1.4, (255, 160, 200, 255))
    return img


def icon():
    """The 32x32 window and menu icon: the fish on a coral ledge in blue water."""
    img = canvas(32, 32)
    for y in range(32):
        for x in range(32):
            img[y][x] = lerp(WATER_TOP + (255,), WATER_BOTTOM + (255,), y / 31.0)
    ledges = ledge_tiles()
    paste(img, [row[:48] for row in ledges[0:16]][0:16], -8, 18)
    paste(img, fish_frame(-2.0, "swim"), 4, 2)
    return img


def main():
    res = Path(sys.argv[1] if len(sys.argv) > 1 else "src/game/res")
    out = res / "img"
    out.mkdir(parents=True, exist_ok=True)
    for name, img in (("fish.png", fish_sheet()), ("coral.png", ledge_tiles()),
                      ("bubble.png", bubble()), ("pearl.png", pearl()),
                      ("water.png", water()), ("kelp.png", kelp_wall()),
                      ("seabed.png", seabed())):
        write_png(out / name, img)
        print("wrote", out / name)
    write_png(res / "icon.png", icon())
    print("wrote", res / "icon.png")


if __name__ == "__main__":
    main()
