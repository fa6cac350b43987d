#!/usr/bin/python3
"""Generates the program folder's small pictures:

* the five insert-mode cursors InsertText, InsertPerson, InsertPicture, InsertPersonMulti and
  InsertLine, each as a Windows cursor (.cur, 32 x 32, 32-bit, hotspot stored in the file) and
  as a PNG of the same name (hotspots also listed in cursors.txt);
* empty.jpg, the neutral portrait placeholder of the person style previews;
* the tool-bar and menu icons (icons/*.png, 32 x 32; icons/README.txt names the button of each);
* the program icon (tarnika.png, 256 x 256, and tarnika.ico) and the about box logo (logo.png).

Everything is drawn with PIL at four times the size and reduced, so edges are smooth.
Run on demand only (python3-pil, python3-numpy, librsvg2-bin):  tools/gen_ui_images.py
"""
import io
import math
import os
import random
import struct
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "assets")
sys.path.insert(0, HERE)

K = 4  # supersampling factor
S = 32 * K

INK = (40, 44, 52, 255)
WHITE = (255, 255, 255, 255)
BLUE = (52, 112, 196, 255)
LBLUE = (150, 196, 240, 255)
GREEN = (60, 150, 70, 255)
LGREEN = (150, 205, 120, 255)
RED = (200, 54, 48, 255)
ORANGE = (236, 150, 40, 255)
YELLOW = (246, 206, 80, 255)
BROWN = (120, 80, 50, 255)
GREY = (150, 156, 166, 255)
LGREY = (226, 230, 236, 255)
PAPER = (252, 252, 248, 255)


def canvas(size=S):
    return Image.new("RGBA", (size, size), (0, 0, 0, 0))


def P(v):
    return v * K


def reduce(im, size=32):
    return im.resize((size, size), Image.LANCZOS)


def rr(d, box, r, fill=None, outline=None, width=1):
    d.rounded_rectangle([P(v) for v in box], radius=P(r), fill=fill, outline=outline, width=int(P(width)) if outline else 0)


def line(d, pts, fill, width):
    d.line([(P(x), P(y)) for x, y in pts], fill=fill, width=int(P(width)), joint="curve")
    for x, y in (pts[0], pts[-1]):
        r = P(width) / 2
        d.ellipse((P(x) - r, P(y) - r, P(x) + r, P(y) + r), fill=fill)


def ell(d, box, fill=None, outline=None, width=1):
    d.ellipse([P(v) for v in box], fill=fill, outline=outline, width=int(P(width)) if outline else 0)


def poly(d, pts, fill=None, outline=None):
    d.polygon([(P(x), P(y)) for x, y in pts], fill=fill, outline=outline)


def font(size, bold=True):
    for path in (os.path.join(ASSETS, "TarnikaSign.ttf"),
                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"):
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


# ----------------------------------------------------------------------------- small symbols
def person(d, cx, top, h, fill, outline=INK):
    """Head and shoulders, h high, centred at cx."""
    hr = h * 0.22
    ell(d, (cx - hr, top, cx + hr, top + 2 * hr), fill=fill, outline=outline, width=1)
    sw = h * 0.42
    st = top + 2 * hr + h * 0.06
    d.pieslice([P(cx - sw), P(st), P(cx + sw), P(st + 2 * (top + h - st))], 180, 360, fill=fill, outline=outline,
               width=K)


def page(d, box, fill=PAPER, fold=6):
    x0, y0, x1, y1 = box
    poly(d, [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], fill=fill)
    line(d, [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1), (x0, y0)], INK, 1.4)
    line(d, [(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)], INK, 1.2)


def picture(d, box):
    x0, y0, x1, y1 = box
    rr(d, box, 1.5, fill=LBLUE, outline=INK, width=1.4)
    poly(d, [(x0 + 2, y1 - 2), (x0 + (x1 - x0) * 0.4, y0 + (y1 - y0) * 0.45), (x0 + (x1 - x0) * 0.65, y1 - 2)], fill=GREEN)
    poly(d, [(x0 + (x1 - x0) * 0.45, y1 - 2), (x0 + (x1 - x0) * 0.7, y0 + (y1 - y0) * 0.55), (x1 - 2, y1 - 2)], fill=(40, 120, 60, 255))
    ell(d, (x1 - 8, y0 + 3, x1 - 4, y0 + 7), fill=YELLOW)


def magnifier(d, sign):
    ell(d, (4, 4, 21, 21), fill=(230, 242, 252, 255), outline=INK, width=2.4)
    line(d, [(19, 19), (28, 28)], INK, 4.5)
    if sign:
        line(d, [(8.5, 12.5), (16.5, 12.5)], BLUE, 2.6)
    if sign == "+":
        line(d, [(12.5, 8.5), (12.5, 16.5)], BLUE, 2.6)


def tree(d, cx, base, h, crown=GREEN):
    line(d, [(cx, base), (cx, base - h * 0.45)], BROWN, h * 0.14)
    line(d, [(cx, base - h * 0.35), (cx - h * 0.2, base - h * 0.55)], BROWN, h * 0.07)
    line(d, [(cx, base - h * 0.4), (cx + h * 0.2, base - h * 0.6)], BROWN, h * 0.07)
    for (dx, dy, r, c) in ((-0.2, -0.62, 0.22, crown), (0.2, -0.64, 0.22, (44, 120, 56, 255)),
                           (0, -0.78, 0.26, LGREEN), (0, -0.58, 0.2, crown)):
        ell(d, (cx + dx * h - r * h, base + dy * h - r * h, cx + dx * h + r * h, base + dy * h + r * h), fill=c)


def badge(d, text, colour):
    rr(d, (10, 19, 31, 30), 2, fill=colour)
    f = font(P(10))
    w = d.textlength(text, font=f)
    d.text((P(20.5) - w / 2, P(19.2)), text, font=f, fill=WHITE)


# ----------------------------------------------------------------------------- icons
def icon(name):
    im = canvas()
    d = ImageDraw.Draw(im)
    if name == "nowy":
        page(d, (7, 3, 25, 29))
        line(d, [(24, 20), (24, 30)], GREEN, 3)
        line(d, [(19, 25), (29, 25)], GREEN, 3)
    elif name == "otworz":
        poly(d, [(3, 9), (12, 9), (14, 12), (27, 12), (27, 27), (3, 27)], fill=(214, 170, 70, 255))
        poly(d, [(3, 27), (8, 16), (31, 16), (27, 27)], fill=YELLOW)
        line(d, [(3, 9), (12, 9), (14, 12), (27, 12), (27, 16)], INK, 1.2)
        line(d, [(3, 9), (3, 27), (27, 27), (31, 16), (8, 16), (3, 27)], INK, 1.2)
    elif name == "zapisz":
        rr(d, (4, 4, 28, 28), 2.5, fill=BLUE, outline=INK, width=1.3)
        rr(d, (9, 4, 23, 13), 1, fill=LGREY)
        rr(d, (18, 6, 21, 11), 0.5, fill=BLUE)
        rr(d, (8, 17, 24, 28), 1, fill=PAPER)
        for y in (20.5, 23.5):
            line(d, [(11, y), (21, y)], GREY, 1)
    elif name in ("eksportuj_pdf", "eksportuj_png", "eksportuj_jpeg"):
        page(d, (5, 2, 23, 28))
        if name == "eksportuj_pdf":
            for y in (9, 13, 17):
                line(d, [(9, y), (19, y)], GREY, 1.2)
        else:
            picture(d, (8, 7, 20, 17))
        badge(d, {"eksportuj_pdf": "PDF", "eksportuj_png": "PNG", "eksportuj_jpeg": "JPG"}[name],
              {"eksportuj_pdf": RED, "eksportuj_png": BLUE, "eksportuj_jpeg": ORANGE}[name])
    elif name == "tlo_pulpitu":
        rr(d, (2, 4, 30, 23), 2, fill=INK)
        rr(d, (4, 6, 28, 21), 1, fill=LBLUE)
        tree(d, 16, 21, 14)
        poly(d, [(12, 23), (20, 23), (22, 28), (10, 28)], fill=GREY)
        line(d, [(8, 28.5), (24, 28.5)], INK, 1.5)
    elif name == "pomniejsz":
        magnifier(d, "-")
    elif name == "powieksz":
        magnifier(d, "+")
    elif name == "dostosuj_do_strony":
        rr(d, (7, 7, 25, 25), 1, fill=PAPER, outline=INK, width=1.3)
        for a, b in (((3, 3), (8, 8)), ((29, 3), (24, 8)), ((3, 29), (8, 24)), ((29, 29), (24, 24))):
            line(d, [a, b], BLUE, 2.2)
        for (x, y, dx, dy) in ((3, 3, 1, 1), (29, 3, -1, 1), (3, 29, 1, -1), (29, 29, -1, -1)):
            line(d, [(x, y), (x + 4 * dx, y)], BLUE, 2.2)
            line(d, [(x, y), (x, y + 4 * dy)], BLUE, 2.2)
    elif name == "skala_100":
        magnifier(d, None)
        f = font(P(7))
        w = d.textlength("1:1", font=f)
        d.text((P(12.5) - w / 2, P(8.5)), "1:1", font=f, fill=BLUE)
    elif name == "usun":
        line(d, [(7, 7), (25, 25)], RED, 5)
        line(d, [(25, 7), (7, 25)], RED, 5)
    elif name == "edytuj":
        page(d, (4, 3, 20, 27))
        poly(d, [(12, 26), (13, 21), (26, 8), (30, 12), (17, 25)], fill=ORANGE)
        poly(d, [(12, 26), (13, 21), (17, 25)], fill=(250, 222, 170, 255))
        poly(d, [(26, 8), (30, 12), (28, 14), (24, 10)], fill=RED)
        line(d, [(12, 26), (13, 21), (26, 8), (30, 12), (17, 25), (12, 26)], INK, 1.1)
    elif name == "wstaw_osobe":
        rr(d, (5, 3, 27, 29), 2, fill=(250, 236, 210, 255), outline=BROWN, width=2)
        person(d, 16, 7, 20, LBLUE)
    elif name == "wstaw_wiele_osob":
        person(d, 11, 5, 17, LGREY)
        person(d, 21, 5, 17, LGREY)
        person(d, 16, 10, 20, LBLUE)
    elif name == "wstaw_tekst":
        f = font(P(24))
        d.text((P(6), P(1)), "T", font=f, fill=INK)
        line(d, [(20, 26), (28, 26)], BLUE, 2)
        line(d, [(24, 18), (24, 30)], BLUE, 1.5)
    elif name == "wstaw_obraz":
        picture(d, (3, 6, 29, 26))
    elif name == "wstaw_linie":
        line(d, [(5, 27), (24, 8)], INK, 2.6)
        poly(d, [(28, 4), (18, 8), (24, 14)], fill=INK)
        ell(d, (3, 25, 8, 30), fill=BLUE)
    elif name == "pokaz_ukryj":
        d.chord([P(2), P(8), P(30), P(30)], 180, 360, fill=WHITE, outline=INK, width=int(P(1.6)))
        d.chord([P(2), P(2), P(30), P(24)], 0, 180, fill=WHITE, outline=INK, width=int(P(1.6)))
        ell(d, (10.5, 10.5, 21.5, 21.5), fill=BLUE)
        ell(d, (13.5, 13.5, 18.5, 18.5), fill=INK)
        ell(d, (17, 12.5, 19.5, 15), fill=WHITE)
    elif name == "uklad_strony":
        rr(d, (3, 7, 29, 25), 1, fill=PAPER, outline=INK, width=1.3)
        line(d, [(6, 29), (26, 29)], BLUE, 1.5)
        line(d, [(6, 27.5), (6, 30.5)], BLUE, 1.5)
        line(d, [(26, 27.5), (26, 30.5)], BLUE, 1.5)
        rr(d, (6, 10, 14, 16), 0.5, fill=LBLUE)
        for y in (11, 14, 17, 20):
            line(d, [(17, y), (26, y)], GREY, 1)
    elif name == "motyw_graficzny":
        rr(d, (3, 3, 29, 29), 2, fill=(238, 244, 226, 255), outline=INK, width=1.2)
        tree(d, 16, 28, 24)
    elif name == "elementy_dekoracyjne":
        rr(d, (3, 3, 29, 29), 1, fill=PAPER, outline=GREY, width=1)
        for (sx, sy) in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            ox = 5 if sx > 0 else 27
            oy = 5 if sy > 0 else 27
            line(d, [(ox, oy + 8 * sy), (ox, oy), (ox + 8 * sx, oy)], BROWN, 2)
            ell(d, (ox + 3 * sx - 1.6, oy + 3 * sy - 1.6, ox + 3 * sx + 1.6, oy + 3 * sy + 1.6), fill=ORANGE)
    elif name == "preferencje":
        cx = cy = 16
        for k in range(8):
            a = math.radians(k * 45)
            line(d, [(cx + 8 * math.cos(a), cy + 8 * math.sin(a)), (cx + 13 * math.cos(a), cy + 13 * math.sin(a))],
                 GREY, 5)
        ell(d, (5, 5, 27, 27), fill=GREY)
        ell(d, (11, 11, 21, 21), fill=WHITE)
        ell(d, (5, 5, 27, 27), outline=INK, width=1)
    elif name == "cofnij":
        d.arc([P(6), P(8), P(28), P(28)], 200, 80, fill=BLUE, width=int(P(3.5)))
        poly(d, [(2, 13), (12, 9), (11, 20)], fill=BLUE)
    elif name == "kopiuj":
        page(d, (4, 3, 19, 22), fold=4)
        page(d, (13, 10, 28, 29), fold=4)
    elif name == "wklej":
        rr(d, (5, 5, 25, 29), 2, fill=(196, 150, 96, 255), outline=INK, width=1.2)
        rr(d, (10, 2, 20, 8), 1.5, fill=GREY, outline=INK, width=1)
        page(d, (13, 12, 29, 30), fold=4)
    elif name == "pomoc":
        ell(d, (3, 3, 29, 29), fill=BLUE)
        f = font(P(20))
        w = d.textlength("?", font=f)
        d.text((P(16) - w / 2, P(5)), "?", font=f, fill=WHITE)
    elif name == "zaznacz":
        for x in range(4, 28, 5):
            line(d, [(x, 4), (x + 2.5, 4)], INK, 1.2)
            line(d, [(x, 28), (x + 2.5, 28)], INK, 1.2)
            line(d, [(4, x), (4, x + 2.5)], INK, 1.2)
            line(d, [(28, x), (28, x + 2.5)], INK, 1.2)
    elif name == "znak":
        f = ImageFont.truetype(os.path.join(ASSETS, "TarnikaSign.ttf"), P(26))
        d.text((P(6), P(-1)), "7", font=f, fill=(120, 160, 210, 255))
        line(d, [(3, 28), (29, 28)], INK, 1)
    return reduce(im)


ICONS = {
    # tool bar (left to right)
    "nowy": "SpeedButton5 \"Nowy\" (hidden); menu Plik > Nowy",
    "otworz": "SpeedButton4 \"Otwórz\"; menu Plik > Otwórz...",
    "zapisz": "SpeedButton8 \"Zapisz\"; menu Plik > Zapisz",
    "eksportuj_pdf": "SpeedButton6 \"Eksportuj jako PDF\"; menu Plik > Eksportuj jako > PDF...",
    "pomniejsz": "SpeedButton7 \"Pomniejsz\"; menu Nawigacja > Pomniejsz",
    "powieksz": "SpeedButton3 \"Powiększ\"; menu Nawigacja > Powiększ",
    "dostosuj_do_strony": "SpeedButton9 \"Dostosuj do rozmiaru strony\"; menu Nawigacja",
    "skala_100": "SpeedButton2 \"100%\"",
    "usun": "SpeedButtonUsun \"Usuń zaznaczony element\"; menu Edycja > Usuń",
    "edytuj": "SpeedButtonEdytuj \"Edytuj zaznaczony element\"; menu Edycja > Edytuj",
    "wstaw_osobe": "SpeedButtonWstawSinglePerson \"Wstaw osobę\"; menu Wstaw > Osobę",
    "wstaw_wiele_osob": "SpeedButtonWstawPerson \"Wstaw wiele osób z wybranej grupy (wybierając zdjęcia)\"",
    "wstaw_tekst": "SpeedButton17 \"Wstaw tekst\"; menu Wstaw > Tekst",
    "wstaw_obraz": "SpeedButton16 \"Wstaw obraz\"; menu Wstaw > Obraz",
    "wstaw_linie": "SpeedButton1 \"Wstaw linię, strzałkę\"; menu Wstaw > Linię",
    "pokaz_ukryj": "SpeedButtonWstaw \"Pokaż/Ukryj elementy na widoku\"; menu Pokaż/Ukryj",
    "uklad_strony": "SpeedButtonStrona \"Ustawienia: Układ strony\"; menu Ustawienia > Układ strony...",
    "motyw_graficzny": "SpeedButtonMotyw \"Ustawienia: Motyw graficzny\"; menu Ustawienia > Motyw graficzny...",
    "elementy_dekoracyjne": "SpeedButtonElementyDekoracyjne \"Ustawienia: Elementy dekoracyjne\"",
    "preferencje": "SpeedButton13 \"Preferencje\"; menu Ustawienia > Preferencje...",
    # menu entries
    "eksportuj_png": "menu Plik > Eksportuj jako > PNG... (and PNG [300 dpi])",
    "eksportuj_jpeg": "menu Plik > Eksportuj jako > JPEG... (and JPEG [300 dpi])",
    "tlo_pulpitu": "menu Plik > Ustaw jako tło pulpitu",
    "cofnij": "menu Edycja > Cofnij",
    "kopiuj": "context menu Kopiuj",
    "wklej": "context menu Wklej",
    "pomoc": "menu Pomoc > Pomoc do programu Tarnika",
    "zaznacz": "context menu Zaznacz wszystkie",
    "znak": "menu Wstaw > Znak (obszar przycinania)...",
}


# ----------------------------------------------------------------------------- cursors
CURSORS = {  # name: hotspot
    "InsertText": (8, 8), "InsertPerson": (8, 8), "InsertPicture": (8, 8),
    "InsertPersonMulti": (8, 8), "InsertLine": (8, 8),
}


def cursor_image(name):
    im = canvas()
    d = ImageDraw.Draw(im)
    # a cross hair with its centre on the hotspot: white under black, visible on any page
    for colour, w in ((WHITE, 3.6), (INK, 1.5)):
        line(d, [(8.5, 1), (8.5, 16)], colour, w)
        line(d, [(1, 8.5), (16, 8.5)], colour, w)
    sym = canvas()
    s = ImageDraw.Draw(sym)
    if name == "InsertText":
        f = font(P(16))
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                s.text((P(17 + dx * 0.7), P(12 + dy * 0.7)), "T", font=f, fill=WHITE)
        s.text((P(17), P(12)), "T", font=f, fill=INK)
    elif name == "InsertPerson":
        rr(s, (15, 13, 30, 31), 1.5, fill=WHITE, outline=INK, width=1)
        person(s, 22.5, 15, 14, LBLUE)
    elif name == "InsertPersonMulti":
        rr(s, (12, 13, 31, 31), 1.5, fill=WHITE, outline=INK, width=1)
        person(s, 18, 15, 11, LGREY)
        person(s, 25, 15, 11, LGREY)
        person(s, 21.5, 18, 12, LBLUE)
    elif name == "InsertPicture":
        rr(s, (14, 14, 31, 29), 1, fill=WHITE)
        picture(s, (15, 15, 30, 28))
    elif name == "InsertLine":
        line(s, [(15, 30), (29, 16)], WHITE, 4)
        line(s, [(15, 30), (29, 16)], INK, 2)
        ell(s, (13, 28, 17, 32), fill=BLUE)
    im.alpha_composite(sym)
    return reduce(im)


def write_cur(path, img, hotspot):
    """A Windows cursor file with one 32 x 32 32-bit image (BGRA rows bottom-up plus an AND mask)."""
    w, h = img.size
    px = img.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a))
    row = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        bits = bytearray(row)
        for x in range(w):
            if px[x, y][3] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    data = header + bytes(xor) + bytes(mask)
    out = struct.pack("<HHH", 0, 2, 1)
    out += struct.pack("<BBBBHHII", w, h, 0, 0, hotspot[0], hotspot[1], len(data), 6 + 16)
    with open(path, "wb") as f:
        f.write(out + data)


# ----------------------------------------------------------------------------- photos and logos
def empty_photo():
    w, h = 300, 400
    im = Image.new("RGB", (w * 2, h * 2))
    d = ImageDraw.Draw(im)
    for y in range(h * 2):
        t = y / (h * 2)
        c = tuple(int(a + (b - a) * t) for a, b in zip((214, 218, 224), (176, 182, 192)))
        d.line([(0, y), (w * 2, y)], fill=c)
    sil = (236, 238, 242)
    d.ellipse((w - 120, 150, w + 120, 430), fill=sil)  # head
    d.rectangle((w - 52, 400, w + 52, 500), fill=sil)  # neck
    d.pieslice((w - 290, 470, w + 290, 1110), 180, 360, fill=sil)  # shoulders
    d.rectangle((w - 290, 788, w + 290, h * 2), fill=sil)
    im = im.filter(ImageFilter.GaussianBlur(1.5)).resize((w, h), Image.LANCZOS)
    return im


def tree_png(width, palette=("#4D382A", "#80A72B", "#3C8744", "#185029")):
    from shape_preview import load_shape
    s = load_shape(os.path.join(ASSETS, "Background", "KLAS_dr4.svg_clean"))
    k = width / s["maxx"]
    rnd = random.Random(3)
    parts = []
    for p in s["paths"]:
        dd = []
        for j, seg in enumerate(p["segs"]):
            if j == 0:
                dd.append("M %.2f %.2f" % (seg[1][0] * k, seg[1][1] * k))
            if seg[0] == "L":
                dd.append("L %.2f %.2f" % (seg[2][0] * k, seg[2][1] * k))
            else:
                dd.append("C " + " ".join("%.2f %.2f" % (q[0] * k, q[1] * k) for q in seg[2:]))
        colour = palette[0] if p["cls"] == 0 else palette[rnd.randint(1, 3)]
        parts.append('<path fill="%s" d="%s"/>' % (colour, " ".join(dd)))
    hgt = int(s["maxy"] * k) + 2
    svg = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (width, hgt, "".join(parts))
    png = subprocess.run(["rsvg-convert", "-f", "png"], input=svg.encode(), stdout=subprocess.PIPE, check=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


def app_icon():
    size = 1024
    im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.rounded_rectangle((40, 40, size - 40, size - 40), radius=190, fill=(246, 236, 208, 255),
                        outline=(120, 80, 50, 255), width=28)
    t = tree_png(820)
    im.alpha_composite(t, ((size - t.width) // 2, size - 110 - t.height))
    d.line((150, size - 110, size - 150, size - 110), fill=(120, 80, 50, 255), width=18)
    return im.resize((256, 256), Image.LANCZOS)


def logo():
    w, h = 520, 170
    im = Image.new("RGBA", (w * 2, h * 2), (0, 0, 0, 0))
    t = tree_png(300)
    im.alpha_composite(t, (20, h * 2 - 20 - t.height))
    d = ImageDraw.Draw(im)
    f = ImageFont.truetype(os.path.join(ASSETS, "TarnikaSign.ttf"), 150)
    d.text((350, 60), "TARNIKA", font=f, fill=(77, 56, 42, 255))
    f2 = ImageFont.truetype(os.path.join(ASSETS, "TarnikaSign.ttf"), 44)
    d.text((356, 230), "DRZEWO GENEALOGICZNE", font=f2, fill=(60, 135, 68, 255))
    return im.resize((w, h), Image.LANCZOS)


def main():
    os.makedirs(os.path.join(ASSETS, "icons"), exist_ok=True)
    lines = ["Tool-bar and menu icons, 32 x 32 PNG, drawn by tools/gen_ui_images.py.", ""]
    for name, where in ICONS.items():
        icon(name).save(os.path.join(ASSETS, "icons", name + ".png"))
        lines.append("%-22s %s" % (name + ".png", where))
    with open(os.path.join(ASSETS, "icons", "README.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    hot = ["Insert-mode cursors: file, hotspot x, hotspot y (pixels from the top left of the 32 x 32 image).",
           "The .cur files carry the same hotspot; the .png files are for loaders that read PNG.", ""]
    for name, hs in CURSORS.items():
        img = cursor_image(name)
        img.save(os.path.join(ASSETS, name + ".png"))
        write_cur(os.path.join(ASSETS, name + ".cur"), img, hs)
        hot.append("%s %d %d" % (name, hs[0], hs[1]))
    with open(os.path.join(ASSETS, "cursors.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(hot) + "\n")
    empty_photo().save(os.path.join(ASSETS, "empty.jpg"), "JPEG", quality=90)
    ic = app_icon()
    ic.save(os.path.join(ASSETS, "tarnika.png"))
    ic.save(os.path.join(ASSETS, "tarnika.ico"), sizes=[(16, 16), (32, 32), (48, 48), (64, 64), (128, 128), (256, 256)])
    logo().save(os.path.join(ASSETS, "logo.png"))
    print("done")


if __name__ == "__main__":
    main()
