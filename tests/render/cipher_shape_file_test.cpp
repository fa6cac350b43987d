// The shape-file cipher: RC4 against the published test vectors, the MD5 key, and file round trips.
#include <gtest/gtest.h>

#include "render/Cryptograph.h"
#include "testsupport.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

using testsupport::writeAll;

// Bytes that are not all alike, so a wrong key stream cannot pass by accident.
QByteArray Pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

const QByteArray kPassword("Tarnika-test-password!");

} // namespace

// RC4 key streams match RFC 6229 at offsets 0 and 16, also when taken in uneven pieces.
TEST(Rc4, Rfc6229Vectors)
{
    struct Case {
        const char* keyHex;
        const char* offset0;
        const char* offset16;
    };
    const Case cases[] = {
        { "0102030405", "b2396305f03dc027ccc3524a0a1118a8", "6982944f18fc82d589c403a47a0d0919" },
        { "01020304050607", "293f02d47f37c9b633f2af5285feb46b", "e620f1390d19bd84e2e0fd752031afc1" },
        { "0102030405060708090a0b0c0d0e0f10", "9ac7cc9a609d1ef7b2932899cde41b97",
            "5248c4959014126a6e8a84f11d1a9e1c" },
    };
    for (const Case& c : cases) {
        Rc4 cipher(QByteArray::fromHex(c.keyHex));
        QByteArray first(7, '\0'), rest(25, '\0');
        cipher.Apply(first);
        cipher.Apply(rest);
        const QByteArray stream = first + rest;
        EXPECT_EQ(stream.left(16).toHex(), QByteArray(c.offset0)) << c.keyHex;
        EXPECT_EQ(stream.mid(16, 16).toHex(), QByteArray(c.offset16)) << c.keyHex;
    }
}

// The key is the 16-byte MD5 of the password's bytes.
TEST(Rc4, KeyIsMd5OfPassword)
{
    EXPECT_EQ(ShapeFileKey("abc").toHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(ShapeFileKey(kPassword).size(), 16);
}

// Enciphering and deciphering gives the bytes back for sizes around the block size; the
// enciphered file is exactly RC4(MD5(password)) over the plain bytes.
TEST(ShapeFileCipher, RoundTrip)
{
    QTemporaryDir dir;
    for (const int size : { 0, 1, 999, 1000, 1001, 2500 }) {
        const QByteArray plain = Pattern(size);
        const QString source = dir.filePath(QStringLiteral("plain-%1").arg(size));
        const QString target = dir.filePath(QStringLiteral("ciphered-%1.shp").arg(size));
        ASSERT_TRUE(writeAll(source, plain));
        ASSERT_TRUE(EncryptFileToFile(source, target, kPassword)) << size;

        const QByteArray ciphered = testsupport::readAll(target);
        ASSERT_EQ(ciphered.size(), size);
        QByteArray expected = plain;
        Rc4(ShapeFileKey(kPassword)).Apply(expected);
        EXPECT_EQ(ciphered, expected) << size;
        if (size > 0) {
            EXPECT_NE(ciphered, plain);
        }

        QByteArray back("prefix:");
        QBuffer buffer(&back);
        ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
        buffer.seek(back.size());
        ASSERT_TRUE(DecryptFileToStream(target, kPassword, &buffer));
        EXPECT_EQ(back, "prefix:" + plain) << size; // written at the stream's position
    }
}

// Another password deciphers to bytes of the same length that do not match.
TEST(ShapeFileCipher, WrongPasswordGivesOtherBytes)
{
    QTemporaryDir dir;
    const QByteArray plain = Pattern(300);
    ASSERT_TRUE(writeAll(dir.filePath("p"), plain));
    ASSERT_TRUE(EncryptFileToFile(dir.filePath("p"), dir.filePath("c"), kPassword));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(DecryptFileToStream(dir.filePath("c"), "another password", &buffer));
    EXPECT_EQ(buffer.data().size(), plain.size());
    EXPECT_NE(buffer.data(), plain);
}

// Empty arguments, missing files and unwritable targets fail, and a failure leaves an old target as it was.
TEST(ShapeFileCipher, FailuresLeaveTargetsIntact)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source");
    const QString target = dir.filePath("target.shp");
    ASSERT_TRUE(writeAll(source, "plain"));
    ASSERT_TRUE(writeAll(target, "old target"));

    EXPECT_FALSE(EncryptFileToFile(QString(), target, kPassword));
    EXPECT_FALSE(EncryptFileToFile(source, QString(), kPassword));
    EXPECT_FALSE(EncryptFileToFile(source, target, QByteArray()));
    EXPECT_FALSE(EncryptFileToFile(dir.filePath("missing"), target, kPassword));
    EXPECT_FALSE(EncryptFileToFile(source, dir.filePath("no/such/folder/t.shp"), kPassword));
    EXPECT_EQ(testsupport::readAll(target), QByteArray("old target"));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(DecryptFileToStream(QString(), kPassword, &buffer));
    EXPECT_FALSE(DecryptFileToStream(target, QByteArray(), &buffer));
    EXPECT_FALSE(DecryptFileToStream(target, kPassword, nullptr));
    EXPECT_FALSE(DecryptFileToStream(dir.filePath("missing"), kPassword, &buffer));
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(DecryptFileToStream(target, kPassword, &readOnly));
    EXPECT_TRUE(buffer.data().isEmpty());
}
