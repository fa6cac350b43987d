#!/usr/bin/python3
"""Reduces the raw screenshots for the help file: page-sized shots (main_*, export_*) become JPEG at
most 1100 pixels wide, menus and dialogs 256-colour PNG. Old pictures in the target are replaced.
    shrink.py <raw folder> <target folder>
"""
import glob
import os
import sys

from PIL import Image

raw, target = sys.argv[1], sys.argv[2]
for old in glob.glob(os.path.join(target, "*.png")) + glob.glob(os.path.join(target, "*.jpg")):
    os.remove(old)
for path in sorted(glob.glob(os.path.join(raw, "*.png"))):
    name = os.path.basename(path)[:-4]
    im = Image.open(path).convert("RGB")
    if name.startswith(("main_", "export_")):
        if im.width > 1100:
            im = im.resize((1100, round(im.height * 1100 / im.width)), Image.LANCZOS)
        out = os.path.join(target, name + ".jpg")
        im.save(out, "JPEG", quality=86, optimize=True)
    else:
        out = os.path.join(target, name + ".png")
        im.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(out, optimize=True)
    print(out, os.path.getsize(out))
