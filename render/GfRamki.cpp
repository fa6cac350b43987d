// Frame outlines, caption-box shapes and sign glyph outlines (pure geometry).

#include "render/GfRamki.h"

#include "model/Globalneunit.h"
#include "render/PainterRules.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// One point of a photo outline: a fraction of the box's width and height.
struct PointB {
    // Fraction of the box width, added to its left edge.
    double fx;
    // Fraction of the box height, added to its top edge.
    double fy;
};

// One point of a text outline, (a, b, c; d, e): x = X' + a W' + b H' + c s, y = T' + d H' + e k H'.
struct PointA {
    // Multiplies the expanded width W.
    double a;
    // Multiplies the expanded height H, so it moves x in proportion to the box height.
    double b;
    // Multiplies s, which is 0.3 of the text height.
    double c;
    // Multiplies the expanded height H for y.
    double d;
    // Multiplies k H, so it moves y only when the curved variant sets k.
    double e;
};

// Photo outlines, kinds 2 to 6: (fx, fy).
constexpr PointB kOutlineB2[] = { { 0.5, 0.05 }, { 0.5, 0.05 }, { 0.63, 0 }, { 0.75, 0 }, { 0.87, 0 },
    { 1, 0.1 }, { 1, 0.25 }, { 1, 0.5 }, { 0.87, 0.622 }, { 0.75, 0.75 }, { 0.63, 0.873 }, { 0.5, 1 },
    { 0.5, 1 }, { 0.5, 1 }, { 0.37, 0.873 }, { 0.25, 0.75 }, { 0.13, 0.622 }, { 0, 0.5 }, { 0, 0.25 },
    { 0, 0.1 }, { 0.13, 0 }, { 0.25, 0 }, { 0.37, 0 }, { 0.5, 0.05 }, { 0.5, 0.05 } };
constexpr PointB kOutlineB3[] = { { 0, 0 }, { 0, 0 }, { 0.5, 0 }, { 0.5, 0 }, { 0.5, 0 }, { 1, 0 }, { 1, 0 },
    { 1, 0 }, { 1, 0.5 }, { 1, 0.5 }, { 1, 0.8 }, { 0.75, 1 }, { 0.5, 1 }, { 0.25, 1 }, { 0, 0.8 },
    { 0, 0.5 }, { 0, 0.5 }, { 0, 0 }, { 0, 0 } };
constexpr PointB kOutlineB4[] = { { 0, 0 }, { 0.1, 0.1 }, { 0.4, 0.1 }, { 0.5, 0 }, { 0.6, 0.1 },
    { 0.9, 0.1 }, { 1, 0 }, { 1, 0 }, { 1, 0.5 }, { 1, 0.5 }, { 1, 0.8 }, { 0.75, 1 }, { 0.5, 1 },
    { 0.25, 1 }, { 0, 0.8 }, { 0, 0.5 }, { 0, 0.5 }, { 0, 0 }, { 0, 0 } };
constexpr PointB kOutlineB5[] = { { 0, 0 }, { 0, 0 }, { 0.5, 0 }, { 0.5, 0 }, { 0.5, 0 }, { 1, 0 }, { 1, 0 },
    { 1, 0 }, { 1, 0.5 }, { 1, 0.5 }, { 1, 0.8 }, { 0.75, 0.9 }, { 0.5, 1 }, { 0.25, 0.9 }, { 0, 0.8 },
    { 0, 0.5 }, { 0, 0.5 }, { 0, 0 }, { 0, 0 } };
constexpr PointB kOutlineB6[] = { { 0, 0 }, { 0.1, 0.1 }, { 0.4, 0.1 }, { 0.5, 0 }, { 0.6, 0.1 },
    { 0.9, 0.1 }, { 1, 0 }, { 1, 0 }, { 1, 0.5 }, { 1, 0.5 }, { 1, 0.8 }, { 0.75, 0.9 }, { 0.5, 1 },
    { 0.25, 0.9 }, { 0, 0.8 }, { 0, 0.5 }, { 0, 0.5 }, { 0, 0 }, { 0, 0 } };
// Text outlines, kinds 1 to 11 and the plain banner of the line frames: (a, b, c; d, e).
constexpr PointA kOutlineA1[] = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, -1 }, { 1, -0.2, 0, 0, -1 },
    { 1, 0, 0, 0, 0 }, { 1, 0, 0, 0.25, 0 }, { 1, 0, 0, 0.75, 0 }, { 1, 0, 0, 1, 0 }, { 0.75, 0, 0, 1, -1 },
    { 0.25, 0, 0, 1, -1 }, { 0, 0, 0, 1, 0 }, { 0, 0, 0, 0.75, 0 }, { 0, 0, 0, 0.25, 0 }, { 0, 0, 0, 0, 0 } };
constexpr PointA kOutlineA2[] = { { 0, 0, -1, 0, 0 }, { 0, 0, -1, 0, -1 }, { 1, -0.2, 1, 0, -1 },
    { 1, 0, 1, 0, 0 }, { 1, 0, 1, 0, 0 }, { 1, 0, 0, 0.5, 0 }, { 1, 0, 0, 0.5, 0 }, { 1, 0, 0, 0.5, 0 },
    { 1, 0, 1, 1, 0 }, { 1, 0, 1, 1, 0 }, { 0.75, 0, 0.5, 1, -1 }, { 0.25, 0, -0.5, 1, -1 },
    { 0, 0, -1, 1, 0 }, { 0, 0, -1, 1, 0 }, { 0, 0, 0, 0.5, 0 }, { 0, 0, 0, 0.5, 0 }, { 0, 0, 0, 0.5, 0 },
    { 0, 0, -1, 0, 0 }, { 0, 0, -1, 0, 0 } };
constexpr PointA kOutlineA3[] = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, -1 }, { 1, -0.2, 0, 0, -1 },
    { 1, 0, 0, 0, 0 }, { 1, 0, 0, 0, 0 }, { 1, 0, 1, 0.5, 0 }, { 1, 0, 1, 0.5, 0 }, { 1, 0, 1, 0.5, 0 },
    { 1, 0, 0, 1, 0 }, { 1, 0, 0, 1, 0 }, { 0.75, 0, 0, 1, -1 }, { 0.25, 0, 0, 1, -1 }, { 0, 0, 0, 1, 0 },
    { 0, 0, 0, 1, 0 }, { 0, 0, -1, 0.5, 0 }, { 0, 0, -1, 0.5, 0 }, { 0, 0, -1, 0.5, 0 }, { 0, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 0 } };
constexpr PointA kOutlineA4[] = { { 0, 0, -1, 0, 0 }, { 0, 0, -1, 0, -1 }, { 1, -0.2, 1, 0, -1 },
    { 1, 0, 1, 0, 0 }, { 1, 0, 1, 0, 0 }, { 1, 0, 0, 0.25, 0 }, { 1, 0, 0, 0.5, 0 }, { 1, 0, 0, 0.75, 0 },
    { 1, 0, 1, 1, 0 }, { 1, 0, 1, 1, 0 }, { 0.75, 0, 0.5, 1, -1 }, { 0.25, 0, -0.5, 1, -1 },
    { 0, 0, -1, 1, 0 }, { 0, 0, -1, 1, 0 }, { 0, 0, 0, 0.75, 0 }, { 0, 0, 0, 0.5, 0 }, { 0, 0, 0, 0.25, 0 },
    { 0, 0, -1, 0, 0 }, { 0, 0, -1, 0, 0 } };
constexpr PointA kOutlineA5[] = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, -1 }, { 1, -0.2, 0, 0, -1 },
    { 1, 0, 0, 0, 0 }, { 1, 0, 0, 0, 0 }, { 1, 0, 1, 0.25, 0 }, { 1, 0, 1, 0.5, 0 }, { 1, 0, 1, 0.75, 0 },
    { 1, 0, 0, 1, 0 }, { 1, 0, 0, 1, 0 }, { 0.75, 0, 0, 1, -1 }, { 0.25, 0, 0, 1, -1 }, { 0, 0, 0, 1, 0 },
    { 0, 0, 0, 1, 0 }, { 0, 0, -1, 0.75, 0 }, { 0, 0, -1, 0.5, 0 }, { 0, 0, -1, 0.25, 0 }, { 0, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 0 } };
constexpr PointA kOutlineA6[] = { { 0, 0, -0.5, 0, 0 }, { 0, 0, -0.5, 0, -1 }, { 1, -0.2, 0.5, 0, -1 },
    { 1, 0, 0.5, 0, 0 }, { 1, 0, 0.5, 0, 0 }, { 1, 0, 0, 0.25, 0 }, { 1, 0, 0.5, 0.5, 0 },
    { 1, 0, 1, 0.75, 0 }, { 1, 0, 0.5, 1, 0 }, { 1, 0, 0.5, 1, 0 }, { 0.75, 0, 0.25, 1, -1 },
    { 0.25, 0, -0.25, 1, -1 }, { 0, 0, -0.5, 1, 0 }, { 0, 0, -0.5, 1, 0 }, { 0, 0, -1, 0.75, 0 },
    { 0, 0, -0.5, 0.5, 0 }, { 0, 0, 0, 0.25, 0 }, { 0, 0, -0.5, 0, 0 }, { 0, 0, -0.5, 0, 0 } };
constexpr PointA kOutlineA7[] = { { 0, 0, -0.5, 0, 0 }, { 0, 0, -0.5, 0, -1 }, { 1, -0.2, 0.5, 0, -1 },
    { 1, 0, 0.5, 0, 0 }, { 1, 0, 0.5, 0, 0 }, { 1, 0, 1, 0.25, 0 }, { 1, 0, 0.5, 0.5, 0 },
    { 1, 0, 0, 0.75, 0 }, { 1, 0, 0.5, 1, 0 }, { 1, 0, 0.5, 1, 0 }, { 0.75, 0, 0.25, 1, -1 },
    { 0.25, 0, -0.25, 1, -1 }, { 0, 0, -0.5, 1, 0 }, { 0, 0, -0.5, 1, 0 }, { 0, 0, 0, 0.75, 0 },
    { 0, 0, -0.5, 0.5, 0 }, { 0, 0, -1, 0.25, 0 }, { 0, 0, -0.5, 0, 0 }, { 0, 0, -0.5, 0, 0 } };
constexpr PointA kOutlineA8[] = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, -1 }, { 1, -0.2, 0, 0, -1 },
    { 1, 0, 0, 0, 0 }, { 1, 0, 0, 0, 0 }, { 1, 0, 0, 0.2, 0 }, { 1, 0, 0, 0.2, 0 }, { 1, 0, 1, 0.4, 0 },
    { 1, 0, 1, 0.6, 0 }, { 1, 0, 0, 0.8, 0 }, { 1, 0, 0, 0.8, 0 }, { 1, 0, 0, 1, 0 }, { 1, 0, 0, 1, 0 },
    { 0.75, 0, 0, 1, -1 }, { 0.25, 0, 0, 1, -1 }, { 0, 0, 0, 1, 0 }, { 0, 0, 0, 1, 0 }, { 0, 0, 0, 0.8, 0 },
    { 0, 0, 0, 0.8, 0 }, { 0, 0, -1, 0.6, 0 }, { 0, 0, -1, 0.4, 0 }, { 0, 0, 0, 0.2, 0 }, { 0, 0, 0, 0.2, 0 },
    { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 } };
constexpr PointA kOutlineA9[] = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, -1 }, { 1, -0.2, 0, 0, -1 },
    { 1, 0, 0, 0, 0 }, { 1, 0, 0, 0, 0 }, { 1, 0, 0, 0.2, 0 }, { 1, 0, 0.7, 0.2, 0 }, { 1, 0, 1, 0.4, 0 },
    { 1, 0, 1, 0.6, 0 }, { 1, 0, 0.7, 0.8, 0 }, { 1, 0, 0, 0.8, 0 }, { 1, 0, 0, 1, 0 }, { 1, 0, 0, 1, 0 },
    { 0.75, 0, 0, 1, -1 }, { 0.25, 0, 0, 1, -1 }, { 0, 0, 0, 1, 0 }, { 0, 0, 0, 1, 0 }, { 0, 0, 0, 0.8, 0 },
    { 0, 0, -0.7, 0.8, 0 }, { 0, 0, -1, 0.6, 0 }, { 0, 0, -1, 0.4, 0 }, { 0, 0, -0.7, 0.2, 0 },
    { 0, 0, 0, 0.2, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 } };
constexpr PointA kOutlineA10[] = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, -1 }, { 1, -0.2, 0, 0, -1 },
    { 1, 0, 0, 0, 0 }, { 1, 0, 0, 0, 0 }, { 1, 0.15, 0, 0.15, 0 }, { 1, 0.15, 0, 0.15, 0 },
    { 1, 0.15, 0, 0.15, 0 }, { 1, 0.3, 0, 0.15, 0 }, { 1, 0.3, 0, 0.15, 0 }, { 1, 0.3, 0, 0.15, 0 },
    { 1, 0.3, 0, 0.3, 0 }, { 1, 0.3, 0, 0.3, 0 }, { 1, 0.3, 0, 0.7, 0 }, { 1, 0.3, 0, 0.85, 0 },
    { 1, 0.3, 0, 0.85, 0 }, { 1, 0.3, 0, 0.85, 0 }, { 1, 0.15, 0, 0.85, 0 }, { 1, 0.15, 0, 0.85, 0 },
    { 1, 0.15, 0, 0.85, 0 }, { 1, 0, 0, 1, 0 }, { 1, 0, 0, 1, 0 }, { 0.75, 0, 0, 1, -1 },
    { 0.25, 0, 0, 1, -1 }, { 0, 0, 0, 1, 0 }, { 0, 0, 0, 1, 0 }, { 0, -0.15, 0, 0.85, 0 },
    { 0, -0.15, 0, 0.85, 0 }, { 0, -0.15, 0, 0.85, 0 }, { 0, -0.3, 0, 0.85, 0 }, { 0, -0.3, 0, 0.85, 0 },
    { 0, -0.3, 0, 0.85, 0 }, { 0, -0.3, 0, 0.7, 0 }, { 0, -0.3, 0, 0.7, 0 }, { 0, -0.3, 0, 0.3, 0 },
    { 0, -0.3, 0, 0.15, 0 }, { 0, -0.3, 0, 0.15, 0 }, { 0, -0.3, 0, 0.15, 0 }, { 0, -0.15, 0, 0.15, 0 },
    { 0, -0.15, 0, 0.15, 0 }, { 0, -0.15, 0, 0.15, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 } };
constexpr PointA kOutlineA11[] = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, -1 }, { 1, -0.2, 0, 0, -1 },
    { 1, 0, 0, 0, 0 }, { 1, 0, 0, 0, 0 }, { 1, 0.15, 0, 0.15, 0 }, { 1, 0.15, 0, 0.15, 0 },
    { 1, 0.15, 0, 0.15, 0 }, { 1, 0.3, 0, 0.15, 0 }, { 1, 0.3, 0, 0.15, 0 }, { 1, 0.3, 0, 0.15, 0 },
    { 1, 0.3, 0, 0.3, 0 }, { 1, 0.3, 0, 0.3, 0 }, { 1, 0.45, 0, 0.3, 0 }, { 1, 0.45, 0, 0.7, 0 },
    { 1, 0.3, 0, 0.7, 0 }, { 1, 0.3, 0, 0.7, 0 }, { 1, 0.3, 0, 0.85, 0 }, { 1, 0.3, 0, 0.85, 0 },
    { 1, 0.3, 0, 0.85, 0 }, { 1, 0.15, 0, 0.85, 0 }, { 1, 0.15, 0, 0.85, 0 }, { 1, 0.15, 0, 0.85, 0 },
    { 1, 0, 0, 1, 0 }, { 1, 0, 0, 1, 0 }, { 0.75, 0, 0, 1, -1 }, { 0.25, 0, 0, 1, -1 }, { 0, 0, 0, 1, 0 },
    { 0, 0, 0, 1, 0 }, { 0, -0.15, 0, 0.85, 0 }, { 0, -0.15, 0, 0.85, 0 }, { 0, -0.15, 0, 0.85, 0 },
    { 0, -0.3, 0, 0.85, 0 }, { 0, -0.3, 0, 0.85, 0 }, { 0, -0.3, 0, 0.85, 0 }, { 0, -0.3, 0, 0.7, 0 },
    { 0, -0.3, 0, 0.7, 0 }, { 0, -0.45, 0, 0.7, 0 }, { 0, -0.45, 0, 0.3, 0 }, { 0, -0.3, 0, 0.3, 0 },
    { 0, -0.3, 0, 0.3, 0 }, { 0, -0.3, 0, 0.15, 0 }, { 0, -0.3, 0, 0.15, 0 }, { 0, -0.3, 0, 0.15, 0 },
    { 0, -0.15, 0, 0.15, 0 }, { 0, -0.15, 0, 0.15, 0 }, { 0, -0.15, 0, 0.15, 0 }, { 0, 0, 0, 0, 0 },
    { 0, 0, 0, 0, 0 } };
// Used for every kind above 11, so the line-frame kinds also get this outline if they reach
// TextFrameOutline.
constexpr PointA kOutlineALast[] = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, -1 }, { 1, -0.2, 0, 0, -1 },
    { 1, 0, 0, 0, 0 }, { 0.75, 0, 0, 1, -1 }, { 0.25, 0, 0, 1, -1 }, { 0, 0, 0, 1, 0 } };

// Photo outlines by kind, 2 to 6.
constexpr std::span<const PointB> kOutlinesB[]
    = { kOutlineB2, kOutlineB3, kOutlineB4, kOutlineB5, kOutlineB6 };

// Text outlines by kind, 1 to 11.
constexpr std::span<const PointA> kOutlinesA[] = { kOutlineA1, kOutlineA2, kOutlineA3, kOutlineA4, kOutlineA5,
    kOutlineA6, kOutlineA7, kOutlineA8, kOutlineA9, kOutlineA10, kOutlineA11 };

// The notches of the top edge: for each position f along it, nine points (f, b; d, e).
constexpr double kNotchPositions[] = { 0.15, 0.45, 0.75 };
// Each notch point uses b and d; its e of -1 lifts it with the top edge when the outline is
// curved, and its a and c are unused.
constexpr PointA kNotch[] = { { 0, -0.1, 0, 0, -1 }, { 0, 0, 0, 0, -1 }, { 0, 0.05, 0, 0, -1 },
    { 0, 0.1, 0, 0.1, -1 }, { 0, 0.1, 0, 0.1, -1 }, { 0, 0.15, 0, 0.05, -1 }, { 0, 0.15, 0, 0, -1 },
    { 0, 0.2, 0, 0, -1 }, { 0, 0.3, 0, 0, -1 } };

// Largest number of scallops along one edge.
constexpr int kMaxScallops = 4000;

SVGSegent Point(double x, double y)
{
    return SVGSegent { float(x), float(y) };
}

bool Finite(double v)
{
    return std::isfinite(v);
}

// Returns how many whole units fit in the length, truncated and capped at kMaxScallops. Zero comes
// back for a non-positive unit or length, or a non-finite ratio: 10.9 units give 10.
int ScallopCount(double length, double unit)
{
    if (!(unit > 0) || !Finite(length / unit) || length <= 0)
        return 0;
    return int(std::min(length / unit, double(kMaxScallops)));
}

// Builds a closed run of cubic scallops clockwise from the top-left corner: top edge, right edge,
// bottom edge, then left edge. Each scallop is one cubic whose two control points coincide at the
// middle of its span, pushed outward by a third of the unit.
SVGSegentList Scallops(double x, double y, double w, double h, double mm, GFScallopCounts& counts, bool outer)
{
    // The scallop unit is 4 mm. With w = 100 and mm = 1, u = 4, which gives 25 scallops along the
    // top and a bulge of 4/3.
    const double u = 4 * mm;
    // Only the inner frame counts its scallops; the outer frame reuses those counts, so both
    // frames get the same number of scallops although the outer box is larger.
    if (!outer) {
        counts.X = ScallopCount(w, u);
        counts.Y = ScallopCount(h, u);
    }
    const int n = std::clamp(counts.X, 0, kMaxScallops);
    const int m = std::clamp(counts.Y, 0, kMaxScallops);
    const double b = u / 3;
    SVGSegentList list;
    // One start point plus three points per scallop on each of the four edges.
    list.reserve(1 + 6 * (n + m));
    list << Point(x, y);
    for (int i = 0; i < n; ++i) {
        const SVGSegent c = Point(x + (i + 0.5) * w / n, y - b);
        // The last scallop of each edge ends exactly on the corner rather than on a computed step,
        // so rounding cannot leave a gap. When a count is zero, that edge and its opposite add no
        // points; with both counts zero only the start remains, and OutlinePath then yields an
        // empty path.
        list << c << c << (i == n - 1 ? Point(x + w, y) : Point(x + (i + 1) * w / n, y));
    }
    for (int j = 0; j < m; ++j) {
        const SVGSegent c = Point(x + w + b, y + (j + 0.5) * h / m);
        list << c << c << (j == m - 1 ? Point(x + w, y + h) : Point(x + w, y + (j + 1) * h / m));
    }
    for (int i = 0; i < n; ++i) {
        const SVGSegent c = Point(x + w - (i + 0.5) * w / n, y + h + b);
        list << c << c << (i == n - 1 ? Point(x, y + h) : Point(x + w - (i + 1) * w / n, y + h));
    }
    for (int j = 0; j < m; ++j) {
        const SVGSegent c = Point(x - b, y + h - (j + 0.5) * h / m);
        list << c << c << (j == m - 1 ? Point(x, y) : Point(x, y + h - (j + 1) * h / m));
    }
    return list;
}

} // namespace

// Scallops are built procedurally; the listed kinds scale a fraction table onto the box; any other
// kind gives an empty list.
SVGSegentList PhotoFrameOutline(
    int kind, double x, double y, double w, double h, double mm, GFScallopCounts& counts, bool outer)
{
    if (kind == GFOutlineScallops)
        return Scallops(x, y, w, h, mm, counts, outer);
    if (kind < GFOutlineHeart || kind > GFOutlineShieldLowDips)
        return {};
    SVGSegentList list;
    // The table is indexed from GFOutlineHeart, so kOutlinesB must follow the kind order from
    // GFOutlineHeart to GFOutlineShieldLowDips.
    for (const PointB& p : kOutlinesB[kind - GFOutlineHeart])
        list << Point(x + p.fx * w, y + p.fy * h);
    return list;
}

// Expands the text box by 6 mm on each side and 2 mm above and below, then maps a point table onto
// it. The optional notches are spliced into the top edge.
SVGSegentList TextFrameOutline(
    int kind, double x, double y, double w, double h, double mm, bool lineCurve, bool lineDown)
{
    // Zero or negative kinds have no outline.
    if (kind <= 0)
        return {};
    // The curved variant adds a tenth of the text height to the outline and lets the points with e
    // = -1 rise by k H.
    const double k = lineCurve ? 0.1 : 0.0;
    const double X = x - 6 * mm;
    const double T = y - 2 * mm;
    const double W = w + 12 * mm;
    const double H = (1 + k) * h + 4 * mm;
    const double s = 0.3 * h;
    // Example with x = 0, y = 0, w = 100, h = 20, mm = 1 and no curve: X = -6, T = -2, W = 112, H
    // = 24 and s = 6. The point (1, -0.2, 0, 0, -1) lands at (101.2, -2). With the curve on, H =
    // 26 and the same point rises to y = -4.6.
    const auto at
        = [&](const PointA& p) { return Point(X + p.a * W + p.b * H + p.c * s, T + p.d * H + p.e * k * H); };
    const std::span<const PointA> table
        = kind <= 11 ? kOutlinesA[kind - 1] : std::span<const PointA>(kOutlineALast);
    SVGSegentList list;
    list.reserve(int(table.size()) + 27);
    for (const PointA& p : table)
        list << at(p);
    // The notches are spaced between the x of the outline's first point and that of its fourth.
    if (lineDown && list.size() >= 4) {
        // Three notches in the top edge, placed along the edge between its two corners.
        const double x0 = list[0].x;
        const double x3 = list[3].x;
        // Three notches of nine points each make 27 points, the number reserved above.
        SVGSegentList notches;
        for (double f : kNotchPositions)
            for (const PointA& p : kNotch)
                notches << Point(x0 + f * (x3 - x0) + p.b * H, T + p.d * H + p.e * k * H);
        // The notches go in after the second point. 27 is a multiple of three, so every later
        // point keeps its place in its cubic triple.
        list.insert(2, notches.size(), SVGSegent {});
        std::copy(notches.cbegin(), notches.cend(), list.begin() + 2);
    }
    return list;
}

// Reads the points as a start followed by triples (control, control, end) and closes the path.
// Fewer than four points, or any non-finite point, gives an empty path; trailing points that do
// not make a full triple are dropped.
QPainterPath OutlinePath(const SVGSegentList& points)
{
    QPainterPath path;
    if (points.size() < 4)
        return path;
    for (const SVGSegent& p : points)
        if (!Finite(p.x) || !Finite(p.y))
            return path;
    const auto q = [&](int i) { return QPointF(points[i].x, points[i].y); };
    path.moveTo(q(0));
    for (int i = 0; i + 3 < points.size(); i += 3)
        path.cubicTo(q(i + 1), q(i + 2), q(i + 3));
    path.closeSubpath();
    return path;
}

// Rectangle and ellipse kinds are drawn exactly; every other kind goes through the point outline.
// The counts matter only for scallops, so an inner call must come before an outer one.
QPainterPath PhotoFrameShape(
    int kind, double x, double y, double w, double h, double mm, GFScallopCounts& counts, bool outer)
{
    QPainterPath path;
    if (!Finite(x) || !Finite(y) || !Finite(w) || !Finite(h))
        return path;
    if (kind == GFOutlineRectangle)
        path.addRect(QRectF(x, y, w, h));
    else if (kind == GFOutlineEllipse)
        path.addEllipse(QRectF(x, y, w, h));
    else
        path = OutlinePath(PhotoFrameOutline(kind, x, y, w, h, mm, counts, outer));
    return path;
}

QPainterPath TextFrameShape(
    const GF_ParametryGraficzneGrupy& style, int kind, double x, double y, double w, double h, double mm)
{
    return OutlinePath(TextFrameOutline(kind, x, y, w, h, mm, style.FrameLineCurve, style.FrameLineDown));
}

// The fill rectangle extends e beyond the text on each side and u above and below. Kinds 12 and 13
// add an inner line along its top; all four kinds add one along its bottom. Kind 13 adds an outer
// line above the text, and kinds 13 and 15 add one below it, each 2.5 u from the text over the
// text's width only.
GFTextLineFrame TextLineFrame(int kind, double x, double y, double w, double h, double mm)
{
    GFTextLineFrame frame;
    const double u = mm;
    // Truncated to whole points: with u = 2.8, e = trunc(22.4) = 22.
    const double e = std::trunc(8 * u);
    frame.PenWidth = u / 2;
    frame.Fill = QRectF(x - e, y - u, w + 2 * e, h + 2 * u);
    // Outside kinds 12 to 15 only the fill rectangle and pen width are set, with no lines.
    if (kind < 12 || kind > 15)
        return frame;
    if (kind == 12 || kind == 13)
        frame.InnerLines << QLineF(x - e, y - u, x + w + e, y - u);
    frame.InnerLines << QLineF(x - e, y + h + u, x + w + e, y + h + u);
    if (kind == 13)
        frame.OuterLines << QLineF(x, y - 2.5 * u, x + w, y - 2.5 * u);
    if (kind == 13 || kind == 15)
        frame.OuterLines << QLineF(x, y + h + 2.5 * u, x + w, y + h + 2.5 * u);
    return frame;
}

// Kind 3 runs down the left edge, 4 runs from top-left to bottom-right, and 5 runs from top-right
// to bottom-left. Every other kind, 2 included, runs left to right along the top.
QLineF FrameGradientLine(int fillKind, const QRectF& r)
{
    switch (fillKind) {
    case 3:
        return QLineF(r.topLeft(), r.bottomLeft());
    case 4:
        return QLineF(r.topLeft(), r.bottomRight());
    case 5:
        return QLineF(r.topRight(), r.bottomLeft());
    default:
        return QLineF(r.topLeft(), r.topRight());
    }
}

// Kind 2 is a rounded rectangle. Kind 3 turns both sides into S-shaped waves, with controls r
// inward at half height and r outward at three quarters. Kind 4 bows both sides inward by r/2. Any
// other kind, or a non-finite argument, gives an empty path.
QPainterPath CaptionBoxPath(int kind, double x, double y, double w, double h, double r)
{
    QPainterPath path;
    if (!Finite(x) || !Finite(y) || !Finite(w) || !Finite(h) || !Finite(r))
        return path;
    switch (kind) {
    case 2:
        PainterRules::AddRoundedRect(path, x, y, w, h, r);
        break;
    case 3:
        path.moveTo(x, y);
        path.lineTo(x + w, y);
        path.cubicTo(x + w - r, y + 0.5 * h, x + w + r, y + 0.75 * h, x + w, y + h);
        path.lineTo(x, y + h);
        // The left side retraces the right side's wave from bottom to top, mirrored, so the two
        // sides match.
        path.cubicTo(x + r, y + 0.75 * h, x - r, y + 0.5 * h, x, y);
        path.closeSubpath();
        break;
    case 4: {
        const double q = r / 2;
        path.moveTo(x, y);
        path.lineTo(x + w, y);
        path.cubicTo(x + w - q, y + 0.35 * h, x + w - q, y + 0.65 * h, x + w, y + h);
        path.lineTo(x, y + h);
        path.cubicTo(x + q, y + 0.65 * h, x + q, y + 0.35 * h, x, y);
        path.closeSubpath();
        break;
    }
    default:
        break;
    }
    return path;
}

// The box sits gap below the photo. It is widened by the margin on both sides but heightened by it
// only once. Align 0 puts it at the photo's left edge, 2 at its right edge, and anything else
// centres it. For a photo at (10, 10, 200, 100), text 80 by 20, margin 5 and gap 4, the box is
// (65, 114, 90, 25).
QRectF CaptionBoxRect(const QRectF& photo, const QSizeF& text, double margin, double gap, int align)
{
    const double bw = text.width() + 2 * margin;
    const double bh = text.height() + margin;
    const double top = photo.y() + photo.height() + gap;
    double left = photo.x() + photo.width() / 2 - bw / 2;
    if (align == 0)
        left = photo.x();
    else if (align == 2)
        left = photo.x() + photo.width() - bw;
    return QRectF(left, top, bw, bh);
}

int VisibilityAlpha(int percent)
{
    return ProcentNaAlfa(percent);
}

// Each glyph point is scaled, offset, shifted by the scroll, then zoomed, in that order. Every
// non-empty outline starts at its first segment's start and is closed; empty outlines are skipped.
// If the result's control-point bounds are not finite, the whole path is discarded.
QPainterPath SignGlyphPath(const GFTloSVG& glyph, double scaleX, double scaleY, double offsetX,
    double offsetY, double scrollX, double scrollY, double zoom)
{
    QPainterPath path;
    const auto map = [&](const QPointF& p) {
        return QPointF(
            (p.x() * scaleX + offsetX - scrollX) * zoom, (p.y() * scaleY + offsetY - scrollY) * zoom);
    };
    for (const GFSVGTloPath& outline : glyph.Paths) {
        if (outline.Segments.isEmpty())
            continue;
        path.moveTo(map(outline.Segments.first().Start));
        for (const GFSVGTloItem& s : outline.Segments) {
            if (s.IsLine)
                path.lineTo(map(s.End));
            else
                path.cubicTo(map(s.Control1), map(s.Control2), map(s.End));
        }
        path.closeSubpath();
    }
    const QRectF bounds = path.controlPointRect();
    if (!Finite(bounds.x()) || !Finite(bounds.y()) || !Finite(bounds.width()) || !Finite(bounds.height()))
        return QPainterPath();
    return path;
}

// Finds the scale that grows the glyph's extent by the drag delta, which is scale + delta /
// extent. An extent of 50 at scale 2 dragged by 10 gives 2.2. A non-positive or non-finite extent,
// or a non-finite result, keeps the old scale.
QPointF SignDragScales(const GFTloSVG& glyph, double scaleX, double scaleY, double deltaX, double deltaY)
{
    const auto scaled = [](double extent, double scale, double delta) {
        if (!(extent > 0) || !Finite(extent))
            return scale;
        const double k = (extent * scale + delta) / extent;
        return Finite(k) ? k : scale;
    };
    return QPointF(scaled(glyph.MaxX, scaleX, deltaX), scaled(glyph.MaxY, scaleY, deltaY));
}
