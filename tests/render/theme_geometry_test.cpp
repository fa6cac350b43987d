// The vector theme's fit onto the page, its fill groups and leaf variant colours, and the placement
// of a picture theme.
#include <gtest/gtest.h>

#include "render/GfTloRysowanie.h"
#include "render/PainterRules.h"
#include "render/PdfLibrary.h"
#include "shape_support.h"

#include <QPainter>
#include <QSet>

namespace {

using shapetest::square;

GFTloSVG shapeOf(double maxX, double maxY)
{
    GFTloSVG s;
    s.IsVector = true;
    s.Name = QStringLiteral("TEST_dr1");
    s.MaxX = maxX;
    s.MaxY = maxY;
    return s;
}

GF_Tlo defaultMargins(bool proportional)
{
    GF_Tlo t;
    t.ThemeMarginLeft = 1;
    t.ThemeMarginRight = 1;
    t.ThemeMarginTop = 5;
    t.ThemeMarginBottom = 0;
    t.ThemeProportional = proportional;
    return t;
}

} // namespace

// The fit of a 1000 x 800 shape on pages with the default margins, proportional or not.
TEST(ThemeFit, Table)
{
    struct Case {
        const char* name;
        GF_Tlo bg;
        double w, h;
        double sx, sy, ox, oy;
    };
    GF_Tlo noSide = defaultMargins(true);
    noSide.ThemeMarginLeft = noSide.ThemeMarginRight = 0;
    const Case cases[] = {
        { "landscape proportional", defaultMargins(true), 841.89, 595.28, 0.56693, 0.56693, 137.48, 141.73 },
        { "landscape free", defaultMargins(false), 841.89, 595.28, 0.78520, 0.56693, 28.35, 141.73 },
        { "portrait proportional", defaultMargins(true), 595.28, 841.89, 0.53859, 0.87520, 28.35, 141.73 },
        { "no side margins", noSide, 841.89, 595.28, 0.56693, 0.56693, 137.48 + 0.0, 141.73 },
    };
    const GFTloSVG shape = shapeOf(1000, 800);
    for (const Case& c : cases) {
        const GFUkladMotywu fit = UkladMotywu(c.bg, shape, c.w, c.h, c.w, c.h, true);
        ASSERT_TRUE(fit.Valid) << c.name;
        EXPECT_NEAR(fit.ScaleX, c.sx, 1e-4) << c.name;
        EXPECT_NEAR(fit.ScaleY, c.sy, 1e-4) << c.name;
        EXPECT_NEAR(fit.OffsetX, c.ox, 0.01) << c.name;
        EXPECT_NEAR(fit.OffsetY, c.oy, 0.01) << c.name;
        // The shape's lowest point rests on the bottom edge (bottom margin 0).
        EXPECT_NEAR(ShapeToPage(fit, QPointF(0, 800), 0, 0, 1).y(), c.h, 1e-6) << c.name;
    }
}

// In a preview area the margins scale with the area; the page fit only depends on the page.
TEST(ThemeFit, PreviewAreaAndGuards)
{
    const GFTloSVG shape = shapeOf(1000, 800);
    const GF_Tlo bg = defaultMargins(true);
    const GFUkladMotywu page = UkladMotywu(bg, shape, 841.89, 595.28, 841.89, 595.28, true);
    const GFUkladMotywu half = UkladMotywu(bg, shape, 841.89 / 2, 595.28 / 2, 841.89, 595.28, false);
    EXPECT_NEAR(half.ScaleX, page.ScaleX / 2, 1e-9);
    EXPECT_NEAR(half.OffsetX, page.OffsetX / 2, 1e-9);
    EXPECT_NEAR(half.OffsetY, page.OffsetY / 2, 1e-9);
    EXPECT_FALSE(UkladMotywu(bg, shapeOf(0, 800), 800, 600, 800, 600, true).Valid);
    EXPECT_FALSE(UkladMotywu(bg, shape, 800, 600, 0, 0, false).Valid);
    GF_Tlo huge = bg;
    huge.ThemeMarginTop = 100; // no room left inside the margins
    EXPECT_FALSE(UkladMotywu(huge, shape, 800, 600, 800, 600, true).Valid);
    EXPECT_TRUE(GrupyWypelnieniaMotywu(shape, GFUkladMotywu(), bg, false).isEmpty());
}

// A sub-path inside an outline cuts a hole (even-odd); a variant sub-path is filled on its own.
TEST(ThemeGroups, HoleAndVariantProbed)
{
    GFTloSVG shape = shapeOf(100, 100);
    shape.Paths = { square(0, 0, 100, 0, false), square(25, 25, 50, 0, true) };
    GF_Tlo bg;
    bg.ThemeColorRoot = 0x0000FF; // red
    bg.ThemeColorLeafRandom = false;
    bg.ThemeColorLeafGroup_1 = bg.ThemeColorLeafGroup_2 = bg.ThemeColorLeafGroup_3 = 0x00FF00;
    GFUkladMotywu fit;
    fit.ScaleX = fit.ScaleY = 2.0;
    fit.Valid = true;
    const auto paint = [&](const GFTloSVG& s) {
        QImage image = PainterRules::NewCanvas(200, 200);
        QPainter p(&image);
        RysujGrupyWypelnienia(p, GrupyWypelnieniaMotywu(s, fit, bg, false));
        return image;
    };
    const QList<GFGrupaWypelnienia> groups = GrupyWypelnieniaMotywu(shape, fit, bg, false);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].Path.fillRule(), Qt::OddEvenFill);
    QImage image = paint(shape);
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0)); // the ring
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255)); // the hole

    shape.HasColourVariants = true;
    shape.VariantThreshold = 0; // the inner square is a variant outline
    ASSERT_EQ(GrupyWypelnieniaMotywu(shape, fit, bg, false).size(), 2);
    image = paint(shape);
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(100, 100), qRgb(0, 255, 0)); // filled over the first, in a leaf colour
}

// Leaf variant classes come from a seed of the theme and the palette's leaf order: the same on every
// paint and in the export; a new leaf order (or another theme) gives other classes. The catalog's
// shape and the project's palette cursor are left untouched.
TEST(ThemeGroups, VariantColoursStable)
{
    GFTloSVG shape = shapeOf(100, 100);
    for (int i = 0; i < 40; ++i)
        shape.Paths.append(square(i, i, 10, 0, false));
    shape.HasColourVariants = true;
    shape.VariantThreshold = 1;
    const GFTloSVG before = shape;
    GF_Tlo bg;
    bg.ThemeColorLeafRandom = false;
    bg.ThemeColorRoot = 0;
    bg.ThemeColorLeafGroup_1 = 1;
    bg.ThemeColorLeafGroup_2 = 2;
    bg.ThemeColorLeafGroup_3 = 3;
    bg.ThemeColorLeafRandomVector = QStringList(100, QStringLiteral("2"));
    bg.LeafRandomIndex = 17;
    GFUkladMotywu fit;
    fit.ScaleX = fit.ScaleY = 1.0;
    fit.Valid = true;
    const auto colours = [&](const GF_Tlo& t, const GFTloSVG& s, double zoom) {
        QList<int> out;
        for (const GFGrupaWypelnienia& g : GrupyWypelnieniaMotywu(s, fit, t, false, 0, 0, zoom))
            out.append(g.Colour);
        return out;
    };
    const QList<int> first = colours(bg, shape, 1.0);
    ASSERT_EQ(first.size(), 40);
    EXPECT_EQ(first, colours(bg, shape, 1.0)); // a second paint
    EXPECT_EQ(first, colours(bg, shape, 2.5)); // another zoom, or the export at zoom 1
    EXPECT_EQ(first.mid(0, 2), QList<int>({ 0, 0 })); // up to the threshold: own class (trunk)
    QSet<int> used(first.begin() + 2, first.end());
    EXPECT_EQ(used, QSet<int>({ 1, 2, 3 }));
    EXPECT_EQ(shape, before);
    EXPECT_EQ(bg.LeafRandomIndex, 17);

    GF_Tlo other = bg;
    other.ThemeColorLeafRandomVector[0] = QStringLiteral("3");
    EXPECT_NE(first, colours(other, shape, 1.0));
    GFTloSVG renamed = shape;
    renamed.Name = QStringLiteral("TEST_dr2");
    EXPECT_NE(first, colours(bg, renamed, 1.0));
}

// With random leaf colours the leaf outlines follow the random order from its first entry each time.
TEST(ThemeGroups, RandomLeafOrderFromStart)
{
    GFTloSVG shape = shapeOf(100, 100);
    for (int i = 0; i < 4; ++i)
        shape.Paths.append(square(i, i, 10, 1, false));
    GF_Tlo bg;
    bg.ThemeColorLeafRandom = true;
    bg.ThemeColorLeafGroup_1 = 11;
    bg.ThemeColorLeafGroup_2 = 22;
    bg.ThemeColorLeafGroup_3 = 33;
    bg.ThemeColorLeafRandomVector = QStringList({ "3", "1", "2", "2" }) + QStringList(96, "1");
    bg.LeafRandomIndex = 50;
    GFUkladMotywu fit;
    fit.ScaleX = fit.ScaleY = 1.0;
    fit.Valid = true;
    for (int round = 0; round < 2; ++round) {
        QList<int> got;
        for (const GFGrupaWypelnienia& g : GrupyWypelnieniaMotywu(shape, fit, bg, false))
            got.append(g.Colour);
        EXPECT_EQ(got, QList<int>({ 33, 11, 22, 22 }));
    }
}

// A picture theme is stretched over the whole area, or fitted and framed in a chooser tile.
TEST(ThemePicture, Placement)
{
    EXPECT_EQ(ProstokatObrazuMotywu(false, 1600, 1200, 800, 500, 0, 0, 1.0), QRectF(0, 0, 800, 500));
    EXPECT_EQ(
        ProstokatObrazuMotywu(false, 1600, 1200, 800, 500, 100, 50, 2.0), QRectF(-200, -100, 1600, 1000));
    // 1600 x 1200 in a 200 x 200 tile: fitted 200 x 150, then 15 smaller: 185 x 135, centred.
    const QRectF tile = ProstokatObrazuMotywu(true, 1600, 1200, 200, 200, -10, -20, 1.0);
    EXPECT_DOUBLE_EQ(tile.width(), 185);
    EXPECT_DOUBLE_EQ(tile.height(), 135);
    EXPECT_DOUBLE_EQ(tile.left(), 7.5 + 10);
    EXPECT_DOUBLE_EQ(tile.top(), 32.5 + 20);
    EXPECT_TRUE(ProstokatObrazuMotywu(false, 0, 10, 800, 500, 0, 0, 1).isEmpty());
    EXPECT_EQ(PlikPodgladu("/a/b.c/OBRAZ_zima.jpg"), "/a/b.c/OBRAZ_zima.preview");
    EXPECT_EQ(PlikPodgladu("/a/b.c/plik"), "/a/b.c/plik.preview");
}

// The export gets the same fills as the screen: one filled theme path per group, holes kept, colours
// from the palette.
TEST(ThemeGroups, IntoPdfDocument)
{
    GFTloSVG shape = shapeOf(100, 100);
    shape.Paths = { square(0, 0, 100, 0, false), square(25, 25, 50, 0, true), square(0, 0, 10, 2, false) };
    GF_Tlo bg;
    bg.ThemeColorRoot = 0x0000FF;
    bg.ThemeColorLeafRandom = false;
    bg.ThemeColorLeafGroup_2 = 0x00FF00;
    const GFUkladMotywu fit = UkladMotywu(bg, shape, 200, 200, 200, 200, true);
    const QList<GFGrupaWypelnienia> groups = GrupyWypelnieniaMotywu(shape, fit, bg, false);
    PdfDocument doc;
    DodajGrupyDoDokumentu(doc, groups);
    const std::vector<PdfOp> fills = doc.OpsOf(PdfOpKind::FillThemePath);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].State.Fill, PdfColor::FromPlatform(0x0000FF));
    EXPECT_EQ(fills[1].State.Fill, PdfColor::FromPlatform(0x00FF00));
    QPainterPath ring = fills[0].Path;
    ring.setFillRule(Qt::OddEvenFill);
    EXPECT_TRUE(ring.contains(QPointF(10, 10)));
    EXPECT_FALSE(ring.contains(QPointF(100, 100))); // the hole
    EXPECT_TRUE(fills[1].Path.boundingRect().contains(QRectF(1, 1, 18, 18)));
}
