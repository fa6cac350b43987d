// Line and arrow geometry (pure).

#include "render/GfStrzalki.h"

#include <algorithm>
#include <cmath>

GFArrowGeometry ArrowOutline(
    bool shortHeads, float w, float x1, float y1, float x2, float y2, const GF_ParametryLinii& lineStyle)
{
    if (!std::isfinite(w))
        w = 0;
    if (std::fabs(x2 - x1) < 0.001f)
        x2 += 0.001f;
    if (std::fabs(y2 - y1) < 0.001f)
        y2 += 0.001f;
    const double theta = std::atan2(double(y1) - y2, double(x1) - x2);
    const QPointF u(-std::cos(theta), -std::sin(theta)); // start to end
    const QPointF n(std::sin(theta), -std::cos(theta)); // normal
    const double head = 3.0 * w;
    double back = head;
    if (lineStyle.LineBrushStyle == 1)
        back = 1.1 * head;
    else if (shortHeads)
        back = head * (head - 0.5 * w) / head;
    if (!std::isfinite(back))
        back = 2.5 * w;
    const QPointF p1(x1, y1);
    const QPointF p2(x2, y2);
    const bool begin = lineStyle.LineBegin != 0;
    const bool end = lineStyle.LineEnd != 0;
    const double half = 0.5 * w;
    const double wing = 1.5 * w;

    GFArrowGeometry g;
    auto& P = g.Points;
    P[0] = p1;
    P[1] = begin ? p1 + back * u - wing * n : p1 - half * n;
    P[2] = p1 + head * u - half * n;
    P[3] = p2 - head * u - half * n;
    P[4] = end ? p2 - back * u - wing * n : p2 - half * n;
    P[5] = p2;
    P[6] = end ? p2 - back * u + wing * n : p2 + half * n;
    P[7] = p2 - head * u + half * n;
    P[8] = p1 + head * u + half * n;
    P[9] = begin ? p1 + back * u + wing * n : p1 + half * n;
    P[10] = p1;
    g.StartInset = head * u;
    g.EndInset = -head * u;
    return g;
}

QLineF LineShaft(const GFArrowGeometry& geometry, float x1, float y1, float x2, float y2,
    const GF_ParametryLinii& lineStyle)
{
    QPointF a(x1, y1);
    QPointF b(x2, y2);
    if (lineStyle.LineBegin != 0)
        a += geometry.StartInset;
    if (lineStyle.LineEnd != 0)
        b += geometry.EndInset;
    return QLineF(a, b);
}

QRect ArrowGradientRect(float w, float x1, float y1, float x2, float y2)
{
    const auto t = [](double v) { return std::isfinite(v) ? int(std::clamp(v, -1.0e9, 1.0e9)) : 0; };
    return QRect(t(std::min(x1, x2) - 6.0 * w), t(std::min(y1, y2) - 6.0 * w),
        t(std::fabs(x2 - x1) + 12.0 * w), t(std::fabs(y2 - y1) + 12.0 * w));
}
