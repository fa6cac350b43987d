#pragma once
// Shared pieces of the item renderers of the page view (persons, pictures, texts, lines, signs).

#include "render/Gfviewunit.h"
#include "render/PainterRules.h"

/// The selection pen: red, 2 pixels, dashed.
QPen SelectionPen();
/// The insertion-point pen: yellow, 2 pixels.
QPen MarkerPen();

/// Draws a person or picture item as GFView::DrawPersonItem does, with `frameCode` in place of the
/// style's FramePerson (persons) or Frame (pictures). The item's stored style is not changed. The
/// painter's clip on entry (a sign's glyph) stays in force for the photo and is restored on return.
void DrawPhotoItem(GFView& view, QPainter& painter, GF_DaneItem& item, int frameCode);
/// Draws a person or picture item that is not selected as DrawPersonItem does, leaving it as it is.
void DrawPhotoAsIs(GFView& view, QPainter& painter, const GF_DaneItem& item);
/// Draws a person or picture item as DrawPhotoItem does; what the drawing sets on the item (its fitted
/// crop, its placement, its caption box) goes to `left` unless that is null.
void DrawPhotoOf(GFView& view, QPainter& painter, const GF_DaneItem& item, GF_DaneItem* left, int frameCode);

/// The caption box of a person item whose photo is drawn in `photo` (view pixels), as DrawPhotoItem
/// draws it; an empty rectangle for pictures, captions switched off and empty caption texts.
QRectF PersonCaptionBox(GFView& view, const GF_DaneItem& item, const QRectF& photo);

/// Whether anything drawn inside `bound` (painter coordinates) can reach the painter's device: items
/// wholly outside the visible page skip their drawing, never their geometry. Without a device, true.
bool MayShow(const QPainter& painter, const QRectF& bound);

/// How far a stroke of `pen` drawn by `painter` can put ink beyond the points of the outline it strokes,
/// antialiasing included, in the painter's units: a pixel and a half for a pen Qt draws as lines one
/// pixel wide (a pen of a pixel or less under a translation), else the pen's own reach (StrokeReach,
/// its miter cut square at its limit included) and a pixel.
double PenReach(const QPainter& painter, const QPen& pen);

/// The width in view pixels of the pens of an item's frame (GFView::DrawItemFrame): wider than a pixel,
/// the frame is drawn through a layer.
double FramePenWidth(const GFView& view, const GF_ParametryGraficzneGrupy& style);

/// The frame code of a person (FramePerson) or picture (Frame) item.
int PhotoFrameCode(const GF_DaneItem& item);
