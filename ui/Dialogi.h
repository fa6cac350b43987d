#pragma once
// The one interface through which the main window's commands open the dialogs and the genealogy
// functions built elsewhere: the five item editors, the settings dialog, the photo-size dialog, the
// theme and template choosers with the wizard, the person picker, person placement and photo
// retrieval. The defaults do nothing and answer "cancelled"; a real implementation derives from
// Dialogi, overrides what it provides and is installed with UstawDialogi() at program start.
// Tests install their own fakes the same way.

#include <QList>
#include <QString>

#include <memory>

class QWidget;
class TFormManager;
class GF_WachlarzProjekt;
struct GF_DaneItem;

/// What the settings dialog did (read by TFormManager::ZastosujUstawienia).
struct WynikUstawien {
    bool Zmieniono = false; ///< the dialog wrote the project
    bool Przerysuj = false; ///< the page needs repainting

    bool operator==(const WynikUstawien&) const = default;
};

/// Settings dialog modes opened from the main window.
enum TrybUstawien : int {
    TrybUkladStrony = 2, ///< "Układ strony"
    TrybMotyw = 3, ///< "Motyw graficzny"
    TrybElementyDekoracyjne = 4, ///< "Elementy dekoracyjne"
    TrybPreferencje = 6, ///< "Preferencje"
    TrybDomyslneWartosci = 7, ///< "Domyślne wartości"
};

/// What the template chooser (wizard) returned.
struct WynikKreatora {
    QString NazwaSzablonu; ///< the chosen template's name; empty: nothing chosen (dialog closed)
    int Proband = -1; ///< id of the person chosen in the wizard, -1 none

    bool operator==(const WynikKreatora&) const = default;
};

class Dialogi {
public:
    virtual ~Dialogi() = default;

    // --- item editors ---
    /// Gives the editor of the item's kind the live item and, with show, shows it modally.
    /// Returns whether "Zapisz" was used while it was open (the caller records the undo step).
    /// The editor marks the project modified and repaints by itself when it applies.
    virtual bool EdytujElement(TFormManager& manager, GF_DaneItem& item, bool show);

    // --- settings ---
    /// The settings dialog in a mode (TrybUstawien), modally; group: the person group to show, -1 none.
    virtual WynikUstawien Ustawienia(TFormManager& manager, int tryb, int grupa);
    /// The photo-size dialog, modally.
    virtual void DopasujZdjecia(TFormManager& manager);
    /// The theme chooser, modally: the chosen theme's name, empty when cancelled.
    virtual QString WybierzMotyw(QWidget* parent, const QString& current);

    // --- templates ---
    /// The template chooser with the wizard, modally.
    virtual WynikKreatora WybierzSzablon(TFormManager& manager);
    /// Expands the placeholders of the template just opened; returns how many persons were placed.
    virtual int RozwinSzablon(TFormManager& manager, const QString& nazwaSzablonu, int proband);

    // --- genealogical data ---
    /// Loads the data file (empty: the configured gPlikWT) when it is not the loaded one. False when it
    /// cannot be read; the message has then been shown.
    virtual bool WczytajDaneWT(TFormManager& manager, const QString& plik);
    /// The person picker, modally (multi: several may be chosen). The chosen ids; empty when cancelled.
    virtual QList<int> WybierzOsoby(TFormManager& manager, const QString& plikWT, bool multi);
    /// Places one person of the data as a new item at a page point; width and height of the new item.
    /// False when the person was not placed.
    virtual bool WstawOsobeWT(TFormManager& manager, int id, int x, int y, double& width, double& height);
    /// Places the parents of a person under a page point; false when the person has none.
    virtual bool WstawRodzicow(TFormManager& manager, int genoId, int x, int y);
    /// Places the spouses and children of a person right of a page point; false when there is no family.
    virtual bool WstawRodzineOsoby(TFormManager& manager, int genoId, int x, int y);
    /// Photo retrieval: a local file for a photo given as a URL (asking the user first); empty when
    /// declined or failed.
    virtual QString PobierzZdjecie(QWidget* parent, const QString& url);
};

/// The implementation in force (never null: the defaults until one is installed).
Dialogi& dialogi();
/// Installs an implementation (null: the defaults again); returns the previous one.
std::unique_ptr<Dialogi> UstawDialogi(std::unique_ptr<Dialogi> implementation);
