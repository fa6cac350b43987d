// The PDF layer: its display list, the PDF file read back by poppler and qpdf, and the PNG/JPEG pages.

#include "failing_pool.h"
#include "pdf_tools.h"
#include "render/PdfLibrary.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>

#include <QImageReader>
#include <QThread>
#include <QPainter>
#include <QTemporaryDir>

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace {

const QString kPolish = QStringLiteral("Zażółć gęślą jaźń");

double cmToPt(double cm)
{
    return cm / 2.54 * 72.0;
}

// A picture with four coloured quarters, written as PNG.
QString writeQuarters(const QString& folder, QSize size = QSize(200, 100))
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const int w = size.width() / 2, h = size.height() / 2;
    p.fillRect(0, 0, w, h, Qt::red);
    p.fillRect(w, 0, size.width() - w, h, Qt::green);
    p.fillRect(0, h, w, size.height() - h, Qt::blue);
    p.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    p.end();
    const QString path = folder + QStringLiteral("/quarters.png");
    image.save(path);
    return path;
}

// A page with every kind of drawing: shading, boxes, circle, ellipse, paths, clip, picture, text.
void drawSamplePage(PdfDocument& doc, const QString& picture)
{
    doc.SetPageSize(300, 200);
    doc.SetOrigin(1);
    doc.DefineLinearShading(QStringLiteral("Test1"), 0, 0, { 0.9, 0.9, 1.0 }, 300, 0, { 1.0, 1.0, 0.8 });
    doc.FillWithShading(QStringLiteral("Test1"));
    doc.DrawBox(0, 0, 300, 200, 1);
    doc.SetFillColor(0.8, 0.1, 0.1);
    doc.SetLineColor(0, 0, 0.5);
    doc.SetLineWidth(2);
    doc.DrawBox(10, 10, 60, 40, 2);
    doc.DrawRoundedBox(80, 10, 60, 40, 8, 2);
    doc.SetFillColor(0.1, 0.6, 0.2);
    doc.DrawCircle(180, 30, 20, 1);
    doc.SetTransparency(50);
    doc.DrawEllipse(230, 30, 60, 30, 1);
    doc.SetTransparency(0);
    doc.StartPath(10, 70);
    doc.BezierTo(40, 60, 60, 120, 90, 110);
    doc.LineTo(20, 130);
    doc.ClosePath();
    doc.DrawPath(2);
    doc.SetLineDash(6, 3);
    doc.DrawLine(10, 150, 140, 150);
    doc.SetLineDash(0, 0);
    doc.SaveState();
    doc.StartPath(160, 70);
    doc.BezierTo(200, 60, 280, 70, 290, 110);
    doc.LineTo(160, 130);
    doc.ClosePath();
    doc.ClipToPath();
    const int image = doc.AddImageFromFile(picture, 6);
    if (doc.SelectImage(image) == 1)
        doc.DrawImage(160, 60, 130, 75);
    doc.RestoreState();
    const int font = doc.AddTrueTypeFontSubset(QStringLiteral("DejaVu Sans"), kPolish, 0);
    doc.SelectFont(font);
    doc.SetTextSize(14);
    doc.SetTextColor(0.1, 0.1, 0.1);
    doc.SetTextAlignment(1);
    doc.DrawTextBox(10, 160, 280, 30, kPolish, 1);
    doc.SetTextSize(30);
    doc.DrawTextBoxMatrix(30, 30, QStringLiteral("R"), 1, -30, 0, 0, -30, 295, 35); // bottom-right, mirrored
}

} // namespace

// The display list keeps each call with the state it is drawn in, and save/restore bring state back.
TEST(PdfLibraryRecord, BoxesPathsAndStateAreRecorded)
{
    PdfDocument doc;
    doc.SetPageSize(200, 100);
    doc.SetFillColor(PdfColor::FromPlatform(0x0000FF)); // red in the lowest byte
    doc.SetLineColor(0, 0, 1);
    doc.SetLineWidth(3);
    doc.DrawBox(10, 20, 30, 40, 2);
    doc.SaveState();
    doc.SetFillColor(0, 1, 0);
    doc.SetTransparency(40);
    doc.StartPath(0, 0);
    doc.LineTo(10, 0);
    doc.BezierTo(10, 5, 5, 10, 0, 10);
    doc.ClosePath();
    doc.DrawPath(1);
    doc.RestoreState();
    doc.DrawCircle(50, 50, 5, 1);
    doc.DrawEllipse(100, 50, 30, 10, 0);

    const auto boxes = doc.OpsOf(PdfOpKind::DrawBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Rect, QRectF(10, 20, 30, 40));
    EXPECT_EQ(boxes[0].Option, 2);
    EXPECT_EQ(boxes[0].State.Fill, (PdfColor { 1, 0, 0 }));
    EXPECT_EQ(boxes[0].State.Line, (PdfColor { 0, 0, 1 }));
    EXPECT_DOUBLE_EQ(boxes[0].State.LineWidth, 3);

    const auto paths = doc.OpsOf(PdfOpKind::DrawPath);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].State.Fill, (PdfColor { 0, 1, 0 }));
    EXPECT_EQ(paths[0].State.Transparency, 40);
    EXPECT_EQ(paths[0].Path.boundingRect(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(paths[0].Path.fillRule(), Qt::OddEvenFill);

    const auto circles = doc.OpsOf(PdfOpKind::DrawCircle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].Rect, QRectF(45, 45, 10, 10));
    EXPECT_EQ(circles[0].State.Fill, (PdfColor { 1, 0, 0 })); // restored
    EXPECT_EQ(circles[0].State.Transparency, 0);
    EXPECT_EQ(doc.OpsOf(PdfOpKind::DrawEllipse)[0].Rect, QRectF(85, 45, 30, 10));

    const int font = doc.AddTrueTypeFontSubset(QStringLiteral("DejaVu Sans [Italic]"), kPolish, 0);
    doc.SelectFont(font);
    doc.SetTextSize(16);
    doc.SetTextColor(PdfColor::FromPlatform(0xFF0000)); // blue
    doc.SetTextAlignment(1);
    doc.DrawTextBox(5, 6, 70, 20, kPolish, 1);
    const auto texts = doc.OpsOf(PdfOpKind::DrawTextBox);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Rect, QRectF(5, 6, 70, 20));
    EXPECT_EQ(texts[0].Text, kPolish);
    EXPECT_EQ(texts[0].State.Font, font);
    EXPECT_DOUBLE_EQ(texts[0].State.TextSize, 16);
    EXPECT_EQ(texts[0].State.TextAlign, 1);
    EXPECT_EQ(texts[0].State.Text, (PdfColor { 0, 0, 1 }));
    EXPECT_TRUE(doc.FontFor(font, 16).italic());
}

// A shading becomes the fill until a colour is set; unknown shadings and non-finite values are ignored.
TEST(PdfLibraryRecord, ShadingsAndBadNumbers)
{
    PdfDocument doc;
    doc.DefineLinearShading(QStringLiteral("Test1"), 0, 0, { 1, 0, 0 }, 100, 0, { 0, 0, 1 });
    doc.FillWithShading(QStringLiteral("Test1"));
    doc.DrawBox(0, 0, 100, 100, 1);
    doc.FillWithShading(QStringLiteral("nothing"));
    doc.DrawBox(0, 0, 50, 50, 1);
    doc.SetFillColor(0, 1, 0);
    doc.DrawBox(0, 0, 25, 25, 1);
    doc.DrawBox(std::nan(""), 0, 1, 1, 1);
    doc.DrawLine(0, 0, INFINITY, 1);

    const auto boxes = doc.OpsOf(PdfOpKind::DrawBox);
    ASSERT_EQ(boxes.size(), 3u);
    ASSERT_TRUE(boxes[0].State.Shading.has_value());
    EXPECT_EQ(boxes[0].State.Shading->To, QPointF(100, 0));
    EXPECT_TRUE(boxes[1].State.Shading.has_value());
    EXPECT_FALSE(boxes[2].State.Shading.has_value());
    EXPECT_TRUE(doc.OpsOf(PdfOpKind::DrawLine).empty());
}

// Fonts: a missing face is refused by AddTrueTypeFont only; measures grow with the size and wrap.
TEST(PdfLibraryText, FontsAndMeasures)
{
    PdfDocument doc;
    EXPECT_EQ(doc.AddTrueTypeFont(QStringLiteral("No Such Face Anywhere"), 1), 0);
    EXPECT_NE(
        doc.AddTrueTypeFontSubset(QStringLiteral("No Such Face Anywhere"), QStringLiteral("abc"), 0), 0);
    const int bold = doc.AddTrueTypeFont(QStringLiteral("DejaVu Sans [Bold]"), 1);
    ASSERT_NE(bold, 0);
    EXPECT_TRUE(doc.FontFor(bold, 10).bold());
    const int plain = doc.AddTrueTypeFontSubset(QStringLiteral("DejaVu Sans"), kPolish, 0);
    doc.SelectFont(plain);
    doc.SetTextSize(10);
    const double w10 = doc.TextWidth(kPolish);
    const double line10 = doc.TextMetric(2);
    doc.SetTextSize(20);
    EXPECT_NEAR(doc.TextWidth(kPolish), 2 * w10, 0.05 * w10);
    EXPECT_NEAR(doc.TextMetric(2), 2 * line10, 0.05 * line10);
    EXPECT_GT(doc.TextMetric(4), 0.0);
    // Two lines: the width of the wider, the height of two lines; a narrow box wraps into more lines.
    const QString two = QStringLiteral("Ala\nma kota i psa");
    EXPECT_DOUBLE_EQ(doc.TextWidth(two), doc.TextWidth(QStringLiteral("ma kota i psa")));
    EXPECT_NEAR(doc.WrappedTextHeight(1000, two), 2 * doc.TextMetric(2), 0.01);
    EXPECT_NEAR(doc.WrappedTextHeight(doc.TextWidth(two), two), 2 * doc.TextMetric(2), 0.01); // caption boxes
    EXPECT_NEAR(doc.WrappedTextHeight(doc.TextWidth(QStringLiteral("ma kota")) + 1, two),
        3 * doc.TextMetric(2), 0.01);
}

// A saved PDF has the exact page size, opens without a password, allows printing only and keeps Polish text.
TEST(PdfLibraryFile, PageSizeTextAndProtection)
{
    QTemporaryDir dir;
    PdfDocument doc;
    doc.SetPageSize(cmToPt(21.0), cmToPt(29.7));
    const int font = doc.AddTrueTypeFontSubset(QStringLiteral("DejaVu Sans"), kPolish, 0);
    doc.SelectFont(font);
    doc.SetTextSize(18);
    doc.DrawTextBox(50, 50, 400, 100, kPolish, 1);
    doc.Encrypt(QStringLiteral("{OWNER}"), QString(), 2,
        PdfDocument::MakePermissions(true, false, false, false, false, false, false, true));
    const QString file = dir.filePath(QStringLiteral("a4.pdf"));
    QString error;
    ASSERT_TRUE(doc.Save(file, &error)) << error.toStdString();

    const QSizeF size = pdftools::pageSize(file);
    EXPECT_NEAR(size.width(), 595.276, 0.01);
    EXPECT_NEAR(size.height(), 841.89, 0.01);
    EXPECT_TRUE(pdftools::text(file).contains(kPolish));

    QPDF pdf;
    pdf.processFile(QFile::encodeName(file).constData()); // no password
    int r = 0, p = 0;
    EXPECT_TRUE(pdf.isEncrypted(r, p));
    EXPECT_EQ(r, 6);
    EXPECT_TRUE(pdf.allowPrintHighRes());
    EXPECT_TRUE(pdf.allowPrintLowRes());
    EXPECT_FALSE(pdf.allowModifyAll());
    EXPECT_FALSE(pdf.allowModifyOther());
    EXPECT_FALSE(pdf.allowExtractAll());
    EXPECT_FALSE(pdf.allowModifyAnnotation());
    EXPECT_EQ(pdftools::filesIn(dir.path()), QStringList { QStringLiteral("a4.pdf") });
}

// A large photo is stored in the PDF at no more than 300 dpi of the box it is drawn into.
TEST(PdfLibraryFile, PhotosAreStoredAtMost300Dpi)
{
    QTemporaryDir dir;
    const QString picture = writeQuarters(dir.path(), QSize(3000, 1500));
    PdfDocument doc;
    doc.SetPageSize(300, 300);
    ASSERT_EQ(doc.SelectImage(doc.AddImageFromFile(picture, 6)), 1);
    doc.DrawImage(10, 10, 144, 72); // 2 × 1 inch
    const QString file = dir.filePath(QStringLiteral("photo.pdf"));
    ASSERT_TRUE(doc.Save(file));

    QPDF pdf;
    pdf.processFile(QFile::encodeName(file).constData());
    int images = 0;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        for (auto& [name, image] : page.getImages()) {
            ++images;
            EXPECT_LE(image.getDict().getKey("/Width").getIntValue(), 600);
            EXPECT_LE(image.getDict().getKey("/Height").getIntValue(), 300);
            EXPECT_GE(image.getDict().getKey("/Width").getIntValue(), 590);
        }
    }
    EXPECT_EQ(images, 1);
}

// An unreadable picture gives no handle; a file replaced after it was added does not change the page.
TEST(PdfLibraryFile, PicturesAreReadWhenAdded)
{
    QTemporaryDir dir;
    PdfDocument doc;
    EXPECT_EQ(doc.AddImageFromFile(dir.filePath(QStringLiteral("missing.jpg"))), 0);
    QFile junk(dir.filePath(QStringLiteral("junk.jpg")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    EXPECT_EQ(doc.AddImageFromFile(junk.fileName()), 0);
    EXPECT_EQ(doc.SelectImage(0), 0);

    doc.SetPageSize(72, 72);
    const QString path = dir.filePath(QStringLiteral("tempfile.png"));
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(path);
    ASSERT_EQ(doc.SelectImage(doc.AddImageFromFile(path)), 1);
    doc.DrawImage(0, 0, 72, 72);
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    blue.save(path);
    EXPECT_EQ(doc.RenderPage(72).pixel(36, 36), qRgb(255, 0, 0));
}

struct RasterCase {
    int format;
    const char* suffix;
    int dpi;
    QSize size;
};

void PrintTo(const RasterCase& c, std::ostream* os)
{
    *os << c.suffix << " " << c.dpi << " dpi";
}

class PdfLibraryRaster : public testing::TestWithParam<RasterCase> { };

// A4 pages come out at the expected pixel size and carry their dpi in the file.
TEST_P(PdfLibraryRaster, A4SizeAndDpi)
{
    const RasterCase c = GetParam();
    QTemporaryDir dir;
    PdfDocument doc;
    doc.SetPageSize(cmToPt(21.0), cmToPt(29.7));
    doc.SetFillColor(0, 0, 1);
    doc.DrawBox(0, 0, 72, 72, 1);
    const QString file = dir.filePath(QStringLiteral("page.") + QLatin1String(c.suffix));
    QString error;
    ASSERT_TRUE(doc.RenderPageToFile(c.dpi, 1, c.format, file, &error)) << error.toStdString();
    QImageReader reader(file);
    EXPECT_EQ(QString::fromLatin1(reader.format()), QString::fromLatin1(c.suffix));
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), c.size);
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, c.dpi, 0.5);
    EXPECT_NEAR(image.dotsPerMeterY() * 0.0254, c.dpi, 0.5);
    const QRgb inBox = image.pixel(c.dpi / 2, c.dpi / 2);
    EXPECT_LT(qRed(inBox), 30);
    EXPECT_GT(qBlue(inBox), 220);
    EXPECT_EQ(
        image.pixel(image.width() - 5, image.height() - 5) | 0xFF000000, qRgb(255, 255, 255) | 0xFF000000);
    EXPECT_EQ(pdftools::filesIn(dir.path()).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, PdfLibraryRaster,
    testing::Values(RasterCase { PdfRenderPng, "png", 144, QSize(1190, 1683) },
        RasterCase { PdfRenderPng, "png", 300, QSize(2480, 3507) },
        RasterCase { PdfRenderJpeg, "jpeg", 144, QSize(1190, 1683) },
        RasterCase { PdfRenderJpeg, "jpeg", 300, QSize(2480, 3507) }));

// The raster size of A1 at 300 dpi is computed, and a page too large for memory is refused with a message.
TEST(PdfLibraryRasterLimits, A1SizeAndRefusal)
{
    EXPECT_EQ(PdfDocument::RasterSize(cmToPt(59.4), cmToPt(84.1), 300), QSize(7015, 9933));
    QString error;
    EXPECT_TRUE(PdfDocument::CanRender(cmToPt(59.4), cmToPt(84.1), 300, &error));
    EXPECT_FALSE(PdfDocument::CanRender(cmToPt(300), cmToPt(200), 300, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("zbyt duża"))) << error.toStdString();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("huge.png"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    PdfDocument doc;
    doc.SetPageSize(cmToPt(300), cmToPt(200));
    error.clear();
    EXPECT_FALSE(doc.RenderPageToFile(300, 1, PdfRenderPng, file, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(pdftools::filesIn(dir.path()), QStringList { QStringLiteral("huge.png") });
    EXPECT_EQ(testsupport::readAll(file), QByteArray("old"));
}

// A file that cannot be written is reported, and nothing is left in the target folder.
TEST(PdfLibraryFile, UnwritableTargetIsReported)
{
    QTemporaryDir dir;
    PdfDocument doc;
    QString error;
    EXPECT_FALSE(doc.Save(dir.filePath(QStringLiteral("no/such/folder/a.pdf")), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(
        doc.RenderPageToFile(72, 1, PdfRenderPng, dir.filePath(QStringLiteral("no/such/a.png")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(pdftools::filesIn(dir.path()).isEmpty());
}

// The PNG page, painted and encoded in bands of rows, holds exactly the page painted at once.
TEST(PdfLibraryFile, PngBandsMatchTheWholePage)
{
    QTemporaryDir dir;
    const QString picture = writeQuarters(dir.path());
    PdfDocument doc;
    drawSamplePage(doc, picture);
    const QString png = dir.filePath(QStringLiteral("sample.png"));
    ASSERT_TRUE(doc.RenderPageToFile(300, 1, PdfRenderPng, png));
    const QImage whole = doc.RenderPage(300).convertToFormat(QImage::Format_RGB32);
    ASSERT_GT(whole.height(), 3 * 256); // several bands
    const QImage banded = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(banded.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        differing
            += std::memcmp(banded.constScanLine(y), whole.constScanLine(y), size_t(whole.width()) * 4) != 0;
    EXPECT_EQ(differing, 0);
}

// A target that cannot be written gives the file's name and the reason in Polish, for every format.
TEST(PdfLibraryFile, FailureReasonIsPolish)
{
    QTemporaryDir dir;
    PdfDocument doc;
    doc.SetPageSize(72, 72);
    struct Row {
        const char* name;
        std::function<bool(const QString&, QString*)> write;
    };
    const Row rows[] = {
        { "a.pdf", [&](const QString& f, QString* e) { return doc.Save(f, e); } },
        { "a.png",
            [&](const QString& f, QString* e) { return doc.RenderPageToFile(72, 1, PdfRenderPng, f, e); } },
        { "a.jpg",
            [&](const QString& f, QString* e) { return doc.RenderPageToFile(72, 1, PdfRenderJpeg, f, e); } },
    };
    for (const Row& row : rows) {
        QString error;
        const QString target = dir.filePath(QStringLiteral("brak/") + QLatin1String(row.name));
        EXPECT_FALSE(row.write(target, &error)) << row.name;
        EXPECT_EQ(error,
            QStringLiteral("Nie można zapisać pliku „") + QLatin1String(row.name)
                + QStringLiteral("”: folder nie istnieje."))
            << error.toStdString();
    }
    EXPECT_TRUE(pdftools::filesIn(dir.path()).isEmpty());
}

// The PNG page and the PDF rasterised by poppler at the same dpi agree.
TEST(PdfLibraryFile, PngAgreesWithPopplerRaster)
{
    QTemporaryDir dir;
    const QString picture = writeQuarters(dir.path());
    PdfDocument doc;
    drawSamplePage(doc, picture);
    const QString pdf = dir.filePath(QStringLiteral("sample.pdf"));
    const QString png = dir.filePath(QStringLiteral("sample.png"));
    ASSERT_TRUE(doc.Save(pdf));
    ASSERT_TRUE(doc.RenderPageToFile(144, 1, PdfRenderPng, png));
    const QImage ours(png);
    const QImage poppler = pdftools::rasterise(pdf, 144);
    ASSERT_FALSE(poppler.isNull());
    EXPECT_EQ(ours.size(), poppler.size());
    const double difference = pdftools::meanDifference(ours, poppler);
    EXPECT_LT(difference, 3.0);
    RecordProperty("MeanDifference", QString::number(difference).toStdString());
    // The clipped picture shows its red quarter inside the clip and the page shading outside it.
    EXPECT_GT(qRed(ours.pixel(2 * 180, 2 * 85)), 200);
    EXPECT_LT(qGreen(ours.pixel(2 * 180, 2 * 85)), 60);
    EXPECT_TRUE(pdftools::text(pdf).contains(kPolish));
}

// A text box under a matrix lands mirrored in the corner square the matrix names.
TEST(PdfLibraryText, MatrixTextBoxIsMirroredIntoItsSquare)
{
    PdfDocument doc;
    doc.SetPageSize(200, 200);
    doc.SelectFont(doc.AddTrueTypeFont(QStringLiteral("DejaVu Sans"), 1));
    const double s = 60, m = 10;
    doc.SetTextSize(s);
    doc.DrawTextBoxMatrix(
        s, s, QStringLiteral("L"), 1, -s, 0, 0, s, 200 - m, 200 - s - m); // top right, mirrored
    const QImage page = doc.RenderPage(72);
    double sumX = 0, count = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                EXPECT_TRUE(x >= 200 - m - s - 1 && x <= 200 - m + 1 && y >= m - 1 && y <= m + s + 1)
                    << x << "," << y;
                sumX += x;
                ++count;
            }
    ASSERT_GT(count, 50);
    // The stem of an L is on its left; mirrored, the ink leans to the square's right half.
    EXPECT_GT(sumX / count, 200 - m - s / 2);
}

// A band that fails while the page is painted (no memory, an internal error) fails the picture file
// with the reason in Polish; the previous file stays and nothing else is left in the folder.
TEST(PdfLibraryFile, FailedBandFailsTheFileWithItsReason)
{
    testsupport::HangGuard guard;
    QTemporaryDir dir;
    PdfDocument doc;
    doc.SetPageSize(cmToPt(21.0), cmToPt(29.7));
    doc.SetFillColor(0, 0, 1);
    doc.DrawBox(0, 0, 72, 72, 1);
    struct Row {
        const char* name;
        int format;
        std::function<void()> fail;
        const char* reason;
    };
    const Row rows[] = {
        { "a.png", PdfRenderPng, [] { throw std::bad_alloc(); }, "brak pamięci na obraz strony" },
        { "a.jpg", PdfRenderJpeg, [] { throw std::bad_alloc(); }, "brak pamięci na obraz strony" },
        { "b.png", PdfRenderPng, [] { throw std::runtime_error("band"); },
            "błąd wewnętrzny programu podczas rysowania strony" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = dir.filePath(QLatin1String(row.name));
        ASSERT_TRUE(testsupport::writeAll(file, "old"));
        PdfDocument::BandStarted = [&row](int band) {
            if (band == 5)
                row.fail();
        };
        QString error;
        EXPECT_FALSE(doc.RenderPageToFile(300, 1, row.format, file, &error));
        PdfDocument::BandStarted = nullptr;
        EXPECT_EQ(error,
            QStringLiteral("Nie można zapisać pliku „") + QLatin1String(row.name) + QStringLiteral("”: ")
                + QString::fromUtf8(row.reason) + u'.');
        EXPECT_EQ(testsupport::readAll(file), QByteArray("old"));
    }
    EXPECT_EQ(pdftools::filesIn(dir.path()).size(), 3);
    // Without the failure the same page is written.
    QString error;
    EXPECT_TRUE(doc.RenderPageToFile(300, 1, PdfRenderPng, dir.filePath(QStringLiteral("a.png")), &error))
        << error.toStdString();
}

// Whatever fails while a picture page is written: a band whose pixels cannot be allocated (the first,
// one in the middle), the exporting thread throwing at each stage (the head, the first band, a band
// in the middle while the other bands wait for buffers, the end), a pool whose threads cannot be made
// or whose start throws. The call returns; a failure fails the file with its reason in Polish and
// the previous file stays, a pool that loses its tasks still gets the whole page written; and the
// next export writes the same page as before.
TEST(PdfLibraryFile, FailuresWhileThePictureIsWrittenKeepTheOldFile)
{
    // Bands painted by three workers beside the exporting thread on any machine, so that the pools'
    // rows make the starts they count.
    testsupport::PoolThreads poolThreads(4);
    QTemporaryDir dir;
    const QString picture = writeQuarters(dir.path(), QSize(800, 600));
    PdfDocument doc;
    doc.SetPageSize(cmToPt(21.0), cmToPt(29.7));
    doc.SetFillColor(0, 0, 1);
    doc.DrawBox(0, 0, 72, 72, 1);
    // A picture over many bands, which the bands share.
    const int image = doc.AddImageFromFile(picture, 6);
    ASSERT_EQ(doc.SelectImage(image), 1);
    doc.DrawImage(50, 100, 450, 600);

    // The page as it is written when nothing fails, and the last step of the writing (the end).
    const QString formats[] = { QStringLiteral("png"), QStringLiteral("jpg") };
    std::map<QString, QByteArray> reference;
    int end = -1;
    PdfDocument::BandWriting = [&end](int step) { end = std::max(end, step); };
    for (const QString& ext : formats) {
        const QString file = dir.filePath(QStringLiteral("ref.") + ext);
        ASSERT_TRUE(doc.RenderPageToFile(300, 1, ext == u"png" ? PdfRenderPng : PdfRenderJpeg, file));
        reference[ext] = testsupport::readAll(file);
        ASSERT_FALSE(reference[ext].isEmpty());
    }
    PdfDocument::BandWriting = nullptr;
    ASSERT_GT(end, 12); // enough bands to fill the buffers

    enum class Fault { Allocation, Band, Writer, PoolLoses, PoolThrows };
    const int middle = end / 2;
    const char* const memory = "brak pamięci na obraz strony";
    const char* const internal = "błąd wewnętrzny programu podczas rysowania strony";
    struct Row {
        const char* name;
        const char* ext;
        Fault fault;
        int at; ///< the band or step; for the pools, the tasks they start
        bool outOfMemory; ///< what is thrown: std::bad_alloc, else std::runtime_error
        const char* reason; ///< null: the page is written
    };
    const Row rows[] = {
        { "PNG, no memory for the first band", "png", Fault::Allocation, 0, true, memory },
        { "PNG, no memory for a middle band", "png", Fault::Allocation, middle, true, memory },
        { "JPEG, no memory for the first band", "jpg", Fault::Allocation, 0, true, memory },
        { "JPEG, no memory for a middle band", "jpg", Fault::Allocation, middle, true, memory },
        { "PNG, a band throws bad_alloc", "png", Fault::Band, 5, true, memory },
        { "JPEG, a band throws bad_alloc", "jpg", Fault::Band, 5, true, memory },
        { "PNG, a band throws", "png", Fault::Band, 5, false, internal },
        { "PNG, the exporting thread throws before the head", "png", Fault::Writer, -1, true, memory },
        { "PNG, the exporting thread throws at the first band", "png", Fault::Writer, 0, true, memory },
        { "PNG, the exporting thread throws at a middle band", "png", Fault::Writer, middle, true, memory },
        { "PNG, the exporting thread throws at the end", "png", Fault::Writer, end, true, memory },
        { "JPEG, the exporting thread throws before the head", "jpg", Fault::Writer, -1, true, memory },
        { "JPEG, the exporting thread throws at the first band", "jpg", Fault::Writer, 0, true, memory },
        { "JPEG, the exporting thread throws at a middle band", "jpg", Fault::Writer, middle, true, memory },
        { "JPEG, the exporting thread throws at the end", "jpg", Fault::Writer, end, true, memory },
        { "JPEG, the exporting thread fails at a middle band", "jpg", Fault::Writer, middle, false, internal },
        { "PNG, no thread of the pool starts", "png", Fault::PoolLoses, 0, true, nullptr },
        { "JPEG, no thread of the pool starts", "jpg", Fault::PoolLoses, 0, true, nullptr },
        { "JPEG, two threads of the pool start", "jpg", Fault::PoolLoses, 2, true, nullptr },
        { "PNG, the pool's first start throws", "png", Fault::PoolThrows, 0, true, memory },
        { "JPEG, the pool's third start throws", "jpg", Fault::PoolThrows, 2, true, memory },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::HangGuard guard;
        const QString ext = QLatin1String(row.ext);
        const int format = ext == u"png" ? PdfRenderPng : PdfRenderJpeg;
        const QString name = QStringLiteral("strona.") + ext;
        const QString file = dir.filePath(QStringLiteral("out/") + name);
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("out"))));
        ASSERT_TRUE(testsupport::writeAll(file, "old"));
        const auto fail = [&row] {
            if (row.outOfMemory)
                throw std::bad_alloc();
            throw std::runtime_error("band");
        };
        std::unique_ptr<PaintJobPool> pool;
        switch (row.fault) {
        case Fault::Allocation:
            PdfDocument::BandAllocates = [&row](int band) { return band != row.at; };
            break;
        case Fault::Band:
            PdfDocument::BandStarted = [&](int band) {
                if (band == row.at)
                    fail();
            };
            break;
        case Fault::Writer:
            PdfDocument::BandWriting = [&](int step) {
                if (step != row.at)
                    return;
                // The paint threads meanwhile fill every buffer and wait for one.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                fail();
            };
            break;
        case Fault::PoolLoses:
            pool = std::make_unique<testsupport::PoolLosingThreads>(row.at);
            break;
        case Fault::PoolThrows:
            pool = std::make_unique<testsupport::PoolThatThrows>(row.at);
            break;
        }
        QString error;
        bool written = false;
        {
            std::optional<testsupport::PoolInPlace> inPlace;
            if (pool)
                inPlace.emplace(pool.get());
            written = doc.RenderPageToFile(300, 1, format, file, &error);
        }
        PdfDocument::BandAllocates = nullptr;
        PdfDocument::BandStarted = nullptr;
        PdfDocument::BandWriting = nullptr;
        if (row.reason) {
            EXPECT_FALSE(written);
            EXPECT_EQ(error,
                QStringLiteral("Nie można zapisać pliku „") + name + QStringLiteral("”: ")
                    + QString::fromUtf8(row.reason) + u'.');
            EXPECT_EQ(testsupport::readAll(file), QByteArray("old"));
        } else {
            EXPECT_TRUE(written) << error.toStdString();
            EXPECT_EQ(testsupport::readAll(file), reference[ext]);
        }
        for (const QString& left : pdftools::filesIn(dir.filePath(QStringLiteral("out"))))
            EXPECT_TRUE(left.startsWith(QStringLiteral("strona."))) << "left behind: " << left.toStdString();

        // The next export, as it should be.
        ASSERT_TRUE(doc.RenderPageToFile(300, 1, format, file, &error)) << error.toStdString();
        EXPECT_EQ(testsupport::readAll(file), reference[ext]);
    }
}
