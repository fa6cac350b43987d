// On a page of many items the page view puts small items down from stamps of their looks: empty
// photos in thin frames, captions and texts in bars, lines and arrows. A stamp is drawn once per
// eighth of a pixel of an item's place, so an item moves by a sixteenth of a pixel at most: the page
// looks as drawn item by item, and the frames of a zoom step and a pan equal a full repaint.
#include <gtest/gtest.h>

#include "failing_pool.h"
#include "testsupport.h"
#include "view_support.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using viewtest::ViewFixture;

namespace {

// An A2 page of `count` items in a grid at uneven steps. Each kind comes in a base look and in looks
// that differ from it by one colour or shape each, so that a look whose key missed that value would
// be drawn from the base look's stamps: persons with empty photos in no frame, a rectangle and an
// ellipse, with captions; texts of bold and italic runs, some with a shadow, in fonts too small to
// read at the fit zoom; block arrows and plain lines with heads, some dashed. Painted at the fit zoom
// of a 900 × 600 surface by a view that stamps pages of `stampsFrom` items (0: never).
struct ManyItems : ViewFixture {
    QImage canvas { 900, 600, QImage::Format_ARGB32_Premultiplied };

    // aligned: the items an even number of points apart, shown at zoom 0.5, so that every item of a look
    // lies at the same fraction of a pixel and is put down from one stamp.
    ManyItems(int stampsFrom, int count, bool aligned = false)
        : ViewFixture(1684, 1191)
    {
        whitePage(1684, 1191);
        project.ShowCaptions = true;
        for (int i = 0; i < count; ++i) {
            const double x = 20 + (i % 24) * (aligned ? 68 : 68.7);
            const double y = 20 + (i / 24) * (aligned ? 52 : 51.3);
            const int variant = (i / 4) % 9; // 0: the base look
            switch (i % 4) {
            case 0: {
                GF_DaneItem& person = add(GF_TypOsoba, x, y, 30, 38);
                person.PersonForename = QStringLiteral("Józef");
                person.PersonSurename = QStringLiteral("Żółkiewski %1").arg(i % 3);
                person.Style.FramePerson = (i / 32) % 3;
                person.Style.SignatureFrameFontName = QStringLiteral("DejaVu Sans");
                person.Style.SignatureFrameFontSize = 8;
                person.Style.SignatureFrameFill = variant == 1 ? 0x2060C0 : 0xE0E0E0;
                person.Style.SignatureFrameBorder = variant == 2 ? 0x00E0E0 : 0x000000;
                person.Style.SignatureFrameFontColor = variant == 3 ? 0xFFFFFF : 0x000000;
                // Only the inner line, in two colours (the outer and middle ones cover it otherwise).
                person.Style.FrameBorderOutShow = variant != 4 && variant != 5;
                person.Style.FrameBorderIn = variant == 4 ? 0xF0F0F0 : 0x000000;
                person.Style.FrameBorderOut = variant == 8 ? 0x00F000 : 0x800000;
                person.Style.FrameColor = variant == 6 ? 0x0000F0 : 0x808080;
                person.Style.SignatureFrameType = variant == 7 ? 3 : 1;
                break;
            }
            case 1: {
                GF_DaneItem& text = add(GF_TypTekst, x, y, 0, 0);
                text.TextD = QStringLiteral("Ród <b>Żółkiewskich</b>\r\n<i>Kraków</i> %1").arg(i % 2);
                text.TextFont = QStringLiteral("DejaVu Sans");
                text.TextSize = 9;
                text.TextColor = variant == 1 ? 0x20C020 : 0x802020;
                text.TextShadow = variant == 2 ? 1 : 0;
                text.TextAlign = variant == 3 ? 2 : variant == 4 ? 1 : 0;
                break;
            }
            default: {
                GF_DaneItem& line = add(GF_TypLinia, x, y, 0, 0);
                line.XTO = x + 40;
                line.YTO = y + ((i / 32) % 2 ? 20 : -15);
                line.LineParams.LineBrushStyle = i % 4 == 2 ? 1 : 0;
                line.LineParams.LineEnd = 1;
                line.LineParams.LineColor = variant == 1 ? 0xE0A000 : 0x206020;
                line.LineParams.LineBrushFrom = variant == 2 ? 0xF0F0F0 : 0x2020A0;
                line.LineParams.LineStyle = variant == 3 ? 1 : 0;
                line.LineParams.LineBegin = variant == 4 ? 0 : 1;
                break;
            }
            }
        }
        view->StampsFrom = stampsFrom;
        view->SetPageSize(project.Width, project.Height);
        canvas.fill(Qt::white);
        view->SetCanvas(true, &canvas, canvas.width(), canvas.height());
        view->PaintView();
        if (aligned) {
            view->RestoreViewState(0.5, 450, 300, 800, 500);
            view->PaintView();
        }
    }

    // The canvas of a whole repaint at the view's zoom and scroll by a view that kept nothing from
    // earlier frames.
    QImage fullRepaint()
    {
        GFView fresh;
        fresh.Project = &project;
        fresh.StampsFrom = view->StampsFrom;
        fresh.SetPageSize(project.Width, project.Height);
        QImage surface(canvas.size(), canvas.format());
        surface.fill(Qt::white);
        fresh.SetCanvas(true, &surface, surface.width(), surface.height());
        fresh.RestoreViewState(view->Zoom, -1, -1, 0, 0);
        fresh.AnchorViewX = -1;
        fresh.ScrollX = view->ScrollX;
        fresh.ScrollY = view->ScrollY;
        fresh.PaintView();
        return surface;
    }
};

// Pixels by how much their colour differs between two pictures of one size: the largest difference of
// a channel, and how many pixels differ by more than `by`.
struct Difference {
    int Largest = 0;
    int Over = 0;
};

Difference Compare(const QImage& a, const QImage& b, int by)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            int largest = 0;
            for (int c = 0; c < 4; ++c)
                largest = std::max(largest, std::abs(int(p[4 * x + c]) - int(q[4 * x + c])));
            d.Largest = std::max(d.Largest, largest);
            d.Over += largest > by;
        }
    }
    return d;
}

int DifferingRows(const QImage& a, const QImage& b)
{
    int rows = 0;
    for (int y = 0; y < a.height(); ++y)
        rows += std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0;
    return rows;
}

} // namespace

// Stamped, at the fit zoom and with every item at one fraction of a pixel, the page shows the same
// items as drawn one look at a time, with the items left as drawing them leaves them (their sizes and
// caption boxes). Each edge lies a sixteenth of a pixel from its place
// at most: a pixel changes by a sixteenth of full contrast for each pixel of outline it holds, which
// only the tips of the arrows' thin outlines take past a quarter.
TEST(ViewStamps, SmallItemsLookAsDrawnOneByOne)
{
    for (const bool aligned : { false, true }) {
        ManyItems stamped(1, 480, aligned);
        ManyItems drawn(0, 480, aligned);
        ASSERT_TRUE(stamped.canvas.size() == drawn.canvas.size());
        EXPECT_TRUE(stamped.project.Dane.Elementy == drawn.project.Dane.Elementy) << aligned;
        EXPECT_FALSE(stamped.canvas == drawn.canvas) << aligned; // the stamps were used
        const Difference d = Compare(stamped.canvas, drawn.canvas, 16);
        EXPECT_LE(d.Largest, 64) << aligned;
        // Few pixels change by more than a sixteenth (an item missing or misplaced, or drawn in another
        // look's colours, would change hundreds).
        EXPECT_LT(d.Over, stamped.canvas.width() * stamped.canvas.height() / 200) << aligned;
    }
}

// On a page of more items than StampsFrom (2,000 by default), the first frame after a wheel step in
// and the frames of a pan equal full repaints: every band and every paint puts down the same stamps.
TEST(ViewStamps, FramesOfAPageOfManyItemsEqualFullRepaints)
{
    ManyItems page(GFView().StampsFrom, 2400);
    GFView& view = *page.view;
    ASSERT_GE(page.project.Dane.LiczbaElementow(), view.StampsFrom);
    view.ZoomStep(true, 300, 200);
    view.PaintView();
    EXPECT_EQ(DifferingRows(page.canvas, page.fullRepaint()), 0);

    view.AnchorViewX = -1; // the press removes the zoom anchor
    view.SetMouseDownPos(400, 400);
    view.SetDragMode(GFDragPan, true);
    for (const QPointF pointer : { QPointF(400, 300), QPointF(330, 250), QPointF(450, 330) }) {
        view.SetMousePos(pointer.x(), pointer.y());
        view.UpdateDragDelta();
        view.PaintView();
        EXPECT_EQ(DifferingRows(page.canvas, page.fullRepaint()), 0) << pointer.x() << "," << pointer.y();
    }
    view.SetDragMode(GFDragNone, false);

    // Closer, a pan so far down the page that the canvas's origin moves: the rows kept move within it,
    // and each is still painted through the band of the same page rows.
    view.RestoreViewState(2.0, -1, -1, 0, 0);
    view.PaintView();
    EXPECT_EQ(DifferingRows(page.canvas, page.fullRepaint()), 0);
    const int origin = view.PageCanvas.OriginY;
    view.SetMouseDownPos(450, 500);
    view.SetDragMode(GFDragPan, true);
    for (int y = 330; y >= -470; y -= 200) {
        view.SetMousePos(450, y);
        view.UpdateDragDelta();
        view.PaintView();
        EXPECT_EQ(DifferingRows(page.canvas, page.fullRepaint()), 0) << y;
    }
    EXPECT_NE(view.PageCanvas.OriginY, origin);
    view.SetDragMode(GFDragNone, false);

    // Stamps were used: drawn one look at a time the page differs.
    ManyItems drawn(0, 2400);
    drawn.view->RestoreViewState(view.Zoom, -1, -1, 0, 0);
    drawn.view->AnchorViewX = -1;
    drawn.view->ScrollX = view.ScrollX;
    drawn.view->ScrollY = view.ScrollY;
    drawn.view->PaintView();
    EXPECT_FALSE(drawn.canvas == page.canvas);
}

// What a paint of many items leaves (the items' copies and measures, the stamps) is let go on the pool
// after the paint. On a pool that loses every task given to it, the next paint lets it go itself and
// shows the same page; a view dropped before then lets it go too.
TEST(ViewStamps, WhatAPaintLeavesIsLetGoAlsoWhenThePoolLosesItsTasks)
{
    testsupport::HangGuard guard;
    const auto zoomedIn = [](ManyItems& page) {
        page.view->PaintView();
        page.view->ZoomStep(true, 300, 200);
        page.view->PaintView();
        return page.canvas.copy();
    };
    // A page of 480 items, stamped from 240 on: the paint of a page of many items, at a fifth of its cost.
    ManyItems running(240, 480);
    const QImage expected = zoomedIn(running);

    testsupport::PoolLosingThreads losing(0);
    testsupport::PoolInPlace inPlace(&losing);
    ManyItems page(240, 480);
    EXPECT_TRUE(zoomedIn(page) == expected);
    EXPECT_GT(losing.Lost(), 0);
}
