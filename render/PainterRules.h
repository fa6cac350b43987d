#pragma once
// The drawing rules every renderer follows on a QPainter, so that the page looks the same on
// screen, in previews and in raster exports. Qt's defaults differ from the rules the page was
// designed with; each helper below states the one rule it applies. Keep this file small and pure.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

namespace PainterRules {

/// Dash styles of pens, numbered as the page's line styles use them.
enum class DashStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

/// Rule: every canvas is a premultiplied ARGB image (fast alpha blending), filled with `fill`.
/// Sizes below one pixel give a 1 x 1 canvas, never a null image.
QImage NewCanvas(int width, int height, const QColor& fill = Qt::white);

/// Rule: drawing is antialiased, text too, and scaled pictures are filtered smoothly.
void ApplyRenderHints(QPainter& painter);

/// Rule: colours are given as alpha, red, green, blue, each taken into 0..255.
QColor ArgbColor(int alpha, int red, int green, int blue);

/// Rule: pens have flat caps and miter joins (miter limit 10 widths of length, as the page
/// was designed with), a solid pattern unless `dash` says otherwise. A width of 0 or less,
/// or one that is not finite, becomes 1 so that nothing is drawn with a cosmetic pen by accident.
QPen MakePen(const QColor& colour, double width, DashStyle dash = DashStyle::Solid);

/// Rule: dash patterns are those of the page design, in pen widths: dash 3-1, dot 1-1,
/// dash-dot 3-1-1-1, dash-dot-dot 3-1-1-1-1-1. An empty vector for a solid line.
QVector<qreal> DashPattern(DashStyle dash);

/// Rule: arcs run clockwise on screen for a positive sweep, with angles measured clockwise
/// from the positive x axis (y grows downwards). Appends the arc inside `box` to `path`,
/// joined to the path's current point by a straight line, as arcs of an outline are.
void AddArc(QPainterPath& path, const QRectF& box, double startAngle, double sweepAngle);

/// Rule: a rounded rectangle's outline (caption boxes, tiles) is a closed subpath starting at
/// (x + r, y) and running clockwise; each corner is a quarter arc of diameter 2r in the corner's
/// square of side 2r, joined by AddArc, and each straight side runs from one corner's arc to the
/// next. The radius is limited to half the width and half the height, so the outline never leaves
/// the box; a radius of 0 or less (or a box without area) gives the plain rectangle.
void AddRoundedRect(QPainterPath& path, double x, double y, double w, double h, double r);

/// Rule: fonts are sized in pixels, not points, and unhinted so that a text measures the
/// same on screen, in pictures and in PDF. Fractional sizes round to the nearest whole
/// pixel; sizes below one pixel, or not finite, give one pixel.
QFont MakeFont(const QString& family, double pixelSize, bool bold = false, bool italic = false);

/// Rule: a text's size is its advance width and the font's full line height (ascent plus
/// descent), measured without any device scaling.
QSizeF MeasureText(const QFont& font, const QString& text);

/// Rule: text is placed by the top-left corner of its line box, not by its baseline.
void DrawTextTop(
    QPainter& painter, const QPointF& topLeft, const QString& text, const QFont& font, const QColor& colour);

} // namespace PainterRules
