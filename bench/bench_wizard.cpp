// The wizard's ancestor fan: from "Zakończ" to the painted page. An empty A4 template is opened as the
// project, expanded for a proband with a full tree of 7 generations (127 persons with names, dates
// and photos), and the page view paints the result fitted on a 1920 × 1080 surface.
// The wizard over shipped templates: "Dziadkowie i wnuki" (A4) with 20 grandchildren, tried without
// photos, placed with them and laid out afresh; the gallery of eight with 20 chosen persons, tried,
// found too small, the larger gallery tried, refused.
#include <benchmark/benchmark.h>

#include "bench_assets.h"
#include "ui/Hooks.h"

#include "genealogy/WtBaza.h"
#include "model/GfPlikProjektu.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/Kreator.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace {

struct Drzewo {
    QTemporaryDir dir;
    GF_WachlarzProjekt project;
    QImage canvas { 1920, 1080, QImage::Format_ARGB32_Premultiplied };
    QString szablon;

    Drzewo()
    {
        const QString photos = dir.filePath(QStringLiteral("zdjecia/"));
        QDir().mkpath(photos);
        QDir().mkpath(dir.filePath(QStringLiteral("Temp")));
        gWachlarzDraw.Project = &project;
        gWachlarzDraw.MediaFolder = dir.filePath(QStringLiteral("Temp"));
        gView.Project = &project;
        szablon = dir.filePath(QStringLiteral("pl_04_wachlarz.stnk"));
        GF_WachlarzProjekt pusty;
        pusty.Width = 29.7;
        pusty.Height = 21.0;
        ZapiszPlikProjektu(pusty, szablon, true, nullptr);

        // Eight distinct source photos, each 600 × 800.
        for (int i = 0; i < 8; ++i) {
            QImage photo(600, 800, QImage::Format_RGB32);
            photo.fill(QColor::fromHsv(i * 45, 120, 200));
            QPainter p(&photo);
            p.setBrush(QColor(240, 210, 190));
            p.drawEllipse(150, 150, 300, 400);
            p.end();
            photo.save(photos + QStringLiteral("p%1.jpg").arg(i), "JPEG", 85);
        }
        static const char* const imiona[]
            = { "Krzysztof Grzegorz", "Małgorzata", "Stanisław Józef", "Zofia" };
        static const char* const nazwiska[] = { "Wiśniewski", "Brzęczyszczykiewicz", "Nowak", "Dąbrowska" };
        gBazaWT = WT_Baza();
        for (int s = 1; s < 128; ++s) {
            WT_Osoba o;
            o.Id = s;
            o.Imiona = QString::fromUtf8(imiona[s % 4]);
            o.Nazwisko = QString::fromUtf8(nazwiska[(s / 2) % 4]);
            o.Plec = s % 2 == 0 ? 1 : 0;
            const int rok = 1990 - 25 * (31 - __builtin_clz(unsigned(s)));
            o.DataUrodzenia.Punkt1.Dzien = 1 + s % 28;
            o.DataUrodzenia.Punkt1.Miesiac = 1 + s % 12;
            o.DataUrodzenia.Punkt1.Rok = rok;
            o.Zmarla = rok < 1950 ? 1 : 0;
            if (o.Zmarla) {
                o.DataZgonu.Punkt1.Dzien = 2;
                o.DataZgonu.Punkt1.Miesiac = 5;
                o.DataZgonu.Punkt1.Rok = rok + 70;
            }
            WT_Miltimedia zdjecie;
            zdjecie.Id = 1000 + s;
            zdjecie.Plik = photos + QStringLiteral("p%1.jpg").arg(s % 8);
            gBazaWT.Zdjecia.push_back(zdjecie);
            o.IdZdjecieDomyslne = zdjecie.Id;
            gBazaWT.DodajOsobe(o);
        }
        for (int s = 1; s < 64; ++s) {
            WT_Rodzina r;
            r.Id = 1000 + s;
            r.Maz = 2 * s;
            r.Zona = 2 * s + 1;
            r.IdDzieci = { s };
            gBazaWT.DodajRodzine(r);
        }
    }
    ~Drzewo()
    {
        gView.Project = nullptr;
        gView.SetCanvas(false, nullptr, 0, 0);
        gWachlarzDraw.Project = nullptr;
        gWachlarzDraw.MediaFolder.clear();
        gBazaWT = WT_Baza();
    }
};

void BM_WizardFan7(benchmark::State& state)
{
    Drzewo drzewo;
    WyborKreatora wybor;
    wybor.NazwaSzablonu = QStringLiteral("pl_04_wachlarz przodków");
    wybor.Proband = 1;
    wybor.Wachlarz.Pokolenia = QStringLiteral("7");
    for (auto _ : state) {
        QString blad;
        if (!WczytajPlikProjektu(drzewo.project, drzewo.szablon, &blad)) {
            state.SkipWithError(qPrintable(blad));
            break;
        }
        gView.SetPageSize(drzewo.project.Width, drzewo.project.Height);
        gView.SetCanvas(true, &drzewo.canvas, drzewo.canvas.width(), drzewo.canvas.height());
        RozwinSzablon(nullptr, wybor); // paints the page at its end
        benchmark::DoNotOptimize(drzewo.canvas.constBits());
    }
    state.counters["osoby"] = double(std::count_if(drzewo.project.Dane.Elementy.begin(),
        drzewo.project.Dane.Elementy.end(), [](const GF_DaneItem& e) { return e.TypeItem == GF_TypOsoba; }));
}
BENCHMARK(BM_WizardFan7)->Unit(benchmark::kMillisecond);

// A shipped template opened as the project and expanded for the choice over the fan's store (with what
// `rodzina` adds to it), the messages answered silently.
void rozwinSzablon(benchmark::State& state, const QString& nazwa, const WyborKreatora& wybor, int oczekiwany,
    const std::function<void()>& rodzina = {})
{
    const QString plik = bench::assetFile(QStringLiteral("Template/") + nazwa + QStringLiteral(".stnk"));
    if (plik.isEmpty()) {
        state.SkipWithError("no shipped template");
        return;
    }
    const QString poprzedni = gPathTemplate;
    gPathTemplate = QFileInfo(plik).absolutePath() + QLatin1Char('/');
    Hooks h = hooks();
    h.information = [](QWidget*, const QString&, const QString&) {};
    ScopedHooks ciche(h);
    Drzewo drzewo;
    if (rodzina)
        rodzina();
    for (auto _ : state) {
        QString blad;
        if (!WczytajPlikProjektu(drzewo.project, plik, &blad)) {
            state.SkipWithError(qPrintable(blad));
            break;
        }
        if (RozwinSzablon(nullptr, wybor) != oczekiwany) {
            state.SkipWithError("unexpected result");
            break;
        }
        benchmark::DoNotOptimize(drzewo.project.Dane.Elementy.data());
    }
    gPathTemplate = poprzedni;
}

void BM_WizardGrandchildren20(benchmark::State& state)
{
    // The man 2 and his wife 3 (the fan's family 1001) have the child 1; 1 and the woman 5 have 20
    // children of their own (persons 6 to 25).
    WyborKreatora wybor;
    wybor.NazwaSzablonu = QStringLiteral("pl_01_dziadkowie i wnuki");
    wybor.Proband = 2;
    rozwinSzablon(state, wybor.NazwaSzablonu, wybor, 1, [] {
        WT_Rodzina r;
        r.Id = 3000;
        r.Maz = 1;
        r.Zona = 5;
        for (int id = 6; id < 26; ++id)
            r.IdDzieci.push_back(id);
        gBazaWT.DodajRodzine(r);
    });
}
BENCHMARK(BM_WizardGrandchildren20)->Unit(benchmark::kMillisecond);

void BM_WizardGalleryRefused(benchmark::State& state)
{
    WyborKreatora wybor;
    wybor.NazwaSzablonu = QStringLiteral("pl_05_galeria ośmiu osób");
    wybor.Proband = 1;
    for (int id = 1; id <= 20; ++id)
        wybor.WybraneOsoby << id;
    rozwinSzablon(state, wybor.NazwaSzablonu, wybor, 0);
}
BENCHMARK(BM_WizardGalleryRefused)->Unit(benchmark::kMillisecond);

} // namespace
