#!/usr/bin/env python3
"""Draws the images and icons of the tovex skins.

Each skin's colours come from its palette.cmake; the pictures are simple
shapes rasterised here (standard library only), written as PNG, and the
loading animation as an animated GIF. The results are kept in the source
tree; run this again after changing a palette or a drawing:

    python3 tovex/resources/tools/make_images.py
"""

import math
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SKINS_DIR = os.path.join(os.path.dirname(HERE), "skins")
SKINS = ["qdarkstyle", "blue_style"]

# ---------------------------------------------------------------------------
# Colours


def read_palette(skin):
    colours = {}
    with open(os.path.join(SKINS_DIR, skin, "palette.cmake"), encoding="utf-8") as f:
        for m in re.finditer(r'set\((\w+)\s+"#([0-9a-fA-F]{6})"\)', f.read()):
            h = m.group(2)
            colours[m.group(1)] = (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16))
    return colours


WHITE = (255, 255, 255)
DARK = (30, 30, 30)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# ---------------------------------------------------------------------------
# Shapes as signed distances in a 100 x 100 design space (negative inside)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w / 2


def _seg_dist(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / l2))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def line(ax, ay, bx, by, w):
    return lambda x, y: _seg_dist(x, y, ax, ay, bx, by) - w / 2


def polyline(points, w):
    segs = list(zip(points, points[1:]))
    return lambda x, y: min(_seg_dist(x, y, a[0], a[1], b[0], b[1]) for a, b in segs) - w / 2


def rect(x0, y0, x1, y1, rad=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - rad, (y1 - y0) / 2 - rad

    def f(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - rad

    return f


def polygon(points, rad=0.0):
    n = len(points)

    def f(x, y):
        d = min(_seg_dist(x, y, *points[i], *points[(i + 1) % n]) for i in range(n))
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return (-d if inside else d) - rad

    return f


def arc(cx, cy, r, w, a0, a1):
    """Part of a ring from angle a0 to a1 (degrees, 0 = east, 90 = south)."""
    ends = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in (a0, a1)]

    def f(x, y):
        ang = math.degrees(math.atan2(y - cy, x - cx)) % 360
        if (ang - a0) % 360 <= (a1 - a0) % 360:
            return abs(math.hypot(x - cx, y - cy) - r) - w / 2
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - w / 2

    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def cut(f, g):
    return lambda x, y: max(f(x, y), -g(x, y))


# ---------------------------------------------------------------------------
# Rasterising


def coverage(f, px, py, scale):
    """Part of the pixel (px, py) inside f; 4 x 4 samples near the edge."""
    d = f((px + 0.5) * scale, (py + 0.5) * scale)
    if d > scale:
        return 0.0
    if d < -scale:
        return 1.0
    inside = 0
    for sy in range(4):
        for sx in range(4):
            if f((px + (sx + 0.5) / 4) * scale, (py + (sy + 0.5) / 4) * scale) < 0:
                inside += 1
    return inside / 16.0


def render(width, height, layers, design=(100.0, 100.0)):
    """layers: (shape, (r, g, b), alpha). Returns rows of RGBA tuples."""
    scale = max(design[0] / width, design[1] / height)
    img = [[(0, 0, 0, 0.0)] * width for _ in range(height)]
    for shape, colour, alpha in layers:
        for py in range(height):
            row = img[py]
            for px in range(width):
                a = coverage(shape, px, py, scale) * alpha
                if a <= 0:
                    continue
                r0, g0, b0, a0 = row[px]
                out = a + a0 * (1 - a)
                c = tuple((colour[i] * a + (r0, g0, b0)[i] * a0 * (1 - a)) / out for i in range(3))
                row[px] = (c[0], c[1], c[2], out)
    return img


def write_png(path, img):
    height, width = len(img), len(img[0])
    raw = bytearray()
    for row in img:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------------------
# Animated GIF


def lzw_encode(indices, min_code_size):
    clear, eoi = 1 << min_code_size, (1 << min_code_size) + 1
    out = bytearray()
    bits = nbits = 0

    def emit(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def reset():
        return {(i,): i for i in range(clear)}, min_code_size + 1, eoi + 1

    table, size, next_code = reset()
    emit(clear, size)
    w = ()
    for k in indices:
        wk = w + (k,)
        if wk in table:
            w = wk
            continue
        emit(table[w], size)
        table[wk] = next_code
        next_code += 1
        if next_code > (1 << size) and size < 12:
            size += 1
        if next_code >= 4096:
            emit(clear, size)
            table, size, next_code = reset()
        w = (k,)
    if w:
        emit(table[w], size)
    emit(eoi, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def write_gif(path, frames, delay_cs, background):
    """frames: RGBA images; pixels below half coverage become transparent,
    the others are flattened onto `background` (GIF has no partial alpha)."""
    height, width = len(frames[0]), len(frames[0][0])
    palette = [(0, 0, 0)]  # index 0: transparent
    lookup = {}
    indexed = []
    for img in frames:
        idx = []
        for row in img:
            for r, g, b, a in row:
                if a < 0.35:
                    idx.append(0)
                    continue
                c = mix(background, (r, g, b), min(1.0, a))
                c = tuple(min(255, (v + 2) // 4 * 4) for v in c)
                if c not in lookup:
                    lookup[c] = len(palette)
                    palette.append(c)
                idx.append(lookup[c])
        indexed.append(idx)
    if len(palette) > 256:
        sys.exit("gif: too many colours")
    bits = max(1, (len(palette) - 1).bit_length())
    while len(palette) < (1 << bits):
        palette.append((0, 0, 0))

    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    for c in palette:
        data += bytes(c)
    data += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    min_code = max(2, bits)
    for idx in indexed:
        data += b"\x21\xf9\x04" + struct.pack("<BHBB", 0x09, delay_cs, 0, 0)  # restore bg, transparent 0
        data += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        data.append(min_code)
        payload = lzw_encode(idx, min_code)
        for i in range(0, len(payload), 255):
            block = payload[i:i + 255]
            data.append(len(block))
            data += block
        data.append(0)
    data.append(0x3B)
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------
# Drawings (100 x 100 design space unless stated)


def glyph_i(c):
    return [(circle(50, 30, 7), c, 1), (line(50, 46, 50, 74, 12), c, 1)]


def glyph_excl(c, top=28, bottom=62, dot=77):
    return [(line(50, top, 50, bottom, 11), c, 1), (circle(50, dot, 6.5), c, 1)]


def glyph_cross(c, k=18, w=11):
    return [(line(50 - k, 50 - k, 50 + k, 50 + k, w), c, 1), (line(50 + k, 50 - k, 50 - k, 50 + k, w), c, 1)]


def glyph_check(c, w=11):
    return [(polyline([(29, 52), (44, 66), (72, 36)], w), c, 1)]


def glyph_question(c):
    return [(arc(50, 38, 14, 10, 180, 45), c, 1),
            (line(60, 48, 50, 58, 10), c, 1),
            (line(50, 58, 50, 62, 10), c, 1),
            (circle(50, 77, 6.5), c, 1)]


def folder(c, x0=14, y0=24, x1=86, y1=78):
    tab = rect(x0, y0, x0 + 30, y0 + 14, 4)
    body = rect(x0, y0 + 8, x1, y1, 5)
    return [(union(tab, body), c, 1)]


def trash(c):
    can = polygon([(28, 32), (72, 32), (67, 84), (33, 84)], 2)
    slots = union(line(42, 42, 42, 74, 5), line(58, 42, 58, 74, 5))
    return [(cut(can, slots), c, 1),
            (rect(20, 22, 80, 29, 3), c, 1),
            (rect(40, 14, 60, 24, 3), c, 1)]


def arrow(c, direction):
    """Arrow with a shaft; direction: 'left' or 'right'."""
    if direction == "left":
        return [(line(26, 50, 78, 50, 10), c, 1), (polyline([(48, 26), (24, 50), (48, 74)], 10), c, 1)]
    return [(line(22, 50, 74, 50, 10), c, 1), (polyline([(52, 26), (76, 50), (52, 74)], 10), c, 1)]


def chevron(c, up):
    pts = [(22, 64), (50, 36), (78, 64)] if up else [(22, 36), (50, 64), (78, 36)]
    return [(polyline(pts, 12), c, 1)]


def icons(p):
    icon = p["ICON"]
    ng, warn, ok, info, acc = p["STATUS_NG"], p["STATUS_WARNING"], p["STATUS_PASS"], p["STATUS_TESTING"], p["ACCENT"]
    plate = circle(50, 50, 46)
    return {
        # message box kinds (label 22 x 22; "off" 22 x 26)
        "msg_info": (44, 44, [(plate, info, 1)] + glyph_i(WHITE)),
        "msg_warning": (44, 44, [(polygon([(50, 8), (94, 88), (6, 88)], 6), warn, 1)]
                        + glyph_excl(DARK, 36, 64, 77)),
        "msg_fatal": (44, 44, [(plate, ng, 1)] + glyph_cross(WHITE)),
        "msg_question": (44, 44, [(plate, acc, 1)] + glyph_question(WHITE)),
        "success": (44, 44, [(plate, ok, 1)] + glyph_check(WHITE)),
        # progress box
        "unfinished": (48, 48, [(ring(50, 50, 42, 8), ng, 1)] + glyph_cross(ng, 16, 10)),
        "finished_red": (48, 48, [(ring(50, 50, 42, 8), acc, 1)] + glyph_check(acc, 10)),
        "up": (32, 32, chevron(icon, True)),
        "down": (32, 32, chevron(icon, False)),
        "blank": (16, 16, []),
        # file dialog tools
        "fd_back": (48, 48, arrow(icon, "left")),
        "fd_forward": (48, 48, arrow(icon, "right")),
        "fd_upfolder": (48, 48, folder(icon) + [(line(50, 68, 50, 44, 8), p["BG_ALT"], 1),
                                                 (polyline([(38, 54), (50, 42), (62, 54)], 8), p["BG_ALT"], 1)]),
        "fd_newfolder": (48, 48, folder(icon) + [(line(50, 42, 50, 68, 8), p["BG_ALT"], 1),
                                                  (line(37, 55, 63, 55, 8), p["BG_ALT"], 1)]),
        "fd_delete": (48, 48, trash(icon)),
        "fd_rename": (48, 48, [(polygon([(66, 16), (84, 34), (40, 78), (22, 60)], 1), icon, 1),
                               (polygon([(22, 66), (34, 78), (16, 84)], 1), icon, 1),
                               (line(50, 88, 86, 88, 6), icon, 1)]),
        "fd_cut": (48, 48, [(ring(30, 72, 11, 7), icon, 1), (ring(70, 72, 11, 7), icon, 1),
                            (line(37, 63, 66, 14, 7), icon, 1), (line(63, 63, 34, 14, 7), icon, 1)]),
        "fd_copy": (48, 48, [(rect(14, 14, 62, 66, 6), icon, 1), (rect(30, 30, 86, 86, 6), p["BG_ALT"], 1),
                             (cut(rect(30, 30, 86, 86, 6), rect(37, 37, 79, 79, 3)), icon, 1)]),
        "fd_paste": (48, 48, [(cut(rect(18, 18, 82, 88, 7), rect(26, 30, 74, 80, 3)), icon, 1),
                              (rect(34, 10, 66, 26, 4), icon, 1),
                              (line(36, 46, 64, 46, 6), icon, 1), (line(36, 62, 58, 62, 6), icon, 1)]),
        "fd_ws": (48, 48, [(polygon([(50, 12), (90, 46), (10, 46)], 2), icon, 1),
                           (cut(rect(22, 42, 78, 86, 3), rect(42, 60, 58, 86)), icon, 1)]),
        "fd_tmp": (48, 48, [(ring(50, 50, 36, 9), icon, 1), (polyline([(50, 28), (50, 52), (66, 62)], 8), icon, 1)]),
        # report table
        "open_folder": (56, 56, folder(acc)),
        "delete": (56, 56, trash(ng)),
    }


def logo(p, width, height, design, text):
    acc = p["ACCENT"]
    cx, cy = design[1] / 2, design[1] / 2
    layers = [
        (ring(cx, cy, 38, 9), acc, 1),
        (line(cx - 14, cy + 16, cx + 2, cy - 10, 10), text, 1),
        (line(cx + 2, cy - 10, cx + 20, cy - 2, 10), text, 1),
        (circle(cx + 2, cy - 10, 8), acc, 1),
        (circle(cx - 14, cy + 16, 7), text, 1),
    ]
    if design[0] > design[1]:
        for i, length in enumerate((80, 60, 70)):
            y = 32 + i * 18
            layers.append((line(112, y, 112 + length, y, 9), acc if i == 0 else text, 1))
    return render(width, height, layers, design)


def spinner_frames(p, count=12):
    frames = []
    for k in range(count):
        layers = []
        for i in range(count):
            ang = math.radians(i * 360 / count - 90)
            t = ((k - i) % count) / (count - 1)  # 0 = head of the trail
            layers.append((circle(50 + 36 * math.cos(ang), 50 + 36 * math.sin(ang), 8.5),
                           mix(p["ACCENT"], p["BG_ALT"], t * 0.85), 1))
        frames.append(render(64, 64, layers))
    return frames


def main():
    for skin in SKINS:
        p = read_palette(skin)
        images = os.path.join(SKINS_DIR, skin, "images")
        icon_dir = os.path.join(SKINS_DIR, skin, "icons")
        os.makedirs(images, exist_ok=True)
        os.makedirs(icon_dir, exist_ok=True)
        for name, (w, h, layers) in icons(p).items():
            write_png(os.path.join(icon_dir, name + ".png"), render(w, h, layers))
        write_png(os.path.join(icon_dir, "msg_off.png"),
                  render(44, 52, [(arc(50, 62, 36, 10, 300, 240), p["STATUS_NG"], 1),
                                  (line(50, 14, 50, 58, 10), p["STATUS_NG"], 1)], (100, 118)))
        # logo.png sits on the navigation bar, logo_wide.png on a page
        write_png(os.path.join(images, "logo.png"), logo(p, 64, 64, (100, 100), p["NAV_TEXT"]))
        write_png(os.path.join(images, "logo_wide.png"), logo(p, 300, 160, (200, 100), p["TEXT"]))
        write_gif(os.path.join(images, "refresh.gif"), spinner_frames(p), 8, p["BG_ALT"])
        print("made", skin)


if __name__ == "__main__":
    main()
