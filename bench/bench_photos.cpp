// Photos from phones and cameras: 4000 × 3000 JPEG photos (made here, once) placed into the gallery
// template by the wizard up to the painted page, a project of 30 persons opened whose working
// pictures must all be made, a project of 2,000 persons who all show the same photo, and the project of
// 30 persons opened again with its working pictures made, as it is and after its photos' rights changed.

#include "genealogy/WtBaza.h"
#include "model/GfPlikProjektu.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/GfTlaSVG.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/Kreator.h"

#include "PamiecSzczytowa.h"
#include "ZdjecieAparatu.h"
#include "bench_assets.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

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

/// Where the persons of a project go and which photo each shows.
struct PersonGrid {
    double WidthCm = 0; ///< the page
    double HeightCm = 0;
    int Columns = 1;
    double Left = 0; ///< the first person's corner and the steps to the next, points
    double Top = 0;
    double StepX = 0;
    double StepY = 0;
    double Width = 0; ///< each photo's box, points
    double Height = 0;
};

/// A project of `count` persons on the grid, person i showing the photo `photo(i)` through the working
/// picture `working(i)` (none made yet), written to `file`; false when it cannot be written.
template <class Photo, class Working>
bool WritePersons(const QString& file, int count, const PersonGrid& grid, Photo photo, Working working)
{
    GF_WachlarzProjekt saved;
    saved.Width = grid.WidthCm;
    saved.Height = grid.HeightCm;
    for (int i = 0; i < count; ++i) {
        GF_DaneItem item;
        item.TypeItem = GF_TypOsoba;
        item.PersonGroup = i % 10;
        item.Style = saved.ParametryGrupy(item.PersonGroup);
        item.PersonForename = QStringLiteral("Jan %1").arg(i);
        item.PersonSurename = QStringLiteral("Kowalski");
        item.X = grid.Left + (i % grid.Columns) * grid.StepX;
        item.Y = grid.Top + (i / grid.Columns) * grid.StepY;
        item.Width = grid.Width;
        item.Height = grid.Height;
        item.ImgFileName = photo(i);
        item.ImgFileNameMD5 = working(i);
        saved.Dane.Dodaj(item);
    }
    return ZapiszPlikProjektu(saved, file, false);
}

/// Reads the project file into the stage, loads its pictures and paints the page; false, with the
/// benchmark's error set, when the file cannot be read.
bool OpenAndPaint(benchmark::State& state, Stage& stage, const QString& projectFile)
{
    if (!WczytajPlikProjektu(stage.project, projectFile)) {
        state.SkipWithError("the project cannot be read");
        return false;
    }
    gView.ReloadItemImages(stage.work);
    stage.paint();
    return true;
}

/// Every iteration opens the project file with no working picture made yet, loads its pictures and
/// paints the page; then the pictures loaded, and the working pictures made, are counted. With
/// `peak`, the process's peak memory over the iterations is reported too.
void OpenWithPictures(benchmark::State& state, Stage& stage, const QString& projectFile, bool peak)
{
    double largest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stage.clearWorkingCopies();
        stage.project = GF_WachlarzProjekt();
        if (peak)
            ZerujSzczytPamieci();
        state.ResumeTiming();
        if (!OpenAndPaint(state, stage, projectFile))
            break;
        if (peak) {
            state.PauseTiming();
            largest = std::max(largest, SzczytPamieciMB());
            state.ResumeTiming();
        }
    }
    int pictures = 0;
    for (const GF_DaneItem& item : stage.project.Dane.Elementy)
        pictures += item.Image ? 1 : 0;
    state.counters["pictures"] = pictures;
    state.counters["working_copies"] = double(QDir(stage.work).entryList(QDir::Files).size());
    if (peak)
        state.counters["peak_MB"] = largest;
    stage.project = GF_WachlarzProjekt();
}

/// A project of 30 persons, each with its own 12-megapixel photo, naming the working pictures
/// "osoba<i><suffix>" (none made yet), written to `file`; false when it cannot be written.
bool WriteThirtyPersons(const QString& file, const QString& suffix)
{
    const Photos& source = photos();
    return WritePersons(
        file, 30, { 59.4, 42.0, 6, 40, 60, 260, 220, 150, 113 }, [&](int i) { return source.files[i]; },
        [&suffix](int i) -> QString { return QStringLiteral("osoba%1").arg(i) + suffix; });
}

// A project of 30 persons, each with its own 12-megapixel photo and no working copy yet: opened, its
// pictures loaded and the page painted.
void BM_ReloadPictures30x12Mp(benchmark::State& state)
{
    Stage stage;
    const QString projectFile = stage.dir.filePath(QStringLiteral("trzydziesci.stnk"));
    // Projects made so far name every working picture with ".png".
    if (!WriteThirtyPersons(projectFile, QStringLiteral(".png"))) {
        state.SkipWithError("the project cannot be written");
        return;
    }
    OpenWithPictures(state, stage, projectFile, false);
}

// A project of 2,000 persons whose photo is one and the same 12-megapixel JPEG, each person naming a
// working picture of its own (as persons placed one by one do), none made yet: opened, its pictures
// loaded and the page painted. Reports the peak memory of the process and the working pictures made.
void BM_OpenSharedPhoto2000(benchmark::State& state)
{
    const Photos& source = photos();
    Stage stage;
    const QString projectFile = stage.dir.filePath(QStringLiteral("wspolne_zdjecie.tnk"));
    if (!WritePersons(
            projectFile, 2000, { 118.9, 84.1, 50, 20, 20, 66, 58, 48, 36 },
            [&](int) { return source.files[0]; },
            [](int) -> QString { return NowyGuid() + QStringLiteral(".png"); })) {
        state.SkipWithError("the project cannot be written");
        return;
    }
    OpenWithPictures(state, stage, projectFile, true);
}

/// The working pictures of the folder as they lie now: name, inode and time of last write, so that the
/// pictures made again since can be counted.
QHash<QString, QPair<qint64, qint64>> WorkingPictures(const QString& folder)
{
    QHash<QString, QPair<qint64, qint64>> found;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        struct stat st { };
        if (::stat(QFile::encodeName(file.filePath()).constData(), &st) == 0)
            found.insert(file.fileName(),
                { qint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec });
    }
    return found;
}

/// The 30 persons of BM_ReloadPictures30x12Mp, opened once so that their working pictures are made and
/// then saved, as a user saves a project: every working picture is then as old as the project or older.
/// Every iteration calls `before` (untimed), then opens the project, loads its pictures and paints the
/// page. Counts the working pictures made again over all iterations.
template <class Before>
void OpenWithFreshCopies(benchmark::State& state, Before before)
{
    const Photos& source = photos();
    Stage stage;
    const QString projectFile = stage.dir.filePath(QStringLiteral("trzydziesci.tnk"));
    if (!WriteThirtyPersons(projectFile, QStringLiteral(".jpg"))) {
        state.SkipWithError("the project cannot be written");
        return;
    }
    stage.project = GF_WachlarzProjekt();
    if (!OpenAndPaint(state, stage, projectFile))
        return;
    if (!ZapiszPlikProjektu(stage.project, projectFile, false)) {
        state.SkipWithError("the project cannot be saved");
        return;
    }
    int madeAgain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before(source.files);
        const auto was = WorkingPictures(stage.work);
        stage.project = GF_WachlarzProjekt();
        state.ResumeTiming();
        if (!OpenAndPaint(state, stage, projectFile))
            break;
        state.PauseTiming();
        const auto is = WorkingPictures(stage.work);
        for (auto it = is.cbegin(); it != is.cend(); ++it)
            madeAgain += was.value(it.key()) != it.value() ? 1 : 0;
        state.ResumeTiming();
    }
    int pictures = 0;
    for (const GF_DaneItem& item : stage.project.Dane.Elementy)
        pictures += item.Image ? 1 : 0;
    state.counters["pictures"] = pictures;
    state.counters["made_again"] = madeAgain;
    stage.project = GF_WachlarzProjekt();
}

// The project of 30 persons with 12-megapixel photos opened again, its working pictures all made from the
// photos as they are and older than the project file: opened, its pictures loaded, the page painted.
void BM_OpenFreshCopies30x12Mp(benchmark::State& state)
{
    OpenWithFreshCopies(state, [](const QStringList&) {});
}

// The same project opened right after the rights of its 30 photos were changed (their content is the
// same): the open that follows every such change of the photos' metadata only.
void BM_OpenAfterMetadataChange30x12Mp(benchmark::State& state)
{
    OpenWithFreshCopies(state, [](const QStringList& files) {
        static bool other = false;
        other = !other;
        for (const QString& file : files)
            QFile::setPermissions(file,
                QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                    | (other ? QFile::ReadOther : QFileDevice::Permissions()));
    });
}

} // namespace

BENCHMARK(BM_WizardGallery12Mp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReloadPictures30x12Mp)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OpenSharedPhoto2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenFreshCopies30x12Mp)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAfterMetadataChange30x12Mp)->Unit(benchmark::kMillisecond)->Iterations(5);
