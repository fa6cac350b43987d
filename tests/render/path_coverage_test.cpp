// Strokes filled by area coverage: the pixels of Qt's antialiased stroke, to within the rounding of
// a few levels, wherever the outline lies against the image's edges; pens of a pixel or less and
// dashed pens exactly as Qt strokes them.
#include <gtest/gtest.h>

#include "fuzz/Obrysy.h"
#include "fuzz_replay.h"
#include "render/GfRamki.h"
#include "render/PainterRules.h"
#include "render/PathCoverage.h"

#include <QPainter>

#include <cmath>
#include <limits>
#include <thread>

namespace {

struct StrokeCase {
    const char* Name;
    QPainterPath Path;
    double Width;
    QColor Colour;
    QPointF Shift;
    QColor Under; ///< the image's colour before the stroke
};

void PrintTo(const StrokeCase& c, std::ostream* os)
{
    *os << c.Name;
}

QPainterPath Frame(int kind, double w, double h)
{
    GFScallopCounts counts;
    return PhotoFrameShape(kind, 0, 0, w, h, 72 / 25.4 * 1.45, counts, false);
}

QPainterPath Star()
{
    // Five points drawn in one line: the middle is wound twice.
    QPainterPath path;
    for (int i = 0; i < 5; ++i) {
        const double a = M_PI / 2 + i * 4 * M_PI / 5;
        const QPointF p(60 + 50 * std::cos(a), 60 - 50 * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

const StrokeCase kCases[] = {
    { "rectangle", Frame(0, 123, 164), 2.47, QColor(200, 30, 60), QPointF(10.3, 9.7), Qt::transparent },
    { "ellipse", Frame(1, 123, 164), 2.47, QColor(20, 90, 160), QPointF(8.6, 10.2), Qt::transparent },
    { "heart", Frame(2, 123, 164), 3.1, QColor(0, 0, 0), QPointF(9.5, 9.5), Qt::transparent },
    { "scallops", Frame(7, 123, 164), 2.47, QColor(200, 30, 60), QPointF(10.3, 9.7), Qt::transparent },
    { "cut_left_and_top", Frame(3, 123, 164), 2.9, QColor(90, 60, 10), QPointF(-40.4, -70.8),
        Qt::transparent },
    { "cut_right_and_bottom", Frame(1, 123, 164), 2.9, QColor(90, 60, 10), QPointF(60.2, 80.6),
        Qt::transparent },
    { "thin_pen", Frame(1, 123, 164), 0.6, QColor(10, 10, 10), QPointF(10.5, 10.5), Qt::transparent },
    { "half_transparent_over_colour", Frame(4, 123, 164), 4.2, QColor(0, 120, 0, 128), QPointF(10.1, 9.9),
        QColor(230, 200, 40) },
    { "wound_twice", Star(), 3.0, QColor(120, 0, 120), QPointF(20.25, 30.75), QColor(255, 255, 255, 128) },
    // Tall and narrow: spikes whole and cut square at the miter limit.
    { "tall_heart", Frame(2, 24, 170), 3.4, QColor(0, 0, 0), QPointF(60.4, 4.8), Qt::transparent },
    { "tall_shield_with_dips", Frame(3, 20, 165), 3.4, QColor(30, 60, 200), QPointF(61.7, 21.3),
        QColor(250, 250, 240) },
};

class StrokeOnImageTest : public testing::TestWithParam<StrokeCase> { };

QImage Canvas(const QColor& under)
{
    QImage image(150, 190, QImage::Format_ARGB32_Premultiplied);
    image.fill(under);
    return image;
}

// The stroke as an antialiased QPainter draws it, moved by `shift`, on a canvas of colour `under`.
QImage QtStroke(const QPainterPath& path, const QPen& pen, const QPointF& shift, const QColor& under)
{
    QImage image = Canvas(under);
    QPainter painter(&image);
    PainterRules::ApplyRenderHints(painter);
    painter.translate(shift);
    painter.strokePath(path, pen);
    return image;
}

// The largest difference of one channel between two images of the same size.
int Worst(const QImage& a, const QImage& b, int (*channel)(QRgb))
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            worst = std::max(worst, std::abs(channel(a.pixel(x, y)) - channel(b.pixel(x, y))));
    return worst;
}

} // namespace

TEST_P(StrokeOnImageTest, GivesQtsAntialiasedStroke)
{
    const StrokeCase& c = GetParam();
    const QPen pen = PainterRules::MakePen(c.Colour, c.Width);
    QImage expected = Canvas(c.Under);
    {
        QPainter painter(&expected);
        PainterRules::ApplyRenderHints(painter);
        painter.translate(c.Shift);
        painter.strokePath(c.Path, pen);
    }
    QImage actual = Canvas(c.Under);
    StrokeOnImage(actual, c.Path, pen, c.Shift);

    const QRgb under = Canvas(c.Under).pixel(0, 0);
    int worst = 0;
    qint64 total = 0;
    int drawn = 0;
    for (int y = 0; y < expected.height(); ++y) {
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            const int d = std::max({ std::abs(qAlpha(e[x]) - qAlpha(a[x])), std::abs(qRed(e[x]) - qRed(a[x])),
                std::abs(qGreen(e[x]) - qGreen(a[x])), std::abs(qBlue(e[x]) - qBlue(a[x])) });
            worst = std::max(worst, d);
            total += d;
            drawn += e[x] != under;
        }
    }
    EXPECT_GT(drawn, 300) << "the stroke shows";
    EXPECT_LE(worst, 6);
    EXPECT_LT(double(total) / drawn, 1.0) << "levels off on average over the stroke's pixels";
}

INSTANTIATE_TEST_SUITE_P(Shapes, StrokeOnImageTest, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.Name); });

// A dashed pen is not filled here: it is stroked as QPainter strokes it.
TEST(StrokeOnImage, DashedPenIsQtsStroke)
{
    const QPen pen = PainterRules::MakePen(QColor(0, 0, 200), 2.5, PainterRules::DashStyle::DashDot);
    const QPainterPath path = Frame(1, 100, 130);
    QImage expected = Canvas(Qt::transparent);
    {
        QPainter painter(&expected);
        PainterRules::ApplyRenderHints(painter);
        painter.translate(5.5, 6.5);
        painter.strokePath(path, pen);
    }
    QImage actual = Canvas(Qt::transparent);
    StrokeOnImage(actual, path, pen, QPointF(5.5, 6.5));
    EXPECT_EQ(actual, expected);
}

// Outlines far beyond the image's sides (or moved by no number) draw nothing there, and leave nothing
// behind for the next stroke; one around the whole image covers it where its inside is.
TEST(StrokeOnImage, OutlinesFarAwayOrAroundTheImage)
{
    const QPen pen = PainterRules::MakePen(QColor(0, 0, 0), 3);
    QImage image = Canvas(Qt::transparent);
    for (const QPointF& shift : { QPointF(-1e9, 5), QPointF(1e9, 5), QPointF(5, -1e9), QPointF(5, 1e9),
             QPointF(std::numeric_limits<double>::quiet_NaN(), 5) })
        StrokeOnImage(image, Frame(2, 100, 130), pen, shift);
    EXPECT_EQ(image, Canvas(Qt::transparent));

    QImage after = Canvas(Qt::transparent);
    StrokeOnImage(after, Frame(0, 100, 130), pen, QPointF(10, 10));
    QImage expected = Canvas(Qt::transparent);
    {
        QPainter painter(&expected);
        PainterRules::ApplyRenderHints(painter);
        painter.translate(10, 10);
        painter.strokePath(Frame(0, 100, 130), pen);
    }
    EXPECT_EQ(after, expected);

    for (const double far : { 1e7, 1e100 }) {
        QPainterPath around;
        around.addRect(QRectF(-far, -far, 2 * far, 2 * far));
        QImage covered = Canvas(Qt::transparent);
        FillOnImage(covered, around, 0xff102030u, QPointF(0.5, 0.5));
        EXPECT_EQ(covered, Canvas(QColor(0x10, 0x20, 0x30))) << far;
    }
    // A diagonal from far above the image to far below it: the image is cut along it.
    QPainterPath diagonal;
    diagonal.moveTo(-1e6, -1e6);
    diagonal.lineTo(1e6, 1e6);
    diagonal.lineTo(-1e6, 1e6);
    diagonal.closeSubpath();
    QImage half = Canvas(Qt::transparent);
    FillOnImage(half, diagonal, 0xff000000u, QPointF(0, 0));
    EXPECT_EQ(qAlpha(half.pixel(10, 100)), 255);
    EXPECT_EQ(qAlpha(half.pixel(100, 10)), 0);
}

// A fill takes the non-zero rule: the middle of a star drawn in one line, wound twice, is filled.
TEST(FillOnImage, MiddleWoundTwiceIsFilled)
{
    QImage expected = Canvas(Qt::white);
    QPainterPath star = Star();
    star.setFillRule(Qt::WindingFill);
    {
        QPainter painter(&expected);
        PainterRules::ApplyRenderHints(painter);
        painter.translate(10.5, 20.25);
        painter.fillPath(star, QColor(0, 0, 150));
    }
    QImage actual = Canvas(Qt::white);
    FillOnImage(actual, Star(), qRgb(0, 0, 150), QPointF(10.5, 20.25));
    EXPECT_EQ(actual.pixelColor(70, 80), QColor(0, 0, 150)); // the star's middle
    int worst = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            worst = std::max(worst, std::abs(qBlue(actual.pixel(x, y)) - qBlue(expected.pixel(x, y))));
    EXPECT_LE(worst, 3);
}

namespace {

// A path through the points, closed; set point by point, as a transform sets them, since QPainterPath
// refuses to be built with coordinates as large as these.
QPainterPath Through(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    for (size_t i = 0; i < points.size(); ++i)
        i == 0 ? path.moveTo(0, 0) : path.lineTo(double(i), 0);
    path.closeSubpath();
    int i = 0;
    for (const QPointF& p : points)
        path.setElementPositionAt(i++, p.x(), p.y());
    path.setElementPositionAt(i, points.begin()->x(), points.begin()->y());
    return path;
}

} // namespace

// Outlines whose points lie near the limits of a double (finite, but their differences are not) are cut
// to the image as the same outlines a million pixels across are: half the image under a diagonal, all of
// it inside a square around it, nothing from one that passes far away; one that cannot be moved into
// the image without leaving the doubles draws nothing. None leaves anything behind for the next fill.
TEST(FillOnImage, OutlinesNearTheLimitsOfADouble)
{
    const double max = std::numeric_limits<double>::max();
    const auto fill = [](const QPainterPath& path, const QPointF& shift = QPointF()) {
        QImage image = Canvas(Qt::transparent);
        FillOnImage(image, path, 0xff000000u, shift);
        return image;
    };
    // The diagonal of OutlinesFarAwayOrAroundTheImage, a million pixels out.
    const QImage half = fill(Through({ { -1e6, -1e6 }, { 1e6, 1e6 }, { -1e6, 1e6 } }));
    for (const double far : { 1e200, 1e308, max }) {
        EXPECT_LE(Worst(fill(Through({ { -far, -far }, { far, far }, { -far, far } })), half, qAlpha), 1)
            << far;
        EXPECT_EQ(
            fill(Through({ { -far, -far }, { far, -far }, { far, far }, { -far, far } })), Canvas(Qt::black))
            << far;
        EXPECT_EQ(fill(Through({ { -far, far }, { far, far / 2 }, { far, far } })), Canvas(Qt::transparent))
            << far;
    }
    // Points and curves far beyond the image on every side, and ends in it.
    QPainterPath curves;
    curves.moveTo(10, 10);
    curves.cubicTo(1, 2, 3, 4, 100, 150);
    curves.cubicTo(5, 6, 7, 8, 20, 170);
    curves.closeSubpath();
    for (const int i : { 1, 2, 4, 5 })
        curves.setElementPositionAt(i, (i % 2 ? -max : max), (i < 3 ? max : -max));
    fill(curves);
    QImage stroked = Canvas(Qt::transparent);
    StrokeOnImage(stroked, curves, PainterRules::MakePen(Qt::black, 3), QPointF(0.5, 0.5));
    // Moved out of the doubles: refused.
    EXPECT_EQ(fill(Through({ { 1e308, 0 }, { 1.7e308, 0 }, { 1.7e308, 100 } }), QPointF(1e308, 0)),
        Canvas(Qt::transparent));
    // Nothing is left behind: a frame is stroked after all of these as on a fresh image.
    const QPen pen = PainterRules::MakePen(QColor(0, 0, 0), 3);
    QImage after = Canvas(Qt::transparent);
    StrokeOnImage(after, Frame(2, 100, 130), pen, QPointF(10, 10));
    QImage fresh = Canvas(Qt::transparent);
    std::thread([&] { StrokeOnImage(fresh, Frame(2, 100, 130), pen, QPointF(10, 10)); }).join();
    EXPECT_EQ(after, fresh);
    EXPECT_LE(Worst(after, QtStroke(Frame(2, 100, 130), pen, QPointF(10, 10), Qt::transparent), qAlpha), 6);
}

// Paths of separate segments (a move and a line each) are drawn as QPainter draws them: under flat and
// square caps segment by segment, so a translucent colour is put twice where they cross, and a segment
// of next to no length still shows a square cap.
TEST(StrokeOnImage, SeparateSegmentsAsQtDrawsThem)
{
    QPainterPath crossing;
    crossing.moveTo(10, 60);
    crossing.lineTo(110, 60);
    crossing.moveTo(60, 10);
    crossing.lineTo(60, 110);
    QPainterPath tiny = crossing;
    tiny.moveTo(90, 140);
    tiny.lineTo(90 + 1e-9, 140);
    for (const QPainterPath& path : { crossing, tiny })
        for (const QColor& colour : { QColor(0, 0, 200, 128), QColor(0, 0, 200) })
            for (const Qt::PenCapStyle cap : { Qt::FlatCap, Qt::SquareCap, Qt::RoundCap }) {
                QPen pen = PainterRules::MakePen(colour, 6.5);
                pen.setCapStyle(cap);
                QImage actual = Canvas(Qt::white);
                StrokeOnImage(actual, path, pen, QPointF(3.3, 4.6));
                EXPECT_LE(Worst(actual, QtStroke(path, pen, QPointF(3.3, 4.6), Qt::white), qBlue),
                    cap == Qt::RoundCap ? 2 : 0)
                    << "cap " << cap << " alpha " << colour.alpha();
                if (cap == Qt::SquareCap && path.elementCount() > 4) {
                    EXPECT_LT(qRed(actual.pixel(93, 144)), 255) << "the square of the short segment";
                }
            }
}

// Outlines that once made the fill fail under fuzzing go through it again (the harness aborts when
// anything around the image changes or a fill leaves something behind).
TEST(FuzzReplay, OutlineCoverage)
{
    const QStringList inputs = fuzzreplay::wejscia(QStringLiteral("obrys"));
    EXPECT_FALSE(inputs.isEmpty());
    for (const QString& path : inputs) {
        SCOPED_TRACE(path.toStdString());
        fuzz::Obrys(testsupport::readAll(path));
    }
}
