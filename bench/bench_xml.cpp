// Reading a large XML data file into the genealogical store.
#include "bench/PamiecSzczytowa.h"
#include "genealogy/Importwt.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace {

// Persons 1 to 70,000 (twice kRodziny) are the couples, husband 2f−1 and wife 2f of family f; the
// remaining 30,000 persons are the only children.
constexpr int kOsoby = 100000;
constexpr int kRodziny = 35000;

// Escapes an attribute value for a double-quoted XML attribute. The ampersand goes first so the
// entities added after it are not escaped again: `a<b` becomes `a&lt;b`, never `a&amp;lt;b`.
QString daneXml(const QString& zapis)
{
    QString w = zapis;
    w.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    w.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    w.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return w;
}

// A data file of 100,000 persons in 35,000 families with Polish names, dates, places and photos, in
// UTF-8 or in UTF-16 (little-endian, with its byte-order mark).
QByteArray generujPlik(bool utf16 = false)
{
    const QStringList imionaK
        = { QStringLiteral("Zofia"), QStringLiteral("Małgorzata"), QStringLiteral("Jadwiga"),
              QStringLiteral("Łucja"), QStringLiteral("Bożena"), QStringLiteral("Grażyna") };
    const QStringList imionaM
        = { QStringLiteral("Józef"), QStringLiteral("Łukasz"), QStringLiteral("Przemysław"),
              QStringLiteral("Zbigniew"), QStringLiteral("Mieczysław"), QStringLiteral("Wojciech") };
    const QStringList nazwiska = { QStringLiteral("Wąsowicz"), QStringLiteral("Żółkiewski"),
        QStringLiteral("Ślęzak"), QStringLiteral("Gąsiorowski"), QStringLiteral("Kołodziej"),
        QStringLiteral("Dąbrowski"), QStringLiteral("Źródłowski") };
    const QStringList miejsca = { QStringLiteral("Łódź"), QStringLiteral("Kraków"), QStringLiteral("Gdańsk"),
        QStringLiteral("Poznań"), QStringLiteral("Białystok"), QStringLiteral("Zielona Góra") };

    QString x;
    // Reserves one large block up front so that the hundreds of thousands of appends below do not
    // keep growing the string.
    x.reserve(60 * 1000 * 1000);
    x += QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<BazaWT8 Wersja=\"8\">\n<Osoby>\n")
             .arg(utf16 ? QStringLiteral("UTF-16") : QStringLiteral("UTF-8"));
    // Person i is a partner in family i / 2 (for i < 2 * kRodziny) and a child of family i % kRodziny.
    for (int i = 1; i <= kOsoby; ++i) {
        // Even ids are women, written with Plec 0 and a maiden name; odd ids are men with Plec 1.
        // For i = 4: Bożena Kołodziej, born 5 May 1804, written as Dataur "#105051804" (day,
        // month, four-digit year after "#1").
        const bool kobieta = i % 2 == 0;
        const QString& imie = kobieta ? imionaK[i % imionaK.size()] : imionaM[i % imionaM.size()];
        const QString& nazwisko = nazwiska[i % nazwiska.size()];
        const int rok = 1800 + i % 200;
        x += QStringLiteral(
            "<Osoba ID=\"%1\" ImiePierwsze=\"%2\" Nazwisko=\"%3\" Dataur=\"#1%4%5%6\" Miejsceur=\"%7\"")
                 .arg(i)
                 .arg(daneXml(imie), daneXml(nazwisko))
                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                 .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                 .arg(rok, 4, 10, QLatin1Char('0'))
                 .arg(miejsca[i % miejsca.size()]);
        if (kobieta)
            x += QStringLiteral(" Rodowe=\"%1\"").arg(nazwiska[(i / 2) % nazwiska.size()]);
        // Every third person is written as dead, with a death year 60 years after the birth year.
        if (i % 3 == 0)
            x += QStringLiteral(" Zmarla=\"1\" Datazg=\"#70000%1\" Miejscezg=\"%2\"")
                     .arg(rok + 60)
                     .arg(miejsca[(i + 1) % miejsca.size()]);
        else
            x += QStringLiteral(" Zmarla=\"0\"");
        x += QStringLiteral(" Identyfikator=\"%1\" Plec=\"%2\"").arg(i).arg(kobieta ? 0 : 1);
        // The one family reference is (i − 1) / 2 + 1: persons 1 and 2 point to family 1 and
        // persons 3 and 4 to family 2. This matches Maz = 2f − 1 and Zona = 2f written for each
        // family below.
        if (i <= 2 * kRodziny)
            x += QStringLiteral(" ROD=\"1\" ROD_1=\"%1\"").arg((i - 1) / 2 + 1);
        else
            x += QStringLiteral(" ROD=\"0\"");
        // Only odd persons get a default photo id, 1000000 + i, and exactly those ids are written
        // as Zdjecie records below. Even persons get −1.
        x += QStringLiteral(
            " IdZdjecieDomyslne=\"%1\" Tytul=\"\" Email=\"osoba%2@przykład.pl\" Notatki=\"Zapiski "
            "rodzinne nr %2 – źródło: księga parafialna\"/>\n")
                 .arg(i % 2 ? 1000000 + i : -1)
                 .arg(i);
    }
    x += QStringLiteral("</Osoby>\n<Rodziny>\n");
    for (int f = 1; f <= kRodziny; ++f) {
        x += QStringLiteral(
            "<Rodzina ID=\"%1\" Maz=\"%2\" Zona=\"%3\" TYPE_F=\"1\" SK_N=\"Ślub\" SK_D=\"#1150619%4\" "
            "SK_P=\"Częstochowa\" END=\"0\"")
                 .arg(f)
                 .arg(2 * f - 1)
                 .arg(2 * f)
                 .arg(20 + f % 80);
        // Children: the persons beyond the couples, spread over the families.
        QString dzieci;
        int n = 0;
        // Children are 2·kRodziny + f, then every kRodziny further up to kOsoby. Family 1 gets
        // 70,001 only and family 30,000 gets 100,000. Families 30,001 to 35,000 start past 100,000
        // and get DZI="0".
        for (int c = 2 * kRodziny + f; c <= kOsoby; c += kRodziny) {
            ++n;
            dzieci += QStringLiteral(" DZI_%1=\"%2\"").arg(n).arg(c);
        }
        // The DZI count is written before the DZI_n attributes, so they are gathered separately
        // until n is known.
        x += QStringLiteral(" DZI=\"%1\"").arg(n) + dzieci + QStringLiteral("/>\n");
    }
    x += QStringLiteral("</Rodziny>\n<Zdjecia>\n");
    for (int i = 1; i <= kOsoby; i += 2)
        x += QStringLiteral("<Zdjecie ID=\"%1\" Plik=\"[#]\\zdjęcia\\osoba_%2.jpg\"/>\n")
                 .arg(1000000 + i)
                 .arg(i);
    x += QStringLiteral("</Zdjecia>\n</BazaWT8>\n");
    if (!utf16)
        return x.toUtf8();
    // Little-endian UTF-16 after the FF FE mark: each QChar's low byte, then its high byte. For
    // example 'ł' (U+0142) becomes 0x42 0x01. Surrogate pairs pass through unchanged as two code
    // units.
    QByteArray b("\xFF\xFE");
    b.reserve(2 + x.size() * 2);
    for (QChar c : std::as_const(x))
        b += char(c.unicode() & 0xFF), b += char(c.unicode() >> 8);
    return b;
}

// The path is returned even when the file cannot be opened, so a failed write shows up only when
// the file is read.
QString zapiszPlik(QTemporaryDir& katalog, const QByteArray& dane)
{
    const QString nazwa = katalog.filePath(QStringLiteral("duza_baza.wt8"));
    QFile f(nazwa);
    if (f.open(QIODevice::WriteOnly))
        f.write(dane);
    return nazwa;
}

const QString& plikDanych()
{
    // Function-local statics: the file is generated and written once per process on first use and
    // shared by every benchmark that asks for it. The folder is constructed first, so it is
    // destroyed last and the file lasts until exit.
    static QTemporaryDir katalog;
    static const QString plik = zapiszPlik(katalog, generujPlik());
    return plik;
}

const QString& plikDanychUtf16()
{
    // A folder of its own, since both generators write the same file name.
    static QTemporaryDir katalog;
    static const QString plik = zapiszPlik(katalog, generujPlik(true));
    return plik;
}

void importujDuzyPlik(benchmark::State& state, const QString& plik)
{
    qint64 osoby = 0;
    // The import's own peak: the highest resident size during the imports above the size before.
    ZerujSzczytPamieci();
    // Peak memory is reset, then taken as a baseline, so the counters below report only what the
    // imports add.
    const double przed = SzczytPamieciMB();
    for (auto _ : state) {
        // A fresh store each iteration, so every import starts empty; the persons counter keeps
        // the last iteration's count.
        WT_Baza baza;
        if (!baza.WczytajXML(plik)) {
            state.SkipWithError(baza.OpisBledu.toUtf8().constData());
            break;
        }
        osoby = baza.LiczbaOsob();
        benchmark::DoNotOptimize(baza.Osoby.data());
    }
    state.counters["persons"] = double(osoby);
    // The size counter uses decimal megabytes (1e6 bytes), while the per-MB ratio divides by
    // binary megabytes (1,048,576 bytes).
    state.counters["MB"] = double(QFile(plik).size()) / 1e6;
    state.counters["import_peak_MB"] = SzczytPamieciMB() - przed;
    state.counters["import_peak_MB_per_MB"]
        = (SzczytPamieciMB() - przed) / (double(QFile(plik).size()) / (1024.0 * 1024.0));
}

void BM_ImportXml100k(benchmark::State& state)
{
    importujDuzyPlik(state, plikDanych());
}

void BM_ImportXml100kUtf16(benchmark::State& state)
{
    importujDuzyPlik(state, plikDanychUtf16());
}

// Every partner and child of every family looked up by id, as placement and the wizard do.
void BM_LookupsFamilies35k(benchmark::State& state)
{
    // The file is loaded once, outside the timed loop, so only the lookups are timed.
    WT_Baza baza;
    if (!baza.WczytajXML(plikDanych())) {
        state.SkipWithError(baza.OpisBledu.toUtf8().constData());
        return;
    }
    qint64 znalezione = 0;
    for (auto _ : state) {
        for (const WT_Rodzina& r : baza.Rodziny) {
            znalezione += baza.ZnajdzOsobe(r.Maz) != nullptr;
            znalezione += baza.ZnajdzOsobe(r.Zona) != nullptr;
            for (int dziecko : r.IdDzieci)
                znalezione += baza.ZnajdzOsobe(dziecko) != nullptr;
        }
        benchmark::DoNotOptimize(znalezione);
    }
    // The total is divided by the iteration count to give one pass. With the generated file, that
    // is 70,000 partners plus 30,000 children, so 100,000 when every id is found.
    state.counters["found"] = double(znalezione) / double(state.iterations());
}

// The cheapest persons a data file can hold: `mb` megabytes of "<Osoba ID="n"/>". What the reader
// keeps per megabyte of such a file bounds what a file at the size cap may cost.
void BM_OpenMinimalXml(benchmark::State& state)
{
    QTemporaryDir katalog;
    const QString plik = katalog.filePath(QStringLiteral("puste.wt8"));
    // 20 becomes 20,971,520 bytes. Records stop 32 bytes short of that. A record is at most 22
    // bytes with a 7-digit id and the closing tags add 19, so the text stays under the bajty + 64
    // reserved.
    const qint64 bajty = state.range(0) << 20;
    qint64 zapisane = 0;
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BazaWT8><Osoby>\n";
    x.reserve(bajty + 64);
    while (x.size() < bajty - 32)
        x += "<Osoba ID=\"" + QByteArray::number(++zapisane) + "\"/>\n";
    x += "</Osoby></BazaWT8>\n";
    // std::exchange hands the text over and leaves x empty, so the generated buffer is not held by
    // x during the memory measurement.
    if (!ZapiszWejscie(state, plik, std::exchange(x, {})))
        return;
    qint64 osoby = 0;
    QString opis;
    PamiecNaMB(state, plik, [&] {
        auto baza = std::make_unique<WT_Baza>();
        baza->Wczytaj(plik);
        osoby = baza->LiczbaOsob();
        opis = baza->KomunikatWczytania;
        benchmark::DoNotOptimize(baza->Osoby.data());
    });
    state.counters["records"] = double(zapisane);
    state.counters["persons"] = double(osoby);
    // When nothing was read, the first 120 characters of the load message become the label, to
    // show why.
    if (osoby == 0)
        state.SetLabel(opis.left(120).toStdString());
}

} // namespace

BENCHMARK(BM_OpenMinimalXml)->Arg(20)->ArgName("MB")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportXml100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportXml100kUtf16)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LookupsFamilies35k)->Unit(benchmark::kMillisecond);
