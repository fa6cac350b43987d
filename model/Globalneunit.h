#pragma once
// Program-wide variables (folders, files, version, program settings, unit suffixes, title) and the small
// helpers every subsystem shares: numbers from user text, GUIDs, safe file names, media paths, captions.

#include <QString>

class QFileInfo;
struct GF_DaneItem;
class GF_WachlarzProjekt;

// Folders end with a path separator ("/") unless said otherwise.
extern QString gPathProgram; ///< folder of the program file (no trailing separator)
extern QString gPathAppData; ///< the program's data folder ($XDG_CONFIG_HOME/norvena/Tarnika/)
extern QString gPlikIniWT; ///< settings file of the genealogy program (…/norvena/wt/wt8.ini)
extern QString gPlikIni; ///< the program settings file (gPathAppData + "Tarnika.ini")
extern QString gPathDokumenty; ///< the program's folder under the user's documents
extern QString gPathTemp; ///< working folder of item pictures ("Temp/")
extern QString gPathDownload; ///< folder of downloaded photos
extern QString gSufiksCm; ///< " cm"
extern QString gSufiksMm; ///< " mm"
extern QString gSufiksProcent; ///< " %"
extern QString gPathTemplate; ///< the program's template folder
extern QString gPathMotywy; ///< the user's own themes ("Motywy/")
extern QString gDokumentyPathS; ///< the user's templates folder (no trailing separator)
extern QString gDokumentyPathP; ///< the user's projects folder (no trailing separator)
extern QString gDokumentyPathMultimedia; ///< the user's pictures folder
extern QString gDokumentyPathE; ///< the export folder (no trailing separator)
extern QString gWersja; ///< program version text
extern bool SprawdzNowaWersja; ///< check for a new version at start
extern bool ProtectPDF; ///< the protected-PDF setting (saved, not used by the export)
extern QString gPlikWT; ///< the genealogical data file last chosen
extern QString FormatDatyGlobal; ///< date display format of captions
extern bool FormatDatyAddSuffixR; ///< add the year suffix to dates
extern QString FormatPrefiksDataUrGlobal; ///< text before a birth date in captions
extern QString FormatPrefiksDataZgGlobal; ///< text before a death date in captions
extern double DefaultPictureWidth; ///< default width of a new photo
extern bool PokazOknoStart; ///< show the quick-start window at start
extern bool PictureTloShow; ///< draw a placeholder where a person or picture has no picture
extern int PictureTloColor; ///< placeholder colour
extern int PictureTloTransparent; ///< placeholder visibility, percent
extern QString gTytulAplikacji; ///< the application title "Tarnika"

/// The roots from which the program's folders are made. Empty members take the platform's locations.
struct KorzenieFolderow {
    QString program; ///< folder of the executable
    QString config; ///< user configuration root ($XDG_CONFIG_HOME)
    QString documents; ///< user documents folder
    QString pictures; ///< user pictures folder
    QString data; ///< user data root ($XDG_DATA_HOME), used when the program folder is not writable
};

/// Fills the folder and file variables from the roots (as the platform maps them) without creating anything.
void UstawSciezkiProgramu(const KorzenieFolderow& roots = {});
/// Creates the user's folders (Temp, data, documents, Projekty, Eksport with PDF/PNG/JPEG, Szablony,
/// Motywy, Download). Returns false with an error text when one cannot be created.
bool UtworzFolderyProgramu(QString* error = nullptr);

/// Strict integer conversion: leading blanks, a sign, decimal digits, or hexadecimal after "$" or "0x".
/// False (and out untouched) for anything else, an empty text or a value outside 32 bits.
bool TekstNaIntScisle(QStringView text, int& out);
/// Real from user text in the user's number format, else with "," read as ".", else with "." read as ",".
/// Empty, unreadable, infinite or NaN texts give the default (never made absolute); absolute drops the sign.
double TekstNaDouble(const QString& text, double def, bool absolute = false);
/// TekstNaDouble on a view of a text.
double TekstNaDouble(QStringView text, double def, bool absolute = false);
/// TekstNaDouble(text, 0, false).
double TekstNaDoubleLubZero(const QString& text);
/// Integer from text, limited to min and max when asked; an empty text gives the default unlimited,
/// an unreadable one the default limited.
int TekstNaInt(
    const QString& text, int def, bool useMin = false, bool useMax = false, int min = 0, int max = 0);
/// |x| when absolute, else x.
double WartoscBezwzgledna(double x, bool absolute);
/// x rounded to decimals places (halves away from zero) in the user's number format with group separators.
QString DoubleNaTekst(double x, int decimals);
/// Visibility percent to alpha: percent * 255 / 100 truncated, taken into 10..255.
int ProcentNaAlfa(int percent);
/// Visibility percent to PDF transparency: 100 - percent, taken into 0..80.
int ProcentNaPrzezroczystosc(int percent);
/// The text with a leading ASCII a-z raised to upper case.
QString PierwszaWielka(const QString& text);
/// Empty when text is empty, else prefix + text.
QString PolaczJesliNiepuste(const QString& prefix, const QString& text);
/// a when b is empty, b when a is empty, else a + separator + b.
QString PolaczZSeparatorem(const QString& a, const QString& separator, const QString& b);

/// A new GUID as text: braces, upper-case hexadecimal digits in groups 8-4-4-4-12.
QString NowyGuid();
/// Every \ / : * ? " < > | replaced by "_".
QString BezpiecznaNazwaPliku(const QString& text);
/// File name of path without folder and extension ("\" and "/" both separate); "nowy projekt" when empty.
QString NazwaProjektu(const QString& path);
/// Expands a media path beginning with "[#]" to the "multimedia" folder beside the data file plikWT;
/// one separator ("\" or "/") after the marker is dropped when present. Result uses "/" separators.
/// Other paths are returned unchanged.
QString RozwinSciezkeMultimediow(const QString& path, const QString& plikWT);
/// RozwinSciezkeMultimediow with the global gPlikWT.
QString RozwinSciezkeMultimediow(const QString& path);
/// True when path names an existing entry that is not a folder; findData, when given, receives it.
bool PlikIstnieje(const QString& path, QFileInfo* findData = nullptr);

/// One caption line of a person (kind 0) for a caption code; empty for other kinds and codes.
QString TekstLiniiOpisu(const GF_DaneItem& item, int code);
/// The three caption lines joined by CR LF, empty lines left out; empty for any kind but person.
QString TekstOpisuOsoby(const GF_DaneItem& item, int code1, int code2, int code3);
/// The caption of a person with the caption codes of the project.
QString TekstOpisu(const GF_DaneItem& item, const GF_WachlarzProjekt& project);
/// The caption of a person with the caption codes of the global project.
QString TekstOpisu(const GF_DaneItem& item);
