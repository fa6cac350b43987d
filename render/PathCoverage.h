#pragma once
// Strokes of solid pens filled straight into an image by the exact area each pixel has under the
// stroke's outline, with the non-zero rule: the coverage Qt's antialiased raster engine computes,
// at a fraction of its cost for outlines as tall as a photo's frame. That engine renders such an
// outline in many bands, each one from the whole outline again; here every edge is walked once and
// the coverage is summed along the rows it touched.

#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

/// Strokes `path`, moved by `shift` pixels, on `image` with `pen` (its width, caps, joins and miter
/// limit), as an antialiased QPainter with that translation would, to within a few levels: Qt places
/// edges on a grid of 1/256 pixel and cuts curves at its own points, so on frame outlines a pixel
/// differs by up to 7 levels, on sharp corners of arbitrary outlines by up to about 20, and on average
/// by under one level over the pixels drawn (up to two on a single outline under a pen of 1 to 1.5 px).
/// Only solid pens of one colour wider than a pixel, on premultiplied ARGB images, are filled here, and
/// not a path of separate segments under flat or square caps (Qt puts each segment over the image on
/// its own); any other pen, path or image is stroked through QPainter.
void StrokeOnImage(QImage& image, const QPainterPath& path, const QPen& pen, const QPointF& shift);

/// How far a stroke of `pen` can reach beyond the control points of the outline it strokes, in the
/// pen's units: half its width, or for a square cap half its diagonal, and for Qt's miter join the
/// corner of a miter cut square at its limit (limit pen widths along each outer edge from the edge's
/// end), at most sqrt(limit² + 1/4) pen widths from the join; a whole miter lies within that too.
double StrokeReach(const QPen& pen);

/// Fills `path` (any fill rule is taken as non-zero), moved by `shift` pixels, with a premultiplied
/// colour on a premultiplied ARGB image, antialiased; what lies outside the image is left out. An
/// outline with a point that is no number, or that is none once moved, draws nothing; any other is cut
/// to the image, however far its points lie.
void FillOnImage(QImage& image, const QPainterPath& path, QRgb premultiplied, const QPointF& shift);
