// Page view: the page ground on screen — background (one colour, gradient patterns, texture), snow and
// the corner ornaments. The geometry comes from GfTloRysowanie, which the export shares.

#include "render/Gfviewunit.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/GfTloRysowanie.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PainterRules.h"
#include "render/Rotate.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

// The background fills of a ground (a texture aside).
void drawFills(QPainter& painter, float x, float y, float w, float h, int type, int pattern, int colourFrom,
    int colourTo)
{
    RysujWypelnieniaTla(painter, WypelnieniaTla(type, pattern, colourFrom, colourTo, QRectF(x, y, w, h)));
}

// The snow's particles over a ground whose page corner is at (x, y). The scatter covers the page: a
// particle lies at its place on the page and scrolls with it.
void drawSnow(QPainter& painter, const QList<GFSnowItem>& snow, int colour, float x, float y,
    const QRegion* shown = nullptr)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // Particles wholly outside the clip change no pixel.
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect().adjusted(-2, -2, 2, 2) : QRectF();
    const QTransform& transform = painter.transform();
    for (const GFSnowItem& s : snow) {
        const QRectF dot(x + s.X, y + s.Y, s.Size, s.Size);
        if (!clip.isNull() && !dot.intersects(clip))
            continue;
        if (shown && !shown->intersects(transform.mapRect(dot).toAlignedRect().adjusted(-1, -1, 1, 1)))
            continue;
        painter.setBrush(GdiplusColor(colour, s.Alpha));
        painter.drawEllipse(dot);
    }
    painter.restore();
}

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
        view.DrawTexture(painter, x, y, w, h);
    } else {
        drawFills(painter, x, y, w, h, type, pattern, colourFrom, colourTo);
    }
    if (view.PrepareSnow(w, h, type, preview))
        drawSnow(painter, view.SnowItems, bg.SnowColor, x, y);
}

} // namespace

void GFView::DrawBackground(QPainter& painter, float x, float y, float w, float h, int type, int gradientType,
    int colourFrom, int colourTo)
{
    drawGround(*this, painter, x, y, w, h, type, gradientType, colourFrom, colourTo, false);
}

void GFView::DrawTexture(QPainter& painter, float x, float y, float w, float h)
{
    const QString file = PlikTekstury(CurrentProject().Tlo, gPathProgram);
    if (!file.isEmpty())
        DrawThemeBitmap(false, file, painter, w, h, -x, -y, false, false, false);
}

void GFView::DrawPreparedBackground(QPainter& painter, float x, float y, float w, float h, int type,
    int gradientType, int colourFrom, int colourTo, const QRegion* shown) const
{
    const GF_Tlo& bg = CurrentProject().Tlo;
    const GFTloSVG* theme = bg.Theme.isEmpty() ? nullptr : ThemeCatalog.FindTheme(bg.Theme);
    if (theme && !theme->IsVector)
        return;
    if (type != 2) // a texture is drawn before (DrawTexture)
        drawFills(painter, x, y, w, h, type, gradientType, colourFrom, colourTo);
    if (SnowReady(w, h, type, false))
        drawSnow(painter, SnowItems, bg.SnowColor, x, y, shown);
}

bool GFView::ShowsSnow(int type, bool preview) const
{
    const GF_Tlo& bg = CurrentProject().Tlo;
    if (bg.Snow == 0 || type == -1)
        return false;
    const GFTloSVG* theme
        = preview ? CurrentTheme : (bg.Theme.isEmpty() ? nullptr : ThemeCatalog.FindTheme(bg.Theme));
    if (preview && !theme) {
        const QString name = GF_WachlarzDraw::GetThemeName(bg, true);
        theme = name.isEmpty() ? nullptr : ThemeCatalog.FindTheme(name);
    }
    return !(theme && !theme->IsVector);
}

bool GFView::SnowReady(float w, float h, int type, bool preview) const
{
    return ShowsSnow(type, preview)
        && SnowItems.size() == LiczbaPlatkowSniegu(CurrentProject().Tlo.Snow, w, h);
}

bool GFView::PrepareSnow(float w, float h, int type, bool preview)
{
    if (!ShowsSnow(type, preview))
        return false;
    const int count = LiczbaPlatkowSniegu(CurrentProject().Tlo.Snow, w, h);
    if (SnowItems.size() == count)
        return true;
    SnowItems.clear();
    SnowItems.reserve(count);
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
