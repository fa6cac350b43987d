// Genealogical date: stored form, free text, display, sort keys, earliest/latest day, date difference.
#include "genealogy/Unitdata.h"

#include <gtest/gtest.h>

namespace {

const QString R = QStringLiteral("\u00A0r."); // year suffix

// Restores the unit-wide display settings after each test.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override { UstawFormatDaty(QStringLiteral("dd-MMM-yyyy"), true); }
    void TearDown() override { UstawFormatDaty(QStringLiteral("dd-MMM-yyyy"), true); }
};

__WTData zZapisu(const QString& zapis)
{
    __WTData d;
    d.ParsujZapis(zapis);
    return d;
}

__WTData zTekstu(const QString& tekst)
{
    __WTData d;
    d.ParsujTekst(tekst);
    return d;
}

struct PrzypadekZapisu {
    const char16_t* zapis;
    const char16_t* pelny; // NaTekst(false, true), "r." written as " r."
    const char16_t* bezSufiksu; // NaTekst(false, false)
    const char16_t* samRok; // NaTekst(true, true)
    char kwalifikator;
};

QString zSufiksem(const char16_t* t)
{
    return QString::fromUtf16(t).replace(QStringLiteral(" r."), R);
}

// Stored forms of the data file are read and displayed as the user sees them, with and without the suffix.
TEST_F(DataTest, StoredFormsDisplay)
{
    const PrzypadekZapisu przypadki[] = {
        { u"#NN#", u"N.N.", u"N.N.", u"N.N.", '1' },
        { u"#115031900", u"15-mar-1900 r.", u"15-mar-1900", u"1900 r.", '1' },
        { u"#200001900", u"przed 1900 r.", u"przed 1900", u"przed 1900 r.", '2' },
        { u"#400001900-00001910", u"od 1900 r. do 1910 r.", u"od 1900 do 1910", u"od 1900 r.", '4' },
        { u"#800001900-00001910", u"od około 1900 r. do około 1910 r.", u"od około 1900 do około 1910",
            u"od około 1900 r.", '8' },
        { u"#000001900-00001910", u"od około 1900 r. do 1910 r.", u"od około 1900 do 1910",
            u"od około 1900 r.", '0' },
        { u"#400031900-00041900", u"od 03-1900 r. do 04-1900 r.", u"od 03-1900 do 04-1900", u"od 1900 r.",
            '4' },
        { u"#100031900", u"03-1900 r.", u"03-1900", u"1900 r.", '1' },
        { u"#700004500", u"około 3000 r.", u"około 3000", u"około 3000 r.", '7' },
        { u"#A01021999", u"? 01-lut-1999 r.", u"? 01-lut-1999", u"? 1999 r.", 'A' },
        { u"#131021900", u"", u"", u"", '1' }, // 31 February clears the whole date
        { u"#10001190X", u"", u"", u"", '1' }, // not a number
        { u"#200000000", u"przed", u"przed", u"", '2' }, // a qualifier without a year
        { u"#200001900-3102190X", u"przed 1900 r.", u"przed 1900", u"przed 1900 r.", '2' }, // bad end dropped
        { u"#100001900-00001910", u"1900 r. - 1910 r.", u"1900 - 1910", u"1900 r.",
            '1' }, // no joiner of its own
        { u"15-03-1900", u"15-mar-1900 r.", u"15-mar-1900", u"1900 r.", '1' }, // not a stored form: free text
        { u"#115001900", u"1900 r.", u"1900", u"1900 r.", '1' }, // a day without a month shows no day
    };
    for (const auto& p : przypadki) {
        const __WTData d = zZapisu(QString::fromUtf16(p.zapis));
        SCOPED_TRACE(QString::fromUtf16(p.zapis).toStdString());
        EXPECT_EQ(d.NaTekst(false, true), zSufiksem(p.pelny));
        EXPECT_EQ(d.NaTekst(false, false), QString::fromUtf16(p.bezSufiksu));
        EXPECT_EQ(d.NaTekst(true, true), zSufiksem(p.samRok));
        EXPECT_EQ(d.Kwalifikator, p.kwalifikator);
    }
}

// "#NN#" is an empty, undetermined date; the flag survives clearing.
TEST_F(DataTest, UndeterminedDate)
{
    __WTData d = zZapisu(QStringLiteral("#NN#"));
    EXPECT_TRUE(d.Nieustalona);
    EXPECT_TRUE(d.JestPusta());
    EXPECT_EQ(d.WartoscSortowania(), -1.0);
    d.Wyczysc();
    EXPECT_TRUE(d.Nieustalona);
    EXPECT_FALSE(zZapisu(QStringLiteral("#115031900")).Nieustalona);
}

// A stored year above 3000 is capped, and the calendar day of a full point is kept.
TEST_F(DataTest, StoredFieldsAndCap)
{
    const __WTData d = zZapisu(QStringLiteral("#104074500"));
    EXPECT_EQ(d.Punkt1.Rok, 3000);
    EXPECT_EQ(DataZTDateTime(d.Punkt1.Data), QDate(3000, 7, 4));
    const __WTData z = zZapisu(QStringLiteral("#115031900"));
    EXPECT_EQ(DataZTDateTime(z.Punkt1.Data), QDate(1900, 3, 15));
    EXPECT_EQ(z.Punkt1.Data, 75.0); // days since 30 December 1899
}

struct PrzypadekTekstu {
    const char16_t* tekst;
    char kwalifikator;
    PunktDaty p1;
    PunktDaty p2;
};

// Free text (as the GEDCOM date conversion writes it) gives qualifier and points.
TEST_F(DataTest, FreeText)
{
    const double d12_03_1900 = TDateTimeZDaty(QDate(1900, 3, 12));
    const PrzypadekTekstu przypadki[] = {
        { u"około 12-03-1900", '7', { d12_03_1900, 12, 3, 1900 }, {} },
        { u"1900 - 1910", '4', { 0, 0, 0, 1900 }, { 0, 0, 0, 1910 } },
        { u"03-1900", '1', { 0, 0, 3, 1900 }, {} },
        { u"1900", '1', { 0, 0, 0, 1900 }, {} },
        { u"od około 1900", '4', {}, {} },
        { u"odokoło 1900", '8', { 0, 0, 0, 1900 }, {} },
        { u"dookoło 1900", '9', { 0, 0, 0, 1900 }, {} },
        { u"przed 31-02-1900", '2', {}, {} },
        { u"\u02C2 1900", '2', { 0, 0, 0, 1900 }, {} },
        { u"> 1900", '3', { 0, 0, 0, 1900 }, {} },
        { u"to 1900", '5', { 0, 0, 0, 1900 }, {} },
        { u"? 1900", 'A', { 0, 0, 0, 1900 }, {} },
        { u"Około 1900", '1', { 0, 0, 0, 1900 }, {} }, // words are case-sensitive
        { u"INT 1900 (tekst)", '1', {}, {} },
        { u"", '1', {}, {} },
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(QString::fromUtf16(p.tekst).toStdString());
        const __WTData d = zTekstu(QString::fromUtf16(p.tekst));
        EXPECT_EQ(d.Kwalifikator, p.kwalifikator);
        EXPECT_EQ(d.Punkt1, p.p1);
        EXPECT_EQ(d.Punkt2, p.p2);
    }
}

// Sort keys put "przed" before the plain year, the plain year before its days, "po" after them.
TEST_F(DataTest, SortKeysOrder)
{
    const QStringList rosnaco = { QStringLiteral("#200001900"), QStringLiteral("#100001900"),
        QStringLiteral("#101011900"), QStringLiteral("#115031900"), QStringLiteral("#131121900"),
        QStringLiteral("#700001900"), QStringLiteral("#300001900"), QStringLiteral("#100001901") };
    for (int i = 1; i < rosnaco.size(); ++i)
        EXPECT_LT(zZapisu(rosnaco[i - 1]).WartoscSortowania(), zZapisu(rosnaco[i]).WartoscSortowania())
            << rosnaco[i - 1].toStdString() << " vs " << rosnaco[i].toStdString();
    EXPECT_EQ(zZapisu(QStringLiteral("#200001900")).WartoscSortowania(), 1900 * 440 - 2);
    EXPECT_EQ(zZapisu(QStringLiteral("#115031900")).WartoscSortowania(), 1900 * 440 + 3 * 32 + 15);
    EXPECT_EQ(__WTData().WartoscSortowania(), -2.0);
}

// Earliest and latest days of partial dates; an empty or unencodable point gives false.
TEST_F(DataTest, EarliestAndLatestDay)
{
    struct P {
        const char* tekst;
        QDate najwczesniej, najpozniej;
    } przypadki[] = {
        { "1900", QDate(1900, 1, 1), QDate(1900, 12, 31) },
        { "02-1904", QDate(1904, 2, 1), QDate(1904, 2, 29) },
        { "15-03-1900", QDate(1900, 3, 15), QDate(1900, 3, 15) },
    };
    for (const auto& p : przypadki) {
        const __WTData d = zTekstu(QString::fromLatin1(p.tekst));
        TDateTime a = 0, b = 0;
        ASSERT_TRUE(d.NajwczesniejszaData(a)) << p.tekst;
        ASSERT_TRUE(d.NajpozniejszaData(b)) << p.tekst;
        EXPECT_EQ(DataZTDateTime(a), p.najwczesniej) << p.tekst;
        EXPECT_EQ(DataZTDateTime(b), p.najpozniej) << p.tekst;
    }
    TDateTime x = 0;
    EXPECT_FALSE(__WTData().NajwczesniejszaData(x));
    EXPECT_FALSE(zZapisu(QStringLiteral("#100030000")).NajpozniejszaData(x)); // month without a year
}

// Whole years, months and days between two days, by calendar steps clipped to the month's length.
TEST_F(DataTest, DateDifference)
{
    struct P {
        QDate od, doDnia;
        int lata, miesiace, dni;
    } przypadki[] = {
        { QDate(2000, 1, 31), QDate(2000, 3, 1), 0, 1, 1 },
        { QDate(2000, 2, 29), QDate(2001, 2, 28), 1, 0, 0 },
        { QDate(1900, 3, 15), QDate(2000, 3, 14), 99, 11, 28 },
        { QDate(1950, 6, 1), QDate(1950, 6, 1), 0, 0, 0 },
        { QDate(1950, 6, 1), QDate(1940, 6, 1), 0, 0, 0 },
    };
    for (const auto& p : przypadki) {
        int l = -9, m = -9, d = -9;
        EXPECT_TRUE(RoznicaDat(TDateTimeZDaty(p.od), TDateTimeZDaty(p.doDnia), l, m, d));
        EXPECT_EQ(l, p.lata) << p.od.toString().toStdString();
        EXPECT_EQ(m, p.miesiace) << p.od.toString().toStdString();
        EXPECT_EQ(d, p.dni) << p.od.toString().toStdString();
    }
}

// The display follows the format setting; an empty format falls back to "dd-MMM-yyyy".
TEST_F(DataTest, FormatSetting)
{
    const __WTData d = zZapisu(QStringLiteral("#115031900"));
    UstawFormatDaty(QStringLiteral("yyyy.MM.dd"), false);
    EXPECT_EQ(d.NaTekst(), QStringLiteral("1900.03.15"));
    UstawFormatDaty(QString(), true);
    EXPECT_EQ(gFormatDaty, QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(d.NaTekst(), QStringLiteral("15-mar-1900") + R);
    gFormatDaty.clear(); // set directly by someone: still a readable date
    EXPECT_EQ(d.NaTekst(), QStringLiteral("15-mar-1900") + R);
    // Date letters in either case; a date has no minutes.
    const struct {
        const char* format;
        const char16_t* wynik;
    } formaty[] = {
        { "dd-MM-yyyy", u"15-03-1900" },
        { "d MMM yyyy", u"15 mar 1900" },
        { "MMM d, yyyy", u"mar 15, 1900" },
        { "MM/dd/yyyy", u"03/15/1900" },
        { "yyyy", u"1900" },
        { "dd-mm-yyyy", u"15-03-1900" },
        { "DD.MM.YYYY", u"15.03.1900" },
        { "d MMMM yyyy 'Dm'", u"15 marca 1900 Dm" },
    };
    for (const auto& f : formaty) {
        UstawFormatDaty(QString::fromLatin1(f.format), false);
        EXPECT_EQ(d.NaTekst(), QString::fromUtf16(f.wynik)) << f.format;
    }
}

// Qualifier words of free text map to their codes; unknown words give false and '1'.
TEST_F(DataTest, QualifierWords)
{
    char kod = 'x';
    EXPECT_TRUE(KwalifikatorZTekstu(QStringLiteral("before"), kod));
    EXPECT_EQ(kod, '2');
    EXPECT_TRUE(KwalifikatorZTekstu(QStringLiteral("~"), kod));
    EXPECT_EQ(kod, '7');
    EXPECT_FALSE(KwalifikatorZTekstu(QStringLiteral("ABT"), kod));
    EXPECT_EQ(kod, '1');
}

} // namespace
