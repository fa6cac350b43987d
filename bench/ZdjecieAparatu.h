#pragma once
// A camera-sized photo (4000 × 3000) with detail all over, as real photos have: a gradient in colours of
// its own under a few thousand ellipses, and a face-coloured oval. Shared by the photo benchmarks and
// the gallery of tools/latency.sh.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace bench {

constexpr int kPhotoW = 4000;
constexpr int kPhotoH = 3000;

/// Photo number i; the ellipses take their places and colours from random.
inline QImage ZdjecieAparatu(int i, QRandomGenerator& random)
{
    QImage image(kPhotoW, kPhotoH, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, kPhotoW, kPhotoH);
    g.setColorAt(0, QColor::fromHsv(i * 37 % 360, 160, 230));
    g.setColorAt(1, QColor::fromHsv((i * 37 + 140) % 360, 200, 70));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 3000; ++k) {
        p.setBrush(QColor::fromHsv(int(random.bounded(360)), 120, int(80 + random.bounded(170)), 160));
        p.drawEllipse(QRect(int(random.bounded(kPhotoW)), int(random.bounded(kPhotoH)),
            int(8 + random.bounded(120)), int(8 + random.bounded(120))));
    }
    p.setBrush(QColor(235, 200, 175));
    p.drawEllipse(QRect(1400, 600, 1200, 1600));
    p.end();
    return image;
}

} // namespace bench
