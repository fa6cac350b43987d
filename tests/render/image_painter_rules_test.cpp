// The drawing rules shared by every renderer: canvas format, pens, dashes, arcs, fonts and text placement.
#include <gtest/gtest.h>

#include "render/PainterRules.h"

#include <QFontDatabase>

#include <cmath>
#include <vector>

using namespace PainterRules;

namespace {

// Rows of the canvas that hold any pixel darker than mid grey.
std::pair<int, int> InkRows(const QImage& image)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return { first, last };
}

} // namespace

// Canvases are premultiplied ARGB, filled, and never null.
TEST(PainterRules, CanvasFormat)
{
    const QImage canvas = NewCanvas(10, 5, Qt::green);
    EXPECT_EQ(canvas.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(canvas.pixelColor(9, 4), QColor(Qt::green));
    EXPECT_EQ(NewCanvas(0, -3).size(), QSize(1, 1));
}

// Pens have flat caps, miter joins and the design's dash patterns; a bad width becomes 1.
TEST(PainterRules, Pens)
{
    const QPen pen = MakePen(ArgbColor(128, 255, 0, 0), 3, DashStyle::Dash);
    EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
    EXPECT_EQ(pen.joinStyle(), Qt::MiterJoin);
    EXPECT_EQ(pen.widthF(), 3.0);
    EXPECT_EQ(pen.dashPattern(), QVector<qreal>({ 3, 1 }));
    EXPECT_EQ(pen.color(), QColor(255, 0, 0, 128));
    EXPECT_EQ(MakePen(Qt::black, 2).style(), Qt::SolidLine);
    EXPECT_EQ(MakePen(Qt::black, std::nan("")).widthF(), 1.0);
    EXPECT_EQ(MakePen(Qt::black, 0).widthF(), 1.0);
    EXPECT_EQ(DashPattern(DashStyle::Dot), QVector<qreal>({ 1, 1 }));
    EXPECT_EQ(DashPattern(DashStyle::DashDotDot), QVector<qreal>({ 3, 1, 1, 1, 1, 1 }));
    EXPECT_EQ(ArgbColor(300, -4, 10, 20), QColor(0, 10, 20, 255));
}

// A pen asked for again, among others, is the pen made the first time, whatever was done since to
// the copies handed out; colours of other specs or nearly the same channels get pens of their own.
TEST(PainterRules, PensAskedAgainAreTheSame)
{
    struct Case {
        QColor Colour;
        double Width;
        DashStyle Dash;
    };
    const std::vector<Case> cases = {
        { QColor(128, 128, 128), 0.83, DashStyle::Solid },
        { QColor(0, 0, 0), 0.83, DashStyle::Solid },
        { QColor(255, 255, 255), 0.83, DashStyle::Solid },
        { QColor(128, 128, 128), 0.84, DashStyle::Solid },
        { QColor(128, 128, 128), 0.83, DashStyle::Dash },
        { QColor(128, 128, 129), 0.83, DashStyle::Solid },
        { QColor(128, 128, 128, 254), 0.83, DashStyle::Solid },
        { QColor::fromRgbF(0.5f, 0.5f, 0.5f), 0.83, DashStyle::Solid },
        { QColor::fromRgbF(0.5001f, 0.5f, 0.5f), 0.83, DashStyle::Solid },
        { QColor::fromHsv(0, 0, 128), 0.83, DashStyle::Solid },
        { QColor(10, 20, 30), 2, DashStyle::Dot },
        { QColor(10, 20, 30), 2, DashStyle::DashDot },
    };
    const auto check = [](const QPen& pen, const Case& c) {
        EXPECT_EQ(pen.color(), c.Colour);
        EXPECT_EQ(pen.color().spec(), c.Colour.spec());
        EXPECT_EQ(pen.widthF(), c.Width);
        EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
        EXPECT_EQ(pen.joinStyle(), Qt::MiterJoin);
        EXPECT_EQ(pen.miterLimit(), 5.0);
        EXPECT_EQ(pen.dashPattern(), DashPattern(c.Dash));
    };
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            QPen pen = MakePen(c.Colour, c.Width, c.Dash);
            check(pen, c);
            // Changing the copy handed out changes no pen handed out later.
            pen.setJoinStyle(Qt::BevelJoin);
            pen.setColor(Qt::red);
            pen.setWidthF(7);
            check(MakePen(c.Colour, c.Width, c.Dash), c);
        }
}

// A flat-capped horizontal line ends exactly at its end point (no square cap beyond it).
TEST(PainterRules, FlatCapsStopAtTheEnd)
{
    QImage canvas = NewCanvas(40, 20);
    QPainter p(&canvas);
    p.setPen(MakePen(Qt::black, 6));
    p.drawLine(QPointF(10, 10), QPointF(30, 10));
    p.end();
    EXPECT_EQ(canvas.pixelColor(20, 10), QColor(Qt::black));
    EXPECT_EQ(canvas.pixelColor(32, 10), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(8, 10), QColor(Qt::white));
}

// Arcs run clockwise on screen: from 0° with a sweep of 90° the arc goes from the right to the bottom.
TEST(PainterRules, ArcsRunClockwise)
{
    QPainterPath path;
    path.moveTo(100, 50);
    AddArc(path, QRectF(0, 0, 100, 100), 0, 90);
    const QPointF mid = path.pointAtPercent(0.5);
    const QPointF end = path.currentPosition();
    EXPECT_NEAR(end.x(), 50, 1e-6);
    EXPECT_NEAR(end.y(), 100, 1e-6);
    EXPECT_GT(mid.y(), 50); // below the centre: clockwise on a y-down screen
    EXPECT_GT(mid.x(), 50);
}

// Fonts are sized in whole pixels, unhinted; nonsense sizes give one pixel.
TEST(PainterRules, FontsInPixels)
{
    const QFont font = MakeFont(QStringLiteral("DejaVu Sans"), 19.6, true, true);
    EXPECT_EQ(font.pixelSize(), 20);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.hintingPreference(), QFont::PreferNoHinting);
    EXPECT_EQ(MakeFont(QStringLiteral("DejaVu Sans"), std::nan("")).pixelSize(), 1);
    EXPECT_EQ(MakeFont(QStringLiteral("DejaVu Sans"), 0.2).pixelSize(), 1);
    const QSizeF size = MeasureText(font, QStringLiteral("Anna"));
    EXPECT_GT(size.width(), 20);
    EXPECT_GE(size.height(), 20);
}

// Text is placed by its top: a capital drawn at y = 20 inks rows from just below 20, never above it.
TEST(PainterRules, TextHangsFromTheTop)
{
    QImage canvas = NewCanvas(120, 80);
    QPainter p(&canvas);
    ApplyRenderHints(p);
    const QFont font = MakeFont(QStringLiteral("DejaVu Sans"), 30);
    DrawTextTop(p, QPointF(5, 20), QStringLiteral("H"), font, Qt::black);
    p.end();
    const auto [first, last] = InkRows(canvas);
    ASSERT_GE(first, 0);
    EXPECT_GE(first, 20);
    EXPECT_LT(first, 20 + 15);
    EXPECT_LE(last, 20 + MeasureText(font, QStringLiteral("H")).height());
}
