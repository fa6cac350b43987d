// The exporter's texts and lines: a text item's markup drawn run by run with embedded font subsets
// over an optional frame, and lines and block arrows from the outline the screen uses (GfStrzalki).

#include "render/GfExport.h"
#include "render/GfRamki.h"
#include "render/GfStrzalki.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PainterRules.h"
#include "render/PdfLibrary.h"
#include "render/TekstNaStronie.h"
#include "render/TextHTML.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"

#include <algorithm>
#include <cmath>

namespace {

// True only when every listed value is finite; an empty list also gives true, because std::all_of
// holds over no elements.
bool finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Fills the current path (already built) with one colour or a linear shading over rect, then outlines it.
void fillFrame(
    PdfDocument& doc, const QString& name, const QRectF& rect, int c1, int c2, int fillKind, int option)
{
    // Fill kinds 2 to 5 get a two-colour linear shading along the line FrameGradientLine picks for
    // the rectangle; any other kind fills with c1 alone, and c2 is then ignored.
    if (fillKind >= 2 && fillKind <= 5) {
        const QLineF line = FrameGradientLine(fillKind, rect);
        doc.DefineLinearShading(
            name, line.x1(), line.y1(), KolorPdf(c1), line.x2(), line.y2(), KolorPdf(c2), 0);
        doc.FillWithShading(name);
    } else {
        doc.SetFillColor(KolorPdf(c1));
    }
    doc.DrawPath(option);
}

} // namespace

// Parses the item's markup, crops it to the page, embeds four font subsets and measures the block
// as the screen does. It then places the block by Align, draws the frame under it, and draws every
// run line by line, with an optional shadow first.
void GF_WachlarzDraw::DrawTextItem(GF_DaneItem& item)
{
    PdfDocument* doc = Document();
    // Nothing is drawn without a project, a document, or a finite anchor.
    if (!Project || !doc || !finite({ item.X, item.Y }))
        return;
    const GF_ParametryGraficzneGrupy& style = item.Style;
    // The anchor is truncated to whole points, so the frame and the text start from the same
    // integer coordinates.
    const double x0 = std::trunc(item.X), y0 = std::trunc(item.Y);
    TextHTML text;
    ParseTextHtml(text, item.TextD.trimmed());
    // When the text had to be cut to fit the page, the embedded characters come from what is left
    // rather than from the raw markup. An empty result ends the call before any frame is drawn.
    const bool cut = PrzytnijDoStrony(text, PageWidthPt, PageHeightPt, item.TextSize);
    if (text.Lines.isEmpty())
        return;

    // Every character a run's display text can hold is embedded.
    const QString characters = (cut ? ZnakiTekstu(text) : item.TextD) + QChar(0x00A0) + QStringLiteral(" ABC|-");
    // All four subsets get the same character set, so a run keeps every glyph whatever its weight
    // or slant. Each variant is chosen only by the suffix on the font name.
    const int plain = doc->AddTrueTypeFontSubset(item.TextFont, characters, 0);
    const int bold = doc->AddTrueTypeFontSubset(item.TextFont + QStringLiteral(" [Bold]"), characters, 0);
    const int italic = doc->AddTrueTypeFontSubset(item.TextFont + QStringLiteral(" [Italic]"), characters, 0);
    const int boldItalic
        = doc->AddTrueTypeFontSubset(item.TextFont + QStringLiteral(" [Bold][Italic]"), characters, 0);
    // Bold and italic picks the bold-italic subset, then bold alone, then italic alone, and
    // otherwise the plain one.
    const auto fontOf = [&](const TextFragment& run) {
        return run.Bold && run.Italic ? boldItalic : run.Bold ? bold : run.Italic ? italic : plain;
    };

    // Measured as the screen measures it at a zoom of 1, so the block has the item's size.
    MeasureTextHTML(text, MeasureWithFont(PainterRules::MakeFont(item.TextFont, item.TextSize)));
    const double tw = TextWidth(text), th = TextHeight(text);
    double x = x0;
    // Align 1 centres the block on the anchor and 2 puts its right edge there; any other value
    // keeps the anchor as the left edge. With tw = 120 and x0 = 300, that gives 240, 180 or 300.
    if (item.Align == 1)
        x -= tw / 2;
    else if (item.Align == 2)
        x -= tw;
    // The block is never shifted vertically: the anchor is always its top edge.
    const double y = y0;

    const int kind = style.FrameText;
    if (kind != 0) {
        // Frame margin of 0.1 cm. It is the offset of the outer outlines and also the line width
        // passed to the frame drawing.
        const double m = CmToPt(0.1);
        const bool filled = style.FrameColorTloType > 0;
        // Kinds 12 to 15 are the straight-line frames, whose pen width comes from the same
        // geometry DrawTextBackgroundLines builds. Every other kind draws three shapes in this
        // order: the filled inner shape over the block, the outer border at m outside it, then the
        // FrameColor outline at m/2. Each later outline lies over the earlier fill.
        if (kind >= 12 && kind <= 15) {
            DrawTextBackgroundLines(style, item.ItemID, x, y, tw, th, style.FrameBorderIn,
                style.FrameColorBack1, style.FrameColorBack2, filled, style.FrameColorTloType,
                TextLineFrame(kind, x, y, tw, th, MmToPt(1)).PenWidth, kind, false);
        } else {
            DrawTextBackground(style, item.ItemID, x, y, tw, th, style.FrameBorderIn, style.FrameColorBack1,
                style.FrameColorBack2, filled, style.FrameColorTloType, m, kind, false);
            DrawTextBackground(style, item.ItemID, x - m, y - m, tw + 2 * m, th + 2 * m, style.FrameBorderOut,
                style.FrameColorBack1, style.FrameColorBack2, false, style.FrameColorTloType, m, kind, true);
            DrawTextBackground(style, item.ItemID, x - m / 2, y - m / 2, tw + m, th + m, style.FrameColor,
                style.FrameColorBack1, style.FrameColorBack2, false, style.FrameColorTloType, m, kind, true);
        }
    }

    // Transparency, text options, alignment and size are set here after the frame, so the runs
    // start from opaque text and not from state the frame drawing left.
    doc->SetTransparency(0);
    doc->ResetTextOption(0);
    doc->SetTextAlignment(0);
    doc->SetTextSize(item.TextSize);
    const PdfColor colour = KolorPdf(item.TextColor);
    const PdfColor shadow = KolorPdf(item.TextShadowColor);
    // Boxes twice the text's size, so that a run is never wrapped.
    const double bw = std::max(tw * 2, 1.0), bh = std::max(th * 2, 1.0);
    double cy = y;
    for (const TextLine& line : text.Lines) {
        double cx = x;
        if (item.TextAlign == 1)
            cx += (tw - line.Width) * 0.5;
        else if (item.TextAlign == 2)
            cx += tw - line.Width;
        for (const TextFragment& run : line.Fragments) {
            // The markup escapes are undone only for drawing; the run's width was measured
            // beforehand.
            const QString shown = UnescapeHtml(run.Text);
            const double top = cy + (line.Height - run.Height) * 0.5;
            doc->SelectFont(fontOf(run));
            // The shadow is drawn first, 1 pt right and down, so the coloured text lies over it.
            if (item.TextShadow) {
                doc->SetTextColor(shadow);
                doc->DrawTextBox(cx + 1, top + 1, bw, bh, shown, 1);
            }
            doc->SetTextColor(colour);
            doc->DrawTextBox(cx, top, bw, bh, shown, 1);
            // The pen advances by the measured run width, not by the far wider box the run was
            // drawn in.
            cx += run.Width;
        }
        // Lines stack by their measured heights from the block's top.
        cy += line.Height;
    }
}

// Builds the caption outline with TextFrameShape at a 1 mm unit and hands it to the document as
// the current path; if UstawSciezke refuses the path, nothing is drawn. A filled frame is drawn
// with option 2 under the style's transparency, which is then set back to opaque; an unfilled one
// uses option 0.
void GF_WachlarzDraw::DrawTextBackground(const GF_ParametryGraficzneGrupy& style, int id, double x, double y,
    double w, double h, int lineColour, int colour1, int colour2, bool filled, int fillKind, double lineWidth,
    int kind, bool)
{
    PdfDocument* doc = Document();
    if (!doc)
        return;
    const QPainterPath outline = TextFrameShape(style, kind, x, y, w, h, MmToPt(1));
    if (!UstawSciezke(*doc, outline))
        return;
    doc->SetFillColor(KolorPdf(colour1));
    doc->SetLineColor(KolorPdf(lineColour));
    doc->SetLineWidth(lineWidth);
    if (filled) {
        doc->SetTransparency(ProcentNaPrzezroczystosc(style.FrameColorTransparent));
        // The shading name carries the item id, so each item's gradient is registered under its
        // own name. The gradient spans the box passed in, not the outline's wider bounds.
        fillFrame(
            *doc, QStringLiteral("textback_%1").arg(id), QRectF(x, y, w, h), colour1, colour2, fillKind, 2);
        doc->SetTransparency(0);
    } else {
        doc->DrawPath(0);
    }
}

// Draws a line frame (kinds 12 to 15) from TextLineFrame. The optional fill is a rectangle, shaded
// the same way fillFrame chooses; the inner lines are then stroked in lineColour and the outer
// lines in the style's FrameBorderOut.
void GF_WachlarzDraw::DrawTextBackgroundLines(const GF_ParametryGraficzneGrupy& style, int id, double x,
    double y, double w, double h, int lineColour, int colour1, int colour2, bool filled, int fillKind,
    double lineWidth, int kind, bool)
{
    PdfDocument* doc = Document();
    // Non-finite geometry draws nothing, fill included.
    if (!doc || !finite({ x, y, w, h }))
        return;
    const GFTextLineFrame frame = TextLineFrame(kind, x, y, w, h, MmToPt(1));
    doc->SetLineWidth(lineWidth);
    if (filled) {
        const QRectF& r = frame.Fill;
        doc->SetTransparency(ProcentNaPrzezroczystosc(style.FrameColorTransparent));
        if (fillKind >= 2 && fillKind <= 5) {
            const QLineF line = FrameGradientLine(fillKind, r);
            const QString name = QStringLiteral("textback_%1").arg(id);
            doc->DefineLinearShading(
                name, line.x1(), line.y1(), KolorPdf(colour1), line.x2(), line.y2(), KolorPdf(colour2), 0);
            doc->FillWithShading(name);
        } else {
            doc->SetFillColor(KolorPdf(colour1));
        }
        doc->DrawBox(r.x(), r.y(), r.width(), r.height(), 1);
        // Only the fill is drawn under the frame transparency; the lines that follow are opaque.
        doc->SetTransparency(0);
    }
    doc->SetLineColor(KolorPdf(lineColour));
    for (const QLineF& l : frame.InnerLines)
        doc->DrawLine(l.x1(), l.y1(), l.x2(), l.y2());
    doc->SetLineColor(KolorPdf(style.FrameBorderOut));
    for (const QLineF& l : frame.OuterLines)
        doc->DrawLine(l.x1(), l.y1(), l.x2(), l.y2());
}

// Turns the stored percentage into the layer's transparency and caps it at 80, so a line never
// fades further. For example, 100 gives 0, 30 gives 70, and 0 gives 100, clamped to 80.
int GF_WachlarzDraw::LineTransparency(const GF_ParametryLinii& line)
{
    return std::clamp(100 - line.LineTransparancy, 0, 80);
}

// Draws a line item from the arrow outline the screen uses. Brush style 1 fills the whole outline
// as one block arrow with a 1 pt border. Style 0 strokes the shaft and fills a triangle for each
// enabled head. Any other style draws nothing, but dash and transparency are still reset at the
// end.
void GF_WachlarzDraw::DrawLineItem(const GF_DaneItem& item)
{
    PdfDocument* doc = Document();
    // Non-finite endpoints or a non-finite width end the call before any state is changed.
    if (!doc || !finite({ item.X, item.Y, item.XTO, item.YTO }))
        return;
    const GF_ParametryLinii& ls = item.LineParams;
    const double w = MmToPt(ls.LineWidth);
    if (!std::isfinite(w))
        return;
    const float x1 = float(item.X), y1 = float(item.Y), x2 = float(item.XTO), y2 = float(item.YTO);
    // The screen's outline: heads as long as on the page view.
    const GFArrowGeometry g = ArrowOutline(false, float(w), x1, y1, x2, y2, ls);

    doc->SetLineCap(1);
    doc->SetLineJoin(1);
    doc->SetTransparency(LineTransparency(ls));
    // The block arrow keeps round caps and joins; style 0 sets both back to 0 before stroking.
    if (ls.LineBrushStyle == 1) {
        const QRect r = ArrowGradientRect(float(w), x1, y1, x2, y2);
        int g1 = ls.LineBrushFrom, g2 = ls.LineBrushTo;
        // When the end lies above the start, the colours swap, so the From colour stays at the
        // line's start, because the shading always runs top to bottom.
        if (item.YTO < item.Y)
            std::swap(g1, g2);
        doc->SetLineWidth(1.0);
        doc->SetLineColor(KolorPdf(ls.LineColor));
        // Equal colours need no shading, so none is defined or registered.
        if (ls.LineBrushTo == ls.LineBrushFrom) {
            doc->SetFillColor(KolorPdf(ls.LineBrushFrom));
        } else {
            // Top to bottom over the rectangle, as on screen.
            const QString name = QStringLiteral("line_%1").arg(item.ItemID);
            doc->DefineLinearShading(
                name, r.left(), r.top(), KolorPdf(g1), r.left(), r.top() + r.height(), KolorPdf(g2), 0);
            doc->FillWithShading(name);
        }
        // The block outline is points 0 to 10 joined in order and closed, so ArrowOutline must
        // supply at least 11 points.
        doc->StartPath(g.Points[0].x(), g.Points[0].y());
        for (int i = 1; i <= 10; ++i)
            doc->LineTo(g.Points[size_t(i)].x(), g.Points[size_t(i)].y());
        doc->ClosePath();
        doc->DrawPath(2);
    } else if (ls.LineBrushStyle == 0) {
        doc->SetLineWidth(w);
        doc->SetLineJoin(0);
        doc->SetLineCap(0);
        doc->SetLineColor(KolorPdf(ls.LineColor));
        doc->SetFillColor(KolorPdf(ls.LineColor));
        const auto head = [&](int a, int b, int c) {
            doc->StartPath(g.Points[size_t(a)].x(), g.Points[size_t(a)].y());
            doc->LineTo(g.Points[size_t(b)].x(), g.Points[size_t(b)].y());
            doc->LineTo(g.Points[size_t(c)].x(), g.Points[size_t(c)].y());
            doc->ClosePath();
            doc->DrawPath(1); // filled only: an outline would poke past the tip
        };
        // The start head is the triangle of points 9, 0 and 1, and the end head is the triangle of
        // points 4, 5 and 6.
        if (ls.LineBegin)
            head(9, 0, 1);
        if (ls.LineEnd)
            head(4, 5, 6);
        const QLineF shaft = LineShaft(g, x1, y1, x2, y2, ls);
        // Style 1 dashes at 2w on, 2w off, and style 2 at w on, w off: for w = 2 that is 4/4 or
        // 2/2. Other styles are solid.
        if (ls.LineStyle == 1)
            doc->SetLineDash(2 * w, 2 * w);
        else if (ls.LineStyle == 2)
            doc->SetLineDash(w, w);
        doc->DrawLine(shaft.x1(), shaft.y1(), shaft.x2(), shaft.y2());
    }
    // Undashed and opaque again, so the next item does not inherit this line's dash or
    // transparency.
    doc->SetLineDash(0, 0);
    doc->SetTransparency(0);
}
