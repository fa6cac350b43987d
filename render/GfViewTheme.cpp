// Page view: the theme on screen — a vector tree shape fitted into the page and filled outline group by
// outline group, or a picture stretched over the page (or fitted into a chooser tile), with the picture
// cache of two slots (full-size and ".preview").

#include "render/Gfviewunit.h"

#include "model/BezpiecznyPlik.h"
#include "model/Gfprojektunit.h"
#include "render/GfTloRysowanie.h"
#include "render/PainterRules.h"
#include "render/Rotate.h"

#include <QFileInfo>

#include <cmath>

namespace {

// Above this many pixels a scaled copy of a picture is not kept; the picture is drawn scaled directly.
constexpr qint64 kMaxScaledPixels = qint64(24) * 1024 * 1024;
const char* const kScaleKey = "tarnika-scale";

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

} // namespace

void GFView::DrawTheme(bool tileFrame, QPainter& painter, double width, double height, double scrollX,
    double scrollY, bool marginsInPageUnits, bool zoomed, bool preview)
{
    GF_Tlo& bg = CurrentProject().Tlo;
    GFTloSVG* theme = MotywDoRysowania(ThemeCatalog, CurrentTheme, bg, preview);
    if (preview && !CurrentTheme)
        CurrentTheme = theme;
    if (!theme)
        return;
    if (!theme->IsVector) {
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
    RysujGrupyWypelnienia(
        painter, GrupyWypelnieniaMotywu(*theme, fit, bg, preview, scrollX, scrollY, zoomed ? Zoom : 1.0));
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
