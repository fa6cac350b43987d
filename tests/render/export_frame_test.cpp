// The exporter's frame: conversions, page set-up, theme choice, and what each export mode writes.

#include "render/Gfwachlarzdraw.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "pdf_tools.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QTemporaryDir>

namespace {

// A project of the given page size in cm with nothing on it.
std::unique_ptr<GF_WachlarzProjekt> makeProject(double widthCm, double heightCm)
{
    auto project = std::make_unique<GF_WachlarzProjekt>();
    project->Width = widthCm;
    project->Height = heightCm;
    project->PhotoAspect = 0.75;
    return project;
}

// An exporter whose item drawing puts one box and one Polish text on the page.
GF_WachlarzDraw drawerWithItems()
{
    GF_WachlarzDraw draw;
    draw.Source.DrawItems = [](GF_WachlarzDraw& d) {
        PdfDocument& doc = *d.Document();
        doc.SetFillColor(PdfColor::FromPlatform(0x00FF00));
        doc.DrawBox(GF_WachlarzDraw::CmToPt(1), GF_WachlarzDraw::CmToPt(1), 100, 50, 1);
        doc.SelectFont(doc.AddTrueTypeFontSubset(QStringLiteral("DejaVu Sans"), QStringLiteral("Żółw"), 0));
        doc.SetTextSize(20);
        doc.DrawTextBox(100, 200, 300, 50, QStringLiteral("Żółw Józef"), 1);
    };
    return draw;
}

} // namespace

// Unit conversions follow 72 points per inch.
TEST(ExportFrame, Conversions)
{
    struct Case {
        double (*f)(double);
        double in, out;
    } cases[] = {
        { GF_WachlarzDraw::CmToPt, 2.54, 72 },
        { GF_WachlarzDraw::MmToPt, 25.4, 72 },
        { GF_WachlarzDraw::PtToCm, 72, 2.54 },
        { GF_WachlarzDraw::CmToMm, 1.5, 15 },
        { GF_WachlarzDraw::CmToPt, 0, 0 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.f(c.in), c.out, 1e-9) << c.in;
}

// The default photo is 3 cm wide; its height follows the project's photo aspect, never dividing by zero.
TEST(ExportFrame, DefaultPhotoSize)
{
    const double saved = DefaultPictureWidth;
    DefaultPictureWidth = 3.0;
    GF_WachlarzDraw draw;
    auto project = makeProject(21, 29.7);
    draw.Project = project.get();
    EXPECT_NEAR(GF_WachlarzDraw::DefaultPhotoWidth(), 85.04, 0.005);
    EXPECT_NEAR(draw.DefaultPhotoHeight(), 113.39, 0.005);
    project->PhotoAspect = 0.0;
    EXPECT_NEAR(draw.DefaultPhotoHeight(), 113.39, 0.005);
    DefaultPictureWidth = 0.0; // setting not read yet
    EXPECT_NEAR(GF_WachlarzDraw::DefaultPhotoWidth(), 85.04, 0.005);
    DefaultPictureWidth = saved;
}

// The pending theme wins only when asked for and not empty.
TEST(ExportFrame, ThemeName)
{
    GF_Tlo tlo;
    tlo.Theme = QStringLiteral("Dąb");
    EXPECT_EQ(GF_WachlarzDraw::GetThemeName(tlo, true), QStringLiteral("Dąb"));
    tlo.ThemePending = QStringLiteral("Lipa");
    EXPECT_EQ(GF_WachlarzDraw::GetThemeName(tlo, true), QStringLiteral("Lipa"));
    EXPECT_EQ(GF_WachlarzDraw::GetThemeName(tlo, false), QStringLiteral("Dąb"));
}

// A PDF export has the project's page size, opens without a password, prints, refuses editing,
// and reports success; the exporter keeps the project and media folder and releases its document.
TEST(ExportFrame, PdfExportIsProtected)
{
    QTemporaryDir dir;
    auto project = makeProject(29.7, 21);
    GF_WachlarzDraw draw = drawerWithItems();
    const QString file = dir.filePath(QStringLiteral("poster.pdf"));
    QString error;
    ASSERT_TRUE(draw.Export(project.get(), file, GF_ExportPdf, 144, dir.path(), &error))
        << error.toStdString();
    EXPECT_EQ(draw.Project, project.get());
    EXPECT_EQ(draw.MediaFolder, dir.path());
    EXPECT_EQ(draw.LibraryInstance, 0);
    EXPECT_NEAR(draw.PageWidthPt, 841.89, 0.01);
    EXPECT_NEAR(draw.PageHeightPt, 595.276, 0.01);

    const QSizeF size = pdftools::pageSize(file);
    EXPECT_NEAR(size.width(), 841.89, 0.01);
    EXPECT_NEAR(size.height(), 595.276, 0.01);
    EXPECT_TRUE(pdftools::text(file).contains(QStringLiteral("Żółw Józef")));
    QPDF pdf;
    pdf.processFile(QFile::encodeName(file).constData());
    EXPECT_TRUE(pdf.isEncrypted());
    EXPECT_TRUE(pdf.allowPrintHighRes());
    EXPECT_FALSE(pdf.allowModifyAll());
    EXPECT_EQ(pdftools::filesIn(dir.path()), QStringList { QStringLiteral("poster.pdf") });
}

// Modes 1 and 10 draw the same page; two exports carry different owner passwords.
TEST(ExportFrame, ModesOneAndTenMatchButPasswordsDiffer)
{
    QTemporaryDir dir;
    auto project = makeProject(21, 29.7);
    GF_WachlarzDraw draw = drawerWithItems();
    std::vector<std::vector<PdfOp>> pages;
    const auto items = draw.Source.DrawItems;
    draw.Source.DrawItems = [&](GF_WachlarzDraw& d) {
        items(d);
        pages.push_back(d.Document()->Ops());
    };
    const QString one = dir.filePath(QStringLiteral("one.pdf"));
    const QString ten = dir.filePath(QStringLiteral("ten.pdf"));
    ASSERT_TRUE(draw.Export(project.get(), one, GF_ExportPdf, 144, dir.path()));
    ASSERT_TRUE(draw.Export(project.get(), ten, GF_ExportPdfFolder, 144, dir.path()));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], pages[1]);
    EXPECT_EQ(pdftools::text(one), pdftools::text(ten));
    const std::string o1 = pdftools::ownerEntry(one), o10 = pdftools::ownerEntry(ten);
    EXPECT_FALSE(o1.empty());
    EXPECT_NE(o1, o10);
}

// A project with a white background and no items exports as a white page of its size at the dpi.
TEST(ExportFrame, EmptyPageAsPicture)
{
    QTemporaryDir dir;
    auto project = makeProject(21, 29.7);
    project->Tlo.ColorFrom = 0xFFFFFF;
    GF_WachlarzDraw draw;
    const QString file = dir.filePath(QStringLiteral("page.jpg"));
    QString error;
    ASSERT_TRUE(draw.Export(project.get(), file, GF_ExportJpeg, 144, QString(), &error))
        << error.toStdString();
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(1190, 1683));
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 144, 0.5);
    EXPECT_GT(qGray(image.pixel(600, 800)), 250);
}

// A picture theme covers the whole page and replaces the background drawing.
TEST(ExportFrame, PictureThemeCoversThePage)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("theme.png"));
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(picture));
    auto project = makeProject(10, 5);
    project->Tlo.Theme = QStringLiteral("Zachód");
    GF_WachlarzDraw draw;
    QString asked;
    bool groundDrawn = false;
    draw.Source.FindTheme = [&](const QString& name) {
        asked = name;
        return GF_ExportTheme { true, true, picture };
    };
    draw.Source.DrawGround = [&](GF_WachlarzDraw&) { groundDrawn = true; };
    const QString file = dir.filePath(QStringLiteral("page.png"));
    ASSERT_TRUE(draw.Export(project.get(), file, GF_ExportPng, 72, dir.path()));
    EXPECT_EQ(asked, QStringLiteral("Zachód"));
    EXPECT_FALSE(groundDrawn);
    const QImage image(file);
    for (const QPoint& p : { QPoint(0, 0), QPoint(image.width() - 2, image.height() - 2), QPoint(140, 70) })
        EXPECT_EQ(image.pixel(p), qRgb(255, 0, 0)) << p.x() << "," << p.y();
}

// A vector theme hands the ground to the drawing code, and so does a name missing from the catalog
// (its background and snow are drawn as on screen).
TEST(ExportFrame, VectorThemeDrawsGroundOnlyWhenFound)
{
    QTemporaryDir dir;
    auto project = makeProject(10, 5);
    GF_WachlarzDraw draw;
    int grounds = 0;
    bool found = true;
    draw.Source.FindTheme = [&](const QString&) { return GF_ExportTheme { found, false, QString() }; };
    draw.Source.DrawGround = [&](GF_WachlarzDraw& d) {
        ++grounds;
        EXPECT_NE(d.Document(), nullptr);
        d.Messages << QStringLiteral("Nie można dodać do dokumentu fontu: X");
    };
    ASSERT_TRUE(
        draw.Export(project.get(), dir.filePath(QStringLiteral("a.png")), GF_ExportPng, 72, QString()));
    EXPECT_EQ(draw.Messages.size(), 1);
    found = false;
    ASSERT_TRUE(
        draw.Export(project.get(), dir.filePath(QStringLiteral("b.png")), GF_ExportPng, 72, QString()));
    EXPECT_EQ(grounds, 2);
    EXPECT_EQ(draw.Messages.size(), 1); // emptied by the second export, which adds its own
}

// Failures are reported with a reason and leave the previous file and no temporary file behind.
TEST(ExportFrame, FailuresAreReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("poster.png"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    GF_WachlarzDraw draw;
    QString error;

    auto huge = makeProject(400, 300); // about 5 GB at 300 dpi
    EXPECT_FALSE(draw.Export(huge.get(), file, GF_ExportPng, 300, QString(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("zbyt duża"))) << error.toStdString();

    auto bad = makeProject(0, 21);
    error.clear();
    EXPECT_FALSE(draw.Export(bad.get(), file, GF_ExportPdf, 144, QString(), &error));
    EXPECT_FALSE(error.isEmpty());

    auto fine = makeProject(10, 10);
    error.clear();
    EXPECT_FALSE(draw.Export(fine.get(), dir.filePath(QStringLiteral("missing/poster.pdf")), GF_ExportPdf,
        144, QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(draw.Export(fine.get(), file, 7, 144, QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(draw.Export(nullptr, file, GF_ExportPdf, 144, QString(), &error));
    EXPECT_FALSE(error.isEmpty());

    EXPECT_EQ(pdftools::filesIn(dir.path()), QStringList { QStringLiteral("poster.png") });
    EXPECT_EQ(testsupport::readAll(file), QByteArray("previous"));
}
