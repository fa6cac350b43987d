#pragma once
// GEDCOM date phrases rewritten as the Polish numeric date text that the genealogical date reads.

#include <QString>

/// Rewrites a GEDCOM date phrase into the free text of the genealogical date: "12 MAR 1900" gives
/// "12-03-1900", "ABT 1900" "około 1900", "BEF 1900" "przed 1900", "AFT 1900" "po 1900",
/// "FROM 1900" "od 1900", "TO 1900" "do 1900", "BET 1900 AND 1910" and "FROM 1900 TO 1910"
/// "1900 - 1910". Letter case and repeated blanks do not matter; the Gregorian and Julian calendar
/// escapes are dropped, other calendars give the empty text; a dual year "1699/00" gives the later
/// year; "INT" phrases give their date. Anything that is no date gives the empty text.
QString KonwertujDate(const QString& dataGedcom);

/// The text is a decimal integer (an optional minus sign, then digits only).
bool CzyLiczba(const QString& tekst);
