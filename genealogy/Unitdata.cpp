/*
 * Implements the genealogical date: it reads the stored "#Q..." form or free text into one or two
 * points with a qualifier code, builds display text, computes sort keys, and converts between
 * calendar days and day numbers counted from 30 December 1899. ParsujZapis falls back to
 * ParsujTekst, which splits the text on " - " or on the first blank and hands each date part to
 * ParsujDateLiczbowa. NaTekst joins the qualifier word, each point through dopiszPunkt and the
 * joiner from TekstZakresu. Display depends on gFormatDaty and gSufiksRoku, which UstawFormatDaty
 * sets.
 */
#include "genealogy/Unitdata.h"

#include <QLocale>

QString gFormatDaty = QString::fromLatin1(DomyslnyFormatDaty);
bool gSufiksRoku = true;

const QString __WTData::TekstNieustalonej = QStringLiteral("N.N.");
const QString __WTData::ZapisNieustalonej = QStringLiteral("#NN#");
const QString __WTData::TekstOkolo = QStringLiteral("około");

namespace {

// Day zero of TDateTime, so 31 December 1899 is 1.0 and 1 January 1900 is 2.0.
const QDate kPoczatekDni(1899, 12, 30);

// Strict decimal integer (optional sign, digits only); no blanks.
bool liczbaCalkowita(QStringView tekst, int& wynik)
{
    if (tekst.isEmpty())
        return false;
    bool ok = false;
    const int v = tekst.toInt(&ok, 10);
    // On failure wynik is left untouched, so callers keep their initial zero.
    if (!ok)
        return false;
    wynik = v;
    return true;
}

// Date letters of a picture read without regard to case ("dd-mm-yyyy" and "DD-MM-YYYY" mean day-month-year:
// a date has no minutes), quoted text left alone.
QString normalizujFormat(const QString& format)
{
    QString wynik = format;
    bool cytat = false;
    // An apostrophe toggles quoting, so letters between quotes pass unchanged. Lower-case m
    // becomes M because m means minutes in a Qt picture. For example, "DD-mm-YYYY" becomes
    // "dd-MM-yyyy".
    for (QChar& c : wynik) {
        if (c == QLatin1Char('\''))
            cytat = !cytat;
        else if (cytat)
            continue;
        else if (c == QLatin1Char('D'))
            c = QLatin1Char('d');
        else if (c == QLatin1Char('m'))
            c = QLatin1Char('M');
        else if (c == QLatin1Char('Y'))
            c = QLatin1Char('y');
    }
    return wynik;
}

QString formatujDzien(TDateTime data)
{
    static const QLocale polski(QLocale::Polish, QLocale::Poland);
    // The normalized picture is cached across calls and rebuilt only when the effective picture
    // changes.
    static QString ostatni, znormalizowany;
    // A blank picture falls back to the default even when gFormatDaty was assigned directly.
    const QString format
        = TrimTekst(gFormatDaty).isEmpty() ? QString::fromLatin1(DomyslnyFormatDaty) : gFormatDaty;
    if (format != ostatni) {
        ostatni = format;
        znormalizowany = normalizujFormat(format);
    }
    return polski.toString(DataZTDateTime(data), znormalizowany);
}

// Reads one point of the stored form: day, month, year at the given offset; false when a field is no number
// or the three name no calendar day.
bool czytajPunktZapisu(const QString& zapis, int poz, PunktDaty& punkt)
{
    // Day is at poz..poz+1, month at poz+2..poz+3 and year at poz+4..poz+7.
    int d = 0, m = 0, r = 0;
    if (!liczbaCalkowita(QStringView(zapis).mid(poz, 2), d)
        || !liczbaCalkowita(QStringView(zapis).mid(poz + 2, 2), m)
        || !liczbaCalkowita(QStringView(zapis).mid(poz + 4, 4), r))
        return false;
    // Years above 3000 are clamped, so "9999" is read as 3000.
    if (r > 3000)
        r = 3000;
    // Zero fields mark a partial point. Only a point with all three fields set is checked against
    // the calendar and gets Data.
    if (d != 0 && m != 0 && r != 0) {
        const QDate dzien = ZakodujDate(r, m, d);
        if (!dzien.isValid())
            return false;
        punkt.Data = TDateTimeZDaty(dzien);
    }
    punkt.Dzien = d;
    punkt.Miesiac = m;
    punkt.Rok = r;
    return true;
}

// Appends a point without its leading blank: a full day by the format picture, else month and year.
void dopiszPunkt(QString& tekst, const PunktDaty& p, const QString& sufiks, const QString& odstep)
{
    // A partial point shows as two-digit month, a dash and the year, e.g. " 03-1900 r.". The
    // suffix follows only a year or a full day, so a month alone gets none.
    if (p.JestPelny()) {
        tekst += odstep + formatujDzien(p.Data) + sufiks;
        return;
    }
    bool miesiac = false;
    if (p.Miesiac != 0) {
        tekst += odstep + TekstMiesiaca(p);
        miesiac = true;
    }
    if (p.Rok != 0)
        tekst += (miesiac ? QStringLiteral("-") : odstep) + TekstRoku(p) + sufiks;
}

// The first day a date point stands for, or with ostatni its last day: a full date is itself; otherwise
// the first or last day of its month, of January or December when the month is not known. False for an
// empty point or one that makes no calendar date.
bool granicaPunktu(const PunktDaty& p, bool ostatni, TDateTime& wynik)
{
    if (p.JestPusty())
        return false;
    if (p.JestPelny()) {
        wynik = p.Data;
        return true;
    }
    // For 1900 with no month, the first day is 1 January, and the last is 1 December plus 30 days,
    // i.e. 31 December. For February 1900, the last day is 1 February plus 27 days, i.e. 28
    // February.
    QDate d = ZakodujDate(p.Rok, p.Miesiac == 0 ? (ostatni ? 12 : 1) : p.Miesiac, 1);
    if (!d.isValid())
        return false;
    if (ostatni)
        d = d.addDays(d.daysInMonth() - 1);
    wynik = TDateTimeZDaty(d);
    return true;
}

} // namespace

TDateTime TDateTimeZDaty(const QDate& dzien)
{
    // Days before 30 December 1899 give negative numbers.
    return double(kPoczatekDni.daysTo(dzien));
}

QDate DataZTDateTime(TDateTime wartosc)
{
    // The conversion to qint64 truncates toward zero, dropping any fraction.
    return kPoczatekDni.addDays(qint64(wartosc));
}

QDate ZakodujDate(int rok, int miesiac, int dzien)
{
    if (rok < 1 || rok > 9999)
        return QDate();
    return QDate(rok, miesiac, dzien); // invalid when no such day
}

QString TrimTekst(const QString& tekst)
{
    qsizetype a = 0, b = tekst.size();
    while (a < b && tekst.at(a).unicode() <= 0x20)
        ++a;
    while (b > a && tekst.at(b - 1).unicode() <= 0x20)
        --b;
    // The input is returned as it is when nothing was trimmed.
    return (a == 0 && b == tekst.size()) ? tekst : tekst.mid(a, b - a);
}

void UstawFormatDaty(const QString& format, bool dodajSufiksRoku)
{
    // A non-blank picture is stored as given, untrimmed.
    gFormatDaty = TrimTekst(format).isEmpty() ? QString::fromLatin1(DomyslnyFormatDaty) : format;
    gSufiksRoku = dodajSufiksRoku;
}

void __WTData::Wyczysc()
{
    Punkt1.Wyczysc();
    Punkt2.Wyczysc();
    Kwalifikator = KwalifikatorDaty::Dokladna;
}

void __WTData::ParsujZapis(const QString& zapis)
{
    Wyczysc();
    // This is set before the form check. "#NN#" is only four characters, so it then goes to
    // ParsujTekst as a four-character year that fails to parse, leaving Punkt1 empty.
    Nieustalona = zapis == ZapisNieustalonej;
    // Only 10- or 19-character texts starting with '#' are read as the stored form.
    if ((zapis.size() != 10 && zapis.size() != 19) || zapis.at(0) != QLatin1Char('#')) {
        ParsujTekst(zapis);
        return;
    }
    const QChar kod = zapis.at(1);
    // A qualifier outside Latin-1 cannot be a code; keep it as an unknown one (shown without a word).
    Kwalifikator = kod.unicode() < 0x80 ? char(kod.unicode()) : '?';
    // A bad first point clears the qualifier too. Nieustalona stays false here, because the text
    // is not "#NN#".
    if (!czytajPunktZapisu(zapis, 2, Punkt1)) {
        Wyczysc();
        return;
    }
    // The second point starts at offset 11, after one separator character that is not checked. A
    // bad second point is dropped and the first is kept.
    if (zapis.size() == 19 && !czytajPunktZapisu(zapis, 11, Punkt2))
        Punkt2.Wyczysc();
}

bool __WTData::ParsujTekst(const QString& tekst)
{
    Punkt1.Wyczysc();
    Punkt2.Wyczysc();
    Kwalifikator = KwalifikatorDaty::Dokladna;
    if (tekst.isEmpty())
        return true;
    // A range separator takes precedence over a qualifier word. Each part is cut to at most 100
    // characters.
    const qsizetype p = tekst.indexOf(QLatin1String(" - "));
    if (p >= 0) {
        Kwalifikator = KwalifikatorDaty::Od;
        ParsujDateLiczbowa(Punkt1, TrimTekst(tekst.left(p)));
        ParsujDateLiczbowa(Punkt2, TrimTekst(tekst.mid(p + 3, 100)));
        return true;
    }
    // An unknown leading word leaves the qualifier '1', but the rest is still read. For example,
    // "około 12-03-1900" gives code '7' and the point 12 March 1900.
    const qsizetype b = tekst.indexOf(QLatin1Char(' '));
    if (b >= 0) {
        char kod = KwalifikatorDaty::Dokladna;
        if (KwalifikatorZTekstu(TrimTekst(tekst.left(b)), kod))
            Kwalifikator = kod;
        ParsujDateLiczbowa(Punkt1, TrimTekst(tekst.mid(b + 1, 100)));
        return true;
    }
    ParsujDateLiczbowa(Punkt1, TrimTekst(tekst));
    return true;
}

QString __WTData::TekstKwalifikatora() const
{
    // Codes '6' and '7' share one word. Unlisted codes give an empty word.
    switch (Kwalifikator) {
    case '2':
        return QStringLiteral("przed");
    case '3':
        return QStringLiteral("po");
    case '4':
        return QStringLiteral("od");
    case '5':
        return QStringLiteral("do");
    case '6':
    case '7':
        return TekstOkolo;
    case '8':
    case '0':
        return QStringLiteral("od ") + TekstOkolo;
    case '9':
        return QStringLiteral("do ") + TekstOkolo;
    case 'A':
        return QStringLiteral("?");
    default:
        return QString();
    }
}

QString __WTData::NaTekst(bool yearOnly, bool withSuffix) const
{
    const QString sufiks = (withSuffix && gSufiksRoku) ? QStringLiteral("\u00A0r.") : QString();
    if (Nieustalona)
        return TekstNieustalonej;
    QString tekst = MaKwalifikator() ? TekstKwalifikatora() : QString();
    // When Punkt1 has no year, the qualifier word is dropped too and the result is empty.
    if (yearOnly) {
        if (Punkt1.Rok != 0)
            tekst += QLatin1Char(' ') + TekstRoku(Punkt1) + sufiks;
        else
            tekst.clear();
        return TrimTekst(tekst);
    }
    // The leading blank that odstep adds is removed by the final trim when no qualifier precedes
    // it.
    dopiszPunkt(tekst, Punkt1, sufiks, QStringLiteral(" "));
    if (!Punkt2.JestPusty()) {
        QString zakres = TekstZakresu(*this);
        // Two points with no joiner of their own would run together; keep them apart.
        if (zakres.isEmpty())
            zakres = QStringLiteral(" - ");
        tekst += zakres;
        // No leading blank is added here, because every joiner already ends with a space.
        dopiszPunkt(tekst, Punkt2, sufiks, QString());
    }
    return TrimTekst(tekst);
}

double __WTData::KluczSortowania(const PunktDaty& punkt, char kwalifikator)
{
    // The key is Rok*440 + Miesiac*32 + Dzien, so 12-03-1900 gives 836000+96+12 = 836108. A
    // month-only point uses day 0.
    if (!punkt.JestSamRok())
        return double(punkt.Rok) * 440.0 + double(punkt.Miesiac) * 32.0 + double(punkt.Dzien);
    // A year alone is placed by its qualifier. Exact (-1) and before (-2) sort ahead of that
    // year's dated keys, which are at least 32. After (417) and all other codes (416) sort above
    // the largest dated key, 12*32+31 = 415, and below the next year at 440.
    double poprawka = 416.0;
    if (kwalifikator == KwalifikatorDaty::Dokladna)
        poprawka = -1.0;
    else if (kwalifikator == KwalifikatorDaty::Przed)
        poprawka = -2.0;
    else if (kwalifikator == KwalifikatorDaty::Po)
        poprawka = 417.0;
    return double(punkt.Rok) * 440.0 + poprawka;
}

double __WTData::WartoscSortowania() const
{
    // Both special values sort below any dated key.
    if (Nieustalona)
        return -1.0;
    if (Punkt1.JestPusty())
        return -2.0;
    return KluczSortowania(Punkt1, Kwalifikator);
}

bool __WTData::NajwczesniejszaData(TDateTime& wynik) const
{
    // Both bounds use only Punkt1, so a range end is not considered.
    return granicaPunktu(Punkt1, false, wynik);
}

bool __WTData::NajpozniejszaData(TDateTime& wynik) const
{
    return granicaPunktu(Punkt1, true, wynik);
}

bool KwalifikatorZTekstu(const QString& slowo, char& kod)
{
    struct Slowo {
        const char16_t* tekst;
        char kod;
    };
    // Matching is exact and case-sensitive, and the first match wins. No word yields code '6' or
    // '0'.
    static const Slowo slowa[] = {
        { u"przed", '2' },
        { u"before", '2' },
        { u"<", '2' },
        { u"\u02C2", '2' },
        { u"po", '3' },
        { u"after", '3' },
        { u">", '3' },
        { u"\u02C3", '3' },
        { u"od", '4' },
        { u"from", '4' },
        { u"do", '5' },
        { u"to", '5' },
        { u"około", '7' },
        { u"about", '7' },
        { u"~", '7' },
        { u"odokoło", '8' },
        { u"dookoło", '9' },
        { u"?", 'A' },
    };
    // The code is reset first, so a caller sees '1' when no word matches.
    kod = KwalifikatorDaty::Dokladna;
    for (const Slowo& s : slowa) {
        if (slowo == QStringView(s.tekst)) {
            kod = s.kod;
            return true;
        }
    }
    return false;
}

void ParsujDateLiczbowa(PunktDaty& punkt, const QString& tekst)
{
    const QStringView t(tekst);
    int d = 0, m = 0, r = 0;
    // The form is chosen by length. Separator characters are not checked, so "12.03.1900" and
    // "12/03/1900" both parse. Only the 10-character form sets Data.
    switch (t.size()) {
    case 10: {
        if (!liczbaCalkowita(t.mid(0, 2), d) || !liczbaCalkowita(t.mid(3, 2), m)
            || !liczbaCalkowita(t.mid(6, 4), r))
            return;
        const QDate dzien = ZakodujDate(r, m, d);
        if (!dzien.isValid())
            return;
        punkt.Dzien = d;
        punkt.Miesiac = m;
        punkt.Rok = r;
        punkt.Data = TDateTimeZDaty(dzien);
        return;
    }
    case 7:
        // The month and year are validated through day 1 of that month.
        if (!liczbaCalkowita(t.mid(0, 2), m) || !liczbaCalkowita(t.mid(3, 4), r)
            || !ZakodujDate(r, m, 1).isValid())
            return;
        punkt.Dzien = 0;
        punkt.Miesiac = m;
        punkt.Rok = r;
        return;
    case 4:
        // Year "0000" fails here, because ZakodujDate rejects year 0.
        if (!liczbaCalkowita(t, r) || !ZakodujDate(r, 1, 1).isValid())
            return;
        punkt.Dzien = 0;
        punkt.Miesiac = 0;
        punkt.Rok = r;
        return;
    default:
        return;
    }
}

QString TekstZakresu(const __WTData& data)
{
    // Only codes '4', '0' and '8' have joiners of their own. NaTekst uses " - " for the others.
    switch (data.Kwalifikator) {
    case '4':
    case '0':
        return QStringLiteral(" do ");
    case '8':
        return QStringLiteral(" do ") + __WTData::TekstOkolo + QLatin1Char(' ');
    default:
        return QString();
    }
}

QString TekstRoku(const PunktDaty& punkt)
{
    return QString::number(punkt.Rok);
}

QString TekstMiesiaca(const PunktDaty& punkt)
{
    // The month is zero-padded, e.g. 3 becomes "03".
    return QStringLiteral("%1").arg(punkt.Miesiac, 2, 10, QLatin1Char('0'));
}

bool RoznicaDat(TDateTime od, TDateTime doDnia, int& lata, int& miesiace, int& dni)
{
    const QDate a = DataZTDateTime(od);
    const QDate b = DataZTDateTime(doDnia);
    lata = 0;
    // Whole calendar steps are counted, with caps of 1001 years, 21 months and 51 days. For
    // example, 15-01-1900 to 20-03-1901 gives 1 year (to 15-01-1901), then 2 months (to
    // 15-03-1901), then 5 days. A later start gives all zeros.
    while (lata < 1001 && a.addYears(lata + 1) <= b)
        ++lata;
    const QDate poLatach = a.addYears(lata);
    miesiace = 0;
    while (miesiace < 21 && poLatach.addMonths(miesiace + 1) <= b)
        ++miesiace;
    const QDate poMiesiacach = poLatach.addMonths(miesiace);
    dni = 0;
    while (dni < 51 && poMiesiacach.addDays(dni + 1) <= b)
        ++dni;
    return true;
}
