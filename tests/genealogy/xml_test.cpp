// XML data-file reader: fixtures in UTF-8, windows-1250 and ISO-8859-2, and small documents for each rule.
#include "genealogy/Importwt.h"
#include "genealogy/ImportwtParser.h"
#include "testsupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Loads the bytes from memory through a QBuffer and gives WczytajXML the name "pamiec.wt8".
// DocumentRules shows that PlikDanych takes this name only when loading succeeds. zeZdjeciami is
// passed on; PhotoTable shows that without it photo ids are kept but their paths stay empty.
bool wczytaj(WT_Baza& b, const QByteArray& xml, bool zeZdjeciami = true)
{
    QBuffer bufor;
    bufor.setData(xml);
    return b.WczytajXML(bufor, QStringLiteral("pamiec.wt8"), zeZdjeciami);
}

// Wraps the inner markup in a UTF-8 declaration and a root element. For example,
// dokument("<Osoby/>") gives the declaration, a newline, then "<BazaWT8><Osoby/></BazaWT8>".
// Passing another root tests which roots are accepted.
QByteArray dokument(const QByteArray& wnetrze, const QByteArray& korzen = "BazaWT8")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + korzen + ">" + wnetrze + "</" + korzen + ">";
}

// Returns the value of the first attribute with that name. It returns "<brak>" when there is none,
// so a missing attribute stays distinct from an empty value.
QString atrybut(const WT_Osoba& o, const QString& nazwa)
{
    for (const auto& a : o.Atrybuty)
        if (a.Nazwa == nazwa)
            return a.Wartosc;
    return QStringLiteral("<brak>");
}

// The UTF-8 fixture fills persons, families and the photo table as the file says.
TEST(XmlTest, Utf8FixtureContents)
{
    WT_Baza b;
    const QString plik = testsupport::dataPath(QStringLiteral("xml/rodzina_utf8.wt8"));
    ASSERT_TRUE(b.WczytajXML(plik)) << b.OpisBledu.toStdString();
    EXPECT_EQ(b.PlikDanych, plik);
    ASSERT_EQ(b.LiczbaOsob(), 4);
    EXPECT_EQ(b.OstatnieId, 12);

    const WT_Osoba& jozef = b.Osoby[0];
    EXPECT_EQ(jozef.Id, 4);
    EXPECT_EQ(jozef.Imiona, QStringLiteral("Józef"));
    EXPECT_EQ(jozef.Nazwisko, QStringLiteral("Wąsowicz"));
    EXPECT_EQ(jozef.MiejsceUrodzenia, QStringLiteral("Łódź"));
    // NaTekst ends a date with a no-break space before "r.", and qualifiers such as "przed",
    // "około" or "od … do" are part of the text.
    EXPECT_EQ(jozef.DataUrodzenia.NaTekst(), QStringLiteral("15-mar-1900\u00A0r."));
    EXPECT_EQ(jozef.DataZgonu.NaTekst(), QStringLiteral("przed 1960\u00A0r."));
    EXPECT_EQ(jozef.Zmarla, 1);
    EXPECT_EQ(jozef.MiejscePochowku, QStringLiteral("Cmentarz Rakowicki"));
    EXPECT_EQ(jozef.Identyfikator, QStringLiteral("17"));
    EXPECT_EQ(jozef.Plec, 1);
    EXPECT_EQ(jozef.IdRodzin, (std::vector<int> { 7, 9 }));
    EXPECT_EQ(jozef.IdZdjecieDomyslne, 100);
    EXPECT_EQ(atrybut(jozef, QStringLiteral("ID")), QStringLiteral("4"));
    EXPECT_EQ(atrybut(jozef, QStringLiteral("Identyfikator")), QStringLiteral("17"));
    EXPECT_EQ(atrybut(jozef, QStringLiteral("Tytul")), QStringLiteral("inż."));
    // The stored value has "&" itself, so the entity in the file has been decoded.
    EXPECT_EQ(atrybut(jozef, QStringLiteral("Notatki")), QStringLiteral("Żołnierz & rzemieślnik"));
    EXPECT_EQ(atrybut(jozef, QStringLiteral("Dataimienin")), QStringLiteral("<brak>"));
    EXPECT_EQ(atrybut(jozef, QStringLiteral("Email")), QStringLiteral("<brak>"));
    // Exactly the four checked attributes are kept as Atrybuty; no other attribute of this person
    // is stored there.
    EXPECT_EQ(jozef.Atrybuty.size(), 4u);

    const WT_Osoba& zofia = b.Osoby[1];
    EXPECT_EQ(zofia.Rodowe, QStringLiteral("Śliwińska"));
    EXPECT_EQ(zofia.DataUrodzenia.NaTekst(), QStringLiteral("około 1905\u00A0r."));
    EXPECT_EQ(zofia.IdZdjecieDomyslne, -1);
    EXPECT_EQ(atrybut(zofia, QStringLiteral("Dataimienin")), QStringLiteral("15 maja"));

    EXPECT_EQ(b.Osoby[2].DataUrodzenia.NaTekst(), QStringLiteral("od 1900\u00A0r. do 1910\u00A0r."));
    EXPECT_TRUE(b.Osoby[2].IdRodzin.empty());
    // A person without an "ID" attribute keeps Id -1.
    EXPECT_EQ(b.Osoby[3].Id, -1); // no "ID"
    EXPECT_EQ(b.Osoby[3].DataZgonu.NaTekst(), QStringLiteral("N.N."));

    ASSERT_EQ(b.LiczbaRodzin(), 2); // the second "Rodziny" is not read
    const WT_Rodzina& r = b.Rodziny[0];
    EXPECT_EQ(r.Id, 7);
    EXPECT_EQ(r.Maz, 4);
    EXPECT_EQ(r.Zona, 12);
    EXPECT_EQ(r.Typ, 1);
    EXPECT_EQ(r.Nazwa, QStringLiteral("Ślub kościelny"));
    EXPECT_EQ(r.DataSlubu.NaTekst(), QStringLiteral("20-cze-1925\u00A0r."));
    EXPECT_EQ(r.MiejsceSlubu, QStringLiteral("Gniezno"));
    EXPECT_EQ(r.IdDzieci, (std::vector<int> { 9, 22 })); // child 2 adopted
    // A huge DZI count does not make the reader fail or loop over missing keys; only the DZI_n
    // keys present give children.
    EXPECT_EQ(b.Rodziny[1].IdDzieci, (std::vector<int> { 23 })); // DZI="1000000000" capped
    EXPECT_EQ(b.Rodziny[1].Zona, -1);

    // Only photos whose ids a person names, here 100 and 101, enter the table. ZnajdzZdjecie
    // returns nullptr for any other id, such as 555.
    ASSERT_EQ(b.Zdjecia.size(), 2u); // only ids persons registered
    EXPECT_EQ(b.ZnajdzZdjecie(100)->Plik, QStringLiteral("[#]\\zdjęcia\\józef.jpg"));
    EXPECT_EQ(b.ZnajdzZdjecie(101)->Plik, QStringLiteral("https://example.org/foto/grzegorz.jpeg"));
    EXPECT_EQ(b.ZnajdzZdjecie(555), nullptr);
}

// Files declared in windows-1250 and ISO-8859-2 give the same store as the UTF-8 file.
TEST(XmlTest, LegacyEncodingsGiveSameStore)
{
    // The UTF-8 load is the reference. Whole vectors are compared with ==, so any field decoded
    // differently from either legacy file fails.
    WT_Baza wzor;
    ASSERT_TRUE(wzor.WczytajXML(testsupport::dataPath(QStringLiteral("xml/rodzina_utf8.wt8"))));
    for (const char* nazwa : { "xml/rodzina_cp1250.wt8", "xml/rodzina_iso8859-2.wt8" }) {
        WT_Baza b;
        ASSERT_TRUE(b.WczytajXML(testsupport::dataPath(QString::fromLatin1(nazwa))))
            << b.OpisBledu.toStdString();
        EXPECT_EQ(b.Osoby, wzor.Osoby) << nazwa;
        EXPECT_EQ(b.Rodziny, wzor.Rodziny) << nazwa;
        EXPECT_EQ(b.Zdjecia, wzor.Zdjecia) << nazwa;
    }
}

// UTF-16 with a byte-order mark is read too.
TEST(XmlTest, Utf16WithBom)
{
    const QString tekst = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><BazaWTGeno><Osoby>"
                                         "<Osoba ID=\"1\" Nazwisko=\"Żółć\"/></Osoby></BazaWTGeno>");
    // FF FE declares little-endian UTF-16. The code units of tekst are then appended in the host's
    // byte order, two bytes per unit.
    QByteArray dane("\xFF\xFE");
    dane.append(reinterpret_cast<const char*>(tekst.utf16()), tekst.size() * 2);
    WT_Baza b;
    ASSERT_TRUE(wczytaj(b, dane)) << b.OpisBledu.toStdString();
    ASSERT_EQ(b.LiczbaOsob(), 1);
    EXPECT_EQ(b.Osoby[0].Nazwisko, QStringLiteral("Żółć"));
}

// One row of DocumentRules: the input, the expected return, the person and family counts after
// loading, and a fragment the error text must contain.
struct Przypadek {
    const char* opis;
    QByteArray xml;
    bool wynik;
    int osoby;
    int rodziny;
    const char* bladZawiera; // empty: no message expected
};

// Roots, containers, references and failures of small documents; a document that fails leaves the
// store as it was (here empty), nothing of what was read before the fault.
TEST(XmlTest, DocumentRules)
{
    // An unknown root fails with no message. Only Osoba elements directly under Osoby are read.
    // Families may come before persons. A bad Plec on the second person fails the load even though
    // the first was already read, and the count stays 0.
    const Przypadek przypadki[] = {
        { "BazaWTGeno root", dokument("<Osoby><Osoba ID=\"1\"/></Osoby>", "BazaWTGeno"), true, 1, 0, "" },
        { "unknown root", dokument("<Osoby><Osoba ID=\"1\"/></Osoby>", "Baza"), false, 0, 0, "" },
        { "persons only", dokument("<Osoby><Osoba ID=\"1\"/><Osoba ID=\"2\"/></Osoby>"), true, 2, 0, "" },
        { "empty persons", dokument("<Osoby/>"), true, 0, 0, "" },
        { "nested person not read", dokument("<Osoby><Grupa><Osoba ID=\"1\"/></Grupa></Osoby>"), true, 0, 0,
            "" },
        { "families before persons",
            dokument("<Rodziny><Rodzina ID=\"3\"/></Rodziny><Osoby><Osoba/></Osoby>"), true, 1, 1, "" },
        { "letter in Plec",
            dokument("<Osoby><Osoba ID=\"1\"/><Osoba ID=\"2\" Plec=\"M\"/><Osoba ID=\"3\"/></Osoby>"), false,
            0, 0, "Plec" },
        { "letter in a child id", dokument("<Rodziny><Rodzina ID=\"1\" DZI=\"1\" DZI_1=\"x\"/></Rodziny>"),
            false, 0, 0, "DZI_1" },
        { "broken XML", dokument("<Osoby><Osoba ID=\"1\"></Osoby>"), false, 0, 0, "Błąd XML" },
        { "truncated", QByteArray("<?xml version=\"1.0\"?><BazaWT8><Osoby><Osoba ID=\"1\"/>"), false, 0, 0,
            "Błąd XML" },
        { "empty file", QByteArray(), false, 0, 0, "Błąd XML" },
        { "unknown encoding", QByteArray("<?xml version=\"1.0\" encoding=\"x-nieznane\"?><BazaWT8/>"), false,
            0, 0, "x-nieznane" },
    };
    for (const auto& p : przypadki) {
        WT_Baza b;
        // PlikDanych is set beforehand so the last check can show that a failed load leaves it
        // untouched while success replaces it.
        b.PlikDanych = QStringLiteral("poprzedni.wt8");
        EXPECT_EQ(wczytaj(b, p.xml), p.wynik) << p.opis;
        EXPECT_EQ(b.LiczbaOsob(), p.osoby) << p.opis;
        EXPECT_EQ(b.LiczbaRodzin(), p.rodziny) << p.opis;
        // A non-empty fragment must appear in OpisBledu; otherwise the message must be empty, even
        // when loading fails.
        if (*p.bladZawiera)
            EXPECT_TRUE(b.OpisBledu.contains(QString::fromUtf8(p.bladZawiera)))
                << p.opis << ": " << b.OpisBledu.toStdString();
        else
            EXPECT_TRUE(b.OpisBledu.isEmpty()) << p.opis << ": " << b.OpisBledu.toStdString();
        EXPECT_EQ(b.PlikDanych, p.wynik ? QStringLiteral("pamiec.wt8") : QStringLiteral("poprzedni.wt8"))
            << p.opis;
    }
}

// Family and child references: counts, adoption marks, missing references and huge counts.
TEST(XmlTest, References)
{
    WT_Baza b;
    ASSERT_TRUE(wczytaj(b,
        dokument(
            "<Osoby>"
            "<Osoba ID=\"4\" ROD=\"2\" ROD_1=\"7\" ROD_2=\"9\" ROD_3=\"11\"/>"
            "<Osoba ID=\"12\" ROD=\"0\" ROD_1=\"7\"/>"
            "<Osoba ID=\"9\" ROD=\"3\" ROD_1=\"5\" ROD_3=\"6\"/>"
            "<Osoba ID=\"5\" ROD=\"-4\" ROD_1=\"5\"/>"
            "</Osoby><Rodziny>"
            "<Rodzina ID=\"1\" DZI=\"3\" DZI_1=\"10\" DZI_2=\"20\" DZI_2_ADOP=\"cokolwiek\" DZI_3=\"30\"/>"
            "<Rodzina ID=\"2\" DZI=\"2147483647\" DZI_1=\"10\" DZI_2=\"11\"/>"
            "</Rodziny>")))
        << b.OpisBledu.toStdString();
    // ROD gives how many ROD_n keys are read. With ROD=2, families 7 and 9 are read and ROD_3=11
    // lies beyond the count.
    EXPECT_EQ(b.Osoby[0].IdRodzin, (std::vector<int> { 7, 9 }));
    // ROD=0 reads nothing, even though ROD_1 is present.
    EXPECT_TRUE(b.Osoby[1].IdRodzin.empty());
    EXPECT_EQ(b.Osoby[2].IdRodzin, (std::vector<int> { 5, 6 })); // a missing ROD_2 is passed over
    // A negative count such as -4 reads nothing and is not an error.
    EXPECT_TRUE(b.Osoby[3].IdRodzin.empty());
    // 12 is the largest person id among 4, 12, 9 and 5.
    EXPECT_EQ(b.OstatnieId, 12);
    // DZI_2 carries a DZI_2_ADOP key, whatever its value, so child 20 is left out and children 10
    // and 30 remain.
    EXPECT_EQ(b.Rodziny[0].IdDzieci, (std::vector<int> { 10, 30 }));
    // With DZI at the int maximum, only the present DZI_1 and DZI_2 give children.
    EXPECT_EQ(b.Rodziny[1].IdDzieci, (std::vector<int> { 10, 11 }));
}

// Photos: paths reach only ids that persons registered; without photos the paths stay empty.
TEST(XmlTest, PhotoTable)
{
    // Photos come before persons here, so the photo table is filtered after both sections are
    // read. Photo 6 and the photo without an ID are named by no person, and IdZdjecieDomyslne=-1
    // registers nothing.
    const QByteArray xml
        = dokument("<Zdjecia><Zdjecie ID=\"5\" Plik=\"a.jpg\"/><Zdjecie ID=\"6\" Plik=\"b.jpg\"/>"
                   "<Zdjecie Plik=\"bez-id.jpg\"/></Zdjecia>"
                   "<Osoby><Osoba ID=\"1\" IdZdjecieDomyslne=\"5\"/>"
                   "<Osoba ID=\"2\" IdZdjecieDomyslne=\"-1\"/></Osoby>");
    WT_Baza b;
    ASSERT_TRUE(wczytaj(b, xml));
    ASSERT_EQ(b.Zdjecia.size(), 1u);
    EXPECT_EQ(b.Zdjecia[0], (WT_Miltimedia { 5, QStringLiteral("a.jpg") }));

    WT_Baza bez;
    // Without photos, the entry for id 5 still exists but its path is empty.
    ASSERT_TRUE(wczytaj(bez, xml, false));
    ASSERT_EQ(bez.Zdjecia.size(), 1u);
    EXPECT_TRUE(bez.Zdjecia[0].Plik.isEmpty());
}

// The decoder turns declared legacy encodings into text and keeps UTF-8 as it is.
TEST(XmlTest, DecodeDeclaredEncoding)
{
    // DekodujXML turns bytes into text by the encoding in the declaration. The second call uses
    // single quotes in the declaration, and they are recognised too.
    QString tekst, blad;
    ASSERT_TRUE(DekodujXML(
        QByteArray("<?xml version=\"1.0\" encoding=\"windows-1250\"?><a b=\"\xB9\xE6\xEA\"/>"), tekst, blad));
    EXPECT_TRUE(tekst.contains(QStringLiteral("ąćę")));
    ASSERT_TRUE(
        DekodujXML(QByteArray("<?xml version='1.0' encoding='ISO-8859-2'?><a b=\"\xB1\"/>"), tekst, blad));
    EXPECT_TRUE(tekst.contains(QStringLiteral("ą")));
    // The UTF-8 byte-order mark is dropped, so the text equals the document without it.
    ASSERT_TRUE(DekodujXML(QByteArray("\xEF\xBB\xBF<a b=\"\xC5\xBC\"/>"), tekst, blad));
    EXPECT_EQ(tekst, QStringLiteral("<a b=\"ż\"/>"));
}

} // namespace

namespace {

// Collects the root's attributes and the names of all elements met.
class Zbieracz : public OdbiorcaXML {
public:
    // Each element is recorded as "depth:name", for example "0:BazaWT8". Each attribute is
    // recorded as "name=value", with the value decoded by WartoscAtrybutu.
    QStringList elementy;
    QStringList wartosci;
    bool PoczatekElementu(int glebokosc, QStringView nazwa, const std::vector<AtrybutXML>& atrybuty) override
    {
        elementy << QString::number(glebokosc) + QLatin1Char(':') + nazwa.toString();
        for (const auto& a : atrybuty)
            wartosci << a.nazwa.toString() + QLatin1Char('=') + WartoscAtrybutu(a);
        return true;
    }
};

// The scanner decodes references and white space in values and skips comments, PIs, CDATA and DOCTYPE.
TEST(XmlTest, ScannerValuesAndMarkup)
{
    // Only BazaWT8 and x are reported. The <a> inside the comment, the Osoba inside CDATA, the PI
    // and the DOCTYPE's internal subset give no elements. A tab, a CR LF pair and an LF in a value
    // each become one space, while &#10; stays a newline. The end tag with a space before ">" is
    // accepted.
    const QString dok
        = QStringLiteral("\uFEFF<?xml version=\"1.0\"?>\n<!DOCTYPE BazaWT8 [ <!ELEMENT a (#PCDATA)> ]>\n<!-- "
                         "komentarz <a> -->\n"
                         "<BazaWT8 a='&lt;&amp;&gt;&quot;&apos;' b=\"x&#10;y&#x17C;\" c=\"1\t2\r\n3\nź\">"
                         "tekst &amp; <![CDATA[<Osoba ID=\"9\"/>]]><?pi nic?><x/></BazaWT8 >\n<!-- po -->\n");
    Zbieracz z;
    QString blad;
    ASSERT_TRUE(SkanujXML(dok, z, blad)) << blad.toStdString();
    EXPECT_EQ(z.elementy, (QStringList { QStringLiteral("0:BazaWT8"), QStringLiteral("1:x") }));
    EXPECT_EQ(z.wartosci,
        (QStringList { QStringLiteral("a=<&>\"'"), QStringLiteral("b=x\nyż"), QStringLiteral("c=1 2 3 ź") }));
}

// Malformed documents are refused with the line of the fault.
TEST(XmlTest, ScannerErrors)
{
    struct P {
        const char16_t* dok;
        const char* zawiera;
    } przypadki[] = {
        { u"<a><b></a>", "</a> nie pasuje do <b>" },
        { u"<a x=\"1\" x=\"2\"/>", "Powtórzony atrybut" },
        { u"<a x=\"&nbsp;\"/>", "encji" },
        { u"<a>&#0;</a>", "encji" },
        { u"<a x=\"1\"y=\"2\"/>", "odstępu" },
        { u"<a x=1/>", "cudzysłowu" },
        { u"<a x=\"<\"/>", "\"<\"" },
        { u"<a/><b/>", "po elemencie głównym" },
        { u"tekst<a/>", "poza elementem" },
        { u"<a>\n\n<b>", "w wierszu 3" },
        { u"<a>\u0001</a>", "Niedozwolony znak" },
        { u"<!-- bez końca", "Przedwczesny koniec" },
        { u"", "elementu głównego" },
        { u"<1a/>", "nazwa" },
    };
    for (const auto& p : przypadki) {
        Zbieracz z;
        QString blad;
        EXPECT_FALSE(SkanujXML(QString::fromUtf16(p.dok), z, blad)) << p.zawiera;
        EXPECT_TRUE(blad.contains(QString::fromUtf8(p.zawiera))) << p.zawiera << " / " << blad.toStdString();
    }
}

// Bytes that are not UTF-8 in a UTF-8 file are an error, not silently replaced letters.
TEST(XmlTest, InvalidUtf8Refused)
{
    WT_Baza b;
    // These bytes are not valid UTF-8 in a document declared UTF-8. The load fails with a message
    // naming UTF-8 and keeps no person.
    EXPECT_FALSE(wczytaj(b, dokument("<Osoby><Osoba ID=\"1\" Nazwisko=\"\xB3\xF3\x64\xBF\"/></Osoby>")));
    EXPECT_TRUE(b.OpisBledu.contains(QStringLiteral("UTF-8"))) << b.OpisBledu.toStdString();
    EXPECT_EQ(b.LiczbaOsob(), 0);
}

} // namespace
