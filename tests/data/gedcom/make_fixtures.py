#!/usr/bin/env python3
"""Writes the GEDCOM fixtures of this folder: one small family in several encodings and line ends,
a file with a broken record among good ones, a file in the style of the big online genealogy
services, and files that give no person. Run it from anywhere; it writes beside itself.

With --gramps it also remakes gramps_export.ged: the made-up family GRAMPS_INPUT imported into
and exported by the Debian package gramps (gramps is not needed otherwise; its output is kept).
The photos beside the fixtures (*.jpg, zdjecia/) are small gradients made with ImageMagick."""
import os
import subprocess
import sys
import tempfile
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

# The style of the big online genealogy services: photos only as shared OBJE records, pointed to
# with _PRIM and _TYPE lines of their own; repeated events with the preferred one first; a pointer
# to a record the file lacks; a record in the GEDCOM 5.5 form (FORM and FILE side by side).
ONLINE = """0 HEAD
1 SOUR SERWIS_DRZEW
2 VERS 2024.1
2 NAME Serwis drzew genealogicznych
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @I100@ INDI
1 NAME Stefan /Kowalczyk/
2 GIVN Stefan
2 SURN Kowalczyk
1 SEX M
1 BIRT
2 DATE 5 JAN 1890
2 PLAC Kielce
1 BIRT
2 DATE 1891
2 PLAC Radom
2 NOTE Według spisu z 1921 roku.
1 DEAT
2 DATE 1960
1 DEAT
2 DATE 12 AUG 1961
2 PLAC Końskie
2 CAUS zapalenie płuc
1 OBJE @M1@
2 _PRIM Y
2 _TYPE PHOTO
1 OBJE @M2@
2 _PRIM N
1 FAMS @F10@
0 @I101@ INDI
1 NAME Zofia /Nowicka/
2 GIVN Zofia
2 SURN Nowicka
2 _MARNM Kowalczyk
1 SEX F
1 BIRT
2 PLAC Chęciny
1 BIRT
2 DATE 14 FEB 1895
2 PLAC Kielce
1 CHR
2 DATE 20 FEB 1895
2 PLAC Chęciny
1 BAPM
2 DATE 1896
2 PLAC Radom
1 OBJE @M9@
1 OBJE @M3@
2 _TYPE PHOTO
1 FAMS @F10@
0 @I102@ INDI
1 NAME Helena /Kowalczyk/
1 SEX F
1 BIRT
2 DATE ABT 1920
2 PLAC Kielce
1 DEAT
2 DATE BEF 2000
1 BURI
2 PLAC Kielce
1 BURI
2 DATE 2000
2 PLAC Radom
1 OBJE
2 FILE portret_heleny.png
3 FORM png
4 _TYPE PHOTO
2 _PRIM Y
1 FAMC @F10@
0 @F10@ FAM
1 HUSB @I100@
1 WIFE @I101@
1 CHIL @I102@
1 MARR
2 DATE 1914
2 PLAC Kielce
1 MARR
2 DATE 3 MAY 1915
2 PLAC Radom
2 NOTE Ślub kościelny.
0 @M1@ OBJE
1 FILE C:\\Users\\Ania\\Pictures\\Drzewo\\stefan.jpg
2 FORM jpg
3 TYPE photo
2 TITL Stefan Kowalczyk
1 FILE C:\\Users\\Ania\\Pictures\\Drzewo\\stefan_drugie.jpg
2 FORM jpg
1 _TYPE PHOTO
1 _PRIM Y
0 @M2@ OBJE
1 FILE akt_urodzenia.pdf
2 FORM pdf
0 @M3@ OBJE
1 FORM jpg
1 TITL Zofia
1 FILE zdjecia/zofia.jpg
0 TRLR
"""
write("online_style.ged", crlf(ONLINE).encode("utf-8"))

# Files that give no person: a GEDCOM header and trailer only, a plain text, random bytes.
write("no_persons.ged", crlf("0 HEAD\n1 SOUR TESTY\n1 CHAR UTF-8\n0 TRLR\n").encode("utf-8"))
write("plain_text.ged", "Lista zakupów:\nchleb, masło, mleko.\n".encode("utf-8"))
write("random_bytes.ged", bytes((i * 7919 + 13) * 2654435761 % 251 for i in range(2048)))

# The made-up family that gramps turns into gramps_export.ged: its photos become shared OBJE
# records with the paths of the machine that made the export.
GRAMPS_INPUT = """0 HEAD
1 SOUR TARNIKA-TESTY
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Jan Paweł /Wróblewski/
2 GIVN Jan Paweł
2 SURN Wróblewski
1 SEX M
1 BIRT
2 DATE 3 APR 1921
2 PLAC Sieradz
1 DEAT
2 DATE 17 NOV 1988
2 PLAC Łask
1 OBJE
2 FILE zdjecia/portret_jan.jpg
3 FORM jpg
3 TITL Jan w mundurze
1 FAMS @F1@
0 @I2@ INDI
1 NAME Maria /Żmudzka/
2 GIVN Maria
2 SURN Żmudzka
1 SEX F
1 BIRT
2 DATE ABT 1925
2 PLAC Zduńska Wola
1 DEAT
2 DATE 2 FEB 2001
1 OBJE
2 FILE zdjecia/portret_maria.jpg
3 FORM jpg
3 TITL Maria
1 FAMS @F1@
0 @I3@ INDI
1 NAME Ewa /Wróblewska/
2 GIVN Ewa
2 SURN Wróblewska
1 SEX F
1 BIRT
2 DATE 9 JUL 1950
2 PLAC Łódź
1 FAMC @F1@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
1 MARR
2 DATE 14 MAY 1947
2 PLAC Sieradz
0 TRLR
"""

if "--gramps" in sys.argv:
    with tempfile.TemporaryDirectory() as tmp:
        home = os.path.join(tmp, "dom")
        os.makedirs(os.path.join(home, "zdjecia"))
        for zdjecie in ("portret_jan.jpg", "portret_maria.jpg"):
            with open(os.path.join(HERE, zdjecie), "rb") as z, open(os.path.join(home, "zdjecia", zdjecie), "wb") as k:
                k.write(z.read())
        wejscie = os.path.join(home, "rodzina.ged")
        wyjscie = os.path.join(home, "eksport.ged")
        with open(wejscie, "w", encoding="utf-8") as f:
            f.write(GRAMPS_INPUT)
        subprocess.run(["gramps", "-y", "-C", "Tarnika", "-i", wejscie, "-e", wyjscie],
                       env=dict(os.environ, HOME=home), cwd=home, check=True)
        with open(wyjscie, "rb") as f:
            write("gramps_export.ged", f.read())
