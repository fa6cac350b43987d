// Texts, arrows and signs on screen, probed at chosen pixels.
#include <gtest/gtest.h>

#include "model/Globalneunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PainterRules.h"
#include "view_support.h"

#include <cmath>
#include <memory>

namespace {

QImage Render(viewtest::ViewFixture& f, GF_DaneItem& item, int w = 400, int h = 200)
{
    QImage canvas = PainterRules::NewCanvas(w, h);
    QPainter painter(&canvas);
    PainterRules::ApplyRenderHints(painter);
    switch (item.TypeItem) {
    case GF_TypTekst:
        f.view->DrawTextItem(painter, item, true);
        break;
    case GF_TypLinia:
        f.view->DrawLineItem(painter, item, false);
        break;
    case GF_TypZnak:
        f.view->DrawSignItem(painter, item);
        break;
    default:
        f.view->DrawPersonItem(painter, item);
    }
    return canvas;
}

// Pixels whose colour is close to the given one.
int CountNear(const QImage& image, const QColor& colour, int tolerance = 40)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < tolerance)
                ++n;
        }
    return n;
}

GF_DaneItem& AddText(viewtest::ViewFixture& f, const QString& markup, bool shadow)
{
    GF_DaneItem& item = f.add(GF_TypTekst, 20, 20, 0, 0);
    item.TextD = markup;
    item.TextFont = QStringLiteral("DejaVu Sans");
    item.TextSize = 30;
    item.TextColor = 0x000000;
    item.TextShadow = shadow ? 1 : 0;
    item.TextShadowColor = 0x0000FF; // red
    item.TextAlign = 0;
    return item;
}

bool IsColour(const QImage& image, int x, int y, const QColor& colour)
{
    const QColor c = image.pixelColor(x, y);
    return std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
        + std::abs(c.blue() - colour.blue())
        < 60;
}

} // namespace

// Bold runs carry more ink than plain ones, italic runs are drawn slanted, and each run's measured width
// adds up to the item's width.
TEST(ItemsOnScreen, TextRunsInTheirFaces)
{
    viewtest::ViewFixture f;
    GF_DaneItem& plain = AddText(f, QStringLiteral("MMMM"), false);
    const QImage plainImage = Render(f, plain);
    const double plainWidth = plain.Width;
    GF_DaneItem& bold = AddText(f, QStringLiteral("<b>MMMM</b>"), false);
    const QImage boldImage = Render(f, bold);
    const double boldWidth = bold.Width;
    GF_DaneItem& italic = AddText(f, QStringLiteral("<i>MMMM</i>"), false);
    const QImage italicImage = Render(f, italic);
    EXPECT_GT(CountNear(boldImage, Qt::black), CountNear(plainImage, Qt::black) * 5 / 4);
    EXPECT_NE(italicImage, plainImage);
    EXPECT_GT(boldWidth, plainWidth);
    // Two runs on one line: the width is the sum of the runs.
    GF_DaneItem& mixed = AddText(f, QStringLiteral("<b>MMMM</b>MMMM"), false);
    Render(f, mixed);
    EXPECT_NEAR(mixed.Width, std::trunc(std::trunc(boldWidth) + plainWidth), 1.0);
    EXPECT_GT(mixed.Height, 25);
}

// A shadow shows each run a second time, 2 pixels right and down, in the shadow colour.
TEST(ItemsOnScreen, TextShadow)
{
    viewtest::ViewFixture f;
    GF_DaneItem& text = AddText(f, QStringLiteral("<b>I</b>"), true);
    const QImage image = Render(f, text);
    EXPECT_GT(CountNear(image, QColor(255, 0, 0)), 10);
    EXPECT_EQ(CountNear(Render(f, AddText(f, QStringLiteral("<b>I</b>"), false)), QColor(255, 0, 0)), 0);
    // The shadow peeks out right of the stem of the I, along its whole height.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x)
            if (IsColour(image, x - 1, y, Qt::black) && IsColour(image, x + 1, y, QColor(255, 0, 0))) {
                ++rows;
                break;
            }
    EXPECT_GT(rows, 10);
}

// Two lines centred within the longer one; Align 2 puts the block's right edge at X.
TEST(ItemsOnScreen, TextAlignment)
{
    viewtest::ViewFixture f;
    GF_DaneItem& text = AddText(f, QStringLiteral("MMMMMMMM\r\nI"), false);
    text.TextAlign = 1;
    text.Align = 2;
    text.X = 380;
    const QImage image = Render(f, text);
    const int left = int(380 - text.Width);
    // Nothing right of X; the I of the second line stands in the middle of the block.
    for (int y = 0; y < image.height(); ++y)
        EXPECT_FALSE(IsColour(image, 385, y, Qt::black));
    const int mid = int(left + text.Width / 2);
    const int secondLine = int(20 + text.Height * 0.75);
    bool ink = false;
    for (int x = mid - 4; x <= mid + 4; ++x)
        ink = ink || IsColour(image, x, secondLine, Qt::black);
    EXPECT_TRUE(ink);
    EXPECT_FALSE(IsColour(image, left + 3, secondLine, Qt::black));
}

// A line 2 mm wide with a head at its end only: the head is 6 mm long and 6 mm wide at its base, the
// shaft 2 mm wide, nothing beyond the tip.
TEST(ItemsOnScreen, ArrowHead)
{
    viewtest::ViewFixture f;
    GF_DaneItem& line = f.add(GF_TypLinia, 20, 100, 0, 0);
    line.XTO = 320;
    line.YTO = 100;
    line.LineParams.LineBrushStyle = 0;
    line.LineParams.LineWidth = 2;
    line.LineParams.LineBegin = 0;
    line.LineParams.LineEnd = 1;
    line.LineParams.LineColor = 0x800000; // navy
    line.LineParams.LineTransparancy = 100;
    const QImage image = Render(f, line);
    const QColor navy(0, 0, 128);
    const double mm = GF_WachlarzDraw::MmToPt(1);
    EXPECT_TRUE(IsColour(image, 150, 100, navy)); // shaft
    EXPECT_FALSE(IsColour(image, 150, int(100 - 1.6 * mm), navy)); // shaft is 2 mm wide
    EXPECT_TRUE(IsColour(image, int(320 - 5 * mm), int(100 - 2 * mm), navy)); // head base is 6 mm wide
    EXPECT_FALSE(IsColour(image, int(320 - 6.6 * mm), int(100 - 2 * mm), navy)); // head is 6 mm long
    EXPECT_TRUE(IsColour(image, 316, 100, navy));
    EXPECT_FALSE(IsColour(image, 323, 100, navy));
    EXPECT_FALSE(IsColour(image, 21, int(100 - 2 * mm), navy)); // no head at the start
    EXPECT_NEAR(f.view->ArrowEndInset.x(), -6 * mm, 1e-3);
}

// A block arrow is filled with its gradient, the start colour on the start's side.
TEST(ItemsOnScreen, BlockArrowGradient)
{
    viewtest::ViewFixture f;
    GF_DaneItem& line = f.add(GF_TypLinia, 200, 180, 0, 0);
    line.XTO = 200;
    line.YTO = 20;
    line.LineParams.LineBrushStyle = 1;
    line.LineParams.LineWidth = 5;
    line.LineParams.LineBrushFrom = 0x0000FF; // red at the start (bottom)
    line.LineParams.LineBrushTo = 0xFF0000; // blue at the end (top)
    line.LineParams.LineTransparancy = 100;
    const QImage image = Render(f, line);
    const QColor low = image.pixelColor(200, 160), high = image.pixelColor(200, 40);
    EXPECT_GT(low.red(), low.blue());
    EXPECT_GT(high.blue(), high.red());
}

// A sign clips every linked picture to its glyph (also the second one), draws them with a box frame without
// changing their stored frame, and a selected linked picture is shown whole.
TEST(ItemsOnScreen, SignClipsEveryLinkedPhoto)
{
    viewtest::ViewFixture f;
    GF_DaneItem& sign = f.add(GF_TypZnak, 100, 50, 0, 0);
    sign.ClipID = 1;
    sign.CharScalaX = 1;
    sign.CharScalaY = 1;
    sign.Style.SignatureFrameType = 0;
    sign.Style.FramePerson = 0;
    GFSVGTloPath square;
    square.Segments = { GFSVGTloItem { { 0, 0 }, { 100, 0 }, {}, {} }, GFSVGTloItem { { 100, 0 }, { 100, 100 }, {}, {} },
        GFSVGTloItem { { 100, 100 }, { 0, 100 }, {}, {} }, GFSVGTloItem { { 0, 100 }, { 0, 0 }, {}, {} } };
    sign.GlyphShape.Paths = { square };
    sign.GlyphShape.MaxX = 100;
    sign.GlyphShape.MaxY = 100;
    const int signIndex = f.project.Dane.LiczbaElementow() - 1;

    const auto addPicture = [&](double x, double y, bool selected) -> int {
        GF_DaneItem& p = f.add(GF_TypObraz, x, y, 100, 60);
        auto picture = std::make_shared<QImage>(200, 120, QImage::Format_ARGB32_Premultiplied);
        picture->fill(QColor(200, 0, 0));
        p.Image = picture;
        p.ClipItemID = 1;
        p.Style.Frame = 3; // heart
        p.Style.FrameBorderOutShow = false;
        p.Selected = selected;
        return f.project.Dane.LiczbaElementow() - 1;
    };
    const int first = addPicture(50, 40, false); // sticks out left of the glyph
    const int second = addPicture(150, 110, false); // sticks out right and below
    const QColor red(200, 0, 0);
    QImage image = Render(f, f.project.Dane.Elementy[signIndex], 300, 220);
    EXPECT_TRUE(IsColour(image, 120, 70, red));
    EXPECT_FALSE(IsColour(image, 70, 70, red));
    EXPECT_TRUE(IsColour(image, 180, 130, red)); // inside the heart's box, clipped to a rectangle frame
    EXPECT_TRUE(IsColour(image, 152, 112, red)); // the box corner: not cut by a heart
    EXPECT_FALSE(IsColour(image, 230, 130, red)); // the second photo stays clipped too
    EXPECT_FALSE(IsColour(image, 180, 160, red));
    EXPECT_EQ(f.project.Dane.Elementy[first].Style.Frame, 3);
    EXPECT_EQ(f.project.Dane.Elementy[second].Style.Frame, 3);

    // Selected, the second photo is drawn whole, outside the glyph as well.
    f.project.Dane.Elementy[second].Selected = true;
    image = Render(f, f.project.Dane.Elementy[signIndex], 300, 220);
    EXPECT_TRUE(IsColour(image, 230, 130, red));
    EXPECT_FALSE(IsColour(image, 70, 70, red));
}

// Resizing a sign whose glyph has no outline keeps its scales finite.
TEST(ItemsOnScreen, SignWithoutExtentResizes)
{
    viewtest::ViewFixture f;
    GF_DaneItem& sign = f.add(GF_TypZnak, 100, 50, 0, 0);
    sign.CharScalaX = 0.5;
    sign.CharScalaY = 0.5;
    sign.Selected = true;
    f.view->ButtonDown = true;
    f.view->DragMode = GFDragResize;
    f.view->DragDeltaX = 30;
    f.view->DragDeltaY = 30;
    Render(f, sign);
    EXPECT_EQ(sign.DragCharScalaX, 0.5);
    EXPECT_EQ(sign.DragCharScalaY, 0.5);
}

// A resize drag of 40 page units down at zoom 1 raises a text's size by 20; upwards it stops at 10 pixels.
TEST(ItemsOnScreen, TextResizeDrag)
{
    const std::pair<double, int> rows[] = { { 40, 44 }, { -100, 10 }, { 0, 24 } };
    for (auto [delta, size] : rows) {
        viewtest::ViewFixture f;
        GF_DaneItem& text = AddText(f, QStringLiteral("Abc"), false);
        text.TextSize = 24;
        text.Selected = true;
        f.view->ButtonDown = true;
        f.view->DragMode = GFDragResize;
        f.view->DragDeltaY = delta;
        QImage canvas = PainterRules::NewCanvas(100, 100);
        QPainter painter(&canvas);
        f.view->DrawTextItem(painter, text, false);
        EXPECT_EQ(text.DragTextSize, size) << delta;
        EXPECT_EQ(text.TextSize, 24);
    }
}

// A move drag of a selected line moves the end its square was grabbed by, or the whole line.
TEST(ItemsOnScreen, LineMoveDragByPart)
{
    struct Row {
        int hitPart;
        bool whole;
        QPointF start, end;
    };
    const Row rows[] = { { 1, false, { 30, 25 }, { 100, 100 } }, { 2, false, { 20, 20 }, { 110, 105 } },
        { 3, false, { 30, 25 }, { 110, 105 } }, { 2, true, { 30, 25 }, { 110, 105 } } };
    for (const Row& r : rows) {
        viewtest::ViewFixture f;
        GF_DaneItem& line = f.add(GF_TypLinia, 20, 20, 0, 0);
        line.XTO = 100;
        line.YTO = 100;
        line.Selected = true;
        line.HitPart = r.hitPart;
        f.view->ButtonDown = true;
        f.view->DragMode = GFDragMove;
        f.view->DragDeltaX = 10;
        f.view->DragDeltaY = 5;
        QImage canvas = PainterRules::NewCanvas(200, 200);
        QPainter painter(&canvas);
        f.view->DrawLineItem(painter, line, r.whole);
        EXPECT_NEAR(f.view->ArrowPoints[0].x(), r.start.x(), 0.01) << r.hitPart;
        EXPECT_NEAR(f.view->ArrowPoints[0].y(), r.start.y(), 0.01) << r.hitPart;
        EXPECT_NEAR(f.view->ArrowPoints[5].x(), r.end.x(), 0.01) << r.hitPart;
        EXPECT_NEAR(f.view->ArrowPoints[5].y(), r.end.y(), 0.01) << r.hitPart;
        EXPECT_EQ(line.X, 20); // nothing is stored while the drag runs
    }
}

// A sign that has no clip region yet (ClipID -1) does not take over the page's top-level photos.
TEST(ItemsOnScreen, SignWithoutClipRegionLinksNothing)
{
    viewtest::ViewFixture f;
    GF_DaneItem& photo = f.add(GF_TypObraz, 10, 10, 80, 80);
    photo.Style.Frame = 3;
    GF_DaneItem& sign = f.add(GF_TypZnak, 0, 0, 0, 0);
    sign.ClipID = -1;
    const QImage image = Render(f, sign, 120, 120);
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
    EXPECT_EQ(f.project.Dane.Elementy[0].Style.Frame, 3);
}
