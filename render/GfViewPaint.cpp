// Page view: the paint pipeline into the off-screen images, the dialogs' render mode, the theme lookup.

#include "render/Gfviewunit.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/GfTloRysowanie.h"
#include "render/GfViewItems.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PainterRules.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kFrame(192, 192, 192);
const QColor kShadow(224, 224, 224);

// The key of the ground the view would paint now.
GFGroundKey CurrentGroundKey(GFView& view)
{
    GFGroundKey key;
    const GF_WachlarzProjekt& project = view.CurrentProject();
    key.Background = project.Tlo;
    key.Background.LeafRandomIndex = 0; // restarted by every paint of the theme
    key.Corners = project.Narozniki;
    key.ThemeEntry = MotywDoRysowania(view.ThemeCatalog, view.CurrentTheme, project.Tlo, false);
    key.PageWidth = view.PageWidth;
    key.PageHeight = view.PageHeight;
    key.Zoom = view.Zoom;
    key.ScrollX = view.ScrollX;
    key.ScrollY = view.ScrollY;
    key.BitmapWidth = view.PageBitmap.width();
    key.BitmapHeight = view.PageBitmap.height();
    key.ProgramFolder = gPathProgram;
    key.FastThemeBlit = view.FastThemeBlit;
    key.Palette = qGuiApp ? QGuiApplication::palette().cacheKey() : 0;
    key.Snow = view.SnowItems;
    return key;
}

// The key matches the cached ground; the theme's contents are compared only when all else is equal.
bool SameGround(const GFGroundCache& cache, const GFGroundKey& key)
{
    if (!cache.Valid || key.ThemeEntry != cache.Key.ThemeEntry)
        return false;
    const GFGroundKey& k = cache.Key;
    if (!(key.Background == k.Background && key.Corners == k.Corners && key.PageWidth == k.PageWidth
            && key.PageHeight == k.PageHeight && key.Zoom == k.Zoom && key.ScrollX == k.ScrollX
            && key.ScrollY == k.ScrollY && key.BitmapWidth == k.BitmapWidth
            && key.BitmapHeight == k.BitmapHeight && key.ProgramFolder == k.ProgramFolder
            && key.FastThemeBlit == k.FastThemeBlit && key.Palette == k.Palette && key.Snow == k.Snow))
        return false;
    return !key.ThemeEntry || *key.ThemeEntry == k.Theme;
}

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
    PaintGround(painter);
    PaintItems(painter);
}

void GFView::PaintGround(QPainter& painter)
{
    const GF_Tlo& bg = CurrentProject().Tlo;
    DrawBackground(painter, float(-ScrollX * Zoom), float(-ScrollY * Zoom), float(PageWidth * Zoom),
        float(PageHeight * Zoom), bg.Type, bg.GradientType, bg.ColorFrom, bg.ColorTo);
    DrawTheme(false, painter, PageWidth, PageHeight, ScrollX, ScrollY, true, true, false);
    DrawCorners(painter);
}

bool GFView::Reaches(const QPainter& painter, const QRectF& bound)
{
    if (PaintReach)
        *PaintReach |= bound.normalized();
    return MayShow(painter, bound);
}

void GFView::PaintItems(QPainter& painter)
{
    GF_WachlarzProjekt& project = CurrentProject();
    GF_Dane& list = project.Dane;
    const int n = list.LiczbaZaznaczonych();
    // Tiles only on the view's own page bitmap, painted without clip or transform.
    const bool tiles
        = painter.device() == &PageBitmap && !painter.hasClipping() && painter.transform().isIdentity();
    if (tiles) {
        const GFItemTileView view { Zoom, ScrollX, ScrollY, PageWidth, PageHeight, PageBitmap.width(),
            PageBitmap.height(), project.ShowCaptions, PictureTloShow, PictureTloColor, PictureTloTransparent,
            qGuiApp ? QGuiApplication::palette().cacheKey() : 0 };
        if (!(view == ItemTiles.View) || ItemTiles.Tiles.size() > list.Elementy.size() + 64) {
            ItemTiles.Clear();
            ItemTiles.View = view;
        }
        if (ItemTiles.Tiles.size() < list.Elementy.size())
            ItemTiles.Tiles.resize(list.Elementy.size());
    }
    for (size_t i = 0; i < list.Elementy.size(); ++i) {
        GF_DaneItem& item = list.Elementy[i];
        if (item.ClipItemID != -1 || item.TypeItem == GF_TypPusty || !IsKindVisible(project, item.TypeItem))
            continue;
        ClampItemToPage(item);
        if (tiles && !item.Selected
            && (item.TypeItem == GF_TypTekst || item.TypeItem == GF_TypLinia || item.TypeItem == GF_TypOsoba
                || item.TypeItem == GF_TypObraz)) {
            DrawItemTile(painter, ItemTiles.Tiles[i], item, n > 1);
            continue;
        }
        DrawItem(painter, item, n > 1);
    }
}

void GFView::DrawItem(QPainter& painter, GF_DaneItem& item, bool moveWholeLine)
{
    {
        switch (item.TypeItem) {
        case GF_TypTekst:
            DrawTextItem(painter, item, true);
            break;
        case GF_TypZnak:
            DrawSignItem(painter, item);
            break;
        case GF_TypLinia:
            DrawLineItem(painter, item, moveWholeLine);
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

    if (TextCache.Trim()) {
        // Other fonts: the corners and every text are drawn again.
        GroundCache.Clear();
        ItemTiles.Clear();
    }
    BackBuffer.fill(kWhite);
    // The ground is painted again only when something it is painted from has changed; otherwise the
    // page bitmap starts from the kept copy and the state the painting leaves is put back.
    GFGroundKey key = CurrentGroundKey(*this);
    GF_Tlo& bg = CurrentProject().Tlo;
    if (SameGround(GroundCache, key)) {
        PageBitmap = GroundCache.Image;
        bg.LeafRandomIndex = GroundCache.LeafRandomIndex;
        ThemeScaleX = GroundCache.ThemeScaleX;
        ThemeScaleY = GroundCache.ThemeScaleY;
        ThemeOffsetX = GroundCache.ThemeOffsetX;
        ThemeOffsetY = GroundCache.ThemeOffsetY;
    } else {
        GroundCache.Clear();
        PageBitmap.fill(kWhite);
        {
            QPainter painter(&PageBitmap);
            PainterRules::ApplyRenderHints(painter);
            PaintGround(painter);
        }
        if (key.ThemeEntry)
            key.Theme = *key.ThemeEntry;
        key.Snow = SnowItems; // a new scatter is part of what was painted
        GroundCache.Key = std::move(key);
        GroundCache.Image = PageBitmap;
        GroundCache.LeafRandomIndex = bg.LeafRandomIndex;
        GroundCache.ThemeScaleX = ThemeScaleX;
        GroundCache.ThemeScaleY = ThemeScaleY;
        GroundCache.ThemeOffsetX = ThemeOffsetX;
        GroundCache.ThemeOffsetY = ThemeOffsetY;
        GroundCache.Valid = true;
    }
    {
        QPainter painter(&PageBitmap);
        PainterRules::ApplyRenderHints(painter);
        PaintItems(painter);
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
