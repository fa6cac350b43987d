#pragma once
// Genealogical store and its XML data-file reader (WT_Baza::WczytajXML); the store's records live in
// WtBaza.h, the person texts in Osobatekst.h, the date in Unitdata.h.

#include "genealogy/Osobatekst.h"
#include "genealogy/Unitdata.h"
#include "genealogy/WtBaza.h"

#include <QByteArray>
#include <QString>

/// Decodes the bytes of an XML document to text: a byte-order mark, else the declared encoding (UTF-8/16/32
/// by Qt, any other such as windows-1250 or ISO-8859-2 through iconv), else UTF-8. False with a message
/// when the declared encoding is unknown or the bytes are not valid text of that encoding.
bool DekodujXML(const QByteArray& dane, QString& tekst, QString& blad);
