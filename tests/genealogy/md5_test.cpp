// MD5 component against QCryptographicHash, and the ANSI (Windows-1250) conversion behind it.
#include "genealogy/Tmd5.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

QByteArray wzorzec(const QByteArray& bajty)
{
    return QCryptographicHash::hash(bajty, QCryptographicHash::Md5).toHex().toUpper();
}

QByteArray md5(const QByteArray& bajty)
{
    TMD5 m;
    m.SetInputString(bajty);
    m.HashString();
    return m.DigestString;
}

// Known digests, block boundaries and a long text agree with QCryptographicHash.
TEST(Md5Test, MatchesReference)
{
    EXPECT_EQ(md5(QByteArray()), QByteArray("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(md5("abc"), QByteArray("900150983CD24FB0D6963F7D28E17F72"));
    QByteArray dlugi;
    for (int i = 0; i < 100000; ++i)
        dlugi += char('a' + i % 26);
    for (int dlugosc : { 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000, 100000 }) {
        const QByteArray tekst = dlugi.left(dlugosc);
        EXPECT_EQ(md5(tekst), wzorzec(tekst)) << dlugosc;
    }
}

// A zero byte ends the hashed text; the digest is empty before the first hash.
TEST(Md5Test, StopsAtZeroByte)
{
    TMD5 m;
    EXPECT_TRUE(m.DigestString.isEmpty());
    m.SetInputString(QByteArray("abc\0def", 7));
    m.HashString();
    EXPECT_EQ(m.DigestString, QByteArray("900150983CD24FB0D6963F7D28E17F72"));
    m.MDString("abc");
    EXPECT_EQ(m.DigestString, QByteArray("900150983CD24FB0D6963F7D28E17F72"));
}

// Polish letters are hashed in Windows-1250: the digest of the cp1250 bytes, not of UTF-8.
TEST(Md5Test, PolishTextInAnsiCodePage)
{
    const QString tekst = QStringLiteral("/dane/Zażółć gęślą jaźń.wt8http://example.org/ŁÓDŹ.jpg");
    const QByteArray cp1250(
        "/dane/Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1.wt8http://example.org/\xA3\xD3"
        "D\x8F.jpg");
    EXPECT_EQ(TekstNaAnsi(tekst), cp1250);
    EXPECT_EQ(AnsiNaTekst(cp1250), tekst);
    EXPECT_EQ(SkrotMD5(tekst), QString::fromLatin1(wzorzec(cp1250)));
    EXPECT_NE(SkrotMD5(tekst), QString::fromLatin1(wzorzec(tekst.toUtf8())));
    EXPECT_EQ(SkrotMD5(tekst).size(), 32);
}

// Characters outside the code page become '?', one per character.
TEST(Md5Test, UnmappableCharacters)
{
    EXPECT_EQ(TekstNaAnsi(QStringLiteral("a\u4E2Db\U0001F600c€")), QByteArray("a?b?c\x80"));
}

} // namespace
