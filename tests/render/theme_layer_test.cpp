// The theme layer shown at and below its zoom: pixels averaged over the area they cover, drawn over
// the canvas, the same whatever rows are put at once.
#include "render/GfViewCache.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstring>

namespace {

// A transparent layer with an opaque red square of 8 x 8 pixels at (8, 8).
QImage Layer()
{
    QImage layer(24, 24, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            layer.setPixel(x, y, qRgb(255, 0, 0));
    return layer;
}

QImage White(int size)
{
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    return canvas;
}

} // namespace

TEST(ThemeLayer, PixelsAreTheLayerAveragedOverWhatTheyCover)
{
    struct Case {
        const char* name;
        double layerZoom, zoom, shift;
        QPoint probe;
        QRgb expected;
    };
    const Case cases[] = {
        // At the layer's own zoom the layer shows whole pixels, unblurred.
        { "own zoom, inside", 1.5, 1.5, 0.0, { 8, 8 }, qRgb(255, 0, 0) },
        { "own zoom, outside", 1.5, 1.5, 0.0, { 7, 8 }, qRgb(255, 255, 255) },
        // A shift of more than half a pixel takes the next pixel.
        { "own zoom, shifted", 1.5, 1.5, 0.6, { 7, 8 }, qRgb(255, 0, 0) },
        { "own zoom, shifted less", 1.5, 1.5, 0.4, { 7, 8 }, qRgb(255, 255, 255) },
        // At half the zoom a pixel covers 2 x 2 layer pixels.
        { "half zoom, inside", 1.0, 0.5, 0.0, { 4, 4 }, qRgb(255, 0, 0) },
        { "half zoom, outside", 1.0, 0.5, 0.0, { 3, 4 }, qRgb(255, 255, 255) },
        // Shifted by half a pixel, the edge pixel covers one red column of two: half red over white.
        { "half zoom, edge", 1.0, 0.5, 0.5, { 3, 4 }, qRgb(255, 128, 128) },
    };
    for (const Case& c : cases) {
        QImage canvas = White(16);
        CompositeThemeLayer(canvas, canvas.rect(), Layer(), c.layerZoom, c.zoom, c.shift, c.shift);
        const QRgb got = canvas.pixel(c.probe);
        EXPECT_NEAR(qRed(got), qRed(c.expected), 1) << c.name;
        EXPECT_NEAR(qGreen(got), qGreen(c.expected), 1) << c.name;
        EXPECT_NEAR(qBlue(got), qBlue(c.expected), 1) << c.name;
    }
}

TEST(ThemeLayer, FarBelowTheLayersZoomEveryPixelCountsOnce)
{
    // A pixel covering 150 x 150 layer pixels, all red but the first row and column, is red but for
    // those 299 pixels' share (1.3 %) of the white under them.
    QImage layer(300, 300, QImage::Format_ARGB32_Premultiplied);
    layer.fill(qRgb(255, 0, 0));
    for (int i = 0; i < 300; ++i) {
        layer.setPixel(i, 0, 0);
        layer.setPixel(0, i, 0);
    }
    QImage canvas = White(2);
    CompositeThemeLayer(canvas, canvas.rect(), layer, 1.5, 0.01, 0.0, 0.0);
    const QRgb corner = canvas.pixel(0, 0);
    EXPECT_EQ(qRed(corner), 255);
    EXPECT_NEAR(qGreen(corner), 3, 2);
    EXPECT_NEAR(qBlue(corner), 3, 2);
    EXPECT_EQ(canvas.pixel(1, 1), qRgb(255, 0, 0));
}

TEST(ThemeLayer, RowsPutApartEqualRowsPutAtOnce)
{
    const QImage layer = Layer();
    for (double zoom : { 1.0, 0.83, 0.37 }) {
        QImage once = White(24);
        CompositeThemeLayer(once, once.rect(), layer, 1.0, zoom, 0.3, 0.7);
        QImage apart = White(24);
        CompositeThemeLayer(apart, QRect(0, 0, 24, 5), layer, 1.0, zoom, 0.3, 0.7);
        CompositeThemeLayer(apart, QRect(0, 5, 24, 1), layer, 1.0, zoom, 0.3, 0.7);
        CompositeThemeLayer(apart, QRect(0, 6, 24, 18), layer, 1.0, zoom, 0.3, 0.7);
        EXPECT_EQ(once, apart) << zoom;
        // Only the layer's pixels ThemeLayerSource names are read: the others may hold anything.
        const QRect rows(0, 6, 24, 18);
        const QRect source = ThemeLayerSource(rows, 1.0, zoom, 0.3, 0.7);
        QImage spoilt = layer;
        for (int y = 0; y < spoilt.height(); ++y)
            for (int x = 0; x < spoilt.width(); ++x)
                if (!source.contains(x, y))
                    spoilt.setPixel(x, y, qRgb(0, 0, 255));
        QImage part = White(24);
        QImage partSpoilt = White(24);
        CompositeThemeLayer(part, rows, layer, 1.0, zoom, 0.3, 0.7);
        CompositeThemeLayer(partSpoilt, rows, spoilt, 1.0, zoom, 0.3, 0.7);
        EXPECT_EQ(part, partSpoilt) << zoom;
    }
}

// A canvas of many jobs' rows, whose pixels another image shares: every row gets the layer (the rows
// are reached through one detached copy, not one per job), and the other image keeps its pixels.
TEST(ThemeLayer, TallSharedCanvasGetsEveryRow)
{
    constexpr int kWidth = 40;
    constexpr int kHeight = 700; // many jobs' rows
    QImage layer(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            layer.setPixel(x, y, qRgb(y % 256, (y / 256) * 60, x * 6));
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    const QImage shared = canvas;
    ASSERT_EQ(shared.constBits(), canvas.constBits());
    // At the layer's own zoom every canvas pixel is its layer pixel.
    CompositeThemeLayer(canvas, canvas.rect(), layer, 1.0, 1.0, 0.0, 0.0);
    int wrongRows = 0;
    for (int y = 0; y < kHeight; ++y)
        if (std::memcmp(canvas.constScanLine(y), layer.constScanLine(y), size_t(kWidth) * 4) != 0)
            ++wrongRows;
    EXPECT_EQ(wrongRows, 0);
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            changed += shared.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(changed, 0);
}
