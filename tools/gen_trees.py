#!/usr/bin/python3
"""Generates the vector tree themes of the program folder (assets/Background/*.svg_clean).

Run on demand only (needs python3-numpy, python3-scipy, python3-shapely):
    tools/gen_trees.py [--out assets/Background] [--only NAME ...]
Preview with tools/shape_preview.py.
"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from treegen import build_tree, ellipse, heart  # noqa: E402


def union_of(*fs):
    return lambda p: any(f(p) for f in fs)


def minus(f, g):
    return lambda p: f(p) and not g(p)


STYLES = {}


def style(name):
    def deco(fn):
        STYLES[name] = fn
        return fn
    return deco


@style("KLAS_dr4")
def klas_dr4():
    # the default theme: a broad classic crown over a flared trunk
    crown = union_of(ellipse(500, 300, 440, 250), ellipse(290, 380, 240, 170), ellipse(710, 380, 240, 170))
    return build_tree("KLAS_dr4", 4, crown, (40, 40, 960, 560), n_attr=2400, trunk_top=540, kill=12,
                      base_radius=40, leaf_len=(26, 36), leaf_density=3.4, leaf_radius_max=3.5, tip_cluster=5)


@style("KLAS_dr0")
def klas_dr0():
    # colour variants: trunk and 19 twigs keep the trunk colour, every leaf gets a random colour
    crown = union_of(ellipse(500, 330, 400, 270), ellipse(330, 420, 200, 150), ellipse(670, 420, 200, 150))
    return build_tree("KLAS_dr0", 10, crown, (60, 50, 940, 580), n_attr=2080, trunk_top=560, kill=12,
                      base_radius=38, leaf_kind="heart", leaf_len=(20, 28), leaf_w=0.5, leaf_density=4.4,
                      leaf_radius_max=3.0, tip_cluster=5, twig_split=2.2, extra_trunk=19)


@style("KLAS_dr7")
def klas_dr7():
    # a wide, low crown of long narrow leaves
    crown = union_of(ellipse(500, 310, 470, 200), ellipse(250, 400, 220, 140), ellipse(750, 400, 220, 140),
                     ellipse(500, 230, 300, 180))
    return build_tree("KLAS_dr7", 77, crown, (20, 40, 980, 560), n_attr=2240, trunk_top=560, kill=13,
                      base_radius=46, leaf_kind="almond", leaf_len=(30, 44), leaf_w=0.2, leaf_density=2.4,
                      leaf_radius_max=3.2, tip_cluster=5, flare=0.6, curl=0.3)


@style("KORZ_dr0")
def korz_dr0():
    # a tree with its roots shown: trunk, roots and 87 twigs in the trunk colour, leaves vary
    crown = union_of(ellipse(500, 240, 420, 210), ellipse(320, 300, 220, 140), ellipse(680, 300, 220, 140))
    roots = {"inside": ellipse(500, 600, 430, 190), "box": (70, 600, 930, 790), "count": 260,
             "influence": 110}
    return build_tree("KORZ_dr0", 21, crown, (60, 20, 940, 450), n_attr=1760, ground=600, trunk_top=440,
                      kill=12, base_radius=36, leaf_len=(20, 28), leaf_density=4.0, leaf_radius_max=3.0,
                      tip_cluster=5, roots=roots, twig_split=1.9, extra_trunk=87, root_stubs=0, flare=0.3)


@style("KORZ_dr2")
def korz_dr2():
    # roots again, a taller crown of round leaves
    crown = union_of(ellipse(500, 250, 360, 230), ellipse(330, 330, 200, 140), ellipse(670, 330, 200, 140))
    roots = {"inside": ellipse(500, 620, 380, 170), "box": (120, 620, 880, 790), "count": 220,
             "influence": 110}
    return build_tree("KORZ_dr2", 22, crown, (100, 20, 900, 470), n_attr=1600, ground=620, trunk_top=470,
                      kill=12, base_radius=34, leaf_kind="round", leaf_len=(20, 26), leaf_w=0.5,
                      leaf_density=3.2, leaf_radius_max=3.0, tip_cluster=5, roots=roots, root_stubs=0,
                      flare=0.3)


@style("PODST_dr4")
def podst_dr4():
    # basic tree, colour variants: one trunk outline, the rest leaves of random colours
    crown = ellipse(500, 330, 430, 280)
    return build_tree("PODST_dr4", 44, crown, (70, 50, 930, 610), n_attr=1760, trunk_top=580, kill=14,
                      base_radius=36, leaf_kind="round", leaf_len=(20, 28), leaf_w=0.48, leaf_density=4.0,
                      leaf_radius_max=3.0, tip_cluster=5)


@style("PODST_dr38")
def podst_dr38():
    # basic tree on a mound: the trunk and the mound keep the trunk colour
    crown = union_of(ellipse(500, 300, 420, 240), ellipse(500, 200, 260, 160))
    return build_tree("PODST_dr38", 38, crown, (80, 40, 920, 540), n_attr=1760, trunk_top=560, kill=13,
                      base_radius=34, leaf_len=(26, 34), leaf_density=3.2, leaf_radius_max=3.0,
                      tip_cluster=5, mound=(500, 820, 55), root_stubs=2)


@style("PODST_dr15")
def podst_dr15():
    # a heart-shaped crown of heart leaves
    crown = heart(500, 330, 300)
    return build_tree("PODST_dr15", 15, crown, (150, 20, 850, 650), n_attr=1600, trunk_top=600, kill=12,
                      base_radius=32, leaf_kind="heart", leaf_len=(24, 32), leaf_w=0.5, leaf_density=3.2,
                      leaf_radius_max=3.0, tip_cluster=5)


@style("PODST_dr28")
def podst_dr28():
    # colour variants, a tall crown that suits portrait pages
    crown = union_of(ellipse(500, 330, 300, 320), ellipse(500, 200, 220, 190))
    return build_tree("PODST_dr28", 28, crown, (190, 0, 810, 650), n_attr=1700, trunk_top=640, kill=12,
                      base_radius=34, leaf_len=(24, 34), leaf_density=3.0, leaf_radius_max=3.0,
                      tip_cluster=5)


@style("PODST_dr47")
def podst_dr47():
    # colour variants on a mound: the trunk and the mound keep the trunk colour
    crown = union_of(ellipse(500, 320, 460, 230), ellipse(280, 380, 220, 150), ellipse(720, 380, 220, 150))
    return build_tree("PODST_dr47", 47, crown, (30, 80, 970, 560), n_attr=1800, trunk_top=570, kill=13,
                      base_radius=38, leaf_kind="round", leaf_len=(22, 30), leaf_w=0.5, leaf_density=2.6,
                      leaf_radius_max=3.0, tip_cluster=5, mound=(500, 900, 60), root_stubs=2)


@style("GALE_dr1")
def gale_dr1():
    # a bare tree: the branches carry the photos, small buds in the three leaf colours
    crown = union_of(ellipse(500, 300, 470, 260), ellipse(500, 180, 300, 170))
    return build_tree("GALE_dr1", 101, crown, (20, 20, 980, 560), n_attr=1100, trunk_top=520, kill=16,
                      influence=120, base_radius=44, leaf_kind="round", leaf_len=(8, 11), leaf_w=0.55,
                      leaf_density=0.8, leaf_radius_max=2.2, tip_cluster=2, flare=0.6, curl=0.0,
                      jitter=0.35, step=10.0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets", "Background"))
    ap.add_argument("--only", nargs="*")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    for name, fn in STYLES.items():
        if a.only and name not in a.only:
            continue
        writer, leaves = fn()
        path = os.path.join(a.out, name + ".svg_clean")
        w, h = writer.write(path, name)
        print("%s: %d outlines (%d leaves), %.0f x %.0f, %d bytes" % (
            name, len(writer.items), leaves, w, h, os.path.getsize(path)))


if __name__ == "__main__":
    main()
