#pragma once
// The cipher of the theme shape files: RC4 keyed with the 16-byte MD5 of a password. An enciphered
// file is the RC4 key stream applied byte for byte to the plain file: same length, no header, no check.

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <array>
#include <cstdint>

/// The RC4 stream cipher. Enciphering and deciphering are the same operation.
class Rc4 {
public:
    /// Key schedule over the key bytes (1 to 256 of them; an empty key is taken as one zero byte).
    explicit Rc4(QByteArrayView key);
    /// Applies the next `size` bytes of the key stream to `data` in place.
    void Apply(char* data, qsizetype size);
    /// The same on a whole array, in place.
    void Apply(QByteArray& data) { Apply(data.data(), data.size()); }

private:
    std::array<std::uint8_t, 256> S {};
    std::uint8_t I = 0;
    std::uint8_t J = 0;
};

/// The shape-file key of a password: the MD5 of its bytes (no terminating zero), 16 bytes.
QByteArray ShapeFileKey(const QByteArray& password);

/// Enciphers the source file into the target file with the password's key, in blocks of 1000 bytes.
/// The target is replaced only when the whole source has been enciphered and written. False when a
/// path or the password is empty, the source cannot be read or the target cannot be written.
bool EncryptFileToFile(const QString& source, const QString& target, const QByteArray& password);

/// Deciphers a file into `stream` (written at its current position). False when the path or the
/// password is empty, no stream is given, the file cannot be read or the stream does not take every byte.
bool DecryptFileToStream(const QString& file, const QByteArray& password, QIODevice* stream);
