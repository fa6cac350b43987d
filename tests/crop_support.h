#pragma once
// A photo whose colour tells where in it a pixel lies, and a crop of one part of it stored for a picture
// of any size: what a page shows inside a frame is checked against the part the crop chose.

#include "model/GfDaneItem.h"
#include "model/Pp_settings.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace testsupport {

/// Red grows across the photo, green down it; blue is 128.
inline QImage gradientPhoto(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(int(255 * (x + 0.5) / w), int(255 * (y + 0.5) / h), 128));
    return image;
}

/// The crop of the part from 1/6 to 2/3 across and from 1/4 to 3/4 down of the photo, stored for a
/// picture of w × h pixels and fitted to a frame of frameW × frameH page units.
inline GF_KadrZdjecia storedCrop(double w, double h, double frameW, double frameH)
{
    GF_KadrZdjecia c;
    c.PI_ImgW = w;
    c.PI_ImgH = h;
    c.PI_FrameW = frameW;
    c.PI_FrameH = frameH;
    c.PI_Scale = w / 2 / frameW;
    c.PI_ScaleInner = 1;
    c.PI_X1 = w / 6;
    c.PI_X2 = w * 2 / 3;
    c.PI_Y1 = h / 4;
    c.PI_Y2 = h * 3 / 4;
    return c;
}

/// The sizes a stored crop is tried with, for a working picture of 180 × 240 pixels.
struct StoredSize {
    const char* name;
    double w, h;
};
inline constexpr StoredSize kStoredSizes[] = {
    { "the picture's own size", 180, 240 },
    { "a picture three times larger", 540, 720 },
    { "a picture three times smaller", 60, 80 },
    { "another width only", 540, 240 },
};

/// Mean of the colours in a square of side 2r + 1 around a point (an invalid colour when none of it
/// lies in the image).
inline QColor meanAround(const QImage& image, QPointF at, int r = 2)
{
    double red = 0, green = 0, blue = 0;
    int n = 0;
    for (int y = int(at.y()) - r; y <= int(at.y()) + r; ++y)
        for (int x = int(at.x()) - r; x <= int(at.x()) + r; ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const QRgb p = image.pixel(x, y);
            red += qRed(p);
            green += qGreen(p);
            blue += qBlue(p);
            ++n;
        }
    return n ? QColor(int(red / n), int(green / n), int(blue / n)) : QColor();
}

/// The gradient photo with its red growing the other way (right to left): another picture of the same
/// kind, to tell which of two a page shows.
inline QImage mirroredPhoto(int w, int h)
{
    return gradientPhoto(w, h).mirrored(true, false);
}

/// The largest channel difference between what `page` shows inside `frame` (page units, `pxPerUnit`
/// pixels each; a 4 × 4 grid of points, each the mean of the 3 × 3 pixels around it) and `part` of the
/// gradient photo (fractions of its sides), or of the mirrored one.
inline int offThePart(
    const QImage& page, double pxPerUnit, const QRectF& frame, const QRectF& part, bool mirrored = false)
{
    int worst = 0;
    for (double f : { 0.2, 0.4, 0.6, 0.8 })
        for (double g : { 0.2, 0.4, 0.6, 0.8 }) {
            const QColor mean = meanAround(page,
                QPointF((frame.x() + f * frame.width()) * pxPerUnit,
                    (frame.y() + g * frame.height()) * pxPerUnit),
                1);
            if (!mean.isValid())
                return 255;
            const double across = part.x() + f * part.width();
            const int wantR = int(255 * (mirrored ? 1 - across : across));
            const int wantG = int(255 * (part.y() + g * part.height()));
            worst = std::max({ worst, std::abs(mean.red() - wantR), std::abs(mean.green() - wantG),
                std::abs(mean.blue() - 128) });
        }
    return worst;
}

/// offThePart for the part of the gradient photo that storedCrop chose.
inline int offTheChosenPart(const QImage& page, double pxPerUnit, const QRectF& frame)
{
    return offThePart(page, pxPerUnit, frame, QRectF(1.0 / 6, 0.25, 0.5, 0.5));
}

/// The crop and picture lines (PI_…) of the items of a project file, in order; empty when it cannot
/// be read.
inline QStringList cropLines(const QString& path)
{
    PP_Settings file;
    QStringList lines;
    if (!file.LoadFromFile(path))
        return lines;
    for (const QString& line : file.ActiveList())
        if (line.contains(QLatin1String("_PI_")))
            lines << line;
    return lines;
}

} // namespace testsupport
