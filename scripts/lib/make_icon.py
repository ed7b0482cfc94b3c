#!/usr/bin/env python3
"""Draws the program icon: a white standby symbol on a blue rounded badge.

    python3 make_icon.py <out.ico> [<preview.png>]

This script is the icon's source; no drawn image is kept in the tree. Every
size is drawn on its own pixel grid rather than shrunk from the largest, so
the strokes of the small ones can be thickened and put on whole pixels. The
optional preview shows every size on a light and on a dark strip, with the
small sizes also enlarged so that their pixels can be judged.
"""

import math
import os
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
# Windows reads a PNG frame only from Vista on, and only makes sense of one
# at 256; the smaller frames stay plain bitmaps so that every loader takes them.
PNG_FROM = 256

GRADIENT_TOP = (0x3F, 0x8F, 0xEF)
GRADIENT_BOTTOM = (0x1F, 0x5F, 0xBF)
OUTLINE = (0x12, 0x3C, 0x85)
SYMBOL = (0xFF, 0xFF, 0xFF)
SHADOW = (0x0B, 0x2A, 0x66)
SHADOW_ALPHA = 0.35

# Stroke width of the symbol in whole pixels. The small sizes get thicker
# strokes than a plain scale-down would give: a stroke under two pixels
# blurs into the badge at 16.
STROKE = {16: 2, 20: 2, 24: 3, 32: 3, 40: 4, 48: 4, 64: 5, 256: 18}


def _lerp(a, b, t):
    return a + (b - a) * t


def _rounded_box(px, py, cx, cy, half, radius):
    """Signed distance to a square of half-size `half` with rounded corners."""
    qx = abs(px - cx) - half + radius
    qy = abs(py - cy) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


class Geometry:
    """Where the badge and the symbol sit on one square of `size` pixels."""

    def __init__(self, size):
        self.size = size
        large = size >= 32
        self.margin = 0.0 if size <= 24 else float(round(size / 32))
        self.half = size / 2 - self.margin
        self.radius = max(3.0, 2 * self.half * 0.19)
        self.outline = 1.0 if large else 0.0
        w = STROKE[size]
        self.stroke = float(w)
        # A bar of odd width must be centred on a pixel centre to keep both
        # its edges on pixel boundaries.
        self.cx = size / 2 - (0.5 if w % 2 else 0.0)
        frac = self.cx % 1.0
        # Outer radius of the ring, chosen so that its outermost left and
        # right edges fall on pixel boundaries too.
        outer = round(size * 0.31 - frac) + frac
        self.ring = outer - w / 2
        # The bar rises above the ring by a little; the symbol as a whole is
        # then centred on the badge, on whole pixels.
        rise = max(1.0, round(w * 0.5))
        cy = size / 2 + rise / 2
        cy = round(cy - outer) + outer
        self.cy = cy
        self.bar_top = cy - outer - rise
        # The bar stops at the ring's centre, as in the standby symbol, or
        # the nearest pixel boundary below it so that its end is not a blur.
        self.bar_bottom = math.floor(cy + 0.5)
        # Round stroke ends read as softer at the large sizes; at the small
        # ones a round end is a smudge, so the ends are cut square there.
        self.round_ends = size >= 40
        clearance = max(1.0, size * 0.045)
        if self.round_ends:
            s = (w + clearance) / self.ring
        else:
            s = (w / 2 + clearance) / (self.ring - w / 2)
        self.gap = max(math.radians(32), math.asin(min(s, 0.95)))
        self.shadow = 0.0 if size < 48 else size / 64

    def badge(self, x, y):
        c = self.size / 2
        return _rounded_box(x, y, c, c, self.half, self.radius)

    def symbol(self, x, y):
        return min(self._ring(x, y), self._bar(x, y))

    def _ring(self, x, y):
        dx = abs(x - self.cx)
        dy = y - self.cy
        half = self.stroke / 2
        band = abs(math.hypot(dx, dy) - self.ring) - half
        s, c = math.sin(self.gap), math.cos(self.gap)
        # Angle from straight up, compared without trigonometry: the point is
        # in the gap when it lies on the upper side of the cut line.
        in_gap = -c * dx - s * dy > 0.0
        if not in_gap:
            return band
        if self.round_ends:
            return math.hypot(dx - self.ring * s, dy + self.ring * c) - half
        return max(band, -c * dx - s * dy)

    def _bar(self, x, y):
        half = self.stroke / 2
        if self.round_ends:
            # A segment between the two cap centres, widened by half a stroke.
            top, bottom = self.bar_top + half, self.bar_bottom - half
            dy = max(top - y, y - bottom, 0.0)
            return math.hypot(x - self.cx, dy) - half
        dx = abs(x - self.cx) - half
        dy = max(self.bar_top - y, y - self.bar_bottom)
        return math.hypot(max(dx, 0.0), max(dy, 0.0)) + min(max(dx, dy), 0.0)


def _coverage(field, x, y, n):
    """Share of pixel (x, y) inside the shape whose signed distance is `field`.

    Each of the n*n sub-samples is itself filtered by its distance, so that
    edges come out smooth without a large n. Pixels far from every edge skip
    the sub-samples.
    """
    d = field(x + 0.5, y + 0.5)
    if d <= -0.75:
        return 1.0
    if d >= 0.75:
        return 0.0
    total = 0.0
    step = 1.0 / n
    for j in range(n):
        sy = y + (j + 0.5) * step
        for i in range(n):
            e = 0.5 - field(x + (i + 0.5) * step, sy) * n
            total += 1.0 if e >= 1.0 else (e if e > 0.0 else 0.0)
    return total / (n * n)


def render(size):
    """Straight-alpha RGBA rows, top row first, as one bytearray."""
    g = Geometry(size)
    n = 5
    inset = g.outline
    top = g.margin
    span = max(1.0, size - 2 * g.margin - 1)
    out = bytearray()
    sh = g.shadow
    for y in range(size):
        t = min(1.0, max(0.0, (y + 0.5 - top - 0.5) / span))
        fill = [_lerp(a, b, t) for a, b in zip(GRADIENT_TOP, GRADIENT_BOTTOM)]
        for x in range(size):
            outer = _coverage(g.badge, x, y, n)
            if outer <= 0.0:
                out += b"\0\0\0\0"
                continue
            if inset:
                inner = _coverage(lambda px, py: g.badge(px, py) + inset, x, y, n)
                rim = (outer - inner) / outer
                colour = [_lerp(f, o, rim) for f, o in zip(fill, OUTLINE)]
            else:
                colour = fill
            if sh:
                # A soft shadow under the symbol lifts it off the badge at
                # the sizes large enough to show one.
                d = g.symbol(x + 0.5, y + 0.5 - sh)
                k = min(1.0, max(0.0, 0.5 - d / (2 * sh))) * SHADOW_ALPHA
                colour = [_lerp(c, s, k) for c, s in zip(colour, SHADOW)]
            mark = _coverage(g.symbol, x, y, n)
            colour = [_lerp(c, s, mark) for c, s in zip(colour, SYMBOL)]
            out += bytes(int(c + 0.5) for c in colour) + bytes((int(outer * 255 + 0.5),))
    return out


def png(width, height, rgba):
    """An 8-bit RGBA PNG of the given rows."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    stride = width * 4
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        raw += rgba[y * stride:(y + 1) * stride]
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def dib(size, rgba):
    """A 32-bit icon bitmap: header, colour rows, then the 1-bit mask rows.

    The header height counts both the colour rows and the mask rows; both run
    bottom row first.
    """
    stride = size * 4
    colour = bytearray()
    for y in reversed(range(size)):
        row = rgba[y * stride:(y + 1) * stride]
        for x in range(0, stride, 4):
            r, g, b, a = row[x:x + 4]
            colour += bytes((b, g, r, a))
    mask_stride = (size + 31) // 32 * 4
    mask = bytearray()
    for y in reversed(range(size)):
        bits = bytearray(mask_stride)
        for x in range(size):
            # Old loaders draw with the mask alone; clear pixels must be set
            # there or they show as black.
            if rgba[(y * size + x) * 4 + 3] == 0:
                bits[x >> 3] |= 0x80 >> (x & 7)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def ico(images):
    """An icon file of (size, image bytes) pairs, in the order given."""
    count = len(images)
    offset = 6 + 16 * count
    directory = struct.pack("<HHH", 0, 1, count)
    body = bytearray()
    for size, data in images:
        side = 0 if size >= 256 else size  # a byte cannot hold 256; 0 means 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset + len(body))
        body += data
    return directory + body


def preview(frames):
    """Every size on a light and on a dark strip, then the small ones enlarged."""
    pad = 8
    zoom = 8
    small = [s for s in SIZES if s <= 32]
    width = max(pad + sum(s + pad for s in SIZES), pad + sum(s * zoom + pad for s in small))
    strip = max(SIZES) + 2 * pad
    zoomed = max(small) * zoom + 2 * pad
    height = 2 * strip + 2 * zoomed
    backgrounds = [(0xF3, 0xF3, 0xF3), (0x20, 0x20, 0x20)]
    canvas = bytearray()
    for y in range(height):
        bg = backgrounds[(y // strip) % 2 if y < 2 * strip else ((y - 2 * strip) // zoomed) % 2]
        canvas += bytes((*bg, 255)) * width

    def place(size, rgba, left, top, scale):
        for y in range(size * scale):
            for x in range(size * scale):
                i = ((y // scale) * size + x // scale) * 4
                a = rgba[i + 3] / 255
                j = ((top + y) * width + left + x) * 4
                for k in range(3):
                    canvas[j + k] = int(_lerp(canvas[j + k], rgba[i + k], a) + 0.5)

    for band in range(2):
        left = pad
        for s in SIZES:
            place(s, frames[s], left, band * strip + strip - pad - s, 1)
            left += s + pad
        left = pad
        base = 2 * strip + band * zoomed
        for s in small:
            place(s, frames[s], left, base + zoomed - pad - s * zoom, zoom)
            left += s * zoom + pad
    return png(width, height, canvas)


def _write(path, data):
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    # Written beside the target and renamed, so that a build never sees half a file.
    partial = path + ".part"
    with open(partial, "wb") as f:
        f.write(data)
    os.replace(partial, path)


def main(argv):
    if len(argv) not in (2, 3):
        print(f"usage: {os.path.basename(argv[0])} <out.ico> [<preview.png>]", file=sys.stderr)
        return 2
    frames = {s: render(s) for s in SIZES}
    images = [(s, png(s, s, frames[s]) if s >= PNG_FROM else dib(s, frames[s])) for s in SIZES]
    try:
        _write(argv[1], ico(images))
        if len(argv) == 3:
            _write(argv[2], preview(frames))
    except OSError as e:
        print(f"{e.filename}: {e.strerror}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
