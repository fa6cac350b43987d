#!/usr/bin/python3
"""Writes the program folder's empty template "pl_empty.stnk": the project every new, unnamed
project starts from (A4 landscape, the default theme "KLAS_dr4", the default corners, no items).

The file is the project file format: UTF-16LE with a byte-order mark, CRLF line ends, one
"Section_Key=value" line per value, sections GF_Project (page, caption lines, default line style,
the ten person-group styles), GF_Background and GF_Corners, keys in the project writer's order.
Run on demand only:  tools/gen_template.py [--out assets/pl_empty.stnk]
"""
import argparse
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

# Person groups 0..9: FramePerson, FrameBorderIn, FrameBorderOut, FrameColor, SignatureFrameFill,
# SignatureFrameBorder, SignatureFrameType, SignatureFrameFontColor (colours 0x00BBGGRR).
WOMAN = (2, 0x4040, 0x6262, 0xCCCC, 0x9D9D, 0x404080, 1, 0xFFFFFF)
MAN = (2, 0x313164, 0x42, 0x6D6DB6, 0x4E4E9A, 0x40, 1, 0xFFFFFF)
GROUPS = [
    WOMAN,                                                            # Kobieta
    MAN,                                                              # Mężczyzna
    (2, 0x747474, 0x8A8A, 0xEFDFFF, 0xECD9FD, 0x404080, 2, 0),        # Dziewczynka
    (2, 0x888888, 0x275050, 0xFFF4EA, 0xFF9B40, 0x40, 2, 0),          # Chłopiec
    (8, 0x888888, 0x275050, 0xFFF4EA, 0xFF9B40, 0x40, 2, 0),          # Osoba główna
    WOMAN, MAN, WOMAN, MAN,                                           # Mama, Tata, Babcia, Dziadek
    (1, 0x3F7C7C, 0x3A7474, 0xB7DBDB, 0x8BC5C5, 0x3A7676, 3, 0x4848),  # Nieokreślona
]


def lines():
    out = []

    def put(section, key, value):
        if isinstance(value, bool):
            value = "1" if value else "0"
        out.append("%s_%s=%s" % (section, key, value))

    p = "GF_Project"
    put(p, "Width", "29.7")
    put(p, "Height", "21")
    put(p, "NextID", 1)
    put(p, "Line1Type", 1)
    put(p, "Line2Type", 8)
    put(p, "Line3Type", 7)
    put(p, "Default_LineColor", 128)
    put(p, "Default_LineStyle", 0)
    put(p, "Default_LineWidth", "1#5")
    put(p, "Default_LineTransparancy", 100)
    put(p, "Default_LineBrushFrom", 128)
    put(p, "Default_LineBrushTo", 0xFFFFFF)
    put(p, "Default_LineBrushStyle", 1)
    put(p, "Default_LineBegin", 1)
    put(p, "Default_LineEnd", 0)
    for i, (frame, border_in, border_out, colour, fill, sborder, stype, fcolour) in enumerate(GROUPS):
        put(p, "FramePerson_%d" % i, frame)
        put(p, "FrameBorderOut_%d" % i, border_out)
        put(p, "FrameBorderIn_%d" % i, border_in)
        put(p, "FrameColor_%d" % i, colour)
        put(p, "SFrameType_%d" % i, stype)
        put(p, "SFrameFill_%d" % i, fill)
        put(p, "SFrameAlign_%d" % i, 1)
        put(p, "SFrameBorder_%d" % i, sborder)
        put(p, "SFrameFontColor_%d" % i, fcolour)
        put(p, "SFrameFontName_%d" % i, "Tahoma")
        put(p, "SFrameFontSize_%d" % i, 12)
        put(p, "SFrameTransparent_%d" % i, 80)

    b = "GF_Background"
    rng = random.Random(2026)
    put(b, "ColorFrom", 0xFFFFFF)
    put(b, "ColorTo", 0x8080)
    put(b, "GradientType", 9)
    put(b, "Type", 1)
    put(b, "Texture", 0)
    put(b, "TextureCustomFile", "")
    put(b, "Snow", 1)
    put(b, "SnowColor", 0xFFFFFF)
    put(b, "Theme", "KLAS_dr4")
    put(b, "ThemeProportional", True)
    put(b, "ThemeColorRoot", 0x2A384D)
    put(b, "ThemeShow", True)
    put(b, "ThemeColorLeafRandomVector", ",".join(str(rng.randint(1, 3)) for _ in range(100)))
    put(b, "ThemeColorLeafGroup_1", 0x2BA780)
    put(b, "ThemeColorLeafGroup_2", 0x44873C)
    put(b, "ThemeColorLeafGroup_3", 0x295018)
    put(b, "ThemeMarginBottom", "0")
    put(b, "ThemeMarginLeft", "1")
    put(b, "ThemeMarginRight", "1")
    put(b, "ThemeMarginTop", "5")

    c = "GF_Corners"
    put(c, "CornersFont", "TarnikaFont")
    put(c, "Char", "D")
    put(c, "Type", 1)
    put(c, "Color", 24158)
    put(c, "Width", "4")
    put(c, "Height", "4")
    put(c, "MarginLeft", "1")
    put(c, "MarginRight", "1")
    put(c, "MarginTop", "0")
    put(c, "MarginBottom", "0")
    put(c, "TopLeftVisible", True)
    put(c, "TopRightVisible", True)
    put(c, "BottomLeftVisible", True)
    put(c, "BottomRightVisible", True)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(HERE, "..", "assets", "pl_empty.stnk"))
    a = ap.parse_args()
    text = "".join(l + "\r\n" for l in lines())
    with open(a.out, "wb") as f:
        f.write(b"\xff\xfe" + text.encode("utf-16-le"))
    print(a.out, len(lines()), "lines")


if __name__ == "__main__":
    main()
