// The wizard's ancestor fan: from "Zakończ" to the painted page. An empty A4 template is opened as the
// project, expanded for a proband with a full tree of 7 generations (127 persons with names, dates
// and photos), and the page view paints the result fitted on a 1920 × 1080 surface.
#include <benchmark/benchmark.h>

#include "genealogy/WtBaza.h"
#include "model/GfPlikProjektu.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/Kreator.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>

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

} // namespace
