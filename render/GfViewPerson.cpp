// Person and picture items on the page view: the photo cropped and clipped to its frame, the frame,
// the caption box, the selection marks; and the frames of every item kind.

#include "render/GfViewItems.h"

#include "model/GfKadrowanie.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/GfRamki.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PathCoverage.h"
#include "render/Rotate.h"

#include <QLinearGradient>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

bool FinitePositive(double v)
{
    return std::isfinite(v) && v > 0;
}

QColor Opaque(int colour)
{
    return GdiplusColor(colour, 255);
}

// A caption's lines (joined by CR LF, or a lone LF or CR).
QStringList CaptionLines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// A person's caption as the view draws it: its lines in the caption font, measured.
struct Caption {
    GFCachedFont* Font = nullptr; ///< null: the person shows no caption
    QStringList Lines;
    std::vector<double> Widths; ///< of each line
    QSizeF Size; ///< the widest line by the lines' total height
};

Caption PersonCaption(GFView& view, const GF_DaneItem& item)
{
    Caption caption;
    const GF_WachlarzProjekt& project = view.CurrentProject();
    if (item.TypeItem != GF_TypOsoba || !project.ShowCaptions)
        return caption;
    const QString text = TekstOpisu(item, project);
    if (text.isEmpty())
        return caption;
    const GF_ParametryGraficzneGrupy& style = item.Style;
    caption.Font
        = &view.TextCache.Font(style.SignatureFrameFontName, view.OrigToDraw(style.SignatureFrameFontSize));
    caption.Lines = CaptionLines(text);
    double width = 0;
    double height = 0;
    for (const QString& line : std::as_const(caption.Lines)) {
        const QSizeF s = caption.Font->Measure(line);
        caption.Widths.push_back(s.width());
        width = std::max(width, s.width());
        height += s.height();
    }
    caption.Size = QSizeF(width, height);
    return caption;
}

// The box of a caption beside its photo.
QRectF CaptionBox(GFView& view, const GF_DaneItem& item, const QRectF& photo, const Caption& caption)
{
    if (!caption.Font)
        return QRectF();
    return CaptionBoxRect(photo, caption.Size, view.OrigToDraw(GF_WachlarzDraw::MmToPt(2.2)),
        view.OrigToDraw(GF_WachlarzDraw::CmToPt(0.3)), item.Style.SignatureFrameAlign);
}

// Draws a caption's lines centred both ways in a box, each as GFCachedFont::DrawTop does; the font and
// pen are left set (the caller restores the painter).
void DrawCaptionText(QPainter& painter, const QRectF& box, const Caption& caption, const QColor& colour)
{
    painter.setFont(caption.Font->Font);
    painter.setPen(colour);
    double y = box.y() + (box.height() - caption.Size.height()) / 2;
    for (qsizetype i = 0; i < caption.Lines.size(); ++i) {
        const double width = caption.Widths[size_t(i)];
        caption.Font->DrawTopAsSet(
            painter, QPointF(box.x() + (box.width() - width) / 2, y), caption.Lines[i], width);
        y += caption.Font->LineHeight;
    }
}

} // namespace

// ===== shared pieces =====

QPen SelectionPen()
{
    return PainterRules::MakePen(PainterRules::ArgbColor(255, 255, 0, 0), 2, PainterRules::DashStyle::Dash);
}

QPen MarkerPen()
{
    return PainterRules::MakePen(PainterRules::ArgbColor(255, 255, 255, 0), 2);
}

bool MayShow(const QPainter& painter, const QRectF& bound)
{
    // Only pictures in memory have a known extent; printers, pictures and vector devices get everything.
    const QPaintDevice* device = painter.device();
    if (!device || (device->devType() != QInternal::Image && device->devType() != QInternal::Pixmap))
        return true;
    const QRectF r = bound.normalized();
    if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width())
        || !std::isfinite(r.height()))
        return true;
    const QRectF onDevice = painter.combinedTransform().mapRect(r.adjusted(-2, -2, 2, 2));
    return onDevice.intersects(QRectF(0, 0, device->width(), device->height()));
}

double PenReach(const QPainter& painter, const QPen& pen)
{
    // Qt strokes such pens as antialiased lines of one pixel (its cosmetic stroker), whatever their
    // joins: the ink lies within a pixel of the outline.
    const double width = pen.widthF();
    if (!pen.isCosmetic() && width > 0 && width <= 1 && painter.transform().type() <= QTransform::TxTranslate)
        return 1.5;
    return StrokeReach(pen) + 1.0;
}

double FramePenWidth(const GFView& view, const GF_ParametryGraficzneGrupy& style)
{
    return view.OrigToDraw(GF_WachlarzDraw::CmToPt(style.FrameBorderOutShow ? 0.06 : 0.04));
}

int PhotoFrameCode(const GF_DaneItem& item)
{
    return item.TypeItem == GF_TypObraz ? item.Style.Frame : item.Style.FramePerson;
}

// ===== outline builders with the view's signature =====

void BuildFrameOutlineB(double mm, const GF_ParametryGraficzneGrupy&, int kind, double x, double y, double w,
    double h, SVGSegentList& out, bool outer, int& scallopCountX, int& scallopCountY)
{
    GFScallopCounts counts { scallopCountX, scallopCountY };
    out = PhotoFrameOutline(kind, x, y, w, h, mm, counts, outer);
    scallopCountX = counts.X;
    scallopCountY = counts.Y;
}

void BuildFrameOutlineA(double mm, const GF_ParametryGraficzneGrupy& style, int kind, double x, double y,
    double w, double h, SVGSegentList& out, bool)
{
    out = TextFrameOutline(kind, x, y, w, h, mm, style.FrameLineCurve, style.FrameLineDown);
}

int AlphaFromTransparency(const GF_ParametryGraficzneGrupy& style)
{
    return VisibilityAlpha(style.SignatureFrameTransparancy);
}

void DrawCaptionBoxShape(int kind, QPainter& painter, double x, double y, double w, double h, double r,
    int fillColour, int borderColour, int alpha)
{
    const QPainterPath path = CaptionBoxPath(kind, x, y, w, h, r);
    if (path.isEmpty())
        return;
    painter.save();
    painter.fillPath(path, GdiplusColor(fillColour, alpha));
    painter.strokePath(path, PainterRules::MakePen(Opaque(borderColour), 1));
    painter.restore();
}

// ===== frames =====

void GFView::BuildFramePath(const GF_ParametryGraficzneGrupy& style, bool isText, QPainterPath& path,
    double x, double y, double w, double h, int kind, bool outer)
{
    const double mm = FrameMillimetre(Zoom);
    SVGSegentList points;
    if (isText)
        BuildFrameOutlineA(mm, style, kind, x, y, w, h, points, outer);
    else
        BuildFrameOutlineB(mm, style, kind, x, y, w, h, points, outer, ScallopCountX, ScallopCountY);
    const QPainterPath outline = OutlinePath(points);
    if (!outline.isEmpty())
        path.addPath(outline);
}

void GFView::FillFrameArea(QPainter& painter, double x, double y, double w, double h,
    const QPainterPath* path, int fillKind, int colour1, int colour2, int alpha)
{
    QPainterPath area;
    if (path)
        area = *path;
    else
        area.addRect(QRectF(x, y, w, h));
    if (fillKind == 1) {
        painter.fillPath(area, GdiplusColor(colour1, alpha));
        return;
    }
    if (fillKind < 2 || fillKind > 5)
        return;
    const QLineF line = FrameGradientLine(fillKind, QRectF(x, y, w, h));
    if (line.length() <= 0 || !std::isfinite(line.length())) {
        painter.fillPath(area, GdiplusColor(colour1, alpha));
        return;
    }
    QLinearGradient gradient(line.p1(), line.p2());
    gradient.setColorAt(0, GdiplusColor(colour1, alpha));
    gradient.setColorAt(1, GdiplusColor(colour2, alpha));
    painter.fillPath(area, gradient);
}

void GFView::DrawItemFrame(
    QPainter& painter, double x, double y, double w, double h, const GF_DaneItem& item, int kind)
{
    const GF_ParametryGraficzneGrupy& style = item.Style;
    const bool isText = item.TypeItem == GF_TypTekst;
    const int alpha = VisibilityAlpha(style.FrameColorTransparent);
    const double lw = FramePenWidth(*this, style);

    // The strokes and fills below take their pens and brushes as given (the painter's own are not
    // used nor changed); only the line frames of texts set the painter's pen, and put it back.
    if (isText && kind >= 12) {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        const double u = FrameMillimetre(Zoom);
        const GFTextLineFrame frame = TextLineFrame(kind, x, y, w, h, u);
        QRectF lines = frame.Fill;
        for (const QLineF& line : frame.InnerLines + frame.OuterLines)
            lines |= QRectF(line.p1(), line.p2()).normalized();
        const double pen = std::max(frame.PenWidth, 1.0) * 3;
        Reaches(painter, lines.adjusted(-pen, -pen, pen, pen));
        if (style.FrameColorTloType >= 1)
            FillFrameArea(painter, frame.Fill.x(), frame.Fill.y(), frame.Fill.width(), frame.Fill.height(),
                nullptr, style.FrameColorTloType, style.FrameColorBack1, style.FrameColorBack2, alpha);
        painter.setPen(PainterRules::MakePen(Opaque(style.FrameBorderIn), frame.PenWidth));
        for (const QLineF& line : frame.InnerLines)
            painter.drawLine(line);
        painter.setPen(PainterRules::MakePen(Opaque(style.FrameBorderOut), frame.PenWidth));
        for (const QLineF& line : frame.OuterLines)
            painter.drawLine(line);
        painter.restore();
        return;
    }

    // The shape of the frame on a rectangle: rectangle, ellipse or outline.
    const auto shape = [&](const QRectF& r, bool outer) {
        QPainterPath path;
        if (!isText && kind == 0)
            path.addRect(r);
        else if (!isText && kind == 1)
            path.addEllipse(r);
        else
            BuildFramePath(style, isText, path, r.x(), r.y(), r.width(), r.height(), kind, outer);
        return path;
    };
    if ((isText && (kind < 1 || kind > 11)) || (!isText && kind < 0))
        return;

    const QRectF rect(x, y, w, h);
    const QRectF outerRect = rect.adjusted(-lw, -lw, lw, lw);
    const QRectF middleRect = rect.adjusted(-lw / 2, -lw / 2, lw / 2, lw / 2);
    // A rectangle or an ellipse on rectangles of finite, positive sizes is never an empty path, and its
    // control points span exactly its rectangle: the paths are made only when they are drawn.
    const auto normal = [](const QRectF& r) {
        return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
            && std::isfinite(r.height()) && r.width() > 0 && r.height() > 0;
    };
    const bool plain
        = !isText && (kind == 0 || kind == 1) && normal(rect) && normal(outerRect) && normal(middleRect);
    QPainterPath inner;
    QPainterPath outer;
    QPainterPath middle;
    bool made = false;
    const auto make = [&] {
        if (made)
            return;
        made = true;
        inner = shape(rect, false);
        if (style.FrameBorderOutShow && !inner.isEmpty()) {
            outer = shape(outerRect, true);
            middle = shape(middleRect, true);
        }
    };
    if (!plain)
        make();
    const bool outerShown = style.FrameBorderOutShow && (plain || !inner.isEmpty());
    // What the pen's joins can reach, and a pixel of antialiasing.
    const double reach = PenReach(painter, PainterRules::MakePen(Qt::black, lw));
    const QTransform& transform = painter.transform();
    const bool layered = transform.type() <= QTransform::TxTranslate && lw > 1.0;
    // The control points' bounds (QPainterPath::controlPointRect) of the outline on `r`.
    const auto bound = [&](const QPainterPath& path, const QRectF& r) {
        const QRectF points = plain
            ? QRectF(r.x(), r.y(), (r.x() + r.width()) - r.x(), (r.y() + r.height()) - r.y())
            : path.controlPointRect();
        return points.adjusted(-reach, -reach, reach, reach);
    };
    const bool innerShows = Reaches(painter, bound(inner, rect));
    const bool outerShows = outerShown && Reaches(painter, bound(outer, outerRect));
    const bool middleShows = outerShown && Reaches(painter, bound(middle, middleRect));
    // A text frame's inside, filled before its strokes.
    const bool filled = isText && style.FrameColorTloType >= 1 && style.FrameColorTloType <= 5;
    const auto fill = [&](QPainter& p) {
        if (style.FrameColorTloType == 1)
            p.fillPath(inner, GdiplusColor(style.FrameColorBack1, alpha));
        else
            FillFrameArea(p, x - h, y - h, w + 2 * h, h + 2 * h, &inner, style.FrameColorTloType,
                style.FrameColorBack1, style.FrameColorBack2, alpha);
    };
    const auto strokes = [&](bool withInner, bool withOuter, bool withMiddle, const auto& stroke) {
        if (withInner)
            stroke(inner, PainterRules::MakePen(Opaque(style.FrameBorderIn), lw));
        if (withOuter)
            stroke(outer, PainterRules::MakePen(Opaque(style.FrameBorderOut), lw));
        if (withMiddle)
            stroke(middle, PainterRules::MakePen(Opaque(style.FrameColor), lw));
    };
    const auto draw = [&](QPainter& p, bool withInner, bool withOuter, bool withMiddle) {
        make();
        if (withInner && filled)
            fill(p);
        strokes(withInner, withOuter, withMiddle,
            [&](const QPainterPath& path, const QPen& pen) { p.strokePath(path, pen); });
    };

    const QPaintDevice* device = painter.device();
    if (!layered) {
        // A pen of a pixel or less: the strokes are drawn directly.
        if (innerShows || outerShows || middleShows)
            draw(painter, innerShows, outerShows, middleShows);
        return;
    }

    // On an image, a frame whose strokes are filled outlines (wider than a pixel) is drawn through a
    // layer: made once by the paint's first pass and put over every band it crosses, kept for the
    // paints that follow at the zoom (pans, drags), or made here. A layer holds what the strokes reach,
    // as asked above, so that every band and every paint puts the same pixels on a canvas row.
    make();
    GFFrameLayer key;
    key.Rect = rect;
    key.Kind = kind;
    key.IsText = isText;
    key.PenWidth = lw;
    key.Colours = { style.FrameBorderIn, outerShown ? style.FrameBorderOut : -1,
        outerShown ? style.FrameColor : -1, isText ? style.FrameColorTloType : 0,
        isText ? style.FrameColorBack1 : 0, isText ? style.FrameColorBack2 : 0, isText ? alpha : 0 };
    key.Inner = inner;
    QRectF extent = bound(inner, rect);
    if (outerShown)
        extent |= bound(outer, outerRect) | bound(middle, middleRect);
    // A layer of the whole frame, up to this many pixels; a larger one holds the rows painted only.
    constexpr double kWholeLayerPixels = 512.0 * 512.0;
    const auto makeLayer = [&](const QRect& area) {
        GFFrameLayer layer = key;
        layer.Shift = QPointF(transform.dx(), transform.dy());
        const QRectF device = transform.mapRect(extent);
        if (!std::isfinite(device.width()) || !std::isfinite(device.height()) || device.isEmpty())
            return layer;
        QRect pixels(QPoint(int(std::floor(device.left())), int(std::floor(device.top()))),
            QPoint(int(std::ceil(device.right())) - 1, int(std::ceil(device.bottom())) - 1));
        layer.Whole = double(pixels.width()) * double(pixels.height()) <= kWholeLayerPixels;
        if (!layer.Whole)
            pixels &= area;
        if (pixels.isEmpty() || !pixels.intersects(area))
            return layer;
        layer.Origin = pixels.topLeft();
        layer.Pixels = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        if (layer.Pixels.isNull())
            return layer;
        layer.Pixels.fill(Qt::transparent);
        const QPointF shift(transform.dx() - pixels.left(), transform.dy() - pixels.top());
        const bool withInner = !inner.isEmpty();
        if (withInner && filled) {
            QPainter p(&layer.Pixels);
            PainterRules::ApplyRenderHints(p);
            p.setTransform(QTransform::fromTranslate(shift.x(), shift.y()));
            fill(p);
        }
        strokes(withInner, outerShown, outerShown, [&](const QPainterPath& path, const QPen& pen) {
            StrokeOnImage(layer.Pixels, path, pen, shift);
        });
        return layer;
    };
    // A layer drawn at a translation a whole number of pixels away, and where it goes.
    const auto matches = [&](const GFFrameLayer& layer, QPoint& at) {
        const double dx = transform.dx() - layer.Shift.x();
        const double dy = transform.dy() - layer.Shift.y();
        if (!(std::abs(dx - std::round(dx)) < 1e-6 && std::abs(dy - std::round(dy)) < 1e-6))
            return false;
        if (!(layer.Rect == key.Rect && layer.Kind == key.Kind && layer.IsText == key.IsText
                && layer.PenWidth == key.PenWidth && layer.Colours == key.Colours
                && layer.Inner == key.Inner))
            return false;
        at = layer.Origin + QPoint(int(std::round(dx)), int(std::round(dy)));
        return true;
    };
    // The layers kept by the view painted for (read only while the paint's jobs run).
    const GFFrameLayers& kept = (PaintOwner ? PaintOwner : this)->KeptFrames;
    const auto keptLayer = [&](QPoint& at) -> const GFFrameLayer* {
        for (const GFFrameLayer& layer : kept.Layers)
            if (matches(layer, at))
                return &layer;
        return nullptr;
    };
    if (const GFPaintPass& pass = Pass(); pass.FrameLayersOut && pass.FrameLayerArea) {
        // The first pass: nothing is drawn, the layer is found or made for the bands.
        QPoint at;
        if (const GFFrameLayer* found = keptLayer(at))
            pass.FrameLayersOut->push_back(*found);
        else if (GFFrameLayer layer = makeLayer(*pass.FrameLayerArea); !layer.Pixels.isNull())
            pass.FrameLayersOut->push_back(std::move(layer));
        return;
    }
    if (!innerShows && !outerShows && !middleShows)
        return;
    if (!device || device->devType() != QInternal::Image
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        draw(painter, innerShows, outerShows, middleShows);
        return;
    }
    const auto put = [&](const GFFrameLayer& layer, const QPoint& at) {
        painter.save();
        painter.resetTransform();
        painter.drawImage(at, layer.Pixels);
        painter.restore();
    };
    QPoint at;
    if (const std::vector<GFFrameLayer>* made = Pass().FrameLayers)
        for (const GFFrameLayer& layer : *made)
            if (matches(layer, at))
                return put(layer, at);
    if (const GFFrameLayer* found = keptLayer(at))
        return put(*found, at);
    QRect area(QPoint(0, 0), QSize(device->width(), device->height()));
    if (painter.hasClipping())
        area &= transform.mapRect(painter.clipBoundingRect()).toAlignedRect();
    GFFrameLayer layer = makeLayer(area);
    if (layer.Pixels.isNull())
        return;
    put(layer, layer.Origin);
    if (!PaintOwner) // drawn on the view's own thread: kept for the next paints
        KeptFrames.Keep(std::move(layer));
}

// ===== persons and pictures =====

QRectF PersonCaptionBox(GFView& view, const GF_DaneItem& item, const QRectF& photo)
{
    return CaptionBox(view, item, photo, PersonCaption(view, item));
}

void GFView::DrawPersonItem(QPainter& painter, GF_DaneItem& item)
{
    DrawPhotoItem(*this, painter, item, PhotoFrameCode(item));
}

void DrawPhotoItem(GFView& view, QPainter& painter, GF_DaneItem& item, int frameCode)
{
    DrawPhotoOf(view, painter, item, &item, frameCode);
}

void DrawPhotoAsIs(GFView& view, QPainter& painter, const GF_DaneItem& item)
{
    DrawPhotoOf(view, painter, item, nullptr, PhotoFrameCode(item));
}

void DrawPhotoOf(GFView& view, QPainter& painter, const GF_DaneItem& item, GF_DaneItem* left, int frameCode)
{
    const double d1 = view.OrigToDraw(GF_WachlarzDraw::MmToPt(2.2));
    const double d2 = view.OrigToDraw(GF_WachlarzDraw::MmToPt(1));

    double sx = view.OrigToDraw(item.X - view.ScrollX);
    double sy = view.OrigToDraw(item.Y - view.ScrollY);
    double sw = view.OrigToDraw(item.Width);
    double sh = view.OrigToDraw(item.Height);

    const QImage* image = item.Image && !item.Image->isNull() ? item.Image.get() : nullptr;
    // Without its picture (not made yet, or its making cancelled) the item keeps the crop it has, so
    // that a save writes it as it was read. With it, a crop stored for a picture of another size is
    // taken to this picture's pixels first, as the export takes it.
    GF_KadrZdjecia fitted;
    const GF_KadrZdjecia* cropOf = &item.Crop;
    if (image) {
        GF_KadrZdjecia& c = left ? left->Crop : (fitted = item.Crop);
        KadrDoObrazu(c, image->width(), image->height(), item.Width, item.Height);
        DopasujKadr(c, item.Width, item.Height);
        cropOf = &c;
    }
    if (left) {
        view.AdjustPhotoCrop(*left, sx, sy, sw, sh);
        view.ApplyAutoPlacement(*left, sx, sy, view.DrawToOrig(sw), view.DrawToOrig(sh));
    } else {
        // A crop follows a drag of the selected item only, which is not drawn as it is.
        Q_ASSERT(!item.Selected);
        view.AutoPlacedView(item, sx, sy, view.DrawToOrig(sh));
    }

    QRectF R(sx, sy, sw, sh);
    if (item.Align == 1)
        R.translate(-sw / 2, 0);
    else if (item.Align == 2)
        R.translate(-sw, 0);
    const QRectF marker(sx - 5, sy - 5, 10, 10);
    const GF_ParametryGraficzneGrupy& style = item.Style;
    const GF_KadrZdjecia& crop = *cropOf;

    const QRectF P = frameCode == 8 ? R.adjusted(-d2, -d2, d2, d2) : R;
    const bool cropping = image && TrybKadrowania(item) && FinitePositive(crop.PI_Scale)
        && FinitePositive(crop.PI_ScaleInner);
    // The part of the picture the frame shows (empty when none).
    const auto framed = [&] {
        const double k = crop.PI_ScaleInner;
        if (!FinitePositive(k) || crop.SzerokoscKadru() <= 0 || crop.WysokoscKadru() <= 0)
            return QRectF();
        return QRectF(crop.PI_X1 / k, crop.PI_Y1 / k, crop.SzerokoscKadru() / k, crop.WysokoscKadru() / k);
    };
    // A first pass over the items scales ahead the pictures the paint is going to show.
    if (const QRectF* ahead = view.Pass().ScaleAheadArea; ahead && image && P.intersects(*ahead)) {
        if (const QRectF source = framed(); !source.isEmpty())
            view.DrawPicture(painter, P, *image, source);
    }
    // The picture (clipped to P's frame, or whole around it while it is cropped) reaches nowhere else.
    // P is asked about in every case, so that the reach collected holds the whole drawing.
    const bool photoShows = view.Reaches(painter, P);
    // The photo or its placeholder in `photo`, clipped to the frame on `r`.
    const auto drawPhoto = [&](QPainter& p, const QRectF& r, const QRectF& photo) {
        p.save(); // keeps the clip the caller set (a sign's glyph)

        if (cropping) {
            // The whole picture around the frame, placed so that the framed part stays where it is.
            const double S = crop.PI_Scale;
            const double left = photo.x() - (crop.PI_X1 > 0 ? view.OrigToDraw(crop.PI_X1 / S) : 0);
            const double top = photo.y() - (crop.PI_Y1 > 0 ? view.OrigToDraw(crop.PI_Y1 / S) : 0);
            const QRectF whole(left, top, view.OrigToDraw(crop.PI_ImgW / S * crop.PI_ScaleInner),
                view.OrigToDraw(crop.PI_ImgH / S * crop.PI_ScaleInner));
            view.Reaches(p, whole);
            p.drawImage(whole, *image, QRectF(0, 0, crop.PI_ImgW, crop.PI_ImgH));
        }

        QPainterPath clip;
        bool clipped = false;
        if (frameCode == 2) {
            clip.addEllipse(r);
            clipped = true;
        } else if (frameCode >= 3) {
            view.BuildFramePath(
                style, false, clip, r.x(), r.y(), r.width(), r.height(), frameCode - 1, false);
            clipped = true;
        }
        if (clipped)
            p.setClipPath(clip, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);

        if (image) {
            if (const QRectF source = framed(); !source.isEmpty())
                view.DrawPicture(p, photo, *image, source);
        } else {
            p.fillRect(photo, GdiplusColor(PictureTloColor, VisibilityAlpha(PictureTloTransparent)));
        }
        p.restore();
    };

    if (left)
        left->HasCaptionBox = false;
    // A band of a paint draws the caption as the paint's first pass measured it.
    const GFPaintPass& pass = view.Pass();
    const GFItemPrepared* prepared = pass.Prepared && pass.Prepared->HasCaption ? pass.Prepared : nullptr;
    GFItemPrepared* const out = pass.PreparedOut;
    Caption caption;
    if (prepared) {
        caption.Font = &view.TextCache.Font(
            style.SignatureFrameFontName, view.OrigToDraw(style.SignatureFrameFontSize));
        caption.Lines = prepared->CaptionLines;
        caption.Widths = prepared->CaptionWidths;
        caption.Size = prepared->CaptionSize;
    } else {
        caption = PersonCaption(view, item);
        if (out && caption.Font) {
            out->HasCaption = true;
            out->CaptionLines = caption.Lines;
            out->CaptionWidths = caption.Widths;
            out->CaptionSize = caption.Size;
        }
    }
    const QRectF box = CaptionBox(view, item, R, caption);
    const int alpha = AlphaFromTransparency(style);
    bool captionShows = false;
    if (caption.Font) {
        // The caption's drawing stays within its box, the sides of its shape (which bulge by d1) and
        // the reach of its pens, and its letters within their glyphs' boxes; where those are not known,
        // within the line height around the box.
        const double border = (style.SignatureFrameType >= 2 && style.SignatureFrameType <= 4 ? d1 : 0.0)
            + std::max(PenReach(painter, PainterRules::MakePen(Qt::black, 1)),
                item.Selected ? PenReach(painter, SelectionPen()) : 0.0);
        const double overhang = std::max({ 4.0, caption.Font->LineHeight, 2 * d1 });
        const QRectF around = box.adjusted(-overhang, -overhang, overhang, overhang);
        QRectF reach = box.adjusted(-border, -border, border, border);
        if (view.OutOfSight(painter, around | reach)) {
            reach |= around; // not shown: its letters are not shaped for a closer bound
        } else if (prepared && !prepared->CaptionReach.isNull()) {
            reach = prepared->CaptionReach;
        } else {
            double y = box.y() + (box.height() - caption.Size.height()) / 2;
            for (qsizetype i = 0; i < caption.Lines.size(); ++i) {
                const double width = caption.Widths[size_t(i)];
                const QRectF ink = caption.Font->InkBound(
                    QPointF(box.x() + (box.width() - width) / 2, y), caption.Lines[i]);
                if (ink.isNull() && !caption.Lines[i].isEmpty()) {
                    reach |= around;
                    break;
                }
                reach |= ink;
                y += caption.Font->LineHeight;
            }
            if (out && out->HasCaption)
                out->CaptionReach = reach;
        }
        captionShows = view.Reaches(painter, reach);
        if (left) {
            left->HasCaptionBox = true;
            left->CaptionBox = box;
        }
    }
    const auto drawCaption = [&](QPainter& p, const QRectF& at) {
        p.save();
        if (style.SignatureFrameType == 1) {
            p.fillRect(at, GdiplusColor(style.SignatureFrameFill, alpha));
            p.setBrush(Qt::NoBrush);
            p.setPen(PainterRules::MakePen(Opaque(style.SignatureFrameBorder), 1));
            p.drawRect(at);
        } else if (style.SignatureFrameType >= 2 && style.SignatureFrameType <= 4) {
            DrawCaptionBoxShape(style.SignatureFrameType, p, at.x(), at.y(), at.width(), at.height(), d1,
                style.SignatureFrameFill, style.SignatureFrameBorder, alpha);
        }
        DrawCaptionText(p, at, caption, Opaque(style.SignatureFrameFontColor));
        if (item.Selected) {
            p.setBrush(Qt::NoBrush);
            p.setPen(SelectionPen());
            p.drawRect(at);
        }
        p.restore();
    };

    // On a band of a page of many items, an empty photo in a frame of thin lines, and a caption in
    // bars, are put down from stamps of their looks.
    GFStamps* const stamps = !item.Selected && !pass.SignItems ? pass.Stamps : nullptr;
    const double lw = FramePenWidth(view, style);
    bool photoStamped = false;
    if (stamps && !image && frameCode >= 0 && frameCode <= 2 && (frameCode == 0 || lw <= 1.0)) {
        GFStampKey key;
        key.Add(GF_TypOsoba);
        key.Add(frameCode);
        key.AddPixels(R.width());
        key.AddPixels(R.height());
        key.Add(PictureTloShow);
        key.Add(PictureTloShow ? PictureTloColor : 0);
        key.Add(PictureTloShow ? PictureTloTransparent : 0);
        QRectF extent(0, 0, R.width(), R.height());
        if (frameCode != 0) {
            key.AddPixels(lw);
            key.Add(style.FrameBorderOutShow);
            key.Add(style.FrameBorderIn);
            key.Add(style.FrameBorderOut);
            key.Add(style.FrameColor);
            extent.adjust(-lw - 3, -lw - 3, lw + 3, lw + 3);
        }
        // Nothing to put down where the photo and its frame miss the painted rows.
        photoStamped = !view.Reaches(painter, extent.translated(R.topLeft()))
            || stamps->Put(painter, std::move(key), R.topLeft(), extent, [&](QPainter& p, const QPointF& at) {
                   const QRectF r(at, R.size());
                   if (PictureTloShow)
                       drawPhoto(p, r, r);
                   if (frameCode != 0)
                       view.DrawItemFrame(p, r.x(), r.y(), r.width(), r.height(), item, frameCode - 1);
               });
    }

    if (!photoStamped) {
        if ((image || PictureTloShow) && (cropping || photoShows))
            drawPhoto(painter, R, P);

        if (item.Selected) {
            painter.save();
            painter.setBrush(Qt::NoBrush);
            painter.setPen(SelectionPen());
            painter.drawRect(R.adjusted(2, 2, -2, -2));
            if (image) {
                painter.setPen(MarkerPen());
                painter.drawRect(marker);
            }
            painter.restore();
        }

        if (frameCode != 0)
            view.DrawItemFrame(painter, R.x(), R.y(), R.width(), R.height(), item, frameCode - 1);
    }

    if (!captionShows)
        return;
    if (stamps && caption.Font->Greeked) {
        GFStampKey key;
        key.Add(-GF_TypOsoba); // a caption
        key.AddPixels(box.width());
        key.AddPixels(box.height());
        key.AddPixels(d1);
        key.Add(style.SignatureFrameType);
        key.Add(style.SignatureFrameFill);
        key.Add(style.SignatureFrameBorder);
        key.Add(alpha);
        key.Add(style.SignatureFrameFontColor);
        key.AddPixels(caption.Font->Ascent);
        key.AddPixels(caption.Font->XHeight);
        key.AddPixels(caption.Font->LineHeight);
        key.AddPixels(caption.Size.height());
        key.Add(double(caption.Lines.size()));
        for (const double width : caption.Widths)
            key.AddPixels(width);
        const QRectF extent = QRectF(QPointF(0, 0), box.size()).adjusted(-d1 - 3, -d1 - 3, d1 + 3, d1 + 3);
        if (stamps->Put(painter, std::move(key), box.topLeft(), extent,
                [&](QPainter& p, const QPointF& at) { drawCaption(p, QRectF(at, box.size())); }))
            return;
    }
    drawCaption(painter, box);
}
