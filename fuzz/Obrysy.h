#pragma once
// Outlines for the area-coverage fill and stroke (render/PathCoverage.h) spelled by bytes, for the
// outline harness (fuzz_obrys) and the replay of its stored inputs. The points are any doubles the
// bytes spell: numbers near the limits, infinities, no numbers, subnormals, as a transform of a
// frame's outline can make them.

#include "render/PathCoverage.h"

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QPen>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzz {

/// The input read as: the image's width and height (a byte each, 1 to 64 pixels), a byte of pen (its
/// cap, join and whether its colour is half transparent), a byte of pen width (1 to 17 pixels), a byte
/// of miter limit, the shift (two doubles), a byte of how many elements follow (up to 63), a byte of
/// kind for each (move, line, curve, close), and then the path's points as doubles, x before y. The outline
/// is filled and stroked on an image that lies in a larger buffer; nothing may change in the buffer around
/// the image, and a fill done again on a fresh image gives the same pixels (nothing is left behind between
/// outlines). Aborts otherwise.
inline void Obrys(const QByteArray& bytes)
{
    qsizetype at = 0;
    const auto byte = [&]() -> unsigned { return at < bytes.size() ? unsigned(uchar(bytes[at++])) : 0u; };
    const auto number = [&]() {
        static_assert(sizeof(double) == sizeof(quint64));
        quint64 raw = 0;
        for (unsigned k = 0; k < sizeof raw; ++k)
            raw |= quint64(byte()) << (8 * k);
        double value = 0;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    };
    const int w = int(byte() % 64) + 1, h = int(byte() % 64) + 1;
    const unsigned style = byte();
    QPen pen(QColor(20, 40, 200, style & 1 ? 128 : 255));
    pen.setCapStyle(style & 2 ? Qt::SquareCap : style & 4 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(style & 8 ? Qt::MiterJoin : style & 16 ? Qt::RoundJoin : Qt::BevelJoin);
    pen.setWidthF(1.0 + byte() / 16.0);
    pen.setMiterLimit(byte() / 16.0);
    const QPointF shift(number(), number());

    // The shape first, on points of their own (a move after a move replaces it), then the points.
    QPainterPath path;
    const unsigned kinds = byte() % 64;
    for (unsigned i = 0; i < kinds; ++i) {
        const double k = path.elementCount() + 1;
        switch (byte() % 4) {
        case 0:
            path.moveTo(k, -k);
            break;
        case 1:
            path.lineTo(k, k);
            break;
        case 2:
            path.cubicTo(k, 2 * k, 2 * k, k, 3 * k, 3 * k);
            break;
        default:
            path.closeSubpath();
            break;
        }
    }
    for (int i = 0; i < path.elementCount(); ++i) {
        const double x = number();
        path.setElementPositionAt(i, x, number());
    }

    constexpr int kPad = 8;
    constexpr uint32_t kSentinel = 0xa5c3e1f7u;
    const int stride = w + 2 * kPad;
    const auto draw = [&](bool stroke) {
        std::vector<uint32_t> buffer(size_t(stride) * size_t(h + 2 * kPad), kSentinel);
        {
            QImage image(reinterpret_cast<uchar*>(&buffer[size_t(kPad) * size_t(stride) + kPad]), w, h,
                stride * 4, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            if (stroke)
                StrokeOnImage(image, path, pen, shift);
            else
                FillOnImage(image, path, qPremultiply(pen.color().rgba()), shift);
        }
        for (int y = 0; y < h + 2 * kPad; ++y)
            for (int x = 0; x < stride; ++x)
                if ((y < kPad || y >= kPad + h || x < kPad || x >= kPad + w)
                    && buffer[size_t(y) * size_t(stride) + size_t(x)] != kSentinel)
                    std::abort();
        return buffer;
    };
    const std::vector<uint32_t> filled = draw(false);
    draw(true);
    if (draw(false) != filled)
        std::abort();
}

} // namespace fuzz
