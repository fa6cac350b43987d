// The first frames after a zoom step and during a pan, painted from what the view keeps between
// frames, show exactly the page that a full repaint at the same zoom and scroll shows; and the
// screen's page bitmap and the exported picture of a page have the same pixel size.
#include <gtest/gtest.h>

#include "model/Gfsvgshape.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PdfLibrary.h"
#include "view_support.h"

#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using viewtest::ViewFixture;

namespace {

// A tall page with a gradient, snow, a vector theme of many leaves, photos in frames with captions,
// texts and lines, on a 900 × 600 surface.
struct PosterFixture : ViewFixture {
    QImage canvas { 900, 600, QImage::Format_ARGB32_Premultiplied };
    std::vector<GFTloSVG> extraThemes; // themes of the catalog besides the leaves

    PosterFixture()
        : ViewFixture(842, 1191)
    {
        project.Width = GF_WachlarzDraw::PtToCm(842);
        project.Height = GF_WachlarzDraw::PtToCm(1191);
        project.Tlo.Type = 1;
        project.Tlo.GradientType = 9;
        project.Tlo.ColorFrom = 0xF0E8D8;
        project.Tlo.ColorTo = 0xA0C0E0;
        project.Tlo.Snow = 2;
        project.Tlo.SnowColor = 0xFFFFFF;
        project.Tlo.Theme = QStringLiteral("AA_liscie");
        project.Tlo.ThemeShow = true;
        view->ThemeCatalog.AddTheme(leaves());
        project.ShowCaptions = true;
        auto photo = std::make_shared<QImage>(300, 400, QImage::Format_RGB32);
        {
            QPainter p(photo.get());
            QLinearGradient g(0, 0, 300, 400);
            g.setColorAt(0, QColor(200, 40, 40));
            g.setColorAt(1, QColor(40, 40, 200));
            p.fillRect(photo->rect(), g);
        }
        for (int i = 0; i < 24; ++i) {
            GF_DaneItem& person = add(GF_TypOsoba, 40 + (i % 6) * 130, 60 + (i / 6) * 280, 85, 113);
            person.Image = photo;
            person.Style.FramePerson = 1 + i % 8;
            person.Style.SignatureFrameType = i % 5;
            person.Style.SignatureFrameFontName = QStringLiteral("DejaVu Sans");
            person.PersonForename = QStringLiteral("Józef");
            person.PersonSurename = QStringLiteral("Żółkiewski %1").arg(i);
        }
        for (int i = 0; i < 6; ++i) {
            GF_DaneItem& text = add(GF_TypTekst, 60 + (i % 3) * 250, 1100 + (i / 3) * 40, 0, 0);
            text.TextD = QStringLiteral("Ród <b>Żółkiewskich</b> %1").arg(i);
            text.TextFont = QStringLiteral("DejaVu Sans");
            text.TextSize = 16;
            text.Style.FrameText = 1 + i;
            text.Style.FrameColorTloType = i; // plain and gradient fills
            GF_DaneItem& line = add(GF_TypLinia, 50 + i * 120, 1000, 0, 0);
            line.XTO = line.X + 80;
            line.YTO = 1060;
            line.LineParams.LineEnd = 1;
        }
        // Two signs, each clipping a person to its glyph.
        for (int i = 0; i < 2; ++i) {
            GF_DaneItem& sign = add(GF_TypZnak, 200 + i * 300, 480, 0, 0);
            sign.ClipID = i + 1;
            sign.CharFont = QStringLiteral("DejaVu Sans");
            ShapeFromGlyph(sign.GlyphShape, sign.CharFont, char32_t(u'O' + i));
            ObliczRozmiarKsztaltu(sign.GlyphShape);
            sign.CharScalaX = sign.CharScalaY = sign.GlyphShape.MaxX > 0 ? 200.0 / sign.GlyphShape.MaxX : 1.0;
            sign.Width = sign.GlyphShape.MaxX * sign.CharScalaX;
            sign.Height = sign.GlyphShape.MaxY * sign.CharScalaY;
            sign.Style.FramePerson = 1;
            GF_DaneItem& clipped = add(GF_TypOsoba, sign.X, sign.Y, sign.Width, sign.Height);
            clipped.Image = photo;
            clipped.ClipItemID = i + 1;
            clipped.PersonForename = QStringLiteral("Anna");
        }
        canvas.fill(Qt::gray); // the margins, which a paint leaves as they are
        view->SetCanvas(true, &canvas, canvas.width(), canvas.height());
    }

    static GFTloSVG leaves()
    {
        GFTloSVG shape;
        shape.IsVector = true;
        shape.Name = QStringLiteral("AA_liscie");
        shape.MaxX = 1000;
        shape.MaxY = 1400;
        // A wavy trunk over the whole height: one outline of many curves, larger than any window.
        GFSVGTloPath trunk;
        const auto wave
            = [](double y, double side) { return QPointF(500 + side * (60 + 25 * std::sin(y / 37.0)), y); };
        for (int k = 0; k < 200; ++k) {
            const double side = k < 100 ? -1 : 1;
            const double y0 = k < 100 ? k * 14.0 : (200 - k) * 14.0;
            const double y1 = k < 100 ? y0 + 14 : y0 - 14;
            GFSVGTloItem s;
            s.IsLine = false;
            s.Start = wave(y0, side);
            s.End = wave(y1, side);
            s.Control1 = wave(y0 + (y1 - y0) / 3, side) + QPointF(side * 4, 0);
            s.Control2 = wave(y0 + 2 * (y1 - y0) / 3, side) - QPointF(side * 4, 0);
            trunk.Segments.append(s);
            if (k == 99 || k == 199) { // across the bottom, then back to the top
                GFSVGTloItem across;
                across.Start = s.End;
                across.End = wave(k == 99 ? 1400 : 0, -side);
                trunk.Segments.append(across);
            }
        }
        trunk.FillClass = 0;
        shape.Paths.append(trunk);
        for (int i = 0; i < 300; ++i) {
            const double a = i * 2.399963, r = 480 * std::sqrt((i + 0.5) / 300.0);
            const double cx = 500 + r * std::cos(a), cy = 700 + 1.3 * r * std::sin(a);
            GFSVGTloPath path;
            path.FillClass = 1 + i % 3;
            path.IsSubpath = i % 10 != 0; // groups of ten leaves, one path each
            const QPointF p[4] = { { cx + 30, cy }, { cx, cy + 20 }, { cx - 30, cy }, { cx, cy - 20 } };
            for (int k = 0; k < 4; ++k) {
                GFSVGTloItem s;
                s.IsLine = false;
                s.Start = p[k];
                s.End = p[(k + 1) % 4];
                s.Control1 = (2 * p[k] + p[(k + 1) % 4]) / 3 + QPointF(5, 5);
                s.Control2 = (p[k] + 2 * p[(k + 1) % 4]) / 3 + QPointF(5, 5);
                path.Segments.append(s);
            }
            shape.Paths.append(path);
        }
        return shape;
    }

    // The canvas of a whole repaint at the view's zoom and scroll by a view that kept nothing from
    // earlier frames (the same snow scatter).
    QImage fullRepaint(const QColor& margins = Qt::gray)
    {
        GFView fresh;
        fresh.Project = &project;
        fresh.ThemeCatalog.AddTheme(leaves());
        for (const GFTloSVG& theme : extraThemes)
            fresh.ThemeCatalog.AddTheme(theme);
        fresh.SetPageSize(project.Width, project.Height);
        QImage surface(canvas.size(), canvas.format());
        surface.fill(margins);
        fresh.SetCanvas(true, &surface, surface.width(), surface.height());
        fresh.RestoreViewState(view->Zoom, -1, -1, 0, 0);
        fresh.AnchorViewX = -1;
        fresh.ScrollX = view->ScrollX;
        fresh.ScrollY = view->ScrollY;
        fresh.SnowItems = view->SnowItems;
        // The caption boxes the view's frame left, for the hit tests, are those of a whole repaint.
        std::vector<std::pair<bool, QRectF>> boxes;
        for (const GF_DaneItem& item : project.Dane.Elementy)
            boxes.emplace_back(item.HasCaptionBox, item.CaptionBox);
        fresh.PaintView();
        for (size_t i = 0; i < boxes.size(); ++i) {
            const GF_DaneItem& item = project.Dane.Elementy[i];
            EXPECT_EQ(boxes[i].first, item.HasCaptionBox) << i;
            if (item.HasCaptionBox) {
                EXPECT_EQ(boxes[i].second, item.CaptionBox) << i;
            }
        }
        EXPECT_EQ(fresh.ScrollX, view->ScrollX);
        EXPECT_EQ(fresh.ScrollY, view->ScrollY);
        return surface;
    }
};

int differingRows(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return -1;
    int rows = 0;
    for (int y = 0; y < a.height(); ++y)
        rows += std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0;
    return rows;
}

// The largest difference of one colour channel between two pictures of the same size.
int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int x = 0; x < a.width() * 4; ++x)
            largest = std::max(largest, std::abs(int(p[x]) - int(q[x])));
    }
    return largest;
}

// A press at (400, 400) and a pan drag to (400, y), painted.
void PressAndPan(GFView& view, int y)
{
    view.AnchorViewX = -1; // the press removes the zoom anchor
    view.SetMouseDownPos(400, 400);
    view.SetDragMode(GFDragPan, true);
    view.SetMousePos(400, y);
    view.UpdateDragDelta();
    view.PaintView();
}

} // namespace

// Five wheel steps in and five back out: the photos scaled for the zooms passed on the way in are shown
// again on the way out, none is scaled a second time, and every frame out equals a full repaint.
TEST(ViewPanZoom, ZoomBackShowsThePhotosScaledOnTheWayIn)
{
    PosterFixture f;
    GFView& view = *f.view;
    view.PaintView();
    for (int i = 0; i < 5; ++i) {
        view.ZoomStep(true, 300, 200);
        view.PaintView();
    }
    std::set<const GFScaledPictures::Entry*> scaled;
    for (const auto& [key, entry] : view.ScaledPictures.Entries)
        scaled.insert(entry.get());
    ASSERT_GT(scaled.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        view.ZoomStep(false, 300, 200);
        view.PaintView();
        EXPECT_EQ(differingRows(f.canvas, f.fullRepaint()), 0) << i;
    }
    EXPECT_NEAR(view.Zoom, view.FitZoom, 1e-9);
    for (const auto& [key, entry] : view.ScaledPictures.Entries)
        EXPECT_TRUE(scaled.contains(entry.get()));
}

// One wheel step in about the pointer, from the fit zoom and from 1.5 back out: the first frame at the
// new zoom equals a full repaint there.
TEST(ViewPanZoom, ZoomStepEqualsFullRepaint)
{
    PosterFixture f;
    GFView& view = *f.view;
    view.PaintView();
    view.ZoomStep(true, 300, 200);
    view.PaintView();
    EXPECT_GT(view.Zoom, view.FitZoom);
    EXPECT_EQ(differingRows(f.canvas, f.fullRepaint()), 0);

    view.RestoreViewState(1.5, 450, 300, 421, 600);
    view.PaintView();
    view.ZoomStep(false, 500, 250);
    view.PaintView();
    EXPECT_NEAR(view.Zoom, 1.45, 1e-9);
    EXPECT_EQ(differingRows(f.canvas, f.fullRepaint()), 0);
}

// The items are drawn on several threads, in bands of canvas rows. Drawn one by one instead (as the
// frames of a move drag draw them; nothing is selected here), they leave the items, caption boxes
// included, as the bands leave them, and the same pixels; only the edges of strokes thinner than a
// pixel, stepped from where a band cuts them, may differ by a few levels.
TEST(ViewPanZoom, ItemsInBandsEqualItemsOneByOne)
{
    PosterFixture f;
    GFView& view = *f.view;
    for (const double zoom : { 0.0, 1.0, 1.45 }) {
        if (zoom > 0)
            view.RestoreViewState(zoom, 450, 300, 421, 520);
        view.PaintView();
        const QImage banded = f.canvas.copy();
        const std::vector<GF_DaneItem> items = f.project.Dane.Elementy;
        view.ButtonDown = true;
        view.DragMode = GFDragMove;
        view.ItemTiles.Clear(); // nothing copied from earlier frames
        view.PaintView();
        view.ButtonDown = false;
        view.DragMode = GFDragNone;
        EXPECT_TRUE(items == f.project.Dane.Elementy) << zoom;
        if (zoom > 0)
            EXPECT_EQ(differingRows(f.canvas, banded), 0) << zoom;
        else
            EXPECT_LE(largestDifference(f.canvas, banded), 8);
    }
}

// Zoom steps one way after zooms the other way (the page canvas of the earlier zoom is still there),
// and after a resize of the surface: every first frame equals a full repaint.
struct ZoomSequence {
    const char* name;
    double startZoom; // 0: the fit zoom
    std::vector<bool> steps; // true: in
    bool resize; // the surface is made smaller before the last step
};

void PrintTo(const ZoomSequence& s, std::ostream* os)
{
    *os << s.name;
}

class ZoomBackTest : public ::testing::TestWithParam<ZoomSequence> { };

TEST_P(ZoomBackTest, EqualsFullRepaint)
{
    const ZoomSequence& sequence = GetParam();
    PosterFixture f;
    GFView& view = *f.view;
    if (sequence.startZoom > 0)
        view.RestoreViewState(sequence.startZoom, 450, 300, 421, 1150);
    view.PaintView();
    for (size_t i = 0; i < sequence.steps.size(); ++i) {
        if (sequence.resize && i + 1 == sequence.steps.size()) {
            f.canvas = QImage(800, 560, QImage::Format_ARGB32_Premultiplied);
            f.canvas.fill(Qt::gray);
            const double zoom = view.Zoom;
            view.SetCanvas(false, &f.canvas, f.canvas.width(), f.canvas.height());
            view.RestoreViewState(zoom, 400, 280, 421, 1150);
        }
        view.ZoomStep(sequence.steps[i], 120 + 60 * double(i), 520);
        view.PaintView();
    }
    EXPECT_EQ(differingRows(f.canvas, f.fullRepaint()), 0);
}

INSTANTIATE_TEST_SUITE_P(ViewPanZoom, ZoomBackTest,
    ::testing::Values(ZoomSequence { "InInOut", 0, { true, true, false }, false },
        ZoomSequence { "OutOutIn", 1.5, { false, false, true }, false },
        ZoomSequence { "OutInAtPageEnd", 1.45, { false, true, true }, false },
        ZoomSequence { "InThenResizeOut", 0, { true, true, false }, true }),
    [](const ::testing::TestParamInfo<ZoomSequence>& info) { return std::string(info.param.name); });

// A picture theme, and a texture under snow, are shown from a layer of the picture at the largest
// zoom: the first frames after zoom steps in and out and during a pan equal a full repaint, and the
// picture shows where it should (its left half red, its right half blue).
TEST(ViewPanZoom, PictureGroundFramesEqualFullRepaint)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ZZ_obraz.jpg"));
    QImage picture(1200, 1700, QImage::Format_RGB32);
    picture.fill(QColor(220, 30, 30));
    QPainter(&picture).fillRect(600, 0, 600, 1700, QColor(30, 30, 220));
    ASSERT_TRUE(picture.save(file, "JPEG", 95));
    for (const bool texture : { false, true }) {
        PosterFixture f;
        GFView& view = *f.view;
        if (texture) {
            f.project.Tlo.Type = 2;
            f.project.Tlo.Texture = 23;
            f.project.Tlo.TextureCustomFile = file;
            f.project.Tlo.Theme.clear();
        } else {
            GFTloSVG theme;
            theme.FilePath = file;
            ASSERT_TRUE(ParseThemeName(theme));
            f.extraThemes.push_back(theme);
            view.ThemeCatalog.AddTheme(theme);
            f.project.Tlo.Theme = theme.Name;
        }
        view.PaintView();
        view.ZoomStep(true, 300, 200);
        view.PaintView();
        EXPECT_EQ(differingRows(f.canvas, f.fullRepaint()), 0) << texture;
        view.RestoreViewState(1.5, 450, 300, 421, 500);
        view.PaintView();
        EXPECT_FALSE(view.PictureLayer.Image.isNull()) << texture;
        view.ZoomStep(false, 500, 250);
        view.PaintView();
        EXPECT_EQ(differingRows(f.canvas, f.fullRepaint()), 0) << texture;
        PressAndPan(view, 250);
        EXPECT_GT(view.PanFrame.Continued, 0) << texture;
        EXPECT_EQ(differingRows(f.canvas, f.fullRepaint()), 0) << texture;
        view.SetDragMode(GFDragNone, false);
        // A spot left of the page's middle and one right of it, clear of the items.
        const auto at = [&](double pageX, double pageY) {
            const QPointF p = (QPointF(pageX, pageY) - QPointF(view.ScrollX, view.ScrollY)) * view.Zoom
                + QPointF(view.Margin + view.PageOffsetX, view.Margin + view.PageOffsetY);
            return QColor(f.canvas.pixel(p.toPoint()));
        };
        view.ZoomToPage();
        view.PaintView();
        if (!qEnvironmentVariableIsEmpty("TARNIKA_TEST_PNG"))
            f.canvas.save(qEnvironmentVariable("TARNIKA_TEST_PNG") + QString::number(texture) + ".png");
        // The snow's random scatter may whiten a probed pixel: the right half's red is taken as the
        // least over a few pixels around the spot, which a few flakes cannot all cover.
        const auto leastRed = [&](double pageX, double pageY) {
            int least = 255;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    least = std::min(least, at(pageX + dx * 4, pageY + dy * 4).red());
            return least;
        };
        EXPECT_GT(at(20, 1180).red(), 180) << texture;
        EXPECT_GT(at(822, 1180).blue(), 180) << texture;
        EXPECT_LT(leastRed(822, 1180), 80) << texture;
    }
}

// The frames of a move drag copy the pixels a sign and the person it clips left, while neither has
// changed, and draw them again once the clipped person has: every frame equals the frame drawn
// without anything kept from earlier frames.
TEST(ViewPanZoom, DragFramesKeepSignsThatStay)
{
    PosterFixture f;
    GFView& view = *f.view;
    auto& items = f.project.Dane.Elementy;
    size_t sign = 0, clipped = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].TypeItem == GF_TypZnak && items[i].ClipID == 1)
            sign = i;
        if (items[i].ClipItemID == 1)
            clipped = i;
    }
    ASSERT_GT(sign, 0u);
    items[7].Selected = true; // a person above the signs
    view.PaintView();
    view.SetDragMode(GFDragMove, true);
    view.SetMouseDownPos(200, 100);
    for (int frame = 1; frame <= 8; ++frame) {
        if (frame == 5) {
            auto photo = std::make_shared<QImage>(200, 300, QImage::Format_RGB32);
            photo->fill(QColor(20, 160, 60));
            items[clipped].Image = photo;
        }
        view.SetMousePos(200 + 7 * frame, 100 + 5 * frame);
        view.UpdateDragDelta();
        view.PaintView();
        const QImage kept = f.canvas.copy();
        const std::vector<GF_DaneItem> left = items;
        const GFItemTiles tiles = view.ItemTiles;
        view.ItemTiles.Clear();
        view.PaintView();
        view.ItemTiles = tiles;
        EXPECT_EQ(differingRows(kept, f.canvas), 0) << frame;
        EXPECT_TRUE(left == items) << frame;
        // Drawn whole on the first frame and after the change (the new picture fits the person's crop
        // to it, so twice), copied on the others.
        ASSERT_GT(view.ItemTiles.Tiles.size(), sign);
        EXPECT_EQ(view.ItemTiles.Tiles[sign].Valid, frame != 1 && frame != 5 && frame != 6) << frame;
    }
    view.SetDragMode(GFDragNone, false);
}

// A page much wider than high leaves white above and below it at the fit zoom, its shadow starting in
// the surface's left margin. Zoomed in, the page fills the viewport: the margin shows no trace of the
// earlier shadow, as a full repaint shows none.
TEST(ViewPanZoom, ShortPageZoomedInLeavesMarginClean)
{
    PosterFixture f;
    GFView& view = *f.view;
    f.project.Width = GF_WachlarzDraw::PtToCm(1600);
    f.project.Height = GF_WachlarzDraw::PtToCm(600);
    view.SetPageSize(f.project.Width, f.project.Height);
    f.canvas.fill(Qt::white);
    view.SetCanvas(true, &f.canvas, f.canvas.width(), f.canvas.height());
    view.PaintView();
    ASSERT_EQ(view.PageOffsetX, 0);
    ASSERT_GT(view.PageOffsetY, 10);
    for (int step = 0; step < 12; ++step)
        view.ZoomStep(true, 300, 200);
    view.PaintView();
    ASSERT_EQ(view.PageOffsetY, 0);
    const QImage full = f.fullRepaint(Qt::white);
    EXPECT_EQ(differingRows(f.canvas, full), 0);
    // The left margin beside the viewport (the shadow of the page now lies under it).
    for (int y = 0; y < int(view.Margin + view.ViewportHeight); ++y)
        for (int x = 0; x < int(view.Margin); ++x)
            ASSERT_EQ(f.canvas.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

// A pan at zoom 1.5 by 100 pixels up, by 100 more, then sideways and back, then by a few rows and by
// many: the frames of the pan, up and down and sideways, paint only the rows and columns that came into
// view, and every frame equals a full repaint at its scroll.
TEST(ViewPanZoom, PanFramesEqualFullRepaint)
{
    PosterFixture f;
    GFView& view = *f.view;
    for (GF_DaneItem& item : f.project.Dane.Elementy)
        item.Selected = item.ClipItemID == 2; // a person clipped by a sign, edited: seen whole
    view.RestoreViewState(1.5, 450, 300, 421, 500);
    view.PaintView();
    view.AnchorViewX = -1; // the press removes the zoom anchor
    view.SetMouseDownPos(400, 400);
    view.SetDragMode(GFDragPan, true);
    struct Move {
        QPointF pointer;
        bool continued; // only what came into view is painted
    };
    const Move moves[] = { { { 400, 300 }, true }, // continues the frame painted before the press
        { { 400, 200 }, true }, { { 400, 260 }, true }, { { 330, 120 }, true }, // sideways
        { { 420, 180 }, true }, { { 420, 100 }, true },
        // strips of a few rows and one over several row tiles of the ground
        { { 420, 93 }, true }, { { 420, 92 }, true }, { { 420, -200 }, true } };
    for (const Move& m : moves) {
        const QPointF before(view.ScrollX, view.ScrollY);
        view.SetMousePos(m.pointer.x(), m.pointer.y());
        view.UpdateDragDelta();
        view.PaintView();
        EXPECT_NE(QPointF(view.ScrollX, view.ScrollY), before);
        ASSERT_TRUE(view.PanFrame.Valid);
        EXPECT_EQ(view.PanFrame.Continued > 0, m.continued) << m.pointer.x() << "," << m.pointer.y();
        EXPECT_EQ(differingRows(f.canvas, f.fullRepaint()), 0) << m.pointer.x() << "," << m.pointer.y();
    }
    view.SetDragMode(GFDragNone, false);
}

// Frames wider than a pixel are drawn through layers the view keeps at the zoom: a pan reuses them, a
// frame changed since is drawn anew, and another zoom lets them go.
TEST(ViewPanZoom, KeptFrameLayersFollowTheFrames)
{
    PosterFixture f;
    GFView& view = *f.view;
    view.RestoreViewState(1.5, 450, 300, 421, 300);
    view.PaintView();
    ASSERT_FALSE(view.KeptFrames.Layers.empty());
    EXPECT_LE(view.KeptFrames.Bytes, GFViewBudget::FrameLayers);
    const size_t kept = view.KeptFrames.Layers.size();
    PressAndPan(view, 330);
    view.SetDragMode(GFDragNone, false);
    EXPECT_GE(view.KeptFrames.Layers.size(), kept);
    EXPECT_EQ(differingRows(f.canvas, f.fullRepaint()), 0);
    // Every person's frame in other colours: no kept layer shows the old ones.
    for (GF_DaneItem& item : f.project.Dane.Elementy)
        if (item.TypeItem == GF_TypOsoba) {
            item.Style.FrameBorderIn = 0x00FF00;
            item.Style.FrameColor = 0x0000FF;
        }
    view.PaintView();
    EXPECT_EQ(differingRows(f.canvas, f.fullRepaint()), 0);
    view.ZoomStep(false, 300, 200);
    view.PaintView();
    EXPECT_NEAR(view.KeptFrames.Zoom, view.Zoom, 1e-12);
    EXPECT_EQ(differingRows(f.canvas, f.fullRepaint()), 0);
}

// A 21 cm wide page: its bitmap on screen at zoom 2 and its picture exported at 144 dpi both drop the
// fraction of a pixel (1190.55 pixels wide, 1683.78 high).
TEST(ViewPanZoom, ScreenAndExportAgreeOnPixelSize)
{
    ViewFixture f;
    f.project.Width = 21;
    f.project.Height = 29.7;
    f.view->SetPageSize(21, 29.7);
    // A surface on which the whole page fits at zoom 2 exactly (144 dpi).
    const double width = 2 * GF_WachlarzDraw::CmToPt(21) + 2 * f.view->Margin;
    QImage canvas(int(width) + 1, 2000, QImage::Format_ARGB32_Premultiplied);
    f.view->SetCanvas(true, &canvas, width, 2000);
    ASSERT_NEAR(f.view->Zoom, 2.0, 1e-9);
    f.view->PaintView();
    EXPECT_EQ(f.view->PageBitmap.size(), QSize(1190, 1683));
    EXPECT_EQ(PdfDocument::RasterSize(GF_WachlarzDraw::CmToPt(21), GF_WachlarzDraw::CmToPt(29.7), 144),
        f.view->PageBitmap.size());
}

// On the largest page (1000 × 1000 cm) at zoom 1.5 the view keeps pixels for its window, not for the
// page: pans down, sideways and across the page leave the page canvas the window's width and a few
// hundred rows more than its height, and all the view keeps within its budget; the last frame is still
// a full repaint's.
TEST(ViewPanZoom, LargestPageKeepsBoundedMemory)
{
    PosterFixture f;
    GFView& view = *f.view;
    f.project.Width = 1000;
    f.project.Height = 1000;
    view.SetPageSize(1000, 1000);
    view.SetCanvas(true, &f.canvas, f.canvas.width(), f.canvas.height());
    view.RestoreViewState(1.5, 450, 300, 14000, 14000);
    view.PaintView();
    view.AnchorViewX = -1;
    const QSize window = view.PageBitmap.size();
    const double startY = view.ScrollY;
    qint64 largest = 0;
    for (int pan = 0; pan < 4; ++pan) {
        view.SetMouseDownPos(400, 500);
        view.SetDragMode(GFDragPan, true);
        for (int frame = 1; frame <= 12; ++frame) {
            // Down the page, then sideways and down at once.
            view.SetMousePos(pan % 2 ? 400 - 150 * frame : 400, 500 - 170 * frame);
            view.UpdateDragDelta();
            view.PaintView();
            EXPECT_EQ(view.PageCanvas.Image.width(), window.width());
            EXPECT_LE(view.PageCanvas.Image.height(), window.height() + 2 * GFPageCanvas::kMarginRows + 256);
            largest = std::max(largest, view.KeptBytes());
        }
        view.SetDragMode(GFDragNone, false);
    }
    EXPECT_NEAR(view.ScrollY, startY + 4 * 12 * 170 / 1.5, 1);
    EXPECT_LE(largest, GFViewBudget::Total);
    EXPECT_EQ(differingRows(f.canvas, f.fullRepaint()), 0);
}
