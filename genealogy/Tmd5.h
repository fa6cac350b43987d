#pragma once
// MD5 message digest (RFC 1321) of a text taken in the ANSI code page (Windows-1250).

#include <QByteArray>
#include <QString>

#include <cstdint>

/// State of one running digest.
struct MD5_CTX {
    uint32_t state[4];
    uint32_t count[2]; ///< message length in bits, low word first
    unsigned char buffer[64];
};

/// MD5 of an 8-bit text as 32 upper-case hexadecimal digits.
class TMD5 {
public:
    QByteArray InputString; ///< the text to hash, in the ANSI code page
    QByteArray DigestString; ///< 32 upper-case hex digits of the last hash; empty before the first

    void SetInputString(const QByteArray& tekst) { InputString = tekst; }
    /// Takes a Unicode text in the ANSI code page (characters it lacks become '?').
    void SetInputString(const QString& tekst);
    QByteArray GetInputString() const { return InputString; }

    /// Hashes `InputString` up to its first zero byte.
    void HashString();
    /// Hashes the bytes up to the terminating zero and sets `DigestString`.
    void MDString(const char* tekst);

    static void MD5Init(MD5_CTX* context);
    static void MD5Update(MD5_CTX* context, const unsigned char* input, unsigned int inputLen);
    static void MD5Final(unsigned char digest[16], MD5_CTX* context);
    static void MD5Transform(uint32_t state[4], const unsigned char block[64]);
    static void Encode(unsigned char* output, const uint32_t* input, unsigned int len);
    static void Decode(uint32_t* output, const unsigned char* input, unsigned int len);
    static void MD5_memcpy(unsigned char* output, const unsigned char* input, unsigned int len);
    static void MD5_memset(unsigned char* output, int value, unsigned int len);
};

/// Text in the ANSI code page Windows-1250; characters outside it become '?'.
QByteArray TekstNaAnsi(const QString& tekst);
/// Text from the ANSI code page Windows-1250.
QString AnsiNaTekst(const QByteArray& dane);
/// MD5 of a text in the ANSI code page, 32 upper-case hexadecimal digits.
QString SkrotMD5(const QString& tekst);
