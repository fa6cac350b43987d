#!/usr/bin/python3
"""Reads a "*.svg_clean" shape source the way the theme catalog does and renders a PNG preview.

The reader follows the catalog's rules (one <path class ...> element per line, fill classes,
" str" marks, colour-variant names, M/m L/l H/h V/v C/c z tokens, sub-paths); the drawing follows
the theme drawing (fill groups with even-odd fill, sub-paths joined to the outline before them,
random leaf classes after the variant threshold, leaf colours taken from a random order).
So a preview shows what the program will show. Needs rsvg-convert (librsvg2-bin).

    tools/shape_preview.py SHAPE.svg_clean OUT.png [--width 1400] [--page 29.7x21]
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

VARIANTS = {"KLAS_dr0": 19, "KORZ_dr0": 87,
            "PODST_dr4": 0, "PODST_dr15": 0, "PODST_dr28": 0, "PODST_dr50": 0, "PODST_dr60": 0,
            "PODST_dr38": 1, "PODST_dr47": 1}
ROOT = (0x4D, 0x38, 0x2A)
LEAVES = [(0x80, 0xA7, 0x2B), (0x3C, 0x87, 0x44), (0x18, 0x50, 0x29)]


def num(t):
    for cand in (t.strip(), t.strip().replace(",", "."), t.strip().replace(".", ",")):
        try:
            return float(cand)
        except ValueError:
            pass
    return 0.0


def tokenize(data):
    for c in "cClLmMzvVhH":
        data = data.replace(c, " " + c + " ")
    toks = []
    cur = ""
    i = 0
    while i < len(data):
        ch = data[i]
        if ch == '"':
            j = data.find('"', i + 1)
            j = len(data) if j < 0 else j
            if cur.strip():
                toks.append(cur.strip())
            cur = ""
            q = data[i + 1:j]
            if q.strip():
                toks.append(q.strip())
            i = j + 1
            continue
        if ch in " ,/>\r\n":
            if cur.strip():
                toks.append(cur.strip())
            cur = ""
        else:
            cur += ch
        i += 1
    if cur.strip():
        toks.append(cur.strip())
    return toks


def load_shape(path):
    name = os.path.splitext(os.path.basename(path))[0]
    has_var = name in VARIANTS
    threshold = VARIANTS.get(name, 0)
    paths = []
    S = -1
    maxx = maxy = 0.0
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    for line in lines:
        if "<path class" not in line:
            continue
        cls, stroke = 3, False
        for k in range(4):
            if 'class="fil%d' % k in line:
                cls = k
                stroke = has_var or " str" in line
                if stroke:
                    S = k
                break
        pos = line.find('d="M')
        if pos < 0:
            continue
        toks = tokenize(line[pos + 4:])
        cx, cy = num(toks[0]), num(toks[1])
        mx, my = cx, cy
        rec = {"cls": cls, "stroke": stroke, "segs": [], "sub": False}
        cmd = ""
        i = 2
        tail = len(toks) - 1  # the element's tail token
        while i < tail:
            t = toks[i]
            if t in list("cClLmMzvVhH"):
                cmd = t
                i += 1
                if cmd != "z":
                    continue
            if cmd == "":
                break
            need = {"c": 6, "C": 6, "l": 2, "L": 2, "m": 2, "M": 2, "h": 1, "H": 1, "v": 1, "V": 1, "z": 0}[cmd]
            if i + need > tail:
                raise ValueError("path data ends inside a command in " + path)
            v = [num(x) for x in toks[i:i + need]]
            i += need
            rel = cmd.islower() and cmd != "z"
            ox, oy = (cx, cy) if rel else (0.0, 0.0)
            seg = None
            if cmd in "cC":
                seg = ("C", (cx, cy), (ox + v[0], oy + v[1]), (ox + v[2], oy + v[3]), (ox + v[4], oy + v[5]))
            elif cmd in "lL":
                seg = ("L", (cx, cy), (ox + v[0], oy + v[1]))
            elif cmd == "h":
                seg = ("L", (cx, cy), (cx + v[0], cy))
            elif cmd == "H":
                seg = ("L", (cx, cy), (v[0], cy))
            elif cmd == "v":
                seg = ("L", (cx, cy), (cx, cy + v[0]))
            elif cmd == "V":
                seg = ("L", (cx, cy), (cx, v[0]))
            elif cmd in "mM":
                mx, my = cx, cy
                cx, cy = ox + v[0], oy + v[1]
                rec["sub"] = True
            elif cmd == "z":
                rec["maxx"], rec["maxy"] = mx, my
                paths.append(rec)
                maxx, maxy = max(maxx, mx), max(maxy, my)
                rec = {"cls": rec["cls"], "stroke": rec["stroke"], "segs": [], "sub": False}
                cmd = ""
            if seg:
                rec["segs"].append(seg)
                mx, my = max(mx, seg[1][0]), max(my, seg[1][1])
                cx, cy = seg[-1]
    if S not in (0, -1):
        for p in paths:
            if p["cls"] == 0:
                p["cls"] = S
    for p in paths:
        if p["stroke"]:
            p["cls"] = 0
    return {"name": name, "paths": paths, "maxx": maxx, "maxy": maxy, "var": has_var, "thr": threshold}


def render(shape, out_png, width, page=(29.7, 21.0), margins=(1, 1, 5, 0), seed=1, background=None):
    pw, ph = page[0] / 2.54 * 72, page[1] / 2.54 * 72
    L, R, T, B = margins
    mw, mh = (L + R) / 2.54 * 72, (T + B) / 2.54 * 72
    fx = L / (L + R) if L + R else 0.5
    fy = T / (T + B) if T + B else 0.5
    sx = (pw - mw) / shape["maxx"]
    sy = (ph - mh) / shape["maxy"]
    if sx > sy:
        sx = sy
    ox = (pw - shape["maxx"] * sx) * fx
    oy = (ph - shape["maxy"] * sy) * fy
    rng = random.Random(seed)
    order = [rng.randint(1, 3) for _ in range(100)]
    idx = [0]

    def colour(cls):
        if cls == 0:
            c = ROOT
        else:
            c = LEAVES[order[idx[0]] - 1]
            idx[0] = (idx[0] + 1) % 100
        return "#%02X%02X%02X" % c

    def P(p):
        return "%.2f %.2f" % (p[0] * sx + ox, p[1] * sy + oy)

    groups = []
    cur = None
    for i, p in enumerate(shape["paths"]):
        variant = shape["var"] and i > shape["thr"]
        if variant:
            p["cls"] = rng.randint(1, 3)
        if not p["sub"] or variant:
            if cur and cur["d"]:
                groups.append(cur)
            cur = {"cls": p["cls"], "d": []}
        for j, s in enumerate(p["segs"]):
            if j == 0:
                cur["d"].append("M " + P(s[1]))
            if s[0] == "L":
                cur["d"].append("L " + P(s[2]))
            else:
                cur["d"].append("C " + P(s[2]) + " " + P(s[3]) + " " + P(s[4]))
    if cur and cur["d"]:
        groups.append(cur)
    body = []
    if background:
        body.append('<rect width="%.2f" height="%.2f" fill="%s"/>' % (pw, ph, background))
    else:
        body.append('<defs><radialGradient id="g" cx="50%%" cy="50%%" r="100%%"><stop offset="0" stop-color="#FFFFFF"/>'
                    '<stop offset="1" stop-color="#808000"/></radialGradient></defs>'
                    '<rect width="%.2f" height="%.2f" fill="url(#g)"/>' % (pw, ph))
    for g in groups:
        body.append('<path fill-rule="evenodd" fill="%s" d="%s"/>' % (colour(g["cls"]), " ".join(g["d"])))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%.2f" height="%.2f" viewBox="0 0 %.2f %.2f">%s</svg>'
           % (pw, ph, pw, ph, "".join(body)))
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
        tmp = f.name
    subprocess.run(["rsvg-convert", "-w", str(width), "-o", out_png, tmp], check=True)
    os.unlink(tmp)
    return len(groups)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("shape")
    ap.add_argument("out")
    ap.add_argument("--width", type=int, default=1400)
    ap.add_argument("--page", default="29.7x21")
    ap.add_argument("--bg", default=None)
    a = ap.parse_args()
    page = tuple(float(v) for v in a.page.split("x"))
    s = load_shape(a.shape)
    n = render(s, a.out, a.width, page, background=a.bg)
    print("%s: %d outlines, %d fill groups, extent %.1f x %.1f, classes %s" % (
        s["name"], len(s["paths"]), n, s["maxx"], s["maxy"],
        sorted(set(p["cls"] for p in s["paths"]))))


if __name__ == "__main__":
    main()
