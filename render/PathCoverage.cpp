// Area coverage of outlines: every edge adds, to the cells of each row it crosses, the signed area
// it leaves to its right within the row; the running sum along a row is then the coverage of each
// pixel (its absolute value, at most one, for the non-zero rule). Rows are kept in blocks of a few
// cells, and a block no edge touched has the coverage of the pixel before it, so the inside of a
// stroke costs a fill and the hole of a frame costs nothing.

#include "render/PathCoverage.h"

#include "render/PainterRules.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Cells of a row per block.
constexpr int kBlock = 4;
// A column beyond every image, for an edge that crosses its rows farther out than a double reaches.
constexpr double kFar = 1e300;
// How far a curve's control points may lie from a line that stands for it (see AddCurve), and how
// many times a curve is halved at most.
constexpr double kFlatness = 0.25;
constexpr int kMaxHalvings = 9;
// Scratch kept by a thread between outlines, in cells; a larger one is let go after use.
constexpr size_t kKeptCells = size_t(1) << 18;

bool Finite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// x * a / 255 on each byte of a pixel, rounded as Qt's raster engine rounds it.
inline uint32_t ByteMul(uint32_t x, uint32_t a)
{
    uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u);
    x &= 0xff00ff00u;
    return x | t;
}

// A premultiplied colour over a pixel at a coverage of 0..255, as Qt blends a solid fill's span.
inline void Put(uint32_t& pixel, uint32_t colour, uint32_t coverage)
{
    if (coverage == 0)
        return;
    if (coverage == 255 && (colour >> 24) == 255) {
        pixel = colour;
        return;
    }
    const uint32_t c = coverage == 255 ? colour : ByteMul(colour, coverage);
    pixel = c + ByteMul(pixel, 255 - (c >> 24));
}

// The coverage level of a running sum: the covered area in 256ths, the whole pixel 255.
inline uint32_t Level(float sum)
{
    const float a = std::abs(sum) * 256.0f;
    return a >= 255.0f ? 255u : uint32_t(a);
}

#ifdef __SSE2__
static_assert(kBlock == 4, "PutBlock handles blocks of four cells");

// ByteMul on eight channels of 16 bits.
inline __m128i ByteMul16(__m128i x, __m128i a)
{
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}

// Two pixels (16 bits a channel) under a colour at two levels (each in its pixel's four channels).
inline __m128i Put2(__m128i pixels, __m128i colour, __m128i levels)
{
    const __m128i c = ByteMul16(colour, levels);
    const __m128i alpha
        = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_add_epi16(c, ByteMul16(pixels, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}

// Put over four pixels from four cells, as the scalar loop does: the cells are summed onto the running
// sum, cleared, and the pixels get the colour at the sums' levels. Returns the running sum.
inline float PutBlock(uint32_t* pixels, float* cells, float sum, uint32_t colour)
{
    __m128 c = _mm_loadu_ps(cells);
    _mm_storeu_ps(cells, _mm_setzero_ps());
    c = _mm_add_ps(c, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(c), 4)));
    c = _mm_add_ps(c, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(c), 8)));
    c = _mm_add_ps(c, _mm_set1_ps(sum));
    const float last = _mm_cvtss_f32(_mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 3, 3)));
    const __m128 area = _mm_mul_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), c), _mm_set1_ps(256.0f));
    const __m128i levels = _mm_cvttps_epi32(_mm_min_ps(area, _mm_set1_ps(255.0f)));
    const __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(levels, zero)) == 0xffff)
        return last;
    if ((colour >> 24) == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(levels, _mm_set1_epi32(255))) == 0xffff) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_set1_epi32(int(colour)));
        return last;
    }
    const __m128i colour16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
    const __m128i levels16
        = _mm_unpacklo_epi16(_mm_packs_epi32(levels, levels), _mm_packs_epi32(levels, levels));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i low = Put2(_mm_unpacklo_epi8(dst, zero), colour16, _mm_unpacklo_epi32(levels16, levels16));
    const __m128i high = Put2(_mm_unpackhi_epi8(dst, zero), colour16, _mm_unpackhi_epi32(levels16, levels16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(low, high));
    return last;
}
#endif

// The largest integer at most x, for x >= 0 (no library call on processors without SSE4.1).
inline int Floor(double x)
{
    return int(x);
}

// The smallest integer at least x, for x >= 0.
inline int Ceil(double x)
{
    const int i = int(x);
    return i + (double(i) < x);
}

// Where a value going from `from` to `to` (not equal) reaches `at`, as a fraction of the way within
// [0, 1]; finite for any finite values (their difference may not be).
inline double Fraction(double from, double to, double at)
{
    const double t = (at / 2 - from / 2) / (to / 2 - from / 2);
    return t > 0 ? (t < 1 ? t : 1) : 0;
}

// The value a fraction t of the way from p to q; finite for any finite values.
inline double Lerp(double p, double q, double t)
{
    const double d = q - p;
    return std::isfinite(d) ? p + t * d : (1 - t) * p + t * q;
}

// The point halfway between two finite points, itself finite.
inline QPointF Mid(const QPointF& p, const QPointF& q)
{
    const QPointF sum = p + q;
    return Finite(sum) ? sum / 2 : p / 2 + q / 2;
}

class Coverage {
public:
    void Reset(int width, int height)
    {
        W = width;
        H = height;
        Stride = W + 2;
        Blocks = (Stride + kBlock - 1) / kBlock;
        Words = (Blocks + 63) / 64;
        const size_t cells = size_t(Stride) * size_t(H);
        // Every cell and block is left cleared by Blend, so growing keeps them cleared.
        if (Cells.size() < cells)
            Cells.resize(cells, 0.0f);
        if (Touched.size() < size_t(Words) * size_t(H))
            Touched.resize(size_t(Words) * size_t(H), 0);
        if (First.size() < size_t(H))
            First.resize(size_t(H), INT_MAX);
    }

    /// Adds an edge, in pixels. Only its part within the image's rows adds anything, and its parts
    /// left of the image add as the image's left side does: it is cut to those first, by fractions
    /// and points that stay finite for any finite ends, so that whatever its extent every value
    /// reaching Edge lies within the image.
    void Line(QPointF a, QPointF b)
    {
        if (a.y() == b.y() || !Finite(a) || !Finite(b))
            return;
        if ((a.y() <= 0 && b.y() <= 0) || (a.y() >= H && b.y() >= H))
            return; // above or below every row
        // An end beyond the rows moves to where the edge crosses the top or bottom row, reckoned by
        // columns per row from the other end, the second from the first: along an edge far longer
        // than the image is tall the two crossings are a hair apart as fractions of its length.
        const bool aOut = a.y() < 0 || a.y() > H;
        const bool bOut = b.y() < 0 || b.y() > H;
        if (aOut || bOut) {
            const double slope = (b.x() / 2 - a.x() / 2) / (b.y() / 2 - a.y() / 2); // columns per row
            const auto crossing = [&](const QPointF& from, const QPointF& to) {
                const double side = to.y() < 0 ? 0.0 : double(H);
                if (!std::isfinite(slope)) // as good as level: its place across hardly matters
                    return QPointF(Lerp(from.x(), to.x(), Fraction(from.y(), to.y(), side)), side);
                const double run = (side - from.y()) * slope;
                const double x = from.x() + run;
                return QPointF(std::isfinite(x) ? x : std::copysign(kFar, run), side);
            };
            if (aOut)
                a = crossing(b, a);
            if (bOut)
                b = crossing(a, b);
            if (a.y() == b.y())
                return;
        }
        if (a.x() >= W && b.x() >= W)
            return; // right of every pixel
        if (a.x() <= 0 && b.x() <= 0) {
            Edge(0, a.y(), 0, b.y()); // left of every pixel: it covers whole rows
            return;
        }
        if (a.x() >= 0 && b.x() >= 0 && a.x() <= W && b.x() <= W) {
            Edge(a.x(), a.y(), b.x(), b.y());
            return;
        }
        // Cut where the edge crosses the image's left and right sides.
        double cuts[4] = { 0.0, 1.0, 1.0, 1.0 };
        int n = 1;
        for (const double side : { 0.0, double(W) }) {
            const double t = Fraction(a.x(), b.x(), side);
            if (t > 0 && t < 1)
                cuts[n++] = t;
        }
        cuts[n++] = 1.0;
        // Only the two crossings, which lie between 0 and 1, can be out of order.
        if (n == 4 && cuts[2] < cuts[1])
            std::swap(cuts[1], cuts[2]);
        for (int i = 0; i + 1 < n; ++i) {
            const double t0 = cuts[i];
            const double t1 = cuts[i + 1];
            if (t1 <= t0)
                continue;
            const double y0 = i == 0 ? a.y() : Lerp(a.y(), b.y(), t0);
            const double y1 = i + 2 == n ? b.y() : Lerp(a.y(), b.y(), t1);
            const double mid = Lerp(a.x(), b.x(), (t0 + t1) / 2);
            if (mid >= W)
                continue;
            if (mid <= 0) {
                Edge(0, y0, 0, y1);
                continue;
            }
            const double x0 = std::clamp(i == 0 ? a.x() : Lerp(a.x(), b.x(), t0), 0.0, double(W));
            const double x1 = std::clamp(i + 2 == n ? b.x() : Lerp(a.x(), b.x(), t1), 0.0, double(W));
            Edge(x0, y0, x1, y1);
        }
    }

    /// Puts a premultiplied colour over the image's pixels at their coverage (or only forgets the
    /// edges, when `image` is null), and clears the cells.
    void Blend(QImage* image, uint32_t colour)
    {
        uchar* bits = image ? image->bits() : nullptr;
        const qsizetype bytesPerLine = image ? image->bytesPerLine() : 0;
        for (int y = 0; y < H; ++y) {
            int block = First[size_t(y)];
            if (block == INT_MAX)
                continue;
            First[size_t(y)] = INT_MAX;
            float* cells = &Cells[size_t(y) * size_t(Stride)];
            uint64_t* touched = &Touched[size_t(y) * size_t(Words)];
            auto* pixels = bits ? reinterpret_cast<uint32_t*>(bits + y * bytesPerLine) : nullptr;
            float sum = 0;
            while (block < Blocks) {
                // A touched block: its cells summed in turn.
                const int x0 = block * kBlock;
                const int end = std::min(x0 + kBlock, Stride);
#ifdef __SSE2__
                if (pixels && x0 + kBlock <= W) {
                    sum = PutBlock(pixels + x0, cells + x0, sum, colour);
                } else
#endif
                {
                    for (int x = x0; x < end; ++x) {
                        sum += cells[x];
                        cells[x] = 0;
                        if (pixels && x < W)
                            Put(pixels[x], colour, Level(sum));
                    }
                }
                touched[block / 64] &= ~(uint64_t(1) << (block % 64));
                // The blocks up to the next touched one have the coverage the sum has reached.
                const int next = NextTouched(touched, block + 1);
                const uint32_t level = pixels ? Level(sum) : 0;
                if (level != 0) {
                    const int runEnd = std::min(next * kBlock, W);
                    for (int x = end; x < runEnd; ++x)
                        Put(pixels[x], colour, level);
                }
                block = next;
            }
        }
    }

    void Release()
    {
        if (Cells.size() > kKeptCells) {
            Cells = std::vector<float>();
            Touched = std::vector<uint64_t>();
            First = std::vector<int>();
        }
    }

private:
    // An edge within the image's columns (0 <= x <= W); rows outside the image are left out.
    void Edge(double x0, double y0, double x1, double y1)
    {
        if (y0 == y1)
            return;
        float direction = 1;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            direction = -1;
        }
        if (y1 <= 0 || y0 >= H)
            return;
        const double dxdy = (x1 - x0) / (y1 - y0);
        double x = x0;
        if (y0 < 0) {
            // Where the edge enters the first row; kept within its columns however far above it began.
            x = std::clamp(x - y0 * dxdy, std::min(x0, x1), std::max(x0, x1));
            y0 = 0;
        }
        const int rowEnd = y1 >= H ? H : Ceil(y1);
        for (int y = Floor(y0); y < rowEnd; ++y) {
            const double dy = std::min(double(y + 1), y1) - std::max(double(y), y0);
            const double next = std::clamp(x + dxdy * dy, 0.0, double(W));
            const float d = float(dy) * direction;
            const double left = std::min(x, next);
            const double right = std::max(x, next);
            float* row = &Cells[size_t(y) * size_t(Stride)];
            const int l = Floor(left);
            const int r = Ceil(right);
            if (r <= l + 1) {
                // Within one column: the part of the row right of its middle.
                const float m = float(0.5 * (x + next) - l);
                row[l] += d - d * m;
                row[l + 1] += d * m;
                Mark(y, l, l + 1);
            } else {
                const double s = 1.0 / (right - left);
                const double lf = left - l;
                const float a0 = float(0.5 * s * (1 - lf) * (1 - lf));
                const double rf = right - r + 1.0;
                const float am = float(0.5 * s * rf * rf);
                row[l] += d * a0;
                if (r == l + 2) {
                    row[l + 1] += d * (1 - a0 - am);
                } else {
                    const float a1 = float(s * (1.5 - lf));
                    row[l + 1] += d * (a1 - a0);
                    const float step = d * float(s);
                    for (int c = l + 2; c < r - 1; ++c)
                        row[c] += step;
                    const float a2 = a1 + float(r - l - 3) * float(s);
                    row[r - 1] += d * (1 - a2 - am);
                }
                row[r] += d * am;
                Mark(y, l, r);
            }
            x = next;
        }
    }

    void Mark(int y, int from, int to)
    {
        const int b0 = from / kBlock;
        const int b1 = to / kBlock;
        uint64_t* touched = &Touched[size_t(y) * size_t(Words)];
        for (int b = b0; b <= b1; ++b)
            touched[b / 64] |= uint64_t(1) << (b % 64);
        First[size_t(y)] = std::min(First[size_t(y)], b0);
    }

    // The first touched block from `from` on, or Blocks.
    int NextTouched(const uint64_t* touched, int from) const
    {
        for (int word = from / 64; word < Words; ++word) {
            uint64_t bits = touched[word];
            if (word == from / 64)
                bits &= ~uint64_t(0) << (from % 64);
            if (bits)
                return std::min(Blocks, word * 64 + __builtin_ctzll(bits));
        }
        return Blocks;
    }

    int W = 0;
    int H = 0;
    int Stride = 0;
    int Blocks = 0;
    int Words = 0;
    std::vector<float> Cells;
    std::vector<uint64_t> Touched; ///< a bit for each block of each row
    std::vector<int> First; ///< first touched block of each row, INT_MAX for none
};

thread_local Coverage tScratch;

// Adds a cubic curve cut into lines as Qt's raster engine cuts it before filling, so that both fill
// the same polygon: a piece is flat enough when its inner control points together lie within
// kFlatness of its chord, or after kMaxHalvings halvings.
void AddCurve(Coverage& coverage, QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    struct Piece {
        QPointF P[4];
        int Halvings;
    };
    Piece stack[kMaxHalvings + 1];
    int top = 0;
    stack[0] = { { p0, p1, p2, p3 }, kMaxHalvings };
    QPointF from = p0;
    while (top >= 0) {
        const Piece& b = stack[top];
        const double dx = b.P[3].x() - b.P[0].x();
        const double dy = b.P[3].y() - b.P[0].y();
        double chord = std::abs(dx) + std::abs(dy);
        double off;
        if (chord > 1) {
            off = std::abs(dx * (b.P[0].y() - b.P[1].y()) - dy * (b.P[0].x() - b.P[1].x()))
                + std::abs(dx * (b.P[0].y() - b.P[2].y()) - dy * (b.P[0].x() - b.P[2].x()));
        } else {
            off = std::abs(b.P[0].x() - b.P[1].x()) + std::abs(b.P[0].y() - b.P[1].y())
                + std::abs(b.P[0].x() - b.P[2].x()) + std::abs(b.P[0].y() - b.P[2].y());
            chord = 1;
        }
        if (off < kFlatness * chord || b.Halvings == 0) {
            coverage.Line(from, b.P[3]);
            from = b.P[3];
            --top;
            continue;
        }
        // Halved: the first half is cut next, the second waits below it.
        const QPointF m01 = Mid(b.P[0], b.P[1]);
        const QPointF m12 = Mid(b.P[1], b.P[2]);
        const QPointF m23 = Mid(b.P[2], b.P[3]);
        const QPointF m012 = Mid(m01, m12);
        const QPointF m123 = Mid(m12, m23);
        const QPointF mid = Mid(m012, m123);
        const int halvings = b.Halvings - 1;
        const Piece first { { b.P[0], m01, m012, mid }, halvings };
        const Piece second { { mid, m123, m23, b.P[3] }, halvings };
        stack[top] = second;
        stack[++top] = first;
    }
}

// Adds the edges of a path's subpaths, each closed, curves cut into lines. An outline with a point
// that is no number, or none once moved, is refused (false).
bool AddPath(Coverage& coverage, const QPainterPath& path, const QPointF& shift)
{
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i)
        if (!Finite(QPointF(path.elementAt(i)) + shift))
            return false;
    QPointF start;
    QPointF last;
    bool open = false;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        const QPointF p = QPointF(e) + shift;
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (open)
                coverage.Line(last, start);
            start = last = p;
            open = true;
            break;
        case QPainterPath::LineToElement:
            coverage.Line(last, p);
            last = p;
            break;
        case QPainterPath::CurveToElement: {
            if (i + 2 >= count)
                return false;
            const QPointF c1 = p;
            const QPointF c2 = QPointF(path.elementAt(i + 1)) + shift;
            const QPointF end = QPointF(path.elementAt(i + 2)) + shift;
            i += 2;
            AddCurve(coverage, last, c1, c2, end);
            last = end;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (open)
        coverage.Line(last, start);
    return true;
}

bool Fillable(const QImage& image)
{
    return image.format() == QImage::Format_ARGB32_Premultiplied && !image.isNull();
}

// The path with every coordinate below the smallest normal double taken as zero: Qt's stroker does not
// come back from some curves with such coordinates, which are no distance at any size of pixel.
QPainterPath WithoutSubnormals(const QPainterPath& path)
{
    QPainterPath flushed = path;
    const auto flush = [](double v) { return std::fpclassify(v) == FP_SUBNORMAL ? 0.0 : v; };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (flush(e.x) != e.x || flush(e.y) != e.y)
            flushed.setElementPositionAt(i, flush(e.x), flush(e.y));
    }
    return flushed;
}

// Whether Qt's raster engine draws the stroke of `path` segment by segment: a path of separate
// segments only (a move and a line each) under a pen with flat or square caps is drawn one segment at
// a time, each put over the image on its own, so that where segments overlap the colour is put twice.
bool StrokedBySegments(const QPainterPath& path, const QPen& pen)
{
    if (pen.capStyle() == Qt::RoundCap)
        return false;
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).type != (i % 2 ? QPainterPath::LineToElement : QPainterPath::MoveToElement))
            return false;
    return true;
}

} // namespace

double StrokeReach(const QPen& pen)
{
    const double width = pen.widthF() > 0 && std::isfinite(pen.widthF()) ? pen.widthF() : 1.0;
    double reach = pen.capStyle() == Qt::SquareCap ? M_SQRT1_2 : 0.5;
    const double limit = std::max(pen.miterLimit(), 0.0);
    if (pen.joinStyle() == Qt::MiterJoin)
        reach = std::max(reach, std::sqrt(limit * limit + 0.25));
    else if (pen.joinStyle() == Qt::SvgMiterJoin)
        reach = std::max(reach, limit / 2);
    return reach * width;
}

void FillOnImage(QImage& image, const QPainterPath& path, QRgb premultiplied, const QPointF& shift)
{
    if (!Fillable(image) || path.isEmpty() || !Finite(shift))
        return;
    Coverage& coverage = tScratch;
    coverage.Reset(image.width(), image.height());
    const bool added = AddPath(coverage, path, shift);
    coverage.Blend(added ? &image : nullptr, premultiplied);
    coverage.Release();
}

void StrokeOnImage(QImage& image, const QPainterPath& outline, const QPen& pen, const QPointF& shift)
{
    if (outline.isEmpty() || pen.style() == Qt::NoPen)
        return;
    const QPainterPath path = WithoutSubnormals(outline);
    const QBrush& brush = pen.brush();
    const double width = pen.widthF();
    if (!Fillable(image) || pen.style() != Qt::SolidLine || brush.style() != Qt::SolidPattern
        || pen.isCosmetic() || !(width > 1) || StrokedBySegments(path, pen)) {
        // Qt draws pens of a pixel or less as lines a pixel wide, not as their outlines.
        QPainter painter(&image);
        PainterRules::ApplyRenderHints(painter);
        painter.translate(shift);
        painter.strokePath(path, pen);
        return;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(pen.capStyle());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setMiterLimit(pen.miterLimit());
    FillOnImage(image, stroker.createStroke(path), qPremultiply(brush.color().rgba()), shift);
}
