#pragma once
// Vector theme outlines for the render tests.

#include "model/Gfsvgshape.h"

#include <QPointF>

namespace shapetest {

/// A closed square outline (x, y, side) of four straight segments, clockwise on screen, in the given
/// colour class, drawn as a further sub-path of the outline before it when subpath is set.
inline GFSVGTloPath square(double x, double y, double side, int fillClass = 0, bool subpath = false)
{
    GFSVGTloPath path;
    path.FillClass = fillClass;
    path.IsSubpath = subpath;
    const QPointF p[4] = { { x, y }, { x + side, y }, { x + side, y + side }, { x, y + side } };
    for (int i = 0; i < 4; ++i) {
        GFSVGTloItem seg;
        seg.Start = p[i];
        seg.End = p[(i + 1) % 4];
        path.Segments.append(seg);
    }
    return path;
}

} // namespace shapetest
