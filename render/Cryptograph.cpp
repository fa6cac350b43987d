/*
 * Enciphers and deciphers shape files with RC4 keyed by the MD5 of a password. Both file functions
 * open the source through BezpiecznyPlik::Otworz with the project limit and pass it to
 * CipherStream. CipherStream keeps one Rc4 for the whole file, so each 1000-byte block continues
 * the key stream of the block before it. Encryption writes through a QSaveFile that is cancelled
 * on any failure, so the target changes only on success. Decryption writes straight into the
 * caller's stream.
 */
#include "render/Cryptograph.h"

#include "model/BezpiecznyPlik.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <utility>

namespace {

// Blocks of this many bytes are read, enciphered and written in turn.
constexpr qsizetype kBlock = 1000;

// Reads `in` block by block, applies the key stream and hands each block to `write`.
template <typename Write>
bool CipherStream(QIODevice& in, const QByteArray& password, Write&& write)
{
    Rc4 cipher(ShapeFileKey(password));
    QByteArray block(kBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(block.data(), kBlock);
        if (got < 0)
            return false;
        // A read of zero bytes ends the loop, and counts as success only when the device is at its
        // end.
        if (got == 0)
            return in.atEnd();
        // Only the bytes read are ciphered, so a short last block (2500 bytes read as 1000, 1000,
        // 500) enciphers just its 500 bytes.
        cipher.Apply(block.data(), got);
        if (!write(block.constData(), got))
            return false;
    }
}

} // namespace

Rc4::Rc4(QByteArrayView key)
{
    static const char zero = 0;
    // The schedule takes i modulo the key size, so an empty key would divide by zero; one zero
    // byte is used instead.
    if (key.isEmpty())
        key = QByteArrayView(&zero, 1);
    for (int i = 0; i < 256; ++i)
        S[i] = static_cast<std::uint8_t>(i);
    std::uint8_t j = 0;
    for (int i = 0; i < 256; ++i) {
        j = static_cast<std::uint8_t>(j + S[i] + static_cast<std::uint8_t>(key[i % key.size()]));
        std::swap(S[i], S[j]);
    }
}

void Rc4::Apply(char* data, qsizetype size)
{
    for (qsizetype n = 0; n < size; ++n) {
        I = static_cast<std::uint8_t>(I + 1);
        J = static_cast<std::uint8_t>(J + S[I]);
        std::swap(S[I], S[J]);
        data[n] = static_cast<char>(
            static_cast<std::uint8_t>(data[n]) ^ S[static_cast<std::uint8_t>(S[I] + S[J])]);
    }
}

QByteArray ShapeFileKey(const QByteArray& password)
{
    return QCryptographicHash::hash(password, QCryptographicHash::Md5);
}

bool EncryptFileToFile(const QString& source, const QString& target, const QByteArray& password)
{
    if (source.isEmpty() || target.isEmpty() || password.isEmpty())
        return false;
    QFile in;
    if (!BezpiecznyPlik::Otworz(in, source, BezpiecznyPlik::LimitProjektu))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const bool ok = CipherStream(
        in, password, [&out](const char* data, qint64 size) { return out.write(data, size) == size; });
    if (!ok) {
        out.cancelWriting();
        return false;
    }
    // A commit whose own last flush fails (a full disk) still reports success: flush first.
    if (!out.flush()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool DecryptFileToStream(const QString& file, const QByteArray& password, QIODevice* stream)
{
    if (file.isEmpty() || password.isEmpty() || !stream)
        return false;
    if (!stream->isWritable())
        return false;
    QFile in;
    if (!BezpiecznyPlik::Otworz(in, file, BezpiecznyPlik::LimitProjektu))
        return false;
    // Bytes written before a failing block stay in the stream.
    return CipherStream(
        in, password, [stream](const char* data, qint64 size) { return stream->write(data, size) == size; });
}
