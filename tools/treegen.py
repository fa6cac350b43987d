#!/usr/bin/python3
"""Procedural tree shapes for the theme catalog.

Grows a branch skeleton by space colonisation inside a crown envelope, thickens it with the
pipe model, merges every branch into one trunk silhouette and scatters leaf outlines over the
thin twigs. The result is written as a "*.svg_clean" shape source: one <path> element per line,
class "filK" (0 trunk, 1..3 leaf colours), path data made only of absolute M, L, C and z with
blank-separated numbers, which is the small SVG subset the theme catalog reads.

Run on demand only:  tools/treegen.py [--out assets/Background] [--only NAME]
"""
import argparse
import math
import os
import random
import sys

import numpy as np
from scipy.spatial import cKDTree
from shapely.geometry import MultiPolygon, Point, Polygon
from shapely.ops import unary_union

# Default palette of a new project (trunk, leaves 1..3) as RGB, for the <style> block only.
PALETTE = ["#4D382A", "#80A72B", "#3C8744", "#185029"]


# ----------------------------------------------------------------------------- skeleton
class Skeleton:
    def __init__(self):
        self.pos = []      # node positions
        self.parent = []   # parent index, -1 for the root
        self.radius = []

    def add(self, p, parent):
        self.pos.append(np.asarray(p, float))
        self.parent.append(parent)
        self.radius.append(0.0)
        return len(self.pos) - 1


def grow_trunk(sk, base, top, rng, step, wobble):
    """A slightly wavy trunk from base up to top; returns the last node."""
    base = np.asarray(base, float)
    top = np.asarray(top, float)
    n = max(2, int(np.linalg.norm(top - base) / step))
    idx = sk.add(base, -1)
    phase = rng.uniform(0, 6.28)
    for i in range(1, n + 1):
        t = i / n
        p = base + (top - base) * t
        p[0] += wobble * math.sin(phase + t * 5.0) * math.sin(t * math.pi)
        idx = sk.add(p, idx)
    return idx


def colonise(sk, attractors, start_nodes, rng, step=8.0, influence=70.0, kill=14.0,
             up_bias=0.0, max_iter=400, gravity=(0.0, 0.0), jitter=0.15):
    """Space colonisation: nodes grow toward the attractors that see them as nearest."""
    attr = np.asarray(attractors, float)
    alive = np.ones(len(attr), bool)
    growable = list(start_nodes)
    for _ in range(max_iter):
        if not alive.any():
            break
        nodes = np.array([sk.pos[i] for i in growable])
        tree = cKDTree(nodes)
        a = attr[alive]
        dist, nearest = tree.query(a, distance_upper_bound=influence)
        ok = np.isfinite(dist)
        if not ok.any():
            break
        grow = {}
        for ai, ni in zip(np.nonzero(ok)[0], nearest[ok]):
            d = a[ai] - nodes[ni]
            ln = np.linalg.norm(d)
            if ln > 1e-6:
                grow.setdefault(ni, np.zeros(2))
                grow[ni] += d / ln
        new_nodes = []
        for ni, v in grow.items():
            v = v / (np.linalg.norm(v) + 1e-9)
            v = v + np.array(gravity) + np.array([rng.uniform(-jitter, jitter), rng.uniform(-jitter, jitter) - up_bias])
            v = v / (np.linalg.norm(v) + 1e-9)
            src = growable[ni]
            p = sk.pos[src] + v * step
            # attractors pulling from both sides make a node grow back and forth: no duplicates
            if tree.query(p)[0] < step * 0.45:
                continue
            new_nodes.append(sk.add(p, src))
        if not new_nodes:
            break
        growable.extend(new_nodes)
        # remove reached attractors
        t2 = cKDTree(np.array([sk.pos[i] for i in new_nodes]))
        d2, _ = t2.query(attr, distance_upper_bound=kill)
        alive &= ~np.isfinite(d2)
    return growable


def pipe_radii(sk, tip_radius, exponent, base_radius=None, flare=0.0, flare_len=22.0, taper=0.9, ground=None, height_slope=0.45):
    n = len(sk.pos)
    children = [[] for _ in range(n)]
    for i, p in enumerate(sk.parent):
        if p >= 0:
            children[p].append(i)
    r = np.zeros(n)
    # nodes were added after their parents, so walk backwards
    for i in range(n - 1, -1, -1):
        if not children[i]:
            r[i] = tip_radius
        else:
            r[i] = sum(r[c] ** exponent for c in children[i]) ** (1.0 / exponent)
    if base_radius is not None:
        # rescale everything above the twig size so the trunk gets the wanted width
        k = base_radius / r[0]
        r = np.maximum(r * k, tip_radius)
    # the thickest child continues its parent: taper it gradually instead of in one jump
    for i in range(1, n):
        p = sk.parent[i]
        if p >= 0 and children[p]:
            main = max(children[p], key=lambda c: r[c])
            if main == i:
                r[i] = max(r[i], min(r[p] * taper, r[p]))
    # tips must end thin: cap each radius by the distance (in nodes) to its farthest tip
    height = np.zeros(n)
    for i in range(n - 1, 0, -1):
        p = sk.parent[i]
        if p >= 0:
            height[p] = max(height[p], height[i] + 1)
    r = np.minimum(r, tip_radius + height_slope * height)
    for i in range(1, n):
        p = sk.parent[i]
        if p >= 0:
            r[i] = min(r[i], r[p])
    if flare > 0:
        base = sk.pos[0]
        for i in range(n):
            d = np.linalg.norm(sk.pos[i] - base)
            if d < flare_len * 3:
                r[i] *= 1.0 + flare * math.exp(-d / flare_len)
    sk.radius = list(r)
    sk.children = children
    return r


def skeleton_polygons(sk, min_radius=0.0, skip=None):
    polys = []
    for i, p in enumerate(sk.parent):
        if p < 0:
            continue
        if skip is not None and skip(i):
            continue
        r0, r1 = max(sk.radius[p], min_radius), max(sk.radius[i], min_radius)
        res = 3 if max(r0, r1) < 3 else 8
        a = Point(sk.pos[p]).buffer(r0, res)
        b = Point(sk.pos[i]).buffer(r1, res)
        polys.append(a.union(b).convex_hull)
    return polys


# ----------------------------------------------------------------------------- outlines
def fmt(v):
    s = "%.1f" % v
    if s == "-0.0":
        s = "0.0"
    if s.endswith(".0"):
        s = s[:-2]
    return s


def ring_to_path(coords, smooth=True):
    """Closed ring -> subset path data (absolute M, L/C, z). Smooth corners get cubic handles."""
    pts = [np.asarray(c, float) for c in coords]
    if len(pts) > 1 and np.allclose(pts[0], pts[-1]):
        pts = pts[:-1]
    if smooth:
        # no long chords: a smoothed long chord would swing wide of the outline
        dense = []
        for i in range(len(pts)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            k = int(np.linalg.norm(b - a) / 4.0)
            for j in range(k + 1):
                dense.append(a + (b - a) * (j / (k + 1)))
        pts = dense
    n = len(pts)
    if n < 3:
        return None
    out = ["M" + fmt(pts[0][0]) + " " + fmt(pts[0][1])]
    if not smooth:
        for p in pts[1:]:
            out.append("L " + fmt(p[0]) + " " + fmt(p[1]))
        out.append("z")
        return " ".join(out)
    tang = []
    for i in range(n):
        a, b, c = pts[i - 1], pts[i], pts[(i + 1) % n]
        u, v = b - a, c - b
        lu, lv = np.linalg.norm(u), np.linalg.norm(v)
        if lu < 1e-9 or lv < 1e-9:
            tang.append(None)
            continue
        cosang = float(np.dot(u, v) / (lu * lv))
        if cosang < 0.35:  # a real corner: keep it sharp
            tang.append(None)
        else:
            t = u / lu + v / lv
            tang.append(t / (np.linalg.norm(t) + 1e-12))
    for i in range(n):
        p, q = pts[i], pts[(i + 1) % n]
        L = np.linalg.norm(q - p)
        ti, tq = tang[i], tang[(i + 1) % n]
        u = (q - p) / (L + 1e-12)
        straight = all(t is None or abs(t[0] * u[1] - t[1] * u[0]) < 0.035 for t in (ti, tq))
        if (ti is None and tq is None) or L < 1.2 or straight:
            out.append("L " + fmt(q[0]) + " " + fmt(q[1]))
            continue
        c1 = p + (ti * L / 3 if ti is not None else 0)
        c2 = q - (tq * L / 3 if tq is not None else 0)
        out.append("C " + " ".join(fmt(v) for v in (c1[0], c1[1], c2[0], c2[1], q[0], q[1])))
    out.append("z")
    return " ".join(out)


def smooth_ring(coords, spacing=4.0, passes=2):
    """Densify a closed ring and relax it with a small binomial filter; sharp corners stay put."""
    pts = [np.asarray(c, float) for c in coords]
    if np.allclose(pts[0], pts[-1]):
        pts = pts[:-1]
    dense = []
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        k = int(np.linalg.norm(b - a) / spacing)
        for j in range(k + 1):
            dense.append(a + (b - a) * (j / (k + 1)))
    P = np.array(dense)
    n = len(P)
    fixed = np.zeros(n, bool)
    for i in range(n):
        u, v = P[i] - P[i - 1], P[(i + 1) % n] - P[i]
        lu, lv = np.linalg.norm(u), np.linalg.norm(v)
        if lu > 1e-9 and lv > 1e-9 and np.dot(u, v) / (lu * lv) < 0.0:
            fixed[i] = True
    for _ in range(passes):
        Q = (np.roll(P, 2, 0) + 4 * np.roll(P, 1, 0) + 6 * P + 4 * np.roll(P, -1, 0) + np.roll(P, -2, 0)) / 16
        P = np.where(fixed[:, None], P, Q)
    ring = Polygon(P)
    if not ring.is_valid:
        ring = ring.buffer(0)
        ring = max(geom_polygons(ring), key=lambda g: g.area)
    return list(ring.simplify(0.45, preserve_topology=True).exterior.coords)


def geom_polygons(g):
    if g.is_empty:
        return []
    if isinstance(g, Polygon):
        return [g]
    if isinstance(g, MultiPolygon):
        return list(g.geoms)
    return [x for x in getattr(g, "geoms", []) if isinstance(x, Polygon)]


def leaf_path(base, direction, length, width, kind="almond", curl=0.0):
    """One leaf as a closed outline of cubic curves, base -> tip -> base."""
    d = np.asarray(direction, float)
    d = d / (np.linalg.norm(d) + 1e-12)
    nrm = np.array([-d[1], d[0]])
    b = np.asarray(base, float)
    tip = b + d * length + nrm * curl * length
    if kind == "almond":
        c1 = b + d * length * 0.20 + nrm * width * 0.95
        c2 = b + d * length * 0.75 + nrm * width * 0.70
        c3 = b + d * length * 0.75 - nrm * width * 0.70
        c4 = b + d * length * 0.20 - nrm * width * 0.95
        segs = [(c1, c2, tip), (c3, c4, b)]
    elif kind == "heart":  # drawn tip away from the twig
        m = b + d * length * 0.18
        c1 = b + d * length * 0.05 + nrm * width * 0.2
        segs = [
            (b + nrm * width * 0.9 - d * length * 0.05, b + d * length * 0.55 + nrm * width * 1.15, tip),
            (b + d * length * 0.55 - nrm * width * 1.15, b - nrm * width * 0.9 - d * length * 0.05, m),
            (m, c1, b),
        ]
        del c1
    elif kind == "round":
        r = length / 2
        c = b + d * r
        k = 0.5523 * r
        p1, p2, p3 = c + nrm * r * width / length * 2, c + d * r, c - nrm * r * width / length * 2
        segs = [
            (b + nrm * k * width / length * 2, p1 - d * k, p1),
            (p1 + d * k, p2 + nrm * k * width / length * 2, p2),
            (p2 - nrm * k * width / length * 2, p3 + d * k, p3),
            (p3 - d * k, b - nrm * k * width / length * 2, b),
        ]
    else:  # "oak"-ish: three lobes per side
        segs = []
        pts = []
        for j, (t, w) in enumerate([(0.2, 0.55), (0.45, 0.8), (0.7, 0.6)]):
            pts.append((b + d * length * t + nrm * width * w, b + d * length * (t + 0.12) + nrm * width * w * 0.35))
        cur = b
        for lobe, notch in pts:
            segs.append((cur + nrm * width * 0.3, lobe + d * length * -0.08, lobe))
            segs.append((lobe + d * length * 0.08, notch + nrm * width * 0.1, notch))
            cur = notch
        segs.append((cur + d * length * 0.1, tip - d * length * 0.1 + nrm * width * 0.2, tip))
        back = []
        for lobe, notch in reversed(pts):
            lobe2 = lobe - 2 * nrm * np.dot(lobe - b, nrm)
            notch2 = notch - 2 * nrm * np.dot(notch - b, nrm)
            back.append((lobe2, notch2))
        cur = tip
        for lobe, notch in back:
            segs.append((cur - nrm * width * 0.1, notch - d * length * -0.02, notch))
            segs.append((notch - nrm * width * 0.1, lobe + d * length * 0.08, lobe))
            cur = lobe
        segs.append((cur - d * length * 0.08, b - nrm * width * 0.3, b))
    out = ["M" + fmt(b[0]) + " " + fmt(b[1])]
    for c1, c2, e in segs:
        out.append("C " + " ".join(fmt(v) for v in (c1[0], c1[1], c2[0], c2[1], e[0], e[1])))
    out.append("z")
    return " ".join(out), tip


# ----------------------------------------------------------------------------- envelopes
def sample_in(rng, inside, box, count):
    x0, y0, x1, y1 = box
    pts = []
    tries = 0
    while len(pts) < count and tries < count * 200:
        tries += 1
        p = (rng.uniform(x0, x1), rng.uniform(y0, y1))
        if inside(p):
            pts.append(p)
    return pts


def ellipse(cx, cy, rx, ry):
    return lambda p: ((p[0] - cx) / rx) ** 2 + ((p[1] - cy) / ry) ** 2 <= 1.0


def heart(cx, cy, s):
    def f(p):
        x = (p[0] - cx) / s
        y = -(p[1] - cy) / s
        return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0
    return f


# ----------------------------------------------------------------------------- shape writer
class ShapeWriter:
    def __init__(self):
        self.items = []   # (class, path data)

    def add(self, cls, d):
        if d:
            self.items.append((cls, d))

    def bounds(self):
        xs, ys = [], []
        for _, d in self.items:
            toks = d.replace("M", " ").replace("C", " ").replace("L", " ").replace("z", " ").split()
            v = [float(t) for t in toks]
            xs += v[0::2]
            ys += v[1::2]
        return min(xs), min(ys), max(xs), max(ys)

    def write(self, path, title):
        x0, y0, x1, y1 = self.bounds()

        def shift(d):
            out = []
            toks = d.split()
            i = 0
            # path data tokens: command letters alone or glued to the first number ("M12.3")
            nums = []
            for t in toks:
                if t[0] in "MCLz":
                    out.append(t[0])
                    if len(t) > 1:
                        out.append(t[1:])
                else:
                    out.append(t)
            res = []
            k = 0
            for t in out:
                if t in ("M", "C", "L", "z"):
                    res.append(t)
                    k = 0
                else:
                    v = float(t) - (x0 if k % 2 == 0 else y0)
                    res.append(fmt(v))
                    k += 1
            s = " ".join(res)
            return s.replace("M ", "M", 1)

        w, h = x1 - x0, y1 - y0
        lines = [
            '<?xml version="1.0" encoding="UTF-8"?>',
            '<!-- %s: generated by tools/treegen.py -->' % title,
            '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">' % (fmt(w), fmt(h), fmt(w), fmt(h)),
            '<defs><style type="text/css"><![CDATA[',
        ]
        for k, c in enumerate(PALETTE):
            lines.append('.fil%d {fill:%s;fill-rule:evenodd}' % (k, c))
        lines.append(']]></style></defs>')
        for cls, d in self.items:
            lines.append('<path class="fil%d" d="%s"/>' % (cls, shift(d)))
        lines.append('</svg>')
        with open(path, "w", newline="\r\n", encoding="ascii") as f:
            f.write("\n".join(lines) + "\n")
        return w, h


# ----------------------------------------------------------------------------- tree recipe
def build_tree(name, seed, crown, crown_box, n_attr=900, W=1000.0, ground=800.0, trunk_top=430.0,
               base_radius=34.0, tip_radius=0.9, exponent=2.3, step=9.0, influence=80.0, kill=16.0,
               flare=0.45, leaf_kind="almond", leaf_len=(15, 23), leaf_w=0.38, leaf_density=0.55,
               leaf_radius_max=2.4, tip_cluster=4, roots=None, extra_trunk=0, twig_split=None, root_stubs=3, mound=None,
               leaf_classes=None, curl=0.15, jitter=0.15, gravity=(0.0, 0.0)):
    rng = random.Random(seed)
    np.random.seed(seed)
    sk = Skeleton()
    top = grow_trunk(sk, (W / 2, ground), (W / 2 + rng.uniform(-15, 15), trunk_top), rng, step, 10.0)
    attractors = sample_in(rng, crown, crown_box, n_attr)
    colonise(sk, attractors, list(range(len(sk.pos))), rng, step=step, influence=influence, kill=kill,
             gravity=gravity, jitter=jitter)
    pipe_radii(sk, tip_radius, exponent, base_radius=base_radius, flare=flare)
    writer = ShapeWriter()

    trunk_nodes = set(range(len(sk.pos)))
    separate = []
    if twig_split is not None:
        # thin subtrees become outlines of their own (trunk coloured), drawn after the trunk
        roots_of_twigs = [i for i in range(1, len(sk.pos))
                          if sk.radius[i] < twig_split <= sk.radius[sk.parent[i]]]
        rng.shuffle(roots_of_twigs)
        for r in roots_of_twigs:
            stack = [r]
            sub = []
            while stack:
                k = stack.pop()
                sub.append(k)
                stack.extend(sk.children[k])
            separate.append((r, sub))
    twig_limit = extra_trunk if extra_trunk else 0
    chosen = separate[:twig_limit] if twig_split is not None else []
    chosen_nodes = set()
    for r, sub in chosen:
        chosen_nodes.update(sub)

    polys = skeleton_polygons(sk, skip=lambda i: i in chosen_nodes)
    root_polys = []
    if roots is not None:
        rsk = Skeleton()
        rb = rsk.add((W / 2, ground - 25), -1)
        ra = sample_in(rng, roots["inside"], roots["box"], roots.get("count", 400))
        colonise(rsk, ra, [rb], rng, step=step, influence=roots.get("influence", 90), kill=kill,
                 jitter=0.25)
        pipe_radii(rsk, tip_radius * 1.1, exponent, base_radius=base_radius * 1.05)
        root_polys = skeleton_polygons(rsk)
    # root stubs spreading along the ground, then everything below the ground cut away
    stubs = []
    for side in (-1, 1):
        for k in range(root_stubs):
            ln = rng.uniform(1.0, 1.9) * base_radius * 2.0
            ang = rng.uniform(0.05, 0.35)
            a = np.array([W / 2 + side * base_radius * 0.2, ground - base_radius * 0.55])
            b = np.array([W / 2 + side * ln * math.cos(ang), ground - ln * math.sin(ang) * 0.3])
            ra = Point(a).buffer(base_radius * rng.uniform(0.55, 0.75), 12)
            rb = Point(b).buffer(rng.uniform(1.5, 3.0), 6)
            stubs.append(ra.union(rb).convex_hull)
    body = unary_union(polys + root_polys + stubs).buffer(2.5, 6).buffer(-2.5, 6)
    if roots is None:
        body = body.intersection(Polygon([(-5000, -5000), (5000, -5000), (5000, ground), (-5000, ground)]))
    parts = sorted(geom_polygons(body), key=lambda g: -g.area)
    main = parts[0]
    main = Polygon(main.exterior).simplify(0.2, preserve_topology=True)
    writer.add(0, ring_to_path(smooth_ring(main.exterior.coords)))
    for r, sub in chosen:
        g = unary_union(skeleton_polygons(sk, skip=lambda i, s=set(sub), rr=r: i not in s and i != rr))
        for p in geom_polygons(g)[:1]:
            p = Polygon(p.exterior).simplify(0.2, preserve_topology=True)
            writer.add(0, ring_to_path(smooth_ring(p.exterior.coords)))

    if mound is not None:
        mx, mw, mh = mound
        pts = []
        for k in range(0, 61):
            t = k / 60.0
            x = mx - mw / 2 + mw * t
            y = ground - mh * math.sin(math.pi * t) ** 0.8 * (1 + 0.06 * math.sin(t * 23 + seed))
            pts.append((x, y))
        pts.append((mx + mw / 2, ground))
        writer.add(0, ring_to_path(pts))

    # leaves
    cx = (crown_box[0] + crown_box[2]) / 2
    cy = (crown_box[1] + crown_box[3]) / 2
    sx = (crown_box[2] - crown_box[0]) / 2
    sy = (crown_box[3] - crown_box[1]) / 2
    leaves = []
    seen = set()
    for i in range(1, len(sk.pos)):
        r = sk.radius[i]
        if r > leaf_radius_max:
            continue
        p = sk.pos[i]
        par = sk.pos[sk.parent[i]]
        d = p - par
        nd = np.linalg.norm(d)
        if nd < 1e-6:
            continue
        d = d / nd
        count = 0
        if not sk.children[i]:
            count = tip_cluster
        else:
            count = int(leaf_density) + (rng.random() < leaf_density - int(leaf_density))
        for k in range(count):
            if not sk.children[i] and k == 0:
                ang = rng.uniform(-0.2, 0.2)
            else:
                side = 1 if (k % 2 == 0) else -1
                ang = side * rng.uniform(0.5, 1.2)
            ca, sa = math.cos(ang), math.sin(ang)
            dd = np.array([d[0] * ca - d[1] * sa, d[0] * sa + d[1] * ca])
            # let leaves droop a little
            dd = dd + np.array([0, 0.25])
            ln = rng.uniform(*leaf_len)
            along = 1.0 if (not sk.children[i] and k == 0) else rng.random()
            base = par + (p - par) * along + np.array([rng.uniform(-1.5, 1.5), rng.uniform(-1.5, 1.5)])
            key = (int(base[0] // 4), int(base[1] // 4), int((math.atan2(dd[1], dd[0]) + 4) // 0.5))
            if key in seen:
                continue
            seen.add(key)
            path, tip = leaf_path(base, dd, ln, ln * leaf_w, leaf_kind, curl=rng.uniform(-curl, curl))
            # class: outer and upper leaves light, inner and lower dark
            rr = math.hypot((p[0] - cx) / sx, (p[1] - cy) / sy)
            up = (cy - p[1]) / sy
            score = 0.55 * rr + 0.35 * up + rng.uniform(-0.45, 0.45)
            cls = 1 if score > 0.55 else (2 if score > 0.05 else 3)
            if leaf_classes:
                cls = leaf_classes(p, rng)
            leaves.append((cls, path))
    # dark leaves first, light on top
    leaves.sort(key=lambda t: -t[0])
    for cls, path in leaves:
        writer.add(cls, path)
    return writer, len(leaves)
