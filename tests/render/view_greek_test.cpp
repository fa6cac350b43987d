// Text too small on the page view to be read is drawn as bars in its colour, its letters neither shaped
// nor drawn; text large enough to read is drawn exactly as with every letter drawn; the export draws
// every letter whatever the screen shows.
#include <gtest/gtest.h>

#include "pdf_tools.h"
#include "render/Gfwachlarzdraw.h"
#include "view_support.h"

#include <QTemporaryDir>

#include <cmath>

using viewtest::ViewFixture;

namespace {

const QColor kInk(0x20, 0x20, 0x80); // the texts' colour (0x802020 as the platform stores it)

// A white page of texts (two lines, bold and italic runs, every other one framed) and persons with
// captions, all in fonts of `points`, painted at the fit zoom of a 900 × 600 surface by a view that
// greeks text below `greekBelow` pixels.
struct TextPage : ViewFixture {
    QImage canvas { 900, 600, QImage::Format_ARGB32_Premultiplied };

    TextPage(int points, double greekBelow)
    {
        whitePage(842, 595);
        project.ShowCaptions = true;
        for (int i = 0; i < 6; ++i) {
            GF_DaneItem& text = add(GF_TypTekst, 40 + (i % 3) * 260, 60 + (i / 3) * 160, 0, 0);
            text.TextD = QStringLiteral("Ród <b>Żółkiewskich</b> %1\r\n<i>Kraków</i>").arg(i);
            text.TextFont = QStringLiteral("DejaVu Sans");
            text.TextSize = points;
            text.TextColor = 0x802020;
            text.TextAlign = i % 3;
            text.Style.FrameText = i % 2 ? 3 : 0;
        }
        for (int i = 0; i < 3; ++i) {
            GF_DaneItem& person = add(GF_TypOsoba, 60 + i * 260, 420, 90, 60);
            person.PersonForename = QStringLiteral("Józef");
            person.PersonSurename = QStringLiteral("Żółkiewski %1").arg(i);
            person.Style.SignatureFrameFontName = QStringLiteral("DejaVu Sans");
            person.Style.SignatureFrameFontSize = points;
        }
        view->GreekBelow = greekBelow;
        view->SetPageSize(project.Width, project.Height);
        canvas.fill(Qt::white);
        view->SetCanvas(true, &canvas, canvas.width(), canvas.height());
        view->PaintView();
    }

    // A page point on the surface.
    QPoint at(double x, double y) const
    {
        const GFView& v = *view;
        return ((QPointF(x, y) - QPointF(v.ScrollX, v.ScrollY)) * v.Zoom
            + QPointF(v.Margin + v.PageOffsetX, v.Margin + v.PageOffsetY))
            .toPoint();
    }
};

} // namespace

// Fonts of 14 points at the fit zoom (about 13 pixels) can be read: the page, the texts' measured sizes
// and the caption boxes are those of a paint that draws every letter.
TEST(ViewGreek, ReadableTextIsDrawnAsWithEveryLetter)
{
    TextPage greeking(14, kGreekBelowPixels);
    TextPage letters(14, 0);
    ASSERT_GT(greeking.view->Zoom * 14, kGreekBelowPixels);
    EXPECT_TRUE(greeking.canvas == letters.canvas);
    EXPECT_TRUE(greeking.project.Dane.Elementy == letters.project.Dane.Elementy);
}

// Fonts of 5 points (about 5 pixels) are too small to read: each run is a bar in its colour at half
// opacity over the band of the small letters, as wide as the run's letters; the text keeps about its
// size.
TEST(ViewGreek, SmallTextIsDrawnAsBars)
{
    TextPage greeking(5, kGreekBelowPixels);
    TextPage letters(5, 0);
    ASSERT_LT(std::lround(greeking.view->Zoom * 5), kGreekBelowPixels);
    EXPECT_FALSE(greeking.canvas == letters.canvas);
    const QColor bar((kInk.red() + 255) / 2, (kInk.green() + 255) / 2, (kInk.blue() + 255) / 2);
    for (size_t i = 0; i < 6; ++i) {
        const GF_DaneItem& text = greeking.project.Dane.Elementy[i];
        const GF_DaneItem& exact = letters.project.Dane.Elementy[i];
        EXPECT_NEAR(text.Width, exact.Width, 0.15 * exact.Width) << i;
        EXPECT_DOUBLE_EQ(text.Height, exact.Height) << i;
        if (text.Style.FrameText != 0)
            continue;
        // The first line's bar: along a row through the middle of the small letters, the run's middle
        // half is all one colour, the bar's.
        const double lineHeight = text.Height / 2;
        const QPoint left = greeking.at(text.X + 0.25 * text.Width, text.Y + 0.62 * lineHeight);
        const QPoint right = greeking.at(text.X + 0.75 * text.Width, text.Y + 0.62 * lineHeight);
        for (int x = left.x(); x <= right.x(); ++x) {
            const QColor seen = greeking.canvas.pixelColor(x, left.y());
            EXPECT_NEAR(seen.red(), bar.red(), 3) << i << " " << x;
            EXPECT_NEAR(seen.green(), bar.green(), 3) << i << " " << x;
            EXPECT_NEAR(seen.blue(), bar.blue(), 3) << i << " " << x;
        }
    }
}

// The export of a page whose text the screen shows as bars has every letter.
TEST(ViewGreek, ExportDrawsEveryLetter)
{
    TextPage page(5, kGreekBelowPixels);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("strona.pdf"));
    GF_WachlarzDraw draw;
    QString error;
    ASSERT_TRUE(draw.Export(&page.project, pdf, GF_ExportPdf, 72, dir.path(), &error)) << error.toStdString();
    const QString text = pdftools::text(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Żółkiewskich 4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kraków")));
    EXPECT_TRUE(text.contains(QStringLiteral("Żółkiewski 2")));
}
