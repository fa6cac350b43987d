// The exporter's items: the item loop, persons and pictures (photo cut from its picture in memory and
// clipped to the frame's shape, frame lines, caption box) and signs (glyph outlines that clip the
// persons and pictures linked to them). Frame, caption and glyph shapes come from the geometry the
// screen uses (GfRamki), with the millimetre of the page, so they do not depend on the screen's zoom.

#include "render/GfExport.h"
#include "render/GfRamki.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PaintJobs.h"
#include "render/PdfLibrary.h"
#include "render/Rotate.h"
#include "render/ZasiegWydruku.h"

#include "model/BezpiecznyPlik.h"
#include "model/GfKadrowanie.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

bool finitePositive(double v)
{
    return std::isfinite(v) && v > 0.0;
}

// A working-picture name read from a file is used only as a bare name in the working folder.
bool isBareFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".")
        && name != QLatin1String("..");
}

// At most the pixels a box of widthPt × heightPt needs at the export's photo resolution.
QSize maxPixels(double widthPt, double heightPt)
{
    const auto px = [](double pt) {
        const double v = std::ceil(std::max(pt, 1.0) / 72.0 * GF_ExportPhotoDpi);
        return int(std::clamp(v, 1.0, 20000.0));
    };
    return QSize(px(widthPt), px(heightPt));
}

QImage shrinkTo(const QImage& picture, const QSize& most)
{
    if (picture.isNull() || (picture.width() <= most.width() && picture.height() <= most.height()))
        return picture;
    return picture.scaled(picture.size().boundedTo(most), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A reader of the picture in `device` from its start: the format told by the content, upright.
void startReader(QImageReader& reader, QFile& device)
{
    device.seek(0);
    reader.setDevice(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
}

// Reads the item's crop of a picture file opened by the safe opener (closed: nothing), decoding no more
// than needed when the file is upright. The file is read through that open descriptor only, never
// opened again by its name.
QImage readCrop(const GF_DaneItem& item, QFile& device, double fallbackScale, const QSize& most)
{
    if (!device.isOpen())
        return QImage();
    QImageReader reader;
    startReader(reader, device);
    const QSize size = reader.size();
    if (size.isValid() && reader.transformation() == QImageIOHandler::TransformationNone
        && reader.supportsOption(QImageIOHandler::ClipRect)) {
        const QRect rect = ProstokatKadru(item, size.width(), size.height(), fallbackScale);
        reader.setClipRect(rect);
        if (reader.supportsOption(QImageIOHandler::ScaledSize))
            reader.setScaledSize(rect.size().boundedTo(most));
        QImage picture = reader.read();
        if (!picture.isNull())
            return shrinkTo(picture, most);
    }
    QImageReader all;
    startReader(all, device);
    const QImage whole = all.read();
    if (whole.isNull() || whole.width() <= 0 || whole.height() <= 0)
        return QImage();
    return shrinkTo(whole.copy(ProstokatKadru(item, whole.width(), whole.height(), fallbackScale)), most);
}

// What the photo of a person or picture is cut from: the item with its crop fitted to its box, the
// source picture, the working copy, and the printed size in points.
struct PhotoInput {
    GF_DaneItem Fitted;
    QString Source;
    QString Working;
    double WidthPt = 0.0;
    double HeightPt = 0.0;
};

// The inputs of an item's photo; false when the item shows no photo of a file.
bool photoInput(const GF_DaneItem& item, const QString& mediaFolder, PhotoInput& in)
{
    if (!std::isfinite(item.X) || !std::isfinite(item.Y) || !std::isfinite(item.Width)
        || !std::isfinite(item.Height))
        return false;
    if (item.ImgFileName.isEmpty() && item.ImgFileNameMD5.isEmpty())
        return false;
    const int f = item.TypeItem == GF_TypOsoba ? item.Style.FramePerson : item.Style.Frame;
    const double e = f == 8 ? GF_WachlarzDraw::MmToPt(1.0) : 0.0;
    in.Fitted = item;
    GF_DaneItem& fitted = in.Fitted;
    // A crop stored for a picture of another size is taken to the loaded picture's pixels, as the
    // screen takes it.
    KadrDoObrazu(fitted);
    if (finitePositive(fitted.Crop.PI_ImgW) && finitePositive(fitted.Crop.PI_ImgH))
        DopasujKadr(fitted.Crop, item.Width, item.Height);
    in.Working = isBareFileName(item.ImgFileNameMD5) && !mediaFolder.isEmpty()
        ? QDir(mediaFolder).filePath(item.ImgFileNameMD5)
        : QString();
    in.Source = GF_WachlarzDraw::SourcePicturePath(item);
    in.WidthPt = std::trunc(item.Width) + 2 * e;
    in.HeightPt = std::trunc(item.Height) + 2 * e;
    return true;
}

QImage photoOf(const PhotoInput& in)
{
    return ZdjecieDoEksportu(in.Fitted, in.Source, in.Working, in.WidthPt, in.HeightPt);
}

// Everything the photo depends on: items with equal keys get the same photo.
QString photoKey(const PhotoInput& in)
{
    const GF_DaneItem& item = in.Fitted;
    const GF_KadrZdjecia& c = item.Crop;
    const qint64 picture = item.Image && !item.Image->isNull() ? item.Image->cacheKey() : 0;
    QString key = in.Source + QChar(0) + in.Working + QChar(0) + QString::number(picture);
    for (const double v : { c.PI_ImgW, c.PI_ImgH, c.PI_ScaleInner, c.PI_X1, c.PI_Y1, c.PI_X2, c.PI_Y2,
             in.WidthPt, in.HeightPt })
        key += u' ' + QString::number(v, 'g', 17);
    return key;
}

// 100 - visibility, taken into 0..80: the transparency of a caption fill.
int pdfTransparency(const GF_ParametryGraficzneGrupy& style)
{
    return std::clamp(100 - style.SignatureFrameTransparancy, 0, 80);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Helpers

PdfColor KolorPdf(int colour)
{
    return PdfColor::FromPlatform(ResolveColour(colour));
}

bool UstawSciezke(PdfDocument& document, const QPainterPath& path)
{
    const int n = path.elementCount();
    if (n == 0)
        return false;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return false;
    }
    bool started = false;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (started) {
                document.ClosePath();
                document.MoveTo(e.x, e.y);
            } else {
                document.StartPath(e.x, e.y);
                started = true;
            }
        } else if (!started) {
            document.StartPath(e.x, e.y);
            started = true;
        } else if (e.isLineTo()) {
            document.LineTo(e.x, e.y);
        } else if (e.isCurveTo() && i + 2 < n) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            document.BezierTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
            i += 2;
        }
    }
    document.ClosePath();
    return true;
}

QRect ProstokatKadru(const GF_DaneItem& item, int pictureW, int pictureH, double fallbackScale)
{
    const QRect whole(0, 0, std::max(pictureW, 0), std::max(pictureH, 0));
    if (whole.isEmpty())
        return whole;
    // The crop taken to this picture as the screen takes it to the picture it shows: to its pixels, no
    // crop in place of one that frames nothing usable, and a crop not fitted yet fitted to the box.
    GF_KadrZdjecia c = item.Crop;
    double scaleX = 1.0, scaleY = 1.0;
    if (!SkalaKadru(c, pictureW, pictureH, scaleX, scaleY)) {
        const double k = finitePositive(fallbackScale) ? fallbackScale : 1.0;
        c.PI_ImgW = pictureW / k;
        c.PI_ImgH = pictureH / k;
    }
    KadrDoObrazu(c, pictureW, pictureH, item.Width, item.Height);
    DopasujKadr(c, item.Width, item.Height);
    const double zoom = finitePositive(c.PI_ScaleInner) ? c.PI_ScaleInner : 1.0;
    const double x1 = c.PI_X1 / zoom, y1 = c.PI_Y1 / zoom, x2 = c.PI_X2 / zoom, y2 = c.PI_Y2 / zoom;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) || x2 - x1 < 1.0
        || y2 - y1 < 1.0)
        return whole;
    const auto clampInt = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
    const QRect rect = QRect(clampInt(x1), clampInt(y1), clampInt(x2 - x1), clampInt(y2 - y1)) & whole;
    return rect.isEmpty() ? whole : rect;
}

QImage ZdjecieDoEksportu(const GF_DaneItem& item, const QString& sourcePath, const QString& workingPath,
    double widthPt, double heightPt, GF_ZrodloZdjecia* from)
{
    const QSize most = maxPixels(widthPt, heightPt);
    if (from)
        *from = GF_ZdjecieBrak;
    const auto found = [from](QImage picture, GF_ZrodloZdjecia which) {
        if (!picture.isNull() && from)
            *from = which;
        return picture;
    };
    // The working copy already holds every pixel the printed size needs when its crop is at least
    // as large as the most the export keeps: then it is used as it is (it is usually in memory).
    // A working copy the source no longer gives is passed over for the source (used only when that cannot
    // be read), for the picture in memory too, which may have been read from it: so every frame of one
    // photo prints the same picture, whatever its size. A picture in memory without a working copy was
    // made from the source when it was loaded, and is passed over once the source has changed since.
    const bool held = item.Image && !item.Image->isNull();
    const bool current = !WorkingCopyOutOfDate(sourcePath, workingPath)
        && (!held || MadeFromSourceAsItIs(*item.Image, sourcePath));
    const bool loaded = held && current;
    QSize workingSize = loaded ? item.Image->size() : QSize();
    // Each picture is read from a file opened once, only as a regular file, through that descriptor.
    QFile working;
    if (!held && current && BezpiecznyPlik::Otworz(working, workingPath, BezpiecznyPlik::LimitObrazu)) {
        QImageReader reader;
        startReader(reader, working);
        workingSize = reader.size();
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            workingSize.transpose();
    }
    const auto fromWorking = [&]() {
        if (held) {
            const QImage& copy = *item.Image;
            return shrinkTo(copy.copy(ProstokatKadru(item, copy.width(), copy.height(), 1.0)), most);
        }
        return readCrop(item, working, 1.0, most);
    };
    if (workingSize.isValid()) {
        const QRect crop = ProstokatKadru(item, workingSize.width(), workingSize.height(), 1.0);
        if (crop.width() >= most.width() && crop.height() >= most.height()) {
            QImage picture = fromWorking();
            if (!picture.isNull())
                return found(picture, GF_ZdjecieKopia);
        }
    }
    // Otherwise the source: the working copy is the source reduced to a third, so a crop without the
    // copy's size scales by 3. When the source is gone or unreadable, the working copy all the same.
    QFile source;
    BezpiecznyPlik::Otworz(source, sourcePath, BezpiecznyPlik::LimitObrazu); // refused: left closed
    QImage picture = readCrop(item, source, 3.0, most);
    if (!picture.isNull())
        return found(picture, GF_ZdjecieZrodlo);
    return found(fromWorking(), GF_ZdjecieKopia);
}

// ---------------------------------------------------------------------------------------------
// The item loop

QString GF_WachlarzDraw::SourcePicturePath(const GF_DaneItem& item)
{
    if (item.ImgFileName.isEmpty())
        return QString();
    QString path = RozwinSciezkeMultimediow(item.ImgFileName);
    path.replace(u'\\', u'/');
    return path;
}

void GF_WachlarzDraw::PreparePhotos()
{
    PreparedPhotos.clear();
    if (!Project)
        return;
    // One job per distinct photo, cut on several threads; the items take their photos in list order
    // afterwards, so the document is the same as if each were cut when drawn. Items whose photos come
    // out the same share one picture, which the PDF then holds once.
    struct Job {
        PhotoInput Input;
        QImage Photo;
        std::vector<const GF_DaneItem*> Items;
    };
    std::vector<Job> jobs;
    QHash<QString, size_t> byKey;
    for (const GF_DaneItem& item : Project->Dane.Elementy) {
        // Items inside a sign are drawn from a copy with a box frame, and cut then.
        if ((item.TypeItem != GF_TypOsoba && item.TypeItem != GF_TypObraz) || item.ClipItemID != -1)
            continue;
        PhotoInput input;
        if (!photoInput(item, MediaFolder, input))
            continue;
        const QString key = photoKey(input);
        const auto same = byKey.constFind(key);
        if (same != byKey.cend()) {
            jobs[*same].Items.push_back(&item);
            continue;
        }
        byKey.insert(key, jobs.size());
        jobs.push_back({ std::move(input), QImage(), { &item } });
    }
    RunPaintJobs(int(jobs.size()), [&jobs](int i) { jobs[size_t(i)].Photo = photoOf(jobs[size_t(i)].Input); });
    for (const Job& job : jobs)
        for (const GF_DaneItem* item : job.Items)
            PreparedPhotos[item] = job.Photo;
}

void GF_WachlarzDraw::DrawItems()
{
    if (!Project || !Document())
        return;
    PreparePhotos();
    std::vector<GF_DaneItem>& items = Project->Dane.Elementy;
    for (size_t i = 0; i < items.size(); ++i) {
        GF_DaneItem& item = items[i];
        if (item.ClipItemID != -1)
            continue; // drawn inside its sign
        switch (item.TypeItem) {
        case GF_TypTekst:
            DrawTextItem(item);
            break;
        case GF_TypLinia:
            DrawLineItem(item);
            break;
        case GF_TypZnak:
            DrawSignItem(item);
            break;
        case GF_TypOsoba:
        case GF_TypObraz:
            DrawPersonItem(item);
            break;
        default:
            break;
        }
    }
    PreparedPhotos.clear();
}

// ---------------------------------------------------------------------------------------------
// Persons and pictures

void GF_WachlarzDraw::DrawPersonItem(GF_DaneItem& item)
{
    PdfDocument* doc = Document();
    if (!Project || !doc)
        return;
    const std::optional<QRectF> photoBox = PudelkoZdjeciaNaWydruku(item);
    if (!photoBox)
        return;
    const GF_ParametryGraficzneGrupy& style = item.Style;
    const double mm = MmToPt(1.0);
    const double x = photoBox->x(), y = photoBox->y(), w = photoBox->width(), h = photoBox->height();

    const int f = item.TypeItem == GF_TypOsoba ? style.FramePerson : style.Frame;
    const double e = f == 8 ? mm : 0.0;

    // The frame's shape clips the photo. An outline kind without an outline (kinds past the last one)
    // lets nothing through: neither the photo nor its placeholder shows, as on screen.
    GFScallopCounts counts;
    const QPainterPath clip = f >= 2 ? PhotoFrameShape(f - 1, x, y, w, h, mm, counts, false) : QPainterPath();
    const bool hidden = f >= 2 && clip.isEmpty();

    // The photo: its crop fitted to the box as the screen fits it, cut from the source picture (or the
    // working copy when the source is gone), no finer than the export's photo resolution.
    QImage photo;
    if (!hidden) {
        const auto prepared = PreparedPhotos.find(&item);
        PhotoInput input;
        if (prepared != PreparedPhotos.end())
            photo = prepared->second;
        else if (photoInput(item, MediaFolder, input))
            photo = photoOf(input);
    }

    bool clipped = false;
    if (!hidden && f >= 2 && UstawSciezke(*doc, clip)) {
        doc->SaveState();
        doc->ClipToPath();
        clipped = true;
    }
    if (!photo.isNull()) {
        const int image = doc->AddImage(photo);
        if (image != 0 && doc->SelectImage(image) == 1)
            doc->DrawImage(x - e, y - e, w + 2 * e, h + 2 * e);
    } else if (PictureTloShow && !hidden) {
        doc->SetTransparency(ProcentNaPrzezroczystosc(PictureTloTransparent));
        doc->SetFillColor(KolorPdf(PictureTloColor));
        doc->DrawBox(x - e, y - e, w + 2 * e, h + 2 * e, 1);
        doc->SetTransparency(0);
    }
    if (clipped)
        doc->RestoreState();

    if (f != 0)
        for (const LiniaRamkiNaWydruku& line : LinieRamkiNaWydruku(style, *photoBox))
            DrawPhotoFrame(style, line.Pudelko.x(), line.Pudelko.y(), line.Pudelko.width(),
                line.Pudelko.height(), line.Kolor, line.Grubosc, f, line.Zewnetrzna, counts);

    // The caption box under the photo, shaped as on screen.
    const QString caption = TekstOpisu(item, *Project);
    if (caption.isEmpty())
        return;
    doc->SelectFont(doc->AddTrueTypeFontSubset(style.SignatureFrameFontName, caption, 0));
    doc->SetTextSize(style.SignatureFrameFontSize);
    const double tw = doc->TextWidth(caption);
    const double th = doc->WrappedTextHeight(tw + 1.0, caption);
    const double p = MmToPt(2.2);
    const QRectF box = CaptionBoxRect(*photoBox, QSizeF(tw, th), p, CmToPt(0.3), style.SignatureFrameAlign);

    doc->SetTransparency(pdfTransparency(style));
    doc->SetLineColor(KolorPdf(style.SignatureFrameBorder));
    doc->SetLineWidth(CmToPt(0.05));
    doc->SetFillColor(KolorPdf(style.SignatureFrameFill));
    const int kind = style.SignatureFrameType;
    if (kind == 1) {
        doc->DrawBox(box.x(), box.y(), box.width(), box.height(), 1);
        doc->SetTransparency(0);
        doc->DrawBox(box.x(), box.y(), box.width(), box.height(), 0);
    } else if (kind >= 2) {
        // Fill translucent, border opaque.
        BuildCaptionBoxEdgePath(kind, box.x(), box.y(), box.width(), box.height(), p);
        doc->DrawPath(1);
        doc->SetTransparency(0);
        BuildCaptionBoxEdgePath(kind, box.x(), box.y(), box.width(), box.height(), p);
        doc->DrawPath(0);
    }
    doc->SetTransparency(0);
    doc->SetTextAlignment(1);
    doc->ResetTextOption(0);
    doc->SetTextColor(KolorPdf(style.SignatureFrameFontColor));
    doc->DrawTextBox(box.x(), box.y() + (box.height() - th) * 0.5, box.width(), th, caption, 1);
}

void GF_WachlarzDraw::DrawPhotoFrame(const GF_ParametryGraficzneGrupy&, double x, double y, double w,
    double h, int colour, double width, int kind, bool outer, GFScallopCounts& counts)
{
    PdfDocument* doc = Document();
    if (!doc || kind <= 0)
        return;
    doc->SetLineColor(KolorPdf(colour));
    doc->SetLineWidth(width);
    if (kind == 1) {
        doc->DrawBox(x, y, w, h, 0);
    } else if (kind == 2) {
        doc->DrawEllipse(x + w * 0.5, y + h * 0.5, w, h, 0);
    } else if (UstawSciezke(*doc, PhotoFrameShape(kind - 1, x, y, w, h, MmToPt(1.0), counts, outer))) {
        doc->DrawPath(0);
    }
}

void GF_WachlarzDraw::BuildCaptionBoxEdgePath(int kind, double x, double y, double w, double h, double r)
{
    if (PdfDocument* doc = Document())
        UstawSciezke(*doc, CaptionBoxPath(kind, x, y, w, h, r));
}

// ---------------------------------------------------------------------------------------------
// Signs

void GF_WachlarzDraw::BuildShapePath(const GF_DaneItem& item)
{
    PdfDocument* doc = Document();
    if (!doc)
        return;
    const GFTloSVG& glyph = item.GlyphShape;
    // The sign's own scales, as on screen; an item without them is sized by its box.
    ShapeScaleX = item.CharScalaX;
    ShapeScaleY = item.CharScalaY;
    if (!finitePositive(ShapeScaleX) && finitePositive(glyph.MaxX))
        ShapeScaleX = item.Width / glyph.MaxX;
    if (!finitePositive(ShapeScaleY) && finitePositive(glyph.MaxY))
        ShapeScaleY = item.Height / glyph.MaxY;
    ShapeOffsetX = item.X;
    ShapeOffsetY = item.Y;
    UstawSciezke(
        *doc, SignGlyphPath(glyph, ShapeScaleX, ShapeScaleY, ShapeOffsetX, ShapeOffsetY, 0.0, 0.0, 1.0));
}

void GF_WachlarzDraw::DrawSignItem(GF_DaneItem& sign)
{
    PdfDocument* doc = Document();
    if (!Project || !doc)
        return;
    const GF_ParametryGraficzneGrupy& style = sign.Style;
    const bool hasPath = !SignGlyphPath(sign.GlyphShape, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0).isEmpty();

    if (hasPath) {
        BuildShapePath(sign);
        doc->SaveState();
        doc->ClipToPath();
        std::vector<GF_DaneItem>& items = Project->Dane.Elementy;
        for (size_t i = 0; i < items.size(); ++i) {
            const GF_DaneItem& linked = items[i];
            if (linked.ClipItemID == -1 || linked.ClipItemID != sign.ClipID || &linked == &sign)
                continue;
            if (linked.TypeItem != GF_TypOsoba && linked.TypeItem != GF_TypObraz)
                continue;
            // Inside a sign a photo gets a box frame, as on screen; the item keeps its own frame kind,
            // so a copy is drawn.
            GF_DaneItem item = linked;
            if (item.TypeItem == GF_TypOsoba && item.Style.FramePerson > 1)
                item.Style.FramePerson = 1;
            if (item.TypeItem == GF_TypObraz && item.Style.Frame > 1)
                item.Style.Frame = 1;
            DrawPersonItem(item);
        }
        doc->RestoreState();
    }
    if (!hasPath)
        return;
    doc->SetLineColor(KolorPdf(style.FrameColor));
    doc->SetFillColor(KolorPdf(style.SignatureFrameFill));
    if (style.SignatureFrameType == 1) {
        BuildShapePath(sign);
        doc->SetTransparency(ProcentNaPrzezroczystosc(style.SignatureFrameTransparancy));
        doc->DrawPath(1);
        doc->SetTransparency(0);
    }
    if (style.FramePerson == 1) {
        BuildShapePath(sign);
        doc->SetLineWidth(MmToPt(style.FrameSize));
        doc->SetLineColor(KolorPdf(style.FrameColor));
        doc->DrawPath(0);
    }
}
