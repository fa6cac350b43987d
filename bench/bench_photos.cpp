// Photos from phones and cameras: 4000 × 3000 JPEG photos (made here, once) placed into the gallery
// template by the wizard up to the painted page, and a project of 30 persons opened whose working
// pictures must all be made.

#include "genealogy/WtBaza.h"
#include "model/GfPlikProjektu.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/GfTlaSVG.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/Kreator.h"

#include "ZdjecieAparatu.h"
#include "bench_assets.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

namespace {

using bench::assetFile;

/// The photos shared by every run: camera-sized JPEGs with detail all over, as real photos have.
struct Photos {
    QTemporaryDir dir;
    QStringList files;

    explicit Photos(int count)
    {
        QRandomGenerator random(15);
        for (int i = 0; i < count; ++i) {
            const QImage image = bench::ZdjecieAparatu(i, random);
            files << dir.filePath(QStringLiteral("zdjecie%1.jpg").arg(i));
            image.save(files.back(), "JPEG", 92);
        }
    }
};

const Photos& photos()
{
    static const Photos shared(30);
    return shared;
}

/// The exporter's and the page view's state for one benchmark: its own project, working folder,
/// theme catalog and a 1600 × 1000 page surface.
struct Stage {
    QTemporaryDir dir;
    GF_WachlarzProjekt project;
    QString work = dir.filePath(QStringLiteral("Temp/"));
    QImage canvas { 1600, 1000, QImage::Format_ARGB32_Premultiplied };

    Stage()
    {
        QDir().mkpath(work);
        const QString themes = dir.filePath(QStringLiteral("Background/"));
        QDir().mkpath(themes);
        QFile::copy(assetFile(QStringLiteral("Background/GALE_dr1.svg_clean")),
            themes + QStringLiteral("GALE_dr1.svg_clean"));
        gView.ThemeCatalog = GFTlaSVG();
        gView.ThemeCatalog.Load(themes, dir.filePath(QStringLiteral("Motywy")),
            dir.filePath(QStringLiteral("Template")), dir.filePath(QStringLiteral("data")));
        gView.Project = nullptr;
        gWachlarzDraw.Project = &project;
        gWachlarzDraw.MediaFolder = work;
    }
    ~Stage()
    {
        gWachlarzDraw.Project = nullptr;
        gWachlarzDraw.MediaFolder.clear();
        gBazaWT = WT_Baza();
    }

    void clearWorkingCopies() const
    {
        QDir(work).removeRecursively();
        QDir().mkpath(work);
    }

    void paint()
    {
        gView.SetPageSize(project.Width, project.Height);
        gView.SetCanvas(true, &canvas, canvas.width(), canvas.height());
        gView.PaintView();
    }
};

// The gallery template with 8 chosen persons, each with a 12-megapixel photo: from the expansion to the
// painted page.
void BM_WizardGallery12Mp(benchmark::State& state)
{
    const Photos& source = photos();
    Stage stage;
    gBazaWT = WT_Baza();
    WyborKreatora choice;
    choice.NazwaSzablonu = QStringLiteral("pl_05_galeria ośmiu osób");
    for (int i = 0; i < 8; ++i) {
        WT_Osoba o;
        o.Id = 100 + i;
        o.Imiona = QStringLiteral("Anna %1").arg(i);
        o.Nazwisko = QStringLiteral("Wiśniewska");
        o.Plec = i % 2;
        o.IdZdjecieDomyslne = 500 + i;
        gBazaWT.DodajOsobe(o);
        gBazaWT.DodajZdjecie(500 + i, source.files[i]);
        choice.WybraneOsoby << o.Id;
    }
    choice.Proband = 100;
    const QString templateFile
        = assetFile(QStringLiteral("Template/") + choice.NazwaSzablonu + QStringLiteral(".stnk"));
    for (auto _ : state) {
        state.PauseTiming();
        stage.project = GF_WachlarzProjekt();
        if (!WczytajPlikProjektu(stage.project, templateFile)) {
            state.SkipWithError("the gallery template cannot be read");
            break;
        }
        stage.clearWorkingCopies();
        state.ResumeTiming();
        if (RozwinSzablon(nullptr, choice) != 1) {
            state.SkipWithError("the expansion failed");
            break;
        }
        stage.paint();
    }
    int pictures = 0;
    for (const GF_DaneItem& item : stage.project.Dane.Elementy)
        pictures += item.Image ? 1 : 0;
    state.counters["pictures"] = pictures;
}

// A project of 30 persons, each with its own 12-megapixel photo and no working copy yet: opened, its
// pictures loaded and the page painted.
void BM_ReloadPictures30x12Mp(benchmark::State& state)
{
    const Photos& source = photos();
    Stage stage;
    GF_WachlarzProjekt saved;
    saved.Width = 59.4;
    saved.Height = 42.0;
    for (int i = 0; i < 30; ++i) {
        GF_DaneItem item;
        item.TypeItem = GF_TypOsoba;
        item.PersonGroup = i % 10;
        item.Style = saved.ParametryGrupy(item.PersonGroup);
        item.PersonForename = QStringLiteral("Jan %1").arg(i);
        item.PersonSurename = QStringLiteral("Kowalski");
        item.X = 40 + (i % 6) * 260;
        item.Y = 60 + (i / 6) * 220;
        item.Width = 150;
        item.Height = 113;
        item.ImgFileName = source.files[i];
        // Projects made so far name every working picture with ".png".
        item.ImgFileNameMD5 = QStringLiteral("osoba%1.png").arg(i);
        saved.Dane.Dodaj(item);
    }
    const QString projectFile = stage.dir.filePath(QStringLiteral("trzydziesci.stnk"));
    if (!ZapiszPlikProjektu(saved, projectFile, false)) {
        state.SkipWithError("the project cannot be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        stage.clearWorkingCopies();
        stage.project = GF_WachlarzProjekt();
        state.ResumeTiming();
        if (!WczytajPlikProjektu(stage.project, projectFile)) {
            state.SkipWithError("the project cannot be read");
            break;
        }
        gView.ReloadItemImages(stage.work);
        stage.paint();
    }
    int pictures = 0;
    for (const GF_DaneItem& item : stage.project.Dane.Elementy)
        pictures += item.Image ? 1 : 0;
    state.counters["pictures"] = pictures;
}

} // namespace

BENCHMARK(BM_WizardGallery12Mp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReloadPictures30x12Mp)->Unit(benchmark::kMillisecond)->Iterations(2);
