// Page view: the vector theme shown from one layer painted at the largest zoom. The theme's outlines
// are many and overlap (thousands of leaves over a trunk that spans the page); filling them again at
// every zoom step costs far more than averaging the pixels of a layer that holds them once.

#include "render/Gfviewunit.h"

#include "render/PaintJobs.h"
#include "render/PainterRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Rows of the layer painted through one image.
constexpr int kLayerTileRows = 128;
// Pixels of the layer at most (4 bytes each), its halved levels taking up to a third as much again
// within its budget; a larger page keeps a layer at a lower zoom.
constexpr double kMaxLayerPixels = double(GFViewBudget::ThemeLayer / 4 / 4 * 3);
// Halved levels of a layer at most.
constexpr int kMaxLevels = 6;
// Rows of the canvas averaged by one job.
constexpr int kCompositeRows = 32;

// The layer pixels one canvas pixel takes along an axis, with their weights (summing to 256).
struct Taps {
    std::vector<int> First; ///< by canvas pixel: its first layer pixel
    std::vector<int> Count; ///< its number of layer pixels
    std::vector<int> Offset; ///< where its weights start in Weights
    std::vector<uint32_t> Weights;
};

// Canvas pixels [from, to) at layer pixels per canvas pixel `scale`, the page shifted by `shift`: pixel
// c covers layer [(c + shift) * scale, (c + 1 + shift) * scale). At scale 1 a pixel takes the nearest
// layer pixel whole, so the layer shows unblurred at its own zoom (the shift rounded: it holds the
// canvas's origin too).
Taps AxisTaps(int from, int to, double scale, double shift)
{
    Taps taps;
    const size_t n = size_t(std::max(0, to - from));
    taps.First.resize(n);
    taps.Count.resize(n);
    taps.Offset.resize(n);
    taps.Weights.reserve(n * size_t(std::ceil(scale) + 1));
    const bool exact = scale == 1.0;
    std::vector<double> share;
    for (size_t i = 0; i < n; ++i) {
        const int c = from + int(i);
        taps.Offset[i] = int(taps.Weights.size());
        if (exact) {
            taps.First[i] = c + int(std::floor(shift + 0.5));
            taps.Count[i] = 1;
            taps.Weights.push_back(256);
            continue;
        }
        const double u0 = (c + shift) * scale;
        const double u1 = (c + 1 + shift) * scale;
        const int k0 = int(std::floor(u0));
        const int k1 = std::max(k0, int(std::ceil(u1)) - 1);
        share.clear();
        for (int k = k0; k <= k1; ++k)
            share.push_back((std::min(u1, k + 1.0) - std::max(u0, double(k))) / (u1 - u0));
        // Whole weights summing to 256, none below 0 however many pixels share them: each is the
        // step of the rounded running total.
        double total = 0;
        long previous = 0;
        for (size_t j = 0; j < share.size(); ++j) {
            total += std::max(0.0, share[j]);
            const long now = j + 1 == share.size() ? 256 : std::min(256L, std::lround(total * 256));
            taps.Weights.push_back(uint32_t(std::max(0L, now - previous)));
            previous = std::max(previous, now);
        }
        taps.First[i] = k0;
        taps.Count[i] = int(share.size());
    }
    return taps;
}

// The taps of a row's pixels in a fixed number each (the most any pixel has), the missing ones with
// weight 0 on the pixels that follow, so that the averaging across a row runs without branches.
struct DenseTaps {
    int Taps = 0; ///< taps per pixel
    int Last = 0; ///< the last layer pixel with a weight
    std::vector<int> First; ///< by canvas pixel: its first layer pixel
    /// By tap, then by byte of the row's pixels: the tap's weight for the pixel the byte belongs to.
    std::vector<uint16_t> ByteWeights;
};

DenseTaps Dense(const Taps& taps)
{
    DenseTaps dense;
    for (int count : taps.Count)
        dense.Taps = std::max(dense.Taps, count);
    dense.First = taps.First;
    dense.Last = taps.First.back() + taps.Count.back() - 1;
    const size_t bytes = taps.First.size() * 4;
    dense.ByteWeights.assign(size_t(dense.Taps) * bytes, uint16_t(0));
    for (size_t i = 0; i < taps.First.size(); ++i)
        for (int t = 0; t < taps.Count[i]; ++t)
            std::fill_n(dense.ByteWeights.begin() + ptrdiff_t(size_t(t) * bytes + i * 4), 4,
                uint16_t(taps.Weights[size_t(taps.Offset[i] + t)]));
    return dense;
}

// Premultiplied `over` drawn over `out` (source over), n pixels: each channel becomes o + d × (255 - a)
// / 255, rounded (so a transparent pixel leaves the canvas as it is and an opaque one replaces it).
void OverCanvas(uint32_t* out, const uint32_t* over, size_t n)
{
    size_t x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i half = _mm_set1_epi16(0x80);
    const auto scale = [&](__m128i d16, __m128i keep16) {
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(d16, keep16), half);
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + x));
        const __m128i a = _mm_srli_epi32(p, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, full)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), p);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        __m128i keep = _mm_sub_epi32(full, a);
        keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 16)); // in both 16-bit halves of each pixel
        const __m128i low = scale(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(keep, keep));
        const __m128i high = scale(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(keep, keep));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_add_epi8(p, _mm_packus_epi16(low, high)));
    }
#endif
    for (; x < n; ++x) {
        const uint32_t p = over[x];
        const uint32_t a = p >> 24;
        if (a == 0)
            continue;
        if (a == 255) {
            out[x] = p;
            continue;
        }
        const uint32_t d = out[x];
        const uint32_t keep = 255 - a;
        uint32_t dag = ((d >> 8) & 0x00ff00ffu) * keep + 0x00800080u;
        uint32_t drb = (d & 0x00ff00ffu) * keep + 0x00800080u;
        dag = ((dag + ((dag >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        drb = ((drb + ((drb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        out[x] = p + ((dag << 8) | drb);
    }
}

// Buffers of one job's rows.
struct AcrossRows {
    std::vector<uint32_t> Gathered; ///< by tap, then by canvas pixel: the layer pixel it reads
    std::vector<uint32_t> Averaged; ///< by canvas pixel
};

// Canvas pixels [0, n) of a row averaged across from the row's column sums `packed` (indexed from the
// first layer column read, with at least `taps` - 1 zero pixels past the last), drawn over `out`.
// The layer pixels each tap reads are gathered first, so that the weighted sums run over the bytes of
// the row (vectorised). `Count` is the number of taps when it is known at compile time.
template <int Count>
void AverageAcross(
    uint32_t* out, const uint32_t* packed, const DenseTaps& taps, int n, int lo, AcrossRows& rows)
{
    const int k = Count > 0 ? Count : taps.Taps;
    const size_t width = size_t(n);
    uint32_t* const gathered = rows.Gathered.data();
    const int* const first = taps.First.data();
    for (size_t x = 0; x < width; ++x) {
        const uint32_t* src = packed + (first[x] - lo);
        for (int t = 0; t < k; ++t)
            gathered[size_t(t) * width + x] = src[t];
    }
    // Weights sum to 256: a channel's sum stays below 65536. One tap has all of it.
    const size_t bytes = Count == 1 ? 0 : width * 4;
    auto* const averaged = reinterpret_cast<uint8_t*>(rows.Averaged.data());
    const auto* const sources = reinterpret_cast<const uint8_t*>(gathered);
    const uint16_t* const weights = taps.ByteWeights.data();
    for (size_t i = 0; i < bytes; ++i) {
        uint16_t sum = 128;
        for (int t = 0; t < k; ++t)
            sum = uint16_t(sum + weights[size_t(t) * bytes + i] * sources[size_t(t) * bytes + i]);
        averaged[i] = uint8_t(sum >> 8);
    }
    const uint32_t* const pixels = Count == 1 ? gathered : rows.Averaged.data();
    OverCanvas(out, pixels, width);
}

#ifdef __SSE2__
// The column sums of two layer rows made straight into packed pixels: each byte (w0 a + w1 b + 128)
// >> 8, as the sums and their packing give (w0 + w1 = 256). Returns whether any byte read was not 0.
bool PackTwoRows(uint8_t* packed, const uint8_t* a, const uint8_t* b, uint16_t w0, uint16_t w1, size_t bytes)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i m0 = _mm_set1_epi16(short(w0));
    const __m128i m1 = _mm_set1_epi16(short(w1));
    __m128i any = zero;
    size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i ra = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i rb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        any = _mm_or_si128(any, _mm_or_si128(ra, rb));
        const __m128i low = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(ra, zero), m0),
                                              _mm_mullo_epi16(_mm_unpacklo_epi8(rb, zero), m1)),
            half);
        const __m128i high = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(ra, zero), m0),
                                               _mm_mullo_epi16(_mm_unpackhi_epi8(rb, zero), m1)),
            half);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(packed + i),
            _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8)));
    }
    uint8_t rest = 0;
    for (; i < bytes; ++i) {
        rest |= a[i] | b[i];
        packed[i] = uint8_t((w0 * a[i] + w1 * b[i] + 128) >> 8);
    }
    return rest != 0 || _mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) != 0xffff;
}
#endif

// The first and last layer pixel the canvas pixels [from, to) read.
std::pair<int, int> AxisSpan(int from, int to, double scale, double shift)
{
    if (scale == 1.0) {
        const int d = int(std::floor(shift + 0.5));
        return { from + d, to - 1 + d };
    }
    return { int(std::floor((from + shift) * scale)),
        std::max(int(std::floor((from + shift) * scale)), int(std::ceil((to + shift) * scale)) - 1) };
}

} // namespace

QRect ThemeLayerSource(const QRect& rows, double layerZoom, double zoom, double shiftX, double shiftY)
{
    if (rows.isEmpty() || !(zoom > 0) || !(layerZoom >= zoom))
        return QRect();
    const double scale = layerZoom / zoom;
    const auto [x0, x1] = AxisSpan(rows.left(), rows.right() + 1, scale, shiftX);
    const auto [y0, y1] = AxisSpan(rows.top(), rows.bottom() + 1, scale, shiftY);
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

void CompositeThemeLayer(QImage& canvas, const QRect& rows, const QImage& layer, double layerZoom,
    double zoom, double shiftX, double shiftY)
{
    const QRect area = rows & canvas.rect();
    if (area.isEmpty() || layer.isNull() || !(zoom > 0) || !(layerZoom >= zoom)
        || canvas.format() != QImage::Format_ARGB32_Premultiplied
        || layer.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const double scale = layerZoom / zoom;
    const DenseTaps across = Dense(AxisTaps(area.left(), area.right() + 1, scale, shiftX));
    const Taps down = AxisTaps(area.top(), area.bottom() + 1, scale, shiftY);
    // The layer's columns the pixels of a row read (the sums outside the layer stay 0), and those
    // within the layer.
    const int lo = across.First.front();
    const int hi = across.Last;
    const int c0 = std::max(0, lo);
    const int c1 = std::min(layer.width() - 1, hi);
    if (c0 > c1)
        return;
    // The canvas's rows are reached through bits() taken once, here: the non-const scanLine() in the
    // jobs would copy a canvas whose pixels are shared (each job its own copy, losing rows).
    uchar* const canvasBits = canvas.bits();
    const qsizetype canvasLine = canvas.bytesPerLine();
    const int jobs = (area.height() + kCompositeRows - 1) / kCompositeRows;
    RunPixelJobs(jobs, [&](int job) {
        // The weighted sum of the layer's rows under a canvas row, by layer column from `lo` and
        // channel, in 16 bits (the weights sum to 256, so a sum stays below 65536); the loops over
        // the bytes of a row are vectorised. Zeros past the last column for the padded taps.
        const size_t columns = size_t(hi - lo + 1);
        const size_t width = columns + size_t(across.Taps);
        std::vector<uint16_t> sum(width * 4, 0);
        std::vector<uint32_t> packedRow(width, 0u);
        AcrossRows acrossRows;
        acrossRows.Gathered.resize(size_t(across.Taps) * size_t(area.width()));
        acrossRows.Averaged.resize(size_t(area.width()));
        const int yFrom = area.top() + job * kCompositeRows;
        const int yTo = std::min(area.bottom() + 1, yFrom + kCompositeRows);
        const size_t from = size_t(c0 - lo) * 4;
        const size_t bytes = size_t(c1 - c0 + 1) * 4;
        auto* const packedBytes = reinterpret_cast<uint8_t*>(packedRow.data());
        // The layer rows under canvas row `iy` summed by their weights and packed back into pixels
        // (rounded). Returns whether any byte read was not 0.
        const auto packSums = [&](size_t iy) {
            // The first row read sets the sums (those of columns outside the layer stay 0), the
            // others add to them.
            uint8_t any = 0;
            bool set = false;
            for (int t = 0; t < down.Count[iy]; ++t) {
                const int ly = down.First[iy] + t;
                if (ly < 0 || ly >= layer.height())
                    continue;
                const uint16_t w = uint16_t(down.Weights[size_t(down.Offset[iy] + t)]);
                const uint8_t* line = layer.constScanLine(ly) + size_t(c0) * 4;
                uint16_t* s = sum.data() + from;
                if (!set) {
                    for (size_t i = 0; i < bytes; ++i) {
                        any |= line[i];
                        s[i] = uint16_t(w * line[i]);
                    }
                    set = true;
                    continue;
                }
                for (size_t i = 0; i < bytes; ++i) {
                    any |= line[i];
                    s[i] = uint16_t(s[i] + w * line[i]);
                }
            }
            if (any == 0)
                return false;
            for (size_t i = 0; i < columns * 4; ++i)
                packedBytes[i] = uint8_t((sum[i] + 128) >> 8);
            return true;
        };
        for (int y = yFrom; y < yTo; ++y) {
            const size_t iy = size_t(y - area.top());
            bool any;
#ifdef __SSE2__
            // Two rows within the layer (a zoom near the layer's): packed straight from them. The
            // columns outside the layer are never written: their sums, and so their pixels, are 0.
            if (const int ly = down.First[iy]; down.Count[iy] == 2 && ly >= 0 && ly + 1 < layer.height())
                any = PackTwoRows(packedBytes + from, layer.constScanLine(ly) + size_t(c0) * 4,
                    layer.constScanLine(ly + 1) + size_t(c0) * 4,
                    uint16_t(down.Weights[size_t(down.Offset[iy])]),
                    uint16_t(down.Weights[size_t(down.Offset[iy] + 1)]), bytes);
            else
#endif
                any = packSums(iy);
            if (!any)
                continue;
            // The packed row averaged across.
            const uint32_t* packed = packedRow.data();
            auto* out = reinterpret_cast<uint32_t*>(canvasBits + qsizetype(y) * canvasLine) + area.left();
            const int n = area.width();
            switch (across.Taps) {
            case 1:
                AverageAcross<1>(out, packed, across, n, lo, acrossRows);
                break;
            case 2:
                AverageAcross<2>(out, packed, across, n, lo, acrossRows);
                break;
            case 3:
                AverageAcross<3>(out, packed, across, n, lo, acrossRows);
                break;
            default:
                AverageAcross<0>(out, packed, across, n, lo, acrossRows);
                break;
            }
        }
    });
}

namespace {

// Rows [from, to) of `half` made from the image one level finer: each pixel the rounded average of the
// 2 × 2 pixels it covers (those past the finer image's edges transparent), premultiplied channels
// averaged alike.
void HalveRows(uchar* halfBits, const QImage& half, const QImage& finer, int from, int to)
{
    const qsizetype halfLine = half.bytesPerLine();
    const int width = half.width();
    const int finerWidth = finer.width();
    for (int y = from; y < to; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(halfBits + qsizetype(y) * halfLine);
        const int r0 = 2 * y;
        const int r1 = r0 + 1;
        const auto* a = reinterpret_cast<const uint32_t*>(finer.constScanLine(r0));
        const auto* b
            = r1 < finer.height() ? reinterpret_cast<const uint32_t*>(finer.constScanLine(r1)) : nullptr;
        for (int x = 0; x < width; ++x) {
            const int c0 = 2 * x;
            const bool second = c0 + 1 < finerWidth;
            uint32_t ag = (a[c0] >> 8) & 0x00ff00ffu;
            uint32_t rb = a[c0] & 0x00ff00ffu;
            if (second) {
                ag += (a[c0 + 1] >> 8) & 0x00ff00ffu;
                rb += a[c0 + 1] & 0x00ff00ffu;
            }
            if (b) {
                ag += (b[c0] >> 8) & 0x00ff00ffu;
                rb += b[c0] & 0x00ff00ffu;
                if (second) {
                    ag += (b[c0 + 1] >> 8) & 0x00ff00ffu;
                    rb += b[c0 + 1] & 0x00ff00ffu;
                }
            }
            out[x] = ((((ag + 0x00020002u) >> 2) & 0x00ff00ffu) << 8)
                | (((rb + 0x00020002u) >> 2) & 0x00ff00ffu);
        }
    }
}

// The blocks of the layer's opaque map that rows [top, top + tile's height) of the layer hold, marked
// 1 where every pixel of the block is opaque (the tile starts on a block's first row).
void MarkOpaqueBlocks(std::vector<uint8_t>& opaque, const QImage& tile, int top)
{
    constexpr int block = GFThemeLayer::OpaqueBlock;
    const int columns = (tile.width() + block - 1) / block;
    for (int y0 = 0; y0 < tile.height(); y0 += block) {
        const size_t row = size_t((top + y0) / block) * size_t(columns);
        if (row + size_t(columns) > opaque.size())
            return;
        for (int bx = 0; bx < columns; ++bx) {
            bool full = true;
            const int x1 = std::min(tile.width(), (bx + 1) * block);
            for (int y = y0; full && y < std::min(tile.height(), y0 + block); ++y) {
                const auto* line = reinterpret_cast<const uint32_t*>(tile.constScanLine(y));
                for (int x = bx * block; x < x1; ++x)
                    full = full && (line[x] >> 24) == 255;
            }
            opaque[row + size_t(bx)] = full ? 1 : 0;
        }
    }
}

// The canvas pixels of `area` that the layer covers opaquely, in blocks: those whose every averaged
// pixel reads only opaque blocks of the layer (a level's pixel is opaque where the layer's pixels it
// is made of are). Such a pixel becomes the layer's pixel whatever lay under it.
QRegion HiddenUnderLayer(const QRect& area, const std::vector<uint8_t>& opaque, const QSize& layer, int level,
    double levelZoom, double zoom, double shiftX, double shiftY)
{
    constexpr int kHiddenBlock = 16; // canvas pixels
    constexpr int block = GFThemeLayer::OpaqueBlock;
    const int columns = (layer.width() + block - 1) / block;
    const int blockRows = (layer.height() + block - 1) / block;
    if (columns == 0 || blockRows == 0 || opaque.size() != size_t(columns) * size_t(blockRows))
        return QRegion();
    const auto opaqueOver = [&](const QRect& source) {
        // The layer's pixels under the level's pixels read.
        const QRect pixels(QPoint(source.left() << level, source.top() << level),
            QPoint(((source.right() + 1) << level) - 1, ((source.bottom() + 1) << level) - 1));
        if (!QRect(QPoint(0, 0), layer).contains(pixels))
            return false;
        for (int by = pixels.top() / block; by <= pixels.bottom() / block; ++by)
            for (int bx = pixels.left() / block; bx <= pixels.right() / block; ++bx)
                if (opaque[size_t(by) * size_t(columns) + size_t(bx)] == 0)
                    return false;
        return true;
    };
    QRegion hidden;
    for (int y = area.top(); y <= area.bottom(); y += kHiddenBlock) {
        const int bottom = std::min(area.bottom(), y + kHiddenBlock - 1);
        int runStart = -1;
        const auto endRun = [&](int end) {
            if (runStart >= 0)
                hidden += QRect(QPoint(runStart, y), QPoint(end, bottom));
            runStart = -1;
        };
        for (int x = area.left(); x <= area.right(); x += kHiddenBlock) {
            const QRect cell(QPoint(x, y), QPoint(std::min(area.right(), x + kHiddenBlock - 1), bottom));
            if (opaqueOver(ThemeLayerSource(cell, levelZoom, zoom, shiftX, shiftY))) {
                if (runStart < 0)
                    runStart = cell.left();
            } else {
                endRun(cell.left() - 1);
            }
        }
        endRun(area.right());
    }
    return hidden;
}

} // namespace

void CompositeLayerLevels(QImage& canvas, const QRect& rows, const QImage& layer, GFLayerLevels& levels,
    double layerZoom, double zoom, double shiftX, double shiftY,
    const std::function<void(int top, int bottom)>& layerRows, const std::vector<uint8_t>* opaque,
    const std::function<void(const QRegion& hidden)>& under)
{
    const QRect area = rows & canvas.rect();
    if (area.isEmpty() || layer.isNull() || !(zoom > 0) || !(layerZoom >= zoom)
        || layer.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    // The coarsest level with a pixel or more under each canvas pixel; levels are made one after the
    // other, each from the one before, so a level that gets no memory ends the choice there.
    int level = 0;
    while (level < kMaxLevels && layerZoom / double(1 << (level + 1)) >= zoom) {
        if (int(levels.Images.size()) <= level) {
            const QImage& finer = level == 0 ? layer : levels.Images.back();
            QImage half(
                (finer.width() + 1) / 2, (finer.height() + 1) / 2, QImage::Format_ARGB32_Premultiplied);
            if (half.isNull())
                break;
            levels.Made.emplace_back(size_t((half.height() + kLayerTileRows - 1) / kLayerTileRows), false);
            levels.Images.push_back(std::move(half));
        }
        ++level;
    }
    const double levelZoom = layerZoom / double(1 << level);
    const QImage& source = level == 0 ? layer : levels.Images[size_t(level - 1)];
    const QRect need = ThemeLayerSource(area, levelZoom, zoom, shiftX, shiftY) & source.rect();
    if (need.isEmpty())
        return;
    if (level == 0) {
        layerRows(need.top(), need.bottom());
    } else {
        // The level's tiles the rows need and are not made, then those of each finer level they are
        // made of (ascending), down to the layer's rows.
        std::vector<std::vector<int>> missing(size_t(level + 1));
        for (int t = need.top() / kLayerTileRows; t <= need.bottom() / kLayerTileRows; ++t)
            if (!levels.Made[size_t(level - 1)][size_t(t)])
                missing[size_t(level)].push_back(t);
        for (int j = level - 1; j >= 1; --j)
            for (int t : missing[size_t(j + 1)])
                for (int s = 2 * t; s <= 2 * t + 1; ++s)
                    if (s < int(levels.Made[size_t(j - 1)].size()) && !levels.Made[size_t(j - 1)][size_t(s)]
                        && (missing[size_t(j)].empty() || missing[size_t(j)].back() < s))
                        missing[size_t(j)].push_back(s);
        if (!missing[1].empty())
            layerRows(missing[1].front() * 2 * kLayerTileRows,
                std::min(layer.height(), (missing[1].back() + 1) * 2 * kLayerTileRows) - 1);
        for (int j = 1; j <= level; ++j) {
            const std::vector<int>& tiles = missing[size_t(j)];
            const QImage& finer = j == 1 ? layer : levels.Images[size_t(j - 2)];
            QImage& half = levels.Images[size_t(j - 1)];
            uchar* const bits = half.bits(); // once, before the jobs (see CompositeThemeLayer)
            RunPixelJobs(int(tiles.size()), [&](int k) {
                const int top = tiles[size_t(k)] * kLayerTileRows;
                HalveRows(bits, half, finer, top, std::min(half.height(), top + kLayerTileRows));
            });
            for (int t : tiles)
                levels.Made[size_t(j - 1)][size_t(t)] = true;
        }
    }
    if (opaque && under)
        under(HiddenUnderLayer(area, *opaque, layer.size(), level, levelZoom, zoom, shiftX, shiftY));
    CompositeThemeLayer(canvas, area, source, levelZoom, zoom, shiftX, shiftY);
}

double GFView::ThemeLayerZoom() const
{
    const double zoom = MaxZoom;
    if (!(zoom > 0) || !(PageWidth > 0) || !(PageHeight > 0))
        return 0.0;
    const double pixels = (PageWidth * zoom + 2) * (PageHeight * zoom + 2);
    if (!std::isfinite(pixels))
        return 0.0;
    return pixels <= kMaxLayerPixels ? zoom : zoom * std::sqrt(kMaxLayerPixels / pixels) * 0.999;
}

bool GFView::PaintThemeLayer(QPainter& painter, const QRect& rows, const GFThemeFills::Source& source,
    const GFTloSVG& theme, const GFUkladMotywu& fit, GF_Tlo& bg)
{
    QImage& canvas = PageCanvas.Image;
    const QTransform transform = painter.transform();
    if (painter.device() != &canvas || transform.type() > QTransform::TxTranslate)
        return false;
    GFThemeLayer& layer = ThemeLayer;
    const double layerZoom = source.Zoom;
    if (!(layer.Fills.From == source) || layer.PageWidth != PageWidth || layer.PageHeight != PageHeight
        || layer.Image.isNull()) {
        layer.Clear();
        const double w = std::ceil(PageWidth * layerZoom) + 2;
        const double h = std::ceil(PageHeight * layerZoom) + 2;
        if (!(w * h <= kMaxLayerPixels * 1.01))
            return false;
        layer.Image = QImage(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
        if (layer.Image.isNull())
            return false;
        MakeThemeFills(layer.Fills, GrupyWypelnieniaMotywu(theme, fit, bg, false, 0, 0, layerZoom));
        layer.Fills.From = source;
        layer.Painted.assign(size_t((layer.Image.height() + kLayerTileRows - 1) / kLayerTileRows), false);
        layer.Opaque.assign(
            size_t((layer.Image.width() + GFThemeLayer::OpaqueBlock - 1) / GFThemeLayer::OpaqueBlock)
                * size_t((layer.Image.height() + GFThemeLayer::OpaqueBlock - 1) / GFThemeLayer::OpaqueBlock),
            uint8_t(0));
        layer.PageWidth = PageWidth;
        layer.PageHeight = PageHeight;
    }
    // The layer's tiles of rows [top, bottom] painted where they are not yet.
    const auto paintRows = [&](int top, int bottom) {
        std::vector<int> missing;
        for (int t = top / kLayerTileRows; t <= bottom / kLayerTileRows; ++t)
            if (!layer.Painted[size_t(t)])
                missing.push_back(t);
        QImage& image = layer.Image;
        uchar* const bits = image.bits();
        RunPoolPaintJobs(int(missing.size()), [&](int k) {
            const int top = missing[size_t(k)] * kLayerTileRows;
            const int height = std::min(kLayerTileRows, image.height() - top);
            QImage memory = ImageRows(bits, image, top, height);
            memory.fill(Qt::transparent);
            QPainter p(&memory);
            PainterRules::ApplyRenderHints(p);
            p.setClipRect(memory.rect());
            p.translate(0, -top);
            DrawThemeFills(p, layer.Fills);
            p.end();
            MarkOpaqueBlocks(layer.Opaque, memory, top);
        });
        for (int t : missing)
            layer.Painted[size_t(t)] = true;
    };
    GFGroundUnder* ground = Pass().GroundUnder;
    CompositeLayerLevels(canvas, rows, layer.Image, layer.Levels, layerZoom, Zoom, -transform.dx(),
        -transform.dy(), paintRows, &layer.Opaque, [ground](const QRegion& hidden) {
            if (ground)
                ground->Paint(hidden);
        });
    return true;
}
