/*
 * Checks an XML document for well-formedness in one forward pass over its UTF-16 text, and reports
 * only start and end tags to an OdbiorcaXML handler. SkanujXML builds a Skaner. Its skanuj loop
 * dispatches on what follows each '<' and sends character data through tresc, which validates that
 * data but passes nothing on. Open element names sit on a stack of views into the input, so the
 * text must outlive the scan, and a handler that keeps names or attribute views must copy them. An
 * error first records a message and a position, and these become a line-and-column message only
 * when the loop returns.
 */
#include "genealogy/ImportwtParser.h"

#include <QStringList>

namespace {

inline bool bialy(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Name start characters are ASCII letters, '_', ':' and every UTF-16 unit from 0xC0 up except 0xD7
// and 0xF7, so the surrogate halves of a non-BMP character also pass.
inline bool poczatekNazwy(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':'
        || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

inline bool znakNazwy(char16_t c)
{
    return poczatekNazwy(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7;
}

// A character XML allows in text (surrogates pass as parts of pairs).
inline bool dozwolonyZnak(char16_t c)
{
    // Control units below 0x20 pass only when they are blanks, and a lone 0xFFFE or 0xFFFF is
    // refused.
    return c >= 0x20 ? (c != 0xFFFE && c != 0xFFFF) : bialy(c);
}

// Checks a decoded reference against the XML character ranges, so '&#0;' or '&#xD800;' is refused.
inline bool dozwolonyKod(char32_t k)
{
    return k == 0x9 || k == 0xA || k == 0xD || (k >= 0x20 && k <= 0xD7FF) || (k >= 0xE000 && k <= 0xFFFD)
        || (k >= 0x10000 && k <= 0x10FFFF);
}

// Reads the reference that starts at '&' up to its ';'. On success `q` points after the ';' and `kod` holds
// the character.
bool czytajEncje(const char16_t*& q, const char16_t* koniec, char32_t& kod)
{
    // r starts after the '&'; a following '#' selects a numeric reference, otherwise a named one
    // is read.
    const char16_t* r = q + 1;
    if (r < koniec && *r == u'#') {
        ++r;
        int podstawa = 10;
        // Only a lowercase 'x' selects hexadecimal; '&#X41;' fails because 'X' is not a decimal
        // digit.
        if (r < koniec && *r == u'x') {
            podstawa = 16;
            ++r;
        }
        char32_t wartosc = 0;
        const char16_t* cyfry = r;
        for (; r < koniec && *r != u';'; ++r) {
            int c;
            if (*r >= u'0' && *r <= u'9')
                c = *r - u'0';
            else if (podstawa == 16 && *r >= u'a' && *r <= u'f')
                c = *r - u'a' + 10;
            else if (podstawa == 16 && *r >= u'A' && *r <= u'F')
                c = *r - u'A' + 10;
            else
                return false;
            wartosc = wartosc * char32_t(podstawa) + char32_t(c);
            // Checked after each digit, so a long run of digits cannot overflow char32_t; for
            // '&#x41;' the value goes 4, then 4*16+1 = 65.
            if (wartosc > 0x10FFFF)
                return false;
        }
        // Fails on a missing ';', on an empty digit list such as '&#;', and on a code outside the
        // allowed ranges.
        if (r >= koniec || r == cyfry || !dozwolonyKod(wartosc))
            return false;
        kod = wartosc;
        q = r + 1;
        return true;
    }
    const char16_t* nazwa = r;
    // Reads at most five units: for 'quot;' the loop stops at the ';' at offset 4, while a longer
    // name stops at offset 5 on a unit that is not ';' and fails below.
    while (r < koniec && r - nazwa < 5 && *r != u';')
        ++r;
    if (r >= koniec || *r != u';')
        return false;
    const QStringView n(nazwa, r - nazwa);
    if (n == u"amp")
        kod = u'&';
    else if (n == u"lt")
        kod = u'<';
    else if (n == u"gt")
        kod = u'>';
    else if (n == u"quot")
        kod = u'"';
    else if (n == u"apos")
        kod = u'\'';
    else
        return false;
    q = r + 1;
    return true;
}

// Cursor scanner: p walks from mPoczatek towards e, mStos holds the names of open elements and
// mAtrybuty holds the attributes of the start tag being read.
class Skaner {
public:
    Skaner(QStringView tekst, OdbiorcaXML& odbiorca)
        : mPoczatek(tekst.utf16())
        , p(tekst.utf16())
        , e(tekst.utf16() + tekst.size())
        , mTekst(tekst)
        , mOdbiorca(odbiorca)
    {
    }

    bool skanuj(QString& blad)
    {
        blad.clear();
        // A leading U+FEFF byte-order mark is skipped instead of being treated as text outside the
        // root.
        if (p < e && *p == 0xFEFF)
            ++p;
        // byloKorzenie means a root start tag has been seen, so a DOCTYPE is no longer allowed;
        // koniecKorzenia means the root has closed, so any further element is refused.
        bool byloKorzenie = false;
        bool koniecKorzenia = false;
        while (p < e) {
            if (*p != u'<') {
                // Outside every element only blanks may appear; inside an element, tresc validates
                // the text up to the next '<'.
                if (mStos.empty()) {
                    if (!bialy(*p))
                        return zglos(blad, "Tekst poza elementem głównym", p);
                    ++p;
                } else if (!tresc()) {
                    return zglos(blad);
                }
                continue;
            }
            // Processing instructions and comments are skipped unread and are accepted before,
            // inside or after the root.
            if (zaczynaSie(u"<?")) {
                if (!pominDo(p + 2, u"?>"))
                    return zglos(blad);
            } else if (zaczynaSie(u"<!--")) {
                if (!pominDo(p + 4, u"-->"))
                    return zglos(blad);
            } else if (zaczynaSie(u"<![CDATA[")) {
                if (mStos.empty())
                    return zglos(blad, "Sekcja CDATA poza elementem głównym", p);
                // CDATA contents are skipped without character checks and are not reported to the
                // handler.
                if (!pominDo(p + 9, u"]]>"))
                    return zglos(blad);
            } else if (zaczynaSie(u"<!DOCTYPE")) {
                if (byloKorzenie)
                    return zglos(blad, "Deklaracja DOCTYPE po elemencie głównym", p);
                if (!doctype())
                    return zglos(blad);
            } else if (zaczynaSie(u"</")) {
                if (mStos.empty())
                    return zglos(blad, "Znacznik końcowy bez początkowego", p);
                if (!znacznikKoncowy())
                    return zglos(blad);
                // Called after the pop, so the depth matches the start tag: the root opens at
                // depth 0 with an empty stack and closes at 0 once popped.
                mOdbiorca.KoniecElementu(int(mStos.size()));
                koniecKorzenia = mStos.empty();
            } else {
                if (koniecKorzenia)
                    return zglos(blad, "Dodatkowa treść po elemencie głównym", p);
                bool pusty = false;
                QStringView nazwa;
                if (!znacznikPoczatkowy(nazwa, pusty))
                    return zglos(blad);
                byloKorzenie = true;
                const int glebokosc = int(mStos.size());
                // A handler refusal returns at once and leaves blad empty, since skanuj cleared
                // it; callers tell a refusal from a syntax error by that empty message.
                if (!mOdbiorca.PoczatekElementu(glebokosc, nazwa, mAtrybuty))
                    return false;
                // A self-closing tag gets both calls at the same depth and is never pushed, so
                // '<r/>' alone is a complete document.
                if (pusty) {
                    mOdbiorca.KoniecElementu(glebokosc);
                    koniecKorzenia = glebokosc == 0;
                } else {
                    mStos.push_back(nazwa);
                }
            }
        }
        if (!mStos.empty())
            return zglos(blad, "Przedwczesny koniec dokumentu", e);
        if (!byloKorzenie)
            return zglos(blad, "Dokument nie zawiera elementu głównego", e);
        return true;
    }

private:
    // Compares the pattern at p unit by unit and fails rather than read past e.
    bool zaczynaSie(const char16_t* wzor) const
    {
        const char16_t* q = p;
        for (; *wzor; ++wzor, ++q)
            if (q >= e || *q != *wzor)
                return false;
        return true;
    }

    // Records only the message and the position, so nested helpers can just return false; zglos
    // later turns them into the text the caller sees.
    bool blad(const char* opis, const char16_t* gdzie)
    {
        mOpis = QString::fromUtf8(opis);
        mGdzie = gdzie;
        return false;
    }

    bool zglos(QString& wynik, const char* opis, const char16_t* gdzie)
    {
        blad(opis, gdzie);
        return zglos(wynik);
    }

    bool zglos(QString& wynik)
    {
        // The column counts from the unit after the last '\n' before the error. For '<a>\n  &x'
        // failing at the '&' (index 6), the line is 2 and the column is 6 - 4 + 1 = 3.
        const qsizetype pozycja = mGdzie - mPoczatek;
        const qsizetype wiersz = WierszXML(mTekst, pozycja);
        const qsizetype poczatekWiersza = mTekst.left(pozycja).lastIndexOf(u'\n') + 1;
        wynik = QStringLiteral("Błąd XML w wierszu %1, kolumna %2: %3.")
                    .arg(wiersz)
                    .arg(pozycja - poczatekWiersza + 1)
                    .arg(mOpis);
        return false;
    }

    // Skips to after the terminator.
    bool pominDo(const char16_t* od, QStringView koniec)
    {
        // The search starts at od, past the opener, so a terminator that overlaps the opener, as
        // in '<!-->', does not end the comment.
        const qsizetype i = QStringView(od, e - od).indexOf(koniec);
        if (i < 0)
            return blad("Przedwczesny koniec dokumentu", e);
        p = od + i + koniec.size();
        return true;
    }

    bool doctype()
    {
        // Skips '<!DOCTYPE' and stops at the first '>' outside quotes and square brackets, so
        // markup in an internal subset does not end it early. Nothing declared there is kept, so a
        // later reference to such an entity fails in czytajEncje.
        const char16_t* q = p + 9;
        int nawiasy = 0;
        char16_t cudzyslow = 0;
        for (; q < e; ++q) {
            const char16_t c = *q;
            if (cudzyslow) {
                if (c == cudzyslow)
                    cudzyslow = 0;
            } else if (c == u'"' || c == u'\'') {
                cudzyslow = c;
            } else if (c == u'[') {
                ++nawiasy;
            } else if (c == u']') {
                --nawiasy;
            } else if (c == u'>' && nawiasy <= 0) {
                p = q + 1;
                return true;
            }
        }
        return blad("Przedwczesny koniec dokumentu", e);
    }

    bool tresc()
    {
        // References are only validated here; the decoded text is discarded because the handler
        // receives tags alone.
        while (p < e && *p != u'<') {
            if (*p == u'&') {
                char32_t kod;
                const char16_t* q = p;
                if (!czytajEncje(q, e, kod))
                    return blad("Nieprawidłowe odwołanie do encji", p);
                p = q;
            } else if (!dozwolonyZnak(*p)) {
                return blad("Niedozwolony znak", p);
            } else {
                ++p;
            }
        }
        return true;
    }

    bool nazwa(QStringView& wynik)
    {
        if (p >= e)
            return blad("Przedwczesny koniec dokumentu", e);
        if (!poczatekNazwy(*p))
            return blad("Nieprawidłowa nazwa", p);
        // The name becomes a view into the input, and p moves to the first unit that cannot
        // continue the name.
        const char16_t* q = p + 1;
        while (q < e && znakNazwy(*q))
            ++q;
        wynik = QStringView(p, q - p);
        p = q;
        return true;
    }

    void odstepy()
    {
        while (p < e && bialy(*p))
            ++p;
    }

    bool znacznikPoczatkowy(QStringView& nazwaElementu, bool& pusty)
    {
        // Skips the '<'. mAtrybuty is cleared for each tag, so the vector handed to the handler
        // stays valid only during that call.
        ++p;
        if (!nazwa(nazwaElementu))
            return false;
        mAtrybuty.clear();
        for (;;) {
            // przed marks the position before the blanks. If nothing was skipped, an attribute
            // follows a name or a closing quote directly, as in '<a x="1"y="2">', and is refused.
            const char16_t* przed = p;
            odstepy();
            if (p >= e)
                return blad("Przedwczesny koniec dokumentu", e);
            if (*p == u'>') {
                ++p;
                pusty = false;
                return true;
            }
            if (*p == u'/') {
                if (p + 1 < e && p[1] == u'>') {
                    p += 2;
                    pusty = true;
                    return true;
                }
                return blad("Oczekiwano \">\"", p + 1);
            }
            if (p == przed)
                return blad("Oczekiwano odstępu przed atrybutem", p);
            AtrybutXML a;
            if (!nazwa(a.nazwa))
                return false;
            odstepy();
            if (p >= e || *p != u'=')
                return blad("Oczekiwano \"=\" po nazwie atrybutu", p);
            ++p;
            odstepy();
            if (p >= e || (*p != u'"' && *p != u'\''))
                return blad("Oczekiwano cudzysłowu", p);
            const char16_t cudzyslow = *p++;
            const char16_t* start = p;
            for (;;) {
                if (p >= e)
                    return blad("Przedwczesny koniec dokumentu", e);
                const char16_t c = *p;
                if (c == cudzyslow)
                    break;
                if (c == u'<')
                    return blad("Znak \"<\" w wartości atrybutu", p);
                // A reference in a value is checked but left raw; zEncjami tells WartoscAtrybutu
                // to decode it later.
                if (c == u'&') {
                    char32_t kod;
                    const char16_t* q = p;
                    if (!czytajEncje(q, e, kod))
                        return blad("Nieprawidłowe odwołanie do encji", p);
                    p = q;
                    a.zEncjami = true;
                    continue;
                }
                // Tab, CR and LF stay raw but set the flag, because they read as blanks in the
                // value.
                if (c < 0x20) {
                    if (!bialy(c))
                        return blad("Niedozwolony znak", p);
                    a.zEncjami = true;
                } else if (c == 0xFFFE || c == 0xFFFF) {
                    return blad("Niedozwolony znak", p);
                }
                ++p;
            }
            a.surowa = QStringView(start, p - start);
            ++p;
            // A duplicate is found by comparing the new name with the attributes already read, and
            // the error points at the second occurrence.
            for (const AtrybutXML& inny : mAtrybuty)
                if (inny.nazwa == a.nazwa)
                    return blad("Powtórzony atrybut", a.nazwa.utf16());
            mAtrybuty.push_back(a);
        }
    }

    bool znacznikKoncowy()
    {
        // Skips '</'; blanks may follow the name before the '>'.
        p += 2;
        QStringView n;
        if (!nazwa(n))
            return false;
        odstepy();
        if (p >= e || *p != u'>')
            return blad("Oczekiwano \">\"", p);
        if (n != mStos.back()) {
            // The temporary UTF-8 bytes live until the end of this full expression, by which time
            // blad has copied them into mOpis.
            return blad(QStringLiteral("Znacznik końcowy </%1> nie pasuje do <%2>")
                            .arg(n.toString(), mStos.back().toString())
                            .toUtf8()
                            .constData(),
                n.utf16());
        }
        ++p;
        mStos.pop_back();
        return true;
    }

    const char16_t* mPoczatek;
    const char16_t* p;
    const char16_t* e;
    QStringView mTekst;
    OdbiorcaXML& mOdbiorca;
    // Views into the scanned text; each end tag is compared only with the last of them.
    std::vector<QStringView> mStos;
    std::vector<AtrybutXML> mAtrybuty;
    QString mOpis;
    const char16_t* mGdzie = nullptr;
};

} // namespace

QString WartoscAtrybutu(const AtrybutXML& atrybut)
{
    // A value with no references and no raw blanks is returned as it stands, skipping the loop
    // over its units.
    if (!atrybut.zEncjami)
        return atrybut.surowa.toString();
    QString wynik;
    wynik.reserve(atrybut.surowa.size());
    const char16_t* p = atrybut.surowa.utf16();
    const char16_t* e = p + atrybut.surowa.size();
    while (p < e) {
        const char16_t c = *p;
        if (c == u'&') {
            char32_t kod = 0;
            if (!czytajEncje(p, e, kod)) { // checked while scanning; keep the text as it stands
                wynik += QChar(c);
                ++p;
                continue;
            }
            // fromUcs4 turns a code point above 0xFFFF into a surrogate pair. For example,
            // 'a&amp;b' gives 'a&b'.
            const char32_t znaki[1] = { kod };
            wynik += QString::fromUcs4(znaki, 1);
        } else if (c == u'\r') {
            wynik += QLatin1Char(' ');
            ++p;
            if (p < e && *p == u'\n')
                ++p; // CR LF is one line end
        } else if (c == u'\n' || c == u'\t') {
            wynik += QLatin1Char(' ');
            ++p;
        } else {
            wynik += QChar(c);
            ++p;
        }
    }
    return wynik;
}

bool SkanujXML(QStringView tekst, OdbiorcaXML& odbiorca, QString& blad)
{
    Skaner skaner(tekst, odbiorca);
    return skaner.skanuj(blad);
}

qsizetype WierszXML(QStringView tekst, qsizetype pozycja)
{
    // Only '\n' starts a new line, so text that uses bare CR line ends counts as a single line.
    return tekst.left(pozycja).count(u'\n') + 1;
}
