#include "ui/Rtf.h"

#include "genealogy/Tmd5.h"
#include "model/GfElementyPliku.h"
#include "render/TextHTML.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

constexpr double kDomyslnyRozmiar = 12.0; // points, "\fs24", when a document says nothing

bool tenSamFormat(const RtfFragment& a, const RtfFragment& b)
{
    return a.Czcionka == b.Czcionka && a.Rozmiar == b.Rozmiar && a.Kolor == b.Kolor
        && a.Pogrubienie == b.Pogrubienie && a.Kursywa == b.Kursywa;
}

// Appends a run, or only its text when the last run has the same format. The last run's text is
// not shared with anything while it grows, so every append costs only the appended text.
void dolacz(QList<RtfFragment>& fragmenty, const RtfFragment& f)
{
    if (!fragmenty.isEmpty() && tenSamFormat(fragmenty.last(), f)) {
        fragmenty.last().Tekst += f.Tekst;
        return;
    }
    fragmenty.append(f);
}

// ---------------------------------------------------------------- code pages

constexpr int kStronaSymbol = 42; // symbol fonts: their bytes are glyph numbers, kept as they are
constexpr int kStronaDokumentu = 0; // a font that follows the document's code page

// The code page of a font's "\fcharsetN".
int stronaZestawu(int zestaw)
{
    switch (zestaw) {
    case 0:
        return 1252;
    case 2:
        return kStronaSymbol;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return kStronaDokumentu; // 1 (the default set) and sets the reader does not know
    }
}

// Bytes of a code page through the system's iconv, for a Qt built without ICU; false when iconv does
// not know the code page.
bool dekodujIconv(const QByteArray& bajty, int strona, QString& wynik)
{
    const QByteArray nazwa = strona == 10000 ? QByteArray("MACINTOSH") : "CP" + QByteArray::number(strona);
    iconv_t cd = iconv_open("UTF-16LE", nazwa.constData());
    if (cd == iconv_t(-1))
        return false;
    QByteArray wyjscie(bajty.size() * 4 + 8, Qt::Uninitialized);
    char* we = const_cast<char*>(bajty.constData());
    size_t zostalo = size_t(bajty.size());
    char* wy = wyjscie.data();
    size_t miejsce = size_t(wyjscie.size());
    while (zostalo > 0) {
        if (iconv(cd, &we, &zostalo, &wy, &miejsce) != size_t(-1))
            break;
        if (miejsce < 2)
            break;
        // A byte the code page does not define, or a sequence cut short: one replacement character.
        *wy++ = char(0xFD);
        *wy++ = char(0xFF);
        miejsce -= 2;
        ++we;
        --zostalo;
    }
    iconv_close(cd);
    const qsizetype dlugosc = (wyjscie.size() - qsizetype(miejsce)) / 2;
    wynik = QString(reinterpret_cast<const QChar*>(wyjscie.constData()), dlugosc);
    return true;
}

// Decodes "\'hh" bytes of one code page. Code page 1250 uses the program's own table, as the writer
// does; a code page that neither Qt nor iconv knows is read as 1250 too.
class Dekodery {
public:
    QString operator()(const QByteArray& bajty, int strona)
    {
        if (strona == kStronaSymbol)
            return QString::fromLatin1(bajty);
        if (strona == 1250)
            return AnsiNaTekst(bajty);
        auto it = dekodery_.find(strona);
        if (it == dekodery_.end()) {
            const QByteArray nazwa = "windows-" + QByteArray::number(strona);
            it = dekodery_
                     .emplace(strona, QStringDecoder(nazwa.constData(), QStringConverter::Flag::Stateless))
                     .first;
        }
        if (it->second.isValid())
            return it->second.decode(bajty);
        QString wynik;
        if (dekodujIconv(bajty, strona, wynik))
            return wynik;
        return AnsiNaTekst(bajty);
    }

private:
    std::unordered_map<int, QStringDecoder> dekodery_;
};

bool cyfraDziesietna(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int wartoscSzesnastkowa(QChar c)
{
    const char16_t u = c.unicode();
    return u <= '9' ? u - '0' : (u | 0x20) - 'a' + 10;
}

bool cyfraSzesnastkowa(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// ---------------------------------------------------------------- reading

// Character state of one group.
struct StanZnaku {
    int Czcionka = -1; // font number of the table, -1: the default font
    int PolPunkty = 24; // size in half points
    int Kolor = 0; // colour number of the table, 0: automatic
    bool Pogrubienie = false;
    bool Kursywa = false;
    int Pomin = 1; // characters to skip after "\uN" ("\ucN")
    enum Cel { Tekst, TablicaCzcionek, TablicaKolorow, Pominiety } Miejsce = Tekst;
};

struct Czytnik {
    const QString& zrodlo;
    qsizetype poz = 0;
    QList<StanZnaku> stos;
    StanZnaku stan;
    int domyslnaCzcionka = 0;
    int stronaKodowa = 1250; // "\ansicpgN": the document's code page

    QHash<int, QString> czcionki;
    QHash<int, int> stronyCzcionek; // font number -> code page of its "\fcharsetN" or "\cpgN"
    int numerCzcionki = -1; // the font entry being read
    QString nazwaCzcionki;
    QList<int> kolory; // -1 automatic
    int r = -1, g = -1, b = -1;

    RtfDokument dok;
    RtfAkapit akapit;
    bool akapitRozpoczety = false; // "\pard" or text since the last "\par"
    int pominDoKonca = 0; // fallback characters still to skip after "\uN"
    bool ostatniAktualny = false; // see formatOstatniegoBezZmian
    StanZnaku stanOstatni;
    int domyslnaOstatnia = 0;

    // "\'hh" bytes in a row are decoded together, so that a character of two bytes (the East Asian code
    // pages) stays whole.
    QByteArray bajty;
    int stronaBajtow = 1250;
    Dekodery dekoduj;

    explicit Czytnik(const QString& s)
        : zrodlo(s)
    {
    }

    RtfFragment formatBiezacy() const
    {
        RtfFragment f;
        const int nr = stan.Czcionka >= 0 ? stan.Czcionka : domyslnaCzcionka;
        f.Czcionka = czcionki.value(nr);
        f.Rozmiar = stan.PolPunkty / 2.0;
        f.Kolor = stan.Kolor > 0 && stan.Kolor < kolory.size() ? kolory[stan.Kolor] : -1;
        f.Pogrubienie = stan.Pogrubienie;
        f.Kursywa = stan.Kursywa;
        return f;
    }

    // The code page that "\'hh" bytes are read in at this point: the current font's, else the document's.
    int stronaBiezaca() const
    {
        const int nr = stan.Miejsce == StanZnaku::TablicaCzcionek ? numerCzcionki
            : stan.Czcionka >= 0                                  ? stan.Czcionka
                                                                  : domyslnaCzcionka;
        const int strona = stronyCzcionek.value(nr, kStronaDokumentu);
        return strona == kStronaDokumentu ? stronaKodowa : strona;
    }

    void bajt(int wartosc)
    {
        const int strona = stronaBiezaca();
        if (!bajty.isEmpty() && strona != stronaBajtow)
            wypiszBajty();
        stronaBajtow = strona;
        bajty += char(wartosc);
    }

    // The bytes read so far become text, in the format that was current when they were read.
    void wypiszBajty()
    {
        if (bajty.isEmpty())
            return;
        const QByteArray b = std::exchange(bajty, QByteArray());
        dodajTekstWprost(dekoduj(b, stronaBajtow));
    }

    void dodajTekst(QStringView t)
    {
        wypiszBajty();
        dodajTekstWprost(t);
    }

    // True when text read now has the format of the paragraph's last run, as it had when that run
    // last grew: same character state, same default font and unchanged tables.
    bool formatOstatniegoBezZmian() const
    {
        return ostatniAktualny && !akapit.Fragmenty.isEmpty() && stan.Czcionka == stanOstatni.Czcionka
            && stan.PolPunkty == stanOstatni.PolPunkty && stan.Kolor == stanOstatni.Kolor
            && stan.Pogrubienie == stanOstatni.Pogrubienie && stan.Kursywa == stanOstatni.Kursywa
            && domyslnaCzcionka == domyslnaOstatnia;
    }

    void dodajTekstWprost(QStringView t)
    {
        if (t.isEmpty())
            return;
        switch (stan.Miejsce) {
        case StanZnaku::Tekst: {
            akapitRozpoczety = true;
            if (formatOstatniegoBezZmian()) {
                akapit.Fragmenty.last().Tekst += t;
                break;
            }
            RtfFragment f = formatBiezacy();
            f.Tekst = t.toString();
            dolacz(akapit.Fragmenty, f);
            ostatniAktualny = true;
            stanOstatni = stan;
            domyslnaOstatnia = domyslnaCzcionka;
            break;
        }
        case StanZnaku::TablicaCzcionek:
            for (const QChar c : t) {
                if (c == QLatin1Char(';')) {
                    if (numerCzcionki >= 0 && !czcionki.contains(numerCzcionki)) {
                        czcionki.insert(numerCzcionki, nazwaCzcionki.trimmed());
                        ostatniAktualny = false;
                    }
                    nazwaCzcionki.clear();
                } else {
                    nazwaCzcionki += c;
                }
            }
            break;
        case StanZnaku::TablicaKolorow:
            for (const QChar c : t) {
                if (c != QLatin1Char(';'))
                    continue;
                ostatniAktualny = false;
                if (r < 0 && g < 0 && b < 0)
                    kolory.append(-1);
                else
                    kolory.append(std::max(r, 0) | (std::max(g, 0) << 8) | (std::max(b, 0) << 16));
                r = g = b = -1;
            }
            break;
        case StanZnaku::Pominiety:
            break;
        }
    }

    // A character of the text; counts against the fallback of a preceding "\uN".
    void znak(QStringView t)
    {
        if (pominDoKonca > 0) {
            --pominDoKonca;
            return;
        }
        dodajTekst(t);
    }

    void koniecAkapitu()
    {
        wypiszBajty();
        if (stan.Miejsce != StanZnaku::Tekst)
            return;
        dok.Akapity.append(akapit);
        const int wyr = akapit.Wyrownanie;
        akapit = RtfAkapit();
        akapit.Wyrownanie = wyr; // paragraph properties carry on until "\pard"
        ostatniAktualny = false;
        akapitRozpoczety = false;
    }

    static bool pomijany(QStringView nazwa)
    {
        // Looked up by hash: every control word of a text is asked about.
        static const QSet<QStringView> pomijane = [] {
            static const char16_t* const slowa[] = { u"stylesheet", u"info", u"pict", u"header", u"footer",
                u"headerl", u"headerr", u"headerf", u"footerl", u"footerr", u"footerf", u"listtable",
                u"listoverridetable", u"rsidtbl", u"generator", u"object", u"fldinst", u"themedata",
                u"colorschememapping", u"latentstyles", u"datastore", u"xmlnstbl", u"filetbl", u"revtbl",
                u"footnote", u"annotation", u"bkmkstart", u"bkmkend", u"nonshppict", u"shp", u"mmathPr",
                u"pgdsctbl", u"title", u"author", u"operator" };
            QSet<QStringView> zbior;
            for (const char16_t* s : slowa)
                zbior.insert(QStringView(s));
            return zbior;
        }();
        return pomijane.contains(nazwa);
    }

    void slowo(QStringView nazwa, bool maParametr, int parametr, bool gwiazdka)
    {
        wypiszBajty();
        if (gwiazdka) {
            stan.Miejsce = StanZnaku::Pominiety;
            return;
        }
        if (stan.Miejsce == StanZnaku::Pominiety)
            return;
        // "\uN", by far the most frequent word of Polish text, first.
        if (nazwa == u"u" && maParametr && stan.Miejsce == StanZnaku::Tekst) {
            const int kod = parametr < 0 ? parametr + 65536 : parametr;
            if (kod >= 0 && kod <= 0xFFFF) {
                const QChar znakU { char16_t(kod) };
                dodajTekstWprost(QStringView(&znakU, 1));
            }
            pominDoKonca = stan.Pomin;
            return;
        }
        // Destinations: only the first word of a group decides.
        if (pomijany(nazwa)) {
            stan.Miejsce = StanZnaku::Pominiety;
            return;
        }
        if (nazwa == QLatin1StringView("fonttbl")) {
            stan.Miejsce = StanZnaku::TablicaCzcionek;
            return;
        }
        if (nazwa == QLatin1StringView("colortbl")) {
            stan.Miejsce = StanZnaku::TablicaKolorow;
            return;
        }
        if (stan.Miejsce == StanZnaku::TablicaCzcionek) {
            if (nazwa == QLatin1StringView("f") && maParametr) {
                numerCzcionki = parametr;
                nazwaCzcionki.clear();
            } else if (nazwa == QLatin1StringView("fcharset") && maParametr && numerCzcionki >= 0
                && !stronyCzcionek.contains(numerCzcionki)) {
                stronyCzcionek.insert(numerCzcionki, stronaZestawu(parametr));
            } else if (nazwa == QLatin1StringView("cpg") && maParametr && parametr > 0
                && numerCzcionki >= 0) {
                stronyCzcionek.insert(numerCzcionki, parametr);
            }
            return;
        }
        if (stan.Miejsce == StanZnaku::TablicaKolorow) {
            const int v = std::clamp(parametr, 0, 255);
            if (nazwa == QLatin1StringView("red"))
                r = v;
            else if (nazwa == QLatin1StringView("green"))
                g = v;
            else if (nazwa == QLatin1StringView("blue"))
                b = v;
            return;
        }
        const bool wlacz = !maParametr || parametr != 0;
        if (nazwa == QLatin1StringView("par") || nazwa == QLatin1StringView("sect")
            || nazwa == QLatin1StringView("page"))
            koniecAkapitu();
        else if (nazwa == QLatin1StringView("pard")) {
            akapit.Wyrownanie = 0;
            akapitRozpoczety = true;
        } else if (nazwa == QLatin1StringView("ql") || nazwa == QLatin1StringView("qj"))
            akapit.Wyrownanie = 0;
        else if (nazwa == QLatin1StringView("qc"))
            akapit.Wyrownanie = 1;
        else if (nazwa == QLatin1StringView("qr"))
            akapit.Wyrownanie = 2;
        else if (nazwa == QLatin1StringView("plain")) {
            const int pomin = stan.Pomin;
            const auto miejsce = stan.Miejsce;
            stan = StanZnaku();
            stan.Pomin = pomin;
            stan.Miejsce = miejsce;
        } else if (nazwa == QLatin1StringView("b"))
            stan.Pogrubienie = wlacz;
        else if (nazwa == QLatin1StringView("i"))
            stan.Kursywa = wlacz;
        else if (nazwa == QLatin1StringView("f") && maParametr)
            stan.Czcionka = parametr;
        else if (nazwa == QLatin1StringView("fs") && maParametr && parametr > 0)
            stan.PolPunkty = parametr;
        else if (nazwa == QLatin1StringView("cf") && maParametr)
            stan.Kolor = parametr;
        else if (nazwa == QLatin1StringView("deff") && maParametr)
            domyslnaCzcionka = parametr;
        else if (nazwa == QLatin1StringView("ansicpg") && maParametr && parametr > 0)
            stronaKodowa = parametr;
        else if (nazwa == QLatin1StringView("mac"))
            stronaKodowa = 10000;
        else if (nazwa == QLatin1StringView("pc"))
            stronaKodowa = 437;
        else if (nazwa == QLatin1StringView("pca"))
            stronaKodowa = 850;
        else if (nazwa == QLatin1StringView("uc") && maParametr)
            stan.Pomin = std::max(parametr, 0);
        else if (nazwa == QLatin1StringView("u") && maParametr) {
            const int kod = parametr < 0 ? parametr + 65536 : parametr;
            if (kod >= 0 && kod <= 0xFFFF) {
                const QChar znakU { char16_t(kod) };
                dodajTekst(QStringView(&znakU, 1));
            }
            pominDoKonca = stan.Pomin;
            return;
        } else if (nazwa == QLatin1StringView("line"))
            znak(QString(QChar(0x2028)));
        else if (nazwa == QLatin1StringView("tab"))
            znak(QStringLiteral("\t"));
        else if (nazwa == QLatin1StringView("emdash"))
            znak(QString(QChar(0x2014)));
        else if (nazwa == QLatin1StringView("endash"))
            znak(QString(QChar(0x2013)));
        else if (nazwa == QLatin1StringView("bullet"))
            znak(QString(QChar(0x2022)));
        else if (nazwa == QLatin1StringView("lquote"))
            znak(QString(QChar(0x2018)));
        else if (nazwa == QLatin1StringView("rquote"))
            znak(QString(QChar(0x2019)));
        else if (nazwa == QLatin1StringView("ldblquote"))
            znak(QString(QChar(0x201C)));
        else if (nazwa == QLatin1StringView("rdblquote"))
            znak(QString(QChar(0x201D)));
    }

    // Reads the whole text; false when it is not RTF or not closed.
    bool czytaj(QString* blad)
    {
        const qsizetype n = zrodlo.size();
        qsizetype start = 0;
        while (start < n && zrodlo[start].isSpace())
            ++start;
        if (!zrodlo.mid(start, 5).startsWith(QLatin1StringView("{\\rtf"))) {
            if (blad)
                *blad = QStringLiteral("Tekst nie jest zapisany w formacie RTF.");
            return false;
        }
        poz = start;
        int glebokosc = 0;
        bool gwiazdka = false; // "\*" seen at the start of the current group
        bool poczatekGrupy = false;
        while (poz < n) {
            const QChar c = zrodlo[poz];
            if (c == QLatin1Char('{')) {
                wypiszBajty();
                stos.append(stan);
                ++glebokosc;
                ++poz;
                poczatekGrupy = true;
                gwiazdka = false;
                continue;
            }
            if (c == QLatin1Char('}')) {
                wypiszBajty();
                if (stan.Miejsce == StanZnaku::TablicaCzcionek && !nazwaCzcionki.trimmed().isEmpty()
                    && numerCzcionki >= 0 && !czcionki.contains(numerCzcionki)) {
                    czcionki.insert(numerCzcionki, nazwaCzcionki.trimmed());
                    nazwaCzcionki.clear();
                    ostatniAktualny = false;
                }
                --glebokosc;
                ++poz;
                pominDoKonca = 0;
                if (glebokosc <= 0) {
                    zakoncz();
                    return true;
                }
                stan = stos.takeLast();
                poczatekGrupy = false;
                continue;
            }
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                ++poz;
                continue;
            }
            if (c != QLatin1Char('\\')) {
                // Plain text up to the next special character.
                qsizetype k = poz;
                while (k < n && zrodlo[k] != QLatin1Char('\\') && zrodlo[k] != QLatin1Char('{')
                    && zrodlo[k] != QLatin1Char('}') && zrodlo[k] != QLatin1Char('\r')
                    && zrodlo[k] != QLatin1Char('\n'))
                    ++k;
                QStringView t = QStringView(zrodlo).mid(poz, k - poz);
                poz = k;
                const qsizetype pomin = std::min<qsizetype>(pominDoKonca, t.size());
                t = t.mid(pomin);
                pominDoKonca -= int(pomin);
                dodajTekst(t);
                poczatekGrupy = false;
                continue;
            }
            // A control symbol or word.
            ++poz;
            if (poz >= n)
                break;
            const QChar d = zrodlo[poz];
            if (d.isLetter() && d.unicode() < 0x80) {
                qsizetype k = poz;
                while (k < n && zrodlo[k].unicode() < 0x80 && zrodlo[k].isLetter())
                    ++k;
                const QStringView nazwa = QStringView(zrodlo).mid(poz, k - poz);
                bool maParametr = false;
                int parametr = 0;
                qsizetype p = k;
                if (p < n && (zrodlo[p] == QLatin1Char('-') || cyfraDziesietna(zrodlo[p]))) {
                    const bool ujemny = zrodlo[p] == QLatin1Char('-');
                    qsizetype q = p + 1;
                    long long v = ujemny ? 0 : zrodlo[p].unicode() - '0';
                    while (q < n && cyfraDziesietna(zrodlo[q]) && q - p < 11) {
                        v = v * 10 + (zrodlo[q].unicode() - '0');
                        ++q;
                    }
                    if (!ujemny || q > p + 1) {
                        maParametr = true;
                        parametr = int(std::clamp<long long>(ujemny ? -v : v, -2147483647LL, 2147483647LL));
                    }
                    p = q;
                }
                if (p < n && zrodlo[p] == QLatin1Char(' '))
                    ++p;
                poz = p;
                if (nazwa == QLatin1StringView("bin")) {
                    // Binary data (of a picture): skipped whole, whatever bytes it holds.
                    if (maParametr && parametr > 0)
                        poz += std::min<qsizetype>(parametr, n - poz);
                    continue;
                }
                const bool skip = pominDoKonca > 0 && nazwa != QLatin1StringView("par");
                if (skip) {
                    --pominDoKonca;
                    continue;
                }
                slowo(nazwa, maParametr, parametr, gwiazdka && poczatekGrupy);
                gwiazdka = false;
                poczatekGrupy = false;
                continue;
            }
            ++poz;
            switch (d.unicode()) {
            case '\'': {
                // Exactly two hexadecimal digits; anything else is not RTF.
                if (poz + 1 >= n || !cyfraSzesnastkowa(zrodlo[poz]) || !cyfraSzesnastkowa(zrodlo[poz + 1])) {
                    zakoncz();
                    if (blad)
                        *blad = QStringLiteral("Tekst RTF jest uszkodzony.");
                    return false;
                }
                const int v = wartoscSzesnastkowa(zrodlo[poz]) * 16 + wartoscSzesnastkowa(zrodlo[poz + 1]);
                poz += 2;
                if (pominDoKonca > 0)
                    --pominDoKonca;
                else
                    bajt(v);
                break;
            }
            case '*':
                gwiazdka = true;
                if (poczatekGrupy)
                    stan.Miejsce = StanZnaku::Pominiety;
                continue; // keeps poczatekGrupy
            case '~':
                znak(QString(QChar(0x00A0)));
                break;
            case '_':
                znak(QString(QChar(0x2011)));
                break;
            case '-':
                break;
            case '\r':
            case '\n':
                koniecAkapitu();
                break;
            default:
                znak(QString(d)); // "\\", "\{", "\}" and other symbols stand for themselves
            }
            poczatekGrupy = false;
        }
        zakoncz();
        if (blad)
            *blad = QStringLiteral("Tekst RTF jest niekompletny.");
        return false;
    }

    void zakoncz()
    {
        wypiszBajty();
        if (!akapit.Fragmenty.isEmpty() || akapitRozpoczety || dok.Akapity.isEmpty())
            dok.Akapity.append(akapit);
    }
};

// ---------------------------------------------------------------- writing

// Appends the RTF of a text to `out`.
void dopiszTekstRtf(QString& out, QStringView t)
{
    static const char kHex[] = "0123456789abcdef";
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\t') {
            out += QLatin1StringView("\\tab ");
        } else if (u == 0x00A0) {
            out += QLatin1StringView("\\~");
        } else if (u == 0x2028 || u == '\n' || u == '\r') {
            out += QLatin1StringView("\\line ");
        } else if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else if (u < 0x20) {
            // other control characters are not text
        } else {
            out += QLatin1StringView("\\u");
            out += QString::number(int(int16_t(u)));
            const QByteArray ansi = TekstNaAnsi(QString(c));
            const uchar bajt = ansi.isEmpty() ? uchar('?') : uchar(ansi[0]);
            if (bajt >= 0x20 && bajt < 0x7F && bajt != '\\' && bajt != '{' && bajt != '}') {
                out += QLatin1Char(char(bajt));
            } else {
                out += QLatin1StringView("\\'");
                out += QLatin1Char(kHex[bajt >> 4]);
                out += QLatin1Char(kHex[bajt & 0xF]);
            }
        }
    }
}

int kolorPlatformy(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QColor kolorQt(int kolor)
{
    return QColor(kolor & 0xFF, (kolor >> 8) & 0xFF, (kolor >> 16) & 0xFF);
}

QTextBlockFormat formatAkapitu(int wyrownanie)
{
    QTextBlockFormat blok;
    blok.setAlignment(wyrownanie == 1 ? Qt::AlignHCenter
            : wyrownanie == 2         ? (Qt::AlignRight | Qt::AlignAbsolute)
                                      : (Qt::AlignLeft | Qt::AlignAbsolute));
    return blok;
}

int wyrownanie(const QTextBlockFormat& blok)
{
    const Qt::Alignment wyr = blok.alignment() & Qt::AlignHorizontal_Mask;
    return (wyr & Qt::AlignHCenter) ? 1 : (wyr & Qt::AlignRight) ? 2 : 0;
}

// The face of a run, kept in its format. It also tells formats of different faces apart by the hash
// of the document's format table, which hashes a list of font families by its length alone: without
// it every new face is compared with every format of one face before it is added.
constexpr int kWlasnosciKroju = QTextFormat::UserProperty + 0x5254;
// The size of a run shown in the default size (see FormatyRtf).
constexpr int kWlasnoscRozmiaru = QTextFormat::UserProperty + 0x5255;

// The formats of the runs and paragraphs that one load or paste inserts: one format per distinct
// face, size, colour, bold and italic, made once and looked up by that key. A document shows at most
// kMaksWygladow distinct looks (face, size and style) in at most kMaksKrojow faces: every look takes a
// font of its own, the platform's font cache grows slow beyond a few hundred, and a face that the
// system lacks costs a search for a substitute. A run beyond that is shown in the document's default
// face and size, and keeps its own in its format for the RTF written back.
class FormatyRtf {
public:
    explicit FormatyRtf(const QTextDocument* dokument)
    {
        // What the document shows already counts.
        if (!dokument)
            return;
        for (const QTextFormat& f : dokument->allFormats()) {
            if (!f.isCharFormat())
                continue;
            const QTextCharFormat z = f.toCharFormat();
            const QStringList rodziny = z.fontFamilies().toStringList();
            mPokazane.insert(
                Klucz { rodziny.value(0), z.fontPointSize(), -1, z.fontWeight() >= QFont::DemiBold, z.fontItalic() });
            mKroje.insert(rodziny.value(0));
        }
    }

    const QTextCharFormat& znaki(const RtfFragment& f)
    {
        const double rozmiar = f.Rozmiar > 0 && std::isfinite(f.Rozmiar) ? std::min(f.Rozmiar, 1600.0) : 0;
        const Klucz k { f.Czcionka, rozmiar, f.Kolor, f.Pogrubienie, f.Kursywa };
        auto it = mZnaki.constFind(k);
        if (it != mZnaki.constEnd())
            return *it;
        QTextCharFormat fmt;
        const Klucz wyglad { f.Czcionka, rozmiar, -1, f.Pogrubienie, f.Kursywa };
        const bool pokazany = mPokazane.contains(wyglad)
            || (mPokazane.size() < kMaksWygladow
                && (mKroje.contains(f.Czcionka) || mKroje.size() < kMaksKrojow));
        if (pokazany) {
            mPokazane.insert(wyglad);
            mKroje.insert(f.Czcionka);
            if (!f.Czcionka.isEmpty())
                fmt.setFontFamilies({ f.Czcionka });
            if (rozmiar > 0)
                fmt.setFontPointSize(rozmiar);
        } else if (rozmiar > 0) {
            fmt.setProperty(kWlasnoscRozmiaru, rozmiar);
        }
        if (!f.Czcionka.isEmpty())
            fmt.setProperty(kWlasnosciKroju, f.Czcionka);
        if (f.Kolor >= 0)
            fmt.setForeground(kolorQt(f.Kolor));
        fmt.setFontWeight(f.Pogrubienie ? QFont::Bold : QFont::Normal);
        fmt.setFontItalic(f.Kursywa);
        return *mZnaki.insert(k, fmt);
    }

    const QTextBlockFormat& akapit(int wyrownanie)
    {
        const int w = std::clamp(wyrownanie, 0, 2);
        if (!mAkapity[w])
            mAkapity[w] = formatAkapitu(w);
        return *mAkapity[w];
    }

private:
    static constexpr int kMaksWygladow = 64;
    static constexpr int kMaksKrojow = 16;

    // A run's look: face, size, colour (-1 for the looks shown, which the colour does not change),
    // bold, italic.
    struct Klucz {
        QString kroj;
        double rozmiar;
        int kolor;
        bool pogrubienie;
        bool kursywa;
        bool operator==(const Klucz&) const = default;
        friend size_t qHash(const Klucz& k, size_t ziarno = 0)
        {
            return qHashMulti(ziarno, k.kroj, k.rozmiar, k.kolor, k.pogrubienie, k.kursywa);
        }
    };

    QHash<Klucz, QTextCharFormat> mZnaki;
    QSet<Klucz> mPokazane;
    QSet<QString> mKroje; // the faces shown
    std::optional<QTextBlockFormat> mAkapity[3];
};

} // namespace

bool CzytajRtf(const QString& rtf, RtfDokument& wynik, QString* blad)
{
    Czytnik czytnik(rtf);
    const bool ok = czytnik.czytaj(blad);
    wynik = czytnik.dok;
    if (wynik.Akapity.isEmpty())
        wynik.Akapity.append(RtfAkapit());
    return ok;
}

QString PiszRtf(const RtfDokument& dokument)
{
    // The tables in order of first use; the numbers are looked up by name and colour.
    QStringList czcionki;
    QList<int> kolory;
    QHash<QString, int> numeryCzcionek;
    QHash<int, int> numeryKolorow;
    for (const RtfAkapit& a : dokument.Akapity)
        for (const RtfFragment& f : a.Fragmenty) {
            if (!f.Czcionka.isEmpty() && !numeryCzcionek.contains(f.Czcionka)) {
                numeryCzcionek.insert(f.Czcionka, int(czcionki.size()));
                czcionki.append(f.Czcionka);
            }
            if (f.Kolor >= 0 && !numeryKolorow.contains(f.Kolor & 0xFFFFFF)) {
                numeryKolorow.insert(f.Kolor & 0xFFFFFF, int(kolory.size()) + 1);
                kolory.append(f.Kolor & 0xFFFFFF);
            }
        }
    if (czcionki.isEmpty())
        czcionki.append(QStringLiteral("Tahoma"));

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff0\\deflang1045{\\fonttbl");
    for (int i = 0; i < czcionki.size(); ++i) {
        out += QLatin1StringView("{\\f");
        out += QString::number(i);
        out += QLatin1StringView("\\fnil\\fcharset238 ");
        dopiszTekstRtf(out, czcionki[i]);
        out += QLatin1StringView(";}");
    }
    out += QStringLiteral("}\r\n{\\colortbl;");
    for (const int k : kolory)
        out += QStringLiteral("\\red%1\\green%2\\blue%3;")
                   .arg(k & 0xFF)
                   .arg((k >> 8) & 0xFF)
                   .arg((k >> 16) & 0xFF);
    out += QStringLiteral("}\r\n");

    for (int i = 0; i < dokument.Akapity.size(); ++i) {
        const RtfAkapit& a = dokument.Akapity[i];
        out += QLatin1StringView("\\pard");
        out += a.Wyrownanie == 1 ? QLatin1StringView("\\qc")
            : a.Wyrownanie == 2  ? QLatin1StringView("\\qr")
                                 : QLatin1StringView("\\ql");
        for (const RtfFragment& f : a.Fragmenty) {
            if (f.Tekst.isEmpty())
                continue;
            const int nrCzcionki = f.Czcionka.isEmpty() ? 0 : numeryCzcionek.value(f.Czcionka);
            const int polPunkty = f.Rozmiar > 0 && std::isfinite(f.Rozmiar)
                ? int(std::lround(std::min(f.Rozmiar, 1600.0) * 2))
                : int(kDomyslnyRozmiar * 2);
            const int nrKoloru = f.Kolor >= 0 ? numeryKolorow.value(f.Kolor & 0xFFFFFF) : 0;
            out += QLatin1StringView("\\plain\\f");
            out += QString::number(nrCzcionki);
            out += QLatin1StringView("\\fs");
            out += QString::number(polPunkty);
            out += QLatin1StringView("\\cf");
            out += QString::number(nrKoloru);
            if (f.Pogrubienie)
                out += QLatin1StringView("\\b");
            if (f.Kursywa)
                out += QLatin1StringView("\\i");
            out += QLatin1Char(' ');
            dopiszTekstRtf(out, f.Tekst);
        }
        if (i + 1 < dokument.Akapity.size())
            out += QLatin1StringView("\\par\r\n");
    }
    out += QLatin1StringView("}\r\n");
    return out;
}

RtfDokument RtfZDokumentu(const QTextDocument& dokument)
{
    RtfDokument wynik;
    const QFont domyslna = dokument.defaultFont();
    for (QTextBlock blok = dokument.begin(); blok.isValid(); blok = blok.next()) {
        RtfAkapit a;
        a.Wyrownanie = wyrownanie(blok.blockFormat());
        for (auto it = blok.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid() || frag.text().isEmpty())
                continue;
            const QTextCharFormat fmt = frag.charFormat();
            RtfFragment f;
            f.Tekst = frag.text();
            f.Tekst.replace(QChar::LineSeparator, QChar(0x2028));
            // A run shown in the default face keeps its own face and size in the format (see WstawRtf).
            const QStringList rodziny = fmt.fontFamilies().toStringList();
            const QString kroj = fmt.stringProperty(kWlasnosciKroju);
            f.Czcionka = !kroj.isEmpty() ? kroj : !rodziny.isEmpty() ? rodziny.first() : domyslna.family();
            const double pt = fmt.hasProperty(kWlasnoscRozmiaru) ? fmt.doubleProperty(kWlasnoscRozmiaru)
                                                                : fmt.fontPointSize();
            f.Rozmiar = pt > 0 ? pt : (domyslna.pointSizeF() > 0 ? domyslna.pointSizeF() : kDomyslnyRozmiar);
            if (fmt.hasProperty(QTextFormat::ForegroundBrush) && fmt.foreground().style() != Qt::NoBrush)
                f.Kolor = kolorPlatformy(fmt.foreground().color());
            f.Pogrubienie = fmt.hasProperty(QTextFormat::FontWeight) ? fmt.fontWeight() >= QFont::DemiBold
                                                                     : domyslna.bold();
            f.Kursywa = fmt.hasProperty(QTextFormat::FontItalic) ? fmt.fontItalic() : domyslna.italic();
            dolacz(a.Fragmenty, f);
        }
        wynik.Akapity.append(a);
    }
    if (wynik.Akapity.isEmpty())
        wynik.Akapity.append(RtfAkapit());
    return wynik;
}

void DokumentZRtf(QTextDocument& cel, const RtfDokument& dokument)
{
    // Loading is no step the user can undo; the undo stack would also hold every run once more.
    const bool cofanie = cel.isUndoRedoEnabled();
    cel.setUndoRedoEnabled(false);
    cel.clear();
    {
        QTextCursor kursor(&cel);
        kursor.beginEditBlock();
        if (!dokument.Akapity.isEmpty())
            kursor.setBlockFormat(formatAkapitu(dokument.Akapity.first().Wyrownanie));
        WstawRtf(kursor, dokument);
        kursor.endEditBlock();
    }
    cel.setUndoRedoEnabled(cofanie);
}

void WstawRtf(QTextCursor& kursor, const RtfDokument& dokument)
{
    FormatyRtf formaty(kursor.document());
    // Paragraphs that begin with the format of the paragraph before them are inserted together, as
    // paragraph separators in one text: a text of many short or empty paragraphs loads quickly.
    qsizetype oczekujace = 0;
    const auto wstawOczekujace = [&] {
        if (oczekujace > 0)
            kursor.insertText(QString(oczekujace, QChar::ParagraphSeparator), kursor.charFormat());
        oczekujace = 0;
    };
    for (int i = 0; i < dokument.Akapity.size(); ++i) {
        const RtfAkapit& a = dokument.Akapity[i];
        if (i > 0) {
            const QTextBlockFormat& format = formaty.akapit(a.Wyrownanie);
            if (kursor.blockFormat() == format) {
                ++oczekujace;
            } else {
                wstawOczekujace();
                kursor.insertBlock(format);
            }
        }
        if (a.Fragmenty.isEmpty())
            continue;
        wstawOczekujace();
        for (const RtfFragment& f : a.Fragmenty) {
            QString tekst = f.Tekst;
            tekst.replace(QChar(0x2028), QChar::LineSeparator);
            kursor.insertText(tekst, formaty.znaki(f));
        }
    }
    wstawOczekujace();
}

RtfDokument RtfZWklejonego(const QTextDocument& wklejony)
{
    RtfDokument wynik;
    const auto akapit = [&wynik](const QTextBlock& blok) {
        RtfAkapit a;
        a.Wyrownanie = wyrownanie(blok.blockFormat());
        for (auto it = blok.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat fmt = frag.charFormat();
            if (!frag.isValid() || fmt.isImageFormat())
                continue;
            RtfFragment f;
            f.Tekst = frag.text();
            f.Tekst.remove(QChar::ObjectReplacementCharacter);
            f.Tekst.replace(QChar::LineSeparator, QChar(0x2028));
            if (f.Tekst.isEmpty())
                continue;
            if (fmt.fontPointSize() > 0)
                f.Rozmiar = fmt.fontPointSize();
            else if (fmt.hasProperty(QTextFormat::FontPixelSize)
                && fmt.intProperty(QTextFormat::FontPixelSize) > 0)
                f.Rozmiar = fmt.intProperty(QTextFormat::FontPixelSize) * 0.75; // CSS pixels at 96 per inch
            if (fmt.hasProperty(QTextFormat::ForegroundBrush) && fmt.foreground().style() != Qt::NoBrush)
                f.Kolor = kolorPlatformy(fmt.foreground().color());
            f.Pogrubienie = fmt.fontWeight() >= QFont::DemiBold;
            f.Kursywa = fmt.fontItalic();
            dolacz(a.Fragmenty, f);
        }
        wynik.Akapity.append(a);
    };
    // Paragraphs of the text and of plain frames; tables are left out whole, with the empty paragraph
    // that a document keeps after each of them.
    const std::function<void(const QTextFrame*)> ramka = [&](const QTextFrame* r) {
        bool poTabeli = false;
        for (auto it = r->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* dziecko = it.currentFrame()) {
                poTabeli = qobject_cast<QTextTable*>(dziecko) != nullptr;
                if (!poTabeli)
                    ramka(dziecko);
            } else if (it.currentBlock().isValid()) {
                if (!(poTabeli && it.currentBlock().length() <= 1))
                    akapit(it.currentBlock());
                poTabeli = false;
            }
        }
    };
    ramka(wklejony.rootFrame());
    return wynik;
}

bool WczytajRtf(QTextDocument& cel, const QString& rtf, QString* blad)
{
    RtfDokument dok;
    if (!CzytajRtf(rtf, dok, blad))
        return false;
    DokumentZRtf(cel, dok);
    return true;
}

QString ZapiszRtf(const QTextDocument& dokument)
{
    return PiszRtf(RtfZDokumentu(dokument));
}

QString ZnacznikiZDokumentu(const QTextDocument& dokument)
{
    return ZnacznikiZRtf(RtfZDokumentu(dokument));
}

QString ZnacznikiZRtf(const QString& rtf)
{
    RtfDokument dokument;
    CzytajRtf(rtf, dokument);
    return ZnacznikiZRtf(dokument);
}

void UstawZnacznikiZRtfModelu()
{
    gZnacznikiZRtf = [](const QString& rtf) { return ZnacznikiZRtf(rtf); };
}

QString ZnacznikiZRtf(const RtfDokument& dokument)
{
    QList<QList<MarkupRun>> akapity;
    for (const RtfAkapit& a : dokument.Akapity) {
        QList<MarkupRun> runy;
        for (const RtfFragment& f : a.Fragmenty) {
            const TextStyle styl { f.Pogrubienie, f.Kursywa };
            if (!runy.isEmpty() && runy.last().Style == styl)
                runy.last().Text += f.Tekst;
            else
                runy.append(MarkupRun { f.Tekst, styl });
        }
        akapity.append(runy);
    }
    return WriteTextHtml(akapity).trimmed();
}

void DokumentZeZnacznikow(QTextDocument& cel, const QString& znaczniki, int wyrownanie)
{
    TextHTML tekst;
    ParseTextHtml(tekst, znaczniki);
    RtfDokument dok;
    for (const TextLine& linia : tekst.Lines) {
        RtfAkapit a;
        a.Wyrownanie = std::clamp(wyrownanie, 0, 2);
        for (const TextFragment& frag : linia.Fragments) {
            RtfFragment f;
            f.Tekst = UnescapeHtml(frag.Text);
            f.Pogrubienie = frag.Bold;
            f.Kursywa = frag.Italic;
            a.Fragmenty.append(f);
        }
        dok.Akapity.append(a);
    }
    if (dok.Akapity.isEmpty())
        dok.Akapity.append(RtfAkapit { std::clamp(wyrownanie, 0, 2), {} });
    DokumentZRtf(cel, dok);
}
