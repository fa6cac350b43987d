// Export of an A1 poster: 100 persons with photos, 20 texts, 20 lines, 5 signs clipping persons, the
// vector theme KLAS_dr4 from the catalog, a gradient background and snow; to PDF, and to PNG and JPEG
// at 300 dpi.

#include "model/Gfprojektunit.h"
#include "model/Gfsvgshape.h"
#include "render/GfTlaSVG.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/Rotate.h"

#include "bench_assets.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace {

using bench::assetFile;

struct Poster {
    QTemporaryDir dir;
    std::unique_ptr<GF_WachlarzProjekt> project;
    bool ok = false;

    Poster()
    {
        const QString themes = dir.filePath(QStringLiteral("Background/"));
        QDir().mkpath(themes);
        ok = QFile::copy(assetFile(QStringLiteral("Background/KLAS_dr4.svg_clean")),
            themes + QStringLiteral("KLAS_dr4.svg_clean"));
        gView.ThemeCatalog = GFTlaSVG();
        gView.ThemeCatalog.Load(themes, dir.filePath(QStringLiteral("Motywy")),
            dir.filePath(QStringLiteral("Template")), dir.filePath(QStringLiteral("data")));
        ok = ok && gView.ThemeCatalog.FindTheme(QStringLiteral("KLAS_dr4"));

        // Ten camera-sized photos shared by the persons.
        QDir().mkpath(dir.filePath(QStringLiteral("Temp")));
        QStringList photos;
        for (int i = 0; i < 10; ++i) {
            QImage image(2400, 3200, QImage::Format_RGB32);
            QPainter p(&image);
            QLinearGradient g(0, 0, 2400, 3200);
            g.setColorAt(0, QColor::fromHsv(i * 36, 200, 230));
            g.setColorAt(1, QColor::fromHsv((i * 36 + 120) % 360, 180, 90));
            p.fillRect(image.rect(), g);
            p.setBrush(QColor(240, 210, 180));
            p.drawEllipse(QRect(700, 700, 1000, 1300));
            p.end();
            photos << dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
            image.save(photos.back(), "JPEG", 90);
            // Its working copy, a third of each side, as the program keeps it.
            ScaleImageToFile(
                photos.back(), dir.filePath(QStringLiteral("Temp/%1.jpg").arg(i)), -1, -1, nullptr);
        }

        project = std::make_unique<GF_WachlarzProjekt>();
        GF_WachlarzProjekt& pr = *project;
        pr.Width = 59.4;
        pr.Height = 84.1;
        pr.PhotoAspect = 0.75;
        pr.Tlo.Type = 1;
        pr.Tlo.GradientType = 9;
        pr.Tlo.ColorFrom = 0xF0E8D8;
        pr.Tlo.ColorTo = 0xA0C0E0;
        pr.Tlo.Snow = 3;
        pr.Tlo.SnowColor = 0xFFFFFF;
        pr.Tlo.Theme = QStringLiteral("KLAS_dr4");
        pr.Tlo.ThemeShow = true;
        pr.Narozniki.Type = 0;
        pr.Line1Type = 1;
        pr.Line2Type = 7;
        pr.Line3Type = -1;
        const double W = GF_WachlarzDraw::CmToPt(pr.Width);
        int id = 0;
        const auto add = [&](GF_DaneItem item) {
            item.ItemID = ++id;
            pr.Dane.Elementy.push_back(std::move(item));
        };
        for (int i = 0; i < 100; ++i) {
            GF_DaneItem item;
            item.TypeItem = GF_TypOsoba;
            item.X = 60 + (i % 10) * (W - 150) / 10;
            item.Y = 100 + (i / 10) * 200;
            item.Width = 85;
            item.Height = 113;
            item.ImgFileName = photos[i % 10];
            // Every person holds its own loaded working picture, as after the view's reload.
            item.ImgFileNameMD5 = QStringLiteral("%1.jpg").arg(i % 10);
            item.Image = std::make_shared<QImage>(
                ReadImage(dir.filePath(QStringLiteral("Temp/") + item.ImgFileNameMD5)));
            item.PersonForename = QStringLiteral("Józef");
            item.PersonSurename = QStringLiteral("Żółkiewski %1").arg(i);
            item.PersonBirthDate = QStringLiteral("1900");
            item.Style.FramePerson = 1 + i % 8;
            item.Style.SignatureFrameType = i % 5;
            item.Style.SignatureFrameFontName = QStringLiteral("DejaVu Sans");
            if (i >= 95)
                item.ClipItemID = i - 94; // clipped by the signs below
            add(item);
        }
        for (int i = 0; i < 20; ++i) {
            GF_DaneItem item;
            item.TypeItem = GF_TypTekst;
            item.X = 100 + (i % 4) * 400;
            item.Y = 2100 + (i / 4) * 50;
            item.TextD = QStringLiteral("Ród <b>Żółkiewskich</b> z <i>Gęśli</i> %1").arg(i);
            item.TextFont = QStringLiteral("DejaVu Sans");
            item.TextSize = 18;
            item.Style.FrameText = 1 + i % 15;
            item.Style.FrameColorTloType = i % 6;
            add(item);
        }
        for (int i = 0; i < 20; ++i) {
            GF_DaneItem item;
            item.TypeItem = GF_TypLinia;
            item.X = 80 + i * 70;
            item.Y = 2000;
            item.XTO = 120 + i * 70;
            item.YTO = 2080 - (i % 3) * 40;
            item.LineParams.LineBrushStyle = i % 2;
            item.LineParams.LineStyle = i % 3;
            item.LineParams.LineEnd = 1;
            add(item);
        }
        for (int i = 0; i < 5; ++i) {
            GF_DaneItem item;
            item.TypeItem = GF_TypZnak;
            item.X = 100 + i * 300;
            item.Y = 2300;
            item.ClipID = i + 1;
            item.CharFont = QStringLiteral("DejaVu Sans");
            item.CharLitera = QString(QChar(u'A' + i));
            ShapeFromGlyph(item.GlyphShape, item.CharFont, char32_t(u'A' + i));
            ObliczRozmiarKsztaltu(item.GlyphShape);
            const double scale = item.GlyphShape.MaxX > 0 ? 200.0 / item.GlyphShape.MaxX : 1.0;
            item.CharScalaX = item.CharScalaY = scale;
            item.Width = item.GlyphShape.MaxX * scale;
            item.Height = item.GlyphShape.MaxY * scale;
            add(item);
            // Its clipped person sits on it.
            GF_DaneItem& clipped = pr.Dane.Elementy[size_t(95 + i)];
            clipped.X = item.X;
            clipped.Y = item.Y;
            clipped.Width = item.Width;
            clipped.Height = item.Height;
        }
    }
};

Poster& poster()
{
    static Poster p;
    return p;
}

void runExport(benchmark::State& state, int mode, int dpi, const char* extension)
{
    Poster& p = poster();
    if (!p.ok) {
        state.SkipWithError("theme KLAS_dr4 not found");
        return;
    }
    GF_WachlarzDraw draw;
    const QString out = p.dir.filePath(QStringLiteral("poster.") + QLatin1String(extension));
    for (auto _ : state) {
        QString error;
        if (!draw.Export(p.project.get(), out, mode, dpi, p.dir.filePath(QStringLiteral("Temp")), &error)) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
    }
    state.counters["bytes"] = double(QFileInfo(out).size());
}

void BM_ExportA1Pdf(benchmark::State& state)
{
    runExport(state, GF_ExportPdf, 300, "pdf");
}
void BM_ExportA1Png300(benchmark::State& state)
{
    runExport(state, GF_ExportPng, 300, "png");
}
void BM_ExportA1Jpeg300(benchmark::State& state)
{
    runExport(state, GF_ExportJpeg, 300, "jpg");
}

} // namespace

BENCHMARK(BM_ExportA1Pdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportA1Png300)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExportA1Jpeg300)->Unit(benchmark::kMillisecond)->Iterations(2);
