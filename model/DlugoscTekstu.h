#pragma once
// The longest text of a caption line, a name, a place, a date or a note that reaches the page: no
// poster can show more, and a longer one would only cost time and memory at every paint and export.

#include <QString>

/// The most characters such a text keeps.
inline constexpr qsizetype MaksDlugoscTekstu = 1000;

/// The text itself when it is at most MaksDlugoscTekstu characters long; else its beginning and "…",
/// MaksDlugoscTekstu characters together (a surrogate pair is never split).
inline QString PrzytnijTekst(QString tekst)
{
    if (tekst.size() <= MaksDlugoscTekstu)
        return tekst;
    qsizetype n = MaksDlugoscTekstu - 1;
    if (tekst.at(n - 1).isHighSurrogate())
        --n;
    tekst.truncate(n);
    tekst += QChar(0x2026);
    return tekst;
}
