// GEDCOM date phrases into the Polish date text, and that text into the genealogical date.
#include "genealogy/GedcomDate.h"
#include "genealogy/Unitdata.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One GEDCOM phrase and the exact Polish text KonwertujDate must give for it. An empty wynik means
// the phrase gives no date at all.
struct PrzypadekDaty {
    const char* gedcom;
    const char* wynik;
};

// gtest finds this overload by argument-dependent lookup in the same namespace. It uses it to show
// a failing parameter as its phrase and expected text rather than as raw bytes.
void PrintTo(const PrzypadekDaty& p, std::ostream* os)
{
    *os << '"' << p.gedcom << "\" -> \"" << p.wynik << '"';
}

// Both columns are read with fromUtf8, since the expected texts hold Polish letters. A dual year
// such as "1699/00" turns into its later year, 1700. A three-digit year is padded, so "900" gives
// "0900". Hebrew and French calendar dates give an empty text.
const PrzypadekDaty kPrzypadki[] = {
    { "12 MAR 1900", "12-03-1900" },
    { "1 MAR 1900", "01-03-1900" },
    { "MAR 1900", "03-1900" },
    { "1900", "1900" },
    { "190A", "" },
    { "", "" },
    { "ABT 1900", "około 1900" },
    { "CAL 1900", "około 1900" },
    { "EST 1900", "około 1900" },
    { "BEF 12 MAR 1900", "przed 12-03-1900" },
    { "AFT 1900", "po 1900" },
    { "FROM 1900", "od 1900" },
    { "TO 1900", "do 1900" },
    { "FROM 1900 TO 1910", "1900 - 1910" },
    { "BET 1900 AND 1910", "1900 - 1910" },
    { "BET 3 JAN 1900 AND FEB 1910", "03-01-1900 - 02-1910" },
    { "abt 1900", "około 1900" },
    { "12 mar 1900", "12-03-1900" },
    // Malformed phrases give a sane date or none, never a garbled text.
    { "BET 1900", "od 1900" },
    { "BET AND 1910", "do 1910" },
    { "FROM 1900 TO", "od 1900" },
    { "ABT", "" },
    { "12  MAR   1900", "12-03-1900" },
    { "  ABT  1 MAR  1900 ", "około 01-03-1900" },
    { "@#DGREGORIAN@ 12 MAR 1900", "12-03-1900" },
    { "@#DJULIAN@ 1 JAN 1700", "01-01-1700" },
    { "BET @#DJULIAN@ 1700 AND @#DGREGORIAN@ 1710", "1700 - 1710" },
    { "@#DHEBREW@ 1 TSH 5660", "" },
    { "@#DFRENCH R@ 1 VEND 12", "" },
    { "1699/00", "1700" },
    { "11 FEB 1731/32", "11-02-1732" },
    { "ABT 1699/1700", "około 1700" },
    { "INT 1900 (około roku 1900)", "1900" },
    { "(nieznana)", "" },
    { "31 FEB 1900", "" },
    { "32 MAR 1900", "" },
    { "12 XYZ 1900", "" },
    { "1900 B.C.", "" },
    { "12.03.1900", "12-03-1900" },
    { "1900-03-12", "12-03-1900" },
    { "3.1900", "03-1900" },
    { "900", "0900" },
};

// Each entry of kPrzypadki runs as its own test instance of this fixture, through the INSTANTIATE
// line below.
class KonwersjaDaty : public testing::TestWithParam<PrzypadekDaty> { };

} // namespace

// Every phrase of the table gives exactly its Polish date text.
TEST_P(KonwersjaDaty, DajeTekstDaty)
{
    const PrzypadekDaty p = GetParam();
    EXPECT_EQ(KonwertujDate(QString::fromUtf8(p.gedcom)), QString::fromUtf8(p.wynik)) << p.gedcom;
}

INSTANTIATE_TEST_SUITE_P(Gedcom, KonwersjaDaty, testing::ValuesIn(kPrzypadki));

// The converted texts are read by the genealogical date as the phrases mean them.
TEST(GedcomDate, TekstCzytanyPrzezDate)
{
    // The same object is parsed four times. Each check therefore relies on ParsujTekst replacing
    // what the previous text left.
    __WTData d;
    d.ParsujTekst(KonwertujDate(QStringLiteral("ABT 12 MAR 1900")));
    // '7' is the qualifier the free-text parse gives for "około"; '4' on the range below and '2'
    // for "przed" follow the same table.
    EXPECT_EQ(d.Kwalifikator, '7');
    EXPECT_EQ(d.Punkt1.Dzien, 12);
    EXPECT_EQ(d.Punkt1.Miesiac, 3);
    EXPECT_EQ(d.Punkt1.Rok, 1900);

    d.ParsujTekst(KonwertujDate(QStringLiteral("BET 1900 AND MAR 1910")));
    EXPECT_EQ(d.Kwalifikator, '4');
    EXPECT_EQ(d.Punkt1.Rok, 1900);
    EXPECT_EQ(d.Punkt2.Miesiac, 3);
    EXPECT_EQ(d.Punkt2.Rok, 1910);

    // The dual year resolves to 1700 before the text reaches the date parse.
    d.ParsujTekst(KonwertujDate(QStringLiteral("BEF 1699/00")));
    EXPECT_EQ(d.Kwalifikator, '2');
    EXPECT_EQ(d.Punkt1.Rok, 1700);

    d.ParsujTekst(KonwertujDate(QStringLiteral("@#DHEBREW@ 1 TSH 5660")));
    EXPECT_TRUE(d.JestPusta());
}

// CzyLiczba accepts decimal integers only.
TEST(GedcomDate, CzyLiczba)
{
    // A leading minus is accepted, but a lone "-" and an empty string are not.
    EXPECT_TRUE(CzyLiczba(QStringLiteral("1900")));
    EXPECT_TRUE(CzyLiczba(QStringLiteral("-12")));
    EXPECT_FALSE(CzyLiczba(QStringLiteral("190A")));
    EXPECT_FALSE(CzyLiczba(QString()));
    EXPECT_FALSE(CzyLiczba(QStringLiteral("-")));
}
