// Line and arrow outlines, and the guarded geometry of signs.
#include <gtest/gtest.h>

#include "render/GfRamki.h"
#include "render/GfStrzalki.h"

#include <cmath>

namespace {

GF_ParametryLinii Style(int brush, int begin, int end)
{
    GF_ParametryLinii s;
    s.LineBrushStyle = brush;
    s.LineBegin = begin;
    s.LineEnd = end;
    return s;
}

// Within the 0.001 nudge that gives a line parallel to an axis its direction.
void ExpectPoint(const QPointF& p, double x, double y, int index)
{
    EXPECT_NEAR(p.x(), x, 2e-3) << "P" << index;
    EXPECT_NEAR(p.y(), y, 2e-3) << "P" << index;
}

} // namespace

// A line 10 wide from (0, 0) to (100, 0) with a head at its end only: the head is 30 long and 30 wide,
// the start is a flat end of the shaft, and only the end is pulled in by 30.
TEST(ArrowOutline, LineWithEndHead)
{
    const GF_ParametryLinii style = Style(0, 0, 1);
    const GFArrowGeometry g = ArrowOutline(false, 10, 0, 0, 100, 0, style);
    const double expected[11][2] = { { 0, 0 }, { 0, -5 }, { 30, -5 }, { 70, -5 }, { 70, -15 }, { 100, 0 },
        { 70, 15 }, { 70, 5 }, { 30, 5 }, { 0, 5 }, { 0, 0 } };
    for (int i = 0; i < 11; ++i)
        ExpectPoint(g.Points[i], expected[i][0], expected[i][1], i);
    ExpectPoint(g.StartInset, 30, 0, -1);
    ExpectPoint(g.EndInset, -30, 0, -2);
    const QLineF shaft = LineShaft(g, 0, 0, 100, 0, style);
    EXPECT_EQ(shaft.p1(), QPointF(0, 0));
    ExpectPoint(shaft.p2(), 70, 0, 5);
}

// Where the head corners lie back from the tip: 3w for a line, 2.5w for the export's short heads, 3.3w for
// a block arrow whatever the flag.
TEST(ArrowOutline, HeadCornerDistanceTable)
{
    struct Row {
        int brush;
        bool shortHeads;
        double back;
    };
    const Row rows[] = { { 0, false, 30 }, { 0, true, 25 }, { 1, false, 33 }, { 1, true, 33 } };
    for (const Row& r : rows) {
        const GFArrowGeometry g = ArrowOutline(r.shortHeads, 10, 0, 0, 100, 0, Style(r.brush, 1, 1));
        ExpectPoint(g.Points[1], r.back, -15, 1);
        ExpectPoint(g.Points[9], r.back, 15, 9);
        ExpectPoint(g.Points[4], 100 - r.back, -15, 4);
        // The shaft stays 3w from each end.
        ExpectPoint(g.Points[2], 30, -5, 2);
        ExpectPoint(g.Points[7], 70, 5, 7);
    }
}

// A vertical block arrow still gets a direction, and no coordinate is NaN even for a zero-length or
// NaN-wide line.
TEST(ArrowOutline, DegenerateLines)
{
    const GFArrowGeometry v = ArrowOutline(false, 4, 50, 10, 50, 90, Style(1, 1, 1));
    ExpectPoint(v.Points[5], 50.001, 90, 5);
    EXPECT_NEAR(v.StartInset.y(), 12, 1e-3);
    for (float w : { 4.0f, std::nanf(""), INFINITY }) {
        const GFArrowGeometry g = ArrowOutline(false, w, 20, 20, 20, 20, Style(0, 1, 1));
        for (const QPointF& p : g.Points)
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    }
    EXPECT_EQ(ArrowGradientRect(2, 50, 60, 10, 20), QRect(-2, 8, 64, 64));
}

// A glyph without extent keeps its scale during a resize instead of turning it into NaN; a path whose
// scale is not finite is left empty.
TEST(SignGeometry, GuardedScalesAndPath)
{
    GFTloSVG empty;
    EXPECT_EQ(SignDragScales(empty, 0.5, 0.25, 30, 40), QPointF(0.5, 0.25));
    GFTloSVG glyph;
    glyph.MaxX = 100;
    glyph.MaxY = 200;
    GFSVGTloPath outline;
    outline.Segments = { GFSVGTloItem { { 0, 0 }, { 100, 0 }, {}, {} }, GFSVGTloItem { { 100, 0 }, { 100, 200 }, {}, {} },
        GFSVGTloItem { { 100, 200 }, { 0, 0 }, {}, {} } };
    glyph.Paths = { outline };
    EXPECT_EQ(SignDragScales(glyph, 0.5, 0.25, 50, -40), QPointF(1.0, 0.05));
    const QPainterPath path = SignGlyphPath(glyph, 0.5, 0.25, 10, 20, 5, 5, 2);
    EXPECT_EQ(path.boundingRect(), QRectF(10, 30, 100, 100));
    EXPECT_TRUE(SignGlyphPath(glyph, std::nan(""), 1, 0, 0, 0, 0, 1).isEmpty());
}
