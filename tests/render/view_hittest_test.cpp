// Hit testing on the page view: resize handles, line squares and segments, caption boxes, signs only with
// Shift, crop-mode toggling, corner ornaments.
#include <gtest/gtest.h>

#include "render/Gfwachlarzdraw.h"
#include "view_support.h"

using viewtest::ViewFixture;

namespace {

struct HandleCase {
    int x, y;
    int picture; // expected result on a picture
    int text; // expected result on a text
};

} // namespace

// Handles of a 100 × 80 item at (100, 100), zoom 1: corners, strips and body; a text only from its bottom.
TEST(ViewHitTest, HandlesOfPicturesAndTexts)
{
    const HandleCase cases[] = {
        { 102, 102, 5, 0 }, // top-left square
        { 197, 177, 8, 4 }, // 5 pixels inside the bottom-right corner
        { 101, 140, 1, 0 }, // left strip
        { 198, 140, 2, 0 }, // right strip
        { 150, 101, 3, 0 }, // top strip
        { 150, 178, 4, 4 }, // bottom strip
        { 198, 102, 2, 0 }, // top-right corner is the right strip (code 6 never comes)
        { 150, 140, 0, 0 }, // body
        { 200, 140, -1, -1 }, // right edge is outside (half-open)
        { 99, 140, -1, -1 },
    };
    for (int kind : { GF_TypObraz, GF_TypTekst }) {
        for (const HandleCase& c : cases) {
            ViewFixture f;
            f.add(kind, 100, 100, 100, 80);
            SCOPED_TRACE(testing::Message() << "kind " << kind << " at " << c.x << "," << c.y);
            EXPECT_EQ(f.view->HitTestItems(c.x, c.y, false, true, false, false),
                kind == GF_TypObraz ? c.picture : c.text);
        }
    }
}

// Scroll and zoom take part, and a centred picture (Align 1) is hit around its X.
TEST(ViewHitTest, ZoomScrollAndAlignment)
{
    ViewFixture f;
    f.view->Zoom = 2;
    f.view->ScrollX = 50;
    f.view->ScrollY = 20;
    GF_DaneItem& p = f.add(GF_TypObraz, 100, 100, 40, 40);
    p.Align = 1;
    // Rectangle in view pixels: x (100 - 20 - 50) × 2 = 60 .. 140, y (100 - 20) × 2 = 160 .. 240.
    EXPECT_EQ(f.view->HitTestItems(61, 161, false, false, false, false), 5);
    EXPECT_EQ(f.view->HitTestItems(100, 200, false, false, false, false), 0);
    EXPECT_EQ(f.view->HitTestItems(59, 200, false, false, false, false), -1);
    EXPECT_EQ(f.view->HitTestItems(141, 200, false, false, false, false), -1);
}

// A line is hit in the 20-unit squares around its ends and within 2 pixels of its segment; the part is kept.
TEST(ViewHitTest, LinesByEndsAndSegment)
{
    const struct {
        double x, y;
        int result, part;
    } cases[] = {
        { 105, 95, 0, 1 }, // start square
        { 291, 209, 0, 2 }, // end square
        { 200, 151, 0, 3 }, // 1 pixel off the segment
        { 200, 153, -1, 0 }, // 3 pixels off
        { 80, 100, -1, 0 },
    };
    for (const auto& c : cases) {
        ViewFixture f;
        GF_DaneItem& line = f.add(GF_TypLinia, 100, 100, 0, 0);
        line.XTO = 300;
        line.YTO = 200;
        line.HitPart = 0;
        EXPECT_EQ(f.view->HitTestItems(c.x, c.y, false, true, false, false), c.result);
        if (c.result == 0) {
            EXPECT_EQ(f.project.Dane.Elementy.back().HitPart, c.part);
        }
    }
    EXPECT_TRUE(GFView::HitTestSegment(10, 10, 10, 100, 11.5f, 50));
    EXPECT_FALSE(GFView::HitTestSegment(10, 10, 10, 100, 12.5f, 50));
}

// With Shift only signs are hit; without it a sign is never hit and the item under it is.
TEST(ViewHitTest, SignsOnlyWithShift)
{
    ViewFixture f;
    f.add(GF_TypObraz, 100, 100, 100, 100);
    f.add(GF_TypZnak, 100, 100, 100, 100);
    EXPECT_EQ(f.view->HitTestItems(150, 150, false, true, false, false), 0);
    EXPECT_TRUE(f.project.Dane.Elementy[0].Selected);
    EXPECT_FALSE(f.project.Dane.Elementy[1].Selected);
    EXPECT_EQ(f.view->HitTestItems(150, 150, false, true, true, true), 0);
    EXPECT_FALSE(f.project.Dane.Elementy[0].Selected); // Shift always replaces the selection
    EXPECT_TRUE(f.project.Dane.Elementy[1].Selected);
    f.project.Dane.Elementy[1].TypeItem = GF_TypTekst;
    EXPECT_EQ(f.view->HitTestItems(150, 150, false, true, false, true), -1);
}

// The topmost item wins; hidden kinds and cleared slots are skipped; onlySelected skips the others.
TEST(ViewHitTest, TopmostVisibleItemWins)
{
    ViewFixture f;
    f.add(GF_TypObraz, 100, 100, 100, 100);
    f.add(GF_TypOsoba, 100, 100, 100, 100);
    f.add(GF_TypPusty, 100, 100, 100, 100);
    EXPECT_EQ(f.view->HitTestItems(150, 150, false, true, false, false), 0);
    EXPECT_TRUE(f.project.Dane.Elementy[1].Selected);
    f.project.ShowPersons = false;
    EXPECT_EQ(f.view->HitTestItems(150, 150, false, true, false, false), 0);
    EXPECT_TRUE(f.project.Dane.Elementy[0].Selected);
    EXPECT_FALSE(f.project.Dane.Elementy[1].Selected);
    f.project.ShowPersons = true;
    f.project.Dane.OdznaczWszystkie();
    EXPECT_EQ(f.view->HitTestItems(150, 150, true, false, false, false), -1);
}

// A person's caption box is clickable only while captions are shown: 0 and the person is selected.
TEST(ViewHitTest, CaptionBoxOnlyWithCaptions)
{
    ViewFixture f;
    GF_DaneItem& person = f.add(GF_TypOsoba, 100, 100, 80, 100);
    person.HasCaptionBox = true;
    person.CaptionBox = QRectF(90, 210, 100, 30);
    EXPECT_EQ(f.view->HitTestItems(120, 220, false, true, false, false), 0);
    EXPECT_TRUE(f.project.Dane.Elementy[0].Selected);
    f.project.ShowCaptions = false;
    EXPECT_EQ(f.view->HitTestItems(120, 220, false, true, false, false), -1);
    EXPECT_FALSE(f.project.Dane.Elementy[0].Selected);
}

// Clicking the selected picture turns its crop mode on, again turns it off; clicking another turns it off.
TEST(ViewHitTest, ClickingTheSelectedPictureTogglesCropMode)
{
    ViewFixture f;
    f.add(GF_TypObraz, 100, 100, 100, 100);
    f.add(GF_TypObraz, 300, 100, 100, 100);
    auto& items = f.project.Dane.Elementy;
    f.view->HitTestItems(150, 150, false, true, false, false);
    EXPECT_FALSE(items[0].CropMode);
    f.view->HitTestItems(150, 150, false, true, false, false);
    EXPECT_TRUE(items[0].CropMode);
    f.view->HitTestItems(150, 150, false, true, false, false);
    EXPECT_FALSE(items[0].CropMode);
    f.view->HitTestItems(150, 150, false, true, false, false);
    EXPECT_TRUE(items[0].CropMode);
    f.view->HitTestItems(350, 150, false, true, false, false);
    EXPECT_FALSE(items[1].CropMode);
    EXPECT_FALSE(items[0].Selected);
    // With Ctrl (keepOthers) a click never switches the crop mode on.
    f.view->HitTestItems(350, 150, false, true, true, false);
    EXPECT_FALSE(items[1].CropMode);
}

// Corner ornaments are found in their s × s squares at any zoom and scroll; Type 0 finds nothing.
TEST(ViewHitTest, CornerOrnaments)
{
    ViewFixture f;
    GF_Narozniki& c = f.project.Narozniki;
    c.Type = 1;
    c.Width = 2;
    c.MarginLeft = c.MarginRight = c.MarginTop = c.MarginBottom = 1;
    c.TopLeftVisible = c.TopRightVisible = c.BottomLeftVisible = c.BottomRightVisible = true;
    // s = 56, margins 28 (truncated points).
    f.view->Zoom = 2;
    f.view->ScrollX = 10;
    f.view->ScrollY = 5;
    auto at = [&](double px, double py) { return f.view->HitTestCorner((px - 10) * 2, (py - 5) * 2); };
    EXPECT_EQ(at(50, 50), 1);
    EXPECT_EQ(at(842 - 50, 50), 2);
    EXPECT_EQ(at(842 - 50, 595 - 50), 3);
    EXPECT_EQ(at(50, 595 - 50), 4);
    EXPECT_EQ(at(28, 50), 0); // on the margin line: strict comparison
    EXPECT_EQ(at(421, 300), 0);
    c.TopRightVisible = false;
    EXPECT_EQ(at(842 - 50, 50), 0);
    c.Type = 0;
    EXPECT_EQ(at(50, 50), 0);
}
