#!/usr/bin/python3
"""Generates the background textures of the program folder: assets/Texture/Texture1.jpg to
Texture23.jpg (1024 x 1024, JPEG quality 85).

Every texture is built from periodic noise (white noise shaped in the frequency domain), so each
one tiles without a seam; fibres and specks are drawn with wrap-around for the same reason.
Run on demand only (python3-numpy, python3-pil):  tools/gen_textures.py [--out assets/Texture]
"""
import argparse
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

N = 1024
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Texture")


def pnoise(seed, beta=2.0, low=1.0, aniso=(1.0, 1.0)):
    """Periodic noise with a 1/f^beta spectrum, normalised to 0..1."""
    rng = np.random.default_rng(seed)
    white = rng.standard_normal((N, N))
    fy = np.fft.fftfreq(N)[:, None] * N * aniso[1]
    fx = np.fft.fftfreq(N)[None, :] * N * aniso[0]
    f = np.sqrt(fx * fx + fy * fy)
    f[0, 0] = 1.0
    amp = 1.0 / np.maximum(f, low) ** (beta / 2)
    amp[0, 0] = 0.0
    out = np.real(np.fft.ifft2(np.fft.fft2(white) * amp))
    out -= out.min()
    return out / out.max()


def mix(c0, c1, t):
    c0 = np.asarray(c0, np.float32)
    c1 = np.asarray(c1, np.float32)
    return c0 + (c1 - c0) * np.clip(t, 0, 1)[..., None]


def to_img(a):
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8))


def fibres(img, seed, count, colour, alpha, length=(20, 80), width=1):
    """Short wavy fibres drawn with wrap-around so the texture stays seamless."""
    rng = np.random.default_rng(seed)
    layer = Image.new("RGBA", (N, N), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        x, y = rng.uniform(0, N, 2)
        ang = rng.uniform(0, np.pi)
        ln = rng.uniform(*length)
        pts = []
        for k in range(8):
            t = k / 7 * ln
            ang += rng.normal(0, 0.15)
            pts.append((x + np.cos(ang) * t, y + np.sin(ang) * t))
        a = int(rng.uniform(0.4, 1.0) * alpha)
        for ox in (-N, 0, N):
            for oy in (-N, 0, N):
                d.line([(px + ox, py + oy) for px, py in pts], fill=tuple(colour) + (a,), width=width)
    base = img.convert("RGBA")
    base.alpha_composite(layer.filter(ImageFilter.GaussianBlur(0.6)))
    return base.convert("RGB")


def specks(img, seed, count, colour, alpha, size=(0.6, 2.0)):
    rng = np.random.default_rng(seed)
    layer = Image.new("RGBA", (N, N), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        x, y = rng.uniform(0, N, 2)
        r = rng.uniform(*size)
        a = int(rng.uniform(0.3, 1.0) * alpha)
        for ox in (-N, 0, N):
            for oy in (-N, 0, N):
                d.ellipse((x + ox - r, y + oy - r, x + ox + r, y + oy + r), fill=tuple(colour) + (a,))
    base = img.convert("RGBA")
    base.alpha_composite(layer)
    return base.convert("RGB")


def paper(c0, c1, seed, blotch=0.5, grain=0.06):
    b = pnoise(seed, 3.6)
    g = pnoise(seed + 1, 0.6)
    a = mix(c0, c1, (b - 0.5) * 2 * blotch + 0.5)
    return to_img(a * (1 - grain / 2 + grain * g[..., None]))


def weave(c0, c1, seed, period=6, depth=0.18, slub=0.35):
    yy, xx = np.mgrid[0:N, 0:N].astype(np.float32)
    warp = 0.5 + 0.5 * np.sin(2 * np.pi * xx / period)
    weft = 0.5 + 0.5 * np.sin(2 * np.pi * yy / period)
    check = (np.floor(xx / period) + np.floor(yy / period)) % 2
    thread = np.where(check > 0, warp, weft)
    sx = pnoise(seed, 2.0, aniso=(0.05, 1.0))  # slubs run along the threads
    sy = pnoise(seed + 1, 2.0, aniso=(1.0, 0.05))
    tone = pnoise(seed + 2, 3.0)
    t = 0.5 + (tone - 0.5) * 0.8 + (sx + sy - 1) * slub
    a = mix(c0, c1, t) * (1 - depth + depth * thread[..., None])
    return to_img(a)


def wood(c0, c1, seed, rings=18, warp=0.7, streak=0.35):
    yy, xx = np.mgrid[0:N, 0:N].astype(np.float32)
    n = pnoise(seed, 4.5)
    fine = pnoise(seed + 1, 1.0, aniso=(1.0, 0.01))  # long grain streaks along x
    v = np.sin(2 * np.pi * (yy / N * rings + warp * (n - 0.5) + 0.35 * np.sin(2 * np.pi * xx / N)))
    t = 0.5 + 0.3 * np.sign(v) * np.abs(v) ** 0.6 + (fine - 0.5) * streak * 2
    return to_img(mix(c0, c1, t))


def marble(c0, c1, seed, veins=3, turb=2.2, sharp=3.0):
    yy, xx = np.mgrid[0:N, 0:N].astype(np.float32)
    n = pnoise(seed, 2.6)
    v = np.abs(np.sin(2 * np.pi * ((xx + yy) / N * veins / 2 + turb * (n - 0.5))))
    t = 1 - (1 - v) ** sharp * 0.9
    cloud = pnoise(seed + 3, 3.0)
    a = mix(c1, c0, t * 0.85 + cloud * 0.15)
    return to_img(a)


def wash(c0, c1, seed):
    b = pnoise(seed, 3.4)
    m = pnoise(seed + 1, 2.2)
    edges = np.abs(np.gradient(np.round(b * 6) / 6)[0]) * 40  # pooled pigment at wash edges
    t = b * 0.8 + m * 0.2
    a = mix(c0, c1, t) * (1 - np.clip(edges, 0, 0.12)[..., None])
    img = to_img(a)
    return img.filter(ImageFilter.GaussianBlur(1.2))


def stone(c0, c1, seed):
    b = pnoise(seed, 2.2)
    g = pnoise(seed + 1, 0.8)
    a = mix(c0, c1, b * 0.8 + g * 0.2)
    return to_img(a)


def leather(c0, c1, seed):
    # cell-like creases: distance to the nearest of scattered points, with wrap-around
    rng = np.random.default_rng(seed)
    pts = rng.uniform(0, N, (900, 2))
    yy, xx = np.mgrid[0:N, 0:N].astype(np.float32)
    small = 256
    ys, xs = np.mgrid[0:small, 0:small].astype(np.float32) * (N / small)
    d1 = np.full((small, small), 1e9, np.float32)
    d2 = np.full((small, small), 1e9, np.float32)
    for px, py in pts:
        dx = np.abs(xs - px)
        dx = np.minimum(dx, N - dx)
        dy = np.abs(ys - py)
        dy = np.minimum(dy, N - dy)
        d = np.sqrt(dx * dx + dy * dy)
        d2 = np.where(d < d1, d1, np.minimum(d2, d))
        d1 = np.minimum(d1, d)
    crease = np.clip((d2 - d1) / 8.0, 0, 1)
    crease = np.asarray(Image.fromarray((crease * 255).astype(np.uint8)).resize((N, N), Image.BICUBIC), np.float32) / 255
    tone = pnoise(seed + 2, 3.0)
    a = mix(c0, c1, tone) * (0.78 + 0.22 * crease[..., None])
    return to_img(a)


def cork(seed):
    b = pnoise(seed, 1.2)
    c = pnoise(seed + 1, 2.5)
    t = np.clip((b - 0.35) * 2.2, 0, 1)
    a = mix((120, 78, 40), (214, 170, 118), t * 0.8 + c * 0.2)
    img = to_img(a)
    return specks(img, seed, 2500, (70, 42, 20), 150, (0.8, 2.4))


TEXTURES = [
    lambda: paper((250, 249, 244), (236, 233, 224), 1, blotch=0.4, grain=0.05),            # white paper
    lambda: paper((247, 238, 214), (230, 214, 180), 2, blotch=0.6),                          # cream paper
    lambda: paper((242, 226, 188), (214, 180, 128), 3, blotch=0.55, grain=0.06),             # parchment
    lambda: paper((232, 206, 158), (184, 140, 90), 4, blotch=0.6, grain=0.07),               # old parchment
    lambda: fibres(paper((196, 160, 112), (170, 130, 86), 5, blotch=0.6, grain=0.1), 5, 2200, (120, 86, 50), 110),  # kraft
    lambda: weave((236, 228, 210), (214, 202, 178), 6, period=5),                           # linen
    lambda: weave((222, 210, 186), (188, 170, 140), 7, period=8, depth=0.25),               # canvas
    lambda: wood((226, 190, 140), (184, 134, 84), 8),                                       # light wood
    lambda: wood((118, 72, 40), (72, 40, 22), 9, rings=14),                                  # dark wood
    lambda: wood((200, 150, 100), (150, 98, 56), 10, rings=26, warp=3.0),                   # oak
    lambda: marble((250, 250, 248), (150, 150, 156), 11),                                    # light granite
    lambda: marble((210, 226, 214), (70, 110, 90), 12, veins=3),                             # green granite
    lambda: wash((250, 252, 255), (140, 180, 222), 13),                                       # blue wash
    lambda: wash((252, 255, 248), (150, 196, 140), 14),                                       # green wash
    lambda: wash((255, 250, 250), (232, 168, 176), 15),                                       # rose wash
    lambda: specks(paper((226, 226, 220), (200, 200, 194), 16, grain=0.08), 16, 4000, (90, 90, 90), 130),  # recycled
    lambda: fibres(paper((248, 244, 232), (232, 224, 204), 17), 17, 1600, (190, 170, 130), 90, (30, 120)),  # handmade
    lambda: stone((236, 222, 196), (206, 186, 150), 18),                                     # sandstone
    lambda: stone((120, 126, 132), (78, 84, 92), 19),                                        # slate
    lambda: leather((150, 96, 56), (104, 62, 34), 20),                                       # leather
    lambda: weave((92, 122, 170), (52, 76, 120), 21, period=4, depth=0.3),                  # blue fabric
    lambda: cork(22),                                                                        # cork
    lambda: wash((255, 255, 255), (196, 214, 236), 23),                                       # sky paper
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=OUT)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    for i, fn in enumerate(TEXTURES, 1):
        img = fn()
        path = os.path.join(a.out, "Texture%d.jpg" % i)
        img.save(path, "JPEG", quality=85, optimize=True)
        print(path, os.path.getsize(path))


if __name__ == "__main__":
    main()
