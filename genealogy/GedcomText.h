#pragma once
// Turning the bytes of a GEDCOM file into text.

#include <QByteArray>
#include <QString>

/// Decodes a whole GEDCOM file. A byte-order mark (UTF-8, UTF-16LE, UTF-16BE) decides the encoding
/// and is dropped; without one, UTF-16 is recognised by its zero bytes, else the header's CHAR line
/// decides: UTF-8, UNICODE, ANSEL, ANSI / WINDOWS-1250 (code page 1250), ASCII. Text that is declared
/// UTF-8 or ASCII (or declares nothing) but is no valid UTF-8 is read as code page 1250 when most of
/// its high bytes are no UTF-8, else as UTF-8 whose stray bytes are code page 1250; so Polish letters
/// of such files survive. `kodowanie` receives the name of the encoding used.
QString DekodujPlikGedcom(const QByteArray& bajty, QString* kodowanie = nullptr);

/// The same decoding, giving UTF-8: bytes that already are valid UTF-8 are handed back as they
/// stand (a byte-order mark becomes three blanks), anything else is decoded and re-encoded. UTF-16
/// holding half of a surrogate pair alone is no text: nothing is given, and `blad` (when given)
/// receives the reason with its place (see PowodNiepoprawnegoTekstu).
QByteArray DekodujPlikGedcomUtf8(QByteArray bajty, QString* kodowanie = nullptr, QString* blad = nullptr);

/// Decodes UTF-16 bytes (little- or big-endian) as the platform's decoder does: a byte-order mark at
/// the start is dropped, a last odd byte gives U+FFFD. The same loop finds whether any half of a
/// surrogate pair is in the text; `niesparowany` receives the index of the first one that stands
/// alone, or -1.
QString DekodujUtf16(QByteArrayView bajty, bool littleEndian, qsizetype& niesparowany);
/// The index of the first half of a surrogate pair that stands alone in the text, or -1.
qsizetype NiesparowanyZnakZastepczy(QStringView tekst);
/// The index of the first byte that begins no valid UTF-8 sequence, or -1.
qsizetype PierwszyBladUtf8(QByteArrayView bajty);
/// "zawiera bajty, które nie są poprawnym tekstem UTF-16 (wiersz 3, kolumna 12)": the reason for a
/// file whose text breaks at `pozycja` of `tekst` (lines end at LF, CR or CR LF; both count from 1).
QString PowodNiepoprawnegoTekstu(const QString& kodowanie, QStringView tekst, qsizetype pozycja);

/// The value of the header's CHAR line, upper-cased, read from 8-bit bytes; empty when there is none.
QByteArray ZnakiZNaglowkaGedcom(const QByteArray& bajty);
