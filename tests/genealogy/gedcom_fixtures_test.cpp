// Family files as other genealogy programs write them: shared multimedia records, repeated events
// with the preferred one first, files that give no person, and data-file paths that are no file.
#include "genealogy/GedcomImport.h"
#include "genealogy/Osobatekst.h"
#include "genealogy/Unitdata.h"
#include "genealogy/WtBaza.h"
#include "model/BezpiecznyPlik.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <ostream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString gedcom(const char* nazwa)
{
    return testsupport::dataPath(QStringLiteral("gedcom/") + QString::fromUtf8(nazwa));
}

struct OsobaWPliku {
    const char* plik;
    const char* klucz;
    const char* zdjecie; ///< the default photo: a file of the fixtures' folder, or the path as written
    bool zdjecieObok; ///< the photo was found in the fixtures' folder
    const char* urodzenie;
    const char* zgon;
    int plec;
};

// What each file says of each person; dates as "dd-MM-yyyy" with the place.
const OsobaWPliku kOsoby[] = {
    // Written by gramps from a made-up family: every photo is a shared OBJE record whose path is
    // one of the machine that made the export; the file itself is found beside the GEDCOM file.
    { "gramps_export.ged", "@I0001@", "portret_jan.jpg", true, "03-04-1921 Sieradz", "17-11-1988 Łask", 1 },
    { "gramps_export.ged", "@I0002@", "portret_maria.jpg", true, "około 1925 Zduńska Wola", "02-02-2001", 0 },
    { "gramps_export.ged", "@I0003@", "", false, "09-07-1950 Łódź", "", 0 },
    // In the style of the online services. Stefan: the first BIRT and DEAT win, the second DEAT gives
    // the place the first lacked; his photo record carries a Windows path and a second FILE.
    { "online_style.ged", "@I100@", "stefan.jpg", true, "05-01-1890 Kielce", "1960 Końskie", 1 },
    // Zofia: the first BIRT gives the place, the second the date; the pointer to a missing record
    // gives no photo, the record of the GEDCOM 5.5 form a relative path.
    { "online_style.ged", "@I101@", "zdjecia/zofia.jpg", true, "14-02-1895 Chęciny", "", 0 },
    // Helena: an inline OBJE with _TYPE and _PRIM below it; its file is not there.
    { "online_style.ged", "@I102@", "portret_heleny.png", false, "około 1920 Kielce", "przed 2000", 0 },
};

void PrintTo(const OsobaWPliku& p, std::ostream* os)
{
    *os << p.plik << " " << p.klucz;
}

class OsobyZPlikow : public testing::TestWithParam<OsobaWPliku> { };

} // namespace

TEST_P(OsobyZPlikow, ZdjecieDatyIPlec)
{
    const OsobaWPliku p = GetParam();
    UstawFormatDaty(QStringLiteral("dd-MM-yyyy"), false);
    WT_Baza baza;
    ASSERT_TRUE(baza.Wczytaj(gedcom(p.plik))) << qPrintable(baza.OpisBledu);
    EXPECT_TRUE(baza.OpisBledu.isEmpty()) << qPrintable(baza.OpisBledu);
    EXPECT_EQ(baza.LiczbaOsob(), 3);
    const WT_Osoba* o = baza.ZnajdzOsobe(0, QString::fromLatin1(p.klucz));
    ASSERT_NE(o, nullptr);
    QString zdjecie;
    if (const WT_Miltimedia* m = baza.ZnajdzZdjecie(o->IdZdjecieDomyslne))
        zdjecie = m->Plik;
    const QString oczekiwane = QString::fromUtf8(p.zdjecie);
    EXPECT_EQ(zdjecie, p.zdjecieObok ? gedcom(p.zdjecie) : oczekiwane);
    if (p.zdjecieObok) {
        EXPECT_TRUE(QFile::exists(zdjecie));
    }
    EXPECT_EQ(FormatujUrodzenie(*o, {}, {}, {}, true, false), QString::fromUtf8(p.urodzenie));
    EXPECT_EQ(FormatujZgon(*o, {}, {}, {}, true, false), QString::fromUtf8(p.zgon));
    EXPECT_EQ(o->Plec, p.plec);
}

INSTANTIATE_TEST_SUITE_P(Gedcom, OsobyZPlikow, testing::ValuesIn(kOsoby));

// The records behind the table: repeated events fill only what the first left empty, photo pointers
// keep their order and skip the missing record, the marriage keeps its first date and place.
TEST(GedcomZInnychProgramow, PowtorzoneZdarzeniaIWspolneZdjecia)
{
    _Gedcom g;
    g.WyczyscGedcom();
    ASSERT_TRUE(g.WczytajPlikGedcom(gedcom("online_style.ged")));
    g.ParsujGedcom();
    EXPECT_TRUE(g.Bledy.isEmpty());
    ASSERT_EQ(g.Osoby.size(), 3u);
    const _Osoba& stefan = g.Osoby[0];
    EXPECT_EQ(stefan.MiejsceUrodzenia, u"Kielce");
    EXPECT_EQ(stefan.NotatkaUrodzenia, u"Według spisu z 1921 roku.");
    EXPECT_TRUE(stefan.Zmarla);
    EXPECT_EQ(stefan.DataZgonu, u"1960");
    EXPECT_EQ(stefan.PrzyczynaZgonu, u"zapalenie płuc");
    ASSERT_EQ(stefan.Media.size(), 2u);
    EXPECT_EQ(stefan.Media[0].Plik, gedcom("stefan.jpg"));
    EXPECT_EQ(stefan.Media[0].Forma, u"jpg");
    EXPECT_EQ(stefan.Media[0].Tytul, u"Stefan Kowalczyk");
    EXPECT_EQ(stefan.Media[1].Plik, u"akt_urodzenia.pdf");
    const _Osoba& zofia = g.Osoby[1];
    EXPECT_EQ(zofia.DataChrztu, u"20-02-1895");
    EXPECT_EQ(zofia.MiejsceChrztu, u"Chęciny");
    ASSERT_EQ(zofia.Media.size(), 1u);
    EXPECT_EQ(zofia.Media[0].Plik, gedcom("zdjecia/zofia.jpg"));
    EXPECT_EQ(zofia.Media[0].Tytul, u"Zofia");
    const _Osoba& helena = g.Osoby[2];
    EXPECT_EQ(helena.MiejscePochowku, u"Kielce");
    EXPECT_EQ(helena.DataPochowku, u"2000");
    ASSERT_EQ(helena.Media.size(), 1u);
    EXPECT_EQ(helena.Media[0].Forma, u"png");
    ASSERT_EQ(g.Rodziny.size(), 1u);
    EXPECT_EQ(g.Rodziny[0].DataSlubu, u"1914");
    EXPECT_EQ(g.Rodziny[0].MiejsceSlubu, u"Kielce");
    EXPECT_EQ(g.Rodziny[0].NotatkaSlubu, u"Ślub kościelny.");
    ASSERT_EQ(g.Obiekty.size(), 3u);
    EXPECT_EQ(g.ZnajdzObiektGedcom(QStringLiteral("@M9@")), nullptr);

    // In the store the entries up to the first image are registered, as for inline OBJE.
    WT_Baza baza;
    KonwertujGedcomDoBazy(baza, g);
    const WT_Osoba* s = baza.ZnajdzOsobe(0, QStringLiteral("@I100@"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->IdZdjec, std::vector<int> { s->IdZdjecieDomyslne });
    EXPECT_EQ(s->IdZdjecieDomyslne, s->Id + 1);
    const WT_Osoba* z = baza.ZnajdzOsobe(0, QStringLiteral("@I101@"));
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Id, s->Id + 3); // Stefan, his two entries, then Zofia: the missing record takes no id
    EXPECT_EQ(z->IdZdjecieDomyslne, z->Id + 1);
}

// A file that gives no person says why, names the file, and is not taken as loaded: the next request
// reads it again.
TEST(GedcomZInnychProgramow, PlikBezOsob)
{
    struct Przypadek {
        const char* plik;
        const char* koniec;
    } przypadki[] = {
        { "no_persons.ged", "] nie zawiera żadnej osoby!" },
        { "plain_text.ged", "] nie jest plikiem GEDCOM!" },
        { "random_bytes.ged", "] nie jest plikiem GEDCOM!" },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Przypadek& p : przypadki) {
        const QString sciezka = dir.filePath(QString::fromLatin1(p.plik));
        QFile::remove(sciezka);
        ASSERT_TRUE(QFile::copy(gedcom(p.plik), sciezka));
        WT_Baza baza;
        EXPECT_FALSE(baza.Wczytaj(sciezka)) << p.plik;
        EXPECT_EQ(baza.KomunikatWczytania, QStringLiteral("Plik [") + sciezka + QString::fromUtf8(p.koniec));
        EXPECT_EQ(baza.LiczbaOsob(), 0);
        EXPECT_TRUE(baza.OstatniPlik.isEmpty());

        // The user mends the file; the same name is read again.
        ASSERT_TRUE(QFile::remove(sciezka));
        ASSERT_TRUE(QFile::copy(gedcom("utf8.ged"), sciezka));
        EXPECT_TRUE(baza.Wczytaj(sciezka)) << p.plik;
        EXPECT_EQ(baza.LiczbaOsob(), 2);
        EXPECT_TRUE(baza.KomunikatWczytania.isEmpty());
        EXPECT_EQ(baza.OstatniPlik, sciezka);
    }
}

// A data file that is a FIFO, a device, a folder or beyond the cap is refused at once with its reason;
// a hang fails the test instead of stopping it.
TEST(GedcomZInnychProgramow, SciezkaKtoraNieJestPlikiem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testsupport::HostilePaths paths;
    ASSERT_TRUE(testsupport::makeHostilePaths(QDir(dir.path()), QStringLiteral(".ged"),
        BezpiecznyPlik::LimitGedcom, paths, QStringLiteral("kolejka"), QStringLiteral("duzy")));
    const QString &fifo = paths.fifo, &folder = paths.folder, &duzy = paths.huge;
    const QString fifoXml = dir.filePath(QStringLiteral("kolejka.wt8"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifoXml).constData(), 0600), 0);
    struct Przypadek {
        QString sciezka;
        QString powod;
    } przypadki[] = {
        { fifo, QStringLiteral("to nie jest zwykły plik") },
        { fifoXml, QStringLiteral("to nie jest zwykły plik") },
        { QStringLiteral("/dev/zero"), QStringLiteral("to nie jest zwykły plik") },
        { folder, QStringLiteral("to jest folder, a nie plik") },
        { duzy, QStringLiteral("plik jest za duży (więcej niż %1 MB)").arg(BezpiecznyPlik::LimitGedcom >> 20) },
    };
    for (const Przypadek& p : przypadki) {
        auto wynik = std::make_shared<std::promise<std::pair<bool, QString>>>();
        std::future<std::pair<bool, QString>> przyszly = wynik->get_future();
        std::thread([wynik, sciezka = p.sciezka] {
            WT_Baza baza;
            const bool ok = baza.Wczytaj(sciezka);
            wynik->set_value({ ok, baza.KomunikatWczytania });
        }).detach();
        ASSERT_EQ(przyszly.wait_for(std::chrono::seconds(1)), std::future_status::ready)
            << qPrintable(p.sciezka);
        const auto [ok, komunikat] = przyszly.get();
        EXPECT_FALSE(ok);
        EXPECT_EQ(komunikat,
            QStringLiteral("Nie można wczytać danych z pliku [") + p.sciezka + QStringLiteral("]: ") + p.powod
                + u'!');
    }
}
