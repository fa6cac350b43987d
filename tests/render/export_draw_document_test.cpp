// The exporter's drawing of a whole page: a project with every item kind, a vector theme and a
// gradient, written as PDF and PNG and read back with poppler.

#include "export_draw_support.h"
#include "pdf_tools.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QTemporaryDir>

#include <cstring>

using namespace exportdraw;

namespace {

struct ExportDrawDocument : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<GF_WachlarzProjekt> project;
    GF_WachlarzDraw draw;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        registerCornerFont();
        loadCatalog(dir.path());
        ASSERT_NE(gView.ThemeCatalog.FindTheme(QStringLiteral("KLAS_dr4")), nullptr);
        project = everyKindProject(dir.path());
        draw.SnowSeed = 7;
        project->Tlo.Snow = 1;
        project->Tlo.SnowColor = 0xFFFFFF;
    }
    QString file(const QString& name) const { return dir.filePath(name); }
};

} // namespace

// The PDF holds the Polish letters of a text item and of a person's caption as text, and nothing went
// wrong along the way.
TEST_F(ExportDrawDocument, PdfKeepsPolishTextOfItemsAndCaptions)
{
    QString error;
    ASSERT_TRUE(draw.Export(project.get(), file("page.pdf"), GF_ExportPdf, 144, dir.path(), &error))
        << error.toStdString();
    EXPECT_TRUE(draw.Messages.isEmpty()) << draw.Messages.join(u'\n').toStdString();
    const QString text = pdftools::text(file("page.pdf"));
    for (const char* word : { "Zażółć", "gęślą", "jaźń", "Rodzina", "Drzewo", "Józef Żółkiewski" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << "\n" << text.toStdString();
    const QSizeF size = pdftools::pageSize(file("page.pdf"));
    EXPECT_NEAR(size.width(), GF_WachlarzDraw::CmToPt(21.0), 0.5);
    EXPECT_NEAR(size.height(), GF_WachlarzDraw::CmToPt(29.7), 0.5);
}

// The PNG at 144 dpi and the PDF rasterised by poppler at 144 dpi show the same page.
TEST_F(ExportDrawDocument, PngAgreesWithPopplerRaster)
{
    QString error;
    ASSERT_TRUE(draw.Export(project.get(), file("page.png"), GF_ExportPng, 144, dir.path(), &error))
        << error.toStdString();
    ASSERT_TRUE(draw.Export(project.get(), file("page.pdf"), GF_ExportPdf, 144, dir.path(), &error))
        << error.toStdString();
    const QImage png(file("page.png"));
    const QImage poppler = pdftools::rasterise(file("page.pdf"), 144);
    ASSERT_FALSE(png.isNull());
    ASSERT_FALSE(poppler.isNull());
    // The picture drops the fraction of a pixel (as the screen does); poppler rounds it up.
    ASSERT_EQ(png.size(), QSize(1190, 1683));
    ASSERT_LE(poppler.width() - png.width(), 1);
    ASSERT_LE(poppler.height() - png.height(), 1);
    const double diff = meanDifference(png, poppler.copy(QRect(QPoint(0, 0), png.size())));
    EXPECT_GE(diff, 0.0);
    EXPECT_LT(diff, 3.0);
    // The page is not blank: the theme, the photos and the texts are on it.
    QImage black(png.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_GT(meanDifference(png, black), 20.0);
}

// The PNG painted in bands on several threads is the same page every time.
TEST_F(ExportDrawDocument, PngIsTheSameEveryTime)
{
    QString error;
    ASSERT_TRUE(draw.Export(project.get(), file("a.png"), GF_ExportPng, 144, dir.path(), &error))
        << error.toStdString();
    const QImage first(file("a.png"));
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(draw.Export(project.get(), file("b.png"), GF_ExportPng, 144, dir.path(), &error))
            << error.toStdString();
        const QImage again(file("b.png"));
        ASSERT_EQ(again.size(), first.size());
        int rows = 0;
        for (int y = 0; y < first.height(); ++y)
            rows += again.scanLine(y) != nullptr
                && std::memcmp(again.constScanLine(y), first.constScanLine(y), size_t(first.bytesPerLine())) != 0;
        EXPECT_EQ(rows, 0) << i;
    }
}
