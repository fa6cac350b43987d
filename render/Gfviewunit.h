#pragma once
// The page view: page and screen geometry, zoom, scrolling, drags, hit testing, the off-screen bitmaps
// and the paint pipeline, the item pictures, and the renderers of the page ground, the theme and the
// five item kinds.
//
// Coordinate spaces: page space (points, 1/72 inch, from the page's top-left corner); view space
// (pixels from the top-left corner of the page area: view = (page - scroll) × Zoom); surface space
// (pixels of the drawing surface: surface = view + Margin + page offset). Every operation below takes
// view-space points. Real-to-integer conversions truncate toward zero.
//
// The view paints into its own images: the page bitmap (the visible part of the page), the back buffer
// (page bitmap with frame, on white) and the target canvas, an image the main window owns and shows.

#include "model/GfDaneItem.h"
#include "model/Gfsvgshape.h"
#include "render/GfTlaSVG.h"
#include "render/GfViewCache.h"
#include "render/GfViewRecords.h"
#include "render/GfViewStamps.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>

#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class PaintJobBatch;

class GF_WachlarzProjekt;
struct ViewServices;

/// Drag modes of the view (`GFView::DragMode`).
enum GFDragMode : int {
    GFDragNone = 0, ///< no drag
    GFDragMove = 1, ///< move the selected items
    GFDragResize = 2, ///< resize the one selected item
    GFDragPan = 3, ///< pan the page
};

/// The page's ground of one paint, painted once, before anything of the theme is: when the theme is
/// put from its layer, after the layer's rows are ready, leaving out the pixels the layer then covers
/// opaquely; otherwise whole, before the theme's fills.
struct GFGroundUnder {
    std::function<void(const QRegion& hidden)> Draw;
    bool Done = false;
    void Paint(const QRegion& hidden)
    {
        if (Done)
            return;
        Done = true;
        Draw(hidden);
    }
};

/// An item frame's strokes (and a text frame's fill) drawn once for a paint onto a transparent image,
/// which every band the frame crosses puts over its rows instead of stroking the frame again.
struct GFFrameLayer {
    // What was drawn: the frame's key.
    QRectF Rect; ///< the rectangle framed, painter coordinates
    int Kind = 0;
    bool IsText = false;
    double PenWidth = 0.0;
    std::array<int, 7> Colours {}; ///< inner, outer and middle strokes, fill kind, fill colours, alpha
    QPainterPath Inner; ///< the inner outline
    // Where: the painter's translation it was drawn at, and its top-left device pixel there.
    QPointF Shift;
    QPoint Origin;
    QImage Pixels;
    bool Whole = false; ///< it holds the whole frame (not only the rows a paint asked for)
};

/// Frame layers of whole frames kept between paints at one zoom and one fraction of a pixel of the
/// canvas's origin (a pan moves the canvas by whole pixels), within GFViewBudget::FrameLayers.
struct GFFrameLayers {
    double Zoom = 0.0;
    QPointF Fraction;
    std::vector<GFFrameLayer> Layers;
    qint64 Bytes = 0;

    void Clear()
    {
        Layers.clear();
        Bytes = 0;
    }
    /// Forgets the layers unless they were drawn at this zoom and fraction of the painter's translation.
    void For(double zoom, const QTransform& transform)
    {
        const QPointF fraction(
            transform.dx() - std::floor(transform.dx()), transform.dy() - std::floor(transform.dy()));
        if (zoom == Zoom && std::abs(fraction.x() - Fraction.x()) < 1e-9
            && std::abs(fraction.y() - Fraction.y()) < 1e-9)
            return;
        Clear();
        Zoom = zoom;
        Fraction = fraction;
    }
    /// Keeps the whole-frame layers a paint used, then those kept before that it did not use, while
    /// the budget lasts (so layers of frames changed since are let go first).
    void Renew(const std::vector<const GFFrameLayer*>& used)
    {
        std::vector<GFFrameLayer> before = std::move(Layers);
        Clear();
        QSet<qint64> taken;
        for (const GFFrameLayer* layer : used)
            if (!taken.contains(layer->Pixels.cacheKey())) {
                taken.insert(layer->Pixels.cacheKey());
                Keep(*layer);
            }
        for (GFFrameLayer& layer : before)
            if (!taken.contains(layer.Pixels.cacheKey()))
                Keep(std::move(layer));
    }
    /// Keeps a layer of a whole frame while the budget lasts.
    void Keep(GFFrameLayer layer)
    {
        if (!layer.Whole || layer.Pixels.isNull()
            || Bytes + layer.Pixels.sizeInBytes() > GFViewBudget::FrameLayers)
            return;
        Bytes += layer.Pixels.sizeInBytes();
        Layers.push_back(std::move(layer));
    }
};

/// What the first pass over a paint's items measured for one item, that the bands drawing the item
/// again at the same zoom would measure the same: they take it from here rather than measure it again.
struct GFItemPrepared {
    // A text item: its markup placed on the page and measured, each run's display text (line by line,
    // run by run), the block its characters' advances estimate, and each line's ink (null where the
    // first pass did not look for it).
    bool HasText = false;
    bool HasEstimate = false;
    TextHTML Text;
    std::vector<QString> Shown;
    QSizeF Estimate;
    std::vector<QRectF> LineInk;
    // A person's caption: its lines, their widths, the block, and its ink (null where not looked for).
    bool HasCaption = false;
    QStringList CaptionLines;
    std::vector<double> CaptionWidths;
    QSizeF CaptionSize;
    QRectF CaptionReach;
};

/// What one paint sets for the renderers while it draws. It lives for that paint only, on its stack
/// (see GFView::PassScope), so none of it outlives the paint, not even when the paint throws.
struct GFPaintPass {
    /// Set for the first pass over the items of a paint: the photos shown within this area (painter
    /// coordinates) have their pictures scaled and kept for the paint; DrawPicture then draws nothing.
    const QRectF* ScaleAheadArea = nullptr;
    QRectF* PaintReach = nullptr; ///< while set, Reaches adds every bound drawn into it
    std::vector<GF_DaneItem>* SignItems = nullptr; ///< when set, the items signs draw (not the project's)
    bool ItemTilesOn = false; ///< the items are being painted over the whole window (tiles may be used)
    bool StripSkipping = false; ///< the strips of a pan are painted: items known to miss them are skipped
    /// When set, the strip items are skipped by (painter coordinates), in place of the painter's clip.
    const QRectF* StripArea = nullptr;
    GFGroundUnder* GroundUnder = nullptr; ///< the ground still to be painted under the theme
    /// First pass: the frames drawn are also drawn onto layers, within this area (device pixels of the
    /// painter's transform), and added to FrameLayersOut.
    const QRect* FrameLayerArea = nullptr;
    std::vector<GFFrameLayer>* FrameLayersOut = nullptr;
    /// Bands: the layers the first pass made for the item drawn.
    const std::vector<GFFrameLayer>* FrameLayers = nullptr;
    /// First pass: what is measured of the item drawn is written here; bands: it is read from here.
    GFItemPrepared* PreparedOut = nullptr;
    const GFItemPrepared* Prepared = nullptr;
    /// A paint of the page view (PaintView): texts wholly out of sight keep the size they have, their
    /// runs unmeasured (see GFView::OutOfSight).
    bool PageView = false;
    /// A band of a paint of a page of many items (GFView::StampsFrom): small items whose look recurs
    /// are drawn through these stamps.
    GFStamps* Stamps = nullptr;
};

/// Thrown by PaintView when its Progress answered false.
struct GFViewStopped : std::exception {
    const char* what() const noexcept override { return "the paint was stopped"; }
};

/// The page view; one global instance gView.
class GFView {
public:
    // --- cached theme pictures (theme drawing) ---
    bool PreviewImageCurrent = false; ///< the preview slot holds the current picture
    QImage ThemeImage; ///< full-size picture of a picture theme or texture, as decoded
    QImage ThemeImageHandle; ///< the same, converted once for fast drawing
    QImage PreviewImage; ///< reduced ".preview" picture
    QImage PreviewImageHandle; ///< the same, converted once for fast drawing
    QString ThemeImageFile; ///< file of the full-size slot ("" when empty)
    QString PreviewImageFile; ///< file of the preview slot ("" when empty)

    // --- ground ---
    QList<GFSnowItem> SnowItems; ///< current snow particles
    GFTloSVG* CurrentTheme = nullptr; ///< theme of the catalog being drawn, not owned; null: look it up
    GFTlaSVG ThemeCatalog; ///< the theme catalog, owned

    // --- geometry ---
    double PageWidth = 0.0; ///< page width, points
    double PageHeight = 0.0; ///< page height, points
    double ThemeOffsetX = 0.0; ///< shape-to-page transform of the last drawn vector theme
    double ThemeOffsetY = 0.0;
    double ThemeScaleX = 0.0;
    double ThemeScaleY = 0.0;
    double Zoom = 0.0; ///< surface pixels per page unit
    double FitZoom = 0.0; ///< zoom at which the whole page fits the viewport
    double MaxZoom = 0.0; ///< upper zoom bound (1.5 once a canvas is attached)
    double ViewportWidth = 0.0; ///< drawing surface minus two margins; size of the back buffer
    double ViewportHeight = 0.0;
    double PageAreaWidth = 0.0; ///< size of the page area in pixels; size of the page bitmap
    double PageAreaHeight = 0.0;
    double PageOffsetX = 0.0; ///< offset of the page area inside the viewport
    double PageOffsetY = 0.0;
    double Margin = 10.0; ///< blank border in pixels around the viewport

    // --- mouse and drags ---
    double MouseDownX = 0.0; ///< view point of the last press
    double MouseDownY = 0.0;
    double MouseX = 0.0; ///< view point of the pointer during a drag
    double MouseY = 0.0;
    double AnchorViewX = 0.0; ///< view point fixed while zooming; -1: no anchor
    double AnchorViewY = 0.0;
    double AnchorPageX = 0.0; ///< page point shown under the anchor
    double AnchorPageY = 0.0;
    double ScrollX = 0.0; ///< page point at the top-left corner of the page area
    double ScrollY = 0.0;
    double DragStartScrollX = 0.0; ///< scroll when the drag mode was set
    double DragStartScrollY = 0.0;
    double DragDeltaX = 0.0; ///< displacement of the running drag, page units
    double DragDeltaY = 0.0;
    bool ButtonDown = false; ///< a button is held for a drag
    bool DragModeChanged = false; ///< set by SetDragMode; the main window reads and clears it
    int DragMode = GFDragNone; ///< see GFDragMode

    // --- bitmaps ---
    QImage* TargetCanvas = nullptr; ///< the drawing surface, not owned; nothing is painted while null
    QImage PageBitmap; ///< page area (PageAreaWidth × PageAreaHeight)
    QImage BackBuffer; ///< viewport (ViewportWidth × ViewportHeight)
    QRect ShadowShown; ///< where the last paint put the page's shadow line on TargetCanvas
    /// Called after PaintView has put a new page on TargetCanvas (the window schedules its update).
    std::function<void()> CanvasPainted;
    /// While set, the view's long passes (a paint of many items, the reload of the items' pictures)
    /// call it now and then on the calling thread with the part of the pass done (0 to 1). When it
    /// answers false the pass stops: PaintView throws GFViewStopped with the target canvas not painted
    /// (the project's items may be partly drawn: a caller that stops a paint puts its project back);
    /// ReloadItemImages returns false.
    std::function<bool(double done)> Progress;
    /// Tells Progress, when set, the part of the pass done; throws GFViewStopped when it answers false.
    void TellProgress(double done) const
    {
        if (Progress && !Progress(done))
            throw GFViewStopped();
    }

    // --- renderer state ---
    int ScallopCountX = 0; ///< scallop counts shared by the two passes of a scalloped frame
    int ScallopCountY = 0;
    bool FastThemeBlit = false; ///< theme pictures copied without smoothing
    /// Text whose font is smaller than this many pixels is shown as bars on the page view's paints
    /// (GFCachedFont::Greeked); 0: every letter is drawn.
    double GreekBelow = kGreekBelowPixels;
    GFTextCache TextCache; ///< fonts, measured runs and parsed markup kept between paints
    /// The page view's paints of a page of at least this many items draw small items through stamps
    /// (GFStamps), a sixteenth of a pixel from their place at most; 0: never. Previews and exports never.
    int StampsFrom = 2000;
    GFStamps Stamps; ///< on a helper view: the stamps of the band it draws
    GFGroundCache GroundCache; ///< the painted page ground, reused while nothing it shows changes
    GFItemTiles ItemTiles; ///< the pixels of unselected items, reused while they and what is under stay
    GFFrameLayers KeptFrames; ///< item frames drawn through layers, reused while the zoom stays
    GFPageCanvas PageCanvas; ///< the page at the zoom, in page pixels; PageBitmap is its window
    QRect PaintWindow; ///< the part of PageCanvas the page bitmap shows
    GFPanFrame PanFrame; ///< the last frame of a running pan, continued by the next one
    GFScaledPictures ScaledPictures; ///< item pictures at the size they are shown, per zoom level
    GFThemeFills ThemeFills; ///< the page theme's fills at the zoom
    GFThemeLayer ThemeLayer; ///< the page theme at the largest zoom, shown averaged at the others
    GFPictureLayer PictureLayer; ///< the page's theme picture or texture at the largest zoom, likewise
    std::array<QPointF, 11> ArrowPoints {}; ///< outline of the last computed line or arrow
    QPointF ArrowStartInset; ///< shortening of a line with a head at its start
    QPointF ArrowEndInset; ///< shortening of a line with a head at its end
    GFView* PaintOwner = nullptr; ///< on a helper view: the view it draws items for (whose pictures it uses)
    std::vector<std::unique_ptr<GFView>> ItemPainters; ///< helper views drawing the items on other threads
    /// What the last paint of the items left to let go (the helpers' stamps among it): jobs that
    /// ReleaseItemLeftovers starts in the background once the paint is done, and that the next paint of
    /// the items waits for before it uses the helpers. Declared after ItemPainters: it is let go first,
    /// waiting for the jobs under way.
    struct {
        int Jobs = 0; ///< jobs not yet started
        std::function<void(int)> Release;
        std::shared_ptr<PaintJobBatch> Batch; ///< the jobs started
    } ItemLeftovers;
    /// Starts the jobs letting go of what the last paint of the items left, in the background (on the
    /// calling thread when they cannot be started).
    void ReleaseItemLeftovers();
    /// Waits for what the last paint of the items left to be let go (let go here when not yet started).
    void WaitItemLeftovers();

    /// The project drawn and edited; null: the exporter's current project (gWachlarzDraw.Project),
    /// else the global project.
    GF_WachlarzProjekt* Project = nullptr;

    /// Values saved by SetRenderMode(true, ...) and restored by SetRenderMode(false, ...).
    struct RenderState {
        bool Active = false;
        double Zoom = 0.0;
        double ScrollX = 0.0;
        double ScrollY = 0.0;
        double PageWidth = 0.0;
        double PageHeight = 0.0;
        bool operator==(const RenderState&) const = default;
    };
    RenderState SavedRenderState; ///< the one saved state (calls do not nest)

    GFView() = default;
    GFView(const GFView&) = delete;
    GFView& operator=(const GFView&) = delete;

    /// The state of the paint under way (outside a paint: nothing set).
    const GFPaintPass& Pass() const
    {
        static const GFPaintPass none;
        return CurrentPass ? *CurrentPass : none;
    }
    /// Sets the paint state of a view for as long as it lives, starting from the state set when it is
    /// made; its destructor puts back the state before (also when the paint throws).
    class PassScope {
    public:
        explicit PassScope(GFView& view)
            : View(view)
            , Outer(view.CurrentPass)
            , State(view.Pass())
        {
            view.CurrentPass = &State;
        }
        ~PassScope() { View.CurrentPass = Outer; }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;
        GFPaintPass* operator->() { return &State; }

    private:
        GFView& View;
        const GFPaintPass* Outer;
        GFPaintPass State;
    };

    /// The project the view works on (see Project).
    GF_WachlarzProjekt& CurrentProject() const;

    // ===== geometry and zoom (GfViewGeometry.cpp) =====

    /// Page size from centimetres; then ResetView.
    void SetPageSize(double widthCm, double heightCm);
    /// Clears anchors, scroll, zoom and the viewport, page-area and page-offset fields.
    void ResetView();
    /// Attaches the drawing surface of width × height pixels and recomputes the geometry; with fitPage
    /// the zoom becomes the fit zoom. Nothing happens while the page size is 0. The program's view (gView)
    /// fills the model's hooks (gViewServices) on its first surface.
    void SetCanvas(bool fitPage, QImage* canvas, double width, double height);
    /// Keeps Zoom within [FitZoom, MaxZoom], the lower bound winning.
    void ClampZoom();
    /// Centres the zoomed page in the viewport and sizes the page area.
    void CenterPage();
    /// Rebuilds both bitmaps for the current geometry; resetAnchors shows the page centre in the middle.
    void CreateBuffers(bool resetAnchors);
    /// One zoom step of 0.05 about a view point; (-2, -2) the centre of the page area, (-1, -1) recentres.
    void ZoomStep(bool zoomIn, double x, double y);
    /// Zoom to fit the whole page.
    void ZoomToPage();
    /// Sets zoom and anchors, then clamps, centres and rebuilds the bitmaps keeping the anchors.
    void RestoreViewState(
        double zoom, double anchorViewX, double anchorViewY, double anchorPageX, double anchorPageY);
    /// View length to page length. With no zoom a warning is logged and 0 returned.
    double DrawToOrig(double length) const;
    /// Page length to view length.
    double OrigToDraw(double length) const { return length * Zoom; }
    /// Computes the scroll for the next paint from the anchor or the running pan, kept on the page.
    void ClampScroll();

    // ===== mouse and drags (GfViewGeometry.cpp) =====

    /// Stores the view point of a press.
    void SetMouseDownPos(double x, double y);
    /// Stores the view point of the pointer.
    void SetMousePos(double x, double y);
    /// ButtonDown.
    bool IsButtonDown() const { return ButtonDown; }
    /// The pointer's travel since the press in page units.
    void UpdateDragDelta();
    /// Ends or starts a drag. A starting move or resize keeps every selected photo's crop as its
    /// CropStart; an ending one is committed to every selected item, with its undo snapshot holding
    /// the item as it was before the drag (its crop included). Returns true.
    bool SetDragMode(int mode, bool buttonDown);
    /// A button is down in move mode and the delta is not (0, 0).
    bool IsMoving() const;
    /// A button is down in resize mode and the delta is not (0, 0).
    bool IsResizing() const;
    /// A button is down in pan mode and the delta is not (0, 0).
    bool IsPanning() const;
    /// |DragDeltaX| > 1 or |DragDeltaY| > 1.
    bool IsMovedEnough() const;

    // ===== hit testing (GfViewHitTest.cpp) =====

    /// Hit test of the items from the topmost down: -1 nothing, 0 a body (or a person's caption box),
    /// 1 to 8 a resize handle. select selects the hit item (keepOthers keeps the others); signsOnly hits
    /// only signs, otherwise signs are never hit.
    int HitTestItems(double x, double y, bool onlySelected, bool select, bool keepOthers, bool signsOnly);
    /// The resize handle of an item's view rectangle under a point (0: none).
    int HitTestHandle(
        const GF_DaneItem& item, int rectX, int rectY, int rectW, int rectH, int x, int y) const;
    /// The point lies within 2 pixels of the segment.
    static bool HitTestSegment(float x1, float y1, float x2, float y2, float x, float y);
    /// Corner ornament under a view point: 0 none, 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left.
    int HitTestCorner(double x, double y) const;
    /// The project's visibility switch of a kind (signs and other kinds: always visible).
    static bool IsKindVisible(const GF_WachlarzProjekt& project, int kind);

    // ===== placement rules (GfViewGeometry.cpp) =====

    /// Places an item by CenterH / CenterV and returns the resulting view point in outViewX, outViewY
    /// (unchanged for an axis that is not placed). width is not used.
    void ApplyAutoPlacement(
        GF_DaneItem& item, double& outViewX, double& outViewY, double width, double height);
    /// The view point ApplyAutoPlacement gives, for an item of the given height, leaving the item as it is.
    void AutoPlacedView(const GF_DaneItem& item, double& outViewX, double& outViewY, double height) const;
    /// Where CenterH / CenterV place an item of the given height (page units), on each axis placed.
    struct AutoPlace {
        bool PlacedX = false;
        bool PlacedY = false;
        double X = 0.0;
        double Y = 0.0;
    };
    AutoPlace AutoPlacement(const GF_DaneItem& item, double height) const;
    /// Keeps an item's anchor region on the page (5 mm, 10 mm for texts).
    void ClampItemToPage(GF_DaneItem& item) const;
    /// After a page-size change, scales every item's position by new size / old size.
    void ScaleItemsToPage(double oldWidth, double oldHeight);
    /// Sets FastThemeBlit.
    void SetFastThemeBlit(bool on) { FastThemeBlit = on; }

    // ===== paint pipeline (GfViewPaint.cpp) =====

    /// Redraws the page into the bitmaps and puts it on TargetCanvas; nothing while there is no canvas.
    void PaintView();
    /// Draws the page (ground, theme, corners, items) into a painter on the page bitmap.
    void PaintPage(QPainter& painter);
    /// Draws the page ground: background, snow, theme, corners.
    void PaintGround(QPainter& painter);
    /// Draws the items over the ground.
    void PaintItems(QPainter& painter);
    /// Draws one item of the page (any kind); moveWholeLine while more than one item is selected.
    void DrawItem(QPainter& painter, GF_DaneItem& item, bool moveWholeLine);
    /// Whether the items of a paint on this painter are drawn in bands of canvas rows on several
    /// threads: on the view's own page canvas, moved by a translation at most, outside move and resize
    /// drags (which copy the kept item pixels), unless two signs draw the same items. `signClips`: the
    /// ClipID of every sign of the project that is not itself clipped.
    bool ItemBandsFit(const QPainter& painter, std::vector<int> signClips) const;
    /// Draws the items `drawn` (slots, in list order) as DrawItem would one after another, in bands of
    /// canvas rows on several threads, each band through an image of its rows on a fixed grid, so that
    /// a canvas row gets the same pixels whatever is painted with it. The items, the view's arrow and
    /// scallop state and (with `tiles`) the item tiles are left as the drawing one by one leaves them.
    /// `itemsTop` and `itemsBottom`: the rows (page units) the project's shown items lie over.
    void PaintItemBands(QPainter& painter, const std::vector<size_t>& drawn, bool moveWholeLine, bool tiles,
        double itemsTop, double itemsBottom);
    /// The grid of the bands of a page of many items, for a paint of `canvasRows` rows through
    /// `transform`: the rows of each band, and the offset of the grid (see PaintCanvasRows).
    void ManyItemsBands(const QTransform& transform, int canvasRows, double itemsTop, double itemsBottom,
        int& bandRows, int& gridOffset) const;
    /// Draws an unselected item on the page bitmap through its tile: the kept pixels when the item and
    /// the pixels under it are as they were, else the item itself (kept for the next paint).
    void DrawItemTile(QPainter& painter, GFItemTile& tile, GF_DaneItem& item, bool moveWholeLine);
    /// Whether an unselected sign may be drawn through its tile: none of the items it clips is selected.
    bool SignTileFits(const GF_DaneItem& sign) const;
    /// Keeps on an item's tile the item as a first drawing of it finds it (its Before), unless the tile
    /// knows a drawing of it already; otherwise the tile forgets what it knew of the drawing.
    void KeepItemBefore(GFItemTile& tile, const GF_DaneItem& item) const;
    /// Records on an item's tile, after KeepItemBefore and a drawing of the item, the reach of that
    /// drawing (painter coordinates, as Reaches collected it; `transform` maps them to the canvas).
    /// Returns the change of the bytes the tile keeps, for ItemTiles.Bytes (left to the caller, so
    /// that the tiles of several items may be kept at once on several threads).
    qint64 KeepItemReach(GFItemTile& tile, const QRectF& reach, const QTransform& transform) const;
    /// Draws the `source` part of an item's picture stretched over `target` (painter coordinates).
    /// On the view's bitmaps the picture is scaled once per zoom level, kept, and copied to whole
    /// pixels, so that the same page point shows the same pixels whatever the scroll.
    void DrawPicture(QPainter& painter, const QRectF& target, const QImage& picture, const QRectF& source);
    /// Whether a drawing inside `bound` (painter coordinates) can reach the painter's device; the bound
    /// is added to PaintReach when set. Drawing code asks before each drawing outside its own item.
    bool Reaches(const QPainter& painter, const QRectF& bound);
    /// On a paint of the page view, whether `bound` (painter coordinates) lies wholly outside what the
    /// paint shows: the rows the paint's first pass is for, else the painter's device and clip. Outside
    /// such a paint, false.
    bool OutOfSight(const QPainter& painter, const QRectF& bound) const;
    /// While a paint draws: the view's scroll set to 0, so that the renderers draw in page pixels on
    /// the page canvas, and the scroll in pixels (OffsetX, OffsetY, to 1/1024 pixel) that places the
    /// page bitmap's window on it. A page point lands on the same canvas pixel whatever the scroll,
    /// so a pan by whole pixels keeps what was painted. The scroll is put back by Restore or the
    /// destructor.
    struct ScrollOrigin {
        explicit ScrollOrigin(GFView& view);
        ~ScrollOrigin();
        ScrollOrigin(const ScrollOrigin&) = delete;
        ScrollOrigin& operator=(const ScrollOrigin&) = delete;
        void Restore();
        GFView& View;
        double ScrollX;
        double ScrollY;
        double OffsetX = 0.0;
        double OffsetY = 0.0;
    };
    /// Makes PageCanvas fit the page at the zoom and sets PaintWindow for the scroll of `origin`, the
    /// page bitmap's size being `size`. False when no canvas can be made.
    bool PreparePageCanvas(const ScrollOrigin& origin, const QSize& size);
    /// The pixels of the page canvas a painter on it is clipped to (the canvas painters clip to whole
    /// pixels: the clip's edges, rounded); empty for a painter elsewhere or without a clip.
    QRect CanvasClip(const QPainter& painter) const;
    /// Copies pixels of the window's size into the window of the page canvas.
    void PutWindow(const QImage& pixels);
    /// Moves the kept pixels `kept` of the page canvas from `shift` pixels away (right and below when
    /// positive) to their place, through the spare image when it can have one, else in place.
    void MoveKept(const QRect& kept, const QPoint& shift);
    /// Render hints, the clip (canvas pixels) and the fraction of a pixel of the scroll on a painter
    /// of the page canvas.
    void PagePainter(QPainter& painter, const ScrollOrigin& origin, const QRect& clip);
    /// Clears the items' caption boxes before the items are painted.
    void BeginItemPaint();
    /// Moves the caption boxes the paint wrote into view pixels.
    void EndItemPaint(const ScrollOrigin& origin);
    /// During a pan, when nothing but the scroll changed since the last frame and the page moved by
    /// whole pixels: paints on the page canvas only what came into view. False when the whole
    /// window must be painted.
    bool ScrollPan(const GFGroundKey& key, const ScrollOrigin& origin);
    /// Keeps what the frame was painted from, for a pan's next frame; `continued` when this frame
    /// continued the last one.
    void KeepPanFrame(const GFGroundKey& key, const ScrollOrigin& origin, bool continued);
    /// The bytes of pixels the view keeps between paints: its images, the kept ground, item tiles and
    /// pictures, the theme's layer and pictures (see GFViewBudget).
    qint64 KeptBytes() const;
    /// Switches to a fixed zoom 1 without scroll and a page of width × height pixels (on), or back.
    void SetRenderMode(bool on, double width, double height);

    // ===== item pictures (GfViewPictures.cpp) =====

    /// (Re)loads the picture of a person or picture item from its working copy in folder. Without a working
    /// folder nothing is written and the item is left as it is.
    void LoadItemImage(GF_DaneItem& item, const QString& folder, bool force);
    /// The same while a project's pictures are reloaded: a working copy that does not record what it was
    /// made from and was written after `savedAt` (the project file's time) is made again.
    void LoadItemImage(GF_DaneItem& item, const QString& folder, bool force, const QDateTime& savedAt);
    /// Reads a picture by content, upright; its size in pixels (0 × 0 and null when unreadable).
    static GF_Obraz LoadImageFromFile(const QString& file, double& width, double& height);
    /// Reloads every person's and picture's picture; working copies not made from their sources as they
    /// are now are made again (see WorkingCopyOutOfDate, with the project file's time). The pictures are
    /// made together, as one batch (see BeginPictureBatch). False when Progress stopped it (the items after
    /// that keep what they had, and the batch makes nothing).
    bool ReloadItemImages(const QString& folder);

    /// One working picture to be made or read for the items that name it (see BeginPictureBatch).
    struct PictureJob {
        QString Source; ///< the source picture (its path on disk)
        QString Working; ///< the working copy: folder + ImgFileNameMD5
        QString Name; ///< ImgFileNameMD5 of the items it is for
        bool Make = false; ///< the working copy is made (again) from the source
        QSize Size; ///< the picture's size from its header, when known before it is made or read
        QImage Picture; ///< the picture read, null when none could be read
        bool Done = false; ///< the job ran (a cancelled batch leaves the rest undone)
        /// Shared by the jobs of a batch: set once a working copy could not be written, after which the
        /// others are not tried (their pictures are kept in memory). May be null.
        std::atomic<bool>* WriteFailed = nullptr;
        QString WriteError; ///< the Polish reason why the working copy could not be written (or recorded)
    };
    /// The message for the user when working copies could not be written since it was last taken (their
    /// pictures are then shown from memory); the window takes it after an open and shows it once.
    QString WorkingCopyProblem;
    /// Runs the jobs of a batch; may stop early, leaving jobs undone.
    using PictureJobRunner = std::function<void(std::vector<PictureJob>& jobs)>;
    /// From here to the matching EndPictureBatch, LoadItemImage gives the item its size at once (from
    /// the picture's header) and leaves the picture for the end of the batch. Batches nest; only the
    /// outermost end makes the pictures.
    void BeginPictureBatch();
    /// Ends a batch: the outermost end runs the collected jobs (with `run`; empty: MakePictures) and
    /// gives every finished picture to the current project's items that name its working copy.
    void EndPictureBatch(const PictureJobRunner& run = {});
    /// Makes or reads one working picture. Safe on any thread.
    static void MakePicture(PictureJob& job);
    /// Writes a working picture (the picture, the file, out the Polish reason of a failure); null:
    /// WriteScaledImage. Tests put in its place a writer that fails as a folder that cannot be written does.
    static std::function<bool(const QImage&, const QString&, QString*)> WorkingCopyWriter;
    /// Runs the jobs in parallel on the paint threads (RunPaintJobs) and waits for them; a job's
    /// exception comes back here once every job started has ended.
    static void MakePictures(std::vector<PictureJob>& jobs);
    /// A new name for the working copy of a picture with this source (ImgFileName): a GUID with ".jpg"
    /// when the source is a JPEG, else ".png" (a PNG working copy keeps transparency).
    static QString NewWorkingName(const QString& imgFileName);
    /// Reloads the first selected item's picture when it is a person or picture.
    bool ReloadSelectedItemImage();
    /// The first selected item is a person or picture.
    bool IsImageItemSelected();
    /// Copies the item's style to the persons of its group (scope 1) or all persons (2), one undo group.
    void CopyFrameStyle(const GF_DaneItem& item, int scope);
    /// Applies the running drag to a photo's view rectangle and to its crop.
    void AdjustPhotoCrop(GF_DaneItem& item, double& sx, double& sy, double& sw, double& sh);
    /// Fills the model's hooks (gViewServices) with this view's operations.
    void InstallServices(ViewServices& services);

    // ===== theme lookup (GfViewPaint.cpp) =====

    /// The theme to draw: the page takes the background's applied Theme, previews prefer ThemePending.
    /// A CurrentTheme set for the page under another name is looked up again.
    GFTloSVG* ResolveTheme(bool preview);

    // ===== ground: backgrounds, snow, corners (renderer of the page ground) =====

    /// Background in the rectangle (pixels of the painter), then the snow.
    void DrawBackground(QPainter& painter, float x, float y, float w, float h, int type, int gradientType,
        int colourFrom, int colourTo);
    /// The texture of the page's ground (a texture background) with its corner at (x, y) and the size
    /// w × h, without the snow; shown from the picture layer where it covers the page.
    void DrawTexture(QPainter& painter, float x, float y, float w, float h);
    /// The background as DrawBackground draws it, changing nothing in the view, so that the jobs of one
    /// paint can draw it at once: the snow only when PrepareSnow has readied it for this ground, and no
    /// texture (whose layer the view keeps: DrawTexture draws it first, its pixels averaged on the
    /// paint threads).
    /// Snow particles wholly outside `shown` (device pixels of the painter), when given, are left out.
    void DrawPreparedBackground(QPainter& painter, float x, float y, float w, float h, int type,
        int gradientType, int colourFrom, int colourTo, const QRegion* shown = nullptr) const;
    /// A ground with background `type` shows snow: a density, a background, no picture theme over it.
    bool ShowsSnow(int type, bool preview) const;
    /// The ground of w × h pixels shows snow and its scatter is ready (PrepareSnow made it).
    bool SnowReady(float w, float h, int type, bool preview) const;
    /// Readies the snow of a ground of w × h pixels with background `type` (the page's, or a preview's):
    /// true when the ground shows snow (a density, a background, no picture theme over it). The scatter
    /// is then made anew when the count of its particles (from the density) differs from the
    /// scatter's, and kept otherwise.
    bool PrepareSnow(float w, float h, int type, bool preview);
    /// Appends one snow particle.
    void AddSnowItem(int alpha, double x, double y, double size);
    /// The settings dialog's background preview; outlineOnly draws only a gradient rectangle's outline.
    void DrawBackgroundPreview(QPainter& painter, int x, int y, int w, int h, int type, int gradientType,
        int colourFrom, int colourTo, bool outlineOnly);
    /// The four corner ornaments.
    void DrawCorners(QPainter& painter);

    // ===== frames (renderer of frame outlines) =====

    /// Appends the frame outline of a style to a path as Bezier segments (isText: text outlines).
    void BuildFramePath(const GF_ParametryGraficzneGrupy& style, bool isText, QPainterPath& path, double x,
        double y, double w, double h, int kind, bool outer);
    /// An item's frame around the rectangle (pixels).
    void DrawItemFrame(
        QPainter& painter, double x, double y, double w, double h, const GF_DaneItem& item, int kind);
    /// Fills a path (null: the rectangle) with one colour (fillKind 1) or a linear gradient (2 to 5).
    void FillFrameArea(QPainter& painter, double x, double y, double w, double h, const QPainterPath* path,
        int fillKind, int colour1, int colour2, int alpha);

    // ===== item renderers =====

    /// A person or picture item: photo, frame, caption, selection marks.
    void DrawPersonItem(QPainter& painter, GF_DaneItem& item);
    /// A text item: measures it (sets Width, Height), and with draw draws frame, selection and text.
    void DrawTextItem(QPainter& painter, GF_DaneItem& item, bool draw);
    /// Draws a text item as DrawTextItem does, leaving the item as it is.
    void DrawTextAsIs(QPainter& painter, const GF_DaneItem& item);
    /// A line item; moveWholeLine while more than one item is selected.
    void DrawLineItem(QPainter& painter, const GF_DaneItem& item, bool moveWholeLine);
    /// A text item, as DrawTextItem; its measures and placement go to `left` unless that is null.
    void DrawTextOf(QPainter& painter, const GF_DaneItem& item, GF_DaneItem* left, bool draw);
    /// The line or arrow between two view points, w pixels wide; `stampable` when it shows no marks (on
    /// a band of a page of many items it may then be put down from a stamp of its look).
    void DrawLineShape(QPainter& painter, float w, float x1, float y1, float x2, float y2,
        const GF_ParametryLinii& lineStyle, bool stampable = false);
    /// A sign and the items it clips.
    void DrawSignItem(QPainter& painter, GF_DaneItem& item);

    // ===== theme drawing =====

    /// Draws the current theme into an area of width × height (units of the call).
    void DrawTheme(bool tileFrame, QPainter& painter, double width, double height, double scrollX,
        double scrollY, bool marginsInPageUnits, bool zoomed, bool preview);
    /// DrawTheme on a painter of a preview canvas, with the view's render hints.
    void DrawThemePreview(bool tileFrame, QPainter& painter, double width, double height, double scrollX,
        double scrollY, bool marginsInPageUnits, bool zoomed, bool preview);
    /// Stretches a picture file over the area; with tileFrame fitted, framed. 0 when drawn.
    int DrawThemeBitmap(bool tileFrame, const QString& file, QPainter& painter, double width, double height,
        double scrollX, double scrollY, bool marginsInPageUnits, bool zoomed, bool preview);
    /// Shows `picture`, stretched over the whole page, on the rows `rows` of the page canvas from the
    /// picture layer (PictureLayer), made first when needed. False when the layer cannot serve (another
    /// device or transform, a zoom above the layer's, no memory): the picture is then drawn directly.
    bool PaintPictureLayer(QPainter& painter, const QRect& rows, const QImage& picture);
    /// Makes the file's picture (or its ".preview" copy) the current picture.
    void LoadThemeBitmap(const QString& file, bool usePreview);
    /// Empties picture slots: -1 both, 1 full-size, 2 preview. Returns true.
    bool FreeThemeBitmaps(int which);
    /// A shape point on the area with the theme transform, minus scroll, times Zoom when zoomed.
    QPointF ShapeToPage(const QPointF& point, double scrollX, double scrollY, bool zoomed) const;
    /// The zoom of the theme layer (ThemeLayer): the largest zoom, lower for a page too large to keep
    /// at it; 0 when there is none.
    double ThemeLayerZoom() const;
    /// Shows the vector theme on the rows `rows` of the page canvas from the theme layer made from
    /// `source` (its zoom: the layer's), painting the layer's rows not painted yet. False when the
    /// layer cannot serve (another device or transform, no memory): the theme is then filled directly.
    bool PaintThemeLayer(QPainter& painter, const QRect& rows, const GFThemeFills::Source& source,
        const GFTloSVG& theme, const GFUkladMotywu& fit, GF_Tlo& bg);

    /// Fills a path with the trunk (class 0) or a leaf colour of the palette.
    void FillShapePath(int fillClass, const QPainterPath& path, QPainter& painter, bool preview);

private:
    /// On a paint of the page view, whether a text item (unselected, placed by its own position, of a
    /// usable size) lies wholly out of sight, its block at (sx, sy) taken from its characters' advances
    /// in `faces` (regular, bold, italic, bold italic at fs pixels) and from its size, whichever is
    /// larger, grown by what its drawing can add. Such a text is neither measured nor drawn: it keeps its
    /// size, and its reach is that bound.
    /// `estimate`, when given, is the block the characters' advances give (else it is measured and
    /// written to `estimated`, when given).
    bool OutOfSightText(QPainter& painter, const GF_DaneItem& item, const TextHTML& text,
        GFCachedFont* const faces[4], double sx, double sy, double fs, const QSizeF* estimate = nullptr,
        QSizeF* estimated = nullptr);

    /// Whether another item of the project names the item's working copy for a source other than
    /// `source` (so that a copy made from `source` must have a name of its own).
    bool namedForAnotherSource(const GF_DaneItem& item, const QString& source);
    /// Fills CheckedCopies for the project's items before a reload.
    void checkWorkingCopies(const QString& folder, const QDateTime& savedAt);

    const GFPaintPass* CurrentPass = nullptr; ///< the state of the paint under way (see PassScope)
    int PictureBatchDepth = 0; ///< open picture batches
    std::vector<PictureJob> PendingPictures; ///< jobs of the open batch, one per working copy
    QHash<QString, size_t> PendingByWorking; ///< the job of a working copy, by its path
    QHash<QString, size_t> PendingBySource; ///< the job making a working copy, by its source and folder
    /// While a project's pictures are reloaded: whether each working copy is to be made, by the copy and
    /// its source (see ReloadItemImages), judged beforehand on the paint threads.
    QHash<QString, bool> CheckedCopies;
};

// ===== free renderer functions =====

/// One gradient rectangle: kind 0 horizontal, 1 vertical, 2 diagonal, 9 radial; outlineOnly outlines it.
void FillGradientRect(QPainter& painter, int x, int y, int w, int h, int kind, int colourA, int colourB,
    bool outlineOnly = false);
/// Photo and picture outlines (kinds 2 to 7) for a millimetre of mm pixels; scalloped frames compute the
/// counts on the inner pass and reuse them on the outer pass.
void BuildFrameOutlineB(double mm, const GF_ParametryGraficzneGrupy& style, int kind, double x, double y,
    double w, double h, SVGSegentList& out, bool outer, int& scallopCountX, int& scallopCountY);
/// Text outlines (kinds 1 to 11; above 11 the plain 7-point banner) for a millimetre of mm pixels.
void BuildFrameOutlineA(double mm, const GF_ParametryGraficzneGrupy& style, int kind, double x, double y,
    double w, double h, SVGSegentList& out, bool outer);
/// Caption-box alpha from SignatureFrameTransparancy.
int AlphaFromTransparency(const GF_ParametryGraficzneGrupy& style);
/// Rounded (2), wavy (3) and concave (4) caption boxes.
void DrawCaptionBoxShape(int kind, QPainter& painter, double x, double y, double w, double h, double r,
    int fillColour, int borderColour, int alpha);
/// Outline of a line or arrow (pure): shortHeads for the export.
GFArrowGeometry ComputeArrowGeometry(
    bool shortHeads, float w, float x1, float y1, float x2, float y2, const GF_ParametryLinii& lineStyle);
/// ComputeArrowGeometry stored into the view's arrow fields.
void ComputeArrowPoints(GFView& view, bool shortHeads, float w, float x1, float y1, float x2, float y2,
    const GF_ParametryLinii& lineStyle);

/// The program's one page view.
extern GFView gView;
