// Glyph outlines of sign items from a real installed font, their normalisation, and inserting signs.
#include <gtest/gtest.h>

#include "model/Gfprojektunit.h"

#include <cmath>

namespace {
const QString kFont = QStringLiteral("DejaVu Sans");

bool tylkoLinie(const GFTloSVG& shape)
{
    for (const GFSVGTloPath& p : shape.Paths)
        for (const GFSVGTloItem& s : p.Segments)
            if (!s.IsLine)
                return false;
    return true;
}
} // namespace

// The letter O has two contours, L only straight edges, a blank no outline at all.
TEST(Glyph, ContoursOfRealLetters)
{
    GFTloSVG o;
    ShapeFromGlyph(o, kFont, U'O');
    EXPECT_EQ(o.Paths.size(), 2);
    EXPECT_FALSE(tylkoLinie(o));

    GFTloSVG l;
    ShapeFromGlyph(l, kFont, U'L');
    ASSERT_EQ(l.Paths.size(), 1);
    EXPECT_TRUE(tylkoLinie(l));
    // Coordinates are whole units, y downwards: the letter stands above the baseline.
    for (const GFSVGTloItem& s : l.Paths.first().Segments) {
        EXPECT_EQ(s.Start.x(), std::round(s.Start.x()));
        EXPECT_LE(s.Start.y(), 0.0);
    }

    GFTloSVG blank;
    blank.Name = "kept";
    blank.Paths.append(GFSVGTloPath());
    ShapeFromGlyph(blank, kFont, U' ');
    EXPECT_TRUE(blank.Paths.isEmpty());
    EXPECT_EQ(blank.Name, "kept");
}

// A line height of 1000 units: a capital letter is several hundred units tall after normalising.
TEST(Glyph, NormalisedExtent)
{
    GFTloSVG shape;
    ShapeFromGlyph(shape, kFont, U'H');
    ObliczRozmiarKsztaltu(shape);
    EXPECT_GT(shape.MaxY, 500);
    EXPECT_LT(shape.MaxY, 1000);
    EXPECT_GT(shape.MaxX, 400);
    for (const GFSVGTloPath& p : shape.Paths)
        for (const GFSVGTloItem& s : p.Segments) {
            EXPECT_GE(s.Start.x(), 0);
            EXPECT_GE(s.Start.y(), 0);
        }
}

// Normalising moves by the truncated minimum; control points move but do not count for the extent.
TEST(Glyph, NormaliseRules)
{
    GFTloSVG shape;
    GFSVGTloPath path;
    GFSVGTloItem curve;
    curve.IsLine = false;
    curve.Start = QPointF(-3.7, 10);
    curve.End = QPointF(20.5, 30);
    curve.Control1 = QPointF(-50, 100);
    curve.Control2 = QPointF(0, 0);
    path.Segments.append(curve);
    shape.Paths.append(path);
    ObliczRozmiarKsztaltu(shape);
    const GFSVGTloItem& s = shape.Paths.first().Segments.first();
    EXPECT_DOUBLE_EQ(s.Start.x(), -0.7);
    EXPECT_DOUBLE_EQ(s.Start.y(), 0);
    EXPECT_DOUBLE_EQ(s.Control1.x(), -47);
    EXPECT_DOUBLE_EQ(shape.MaxX, 23); // trunc(20.5 + 3)
    EXPECT_DOUBLE_EQ(shape.MaxY, 20);

    // An empty outline has no extent rather than a negative one.
    GFTloSVG empty;
    ObliczRozmiarKsztaltu(empty);
    EXPECT_EQ(empty.MaxX, 0);
    EXPECT_EQ(empty.MaxY, 0);
}

// Inserting two characters gives two signs at one place with consecutive numbers and clip numbers,
// sized by their outline; a character without an outline gives a sign of size 0, never NaN.
TEST(Glyph, InsertSigns)
{
    GF_WachlarzProjekt project;
    GF_DaneItem selected;
    selected.TypeItem = GF_TypTekst;
    selected.TextR = "x";
    selected.Selected = true;
    project.Dane.Dodaj(selected);
    WstawZnaki(project, kFont, "12 ", 30, 40, 200);
    ASSERT_EQ(project.Dane.LiczbaElementow(), 4);
    EXPECT_FALSE(project.Dane.Elementy[0].Selected);
    const GF_DaneItem& a = project.Dane.Elementy[1];
    const GF_DaneItem& b = project.Dane.Elementy[2];
    EXPECT_EQ(a.TypeItem, GF_TypZnak);
    EXPECT_EQ(b.ItemID, a.ItemID + 1);
    EXPECT_EQ(b.ClipID, a.ClipID + 1);
    EXPECT_EQ(a.X, 30);
    EXPECT_EQ(b.Y, 40);
    EXPECT_EQ(a.CharLitera, "1");
    EXPECT_EQ(a.CharFont, kFont);
    EXPECT_NEAR(a.Height, 200, 1e-9);
    EXPECT_NEAR(a.Width, a.GlyphShape.MaxX * a.CharScalaX, 1e-9);
    EXPECT_EQ(a.Style.FramePerson, 1);

    const GF_DaneItem& blank = project.Dane.Elementy[3];
    EXPECT_TRUE(blank.GlyphShape.Paths.isEmpty());
    EXPECT_EQ(blank.CharScalaX, 1.0);
    EXPECT_EQ(blank.Width, 0.0);
    EXPECT_EQ(blank.Height, 0.0);
}

// A face the system lacks still gives an outline from the substitute font.
TEST(Glyph, MissingFaceFallsBack)
{
    GFTloSVG shape;
    ShapeFromGlyph(shape, "No Such Face 12345", U'A');
    EXPECT_FALSE(shape.Paths.isEmpty());
}
