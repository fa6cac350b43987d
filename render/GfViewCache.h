#pragma once
// Caches of the page view's paint, so that the frames of a drag redo only what changes: fonts with their
// metrics and the runs measured in them, the parsed markup of text items, and the painted page ground
// (background, snow, vector or picture theme, corner ornaments). Every cache gives exactly what the
// uncached calls give; the ground is keyed by every value it is painted from.

#include "model/GfDaneItem.h"
#include "model/GfTlo.h"
#include "model/Gfsvgshape.h"
#include "render/GfTloRysowanie.h"
#include "render/GfViewRecords.h"
#include "render/TextHTML.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

/// The memory the page view keeps between paints, by what it is kept for. Together with the window's
/// own images (the page canvas, the kept ground and the back buffer, about 30 MB for a 1920 × 1080
/// window) it stays within Total whatever the page's size and the zoom.
namespace GFViewBudget {
constexpr qint64 MB = 1024 * 1024;
constexpr qint64 Total = 256 * MB;
constexpr qint64 ThemeLayer = 64 * MB; ///< the vector theme at the largest zoom
constexpr qint64 ThemePicture = 48 * MB; ///< the scaled copy of a picture theme or texture
constexpr qint64 ScaledPictures = 48 * MB; ///< item pictures at their shown size
constexpr qint64 ItemTiles = 40 * MB; ///< the pixels of items kept for drag frames
constexpr qint64 FrameLayers = 16 * MB; ///< item frames drawn once at the zoom (GFFrameLayers)
} // namespace GFViewBudget

/// A font of the view (PainterRules::MakeFont) with its metrics and the advances of the runs measured
/// in it. A font too small on screen for its text to be read (Greeked) measures its runs from the
/// advances of their characters, without shaping them, and draws each run as a bar in its colour over
/// the band of the font's small letters, as page-layout programs show such text.
/// A run shaped once in a font: its glyphs and their places from the run's origin on the baseline, in
/// 64ths of a pixel, as QPainter::drawText places them. Usable: every glyph is of the font's own face
/// and the run reads left to right; otherwise the run is drawn by drawText.
struct GFShapedRun {
    bool Usable = false;
    std::vector<quint32> Glyphs;
    std::vector<QPoint> Places; ///< 64ths of a pixel
    QRectF Ink; ///< the glyphs' boxes from the run's origin on the baseline, pixels
};

struct GFCachedFont {
    QFont Font; ///< the font, its engine loaded once
    double Ascent = 0.0; ///< ascent in pixels
    double LineHeight = 0.0; ///< full line height (ascent plus descent) in pixels
    double XHeight = 0.0; ///< height of the small letters in pixels
    bool Greeked = false; ///< runs are measured from their characters and drawn as bars
    QHash<QString, double> Advances; ///< advance widths of the runs measured so far
    /// Advance widths of single characters (Estimate); written only by the thread using this font.
    mutable QHash<char32_t, double> CharAdvances;
    /// Runs shaped so far (Shape); written only by the thread using this font.
    mutable QHash<QString, std::shared_ptr<const GFShapedRun>> Shaped;
    /// The font's own face, as a raw font of the thread that last drew with it (font engines belong
    /// to a thread), and that thread.
    mutable QRawFont Raw;
    mutable const void* RawThread = nullptr;
    /// The same font in the stores the cache shares with others (runs they measured), read only.
    std::vector<const GFCachedFont*> Shared;

    /// The size of a run, as PainterRules::MeasureText gives it; for a greeked font, Estimate's.
    QSizeF Measure(const QString& text);
    /// The size of a run from the advances of its characters, without shaping it (no kerning and no
    /// ligatures): close to Measure's, and the same at every zoom but for the font's size.
    QSizeF Estimate(const QString& text) const;
    /// Draws a run by the top-left corner of its line box, as PainterRules::DrawTextTop does.
    void DrawTop(QPainter& painter, const QPointF& topLeft, const QString& text, const QColor& colour) const;
    /// Draws a run as DrawTop does, with the painter's pen, its font set to this one by the caller (runs
    /// drawn one after another need not save and restore the painter for each).
    /// `measured`, when not negative, is what Measure gave for the run (its bar's width when greeked).
    void DrawTopAsSet(
        QPainter& painter, const QPointF& topLeft, const QString& text, double measured = -1) const
    {
        if (Greeked)
            DrawGreeked(painter, topLeft, text, measured);
        else if (!DrawShaped(painter, QPointF(topLeft.x(), topLeft.y() + Ascent), text))
            painter.drawText(QPointF(topLeft.x(), topLeft.y() + Ascent), text);
    }
    /// The run shaped in this font (kept: a run drawn again, in another band or paint, is not shaped
    /// again).
    const GFShapedRun& Shape(const QString& text) const;
    /// Where drawing a run with its line box's top-left corner at `topLeft` can put ink, antialiasing
    /// included; a null rectangle when that is not known from its glyphs (the caller then allows for
    /// the font's size around the line box).
    QRectF InkBound(const QPointF& topLeft, const QString& text) const;
    /// Draws a run from its shaped glyphs, with its origin on the baseline at `baseline`, to the same
    /// pixels as painter.drawText(baseline, text) (the same glyphs at the same 64ths of a device pixel).
    /// False, drawing nothing, where that cannot be promised (a transform more than a translation, a
    /// font drawn as outlines, a run of other faces or directions): the caller draws the text then.
    bool DrawShaped(QPainter& painter, const QPointF& baseline, const QString& text) const;
    /// Draws a run of a greeked font: a bar of the run's estimated width over the band of the small
    /// letters, in the pen's colour at half its opacity.
    /// `measured`, when not negative, is the run's estimated width, known to the caller.
    void DrawGreeked(
        QPainter& painter, const QPointF& topLeft, const QString& text, double measured = -1) const;
};

/// Fonts smaller on screen than this many pixels (their em size) show their text as bars, on the page
/// view's paints (GFTextCache::GreekBelow).
inline constexpr double kGreekBelowPixels = 7.0;

/// Fonts and parsed markup kept between paints. Font references stay valid until Trim, Clear or Share.
///
/// The helper views that draw the items of one paint on several threads each have a cache of their own:
/// between two rounds of jobs, Share adds what each has measured and parsed to one store that all of
/// them read while the jobs run and none changes, so that a text measured by one thread is not measured
/// again by another.
class GFTextCache {
public:
    /// Fonts of a pixel size below this are greeked (GFCachedFont::Greeked); 0: none is. The page
    /// view's paint sets it for its own drawing only.
    double GreekBelow = 0.0;

    /// The font PainterRules::MakeFont(family, pixelSize, bold, italic) makes, kept.
    GFCachedFont& Font(const QString& family, double pixelSize, bool bold = false, bool italic = false);
    /// The markup of a text item parsed by ParseTextHtml (not measured), kept.
    TextHTML Markup(const QString& markup);
    /// The run's display text (UnescapeHtml), kept.
    QString Unescaped(const QString& run);
    /// Drops everything once the caches have grown past their bounds, or when the fonts of the system
    /// or the application have changed; called between paints. True when the fonts have changed since
    /// the last call (whatever shows text must then be drawn again).
    bool Trim();
    /// Drops everything.
    void Clear();
    /// Makes what each of the caches holds readable by all of them, besides what each keeps from then
    /// on. Only while none of them is in use (no job runs).
    static void Share(const std::vector<GFTextCache*>& caches);

    /// What a font is kept by.
    struct FontKey {
        QString Family;
        int PixelSize = 0; ///< the whole pixels of the size, as the font has them
        bool Bold = false;
        bool Italic = false;
        bool Greeked = false;
        bool operator==(const FontKey&) const = default;
    };

private:
    struct Store {
        QHash<FontKey, std::shared_ptr<GFCachedFont>> Fonts;
        QHash<QString, TextHTML> Markup;
        QHash<QString, QString> Unescaped;
        qsizetype Advances = 0; ///< runs measured, in all fonts
        qsizetype Shaped = 0; ///< runs shaped, in all fonts
    };
    /// The value kept for `key` in `table` of this cache or of the shared store, else made by `make()`
    /// and kept in this cache's own.
    template <class Value, class Make>
    Value Kept(QHash<QString, Value> Store::*table, const QString& key, Make make);
    Store own_;
    /// Read by several caches; changed only by Share, while none of them is in use.
    std::shared_ptr<Store> shared_;
    int fontGeneration_ = -1;
};

size_t qHash(const GFTextCache::FontKey& key, size_t seed = 0) noexcept;

/// Everything the page ground is painted from, and the state its painting leaves behind.
struct GFGroundKey {
    GF_Tlo Background; ///< the project's background, its leaf cursor cleared
    GF_Narozniki Corners; ///< the project's corner ornaments
    const GFTloSVG* ThemeEntry = nullptr; ///< the catalog entry of the applied theme
    GFTloSVG Theme; ///< its contents
    double PageWidth = 0.0;
    double PageHeight = 0.0;
    double Zoom = 0.0;
    double ScrollX = 0.0;
    double ScrollY = 0.0;
    int BitmapWidth = 0; ///< size of the page bitmap
    int BitmapHeight = 0;
    QString ProgramFolder; ///< folder of the textures
    bool FastThemeBlit = false;
    qint64 Palette = 0; ///< the application palette (system colours)
    QList<GFSnowItem> Snow; ///< the snow particles (as the painting left them)

    bool operator==(const GFGroundKey&) const = default;
};

/// The page bitmap with the ground painted on white, and the view state the painting left.
struct GFGroundCache {
    bool Valid = false; ///< Image and the state below belong to Key
    GFGroundKey Key;
    QImage Image; ///< the page bitmap after the ground
    int LeafRandomIndex = 0; ///< the background's leaf cursor after the theme
    double ThemeScaleX = 0.0; ///< the theme transform after the theme
    double ThemeScaleY = 0.0;
    double ThemeOffsetX = 0.0;
    double ThemeOffsetY = 0.0;

    /// Forgets the painted ground (the next paint paints it again).
    void Clear()
    {
        Valid = false;
        Image = QImage();
        Key = GFGroundKey();
    }
};

/// What the drawing of an item depends on besides the item and the pixels under it.
struct GFItemTileView {
    double Zoom = 0.0;
    double ScrollX = 0.0;
    double ScrollY = 0.0;
    double PageWidth = 0.0;
    double PageHeight = 0.0;
    int BitmapWidth = 0;
    int BitmapHeight = 0;
    bool ShowCaptions = false;
    /// What the captions of persons show: the project's codes of their lines and the prefixes of dates.
    int CaptionLines[3] = { 0, 0, 0 };
    QString BirthPrefix;
    QString DeathPrefix;
    bool PlaceholderShow = false; ///< the placeholder of a person without picture
    int PlaceholderColour = 0;
    int PlaceholderVisibility = 0;
    qint64 Palette = 0; ///< the application palette (system colours)
    int OriginX = 0; ///< the page canvas's origin (tiles hold canvas pixels)
    int OriginY = 0;

    bool operator==(const GFItemTileView&) const = default;
};

/// The pixels one item's drawing changed on the page bitmap: when the same item is drawn again over the
/// same pixels, the pixels it left are copied instead (the drawing is a function of the two).
struct GFItemTile {
    bool Known = false; ///< Area and Before are set (the item's reach is known)
    bool Valid = false; ///< Under, Over and After belong to Before
    GF_DaneItem Before; ///< the item as the paint found it
    qint64 ImageKey = 0; ///< its picture's contents
    GF_DaneItem After; ///< the item as its drawing left it (measured size, caption box, crop)
    QRect Area; ///< the bitmap pixels the drawing can change
    QImage Under; ///< Area before the drawing
    QImage Over; ///< Area after the drawing
    std::array<QPointF, 11> ArrowPoints {}; ///< the view's arrow state the drawing left
    QPointF ArrowStartInset;
    QPointF ArrowEndInset;
    int ScallopCountX = 0;
    int ScallopCountY = 0;
    bool HasReach = false; ///< Reach is known for the item as it is
    QRectF Reach; ///< where its drawing can reach, page pixels of the view's canvas, unclipped
    /// A sign: the persons and pictures it clips (drawn by it), as the paint found them with their
    /// pictures' contents, and as its drawing left them.
    std::vector<GF_DaneItem> LinkedBefore;
    std::vector<qint64> LinkedLook;
    std::vector<GF_DaneItem> LinkedAfter;
};

/// The item tiles of the page bitmap, by item slot.
struct GFItemTiles {
    GFItemTileView View; ///< the view the tiles were drawn in
    std::vector<GFItemTile> Tiles;
    qint64 Bytes = 0; ///< pixels kept, bytes

    /// Forgets every tile.
    void Clear()
    {
        Tiles.clear();
        Bytes = 0;
    }
    /// Forgets what every tile knows and lets go of its pixels, keeping the tiles (a view with many
    /// items does not make them all again at each zoom); on the paint threads.
    void Forget();
};

/// A part of the page at the view's zoom, in page pixels shifted by a fraction of a pixel: the window
/// shown and rows above and below it, so that a pan paints only the rows that come into view. Its
/// pixel (x, y) shows page pixel (OriginX + x, OriginY + y); OriginY stays on the grid of the paint's
/// row tiles (kCanvasGrid), so a page row is painted through the same tile wherever the canvas lies.
/// Its size follows the window, not the page or the zoom.
struct GFPageCanvas {
    static constexpr int kCanvasGrid = 128; ///< rows of the grid OriginY lies on
    static constexpr int kMarginRows = 256; ///< rows kept above and below the window, about
    QImage Image;
    QImage Spare; ///< the canvas's size: the kept rows are copied here when the origin moves, then swapped
    double Zoom = 0.0;
    double FractionX = 0.0; ///< the fraction of a pixel of the scroll
    double FractionY = 0.0;
    int OriginX = 0; ///< page pixel at the canvas's left edge (the window's left edge)
    int OriginY = 0; ///< page pixel at the canvas's top edge, a multiple of kCanvasGrid
    bool Rezoomed = false; ///< the paint under way is the first at its zoom

    /// Gives Spare the canvas's size and format (its pixels undefined); false when it cannot be had.
    bool SpareReady()
    {
        if (Spare.size() != Image.size() || Spare.format() != Image.format()) {
            Spare = QImage(); // let go before the new one is allocated
            Spare = QImage(Image.size(), Image.format());
        }
        return !Spare.isNull();
    }
};

/// What the last frame of a running pan was painted from.
struct GFPanFrame {
    bool Valid = false;
    GFGroundKey Ground; ///< the ground's key, with the scroll of the frame
    double Zoom = 0.0;
    QRect Window; ///< the window of the page canvas it showed
    double FractionX = 0.0;
    double FractionY = 0.0;
    double OffsetX = 0.0; ///< the scroll in pixels of the frame
    double OffsetY = 0.0;
    std::vector<GF_DaneItem> Items; ///< the items as the frame's painting left them
    std::array<qint64, 11> Look {}; ///< what else the items' drawing read (captions, visibility, palette)
    int Continued = 0; ///< frames in a row painted only where the page came into view
};

/// Item pictures scaled to the pixels they are shown at, kept for the last few zoom levels, so that
/// a pan, a drag or a return to an earlier zoom copies them instead of resampling the pictures.
/// Several threads may draw through one set: each picture is scaled once, by the first thread that
/// needs it, while the others needing it wait.
struct GFScaledPictures {
    using Key = std::tuple<qint64, double, double, double, double, int, int>;
    struct Entry {
        std::once_flag Made; ///< Picture is made once
        std::atomic<bool> Ready { false }; ///< Made has run
        QImage Picture; ///< set once Made has run (null: too large to keep, drawn directly)
        double Zoom = 0.0; ///< the zoom it was last shown at (under Mutex)
        qint64 Bytes = 0; ///< counted in Bytes (under Mutex)
    };
    std::mutex Mutex; ///< guards the members below
    std::map<Key, std::shared_ptr<Entry>> Entries;
    std::vector<double> Zooms; ///< the zoom levels kept, the latest last
    qint64 Bytes = 0;

    /// Forgets every picture.
    void Clear()
    {
        const std::lock_guard lock(Mutex);
        Entries.clear();
        Zooms.clear();
        Bytes = 0;
    }
};

/// The fills of the page's vector theme at a zoom, and everything they were made from.
struct GFThemeFills {
    /// What the fills were made from: other sources need new fills.
    struct Source {
        const GFTloSVG* Theme = nullptr;
        const GFSVGTloPath* Paths = nullptr; ///< the theme's outlines (changed contents: new data)
        qsizetype PathCount = 0;
        GFUkladMotywu Fit;
        GF_Tlo Background; ///< its colours and variants, the leaf cursor cleared
        double ScrollX = 0.0;
        double ScrollY = 0.0;
        double Zoom = 0.0;
        qint64 Palette = 0;
        bool operator==(const Source&) const = default;
    };
    Source From;
    QList<GFGrupaWypelnienia> Groups;
    /// A group's outlines (figures) one by one, with their bounds.
    struct GroupFigures {
        QRectF Bounds;
        std::vector<QPainterPath> Paths;
        std::vector<QRectF> FigureBounds;
    };
    std::vector<GroupFigures> Figures; ///< by group
    std::vector<QColor> Colours; ///< by group, resolved

    /// The figures of a path: each starts at a move.
    static GroupFigures Split(const QPainterPath& path)
    {
        GroupFigures out;
        out.Bounds = path.controlPointRect();
        QPainterPath figure;
        const auto flush = [&] {
            if (!figure.isEmpty()) {
                out.FigureBounds.push_back(figure.controlPointRect());
                out.Paths.push_back(figure);
            }
            figure = QPainterPath();
        };
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                flush();
                figure.moveTo(e);
            } else if (e.isLineTo()) {
                figure.lineTo(e);
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                figure.cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
                i += 2;
            }
        }
        flush();
        return out;
    }
};

/// Makes `kept` hold `groups` (with their figures and colours); its source is left to the caller.
void MakeThemeFills(GFThemeFills& kept, QList<GFGrupaWypelnienia> groups);

/// Paints the kept fills of the page's theme within the painter's clip (or device); thread-safe for
/// painters on distinct images.
void DrawThemeFills(QPainter& painter, const GFThemeFills& kept);

/// Halved copies of a layer: level k holds the layer averaged over squares of 2^k × 2^k of its pixels.
/// They are made tile by tile (rows of the layer's grid) as paints ask for them, and take at most a
/// third of the layer's memory. Far below the layer's zoom the view averages the level nearest above
/// its zoom instead of the many layer pixels under each of its pixels.
struct GFLayerLevels {
    std::vector<QImage> Images; ///< level k at index k - 1
    std::vector<std::vector<bool>> Made; ///< by level, by tile of rows

    void Clear()
    {
        Images.clear();
        Made.clear();
    }
    qint64 Bytes() const
    {
        qint64 bytes = 0;
        for (const QImage& image : Images)
            bytes += image.sizeInBytes();
        return bytes;
    }
};

/// The page's vector theme painted once at one zoom (the layer's), on transparent pixels. The page
/// view shows the theme at that zoom and below from it: each pixel of the view takes the average of
/// the layer's pixels over the part of the page it covers, so a zoom step or a pan only averages
/// pixels instead of filling the theme's outlines again. The layer's rows are painted when first
/// needed, in tiles of fixed rows.
struct GFThemeLayer {
    GFThemeFills Fills; ///< the theme's fills at the layer's zoom
    QImage Image; ///< the page at the layer's zoom; only painted tiles hold the theme
    std::vector<bool> Painted; ///< by tile of rows
    /// By block of GFThemeLayer::OpaqueBlock × OpaqueBlock pixels, row by row: 1 where the painted
    /// layer is opaque over the whole block (the theme hides what lies under it there).
    std::vector<uint8_t> Opaque;
    static constexpr int OpaqueBlock = 16;
    GFLayerLevels Levels; ///< the layer halved, for zooms far below its own
    double PageWidth = 0.0; ///< the page it was made for
    double PageHeight = 0.0;

    /// Forgets the layer.
    void Clear()
    {
        Fills = GFThemeFills();
        Image = QImage();
        Painted.clear();
        Opaque.clear();
        Levels.Clear();
        PageWidth = PageHeight = 0.0;
    }
};

/// The picture of a picture theme or texture stretched over the whole page at one zoom (the layer's);
/// the page view shows it at that zoom and below by averaging its pixels (CompositeThemeLayer), so a
/// zoom step or a pan does not scale the picture again.
struct GFPictureLayer {
    QImage Image; ///< the page at the layer's zoom, premultiplied
    GFLayerLevels Levels; ///< the layer halved, for zooms far below its own
    qint64 PictureKey = 0; ///< the picture it was scaled from
    double Zoom = 0.0; ///< the layer's zoom
    double PageWidth = 0.0; ///< the page it was made for
    double PageHeight = 0.0;

    /// Forgets the layer.
    void Clear() { *this = GFPictureLayer(); }
};

/// Puts the layer's theme over the rows `rows` of `canvas`, whose pixel (x, y) shows the page at
/// zoom `zoom` shifted by (shiftX, shiftY) page pixels (page pixel p lands on canvas pixel p - shift):
/// each pixel takes the layer's pixels averaged over the area it covers, drawn over what is there.
/// The layer's zoom is `layerZoom`, at least `zoom`; the rows of the layer it reads must be painted.
/// The result of a pixel depends only on its place, the zoom and the shift. The rows are shared out
/// among the paint threads.
void CompositeThemeLayer(QImage& canvas, const QRect& rows, const QImage& layer, double layerZoom,
    double zoom, double shiftX, double shiftY);
/// The rows of the layer that CompositeThemeLayer reads for `rows` of the canvas (may reach past the
/// layer's edges).
QRect ThemeLayerSource(const QRect& rows, double layerZoom, double zoom, double shiftX, double shiftY);
/// Puts the layer over `rows` of the canvas as CompositeThemeLayer does, from the coarsest of its
/// halved levels that still has a pixel or more under each canvas pixel, making the level's tiles the
/// rows need. `layerRows(top, bottom)` is called first with the layer's rows that are read, directly
/// or through levels made of them, so that a layer painted on demand can paint them. When `opaque`
/// (the layer's blocks that are opaque, as GFThemeLayer::Opaque) is given,
/// `under(hidden)` is called once the layer's rows are ready and before the layer is put: `hidden`
/// holds canvas pixels the layer will cover opaquely, whatever lies under them.
void CompositeLayerLevels(QImage& canvas, const QRect& rows, const QImage& layer, GFLayerLevels& levels,
    double layerZoom, double zoom, double shiftX, double shiftY,
    const std::function<void(int top, int bottom)>& layerRows, const std::vector<uint8_t>* opaque = nullptr,
    const std::function<void(const QRegion& hidden)>& under = {});
