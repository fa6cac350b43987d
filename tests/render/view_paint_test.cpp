// The paint pipeline on bare images: page bitmap at the page offset, silver frame just inside the page,
// grey shadow under it, items kept on the page, the applied theme on the page, the dialogs' render mode.
#include <gtest/gtest.h>

#include "render/Gfwachlarzdraw.h"
#include "view_support.h"

using viewtest::ViewFixture;

namespace {

const QColor kMarker(255, 0, 255);
const QColor kFrame(192, 192, 192);
const QColor kShadow(224, 224, 224);
const QColor kWhite(255, 255, 255);
const QColor kPage(0, 192, 0); // the page's one-colour background

struct PaintFixture : ViewFixture {
    QImage canvas { 1000, 800, QImage::Format_ARGB32_Premultiplied };
    PaintFixture()
    {
        canvas.fill(kMarker);
        project.Tlo.Type = 0;
        project.Tlo.ColorFrom = 0x00C000;
        project.Tlo.Theme.clear();
        view->SetCanvas(true, &canvas, 1000, 800);
    }
    QColor at(int x, int y) const { return canvas.pixelColor(x, y); }
};

} // namespace

// A paint before a surface is attached does nothing.
TEST(ViewPaint, NoCanvasNoPaint)
{
    ViewFixture f;
    f.view->PaintView();
    EXPECT_TRUE(f.view->PageBitmap.isNull());
}

// At the fit zoom the 980 × 692 page sits 43 pixels down in the viewport: silver frame on its outer two
// pixels, the background inside, white around, grey shadow two pixels under it from two pixels left of it.
TEST(ViewPaint, FrameAndShadowAtFitZoom)
{
    PaintFixture f;
    int painted = 0;
    f.view->CanvasPainted = [&] { ++painted; };
    f.view->PaintView();
    EXPECT_EQ(painted, 1);
    const int top = 10 + 43, bottom = top + 692 - 1, left = 10, right = 10 + 980 - 1;
    const struct {
        int x, y;
        QColor colour;
    } probes[] = {
        { left, top, kFrame }, { left + 1, top + 1, kFrame }, { left + 2, top + 2, kPage },
        { right, 400, kFrame }, { right - 1, 400, kFrame }, { right - 2, 400, kPage },
        { 500, bottom, kFrame }, { 500, bottom - 1, kFrame }, { 500, bottom - 2, kPage },
        { 500, top - 1, kWhite }, // viewport above the page
        { 500, bottom + 1, kWhite }, { 500, bottom + 2, kShadow }, { 500, bottom + 3, kShadow },
        { 500, bottom + 4, kWhite }, { left - 2, bottom + 3, kShadow }, { right, bottom + 3, kShadow },
        { left - 3, bottom + 3, kWhite }, { 5, 5, kMarker }, // the margin above the viewport is not painted
    };
    for (const auto& p : probes)
        EXPECT_EQ(f.at(p.x, p.y), p.colour) << p.x << "," << p.y;
}

// Zoomed in, the page area fills the viewport and the frame runs along the viewport's edges.
TEST(ViewPaint, FrameAlongTheViewportWhenZoomedIn)
{
    PaintFixture f;
    f.view->RestoreViewState(1.5, 490, 390, 421, 297.5);
    f.view->PaintView();
    EXPECT_EQ(f.view->PageBitmap.size(), QSize(980, 780));
    EXPECT_EQ(f.at(10, 400), kFrame);
    EXPECT_EQ(f.at(989, 400), kFrame);
    EXPECT_EQ(f.at(500, 11), kFrame);
    EXPECT_EQ(f.at(500, 788), kFrame);
    EXPECT_EQ(f.at(500, 791), kShadow);
    EXPECT_EQ(f.at(500, 500), kPage);
}

// A paint keeps every drawn item on the page; a hidden kind and items clipped by a sign are left alone.
TEST(ViewPaint, PaintKeepsItemsOnThePage)
{
    PaintFixture f;
    f.add(GF_TypObraz, -40, 100, 20, 20);
    f.add(GF_TypTekst, -40, 100, 20, 20);
    f.add(GF_TypObraz, -40, 100, 20, 20).ClipItemID = 3;
    f.add(GF_TypLinia, -40, 100, 0, 0);
    f.project.ShowLines = false;
    f.view->PaintView();
    const auto& items = f.project.Dane.Elementy;
    EXPECT_DOUBLE_EQ(items[0].X, GF_WachlarzDraw::MmToPt(5));
    EXPECT_DOUBLE_EQ(items[1].X, GF_WachlarzDraw::MmToPt(10));
    EXPECT_DOUBLE_EQ(items[2].X, -40);
    EXPECT_DOUBLE_EQ(items[3].X, -40);
}

// The page shows the applied theme even while another is pending; previews show the pending one.
TEST(ViewPaint, PageShowsTheAppliedTheme)
{
    ViewFixture f;
    for (const char* name : { "AA_applied", "AA_pending" }) {
        GFTloSVG theme;
        theme.Name = QLatin1String(name);
        f.view->ThemeCatalog.AddTheme(theme);
    }
    f.project.Tlo.Theme = QStringLiteral("AA_applied");
    f.project.Tlo.ThemePending = QStringLiteral("AA_pending");
    ASSERT_TRUE(f.view->ResolveTheme(true));
    EXPECT_EQ(f.view->ResolveTheme(true)->Name, QStringLiteral("AA_pending"));
    ASSERT_TRUE(f.view->ResolveTheme(false));
    EXPECT_EQ(f.view->ResolveTheme(false)->Name, QStringLiteral("AA_applied"));
    f.project.Tlo.Theme = QStringLiteral("missing");
    EXPECT_EQ(f.view->ResolveTheme(false), nullptr);
}

// The render mode draws at zoom 1 on a preview page and then restores the view's zoom, scroll and page.
TEST(ViewPaint, RenderModeSavesAndRestores)
{
    ViewFixture f;
    f.view->Zoom = 1.25;
    f.view->ScrollX = 30;
    f.view->ScrollY = 40;
    f.view->SetRenderMode(true, 200, 150);
    EXPECT_EQ(f.view->Zoom, 1.0);
    EXPECT_EQ(f.view->ScrollX, 0);
    EXPECT_EQ(f.view->PageWidth, 200);
    EXPECT_EQ(f.view->PageHeight, 150);
    f.view->SetRenderMode(false, 0, 0);
    EXPECT_EQ(f.view->Zoom, 1.25);
    EXPECT_EQ(f.view->ScrollX, 30);
    EXPECT_EQ(f.view->ScrollY, 40);
    EXPECT_EQ(f.view->PageWidth, 842);
    EXPECT_EQ(f.view->PageHeight, 595);
}

// Through the whole pipeline a selected picture shows its dashed red box 2 pixels inside its rectangle and
// the yellow marker around its position; unselected it shows neither (zoom 1: the page fills the surface).
TEST(ViewPaint, SelectionMarksAtTheirPixels)
{
    ViewFixture f(980, 780);
    f.project.Tlo.Type = 0;
    f.project.Tlo.ColorFrom = 0xFFFFFF;
    f.project.Tlo.Theme.clear();
    QImage canvas(1000, 800, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(kMarker);
    f.view->SetCanvas(true, &canvas, 1000, 800);
    ASSERT_DOUBLE_EQ(f.view->Zoom, 1.0);
    GF_DaneItem& picture = f.add(GF_TypObraz, 100, 100, 100, 80);
    picture.Style.Frame = 0;
    QImage photo(30, 24, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    picture.Image = std::make_shared<QImage>(photo);
    picture.Selected = true;

    auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    auto redRun = [&](int x0, int x1, int y) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            n += red(canvas.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    f.view->PaintView();
    const int m = 10; // surface margin
    EXPECT_GT(redRun(m + 110, m + 190, m + 102), 40); // top edge of the box, dashed
    EXPECT_GT(redRun(m + 110, m + 190, m + 177), 40); // bottom edge
    EXPECT_EQ(redRun(m + 110, m + 190, m + 99), 0);
    EXPECT_EQ(canvas.pixelColor(m + 150, m + 140), QColor(Qt::blue)); // the photo inside
    EXPECT_EQ(canvas.pixelColor(m + 94, m + 100), QColor(255, 255, 0)); // marker around (X, Y)
    EXPECT_EQ(canvas.pixelColor(m + 100, m + 104), QColor(255, 255, 0));

    f.project.Dane.Elementy[0].Selected = false;
    f.view->PaintView();
    EXPECT_EQ(redRun(m + 110, m + 190, m + 102), 0);
    EXPECT_EQ(canvas.pixelColor(m + 94, m + 100), kWhite);
}
