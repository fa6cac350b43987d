// Genealogical store: lookups, photo table, attributes, age and groups, sorting, loading entry.
#include "genealogy/Importwt.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

WT_Osoba osoba(int id, const QString& klucz = QString())
{
    WT_Osoba o;
    o.Id = id;
    o.Klucz = klucz;
    return o;
}

__WTData data(const QString& tekst)
{
    __WTData d;
    d.ParsujTekst(tekst);
    return d;
}

// Lookups by id and key follow the first-match rules, also for records appended after a lookup.
TEST(StoreTest, PersonLookupByIdAndKey)
{
    WT_Baza b;
    b.DodajOsobe(osoba(3, QStringLiteral("@I3@")));
    b.DodajOsobe(osoba(5, QStringLiteral("@I5@")));
    WT_Osoba duplikat = osoba(5, QStringLiteral("@I5b@"));
    duplikat.Imiona = QStringLiteral("drugi");
    b.DodajOsobe(duplikat);

    ASSERT_NE(b.ZnajdzOsobe(5), nullptr);
    EXPECT_EQ(b.ZnajdzOsobe(5), &b.Osoby[1]); // first record with the id wins
    EXPECT_EQ(b.ZnajdzOsobe(5, QStringLiteral("@I3@")), &b.Osoby[0]); // the key wins over the id
    EXPECT_EQ(b.ZnajdzOsobe(-1, QStringLiteral("@I3@")), nullptr);
    EXPECT_EQ(b.ZnajdzOsobe(5, QStringLiteral("@i3@")), nullptr); // keys are case-sensitive
    EXPECT_EQ(b.ZnajdzOsobe(8), nullptr);

    b.DodajOsobe(osoba(8));
    b.Osoby.push_back(osoba(9)); // a direct append is found too
    ASSERT_NE(b.ZnajdzOsobe(8), nullptr);
    EXPECT_EQ(b.ZnajdzOsobe(9)->Id, 9);

    b.Osoby[0].Id = 42; // changed in place: found again after re-indexing
    b.Przeindeksuj();
    EXPECT_EQ(b.ZnajdzOsobe(42), &b.Osoby[0]);
    EXPECT_EQ(b.ZnajdzOsobe(3), nullptr);

    b.Wyczysc();
    EXPECT_EQ(b.ZnajdzOsobe(8), nullptr);
}

// Families and photos: -1 finds nothing; duplicates keep their first record.
TEST(StoreTest, FamilyAndPhotoLookup)
{
    WT_Baza b;
    WT_Rodzina r;
    r.Id = 7;
    r.DodajDziecko(4);
    b.DodajRodzine(r);
    EXPECT_EQ(b.ZnajdzRodzine(7), &b.Rodziny[0]);
    EXPECT_TRUE(b.ZnajdzRodzine(7)->MaDziecko(4));
    EXPECT_FALSE(b.ZnajdzRodzine(7)->MaDziecko(5));
    EXPECT_EQ(b.ZnajdzRodzine(-1), nullptr);

    b.ZarejestrujZdjecie(-1);
    EXPECT_TRUE(b.Zdjecia.empty());
    b.ZarejestrujZdjecie(100);
    b.ZarejestrujZdjecie(100);
    ASSERT_EQ(b.Zdjecia.size(), 2u);
    EXPECT_EQ(b.ZnajdzZdjecie(100), &b.Zdjecia[0]);
    EXPECT_EQ(b.ZnajdzZdjecie(-1), nullptr);
}

// Many persons keep their lookups right through appends, sorting and reloading.
TEST(StoreTest, LookupsAfterManyAppendsAndSort)
{
    WT_Baza b;
    for (int i = 0; i < 20000; ++i) {
        WT_Osoba o = osoba(i * 3, QStringLiteral("@I%1@").arg(i));
        o.Nazwisko = QStringLiteral("N%1").arg(19999 - i, 5, 10, QLatin1Char('0'));
        b.DodajOsobe(o);
        if (i % 1000 == 0) {
            ASSERT_NE(b.ZnajdzOsobe(i * 3), nullptr);
            EXPECT_EQ(b.ZnajdzOsobe(i * 3)->Id, i * 3);
        }
    }
    b.Sortuj(KluczSortowaniaOsob::Nazwa, true);
    EXPECT_EQ(b.Osoby.front().Id, 19999 * 3);
    for (int i = 0; i < 20000; i += 777) {
        ASSERT_NE(b.ZnajdzOsobe(i * 3), nullptr);
        EXPECT_EQ(b.ZnajdzOsobe(i * 3)->Id, i * 3);
        EXPECT_EQ(b.ZnajdzOsobe(0, QStringLiteral("@I%1@").arg(i))->Id, i * 3);
    }
}

// Extra attributes: an empty value and a "Dataimienin" dash are dropped, other values kept untrimmed.
TEST(StoreTest, AttributesDroppedOrKept)
{
    WT_Osoba o;
    o.DodajAtrybut(QStringLiteral("Dataimienin"), QStringLiteral("  -  "));
    o.DodajAtrybut(QStringLiteral("Email"), QString());
    o.DodajAtrybut(QStringLiteral("Dataimienin"), QStringLiteral("15 maja"));
    o.DodajAtrybut(QStringLiteral("Tytul"), QStringLiteral(" - "));
    ASSERT_EQ(o.Atrybuty.size(), 2u);
    EXPECT_EQ(
        o.Atrybuty[0], (WT_PersonAtrValue { QStringLiteral("Dataimienin"), QStringLiteral("15 maja") }));
    EXPECT_EQ(o.Atrybuty[1], (WT_PersonAtrValue { QStringLiteral("Tytul"), QStringLiteral(" - ") }));
}

// Age and person group from birth, death and sex, measured against a fixed "today".
TEST(StoreTest, AgeAndGroup)
{
    const QDate dzis(2024, 6, 15);
    const auto urodzony = [](const QDate& d) { return data(d.toString(QStringLiteral("dd-MM-yyyy"))); };
    struct P {
        const char* opis;
        WT_Osoba o;
        int wiek;
        int grupa;
    };
    std::vector<P> przypadki;
    {
        WT_Osoba o; // 17 years and 364 days
        o.DataUrodzenia = urodzony(dzis.addYears(-18).addDays(1));
        przypadki.push_back({ "almost 18, woman", o, 17, 2 });
        o.Plec = 1;
        przypadki.push_back({ "almost 18, man", o, 17, 3 });
        o.Plec = 2;
        przypadki.push_back({ "almost 18, sex not stated", o, 17, 3 });
        o.DataUrodzenia = urodzony(dzis.addYears(-18));
        przypadki.push_back({ "18 today", o, 18, 1 });
    }
    {
        WT_Osoba o; // no birth date
        przypadki.push_back({ "no birth date", o, -1, 0 });
    }
    {
        WT_Osoba o; // living despite a stored death date: measured up to today
        o.DataUrodzenia = data(QStringLiteral("1950"));
        o.DataZgonu = data(QStringLiteral("1955"));
        przypadki.push_back({ "not deceased, death date stored", o, 74, 0 });
        o.Zmarla = 1;
        przypadki.push_back({ "died aged about 5", o, 5, 2 });
        o.DataZgonu = __WTData();
        przypadki.push_back({ "deceased without a death date", o, -1, 0 });
        o.DataZgonu = data(QStringLiteral("1940"));
        przypadki.push_back({ "death before birth", o, -1, 0 });
    }
    for (const auto& p : przypadki) {
        EXPECT_EQ(WiekOsoby(p.o, dzis), p.wiek) << p.opis;
        EXPECT_EQ(GrupaOsoby(p.o, dzis), p.grupa) << p.opis;
        EXPECT_EQ(JestDzieckiem(p.o, dzis), p.grupa >= 2) << p.opis;
    }
}

// Photo paths with the "[#]" marker expand to the data file's "multimedia" folder.
TEST(StoreTest, PhotoPathExpansion)
{
    WT_Baza b;
    b.OstatniPlik = QStringLiteral("/dane/rodzina/baza.wt8");
    EXPECT_EQ(b.SciezkaZdjecia(QStringLiteral("[#]\\zdjęcia\\ala.jpg")),
        QStringLiteral("/dane/rodzina/multimedia/zdjęcia/ala.jpg"));
    EXPECT_EQ(b.SciezkaZdjecia(QStringLiteral("/inne/ala.jpg")), QStringLiteral("/inne/ala.jpg"));
    EXPECT_EQ(b.SciezkaZdjecia(QString()), QString());
    b.OstatniPlik = QStringLiteral("C:\\Dane\\baza.wt8");
    EXPECT_EQ(b.SciezkaZdjecia(QStringLiteral("[#]\\a.png")), QStringLiteral("C:\\Dane\\multimedia/a.png"));
}

std::vector<int> idy(const WT_Baza& b)
{
    std::vector<int> w;
    for (const auto& o : b.Osoby)
        w.push_back(o.Id);
    return w;
}

// Sorting by death puts the living first; identifiers are read as leading integers; descending reverses.
TEST(StoreTest, SortKeys)
{
    WT_Baza b;
    WT_Osoba a = osoba(1), c = osoba(2), d = osoba(3), e = osoba(4);
    a.Zmarla = 1;
    a.DataZgonu = data(QStringLiteral("1950"));
    c.Zmarla = 0; // living
    d.Zmarla = 1; // deceased, death date empty
    e.Zmarla = 1;
    e.DataZgonu.ParsujZapis(QStringLiteral("#NN#"));
    a.Identyfikator = QStringLiteral("$1F");
    c.Identyfikator = QStringLiteral("abc");
    d.Identyfikator = QStringLiteral("  7 sztuk");
    e.Identyfikator = QStringLiteral("0x10");
    for (const auto& o : { a, c, d, e })
        b.DodajOsobe(o);

    b.Sortuj(KluczSortowaniaOsob::DataZgonu, true);
    EXPECT_EQ(idy(b), (std::vector<int> { 2, 3, 4, 1 }));
    EXPECT_EQ(OstatniKluczSortowania, KluczSortowaniaOsob::DataZgonu);
    EXPECT_TRUE(OstatnioRosnaco);

    b.Sortuj(KluczSortowaniaOsob::Identyfikator, true);
    EXPECT_EQ(idy(b), (std::vector<int> { 2, 3, 4, 1 }));
    b.Sortuj(KluczSortowaniaOsob::Identyfikator, false);
    EXPECT_EQ(idy(b), (std::vector<int> { 1, 4, 3, 2 }));
    EXPECT_FALSE(OstatnioRosnaco);
    EXPECT_EQ(b.ZnajdzOsobe(3), &b.Osoby[2]);

    // The comparator is a strict order: equal keys are never "before".
    EXPECT_FALSE(PorownajOsoby(b.Osoby[0], b.Osoby[0], KluczSortowaniaOsob::Identyfikator, true, b));
    EXPECT_FALSE(PorownajOsoby(b.Osoby[0], b.Osoby[0], KluczSortowaniaOsob::Identyfikator, false, b));
    EXPECT_TRUE(PorownajOsoby(b.Osoby[3], b.Osoby[0], KluczSortowaniaOsob::Identyfikator, true, b));
}

// Sorting by name uses the picker's surname-first text with Polish letters in place.
TEST(StoreTest, SortByNamePolish)
{
    WT_Baza b;
    const QStringList nazwiska = { QStringLiteral("Żak"), QStringLiteral("Łuczak"), QStringLiteral("Lis"),
        QStringLiteral("Zając"), QStringLiteral("Ćwik"), QStringLiteral("Cieślak") };
    for (int i = 0; i < nazwiska.size(); ++i) {
        WT_Osoba o = osoba(i);
        o.Nazwisko = nazwiska[i];
        b.DodajOsobe(o);
    }
    b.Sortuj(KluczSortowaniaOsob::Nazwa, true);
    QStringList wynik;
    for (const auto& o : b.Osoby)
        wynik << o.Nazwisko;
    // Whatever the locale's collation, the plain Latin neighbours keep their order.
    EXPECT_LT(wynik.indexOf(QStringLiteral("Cieślak")), wynik.indexOf(QStringLiteral("Lis")));
    EXPECT_LT(wynik.indexOf(QStringLiteral("Lis")), wynik.indexOf(QStringLiteral("Zając")));
}

// The loading entry: the same name is not read again, another case is, a failed load keeps the data
// held and is retried.
TEST(StoreTest, LoadingEntryCachesByExactName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plik = dir.filePath(QStringLiteral("baza.wt8"));
    ASSERT_TRUE(QFile::copy(testsupport::dataPath(QStringLiteral("xml/rodzina_utf8.wt8")), plik));

    WT_Baza b;
    ASSERT_TRUE(b.Wczytaj(plik, true, QStringLiteral("/tmp/pobrane/")));
    EXPECT_EQ(b.LiczbaOsob(), 4);
    EXPECT_EQ(b.OstatniPlik, plik);
    EXPECT_EQ(b.FolderPobierania, QStringLiteral("/tmp/pobrane/"));

    ASSERT_TRUE(QFile::remove(plik));
    EXPECT_TRUE(b.Wczytaj(plik, true, QStringLiteral("/inny/"))); // not read again
    EXPECT_EQ(b.LiczbaOsob(), 4);
    EXPECT_EQ(b.FolderPobierania, QStringLiteral("/inny/"));

    const QString inaczej = dir.filePath(QStringLiteral("BAZA.wt8"));
    EXPECT_FALSE(b.Wczytaj(inaczej)); // another spelling is read, and here it is missing
    EXPECT_EQ(b.LiczbaOsob(), 4);
    EXPECT_EQ(b.OstatniPlik, plik);
    EXPECT_FALSE(b.OpisBledu.isEmpty());

    // A file without an accepted root fails twice, never reporting success.
    const QString zlyPlik = dir.filePath(QStringLiteral("zly.wt8"));
    QFile zly(zlyPlik);
    ASSERT_TRUE(zly.open(QIODevice::WriteOnly));
    zly.write("<?xml version=\"1.0\"?><Baza><Osoby/></Baza>");
    zly.close();
    EXPECT_FALSE(b.Wczytaj(zlyPlik));
    EXPECT_FALSE(b.Wczytaj(zlyPlik));
    EXPECT_EQ(b.OstatniPlik, plik);
    EXPECT_FALSE(b.Wczytaj(QString())); // an empty name is no loaded file
}

} // namespace
