// The page view draws its items in bands of canvas rows, each band drawing the items whose ink can reach
// it. Strokes whose joins reach far past their outlines (a sign's thick edge around a spike, cut square
// at the miter limit) and arrow heads, sharp or crossing themselves, are drawn whole across band edges:
// the banded paint shows what the items drawn one by one over the whole window show.
#include <gtest/gtest.h>

#include "render/Gfwachlarzdraw.h"
#include "view_support.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using viewtest::ViewFixture;

namespace {

// A page of spiked signs and sharp arrows, one of each every few rows over more than a band's height,
// so that their tips cross band edges at every place.
struct SpikePage : ViewFixture {
    QImage canvas { 900, 600, QImage::Format_ARGB32_Premultiplied };

    SpikePage()
    {
        whitePage(842, 595);
        for (int i = 0; i < 12; ++i) {
            // A spike pointing down, 8 degrees at its tip, edged by a pen of 2 mm.
            GF_DaneItem& sign = add(GF_TypZnak, 40 + 62 * i, 30 + 5.5 * i, 0, 0);
            sign.CharScalaX = 1;
            sign.CharScalaY = 1;
            sign.Style.SignatureFrameType = 1;
            sign.Style.SignatureFrameFill = 0x30A030;
            sign.Style.FramePerson = 1;
            sign.Style.FrameColor = 0x202080;
            sign.Style.FrameSize = 2;
            const double half = 40 * std::tan(4.0 * M_PI / 180.0);
            GFSVGTloPath spike;
            spike.Segments = { GFSVGTloItem { { 10, 0 }, { 10 + 2 * half, 0 }, {}, {} },
                GFSVGTloItem { { 10 + 2 * half, 0 }, { 10 + half, 40 }, {}, {} },
                GFSVGTloItem { { 10 + half, 40 }, { 10, 0 }, {}, {} } };
            sign.GlyphShape.Paths = { spike };
            sign.GlyphShape.MaxX = 10 + 2 * half;
            sign.GlyphShape.MaxY = 40;
            sign.Width = sign.GlyphShape.MaxX;
            sign.Height = 40;
            // Block arrows and lines with heads, of every length down to less than their heads.
            GF_DaneItem& arrow = add(GF_TypLinia, 40 + 62 * i, 250 + 5.5 * i, 0, 0);
            arrow.XTO = arrow.X + 2 + 3 * i;
            arrow.YTO = arrow.Y + 30 - 2 * i;
            arrow.LineParams.LineWidth = 3;
            arrow.LineParams.LineBrushStyle = i % 2;
            arrow.LineParams.LineBegin = 1;
            arrow.LineParams.LineEnd = 1;
        }
        view->SetPageSize(project.Width, project.Height);
        canvas.fill(Qt::white);
        view->SetCanvas(true, &canvas, canvas.width(), canvas.height());
    }
};

} // namespace

TEST(ViewReach, SpikesAndArrowHeadsAreWholeAcrossBandEdges)
{
    SpikePage page;
    GFView& view = *page.view;
    for (const double zoom : { 1.0, 1.5 }) {
        view.RestoreViewState(zoom, 0, 0, 0, 0);
        view.PaintView();
        const QImage banded = page.canvas.copy();
        // The frames of a move drag draw the items one by one over the whole window.
        view.ButtonDown = true;
        view.DragMode = GFDragMove;
        view.ItemTiles.Clear();
        view.PaintView();
        view.ButtonDown = false;
        view.DragMode = GFDragNone;
        // Only the steps of the one-pixel outlines of the block arrows, which start where a band cuts
        // them, may differ, by a few levels; a tip left out would differ by the whole edge's colour.
        int largest = 0;
        for (int y = 0; y < banded.height(); ++y)
            for (int x = 0; x < banded.width() * 4; ++x)
                largest = std::max(largest,
                    std::abs(int(banded.constScanLine(y)[x]) - int(page.canvas.constScanLine(y)[x])));
        EXPECT_LE(largest, 8) << zoom;
    }
}
