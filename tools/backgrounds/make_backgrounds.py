#!/usr/bin/env python3
"""Writes the three default card backgrounds assets/BG01.WMF (アパート),
BG02.WMF (マンション) and BG03.WMF (貸家).

Usage: python3 tools/backgrounds/make_backgrounds.py [output folder]

The pictures are drawn in twips on the card's drawing area (8415 x 5895), so
every frame and rule can be placed against the text positions of the card
layout. The output is byte-for-byte the same on every run.
"""
import os
import struct
import sys

CARD_W, CARD_H = 8415, 5895


class Metafile:
    """A placeable Windows metafile, one twip per logical unit."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.records = []
        self.objects = 0
        self.record(0x020B, 0, 0)  # SETWINDOWORG (y, x)
        self.record(0x020C, height, width)  # SETWINDOWEXT (y, x)
        self.record(0x0103, 8)  # SETMAPMODE MM_ANISOTROPIC
        self.record(0x0102, 1)  # SETBKMODE TRANSPARENT
        self.record(0x0106, 1)  # SETPOLYFILLMODE ALTERNATE

    def record(self, function, *words, raw=b""):
        body = b"".join(struct.pack("<h" if w < 0 else "<H", w) for w in words) + raw
        if len(body) % 2:
            body += b"\0"
        self.records.append(struct.pack("<IH", 3 + len(body) // 2, function) + body)

    @staticmethod
    def colorref(rgb):
        return struct.pack("<BBBB", rgb[0], rgb[1], rgb[2], 0)

    def pen(self, rgb, width=0, style=0):
        """A pen object; style 0 solid, 2 dotted, 5 none. Returns its slot."""
        self.record(0x02FA, style, width, 0, raw=self.colorref(rgb))
        self.objects += 1
        return self.objects - 1

    def brush(self, rgb=None):
        """A solid brush, or the null brush for rgb None. Returns its slot."""
        if rgb is None:
            self.record(0x02FC, 1, raw=self.colorref((0, 0, 0)) + struct.pack("<H", 0))
        else:
            self.record(0x02FC, 0, raw=self.colorref(rgb) + struct.pack("<H", 0))
        self.objects += 1
        return self.objects - 1

    def select(self, slot):
        self.record(0x012D, slot)

    def rect(self, left, top, right, bottom):
        self.record(0x041B, bottom, right, top, left)

    def round_rect(self, left, top, right, bottom, corner):
        self.record(0x061C, corner, corner, bottom, right, top, left)

    def polygon(self, points):
        raw = b"".join(struct.pack("<hh", x, y) for x, y in points)
        self.record(0x0324, len(points), raw=raw)

    def line(self, x0, y0, x1, y1):
        self.record(0x0214, y0, x0)  # MOVETO
        self.record(0x0213, y1, x1)  # LINETO

    def bytes(self):
        body = b"".join(self.records) + struct.pack("<IH", 3, 0)  # EOF
        largest = max(len(r) for r in self.records) // 2
        words = 9 + len(body) // 2
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, self.objects, largest, 0)
        placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, self.width, self.height,
                                1440, 0)
        checksum = 0
        for (w,) in struct.iter_unpack("<H", placeable):
            checksum ^= w
        return placeable + struct.pack("<H", checksum) + header + body


def mix(rgb, t):
    """rgb taken t of the way from white (0: white, 1: rgb)."""
    return tuple(round(255 + (c - 255) * t) for c in rgb)


# Each kind: the heading band's colour (white bold text must read on it).
KINDS = [
    ("BG01.WMF", (28, 104, 74)),   # アパート: deep green
    ("BG02.WMF", (30, 58, 120)),   # マンション: navy
    ("BG03.WMF", (140, 56, 28)),   # 貸家: brick red
]


def card(primary):
    m = Metafile(CARD_W, CARD_H)
    white = (255, 255, 255)
    frame_col = mix(primary, 0.55)
    panel_col = mix(primary, 0.045)
    strip_col = mix(primary, 0.16)
    rule_col = mix(primary, 0.35)

    no_pen = m.pen(white, style=5)
    frame_pen = m.pen(frame_col, width=30)
    thin_pen = m.pen(frame_col, width=15)
    dot_pen = m.pen(rule_col, width=0, style=2)
    primary_brush = m.brush(primary)
    panel_brush = m.brush(panel_col)
    strip_brush = m.brush(strip_col)
    light_brush = m.brush(mix(primary, 0.35))
    null_brush = m.brush(None)

    # The card's outline.
    m.select(frame_pen)
    m.select(null_brush)
    m.round_rect(45, 45, CARD_W - 45, CARD_H - 45, 240)

    # Heading band behind the kind text (300, 300) and its shadow (+30):
    # wide enough for five full-width characters at 30 pt, slanted off
    # before the building name, which starts at x 3600.
    m.select(no_pen)
    m.select(light_brush)
    m.polygon([(60, 1050), (3540, 1050), (3570, 1110), (60, 1110)])
    m.select(primary_brush)
    m.polygon([(60, 210), (3360, 210), (3540, 1050), (60, 1050)])

    # Double rule under the building name and the room number box.
    m.rect(3690, 1245, 8190, 1275)
    m.select(light_brush)
    m.rect(3690, 1305, 8190, 1320)

    def panel(left, top, right, bottom):
        m.select(thin_pen)
        m.select(panel_brush)
        m.round_rect(left, top, right, bottom, 150)

    def strip(left, top, right, bottom):
        m.select(no_pen)
        m.select(strip_brush)
        m.round_rect(left, top, right, bottom, 90)

    # Layout and rent (texts 1530..2160), headings 間取 (600) and 家賃 (4620);
    # the strips end before the texts beside them (access at 960, rent at 4875).
    panel(480, 1440, 8190, 2325)
    strip(540, 1500, 915, 2265)
    strip(4560, 1500, 4870, 2265)
    m.select(thin_pen)
    m.line(4500, 1500, 4500, 2265)

    # Railway line, station, access and minutes (2490..3440), heading 最寄駅.
    panel(480, 2400, 4440, 3480)
    strip(540, 2460, 915, 3420)
    m.select(dot_pen)
    m.line(1020, 3045, 3300, 3045)

    # Deposit, key money, fee and parking (2430..3465): two rows.
    panel(4530, 2400, 8190, 3480)
    m.select(dot_pen)
    m.line(4620, 2955, 8100, 2955)

    # Address and remarks (3705..5325), headings 所在地 (from 3540) and 備考.
    panel(480, 3510, 4440, 5445)
    strip(540, 3555, 915, 4335)
    strip(540, 4410, 915, 5385)

    # Facilities (4800..7575, 3705..5400).
    panel(4530, 3510, 8190, 5445)
    strip(4590, 3570, 4710, 5385)

    # Bottom line: company name (240, 5580) and property code (7440, 5580).
    m.select(no_pen)
    m.select(light_brush)
    m.rect(180, 5505, CARD_W - 180, 5520)

    return m.bytes()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    os.makedirs(out, exist_ok=True)
    for name, primary in KINDS:
        with open(os.path.join(out, name), "wb") as f:
            f.write(card(primary))


if __name__ == "__main__":
    main()
