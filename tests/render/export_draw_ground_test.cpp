// The exporter's page ground: picture and missing themes, the gradient patterns, the page edge, snow
// and the corner ornaments.

#include "export_draw_support.h"
#include "render/GfExport.h"
#include "render/Rotate.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace exportdraw;

namespace {

struct ExportDrawGround : ::testing::Test {
    QTemporaryDir dir;
    GF_WachlarzDraw draw;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        registerCornerFont();
        loadCatalog(dir.path());
    }
    QImage png(GF_WachlarzProjekt& project, int dpi = 72)
    {
        const QString file = dir.filePath(QStringLiteral("page.png"));
        QString error;
        EXPECT_TRUE(draw.Export(&project, file, GF_ExportPng, dpi, dir.path(), &error))
            << error.toStdString();
        return QImage(file);
    }
};

// Equal as 8-bit colours.
bool same(const PdfColor& a, const PdfColor& b)
{
    return a.Red8() == b.Red8() && a.Green8() == b.Green8() && a.Blue8() == b.Blue8();
}

bool near(QRgb a, QColor b, int tolerance = 12)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

} // namespace

// A picture theme covers the whole page: the red background shows nowhere, corners included.
TEST_F(ExportDrawGround, PictureThemeCoversThePage)
{
    auto project = emptyProject(10.16, 12.7); // 288 x 360 points: whole pixels at 72 dpi
    project->Tlo.ColorFrom = 0x0000FF;
    project->Tlo.Snow = 3;
    project->Tlo.Theme = QStringLiteral("OBRAZ_test");
    const QImage image = png(*project);
    ASSERT_FALSE(image.isNull());
    for (const QPoint& p :
        { QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(image.width() / 2, image.height() / 2),
            QPoint(image.width() - 1, image.height() - 1), QPoint(3, image.height() - 2) })
        EXPECT_TRUE(near(image.pixel(p), QColor(0, 160, 0)))
            << p.x() << "," << p.y() << " " << std::hex << image.pixel(p);
}

// A theme name missing from the catalog still gets its background and snow; only a found picture
// theme replaces them.
TEST_F(ExportDrawGround, MissingThemeKeepsBackgroundAndSnow)
{
    auto project = emptyProject(10, 14);
    project->Tlo.ColorFrom = 0x00FFFF; // yellow
    project->Tlo.Snow = 2;
    project->Tlo.Theme = QStringLiteral("NIE_MA_TAKIEGO");
    draw.SnowSeed = 7; // one scatter, so that the probe below never lands on a flake
    const std::vector<PdfOp> ops = capture(draw, *project);
    const auto boxes = opsOf(ops, PdfOpKind::DrawBox);
    ASSERT_FALSE(boxes.empty());
    ASSERT_TRUE(boxes.front().State.Shading.has_value()); // one colour: a gradient from it to itself
    EXPECT_TRUE(same(boxes.front().State.Shading->FromColor, KolorPdf(0x00FFFF)));
    EXPECT_TRUE(same(boxes.front().State.Shading->ToColor, KolorPdf(0x00FFFF)));
    const double w = GF_WachlarzDraw::CmToPt(10), h = GF_WachlarzDraw::CmToPt(14);
    EXPECT_EQ(int(opsOf(ops, PdfOpKind::DrawEllipse).size()), 2 * int(w * 0.25 + h * 0.25));
    const QImage image = png(*project);
    EXPECT_TRUE(near(image.pixel(image.width() / 3, 2), QColor(255, 255, 0), 60));
}

// A texture background is its picture stretched over the whole page.
TEST_F(ExportDrawGround, TextureCoversThePage)
{
    auto project = emptyProject(10.16, 12.7);
    project->Tlo.Type = 2;
    project->Tlo.Texture = 23;
    project->Tlo.TextureCustomFile
        = makeFlat(dir.filePath(QStringLiteral("tekstura.png")), 30, 20, QColor(200, 0, 200));
    const QImage image = png(*project);
    for (const QPoint& p : { QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1), QPoint(150, 200) })
        EXPECT_TRUE(near(image.pixel(p), QColor(200, 0, 200))) << p.x() << "," << p.y();
}

// Pattern 9 is one radial shading over the page with system colours resolved; the background is
// filled only, so the page gets no outline.
TEST_F(ExportDrawGround, RadialPatternIsOneShadingWithResolvedColours)
{
    auto project = emptyProject(10, 14);
    project->Tlo.Type = 1;
    project->Tlo.GradientType = 9;
    project->Tlo.ColorFrom = SysColor::Highlight;
    project->Tlo.ColorTo = 0x0000FF;
    const std::vector<PdfOp> ops = capture(draw, *project);
    const auto boxes = opsOf(ops, PdfOpKind::DrawBox);
    ASSERT_EQ(boxes.size(), 1u);
    const PdfOp& box = boxes.front();
    EXPECT_EQ(box.Option, 1);
    ASSERT_TRUE(box.State.Shading.has_value());
    EXPECT_TRUE(box.State.Shading->Radial);
    EXPECT_TRUE(same(box.State.Shading->FromColor, KolorPdf(ResolveColour(SysColor::Highlight))));
    EXPECT_TRUE(same(box.State.Shading->ToColor, KolorPdf(0x0000FF)));
    EXPECT_EQ(box.Rect, QRectF(0, 0, draw.PageWidthPt, draw.PageHeightPt));
    EXPECT_TRUE(opsOf(ops, PdfOpKind::DrawCircle).empty());
    // Red at the page's corners, the resolved colour in the middle.
    const QImage image = png(*project);
    const QColor centre(GdiplusColor(SysColor::Highlight, 255));
    EXPECT_TRUE(near(image.pixel(image.width() / 2, image.height() / 2), centre, 8));
    EXPECT_GT(qRed(image.pixel(0, 0)), 150);
}

// Every background pattern is filled without an outline, so no hairline frames the page.
TEST_F(ExportDrawGround, BackgroundHasNoOutline)
{
    auto project = emptyProject(10, 14);
    project->Tlo.Type = 1;
    for (int pattern = 0; pattern <= 9; ++pattern) {
        project->Tlo.GradientType = pattern;
        project->Tlo.ColorFrom = 0xFFFFFF;
        project->Tlo.ColorTo = 0xFFFFFF;
        for (const PdfOp& op : opsOf(capture(draw, *project), PdfOpKind::DrawBox))
            EXPECT_EQ(op.Option, 1) << pattern;
        const QImage image = png(*project, 144);
        for (const QPoint& p : { QPoint(0, 100), QPoint(image.width() - 1, 100), QPoint(100, 0),
                 QPoint(100, image.height() - 1) })
            EXPECT_GT(qGray(image.pixel(p)), 250) << pattern << " " << p.x() << "," << p.y();
    }
}

// A corner font the system lacks gives its message once; the other corners, the theme and the items
// are still drawn.
TEST_F(ExportDrawGround, MissingCornerFontGivesOneMessageAndItemsAreDrawn)
{
    auto project = emptyProject(10, 14);
    project->Narozniki.Type = 1;
    project->Narozniki.CornersFont = QStringLiteral("Czcionka Której Nie Ma");
    project->Narozniki.Char = QStringLiteral("D");
    project->Narozniki.Width = 2;
    project->Narozniki.TopLeftVisible = project->Narozniki.TopRightVisible = true;
    project->Narozniki.BottomLeftVisible = project->Narozniki.BottomRightVisible = true;
    const QString photo = makeFlat(dir.filePath(QStringLiteral("p.png")), 40, 40, QColor(0, 0, 255));
    GF_DaneItem p = person(50, 50, 100, 100, photo);
    p.PersonForename.clear();
    p.PersonSurename.clear();
    addItem(*project, p);
    const QImage image = png(*project);
    ASSERT_EQ(draw.Messages.size(), 1);
    EXPECT_EQ(
        draw.Messages.front(), QStringLiteral("Nie można dodać do dokumentu fontu: Czcionka Której Nie Ma"));
    EXPECT_TRUE(near(image.pixel(100, 100), QColor(0, 0, 255)));
}

// Corner ornaments of a font that exists go into all four corners, mirrored, inside their squares.
TEST_F(ExportDrawGround, CornersAreDrawnInTheirSquares)
{
    auto project = emptyProject(10, 14);
    project->Narozniki.Type = 1;
    project->Narozniki.CornersFont = QStringLiteral("TarnikaFont");
    project->Narozniki.Char = QStringLiteral("D");
    project->Narozniki.Color = 0x000000;
    project->Narozniki.Width = 3;
    project->Narozniki.TopLeftVisible = project->Narozniki.BottomRightVisible = true;
    const std::vector<PdfOp> ops = capture(draw, *project);
    EXPECT_TRUE(draw.Messages.isEmpty());
    EXPECT_EQ(opsOf(ops, PdfOpKind::DrawTextBoxMatrix).size(), 2u);
    const QImage image = png(*project);
    const int s = int(GF_WachlarzDraw::CmToPt(3));
    const auto darkIn = [&](const QRect& r) {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(darkIn(QRect(0, 0, s, s)), 20);
    EXPECT_GT(darkIn(QRect(image.width() - s, image.height() - s, s, s)), 20);
    EXPECT_EQ(darkIn(QRect(image.width() - s, 0, s, s)), 0);
    EXPECT_EQ(darkIn(QRect(s + 2, s + 2, image.width() - 2 * s - 4, image.height() - 2 * s - 4)), 0);
}
