// Writes the gallery the latency measurement opens: the wizard's 20-person A3 gallery template filled
// with 20 persons, each with a 12-megapixel JPEG photo made here (the benchmarks' camera photo: detail
// all over, so that scaling has work to do).
//   galeria <program folder with assets> <output folder>
// Writes <output folder>/zdjecia/zdjecieN.jpg and <output folder>/galeria.tnk. Built and run by
// tools/latency.sh; not part of the program.

#include "genealogy/WtBaza.h"
#include "model/GfPlikProjektu.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/GfTlaSVG.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/Kreator.h"

#include "bench/ZdjecieAparatu.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// main exits with 0 only when exactly this many items of the written project carry an image.
constexpr int kOsoby = 20;

// An existing file is kept, so a second run reuses the photos. The seed 100 + i makes photo i the
// same on every run that does generate it.
bool zrobZdjecie(const QString& plik, int i)
{
    if (QFileInfo::exists(plik))
        return true;
    QRandomGenerator random(quint32(100 + i));
    return bench::ZdjecieAparatu(i, random).save(plik, "JPEG", 92);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "galeria <program folder> <output folder>\n");
        return 2;
    }
    // The program path is made absolute because the globals below build the template and theme
    // paths from it.
    const QString program = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.filePath(QStringLiteral("zdjecia")));
    QDir().mkpath(out.filePath(QStringLiteral("Temp")));

    // These globals are set before the theme catalog is loaded and before the template path is
    // formed from gPathTemplate.
    gPathProgram = program;
    gPathTemplate = program + QStringLiteral("/Template/");
    gView.ThemeCatalog.Load(program + QStringLiteral("/Background/"), out.filePath(QStringLiteral("Motywy")),
        gPathTemplate, out.filePath(QStringLiteral("data")));
    // The drawing global points at this local project, and the pointer is cleared again before
    // main returns and projekt is destroyed.
    GF_WachlarzProjekt projekt;
    gWachlarzDraw.Project = &projekt;
    gWachlarzDraw.MediaFolder = out.filePath(QStringLiteral("Temp/"));

    WyborKreatora wybor;
    wybor.NazwaSzablonu = QStringLiteral("pl_05_galeria dwudziestu osób, duży format");
    for (int i = 0; i < kOsoby; ++i) {
        const QString plik = out.filePath(QStringLiteral("zdjecia/zdjecie%1.jpg").arg(i));
        if (!zrobZdjecie(plik, i)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(plik));
            return 1;
        }
        WT_Osoba o;
        // Person ids run 100..119 and photo ids 500..519, so person 100 + i gets photo 500 + i,
        // and the proband 100 is the first person.
        o.Id = 100 + i;
        o.Imiona = QStringLiteral("Anna %1").arg(i + 1);
        o.Nazwisko = QStringLiteral("Wiśniewska");
        // Plec alternates 0, 1, 0, … over the persons.
        o.Plec = i % 2;
        o.IdZdjecieDomyslne = 500 + i;
        gBazaWT.DodajOsobe(o);
        gBazaWT.DodajZdjecie(500 + i, plik);
        wybor.WybraneOsoby << o.Id;
    }
    wybor.Proband = 100;
    const QString szablon = gPathTemplate + wybor.NazwaSzablonu + QStringLiteral(".stnk");
    if (!WczytajPlikProjektu(projekt, szablon)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(szablon));
        return 1;
    }
    // No form manager is passed, and any result other than 1 is treated as failure.
    if (RozwinSzablon(nullptr, wybor) != 1) {
        std::fprintf(stderr, "the expansion failed\n");
        return 1;
    }
    // Counts items with an image: if, say, 19 of 20 have one, the file is still written but the
    // exit code is 1.
    int zdjecia = 0;
    for (const GF_DaneItem& item : projekt.Dane.Elementy)
        zdjecia += item.Image ? 1 : 0;
    const QString plik = out.filePath(QStringLiteral("galeria.tnk"));
    if (!ZapiszPlikProjektu(projekt, plik, false)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(plik));
        return 1;
    }
    gWachlarzDraw.Project = nullptr;
    std::printf("%s: %d persons with photos\n", qPrintable(plik), zdjecia);
    return zdjecia == kOsoby ? 0 : 1;
}
