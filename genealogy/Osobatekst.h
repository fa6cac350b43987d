#pragma once
// Display texts of a person of the genealogical store: names, maiden name, birth and death lines.

#include "genealogy/WtBaza.h"

#include <QString>

/// Name arrangements of `FormatujNazweOsoby`.
namespace TrybNazwyOsoby {
constexpr int TrzyWiersze = -200; ///< given names, surname, maiden-name text on separate lines
constexpr int ImieNazwisko = 1;
constexpr int NazwiskoImie = 2;
constexpr int NazwiskoImieRodowe = 3;
constexpr int ImieNazwiskoRodowe = 4;
constexpr int NazwiskoLubRodowe = 5;
constexpr int NumerImieNazwiskoUrodzenia = 100;
constexpr int ImieNazwiskoUrodzenia = 101;
constexpr int ImieNazwiskoUrodzeniaLubPytajnik = 110;
constexpr int ImieNazwiskoRodoweLubPytajnik = 120;
constexpr int Nic = 200;
constexpr int ImieNazwiskoUrodzenia500 = 500;
}

/// Name text of a person in one of the `TrybNazwyOsoby` arrangements; an unknown mode returns `wynik`.
QString FormatujNazweOsoby(const WT_Osoba& osoba, int tryb, bool nowaLinia, const QString& wynik = QString());
/// `gPrefiksRodowe` + maiden name.
QString FormatujNazwiskoRodowe(const WT_Osoba& osoba);
/// `start` with the birth part appended (separator, prefix, date and optionally place).
QString FormatujUrodzenie(const WT_Osoba& osoba, const QString& start, const QString& separator,
    const QString& prefiks, bool zMiejscem, bool nawetPuste);
/// `start` with the death part appended, only for a deceased person.
QString FormatujZgon(const WT_Osoba& osoba, const QString& start, const QString& separator,
    const QString& prefiks, bool zMiejscem, bool znakZapytania);
