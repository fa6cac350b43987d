#include "genealogy/GedcomText.h"

#include "genealogy/Ansel.h"

#include <QStringDecoder>

namespace {

bool jestBlankiem(char c) { return c == ' ' || c == '\t'; }

QString zUtf16(QByteArrayView bajty, bool littleEndian)
{
    QStringDecoder dekoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
        QStringConverter::Flag::Stateless);
    return dekoder.decode(bajty);
}

// UTF-8 when the bytes are valid UTF-8, else code page 1250.
QString zUtf8LubCp1250(QByteArrayView bajty, QString* kodowanie)
{
    QStringDecoder dekoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString tekst = dekoder.decode(bajty);
    if (!dekoder.hasError()) {
        if (kodowanie)
            *kodowanie = QStringLiteral("UTF-8");
        return tekst;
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
    if (bajty.startsWith("\xFF\xFE")) {
        nazwij("UTF-16LE");
        return zUtf16(QByteArrayView(bajty).sliced(2), true);
    }
    if (bajty.startsWith("\xFE\xFF")) {
        nazwij("UTF-16BE");
        return zUtf16(QByteArrayView(bajty).sliced(2), false);
    }
    // UTF-16 without a mark: the header's first character ("0") has a zero byte beside it.
    if (bajty.size() >= 2 && bajty[0] != 0 && bajty[1] == 0) {
        nazwij("UTF-16LE");
        return zUtf16(bajty, true);
    }
    if (bajty.size() >= 2 && bajty[0] == 0 && bajty[1] != 0) {
        nazwij("UTF-16BE");
        return zUtf16(bajty, false);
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
