#pragma once
// Genealogical date: one or two date points with a qualifier, its stored and free-text readers,
// display texts, sort keys and calendar arithmetic.

#include <QDate>
#include <QString>

/// Platform day number: days since 30 December 1899 (fraction = time of day, unused here).
using TDateTime = double;

/// Day number of a calendar day; the day must be valid.
TDateTime TDateTimeZDaty(const QDate& dzien);
/// Calendar day of a day number (the fraction is dropped).
QDate DataZTDateTime(TDateTime wartosc);
/// Calendar day of year/month/day when the platform can encode it (year 1..9999), else an invalid QDate.
QDate ZakodujDate(int rok, int miesiac, int dzien);

/// Removes blanks and control characters (code <= U+0020) at both ends; a no-break space stays.
QString TrimTekst(const QString& tekst);

/// Qualifier codes of a date.
namespace KwalifikatorDaty {
constexpr char Dokladna = '1'; ///< exact, no qualifier
constexpr char Przed = '2'; ///< before
constexpr char Po = '3'; ///< after
constexpr char Od = '4'; ///< from; also a range from ... to ...
constexpr char Do = '5'; ///< to
constexpr char Okolo6 = '6'; ///< about
constexpr char Okolo = '7'; ///< about
constexpr char OdOkoloDoOkolo = '8'; ///< range from about ... to about ...
constexpr char DoOkolo = '9'; ///< to about
constexpr char OdOkoloDo = '0'; ///< range from about ... to ...
constexpr char Niepewna = 'A'; ///< uncertain
}

/// One point of a date. `Data` is meaningful only when day, month and year are all given.
struct PunktDaty {
    TDateTime Data = 0.0;
    int Dzien = 0; ///< 0 = not given
    int Miesiac = 0; ///< 1..12, 0 = not given
    int Rok = 0; ///< 0 = not given

    bool JestPusty() const { return Dzien == 0 && Miesiac == 0 && Rok == 0; }
    bool JestSamRok() const { return Rok != 0 && Miesiac == 0 && Dzien == 0; }
    bool JestPelny() const { return Dzien != 0 && Miesiac != 0 && Rok != 0; }
    /// Clears day, month and year; `Data` stays as it was.
    void Wyczysc() { Dzien = Miesiac = Rok = 0; }

    bool operator==(const PunktDaty&) const = default;
};

/// Format picture for a full day (Qt date pictures: dd, MM, MMM, MMMM, yyyy); set by `UstawFormatDaty`.
extern QString gFormatDaty;
/// Whether a no-break space and "r." follow each year and full day.
extern bool gSufiksRoku;

/// Default format picture, also used when an empty picture is set.
inline constexpr const char* DomyslnyFormatDaty = "dd-MMM-yyyy";

/// Sets the date display format (an empty picture falls back to "dd-MMM-yyyy") and the year suffix switch.
void UstawFormatDaty(const QString& format, bool dodajSufiksRoku);

/// Date of a genealogical event.
struct __WTData {
    PunktDaty Punkt1; ///< the date, or the start of a range
    PunktDaty Punkt2; ///< the end of a range; empty for a single date
    char Kwalifikator = KwalifikatorDaty::Dokladna;
    bool Nieustalona = false; ///< the data marks the date as undetermined ("#NN#")

    static const QString TekstNieustalonej; ///< "N.N."
    static const QString ZapisNieustalonej; ///< "#NN#"
    static const QString TekstOkolo; ///< "około"

    /// Clears both points and sets the qualifier to '1'; `Nieustalona` stays.
    void Wyczysc();
    bool MaKwalifikator() const { return Kwalifikator != KwalifikatorDaty::Dokladna; }
    /// True when `Punkt1` is empty.
    bool JestPusta() const { return Punkt1.JestPusty(); }

    /// Reads the stored form of the data file ("#QDDMMYYYY" or "#QDDMMYYYY?DDMMYYYY", "#NN#"), else free
    /// text.
    void ParsujZapis(const QString& zapis);
    /// Reads free text such as "około 12-03-1900" or "1900 - 1910"; always true.
    bool ParsujTekst(const QString& tekst);

    /// Display text; `yearOnly` shows only the year of `Punkt1`.
    QString NaTekst(bool yearOnly = false, bool withSuffix = true) const;
    /// Display word of the qualifier.
    QString TekstKwalifikatora() const;

    /// -1 undetermined, -2 empty, else the sort key of `Punkt1`.
    double WartoscSortowania() const;
    static double KluczSortowania(const PunktDaty& punkt, char kwalifikator);

    /// First calendar day `Punkt1` may stand for; false when empty or not encodable.
    bool NajwczesniejszaData(TDateTime& wynik) const;
    /// Last calendar day `Punkt1` may stand for; false when empty or not encodable.
    bool NajpozniejszaData(TDateTime& wynik) const;

    bool operator==(const __WTData&) const = default;
};

/// Qualifier code of a free-text word; true when a code other than '1' was found.
bool KwalifikatorZTekstu(const QString& slowo, char& kod);
/// Reads "DD?MM?YYYY", "MM?YYYY" or "YYYY" into a point; a text that does not parse leaves it unchanged.
void ParsujDateLiczbowa(PunktDaty& punkt, const QString& tekst);
/// Text put between the two points of a range.
QString TekstZakresu(const __WTData& data);
/// Year in plain decimal.
QString TekstRoku(const PunktDaty& punkt);
/// Month as two digits.
QString TekstMiesiaca(const PunktDaty& punkt);
/// Whole years, months and days from `od` to `doDnia` (calendar steps); always true.
bool RoznicaDat(TDateTime od, TDateTime doDnia, int& lata, int& miesiace, int& dni);
