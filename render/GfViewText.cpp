// Text, line and sign items on the page view.

#include "render/GfViewItems.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/GfRamki.h"
#include "render/GfStrzalki.h"
#include "render/Gfwachlarzdraw.h"
#include "render/Rotate.h"
#include "render/TekstNaStronie.h"
#include "render/TextHTML.h"

#include <QLinearGradient>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

bool Dragging(const GFView& view, const GF_DaneItem& item, int mode)
{
    return item.Selected && view.ButtonDown && view.DragMode == mode;
}

// A yellow square of the given side centred on a point.
void DrawMarker(QPainter& painter, double x, double y, double side)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(MarkerPen());
    painter.drawRect(QRectF(x - side / 2, y - side / 2, side, side));
    painter.restore();
}

double Truncated(double v)
{
    return std::isfinite(v) ? std::trunc(v) : 0.0;
}

} // namespace

// ===== arrow geometry with the view's signature =====

GFArrowGeometry ComputeArrowGeometry(
    bool shortHeads, float w, float x1, float y1, float x2, float y2, const GF_ParametryLinii& lineStyle)
{
    return ArrowOutline(shortHeads, w, x1, y1, x2, y2, lineStyle);
}

void ComputeArrowPoints(GFView& view, bool shortHeads, float w, float x1, float y1, float x2, float y2,
    const GF_ParametryLinii& lineStyle)
{
    const GFArrowGeometry g = ArrowOutline(shortHeads, w, x1, y1, x2, y2, lineStyle);
    view.ArrowPoints = g.Points;
    view.ArrowStartInset = g.StartInset;
    view.ArrowEndInset = g.EndInset;
}

// ===== texts =====

bool GFView::OutOfSightText(QPainter& painter, const GF_DaneItem& item, const TextHTML& text,
    GFCachedFont* const faces[4], double sx, double sy, double fs, const QSizeF* estimate, QSizeF* estimated)
{
    // Only a text that keeps its place and a usable size, and shows no marks.
    if (!Pass().PageView || item.Selected || item.CenterH != 0 || item.CenterV != 0
        || !(item.Width > 0 && std::isfinite(item.Width)) || !(item.Height > 0 && std::isfinite(item.Height)))
        return false;
    // The block from its characters' advances, or the size the text has when that is larger.
    double width = 0;
    double height = 0;
    if (estimate) {
        width = estimate->width();
        height = estimate->height();
    } else {
        for (const TextLine& line : text.Lines) {
            double lineWidth = 0;
            double lineHeight = line.Fragments.isEmpty() ? faces[0]->LineHeight : 0.0;
            for (const TextFragment& f : line.Fragments) {
                const QSizeF size
                    = faces[(f.Bold ? 1 : 0) + (f.Italic ? 2 : 0)]->Estimate(TextCache.Unescaped(f.Text));
                lineWidth += size.width();
                lineHeight = std::max(lineHeight, size.height());
            }
            width = std::max(width, lineWidth);
            height += lineHeight;
        }
        if (estimated)
            *estimated = QSizeF(width, height);
    }
    width = std::max(width, OrigToDraw(item.Width));
    height = std::max(height, OrigToDraw(item.Height));
    if (!std::isfinite(width) || !std::isfinite(height))
        return false;
    QRectF block(sx, sy, width, height);
    if (item.Align == 1)
        block.translate(-width / 2, 0);
    else if (item.Align == 2)
        block.translate(-width, 0);
    // Wide enough for what shaping can add to the estimate, the glyphs' overhang and the frames (their
    // banners reach a text height around the block, their lines 8 mm beside it).
    const double mm = FrameMillimetre(Zoom);
    const double dx = 0.25 * width + 2 * fs + 10 * mm;
    const double dy = height + 2 * fs + 4 * mm;
    const QRectF bound = block.adjusted(-dx, -dy, dx, dy);
    if (!OutOfSight(painter, bound))
        return false;
    Reaches(painter, bound);
    return true;
}

void GFView::DrawTextItem(QPainter& painter, GF_DaneItem& item, bool draw)
{
    DrawTextOf(painter, item, &item, draw);
}

void GFView::DrawTextAsIs(QPainter& painter, const GF_DaneItem& item)
{
    DrawTextOf(painter, item, nullptr, true);
}

void GFView::DrawTextOf(QPainter& painter, const GF_DaneItem& item, GF_DaneItem* left, bool draw)
{
    double fs = OrigToDraw(item.TextSize);
    if (left)
        left->DragTextSize = item.TextSize;
    if (Dragging(*this, item, GFDragResize)) {
        fs = std::max(10.0, fs + OrigToDraw(DragDeltaY * 0.5));
        if (left)
            left->DragTextSize = int(Truncated(DrawToOrig(fs)));
    }

    double sx = OrigToDraw(item.X - ScrollX);
    double sy = OrigToDraw(item.Y - ScrollY);

    // The four faces of the text and each run measured in its face; line sums truncated as they grow.
    GFCachedFont* faces[4] = { &TextCache.Font(item.TextFont, fs, false, false),
        &TextCache.Font(item.TextFont, fs, true, false), &TextCache.Font(item.TextFont, fs, false, true),
        &TextCache.Font(item.TextFont, fs, true, true) };
    const auto face = [&](const TextFragment& f) -> GFCachedFont& {
        return *faces[(f.Bold ? 1 : 0) + (f.Italic ? 2 : 0)];
    };
    // A band of a paint draws the text as the paint's first pass measured it.
    const GFItemPrepared* prepared = Pass().Prepared && Pass().Prepared->HasText ? Pass().Prepared : nullptr;
    GFItemPrepared* const out = Pass().PreparedOut;
    // Measured here unless prepared (read from there, not copied: the bands share it).
    TextHTML measured;
    if (!prepared)
        measured = TextCache.Markup(item.TextD);
    const TextHTML& text = prepared ? prepared->Text : measured;
    if (!prepared) {
        PrzytnijDoStrony(measured, PageWidth, PageHeight, DrawToOrig(fs));
        QSizeF estimate(-1, -1);
        if (OutOfSightText(painter, item, text, faces, sx, sy, fs, nullptr, out ? &estimate : nullptr))
            return;
        if (out && estimate.width() >= 0) {
            out->HasEstimate = true;
            out->Estimate = estimate;
        }
    } else if (OutOfSightText(painter, item, text, faces, sx, sy, fs,
                   prepared->HasEstimate ? &prepared->Estimate : nullptr)) {
        return;
    }
    std::vector<QString> shownRuns;
    if (!prepared) {
        for (TextLine& line : measured.Lines) {
            line.Width = 0;
            line.Height = 0;
            for (TextFragment& f : line.Fragments) {
                shownRuns.push_back(TextCache.Unescaped(f.Text));
                const QSizeF size = face(f).Measure(shownRuns.back());
                f.Width = std::isfinite(size.width()) ? size.width() : 0;
                f.Height = std::isfinite(size.height()) ? size.height() : 0;
                line.Width = Truncated(line.Width + f.Width);
                line.Height = std::max(line.Height, Truncated(f.Height));
            }
            if (line.Fragments.isEmpty())
                line.Height = Truncated(faces[0]->Measure(QString()).height());
        }
        if (out) {
            out->HasText = true;
            out->Text = text;
            out->Shown = std::move(shownRuns);
            out->LineInk.assign(size_t(text.Lines.size()), QRectF());
        }
    }
    const std::vector<QString>& shownOf = prepared ? prepared->Shown : out ? out->Shown : shownRuns;
    const double textWidth = TextWidth(text);
    const double textHeight = TextHeight(text);
    const double width = DrawToOrig(textWidth);
    const double height = DrawToOrig(textHeight);
    if (left) {
        left->Width = width;
        left->Height = height;
    }

    if (Dragging(*this, item, GFDragMove)) {
        sx += OrigToDraw(DragDeltaX);
        sy += OrigToDraw(DragDeltaY);
    }
    if (left)
        ApplyAutoPlacement(*left, sx, sy, width, height);
    else
        AutoPlacedView(item, sx, sy, height);

    if (item.Selected)
        DrawMarker(painter, sx, sy, OrigToDraw(20));

    QRectF block(sx, sy, OrigToDraw(width), OrigToDraw(height));
    if (item.Align == 1)
        block.translate(-block.width() / 2, 0);
    else if (item.Align == 2)
        block.translate(-block.width(), 0);
    if (!draw)
        return;

    const QColor colour = GdiplusColor(item.TextColor, 255);
    const QColor shadow = GdiplusColor(item.TextShadowColor, 255);
    // Glyphs stay within their boxes (GFCachedFont::InkBound), or where those are not known, within a
    // line's box, its shadow and one font size around them.
    const double overhang = std::max(4.0, fs) + 2;
    // The lines of the text in `at`.
    const auto drawLines = [&](QPainter& p, const QRectF& at) {
        double y = at.y();
        // The runs set the font and pen they are drawn with; the painter's own are put back after them.
        const QFont painterFont = p.font();
        const QPen painterPen = p.pen();
        const GFCachedFont* font = nullptr;
        size_t nextRun = 0; // the first run of the line in shownOf
        for (qsizetype lineIndex = 0; lineIndex < text.Lines.size(); ++lineIndex) {
            const TextLine& line = std::as_const(text.Lines)[lineIndex];
            const size_t firstRun = nextRun;
            nextRun += size_t(line.Fragments.size());
            double x = at.x();
            if (item.TextAlign == 1)
                x += (textWidth - line.Width) / 2;
            else if (item.TextAlign == 2)
                x += textWidth - line.Width;
            const QRectF around
                = QRectF(x, y, line.Width, line.Height).adjusted(-overhang, -overhang, overhang, overhang);
            // A line out of sight is not shaped for a closer bound.
            const bool seen = !OutOfSight(p, around);
            QRectF ink = seen ? QRectF() : around;
            const QRectF* inkFound = seen && prepared && !prepared->LineInk[size_t(lineIndex)].isNull()
                    && at.topLeft() == block.topLeft()
                ? &prepared->LineInk[size_t(lineIndex)]
                : nullptr;
            if (inkFound) {
                ink = *inkFound;
            } else {
                double runX = x;
                for (qsizetype i = 0; seen && i < line.Fragments.size(); ++i) {
                    const TextFragment& f = line.Fragments[i];
                    const QRectF run = face(f).InkBound(QPointF(runX, y), shownOf[firstRun + size_t(i)]);
                    if (run.isNull()) {
                        ink = around;
                        break;
                    }
                    ink |= item.TextShadow ? run | run.translated(2, 2) : run;
                    runX += f.Width;
                }
                if (seen && out && out->HasText)
                    out->LineInk[size_t(lineIndex)] = ink;
            }
            if (line.Fragments.isEmpty() || !Reaches(p, ink)) {
                y += line.Height;
                continue;
            }
            for (qsizetype i = 0; i < line.Fragments.size(); ++i) {
                const TextFragment& f = line.Fragments[i];
                const QString& shown = shownOf[firstRun + size_t(i)];
                if (font != &face(f)) {
                    font = &face(f);
                    p.setFont(font->Font);
                }
                if (item.TextShadow) {
                    p.setPen(shadow);
                    font->DrawTopAsSet(p, QPointF(x + 2, y + 2), shown);
                }
                p.setPen(colour);
                font->DrawTopAsSet(p, QPointF(x, y), shown);
                x += f.Width;
            }
            y += line.Height;
        }
        if (font) {
            p.setFont(painterFont);
            p.setPen(painterPen);
        }
    };

    // On a band of a page of many items, an unframed text in bars is put down from a stamp of its look.
    if (GFStamps* stamps = Pass().Stamps; stamps && !item.Selected && item.Style.FrameText <= 0
        && faces[0]->Greeked && faces[1]->Greeked && faces[2]->Greeked && faces[3]->Greeked) {
        // Bars lie within their lines' boxes; a shadow two pixels to the right and below.
        const QRectF extent(-2, -2, block.width() + 6, block.height() + 6);
        if (!Reaches(painter, extent.translated(block.topLeft())))
            return;
        GFStampKey key;
        key.Add(GF_TypTekst);
        key.AddPixels(block.width());
        key.AddPixels(block.height());
        key.AddPixels(textWidth);
        key.Add(item.TextAlign);
        key.Add(item.TextColor);
        key.Add(item.TextShadow ? item.TextShadowColor : -1);
        for (const GFCachedFont* f : faces) {
            key.AddPixels(f->Ascent);
            key.AddPixels(f->XHeight);
        }
        for (const TextLine& line : std::as_const(text.Lines)) {
            key.AddPixels(line.Width);
            key.AddPixels(line.Height);
            key.Add(double(line.Fragments.size()));
            for (const TextFragment& f : line.Fragments) {
                key.AddPixels(f.Width);
                key.Add((f.Bold ? 1 : 0) + (f.Italic ? 2 : 0));
            }
        }
        if (key.Values.size() <= 256
            && stamps->Put(painter, std::move(key), block.topLeft(), extent,
                [&](QPainter& p, const QPointF& at) { drawLines(p, QRectF(at, block.size())); }))
            return;
    }

    if (item.Style.FrameText > 0)
        DrawItemFrame(
            painter, block.x(), block.y(), block.width(), block.height(), item, item.Style.FrameText);
    if (item.Selected) {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(SelectionPen());
        painter.drawRect(block);
        painter.restore();
    }
    drawLines(painter, block);
}

// ===== lines =====

void GFView::DrawLineItem(QPainter& painter, const GF_DaneItem& item, bool moveWholeLine)
{
    const float w = float(OrigToDraw(GF_WachlarzDraw::MmToPt(item.LineParams.LineWidth)));
    double x1 = OrigToDraw(item.X - ScrollX), y1 = OrigToDraw(item.Y - ScrollY);
    double x2 = OrigToDraw(item.XTO - ScrollX), y2 = OrigToDraw(item.YTO - ScrollY);
    if (Dragging(*this, item, GFDragMove)) {
        const double dx = OrigToDraw(DragDeltaX), dy = OrigToDraw(DragDeltaY);
        if (item.HitPart == 1 || item.HitPart == 3 || moveWholeLine) {
            x1 += dx;
            y1 += dy;
        }
        if (item.HitPart == 2 || item.HitPart == 3 || moveWholeLine) {
            x2 += dx;
            y2 += dy;
        }
    }
    if (item.Selected) {
        DrawMarker(painter, x1, y1, OrigToDraw(20));
        DrawMarker(painter, x2, y2, OrigToDraw(20));
    }
    DrawLineShape(painter, w, float(x1), float(y1), float(x2), float(y2), item.LineParams, !item.Selected);
}

void GFView::DrawLineShape(QPainter& painter, float w, float x1, float y1, float x2, float y2,
    const GF_ParametryLinii& lineStyle, bool stampable)
{
    ComputeArrowPoints(*this, false, w, x1, y1, x2, y2, lineStyle);
    const int alpha = VisibilityAlpha(lineStyle.LineTransparancy);
    const QColor colour = GdiplusColor(lineStyle.LineColor, alpha);
    const QPolygonF outline(QList<QPointF>(ArrowPoints.begin(), ArrowPoints.end()));
    const auto dash = lineStyle.LineStyle == 1 ? PainterRules::DashStyle::Dash
        : lineStyle.LineStyle == 2             ? PainterRules::DashStyle::Dot
                                               : PainterRules::DashStyle::Solid;
    // The outline, heads and shaft all lie among the arrow points and the two ends; around them reach
    // the block arrow's outline pen, with its joins, and the shaft's pen, one segment without joins
    // (its caps only), and a pixel of antialiasing.
    QPen shaftPen = PainterRules::MakePen(colour, w, dash);
    shaftPen.setJoinStyle(Qt::BevelJoin);
    const double reach = lineStyle.LineBrushStyle == 1 ? PenReach(painter, PainterRules::MakePen(colour, 1))
                                                       : std::max(PenReach(painter, shaftPen), 1.0);
    if (!Reaches(painter,
            (outline.boundingRect() | QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized())
                .adjusted(-reach, -reach, reach, reach)))
        return;

    // The line from (ax, ay) to (bx, by), its outline in ArrowPoints.
    const auto draw = [&](QPainter& p, float ax, float ay, float bx, float by) {
        p.save();
        if (lineStyle.LineBrushStyle == 1) {
            const QRect area = ArrowGradientRect(w, ax, ay, bx, by);
            int from = lineStyle.LineBrushFrom, to = lineStyle.LineBrushTo;
            if (by < ay)
                std::swap(from, to);
            QLinearGradient gradient(
                area.left(), area.top(), area.left(), area.top() + std::max(1, area.height()));
            gradient.setColorAt(0, GdiplusColor(from, alpha));
            gradient.setColorAt(1, GdiplusColor(to, alpha));
            p.setBrush(gradient);
            p.setPen(PainterRules::MakePen(colour, 1));
            QPolygonF points;
            for (const QPointF& point : ArrowPoints)
                points << point;
            p.drawPolygon(points);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            const auto& P = ArrowPoints;
            if (lineStyle.LineBegin)
                p.drawPolygon(QPolygonF({ P[9], P[0], P[1] }));
            if (lineStyle.LineEnd)
                p.drawPolygon(QPolygonF({ P[4], P[5], P[6] }));
            p.setPen(PainterRules::MakePen(colour, w, dash));
            p.setBrush(Qt::NoBrush);
            p.drawLine(LineShaft(
                GFArrowGeometry { ArrowPoints, ArrowStartInset, ArrowEndInset }, ax, ay, bx, by, lineStyle));
        }
        p.restore();
    };

    // On a band of a page of many items, a line of a look that recurs is put down from a stamp.
    if (GFStamps* stamps = Pass().Stamps; stamps && stampable) {
        // The line's run and rise to a 1024th of a pixel: the stamp is drawn from its key alone.
        const auto pixels = [](float v) { return float(std::round(double(v) * 1024.0) / 1024.0); };
        const float dx = pixels(x2 - x1);
        const float dy = pixels(y2 - y1);
        GFStampKey key;
        key.Add(GF_TypLinia);
        key.AddPixels(w);
        key.Add(dx);
        key.Add(dy);
        key.Add(lineStyle.LineColor);
        key.Add(lineStyle.LineBrushStyle);
        key.Add(lineStyle.LineBrushFrom);
        key.Add(lineStyle.LineBrushTo);
        key.Add(lineStyle.LineStyle);
        key.Add(lineStyle.LineWidth);
        key.Add(lineStyle.LineTransparancy);
        key.Add(lineStyle.LineBegin);
        key.Add(lineStyle.LineEnd);
        // The outline drawn from the origin bounds the stamp (from the key alone).
        const GFArrowGeometry fromOrigin = ArrowOutline(false, w, 0, 0, dx, dy, lineStyle);
        double left = std::min(0.0, double(dx)), right = std::max(0.0, double(dx));
        double top = std::min(0.0, double(dy)), bottom = std::max(0.0, double(dy));
        for (const QPointF& point : fromOrigin.Points) {
            left = std::min(left, point.x());
            right = std::max(right, point.x());
            top = std::min(top, point.y());
            bottom = std::max(bottom, point.y());
        }
        const QRectF extent
            = QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-reach, -reach, reach, reach);
        const GFArrowGeometry own { ArrowPoints, ArrowStartInset, ArrowEndInset };
        const bool stamped = stamps->Put(
            painter, std::move(key), QPointF(x1, y1), extent, [&](QPainter& p, const QPointF& at) {
                const float ax = float(at.x());
                const float ay = float(at.y());
                const float bx = float(at.x() + double(dx));
                const float by = float(at.y() + double(dy));
                ComputeArrowPoints(*this, false, w, ax, ay, bx, by, lineStyle);
                draw(p, ax, ay, bx, by);
            });
        ArrowPoints = own.Points;
        ArrowStartInset = own.StartInset;
        ArrowEndInset = own.EndInset;
        if (stamped)
            return;
    }
    draw(painter, x1, y1, x2, y2);
}

// ===== signs =====

void GFView::DrawSignItem(QPainter& painter, GF_DaneItem& item)
{
    const QPen red = SelectionPen();
    const QPen green
        = PainterRules::MakePen(PainterRules::ArgbColor(255, 0, 128, 0), 2, PainterRules::DashStyle::Dash);

    double px = item.X, py = item.Y;
    if (Dragging(*this, item, GFDragMove)) {
        px += DragDeltaX;
        py += DragDeltaY;
    }
    double kx = item.CharScalaX, ky = item.CharScalaY;
    if (Dragging(*this, item, GFDragResize)) {
        const QPointF k = SignDragScales(item.GlyphShape, kx, ky, DragDeltaX, DragDeltaY);
        kx = k.x();
        ky = k.y();
        item.DragCharScalaX = kx;
        item.DragCharScalaY = ky;
    }
    const QPainterPath glyph = SignGlyphPath(item.GlyphShape, kx, ky, px, py, ScrollX, ScrollY, Zoom);

    // The linked persons and pictures, clipped to the glyph; each draws with a box frame in place of a
    // shaped one, without the style being changed.
    std::vector<GF_DaneItem>& list = Pass().SignItems ? *Pass().SignItems : CurrentProject().Dane.Elementy;
    std::vector<size_t> linked;
    if (item.ClipID != -1)
        for (size_t i = 0; i < list.size(); ++i) {
            const GF_DaneItem& other = list[i];
            if (other.ClipItemID == item.ClipID && &other != &item
                && (other.TypeItem == GF_TypOsoba || other.TypeItem == GF_TypObraz))
                linked.push_back(i);
        }
    for (size_t i : linked) {
        GF_DaneItem& other = list[i];
        const int frame = std::min(PhotoFrameCode(other), 1);
        painter.save();
        // Seen whole while it is edited; only what the paint itself draws is clipped then (a pan's
        // strip must not draw it again over the rows that stayed).
        if (!other.Selected)
            painter.setClipPath(glyph, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        DrawPhotoItem(*this, painter, other, frame);
        painter.restore();
    }

    // The edge's pen reaches past the glyph's outline by its joins (cut square at the miter limit).
    const double reach = PenReach(
        painter, PainterRules::MakePen(Qt::black, OrigToDraw(GF_WachlarzDraw::MmToPt(item.Style.FrameSize))));
    const bool glyphShows = Reaches(painter, glyph.controlPointRect().adjusted(-reach, -reach, reach, reach));
    if (glyphShows && item.Style.SignatureFrameType == 1)
        painter.fillPath(glyph,
            GdiplusColor(
                item.Style.SignatureFrameFill, VisibilityAlpha(item.Style.SignatureFrameTransparancy)));
    if (glyphShows && item.Style.FramePerson == 1)
        painter.strokePath(glyph,
            PainterRules::MakePen(GdiplusColor(item.Style.FrameColor, 255),
                OrigToDraw(GF_WachlarzDraw::MmToPt(item.Style.FrameSize))));

    if (item.Selected && item.ClipID > 0) {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(red);
        painter.drawRect(QRectF(OrigToDraw(px - ScrollX), OrigToDraw(py - ScrollY),
            OrigToDraw(item.GlyphShape.MaxX * kx), OrigToDraw(item.GlyphShape.MaxY * ky)));
        painter.setPen(green);
        for (size_t i : linked) {
            const GF_DaneItem& other = list[i];
            painter.drawRect(QRectF(OrigToDraw(other.X - ScrollX), OrigToDraw(other.Y - ScrollY),
                OrigToDraw(other.Width), OrigToDraw(other.Height)));
        }
        painter.restore();
    }
}
