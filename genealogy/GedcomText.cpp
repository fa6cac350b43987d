#include "genealogy/GedcomText.h"

#include "genealogy/Ansel.h"

#include <QStringDecoder>

#include <cstring>

namespace {

bool jestBlankiem(char c)
{
    return c == ' ' || c == '\t';
}

// The bytes are UTF-16: by a byte-order mark (`znacznik` receives its length), or, without one, by the
// zero byte beside the header's first character ("0"). `littleEndian` receives the byte order.
bool jestUtf16(QByteArrayView bajty, bool& littleEndian, qsizetype& znacznik)
{
    znacznik = bajty.startsWith("\xFF\xFE") || bajty.startsWith("\xFE\xFF") ? 2 : 0;
    if (znacznik) {
        littleEndian = bajty[0] == '\xFF';
        return true;
    }
    if (bajty.size() < 2 || (bajty[0] == 0) == (bajty[1] == 0))
        return false;
    littleEndian = bajty[0] != 0;
    return true;
}

QString zUtf16(QByteArrayView bajty, bool littleEndian)
{
    qsizetype zly;
    return DekodujUtf16(bajty, littleEndian, zly);
}

// The code units of UTF-16 bytes copied into `cel`; true when any of them is half of a surrogate
// pair. One loop over the units, which the compiler turns into vector code.
template <bool LittleEndian>
bool kopiujJednostki(const uchar* z, qsizetype n, char16_t* cel)
{
    char16_t polowy = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c
            = LittleEndian ? char16_t(z[2 * i] | z[2 * i + 1] << 8) : char16_t(z[2 * i] << 8 | z[2 * i + 1]);
        cel[i] = c;
        polowy |= char16_t((c & 0xF800) == 0xD800);
    }
    return polowy != 0;
}

// Length of the valid UTF-8 sequence at i (its code point in `znak`), or 0 when there is none.
int sekwencjaUtf8(QByteArrayView b, qsizetype i, char32_t& znak)
{
    const auto c = static_cast<unsigned char>(b[i]);
    int dlugosc;
    char32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
        dlugosc = 2;
        znak = c & 0x1F;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        dlugosc = 3;
        znak = c & 0x0F;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        dlugosc = 4;
        znak = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + dlugosc > b.size())
        return 0;
    for (int k = 1; k < dlugosc; ++k) {
        const auto d = static_cast<unsigned char>(b[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        znak = znak << 6 | (d & 0x3F);
    }
    if (znak < min || znak > 0x10FFFF || (znak >= 0xD800 && znak <= 0xDFFF))
        return 0;
    return dlugosc;
}

// UTF-8 whose stray bytes are read as code page 1250, one by one.
QString zUtf8ZZapasem(QByteArrayView bajty)
{
    QString wynik;
    wynik.reserve(bajty.size());
    for (qsizetype i = 0; i < bajty.size();) {
        const auto c = static_cast<unsigned char>(bajty[i]);
        char32_t znak = 0;
        const int dlugosc = c < 0x80 ? 0 : sekwencjaUtf8(bajty, i, znak);
        if (c < 0x80) {
            wynik.append(QChar(c));
            ++i;
        } else if (dlugosc > 0) {
            wynik.append(QStringView(QChar::fromUcs4(znak)));
            i += dlugosc;
        } else {
            wynik.append(DekodujCp1250(bajty.sliced(i, 1)));
            ++i;
        }
    }
    return wynik;
}

// Valid UTF-8 as such. Otherwise the bytes are weighed: when sequences of valid UTF-8 outnumber
// the stray high bytes, the file is UTF-8 with a few bytes of code page 1250 (read so); else it is
// code page 1250.
QString zUtf8LubCp1250(QByteArrayView bajty, QString* kodowanie)
{
    QStringDecoder dekoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString tekst = dekoder.decode(bajty);
    if (!dekoder.hasError()) {
        if (kodowanie)
            *kodowanie = QStringLiteral("UTF-8");
        return tekst;
    }
    qsizetype poprawne = 0, bledne = 0;
    for (qsizetype i = 0; i < bajty.size();) {
        if (static_cast<unsigned char>(bajty[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t znak;
        const int dlugosc = sekwencjaUtf8(bajty, i, znak);
        if (dlugosc > 0) {
            ++poprawne;
            i += dlugosc;
        } else {
            ++bledne;
            ++i;
        }
    }
    if (poprawne > bledne) {
        if (kodowanie)
            *kodowanie = QStringLiteral("UTF-8");
        return zUtf8ZZapasem(bajty);
    }
    if (kodowanie)
        *kodowanie = QStringLiteral("WINDOWS-1250");
    return DekodujCp1250(bajty);
}

} // namespace

QByteArray ZnakiZNaglowkaGedcom(const QByteArray& bajty)
{
    // The header is the first record; its CHAR line is at level 1. Look no further than the next
    // level-0 line (or a sane number of bytes for files without one).
    const qsizetype koniec = qMin<qsizetype>(bajty.size(), 1 << 20);
    qsizetype i = 0;
    int liniePoziomu0 = 0;
    while (i < koniec) {
        qsizetype j = i;
        while (j < koniec && bajty[j] != '\r' && bajty[j] != '\n')
            ++j;
        QByteArray linia = bajty.mid(i, j - i).trimmed();
        i = j + 1;
        if (linia.isEmpty())
            continue;
        qsizetype p = 0;
        while (p < linia.size() && !jestBlankiem(linia[p]))
            ++p;
        const QByteArray poziom = linia.left(p);
        QByteArray reszta = linia.mid(p).trimmed();
        qsizetype q = 0;
        while (q < reszta.size() && !jestBlankiem(reszta[q]))
            ++q;
        const QByteArray znacznik = reszta.left(q);
        if (poziom == "0" && ++liniePoziomu0 > 1)
            break;
        if (poziom == "1" && znacznik == "CHAR")
            return reszta.mid(q).trimmed().toUpper();
    }
    return {};
}

QString DekodujPlikGedcom(const QByteArray& bajty, QString* kodowanie)
{
    auto nazwij = [kodowanie](const char* nazwa) {
        if (kodowanie)
            *kodowanie = QString::fromLatin1(nazwa);
    };
    if (bajty.startsWith("\xEF\xBB\xBF")) {
        nazwij("UTF-8");
        return QString::fromUtf8(QByteArrayView(bajty).sliced(3));
    }
    bool le = true;
    qsizetype znacznik = 0;
    if (jestUtf16(bajty, le, znacznik)) {
        nazwij(le ? "UTF-16LE" : "UTF-16BE");
        return zUtf16(QByteArrayView(bajty).sliced(znacznik), le);
    }

    const QByteArray znaki = ZnakiZNaglowkaGedcom(bajty);
    if (znaki == "ANSEL") {
        nazwij("ANSEL");
        return DekodujAnsel(bajty);
    }
    if (znaki == "ANSI" || znaki == "WINDOWS-1250" || znaki == "CP1250" || znaki == "WINDOWS"
        || znaki == "IBM WINDOWS" || znaki == "WINDOWS1250") {
        nazwij("WINDOWS-1250");
        return DekodujCp1250(bajty);
    }
    // UTF-8, UNICODE written in 8 bits, ASCII, or nothing declared.
    return zUtf8LubCp1250(bajty, kodowanie);
}

QString DekodujUtf16(QByteArrayView bajty, bool littleEndian, qsizetype& niesparowany)
{
    const qsizetype jednostki = bajty.size() / 2;
    const bool reszta = bajty.size() % 2 != 0;
    QString tekst(jednostki + (reszta ? 1 : 0), Qt::Uninitialized);
    char16_t* cel = reinterpret_cast<char16_t*>(tekst.data());
    const auto* z = reinterpret_cast<const uchar*>(bajty.data());
    const bool polowy
        = littleEndian ? kopiujJednostki<true>(z, jednostki, cel) : kopiujJednostki<false>(z, jednostki, cel);
    // A last byte without its pair is no character: it stands as the replacement character.
    if (reszta)
        cel[jednostki] = QChar::ReplacementCharacter;
    // A byte-order mark at the start is no text.
    if (!tekst.isEmpty() && tekst.front() == QChar::ByteOrderMark)
        tekst.remove(0, 1);
    // Pairs are looked at only in a text that holds halves of them at all.
    niesparowany = polowy ? NiesparowanyZnakZastepczy(tekst) : -1;
    return tekst;
}

qsizetype NiesparowanyZnakZastepczy(QStringView tekst)
{
    const qsizetype n = tekst.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = tekst[i];
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < n && tekst[i + 1].isLowSurrogate())
            ++i;
        else
            return i;
    }
    return -1;
}

qsizetype PierwszyBladUtf8(QByteArrayView bajty)
{
    for (qsizetype i = 0; i < bajty.size();) {
        if (static_cast<unsigned char>(bajty[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t znak = 0;
        const int dlugosc = sekwencjaUtf8(bajty, i, znak);
        if (dlugosc == 0)
            return i;
        i += dlugosc;
    }
    return -1;
}

QString PowodNiepoprawnegoTekstu(const QString& kodowanie, QStringView tekst, qsizetype pozycja)
{
    qsizetype wiersz = 1, poczatek = 0;
    for (qsizetype i = 0; i < pozycja && i < tekst.size(); ++i) {
        const char16_t c = tekst[i].unicode();
        if (c == u'\n' || (c == u'\r' && (i + 1 >= tekst.size() || tekst[i + 1] != u'\n'))) {
            ++wiersz;
            poczatek = i + 1;
        }
    }
    return QStringLiteral("zawiera bajty, które nie są poprawnym tekstem %1 (wiersz %2, kolumna %3)")
        .arg(kodowanie)
        .arg(wiersz)
        .arg(pozycja - poczatek + 1);
}

QByteArray DekodujPlikGedcomUtf8(QByteArray bajty, QString* kodowanie, QString* blad)
{
    // The common case, UTF-8 (or plain ASCII) with or without a byte-order mark, needs no copy.
    const bool bom = bajty.startsWith("\xEF\xBB\xBF");
    bool le = true;
    qsizetype znacznik = 0;
    const bool utf16 = jestUtf16(bajty, le, znacznik);
    if (!utf16 && QByteArrayView(bajty).sliced(bom ? 3 : 0).isValidUtf8()) {
        const QByteArray znaki = bom ? QByteArray() : ZnakiZNaglowkaGedcom(bajty);
        const bool osmiobitowe = znaki == "ANSEL" || znaki == "ANSI" || znaki == "WINDOWS-1250"
            || znaki == "CP1250" || znaki == "WINDOWS" || znaki == "IBM WINDOWS" || znaki == "WINDOWS1250";
        // An 8-bit file whose high bytes happen to form valid UTF-8 still follows its CHAR line;
        // without high bytes every decoding gives the same text.
        bool wysokie = false;
        if (osmiobitowe)
            for (char c : bajty)
                if (static_cast<unsigned char>(c) >= 0x80) {
                    wysokie = true;
                    break;
                }
        if (!wysokie) {
            if (kodowanie)
                *kodowanie = osmiobitowe
                    ? (znaki == "ANSEL" ? QStringLiteral("ANSEL") : QStringLiteral("WINDOWS-1250"))
                    : QStringLiteral("UTF-8");
            if (bom)
                std::memset(bajty.data(), ' ', 3);
            return bajty;
        }
    }
    if (utf16) {
        // A lone half of a pair would become "?" in UTF-8: the file is refused, as broken text is.
        // The decoding finds it.
        if (kodowanie)
            *kodowanie = le ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE");
        qsizetype zly = -1;
        const QString tekst = DekodujUtf16(QByteArrayView(bajty).sliced(znacznik), le, zly);
        bajty = QByteArray();
        if (zly >= 0) {
            if (blad)
                *blad = PowodNiepoprawnegoTekstu(QStringLiteral("UTF-16"), tekst, zly);
            return QByteArray();
        }
        return tekst.toUtf8();
    }
    QString nazwa;
    const QString tekst = DekodujPlikGedcom(bajty, &nazwa);
    if (kodowanie)
        *kodowanie = nazwa;
    return tekst.toUtf8();
}
