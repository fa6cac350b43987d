// Page view: the theme on screen — a vector tree shape fitted into the page and filled outline group by
// outline group, or a picture stretched over the page (or fitted into a chooser tile), with the picture
// cache of two slots (full-size and ".preview").

#include "render/Gfviewunit.h"

#include "model/BezpiecznyPlik.h"
#include "model/Gfprojektunit.h"
#include "render/GfTloRysowanie.h"
#include "render/PaintJobs.h"
#include "render/PainterRules.h"
#include "render/Rotate.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Above this many pixels a scaled copy of a picture is not kept; the picture is drawn scaled directly.
constexpr qint64 kMaxScaledPixels = GFViewBudget::ThemePicture / 4;
// Pixels of the picture layer at most: its halved levels take up to a third as much again.
constexpr qint64 kMaxLayerPixels = kMaxScaledPixels / 4 * 3;
const char* const kScaleKey = "tarnika-scale";
// Rows of the page canvas painted through one image by the theme's fills.
constexpr int kThemeTileRows = 128;

// The picture scaled to `size`, kept in `cache` (rebuilt when the size or the smoothing changes), so
// that the paints of a drag copy it 1:1 instead of resampling the full picture each time.
const QImage* scaledPicture(const QImage& picture, QImage& cache, const QSize& size, bool smooth)
{
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxScaledPixels)
        return nullptr;
    const QString mode = smooth ? QStringLiteral("s") : QStringLiteral("f");
    if (cache.size() != size || cache.text(QString::fromLatin1(kScaleKey)) != mode) {
        cache = picture
                    .scaled(size, Qt::IgnoreAspectRatio,
                        smooth ? Qt::SmoothTransformation : Qt::FastTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        cache.setText(QString::fromLatin1(kScaleKey), mode);
    }
    return &cache;
}

// The application palette's identity (system colours of the leaves and trunk).
qint64 PaletteKey()
{
    return qGuiApp ? QGuiApplication::palette().cacheKey() : 0;
}

// Which side of the clip a part of an outline lies wholly on (0: it may reach into the clip).
int SideOf(const QRectF& bounds, const QRectF& clip)
{
    if (bounds.bottom() < clip.top())
        return 1;
    if (bounds.top() > clip.bottom())
        return 2;
    if (bounds.right() < clip.left())
        return 3;
    if (bounds.left() > clip.right())
        return 4;
    return 0;
}

// Appends a closed outline to `path` with every run of segments that lies wholly on one side of the
// clip replaced by the straight line between its ends. The pixels inside the clip stay exactly as they
// are: a run above or below changes no row of the clip, and a run on the left or right (and its chord,
// which lies on the same side) crosses each row of the clip by the same amount between the same ends.
void AddFigureWithin(QPainterPath& path, const QPainterPath& figure, const QRectF& bounds, const QRectF& clip)
{
    const int n = figure.elementCount();
    if (n < 64 || clip.contains(bounds)) {
        path.addPath(figure);
        return;
    }
    QPointF current = figure.elementAt(0);
    path.moveTo(current);
    int pendingSide = 0; // a run left out so far, ending at `current`
    for (int i = 1; i < n; ++i) {
        const QPainterPath::Element e = figure.elementAt(i);
        if (e.isMoveTo())
            break; // one figure: one move
        QRectF part = QRectF(current, QPointF(e)).normalized();
        const bool curve = e.isCurveTo() && i + 2 < n;
        QPointF c1, c2, end;
        if (curve) {
            c1 = e;
            c2 = figure.elementAt(i + 1);
            end = figure.elementAt(i + 2);
            part = part.united(QRectF(c1, c2).normalized()).united(QRectF(c2, end).normalized());
        } else {
            end = e;
        }
        const int side = SideOf(part, clip);
        if (side != 0 && (pendingSide == 0 || pendingSide == side)) {
            pendingSide = side; // left out; its chord is drawn when the run ends
        } else {
            if (pendingSide != 0) {
                path.lineTo(current);
                pendingSide = 0;
            }
            if (side != 0) {
                pendingSide = side;
            } else if (curve) {
                path.cubicTo(c1, c2, end);
            } else {
                path.lineTo(end);
            }
        }
        current = end;
        if (curve)
            i += 2;
    }
    if (pendingSide != 0)
        path.lineTo(current);
    path.closeSubpath();
}

} // namespace

void GFView::DrawTheme(bool tileFrame, QPainter& painter, double width, double height, double scrollX,
    double scrollY, bool marginsInPageUnits, bool zoomed, bool preview)
{
    GF_Tlo& bg = CurrentProject().Tlo;
    GFTloSVG* theme = MotywDoRysowania(ThemeCatalog, CurrentTheme, bg, preview);
    if (preview && !CurrentTheme)
        CurrentTheme = theme;
    // The page shows no vector theme: the layer of one is let go.
    if (!preview && (!theme || !theme->IsVector || !bg.ThemeShow))
        ThemeLayer.Clear();
    // Nor a picture theme or texture: the picture layer is let go.
    if (!preview && (!theme || theme->IsVector) && CurrentProject().Tlo.Type != 2)
        PictureLayer.Clear();
    if (!theme)
        return;
    // The ground of the paint goes under whatever the theme draws; from its layer, under the layer.
    const auto groundFirst = [this] {
        if (GFGroundUnder* ground = Pass().GroundUnder)
            ground->Paint(QRegion());
    };
    if (!theme->IsVector) {
        groundFirst();
        DrawThemeBitmap(tileFrame, theme->FilePath, painter, width, height, scrollX, scrollY,
            marginsInPageUnits, zoomed, preview);
        return;
    }
    if (!bg.ThemeShow)
        return;
    const GFUkladMotywu fit
        = UkladMotywu(bg, *theme, width, height, PageWidth, PageHeight, marginsInPageUnits);
    if (!fit.Valid)
        return;
    ThemeScaleX = fit.ScaleX;
    ThemeScaleY = fit.ScaleY;
    ThemeOffsetX = fit.OffsetX;
    ThemeOffsetY = fit.OffsetY;
    bg.ResetLeafRandomIndex();
    const double zoom = zoomed ? Zoom : 1.0;
    // The page's fills are kept while the theme, its fit, its colours, the scroll and the zoom stay
    // (the page is painted at scroll 0, so a pan keeps them).
    GFThemeFills& kept = ThemeFills;
    if (preview) {
        groundFirst();
        RysujGrupyWypelnienia(
            painter, GrupyWypelnieniaMotywu(*theme, fit, bg, preview, scrollX, scrollY, zoom));
        return;
    }
    GF_Tlo colours = bg;
    colours.LeafRandomIndex = 0;
    // On the page canvas the rows are shared out among the paint threads (PaintCanvasRows).
    const QRect rows = CanvasClip(painter);
    // Up to the layer's zoom the page shows the theme from its layer.
    const double layerZoom = ThemeLayerZoom();
    if (!rows.isEmpty() && zoomed && scrollX == 0 && scrollY == 0 && layerZoom > 0
        && zoom <= layerZoom * (1 + 1e-9)) {
        const GFThemeFills::Source source { theme, theme->Paths.constData(), theme->Paths.size(), fit,
            colours, 0.0, 0.0, layerZoom, PaletteKey() };
        if (PaintThemeLayer(painter, rows, source, *theme, fit, bg))
            return;
    }
    groundFirst();
    const GFThemeFills::Source source { theme, theme->Paths.constData(), theme->Paths.size(), fit, colours,
        scrollX, scrollY, zoom, PaletteKey() };
    if (!(kept.From == source)) {
        MakeThemeFills(kept, GrupyWypelnieniaMotywu(*theme, fit, bg, preview, scrollX, scrollY, zoom));
        kept.From = source;
    }
    if (rows.isEmpty()) {
        DrawThemeFills(painter, kept);
        return;
    }
    PaintCanvasRows(PageCanvas.Image, rows, kThemeTileRows, painter.transform(),
        [&](QPainter& p, const QRect&) { DrawThemeFills(p, kept); });
}

void MakeThemeFills(GFThemeFills& kept, QList<GFGrupaWypelnienia> groups)
{
    kept.Groups = std::move(groups);
    kept.Figures.clear();
    kept.Colours.clear();
    for (const GFGrupaWypelnienia& group : std::as_const(kept.Groups)) {
        kept.Figures.push_back(GFThemeFills::Split(group.Path));
        kept.Colours.push_back(GdiplusColor(group.Colour, 255));
    }
}

void DrawThemeFills(QPainter& painter, const GFThemeFills& kept)
{
    // Outlines wholly outside the clip are left out: an outline changes no pixel outside its bounds,
    // and one beside the clip crosses each row of it an even number of times.
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect().adjusted(-2, -2, 2, 2)
                                              : painter.transform().inverted().mapRect(QRectF(0, 0,
                                                  painter.device()->width(), painter.device()->height()));
    painter.save();
    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < kept.Groups.size(); ++i) {
        const GFGrupaWypelnienia& group = kept.Groups.at(i);
        const GFThemeFills::GroupFigures& figures = kept.Figures[size_t(i)];
        if (!figures.Bounds.intersects(clip))
            continue;
        painter.setBrush(kept.Colours[size_t(i)]);
        // Always a path of its own: QPainterPath fills caches in its shared data while it is painted,
        // and the rows of the canvas are painted on several threads.
        QPainterPath shown;
        shown.setFillRule(group.Path.fillRule());
        if (clip.contains(figures.Bounds)) {
            shown.addPath(group.Path);
        } else {
            for (size_t k = 0; k < figures.Paths.size(); ++k)
                if (figures.FigureBounds[k].intersects(clip))
                    AddFigureWithin(shown, figures.Paths[k], figures.FigureBounds[k], clip);
        }
        if (!shown.isEmpty())
            painter.drawPath(shown);
    }
    painter.restore();
}

void GFView::DrawThemePreview(bool tileFrame, QPainter& painter, double width, double height, double scrollX,
    double scrollY, bool marginsInPageUnits, bool zoomed, bool preview)
{
    PainterRules::ApplyRenderHints(painter);
    DrawTheme(tileFrame, painter, width, height, scrollX, scrollY, marginsInPageUnits, zoomed, preview);
}

int GFView::DrawThemeBitmap(bool tileFrame, const QString& file, QPainter& painter, double width,
    double height, double scrollX, double scrollY, bool marginsInPageUnits, bool zoomed, bool preview)
{
    LoadThemeBitmap(file, width < 300 || height < 300);
    const QImage& picture = PreviewImageCurrent ? PreviewImage : ThemeImage;
    QImage& cache = PreviewImageCurrent ? PreviewImageHandle : ThemeImageHandle;
    if (picture.isNull())
        return -1;
    const QRectF dest = ProstokatObrazuMotywu(
        tileFrame, picture.width(), picture.height(), width, height, scrollX, scrollY, zoomed ? Zoom : 1.0);
    if (dest.isEmpty())
        return -1;

    // The page's own picture over the whole page, smoothed: shown from the picture layer.
    if (!tileFrame && !preview && !PreviewImageCurrent && !FastThemeBlit && dest.topLeft() == QPointF(0, 0)
        && std::abs(dest.width() - PageWidth * Zoom) < 1 && std::abs(dest.height() - PageHeight * Zoom) < 1) {
        const QRect rows = CanvasClip(painter);
        if (!rows.isEmpty() && PaintPictureLayer(painter, rows, picture))
            return 0;
    }
    const QSize size(qRound(dest.width()), qRound(dest.height()));
    if (const QImage* scaled = scaledPicture(picture, cache, size, !FastThemeBlit)) {
        painter.drawImage(QPoint(qRound(dest.left()), qRound(dest.top())), *scaled);
    } else {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !FastThemeBlit);
        painter.drawImage(dest, picture, QRectF(picture.rect()));
        painter.restore();
    }
    if (tileFrame) {
        painter.save();
        painter.setPen(PainterRules::MakePen(PainterRules::ArgbColor(255, 141, 71, 71), 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(dest);
        painter.restore();
    }
    return 0;
}

bool GFView::PaintPictureLayer(QPainter& painter, const QRect& rows, const QImage& picture)
{
    const QTransform transform = painter.transform();
    if (painter.device() != &PageCanvas.Image || transform.type() > QTransform::TxTranslate
        || !(PageWidth > 0) || !(PageHeight > 0) || !(Zoom > 0))
        return false;
    // The largest zoom, lower for a page too large to keep at it.
    const double pixels = PageWidth * PageHeight;
    const double layerZoom = std::min(MaxZoom, std::sqrt(double(kMaxLayerPixels) / pixels) * 0.999);
    if (!(layerZoom > 0) || Zoom > layerZoom * (1 + 1e-9))
        return false;
    GFPictureLayer& layer = PictureLayer;
    if (layer.Image.isNull() || layer.PictureKey != picture.cacheKey() || layer.Zoom != layerZoom
        || layer.PageWidth != PageWidth || layer.PageHeight != PageHeight) {
        layer.Clear();
        const QSize size(qRound(PageWidth * layerZoom), qRound(PageHeight * layerZoom));
        if (size.isEmpty())
            return false;
        layer.Image = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (layer.Image.isNull())
            return false;
        layer.PictureKey = picture.cacheKey();
        layer.Zoom = layerZoom;
        layer.PageWidth = PageWidth;
        layer.PageHeight = PageHeight;
    }
    CompositeLayerLevels(PageCanvas.Image, rows, layer.Image, layer.Levels, layerZoom, Zoom, -transform.dx(),
        -transform.dy(), [](int, int) {});
    return true;
}

void GFView::LoadThemeBitmap(const QString& file, bool usePreview)
{
    QString wanted = file;
    if (usePreview) {
        const QString reduced = PlikPodgladu(file);
        if (!file.isEmpty() && BezpiecznyPlik::JestZwyklymPlikiem(reduced, BezpiecznyPlik::LimitObrazu))
            wanted = reduced;
        else
            usePreview = false;
    }
    PreviewImageCurrent = usePreview;
    QString& slotFile = usePreview ? PreviewImageFile : ThemeImageFile;
    if (slotFile == wanted)
        return;
    FreeThemeBitmaps(usePreview ? 2 : 1);
    // Only a regular file within the picture cap: a FIFO or a device would block the paint.
    if (!BezpiecznyPlik::JestZwyklymPlikiem(wanted, BezpiecznyPlik::LimitObrazu))
        return;
    slotFile = wanted;
    QImage picture = ReadImage(wanted);
    if (picture.hasAlphaChannel()) {
        // Transparent parts show black, as the picture's copy for the page is made on black.
        QImage opaque(picture.size(), QImage::Format_RGB32);
        opaque.fill(Qt::black);
        QPainter p(&opaque);
        p.drawImage(0, 0, picture);
        p.end();
        picture = opaque;
    }
    (usePreview ? PreviewImage : ThemeImage) = picture;
}

bool GFView::FreeThemeBitmaps(int which)
{
    GroundCache.Clear(); // a picture read again from its file may differ

    if (which == -1 || which == 1) {
        PictureLayer.Clear();
        ThemeImage = QImage();
        ThemeImageHandle = QImage();
        ThemeImageFile.clear();
    }
    if (which == -1 || which == 2) {
        PreviewImage = QImage();
        PreviewImageHandle = QImage();
        PreviewImageFile.clear();
    }
    return true;
}

QPointF GFView::ShapeToPage(const QPointF& point, double scrollX, double scrollY, bool zoomed) const
{
    GFUkladMotywu fit;
    fit.ScaleX = ThemeScaleX;
    fit.ScaleY = ThemeScaleY;
    fit.OffsetX = ThemeOffsetX;
    fit.OffsetY = ThemeOffsetY;
    const QPointF p = ::ShapeToPage(fit, point, scrollX, scrollY, zoomed ? Zoom : 1.0);
    return QPointF(float(p.x()), float(p.y()));
}

void GFView::FillShapePath(int fillClass, const QPainterPath& path, QPainter& painter, bool preview)
{
    GF_Tlo& bg = CurrentProject().Tlo;
    const int colour = fillClass == 0 ? bg.RootColor(preview) : bg.LeafColor(fillClass, preview);
    painter.fillPath(path, GdiplusColor(colour, 255));
}
