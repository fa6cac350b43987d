// The GEDCOM reader: encodings, line ends, records and their failures.
#include "genealogy/Ansel.h"
#include "genealogy/GedcomText.h"
#include "genealogy/_gedcom.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// Calls the reader's steps in the order these tests depend on: WyczyscGedcom before the bytes are
// loaded, then WczytajBajtyGedcom, then ParsujGedcom to build the persons, families, sources and
// pictures. The parsed reader is returned by value, so each case works on its own copy.
_Gedcom czytajTekst(const QByteArray& tekst)
{
    _Gedcom g;
    g.WyczyscGedcom();
    g.WczytajBajtyGedcom(tekst);
    g.ParsujGedcom();
    return g;
}

// Runs the same three steps as czytajTekst, but loads a file from the test data folder.
_Gedcom czytajPlik(const QString& nazwa)
{
    _Gedcom g;
    g.WyczyscGedcom();
    QString blad;
    // EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's fatal assertions only work in
    // functions returning void. A failed load is reported with the reader's message, and parsing
    // then still runs on whatever was loaded.
    EXPECT_TRUE(g.WczytajPlikGedcom(testsupport::dataPath(QStringLiteral("gedcom/") + nazwa), &blad))
        << qPrintable(blad);
    g.ParsujGedcom();
    return g;
}

// One row of the parameterised suite: the data file, and the encoding name the reader must report
// in Kodowanie after loading it.
struct PlikKodowania {
    const char* plik;
    const char* kodowanie;
    bool pelnyUnicode; // the note carries characters beyond two UTF-8 bytes
};

// gtest finds this overload by argument lookup and uses it to print the parameter in test names
// and failures, for example "ansel.ged (ANSEL)".
void PrintTo(const PlikKodowania& p, std::ostream* os)
{
    *os << p.plik << " (" << p.kodowanie << ")";
}

// Each row becomes one instance of PolskieLiteryPrzetrwaja. The undeclared code-page file must
// still be reported as WINDOWS-1250. The CR-only and LF-CR files are expected to be read as UTF-8.
const PlikKodowania kPliki[] = {
    { "utf8_bom.ged", "UTF-8", true },
    { "utf8.ged", "UTF-8", true },
    { "utf16le.ged", "UTF-16LE", true },
    { "utf16be.ged", "UTF-16BE", true },
    { "ansel.ged", "ANSEL", false },
    { "cp1250.ged", "WINDOWS-1250", false },
    { "cp1250_undeclared.ged", "WINDOWS-1250", false },
    { "cr_only.ged", "UTF-8", false },
    { "lfcr.ged", "UTF-8", false },
};

// Has no members of its own; it only carries the PlikKodowania parameter into TEST_P.
class KodowaniePliku : public testing::TestWithParam<PlikKodowania> { };

} // namespace

// Each encoding and line-end style gives the same persons with every Polish letter intact.
TEST_P(KodowaniePliku, PolskieLiteryPrzetrwaja)
{
    const PlikKodowania p = GetParam();
    const _Gedcom g = czytajPlik(QString::fromLatin1(p.plik));
    EXPECT_EQ(g.Kodowanie, QString::fromLatin1(p.kodowanie));
    EXPECT_TRUE(g.Bledy.isEmpty());
    // ASSERT_EQ stops the case here, so that the indexing of Osoby[0] and Osoby[1] below stays in
    // range.
    ASSERT_EQ(g.Osoby.size(), 2u);
    const _Osoba& a = g.Osoby[0];
    EXPECT_EQ(a.Xref, u"@I1@");
    EXPECT_EQ(a.Nazwa, u"Łucja Żaneta /Źdźbło-Gęślą/");
    EXPECT_EQ(a.Imiona, u"Łucja Żaneta");
    EXPECT_EQ(a.Nazwisko, u"Źdźbło-Gęślą");
    EXPECT_EQ(a.MiejsceUrodzenia, u"Łódź");
    // The reader gives dates as text with a two-digit day and month, joined by hyphens.
    EXPECT_EQ(a.DataUrodzenia, u"12-03-1900");
    EXPECT_EQ(a.Plec, u"F");
    // pelnyUnicode selects the expected note: the short Polish sentence for every file, or that
    // sentence plus the characters that need three or four UTF-8 bytes.
    EXPECT_EQ(a.Notatka,
        p.pelnyUnicode ? QStringLiteral("Zażółć gęślą jaźń € 漢字 🌳") : QStringLiteral("Zażółć gęślą jaźń"));
    const _Osoba& b = g.Osoby[1];
    EXPECT_EQ(b.Imiona, u"Ślęczysław");
    EXPECT_EQ(b.Nazwisko, u"Ćwiąkała");
    EXPECT_TRUE(b.Zmarla);
    EXPECT_EQ(b.MiejsceZgonu, u"Kraków-Śródmieście");
    ASSERT_EQ(g.Rodziny.size(), 1u);
    EXPECT_EQ(g.Rodziny[0].Maz, u"@I2@");
    EXPECT_EQ(g.Rodziny[0].Zona, u"@I1@");
    // Header (3) + persons (7 + 5) + family (3) + trailer: blank lines and line ends add nothing.
    EXPECT_EQ(g.LiczbaLinii(), 19);
}

// ValuesIn makes one instance per kPliki row, nine in all.
INSTANTIATE_TEST_SUITE_P(Gedcom, KodowaniePliku, testing::ValuesIn(kPliki));

// ANSEL puts marks before letters; the decoder gives composed Polish letters.
TEST(GedcomReader, AnselDajeZlozoneLitery)
{
    // In ANSEL each combining byte comes before the letter it marks. The decoder must emit one
    // composed character per pair, so the input gives exactly the nine lower-case Polish letters.
    EXPECT_EQ(DekodujAnsel("\xF1"
                           "a\xE2"
                           "c\xF1"
                           "e\xB1\xE2n\xE2o\xE2s\xE2z\xE7z"),
        u"ąćęłńóśźż");
    EXPECT_EQ(DekodujAnsel("\xF1"
                           "A\xE2"
                           "C\xF1"
                           "E\xA1\xE2N\xE2O\xE2S\xE2Z\xE7Z"),
        u"ĄĆĘŁŃÓŚŹŻ");
    // The composing is not limited to Polish letters; a mark on u gives the single character ü.
    EXPECT_EQ(DekodujAnsel("M\xE8uller"), u"Müller");
    // Two marks on one letter, a mark before the line end, the non-sorting markers.
    EXPECT_EQ(DekodujAnsel("\xF2\xE3"
                           "a"),
        QStringLiteral("ậ"));
    // A mark with no letter after it, only the CR LF, is not joined to the line end. It comes out
    // as a space followed by the combining acute, and the CR LF is kept.
    EXPECT_EQ(DekodujAnsel("a\xE2\r\nb"), QStringLiteral("a \u0301\r\nb"));
    // The non-sorting start and end markers are dropped entirely, leaving only the text between
    // them.
    EXPECT_EQ(DekodujAnsel("\x88"
                           "Der\x89 Tag"),
        u"Der Tag");
}

// Windows-1250 is decoded by its own table.
TEST(GedcomReader, Cp1250)
{
    // Eighteen bytes give the nine lower-case letters followed by the nine capitals, in the same
    // order as the expected string.
    EXPECT_EQ(DekodujCp1250("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF"),
        u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
}

// The first bytes are skipped only when they are a byte-order mark.
TEST(GedcomReader, BezZnacznikaNicNieGinie)
{
    // Without a byte-order mark nothing is skipped, so the leading "0" survives.
    EXPECT_EQ(DekodujPlikGedcom("0 HEAD\r\n"), u"0 HEAD\r\n");
    EXPECT_EQ(DekodujPlikGedcom("\xEF\xBB\xBF"
                                "0 HEAD"),
        u"0 HEAD");
    QString kodowanie;
    // The length 6 is passed explicitly because the literal holds zero bytes; the plain const
    // char* constructor would stop at the first zero. With no mark, the zeros at odd positions are
    // what lead to UTF-16LE.
    EXPECT_EQ(DekodujPlikGedcom(QByteArray("0\0 \0H\0", 6), &kodowanie), u"0 H");
    EXPECT_EQ(kodowanie, u"UTF-16LE");
}

// UTF-8 with one stray code-page byte keeps both its UTF-8 letters and that byte's letter.
TEST(GedcomReader, Utf8ZPojedynczymBajtemCp1250)
{
    QString kodowanie;
    // A single byte that is not valid UTF-8 is read through the code page, while the real two-byte
    // UTF-8 ż at the end still decodes. Kodowanie stays UTF-8, so the file is not reclassified as
    // a whole.
    EXPECT_EQ(DekodujPlikGedcom("0 HEAD\n1 CHAR UTF-8\n1 NOTE Gęś \xBF"
                                "aba \xC5\xBC",
                  &kodowanie),
        u"0 HEAD\n1 CHAR UTF-8\n1 NOTE Gęś żaba ż");
    EXPECT_EQ(kodowanie, u"UTF-8");
}

// LF-only files keep indented lines and two-digit levels as lines of their own.
TEST(GedcomReader, PlikLfZWcieciamiIPoziomem10)
{
    const _Gedcom g = czytajPlik(QStringLiteral("lf_only.ged"));
    ASSERT_EQ(g.Osoby.size(), 1u);
    EXPECT_EQ(g.Osoby[0].Nazwisko, u"Nowak");
    EXPECT_EQ(g.Osoby[0].Plec, u"F");
    EXPECT_EQ(g.Osoby[0].DataUrodzenia, u"01-01-1901");
    EXPECT_EQ(g.Osoby[0].Zawod, u"Tkaczka");
    // Poziom, Znacznik and Wartosc take the reader's own line index. Index 16 must split into
    // level 10 and tag _I, which shows the two digits are read as one level.
    EXPECT_EQ(g.LiczbaLinii(), 19);
    EXPECT_EQ(g.Poziom(16), 10);
    EXPECT_EQ(g.Znacznik(16), u"_I");
    EXPECT_EQ(g.Wartosc(16), u"ten");
}

// A line wrapped by an editor (not starting with a level) continues the line before it.
TEST(GedcomReader, ZawinietaLiniaDolaczona)
{
    // The line "łej wsi" has no level, so it is appended to the NOTE with no separator; "ma" and
    // "łej" join into "małej".
    const _Gedcom g
        = czytajTekst("0 @I1@ INDI\n1 NAME Jan /Kowalski/\n1 NOTE Urodzony w ma\nłej wsi\n0 TRLR\n");
    ASSERT_EQ(g.Osoby.size(), 1u);
    EXPECT_EQ(g.Osoby[0].Notatka, u"Urodzony w małej wsi");
}

// A broken record is skipped and counted; the good ones around it are read; one summary names them.
TEST(GedcomReader, ZepsutyRekordPominiety)
{
    const _Gedcom g = czytajPlik(QStringLiteral("broken_record.ged"));
    ASSERT_EQ(g.Osoby.size(), 2u);
    EXPECT_EQ(g.Osoby[0].Nazwisko, u"Dobry");
    EXPECT_EQ(g.Osoby[1].Nazwisko, u"Dobra");
    ASSERT_EQ(g.Rodziny.size(), 1u);
    EXPECT_EQ(g.Rodziny[0].Xref, u"@F1@");
    EXPECT_EQ(g.Rodziny[0].DataSlubu, u"01-05-1920");
    ASSERT_EQ(g.Zrodla.size(), 2u);
    EXPECT_EQ(g.Zrodla[0].Tytul, u"Dobre źródło");
    EXPECT_EQ(g.Zrodla[1].Tytul, u"Trzecie źródło");
    // Three records are skipped. A record without a readable name leaves two blanks between "Error
    // GEDCOM!" and "line:".
    ASSERT_EQ(g.Bledy.size(), 3);
    EXPECT_EQ(g.Bledy[0], u"Error GEDCOM! Zenon /Zepsuty/ line: 6");
    EXPECT_EQ(g.Bledy[1], u"Error GEDCOM!  line: 17");
    EXPECT_EQ(g.Bledy[2], u"Error GEDCOM!  line: 24");
    // The summary's first line gives the count. Each following line repeats one message without
    // its "Error GEDCOM!" prefix and leading blanks.
    EXPECT_EQ(g.PodsumowanieBledow(),
        u"Error GEDCOM! Pominięte błędne rekordy: 3\nZenon /Zepsuty/ line: 6\nline: 17\nline: 24");
    // A file with no failed records yields an empty summary, not just a header.
    EXPECT_TRUE(czytajPlik(QStringLiteral("utf8.ged")).PodsumowanieBledow().isEmpty());
}

// A date of a source citation below the birth is not taken for the birth date.
TEST(GedcomReader, TylkoBezposrednieDzieci)
{
    // Only the direct children of BIRT and DEAT are taken. The level-4 DATE under SOUR/DATA
    // belongs to the citation, so the birth date comes from the level-2 DATE. DEAT has only a
    // cited date, so DataZgonu stays empty while Zmarla is still set by the DEAT line itself.
    const _Gedcom g
        = czytajTekst("0 @I1@ INDI\n1 NAME Jan /K/\n1 BIRT\n2 SOUR @S1@\n3 DATA\n4 DATE 1 JAN 2000\n"
                      "3 PAGE s. 5\n2 DATE 5 MAY 1901\n2 PLAC Wilno\n1 DEAT\n2 SOUR @S2@\n3 DATA\n"
                      "4 DATE 1950\n0 TRLR\n");
    ASSERT_EQ(g.Osoby.size(), 1u);
    const _Osoba& o = g.Osoby[0];
    EXPECT_EQ(o.DataUrodzenia, u"05-05-1901");
    EXPECT_EQ(o.MiejsceUrodzenia, u"Wilno");
    EXPECT_TRUE(o.Zmarla);
    EXPECT_EQ(o.DataZgonu, u"");
    ASSERT_EQ(o.Odwolania.size(), 2u);
    EXPECT_EQ(o.Odwolania[0].Zrodlo, u"@S1@");
    EXPECT_EQ(o.Odwolania[0].Data, u"01-01-2000");
    EXPECT_EQ(o.Odwolania[0].Strona, u"s. 5");
    // Kontekst names the event under which the SOUR line appeared, in citation order.
    EXPECT_EQ(o.Odwolania[0].Kontekst, u"dot. urodzenia");
    EXPECT_EQ(o.Odwolania[1].Kontekst, u"dot. zgonu");
}

// One name case: the INDI lines, then the expected given names, surname and maiden name.
struct PrzypadekNazwy {
    const char* linie;
    const char* imiona;
    const char* nazwisko;
    const char* rodowe;
};

// Name parts from NAME lines, their TYPE and the GIVN/SURN family.
TEST(GedcomReader, CzesciNazwy)
{
    // The cases cover these rules. A suffix after the closing slash is dropped, and a missing
    // closing slash still ends the surname. A later NAME, with or without GIVN/SURN, does not
    // replace the first. TYPE maiden, in any letter case, gives the whole second name as maiden
    // name, or only its SURN when present. TYPE AKA and TYPE birth add nothing, so the maiden name
    // falls back to the surname. MIDDLE is appended to the given names.
    const PrzypadekNazwy przypadki[] = {
        { "1 NAME Jan /Kowalski/", "Jan", "Kowalski", "Kowalski" },
        { "1 NAME Jan /Kowalski/ Jr.", "Jan", "Kowalski", "Kowalski" },
        { "1 NAME Jan /Kowalski", "Jan", "Kowalski", "Kowalski" },
        { "1 NAME Jan /Kowalski/\n1 NAME Janek /Kowal/", "Jan", "Kowalski", "Kowalski" },
        { "1 NAME Jan /Kowalski/\n1 NAME Janek /Kowal/\n2 GIVN Janek\n2 SURN Kowal", "Jan", "Kowalski",
            "Kowalski" },
        { "1 NAME Anna /Nowak/\n1 NAME Anna /Kos/\n2 TYPE maiden", "Anna", "Nowak", "Anna Kos" },
        { "1 NAME Anna /Nowak/\n1 NAME Anna /Kos/\n2 TYPE MAIDEN\n2 SURN Kos", "Anna", "Nowak", "Kos" },
        { "1 NAME Anna /Nowak/\n1 NAME Ania /Nowaczka/\n2 TYPE AKA\n2 GIVN Ania", "Anna", "Nowak", "Nowak" },
        { "1 NAME Jan /Kowalski/\n2 GIVN Jan\n2 MIDDLE Maria\n2 SURN Kowalski", "Jan Maria", "Kowalski",
            "Kowalski" },
        { "1 NAME Piotr /Zieliński/\n2 TYPE birth", "Piotr", "Zieliński", "Zieliński" },
    };
    for (const auto& p : przypadki) {
        // Each case is wrapped in a bare INDI record and a trailer, without a HEAD record.
        const _Gedcom g = czytajTekst(QByteArray("0 @I1@ INDI\n") + p.linie + "\n0 TRLR\n");
        ASSERT_EQ(g.Osoby.size(), 1u) << p.linie;
        EXPECT_EQ(g.Osoby[0].Imiona, QString::fromUtf8(p.imiona)) << p.linie;
        EXPECT_EQ(g.Osoby[0].Nazwisko, QString::fromUtf8(p.nazwisko)) << p.linie;
        EXPECT_EQ(g.Osoby[0].NazwiskoRodowe, QString::fromUtf8(p.rodowe)) << p.linie;
    }
}

// Files of the AgelongTree program carry the maiden name in parentheses in the surname part.
TEST(GedcomReader, AgelongTree)
{
    // The SOUR AgelongTree header sets JestAgelongTree. Then the parenthesised part becomes the
    // maiden name, SURN Inne is ignored, and "//" leaves both parts empty.
    const _Gedcom g = czytajTekst("0 HEAD\n1 SOUR AgelongTree\n0 @I1@ INDI\n1 NAME Maria /Lis (Wrona)/\n"
                                  "2 SURN Inne\n0 @I2@ INDI\n1 NAME //\n0 TRLR\n");
    EXPECT_TRUE(g.JestAgelongTree);
    ASSERT_EQ(g.Osoby.size(), 2u);
    EXPECT_EQ(g.Osoby[0].Imiona, u"Maria");
    EXPECT_EQ(g.Osoby[0].Nazwisko, u"Lis");
    EXPECT_EQ(g.Osoby[0].NazwiskoRodowe, u"Wrona");
    EXPECT_EQ(g.Osoby[1].Imiona, u"");
    EXPECT_EQ(g.Osoby[1].Nazwisko, u"");
}

// Notes, godparents, address, adoption, events, media and picture lists of a person.
TEST(GedcomReader, PolaOsoby)
{
    const _Gedcom g
        = czytajTekst("0 @I1@ INDI\n1 NAME Jan /K/\n"
                      "1 NOTE Pierwsza\n2 CONT \n2 CONT druga\n2 CONC  linia\n"
                      "1 CHR\n2 DATE 2 FEB 1900\n2 GODMOTHER Ewa\n2 NOTE chrzest\n"
                      "1 RESI\n2 ADDR ul. Długa 1\n3 ADR1 Długa 1/2\n3 CITY Gdańsk\n3 POST 80-001\n"
                      "1 ADOPT\n2 FAMC @F9@\n"
                      "1 EVEN\n2 TYPE Wyjazd\n2 DATE 1920\n2 PLAC Hamburg\n"
                      "1 GRAD\n2 DATE 1918\n"
                      "1 OBJE\n2 FILE foto.jpg\n3 FORM jpg\n3 TITL Portret\n"
                      "1 PICTURES @P1@,@P2@\n2 CONC ,@P3@\n2 PRIMARY @P2@\n"
                      "1 DEAT\n2 DATE BEF 1970\n2 CAUS Starość\n"
                      "0 @P2@ Picture\n1 PATH zdj/p2.jpg\n1 NAME Drugie\n0 TRLR\n");
    ASSERT_EQ(g.Osoby.size(), 1u);
    const _Osoba& o = g.Osoby[0];
    // The empty CONT adds no blank line, so there is only one CR LF. CONC appends " linia" and
    // keeps its leading blank.
    EXPECT_EQ(o.Notatka, u"Pierwsza\r\ndruga linia");
    EXPECT_EQ(o.DataChrztu, u"02-02-1900");
    EXPECT_EQ(o.RodziceChrzestni, u"Ewa");
    EXPECT_EQ(o.NotatkaChrztu, u"chrzest");
    // The street comes from ADR1, not from the ADDR value.
    EXPECT_EQ(o.Adres.Ulica, u"Długa 1/2");
    EXPECT_EQ(o.Adres.Miejscowosc, u"Gdańsk");
    EXPECT_EQ(o.Adres.KodPocztowy, u"80-001");
    EXPECT_EQ(o.RodzinaAdopcyjna, u"@F9@");
    ASSERT_EQ(o.ZdarzeniaDodatkowe.size(), 2u);
    EXPECT_EQ(o.ZdarzeniaDodatkowe[0].Nazwa, u"Wyjazd");
    EXPECT_EQ(o.ZdarzeniaDodatkowe[0].Data, u"1920");
    EXPECT_EQ(o.ZdarzeniaDodatkowe[0].Miejsce, u"Hamburg");
    // GRAD becomes an extra event with a Polish name, just as EVEN takes its name from TYPE.
    EXPECT_EQ(o.ZdarzeniaDodatkowe[1].Nazwa, u"Ukończenie szkoły");
    ASSERT_EQ(o.Media.size(), 1u);
    EXPECT_EQ(o.Media[0].Plik, u"foto.jpg");
    EXPECT_EQ(o.Media[0].Forma, u"jpg");
    EXPECT_EQ(o.Media[0].Tytul, u"Portret");
    // The CONC under PICTURES extends the comma list as if it were one line.
    EXPECT_EQ(o.ListaZdjec, u"@P1@,@P2@,@P3@");
    EXPECT_EQ(o.ZdjecieGlowne, u"@P2@");
    // A BEF date is rendered as "przed" followed by the year.
    EXPECT_EQ(o.DataZgonu, u"przed 1970");
    EXPECT_EQ(o.PrzyczynaZgonu, u"Starość");
    // Lookup needs the exact xref, @ signs included. @P1@ is listed but has no Picture record, so
    // it gives nullptr.
    ASSERT_NE(g.ZnajdzZdjecieGedcom(QStringLiteral("@P2@")), nullptr);
    EXPECT_EQ(g.ZnajdzZdjecieGedcom(QStringLiteral("@P2@"))->Sciezka, u"zdj/p2.jpg");
    EXPECT_EQ(g.ZnajdzZdjecieGedcom(QStringLiteral("P2")), nullptr);
    EXPECT_EQ(g.ZnajdzZdjecieGedcom(QStringLiteral("@P1@")), nullptr);
}

// Families: children in order, marriage without date, citation context, end of the union; sources.
TEST(GedcomReader, RodzinyIZrodla)
{
    // Rules checked here: a CHIL at level 2 is ignored, and MARR without a DATE still sets Slub. A
    // citation under MARR gets the marriage context, and DIV sets Koniec to 2 with ABT rendered as
    // "około". A level-3 CONC under a CONC is dropped, and CALN and MEDI under REPO give the call
    // number and the medium.
    const _Gedcom g
        = czytajTekst("0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n2 CHIL @I9@\n"
                      "1 CHIL @I5@\n1 MARR\n2 PLAC Poznań\n2 SOUR @S1@\n1 DIV\n2 DATE ABT 1950\n"
                      "0 @S1@ SOUR\n1 TITL Księga\n1 TEXT Początek\n2 CONT \n2 CONT dalej\n2 CONC  i koniec\n"
                      "3 CONC pominięte\n1 REPO @R1@\n2 CALN 12/34\n3 MEDI Book\n0 TRLR\n");
    ASSERT_EQ(g.Rodziny.size(), 1u);
    const _Fam& f = g.Rodziny[0];
    EXPECT_EQ(f.Dzieci, (std::vector<QString> { "@I3@", "@I4@", "@I5@" }));
    EXPECT_EQ(f.Slub, 1);
    EXPECT_EQ(f.DataSlubu, u"");
    EXPECT_EQ(f.MiejsceSlubu, u"Poznań");
    ASSERT_EQ(f.Odwolania.size(), 1u);
    EXPECT_EQ(f.Odwolania[0].Kontekst, u"dot. małżeństwa");
    EXPECT_EQ(f.Koniec, 2);
    EXPECT_EQ(f.DataKonca, u"około 1950");
    ASSERT_EQ(g.Zrodla.size(), 1u);
    EXPECT_EQ(g.Zrodla[0].Tytul, u"Księga");
    EXPECT_EQ(g.Zrodla[0].Tekst, u"Początek\r\ndalej i koniec");
    EXPECT_EQ(g.Zrodla[0].Sygnatura, u"12/34");
    EXPECT_EQ(g.Zrodla[0].Nosnik, u"Book");
}

// Media paths of another machine are found beside the GEDCOM file.
TEST(GedcomReader, SciezkiMultimediow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(QStringLiteral("zdjecia"));
    for (const QString& nazwa : { QStringLiteral("zdjecia/a.jpg"), QStringLiteral("b.jpg") }) {
        QFile f(dir.filePath(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    _Gedcom g;
    // Only NazwaPliku is set and nothing is loaded. The lookup only needs the folder of that name.
    g.NazwaPliku = dir.filePath(QStringLiteral("drzewo.ged"));
    // A relative path with backslashes is resolved beside the GEDCOM file. A foreign absolute path
    // is cut to its file name and found there. An existing path is returned unchanged, a file
    // found nowhere is returned as given, and an empty path stays empty.
    EXPECT_EQ(g.ZnajdzPlikMultimediow(QStringLiteral("zdjecia\\a.jpg")),
        dir.filePath(QStringLiteral("zdjecia/a.jpg")));
    EXPECT_EQ(g.ZnajdzPlikMultimediow(QStringLiteral("C:\\Users\\x\\b.jpg")),
        dir.filePath(QStringLiteral("b.jpg")));
    EXPECT_EQ(g.ZnajdzPlikMultimediow(dir.filePath(QStringLiteral("b.jpg"))),
        dir.filePath(QStringLiteral("b.jpg")));
    EXPECT_EQ(g.ZnajdzPlikMultimediow(QStringLiteral("brak.jpg")), u"brak.jpg");
    EXPECT_EQ(g.ZnajdzPlikMultimediow(QString()), u"");
}

// A file that cannot be opened gives a message, not an exception.
TEST(GedcomReader, BrakPliku)
{
    _Gedcom g;
    QString blad;
    // The call returns false and fills blad with a message that names the path in brackets.
    EXPECT_FALSE(g.WczytajPlikGedcom(QStringLiteral("/nie/ma/takiego.ged"), &blad));
    EXPECT_EQ(blad, u"Nie można otworzyć pliku [/nie/ma/takiego.ged]: plik lub folder nie istnieje!");
}

// A broken picture record is skipped alone; the picture records around it are read.
TEST(GedcomReader, ZepsutyRekordZdjecia)
{
    const _Gedcom g = czytajTekst("0 @P1@ Picture\n1 PATH a.jpg\n1x NAME zle\n0 @P2@ Picture\n1 PATH b.jpg\n"
                                  "1 DESCRIPTION Opis\n0 TRLR\n");
    ASSERT_EQ(g.Zdjecia.size(), 1u);
    EXPECT_EQ(g.Zdjecia[0].Xref, u"@P2@");
    EXPECT_EQ(g.Zdjecia[0].Sciezka, u"b.jpg");
    EXPECT_EQ(g.Zdjecia[0].Opis, u"Opis");
    EXPECT_EQ(g.Bledy, QStringList { QStringLiteral("Error GEDCOM!  line: 1") });
    EXPECT_EQ(g.ZnajdzZdjecieGedcom(QStringLiteral("@P1@")), nullptr);
}

// Line splitting: level, tag and value; a line without blank gives only a level.
TEST(GedcomReader, PodzialLinii)
{
    // Blanks around the level and tag are dropped, and trailing blanks are cut from the value
    // while inner double blanks are kept. After the single separator a CONC value keeps its
    // leading blank, and a line with no blank gives only a level.
    const char* const przypadki[][4] = {
        { "0 @I1@ INDI", "0", "@I1@", "INDI" },
        { "1 NAME Jan  /Kowalski/ ", "1", "NAME", "Jan  /Kowalski/" },
        { "  2   DATE   12 MAR 1900", "2", "DATE", "12 MAR 1900" },
        { "10 _X", "10", "_X", "" },
        { "TRLR", "TRLR", "", "" },
        { "2 CONC  i dalej", "2", "CONC", " i dalej" },
    };
    for (const auto& p : przypadki) {
        // The outputs start as x, y and z, so each case also proves that every output is
        // overwritten, even when the result is empty.
        QString poziom = QStringLiteral("x"), znacznik = QStringLiteral("y"), wartosc = QStringLiteral("z");
        _Gedcom::PodzielLinieGedcom(QString::fromLatin1(p[0]), poziom, znacznik, wartosc);
        EXPECT_EQ(poziom, QString::fromLatin1(p[1])) << p[0];
        EXPECT_EQ(znacznik, QString::fromLatin1(p[2])) << p[0];
        EXPECT_EQ(wartosc, QString::fromLatin1(p[3])) << p[0];
    }
}
