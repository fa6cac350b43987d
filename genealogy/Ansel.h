#pragma once
// Decoders for the 8-bit character sets that GEDCOM files declare: ANSEL (ANSI Z39.47 with the
// GEDCOM additions) and the Windows code page 1250 that the system treats as "ANSI".

#include <QByteArrayView>
#include <QString>

/// Decodes ANSEL bytes. ANSEL writes combining marks before their base letter; the result puts each
/// mark after its letter and is NFC-normalised, so "\xE2" "e" becomes "é" and "\xF1" "a" becomes "ą".
/// Bytes that ANSEL leaves undefined become U+FFFD.
QString DekodujAnsel(QByteArrayView bajty);

/// Decodes Windows-1250 bytes with a table of our own. Undefined bytes become U+FFFD.
QString DekodujCp1250(QByteArrayView bajty);
