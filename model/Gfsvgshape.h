#pragma once
// Vector shape records: one theme of the catalog or the outline of a sign's glyph.

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

/// One straight or cubic Bezier segment of an outline. Coordinates: x right, y down, in the shape's own
/// units.
struct GFSVGTloItem {
    QPointF Start; ///< where the segment starts
    QPointF End; ///< where it ends
    QPointF Control1; ///< first Bezier control point; (0, 0) for a line
    QPointF Control2; ///< second Bezier control point; (0, 0) for a line
    bool IsLine
        = true; ///< true: a straight line Start-End; false: a cubic curve Start, Control1, Control2, End

    bool operator==(const GFSVGTloItem&) const = default;
};

/// One closed outline of a shape.
struct GFSVGTloPath {
    double MaxX = 0.0; ///< largest x seen while the outline was read (not set for glyphs)
    double MaxY = 0.0; ///< largest y seen while the outline was read (not set for glyphs)
    int FillClass = 0; ///< colour class: 0 the trunk colour, 1 to 3 the leaf colours
    bool IsStroke = false; ///< outline marked as a stroke, or part of a shape with colour variants
    QList<GFSVGTloItem> Segments; ///< the outline's segments, in order
    bool IsSubpath = false; ///< drawn as a further sub-path of the outline before it

    /// Removes the segments and clears IsSubpath.
    void Clear()
    {
        Segments.clear();
        IsSubpath = false;
    }

    bool operator==(const GFSVGTloPath&) const = default;
};

/// One theme or vector shape (also the glyph outline of a sign item). A value: copies are deep.
struct GFTloSVG {
    double MaxX = 0.0; ///< extent of the shape; drawing maps (0,0)-(MaxX,MaxY) onto the page
    double MaxY = 0.0; ///< extent of the shape
    bool HasColourVariants = false; ///< outlines after VariantThreshold take a random leaf class when drawn
    int VariantThreshold = 0; ///< index of the last outline that keeps its own class
    bool IsVector = false; ///< true for shapes from shape files and glyphs, false for picture themes
    QList<GFSVGTloPath> Paths; ///< the outlines in file (or contour) order
    QStringList SourceLines; ///< text lines of the shape file last read into this shape
    QString FilePath; ///< full path of the theme's file
    QString Name; ///< file name without folder and extension: the key projects use
    QString Category; ///< first two characters of Name; "CU" marks the user's own pictures

    bool operator==(const GFTloSVG&) const = default;
};

/// Moves a glyph outline so that it starts at (0, 0) and records its extents in MaxX and MaxY.
/// Only Start and End of each segment count for the extents; all four points are moved.
/// A shape without segments gets the extents 0 and is left as it is.
void ObliczRozmiarKsztaltu(GFTloSVG& shape);

/// Replaces the outlines of shape with the glyph outline of the character code in the font face
/// (a font whose line height is 1000 units; y grows downwards; coordinates rounded to whole units).
/// A face the system lacks is replaced by the font system's substitute. A character without an outline
/// (a blank, or no such glyph) leaves the shape without outlines. Nothing else of the shape changes.
void ShapeFromGlyph(GFTloSVG& shape, const QString& fontName, char32_t charCode);
