#!/usr/bin/env python3
"""Writes the GEDCOM fixtures of this folder: one small family in several encodings and line ends,
and a file with a broken record among good ones. Run it from anywhere; it writes beside itself."""
import os
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))

BODY = """0 HEAD
1 SOUR TESTY
1 CHAR {char}
0 @I1@ INDI
1 NAME Łucja Żaneta /Źdźbło-Gęślą/
1 SEX F
1 BIRT
2 DATE 12 MAR 1900
2 PLAC Łódź
1 NOTE Zażółć gęślą jaźń{extra}
0 @I2@ INDI
1 NAME Ślęczysław /Ćwiąkała/
1 SEX M
1 DEAT
2 PLAC Kraków-Śródmieście
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
0 TRLR
"""

# ANSEL: spacing letters and combining marks (written before their base letter).
ANSEL_SPACING = {"Ł": 0xA1, "ł": 0xB1}
ANSEL_MARKS = {0x0301: 0xE2, 0x0307: 0xE7, 0x0328: 0xF1, 0x0303: 0xE4, 0x0308: 0xE8}


def ansel(text):
    out = bytearray()
    for ch in text:
        if ch in ANSEL_SPACING:
            out.append(ANSEL_SPACING[ch])
            continue
        d = unicodedata.normalize("NFD", ch)
        for mark in d[1:]:
            out.append(ANSEL_MARKS[ord(mark)])
        out.extend(d[0].encode("ascii"))
    return bytes(out)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def crlf(text):
    return text.replace("\n", "\r\n")


utf8_extra = " € 漢字 🌳"
write("utf8_bom.ged", b"\xef\xbb\xbf" + crlf(BODY.format(char="UTF-8", extra=utf8_extra)).encode("utf-8"))
write("utf8.ged", crlf(BODY.format(char="UTF-8", extra=utf8_extra)).encode("utf-8"))
write("utf16le.ged", b"\xff\xfe" + crlf(BODY.format(char="UNICODE", extra=utf8_extra)).encode("utf-16-le"))
write("utf16be.ged", b"\xfe\xff" + crlf(BODY.format(char="UNICODE", extra=utf8_extra)).encode("utf-16-be"))
write("ansel.ged", ansel(crlf(BODY.format(char="ANSEL", extra=""))))
write("cp1250.ged", crlf(BODY.format(char="ANSI", extra="")).encode("cp1250"))
write("cp1250_undeclared.ged", crlf(BODY.format(char="ASCII", extra="")).encode("cp1250"))
write("cr_only.ged", BODY.format(char="UTF-8", extra="").replace("\n", "\r").encode("utf-8"))
write("lfcr.ged", BODY.format(char="UTF-8", extra="").replace("\n", "\n\r").encode("utf-8"))

# LF only, with indented lines and a two-digit level: every one stays a line of its own.
LF = """0 HEAD
1 CHAR UTF-8
0 @I1@ INDI
  1 NAME Anna /Nowak/
  1 SEX F
  1 BIRT
    2 DATE 1 JAN 1901
1 _DEEP
2 _A
3 _B
4 _C
5 _D
6 _E
7 _F
8 _G
9 _H
10 _I ten
1 OCCU Tkaczka
0 TRLR
"""
write("lf_only.ged", LF.encode("utf-8"))

BROKEN = """0 HEAD
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Jan /Dobry/
1 SEX M
0 @I2@ INDI
1 NAME Zenon /Zepsuty/
1 BIRT
2X DATE 1900
0 @I3@ INDI
1 NAME Ewa /Dobra/
1 SEX F
0 @F1@ FAM
1 HUSB @I1@
1 MARR
2 DATE 1 MAY 1920
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I3@
1 MARR
1a NOTE zepsute
0 @S1@ SOUR
1 TITL Dobre źródło
0 @S2@ SOUR
1 REPO @R1@
2X CALN 12
0 @S3@ SOUR
1 TITL Trzecie źródło
0 TRLR
"""
write("broken_record.ged", crlf(BROKEN).encode("utf-8"))
