// Page view: the paint pipeline into the off-screen images, the dialogs' render mode, the theme lookup.

#include "render/Gfviewunit.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/GfTloRysowanie.h"
#include "render/GfViewItems.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PaintJobs.h"
#include "render/PainterRules.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Items one job passes over, where a pass over every item of a page is shared among the paint threads.
constexpr size_t kItemsPerRange = 4096;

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
    const auto background = [&](QPainter& p) {
        DrawBackground(p, float(-ScrollX * Zoom), float(-ScrollY * Zoom), float(PageWidth * Zoom),
            float(PageHeight * Zoom), bg.Type, bg.GradientType, bg.ColorFrom, bg.ColorTo);
    };
    // On the page canvas, white where the page does not reach, then the background, painted on the
    // paint threads through images of canvas rows on a fixed grid, as the theme is. A texture is put
    // from its layer (averaged on the paint threads) between the white and the snow.
    const QRect rows = CanvasClip(painter);
    const auto white = [](QPainter& p) {
        p.save();
        p.resetTransform();
        p.fillRect(p.clipBoundingRect(), kWhite);
        p.restore();
    };
    constexpr int kGroundRows = 64;
    if (rows.isEmpty() || painter.transform().type() > QTransform::TxTranslate) {
        if (painter.device() == &PageCanvas.Image)
            white(painter);
        background(painter);
        DrawTheme(false, painter, PageWidth, PageHeight, ScrollX, ScrollY, true, true, false);
        DrawCorners(painter);
        return;
    }
    // The snow's scatter is made first: the rows only read it.
    PrepareSnow(float(PageWidth * Zoom), float(PageHeight * Zoom), bg.Type, false);
    const bool texture = bg.Type == 2;
    // The ground is painted when the theme asks for it (GFGroundUnder): where a theme's layer is going
    // to cover the canvas opaquely, the ground would not be seen and is left out.
    GFGroundUnder ground;
    ground.Draw = [&](const QRegion& hidden) {
        if (texture) {
            PaintCanvasRows(PageCanvas.Image, rows, kGroundRows, painter.transform(),
                [&](QPainter& p, const QRect&) { white(p); });
            DrawTexture(painter, float(-ScrollX * Zoom), float(-ScrollY * Zoom), float(PageWidth * Zoom),
                float(PageHeight * Zoom));
        }
        PaintCanvasRows(
            PageCanvas.Image, rows, kGroundRows, painter.transform(), [&](QPainter& p, const QRect& part) {
                // The part's pixels that stay in view, in the band's own pixels (the bands lie on the
                // grid of kGroundRows canvas rows), when the layer hides some of them.
                QRegion shown;
                bool whole = true;
                if (!texture && !hidden.isEmpty()) {
                    const QRegion left = QRegion(part) - hidden;
                    if (left.isEmpty())
                        return;
                    if (left != QRegion(part)) {
                        whole = false;
                        shown = left.translated(0, -(part.top() / kGroundRows) * kGroundRows);
                        const QTransform transform = p.transform();
                        p.resetTransform();
                        p.setClipRegion(shown, Qt::IntersectClip);
                        p.setTransform(transform);
                    }
                }
                if (!texture)
                    white(p);
                DrawPreparedBackground(p, float(-ScrollX * Zoom), float(-ScrollY * Zoom),
                    float(PageWidth * Zoom), float(PageHeight * Zoom), bg.Type, bg.GradientType, bg.ColorFrom,
                    bg.ColorTo, whole ? nullptr : &shown);
            });
    };
    {
        PassScope pass(*this);
        pass->GroundUnder = &ground;
        DrawTheme(false, painter, PageWidth, PageHeight, ScrollX, ScrollY, true, true, false);
    }
    ground.Paint(QRegion()); // no theme over it
    DrawCorners(painter);
}

QRect GFView::CanvasClip(const QPainter& painter) const
{
    const QImage& canvas = PageCanvas.Image;
    if (painter.device() != &canvas || !painter.hasClipping())
        return QRect();
    const QRectF clip = painter.transform().mapRect(painter.clipBoundingRect());
    return QRect(QPoint(qRound(clip.left()), qRound(clip.top())),
               QPoint(qRound(clip.right()) - 1, qRound(clip.bottom()) - 1))
        & canvas.rect();
}

bool GFView::Reaches(const QPainter& painter, const QRectF& bound)
{
    if (QRectF* reach = Pass().PaintReach)
        *reach |= bound.normalized();
    if (!MayShow(painter, bound))
        return false;
    // Only the clipped part is painted (the strips of a pan, a sign's glyph).
    if (painter.hasClipping()) {
        const QRectF r = bound.normalized();
        if (std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
            && std::isfinite(r.height()))
            return r.adjusted(-2, -2, 2, 2).intersects(painter.clipBoundingRect());
    }
    return true;
}

bool GFView::OutOfSight(const QPainter& painter, const QRectF& bound) const
{
    const GFPaintPass& pass = Pass();
    const QRectF r = bound.normalized();
    if (!pass.PageView || !std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width())
        || !std::isfinite(r.height()))
        return false;
    if (pass.ScaleAheadArea)
        return !r.intersects(*pass.ScaleAheadArea);
    if (!MayShow(painter, r))
        return true;
    return painter.hasClipping() && !r.intersects(painter.clipBoundingRect());
}

void GFView::PaintItems(QPainter& painter)
{
    GF_WachlarzProjekt& project = CurrentProject();
    GF_Dane& list = project.Dane;
    // Tiles only on the view's own page canvas, when the whole window is painted.
    const bool tiles = Pass().ItemTilesOn && painter.device() == &PageCanvas.Image;
    if (tiles) {
        const GFItemTileView view { Zoom, PaintWindow.left() + PageCanvas.FractionX,
            PaintWindow.top() + PageCanvas.FractionY, PageWidth, PageHeight, PaintWindow.width(),
            PaintWindow.height(), project.ShowCaptions,
            { project.Line1Type, project.Line2Type, project.Line3Type }, FormatPrefiksDataUrGlobal,
            FormatPrefiksDataZgGlobal, PictureTloShow, PictureTloColor, PictureTloTransparent,
            qGuiApp ? QGuiApplication::palette().cacheKey() : 0, PageCanvas.OriginX, PageCanvas.OriginY };
        if (ItemTiles.Tiles.size() > list.Elementy.size() + 64) {
            ItemTiles.Clear();
            ItemTiles.View = view;
        } else if (!(view == ItemTiles.View)) {
            ItemTiles.Forget();
            ItemTiles.View = view;
        }
        if (ItemTiles.Tiles.size() < list.Elementy.size())
            ItemTiles.Tiles.resize(list.Elementy.size());
    }
    KeptFrames.For(Zoom, painter.transform());
    // One pass over the items, shared among the paint threads: the items to draw, each kept on the page
    // first; the selected items counted; the clips of the signs (for ItemBandsFit); the rows the items
    // shown lie over (for the bands of a page of many items).
    const bool stripSkipping = Pass().StripSkipping;
    const QRectF strip = !stripSkipping ? QRectF()
        : Pass().StripArea              ? *Pass().StripArea
                                        : painter.clipBoundingRect();
    struct Part {
        std::vector<size_t> Drawn;
        int Selected = 0;
        std::vector<int> Clips;
        double Top = std::numeric_limits<double>::infinity();
        double Bottom = -std::numeric_limits<double>::infinity();
    };
    std::vector<Part> parts((list.Elementy.size() + kItemsPerRange - 1) / kItemsPerRange);
    RunRangeJobs(list.Elementy.size(), kItemsPerRange, [&](size_t first, size_t end) {
        Part& part = parts[first / kItemsPerRange];
        for (size_t i = first; i < end; ++i) {
            GF_DaneItem& item = list.Elementy[i];
            if (item.Selected && item.TypeItem != GF_TypPusty)
                ++part.Selected;
            if (item.TypeItem == GF_TypZnak && item.ClipItemID == -1 && item.ClipID != -1)
                part.Clips.push_back(item.ClipID);
            if (item.ClipItemID != -1 || item.TypeItem == GF_TypPusty
                || !IsKindVisible(project, item.TypeItem))
                continue;
            ClampItemToPage(item);
            const double bottom
                = item.TypeItem == GF_TypLinia ? std::max(item.Y, item.YTO) : item.Y + item.Height;
            part.Top = std::min({ part.Top, item.Y, item.TypeItem == GF_TypLinia ? item.YTO : item.Y });
            part.Bottom = std::max(part.Bottom, bottom);
            // The strips of a pan skip the items whose drawing, as the last whole paint measured it,
            // lies wholly outside them (the items have not changed since).
            if (stripSkipping && i < ItemTiles.Tiles.size() && ItemTiles.Tiles[i].HasReach
                && !ItemTiles.Tiles[i].Reach.intersects(strip))
                continue;
            part.Drawn.push_back(i);
        }
    });
    int n = 0; // the items selected
    std::vector<size_t> drawn;
    std::vector<int> signClips;
    double itemsTop = std::numeric_limits<double>::infinity();
    double itemsBottom = -std::numeric_limits<double>::infinity();
    for (const Part& part : parts) {
        n += part.Selected;
        itemsTop = std::min(itemsTop, part.Top);
        itemsBottom = std::max(itemsBottom, part.Bottom);
        drawn.insert(drawn.end(), part.Drawn.begin(), part.Drawn.end());
        signClips.insert(signClips.end(), part.Clips.begin(), part.Clips.end());
    }
    TellProgress(0.0);
    if (!drawn.empty() && ItemBandsFit(painter, std::move(signClips))) {
        PaintItemBands(painter, drawn, n > 1, tiles, itemsTop, itemsBottom);
        return;
    }
    for (size_t k = 0; k < drawn.size(); ++k) {
        if (k % 256 == 0)
            TellProgress(double(k) / double(drawn.size()));
        const size_t i = drawn[k];
        GF_DaneItem& item = list.Elementy[i];
        if (tiles && !item.Selected
            && (item.TypeItem == GF_TypTekst || item.TypeItem == GF_TypLinia || item.TypeItem == GF_TypOsoba
                || item.TypeItem == GF_TypObraz || (item.TypeItem == GF_TypZnak && SignTileFits(item)))) {
            DrawItemTile(painter, ItemTiles.Tiles[i], item, n > 1);
            continue;
        }
        if (tiles)
            ItemTiles.Tiles[i].HasReach = false; // drawn without its tile: its reach is not known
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
    // Text too small on the page view to be read is shown as bars (never on previews or measures).
    const double greekBefore = TextCache.GreekBelow;
    TextCache.GreekBelow = GreekBelow;
    const auto greekAfter = qScopeGuard([&] { TextCache.GreekBelow = greekBefore; });
    PassScope page(*this);
    page->PageView = true;
    // White around the page; the page bitmap covers the rest.
    const bool around = PageOffsetX >= 1 || PageOffsetY >= 1 || PageBitmap.width() < BackBuffer.width()
        || PageBitmap.height() < BackBuffer.height();
    GFGroundKey key = CurrentGroundKey(*this);
    const GFGroundKey frameKey = key; // without the theme's contents
    GF_Tlo& bg = CurrentProject().Tlo;

    // The renderers draw in page pixels (scroll 0) on the page canvas; the page bitmap is the window
    // of the canvas that the scroll shows.
    ScrollOrigin origin(*this);
    const QSize size = PageBitmap.size();
    if (!PreparePageCanvas(origin, size)) {
        // No memory for the canvas: the page bitmap stops showing the one that was let go.
        origin.Restore();
        PageBitmap = QImage(size, QImage::Format_ARGB32_Premultiplied);
        return;
    }
    const QRect window = PaintWindow;
    // A frame of a pan only paints the rows and columns that came into view.
    const bool scrolled = ScrollPan(frameKey, origin);
    if (!scrolled) {
        // The ground is painted again only when something it is painted from has changed; otherwise
        // the window starts from the kept copy and the state the painting leaves is put back.
        if (SameGround(GroundCache, key)) {
            PutWindow(GroundCache.Image);
            bg.LeafRandomIndex = GroundCache.LeafRandomIndex;
            ThemeScaleX = GroundCache.ThemeScaleX;
            ThemeScaleY = GroundCache.ThemeScaleY;
            ThemeOffsetX = GroundCache.ThemeOffsetX;
            ThemeOffsetY = GroundCache.ThemeOffsetY;
        } else {
            // The kept copy's memory is reused for the new one when the window has the same size.
            QImage reuse = std::move(GroundCache.Image);
            GroundCache.Clear();
            {
                QPainter painter(&PageCanvas.Image);
                PagePainter(painter, origin, window); // the clip lets the ground skip what lies outside
                PaintGround(painter);
            }
            if (key.ThemeEntry)
                key.Theme = *key.ThemeEntry;
            key.Snow = SnowItems; // a new scatter is part of what was painted
            GroundCache.Key = std::move(key);
            if (reuse.size() != window.size() || reuse.format() != PageCanvas.Image.format())
                reuse = QImage(window.size(), PageCanvas.Image.format());
            // The first paint after a zoom step keeps no copy: the next paint is most often another
            // zoom step, and the paint after the first at a zoom makes the copy.
            const bool keep = !PageCanvas.Rezoomed;
            if (keep && !reuse.isNull())
                CopyPixels(reuse, QPoint(0, 0), PageCanvas.Image, window);
            GroundCache.Image = std::move(reuse);
            GroundCache.LeafRandomIndex = bg.LeafRandomIndex;
            GroundCache.ThemeScaleX = ThemeScaleX;
            GroundCache.ThemeScaleY = ThemeScaleY;
            GroundCache.ThemeOffsetX = ThemeOffsetX;
            GroundCache.ThemeOffsetY = ThemeOffsetY;
            GroundCache.Valid = keep && !GroundCache.Image.isNull(); // else painted again
        }
        TellProgress(0.0);
        QPainter painter(&PageCanvas.Image);
        PagePainter(painter, origin, window);
        BeginItemPaint();
        PassScope pass(*this);
        pass->ItemTilesOn = true;
        PaintItems(painter);
    }
    origin.Restore();
    EndItemPaint(origin);
    KeepPanFrame(frameKey, origin, scrolled);
    PageBitmap = QImage(PageCanvas.Image.bits() + qsizetype(window.top()) * PageCanvas.Image.bytesPerLine()
            + qsizetype(window.left()) * 4,
        size.width(), size.height(), PageCanvas.Image.bytesPerLine(), PageCanvas.Image.format());

    const int pw = PageBitmap.width();
    const int ph = PageBitmap.height();
    const int left = int(PageOffsetX);
    const int top = int(PageOffsetY);
    const int margin = int(Margin);
    {
        // The viewport (the back buffer's place on the surface) is composed on the surface directly:
        // white around the page, the page bitmap and its frame, all clipped to the viewport.
        QPainter canvas(TargetCanvas);
        // The bitmaps are opaque: plain copies, no blending.
        canvas.setCompositionMode(QPainter::CompositionMode_Source);
        // The shadow of an earlier page can reach into the margins, which nothing else paints.
        if (!ShadowShown.isEmpty())
            canvas.fillRect(ShadowShown, kWhite);
        const QRect viewport(margin, margin, BackBuffer.width(), BackBuffer.height());
        canvas.setClipRect(viewport);
        if (around)
            canvas.fillRect(viewport, kWhite);
        const int x = margin + left;
        const int y0 = margin + top;
        const QRect shown = QRect(x, y0, pw, ph) & viewport & TargetCanvas->rect();
        if (TargetCanvas->format() == PageBitmap.format())
            CopyPixels(*TargetCanvas, shown.topLeft(), PageBitmap, shown.translated(-x, -y0));
        else
            canvas.drawImage(x, y0, PageBitmap);
        // The silver frame, 2 pixels, just inside the page bitmap's edges.
        canvas.fillRect(x, y0, pw, 2, kFrame);
        canvas.fillRect(x, y0 + ph - 2, pw, 2, kFrame);
        canvas.fillRect(x, y0, 2, ph, kFrame);
        canvas.fillRect(x + pw - 2, y0, 2, ph, kFrame);
        canvas.setClipping(false);
        // Clear the band under the page, where a larger page may have left its shadow.
        const int bandTop = int(ph + Margin + PageOffsetY);
        const int bandRight = int(BackBuffer.width() + Margin);
        const int bandBottom = int(BackBuffer.height() + Margin + PageOffsetY + 1 + Margin);
        canvas.fillRect(QRect(QPoint(0, bandTop), QPoint(bandRight - 1, bandBottom - 1)), kWhite);
        // The shadow line 2 pixels under the page, from 2 pixels left of it.
        const int y = int(ph + Margin + PageOffsetY + 2);
        const int x1 = int(Margin + PageOffsetX - 2);
        const int x2 = int(pw + Margin + PageOffsetX);
        ShadowShown = QRect(x1, y - 1, x2 - x1, 2);
        canvas.fillRect(ShadowShown, kShadow);
    }
    // What the paint of the items left is let go while the frame is shown.
    ReleaseItemLeftovers();
    if (CanvasPainted)
        CanvasPainted();
}

qint64 GFView::KeptBytes() const
{
    qint64 bytes = PageCanvas.Image.sizeInBytes() + PageCanvas.Spare.sizeInBytes() + BackBuffer.sizeInBytes()
        + GroundCache.Image.sizeInBytes() + ItemTiles.Bytes + ScaledPictures.Bytes
        + ThemeLayer.Image.sizeInBytes() + ThemeImage.sizeInBytes() + ThemeImageHandle.sizeInBytes()
        + PreviewImage.sizeInBytes() + PreviewImageHandle.sizeInBytes() + PictureLayer.Image.sizeInBytes()
        + ThemeLayer.Levels.Bytes() + PictureLayer.Levels.Bytes() + KeptFrames.Bytes;
    if (PageBitmap.constBits() && PageBitmap.constBits() != PageCanvas.Image.constBits()
        && !(PageBitmap.constBits() > PageCanvas.Image.constBits()
            && PageBitmap.constBits() < PageCanvas.Image.constBits() + PageCanvas.Image.sizeInBytes()))
        bytes += PageBitmap.sizeInBytes(); // an image of its own, not the window of the canvas
    return bytes;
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

// ===== the page canvas and pans =====

namespace {

// What the items' drawing reads from the project and the program besides the items themselves.
std::array<qint64, 11> ItemsLook(const GF_WachlarzProjekt& project)
{
    return { project.ShowCaptions, project.Line1Type, project.Line2Type, project.Line3Type,
        project.ShowPersons, project.ShowPictures, project.ShowTexts, project.ShowLines, PictureTloShow,
        qint64(PictureTloColor) * 1000 + PictureTloTransparent,
        qGuiApp ? QGuiApplication::palette().cacheKey() : 0 };
}

} // namespace

bool GFView::PreparePageCanvas(const ScrollOrigin& origin, const QSize& size)
{
    // The window's corner in page pixels, and the fraction of a pixel the page is shifted by.
    const double ix = std::floor(origin.OffsetX);
    const double iy = std::floor(origin.OffsetY);
    if (!(ix >= 0 && iy >= 0 && ix < 1e6 && iy < 1e6) || size.isEmpty())
        return false;
    const int left = int(ix);
    const int top = int(iy);
    constexpr int grid = GFPageCanvas::kCanvasGrid;
    constexpr int margin = GFPageCanvas::kMarginRows;
    GFPageCanvas& canvas = PageCanvas;
    // At another zoom nothing the canvas holds is kept (the window shown is painted whole), and the
    // canvas is placed as for a first paint.
    const bool rezoomed = canvas.Zoom != Zoom;
    canvas.Rezoomed = rezoomed && canvas.Zoom > 0; // a zoom step, not the first paint
    if (rezoomed) {
        canvas.Zoom = Zoom;
        PanFrame.Valid = false;
    }
    const int height = (size.height() + 2 * margin + grid - 1) / grid * grid + grid;
    const bool fits = !rezoomed && !canvas.Image.isNull() && canvas.Image.width() == size.width()
        && canvas.Image.height() == height && canvas.OriginX == left && top >= canvas.OriginY
        && top + size.height() <= canvas.OriginY + height;
    if (!fits) {
        // The rows stay where they are while the window stays within them.
        const bool rowsFit = top >= canvas.OriginY && top + size.height() <= canvas.OriginY + height;
        const int originY = !rezoomed && rowsFit ? canvas.OriginY : std::max(0, (top - margin) / grid * grid);
        if (canvas.Image.isNull() || canvas.Image.width() != size.width()
            || canvas.Image.height() != height) {
            canvas.Image = QImage();
            canvas.Spare = QImage();
            canvas.Image = QImage(size.width(), height, QImage::Format_ARGB32_Premultiplied);
            PanFrame.Valid = false;
            if (canvas.Image.isNull())
                return false;
        } else if (PanFrame.Valid) {
            // The pixels of the last frame move with the origin (sideways with the window, up and down
            // by whole tiles of the grid), so that a pan goes on painting only what comes into view.
            const QPoint shift(left - canvas.OriginX, originY - canvas.OriginY);
            const QRect kept = PanFrame.Window.translated(-shift) & canvas.Image.rect();
            if (kept.isEmpty()) {
                PanFrame.Valid = false;
            } else {
                MoveKept(kept, shift);
                PanFrame.Window = kept;
            }
        }
        canvas.OriginX = left;
        canvas.OriginY = originY;
    }
    PaintWindow = QRect(left - canvas.OriginX, top - canvas.OriginY, size.width(), size.height());
    canvas.FractionX = origin.OffsetX - ix;
    canvas.FractionY = origin.OffsetY - iy;
    return true;
}

void GFView::MoveKept(const QRect& kept, const QPoint& shift)
{
    // Copied on the paint threads into the spare image, which then becomes the canvas: a move in place
    // has to run row after row on one thread.
    GFPageCanvas& canvas = PageCanvas;
    if (canvas.SpareReady()) {
        CopyPixels(canvas.Spare, kept.topLeft(), canvas.Image, kept.translated(shift));
        std::swap(canvas.Image, canvas.Spare);
        return;
    }
    uchar* const bits = canvas.Image.bits();
    const qsizetype line = canvas.Image.bytesPerLine();
    const size_t bytes = size_t(kept.width()) * 4;
    const auto move = [&](int y) {
        std::memmove(bits + y * line + qsizetype(kept.left()) * 4,
            bits + (y + shift.y()) * line + qsizetype(kept.left() + shift.x()) * 4, bytes);
    };
    if (shift.y() >= 0)
        for (int y = kept.top(); y <= kept.bottom(); ++y)
            move(y);
    else
        for (int y = kept.bottom(); y >= kept.top(); --y)
            move(y);
}

void GFView::PutWindow(const QImage& pixels)
{
    QImage& image = PageCanvas.Image;
    const QRect& window = PaintWindow;
    if (pixels.size() != window.size() || pixels.format() != image.format())
        return;
    CopyPixels(image, window.topLeft(), pixels, pixels.rect());
}

bool GFView::ScrollPan(const GFGroundKey& key, const ScrollOrigin& origin)
{
    GFPanFrame& last = PanFrame;
    const bool panning = ButtonDown && DragMode == GFDragPan;
    if (!panning || !last.Valid || last.Zoom != Zoom) {
        last.Valid = false;
        return false;
    }
    // Everything but the scroll is as it was at the last frame, and the page moved by whole pixels,
    // so the canvas holds the last frame's pixels where they belong.
    GFGroundKey moved = key;
    moved.ScrollX = last.Ground.ScrollX;
    moved.ScrollY = last.Ground.ScrollY;
    moved.Snow = SnowItems;
    GFGroundKey kept = last.Ground;
    kept.Snow = SnowItems;
    if (!(moved == kept) || last.Look != ItemsLook(CurrentProject())
        || !(last.Items == CurrentProject().Dane.Elementy) || last.FractionX != PageCanvas.FractionX
        || last.FractionY != PageCanvas.FractionY) {
        last.Valid = false;
        return false;
    }
    // The parts of the window that were not in the last one, each painted once: a band of rows, and a
    // band of columns beside the rows that stayed.
    const QRect now = PaintWindow;
    const QRect stay = now & last.Window;
    QRect rows, cols;
    if (stay.isEmpty()) {
        rows = now;
    } else {
        if (now.top() < stay.top())
            rows = QRect(now.left(), now.top(), now.width(), stay.top() - now.top());
        else if (now.bottom() > stay.bottom())
            rows = QRect(now.left(), stay.bottom() + 1, now.width(), now.bottom() - stay.bottom());
        if (now.left() < stay.left())
            cols = QRect(now.left(), stay.top(), stay.left() - now.left(), stay.height());
        else if (now.right() > stay.right())
            cols = QRect(stay.right() + 1, stay.top(), now.right() - stay.right(), stay.height());
    }
    // The caption boxes back in page pixels: the items drawn again write theirs, the others keep theirs.
    for (GF_DaneItem& item : CurrentProject().Dane.Elementy)
        if (item.HasCaptionBox)
            item.CaptionBox.translate(last.OffsetX, last.OffsetY);
    // Item reaches known from the last whole paint at this zoom, when the pan started from it.
    PassScope pass(*this);
    pass->StripSkipping = ItemTiles.View.Zoom == Zoom;
    // The columns that came into view are painted through whole rows of the window, on the spare
    // image, and copied from there: Qt steps gradients along a row from the left edge of what it
    // paints, so columns painted alone would not match a whole repaint to the last bit. Only the
    // items that reach those columns are drawn.
    if (!cols.isEmpty()) {
        GFPageCanvas& canvas = PageCanvas;
        if (!canvas.SpareReady()) {
            last.Valid = false;
            return false;
        }
        std::swap(canvas.Image, canvas.Spare);
        {
            QPainter painter(&canvas.Image);
            PagePainter(painter, origin, QRect(now.left(), cols.top(), now.width(), cols.height()));
            const QRectF strip = painter.transform().inverted().mapRect(QRectF(cols));
            PassScope columns(*this);
            columns->StripArea = &strip;
            PaintGround(painter);
            PaintItems(painter);
        }
        CopyPixels(canvas.Spare, cols.topLeft(), canvas.Image, cols);
        std::swap(canvas.Image, canvas.Spare);
    }
    if (!rows.isEmpty()) {
        QPainter painter(&PageCanvas.Image);
        PagePainter(painter, origin, rows);
        PaintGround(painter);
        PaintItems(painter);
    }
    return true;
}

void GFView::KeepPanFrame(const GFGroundKey& key, const ScrollOrigin& origin, bool continued)
{
    GFPanFrame& frame = PanFrame;
    frame.Valid = false;
    frame.Continued = continued ? frame.Continued + 1 : 0;
    frame.OffsetX = origin.OffsetX;
    frame.OffsetY = origin.OffsetY;
    // Frames outside drags are kept too: the first frame of a pan continues the one painted before
    // the press. The frames of a move or resize drag are not (no pan can follow them).
    if (ButtonDown && DragMode != GFDragPan) {
        frame.Items.clear();
        return;
    }
    frame.Ground = key;
    frame.Zoom = Zoom;
    frame.Window = PaintWindow;
    frame.FractionX = PageCanvas.FractionX;
    frame.FractionY = PageCanvas.FractionY;
    // Copied on the paint threads, many items to a job: a page may hold a hundred thousand. Only what
    // changed since the last frame is written.
    const std::vector<GF_DaneItem>& items = CurrentProject().Dane.Elementy;
    frame.Items.resize(items.size());
    RunRangeJobs(items.size(), kItemsPerRange, [&](size_t first, size_t end) {
        for (size_t k = first; k < end; ++k)
            PrzepiszElement(frame.Items[k], items[k]);
    });
    frame.Look = ItemsLook(CurrentProject());
    frame.Valid = true;
}

// ===== the page's origin on the page canvas =====

GFView::ScrollOrigin::ScrollOrigin(GFView& view)
    : View(view)
    , ScrollX(view.ScrollX)
    , ScrollY(view.ScrollY)
{
    // The scroll in pixels, to a 1/1024 pixel: a pan by whole pixels moves it by exactly as many.
    const auto quantised = [](double pixels) {
        const double q = std::round(pixels * 1024.0) / 1024.0;
        return std::isfinite(q) && q > 0 ? q : 0.0;
    };
    OffsetX = quantised(view.ScrollX * view.Zoom);
    OffsetY = quantised(view.ScrollY * view.Zoom);
    view.ScrollX = 0;
    view.ScrollY = 0;
}

void GFView::ScrollOrigin::Restore()
{
    View.ScrollX = ScrollX;
    View.ScrollY = ScrollY;
}

GFView::ScrollOrigin::~ScrollOrigin()
{
    Restore();
}

void GFView::PagePainter(QPainter& painter, const ScrollOrigin&, const QRect& clip)
{
    PainterRules::ApplyRenderHints(painter);
    painter.setClipRect(clip);
    // Page pixel p lands on canvas pixel p - origin - fraction (and on page bitmap pixel p - offset).
    painter.translate(-PageCanvas.FractionX - PageCanvas.OriginX, -PageCanvas.FractionY - PageCanvas.OriginY);
}

void GFView::BeginItemPaint()
{
    // Every caption box shown is written again by this paint.
    std::vector<GF_DaneItem>& items = CurrentProject().Dane.Elementy;
    RunRangeJobs(items.size(), kItemsPerRange, [&items](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i)
            items[i].HasCaptionBox = false;
    });
}

void GFView::EndItemPaint(const ScrollOrigin& origin)
{
    // The renderers wrote the caption boxes in page pixels; hit tests read them in view pixels.
    std::vector<GF_DaneItem>& items = CurrentProject().Dane.Elementy;
    RunRangeJobs(items.size(), kItemsPerRange, [&items, &origin](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i)
            if (items[i].HasCaptionBox)
                items[i].CaptionBox.translate(-origin.OffsetX, -origin.OffsetY);
    });
}
