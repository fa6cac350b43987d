// Page view geometry: fit zoom, page offset and bitmaps, zoom about a point, scroll clamping, automatic
// placement and keeping items on the page.
#include <gtest/gtest.h>

#include "render/Gfwachlarzdraw.h"
#include "view_support.h"

#include <QtGlobal>

#include <cmath>

using viewtest::ViewFixture;

namespace {

struct FitCase {
    double pageW, pageH, surfaceW, surfaceH;
    double fitZoom, offsetX, offsetY;
    int bitmapW, bitmapH;
};

} // namespace

// Attaching a surface fits the page: zoom, centring offset and the two bitmap sizes follow the algorithm
// (a 1000 × 800 surface and an A4 landscape page give a 980 × 692 page bitmap).
TEST(ViewGeometry, FitZoomOffsetAndBitmaps)
{
    const FitCase cases[] = {
        { 842, 595, 1000, 800, 980.0 / 842, 0, (780 - 595 * (980.0 / 842)) / 2, 980, 692 },
        { 595, 842, 1000, 800, 780.0 / 842, (980 - 595 * (780.0 / 842)) / 2, 0, 551, 780 },
        { 1683.78, 2383.94, 1920, 1080, 1060.0 / 2383.94, (1900 - 1683.78 * (1060.0 / 2383.94)) / 2, 0, 748,
            1060 },
        // A small page fits only above the upper bound: it is shown at its fit zoom.
        { 100, 100, 1000, 800, 7.8, (980 - 780) / 2.0, 0, 780, 780 },
    };
    for (const FitCase& c : cases) {
        ViewFixture f(c.pageW, c.pageH);
        f.view->ResetView();
        QImage canvas(int(c.surfaceW), int(c.surfaceH), QImage::Format_ARGB32_Premultiplied);
        f.view->SetCanvas(true, &canvas, c.surfaceW, c.surfaceH);
        SCOPED_TRACE(c.pageW);
        EXPECT_EQ(f.view->ViewportWidth, c.surfaceW - 20);
        EXPECT_NEAR(f.view->FitZoom, c.fitZoom, 1e-9);
        EXPECT_NEAR(f.view->Zoom, c.fitZoom, 1e-9);
        EXPECT_NEAR(f.view->PageOffsetX, c.offsetX, 1e-6);
        EXPECT_NEAR(f.view->PageOffsetY, c.offsetY, 1e-6);
        EXPECT_EQ(f.view->PageBitmap.size(), QSize(c.bitmapW, c.bitmapH));
        EXPECT_EQ(f.view->BackBuffer.size(), QSize(int(c.surfaceW) - 20, int(c.surfaceH) - 20));
    }
}

// A page that fits only above 1.5 cannot be zoomed further in; a normal page stops at 1.5.
TEST(ViewGeometry, ZoomBounds)
{
    ViewFixture small(100, 100);
    QImage canvas(1000, 800, QImage::Format_ARGB32_Premultiplied);
    small.view->SetCanvas(true, &canvas, 1000, 800);
    small.view->ZoomStep(true, -2, -2);
    EXPECT_DOUBLE_EQ(small.view->Zoom, 7.8);

    ViewFixture a4;
    a4.view->SetCanvas(true, &canvas, 1000, 800);
    for (int i = 0; i < 20; ++i)
        a4.view->ZoomStep(true, 100, 100);
    EXPECT_DOUBLE_EQ(a4.view->Zoom, 1.5);
    a4.view->ZoomToPage();
    EXPECT_DOUBLE_EQ(a4.view->Zoom, a4.view->FitZoom);
    EXPECT_DOUBLE_EQ(a4.view->AnchorViewX, a4.view->PageAreaWidth / 2);
}

// Zooming in about a view point keeps the page point under it there after the paint's scroll computation.
TEST(ViewGeometry, ZoomAboutAPointKeepsThePagePoint)
{
    const struct {
        double x, y;
    } points[] = { { 490, 300 }, { 600, 400 }, { 400, 300 } };
    for (const auto& pt : points) {
        ViewFixture f;
        QImage canvas(1000, 800, QImage::Format_ARGB32_Premultiplied);
        f.view->SetCanvas(true, &canvas, 1000, 800);
        // Start where the page overflows the viewport in both directions, so no edge stops the scroll.
        f.view->RestoreViewState(1.3, 490, 390, 421, 297.5);
        for (int i = 0; i < 3; ++i) {
            f.view->ClampScroll();
            const double pageX = f.view->DrawToOrig(pt.x) + f.view->ScrollX;
            const double pageY = f.view->DrawToOrig(pt.y) + f.view->ScrollY;
            f.view->ZoomStep(true, pt.x, pt.y);
            f.view->ClampScroll();
            EXPECT_NEAR(f.view->DrawToOrig(pt.x) + f.view->ScrollX, pageX, 1e-6);
            EXPECT_NEAR(f.view->DrawToOrig(pt.y) + f.view->ScrollY, pageY, 1e-6);
        }
        EXPECT_GT(f.view->ScrollX, 0);
    }
}

// Scroll clamping: zero at the fit zoom whatever the anchor, never past the page's far edge, never negative,
// and a pan follows the drag from where it started.
TEST(ViewGeometry, ScrollClamping)
{
    ViewFixture f;
    QImage canvas(1000, 800, QImage::Format_ARGB32_Premultiplied);
    GFView& v = *f.view;
    v.SetCanvas(true, &canvas, 1000, 800);
    v.AnchorViewX = 0;
    v.AnchorViewY = 0;
    v.AnchorPageX = 400;
    v.AnchorPageY = 300;
    v.ClampScroll();
    EXPECT_EQ(v.ScrollX, 0);
    EXPECT_EQ(v.ScrollY, 0);

    v.RestoreViewState(1.5, 0, 0, 5000, 5000);
    v.ClampScroll();
    EXPECT_NEAR(v.ScrollX, 842 - 980 / 1.5, 1e-9);
    EXPECT_NEAR(v.ScrollY, 595 - 780 / 1.5, 1e-9);

    v.RestoreViewState(1.5, 0, 0, -50, -50);
    v.ClampScroll();
    EXPECT_EQ(v.ScrollX, 0);
    EXPECT_EQ(v.ScrollY, 0);

    v.RestoreViewState(1.5, 0, 0, 100, 50);
    v.ClampScroll();
    v.AnchorViewX = -1; // a press removes the anchor
    v.SetDragMode(GFDragPan, true);
    v.SetMouseDownPos(500, 400);
    v.SetMousePos(470, 385);
    v.UpdateDragDelta();
    EXPECT_TRUE(v.IsPanning());
    v.ClampScroll();
    EXPECT_NEAR(v.ScrollX, 120, 1e-9);
    EXPECT_NEAR(v.ScrollY, 60, 1e-9);
    v.SetDragMode(GFDragNone, false);
    v.ClampScroll();
    EXPECT_NEAR(v.ScrollX, 120, 1e-9); // a pan keeps its scroll after the release
}

// Converting a view length without a zoom logs a warning and gives 0 instead of infinity.
TEST(ViewGeometry, DrawToOrigWithoutZoomLogs)
{
    static QString logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { logged += message; });
    GFView view;
    const double r = view.DrawToOrig(100);
    qInstallMessageHandler(previous);
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(logged.contains(QLatin1String("DrawToOrig ERROR")));
}

// Automatic placement puts the item's anchor point at page fractions or margins; mode 0 leaves it alone.
TEST(ViewGeometry, AutomaticPlacement)
{
    const double H = 595, W = 842, m = GF_WachlarzDraw::CmToPt(1);
    const struct {
        int centerH, centerV;
        double x, y;
    } cases[] = {
        { 1, 1, m, m },
        { 2, 2, W * 0.25, H * 0.25 - 20 },
        { 3, 3, W * 0.5, H * 0.5 - 20 },
        { 4, 4, W * 0.75, H * 0.75 - 20 },
        { 5, 5, W - m, H - m - 40 },
        { 0, 0, 33, 44 },
    };
    for (const auto& c : cases) {
        ViewFixture f;
        f.view->ScrollX = 10;
        GF_DaneItem& item = f.add(GF_TypTekst, 33, 44, 100, 40);
        item.CenterH = c.centerH;
        item.CenterV = c.centerV;
        double vx = -7, vy = -7;
        f.view->ApplyAutoPlacement(item, vx, vy, 100, 40);
        EXPECT_NEAR(item.X, c.x, 1e-9);
        EXPECT_NEAR(item.Y, c.y, 1e-9);
        EXPECT_NEAR(vx, c.centerH ? c.x - 10 : -7, 1e-9);
        EXPECT_NEAR(vy, c.centerV ? c.y : -7, 1e-9);
    }
}

// Items leaving the page come back to 5 mm (10 mm for texts) from the edge, not to 0; line ends too.
TEST(ViewGeometry, ClampItemToPage)
{
    ViewFixture f;
    const double m5 = GF_WachlarzDraw::MmToPt(5), m10 = GF_WachlarzDraw::MmToPt(10);
    GF_DaneItem picture;
    picture.TypeItem = GF_TypObraz;
    picture.X = -30;
    picture.Y = 900;
    f.view->ClampItemToPage(picture);
    EXPECT_DOUBLE_EQ(picture.X, m5);
    EXPECT_DOUBLE_EQ(picture.Y, 595 - m5);

    GF_DaneItem text;
    text.TypeItem = GF_TypTekst;
    text.X = 900;
    text.Y = -1;
    f.view->ClampItemToPage(text);
    EXPECT_DOUBLE_EQ(text.X, 842 - m10);
    EXPECT_DOUBLE_EQ(text.Y, m10);

    GF_DaneItem line;
    line.TypeItem = GF_TypLinia;
    line.XTO = -5;
    line.YTO = 1000;
    f.view->ClampItemToPage(line);
    EXPECT_DOUBLE_EQ(line.XTO, m5);
    EXPECT_DOUBLE_EQ(line.YTO, 595 - m5);
}

// Scaling positions to a new page size; a former size of 0 changes nothing instead of making infinities.
TEST(ViewGeometry, ScaleItemsToPage)
{
    ViewFixture f(842, 595);
    GF_DaneItem& line = f.add(GF_TypLinia, 421, 100, 0, 0);
    line.XTO = 842;
    line.YTO = 595;
    f.view->ScaleItemsToPage(421, 595 / 2.0);
    const GF_DaneItem& l = f.project.Dane.Elementy.back();
    EXPECT_DOUBLE_EQ(l.X, 842);
    EXPECT_DOUBLE_EQ(l.Y, 200);
    EXPECT_DOUBLE_EQ(l.XTO, 1684);
    f.view->ScaleItemsToPage(0, 0);
    EXPECT_DOUBLE_EQ(f.project.Dane.Elementy.back().X, 842);
}

// The theme placement is a pure function of the page: the landscape A4 example with and without
// proportional scaling, and a shape without extent is not placed.
TEST(ViewGeometry, ThemeTransformFromThePage)
{
    GFTloSVG shape;
    shape.IsVector = true;
    shape.MaxX = 1000;
    shape.MaxY = 800;
    GF_Tlo bg;
    bg.ThemeMarginLeft = 1;
    bg.ThemeMarginRight = 1;
    bg.ThemeMarginTop = 5;
    bg.ThemeMarginBottom = 0;
    bg.ThemeProportional = true;
    GFThemeTransform t;
    ASSERT_TRUE(ComputeThemeTransform(shape, bg, 841.89, 595.28, true, 841.89, 595.28, t));
    EXPECT_NEAR(t.ScaleX, 0.56693, 1e-5);
    EXPECT_NEAR(t.ScaleY, 0.56693, 1e-5);
    EXPECT_NEAR(t.OffsetX, 137.48, 0.01);
    EXPECT_NEAR(t.OffsetY, 141.73, 0.01);
    bg.ThemeProportional = false;
    ASSERT_TRUE(ComputeThemeTransform(shape, bg, 841.89, 595.28, true, 841.89, 595.28, t));
    EXPECT_NEAR(t.ScaleX, 0.78520, 1e-5);
    EXPECT_NEAR(t.OffsetX, 28.35, 0.01);

    GF_WachlarzProjekt project;
    project.Width = 29.7;
    project.Height = 21;
    project.Tlo = bg;
    GFThemeTransform fromProject;
    ASSERT_TRUE(PageThemeTransform(shape, project, fromProject));
    EXPECT_NEAR(fromProject.ScaleX, 0.78520, 1e-4);

    GFTloSVG empty;
    EXPECT_FALSE(ComputeThemeTransform(empty, bg, 841.89, 595.28, true, 841.89, 595.28, t));
    EXPECT_EQ(t, GFThemeTransform {});
    EXPECT_NEAR(FrameMillimetre(2), 2 * 72 / 25.4, 1e-9);
}
