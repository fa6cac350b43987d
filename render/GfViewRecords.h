#pragma once
// Small records of the page view: snow particles, outline points, the arrow outline, the shape-to-page
// transform of a vector theme, and the pure geometry the screen and the export share (theme placement,
// the millimetre unit of frame outlines, the page/view conversions).

#include <QPointF>
#include <QVector>

#include <array>

class GF_WachlarzProjekt;
struct GFTloSVG;
struct GF_Tlo;

/// One snow particle, in pixels of the drawing context it was made for.
struct GFSnowItem {
    double X = 0.0; ///< horizontal position
    double Y = 0.0; ///< vertical position
    double Size = 1.0; ///< diameter, 1 to 4
    int Alpha = 0; ///< opacity 0 to 254

    bool operator==(const GFSnowItem&) const = default;
};

/// One point of a frame outline list (start point, then control, control, end per Bezier segment).
struct SVGSegent {
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const SVGSegent&) const = default;
};

/// A frame outline: 3m + 1 points of m closed cubic Bezier segments.
using SVGSegentList = QVector<SVGSegent>;

/// The outline of a line or arrow and the insets by which a line with heads is shortened.
struct GFArrowGeometry {
    std::array<QPointF, 11> Points {}; ///< P0 .. P10
    QPointF StartInset; ///< added to the start point of a line with a head at its start
    QPointF EndInset; ///< added to the end point of a line with a head at its end

    bool operator==(const GFArrowGeometry&) const = default;
};

/// Shape-to-area transform of a vector theme: area = shape × scale + offset.
struct GFThemeTransform {
    double OffsetX = 0.0;
    double OffsetY = 0.0;
    double ScaleX = 0.0;
    double ScaleY = 0.0;

    bool operator==(const GFThemeTransform&) const = default;
};

/// Places a vector shape inside an area of width × height (in the units of the call) within the
/// background's theme margins (cm). With marginsInPageUnits the area is the page in points and the
/// margins apply unscaled; otherwise they are scaled by width / pageWidth and height / pageHeight.
/// A proportional theme lowers ScaleX to ScaleY (never the other way). False, and a zero transform,
/// when the shape has no extent or the area or page is empty: such a shape is not drawn.
bool ComputeThemeTransform(const GFTloSVG& shape, const GF_Tlo& background, double width, double height,
    bool marginsInPageUnits, double pageWidth, double pageHeight, GFThemeTransform& out);

/// The transform of a vector theme on a project's page, in page points with page margins: what the page
/// paint draws and what the export needs, computed from the project alone.
bool PageThemeTransform(const GFTloSVG& shape, const GF_WachlarzProjekt& project, GFThemeTransform& out);

/// One millimetre in view pixels at a zoom: the unit of the frame outlines. Pure, so the export
/// computes it for its own scale instead of reading the last screen paint.
double FrameMillimetre(double zoom);
