// The theme as the view draws it: a vector shape with a hole, ThemeShow, stable leaf variant colours,
// the placement computed from the page, the ".preview" picture for small areas and the chooser tile.
#include <gtest/gtest.h>

#include "render/GfTloRysowanie.h"
#include "render/PainterRules.h"
#include "shape_support.h"
#include "view_support.h"

#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

using shapetest::square;
using viewtest::ViewFixture;

namespace {

// A 100 x 100 shape: an outer square with a hole, then many small leaf squares.
GFTloSVG ringShape(int leaves)
{
    GFTloSVG s;
    s.IsVector = true;
    s.Name = "TEST_dr1";
    s.Category = "TE";
    s.MaxX = s.MaxY = 100;
    s.Paths = { square(0, 0, 100), square(25, 25, 50, 0, true) };
    for (int i = 0; i < leaves; ++i)
        s.Paths.append(square(30 + (i % 8) * 5, 30 + (i / 8) * 5, 5));
    return s;
}

void useRing(ViewFixture& f, const GFTloSVG& shape)
{
    f.view->ThemeCatalog.AddTheme(shape);
    GF_Tlo& bg = f.project.Tlo;
    bg.Theme = shape.Name;
    bg.ThemeShow = true;
    bg.ThemeProportional = false;
    bg.ThemeMarginLeft = bg.ThemeMarginRight = bg.ThemeMarginTop = bg.ThemeMarginBottom = 0;
    bg.ThemeColorRoot = 0x0000FF; // red
}

QImage drawPageTheme(GFView& view)
{
    QImage image = PainterRules::NewCanvas(int(view.PageWidth * view.Zoom), int(view.PageHeight * view.Zoom));
    QPainter p(&image);
    view.DrawTheme(false, p, view.PageWidth, view.PageHeight, view.ScrollX, view.ScrollY, true, true, false);
    return image;
}

QString writePicture(const QTemporaryDir& dir, const QString& name, QColor colour, QSize size = { 400, 200 })
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

} // namespace

// The page's vector theme fills the ring and leaves the hole (even-odd); ThemeShow off draws nothing
// and keeps the last transform.
TEST(ThemeView, VectorThemeWithHole)
{
    ViewFixture f(200, 200);
    useRing(f, ringShape(0));
    f.view->Zoom = 1.5;
    QImage image = drawPageTheme(*f.view);
    EXPECT_EQ(image.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(150, 150), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(285, 285), qRgb(255, 0, 0));
    EXPECT_DOUBLE_EQ(f.view->ThemeScaleX, 2.0); // page points, as the export needs them
    EXPECT_EQ(f.view->ShapeToPage(QPointF(50, 50), 0, 0, true), QPointF(150, 150));

    f.project.Tlo.ThemeShow = false;
    f.view->ThemeScaleX = 7;
    image = drawPageTheme(*f.view);
    EXPECT_EQ(image.pixel(15, 15), qRgb(255, 255, 255));
    EXPECT_DOUBLE_EQ(f.view->ThemeScaleX, 7);
}

// Leaf variant colours stay the same from paint to paint (no flicker while dragging) and the
// catalog's shape is not rewritten; the page transform equals the one computed from the page alone.
TEST(ThemeView, VariantColoursStableAndPlacementFromPage)
{
    ViewFixture f(200, 200);
    GFTloSVG shape = ringShape(64);
    shape.HasColourVariants = true;
    shape.VariantThreshold = 1;
    useRing(f, shape);
    GF_Tlo& bg = f.project.Tlo;
    bg.ThemeColorLeafRandomVector = QStringList(100, "1");
    bg.ThemeColorLeafGroup_1 = 0x00FF00;
    bg.ThemeColorLeafGroup_2 = 0xFF0000;
    bg.ThemeColorLeafGroup_3 = 0x00FFFF;
    bg.ThemeColorLeafRandom = false;
    const QImage first = drawPageTheme(*f.view);
    // A preview in between (its own area and palette) does not change the page.
    QImage preview = PainterRules::NewCanvas(120, 90);
    QPainter p(&preview);
    f.view->DrawThemePreview(false, p, 120, 90, 0, 0, false, false, true);
    p.end();
    EXPECT_EQ(drawPageTheme(*f.view), first);
    EXPECT_EQ(*f.view->ThemeCatalog.FindTheme("TEST_dr1"), shape);
    // The leaves show more than one colour.
    QSet<QRgb> colours;
    for (int i = 0; i < 64; ++i)
        colours.insert(first.pixel(int((30 + (i % 8) * 5 + 2.5) * 2), int((30 + (i / 8) * 5 + 2.5) * 2)));
    EXPECT_GE(colours.size(), 2);

    GFThemeTransform fromPage;
    ASSERT_TRUE(ComputeThemeTransform(shape, bg, 200, 200, true, 200, 200, fromPage));
    EXPECT_DOUBLE_EQ(f.view->ThemeScaleX, fromPage.ScaleX);
    EXPECT_DOUBLE_EQ(f.view->ThemeOffsetY, fromPage.OffsetY);
}

// Small areas use the ".preview" copy of a picture when there is one; the page uses the picture.
TEST(ThemeView, PreviewPictureForSmallAreas)
{
    QTemporaryDir dir;
    const QString file = writePicture(dir, "OBRAZ_x.png", Qt::red);
    QImage(writePicture(dir, "tmp.png", Qt::blue)).save(dir.filePath("OBRAZ_x.preview"), "PNG");
    ViewFixture f(400, 400);
    QImage small = PainterRules::NewCanvas(250, 180);
    QPainter p(&small);
    f.view->DrawThemeBitmap(false, file, p, 250, 180, 0, 0, false, false, true);
    p.end();
    EXPECT_EQ(small.pixel(100, 100), qRgb(0, 0, 255));
    EXPECT_TRUE(f.view->PreviewImageCurrent);
    QImage page = PainterRules::NewCanvas(400, 400);
    QPainter q(&page);
    f.view->DrawThemeBitmap(false, file, q, 400, 400, 0, 0, true, true, false);
    q.end();
    EXPECT_EQ(page.pixel(100, 100), qRgb(255, 0, 0));
    EXPECT_FALSE(f.view->PreviewImageCurrent);
    EXPECT_EQ(f.view->PreviewImageFile, dir.filePath("OBRAZ_x.preview")); // both slots keep their picture
    EXPECT_EQ(f.view->ThemeImageFile, file);
    EXPECT_TRUE(f.view->FreeThemeBitmaps(-1));
    EXPECT_TRUE(f.view->ThemeImageFile.isEmpty());
    EXPECT_TRUE(f.view->PreviewImage.isNull());
}

// A chooser tile shows a picture theme fitted with its aspect ratio, centred, in a brownish-red frame.
TEST(ThemeView, ChooserTileFrame)
{
    QTemporaryDir dir;
    const QString file = writePicture(dir, "OBRAZ_t.png", Qt::green, { 400, 200 });
    ViewFixture f;
    QImage tile = PainterRules::NewCanvas(220, 220);
    QPainter p(&tile);
    // A 200 x 200 tile at (10, 10): fitted 200 x 100, 15 smaller: 185 x 85 centred at (17.5, 67.5).
    f.view->DrawThemeBitmap(true, file, p, 200, 200, -10, -10, false, false, true);
    p.end();
    EXPECT_EQ(tile.pixel(110, 110), qRgb(0, 255, 0));
    EXPECT_EQ(tile.pixel(110, 40), qRgb(255, 255, 255)); // above the fitted picture
    EXPECT_EQ(tile.pixel(110, 67), qRgb(141, 71, 71)); // the frame on its top edge
}
