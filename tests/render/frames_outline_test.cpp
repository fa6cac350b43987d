// Frame outlines of photos and texts, caption-box shapes, line frames and the visibility-to-alpha rule.
#include <gtest/gtest.h>

#include "render/GfRamki.h"
#include "render/Gfwachlarzdraw.h"

#include <cmath>

namespace {

// One millimetre in page points: what the export passes.
const double kMmPt = GF_WachlarzDraw::MmToPt(1);

void ExpectPoint(const SVGSegent& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-3) << what;
    EXPECT_NEAR(p.y, y, 1e-3) << what;
}

} // namespace

// Every photo outline kind has its point count, is closed, and lies on its box; kinds outside 2..7 are empty.
TEST(FrameOutlines, PhotoKindsTable)
{
    struct Row {
        int kind;
        int points;
        double tipX, tipY; // point 12 (bottom of heart and shields) as fractions of the box
    };
    const Row rows[]
        = { { 2, 25, 0.5, 1 }, { 3, 19, 0.5, 1 }, { 4, 19, 0.5, 1 }, { 5, 19, 0.5, 1 }, { 6, 19, 0.5, 1 } };
    for (const Row& r : rows) {
        GFScallopCounts counts;
        const SVGSegentList list = PhotoFrameOutline(r.kind, 10, 20, 100, 200, kMmPt, counts, false);
        ASSERT_EQ(list.size(), r.points) << r.kind;
        EXPECT_EQ(list.first(), list.last()) << r.kind;
        ExpectPoint(list[12], 10 + r.tipX * 100, 20 + r.tipY * 200, "bottom tip");
        EXPECT_EQ((list.size() - 1) % 3, 0);
    }
    // The heart starts at the dip in its top edge and its right lobe reaches the box's right edge.
    GFScallopCounts counts;
    const SVGSegentList heart = PhotoFrameOutline(GFOutlineHeart, 10, 20, 100, 200, kMmPt, counts, false);
    ExpectPoint(heart[0], 60, 30, "heart dip");
    ExpectPoint(heart[7], 110, 120, "heart right");
    for (int kind : { -1, 0, 1, 8, 42 })
        EXPECT_TRUE(PhotoFrameOutline(kind, 0, 0, 100, 100, kMmPt, counts, false).isEmpty()) << kind;
}

// A scalloped frame 40 mm wide gets 10 scallops along the top; the larger outer outline keeps the count.
TEST(FrameOutlines, ScallopsShareCountsBetweenPasses)
{
    for (double zoom : { 1.0, 0.37, 2.5 }) {
        const double mm = FrameMillimetre(zoom);
        GFScallopCounts counts;
        const SVGSegentList inner
            = PhotoFrameOutline(GFOutlineScallops, 5, 5, 40 * mm, 20 * mm, mm, counts, false);
        EXPECT_EQ(counts, (GFScallopCounts { 10, 5 })) << zoom;
        ASSERT_EQ(inner.size(), 1 + 6 * (10 + 5));
        EXPECT_EQ(inner.first(), inner.last());
        // Each top scallop bulges a third of 4 mm outward.
        ExpectPoint(inner[1], 5 + 2 * mm, 5 - 4 * mm / 3, "first scallop");
        const SVGSegentList outer
            = PhotoFrameOutline(GFOutlineScallops, 0, 0, 47 * mm, 27 * mm, mm, counts, true);
        EXPECT_EQ(outer.size(), inner.size());
        EXPECT_EQ(counts, (GFScallopCounts { 10, 5 }));
    }
    // Narrower than one scallop: no segments along the top and bottom.
    GFScallopCounts counts;
    const SVGSegentList thin
        = PhotoFrameOutline(GFOutlineScallops, 0, 0, 3 * kMmPt, 8 * kMmPt, kMmPt, counts, false);
    EXPECT_EQ(counts.X, 0);
    EXPECT_EQ(thin.size(), 1 + 6 * 2);
    // A runaway size is capped instead of building millions of points; NaN gives none.
    PhotoFrameOutline(GFOutlineScallops, 0, 0, 1e12, 1e12, kMmPt, counts, false);
    EXPECT_LE(counts.X, 4000);
    PhotoFrameOutline(GFOutlineScallops, 0, 0, std::nan(""), 10, kMmPt, counts, false);
    EXPECT_EQ(counts.X, 0);
}

// The outline in view pixels is the outline in page points times the zoom: the export, calling with a
// millimetre in points, gets the screen's shape whatever the screen's zoom.
TEST(FrameOutlines, IndependentOfTheScreenZoom)
{
    const double zoom = 1.73;
    for (int kind = 2; kind <= 7; ++kind) {
        GFScallopCounts a, b;
        const SVGSegentList page = PhotoFrameOutline(kind, 30, 40, 90, 120, kMmPt, a, false);
        const SVGSegentList view = PhotoFrameOutline(
            kind, 30 * zoom, 40 * zoom, 90 * zoom, 120 * zoom, FrameMillimetre(zoom), b, false);
        ASSERT_EQ(page.size(), view.size()) << kind;
        for (int i = 0; i < page.size(); ++i)
            ExpectPoint(view[i], page[i].x * zoom, page[i].y * zoom, "scaled point");
    }
    for (int kind = 1; kind <= 11; ++kind) {
        const SVGSegentList page = TextFrameOutline(kind, 30, 40, 90, 20, kMmPt, true, true);
        const SVGSegentList view = TextFrameOutline(
            kind, 30 * zoom, 40 * zoom, 90 * zoom, 20 * zoom, FrameMillimetre(zoom), true, true);
        ASSERT_EQ(page.size(), view.size()) << kind;
        for (int i = 0; i < page.size(); ++i)
            ExpectPoint(view[i], page[i].x * zoom, page[i].y * zoom, "scaled text point");
    }
}

// Every text outline kind has its point count (27 more with the notches), is closed, and kinds above 11
// give the plain 7-point banner.
TEST(FrameOutlines, TextKindsTable)
{
    const int counts[] = { 0, 13, 19, 19, 19, 19, 19, 19, 25, 25, 43, 49, 7, 7 };
    for (int kind = 0; kind <= 13; ++kind) {
        const SVGSegentList plain = TextFrameOutline(kind, 0, 0, 200, 30, 1, false, false);
        EXPECT_EQ(plain.size(), counts[kind]) << kind;
        const SVGSegentList notched = TextFrameOutline(kind, 0, 0, 200, 30, 1, true, true);
        EXPECT_EQ(notched.size(), kind == 0 ? 0 : counts[kind] + 27) << kind;
        if (kind >= 1 && kind <= 11) {
            EXPECT_EQ(plain.first(), plain.last()) << kind;
            EXPECT_EQ(notched.first(), notched.last()) << kind;
        }
    }
    EXPECT_EQ(TextFrameOutline(99, 0, 0, 200, 30, 1, false, false).size(), 7);
}

// An arched banner on a text 20 pixels tall at zoom 1: box 22 + 4 mm tall, top control points 2.2 + 0.4 mm
// above its top line; the notches dip below the top edge a tenth of the box's height.
TEST(FrameOutlines, ArchedBannerAndNotches)
{
    const double mm = FrameMillimetre(1);
    const double x = 50, y = 100, w = 200, h = 20;
    const SVGSegentList list = TextFrameOutline(1, x, y, w, h, mm, true, false);
    const double top = y - 2 * mm;
    ExpectPoint(list[0], x - 6 * mm, top, "top-left");
    ExpectPoint(list[1], x - 6 * mm, top - (2.2 + 0.4 * mm), "rising control point");
    ExpectPoint(list[9], x - 6 * mm, top + 22 + 4 * mm, "bottom-left");
    // Kind 2 has pointed ends reaching 0.3 h beyond the box.
    ExpectPoint(TextFrameOutline(2, x, y, w, h, mm, false, false)[0], x - 6 * mm - 6, top, "pointed end");

    const SVGSegentList notched = TextFrameOutline(1, x, y, w, h, mm, false, true);
    const double H = h + 4 * mm;
    const double x0 = x - 6 * mm, x3 = x + w + 6 * mm;
    ExpectPoint(notched[2], x0 + 0.15 * (x3 - x0) - 0.1 * H, top, "notch start");
    ExpectPoint(notched[5], x0 + 0.15 * (x3 - x0) + 0.1 * H, top + 0.1 * H, "notch bottom");
    const SVGSegentList flat = TextFrameOutline(1, x, y, w, h, mm, false, false);
    ExpectPoint(notched[29], flat[2].x, flat[2].y, "top edge goes on after the notches");
}

// Line frames: 12 ruled above and below, 13 doubled, 14 only below, 15 doubled below; rules overhang by 8 mm.
TEST(FrameOutlines, TextLineFrames)
{
    struct Row {
        int kind, inner, outer;
    };
    const Row rows[] = { { 12, 2, 0 }, { 13, 2, 2 }, { 14, 1, 0 }, { 15, 1, 1 }, { 11, 0, 0 } };
    const double mm = 3;
    for (const Row& r : rows) {
        const GFTextLineFrame f = TextLineFrame(r.kind, 100, 50, 80, 20, mm);
        EXPECT_EQ(f.InnerLines.size(), r.inner) << r.kind;
        EXPECT_EQ(f.OuterLines.size(), r.outer) << r.kind;
    }
    const GFTextLineFrame below = TextLineFrame(14, 100, 50, 80, 20, mm);
    EXPECT_EQ(below.InnerLines[0], QLineF(76, 73, 204, 73));
    EXPECT_EQ(below.Fill, QRectF(76, 47, 128, 26));
    EXPECT_EQ(below.PenWidth, 1.5);
    EXPECT_EQ(TextLineFrame(15, 100, 50, 80, 20, mm).OuterLines[0], QLineF(100, 77.5, 180, 77.5));
}

// Caption boxes: shapes 2 to 4 are closed paths around the box, other kinds are empty; the box sits under
// the photo, aligned left, right or centred.
TEST(FrameOutlines, CaptionBoxes)
{
    for (int kind : { 2, 3, 4 }) {
        const QPainterPath path = CaptionBoxPath(kind, 10, 10, 100, 40, 6);
        ASSERT_FALSE(path.isEmpty()) << kind;
        EXPECT_TRUE(path.contains(QPointF(60, 30))) << kind;
        EXPECT_FALSE(path.contains(QPointF(60, 55))) << kind;
    }
    // The wavy sides bulge outward on the right below the middle, the concave sides inward.
    EXPECT_TRUE(CaptionBoxPath(3, 10, 10, 100, 40, 6).contains(QPointF(111, 43.5)));
    EXPECT_FALSE(CaptionBoxPath(4, 10, 10, 100, 40, 6).contains(QPointF(108.5, 30)));
    for (int kind : { 0, 1, 5 })
        EXPECT_TRUE(CaptionBoxPath(kind, 10, 10, 100, 40, 6).isEmpty()) << kind;

    const QRectF photo(100, 100, 60, 80);
    const QSizeF text(40, 12);
    EXPECT_EQ(CaptionBoxRect(photo, text, 5, 8, 0), QRectF(100, 188, 50, 17));
    EXPECT_EQ(CaptionBoxRect(photo, text, 5, 8, 2), QRectF(110, 188, 50, 17));
    EXPECT_EQ(CaptionBoxRect(photo, text, 5, 8, 1), QRectF(105, 188, 50, 17));
    EXPECT_EQ(CaptionBoxRect(photo, text, 5, 8, 7), QRectF(105, 188, 50, 17));
}

// Visibility to alpha in integers: 100 % is fully opaque, and nothing is ever fully transparent.
TEST(FrameOutlines, VisibilityToAlpha)
{
    const std::pair<int, int> rows[] = { { 100, 255 }, { 50, 127 }, { 80, 204 }, { 5, 12 }, { 3, 10 },
        { 0, 10 }, { -20, 10 }, { 101, 255 }, { 1000, 255 } };
    for (auto [percent, alpha] : rows)
        EXPECT_EQ(VisibilityAlpha(percent), alpha) << percent;
}
