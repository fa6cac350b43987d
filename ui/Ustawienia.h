#pragma once
// The program settings file (Tarnika.ini): the user's preferences as one value, read once at
// start-up and written when the main window closes; and the genealogy program's settings file
// (wt8.ini), read only for its data file.

#include <QString>

class IniFile;

/// The preferences kept in the settings file, each named like its key (and like the program-wide
/// variable that holds it while the program runs). The member initialisers are the file's defaults.
struct UstawieniaProgramu {
    // [Foldery]
    QString gDokumentyPathS; ///< templates folder
    QString gDokumentyPathP; ///< projects folder
    QString gDokumentyPathE; ///< export folder (with PDF, PNG, JPEG below it)
    QString gDokumentyPathMultimedia; ///< folder of the picture dialogs
    // [Ogolne]
    bool ProtectPDF = true;
    bool SprawdzNowaWersja = true;
    // [Baza]
    QString gPlikWT; ///< genealogical data file
    // [Ogolne]
    bool PokazOknoStart = true;
    QString LastProject; ///< project reopened at start (empty: none)
    bool PictureTloShow = true;
    // [Baza]
    int PictureTloColor = 14480120; ///< 0xDCF2F8, platform colour (red in the lowest byte)
    int PictureTloTransparent = 50; ///< percent
    // [Domyslne]
    QString FormatDatyGlobal = QStringLiteral("dd-MMM-yyyy");
    bool FormatDatyAddSuffixR = true;
    QString FormatPrefiksDataUrGlobal = QStringLiteral("*");
    QString FormatPrefiksDataZgGlobal = QStringLiteral("\u2020");
    double DefaultPictureWidth = 3.0; ///< centimetres

    bool operator==(const UstawieniaProgramu&) const = default;
};

/// The keys of the settings file, read over the defaults given: an absent key keeps the default's
/// value. An empty folder value also keeps the default (an empty folder would put files at the root).
UstawieniaProgramu CzytajUstawienia(const IniFile& ini, const UstawieniaProgramu& defaults);
/// Writes every key, in the file's order, keeping the file's other lines.
void PiszUstawienia(IniFile& ini, const UstawieniaProgramu& settings);

/// Start-up load from the files: the settings file plikIni over defaults; LastProject emptied when it
/// names no existing file; an empty gPlikWT taken from [Dane] Baza of plikIniWT; the export folder
/// and its PDF, PNG and JPEG subfolders created when missing. Unreadable files give the defaults.
UstawieniaProgramu WczytajUstawieniaProgramu(
    const QString& plikIni, const QString& plikIniWT, const UstawieniaProgramu& defaults);
/// Close-time save into plikIni (other sections, such as [Aktualizacja], are kept). False and an
/// error text when the file cannot be written; the previous file then stays as it was.
bool ZapiszUstawieniaProgramu(
    const QString& plikIni, const UstawieniaProgramu& settings, QString* error = nullptr);

/// The preferences as the program-wide variables hold them now; lastProject is the open project's file.
UstawieniaProgramu UstawieniaZGlobalnych(const QString& lastProject = QString());
/// Puts the preferences into the program-wide variables (LastProject is the caller's).
void UstawieniaDoGlobalnych(const UstawieniaProgramu& settings);

/// The start-up step: reads gPlikIni and gPlikIniWT over the current variables (the folders set up
/// at start-up are the defaults) into the variables. Returns the project to reopen (empty: none).
QString WczytajUstawieniaDoGlobalnych();
/// The close-time step: writes the variables and the open project's file (empty when unnamed) to gPlikIni.
bool ZapiszUstawieniaZGlobalnych(const QString& plikProjektu, QString* error = nullptr);
