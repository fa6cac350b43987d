// The page ground as the view paints it: background kinds, snow, a picture theme covering the page,
// the applied theme against a pending one, textures, corners, and the default page.
#include <gtest/gtest.h>

#include "model/GfPlikProjektu.h"
#include "render/GfTlaSVG.h"
#include "render/GfTloRysowanie.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PainterRules.h"
#include "render/Rotate.h"
#include "testsupport.h"
#include "view_support.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryDir>

using viewtest::ViewFixture;

namespace {

constexpr int kGreen = 0x00FF00;

// A picture file filled with one colour (left half) and another (right half).
QString writePicture(const QTemporaryDir& dir, const QString& name, QColor left, QColor right)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(left);
    QPainter(&image).fillRect(200, 0, 200, 300, right);
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

GFTloSVG pictureTheme(const QString& file, const QString& name)
{
    GFTloSVG t;
    t.FilePath = file;
    t.Name = name;
    t.Category = name.left(2);
    return t;
}

// The page drawn by the view's page paint into an image of the page at the view's zoom.
QImage paintPage(GFView& view)
{
    QImage image = PainterRules::NewCanvas(int(view.PageWidth * view.Zoom), int(view.PageHeight * view.Zoom));
    QPainter p(&image);
    PainterRules::ApplyRenderHints(p);
    view.PaintPage(p);
    return image;
}

int darkPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}

} // namespace

// A picture theme covers the whole page, stretched; no background colour and no snow show.
TEST(GroundView, PictureThemeCoversPage)
{
    QTemporaryDir dir;
    ViewFixture f(400, 200);
    f.view->ThemeCatalog.AddTheme(
        pictureTheme(writePicture(dir, "OBRAZ_a.png", Qt::red, Qt::blue), "OBRAZ_a"));
    GF_Tlo& bg = f.project.Tlo;
    bg.Type = 0;
    bg.ColorFrom = kGreen;
    bg.Snow = 3;
    bg.SnowColor = 0;
    bg.Theme = "OBRAZ_a";
    const QImage page = paintPage(*f.view);
    EXPECT_EQ(page.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(190, 100), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(210, 100), qRgb(0, 0, 255));
    EXPECT_EQ(page.pixel(398, 198), qRgb(0, 0, 255));
    EXPECT_TRUE(f.view->SnowItems.isEmpty());
}

// The page shows the applied theme; only the previews show the pending choice.
TEST(GroundView, PageShowsAppliedThemePreviewShowsPending)
{
    QTemporaryDir dir;
    ViewFixture f(400, 200);
    f.view->ThemeCatalog.AddTheme(
        pictureTheme(writePicture(dir, "OBRAZ_a.png", Qt::red, Qt::red), "OBRAZ_a"));
    f.view->ThemeCatalog.AddTheme(
        pictureTheme(writePicture(dir, "OBRAZ_b.png", Qt::blue, Qt::blue), "OBRAZ_b"));
    f.project.Tlo.Theme = "OBRAZ_a";
    f.project.Tlo.ThemePending = "OBRAZ_b";
    for (int round = 0; round < 2; ++round) { // page and preview in turn: neither disturbs the other
        EXPECT_EQ(paintPage(*f.view).pixel(200, 100), qRgb(255, 0, 0));
        QImage preview = PainterRules::NewCanvas(250, 180);
        QPainter p(&preview);
        f.view->DrawThemePreview(false, p, 250, 180, 0, 0, false, false, true);
        p.end();
        EXPECT_EQ(preview.pixel(125, 90), qRgb(0, 0, 255));
    }
}

// A theme name that the catalog does not have still gets its background and snow.
TEST(GroundView, MissingThemeKeepsBackgroundAndSnow)
{
    ViewFixture f(400, 200);
    GF_Tlo& bg = f.project.Tlo;
    bg.Type = 0;
    bg.ColorFrom = kGreen;
    bg.Snow = 1;
    bg.SnowColor = 0x000000;
    bg.Theme = "NIE_MA_TAKIEGO";
    const QImage page = paintPage(*f.view);
    EXPECT_EQ(f.view->SnowItems.size(), 150);
    EXPECT_GT(darkPixels(page), 50);
    EXPECT_EQ(page.pixel(0, 199), qRgb(0, 255, 0));
}

// Snow is made once per count and reused; a new drawn size makes a new scatter; the preview's clearing
// call draws none.
TEST(GroundView, SnowReusedUntilCountChanges)
{
    ViewFixture f;
    f.project.Tlo.Snow = 2;
    QImage image = PainterRules::NewCanvas(900, 700);
    QPainter p(&image);
    f.view->DrawBackground(p, 0, 0, 800, 600, 1, 0, 0, 0xFFFFFF);
    ASSERT_EQ(f.view->SnowItems.size(), 700);
    const QList<GFSnowItem> first = f.view->SnowItems;
    f.view->DrawBackground(p, -50, -20, 800, 600, 1, 3, 0, 0xFFFFFF);
    EXPECT_EQ(f.view->SnowItems, first);
    f.view->DrawBackground(p, 0, 0, 880, 660, 1, 0, 0, 0xFFFFFF);
    EXPECT_EQ(f.view->SnowItems.size(), 770);
    f.view->DrawBackgroundPreview(p, 0, 0, 100, 100, -1, 0, 0xFFFFFF, 0xFFFFFF, false);
    EXPECT_EQ(f.view->SnowItems.size(), 770);
}

// A texture is stretched over the page rectangle; texture 23 without a file draws nothing.
TEST(GroundView, TextureBackground)
{
    QTemporaryDir dir;
    ViewFixture f(400, 200);
    GF_Tlo& bg = f.project.Tlo;
    bg.Type = 2;
    bg.Texture = 23;
    bg.TextureCustomFile = writePicture(dir, "moja.png", Qt::yellow, Qt::cyan);
    QImage page = paintPage(*f.view);
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 255, 0));
    EXPECT_EQ(page.pixel(395, 195), qRgb(0, 255, 255));
    bg.TextureCustomFile.clear();
    f.view->FreeThemeBitmaps(-1);
    page = paintPage(*f.view);
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 255, 255));
}

// The ornaments follow zoom and scroll; with Type 0 none is drawn whatever the flags say.
TEST(GroundView, CornersFollowZoomAndScroll)
{
    ViewFixture f(600, 400);
    GF_Narozniki& c = f.project.Narozniki;
    c.Type = 1;
    c.CornersFont = "DejaVu Sans";
    c.Char = QString(QChar(0x25A0)); // a filled square
    c.Width = 2.0; // 56 pt
    c.BottomRightVisible = true;
    c.MarginRight = c.MarginBottom = 1.0; // 28 pt
    f.view->Zoom = 2.0;
    f.view->ScrollX = 300;
    f.view->ScrollY = 200;
    QImage image = PainterRules::NewCanvas(600, 400);
    QPainter p(&image);
    f.view->DrawCorners(p);
    p.end();
    // The square lies in page (516..572, 316..372): view ((516 - 300) x 2 ...) = (432..544, 232..344).
    EXPECT_GT(darkPixels(image.copy(432, 232, 112, 112)), 1000);
    EXPECT_EQ(darkPixels(image.copy(0, 0, 430, 400)), 0);
    EXPECT_EQ(darkPixels(image.copy(546, 0, 54, 400)), 0);
    c.Type = 0;
    c.TopLeftVisible = c.TopRightVisible = c.BottomLeftVisible = true;
    image = PainterRules::NewCanvas(600, 400);
    QPainter q(&image);
    f.view->DrawCorners(q);
    q.end();
    EXPECT_EQ(darkPixels(image), 0);
}

// The default page: theme "KLAS_dr4" over the default gradient with four corners. Set
// TARNIKA_GROUND_PNG to a file name to keep the picture.
TEST(GroundView, DefaultPage)
{
    QFontDatabase::addApplicationFont(testsupport::assetPath("TarnikaFont.ttf"));
    ViewFixture f;
    QString error;
    ASSERT_TRUE(WczytajPlikProjektu(f.project, testsupport::assetPath("pl_empty.stnk"), &error))
        << error.toStdString();
    GFTloSVG shape;
    shape.FilePath = testsupport::assetPath("Background/KLAS_dr4.svg_clean");
    ASSERT_TRUE(LoadShapeFile(shape, false, QByteArray()));
    ASSERT_EQ(shape.Name, "KLAS_dr4");
    f.view->ThemeCatalog.AddTheme(shape);
    f.view->SetPageSize(f.project.Width, f.project.Height);
    QImage canvas(1200, 900, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    f.view->SetCanvas(true, &canvas, 1200, 900);
    f.view->PaintView();
    const QByteArray keep = qgetenv("TARNIKA_GROUND_PNG");
    if (!keep.isEmpty())
        canvas.save(QString::fromLocal8Bit(keep));

    const QImage& page = f.view->PageBitmap;
    const GF_Tlo& bg = f.project.Tlo;
    // The radial background: ColorFrom in the middle of the top edge band, ColorTo towards the corners.
    const QColor centreColour = GdiplusColor(bg.ColorFrom, 255);
    const QColor top = page.pixelColor(page.width() / 2, 40);
    EXPECT_LT(std::abs(top.red() - centreColour.red()) + std::abs(top.green() - centreColour.green()), 200);
    // The trunk rests on the bottom edge in the middle.
    const QColor trunk = GdiplusColor(bg.ThemeColorRoot, 255);
    bool trunkFound = false;
    for (int x = page.width() / 2 - 60; x < page.width() / 2 + 60 && !trunkFound; ++x)
        trunkFound = page.pixelColor(x, page.height() - 5) == trunk;
    EXPECT_TRUE(trunkFound);
    // Four ornaments in the ornament colour.
    const QColor ornament = GdiplusColor(f.project.Narozniki.Color, 255);
    const int s = int(f.view->OrigToDraw(int(GF_WachlarzDraw::CmToPt(f.project.Narozniki.Width))));
    for (const QPoint corner : { QPoint(0, 0), QPoint(page.width() - s - 40, 0), QPoint(0, page.height() - s),
             QPoint(page.width() - s - 40, page.height() - s) }) {
        int hits = 0;
        const QImage square = page.copy(QRect(corner, QSize(s + 40, s)));
        for (int y = 0; y < square.height(); ++y)
            for (int x = 0; x < square.width(); ++x)
                hits += square.pixelColor(x, y) == ornament;
        EXPECT_GT(hits, 20) << corner.x() << "," << corner.y();
    }
}
