// Main window: the project commands of the menu "Plik" (new, new from the wizard or an own template, open,
// save, save as, save as template) and the save question asked before a project is replaced or the window
// closes.
#include "ui/Managerunit.h"

#include "model/Gfprojektunit.h"
#include "genealogy/Osobatekst.h"
#include "genealogy/Unitdata.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "ui/Dialogi.h"
#include "ui/Hooks.h"
#include "ui/Ustawienia.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kFiltrProjektow = QStringLiteral("Projekty (*.tnk)");
const QString kFiltrSzablonow = QStringLiteral("Szablony (*.stnk)");

// An empty name gives the folder itself, so a save dialog opens in that folder with no file name
// proposed; any other name is joined to the folder with QDir::filePath.
QString wFolderze(const QString& folder, const QString& name)
{
    return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

} // namespace

// Returns true when the current project may be replaced or the window closed. An unmodified
// project passes without a question, "Nie" drops the changes, and "Anuluj" returns false so the
// caller stops.
bool TFormManager::PytajOZapis()
{
    if (!Zmodyfikowany)
        return true;
    switch (hooks().question(this, QStringLiteral("Uwaga"),
        QStringLiteral("Projekt został zmodyfikowany.\n\nCzy zapisać zmiany?"))) {
    case Odpowiedz::Tak:
        Zapisz1Click();
        // Zapisz1Click may fall through to Save As. If that dialog is cancelled or the write
        // fails, the modified mark stays set, so the answer is false and the project is not
        // replaced.
        return !Zmodyfikowany;
    case Odpowiedz::Nie:
        return true;
    case Odpowiedz::Anuluj:
        break;
    }
    return false;
}

// With an error pointer the failure text goes back to the caller and no dialog is shown. A null
// pointer shows it here. The result is true only when the file was written.
bool TFormManager::ZapiszProjekt(const QString& fileName, bool asTemplate, bool withoutPhotos, QString* error)
{
    QString why, reason;
    if (!ZapiszPlikProjektu(*Projekt, fileName, withoutPhotos, &why, &reason)) {
        // The old file, the window's path, the undo stack and the modified mark stay as they were.
        if (reason.isEmpty())
            reason = QStringLiteral("nieznany błąd");
        // With an empty reason and a template path "a.stnk", the text reads "Nie można zapisać
        // szablonu do pliku [a.stnk]!" followed by "Powód: nieznany błąd.".
        why = QStringLiteral("Nie można zapisać %1 do pliku [%2]!\nPowód: %3.")
                  .arg(
                      asTemplate ? QStringLiteral("szablonu") : QStringLiteral("projektu"), fileName, reason);
        if (error)
            *error = why;
        else
            hooks().error(this, gTytulAplikacji, why);
        return false;
    }
    if (asTemplate) {
        // A template is a copy elsewhere: the project itself is as unsaved as before, so its modified
        // mark, its path and its undo stack stay.
        return true;
    }
    // After a successful project save, fileName becomes the path that Zapisz1Click reuses later.
    // Undo and the modified mark are cleared, so PytajOZapis stops asking.
    PlikProjektu = fileName;
    ZachowanyOstatniProjekt.clear();
    Projekt->NazwaPliku = fileName;
    WyczyscCofanie(Projekt->Dane);
    UstawModyfikacje(false);
    return true;
}

void TFormManager::KreatorSzablonu()
{
    const WynikKreatora wynik = dialogi().WybierzSzablon(*this);
    // An empty template name means the wizard was left without a choice; a name without a matching
    // .stnk file in gPathTemplate is dropped silently.
    if (wynik.NazwaSzablonu.isEmpty())
        return;
    const QString path = wFolderze(gPathTemplate, wynik.NazwaSzablonu + QStringLiteral(".stnk"));
    if (!QFileInfo(path).isFile())
        return;
    QString error;
    bool cancelled = false;
    if (!OtworzProjekt(path, true, true, &error, &cancelled)) {
        ZglosNieotwarty(cancelled, error);
        return;
    }
    // The page is repainted only when expanding the template for the chosen proband reports a
    // positive count.
    if (dialogi().RozwinSzablon(*this, wynik.NazwaSzablonu, wynik.Proband) > 0)
        gView.PaintView();
}

void TFormManager::NowyProjekt(QObject*)
{
    if (!PytajOZapis())
        return;
    QString error;
    bool cancelled = false;
    // A new project is opened from the empty template, the same way a template file is opened in
    // Nowyzszablonu1Click; only Otwrz1Click passes false as the second argument.
    if (!OtworzProjekt(PustySzablon(), true, true, &error, &cancelled))
        ZglosNieotwarty(cancelled, error);
}

void TFormManager::NowyZKreatora1Click(QObject*)
{
    if (!PytajOZapis())
        return;
    KreatorSzablonu();
}

void TFormManager::Nowyzszablonu1Click(QObject*)
{
    if (!PytajOZapis())
        return;
    const QString file = hooks().openFile(
        this, QStringLiteral("Wybierz szablon dla nowego projektu"), gDokumentyPathS, kFiltrSzablonow);
    if (file.isEmpty())
        return;
    QString error;
    bool cancelled = false;
    if (!OtworzProjekt(file, true, true, &error, &cancelled))
        ZglosNieotwarty(cancelled, error);
}

void TFormManager::Otwrz1Click(QObject*)
{
    if (!PytajOZapis())
        return;
    const QString file = hooks().openFile(
        this, QStringLiteral("Wybierz plik z projektem"), gDokumentyPathP, kFiltrProjektow);
    if (file.isEmpty())
        return;
    QString error;
    bool cancelled = false;
    if (!OtworzProjekt(file, false, true, &error, &cancelled))
        ZglosNieotwarty(cancelled, error);
}

void TFormManager::Zapisz1Click(QObject*)
{
    // A project without a path yet has no file to overwrite, so saving goes through the Save As
    // dialog.
    if (PlikProjektu.isEmpty()) {
        Zapiszjako1Click();
        return;
    }
    ZapiszProjekt(PlikProjektu, false, false);
}

void TFormManager::Zapiszjako1Click(QObject*)
{
    const QString file = hooks().saveFile(this, QStringLiteral("Zapisz projekt do pliku"),
        wFolderze(gDokumentyPathP, QString()), kFiltrProjektow, QStringLiteral("tnk"));
    if (file.isEmpty())
        return;
    ZapiszProjekt(file, false, false);
}

void TFormManager::Zapiszjakoszablon1Click(QObject*)
{
    // The suggested template name comes from the project's own file name. The current project
    // stays open and keeps its state, so no save question is asked first.
    const QString name = BezpiecznaNazwaPliku(NazwaProjektu(Projekt->NazwaPliku)) + QStringLiteral(".stnk");
    const QString file = hooks().saveFile(this, QStringLiteral("Zapisz projekt jako szablon"),
        wFolderze(gDokumentyPathS, name), kFiltrSzablonow, QStringLiteral("stnk"));
    if (file.isEmpty())
        return;
    ZapiszProjekt(file, true, false);
}

void TFormManager::Zapiszjakoszablonbezzdj1Click(QObject*)
{
    const QString name = BezpiecznaNazwaPliku(NazwaProjektu(Projekt->NazwaPliku)) + QStringLiteral(".stnk");
    const QString file = hooks().saveFile(this, QStringLiteral("Zapisz projekt jako szablon [bez zdjęć]"),
        wFolderze(gDokumentyPathS, name), kFiltrSzablonow, QStringLiteral("stnk"));
    if (file.isEmpty())
        return;
    // The same as saving a template, except that the photos are left out of the written file.
    ZapiszProjekt(file, true, true);
}

void TFormManager::Wczytajustawieniazszablonu1Click(QObject*) { }

void TFormManager::Kreator1Click(QObject*)
{
    // A hidden check of the person picker: it shows the chosen person's name and changes nothing.
    UstawFormatDaty(FormatDatyGlobal, FormatDatyAddSuffixR);
    const QList<int> ids = dialogi().WybierzOsoby(*this, gPlikWT, false);
    if (ids.isEmpty())
        return;
    // Only the first chosen id is looked up; an id missing from gBazaWT shows nothing.
    if (const WT_Osoba* person = gBazaWT.ZnajdzOsobe(ids.first()))
        hooks().information(
            this, gTytulAplikacji, FormatujNazweOsoby(*person, TrybNazwyOsoby::ImieNazwisko, false));
}

bool TFormManager::FormClose()
{
    // A false result keeps the window open; this happens only when the save question is cancelled
    // or its save does not clear the modified mark.
    if (Zmodyfikowany && !PytajOZapis())
        return false;
    // The settings are written now; the user hears of a failure while the window is still there.
    QString error;
    // The settings are written on every close, modified or not. A failure only warns, and the
    // window still closes.
    if (!ZapiszUstawieniaZGlobalnych(OstatniProjektDoUstawien(), &error))
        hooks().warning(
            this, gTytulAplikacji, QStringLiteral("Nie można zapisać ustawień programu. ") + error + u'.');
    return true;
}
