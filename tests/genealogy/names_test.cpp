// Person texts: name arrangements, maiden name, birth and death lines.
#include "genealogy/Osobatekst.h"

#include <gtest/gtest.h>

namespace {

// Non-breaking space before "r.", which the expected birth and death lines put right after the
// date, e.g. "12-mar-1900" + R.
const QString R = QStringLiteral("\u00A0r.");

// Married woman whose maiden name differs from her surname, with number 7; mode 100 prints that
// number and the maiden name instead of the surname: "7. Zofia Ewa Śliwińska".
WT_Osoba zamezna()
{
    WT_Osoba o;
    o.Imiona = QStringLiteral("Zofia Ewa");
    o.Nazwisko = QStringLiteral("Wąsowicz");
    o.Rodowe = QStringLiteral("Śliwińska");
    o.Numer = 7;
    return o;
}

// The maiden name differs from the surname only in case and surrounding spaces; modes -200, 3, 4
// and 5 treat it as the surname and add no "z d." part, while mode 500 keeps it raw, giving "Jan
// kowalski" with two spaces.
WT_Osoba rodoweJakNazwisko()
{
    WT_Osoba o;
    o.Imiona = QStringLiteral("Jan");
    o.Nazwisko = QStringLiteral("Kowalski");
    o.Rodowe = QStringLiteral(" kowalski ");
    return o;
}

// One expected text: opis labels a failure, tryb is the name mode, nowaLinia asks for a line break
// before the maiden name, wynik is the text expected.
struct Przypadek {
    const char* opis;
    WT_Osoba osoba;
    int tryb;
    bool nowaLinia;
    QString wynik;
};

// Every name mode for a married woman, a person whose maiden name equals the surname, and nobody.
TEST(NamesTest, NameModes)
{
    // A default record shows its number as "-1." in mode 100, and "?" or an empty text in the
    // other modes checked.
    const WT_Osoba z = zamezna(), k = rodoweJakNazwisko(), pusta;
    const Przypadek przypadki[] = {
        { "-200", z, -200, false, QStringLiteral("Zofia Ewa\r\nWąsowicz\r\nz d. Śliwińska") },
        { "-200 same", k, -200, false, QStringLiteral("Jan\r\nKowalski") },
        { "1", z, 1, false, QStringLiteral("Zofia Ewa Wąsowicz") },
        { "2", z, 2, false, QStringLiteral("Wąsowicz Zofia Ewa") },
        { "3", z, 3, false, QStringLiteral("Wąsowicz Zofia Ewa z d. Śliwińska") },
        { "3 same", k, 3, false, QStringLiteral("Kowalski Jan") },
        { "4 newline", z, 4, true, QStringLiteral("Zofia Ewa Wąsowicz\r\nz d. Śliwińska") },
        { "4 same", k, 4, true, QStringLiteral("Jan Kowalski") },
        { "5", z, 5, false, QStringLiteral("Śliwińska") },
        { "5 same", k, 5, false, QStringLiteral("Kowalski") },
        { "100", z, 100, false, QStringLiteral("7. Zofia Ewa Śliwińska") },
        { "100 no number", pusta, 100, false, QStringLiteral("-1.") },
        { "101", z, 101, false, QStringLiteral("Zofia Ewa Śliwińska") },
        { "500", k, 500, false, QStringLiteral("Jan  kowalski") },
        { "110 nobody", pusta, 110, false, QStringLiteral("?") },
        { "120 nobody", pusta, 120, false, QStringLiteral("?") },
        { "120", z, 120, false, QStringLiteral("Zofia Ewa Wąsowicz z d. Śliwińska") },
        { "200", z, 200, false, QString() },
        { "1 nobody", pusta, 1, false, QString() },
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(FormatujNazweOsoby(p.osoba, p.tryb, p.nowaLinia), p.wynik) << p.opis;
    // A mode with no case of its own returns the fourth argument unchanged.
    EXPECT_EQ(FormatujNazweOsoby(z, 42, false, QStringLiteral("bez zmian")), QStringLiteral("bez zmian"));
    EXPECT_EQ(FormatujNazwiskoRodowe(z), QStringLiteral("z d. Śliwińska"));
}

// Birth and death lines: separators, prefixes, places, empty dates and the deceased flag.
TEST(NamesTest, BirthAndDeathLines)
{
    // The date format is shared state, so every expected date below, such as "12-mar-1900",
    // depends on this call.
    UstawFormatDaty(QStringLiteral("dd-MMM-yyyy"), true);
    WT_Osoba o = zamezna();
    o.MiejsceUrodzenia = QStringLiteral("Łódź");
    o.MiejsceZgonu = QStringLiteral("Kraków");
    const QString start = QStringLiteral("Zofia");
    const QString sep = QStringLiteral("\r\n");

    // Empty birth date, place known, not forced: unchanged.
    EXPECT_EQ(FormatujUrodzenie(o, start, sep, QStringLiteral("ur. "), true, false), start);
    // Forcing writes the separator and prefix even without a date, but no place without a date.
    EXPECT_EQ(FormatujUrodzenie(o, start, sep, QStringLiteral("ur. "), true, true), start + sep + "ur. ");
    o.DataUrodzenia.ParsujZapis(QStringLiteral("#112031900"));
    EXPECT_EQ(FormatujUrodzenie(o, start, sep, QStringLiteral("ur. "), true, false),
        QString(start + sep + "ur. 12-mar-1900" + R + " Łódź"));
    // An empty start gets no separator, and a false place flag drops "Łódź".
    EXPECT_EQ(FormatujUrodzenie(o, QString(), sep, QStringLiteral("* "), false, false),
        QString(QStringLiteral("* 12-mar-1900") + R));

    // Not deceased: unchanged even with a stored death date.
    o.DataZgonu.ParsujZapis(QStringLiteral("#100001960"));
    EXPECT_EQ(FormatujZgon(o, start, sep, QStringLiteral("zm. "), true, true), start);
    // Only the deceased flag lets the stored death date through, shown here as the year alone.
    o.Zmarla = 1;
    EXPECT_EQ(FormatujZgon(o, start, sep, QStringLiteral("zm. "), true, true),
        QString(start + sep + "zm. 1960" + R + " Kraków"));
    o.DataZgonu = __WTData();
    EXPECT_EQ(
        FormatujZgon(o, start, sep, QStringLiteral("zm. "), true, true), QString(start + sep + "zm. ?"));
    // Without forcing, a deceased person with no date gets the bare prefix instead of "?".
    EXPECT_EQ(FormatujZgon(o, QString(), sep, QStringLiteral("+"), true, false), QStringLiteral("+"));
}

// Sex tests on the person record.
TEST(NamesTest, SexCodes)
{
    WT_Osoba o;
    // A default record counts as a woman; the code 2 counts as neither sex.
    EXPECT_TRUE(o.JestKobieta());
    o.Plec = 1;
    EXPECT_TRUE(o.JestMezczyzna());
    o.Plec = 2;
    EXPECT_FALSE(o.JestKobieta());
    EXPECT_FALSE(o.JestMezczyzna());
}

} // namespace
