/*
 * Computes the MD5 digest of text after converting it to Windows-1250 bytes, and converts between
 * QString and those bytes in both directions through one 128-entry table. A TMD5 is used in the
 * order SetInputString, HashString, then reading DigestString; SkrotMD5 runs that sequence and
 * returns 32 uppercase hex digits. MDString drives an MD5_CTX through MD5Init, MD5Update and
 * MD5Final, which call MD5Transform once for each full 64-byte block.
 */
#include "genealogy/Tmd5.h"

#include <QHash>

#include <cstring>

namespace {

// Code points of the bytes 0x80..0xFF of Windows-1250; the five unassigned bytes map to their C1 controls.
const char16_t kCp1250[128] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0083,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x0088,
    0x2030,
    0x0160,
    0x2039,
    0x015A,
    0x0164,
    0x017D,
    0x0179,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x0098,
    0x2122,
    0x0161,
    0x203A,
    0x015B,
    0x0165,
    0x017E,
    0x017A,
    0x00A0,
    0x02C7,
    0x02D8,
    0x0141,
    0x00A4,
    0x0104,
    0x00A6,
    0x00A7,
    0x00A8,
    0x00A9,
    0x015E,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x017B,
    0x00B0,
    0x00B1,
    0x02DB,
    0x0142,
    0x00B4,
    0x00B5,
    0x00B6,
    0x00B7,
    0x00B8,
    0x0105,
    0x015F,
    0x00BB,
    0x013D,
    0x02DD,
    0x013E,
    0x017C,
    0x0154,
    0x00C1,
    0x00C2,
    0x0102,
    0x00C4,
    0x0139,
    0x0106,
    0x00C7,
    0x010C,
    0x00C9,
    0x0118,
    0x00CB,
    0x011A,
    0x00CD,
    0x00CE,
    0x010E,
    0x0110,
    0x0143,
    0x0147,
    0x00D3,
    0x00D4,
    0x0150,
    0x00D6,
    0x00D7,
    0x0158,
    0x016E,
    0x00DA,
    0x0170,
    0x00DC,
    0x00DD,
    0x0162,
    0x00DF,
    0x0155,
    0x00E1,
    0x00E2,
    0x0103,
    0x00E4,
    0x013A,
    0x0107,
    0x00E7,
    0x010D,
    0x00E9,
    0x0119,
    0x00EB,
    0x011B,
    0x00ED,
    0x00EE,
    0x010F,
    0x0111,
    0x0144,
    0x0148,
    0x00F3,
    0x00F4,
    0x0151,
    0x00F6,
    0x00F7,
    0x0159,
    0x016F,
    0x00FA,
    0x0171,
    0x00FC,
    0x00FD,
    0x0163,
    0x02D9,
};

// Constants for MD5Transform (RFC 1321).
constexpr unsigned S11 = 7, S12 = 12, S13 = 17, S14 = 22;
constexpr unsigned S21 = 5, S22 = 9, S23 = 14, S24 = 20;
constexpr unsigned S31 = 4, S32 = 11, S33 = 16, S34 = 23;
constexpr unsigned S41 = 6, S42 = 10, S43 = 15, S44 = 21;

// Only the first byte is set and aggregate initialisation zeroes the other 63, giving the single 1
// bit and the zeros that MD5Final appends.
const unsigned char PADDING[64] = { 0x80 };

inline uint32_t F(uint32_t x, uint32_t y, uint32_t z)
{
    return (x & y) | (~x & z);
}
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z)
{
    return (x & z) | (y & ~z);
}
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z)
{
    return x ^ y ^ z;
}
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z)
{
    return y ^ (x | ~z);
}
// Every shift count used lies between 4 and 23, so neither shift reaches 32, which would be
// undefined for a 32-bit value.
inline uint32_t ROTATE_LEFT(uint32_t x, unsigned n)
{
    return (x << n) | (x >> (32 - n));
}

// Each step adds the round function, a message word and a constant to a, rotates the sum, then
// adds b. Successive calls rotate the roles of a, b, c and d.
inline void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, unsigned s, uint32_t ac)
{
    a += F(b, c, d) + x + ac;
    a = ROTATE_LEFT(a, s) + b;
}
inline void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, unsigned s, uint32_t ac)
{
    a += G(b, c, d) + x + ac;
    a = ROTATE_LEFT(a, s) + b;
}
inline void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, unsigned s, uint32_t ac)
{
    a += H(b, c, d) + x + ac;
    a = ROTATE_LEFT(a, s) + b;
}
inline void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, unsigned s, uint32_t ac)
{
    a += I(b, c, d) + x + ac;
    a = ROTATE_LEFT(a, s) + b;
}

} // namespace

void TMD5::SetInputString(const QString& tekst)
{
    // Characters the code page lacks become '?', so different texts can produce the same digest.
    InputString = TekstNaAnsi(tekst);
}

void TMD5::HashString()
{
    // The bytes are hashed up to the first zero byte, because MDString measures them with strlen.
    MDString(InputString.constData());
}

void TMD5::MDString(const char* tekst)
{
    MD5_CTX context;
    unsigned char digest[16];
    // A null pointer hashes as zero bytes; MD5_memcpy then skips the copy from that null input.
    const unsigned int len = tekst ? unsigned(std::strlen(tekst)) : 0u;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const unsigned char*>(tekst), len);
    MD5Final(digest, &context);
    // Each byte gives two uppercase digits, high nibble first, so DigestString is always 32
    // characters long.
    static const char hex[] = "0123456789ABCDEF";
    DigestString.clear();
    DigestString.reserve(32);
    for (unsigned char b : digest) {
        DigestString += hex[b >> 4];
        DigestString += hex[b & 0x0F];
    }
}

void TMD5::MD5Init(MD5_CTX* context)
{
    // count holds the message length in bits, low word first.
    context->count[0] = context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void TMD5::MD5Update(MD5_CTX* context, const unsigned char* input, unsigned int inputLen)
{
    unsigned int i, index, partLen;

    // Number of bytes mod 64.
    index = (context->count[0] >> 3) & 0x3F;
    // Update the number of bits.
    if ((context->count[0] += (uint32_t(inputLen) << 3)) < (uint32_t(inputLen) << 3))
        context->count[1]++;
    // The bits shifted out of the low word go to the high word, together with the carry taken
    // above.
    context->count[1] += (uint32_t(inputLen) >> 29);

    // For 100 new bytes with none buffered, partLen is 64: the first block is copied and
    // transformed, the loop stops because 64 + 63 is not below 100, and the last 36 bytes are
    // buffered.
    partLen = 64 - index;
    // Transform as many times as possible.
    if (inputLen >= partLen) {
        MD5_memcpy(&context->buffer[index], input, partLen);
        MD5Transform(context->state, context->buffer);
        // Whole blocks after the first are transformed straight from input, without copying them
        // into the buffer.
        for (i = partLen; i + 63 < inputLen; i += 64)
            MD5Transform(context->state, &input[i]);
        index = 0;
    } else {
        i = 0;
    }
    // Buffer the remaining input.
    MD5_memcpy(&context->buffer[index], &input[i], inputLen - i);
}

void TMD5::MD5Final(unsigned char digest[16], MD5_CTX* context)
{
    unsigned char bits[8];
    unsigned int index, padLen;

    // Save the number of bits.
    Encode(bits, context->count, 8);
    // Pad out to 56 mod 64.
    index = (context->count[0] >> 3) & 0x3f;
    // 10 buffered bytes get 46 pad bytes; 60 buffered bytes get 60, so the padding spills into a
    // second block. Either way the 8 length bytes then end a block.
    padLen = (index < 56) ? (56 - index) : (120 - index);
    MD5Update(context, PADDING, padLen);
    // Append the length (before padding).
    MD5Update(context, bits, 8);
    // The four state words are written low byte first, forming the 16-byte digest.
    Encode(digest, context->state, 16);
    // Zeroize sensitive information.
    MD5_memset(reinterpret_cast<unsigned char*>(context), 0, sizeof(*context));
}

void TMD5::MD5Transform(uint32_t state[4], const unsigned char block[64])
{
    // The block is decoded into sixteen little-endian words, and each of the four rounds uses
    // every word once, in differing orders.
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], x[16];

    Decode(x, block, 64);

    // Round 1
    FF(a, b, c, d, x[0], S11, 0xd76aa478);
    FF(d, a, b, c, x[1], S12, 0xe8c7b756);
    FF(c, d, a, b, x[2], S13, 0x242070db);
    FF(b, c, d, a, x[3], S14, 0xc1bdceee);
    FF(a, b, c, d, x[4], S11, 0xf57c0faf);
    FF(d, a, b, c, x[5], S12, 0x4787c62a);
    FF(c, d, a, b, x[6], S13, 0xa8304613);
    FF(b, c, d, a, x[7], S14, 0xfd469501);
    FF(a, b, c, d, x[8], S11, 0x698098d8);
    FF(d, a, b, c, x[9], S12, 0x8b44f7af);
    FF(c, d, a, b, x[10], S13, 0xffff5bb1);
    FF(b, c, d, a, x[11], S14, 0x895cd7be);
    FF(a, b, c, d, x[12], S11, 0x6b901122);
    FF(d, a, b, c, x[13], S12, 0xfd987193);
    FF(c, d, a, b, x[14], S13, 0xa679438e);
    FF(b, c, d, a, x[15], S14, 0x49b40821);

    // Round 2
    GG(a, b, c, d, x[1], S21, 0xf61e2562);
    GG(d, a, b, c, x[6], S22, 0xc040b340);
    GG(c, d, a, b, x[11], S23, 0x265e5a51);
    GG(b, c, d, a, x[0], S24, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], S21, 0xd62f105d);
    GG(d, a, b, c, x[10], S22, 0x02441453);
    GG(c, d, a, b, x[15], S23, 0xd8a1e681);
    GG(b, c, d, a, x[4], S24, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], S21, 0x21e1cde6);
    GG(d, a, b, c, x[14], S22, 0xc33707d6);
    GG(c, d, a, b, x[3], S23, 0xf4d50d87);
    GG(b, c, d, a, x[8], S24, 0x455a14ed);
    GG(a, b, c, d, x[13], S21, 0xa9e3e905);
    GG(d, a, b, c, x[2], S22, 0xfcefa3f8);
    GG(c, d, a, b, x[7], S23, 0x676f02d9);
    GG(b, c, d, a, x[12], S24, 0x8d2a4c8a);

    // Round 3
    HH(a, b, c, d, x[5], S31, 0xfffa3942);
    HH(d, a, b, c, x[8], S32, 0x8771f681);
    HH(c, d, a, b, x[11], S33, 0x6d9d6122);
    HH(b, c, d, a, x[14], S34, 0xfde5380c);
    HH(a, b, c, d, x[1], S31, 0xa4beea44);
    HH(d, a, b, c, x[4], S32, 0x4bdecfa9);
    HH(c, d, a, b, x[7], S33, 0xf6bb4b60);
    HH(b, c, d, a, x[10], S34, 0xbebfbc70);
    HH(a, b, c, d, x[13], S31, 0x289b7ec6);
    HH(d, a, b, c, x[0], S32, 0xeaa127fa);
    HH(c, d, a, b, x[3], S33, 0xd4ef3085);
    HH(b, c, d, a, x[6], S34, 0x04881d05);
    HH(a, b, c, d, x[9], S31, 0xd9d4d039);
    HH(d, a, b, c, x[12], S32, 0xe6db99e5);
    HH(c, d, a, b, x[15], S33, 0x1fa27cf8);
    HH(b, c, d, a, x[2], S34, 0xc4ac5665);

    // Round 4
    II(a, b, c, d, x[0], S41, 0xf4292244);
    II(d, a, b, c, x[7], S42, 0x432aff97);
    II(c, d, a, b, x[14], S43, 0xab9423a7);
    II(b, c, d, a, x[5], S44, 0xfc93a039);
    II(a, b, c, d, x[12], S41, 0x655b59c3);
    II(d, a, b, c, x[3], S42, 0x8f0ccc92);
    II(c, d, a, b, x[10], S43, 0xffeff47d);
    II(b, c, d, a, x[1], S44, 0x85845dd1);
    II(a, b, c, d, x[8], S41, 0x6fa87e4f);
    II(d, a, b, c, x[15], S42, 0xfe2ce6e0);
    II(c, d, a, b, x[6], S43, 0xa3014314);
    II(b, c, d, a, x[13], S44, 0x4e0811a1);
    II(a, b, c, d, x[4], S41, 0xf7537e82);
    II(d, a, b, c, x[11], S42, 0xbd3af235);
    II(c, d, a, b, x[2], S43, 0x2ad7d2bb);
    II(b, c, d, a, x[9], S44, 0xeb86d391);

    // The block's result is added to the state it started from rather than stored over it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;

    // The decoded words are wiped before returning.
    MD5_memset(reinterpret_cast<unsigned char*>(x), 0, sizeof(x));
}

// Writes each 32-bit word low byte first; len counts output bytes and must be a multiple of 4.
void TMD5::Encode(unsigned char* output, const uint32_t* input, unsigned int len)
{
    for (unsigned int i = 0, j = 0; j < len; i++, j += 4) {
        output[j] = static_cast<unsigned char>(input[i] & 0xff);
        output[j + 1] = static_cast<unsigned char>((input[i] >> 8) & 0xff);
        output[j + 2] = static_cast<unsigned char>((input[i] >> 16) & 0xff);
        output[j + 3] = static_cast<unsigned char>((input[i] >> 24) & 0xff);
    }
}

// Inverse of Encode: each word is built from four bytes, low byte first.
void TMD5::Decode(uint32_t* output, const unsigned char* input, unsigned int len)
{
    for (unsigned int i = 0, j = 0; j < len; i++, j += 4)
        output[i] = uint32_t(input[j]) | (uint32_t(input[j + 1]) << 8) | (uint32_t(input[j + 2]) << 16)
            | (uint32_t(input[j + 3]) << 24);
}

void TMD5::MD5_memcpy(unsigned char* output, const unsigned char* input, unsigned int len)
{
    // The zero-length guard keeps a possibly null pointer out of memcpy, as when MDString hashes a
    // null string.
    if (len > 0)
        std::memcpy(output, input, len);
}

void TMD5::MD5_memset(unsigned char* output, int value, unsigned int len)
{
    if (len > 0)
        std::memset(output, value, len);
}

QByteArray TekstNaAnsi(const QString& tekst)
{
    // Lookup from code point to byte, built once from kCp1250 on first use; a static local is
    // initialised only once, even with several threads.
    static const QHash<char16_t, char> odwrotna = [] {
        QHash<char16_t, char> h;
        for (int i = 0; i < 128; ++i)
            h.insert(kCp1250[i], char(0x80 + i));
        return h;
    }();
    QByteArray wynik;
    wynik.reserve(tekst.size());
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const char16_t c = tekst.at(i).unicode();
        // ASCII passes through unchanged as one byte.
        if (c < 0x80) {
            wynik += char(c);
            continue;
        }
        // A surrogate pair is one character outside the code page.
        if (QChar::isHighSurrogate(c) && i + 1 < tekst.size()
            && QChar::isLowSurrogate(tekst.at(i + 1).unicode()))
            ++i;
        // After a surrogate pair the high surrogate is looked up and, having no entry, yields one
        // '?' for the whole pair.
        const auto it = odwrotna.constFind(c);
        wynik += it == odwrotna.cend() ? '?' : it.value();
    }
    return wynik;
}

QString AnsiNaTekst(const QByteArray& dane)
{
    QString wynik;
    wynik.reserve(dane.size());
    for (const char ch : dane) {
        const unsigned char b = static_cast<unsigned char>(ch);
        // Every byte maps to exactly one character, so the result has as many characters as dane
        // has bytes.
        wynik += QChar(b < 0x80 ? char16_t(b) : kCp1250[b - 0x80]);
    }
    return wynik;
}

QString SkrotMD5(const QString& tekst)
{
    TMD5 md5;
    md5.SetInputString(tekst);
    md5.HashString();
    // The digest holds only hex digits, so the Latin-1 conversion is exact.
    return QString::fromLatin1(md5.DigestString);
}
