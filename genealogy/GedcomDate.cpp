/*
 * Turns GEDCOM date phrases into the Polish "dd-mm-yyyy" style text read by the genealogical date.
 * KonwertujDate upper-cases the phrase, drops Gregorian and Julian escapes, cuts off any
 * parenthesised phrase, splits the rest into words and skips a leading INT. It then picks a path
 * by the first word: a prefix such as "około" before one date point, a range built around TO or
 * AND, or a plain date point. The date point helper handles year, month plus year and day plus
 * month plus year, and falls back to the numeric formats of other programs. The output is built
 * digit by digit into one reserved string.
 */
#include "genealogy/GedcomDate.h"

#include <QDate>
#include <QStringList>
#include <QVarLengthArray>

namespace {

// Index plus one is the month number; words are compared exactly, so callers pass upper-case text.
const char* const kMiesiace[12]
    = { "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC" };

// Empty text gives false, so an empty part never counts as a number.
bool sameCyfry(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Zero for any word that is no month; callers test the result as a boolean.
int miesiac(QStringView slowo)
{
    for (int i = 0; i < 12; ++i)
        if (slowo == QLatin1String(kMiesiace[i]))
            return i + 1;
    return 0;
}

// Numbers with leading zeros, written without temporary strings.
void cyfry(QString& wynik, int n, int ile)
{
    // Digits are gathered least significant first, then padded and written back reversed: cyfry(w,
    // 7, 2) appends "07". A number longer than ile is never cut.
    char16_t bufor[12];
    int k = 0;
    do {
        bufor[k++] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0 && k < 11);
    for (int i = k; i < ile; ++i)
        wynik.append(QChar(u'0'));
    while (k > 0)
        wynik.append(QChar(bufor[--k]));
}

QString dzienMiesiacRok(int d, int m, int r)
{
    QString wynik;
    wynik.reserve(10);
    // A zero day or month is left out: (0, 3, 1900) gives "03-1900", (12, 3, 1900) gives
    // "12-03-1900".
    if (d > 0) {
        cyfry(wynik, d, 2);
        wynik.append(QChar(u'-'));
    }
    if (m > 0) {
        cyfry(wynik, m, 2);
        wynik.append(QChar(u'-'));
    }
    cyfry(wynik, r, 4);
    return wynik;
}

// A year, "1699/00" dual years giving the later (new style) year; 0 when the text is no year.
int rok(QStringView slowo)
{
    const qsizetype ukosnik = slowo.indexOf(u'/');
    // Without a slash, at most four digits are taken, so "12345" gives 0.
    if (ukosnik < 0)
        return slowo.size() <= 4 && sameCyfry(slowo) ? slowo.toInt() : 0;
    const QStringView stary = slowo.left(ukosnik);
    const QStringView nowy = slowo.mid(ukosnik + 1);
    if (stary.size() < 3 || stary.size() > 4 || !sameCyfry(stary) || nowy.isEmpty() || nowy.size() > 4
        || !sameCyfry(nowy))
        return 0;
    const int r = stary.toInt();
    // A written-out new year must not come before the old one.
    if (nowy.size() >= 3)
        return nowy.toInt() >= r ? nowy.toInt() : 0;
    // A short new year replaces the last one or two digits of the old one, moving forward when it
    // would go back: 1699/00 gives 1600, then 1700; 1699/1 gives 1691, then 1701.
    const int podstawa = nowy.size() == 1 ? 10 : 100;
    int wynik = r / podstawa * podstawa + nowy.toInt();
    if (wynik < r)
        wynik += podstawa;
    return wynik;
}

// Numeric dates written by other programs: "12.03.1900", "12-3-1900", "1900-03-12", "03.1900".
QString liczbowa(QStringView slowo)
{
    QList<QStringView> czesci;
    qsizetype poczatek = 0;
    // The end of the text acts as a last separator, so the final part is kept; two separators in a
    // row give an empty part, which the digit check rejects.
    for (qsizetype i = 0; i <= slowo.size(); ++i) {
        if (i == slowo.size() || slowo[i] == u'.' || slowo[i] == u'-' || slowo[i] == u'/') {
            czesci.append(slowo.mid(poczatek, i - poczatek));
            poczatek = i + 1;
        }
    }
    for (QStringView c : czesci)
        if (!sameCyfry(c))
            return {};
    if (czesci.size() == 3) {
        int d = czesci[0].toInt(), m = czesci[1].toInt(), r = czesci[2].toInt();
        // Year first only when the first part has four digits and the last at most two:
        // "1900-03-12" swaps to day 12, year 1900. Otherwise the year must come last with three or
        // more digits and the day has at most two.
        if (czesci[0].size() == 4 && czesci[2].size() <= 2)
            std::swap(d, r);
        else if (czesci[2].size() < 3 || czesci[0].size() > 2)
            return {};
        // Impossible days such as "31.02.1900" give the empty text.
        return QDate::isValid(r, m, d) ? dzienMiesiacRok(d, m, r) : QString();
    }
    if (czesci.size() == 2 && czesci[0].size() <= 2 && czesci[1].size() >= 3) {
        const int m = czesci[0].toInt(), r = czesci[1].toInt();
        return m >= 1 && m <= 12 && r > 0 && r <= 9999 ? dzienMiesiacRok(0, m, r) : QString();
    }
    return {};
}

// One date point: "[day] [month] year"; empty when it is no date.
QString punkt(const QStringView* slowa, qsizetype ile)
{
    // "12.03.1900" or "12/03/1900" is no year for rok and goes on to the numeric formats.
    if (ile == 1) {
        const int r = rok(slowa[0]);
        if (r > 0)
            return dzienMiesiacRok(0, 0, r);
        return liczbowa(slowa[0]);
    }
    if (ile == 2) {
        const int m = miesiac(slowa[0]);
        const int r = rok(slowa[1]);
        return m && r > 0 ? dzienMiesiacRok(0, m, r) : QString();
    }
    if (ile == 3) {
        if (slowa[0].size() > 2 || !sameCyfry(slowa[0]))
            return {};
        const int d = slowa[0].toInt();
        const int m = miesiac(slowa[1]);
        const int r = rok(slowa[2]);
        return m && r > 0 && QDate::isValid(r, m, d) ? dzienMiesiacRok(d, m, r) : QString();
    }
    return {};
}

// Drops calendar escapes; false when a calendar other than the Gregorian or Julian one is named.
bool bezKalendarza(QString& tekst)
{
    // Each search starts again from the beginning because the replacement changes the text; the
    // escape becomes one blank, so the words on either side stay apart. An escape without its
    // closing '@' fails.
    for (qsizetype p = tekst.indexOf(QLatin1String("@#D")); p >= 0; p = tekst.indexOf(QLatin1String("@#D"))) {
        const qsizetype koniec = tekst.indexOf(u'@', p + 3);
        if (koniec < 0)
            return false;
        const QStringView nazwa = QStringView(tekst).mid(p + 3, koniec - p - 3).trimmed();
        if (nazwa != QLatin1String("GREGORIAN") && nazwa != QLatin1String("JULIAN"))
            return false;
        tekst.replace(p, koniec - p + 1, u' ');
    }
    return true;
}

} // namespace

bool CzyLiczba(const QString& tekst)
{
    QStringView s(tekst);
    // A lone "-" gives false, since nothing is left after it.
    if (s.startsWith(u'-'))
        s = s.mid(1);
    return sameCyfry(s);
}

QString KonwertujDate(const QString& dataGedcom)
{
    if (dataGedcom.isEmpty())
        return {};
    // The copy is upper-cased only when a lower-case ASCII letter is present; otherwise it shares
    // the input's text.
    QString tekst = dataGedcom;
    for (QChar c : dataGedcom) {
        if (c >= u'a' && c <= u'z') {
            tekst = dataGedcom.toUpper();
            break;
        }
    }
    if (!bezKalendarza(tekst))
        return {};
    // An interpreted date keeps its date; the phrase in parentheses is not a date.
    QStringView widok(tekst);
    // "INT 1900 (about then)" keeps "1900"; a phrase that is only "(text)" leaves no words and
    // gives the empty text.
    const qsizetype nawias = widok.indexOf(u'(');
    if (nawias >= 0)
        widok = widok.left(nawias);

    // Words, any run of blanks separating them.
    QVarLengthArray<QStringView, 8> slowa;
    for (qsizetype i = 0; i < widok.size();) {
        // Any code unit up to U+0020 counts as a blank.
        while (i < widok.size() && widok[i].unicode() <= 0x20)
            ++i;
        qsizetype j = i;
        while (j < widok.size() && widok[j].unicode() > 0x20)
            ++j;
        if (j > i)
            slowa.append(widok.mid(i, j - i));
        i = j;
    }
    qsizetype pierwsze = 0;
    if (!slowa.isEmpty() && slowa[0] == u"INT")
        pierwsze = 1;
    const qsizetype ile = slowa.size() - pierwsze;
    if (ile <= 0)
        return {};
    const QStringView* s = slowa.data() + pierwsze;
    const QStringView slowo = s[0];
    const QStringView* reszta = s + 1;
    const qsizetype ileReszty = ile - 1;

    // Without the joining word, the whole rest is a start: "BET 1900" gives "od 1900". "FROM TO
    // 1910" has an empty start and gives "do 1910".
    auto zakres = [&](QLatin1String laczace) -> QString {
        qsizetype k = -1;
        for (qsizetype i = 0; i < ileReszty && k < 0; ++i)
            if (reszta[i] == laczace)
                k = i;
        if (k < 0) {
            const QString p = punkt(reszta, ileReszty);
            return p.isEmpty() ? QString() : QStringLiteral("od ") + p;
        }
        const QString od = punkt(reszta, k);
        const QString doP = punkt(reszta + k + 1, ileReszty - k - 1);
        if (od.isEmpty() && doP.isEmpty())
            return {};
        if (doP.isEmpty())
            return QStringLiteral("od ") + od;
        if (od.isEmpty())
            return QStringLiteral("do ") + doP;
        return od + QStringLiteral(" - ") + doP;
    };
    // The prefix goes before the single date point of the rest, or nothing is returned when the
    // rest is no date.
    auto z = [&](const QString& przedrostek) -> QString {
        const QString p = punkt(reszta, ileReszty);
        return p.isEmpty() ? QString() : przedrostek + p;
    };

    if (slowo == u"ABT" || slowo == u"CAL" || slowo == u"EST")
        return z(QStringLiteral("około "));
    if (slowo == u"BEF")
        return z(QStringLiteral("przed "));
    if (slowo == u"AFT")
        return z(QStringLiteral("po "));
    if (slowo == u"TO")
        return z(QStringLiteral("do "));
    if (slowo == u"FROM")
        return zakres(QLatin1String("TO"));
    if (slowo == u"BET")
        return zakres(QLatin1String("AND"));
    // No keyword: all the words form one point, so "12 MAR 1900" gives "12-03-1900"; four or more
    // words give the empty text.
    return punkt(s, ile);
}
