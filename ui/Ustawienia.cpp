/*
 * Maps the program's preferences between the settings file, the UstawieniaProgramu value and the
 * program-wide variables. At start-up, WczytajUstawieniaDoGlobalnych builds defaults from the
 * current variables and hands them to WczytajUstawieniaProgramu, which loads the file, lays its
 * keys over the defaults with CzytajUstawienia, then tidies the result (a vanished LastProject, an
 * empty gPlikWT, the export subfolders) before UstawieniaDoGlobalnych copies it out. At close,
 * UstawieniaZGlobalnych gathers the variables and ZapiszUstawieniaProgramu loads the existing
 * file, overwrites its keys with PiszUstawienia and saves. LastProject never enters the variables:
 * it travels through the return value and the parameter.
 */
#include "ui/Ustawienia.h"

#include "model/Globalneunit.h"
#include "ui/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// Section names shared by reader and writer; keys are not grouped by topic alone: PictureTloColor
// and PictureTloTransparent live in Baza beside gPlikWT, while PictureTloShow lives in Ogolne.
const QString kFoldery = QStringLiteral("Foldery");
const QString kOgolne = QStringLiteral("Ogolne");
const QString kBaza = QStringLiteral("Baza");
const QString kDomyslne = QStringLiteral("Domyslne");

// Both an absent key and a present but empty one give def, so a line "gDokumentyPathE=" still
// yields the default folder rather than an empty path.
QString folder(const IniFile& ini, const QString& key, const QString& def)
{
    const QString value = ini.readString(kFoldery, key, def);
    return value.isEmpty() ? def : value;
}

} // namespace

UstawieniaProgramu CzytajUstawienia(const IniFile& ini, const UstawieniaProgramu& d)
{
    // Starting from a copy of d means any member without a read line below still carries its
    // default.
    UstawieniaProgramu s = d;
    s.gDokumentyPathS = folder(ini, QStringLiteral("gDokumentyPathS"), d.gDokumentyPathS);
    s.gDokumentyPathP = folder(ini, QStringLiteral("gDokumentyPathP"), d.gDokumentyPathP);
    s.gDokumentyPathE = folder(ini, QStringLiteral("gDokumentyPathE"), d.gDokumentyPathE);
    s.gDokumentyPathMultimedia
        = folder(ini, QStringLiteral("gDokumentyPathMultimedia"), d.gDokumentyPathMultimedia);
    s.ProtectPDF = ini.readBool(kOgolne, QStringLiteral("ProtectPDF"), d.ProtectPDF);
    s.SprawdzNowaWersja = ini.readBool(kOgolne, QStringLiteral("SprawdzNowaWersja"), d.SprawdzNowaWersja);
    // Unlike the folders, an empty gPlikWT is kept empty here; WczytajUstawieniaProgramu then
    // fills it from the second file.
    s.gPlikWT = ini.readString(kBaza, QStringLiteral("gPlikWT"), d.gPlikWT);
    s.PokazOknoStart = ini.readBool(kOgolne, QStringLiteral("PokazOknoStart"), d.PokazOknoStart);
    s.LastProject = ini.readString(kOgolne, QStringLiteral("LastProject"), d.LastProject);
    s.PictureTloShow = ini.readBool(kOgolne, QStringLiteral("PictureTloShow"), d.PictureTloShow);
    s.PictureTloColor = ini.readInteger(kBaza, QStringLiteral("PictureTloColor"), d.PictureTloColor);
    s.PictureTloTransparent
        = ini.readInteger(kBaza, QStringLiteral("PictureTloTransparent"), d.PictureTloTransparent);
    s.FormatDatyGlobal = ini.readString(kDomyslne, QStringLiteral("FormatDatyGlobal"), d.FormatDatyGlobal);
    s.FormatDatyAddSuffixR
        = ini.readBool(kDomyslne, QStringLiteral("FormatDatyAddSuffixR"), d.FormatDatyAddSuffixR);
    s.FormatPrefiksDataUrGlobal
        = ini.readString(kDomyslne, QStringLiteral("FormatPrefiksDataUrGlobal"), d.FormatPrefiksDataUrGlobal);
    s.FormatPrefiksDataZgGlobal
        = ini.readString(kDomyslne, QStringLiteral("FormatPrefiksDataZgGlobal"), d.FormatPrefiksDataZgGlobal);
    // Empty or unreadable text gives 3.0; a width of zero would make invisible photos, so it does too.
    const double width
        = TekstNaDouble(ini.readString(kDomyslne, QStringLiteral("DefaultPictureWidth")), 3.0, true);
    // A non-finite result and a negative one also fall back to 3.0.
    s.DefaultPictureWidth = std::isfinite(width) && width > 0.0 ? width : 3.0;
    return s;
}

// Uses the same section and key pairs as CzytajUstawienia; renaming a key on one side only would
// lose that preference at the next start.
void PiszUstawienia(IniFile& ini, const UstawieniaProgramu& s)
{
    ini.writeString(kFoldery, QStringLiteral("gDokumentyPathS"), s.gDokumentyPathS);
    ini.writeString(kFoldery, QStringLiteral("gDokumentyPathP"), s.gDokumentyPathP);
    ini.writeString(kFoldery, QStringLiteral("gDokumentyPathE"), s.gDokumentyPathE);
    ini.writeString(kFoldery, QStringLiteral("gDokumentyPathMultimedia"), s.gDokumentyPathMultimedia);
    ini.writeBool(kOgolne, QStringLiteral("ProtectPDF"), s.ProtectPDF);
    ini.writeBool(kOgolne, QStringLiteral("SprawdzNowaWersja"), s.SprawdzNowaWersja);
    ini.writeString(kBaza, QStringLiteral("gPlikWT"), s.gPlikWT);
    ini.writeBool(kOgolne, QStringLiteral("PokazOknoStart"), s.PokazOknoStart);
    ini.writeString(kOgolne, QStringLiteral("LastProject"), s.LastProject);
    ini.writeBool(kOgolne, QStringLiteral("PictureTloShow"), s.PictureTloShow);
    ini.writeInteger(kBaza, QStringLiteral("PictureTloColor"), s.PictureTloColor);
    ini.writeInteger(kBaza, QStringLiteral("PictureTloTransparent"), s.PictureTloTransparent);
    ini.writeString(kDomyslne, QStringLiteral("FormatDatyGlobal"), s.FormatDatyGlobal);
    ini.writeBool(kDomyslne, QStringLiteral("FormatDatyAddSuffixR"), s.FormatDatyAddSuffixR);
    ini.writeString(kDomyslne, QStringLiteral("FormatPrefiksDataUrGlobal"), s.FormatPrefiksDataUrGlobal);
    ini.writeString(kDomyslne, QStringLiteral("FormatPrefiksDataZgGlobal"), s.FormatPrefiksDataZgGlobal);
    // Only non-finite widths are replaced here; a zero or negative width is written as it is and
    // turned back into 3.0 at the next read.
    const double width = std::isfinite(s.DefaultPictureWidth) ? s.DefaultPictureWidth : 3.0;
    ini.writeString(kDomyslne, QStringLiteral("DefaultPictureWidth"), DoubleNaTekst(width, 2));
}

UstawieniaProgramu WczytajUstawieniaProgramu(
    const QString& plikIni, const QString& plikIniWT, const UstawieniaProgramu& defaults)
{
    IniFile ini;
    ini.load(plikIni); // an unreadable file reads as empty: the defaults
    UstawieniaProgramu s = CzytajUstawienia(ini, defaults);

    // A project that is gone is forgotten; anything else at the path is tried at start-up, so that
    // what cannot be opened is told.
    if (const QFileInfo last(s.LastProject); !s.LastProject.isEmpty() && !last.exists() && !last.isSymLink())
        s.LastProject.clear();

    // Consulted only when the settings file gave no data file and a second file is named; if that
    // file cannot be loaded, gPlikWT stays empty.
    if (s.gPlikWT.isEmpty() && !plikIniWT.isEmpty()) {
        IniFile wt;
        if (wt.load(plikIniWT))
            s.gPlikWT = wt.readString(QStringLiteral("Dane"), QStringLiteral("Baza"));
    }

    // The export writes into these without a dialog: make sure they are there.
    if (!s.gDokumentyPathE.isEmpty()) {
        // mkpath also creates the export folder itself when missing; its results are ignored, so a
        // folder that cannot be made does not stop loading.
        const QDir eksport(s.gDokumentyPathE);
        for (const char* sub : { "PDF", "PNG", "JPEG" })
            eksport.mkpath(QString::fromLatin1(sub));
    }
    return s;
}

bool ZapiszUstawieniaProgramu(const QString& plikIni, const UstawieniaProgramu& settings, QString* error)
{
    IniFile ini;
    if (!ini.load(plikIni, error))
        return false; // writing now would drop the keys kept by others ([Aktualizacja])
    PiszUstawienia(ini, settings);
    // The result of the save is returned, with error filled by IniFile on failure.
    return ini.save(plikIni, error);
}

// LastProject comes from the argument, not a variable, because UstawieniaDoGlobalnych never stores
// it.
UstawieniaProgramu UstawieniaZGlobalnych(const QString& lastProject)
{
    UstawieniaProgramu s;
    s.gDokumentyPathS = gDokumentyPathS;
    s.gDokumentyPathP = gDokumentyPathP;
    s.gDokumentyPathE = gDokumentyPathE;
    s.gDokumentyPathMultimedia = gDokumentyPathMultimedia;
    s.ProtectPDF = ProtectPDF;
    s.SprawdzNowaWersja = SprawdzNowaWersja;
    s.gPlikWT = gPlikWT;
    s.PokazOknoStart = PokazOknoStart;
    s.LastProject = lastProject;
    s.PictureTloShow = PictureTloShow;
    s.PictureTloColor = PictureTloColor;
    s.PictureTloTransparent = PictureTloTransparent;
    s.FormatDatyGlobal = FormatDatyGlobal;
    s.FormatDatyAddSuffixR = FormatDatyAddSuffixR;
    s.FormatPrefiksDataUrGlobal = FormatPrefiksDataUrGlobal;
    s.FormatPrefiksDataZgGlobal = FormatPrefiksDataZgGlobal;
    s.DefaultPictureWidth = DefaultPictureWidth;
    return s;
}

// Every member except LastProject is copied; the start-up caller receives that one as the return
// value of WczytajUstawieniaDoGlobalnych.
void UstawieniaDoGlobalnych(const UstawieniaProgramu& s)
{
    gDokumentyPathS = s.gDokumentyPathS;
    gDokumentyPathP = s.gDokumentyPathP;
    gDokumentyPathE = s.gDokumentyPathE;
    gDokumentyPathMultimedia = s.gDokumentyPathMultimedia;
    ProtectPDF = s.ProtectPDF;
    SprawdzNowaWersja = s.SprawdzNowaWersja;
    gPlikWT = s.gPlikWT;
    PokazOknoStart = s.PokazOknoStart;
    PictureTloShow = s.PictureTloShow;
    PictureTloColor = s.PictureTloColor;
    PictureTloTransparent = s.PictureTloTransparent;
    FormatDatyGlobal = s.FormatDatyGlobal;
    FormatDatyAddSuffixR = s.FormatDatyAddSuffixR;
    FormatPrefiksDataUrGlobal = s.FormatPrefiksDataUrGlobal;
    FormatPrefiksDataZgGlobal = s.FormatPrefiksDataZgGlobal;
    DefaultPictureWidth = s.DefaultPictureWidth;
}

QString WczytajUstawieniaDoGlobalnych()
{
    // The defaults: the folders and data file as start-up set them, the file's own defaults otherwise.
    UstawieniaProgramu defaults;
    // Only these seven members come from the variables, the two picture-background values
    // included; every other member keeps its struct initialiser, so a key missing from the file
    // resets that variable to the built-in default.
    defaults.gDokumentyPathS = gDokumentyPathS;
    defaults.gDokumentyPathP = gDokumentyPathP;
    defaults.gDokumentyPathE = gDokumentyPathE;
    defaults.gDokumentyPathMultimedia = gDokumentyPathMultimedia;
    defaults.gPlikWT = gPlikWT;
    defaults.PictureTloColor = PictureTloColor;
    defaults.PictureTloTransparent = PictureTloTransparent;
    // Needs gPlikIni, gPlikIniWT and the folders already set up before it runs.
    const UstawieniaProgramu s = WczytajUstawieniaProgramu(gPlikIni, gPlikIniWT, defaults);
    UstawieniaDoGlobalnych(s);
    return s.LastProject;
}

bool ZapiszUstawieniaZGlobalnych(const QString& plikProjektu, QString* error)
{
    // An empty plikProjektu writes an empty LastProject, so nothing is reopened next time.
    return ZapiszUstawieniaProgramu(gPlikIni, UstawieniaZGlobalnych(plikProjektu), error);
}
