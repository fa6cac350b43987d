// Output half of the PDF layer: the one replay of the display list with a QPainter, the PDF file
// (QPdfWriter, then qpdf for the exact page box and the encryption) and the PNG/JPEG page.

#define POINTERHOLDER_TRANSITION 4
#include "render/PdfLibrary.h"
#include "render/PaintJobs.h"
#include "render/PathCoverage.h"
#include "render/PdfText.h"

#include "model/BezpiecznyPlik.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRadialGradient>
#include <QSaveFile>
#include <QScopeGuard>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <zlib.h>

#include <csetjmp>
#include <cstdio>
// The JPEG library's header needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QColor toQColor(const PdfColor& c)
{
    return QColor(c.Red8(), c.Green8(), c.Blue8());
}

QPen penOf(const PdfState& s)
{
    QPen pen(toQColor(s.Line));
    pen.setWidthF(s.LineWidth);
    pen.setCapStyle(s.LineCap == 1 ? Qt::RoundCap : s.LineCap == 2 ? Qt::SquareCap : Qt::FlatCap);
    pen.setJoinStyle(s.LineJoin == 1 ? Qt::RoundJoin : s.LineJoin == 2 ? Qt::BevelJoin : Qt::MiterJoin);
    pen.setMiterLimit(5.0);
    if (s.DashLength > 0.0 || s.GapLength > 0.0) {
        // Qt measures dash patterns in pen widths.
        const double w = s.LineWidth > 0.0 ? s.LineWidth : 1.0;
        pen.setDashPattern({ std::max(s.DashLength / w, 1e-3), std::max(s.GapLength / w, 1e-3) });
    }
    return pen;
}

QBrush brushOf(const PdfState& s, double alpha = 1.0)
{
    if (s.Shading) {
        QColor from = toQColor(s.Shading->FromColor);
        QColor to = toQColor(s.Shading->ToColor);
        from.setAlphaF(float(alpha));
        to.setAlphaF(float(alpha));
        if (s.Shading->Radial) {
            // A unit circle stretched to the half-axes about the centre.
            QRadialGradient gradient(QPointF(0.0, 0.0), 1.0);
            gradient.setColorAt(0.0, from);
            gradient.setColorAt(1.0, to);
            gradient.setSpread(QGradient::PadSpread);
            QBrush brush(gradient);
            brush.setTransform(QTransform(
                s.Shading->RadiusX, 0.0, 0.0, s.Shading->RadiusY, s.Shading->From.x(), s.Shading->From.y()));
            return brush;
        }
        QLinearGradient gradient(s.Shading->From, s.Shading->To);
        gradient.setColorAt(0.0, from);
        gradient.setColorAt(1.0, to);
        gradient.setSpread(QGradient::PadSpread);
        return QBrush(gradient);
    }
    return QBrush(toQColor(s.Fill));
}

// Paints a shape by a drawing option: 0 outline, 1 fill, 2 fill and outline. A translucent shading
// carries its transparency in the colours of its stops (the PDF engine ignores the painter's
// opacity for shadings), so it is filled first and outlined after.
template <typename Draw>
void paintShape(QPainter& painter, const PdfState& s, int option, Draw draw)
{
    const double opacity = 1.0 - s.Transparency / 100.0;
    if (s.Shading && s.Transparency > 0 && option != 0) {
        painter.setOpacity(1.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(brushOf(s, opacity));
        draw();
        if (option == 1)
            return;
        option = 0;
    }
    painter.setOpacity(opacity);
    painter.setPen(option == 1 ? QPen(Qt::NoPen) : PdfStroke::ForDevice(painter, penOf(s)));
    painter.setBrush(option == 0 ? QBrush(Qt::NoBrush) : brushOf(s));
    draw();
}

// The device pixels a drawing can touch under the transform; none for operations that only change
// the state or clip, and for texts (their extent is known only once laid out): those always replay.
std::optional<QRectF> deviceReach(const PdfOp& op, const QTransform& transform)
{
    const double pen = StrokeReach(penOf(op.State));
    QRectF bound;
    switch (op.Kind) {
    case PdfOpKind::DrawImage:
        bound = op.Rect.normalized();
        break;
    case PdfOpKind::DrawBox:
    case PdfOpKind::DrawRoundedBox:
    case PdfOpKind::DrawCircle:
    case PdfOpKind::DrawEllipse:
        bound = op.Rect.normalized().adjusted(-pen, -pen, pen, pen);
        break;
    case PdfOpKind::DrawLine:
        bound = QRectF(op.Line.p1(), op.Line.p2()).normalized().adjusted(-pen, -pen, pen, pen);
        break;
    case PdfOpKind::DrawPath:
    case PdfOpKind::FillThemePath:
        bound = op.Path.controlPointRect().adjusted(-pen, -pen, pen, pen);
        break;
    default:
        return std::nullopt;
    }
    if (!std::isfinite(bound.x()) || !std::isfinite(bound.y()) || !std::isfinite(bound.width())
        || !std::isfinite(bound.height()))
        return std::nullopt;
    return transform.mapRect(bound).adjusted(-2.0, -2.0, 2.0, 2.0);
}

// A path with its own data: QPainterPath keeps caches in its shared data that painting fills in, so
// bands painted at the same time each paint their own copy.
QPainterPath privateCopy(const QPainterPath& path)
{
    QPainterPath copy;
    copy.setFillRule(path.fillRule());
    copy.addPath(path);
    return copy;
}

// The pixel size a picture is decoded at for a drawing rectangle.
QSize pictureSize(const QSizeF& targetPixels)
{
    return QSize(std::max(1, int(std::ceil(targetPixels.width()))),
        std::max(1, int(std::ceil(targetPixels.height()))));
}

} // namespace

// The pictures of a banded replay: each decoded once at the size its drawing needs, shared by the
// bands that draw it, and dropped when the last of them is done with it.
class PdfDocument::PictureSource {
public:
    explicit PictureSource(const PdfDocument& document)
        : m_document(document)
    {
    }

    /// Counts one drawing of a picture by a band (before the bands are painted).
    void Expect(int handle, const QSizeF& targetPixels) { ++m_entries[key(handle, targetPixels)].Uses; }

    /// The picture of a drawing; decoded by the first band that needs it.
    QImage Take(int handle, const QSizeF& targetPixels, int)
    {
        const Key k = key(handle, targetPixels);
        std::shared_future<QImage> ready;
        std::promise<QImage> promise;
        bool decode = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            Entry& entry = m_entries[k];
            if (!entry.Started) {
                entry.Started = true;
                entry.Ready = promise.get_future().share();
                decode = true;
            }
            ready = entry.Ready;
        }
        if (decode) {
            // A decoding that fails fails every band waiting for the picture, with its exception.
            try {
                promise.set_value(m_document.decodeImage(handle, targetPixels));
            } catch (...) {
                promise.set_exception(std::current_exception());
            }
        }
        QImage picture = ready.get();
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_entries.find(k);
        if (it != m_entries.end() && --it->second.Uses <= 0)
            m_entries.erase(it);
        return picture;
    }

private:
    using Key = std::tuple<int, int, int>;
    struct Entry {
        int Uses = 0;
        bool Started = false;
        std::shared_future<QImage> Ready;
    };
    static Key key(int handle, const QSizeF& targetPixels)
    {
        const QSize size = pictureSize(targetPixels);
        return { handle, size.width(), size.height() };
    }

    const PdfDocument& m_document;
    std::mutex m_mutex;
    std::map<Key, Entry> m_entries;
};

// ---------------------------------------------------------------------------------------------
// Replay

QImage PdfDocument::decodeImage(int handle, const QSizeF& targetPixels) const
{
    if (handle < 1 || handle > int(m_images.size()))
        return QImage();
    const Image& image = m_images[size_t(handle - 1)];
    QImage picture;
    if (!image.Picture.isNull()) {
        picture = image.Picture;
    } else {
        QByteArray bytes = image.Bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        reader.setAllocationLimit(1024); // MB: large photos are common; they are shrunk right away
        QSize native = reader.size();
        QSize want(int(std::ceil(targetPixels.width())), int(std::ceil(targetPixels.height())));
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            want.transpose();
        // Decode no finer than needed: a large photo shrinks while it is read.
        if (native.isValid() && want.width() > 0 && want.height() > 0
            && (want.width() < native.width() || want.height() < native.height()))
            reader.setScaledSize(want.boundedTo(native).expandedTo(QSize(1, 1)));
        picture = reader.read();
    }
    const QSize want(std::max(1, int(std::ceil(targetPixels.width()))),
        std::max(1, int(std::ceil(targetPixels.height()))));
    if (!picture.isNull() && (picture.width() > want.width() || picture.height() > want.height()))
        picture
            = picture.scaled(want.boundedTo(picture.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

void PdfDocument::Replay(QPainter& painter, double pixelsPerPoint) const
{
    replay(painter, pixelsPerPoint, nullptr, nullptr, 0);
}

void PdfDocument::replay(
    QPainter& painter, double pixelsPerPoint, const QRectF* visible, PictureSource* pictures, int band) const
{
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    int saved = 0;
    for (const PdfOp& op : m_ops) {
        const PdfState& s = op.State;
        if (visible) {
            const std::optional<QRectF> bound = deviceReach(op, painter.transform());
            if (bound && !bound->intersects(*visible))
                continue;
        }
        switch (op.Kind) {
        case PdfOpKind::SaveState:
            painter.save();
            ++saved;
            break;
        case PdfOpKind::RestoreState:
            if (saved > 0) {
                painter.restore();
                --saved;
            }
            break;
        case PdfOpKind::ClipToPath:
            painter.setClipPath(pictures ? privateCopy(op.Path) : op.Path, Qt::IntersectClip);
            break;
        case PdfOpKind::DrawImage: {
            // Decoded per drawing, so that only one full-size picture is in memory at a time.
            const QSizeF px(
                std::abs(op.Rect.width()) * pixelsPerPoint, std::abs(op.Rect.height()) * pixelsPerPoint);
            const QImage picture = pictures ? pictures->Take(s.Image, px, band) : decodeImage(s.Image, px);
            if (!picture.isNull()) {
                painter.setOpacity(1.0 - s.Transparency / 100.0);
                painter.drawImage(op.Rect, picture);
            }
            break;
        }
        case PdfOpKind::DrawBox:
            paintShape(painter, s, op.Option, [&] { painter.drawRect(op.Rect); });
            break;
        case PdfOpKind::DrawRoundedBox:
            paintShape(
                painter, s, op.Option, [&] { painter.drawRoundedRect(op.Rect, op.Radius, op.Radius); });
            break;
        case PdfOpKind::DrawCircle:
        case PdfOpKind::DrawEllipse:
            paintShape(painter, s, op.Option, [&] { painter.drawEllipse(op.Rect); });
            break;
        case PdfOpKind::DrawLine:
            paintShape(painter, s, 0, [&] { painter.drawLine(op.Line); });
            break;
        case PdfOpKind::DrawPath:
            paintShape(painter, s, op.Option,
                [&] { PdfStroke::DrawPath(painter, pictures ? privateCopy(op.Path) : op.Path); });
            break;
        case PdfOpKind::FillThemePath:
            paintShape(painter, s, 1, [&] { painter.drawPath(pictures ? privateCopy(op.Path) : op.Path); });
            break;
        case PdfOpKind::DrawTextBox:
        case PdfOpKind::DrawTextBoxMatrix: {
            QTextLayout layout(
                PdfText::Normalised(op.Text), FontFor(s.Font, s.TextSize), PdfText::MeasureDevice());
            PdfText::Layout(layout, op.Rect.width(), s.TextAlign);
            painter.setOpacity(1.0 - s.Transparency / 100.0);
            painter.setPen(toQColor(s.Text));
            painter.setBrush(Qt::NoBrush);
            if (op.Kind == PdfOpKind::DrawTextBox) {
                layout.draw(&painter, op.Rect.topLeft());
            } else {
                // Box (top-down) -> unit square (v up) -> page bottom-up -> page top-down.
                const QTransform toUnit(1.0 / op.Rect.width(), 0, 0, -1.0 / op.Rect.height(), 0, 1.0);
                const QTransform toTopDown(1, 0, 0, -1, 0, m_pageHeight);
                painter.save();
                painter.setTransform(toUnit * op.Matrix * toTopDown, true);
                layout.draw(&painter, QPointF(0, 0));
                painter.restore();
            }
            break;
        }
        default:
            break;
        }
    }
    while (saved-- > 0)
        painter.restore();
}

// ---------------------------------------------------------------------------------------------
// PDF

QByteArray PdfDocument::SaveToMemory(QString* error) const
{
    // QPdfWriter keeps page sizes in whole points: give it the size rounded up and shift the
    // drawing so that the page's top edge stays at the top; qpdf then sets the exact page box.
    const int qtWidth = int(std::ceil(m_pageWidth - 1e-6));
    const int qtHeight = int(std::ceil(m_pageHeight - 1e-6));
    QByteArray raw;
    {
        QBuffer buffer(&raw);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("Tarnika"));
        const QPageSize size(QSizeF(qtWidth, qtHeight), QPageSize::Point, QString(), QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) {
            setError(error, QStringLiteral("Nie można utworzyć dokumentu PDF."));
            return QByteArray();
        }
        painter.translate(0.0, qtHeight - m_pageHeight);
        Replay(painter, 300.0 / 72.0);
        painter.end();
    }
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("page", raw.constData(), size_t(raw.size()));
        const QPDFObjectHandle box
            = QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0.0, 0.0, m_pageWidth, m_pageHeight));
        for (QPDFObjectHandle page : pdf.getAllPages()) {
            page.replaceKey("/MediaBox", box);
            for (const char* key : { "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox" })
                if (page.hasKey(key))
                    page.replaceKey(key, box);
        }
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        if (m_encrypt) {
            const QByteArray user = m_userPassword.toUtf8();
            const QByteArray owner = m_ownerPassword.toUtf8();
            const bool printHigh = m_permissions & PdfAllowPrintHighRes;
            const bool print = m_permissions & PdfAllowPrint;
            writer.setR6EncryptionParameters(user.constData(), owner.constData(),
                m_permissions & PdfAllowAccessibility, m_permissions & PdfAllowCopy,
                m_permissions & PdfAllowAssemble, m_permissions & PdfAllowAnnotate,
                m_permissions & PdfAllowFillForms, m_permissions & PdfAllowModify,
                printHigh   ? qpdf_r3p_full
                    : print ? qpdf_r3p_low
                            : qpdf_r3p_none,
                true);
        }
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
    } catch (const std::exception& e) {
        setError(
            error, QStringLiteral("Nie można zapisać dokumentu PDF: ") + QString::fromLocal8Bit(e.what()));
        return QByteArray();
    }
}

namespace {

// The message of a file that could not be written, with the reason in Polish.
QString writeFailure(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Nie można zapisać pliku „") + QFileInfo(fileName).fileName()
        + QStringLiteral("”: ") + reason + QLatin1Char('.');
}

// Writes bytes through a temporary file beside the target; the target changes only on success.
// The flush comes before the commit: a commit whose own last flush fails (a full disk) still
// reports success.
bool writeWhole(const QString& fileName, const QByteArray& bytes, QString* error)
{
    QSaveFile file(fileName);
    QString why;
    if (!file.open(QIODevice::WriteOnly) || !BezpiecznyPlik::ZapiszWszystko(file, bytes, &why)
        || !BezpiecznyPlik::Oproznij(file, &why) || !file.commit()) {
        setError(error, writeFailure(fileName, why.isEmpty() ? BezpiecznyPlik::Powod(file) : why));
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace

bool PdfDocument::Save(const QString& fileName, QString* error) const
{
    const QByteArray bytes = SaveToMemory(error);
    return !bytes.isEmpty() && writeWhole(fileName, bytes, error);
}

// ---------------------------------------------------------------------------------------------
// Pictures

QSize PdfDocument::RasterSize(double widthPt, double heightPt, double dpi)
{
    if (!std::isfinite(widthPt * heightPt * dpi) || widthPt <= 0.0 || heightPt <= 0.0 || dpi <= 0.0)
        return QSize();
    // The fraction of a pixel is dropped, as the screen's bitmaps drop it (a millionth of a pixel
    // is allowed for the rounding of the product); a page always has at least one pixel each way.
    const double w = std::max(1.0, std::floor(widthPt * dpi / 72.0 + 1e-6));
    const double h = std::max(1.0, std::floor(heightPt * dpi / 72.0 + 1e-6));
    if (w > 1e9 || h > 1e9) // absurd: report as too large
        return QSize(1000000000, 1000000000);
    return QSize(int(w), int(h));
}

QSize PdfDocument::RasterSize(double dpi) const
{
    return RasterSize(m_pageWidth, m_pageHeight, dpi);
}

bool PdfDocument::CanRender(double widthPt, double heightPt, double dpi, QString* error)
{
    const QSize size = RasterSize(widthPt, heightPt, dpi);
    const qint64 bytes = qint64(std::max(size.width(), 0)) * std::max(size.height(), 0) * 4;
    if (!size.isEmpty() && bytes <= PdfMaxRasterBytes)
        return true;
    if (!size.isValid() || size.isEmpty())
        setError(error,
            QStringLiteral(
                "Nie można zapisać obrazu strony: nieprawidłowy rozmiar strony lub rozdzielczość."));
    else
        setError(error,
            QStringLiteral("Strona jest zbyt duża, aby zapisać ją jako obraz w rozdzielczości %1 dpi "
                           "(%2 × %3 pikseli, około %4 MB pamięci). Zmniejsz rozmiar strony albo "
                           "wyeksportuj ją do PDF.")
                .arg(dpi)
                .arg(size.width())
                .arg(size.height())
                .arg(bytes / (1024 * 1024)));
    return false;
}

QImage PdfDocument::RenderPage(double dpi, QString* error) const
{
    if (!CanRender(m_pageWidth, m_pageHeight, dpi, error))
        return QImage();
    const QSize size = RasterSize(dpi);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        setError(error,
            QStringLiteral("Brak pamięci na obraz strony (%1 × %2 pikseli).")
                .arg(size.width())
                .arg(size.height()));
        return QImage();
    }
    image.fill(Qt::white);
    // Paint at 72 dpi so that fonts sized in points are sized in page units, then record the dpi.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    {
        QPainter painter(&image);
        painter.scale(dpi / 72.0, dpi / 72.0);
        Replay(painter, dpi / 72.0);
    }
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

namespace {

// Rows of the page painted by one band: a band of an A1 page at 300 dpi holds about 7 MB.
constexpr int kBandRows = 128;
// zlib level of PNG pages: a poster page is tens of megapixels, mostly smooth fills that the row
// filters below already turn into runs; higher levels gain little and take several times longer.
constexpr int kPngLevel = 2;
constexpr int kJpegQuality = 92;

void putBigEndian(QByteArray& out, quint32 v)
{
    const char bytes[4] = { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
    out.append(bytes, 4);
}

// One PNG chunk: length, type, data and the CRC of type and data.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk;
    chunk.reserve(data.size() + 12);
    putBigEndian(chunk, quint32(data.size()));
    chunk.append(type, 4);
    chunk.append(data);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    putBigEndian(chunk, quint32(crc));
    return chunk;
}

// A band of a PNG page: its rows filtered (the first row by its left neighbours only, so that the
// band does not depend on the one above; the others by the Paeth predictor) and deflated as a part
// of the page's one zlib stream that ends on a byte boundary (the last band ends the stream).
struct PngBand {
    QByteArray Chunk; ///< the IDAT chunk
    uLong Adler = 1; ///< Adler-32 of the filtered rows
    qint64 Length = 0; ///< filtered bytes
};

// A deflate stream that is ended however the band ends.
struct Deflater {
    z_stream Stream {};
    Deflater()
    {
        const int result = deflateInit2(&Stream, kPngLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        if (result == Z_MEM_ERROR)
            throw std::bad_alloc();
        if (result != Z_OK)
            throw std::runtime_error("deflateInit2");
    }
    ~Deflater() { deflateEnd(&Stream); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
};

// Throws what failed: std::bad_alloc when memory ran short.
PngBand encodePngBand(const QImage& rows, bool last)
{
    PngBand band;
    Deflater deflater;
    z_stream& z = deflater.Stream;
    const int w = rows.width();
    const size_t n = size_t(w) * 3;
    std::vector<uchar> previous(n), current(n), filtered(n + 1);
    QByteArray data;
    data.reserve(qsizetype((n + 1) * size_t(rows.height()) / 8) + 1024);
    qsizetype used = 0;
    // Deflates the filtered row; the band's last row ends the band's part of the stream.
    const auto put = [&](int flush) {
        z.next_in = filtered.data();
        z.avail_in = uInt(filtered.size());
        do {
            if (data.size() - used < 65536)
                data.resize(std::max(data.size() * 2, used + qsizetype(131072)));
            z.next_out = reinterpret_cast<Bytef*>(data.data() + used);
            z.avail_out = uInt(data.size() - used);
            const int result = deflate(&z, flush);
            used = data.size() - qsizetype(z.avail_out);
            if (result == Z_STREAM_END)
                return;
            if (result == Z_MEM_ERROR)
                throw std::bad_alloc();
            if (result != Z_OK && result != Z_BUF_ERROR)
                throw std::runtime_error("deflate");
        } while (z.avail_in > 0 || z.avail_out == 0);
    };
    for (int y = 0; y < rows.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
        uchar* c = current.data();
        for (int x = 0; x < w; ++x) {
            c[size_t(x) * 3] = uchar(qRed(src[x]));
            c[size_t(x) * 3 + 1] = uchar(qGreen(src[x]));
            c[size_t(x) * 3 + 2] = uchar(qBlue(src[x]));
        }
        uchar* out = filtered.data();
        const uchar* up = previous.data();
        if (y == 0) {
            out[0] = 1; // Sub
            for (size_t i = 0; i < n; ++i)
                out[1 + i] = uchar(c[i] - (i >= 3 ? c[i - 3] : 0));
        } else {
            out[0] = 4; // Paeth
            for (size_t i = 0; i < n; ++i) {
                const int a = i >= 3 ? c[i - 3] : 0;
                const int b = up[i];
                const int cc = i >= 3 ? up[i - 3] : 0;
                const int p = a + b - cc;
                const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - cc);
                const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : cc;
                out[1 + i] = uchar(c[i] - predicted);
            }
        }
        band.Adler = adler32(band.Adler, filtered.data(), uInt(filtered.size()));
        band.Length += qint64(filtered.size());
        const bool end = y == rows.height() - 1;
        put(end ? (last ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH);
        current.swap(previous);
    }
    data.truncate(used);
    band.Chunk = pngChunk("IDAT", data);
    return band;
}

// The reason, in Polish, of a page picture that failed with an exception.
QString failureReason(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("brak pamięci na obraz strony");
    } catch (const std::length_error&) {
        return QStringLiteral("brak pamięci na obraz strony");
    } catch (...) {
    }
    return QStringLiteral("błąd wewnętrzny programu podczas rysowania strony");
}

// The bands of a page picture under way: painted on the paint threads and on the exporting thread,
// and taken by the exporting thread in order. The pixels of the bands being painted (and, for JPEG,
// of those painted and not yet written) live in a few buffers used again and again, so that the
// memory of a page stays that of a few bands.
class BandRun {
public:
    struct Band {
        int Buffer = -1; ///< JPEG: the buffer holding the painted rows
        PngBand Png; ///< PNG: the encoded rows
    };
    /// Paints band `k` into `memory`, which holds its rows, and returns it (the PNG band encoded).
    using Painter = std::function<PngBand(int k, uchar* memory)>;

    BandRun(int bands, int buffers, size_t bandBytes, bool keepsPixels, Painter paint)
        : m_done(size_t(bands))
        , m_pixels(size_t(buffers))
        , m_bandBytes(bandBytes)
        , m_keepsPixels(keepsPixels)
        , m_paint(std::move(paint))
    {
        m_idle.reserve(size_t(buffers)); // handing a buffer back never allocates
        for (int i = buffers - 1; i >= 0; --i)
            m_idle.push_back(i);
    }

    /// A paint thread's work: bands until none is left or the run stops.
    void Work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] { return m_stopped || !canStart() || !m_idle.empty(); });
            if (m_stopped || !canStart())
                return;
            paintNext(lock);
        }
    }

    /// Band `k`, once painted; meanwhile the exporting thread paints bands itself. Null when the run
    /// stopped (a band failed, or the export gave up).
    std::optional<Band> Take(int k)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_stopped)
                return std::nullopt;
            if (m_done[size_t(k)].Ready) {
                Band band = std::move(m_done[size_t(k)].Value);
                m_done[size_t(k)] = Slot();
                return band;
            }
            if (canStart() && !m_idle.empty())
                paintNext(lock);
            else
                m_changed.wait(lock);
        }
    }

    /// The rows of a band taken and not yet given back (JPEG).
    const uchar* Pixels(const Band& band) const { return m_pixels[size_t(band.Buffer)].get(); }

    /// Gives a taken band's buffer back.
    void Release(const Band& band)
    {
        if (band.Buffer < 0)
            return;
        const std::lock_guard lock(m_mutex);
        m_idle.push_back(band.Buffer);
        m_changed.notify_all();
    }

    /// No band starts any more, and every thread that waits wakes and ends.
    void Stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
    }

private:
    struct Slot {
        bool Ready = false;
        Band Value;
    };

    bool canStart() const { return m_next < int(m_done.size()); }

    // Paints the next band into a free buffer: called, and returns, with the lock held, when a band
    // can start and a buffer is free. What the band throws stops the run and is thrown on; nothing of a
    // failed band is left for the exporting thread to read.
    void paintNext(std::unique_lock<std::mutex>& lock)
    {
        const int k = m_next++;
        const int buffer = m_idle.back();
        m_idle.pop_back();
        lock.unlock();
        Band band;
        try {
            if (PdfDocument::BandStarted)
                PdfDocument::BandStarted(k);
            std::unique_ptr<uchar[]>& memory = m_pixels[size_t(buffer)];
            const bool refused = PdfDocument::BandAllocates && !PdfDocument::BandAllocates(k);
            if (!memory && !refused)
                memory.reset(new (std::nothrow) uchar[m_bandBytes]);
            if (!memory || refused)
                throw std::bad_alloc();
            band.Png = m_paint(k, memory.get());
        } catch (...) {
            lock.lock();
            m_stopped = true;
            m_idle.push_back(buffer);
            m_changed.notify_all();
            throw;
        }
        lock.lock();
        if (m_keepsPixels)
            band.Buffer = buffer;
        else
            m_idle.push_back(buffer);
        Slot& slot = m_done[size_t(k)];
        slot.Value = std::move(band);
        slot.Ready = true;
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Slot> m_done; ///< by band
    std::vector<std::unique_ptr<uchar[]>> m_pixels; ///< the buffers
    std::vector<int> m_idle; ///< the buffers free
    int m_next = 0; ///< the next band to paint
    bool m_stopped = false;
    const size_t m_bandBytes;
    const bool m_keepsPixels;
    const Painter m_paint;
};

// The JPEG library reports fatal errors by a jump back into the writer's call.
struct JpegFailure {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->Jump, 1);
}

// The compressed bytes of a JPEG page, in a buffer of ours that grows as needed. (libjpeg's own memory
// destination hands its buffer over only when the compression finishes: a page given up half way
// left a pointer to a buffer the library had already freed, which was then freed again.)
struct JpegBytes {
    jpeg_destination_mgr Manager {}; // first: libjpeg's pointer to it is a pointer to this
    std::vector<JOCTET> Bytes;
    size_t Used = 0; // the bytes written, once the compression has finished

    void Attach(j_compress_ptr info)
    {
        Manager.init_destination = &JpegBytes::init;
        Manager.empty_output_buffer = &JpegBytes::empty;
        Manager.term_destination = &JpegBytes::term;
        info->dest = &Manager;
    }
    static JpegBytes& of(j_compress_ptr info) { return *reinterpret_cast<JpegBytes*>(info->dest); }
    // Room for `size` bytes, the first `kept` kept; on no memory the library's error exit (a jump).
    static void grow(j_compress_ptr info, size_t size, size_t kept)
    {
        JpegBytes& self = of(info);
        bool ok = true;
        try {
            self.Bytes.resize(size);
        } catch (const std::bad_alloc&) {
            ok = false;
        } catch (const std::length_error&) {
            ok = false;
        }
        if (!ok)
            ERREXIT(info, JERR_OUT_OF_MEMORY);
        self.Manager.next_output_byte = self.Bytes.data() + kept;
        self.Manager.free_in_buffer = size - kept;
    }
    static void init(j_compress_ptr info) { grow(info, size_t(1) << 16, 0); }
    static boolean empty(j_compress_ptr info)
    {
        const size_t full = of(info).Bytes.size();
        grow(info, full * 2, full);
        return TRUE;
    }
    static void term(j_compress_ptr info)
    {
        JpegBytes& self = of(info);
        self.Used = self.Bytes.size() - self.Manager.free_in_buffer;
    }
};

// A JPEG page written band by band into memory. Every call that enters the library holds no
// object with a destructor between its jump point and the library's calls.
class JpegPage {
public:
    JpegPage()
    {
        m_info.err = jpeg_std_error(&m_failure.Manager);
        m_failure.Manager.error_exit = jpegFailed;
    }
    ~JpegPage()
    {
        if (m_created)
            jpeg_destroy_compress(&m_info);
    }
    JpegPage(const JpegPage&) = delete;
    JpegPage& operator=(const JpegPage&) = delete;

    bool Start(int width, int height, int dpi)
    {
        if (setjmp(m_failure.Jump))
            return false;
        jpeg_create_compress(&m_info);
        m_created = true;
        m_bytes.Attach(&m_info);
        m_info.image_width = JDIMENSION(width);
        m_info.image_height = JDIMENSION(height);
        m_info.input_components = 4;
        m_info.in_color_space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        jpeg_set_defaults(&m_info);
        jpeg_set_quality(&m_info, kJpegQuality, TRUE);
        m_info.density_unit = 1; // dots per inch
        m_info.X_density = UINT16(std::clamp(dpi, 1, 65535));
        m_info.Y_density = m_info.X_density;
        jpeg_start_compress(&m_info, TRUE);
        return true;
    }
    // Rows of 32-bit pixels (QImage::Format_RGB32).
    bool Write(const QImage& rows)
    {
        if (setjmp(m_failure.Jump))
            return false;
        for (int y = 0; y < rows.height(); ++y) {
            JSAMPROW row = const_cast<JSAMPROW>(rows.constScanLine(y));
            jpeg_write_scanlines(&m_info, &row, 1);
        }
        return true;
    }
    bool Finish()
    {
        if (setjmp(m_failure.Jump))
            return false;
        jpeg_finish_compress(&m_info);
        return true;
    }
    QByteArrayView Bytes() const
    {
        return QByteArrayView(reinterpret_cast<const char*>(m_bytes.Bytes.data()), qsizetype(m_bytes.Used));
    }

private:
    jpeg_compress_struct m_info {};
    JpegFailure m_failure {};
    JpegBytes m_bytes;
    bool m_created = false;
};

} // namespace

bool PdfDocument::renderBands(double dpi, int format, QIODevice& out, QString* error) const
{
    const QSize size = RasterSize(dpi);
    const double scale = dpi / 72.0;
    const int bands = (size.height() + kBandRows - 1) / kBandRows;
    const auto bandRect = [size](int k) {
        return QRect(0, k * kBandRows, size.width(), std::min(kBandRows, size.height() - k * kBandRows));
    };
    const auto bandTransform = [scale](int k) {
        return QTransform::fromScale(scale, scale) * QTransform::fromTranslate(0, -k * kBandRows);
    };
    const bool png = format == PdfRenderPng;
    const int dpm = int(std::lround(dpi / 0.0254));

    // Whatever fails on any thread (a band, the exporting thread itself) fails the file with its
    // reason; the bands are stopped and waited for before anything they use goes.
    QString why; // the reason of a failed write or encoding
    bool ok = true;
    std::exception_ptr failure;
    try {
        // What the paint threads use is in blocks of its own on the heap, or copied into their jobs,
        // not in this frame: stack memory that earlier calls on this thread have used is not handed to
        // other threads.
        // Which band draws which picture, so that each picture is decoded once and dropped after its
        // last band.
        const auto pictures = std::make_unique<PictureSource>(*this);
        // The paths' bounds, which QPainterPath computes once and keeps, computed before the bands
        // read them.
        for (const PdfOp& op : m_ops)
            if (op.Kind == PdfOpKind::DrawPath || op.Kind == PdfOpKind::FillThemePath
                || op.Kind == PdfOpKind::ClipToPath)
                op.Path.controlPointRect();
        for (int k = 0; k < bands; ++k) {
            const QRectF visible(QPointF(0, 0), QSizeF(bandRect(k).size()));
            const QTransform t = bandTransform(k);
            for (const PdfOp& op : m_ops)
                if (op.Kind == PdfOpKind::DrawImage) {
                    const std::optional<QRectF> bound = deviceReach(op, t);
                    if (!bound || bound->intersects(visible))
                        pictures->Expect(op.State.Image,
                            QSizeF(std::abs(op.Rect.width()) * scale, std::abs(op.Rect.height()) * scale));
                }
        }

        // The bands' jobs leave one thread of the pool free. The exporting thread paints bands too when
        // it would wait, and it is no thread of the pool: Qt hands the spans of its large fills and
        // scalings to the pool's threads and waits for them, while the jobs may be waiting for a
        // buffer only the exporting thread hands back. The free thread takes those spans.
        const int workers = std::clamp(PaintJobThreads() - 1, 0, 7);
        // One buffer for each thread that paints; JPEG bands keep theirs until written, so one more,
        // that a thread can paint while the exporting thread writes.
        const int buffers = png ? workers + 1 : workers + 2;
        const auto run = std::make_unique<BandRun>(bands, buffers, size_t(size.width()) * 4 * kBandRows, !png,
            [this, bandRect, bandTransform, scale, bands, png, pictures = pictures.get()](int k, uchar* memory) {
            const QRect rect = bandRect(k);
            QImage rows(memory, rect.width(), rect.height(), rect.width() * 4, QImage::Format_RGB32);
            if (rows.isNull())
                throw std::bad_alloc();
            rows.fill(Qt::white);
            rows.setDotsPerMeterX(2835); // fonts sized in points are sized in page units
            rows.setDotsPerMeterY(2835);
            {
                QPainter painter(&rows);
                painter.setTransform(bandTransform(k));
                const QRectF visible(QPointF(0, 0), QSizeF(rect.size()));
                replay(painter, scale, &visible, pictures, k);
            }
            return png ? encodePngBand(rows, k == bands - 1) : PngBand();
        });
        // Each job paints bands until none is left; the exporting thread paints too while it waits for
        // the next band to write (so a job of the pool that never starts costs nothing). A job that
        // throws stops the others and the writing; its exception comes back from the batch's Wait
        // below. The batch stops the run when it stops, so that no job waits for a buffer that the
        // exporting thread, gone, would never hand back.
        BandRun* const bandRun = run.get();
        PaintJobBatch painters(
            workers, [bandRun](int) { bandRun->Work(); }, workers, [bandRun] { bandRun->Stop(); });

        // The bands in order into the file, while the jobs paint the next ones.
        JpegPage jpeg;
        uLong adler = 1;
        if (BandWriting)
            BandWriting(-1);
        if (png) {
            QByteArray head("\x89PNG\r\n\x1a\n", 8);
            QByteArray header;
            putBigEndian(header, quint32(size.width()));
            putBigEndian(header, quint32(size.height()));
            header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, filters, no interlace
            head += pngChunk("IHDR", header);
            QByteArray physical;
            putBigEndian(physical, quint32(dpm));
            putBigEndian(physical, quint32(dpm));
            physical.append('\x01'); // per metre
            head += pngChunk("pHYs", physical);
            head += pngChunk("IDAT", QByteArray("\x78\x5e", 2)); // zlib header: deflate, 32K window
            ok = BezpiecznyPlik::ZapiszWszystko(out, head, &why);
        } else {
            ok = jpeg.Start(size.width(), size.height(), int(std::lround(dpi)));
            if (!ok)
                why = QStringLiteral("błąd kodowania JPEG");
        }
        for (int k = 0; k < bands && ok; ++k) {
            if (BandWriting)
                BandWriting(k);
            const std::optional<BandRun::Band> band = run->Take(k);
            if (!band) {
                ok = false; // a band failed: its exception comes from Wait
                break;
            }
            if (png) {
                adler = adler32_combine(adler, band->Png.Adler, z_off_t(band->Png.Length));
                ok = BezpiecznyPlik::ZapiszWszystko(out, band->Png.Chunk, &why);
            } else {
                const QRect rect = bandRect(k);
                // The band's buffer goes back however the writing ends.
                const auto release = qScopeGuard([&] { run->Release(*band); });
                ok = jpeg.Write(QImage(
                    run->Pixels(*band), rect.width(), rect.height(), rect.width() * 4, QImage::Format_RGB32));
                if (!ok)
                    why = QStringLiteral("błąd kodowania JPEG");
            }
        }
        if (!ok)
            painters.Stop();
        painters.Wait();
        if (ok) {
            if (BandWriting)
                BandWriting(bands);
            if (png) {
                QByteArray tail;
                putBigEndian(tail, quint32(adler));
                const QByteArray end = pngChunk("IDAT", tail) + pngChunk("IEND", QByteArray());
                ok = BezpiecznyPlik::ZapiszWszystko(out, end, &why);
            } else {
                ok = jpeg.Finish();
                if (!ok)
                    why = QStringLiteral("błąd kodowania JPEG");
                else
                    ok = BezpiecznyPlik::ZapiszWszystko(out, jpeg.Bytes().data(), jpeg.Bytes().size(), &why);
            }
        }
    } catch (...) {
        failure = std::current_exception();
        ok = false;
    }
    if (!ok && error) {
        if (why.isEmpty())
            why = failure ? failureReason(failure)
                          : QStringLiteral("błąd wewnętrzny programu podczas rysowania strony");
        *error = why;
    }
    return ok;
}

bool PdfDocument::RenderPageToFile(
    double dpi, int page, int format, const QString& fileName, QString* error) const
{
    if (page != 1) {
        setError(error, QStringLiteral("Dokument ma tylko jedną stronę."));
        return false;
    }
    if (format != PdfRenderPng && format != PdfRenderJpeg) {
        setError(error, QStringLiteral("Nieznany format obrazu: %1.").arg(format));
        return false;
    }
    if (!CanRender(m_pageWidth, m_pageHeight, dpi, error))
        return false;
    const QSize size = RasterSize(dpi);
    if (format == PdfRenderJpeg && (size.width() > 65500 || size.height() > 65500)) {
        setError(error,
            QStringLiteral(
                "Obraz JPEG nie może mieć więcej niż 65500 pikseli na bok. Zmniejsz rozmiar strony."));
        return false;
    }
    // The page is painted and encoded band by band: no picture of the whole page is ever held.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, writeFailure(fileName, BezpiecznyPlik::Powod(file)));
        return false;
    }
    QString why;
    if (!renderBands(dpi, format, file, &why) || !BezpiecznyPlik::Oproznij(file, &why) || !file.commit()) {
        if (why.isEmpty())
            why = BezpiecznyPlik::Powod(file);
        setError(error, writeFailure(fileName, why));
        file.cancelWriting();
        return false;
    }
    return true;
}
