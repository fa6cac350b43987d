#include "render/PainterRules.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>

namespace PainterRules {

QImage NewCanvas(int width, int height, const QColor& fill)
{
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void ApplyRenderHints(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QColor ArgbColor(int alpha, int red, int green, int blue)
{
    const auto channel = [](int v) { return std::clamp(v, 0, 255); };
    return QColor(channel(red), channel(green), channel(blue), channel(alpha));
}

QVector<qreal> DashPattern(DashStyle dash)
{
    switch (dash) {
    case DashStyle::Dash:
        return { 3, 1 };
    case DashStyle::Dot:
        return { 1, 1 };
    case DashStyle::DashDot:
        return { 3, 1, 1, 1 };
    case DashStyle::DashDotDot:
        return { 3, 1, 1, 1, 1, 1 };
    case DashStyle::Solid:
        break;
    }
    return {};
}

QPen MakePen(const QColor& colour, double width, DashStyle dash)
{
    width = std::isfinite(width) && width > 0 ? width : 1.0;
    // The items' renderers make pens for every stroke of every item: the last few pens made on this
    // thread are handed out again (a pen's copies share its data until one of them is changed).
    struct Made {
        QColor Colour;
        double Width = 0;
        DashStyle Dash = DashStyle::Solid;
        QPen Pen;
    };
    constexpr size_t kKept = 8;
    thread_local std::array<Made, kKept> made;
    thread_local size_t kept = 0;
    thread_local size_t next = 0;
    // Only colours given by their 16-bit channels are matched (no others are handed out again).
    const bool plain = colour.spec() == QColor::Rgb;
    for (size_t i = 0; plain && i < kept; ++i)
        if (made[i].Width == width && made[i].Dash == dash && made[i].Colour.rgba64() == colour.rgba64())
            return made[i].Pen;
    QPen pen(colour);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Qt measures the miter limit from the join point in pen widths, i.e. half the ratio of
    // miter length to stroke width that the design's limit of 10 names.
    pen.setMiterLimit(5.0);
    const QVector<qreal> pattern = DashPattern(dash);
    if (pattern.isEmpty())
        pen.setStyle(Qt::SolidLine);
    else
        pen.setDashPattern(pattern);
    if (!plain)
        return pen;
    made[next] = Made { colour, width, dash, pen };
    next = (next + 1) % kKept;
    kept = std::max(kept, next == 0 ? kKept : next);
    return pen;
}

void AddArc(QPainterPath& path, const QRectF& box, double startAngle, double sweepAngle)
{
    // Qt counts angles counter-clockwise on screen; the design counts them clockwise.
    path.arcTo(box, -startAngle, -sweepAngle);
}

void AddRoundedRect(QPainterPath& path, double x, double y, double w, double h, double r)
{
    // A corner never takes more than half of either side, and each straight side ends where its
    // corner's arc begins: a side that ran on past the arc would turn back on itself in a short box,
    // and the pen's join at that turn would stick out of the box.
    r = std::min({ r, w / 2, h / 2 });
    if (!(r > 0)) {
        path.moveTo(x, y);
        path.lineTo(x + w, y);
        path.lineTo(x + w, y + h);
        path.lineTo(x, y + h);
        path.closeSubpath();
        return;
    }
    const double d = 2 * r;
    path.moveTo(x + r, y);
    path.lineTo(x + w - r, y);
    AddArc(path, QRectF(x + w - d, y, d, d), 270, 90);
    path.lineTo(x + w, y + h - r);
    AddArc(path, QRectF(x + w - d, y + h - d, d, d), 0, 90);
    path.lineTo(x + r, y + h);
    AddArc(path, QRectF(x, y + h - d, d, d), 90, 90);
    path.lineTo(x, y + r);
    AddArc(path, QRectF(x, y, d, d), 180, 90);
    path.closeSubpath();
}

QFont MakeFont(const QString& family, double pixelSize, bool bold, bool italic)
{
    QFont font(family);
    const int pixels
        = std::isfinite(pixelSize) ? static_cast<int>(std::lround(std::clamp(pixelSize, 1.0, 1.0e5))) : 1;
    font.setPixelSize(std::max(1, pixels));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QSizeF MeasureText(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

void DrawTextTop(
    QPainter& painter, const QPointF& topLeft, const QString& text, const QFont& font, const QColor& colour)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetricsF metrics(font);
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    painter.restore();
}

} // namespace PainterRules
