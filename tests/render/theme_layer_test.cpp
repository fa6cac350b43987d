// The theme layer shown at and below its zoom: pixels averaged over the area they cover, drawn over
// the canvas, the same whatever rows are put at once.
#include "render/GfViewCache.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <climits>
#include <cstdlib>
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

// Far below the layer's zoom the pixels come from the layer's halved levels: at a zoom that halves the
// layer exactly they are the layer's averages over the squares they cover, as averaging the layer
// directly gives; the rows the layer reads through the levels are the ones it asks to have painted
// (any others may hold anything); and the rows of a canvas put apart equal the rows put at once.
TEST(ThemeLayer, HalvedLevelsAverageWhatThePixelsCover)
{
    // A layer of 80 x 96 pixels: a gradient with a half-transparent square whose edges fall inside the
    // squares the levels average.
    QImage layer(80, 96, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            layer.setPixel(x, y, qRgb(x * 3, y * 2, 90));
    for (int y = 13; y < 51; ++y)
        for (int x = 21; x < 67; ++x)
            layer.setPixel(x, y, qRgba(0, 60, 0, 128));
    for (int level = 1; level <= 3; ++level) {
        const double zoom = 1.0 / (1 << level);
        QImage direct = White(24);
        CompositeThemeLayer(direct, direct.rect(), layer, 1.0, zoom, 0.0, 0.0);
        GFLayerLevels levels;
        int asked = 0;
        QImage fromLevels = White(24);
        CompositeLayerLevels(
            fromLevels, fromLevels.rect(), layer, levels, 1.0, zoom, 0.0, 0.0, [&](int, int) { ++asked; });
        ASSERT_EQ(int(levels.Images.size()), level);
        EXPECT_EQ(asked, 1);
        int worst = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const QRgb a = direct.pixel(x, y), b = fromLevels.pixel(x, y);
                worst = std::max({ worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)) });
            }
        EXPECT_LE(worst, 1) << "level " << level;
        EXPECT_LE(levels.Bytes(), layer.sizeInBytes() / 3);
    }

    // A zoom between levels, the page shifted, on a layer of many tiles of rows painted only when
    // asked for, as the view's layer is: a few rows ask for some of the layer's rows, and the canvas
    // put in parts from the layer painted so equals the canvas put at once from the whole layer.
    QImage tall(40, 1400, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < tall.height(); ++y)
        for (int x = 0; x < tall.width(); ++x)
            tall.setPixel(x, y, qRgba((x * 7 + y) % 256, (y / 3) % 256, 40, 255 - (y % 7) * 30));
    const double zoom = 0.29;
    const auto canvas = [] {
        QImage image(12, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        return image;
    };
    QImage painted(tall.size(), tall.format());
    painted.fill(qRgb(0, 0, 255));
    int top = INT_MAX, bottom = INT_MIN;
    const auto paint = [&](int t, int b) {
        top = std::min(top, t);
        bottom = std::max(bottom, b);
        for (int y = t; y <= b; ++y)
            std::memcpy(painted.scanLine(y), tall.constScanLine(y), size_t(tall.bytesPerLine()));
    };
    GFLayerLevels lazy;
    QImage few = canvas();
    CompositeLayerLevels(few, QRect(0, 200, 12, 20), painted, lazy, 1.0, zoom, 0.4, 0.6, paint);
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, tall.height() - 1);
    QImage apart = canvas();
    for (const QRect& r : { QRect(0, 0, 12, 150), QRect(0, 150, 12, 3), QRect(0, 153, 12, 247) })
        CompositeLayerLevels(apart, r, painted, lazy, 1.0, zoom, 0.4, 0.6, paint);
    QImage once = canvas();
    GFLayerLevels onceLevels;
    CompositeLayerLevels(once, once.rect(), tall, onceLevels, 1.0, zoom, 0.4, 0.6, [](int, int) {});
    EXPECT_EQ(once, apart);
}

TEST(ThemeLayer, AtItsZoomTheLayerIsDrawnOverTheCanvasExactly)
{
    // Every alpha over a canvas of changing colours, in rows of odd length (whole groups of pixels and
    // the rest): each channel is o + d × (255 - a) / 255, rounded.
    constexpr int kWidth = 37, kHeight = 7;
    QImage layer(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int a = (y * kWidth + x) % 256;
            layer.setPixel(x, y, qRgba(a * 3 / 4, a / 2, a, a)); // premultiplied: no channel above a
            canvas.setPixel(x, y, qRgba((x * 7) % 256, (y * 40) % 256, (x * y) % 256, 255));
        }
    const QImage before = canvas;
    CompositeThemeLayer(canvas, canvas.rect(), layer, 1.0, 1.0, 0.0, 0.0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb o = layer.pixel(x, y), d = before.pixel(x, y), got = canvas.pixel(x, y);
            const int keep = 255 - qAlpha(o);
            const auto over = [&](int oc, int dc) {
                const int v = dc * keep + 128;
                return oc + ((v + (v >> 8)) >> 8);
            };
            ASSERT_EQ(got,
                qRgba(over(qRed(o), qRed(d)), over(qGreen(o), qGreen(d)), over(qBlue(o), qBlue(d)),
                    over(qAlpha(o), qAlpha(d))))
                << x << "," << y;
        }
}

TEST(ThemeLayer, WhatItHidesDoesNotShowThrough)
{
    // A layer opaque but for a transparent hole and a half-transparent band, put at a lower zoom and a
    // shift: the pixels said to be hidden come out the same over any canvas, and blocks of the opaque
    // part are said to be hidden.
    constexpr int kBlock = GFThemeLayer::OpaqueBlock;
    QImage layer(96, 96, QImage::Format_ARGB32_Premultiplied);
    layer.fill(qRgb(20, 120, 40));
    for (int y = 40; y < 50; ++y)
        for (int x = 30; x < 45; ++x)
            layer.setPixel(x, y, qRgba(0, 0, 0, 0));
    for (int y = 70; y < 74; ++y)
        for (int x = 0; x < 96; ++x)
            layer.setPixel(x, y, qRgba(60, 60, 0, 128));
    std::vector<uint8_t> opaque(size_t(96 / kBlock) * size_t(96 / kBlock), 0);
    for (int by = 0; by < 96 / kBlock; ++by)
        for (int bx = 0; bx < 96 / kBlock; ++bx) {
            bool full = true;
            for (int y = by * kBlock; y < (by + 1) * kBlock; ++y)
                for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x)
                    full = full && qAlpha(layer.pixel(x, y)) == 255;
            opaque[size_t(by * (96 / kBlock) + bx)] = full ? 1 : 0;
        }
    const auto put = [&](QColor under, QRegion* hidden) {
        QImage canvas(80, 80, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(under);
        GFLayerLevels levels;
        CompositeLayerLevels(
            canvas, canvas.rect(), layer, levels, 1.3, 1.0, 0.3, 0.3, [](int, int) {}, &opaque,
            [&](const QRegion& h) { *hidden = h; });
        return canvas;
    };
    QRegion hidden, again;
    const QImage overWhite = put(Qt::white, &hidden);
    const QImage overBlack = put(Qt::black, &again);
    EXPECT_EQ(hidden, again);
    int hiddenPixels = 0;
    for (const QRect& r : hidden)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                ++hiddenPixels;
                ASSERT_EQ(overWhite.pixel(x, y), overBlack.pixel(x, y)) << x << "," << y;
            }
    // The canvas shows the layer's 96 / 1.3 = 73 pixels in blocks of 16 (4 whole ones across and
    // down); those that read the hole, the band or past the layer's edges are not hidden.
    EXPECT_GE(hiddenPixels, 4 * 16 * 16);
    // Where the hole shows, the canvas does.
    EXPECT_FALSE(hidden.contains(QPoint(int(37 / 1.3), int(45 / 1.3))));
}

// Just below the layer's zoom (two layer pixels a side for most pixels) every pixel is the layer's
// area average over what it covers, drawn over the canvas: within the rounding of the whole weights.
TEST(ThemeLayer, NearItsZoomPixelsAreTheAreaAverage)
{
    QImage layer(67, 45, QImage::Format_ARGB32_Premultiplied);
    QImage canvas(61, 41, QImage::Format_ARGB32_Premultiplied);
    unsigned seed = 7;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(n));
    };
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            const int a = next(4) == 0 ? 0 : next(256);
            layer.setPixel(x, y, qRgba(next(a + 1), next(a + 1), next(a + 1), a));
        }
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            canvas.setPixel(x, y, qRgb(next(256), next(256), next(256)));
    const QImage before = canvas.copy();
    const double layerZoom = 1.5, zoom = 1.45, shiftX = 0.3, shiftY = 0.7;
    CompositeThemeLayer(canvas, canvas.rect(), layer, layerZoom, zoom, shiftX, shiftY);

    const double scale = layerZoom / zoom;
    const auto overlap = [](double a0, double a1, int k) {
        return std::max(0.0, std::min(a1, k + 1.0) - std::max(a0, double(k)));
    };
    int worst = 0;
    for (int cy = 0; cy < canvas.height(); ++cy)
        for (int cx = 0; cx < canvas.width(); ++cx) {
            const double u0 = (cx + shiftX) * scale, u1 = (cx + 1 + shiftX) * scale;
            const double v0 = (cy + shiftY) * scale, v1 = (cy + 1 + shiftY) * scale;
            double sum[4] = {};
            for (int ly = int(v0); ly <= int(v1); ++ly)
                for (int lx = int(u0); lx <= int(u1); ++lx) {
                    const double w = overlap(u0, u1, lx) * overlap(v0, v1, ly) / ((u1 - u0) * (v1 - v0));
                    if (w <= 0 || lx >= layer.width() || ly >= layer.height())
                        continue;
                    const QRgb p = layer.pixel(lx, ly);
                    sum[0] += w * qRed(p);
                    sum[1] += w * qGreen(p);
                    sum[2] += w * qBlue(p);
                    sum[3] += w * qAlpha(p);
                }
            const QRgb d = before.pixel(cx, cy);
            const QRgb got = canvas.pixel(cx, cy);
            const double keep = 1 - sum[3] / 255;
            worst = std::max({ worst, std::abs(qRed(got) - int(std::lround(sum[0] + qRed(d) * keep))),
                std::abs(qGreen(got) - int(std::lround(sum[1] + qGreen(d) * keep))),
                std::abs(qBlue(got) - int(std::lround(sum[2] + qBlue(d) * keep))) });
        }
    EXPECT_LE(worst, 2);
}
