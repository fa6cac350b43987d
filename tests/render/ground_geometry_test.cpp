// The page ground's geometry: background fills and gradient patterns, snow, corner placement.
#include <gtest/gtest.h>

#include "render/GfTloRysowanie.h"
#include "render/Gfviewunit.h"
#include "render/PainterRules.h"
#include "render/Rotate.h"
#include "testsupport.h"

#include <QFontDatabase>
#include <QPainter>

#include <cmath>
#include <set>

namespace {

constexpr int kRed = 0x0000FF; // platform colours: red in the lowest byte
constexpr int kBlue = 0xFF0000;

QImage paintBackground(int type, int pattern, int a, int b, int w = 400, int h = 200)
{
    QImage image = PainterRules::NewCanvas(w, h, Qt::black);
    QPainter p(&image);
    RysujWypelnieniaTla(p, WypelnieniaTla(type, pattern, a, b, QRectF(0, 0, w, h)));
    return image;
}

// Share of blue in a pixel painted between red and blue: 0 pure red, 1 pure blue.
double blueShare(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.blue() / 255.0;
}

} // namespace

// Each gradient pattern puts colour A and colour B where the pattern table says.
TEST(GroundBackground, GradientPatternsProbed)
{
    struct Case {
        int pattern;
        QPoint probe;
        double blue; // expected share of colour B at the probe
    };
    const Case cases[] = {
        { 0, { 1, 100 }, 0.0 },
        { 0, { 398, 100 }, 1.0 },
        { 0, { 200, 100 }, 0.5 }, //
        { 1, { 200, 1 }, 0.0 },
        { 1, { 200, 198 }, 1.0 }, //
        { 2, { 1, 1 }, 0.0 },
        { 2, { 398, 198 }, 1.0 },
        { 2, { 200, 100 }, 0.5 }, //
        { 3, { 1, 100 }, 0.0 },
        { 3, { 99, 100 }, 1.0 },
        { 3, { 398, 100 }, 0.0 }, //
        { 4, { 199, 100 }, 1.0 },
        { 4, { 398, 100 }, 0.0 },
        { 4, { 100, 100 }, 0.5 }, //
        { 5, { 299, 100 }, 1.0 },
        { 5, { 398, 100 }, 0.0 }, //
        { 6, { 200, 1 }, 0.0 },
        { 6, { 200, 49 }, 1.0 },
        { 6, { 200, 198 }, 0.0 }, //
        { 7, { 200, 99 }, 1.0 },
        { 7, { 200, 198 }, 0.0 }, //
        { 8, { 200, 149 }, 1.0 },
        { 8, { 200, 198 }, 0.0 }, //
        { 9, { 200, 100 }, 0.0 },
        { 9, { 0, 0 }, 0.707 },
        { 9, { 399, 199 }, 0.707 },
        { 9, { 200, 0 }, 0.5 },
    };
    for (const Case& c : cases) {
        const QImage image = paintBackground(1, c.pattern, kRed, kBlue);
        EXPECT_NEAR(blueShare(image, c.probe.x(), c.probe.y()), c.blue, 0.06)
            << "pattern " << c.pattern << " at " << c.probe.x() << "," << c.probe.y();
        EXPECT_NE(image.pixelColor(c.probe), QColor(Qt::black)) << "pattern " << c.pattern << " left a gap";
    }
}

// One colour fills the page with colour A whatever the pattern says; -1 is white.
TEST(GroundBackground, OneColourIgnoresPattern)
{
    for (int pattern = 0; pattern <= 9; ++pattern) {
        const QImage image = paintBackground(0, pattern, kRed, kBlue);
        for (const QPoint& p : { QPoint(0, 0), QPoint(200, 100), QPoint(399, 199), QPoint(100, 150) })
            EXPECT_EQ(image.pixel(p), qRgb(255, 0, 0)) << "pattern " << pattern;
    }
    EXPECT_EQ(paintBackground(0, 0, -1, kBlue).pixel(5, 5), qRgb(255, 255, 255));
}

// The banded patterns are two rectangles meeting at the band line, the second one pixel early and
// still reaching the far edge (no unpainted last column or row).
TEST(GroundBackground, BandRectangles)
{
    const QList<GFWypelnienieTla> four = WypelnieniaTla(1, 4, kRed, kBlue, QRectF(0, 0, 1000, 600));
    ASSERT_EQ(four.size(), 2);
    EXPECT_EQ(four[0].Rect, QRectF(0, 0, 500, 600));
    EXPECT_EQ(four[1].Rect, QRectF(499, 0, 501, 600)); // reaches the right edge
    const QList<GFWypelnienieTla> six = WypelnieniaTla(1, 6, kRed, kBlue, QRectF(10.7, 20.2, 400, 333));
    ASSERT_EQ(six.size(), 2);
    EXPECT_EQ(six[0].Rect, QRectF(10, 20, 400, 83)); // every argument truncated
    EXPECT_EQ(six[1].Rect, QRectF(10, 102, 400, 250));
    EXPECT_TRUE(WypelnieniaTla(2, 0, kRed, kBlue, QRectF(0, 0, 10, 10)).isEmpty()); // texture
    EXPECT_TRUE(WypelnieniaTla(1, 0, kRed, kBlue, QRectF(0, 0, std::nan(""), 10)).isEmpty());
}

// The radial pattern is one gradient brush (not a stack of circles) and resolves system colours.
TEST(GroundBackground, RadialIsOneBrushWithResolvedColours)
{
    const QList<GFWypelnienieTla> fills
        = WypelnieniaTla(1, 9, SysColor::Window, kBlue, QRectF(0, 0, 300, 100));
    ASSERT_EQ(fills.size(), 1);
    EXPECT_EQ(fills[0].Brush.style(), Qt::RadialGradientPattern);
    const QImage image = paintBackground(1, 9, SysColor::Window, SysColor::Highlight, 300, 100);
    const RGBColor centre(SysColor::Window);
    const QColor got = image.pixelColor(150, 50);
    EXPECT_NEAR(got.red(), centre.R, 3);
    EXPECT_NEAR(got.green(), centre.G, 3);
    EXPECT_NEAR(got.blue(), centre.B, 3);
}

// The preview's outline call draws a 2-pixel frame in colour A and leaves the inside alone.
TEST(GroundBackground, OutlineOnly)
{
    QImage image = PainterRules::NewCanvas(100, 80);
    QPainter p(&image);
    FillGradientRect(p, 10, 10, 80, 60, 0, 0x808080, 0x808080, true);
    p.end();
    EXPECT_EQ(image.pixelColor(10, 40), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(50, 40), QColor(Qt::white));
}

// Texture files are numbered from 1; number 23 is the user's own file.
TEST(GroundBackground, TextureFiles)
{
    GF_Tlo t;
    t.Texture = 0;
    EXPECT_EQ(PlikTekstury(t, "/p"), "/p/Texture/Texture1.jpg");
    t.Texture = 22;
    EXPECT_EQ(PlikTekstury(t, "/p"), "/p/Texture/Texture23.jpg");
    t.Texture = 23;
    t.TextureCustomFile = "/home/u/moje.jpg";
    EXPECT_EQ(PlikTekstury(t, "/p"), "/home/u/moje.jpg");
    t.Texture = 40;
    EXPECT_TRUE(PlikTekstury(t, "/p").isEmpty());
}

// Snow counts follow the density and the drawn size; a seed gives the same scatter, in range.
TEST(GroundSnow, CountAndScatter)
{
    EXPECT_EQ(LiczbaPlatkowSniegu(2, 800, 600), 700);
    EXPECT_EQ(LiczbaPlatkowSniegu(2, 880, 660), 770);
    EXPECT_EQ(LiczbaPlatkowSniegu(0, 800, 600), 0);
    EXPECT_EQ(LiczbaPlatkowSniegu(3, std::nan(""), 600), 0);
    EXPECT_EQ(LiczbaPlatkowSniegu(3, 1e300, 1e300), GFMaksSniegu);

    const QList<GFSnowItem> a = LosujSnieg(700, 800, 600, 42);
    ASSERT_EQ(a.size(), 700);
    EXPECT_EQ(a, LosujSnieg(700, 800, 600, 42));
    EXPECT_NE(a, LosujSnieg(700, 800, 600, 43));
    // Spread over the whole range: every size occurs, and particles lie near each side.
    std::set<int> sizes;
    double minX = 1e9, maxX = 0, minY = 1e9, maxY = 0;
    for (const GFSnowItem& s : a) {
        sizes.insert(int(s.Size));
        minX = std::min(minX, double(s.X));
        maxX = std::max(maxX, double(s.X));
        minY = std::min(minY, double(s.Y));
        maxY = std::max(maxY, double(s.Y));
    }
    EXPECT_EQ(sizes, (std::set<int> { 1, 2, 3, 4 }));
    EXPECT_LT(minX, 20);
    EXPECT_GT(maxX, 777);
    EXPECT_LT(minY, 20);
    EXPECT_GT(maxY, 577);
    for (const GFSnowItem& s : a) {
        EXPECT_GE(s.Size, 1);
        EXPECT_LT(s.Size, 5);
        EXPECT_GE(s.X, 1);
        EXPECT_LT(s.X, 797);
        EXPECT_GE(s.Y, 1);
        EXPECT_LT(s.Y, 597);
        EXPECT_GE(s.Alpha, 0);
        EXPECT_LT(s.Alpha, 255);
    }
    EXPECT_EQ(LosujSnieg(5, 2, 2, 1).size(), 5); // a tiny area still gives valid particles
}

// Corner squares and mirroring transforms: each ornament sits next to its two margin lines.
TEST(GroundCorners, Placement)
{
    GF_Narozniki c;
    c.Type = 1;
    c.Width = 2.0; // 56.69 pt -> 56
    c.MarginLeft = 1.0; // 28
    c.MarginRight = 0.5; // 14
    c.MarginTop = 0.0;
    c.MarginBottom = 1.0;
    c.TopLeftVisible = c.TopRightVisible = c.BottomLeftVisible = c.BottomRightVisible = true;
    const GFUkladNaroznikow l = UkladNaroznikow(c, 600, 400, 10, 0, 2.0);
    ASSERT_EQ(l.Corners.size(), 4);
    EXPECT_DOUBLE_EQ(l.FontSize, 112);
    EXPECT_DOUBLE_EQ(l.Box, 224);
    EXPECT_EQ(l.Corners[0].Square, QRectF(28, 0, 56, 56));
    EXPECT_EQ(l.Corners[1].Square, QRectF(600 - 14 - 56, 0, 56, 56));
    EXPECT_EQ(l.Corners[3].Square, QRectF(600 - 14 - 56, 400 - 28 - 56, 56, 56));
    // Drawing coordinates: (page - scroll) x zoom; the ornament's own (0, 0) is its outer corner.
    EXPECT_EQ(l.Corners[0].Transform.map(QPointF(0, 0)), QPointF((28 - 10) * 2, 0));
    EXPECT_EQ(l.Corners[1].Transform.map(QPointF(10, 5)), QPointF((586 - 10) * 2 - 10, 5));
    EXPECT_EQ(l.Corners[2].Transform.map(QPointF(10, 5)), QPointF((28 - 10) * 2 + 10, (400 - 28) * 2 - 5));
    EXPECT_EQ(l.Corners[3].Transform.map(QPointF(10, 5)), QPointF((586 - 10) * 2 - 10, (400 - 28) * 2 - 5));
    // Hit squares are strict; with Type 0 there is nothing.
    EXPECT_EQ(NaroznikWPunkcie(l, 50, 20), 1);
    EXPECT_EQ(NaroznikWPunkcie(l, 28, 20), 0);
    EXPECT_EQ(NaroznikWPunkcie(l, 560, 340), 3);
    EXPECT_EQ(NaroznikWPunkcie(l, 50, 340), 4);
    c.Type = 0;
    EXPECT_TRUE(UkladNaroznikow(c, 600, 400, 0, 0, 1).Corners.isEmpty());
    c.Type = 1;
    c.TopLeftVisible = c.TopRightVisible = c.BottomLeftVisible = false;
    const GFUkladNaroznikow one = UkladNaroznikow(c, 600, 400, 0, 0, 1);
    ASSERT_EQ(one.Corners.size(), 1);
    EXPECT_EQ(one.Corners[0].Corner, 3);
    EXPECT_EQ(one.Corners[0].Transform, QTransform(-1, 0, 0, -1, 586, 372));
}

// A mirrored ornament is the top-left one mirrored: the glyph drawn top-right equals the top-left
// drawing flipped left to right.
TEST(GroundCorners, MirroredGlyphProbed)
{
    QString face = QStringLiteral("DejaVu Sans");
    const int id = QFontDatabase::addApplicationFont(testsupport::assetPath("TarnikaFont.ttf"));
    if (id >= 0)
        face = QFontDatabase::applicationFontFamilies(id).value(0, face);
    GF_Narozniki c;
    c.Type = 1;
    c.CornersFont = face;
    c.Char = QStringLiteral("D");
    c.Color = 0x000000;
    c.Width = 3.0;
    c.MarginLeft = c.MarginRight = 0.5;
    const auto draw = [&](bool left) {
        c.TopLeftVisible = left;
        c.TopRightVisible = !left;
        QImage image = PainterRules::NewCanvas(300, 200);
        QPainter p(&image);
        PainterRules::ApplyRenderHints(p);
        EXPECT_TRUE(RysujNarozniki(p, c, UkladNaroznikow(c, 300, 200, 0, 0, 1.0)));
        return image;
    };
    const QImage left = draw(true);
    const QImage right = draw(false);
    int ink = 0, differ = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool a = qGray(left.pixel(x, y)) < 128;
            const bool b = qGray(right.pixel(299 - x, y)) < 128;
            ink += a;
            differ += a != b;
        }
    EXPECT_GT(ink, 200); // the glyph was drawn
    EXPECT_LT(differ, ink / 20 + 5); // and its mirror image matches, up to antialiasing
    // The ornament stays inside its page square (x from 14 to 99 pt) next to the margins.
    for (int y = 0; y < 200; ++y)
        for (int x = 100; x < 300; ++x)
            ASSERT_GE(qGray(left.pixel(x, y)), 128) << x << "," << y;
}
