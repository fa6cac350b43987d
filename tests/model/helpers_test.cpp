// Program-wide helpers: numbers from text, percentages, names, media paths, captions, folders.
#include <gtest/gtest.h>

#include "model/GfElementyPliku.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

// Runs a test under a given default locale and restores the previous one.
struct LocaleScope {
    QLocale saved;
    explicit LocaleScope(const QLocale& l) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(saved); }
};

} // namespace

// TekstNaDouble accepts either decimal mark under either locale, and never gives infinity or NaN.
TEST(Helpers, TekstNaDoubleTable)
{
    struct Case {
        const char* text;
        double def;
        bool absolute;
        double expected;
    };
    const Case cases[] = {
        { " 2,5 ", 0, false, 2.5 },
        { "2.5", 0, false, 2.5 },
        { "-3.5", 0, true, 3.5 },
        { "-3,5", 0, false, -3.5 },
        { "abc", 7, false, 7 },
        { "", -1, true, -1 },
        { "   ", 4, false, 4 },
        { "inf", 1, false, 1 },
        { "-inf", 1, false, 1 },
        { "nan", 2, false, 2 },
        { "1e999", 3, false, 3 },
        { "1 000", 5, false, 5 },
        { "12", 0, false, 12 },
    };
    for (const QLocale& locale : { QLocale(QLocale::C), QLocale(QLocale::Polish, QLocale::Poland) }) {
        LocaleScope scope(locale);
        for (const Case& c : cases) {
            const double v = TekstNaDouble(QString::fromUtf8(c.text), c.def, c.absolute);
            EXPECT_TRUE(std::isfinite(v)) << c.text;
            EXPECT_DOUBLE_EQ(v, c.expected) << c.text << " under " << locale.name().toStdString();
        }
    }
    EXPECT_EQ(TekstNaDoubleLubZero("x"), 0.0);
}

// TekstNaInt limits readable values and unreadable ones (the default) but not an empty text.
TEST(Helpers, TekstNaIntTable)
{
    struct Case {
        const char* text;
        int def;
        bool useMin, useMax;
        int expected;
    };
    const Case cases[] = {
        { "150", 5, true, true, 100 },
        { "x", 5, true, true, 10 },
        { "", 5, true, true, 5 },
        { " 42 ", 0, false, false, 42 },
        { "$1F", 0, false, false, 31 },
        { "0x10", 0, false, false, 16 },
        { "-7", 0, false, false, -7 },
        { "12x", 3, false, false, 3 },
        { "12.5", 3, false, false, 3 },
        { "99999999999", 3, false, false, 3 },
        { "-5", 0, true, false, 10 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TekstNaInt(QString::fromUtf8(c.text), c.def, c.useMin, c.useMax, 10, 100), c.expected)
            << c.text;
    int v = 0;
    EXPECT_TRUE(TekstNaIntScisle(u"$FFFFFFFF", v));
    EXPECT_EQ(v, -1);
    EXPECT_FALSE(TekstNaIntScisle(u"", v));
    EXPECT_FALSE(TekstNaIntScisle(u"-", v));
    EXPECT_FALSE(TekstNaIntScisle(u"2147483648", v));
    EXPECT_TRUE(TekstNaIntScisle(u"-2147483648", v));
    EXPECT_EQ(v, std::numeric_limits<int>::min());
}

// Visibility percentages to alpha (integer arithmetic) and to PDF transparency.
TEST(Helpers, PercentConversions)
{
    const int alpha[][2]
        = { { 100, 255 }, { 50, 127 }, { 3, 10 }, { 0, 10 }, { -20, 10 }, { 200, 255 }, { 10, 25 } };
    for (const auto& a : alpha)
        EXPECT_EQ(ProcentNaAlfa(a[0]), a[1]) << a[0];
    const int transparency[][2] = { { 100, 0 }, { 10, 80 }, { 50, 50 }, { 0, 80 }, { 150, 0 } };
    for (const auto& t : transparency)
        EXPECT_EQ(ProcentNaPrzezroczystosc(t[0]), t[1]) << t[0];
}

// Texts: safe file names, project names, first capitals, joining.
TEST(Helpers, TextHelpers)
{
    EXPECT_EQ(BezpiecznaNazwaPliku("a/b:c?.tnk"), "a_b_c_.tnk");
    EXPECT_EQ(BezpiecznaNazwaPliku("\\*\"<>|"), "______");
    EXPECT_EQ(NazwaProjektu("C:\\x\\Rodzina.tnk"), "Rodzina");
    EXPECT_EQ(NazwaProjektu("/home/u/Moja.rodzina.tnk"), "Moja.rodzina");
    EXPECT_EQ(NazwaProjektu(""), "nowy projekt");
    EXPECT_EQ(PierwszaWielka("anna"), "Anna");
    EXPECT_EQ(PierwszaWielka(QString::fromUtf8("łucja")), QString::fromUtf8("łucja"));
    EXPECT_EQ(PierwszaWielka(""), "");
    EXPECT_EQ(PolaczJesliNiepuste("ur. ", ""), "");
    EXPECT_EQ(PolaczJesliNiepuste("ur. ", "1900"), "ur. 1900");
    EXPECT_EQ(PolaczZSeparatorem("a", "-", ""), "a");
    EXPECT_EQ(PolaczZSeparatorem("", "-", "b"), "b");
    EXPECT_EQ(PolaczZSeparatorem("a", "-", "b"), "a-b");
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")
                    .match(NowyGuid())
                    .hasMatch());
    EXPECT_NE(NowyGuid(), NowyGuid());
}

// Numbers for display: rounded halves away from zero, with the locale's marks.
TEST(Helpers, DoubleNaTekst)
{
    LocaleScope scope { QLocale(QLocale::C) };
    EXPECT_EQ(DoubleNaTekst(2.125, 2), "2.13");
    EXPECT_EQ(DoubleNaTekst(-2.5, 0), "-3");
    EXPECT_EQ(DoubleNaTekst(1.0, 1), "1.0");
}

// The media marker expands beside the data file, with or without a separator after it, either slash.
TEST(Helpers, RozwinSciezkeMultimediowTable)
{
    const char* const rows[][3] = {
        { "[#]\\foto\\a.jpg", "D:\\dane\\rodzina.wt", "D:/dane/multimedia/foto/a.jpg" },
        { "[#]/foto/a.jpg", "/home/u/dane/rodzina.wt", "/home/u/dane/multimedia/foto/a.jpg" },
        { "[#]foto/a.jpg", "/home/u/dane/rodzina.wt", "/home/u/dane/multimedia/foto/a.jpg" },
        { "/abs/a.jpg", "/home/u/dane/rodzina.wt", "/abs/a.jpg" },
        { "http://x/a.jpg", "/d/r.wt", "http://x/a.jpg" },
    };
    for (const auto& r : rows)
        EXPECT_EQ(RozwinSciezkeMultimediow(QString::fromUtf8(r[0]), QString::fromUtf8(r[1])),
            QString::fromUtf8(r[2]))
            << r[0];
}

// Files exist only as files, not as folders.
TEST(Helpers, PlikIstnieje)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFileInfo info;
    EXPECT_TRUE(PlikIstnieje(file, &info));
    EXPECT_EQ(info.fileName(), "a.txt");
    EXPECT_FALSE(PlikIstnieje(dir.path()));
    EXPECT_FALSE(PlikIstnieje(dir.filePath("b.txt")));
    EXPECT_FALSE(PlikIstnieje(""));
}

// Captions: empty lines leave no blank line; other kinds have none.
TEST(Helpers, PersonCaption)
{
    GF_DaneItem p;
    p.TypeItem = GF_TypOsoba;
    p.PersonSurename = "Kowalska";
    EXPECT_EQ(TekstOpisuOsoby(p, 1, 8, 7), "Kowalska");
    p.PersonForename = "Anna";
    p.PersonInfo = "babcia";
    p.PersonBirthDate = "1900";
    p.PersonDeathDate = "1980";
    FormatPrefiksDataUrGlobal = "ur. ";
    EXPECT_EQ(TekstOpisuOsoby(p, 1, 8, 7), "Anna Kowalska\r\nbabcia\r\nur. 1900 1980");
    FormatPrefiksDataUrGlobal.clear();
    EXPECT_EQ(TekstLiniiOpisu(p, -1), "");
    EXPECT_EQ(TekstLiniiOpisu(p, 99), "");
    GF_WachlarzProjekt project;
    project.Line1Type = 0;
    project.Line2Type = -1;
    project.Line3Type = 3;
    EXPECT_EQ(TekstOpisu(p, project), "Anna\r\nKowalska");
    p.TypeItem = GF_TypTekst;
    EXPECT_EQ(TekstOpisu(p, project), "");
}

// The folders follow the platform layout and are created on request.
TEST(Helpers, ProgramFolders)
{
    QTemporaryDir dir;
    KorzenieFolderow roots;
    roots.program = dir.filePath("prog");
    roots.config = dir.filePath("config");
    roots.documents = dir.filePath("docs");
    roots.pictures = dir.filePath("pics");
    roots.data = dir.filePath("data");
    UstawSciezkiProgramu(roots);
    EXPECT_EQ(gPlikIni, dir.filePath("config/norvena/Tarnika/Tarnika.ini"));
    EXPECT_EQ(gPlikIniWT, dir.filePath("config/norvena/wt/wt8.ini"));
    EXPECT_EQ(gPathTemp, dir.filePath("docs/Tarnika/Temp/"));
    EXPECT_EQ(gDokumentyPathP, dir.filePath("docs/Tarnika/Projekty"));
    EXPECT_EQ(gPathTemplate, dir.filePath("prog/Template/"));
    // The program folder does not exist, so it is not writable: downloads go to the data folder.
    EXPECT_EQ(gPathDownload, dir.filePath("data/norvena/Tarnika/Download/"));
    QString error;
    ASSERT_TRUE(UtworzFolderyProgramu(&error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(gDokumentyPathE + "/JPEG").isDir());
    EXPECT_TRUE(QFileInfo(gPathMotywy).isDir());
    EXPECT_TRUE(QFileInfo(gPathDownload).isDir());
}

// Sizes in item lines: two decimals, halves away from zero, the shortest form, the user's decimal mark.
TEST(Helpers, RozmiarNaTekstTable)
{
    const std::pair<double, const char*> rows[] = {
        { 29.7, "29.7" },
        { 21, "21" },
        { 200.125, "200.13" },
        { -3.14159, "-3.14" },
        { -0.004, "0" },
        { 0.05, "0.05" },
        { 133.3333, "133.33" },
        { std::nan(""), "0" },
        { 1e20, "1e+20" },
        // Past whole hundredths a value is written as it is held, up to the largest there is.
        { 123456789012345.67, "123456789012345.67" },
        { 1e308, "1e+308" },
        { -1.7976931348623157e308, "-1.7976931348623157e+308" },
    };
    {
        LocaleScope scope { QLocale(QLocale::C) };
        for (const auto& [value, text] : rows)
            EXPECT_EQ(RozmiarNaTekst(value), QString::fromUtf8(text)) << value;
    }
    LocaleScope scope { QLocale(QLocale::Polish, QLocale::Poland) };
    EXPECT_EQ(RozmiarNaTekst(29.7), "29,7");
    for (const double value : { 123456789012345.67, 1e308, -1.7976931348623157e308, 2.5e-3 * 1e300 })
        EXPECT_EQ(TekstNaDouble(RozmiarNaTekst(value), 0, false), value) << value;
}
