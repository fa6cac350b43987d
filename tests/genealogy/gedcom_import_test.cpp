// GEDCOM records converted into the genealogical store: ids, names, dates, photos, families, groups.
#include "genealogy/GedcomImport.h"
#include "genealogy/Osobatekst.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Import {
    WT_Baza baza;
    _Gedcom czytnik;
    QString komunikat;
    bool wynik = false;

    explicit Import(const QByteArray& tekst)
    {
        QBuffer bufor;
        bufor.setData(tekst);
        wynik = ImportujGedcomDoBazy(baza, czytnik, bufor, &komunikat);
    }
    const WT_Osoba* osoba(const char* klucz) { return baza.ZnajdzOsobe(0, QString::fromLatin1(klucz)); }
    QString plik(int id)
    {
        const WT_Miltimedia* m = baza.ZnajdzZdjecie(id);
        return m ? m->Plik : QStringLiteral("<brak>");
    }
};

} // namespace

// Ids come from one counter: person, its OBJE entries, the next person, then the family.
TEST(GedcomImport, KolejnoscIdentyfikatorow)
{
    Import im("0 @I1@ INDI\n1 NAME Jan /Kowalski/\n1 OBJE\n2 FILE a.jpg\n1 OBJE\n2 FILE b.jpg\n"
              "0 @I2@ INDI\n1 NAME Anna /Nowak/\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 TRLR\n");
    ASSERT_TRUE(im.wynik);
    EXPECT_TRUE(im.komunikat.isEmpty());
    ASSERT_EQ(im.baza.LiczbaOsob(), 2);
    EXPECT_EQ(im.osoba("@I1@")->Id, 1);
    EXPECT_EQ(im.osoba("@I1@")->IdZdjecieDomyslne, 2);
    EXPECT_EQ(im.osoba("@I1@")->IdZdjec, std::vector<int> { 2 });
    ASSERT_EQ(im.baza.Zdjecia.size(), 1u);
    EXPECT_EQ(im.plik(2), u"a.jpg");
    EXPECT_EQ(im.osoba("@I2@")->Id, 4);
    ASSERT_EQ(im.baza.LiczbaRodzin(), 1);
    const WT_Rodzina& f = im.baza.PobierzRodzine(0);
    EXPECT_EQ(f.Id, 5);
    EXPECT_EQ(f.Maz, 1);
    EXPECT_EQ(f.Zona, 4);
    EXPECT_EQ(im.osoba("@I1@")->IdRodzin, std::vector<int> { 5 });
    EXPECT_EQ(im.osoba("@I2@")->IdRodzin, std::vector<int> { 5 });
}

// Non-images before the first image are registered; the first image is the default; PRIMARY of a
// PICTURES list overrides it.
TEST(GedcomImport, Zdjecia)
{
    Import im(
        "0 @I1@ INDI\n1 NAME A /B/\n1 OBJE\n2 FILE akt.pdf\n1 OBJE\n2 FILE twarz.PNG\n1 OBJE\n2 FILE c.jpg\n"
        "0 @I2@ INDI\n1 NAME C /D/\n1 OBJE\n2 FILE x.jpg\n1 PICTURES @P1@,@P9@,@P2@\n2 PRIMARY @P2@\n"
        "0 @I3@ INDI\n1 NAME E /F/\n1 OBJE\n2 FORM image/jpeg\n2 FILE bez_rozszerzenia\n"
        "0 @P1@ Picture\n1 PATH p1.jpg\n0 @P2@ Picture\n1 PATH p2.jpg\n0 TRLR\n");
    const WT_Osoba* a = im.osoba("@I1@");
    EXPECT_EQ(a->IdZdjec, (std::vector<int> { 2, 3 }));
    EXPECT_EQ(a->IdZdjecieDomyslne, 3);
    EXPECT_EQ(im.plik(2), u"akt.pdf");
    EXPECT_EQ(im.plik(3), u"twarz.PNG");
    EXPECT_EQ(im.plik(4), u"<brak>");
    const WT_Osoba* c = im.osoba("@I2@");
    EXPECT_EQ(c->Id, 5);
    EXPECT_EQ(c->IdZdjec, (std::vector<int> { 6, 7, 8 }));
    EXPECT_EQ(c->IdZdjecieDomyslne, 8);
    EXPECT_EQ(im.plik(7), u"p1.jpg");
    EXPECT_EQ(im.plik(8), u"p2.jpg");
    EXPECT_EQ(im.osoba("@I3@")->Id, 9);
    EXPECT_EQ(im.osoba("@I3@")->IdZdjecieDomyslne, 10);
}

// Names: married name replaces the surname, maiden name kept, given names' blanks shrink to one.
TEST(GedcomImport, Nazwy)
{
    Import im("0 @I1@ INDI\n1 NAME   Maria    Anna  Józefa  /Kowalska/\n2 GIVN   Maria    Anna  Józefa  \n"
              "2 SURN Kowalska\n2 _MARNM Wiśniewska\n1 NAME Maria /Nowak/\n2 TYPE MAIDEN\n0 TRLR\n");
    const WT_Osoba* o = im.osoba("@I1@");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Imiona, u"Maria Anna  Józefa");
    EXPECT_EQ(o->Nazwisko, u"Wiśniewska");
    EXPECT_EQ(o->Rodowe, u"Maria Nowak");
}

// A NAME without "/" is all given names, also in files of the program that writes the maiden name in
// the surname part (whose NAME text decides whatever GIVN and SURN say); empty surname parts, surnames
// alone and GIVN/SURN lines read as they always did. The picker lists the names so.
TEST(GedcomImport, NazwyBezUkosnika)
{
    struct Przypadek {
        bool agelong;
        const char* linie;
        const char* imiona;
        const char* nazwisko;
        const char* wLiscie; // as the person picker lists the person
    };
    const Przypadek przypadki[] = {
        { false, "1 NAME Ludmiła", "Ludmiła", "", "Ludmiła" },
        { false, "1 NAME   Jan  Maria   ", "Jan Maria", "", "Jan Maria" },
        { false, "1 NAME Jan Maria\n1 NAME Janek /Kos/\n2 TYPE AKA", "Jan Maria", "", "Jan Maria" },
        { false, "1 NAME Anna //", "Anna", "", "Anna" },
        { false, "1 NAME /Kowalski/", "", "Kowalski", "Kowalski" },
        { false, "1 NAME Jan /Kowalski/", "Jan", "Kowalski", "Kowalski Jan" },
        { false, "1 NAME Jan Maria\n2 GIVN Jan\n2 SURN Nowak", "Jan", "Nowak", "Nowak Jan" },
        { false, "1 NAME Jan /Kowalski/\n2 GIVN Janusz\n2 SURN Kowal", "Janusz", "Kowal", "Kowal Janusz" },
        { true, "1 NAME Ludmiła", "Ludmiła", "", "Ludmiła" },
        { true, "1 NAME Jan Maria\n2 GIVN Jan\n2 SURN Nowak", "Jan Maria", "", "Jan Maria" },
        { true, "1 NAME //", "", "", "" },
        { true, "1 NAME Maria /Lis (Wrona)/", "Maria", "Lis", "Lis Maria z d. Wrona" },
    };
    for (const Przypadek& p : przypadki) {
        Import im(QByteArray(p.agelong ? "0 HEAD\n1 SOUR AgelongTree\n" : "0 HEAD\n") + "0 @I1@ INDI\n"
            + p.linie + "\n0 TRLR\n");
        const WT_Osoba* o = im.osoba("@I1@");
        ASSERT_NE(o, nullptr) << p.linie;
        EXPECT_EQ(o->Imiona, QString::fromUtf8(p.imiona)) << p.agelong << " " << p.linie;
        EXPECT_EQ(o->Nazwisko, QString::fromUtf8(p.nazwisko)) << p.agelong << " " << p.linie;
        EXPECT_EQ(FormatujNazweOsoby(*o, 3, false), QString::fromUtf8(p.wLiscie))
            << p.agelong << " " << p.linie;
    }
}

// Sex is read without regard to letter case; dates and places arrive in the store's date type.
TEST(GedcomImport, PlecIDaty)
{
    Import im("0 @I1@ INDI\n1 NAME A /B/\n1 SEX f\n1 BIRT\n2 DATE ABT 12 MAR 1900\n2 PLAC Łomża\n"
              "1 DEAT\n2 DATE BET 1950 AND 1955\n2 PLAC Ełk\n1 BURI\n2 PLAC Suwałki\n"
              "0 @I2@ INDI\n1 NAME C /D/\n1 SEX m\n0 @I3@ INDI\n1 NAME E /F/\n1 SEX U\n"
              "0 @I4@ INDI\n1 NAME G /H/\n1 SEX F\n0 TRLR\n");
    const WT_Osoba* a = im.osoba("@I1@");
    EXPECT_EQ(a->Plec, 0);
    EXPECT_EQ(im.osoba("@I2@")->Plec, 1);
    EXPECT_EQ(im.osoba("@I3@")->Plec, 2);
    EXPECT_EQ(im.osoba("@I4@")->Plec, 0);
    EXPECT_EQ(a->DataUrodzenia.Kwalifikator, '7');
    EXPECT_EQ(a->DataUrodzenia.Punkt1.Dzien, 12);
    EXPECT_EQ(a->DataUrodzenia.Punkt1.Miesiac, 3);
    EXPECT_EQ(a->DataUrodzenia.Punkt1.Rok, 1900);
    EXPECT_EQ(a->DataZgonu.Kwalifikator, '4');
    EXPECT_EQ(a->DataZgonu.Punkt1.Rok, 1950);
    EXPECT_EQ(a->DataZgonu.Punkt2.Rok, 1955);
    EXPECT_EQ(a->Zmarla, 1);
    EXPECT_EQ(a->MiejsceUrodzenia, u"Łomża");
    EXPECT_EQ(a->MiejsceZgonu, u"Ełk");
    EXPECT_EQ(a->MiejscePochowku, u"Suwałki");
    EXPECT_EQ(im.osoba("@I2@")->Zmarla, 0);
}

// Person groups follow sex and age: a woman, a boy who died at 10, a person of unstated sex.
TEST(GedcomImport, Grupy)
{
    Import im("0 @I1@ INDI\n1 NAME A /B/\n1 SEX F\n1 BIRT\n2 DATE 1900\n1 DEAT\n2 DATE 1980\n"
              "0 @I2@ INDI\n1 NAME C /D/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1990\n1 DEAT\n2 DATE 5 MAY 2000\n"
              "0 @I3@ INDI\n1 NAME E /F/\n1 SEX X\n1 BIRT\n2 DATE 1950\n1 DEAT\n2 DATE 2000\n0 TRLR\n");
    EXPECT_EQ(GrupaOsoby(*im.osoba("@I1@")), 0);
    EXPECT_EQ(GrupaOsoby(*im.osoba("@I2@")), 3);
    EXPECT_EQ(GrupaOsoby(*im.osoba("@I3@")), 1);
}

// Families: unknown partner gives -1, children in order, marriage text and type, end of the union.
TEST(GedcomImport, Rodziny)
{
    Import im("0 @I1@ INDI\n1 NAME A /B/\n0 @I2@ INDI\n1 NAME C /D/\n0 @I3@ INDI\n1 NAME E /F/\n"
              "0 @F1@ FAM\n1 HUSB @I9@\n1 WIFE @I1@\n1 CHIL @I3@\n1 CHIL @I8@\n1 CHIL @I2@\n"
              "1 MARR\n2 DATE 1 MAY 1920\n2 PLAC Radom\n1 OBJE\n2 FILE slub.jpg\n"
              "0 @F2@ FAM\n1 HUSB @I2@\n1 DIV\n2 DATE 1930\n2 PLAC Kielce\n0 TRLR\n");
    ASSERT_EQ(im.baza.LiczbaRodzin(), 2);
    const WT_Rodzina& f1 = im.baza.PobierzRodzine(0);
    EXPECT_EQ(f1.Id, 4);
    EXPECT_EQ(f1.Maz, -1);
    EXPECT_EQ(f1.Zona, 1);
    EXPECT_EQ(f1.IdDzieci, (std::vector<int> { 3, 2 }));
    EXPECT_EQ(f1.Nazwa, u"Ślub");
    EXPECT_EQ(f1.Typ, 1);
    EXPECT_EQ(f1.DataSlubu.Punkt1.Rok, 1920);
    EXPECT_EQ(f1.MiejsceSlubu, u"Radom");
    EXPECT_EQ(f1.IdZdjecieDomyslne, 5);
    EXPECT_EQ(im.plik(5), u"slub.jpg");
    const WT_Rodzina& f2 = im.baza.PobierzRodzine(1);
    EXPECT_EQ(f2.Id, 6);
    EXPECT_EQ(f2.Nazwa, u"");
    EXPECT_EQ(f2.Typ, 0);
    EXPECT_EQ(f2.Koniec, 2);
    EXPECT_EQ(f2.DataKonca.Punkt1.Rok, 1930);
    EXPECT_EQ(f2.MiejsceKonca, u"Kielce");
    EXPECT_EQ(im.osoba("@I1@")->IdRodzin, std::vector<int> { 4 });
    EXPECT_EQ(im.osoba("@I2@")->IdRodzin, std::vector<int> { 6 });
    EXPECT_TRUE(im.osoba("@I3@")->IdRodzin.empty());
}

// The first record with a reference wins; a person without reference is dropped and uses no id.
TEST(GedcomImport, PierwszyRekordWygrywa)
{
    Import im("0 @I1@ INDI\n1 NAME Pierwszy /A/\n0 @I1@ INDI\n1 NAME Drugi /A/\n0 INDI\n1 NAME Bez /Ref/\n"
              "0 @I2@ INDI\n1 NAME Trzeci /B/\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 TRLR\n");
    ASSERT_EQ(im.baza.LiczbaOsob(), 3);
    const WT_Rodzina& f = im.baza.PobierzRodzine(0);
    EXPECT_EQ(f.Maz, 1);
    EXPECT_EQ(f.Zona, 3);
    EXPECT_EQ(im.baza.PobierzOsobe(0).IdRodzin, std::vector<int> { 4 });
    EXPECT_TRUE(im.baza.PobierzOsobe(1).IdRodzin.empty());
    int plec = -1;
    EXPECT_EQ(ZnajdzOsobeGedcom(im.czytnik, QStringLiteral("@I2@"), plec), 3);
    EXPECT_EQ(ZnajdzOsobeGedcom(im.czytnik, QStringLiteral("@I7@"), plec), -1);
}

// The store's loading entry reads a .GED file, twice with the same ids; a broken record is summed up.
TEST(GedcomImport, WczytanieZeSklepu)
{
    QTemporaryDir dir;
    const QString sciezka = dir.filePath(QStringLiteral("rodzina.GED"));
    ASSERT_TRUE(QFile::copy(testsupport::dataPath(QStringLiteral("gedcom/broken_record.ged")), sciezka));
    WT_Baza baza;
    ASSERT_TRUE(baza.Wczytaj(sciezka));
    ASSERT_EQ(baza.LiczbaOsob(), 2);
    EXPECT_EQ(baza.PobierzOsobe(1).Imiona, u"Ewa");
    EXPECT_EQ(baza.PobierzOsobe(1).Id, 2);
    EXPECT_TRUE(baza.OpisBledu.startsWith(u"Error GEDCOM! Pominięte błędne rekordy: 3"));
    const std::vector<WT_Osoba> pierwsze = baza.Osoby;

    ASSERT_TRUE(baza.Wczytaj(testsupport::dataPath(QStringLiteral("gedcom/utf8.ged"))));
    EXPECT_EQ(baza.PobierzOsobe(0).Nazwisko, u"Źdźbło-Gęślą");
    EXPECT_TRUE(baza.OpisBledu.isEmpty());
    ASSERT_TRUE(baza.Wczytaj(sciezka));
    EXPECT_EQ(baza.Osoby, pierwsze);

    WT_Baza inna;
    EXPECT_FALSE(inna.Wczytaj(dir.filePath(QStringLiteral("brak.ged"))));
    EXPECT_FALSE(inna.OpisBledu.isEmpty());
}

// The import converts persons and families as the reader reads them; the store it fills is the one the
// conversion of the kept records fills, ids, links, photos and the summary of failed records alike, and
// references find the same persons afterwards.
TEST(GedcomImport, KonwersjaWTrakcieCzytania)
{
    QStringList pliki;
    for (const QString& n : QDir(testsupport::dataPath(QStringLiteral("gedcom"))).entryList({ QStringLiteral("*.ged") }))
        pliki << testsupport::dataPath(QStringLiteral("gedcom/") + n);
    ASSERT_GE(pliki.size(), 10);
    // Picture records named by a PICTURES list, failed records of every kind.
    QTemporaryDir dir;
    const QString wlasny = dir.filePath(QStringLiteral("zdjecia.ged"));
    ASSERT_TRUE(testsupport::writeAll(wlasny,
        "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n1 SEX F\n1 PICTURES @P1@,@P2@\n2 PRIMARY @P2@\n0 @P1@ Picture\n"
        "1 PATH a.jpg\n1x zly\n0 @P2@ Picture\n1 PATH b.jpg\n0 @I2@ INDI\n1 NAME C /D/\n2x zly\n"
        "0 @I3@ INDI\n1 NAME E /F/\n1 SEX M\n1 OBJE\n2 FILE c.png\n0 @F1@ FAM\n1 HUSB @I3@\n1 WIFE @I1@\n"
        "1 CHIL @I2@\n0 @F2@ FAM\n1x zly\n0 @I1@ INDI\n1 NAME G /H/\n0 TRLR\n"));
    pliki << wlasny;
    for (const QString& plik : pliki) {
        WT_Baza a;
        _Gedcom ca;
        QString komunikat;
        const bool ok = ImportujGedcomDoBazy(a, ca, plik, &komunikat);
        _Gedcom cb;
        cb.WyczyscGedcom();
        ASSERT_TRUE(cb.WczytajPlikGedcom(plik)) << qPrintable(plik);
        cb.ParsujGedcom();
        WT_Baza b;
        KonwertujGedcomDoBazy(b, cb);
        EXPECT_EQ(ok, b.LiczbaOsob() > 0) << qPrintable(plik);
        EXPECT_EQ(a.Osoby, b.Osoby) << qPrintable(plik);
        EXPECT_EQ(a.Rodziny, b.Rodziny) << qPrintable(plik);
        EXPECT_EQ(a.Zdjecia, b.Zdjecia) << qPrintable(plik);
        EXPECT_EQ(ca.Bledy, cb.Bledy) << qPrintable(plik);
        if (plik == wlasny) {
            EXPECT_EQ(ca.Bledy.size(), 3);
            EXPECT_EQ(a.LiczbaOsob(), 3);
        }
        EXPECT_TRUE(ca.Osoby.empty());
        for (const _Osoba& o : cb.Osoby) {
            int plecA = -1, plecB = -1;
            EXPECT_EQ(ZnajdzOsobeGedcom(ca, o.Xref, plecA), ZnajdzOsobeGedcom(cb, o.Xref, plecB));
            EXPECT_EQ(plecA, plecB);
        }
    }
}

// A file that ends with its trailer record loads however the trailer ends: without a line break, with a
// DOS end-of-file byte, with zero bytes or blank lines after it, with CR line breaks, in UTF-16, with
// whatever other programs leave after it (a web page's closing tags, a mail signature, ^Z and stale
// bytes, a stray byte, an odd byte of UTF-16); records after it (a file joined to another) are read as
// before. Without it the file is refused as incomplete with its last line.
TEST(GedcomImport, RekordKoncowy)
{
    const QByteArray osoba = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Jan /Kowalski/\n";
    for (const QByteArray& koniec : { QByteArray("0 TRLR"), QByteArray("0 TRLR\n\x1A"),
             QByteArray("0 TRLR\r\n\0\0\0\0", 12), QByteArray("0 TRLR\n\n  \n") }) {
        Import im(osoba + koniec);
        EXPECT_TRUE(im.wynik) << koniec.toStdString() << im.komunikat.toStdString();
        EXPECT_EQ(im.baza.LiczbaOsob(), 1);
    }
    {
        Import dalej(osoba + "0 TRLR\n0 @I2@ INDI\n1 NAME Anna /Nowak/\n");
        EXPECT_TRUE(dalej.wynik) << dalej.komunikat.toStdString();
        EXPECT_EQ(dalej.baza.LiczbaOsob(), 2);
    }
    QByteArray cr = osoba + "0 TRLR\n";
    cr.replace('\n', '\r');
    EXPECT_TRUE(Import(cr).wynik);
    const QString tekst = QString::fromUtf8(osoba + "0 TRLR\r\n");
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(tekst.utf16()), tekst.size() * 2);
    EXPECT_TRUE(Import(utf16).wynik);

    // What other programs leave after the trailer is no part of the file: every person and family
    // loads, with their Polish letters.
    QByteArray rodzina = "0 HEAD\r\n1 CHAR UTF-8\r\n";
    for (int i = 1; i <= 6; ++i)
        rodzina += "0 @I" + QByteArray::number(i) + "@ INDI\r\n1 NAME Zofia /Wąsowicz/\r\n1 NOTE Zapisek\r\n";
    rodzina += "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I3@\r\n"
               "0 @F2@ FAM\r\n1 HUSB @I4@\r\n1 WIFE @I5@\r\n1 CHIL @I6@\r\n";
    const auto wUtf16 = [](const QByteArray& utf8) -> QByteArray {
        const QString t = QString::fromUtf8(utf8);
        return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
    };
    const std::pair<const char*, QByteArray> poTrailerze[] = {
        { "strona WWW", rodzina + "0 TRLR\r\n</pre></body></html>\r\n" },
        { "znaczniki w tym samym wierszu", rodzina + "0 TRLR</pre></body></html>" },
        { "podpis listu",
            rodzina + "0 TRLR\r\n-- \r\nJan Kowalski\r\ntel. 601 234 567\r\n12-345 Wąchock\r\n" },
        { "^Z i stare bajty", rodzina + "0 TRLR\r\n\x1A" + "E /Nowak/\r\n1 SEX F\r\n\xA5\xB9 \xFF\xFE" },
        { "^Z w wierszu", rodzina + "0 TRLR\x1A" + "ki/\r\n" },
        { "bajt 0xFF", rodzina + "0 TRLR\r\n\xFF" },
        { "bajt 0xFF w wierszu", rodzina + "0 TRLR\xFF" },
        { "UTF-16 z nieparzystym bajtem", wUtf16(rodzina + "0 TRLR\r\n") + "\x0A" },
        { "UTF-16 ze znacznikami", wUtf16(rodzina + "0 TRLR\r\n</pre></body></html>\r\n") },
    };
    for (const auto& [opis, dane] : poTrailerze) {
        Import im(dane);
        EXPECT_TRUE(im.wynik) << opis << ": " << im.komunikat.toStdString();
        EXPECT_TRUE(im.komunikat.isEmpty()) << opis << ": " << im.komunikat.toStdString();
        EXPECT_EQ(im.baza.LiczbaOsob(), 6) << opis;
        EXPECT_EQ(im.baza.LiczbaRodzin(), 2) << opis;
        const WT_Osoba* o = im.osoba("@I6@");
        ASSERT_NE(o, nullptr) << opis;
        EXPECT_EQ(o->Nazwisko, u"Wąsowicz") << opis;
        EXPECT_EQ(im.baza.PobierzRodzine(1).IdDzieci, std::vector<int> { o->Id }) << opis;
    }

    using Przypadek = std::pair<QByteArray, QString>;
    for (const auto& [dane, wiersz] : { Przypadek { osoba, QStringLiteral("4: „1 NAME Jan /Kowalski/”") },
             Przypadek { osoba + "0 TR", QStringLiteral("5: „0 TR”") } }) {
        Import im(dane);
        EXPECT_FALSE(im.wynik);
        EXPECT_EQ(im.komunikat,
            QStringLiteral("Nie można wczytać danych z pliku []: plik jest niekompletny, kończy się przed "
                           "rekordem końcowym (0 TRLR)!\nOstatni odczytany wiersz ")
                + wiersz + u'.');
        EXPECT_EQ(im.baza.LiczbaOsob(), 0);
    }
}
