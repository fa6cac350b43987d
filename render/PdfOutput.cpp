// Output half of the PDF layer: the one replay of the display list with a QPainter, the PDF file
// (QPdfWriter, then qpdf for the exact page box and the encryption) and the PNG/JPEG page.

#define POINTERHOLDER_TRANSITION 4
#include "render/PdfLibrary.h"
#include "render/PdfText.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>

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
    painter.setPen(option == 1 ? QPen(Qt::NoPen) : penOf(s));
    painter.setBrush(option == 0 ? QBrush(Qt::NoBrush) : brushOf(s));
    draw();
}

} // namespace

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
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    int saved = 0;
    for (const PdfOp& op : m_ops) {
        const PdfState& s = op.State;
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
            painter.setClipPath(op.Path, Qt::IntersectClip);
            break;
        case PdfOpKind::DrawImage: {
            // Decoded per drawing, so that only one full-size picture is in memory at a time.
            const QSizeF px(
                std::abs(op.Rect.width()) * pixelsPerPoint, std::abs(op.Rect.height()) * pixelsPerPoint);
            const QImage picture = decodeImage(s.Image, px);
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
            paintShape(painter, s, op.Option, [&] { painter.drawPath(op.Path); });
            break;
        case PdfOpKind::FillThemePath:
            paintShape(painter, s, 1, [&] { painter.drawPath(op.Path); });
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

// Writes bytes through a temporary file beside the target; the target changes only on success.
bool writeWhole(const QString& fileName, const QByteArray& bytes, QString* error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error,
            QStringLiteral("Nie można zapisać pliku „") + QFileInfo(fileName).fileName()
                + QStringLiteral("”: ") + file.errorString());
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
    const double w = std::ceil(widthPt * dpi / 72.0 - 1e-6);
    const double h = std::ceil(heightPt * dpi / 72.0 - 1e-6);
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
    const QSize size = RasterSize(dpi);
    if (format == PdfRenderJpeg && (size.width() > 65500 || size.height() > 65500)) {
        setError(error,
            QStringLiteral(
                "Obraz JPEG nie może mieć więcej niż 65500 pikseli na bok. Zmniejsz rozmiar strony."));
        return false;
    }
    const QImage image = RenderPage(dpi, error);
    if (image.isNull())
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error,
            QStringLiteral("Nie można zapisać pliku „") + QFileInfo(fileName).fileName()
                + QStringLiteral("”: ") + file.errorString());
        return false;
    }
    QImageWriter writer(&file, format == PdfRenderPng ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"));
    if (format == PdfRenderJpeg)
        writer.setQuality(92);
    else
        writer.setCompression(25); // deflate level 2: a poster page is tens of megapixels
    if (!writer.write(image) || !file.commit()) {
        setError(error,
            QStringLiteral("Nie można zapisać pliku „") + QFileInfo(fileName).fileName()
                + QStringLiteral("”: ")
                + (writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString()));
        file.cancelWriting();
        return false;
    }
    return true;
}
