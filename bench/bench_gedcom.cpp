// Reading a large GEDCOM file into the genealogical store.
#include "bench/PamiecSzczytowa.h"
#include "genealogy/GedcomImport.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <utility>

#include <malloc.h>
#include <sys/resource.h>

namespace {

// A GEDCOM file of `osoby` persons in `rodziny` families: Polish names, dates, places, photo objects.
QByteArray generujGedcom(int osoby, int rodziny)
{
    static const char* const imionaM[]
        = { "Łukasz", "Józef", "Stanisław", "Wojciech", "Grzegorz", "Przemysław" };
    static const char* const imionaK[]
        = { "Małgorzata", "Jadwiga", "Bożena", "Żaneta", "Urszula", "Agnieszka" };
    static const char* const nazwiska[] = { "Wiśniewsk", "Dąbrowsk", "Kamińsk", "Woźniak", "Zieliński",
        "Szymańsk", "Kołodziej", "Żółkiewsk" };
    static const char* const miejsca[]
        = { "Łódź", "Kraków", "Gdańsk", "Poznań", "Białystok", "Zielona Góra", "Świętochłowice", "Żyrardów" };
    static const char* const miesiace[]
        = { "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC" };
    QByteArray t;
    t.reserve(qsizetype(osoby) * 260);
    t += "0 HEAD\r\n1 SOUR TARNIKA-BENCH\r\n1 GEDC\r\n2 VERS 5.5.1\r\n1 CHAR UTF-8\r\n";
    for (int i = 0; i < osoby; ++i) {
        const bool mezczyzna = i % 2 == 0;
        QByteArray nazwisko = nazwiska[i % 8];
        if (nazwisko.endsWith("sk"))
            nazwisko += mezczyzna ? "i" : "a";
        const char* imie = mezczyzna ? imionaM[(i / 2) % 6] : imionaK[(i / 2) % 6];
        const QByteArray n = QByteArray::number(i + 1);
        t += "0 @I" + n + "@ INDI\r\n1 NAME " + imie + " /" + nazwisko + "/\r\n2 GIVN " + imie + "\r\n2 SURN "
            + nazwisko + "\r\n1 SEX " + (mezczyzna ? "M" : "F") + "\r\n1 BIRT\r\n2 DATE "
            + QByteArray::number(1 + i % 28) + " " + miesiace[i % 12] + " "
            + QByteArray::number(1850 + i % 150) + "\r\n2 PLAC " + miejsca[i % 8] + "\r\n";
        if (i % 3 == 0)
            t += "1 DEAT\r\n2 DATE ABT " + QByteArray::number(1920 + i % 90) + "\r\n2 PLAC "
                + miejsca[(i + 3) % 8] + "\r\n";
        t += "1 OBJE\r\n2 FILE zdjecia\\osoba" + n + ".jpg\r\n3 FORM jpg\r\n3 TITL Portret\r\n";
        if (i % 5 == 0)
            t += "1 NOTE Zapisek o osobie " + n + "\r\n2 CONT z drugą linią\r\n";
    }
    // Families: the first 2 × rodziny persons are couples; the rest are their children.
    const int dzieci = osoby - 2 * rodziny;
    for (int f = 0; f < rodziny; ++f) {
        const QByteArray n = QByteArray::number(f + 1);
        t += "0 @F" + n + "@ FAM\r\n1 HUSB @I" + QByteArray::number(2 * f + 1) + "@\r\n1 WIFE @I"
            + QByteArray::number(2 * f + 2) + "@\r\n1 MARR\r\n2 DATE " + QByteArray::number(1 + f % 28) + " "
            + miesiace[f % 12] + " " + QByteArray::number(1870 + f % 120) + "\r\n2 PLAC " + miejsca[f % 8]
            + "\r\n";
        for (int c = f; c < dzieci; c += rodziny)
            t += "1 CHIL @I" + QByteArray::number(2 * rodziny + c + 1) + "@\r\n";
    }
    t += "0 TRLR\r\n";
    return t;
}

long szczytPamieciMB()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); -1 when it cannot be read.
long poleStatusuKB(const char* pole)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linia : f.readAll().split('\n'))
        if (linia.startsWith(pole))
            return linia.mid(qsizetype(std::strlen(pole))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Sets the process's peak resident size back to its present size (Linux 4.0 and later).
void wyzerujSzczytPamieci()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace

namespace {

// Imports the file `bajty` (100,000 persons in 35,000 families) again and again.
void importujDuzyGedcom(benchmark::State& state, const QByteArray& bajty)
{
    QTemporaryDir dir;
    const QString sciezka = dir.filePath(QStringLiteral("drzewo.ged"));
    {
        QFile plik(sciezka);
        if (!plik.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the GEDCOM file");
            return;
        }
        plik.write(bajty);
    }
    const qint64 rozmiar = QFileInfo(sciezka).size();
    malloc_trim(0);
    // The import's own peak: the highest resident size during the imports above the size before.
    const long przed = poleStatusuKB("VmRSS:");
    wyzerujSzczytPamieci();
    for (auto _ : state) {
        // The store and the reader are made and destroyed outside the measured time: only reading counts.
        state.PauseTiming();
        auto baza = std::make_unique<WT_Baza>();
        auto czytnik = std::make_unique<_Gedcom>();
        state.ResumeTiming();
        QString komunikat;
        const bool ok = ImportujGedcomDoBazy(*baza, *czytnik, sciezka, &komunikat);
        state.PauseTiming();
        const bool dobrze
            = ok && baza->LiczbaOsob() == 100000 && baza->LiczbaRodzin() == 35000 && komunikat.isEmpty();
        benchmark::DoNotOptimize(baza->Osoby.data());
        baza.reset();
        czytnik.reset();
        // Hand the freed memory back now, so that its consolidation is not charged to the next import.
        malloc_trim(0);
        state.ResumeTiming();
        if (!dobrze) {
            state.SkipWithError("import gave a wrong store");
            break;
        }
    }
    state.counters["file_MB"] = double(rozmiar) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = double(szczytPamieciMB());
    const long szczyt = poleStatusuKB("VmHWM:");
    if (przed >= 0 && szczyt >= 0)
    {
        state.counters["import_peak_MB"] = double(szczyt - przed) / 1024.0;
        state.counters["import_peak_MB_per_MB"] = double(szczyt - przed) / 1024.0 / state.counters["file_MB"];
    }
}

// The same file in UTF-16 (little-endian, with its byte-order mark), as some programs write it.
QByteArray wUtf16(const QByteArray& utf8)
{
    QString tekst = QString::fromUtf8(utf8);
    tekst.replace(QStringLiteral("1 CHAR UTF-8"), QStringLiteral("1 CHAR UNICODE"));
    QByteArray b("\xFF\xFE");
    b.reserve(2 + tekst.size() * 2);
    for (QChar c : std::as_const(tekst))
        b += char(c.unicode() & 0xFF), b += char(c.unicode() >> 8);
    return b;
}

} // namespace

static void BM_ImportGedcom100k(benchmark::State& state)
{
    importujDuzyGedcom(state, generujGedcom(100000, 35000));
}
BENCHMARK(BM_ImportGedcom100k)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_ImportGedcom100kUtf16(benchmark::State& state)
{
    importujDuzyGedcom(state, wUtf16(generujGedcom(100000, 35000)));
}
BENCHMARK(BM_ImportGedcom100kUtf16)->Unit(benchmark::kMillisecond)->Iterations(3);

// The cheapest records a GEDCOM file can hold: `mb` megabytes of persons with nothing but their
// header line ("0 @I1@ INDI"). What the import keeps per megabyte of such a file bounds what a file
// at the size cap may cost.
static void BM_OpenMinimalGedcom(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString sciezka = dir.filePath(QStringLiteral("puste.ged"));
    const qint64 bajty = state.range(0) << 20;
    qint64 rekordy = 0;
    QByteArray t = "0 HEAD\n1 CHAR UTF-8\n";
    t.reserve(bajty + 64);
    while (t.size() < bajty - 16)
        t += "0 @I" + QByteArray::number(++rekordy) + "@ INDI\n";
    t += "0 TRLR\n";
    if (!ZapiszWejscie(state, sciezka, std::exchange(t, {})))
        return;
    int osoby = 0;
    QString komunikat;
    PamiecNaMB(state, sciezka, [&] {
        auto baza = std::make_unique<WT_Baza>();
        auto czytnik = std::make_unique<_Gedcom>();
        ImportujGedcomDoBazy(*baza, *czytnik, sciezka, &komunikat);
        osoby = baza->LiczbaOsob();
        benchmark::DoNotOptimize(baza->Osoby.data());
    });
    state.counters["records"] = double(rekordy);
    state.counters["persons"] = double(osoby);
    if (osoby == 0)
        state.SetLabel(komunikat.left(120).toStdString());
}
BENCHMARK(BM_OpenMinimalGedcom)->Arg(20)->ArgName("MB")->Unit(benchmark::kMillisecond)->Iterations(1);
