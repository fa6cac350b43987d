// Runs of text on the page view are drawn from glyphs shaped once per font and kept (GFCachedFont::
// DrawShaped), so that a text drawn in several bands, and again at the next paints at a zoom, is not
// shaped again: they land on exactly the pixels QPainter::drawText gives them, wherever the painter is
// moved; and the ink a run can leave lies within the bound the bands are chosen by.
#include <gtest/gtest.h>

#include "render/GfViewCache.h"
#include "render/PainterRules.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <vector>

namespace {

struct RunCase {
    const char* family;
    bool bold;
    bool italic;
};

const RunCase kFaces[] = {
    { "DejaVu Sans", false, false }, { "DejaVu Sans", true, false }, { "DejaVu Serif", false, true },
    { "Nimbus Roman", true, true }, { "Tahoma", false, false }, // not installed: a substitute face
};

// Texts of Polish letters, kerned pairs, ligatures, figures and marks; one of letters of another face,
// one written right to left (both drawn by drawText).
const std::vector<QString> kTexts = {
    QStringLiteral("Gałąź 12345"),
    QStringLiteral("Zażółć gęślą jaźń"),
    QStringLiteral("AVAWAY To Wy, ffi fl"),
    QStringLiteral("Ród Żółkiewskich (1900–1987)"),
    QStringLiteral("x \u2713 \u6f22\u5b57"),
    QStringLiteral("\u05e9\u05dc\u05d5\u05dd 12"),
};

// The painter's translations of the bands and the page canvas: fractions of a pixel, negative ones.
const QPointF kShifts[] = { { 0, 0 }, { -0.37, -64.61 }, { 12.8125, -128.03 }, { -1003.49, 0.5 } };

QImage Blank()
{
    QImage image(420, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(ViewText, ShapedRunsLandOnDrawTextPixels)
{
    int shaped = 0;
    for (const RunCase& face : kFaces)
        for (int pixels = 5; pixels <= 47; pixels += 3) {
            GFCachedFont font;
            font.Font
                = PainterRules::MakeFont(QString::fromLatin1(face.family), pixels, face.bold, face.italic);
            const QFontMetricsF metrics(font.Font);
            font.Ascent = metrics.ascent();
            font.LineHeight = metrics.height();
            for (const QString& text : kTexts)
                for (const QPointF& shift : kShifts)
                    for (int k = 0; k < 3; ++k) {
                        const QPointF at(6.1 - shift.x() + 0.137 * k, 10.3 - shift.y() + 0.291 * k);
                        QImage expected = Blank();
                        QImage drawn = Blank();
                        {
                            QPainter p(&expected);
                            PainterRules::ApplyRenderHints(p);
                            p.translate(shift);
                            p.setFont(font.Font);
                            p.setPen(QColor(20, 30, 140));
                            p.drawText(QPointF(at.x(), at.y() + font.Ascent), text);
                        }
                        {
                            QPainter p(&drawn);
                            PainterRules::ApplyRenderHints(p);
                            p.translate(shift);
                            p.setFont(font.Font);
                            p.setPen(QColor(20, 30, 140));
                            if (font.DrawShaped(p, QPointF(at.x(), at.y() + font.Ascent), text))
                                ++shaped;
                            else
                                p.drawText(QPointF(at.x(), at.y() + font.Ascent), text);
                        }
                        ASSERT_TRUE(drawn == expected)
                            << face.family << " " << pixels << " px, " << text.toStdString() << ", shift "
                            << shift.x() << " " << shift.y() << ", " << k;
                        // Every pixel the run changed lies within its ink bound.
                        const QRectF bound = font.InkBound(at, text).translated(shift);
                        if (bound.isNull())
                            continue;
                        for (int y = 0; y < drawn.height(); ++y)
                            for (int x = 0; x < drawn.width(); ++x)
                                if (drawn.pixel(x, y) != qRgb(255, 255, 255)) {
                                    ASSERT_TRUE(bound.contains(QPointF(x + 0.5, y + 0.5)))
                                        << face.family << " " << pixels << " px, " << text.toStdString()
                                        << " at " << x << " " << y;
                                }
                    }
        }
    // Most runs were drawn from their shaped glyphs (the others by drawText).
    EXPECT_GT(shaped, 1000);
}

// The kept runs serve a copy of the font on another thread's cache (GFTextCache::Share): the same
// pixels again, without shaping.
TEST(ViewText, SharedRunsDrawTheSame)
{
    GFTextCache first;
    GFTextCache second;
    const QString text = QStringLiteral("Gałąź 12345");
    GFCachedFont& a = first.Font(QStringLiteral("DejaVu Sans"), 12);
    ASSERT_TRUE(a.Shape(text).Usable);
    GFTextCache::Share({ &first, &second });
    GFCachedFont& b = second.Font(QStringLiteral("DejaVu Sans"), 12);
    EXPECT_TRUE(b.Shaped.isEmpty());
    QImage expected = Blank();
    QImage drawn = Blank();
    for (QImage* image : { &expected, &drawn }) {
        QPainter p(image);
        PainterRules::ApplyRenderHints(p);
        p.translate(0.3, -0.7);
        p.setFont(b.Font);
        p.setPen(Qt::black);
        if (image == &expected)
            p.drawText(QPointF(4.2, 20.6 + b.Ascent), text);
        else
            EXPECT_TRUE(b.DrawShaped(p, QPointF(4.2, 20.6 + b.Ascent), text));
    }
    EXPECT_TRUE(drawn == expected);
    EXPECT_TRUE(b.Shaped.isEmpty()); // drawn from the shared run
}
