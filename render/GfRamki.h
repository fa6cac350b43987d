#pragma once
// Frame outlines of persons, pictures and texts, the caption-box shapes and the outline of a sign's
// glyph: pure geometry that the screen and the export share. Every length is in the caller's units;
// `mm` is one millimetre in those units: FrameMillimetre(zoom) for view pixels, GF_WachlarzDraw::MmToPt(1)
// for page points. Nothing here reads the view, so the export gets the same shapes at its own scale.

#include "model/GfDaneItem.h"
#include "model/Gfsvgshape.h"
#include "render/GfViewRecords.h"

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>

/// Scallop counts of a scalloped frame: computed by the inner pass, reused by the outer pass so
/// that both outlines have the same number of scallops.
struct GFScallopCounts {
    int X = 0; ///< scallops along the top and bottom edges
    int Y = 0; ///< scallops along the left and right edges

    bool operator==(const GFScallopCounts&) const = default;
};

/// Photo and picture outline kinds (a style's FramePerson or Frame minus 1).
enum GFPhotoOutlineKind : int {
    GFOutlineRectangle = 0, ///< plain rectangle (no point list)
    GFOutlineEllipse = 1, ///< ellipse (no point list)
    GFOutlineHeart = 2, ///< heart
    GFOutlineShield = 3, ///< shield: flat top, rounded lower corners meeting at the bottom centre
    GFOutlineShieldDips = 4, ///< shield with two dips in the top edge
    GFOutlineShieldLow = 5, ///< shield with its lower control points at 0.9 of the height
    GFOutlineShieldLowDips = 6, ///< the same with the dips
    GFOutlineScallops = 7, ///< scalloped edges, one scallop per 4 mm
};

/// Point list of a photo or picture outline, kinds 2 to 7, on the box (x, y, w, h); other kinds give
/// an empty list. The scalloped kind computes `counts` on the inner pass (outer false) and reuses
/// them on the outer pass; a count that would be absurd (a box over 16 000 mm) is capped.
SVGSegentList PhotoFrameOutline(
    int kind, double x, double y, double w, double h, double mm, GFScallopCounts& counts, bool outer);

/// Point list of a text outline, kinds 1 to 11, built on the text box (x, y, w, h) grown by 6 mm
/// left and right and 2 mm above and below; kind 0 gives an empty list and every kind above 11 the
/// plain 7-point banner. `lineCurve` arches the banner (the box grows by 10 % of the text height),
/// `lineDown` cuts three notches into the top edge.
SVGSegentList TextFrameOutline(
    int kind, double x, double y, double w, double h, double mm, bool lineCurve, bool lineDown);

/// A point list as a closed path of cubic Bezier segments (p0; p1 p2 p3; p4 p5 p6; ...). Lists of
/// fewer than 4 points give an empty path; coordinates that are not finite give an empty path.
QPainterPath OutlinePath(const SVGSegentList& points);

/// The shape a photo is clipped to and its frame line follows, for an outline kind of
/// GFPhotoOutlineKind: the rectangle, the ellipse in it, or the outline path; empty for other kinds.
QPainterPath PhotoFrameShape(
    int kind, double x, double y, double w, double h, double mm, GFScallopCounts& counts, bool outer);

/// The text outline of a style's FrameText on a text box, as a closed path.
QPainterPath TextFrameShape(
    const GF_ParametryGraficzneGrupy& style, int kind, double x, double y, double w, double h, double mm);

/// The line frames of texts (FrameText 12 to 15) on a text box.
struct GFTextLineFrame {
    QRectF Fill; ///< area filled when the frame has a fill: the box widened by trunc(8 mm) and 1 mm
    QVector<QLineF> InnerLines; ///< lines in the inner colour, overhanging the text by trunc(8 mm)
    QVector<QLineF> OuterLines; ///< lines in the outer colour, 2.5 mm off the text and as wide as it
    double PenWidth = 0.0; ///< line width: half a millimetre

    bool operator==(const GFTextLineFrame&) const = default;
};

/// The line frame of kind 12 (rule above and below), 13 (double rules), 14 (rule below) or 15 (double
/// rule below) around the text box; other kinds give no lines.
GFTextLineFrame TextLineFrame(int kind, double x, double y, double w, double h, double mm);

/// The line from which a linear gradient of a frame fill runs over a rectangle: fill kind 2 left to
/// right, 3 top to bottom, 4 top-left to bottom-right, 5 top-right to bottom-left; other kinds give
/// the horizontal line.
QLineF FrameGradientLine(int fillKind, const QRectF& rect);

/// The screen shapes of caption boxes: kind 2 rounded rectangle (corner radius r), 3 wavy sides,
/// 4 concave sides (by r / 2); other kinds give an empty path.
QPainterPath CaptionBoxPath(int kind, double x, double y, double w, double h, double r);

/// The caption box under a photo rectangle: width text width + 2 × margin, height text height + margin,
/// `gap` below the photo; align 0 left edges flush, 2 right edges flush, any other value centred.
QRectF CaptionBoxRect(const QRectF& photo, const QSizeF& text, double margin, double gap, int align);

/// Visibility percentage to alpha: trunc(percent × 2.55) in integers (100 gives 255), taken into 10..255.
int VisibilityAlpha(int percent);

/// The outline of a sign's glyph as a path: each outline of the shape starts a new closed figure; a
/// shape point p goes to ((p × scale + offset) − scroll) × zoom. Points that are not finite leave the
/// path empty.
QPainterPath SignGlyphPath(const GFTloSVG& glyph, double scaleX, double scaleY, double offsetX,
    double offsetY, double scrollX, double scrollY, double zoom);

/// The scales of a sign while its resize drag runs: (extent × scale + delta) / extent per axis; an
/// axis whose extent is 0 (a glyph without outline) or whose result is not finite keeps its scale.
QPointF SignDragScales(const GFTloSVG& glyph, double scaleX, double scaleY, double deltaX, double deltaY);
