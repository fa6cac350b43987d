// Page view: the page ground on screen — background (one colour, gradient patterns, texture), snow and
// the corner ornaments. The geometry comes from GfTloRysowanie, which the export shares.

#include "render/Gfviewunit.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/GfTloRysowanie.h"
#include "render/PainterRules.h"
#include "render/Rotate.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

// The background and snow of the page (preview false) or of a settings preview (preview true).
// A picture theme covers the whole page, so neither is drawn under it; a theme name the catalog does
// not have draws the background all the same.
void drawGround(GFView& view, QPainter& painter, float x, float y, float w, float h, int type, int pattern,
    int colourFrom, int colourTo, bool preview)
{
    const GF_Tlo& bg = view.CurrentProject().Tlo;
    GFTloSVG* theme = MotywDoRysowania(view.ThemeCatalog, view.CurrentTheme, bg, preview);
    if (preview && !view.CurrentTheme)
        view.CurrentTheme = theme;
    if (theme && !theme->IsVector)
        return;

    if (type == 2) {
        const QString file = PlikTekstury(bg, gPathProgram);
        if (!file.isEmpty())
            view.DrawThemeBitmap(false, file, painter, w, h, -x, -y, false, false, false);
    } else {
        RysujWypelnieniaTla(painter, WypelnieniaTla(type, pattern, colourFrom, colourTo, QRectF(x, y, w, h)));
    }

    if (!view.PrepareSnow(w, h, type, preview))
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    // Particles wholly outside the clip change no pixel.
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect().adjusted(-2, -2, 2, 2) : QRectF();
    // The scatter covers the page: a particle lies at its place on the page and scrolls with it. The
    // rows of the page canvas are painted on several threads: the scatter is only read (never detached).
    for (const GFSnowItem& s : std::as_const(view.SnowItems)) {
        const QRectF dot(x + s.X, y + s.Y, s.Size, s.Size);
        if (!clip.isNull() && !dot.intersects(clip))
            continue;
        painter.setBrush(GdiplusColor(bg.SnowColor, s.Alpha));
        painter.drawEllipse(dot);
    }
    painter.restore();
}

} // namespace

void GFView::DrawBackground(QPainter& painter, float x, float y, float w, float h, int type, int gradientType,
    int colourFrom, int colourTo)
{
    drawGround(*this, painter, x, y, w, h, type, gradientType, colourFrom, colourTo, false);
}

bool GFView::PrepareSnow(float w, float h, int type, bool preview)
{
    const GF_Tlo& bg = CurrentProject().Tlo;
    const GFTloSVG* theme = MotywDoRysowania(ThemeCatalog, CurrentTheme, bg, preview);
    if (bg.Snow == 0 || type == -1 || (theme && !theme->IsVector))
        return false;
    const int count = LiczbaPlatkowSniegu(bg.Snow, w, h);
    if (SnowItems.size() == count)
        return true;
    SnowItems.clear();
    // A new scatter for every new count; the same one is reused while the count stays.
    for (const GFSnowItem& s : LosujSnieg(count, w, h, QRandomGenerator::global()->generate()))
        AddSnowItem(s.Alpha, s.X, s.Y, s.Size);
    return true;
}

void GFView::AddSnowItem(int alpha, double x, double y, double size)
{
    GFSnowItem item;
    item.Alpha = alpha;
    item.X = x;
    item.Y = y;
    item.Size = size;
    SnowItems.append(item);
}

void GFView::DrawBackgroundPreview(QPainter& painter, int x, int y, int w, int h, int type, int gradientType,
    int colourFrom, int colourTo, bool outlineOnly)
{
    if (outlineOnly) {
        FillGradientRect(painter, x, y, w, h, gradientType, colourFrom, colourTo, true);
        return;
    }
    drawGround(*this, painter, x, y, w, h, type, gradientType, colourFrom, colourTo, true);
}

void GFView::DrawCorners(QPainter& painter)
{
    const GF_Narozniki& corners = CurrentProject().Narozniki;
    RysujNarozniki(painter, corners, UkladNaroznikow(corners, PageWidth, PageHeight, ScrollX, ScrollY, Zoom));
}

void FillGradientRect(
    QPainter& painter, int x, int y, int w, int h, int kind, int colourA, int colourB, bool outlineOnly)
{
    if (outlineOnly && kind != GFGradientRadialny) {
        painter.save();
        painter.setPen(PainterRules::MakePen(GdiplusColor(colourA, 255), 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(x, y, w, h));
        painter.restore();
        return;
    }
    RysujWypelnieniaTla(painter, { OpiszGradient(x, y, w, h, kind, colourA, colourB) });
}
