#!/usr/bin/python3
"""Generates the picture themes of the program folder: assets/Background/OBRAZ_*.jpg, full-page
pictures in the proportions of an A-series page (landscape), each with its reduced copy
"<name>.preview" (a JPEG 300 pixels wide) that small previews use.

The pictures are painted procedurally: layered gradients and fractal noise for sky, hills and
paper, and one of the program's own vector trees (tools/gen_trees.py) rendered through
rsvg-convert in the picture's own colours. Run on demand only (python3-numpy, python3-pil,
librsvg2-bin):  tools/gen_pictures.py [--out assets/Background]
"""
import argparse
import io
import os
import random
import subprocess
import sys

import numpy as np
from PIL import Image, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from shape_preview import load_shape  # noqa: E402

W, H = 2400, 1697
BG = os.path.join(HERE, "..", "assets", "Background")


def fractal(w, h, seed, octaves=6, base=4, persistence=0.55):
    rng = np.random.default_rng(seed)
    out = np.zeros((h, w), np.float32)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        n = base * 2 ** o
        small = rng.random((max(2, int(n * h / w)) + 1, n + 1)).astype(np.float32)
        im = Image.fromarray((small * 255).astype(np.uint8)).resize((w, h), Image.BICUBIC)
        out += amp * (np.asarray(im, np.float32) / 255.0)
        total += amp
        amp *= persistence
    return out / total


def lerp(a, b, t):
    a = np.asarray(a, np.float32)
    b = np.asarray(b, np.float32)
    t = np.asarray(t, np.float32)[..., None]
    return a + (b - a) * t


def vgrad(c0, c1, h=H, w=W, power=1.0):
    t = (np.linspace(0, 1, h, dtype=np.float32) ** power)[:, None] * np.ones((1, w), np.float32)
    return lerp(c0, c1, t)


def ridge(seed, y0, amp, freq, w=W):
    rng = np.random.default_rng(seed)
    x = np.linspace(0, 1, w)
    y = np.full(w, float(y0))
    for k in range(1, 6):
        y += amp / k * np.sin(2 * np.pi * (freq * k * x + rng.random()))
    return y


def fill_below(img, ys, colour, soft=2.0, noise=None, shade=None):
    yy = np.arange(H, dtype=np.float32)[:, None]
    m = np.clip((yy - ys[None, :]) / soft + 0.5, 0, 1)
    col = np.broadcast_to(np.asarray(colour, np.float32), img.shape).copy()
    if shade is not None:
        col = col * shade[..., None]
    if noise is not None:
        col = col * (0.92 + 0.16 * noise[..., None])
    return img * (1 - m[..., None]) + col * m[..., None]


def tree_layer(shape_name, trunk, leaves, width, seed=3, leaf_alpha=1.0, leaves_on=True):
    """Renders a vector tree of the catalog in the given colours; returns an RGBA image."""
    s = load_shape(os.path.join(BG, shape_name + ".svg_clean"))
    rng = random.Random(seed)
    sx = width / s["maxx"]
    hgt = int(s["maxy"] * sx) + 2
    parts = []

    def P(p):
        return "%.2f %.2f" % (p[0] * sx, p[1] * sx)

    for i, p in enumerate(s["paths"]):
        leaf = p["cls"] != 0 or (s["var"] and i > s["thr"])
        if leaf and not leaves_on:
            continue
        d = []
        for j, seg in enumerate(p["segs"]):
            if j == 0:
                d.append("M " + P(seg[1]))
            d.append(("L " + P(seg[2])) if seg[0] == "L" else ("C " + P(seg[2]) + " " + P(seg[3]) + " " + P(seg[4])))
        colour = trunk if not leaf else rng.choice(leaves)
        parts.append('<path fill="%s" fill-opacity="%.2f" d="%s"/>' % (colour, leaf_alpha if leaf else 1.0, " ".join(d)))
    svg = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (width, hgt, "".join(parts))
    png = subprocess.run(["rsvg-convert", "-f", "png"], input=svg.encode(), stdout=subprocess.PIPE, check=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


def paste(img_arr, layer, x, y, blur=0.0):
    base = Image.fromarray(np.clip(img_arr, 0, 255).astype(np.uint8)).convert("RGBA")
    if blur:
        layer = layer.filter(ImageFilter.GaussianBlur(blur))
    base.alpha_composite(layer, (int(x), int(y)))
    return np.asarray(base.convert("RGB"), np.float32)


def finish(arr, seed, grain=0.05, vignette=0.25, soften=0.8):
    n = fractal(W, H, seed + 99, octaves=7, base=64, persistence=0.6)
    arr = arr * (1 - grain + 2 * grain * n[..., None])
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    r = np.sqrt(((xx - W / 2) / (W / 2)) ** 2 + ((yy - H / 2) / (H / 2)) ** 2)
    arr = arr * (1 - vignette * np.clip(r - 0.55, 0, 1)[..., None] ** 1.5)
    im = Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8))
    if soften:
        im = im.filter(ImageFilter.GaussianBlur(soften))
    return im


def parchment():
    n1 = fractal(W, H, 11, base=3)
    n2 = fractal(W, H, 12, octaves=7, base=24)
    base = lerp((238, 222, 186), (214, 187, 140), np.clip(n1 * 1.4 - 0.3, 0, 1))
    base = base * (0.94 + 0.1 * n2[..., None])
    # a few darker stains
    st = fractal(W, H, 13, base=6)
    base = base * (1 - 0.12 * np.clip(st * 3 - 1.9, 0, 1)[..., None])
    tree = tree_layer("KLAS_dr7", "#5A3B22", ["#6B5A2A", "#7A6A33", "#4F4A22"], 1500, leaf_alpha=0.85)
    arr = paste(base, tree, (W - tree.width) / 2, H - tree.height - 90, blur=0.6)
    return finish(arr, 1, grain=0.04, vignette=0.55, soften=0.6)


def meadow():
    sky = vgrad((150, 190, 228), (244, 236, 214), power=0.8)
    cl = fractal(W, H, 21, base=3)
    sky = lerp(sky, (255, 255, 255), np.clip(cl * 2.2 - 1.15, 0, 0.7))
    arr = sky
    n = fractal(W, H, 22, octaves=6, base=16)
    arr = fill_below(arr, ridge(1, 1010, 60, 1.3), (150, 170, 175), soft=3, noise=n)
    arr = fill_below(arr, ridge(2, 1120, 45, 1.7), (122, 158, 110), soft=3, noise=n)
    shade = np.clip(vgrad(1.05, 0.8)[..., 0], 0, 2)
    arr = fill_below(arr, ridge(3, 1260, 30, 0.9), (110, 160, 70), soft=3, noise=n, shade=shade)
    tree = tree_layer("KLAS_dr4", "#4A3322", ["#5E9A34", "#3F7F33", "#2E5E26", "#86B640"], 1450, seed=5)
    arr = paste(arr, tree, (W - tree.width) / 2 + 60, H - tree.height - 120, blur=0.5)
    return finish(arr, 2, grain=0.05, vignette=0.3)


def sunset():
    sky = vgrad((72, 60, 120), (250, 170, 90), power=1.1)
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    glow = np.exp(-(((xx - W * 0.68) / 520) ** 2 + ((yy - 1080) / 330) ** 2))
    sky = lerp(sky, (255, 226, 150), glow * 0.9)
    sun = np.clip(1 - np.sqrt((xx - W * 0.68) ** 2 + (yy - 1050) ** 2) / 110, 0, 1) ** 0.3
    sky = lerp(sky, (255, 245, 210), sun)
    n = fractal(W, H, 31, octaves=6, base=16)
    arr = fill_below(sky, ridge(4, 1150, 45, 1.2), (120, 70, 90), soft=3, noise=n)
    arr = fill_below(arr, ridge(5, 1280, 35, 1.6), (80, 45, 65), soft=3, noise=n)
    arr = fill_below(arr, ridge(6, 1420, 25, 0.8), (45, 28, 40), soft=3, noise=n)
    tree = tree_layer("KORZ_dr2", "#2B1A22", ["#3A2230", "#2F1C28", "#46283A"], 1150, seed=7, leaves_on=True)
    # the roots vanish into the ground
    arr = paste(arr, tree.crop((0, 0, tree.width, int(tree.height * 0.82))), W * 0.18, H - int(tree.height * 0.82) - 200)
    return finish(arr, 3, grain=0.04, vignette=0.35)


def winter():
    sky = vgrad((176, 196, 222), (236, 240, 246), power=0.9)
    n = fractal(W, H, 41, octaves=6, base=16)
    arr = fill_below(sky, ridge(7, 1050, 50, 1.1), (200, 210, 226), soft=3, noise=n)
    arr = fill_below(arr, ridge(8, 1200, 35, 1.5), (226, 232, 242), soft=3, noise=n)
    arr = fill_below(arr, ridge(9, 1380, 20, 0.7), (246, 248, 252), soft=3, noise=n * 0.3)
    tree = tree_layer("KLAS_dr0", "#3E3434", ["#FFFFFF", "#F2F5FA", "#E4EAF3"], 1400, seed=9, leaf_alpha=0.9)
    arr = paste(arr, tree, (W - tree.width) / 2, H - tree.height - 230, blur=0.4)
    # falling snow
    rng = np.random.default_rng(5)
    im = Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8)).convert("RGBA")
    flakes = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    from PIL import ImageDraw
    d = ImageDraw.Draw(flakes)
    for _ in range(1400):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(1.5, 4.5)
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 255, int(rng.uniform(90, 220))))
    im.alpha_composite(flakes.filter(ImageFilter.GaussianBlur(0.8)))
    return finish(np.asarray(im.convert("RGB"), np.float32), 4, grain=0.03, vignette=0.2)


def autumn():
    sky = vgrad((232, 214, 180), (246, 232, 204), power=1.0)
    n = fractal(W, H, 51, octaves=6, base=16)
    arr = fill_below(sky, ridge(10, 1100, 50, 1.2), (205, 170, 120), soft=3, noise=n)
    arr = fill_below(arr, ridge(11, 1300, 30, 0.9), (170, 120, 70), soft=3, noise=n)
    tree = tree_layer("PODST_dr38", "#4A3020", ["#C8641E", "#E0A030", "#A8401E", "#D88A2A"], 1500, seed=11)
    arr = paste(arr, tree, (W - tree.width) / 2, H - tree.height - 60, blur=0.5)
    return finish(arr, 5, grain=0.05, vignette=0.35)


PICTURES = {"OBRAZ_pergamin": parchment, "OBRAZ_laka": meadow, "OBRAZ_zachod": sunset,
            "OBRAZ_zima": winter, "OBRAZ_jesien": autumn}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=BG)
    ap.add_argument("--only", nargs="*")
    a = ap.parse_args()
    for name, fn in PICTURES.items():
        if a.only and name not in a.only:
            continue
        im = fn()
        path = os.path.join(a.out, name + ".jpg")
        im.save(path, "JPEG", quality=86, optimize=True, progressive=False)
        small = im.resize((300, int(round(300 * H / W))), Image.LANCZOS)
        small.save(os.path.join(a.out, name + ".preview"), "JPEG", quality=88)
        print(name, os.path.getsize(path), "bytes")


if __name__ == "__main__":
    main()
