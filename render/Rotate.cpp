#include "render/Rotate.h"

#include "model/BezpiecznyPlik.h"
#include "render/PainterRules.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPalette>
#include <QSaveFile>
#include <QThread>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include <sys/stat.h>

namespace {

constexpr int kWhite = 0xFFFFFF;

// Platform colour (red in the lowest byte) from ordinary red, green, blue.
constexpr int Bgr(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

int FromQColor(const QColor& c)
{
    return Bgr(c.red(), c.green(), c.blue());
}

// The classic desktop values of the system colours, used where the palette has no role.
int DefaultSystemColour(int index)
{
    static const int table[31] = {
        Bgr(200, 200, 200), // scroll bar
        Bgr(0, 0, 0), // desktop
        Bgr(153, 180, 209), // active caption
        Bgr(191, 205, 219), // inactive caption
        Bgr(240, 240, 240), // menu
        Bgr(255, 255, 255), // window
        Bgr(100, 100, 100), // window frame
        Bgr(0, 0, 0), // menu text
        Bgr(0, 0, 0), // window text
        Bgr(0, 0, 0), // caption text
        Bgr(180, 180, 180), // active border
        Bgr(244, 247, 252), // inactive border
        Bgr(171, 171, 171), // application work space
        Bgr(51, 153, 255), // highlight
        Bgr(255, 255, 255), // highlight text
        Bgr(240, 240, 240), // button face
        Bgr(160, 160, 160), // button shadow
        Bgr(109, 109, 109), // grey text
        Bgr(0, 0, 0), // button text
        Bgr(67, 78, 84), // inactive caption text
        Bgr(255, 255, 255), // button highlight
        Bgr(105, 105, 105), // 3-D dark shadow
        Bgr(227, 227, 227), // 3-D light
        Bgr(0, 0, 0), // tool tip text
        Bgr(255, 255, 225), // tool tip background
        kWhite, // (unused index)
        Bgr(0, 102, 204), // hot-tracked item
        Bgr(185, 209, 234), // gradient of the active caption
        Bgr(215, 228, 242), // gradient of the inactive caption
        Bgr(51, 153, 255), // menu highlight
        Bgr(240, 240, 240), // menu bar
    };
    return index >= 0 && index < 31 ? table[index] : kWhite;
}

// The palette role that stands for a system colour on this desktop, when there is one.
bool PaletteRole(int index, QPalette::ColorGroup& group, QPalette::ColorRole& role)
{
    group = QPalette::Active;
    switch (index) {
    case 4:
    case 15:
    case 30:
        role = QPalette::Window;
        return true;
    case 5:
        role = QPalette::Base;
        return true;
    case 7:
        role = QPalette::WindowText;
        return true;
    case 8:
        role = QPalette::Text;
        return true;
    case 13:
    case 29:
        role = QPalette::Highlight;
        return true;
    case 14:
        role = QPalette::HighlightedText;
        return true;
    case 16:
        role = QPalette::Dark;
        return true;
    case 17:
        group = QPalette::Disabled;
        role = QPalette::Text;
        return true;
    case 18:
        role = QPalette::ButtonText;
        return true;
    case 20:
        role = QPalette::Light;
        return true;
    case 21:
        role = QPalette::Shadow;
        return true;
    case 22:
        role = QPalette::Midlight;
        return true;
    case 23:
        role = QPalette::ToolTipText;
        return true;
    case 24:
        role = QPalette::ToolTipBase;
        return true;
    case 26:
        role = QPalette::Link;
        return true;
    default:
        return false;
    }
}

// JPEG quality of working copies and scaled pictures: no visible loss against the source.
constexpr int kJpegQuality = 90;

// Where the PNG writer puts its bytes.
struct PngSink {
    QIODevice* Device = nullptr;
    bool Failed = false;
};

void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    const qint64 n = static_cast<qint64>(length);
    if (!sink->Failed && sink->Device->write(reinterpret_cast<const char*>(data), n) != n)
        sink->Failed = true;
}

void PngFlush(png_structp) { }

// Writes the rows of an RGB888 or RGBA8888 picture as a PNG with fast compression: one fixed filter
// (Sub) and zlib level 1 with run-length matching. The writer's usual trial of all five filters on
// every row, at any level, costs more than decoding the photo the copy is made from.
bool WritePngRows(const QImage& rows, PngSink& sink)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Only plain values live in this frame, so libpng may jump back here on an error.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, PngWrite, PngFlush);
    const bool alpha = rows.format() == QImage::Format_RGBA8888;
    png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width()), static_cast<png_uint_32>(rows.height()),
        8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    for (int y = 0; y < rows.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(rows.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return !sink.Failed;
}

// A PNG with fast compression (see WritePngRows), replacing the file only once it is complete. `why`
// receives the Polish reason of a failed write.
bool WriteFastPng(const QImage& image, const QString& file, QString* why)
{
    const QImage rows
        = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QSaveFile saveFile(file);
    if (rows.isNull()) {
        *why = QStringLiteral("nie można zakodować obrazu");
        return false;
    }
    if (!saveFile.open(QIODevice::WriteOnly)) {
        *why = BezpiecznyPlik::Powod(saveFile);
        return false;
    }
    PngSink sink;
    sink.Device = &saveFile;
    if (!WritePngRows(rows, sink) || !BezpiecznyPlik::Oproznij(saveFile, why) || !saveFile.commit()) {
        if (why->isEmpty())
            *why = BezpiecznyPlik::Powod(saveFile);
        saveFile.cancelWriting();
        return false;
    }
    return true;
}

// Opens a picture file for a reader: only a regular file within the cap for pictures, so a FIFO,
// a device or a folder is refused at once instead of blocking or flooding the decoder. The reader
// decides the format by content and turns the picture upright by its EXIF orientation.
bool OpenPicture(QFile& file, QImageReader& reader, const QString& path, QString* error)
{
    QString why;
    if (!BezpiecznyPlik::Otworz(file, path, BezpiecznyPlik::LimitObrazu, &why)) {
        if (error)
            *error = CannotRead(path, why);
        return false;
    }
    reader.setDevice(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return true;
}

// The upright size the picture's header gives, without decoding the picture; invalid when the
// format does not tell it.
QSize HeaderSize(QImageReader& reader)
{
    QSize size = reader.size();
    if (size.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

// Reads the picture upright at the size `fit` gives for its upright size. A decoder that can scale
// while decoding (JPEG: by 1/2, 1/4 or 1/8) is asked for the size directly; other pictures are read
// whole and then scaled smoothly. `original` receives the upright size before scaling.
template <typename Fit>
QImage ReadScaled(const QString& file, Fit fit, QSize* original, QString* error)
{
    QFile device;
    QImageReader reader;
    if (!OpenPicture(device, reader, file, error))
        return QImage();
    const QSize header = HeaderSize(reader);
    QImage picture;
    if (header.isValid() && header.width() > 0 && header.height() > 0) {
        const QSize wanted = fit(header);
        if (!wanted.isValid())
            return QImage();
        // The decoder scales before it turns the picture upright.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        reader.setScaledSize(turned ? wanted.transposed() : wanted);
        picture = reader.read();
        if (original)
            *original = header;
        if (!picture.isNull() && picture.size() != wanted)
            picture = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        picture = reader.read();
        if (!picture.isNull()) {
            if (original)
                *original = picture.size();
            const QSize wanted = fit(picture.size());
            if (!wanted.isValid())
                return QImage();
            if (wanted != picture.size())
                picture = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        if (error)
            *error = CannotRead(file);
        return QImage();
    }
    return picture;
}

QString CannotWrite(const QString& file)
{
    return QStringLiteral("Nie można zapisać obrazu do pliku [") + file + QStringLiteral("]!");
}

QByteArray WriterFormat(const QString& file)
{
    const QByteArray suffix = QFileInfo(file).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix))
        return suffix;
    return QByteArrayLiteral("png");
}

// Truncation toward zero of a finite real into an int range; 0 for anything else.
int TruncToInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -2.0e9, 2.0e9));
}

// The system colours as last read from the palette on the GUI thread; other threads (the paint's
// jobs) read these and never the application's palette, which only the GUI thread may touch.
constexpr int kSystemColours = 31;
std::array<std::atomic<int>, kSystemColours> gSystemColours {};
std::atomic<qint64> gSystemColoursKey { 0 };
std::atomic<bool> gSystemColoursRead { false };

bool OnGuiThread()
{
    return qGuiApp && QThread::currentThread() == qGuiApp->thread();
}

} // namespace

void PrepareSystemColours()
{
    if (!OnGuiThread())
        return;
    const QPalette palette = QGuiApplication::palette();
    if (gSystemColoursRead.load(std::memory_order_acquire) && gSystemColoursKey.load() == palette.cacheKey())
        return;
    for (int index = 0; index < kSystemColours; ++index) {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        gSystemColours[size_t(index)].store(PaletteRole(index, group, role)
                ? FromQColor(palette.color(group, role))
                : DefaultSystemColour(index),
            std::memory_order_relaxed);
    }
    gSystemColoursKey.store(palette.cacheKey());
    gSystemColoursRead.store(true, std::memory_order_release);
}

int ResolveColour(int colour)
{
    if (colour >= 0)
        return colour & 0xFFFFFF;
    const unsigned bits = static_cast<unsigned>(colour);
    if ((bits & 0xFFFFFF00u) != 0xFF000000u)
        return kWhite; // -1 ("no colour") and other negative values that name no system colour
    const int index = static_cast<int>(bits & 0xFFu);
    if (index > 30 || index == 25)
        return kWhite;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    if (OnGuiThread() && PaletteRole(index, group, role))
        return FromQColor(QGuiApplication::palette().color(group, role));
    if (gSystemColoursRead.load(std::memory_order_acquire))
        return gSystemColours[size_t(index)].load(std::memory_order_relaxed);
    return DefaultSystemColour(index);
}

RGBColor::RGBColor(int colour)
    : Color(colour)
{
    const int plain = ResolveColour(colour);
    R = plain & 0xFF;
    G = (plain >> 8) & 0xFF;
    B = (plain >> 16) & 0xFF;
}

QColor GdiplusColor(int colour, int alpha)
{
    const RGBColor c(colour);
    return PainterRules::ArgbColor(alpha, c.R, c.G, c.B);
}

QImage ReadImage(const QString& file, QString* error)
{
    QFile device;
    QImageReader reader;
    if (!OpenPicture(device, reader, file, error))
        return QImage();
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        if (error)
            *error = CannotRead(file);
        return QImage();
    }
    return image;
}

namespace {

// WriteImage, with the Polish reason alone of a failed write in `reason`.
bool WriteImageFor(const QImage& image, const QString& file, QString* error, int quality, QString* reason)
{
    if (image.isNull() || file.isEmpty()) {
        if (error)
            *error = CannotWrite(file);
        if (reason)
            *reason = QStringLiteral("nie można zakodować obrazu");
        return false;
    }
    const QByteArray format = WriterFormat(file);
    QImage out = image;
    if ((format == "jpg" || format == "jpeg") && image.hasAlphaChannel()) {
        // JPEG has no alpha: flatten onto white rather than letting transparency turn black.
        out = PainterRules::NewCanvas(image.width(), image.height(), Qt::white);
        QPainter p(&out);
        p.drawImage(0, 0, image);
        p.end();
        out = out.convertToFormat(QImage::Format_RGB32);
    }
    // The reason of a file failure goes with the message: a full disk, no permission, no folder.
    const auto withReason = [&](const QString& why) {
        if (error)
            *error = CannotWrite(file) + QStringLiteral("\nPowód: ") + why + u'.';
        if (reason)
            *reason = why;
    };
    QSaveFile saveFile(file);
    if (!saveFile.open(QIODevice::WriteOnly)) {
        withReason(BezpiecznyPlik::Powod(saveFile));
        return false;
    }
    QImageWriter writer(&saveFile, format);
    if (quality >= 0)
        writer.setQuality(quality);
    // The flush comes before the commit: a commit whose own flush fails (a full disk) still reports
    // success and leaves an empty file in place of the old one.
    QString why;
    if (!writer.write(out) || !BezpiecznyPlik::Oproznij(saveFile, &why) || !saveFile.commit()) {
        const bool fileFailed = !why.isEmpty() || saveFile.error() != QFileDevice::NoError
            || writer.error() == QImageWriter::DeviceError;
        // A write that failed on a full buffer left the rest in it: its flush asks the system why.
        if (fileFailed && why.isEmpty() && BezpiecznyPlik::Oproznij(saveFile, &why))
            why = BezpiecznyPlik::Powod(saveFile);
        withReason(fileFailed ? why : QStringLiteral("nie można zakodować obrazu"));
        saveFile.cancelWriting();
        return false;
    }
    return true;
}

} // namespace

bool WriteImage(const QImage& image, const QString& file, QString* error, int quality)
{
    return WriteImageFor(image, file, error, quality, nullptr);
}

bool GetImageSize(const QString& file, int& width, int& height, double& aspect)
{
    QFile device;
    QImageReader reader;
    if (!OpenPicture(device, reader, file, nullptr))
        return false;
    QSize size = HeaderSize(reader);
    if (!size.isValid())
        size = reader.read().size();
    if (size.width() <= 0 || size.height() <= 0)
        return false;
    width = size.width();
    height = size.height();
    aspect = static_cast<double>(width) / height;
    return true;
}

QString CropImageToFile(
    const QString& folder, const QString& source, const QString& target, int x, int y, int w, int h)
{
    const QString path = target.isEmpty() ? folder + QStringLiteral("tempfile.jpg") : target;
    if (w <= 0 || h <= 0)
        return QString();
    const QImage picture = ReadImage(source);
    if (picture.isNull())
        return QString();
    QImage crop = PainterRules::NewCanvas(w, h, Qt::white);
    {
        QPainter p(&crop);
        PainterRules::ApplyRenderHints(p);
        p.drawImage(QRect(0, 0, w, h), picture, QRect(x, y, w, h));
    }
    return WriteImage(crop, path) ? path : QString();
}

QImage ScaleImage(const QString& source, int width, int height, double* aspect, QString* error)
{
    if (aspect)
        *aspect = 0;
    const auto fit = [width, height](const QSize& size) {
        if (width == -1 && height == -1)
            return WorkingCopySize(size);
        const int iw = size.width();
        const int ih = size.height();
        double s;
        if (width == -1)
            s = static_cast<double>(height) / ih;
        else if (height == -1)
            s = static_cast<double>(width) / iw;
        else
            s = std::min(static_cast<double>(width) / iw, static_cast<double>(height) / ih);
        if (!(s > 0) || !std::isfinite(s))
            return QSize();
        // A very small picture still gives a picture of at least one pixel.
        return QSize(std::max(1, TruncToInt(iw * s)), std::max(1, TruncToInt(ih * s)));
    };
    QSize original;
    QImage picture = ReadScaled(source, fit, &original, error);
    if (aspect && original.width() > 0 && original.height() > 0)
        *aspect = static_cast<double>(original.width()) / original.height();
    return picture;
}

bool WriteScaledImage(const QImage& image, const QString& file, QString* error, QString* reason)
{
    const QByteArray format = WriterFormat(file);
    if (format == "png" && !image.isNull()) {
        QString why;
        if (WriteFastPng(image, file, &why))
            return true;
        if (error)
            *error = CannotWrite(file) + QStringLiteral("\nPowód: ") + why + u'.';
        if (reason)
            *reason = why;
        return false;
    }
    const bool jpeg = format == "jpg" || format == "jpeg";
    return WriteImageFor(image, file, error, jpeg ? kJpegQuality : -1, reason);
}

QString ScaleImageToFile(const QString& source, const QString& target, int width, int height, double* aspect)
{
    const QImage scaled = ScaleImage(source, width, height, aspect);
    if (scaled.isNull())
        return QString();
    return WriteScaledImage(scaled, target) ? target : QString();
}

bool IsJpegFile(const QString& file)
{
    QFile device;
    QImageReader reader;
    if (!OpenPicture(device, reader, file, nullptr))
        return false;
    return reader.format() == "jpeg";
}

QSize ImageHeaderSize(const QString& file)
{
    QFile device;
    QImageReader reader;
    if (!OpenPicture(device, reader, file, nullptr))
        return QSize();
    const QSize size = HeaderSize(reader);
    return size.isValid() && size.width() > 0 && size.height() > 0 ? size : QSize();
}

QSize WorkingCopySize(const QSize& source)
{
    return QSize(std::max(1, source.width() / 3), std::max(1, source.height() / 3));
}

QString CannotRead(const QString& file, const QString& why)
{
    if (why.isEmpty())
        return QStringLiteral("Nie można wczytać obrazu z pliku [") + file + QStringLiteral("]!");
    return QStringLiteral("Nie można wczytać obrazu z pliku [") + file + QStringLiteral("]: ") + why
        + QStringLiteral("!");
}

QString PowodRozmiaruObrazu(const QSize& size)
{
    if (qint64(size.width()) * size.height() <= kNajwiecejPikseliObrazu)
        return QString();
    return QStringLiteral("obraz jest za duży (%1 × %2 pikseli)").arg(size.width()).arg(size.height());
}

bool ObrazDoOdczytu(const QString& file, QString* why)
{
    QFile device;
    QImageReader reader;
    QString reason;
    if (BezpiecznyPlik::Otworz(device, file, BezpiecznyPlik::LimitObrazu, &reason)) {
        reader.setDevice(&device);
        reader.setDecideFormatFromContent(true);
        const QSize size = reader.size();
        if (!reader.canRead())
            reason = QStringLiteral("plik nie zawiera obrazu w znanym formacie");
        else if (size.isValid())
            reason = PowodRozmiaruObrazu(size);
    }
    if (why)
        *why = reason;
    return reason.isEmpty();
}

bool DrawPhotoInBox(QPainter& painter, const QRect& box, int margin, bool shadow, const QImage& picture,
    int fill, bool full, QRect* outSize, double* outScale, QPoint* outPos, bool dimmed, bool keepTop,
    bool border)
{
    painter.save();
    PainterRules::ApplyRenderHints(painter);
    const QPen pen = PainterRules::MakePen(PainterRules::ArgbColor(255, 178, 178, 178), 1);
    const QColor halo = PainterRules::ArgbColor(128, 178, 178, 178);
    const int pw = picture.isNull() ? 0 : picture.width();
    const int ph = picture.isNull() ? 0 : picture.height();
    if (outSize)
        *outSize = QRect(0, 0, pw, ph);

    const int left = box.x();
    const int top = box.y();
    const int W = box.width();
    const int H = box.height();
    if (fill != -1)
        painter.fillRect(QRectF(left - 1, top - 1, W + 1, H + 1), GdiplusColor(fill, 255));

    const int bw = W - 2 * margin;
    const int bh = H - 2 * margin;
    const QRectF inner(left + margin, top + margin, bw, bh);
    const auto whiteFrame = [&](const QRectF& r) {
        painter.setPen(pen);
        painter.setBrush(Qt::white);
        painter.drawRect(r);
    };

    if (pw <= 0 || ph <= 0 || bw <= 0 || bh <= 0) {
        if (bw > 0 && bh > 0) {
            painter.fillRect(inner.adjusted(-4, -4, 4, 4), halo);
            whiteFrame(inner.adjusted(-3, -3, 3, 3));
        }
        painter.restore();
        return false;
    }

    double s;
    int dx = 0;
    int dy = 0;
    const double sx = static_cast<double>(bw) / pw;
    const double sy = static_cast<double>(bh) / ph;
    if (sx <= sy) {
        s = sx;
        dy = keepTop ? 0 : TruncToInt((bh - ph * s) / 2);
    } else {
        s = sy;
        dx = TruncToInt((bw - pw * s) / 2);
    }
    if (outScale)
        *outScale = s;
    const QRect R(left + margin + dx, top + margin + dy, TruncToInt(pw * s), TruncToInt(ph * s));
    if (outPos)
        *outPos = QPoint(margin + dx, margin + dy);

    QImage thumbnail;
    if (!full && R.width() > 0 && R.height() > 0)
        thumbnail = picture.scaled(R.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const bool whole = full || thumbnail.isNull();

    if (shadow) {
        if (whole)
            painter.fillRect(QRectF(R).translated(8, 8), halo);
        else
            painter.fillRect(QRectF(R).adjusted(-4, -4, 4, 4), halo);
    }
    if (border)
        whiteFrame(QRectF(R).adjusted(-3, -3, 3, 3));
    if (whole)
        painter.drawImage(QRectF(R), picture);
    else
        painter.drawImage(R.topLeft(), thumbnail);
    if (dimmed)
        painter.fillRect(QRectF(R), PainterRules::ArgbColor(178, 255, 255, 255));
    painter.restore();
    return true;
}

bool DrawPhotoInBox(QPainter& painter, const QRect& box, int margin, bool shadow, const QString& file,
    int fill, bool full, QRect* outSize, double* outScale, QPoint* outPos, bool dimmed, bool keepTop,
    bool border)
{
    return DrawPhotoInBox(painter, box, margin, shadow, ReadImage(file), fill, full, outSize, outScale,
        outPos, dimmed, keepTop, border);
}

void DrawRoundTile(QPainter& painter, const QRectF& box, int fill, int alpha, int border, double penWidth,
    double radius, int fill2)
{
    const int a = alpha >= 0 ? alpha : 255;
    const double x = box.x() + 2;
    const double y = box.y() + 2;
    const double w = box.width() - 4;
    const double h = box.height() - 4;
    const int r = std::max(0, TruncToInt(radius));

    QPainterPath path;
    if (r == 0) {
        path.addRect(QRectF(x, y, w, h));
    } else {
        PainterRules::AddRoundedRect(path, x, y, w, h, r);
    }

    painter.save();
    PainterRules::ApplyRenderHints(painter);
    if (alpha >= 0) {
        if (fill2 == fill || fill2 == -1) {
            painter.fillPath(path, GdiplusColor(fill, a));
        } else {
            QLinearGradient gradient(box.topLeft(), box.bottomLeft());
            gradient.setColorAt(0, GdiplusColor(fill, a));
            gradient.setColorAt(1, GdiplusColor(fill2, 255));
            painter.fillPath(path, gradient);
        }
    }
    const QColor penColour = alpha >= 0 ? GdiplusColor(border, 255) : GdiplusColor(fill, 255);
    painter.strokePath(path, PainterRules::MakePen(penColour, penWidth));
    painter.restore();
}
