/*
 * Builds the display texts of a WT_Osoba: its name in one of the TrybNazwyOsoby arrangements, its
 * maiden-name text, and birth and death parts appended to a caller's start string. The maiden name
 * is added only when rodoweInne finds it differs from the surname. Name, birth and death results
 * go through PrzytnijTekst before they are returned.
 */
#include "genealogy/Osobatekst.h"

#include "model/DlugoscTekstu.h"

namespace {

// Line break used by the three-line arrangement, and before the maiden-name suffix when nowaLinia
// is set.
const QString kNowaLinia = QStringLiteral("\r\n");

// The maiden name is given and differs from the surname (ignoring case and surrounding blanks).
bool rodoweInne(const WT_Osoba& o)
{
    // For example, Rodowe ' kowalska' against Nazwisko 'Kowalska' compares equal, so no maiden
    // name is shown.
    return !o.Rodowe.isEmpty() && TrimTekst(o.Rodowe).toUpper() != TrimTekst(o.Nazwisko).toUpper();
}

// The birth surname: the maiden name when given, else the surname.
const QString& nazwiskoUrodzenia(const WT_Osoba& o)
{
    return o.Rodowe.isEmpty() ? o.Nazwisko : o.Rodowe;
}

QString zOdstepem(const QString& a, const QString& b)
{
    // Joins with one blank and trims the result, so the joining blank drops when either side is
    // empty: ('', 'Nowak') gives 'Nowak'.
    return TrimTekst(a + QLatin1Char(' ') + b);
}

} // namespace

QString FormatujNazwiskoRodowe(const WT_Osoba& osoba)
{
    return gPrefiksRodowe + osoba.Rodowe;
}

namespace {

QString nazwaOsoby(const WT_Osoba& osoba, int tryb, bool nowaLinia, const QString& wynik)
{
    // sep only separates the maiden-name suffix; TrzyWiersze always uses CR LF, whatever nowaLinia
    // says.
    const QString sep = nowaLinia ? kNowaLinia : QStringLiteral(" ");
    const bool inne = rodoweInne(osoba);
    switch (tryb) {
    case TrybNazwyOsoby::TrzyWiersze: {
        QString t = PrzytnijTekst(osoba.Imiona) + kNowaLinia + PrzytnijTekst(osoba.Nazwisko);
        if (inne)
            t += kNowaLinia + PrzytnijTekst(FormatujNazwiskoRodowe(osoba));
        return t;
    }
    case TrybNazwyOsoby::ImieNazwisko:
        return zOdstepem(osoba.Imiona, osoba.Nazwisko);
    case TrybNazwyOsoby::NazwiskoImie:
        return zOdstepem(osoba.Nazwisko, osoba.Imiona);
    case TrybNazwyOsoby::NazwiskoImieRodowe: {
        QString t = zOdstepem(osoba.Nazwisko, osoba.Imiona);
        if (inne)
            t += sep + FormatujNazwiskoRodowe(osoba);
        return t;
    }
    case TrybNazwyOsoby::ImieNazwiskoRodowe: {
        QString t = zOdstepem(osoba.Imiona, osoba.Nazwisko);
        if (inne)
            t += sep + FormatujNazwiskoRodowe(osoba);
        return t;
    }
    case TrybNazwyOsoby::NazwiskoLubRodowe:
        // The maiden name replaces the surname only when it differs from it.
        return inne ? osoba.Rodowe : osoba.Nazwisko;
    case TrybNazwyOsoby::NumerImieNazwiskoUrodzenia:
        return TrimTekst(QString::number(osoba.Numer) + QStringLiteral(". ") + osoba.Imiona + QLatin1Char(' ')
            + nazwiskoUrodzenia(osoba));
    case TrybNazwyOsoby::ImieNazwiskoUrodzenia:
    // Both modes produce the same text.
    case TrybNazwyOsoby::ImieNazwiskoUrodzenia500:
        return zOdstepem(osoba.Imiona, nazwiskoUrodzenia(osoba));
    case TrybNazwyOsoby::ImieNazwiskoUrodzeniaLubPytajnik: {
        const QString t = zOdstepem(osoba.Imiona, nazwiskoUrodzenia(osoba));
        // '?' is returned when the given names and the birth surname are both blank.
        return t.isEmpty() ? QStringLiteral("?") : t;
    }
    case TrybNazwyOsoby::ImieNazwiskoRodoweLubPytajnik: {
        QString t = zOdstepem(TrimTekst(osoba.Imiona), osoba.Nazwisko);
        if (inne)
            t += sep + FormatujNazwiskoRodowe(osoba);
        return t.isEmpty() ? QStringLiteral("?") : t;
    }
    case TrybNazwyOsoby::Nic:
        return QString();
    // An unknown mode returns the caller's wynik, which FormatujNazweOsoby then cuts like any
    // other result.
    default:
        return wynik;
    }
}

} // namespace

// Every caption line is cut at a length a poster can use; the three-line arrangement cuts each line.
QString FormatujNazweOsoby(const WT_Osoba& osoba, int tryb, bool nowaLinia, const QString& wynik)
{
    const QString t = nazwaOsoby(osoba, tryb, nowaLinia, wynik);
    return tryb == TrybNazwyOsoby::TrzyWiersze ? t : PrzytnijTekst(t);
}

QString FormatujUrodzenie(const WT_Osoba& osoba, const QString& start, const QString& separator,
    const QString& prefiks, bool zMiejscem, bool nawetPuste)
{
    QString d = osoba.DataUrodzenia.NaTekst(false, true);
    // The place is added only to a known date. With start 'Jan', separator ', ', prefix 'ur. ' and
    // date '1900' the result is 'Jan, ur. 1900'.
    if (zMiejscem && !d.isEmpty())
        d = zOdstepem(d, osoba.MiejsceUrodzenia);
    // With nawetPuste an empty date still appends the separator and the prefix.
    if (d.isEmpty() && !nawetPuste)
        return start;
    QString wynik = start;
    if (!wynik.isEmpty())
        wynik += separator;
    return wynik + PrzytnijTekst(prefiks + d);
}

QString FormatujZgon(const WT_Osoba& osoba, const QString& start, const QString& separator,
    const QString& prefiks, bool zMiejscem, bool znakZapytania)
{
    // A living person leaves start unchanged. A deceased one always gets a part: '?' stands for an
    // unknown date when asked for, otherwise the prefix stands alone.
    if (osoba.Zmarla == 0)
        return start;
    QString d = osoba.DataZgonu.NaTekst(false, true);
    if (zMiejscem && !d.isEmpty())
        d = zOdstepem(d, osoba.MiejsceZgonu);
    if (d.isEmpty() && znakZapytania)
        d = QStringLiteral("?");
    QString wynik = start;
    if (!wynik.isEmpty())
        wynik += separator;
    return wynik + PrzytnijTekst(prefiks + d);
}
