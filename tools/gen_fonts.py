#!/usr/bin/python3
"""Generates the program folder's two fonts (TrueType):

* assets/TarnikaFont.ttf: the corner ornament font "TarnikaFont". Each of the letters A to L holds
  one flourish that fills the top-left corner of its em square (the program mirrors it into the
  other corners); "D" is the default ornament of new projects.
* assets/TarnikaSign.ttf: "Tarnika Sign", a heavy display face (digits, capitals and a few marks)
  whose glyph outlines become the clip regions of sign items.

Outlines are built as polygons (variable-width strokes merged with shapely) and handed to
fontforge's Python module, which fits curves and writes the fonts.
Run on demand only (python3-fontforge, python3-shapely, python3-numpy):  tools/gen_fonts.py
"""
import math
import os

import fontforge
import numpy as np
from shapely.affinity import rotate, scale, translate
from shapely.geometry import LineString, MultiPolygon, Point, Polygon, box
from shapely.ops import transform as shapely_transform
from shapely.ops import unary_union

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
EM, ASC, DESC = 1000, 800, 200
VERSION = "1.000"
COPYRIGHT = "Copyright (c) 2026, the Tarnika project authors"


# ----------------------------------------------------------------------------- geometry helpers
def stroke(points, w0, w1=None, cap=True):
    """A variable-width stroke along a polyline (width w0 at the start, w1 at the end)."""
    pts = np.asarray(points, float)
    if w1 is None:
        w1 = w0
    seglen = np.r_[0, np.cumsum(np.linalg.norm(np.diff(pts, axis=0), axis=1))]
    t = seglen / max(seglen[-1], 1e-9)
    left, right = [], []
    for i, p in enumerate(pts):
        a = pts[max(i - 1, 0)]
        b = pts[min(i + 1, len(pts) - 1)]
        d = b - a
        d = d / (np.linalg.norm(d) + 1e-12)
        n = np.array([-d[1], d[0]])
        w = (w0 + (w1 - w0) * t[i]) / 2
        left.append(p + n * w)
        right.append(p - n * w)
    poly = Polygon(left + right[::-1]).buffer(0)
    if cap:
        poly = unary_union([poly, Point(pts[0]).buffer(w0 / 2, 16), Point(pts[-1]).buffer(w1 / 2, 16)])
    return poly


def spiral(cx, cy, r0, r1, a0, a1, n=120):
    """Points of a spiral from radius r0 at angle a0 to r1 at a1 (degrees, y down)."""
    out = []
    for k in range(n + 1):
        t = k / n
        a = math.radians(a0 + (a1 - a0) * t)
        r = r0 * (r1 / r0) ** t if r0 > 0 and r1 > 0 else r0 + (r1 - r0) * t
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def bezier(p0, p1, p2, p3, n=60):
    p0, p1, p2, p3 = (np.asarray(p, float) for p in (p0, p1, p2, p3))
    return [tuple((1 - t) ** 3 * p0 + 3 * (1 - t) ** 2 * t * p1 + 3 * (1 - t) * t * t * p2 + t ** 3 * p3)
            for t in np.linspace(0, 1, n)]


def leaf(base, angle, length, width):
    """A pointed leaf shape (y down), base at 'base', pointing along 'angle' degrees."""
    pts = []
    for k in range(41):
        t = k / 40
        pts.append((t * length, width / 2 * math.sin(math.pi * t) ** 0.8))
    for k in range(40, -1, -1):
        t = k / 40
        pts.append((t * length, -width / 2 * math.sin(math.pi * t) ** 0.8))
    g = Polygon(pts)
    g = rotate(g, angle, origin=(0, 0))
    return translate(g, base[0], base[1])


def polys(g):
    if g.is_empty:
        return []
    if isinstance(g, Polygon):
        return [g]
    return [p for p in getattr(g, "geoms", []) if isinstance(p, Polygon)]


def draw_glyph(glyph, geom, ydown=True, simplify=0.6):
    """Puts a shapely geometry into a fontforge glyph (y down design units -> font units)."""
    pen = glyph.glyphPen()
    g = geom.simplify(simplify, preserve_topology=True)
    for p in polys(g):
        for ring in [p.exterior] + list(p.interiors):
            c = list(ring.coords)[:-1]
            if len(c) < 3:
                continue
            conv = [(x, ASC - y) if ydown else (x, y) for x, y in c]
            pen.moveTo(conv[0])
            for q in conv[1:]:
                pen.lineTo(q)
            pen.closePath()
    pen = None
    glyph.correctDirection()
    glyph.simplify(1.2, ("smoothcurves", "removesingletonpoints", "mergelines"))
    glyph.addExtrema()
    glyph.round()


def new_font(family, full, weight, ps):
    f = fontforge.font()
    f.encoding = "UnicodeFull"
    f.em = EM
    f.ascent = ASC
    f.descent = DESC
    f.familyname = family
    f.fontname = ps
    f.fullname = full
    f.weight = weight
    f.version = VERSION
    f.copyright = COPYRIGHT
    f.os2_weight = 400
    f.os2_typoascent_add = False
    f.os2_typodescent_add = False
    f.os2_winascent_add = False
    f.os2_windescent_add = False
    f.hhea_ascent_add = False
    f.hhea_descent_add = False
    for attr, v in (("os2_typoascent", ASC), ("os2_typodescent", -DESC), ("os2_typolinegap", 0),
                    ("os2_winascent", ASC), ("os2_windescent", DESC), ("hhea_ascent", ASC),
                    ("hhea_descent", -DESC), ("hhea_linegap", 0)):
        setattr(f, attr, v)
    f.appendSFNTName("English (US)", "License", "This Font Software is licensed under the SIL Open Font License, Version 1.1.")
    f.appendSFNTName("English (US)", "License URL", "https://openfontlicense.org")
    space = f.createChar(32, "space")
    space.width = 300
    return f


# ----------------------------------------------------------------------------- corner flourishes
# Design space: y down, the ornament's corner at (0, 0), the em square 1000 x 1000.
def arms(w=46, reach=960, inset=40, curl=110, taper=14, curl_turns=300):
    """Two arms along the top and the left edge, each ending in an inward curl."""
    parts = []
    # top arm: from the corner to the right, curling down-left at its end
    top = [(inset + 20, inset)] + [(x, inset) for x in np.linspace(inset + 40, reach - curl, 30)]
    cx, cy = reach - curl, inset + curl * 0.55
    sp = spiral(cx, cy, curl * 0.55, curl * 0.12, -90, -90 + curl_turns)
    parts.append(stroke(top + sp, w, taper))
    left = [(inset, inset + 20)] + [(inset, y) for y in np.linspace(inset + 40, reach - curl, 30)]
    cx, cy = inset + curl * 0.55, reach - curl
    sp = spiral(cx, cy, curl * 0.55, curl * 0.12, 180, 180 - curl_turns)
    parts.append(stroke(left + sp, w, taper))
    return parts


def mirror(g):
    """Mirror across the corner's diagonal (x and y swapped)."""
    return shapely_transform(lambda x, y, z=None: (y, x), g)


def corner_scroll(size=300, w=40, turns=330):
    """A big scroll in the corner: an S-curve from the diagonal that rolls into a spiral."""
    c = size * 0.62
    sp = spiral(c, c, size * 0.42, size * 0.1, 225, 225 + turns)
    return [stroke([(size * 0.12, size * 0.12)] + sp, w, w * 0.35)]


def flourish(kind):
    parts = []
    if kind == "A":  # plain corner with curled ends
        parts += arms(w=40, reach=900)
    elif kind == "B":  # double line
        parts += arms(w=48, reach=960)
        parts.append(stroke([(110, 110), (700, 110)], 16, 6))
        parts.append(stroke([(110, 110), (110, 700)], 16, 6))
        parts.append(Point(110, 110).buffer(28, 16))
    elif kind == "C":  # leafy arms
        parts += arms(w=34, reach=940, curl=90)
        for k, x in enumerate(np.linspace(170, 700, 6)):
            parts.append(leaf((x, 40), 35 + (k % 2) * 15, 110 - k * 8, 44))
            parts.append(leaf((40, x), 55 - (k % 2) * 15, 110 - k * 8, 44))
        parts.append(leaf((60, 60), 45, 230, 90))
    elif kind == "D":  # the default: arms with curls, acanthus scrolls along both arms, a leaf and dots
        parts += arms(w=84, reach=985, curl=130, taper=22, curl_turns=330)
        for m in (lambda g: g, mirror):
            scroll = bezier((60, 60), (170, 175), (300, 175), (430, 150), 50) + spiral(445, 235, 85, 14, -100, 250)[1:]
            parts.append(m(stroke(scroll, 64, 14)))
            parts.append(m(leaf((250, 172), -28, 150, 64)))
            parts.append(m(leaf((340, 166), 200, 120, 54)))
            parts.append(m(Point(590, 108).buffer(20, 16)))
            parts.append(m(Point(650, 108).buffer(14, 16)))
            parts.append(m(Point(700, 108).buffer(9, 16)))
        parts.append(leaf((48, 48), 45, 270, 120))
    elif kind == "E":  # fan of quarter arcs
        for k, r in enumerate((160, 260, 360, 460)):
            pts = [(40 + r * math.cos(math.radians(a)), 40 + r * math.sin(math.radians(a)))
                   for a in np.linspace(0, 90, 60)]
            parts.append(stroke(pts, 40 - k * 6, 40 - k * 6))
        parts.append(Point(40, 40).buffer(90, 32))
        parts += arms(w=30, reach=900, curl=80)
    elif kind == "F":  # wavy vine with leaves
        vine_top = [(x, 60 + 28 * math.sin(x / 70.0)) for x in np.linspace(60, 900, 90)]
        vine_left = [(60 + 28 * math.sin(y / 70.0), y) for y in np.linspace(60, 900, 90)]
        parts.append(stroke(vine_top, 30, 8))
        parts.append(stroke(vine_left, 30, 8))
        for k, x in enumerate(np.linspace(140, 820, 8)):
            side = 1 if k % 2 else -1
            y = 60 + 28 * math.sin(x / 70.0)
            parts.append(leaf((x, y), 20 * side + (0 if side > 0 else 180) + 20, 90, 40))
            parts.append(leaf((y, x), 70 + 20 * side + (0 if side > 0 else 180), 90, 40))
        parts.append(Point(60, 60).buffer(50, 24))
    elif kind == "G":  # bracket with a diamond and curls
        parts += arms(w=56, reach=800, curl=100, curl_turns=260)
        diamond = Polygon([(150, 40), (260, 150), (150, 260), (40, 150)])
        parts.append(diamond.buffer(10).difference(Polygon([(150, 95), (205, 150), (150, 205), (95, 150)])))
    elif kind == "H":  # one large spiral swirl from the corner
        sp = spiral(330, 330, 300, 30, 225, 225 + 560)
        parts.append(stroke([(30, 30)] + sp, 70, 12))
    elif kind == "I":  # art-deco steps
        for k in range(4):
            o = 40 + k * 60
            parts.append(stroke([(o, 900 - k * 150), (o, o), (900 - k * 150, o)], 30 - k * 4, 30 - k * 4))
        parts.append(Point(300, 300).buffer(40, 32))
    elif kind == "J":  # thin elegant single curl
        parts += arms(w=22, reach=980, curl=140, taper=6, curl_turns=400)
        parts.append(Point(45, 45).buffer(40, 24))
    elif kind == "K":  # roses: circles of petals in the corner with arms
        parts += arms(w=36, reach=900, curl=90)
        for k in range(8):
            a = k * 45
            parts.append(leaf((150, 150), a, 110, 70))
        parts.append(Point(150, 150).buffer(30, 24))
    elif kind == "L":  # triangle corner with a scalloped edge
        tri = Polygon([(0, 0), (420, 0), (0, 420)])
        for k in range(7):
            t = (k + 0.5) / 7
            tri = tri.difference(Point(420 * (1 - t), 420 * t).buffer(34, 24))
        parts.append(tri)
        parts += arms(w=26, reach=960, curl=80, inset=30)
    g = unary_union(parts)
    # keep the ornament inside its square
    return g.intersection(box(0, 0, 1000, 1000))


def make_corner_font():
    f = new_font("TarnikaFont", "TarnikaFont", "Regular", "TarnikaFont")
    for ch in "ABCDEFGHIJKL":
        g = f.createChar(ord(ch), ch)
        draw_glyph(g, flourish(ch))
        g.width = 1000
    path = os.path.join(ASSETS, "TarnikaFont.ttf")
    f.generate(path)
    return path


# ----------------------------------------------------------------------------- sign face
CAP, SW = 700, 150  # cap height, stroke width


def S(points, w=SW, cap=2):
    return LineString(points).buffer(w / 2, 16, cap_style=cap, join_style=1)


def ring(cx, cy, rx, ry, w=SW):
    outer = scale(Point(cx, cy).buffer(1, 64), rx, ry)
    inner = scale(Point(cx, cy).buffer(1, 64), rx - w, ry - w * 0.92)
    return outer.difference(inner)


def arc(cx, cy, rx, ry, a0, a1, n=60):
    return [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
            for a in np.linspace(a0, a1, n)]


def sign_glyph(ch):
    """Outline of one character, y up, baseline 0; returns (geometry, advance width)."""
    h = SW / 2
    W = 600
    g = None
    if ch == "0":
        g = ring(300, 350, 280, 350)
    elif ch == "1":
        g = unary_union([S([(330, 0), (330, CAP)], cap=2), S([(330, CAP - h), (150, CAP - 160)], 130, cap=1),
                         box(130, 0, 530, 110)])
    elif ch == "2":
        g = unary_union([S(arc(300, 480, 205, 205, 165, -40) + [(h + 10, h)], cap=2), box(20, 0, 560, SW)])
    elif ch == "3":
        g = unary_union([S(arc(285, 530, 195, 150, 155, -90), cap=2), S(arc(290, 190, 225, 190, 90, -160), cap=2),
                         S([(190, 380), (290, 380)], cap=2)])
    elif ch == "4":
        g = unary_union([S([(400, CAP), (h, 230), (570, 230)], cap=2), S([(400, CAP), (400, 0)], cap=2)])
    elif ch == "5":
        g = S([(520, CAP - h), (125, CAP - h), (112, 372)] + arc(300, 235, 220, 225, 142, -155), cap=2)
    elif ch == "6":
        g = unary_union([ring(300, 235, 255, 240), S(arc(420, 240, 300, 420, 72, 180), cap=2)])
    elif ch == "7":
        g = unary_union([S([(40, CAP - h), (560, CAP - h), (230, 0)], cap=2)])
    elif ch == "8":
        g = unary_union([ring(300, 520, 210, 185), ring(300, 205, 255, 210)])
    elif ch == "9":
        g6, _ = sign_glyph("6")
        g = rotate(g6, 180, origin=(300, 350))
    elif ch == "A":
        g = unary_union([S([(20, 0), (300, CAP), (580, 0)], SW, cap=2), box(140, 180, 460, 300)])
        g = g.intersection(box(0, 0, 600, CAP + 40))
    elif ch == "B":
        g = unary_union([S([(h, 0), (h, CAP)], cap=2), S([(h, CAP - h), (300, CAP - h)] + arc(300, 492.5, 160, 132.5, 90, -90) + [(h, 360)], cap=2),
                         S([(h, 360), (320, 360)] + arc(320, 217.5, 190, 142.5, 90, -90) + [(h, h)], cap=2)])
    elif ch == "C":
        g = S(arc(320, 350, 270, 330, 40, 320), cap=2)
    elif ch == "D":
        g = unary_union([S([(h, 0), (h, CAP)], cap=2),
                         S([(h, CAP - h), (240, CAP - h)] + arc(240, 350, 285, 350 - h, 90, -90) + [(h, h)], cap=2)])
    elif ch == "E":
        g = unary_union([S([(520, CAP - h), (h, CAP - h), (h, h), (540, h)], cap=2), box(h, 290, 460, 420)])
    elif ch == "F":
        g = unary_union([S([(520, CAP - h), (h, CAP - h), (h, 0)], cap=2), box(h, 270, 460, 400)])
    elif ch == "G":
        g = unary_union([S(arc(320, 350, 270, 330, 42, 330), cap=2), S([(340, 300), (555, 300), (555, 150)], cap=2)])
    elif ch == "H":
        g = unary_union([S([(h, 0), (h, CAP)]), S([(W - h, 0), (W - h, CAP)]), box(h, 290, W - h, 420)])
    elif ch == "I":
        g = unary_union([S([(200, 0), (200, CAP)]), box(40, 0, 360, 110), box(40, CAP - 110, 360, CAP)])
        W = 400
    elif ch == "J":
        g = S([(440, CAP)] + arc(260, 200, 180, 200, 0, -180) + [(80, 240)], cap=2)
        W = 560
    elif ch == "K":
        g = unary_union([S([(h, 0), (h, CAP)]), S([(560, CAP), (150, 330), (580, 0)], cap=2)])
        g = g.intersection(box(0, 0, 640, CAP))
        W = 620
    elif ch == "L":
        g = S([(h, CAP), (h, h), (540, h)], cap=2)
        W = 580
    elif ch == "M":
        g = unary_union([S([(h, 0), (h, CAP - h), (360, 250), (720 - h, CAP - h), (720 - h, 0)], cap=2)])
        g = g.intersection(box(0, 0, 720, CAP))
        W = 720
    elif ch == "N":
        g = unary_union([S([(h, 0), (h, CAP - h), (W - h, h), (W - h, CAP)], cap=2)])
        g = g.intersection(box(0, 0, W, CAP))
    elif ch == "O":
        g = ring(330, 350, 310, 350)
        W = 660
    elif ch == "P":
        g = unary_union([S([(h, 0), (h, CAP)], cap=2), S([(h, CAP - h), (300, CAP - h)] + arc(300, 442.5, 230, 182.5, 90, -90) + [(h, 260)], cap=2)])
    elif ch == "Q":
        g = unary_union([ring(330, 360, 310, 340), S([(380, 160), (600, -40)], 140, cap=2)])
        W = 660
    elif ch == "R":
        g = unary_union([S([(h, 0), (h, CAP)], cap=2), S([(h, CAP - h), (300, CAP - h)] + arc(300, 452.5, 220, 172.5, 90, -90) + [(h, 280)], cap=2),
                         S([(300, 300), (560, 0)], cap=2)])
        g = g.intersection(box(0, 0, 620, CAP))
    elif ch == "S":
        g = S(arc(300, 520, 220, 180, 20, 270) + arc(300, 180, 240, 180 - 10, 90, -160), cap=2)
    elif ch == "T":
        g = unary_union([S([(0, CAP - h), (W, CAP - h)], cap=2), S([(300, CAP), (300, 0)], cap=2)])
    elif ch == "U":
        g = S([(h, CAP)] + arc(300, 290, 300 - h, 290 - h, 180, 360) + [(W - h, CAP)], cap=2)
    elif ch == "V":
        g = S([(20, CAP + 40), (300, 0), (580, CAP + 40)], cap=2).intersection(box(0, 0, 600, CAP))
    elif ch == "W":
        g = S([(20, CAP + 40), (200, 0), (390, 520), (580, 0), (760, CAP + 40)], 140, cap=2).intersection(box(0, 0, 780, CAP))
        W = 780
    elif ch == "X":
        g = unary_union([S([(40, 0), (560, CAP)], cap=2), S([(40, CAP), (560, 0)], cap=2)]).intersection(box(0, 0, 600, CAP))
    elif ch == "Y":
        g = unary_union([S([(30, CAP + 40), (300, 330), (570, CAP + 40)], cap=2), S([(300, 340), (300, 0)], cap=2)]).intersection(box(0, 0, 600, CAP))
    elif ch == "Z":
        g = unary_union([S([(50, CAP - h), (550, CAP - h), (60, h), (560, h)], cap=2)]).intersection(box(0, 0, 600, CAP))
    elif ch == "&":
        g = unary_union([ring(260, 520, 170, 160, 120), S([(200, 400), (560, 0)], 140, cap=2),
                         S(arc(280, 200, 220, 200, 160, 330) + [(560, 330)], 140, cap=2)])
    elif ch == "-":
        g = box(60, 240, 360, 380)
        W = 420
    elif ch == ".":
        g = box(60, 0, 220, 160)
        W = 280
    elif ch == "+":
        g = unary_union([box(60, 280, 540, 420), box(230, 110, 370, 590)])
    elif ch == "?":
        g = unary_union([S(arc(300, 480, 210, 180, 170, -60) + [(300, 240)], cap=2), box(225, 0, 375, 140)])
    elif ch == "!":
        g = unary_union([box(90, 230, 240, CAP), box(90, 0, 240, 140)])
        W = 330
    elif ch == "\u2665":  # heart
        g = unary_union([Point(180, 470).buffer(180, 48), Point(420, 470).buffer(180, 48),
                         Polygon([(22, 420), (578, 420), (300, 20)])])
    return g, W


def make_sign_font():
    f = new_font("Tarnika Sign", "Tarnika Sign", "Regular", "TarnikaSign-Regular")
    chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ&-.+?!\u2665"
    for ch in chars:
        g, W = sign_glyph(ch)
        glyph = f.createChar(ord(ch), fontforge.nameFromUnicode(ord(ch)))
        draw_glyph(glyph, translate(g, 30, 0), ydown=False, simplify=0.8)
        glyph.width = W + 60
    path = os.path.join(ASSETS, "TarnikaSign.ttf")
    f.generate(path)
    return path


if __name__ == "__main__":
    for p in (make_corner_font(), make_sign_font()):
        print(p, os.path.getsize(p))
