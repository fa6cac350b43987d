#pragma once
// Line and arrow geometry shared by the screen and the export: the 11-point outline of a line or block
// arrow, the insets that keep a wide line out of the tips of its heads, the shaft and the gradient
// rectangle of a block arrow. Pure: every length is in the caller's units.

#include "model/GfDaneItem.h"
#include "render/GfViewRecords.h"

#include <QLineF>
#include <QRect>

/// The outline of a line or arrow of width w from (x1, y1) to (x2, y2): P0 the start, P5 the end, P1/P9
/// and P4/P6 the head corners (or the flat ends of the shaft where the style has no head), P2, P3, P7, P8
/// the shaft 3w in from either end. Head length 3w, head half-width 1.5w, shaft half-width 0.5w; the head
/// corners lie 3.3w back for a block arrow (LineBrushStyle 1) and 3w back for a line, 2.5w with
/// shortHeads. An end that coincides with the start on an axis is nudged by 0.001, so the arrow always
/// has a direction. A width that is not finite counts as 0.
GFArrowGeometry ArrowOutline(
    bool shortHeads, float w, float x1, float y1, float x2, float y2, const GF_ParametryLinii& lineStyle);

/// The shaft of a plain line: from the start plus the start inset (the start itself without a head
/// there) to the end plus the end inset (the end itself without a head there).
QLineF LineShaft(const GFArrowGeometry& geometry, float x1, float y1, float x2, float y2,
    const GF_ParametryLinii& lineStyle);

/// The rectangle a block arrow's gradient is spread over: the line's bounding box grown by 6w on every
/// side, each value truncated.
QRect ArrowGradientRect(float w, float x1, float y1, float x2, float y2);
