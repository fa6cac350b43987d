/*
 * Builds and normalises vector outlines. ShapeFromGlyph turns one character of a font, scaled so
 * its line height is 1000, into contours of straight and cubic segments with rounded coordinates.
 * ObliczRozmiarKsztaltu shifts such outlines so they start at the origin and records their extent.
 * Neither touches the shape's fields other than Paths and, for the second, MaxX and MaxY.
 */
#include "model/Gfsvgshape.h"

#include <QFont>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <cmath>

void ObliczRozmiarKsztaltu(GFTloSVG& shape)
{
    bool any = false;
    // Maxima are kept as doubles but minima as whole numbers truncated toward zero, so the shift
    // is by whole units: points with x from 3.7 to 10.2 give minX 3, a shift of -3 and MaxX
    // trunc(7.2) = 7, while MaxY keeps its fraction.
    double maxX = -1000, maxY = -1000;
    int minX = 1000, minY = 1000;
    for (const GFSVGTloPath& path : std::as_const(shape.Paths)) {
        for (const GFSVGTloItem& seg : path.Segments) {
            for (const QPointF& p : { seg.Start, seg.End }) {
                any = true;
                maxX = std::max(maxX, p.x());
                maxY = std::max(maxY, p.y());
                minX = std::min(minX, int(p.x())); // truncated toward zero
                minY = std::min(minY, int(p.y()));
            }
        }
    }
    if (!any) {
        // Nothing to measure: an empty outline has no extent (never a negative one).
        shape.MaxX = 0;
        shape.MaxY = 0;
        return;
    }
    // Control points move with the ends so curves keep their shape, though they never counted
    // toward the extent.
    const QPointF shift(-minX, -minY);
    for (GFSVGTloPath& path : shape.Paths) {
        for (GFSVGTloItem& seg : path.Segments) {
            seg.Start += shift;
            seg.End += shift;
            seg.Control1 += shift;
            seg.Control2 += shift;
        }
    }
    shape.MaxX = std::trunc(maxX - minX);
    shape.MaxY = maxY - minY;
}

namespace {

// Glyph outlines are taken in whole font units, rounded as 16.16 fixed point rounds: halves upwards.
// The y axis is rounded in the font's own (upward) direction, then turned downwards.
QPointF zaokraglij(const QPointF& p)
{
    // Example: x 2.5 becomes 3; y -2.5, which is 2.5 above the baseline in font terms, becomes -3;
    // and y 2.5 becomes 2.
    return QPointF(std::floor(p.x() + 0.5), -std::floor(-p.y() + 0.5));
}

QRawFont czcionkaWysokosci1000(const QString& face)
{
    QFont font(face);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Pixel size 1000 is only a first guess; the cell height measured at it sets the final scale.
    font.setPixelSize(1000);
    QRawFont raw = QRawFont::fromFont(font);
    // A height of 1000 means the whole cell (ascent + descent), not the em square.
    const double cell = raw.ascent() + raw.descent();
    if (raw.isValid() && cell > 0 && std::isfinite(cell))
        raw.setPixelSize(1000.0 * 1000.0 / cell);
    return raw;
}

} // namespace

void ShapeFromGlyph(GFTloSVG& shape, const QString& fontName, char32_t charCode)
{
    shape.Paths.clear();
    if (charCode == 0)
        return;
    const QRawFont raw = czcionkaWysokosci1000(fontName);
    if (!raw.isValid())
        return;
    const char32_t code[1] = { charCode };
    // The code point goes through UCS-4 so that characters outside the basic plane become a
    // surrogate pair; only the first glyph index is used.
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(code, 1));
    if (glyphs.isEmpty())
        return;
    const QPainterPath outline = raw.pathForGlyph(glyphs.first());

    GFSVGTloPath contour;
    QPointF current;
    bool open = false;
    // Keeps a contour only if a move started it and it got at least one segment, then resets for
    // the next one.
    auto finish = [&] {
        if (open && !contour.Segments.isEmpty())
            shape.Paths.append(contour);
        contour = GFSVGTloPath();
        open = false;
    };
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            finish();
            // Each move starts a new contour, and the previous one is stored first.
            current = zaokraglij(e);
            open = true;
            break;
        case QPainterPath::LineToElement: {
            GFSVGTloItem seg;
            seg.Start = current;
            seg.End = zaokraglij(e);
            seg.IsLine = true;
            contour.Segments.append(seg);
            current = seg.End;
            break;
        }
        case QPainterPath::CurveToElement: {
            // A curve needs two following elements; when the path ends early the partial curve is
            // dropped, and its leftover data elements fall into the do-nothing case below.
            if (i + 2 >= outline.elementCount())
                break;
            GFSVGTloItem seg;
            seg.Start = current;
            seg.Control1 = zaokraglij(e);
            seg.Control2 = zaokraglij(outline.elementAt(i + 1));
            seg.End = zaokraglij(outline.elementAt(i + 2));
            seg.IsLine = false;
            contour.Segments.append(seg);
            current = seg.End;
            // Skips the two data elements this curve has already used.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // Stores the last contour, which no further move would store.
    finish();
}
