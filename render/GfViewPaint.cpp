// Page view: the paint pipeline into the off-screen images, the dialogs' render mode, the theme lookup.

#include "render/Gfviewunit.h"

#include "model/Gfprojektunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PainterRules.h"

namespace {

const QColor kWhite(255, 255, 255);
const QColor kFrame(192, 192, 192);
const QColor kShadow(224, 224, 224);

} // namespace

GFTloSVG* GFView::ResolveTheme(bool preview)
{
    const GF_Tlo& bg = CurrentProject().Tlo;
    if (preview) {
        // Previews (and the chooser, which sets CurrentTheme per tile) keep what is set.
        if (!CurrentTheme) {
            const QString name = GF_WachlarzDraw::GetThemeName(bg, true);
            if (!name.isEmpty())
                CurrentTheme = ThemeCatalog.FindTheme(name);
        }
        return CurrentTheme;
    }
    // The page shows the applied theme; a theme left over from a preview is looked up again.
    if (CurrentTheme && CurrentTheme->Name == bg.Theme)
        return CurrentTheme;
    CurrentTheme = bg.Theme.isEmpty() ? nullptr : ThemeCatalog.FindTheme(bg.Theme);
    return CurrentTheme;
}

void GFView::PaintPage(QPainter& painter)
{
    GF_WachlarzProjekt& project = CurrentProject();
    const GF_Tlo& bg = project.Tlo;
    DrawBackground(painter, float(-ScrollX * Zoom), float(-ScrollY * Zoom), float(PageWidth * Zoom),
        float(PageHeight * Zoom), bg.Type, bg.GradientType, bg.ColorFrom, bg.ColorTo);
    DrawTheme(false, painter, PageWidth, PageHeight, ScrollX, ScrollY, true, true, false);
    DrawCorners(painter);

    GF_Dane& list = project.Dane;
    const int n = list.LiczbaZaznaczonych();
    for (size_t i = 0; i < list.Elementy.size(); ++i) {
        GF_DaneItem& item = list.Elementy[i];
        if (item.ClipItemID != -1 || item.TypeItem == GF_TypPusty || !IsKindVisible(project, item.TypeItem))
            continue;
        ClampItemToPage(item);
        switch (item.TypeItem) {
        case GF_TypTekst:
            DrawTextItem(painter, item, true);
            break;
        case GF_TypZnak:
            DrawSignItem(painter, item);
            break;
        case GF_TypLinia:
            DrawLineItem(painter, item, n > 1);
            break;
        case GF_TypOsoba:
        case GF_TypObraz:
            DrawPersonItem(painter, item);
            break;
        default:
            break;
        }
    }
}

void GFView::PaintView()
{
    if (!TargetCanvas || TargetCanvas->isNull())
        return;
    ClampScroll();
    if (BackBuffer.isNull() || PageBitmap.isNull())
        CreateBuffers(false);
    if (BackBuffer.isNull() || PageBitmap.isNull())
        return;

    BackBuffer.fill(kWhite);
    PageBitmap.fill(kWhite);
    {
        QPainter painter(&PageBitmap);
        PainterRules::ApplyRenderHints(painter);
        PaintPage(painter);
    }

    const int pw = PageBitmap.width();
    const int ph = PageBitmap.height();
    const int left = int(PageOffsetX);
    const int top = int(PageOffsetY);
    {
        QPainter back(&BackBuffer);
        // The bitmaps are opaque: plain copies, no blending.
        back.setCompositionMode(QPainter::CompositionMode_Source);
        back.drawImage(left, top, PageBitmap);
        // The silver frame, 2 pixels, just inside the page bitmap's edges.
        back.fillRect(left, top, pw, 2, kFrame);
        back.fillRect(left, top + ph - 2, pw, 2, kFrame);
        back.fillRect(left, top, 2, ph, kFrame);
        back.fillRect(left + pw - 2, top, 2, ph, kFrame);
    }

    const int margin = int(Margin);
    {
        QPainter canvas(TargetCanvas);
        canvas.setCompositionMode(QPainter::CompositionMode_Source);
        canvas.drawImage(margin, margin, BackBuffer);
        // Clear the band under the page, where a larger page may have left its shadow.
        const int bandTop = int(ph + Margin + PageOffsetY);
        const int bandRight = int(BackBuffer.width() + Margin);
        const int bandBottom = int(BackBuffer.height() + Margin + PageOffsetY + 1 + Margin);
        canvas.fillRect(QRect(QPoint(0, bandTop), QPoint(bandRight - 1, bandBottom - 1)), kWhite);
        // The shadow line 2 pixels under the page, from 2 pixels left of it.
        const int y = int(ph + Margin + PageOffsetY + 2);
        const int x1 = int(Margin + PageOffsetX - 2);
        const int x2 = int(pw + Margin + PageOffsetX);
        canvas.fillRect(x1, y - 1, x2 - x1, 2, kShadow);
    }
    if (CanvasPainted)
        CanvasPainted();
}

void GFView::SetRenderMode(bool on, double width, double height)
{
    if (on) {
        SavedRenderState = { true, Zoom, ScrollX, ScrollY, PageWidth, PageHeight };
        Zoom = 1.0;
        ScrollX = 0;
        ScrollY = 0;
        PageWidth = width;
        PageHeight = height;
        return;
    }
    if (!SavedRenderState.Active)
        return;
    Zoom = SavedRenderState.Zoom;
    ScrollX = SavedRenderState.ScrollX;
    ScrollY = SavedRenderState.ScrollY;
    PageWidth = SavedRenderState.PageWidth;
    PageHeight = SavedRenderState.PageHeight;
    SavedRenderState.Active = false;
}
