#pragma once
// The settings dialog: page layout, theme and background, corner ornaments, the default styles of the
// ten person groups and the program-wide preferences, one modal form shown in a mode that decides
// which pages are visible. Definitions are split by page:
//   Settingsunit.cpp    frame: modes, filling, writing back, buttons, spin helpers, the opener
//   SettingsStrona.cpp  "Układ strony" and "Preferencje"
//   SettingsMotyw.cpp   "Motyw graficzny"; filling and writing back of the look pages
//   SettingsNarozniki.cpp "Elementy dekoracyjne"
//   SettingsGrupy.cpp   "Domyślne ustawienia" (group styles)

#include "model/GfDaneItem.h"
#include "ui/Dialogi.h"

#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QString>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class GF_WachlarzProjekt;
class TFormManager;
class EdycjaLiczby;

/// Settings dialog modes besides those of the main window (TrybUstawien).
inline constexpr int TrybDomyslneGrupy = 8; ///< the person editor's "Edytuj domyślne ustawienia..."

/// A clickable colour swatch holding a platform colour (red in the lowest byte).
class PanelKoloruUstawien : public QFrame {
    Q_OBJECT
public:
    explicit PanelKoloruUstawien(const QString& name, QWidget* parent = nullptr);
    int Kolor() const { return kolor_; }
    void UstawKolor(int colour);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int kolor_ = 0;
};

class TFormUstawienia : public QDialog {
    Q_OBJECT

public:
    explicit TFormUstawienia(TFormManager* manager, QWidget* parent = nullptr);
    ~TFormUstawienia() override;

    // ----- fields -----
    TFormManager* Manager = nullptr; ///< the main window ("Zastosuj" applies through it); may be null
    int Tryb = TrybMotyw; ///< TrybUstawien code
    GF_WachlarzProjekt* Projekt = nullptr; ///< the project every page edits, not owned
    int Grupa = -1; ///< group shown on the group page (-1: none chosen, shown as 0)
    bool Zmieniono = false; ///< the project was written by "OK" or "Zastosuj"
    bool Przerysuj = false; ///< mode 6: a photo-background setting changed
    bool Aktywowano = false; ///< the controls were filled in this showing
    bool TrybWygladu = false; ///< mode 3, 4 or 7
    bool Ladowanie = false; ///< the program fills controls; change handlers do nothing
    std::array<GF_ParametryGraficzneGrupy, 10> Grupy; ///< working copies of the group styles
    QString PlikTekstury; ///< picture file of the own texture
    bool LadowanieGrupy = false; ///< the group page is being filled
    std::unique_ptr<GF_DaneItem> PodgladOsoby; ///< sample person of the group preview
    bool ZnakiWypelniane = false; ///< the corner controls are being filled
    bool MenuPapieruPisze = false; ///< the paper menu writes the page-size edits
    bool LiczyPodglad = false; ///< the theme preview is being drawn
    QString PokazanaSzerokosc; ///< page-size texts as filled (an untouched edit does not round the size)
    QString PokazanaWysokosc;
    QImage ObrazMotywu; ///< last theme preview
    QImage ObrazGrupy; ///< last group preview

    // ----- interface -----
    void UstawTryb(int tryb) { Tryb = tryb; }
    void UstawProjekt(GF_WachlarzProjekt* project) { Projekt = project; }
    /// First activation of a showing: pages by mode, every control filled.
    void FormActivate();
    /// Every control of every page from Projekt and the program settings.
    void PokazUstawienia();
    /// Every control back into the program settings and (modes other than 6) the project.
    void ZapiszUstawienia();
    /// What the dialog did, for TFormManager::ZastosujUstawienia.
    WynikUstawien Wynik() const { return { Zmieniono, Przerysuj }; }

    /// Spin stepping of a decimal edit within [min, max] (caret in the integer part: 1.0, else 0.1).
    static void ZmienWartoscRzeczywista(QLineEdit* edit, bool up, double min, double max);
    /// Spin stepping of an integer edit within [min, max].
    static void ZmienWartoscCalkowita(QLineEdit* edit, bool up, int min, int max);

    // ----- buttons and pages -----
    QTabWidget* PageControl = nullptr;
    QWidget* AdvTabSheetStrona = nullptr;
    QWidget* AdvTabSheetMotywGraficzny = nullptr;
    QWidget* AdvTabSheetWykonczenie = nullptr;
    QWidget* AdvTabSheetUstawienia = nullptr;
    QWidget* AdvTabSheetPref = nullptr;
    QPushButton* AdvGlowButtonOK = nullptr;
    QPushButton* AdvGlowButtonZastosuj = nullptr;
    QPushButton* AdvGlowButtonAnuluj = nullptr;

    // ----- "Układ strony" -----
    QLineEdit* AdvEditProjektSzerokosc = nullptr;
    QLineEdit* AdvEditProjektWysokosc = nullptr;
    QToolButton* SpeedButtonPageV = nullptr;
    QToolButton* SpeedButtonPageH = nullptr;
    QToolButton* SpeedButtonPaperSize = nullptr;
    QMenu* PopupMenuPaperSize = nullptr;

    // ----- "Preferencje" -----
    QLineEdit* AdvEditProjektFolder = nullptr;
    QLineEdit* AdvEditSzablonyPath = nullptr;
    QLineEdit* AdvEditPDFPath = nullptr;
    QLineEdit* AdvEditPDFPathM = nullptr;
    QLineEdit* AdvEditPlikDaneWTGlobal = nullptr;
    QComboBox* AdvComboBoxFormatDat = nullptr;
    QCheckBox* AdvOfficeCheckBoxRokDodajR = nullptr;
    QComboBox* AdvComboBoxPrefiksDataUr = nullptr;
    QComboBox* AdvComboBoxPrefiksDataZg = nullptr;
    QLineEdit* AdvTextSzerokoscZdjeciOsob = nullptr;
    QCheckBox* AdvOfficeCheckTloZdjecia = nullptr;
    PanelKoloruUstawien* PanelZdjecieTloColor = nullptr;
    QLabel* LabelZdjecieTloColor = nullptr;
    QLineEdit* AdvEditTloZdjecieWidocznosc = nullptr;
    QWidget* UpDownTloZdjecieWidocznosc = nullptr;
    QCheckBox* AdvOfficeCheckBoxAutoNowaWersja = nullptr;
    QCheckBox* AdvOfficeCheckBoxPDFProtect = nullptr;

    // ----- "Motyw graficzny" -----
    QLabel* PaintBoxMotyw = nullptr;
    QPushButton* Button2 = nullptr;
    QCheckBox* CheckBoxPokazujMotyw = nullptr;
    QGroupBox* GroupBoxKolory = nullptr;
    QGroupBox* GroupBoxTlo = nullptr;
    QGroupBox* GroupBoxMarginesy = nullptr;
    QComboBox* AdvComboBoxZestawKolorow = nullptr;
    PanelKoloruUstawien* PanelMotywKolorPien = nullptr;
    PanelKoloruUstawien* PanelMotywKolorLiscie1 = nullptr;
    PanelKoloruUstawien* PanelMotywKolorLiscie2 = nullptr;
    PanelKoloruUstawien* PanelMotywKolorLiscie3 = nullptr;
    QPushButton* ButtonGenerujKolejnosc = nullptr;
    QComboBox* AdvComboTloType = nullptr;
    PanelKoloruUstawien* PanelKolor1 = nullptr;
    PanelKoloruUstawien* PanelKolor2 = nullptr;
    QToolButton* SpeedButtonChangeColors = nullptr;
    QComboBox* AdvComboBoxTloGradientType = nullptr;
    QLabel* LabelGradient = nullptr;
    QWidget* PanelTextury = nullptr;
    std::array<QFrame*, 24> PaneleTekstur {}; ///< swatch panels, tags 100 to 123
    QPushButton* Button6 = nullptr;
    QComboBox* AdvComboBoxSnow = nullptr;
    PanelKoloruUstawien* PanelSnowColor = nullptr;
    QLineEdit* AdvEditTloMotywMarginTop = nullptr;
    QLineEdit* AdvEditTloMotywMarginLeft = nullptr;
    QLineEdit* AdvEditTloMotywMarginRight = nullptr;
    QLineEdit* AdvEditTloMotywMarginBottom = nullptr;
    QCheckBox* CheckBoxZachowajProporcje = nullptr;

    // ----- "Elementy dekoracyjne" -----
    QRadioButton* AdvOfficeRadioButtonNaroznikBrak = nullptr;
    QRadioButton* AdvOfficeRadioButtonNaroznikDomyslny = nullptr;
    QComboBox* AdvComboBoxNag1Czcionka = nullptr;
    QComboBox* AdvComboBoxZakres = nullptr;
    PanelKoloruUstawien* Nag1Obrys = nullptr;
    QLabel* LabelNag1Obrys = nullptr;
    QListWidget* ListViewCorners = nullptr;
    QLabel* HTMLabel1 = nullptr;
    QWidget* PanelCzcionkaNaroznikow = nullptr;
    QGroupBox* GroupBoxPokazNarozniki = nullptr;
    QGroupBox* GroupBoxPrzesuniecie = nullptr;
    QGroupBox* GroupBoxRozmiar = nullptr;
    QCheckBox* AdvOfficeCheckBoxLG = nullptr;
    QCheckBox* AdvOfficeCheckBoxPG = nullptr;
    QCheckBox* AdvOfficeCheckBoxLD = nullptr;
    QCheckBox* AdvOfficeCheckBoxPD = nullptr;
    QLineEdit* AdvEditNaroznikTop = nullptr;
    QLineEdit* AdvEditNaroznikLeft = nullptr;
    QLineEdit* AdvEditNaroznikRight = nullptr;
    QLineEdit* AdvEditNaroznikBottom = nullptr;
    QLineEdit* AdvEditNaroznikSzerokosc = nullptr;
    QLineEdit* AdvEditNaroznikWysokosc = nullptr;

    // ----- "Domyślne ustawienia" -----
    QLabel* PaintBoxParametry = nullptr;
    QComboBox* ComboBoxTypOsoby = nullptr;
    QComboBox* ComboBoxTypRamki = nullptr;
    PanelKoloruUstawien* PanelPersonBorderIn = nullptr;
    QCheckBox* AdvOfficeCheckBoxObwodka = nullptr;
    PanelKoloruUstawien* PanelPersonFrameFill = nullptr;
    PanelKoloruUstawien* PanelPersonBorderOut = nullptr;
    QComboBox* AdvComboBoxPodpisRamka = nullptr;
    QLineEdit* AdvEditTransparancy = nullptr;
    PanelKoloruUstawien* AdvComboBoxPodpisRamkaBorder = nullptr;
    PanelKoloruUstawien* AdvComboBoxPodpisRamkaFill = nullptr;
    QComboBox* AdvComboBoxFont = nullptr;
    QLineEdit* AdvComboBoxFontSize = nullptr;
    PanelKoloruUstawien* AdvComboBoxPodpisCzcionkaColor = nullptr;
    QComboBox* AdvComboBoxPolozeniePodpisu = nullptr;
    QToolButton* SpeedButtonAkcja = nullptr;
    QMenu* PopupMenuAkcja = nullptr;
    QAction* PrzywrocGrupe = nullptr;
    QAction* Wklej1 = nullptr;
    QString PodpisPrzywrocGrupe; ///< the restore entry's caption as built

    // ----- handlers: page layout and preferences (SettingsStrona.cpp) -----
    void A11Click(const QString& width, const QString& height);
    void SpeedButtonPageVClick();
    void AdvEditProjektSzerokoscChange();
    void AdvGlowButton3Click(int tag);
    void DomyslnyPlikWTGlobal();
    void AdvOfficeCheckBoxZddddjecieTloClick();

    // ----- handlers: theme and corners (SettingsMotyw.cpp) -----
    void PokazRodzajTla();
    void RysujPodgladMotywu();
    void Image13Click(int tag);
    void Button6Click();
    void Button2Click();
    void AdvComboBoxZestawKolorowChange();
    void ButtonGenerujKolejnoscClick();
    void AdvEditTloMotywMarginTopChange();
    void SpeedButtonChangeColorsClick();
    void AdvOfficeRadioButtonNaroznikBrakClick();
    void AdvComboBoxNag1CzcionkaChange();
    void AdvOfficeCheckBoxPokazWszystkieClick();
    /// The selected texture swatch's tag (100..123), -1 when none is selected.
    int WybranaTekstura() const;
    /// Marks the swatch of a tag selected (the others plain).
    void ZaznaczTeksture(int tag);
    /// Installed fonts of the scope: 0 "Wszystkie", 1 "Domyślne".
    static QStringList CzcionkiNaroznikow(int scope);

    // ----- handlers: group styles (SettingsGrupy.cpp) -----
    void PokazParametryGrupy(const GF_ParametryGraficzneGrupy& style);
    void ZapiszParametryGrupy(int group);
    void RysujPodgladGrupy();
    void ComboBoxTypOsobyChange();
    void ComboBoxTypRamkiChange();
    void PanelKoloruClick(PanelKoloruUstawien* panel);
    void AdvOfficeCheckBoxObwodkaClick();
    void PopupMenuAkcjaPopup();
    void Kopiuj1Click();
    void Wklej1Click();
    void PrzywrocGrupeClick();
    void PrzywrocWszystkieClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormClose();
    void AdvGlowButtonOKClick();
    void AdvGlowButtonZastosujClick();
    QWidget* ZbudujStrone();
    QWidget* ZbudujPreferencje();
    QWidget* ZbudujMotyw();
    QWidget* ZbudujNaroznik();
    QWidget* ZbudujGrupy();
    void PokazMotywINarozniki();
    void ZapiszMotywINarozniki();
    void WypelnijZnakiNaroznikow();
    /// Sizes the glyph tiles so that four fit in a row; the tile width.
    int UstawKafelkiNaroznikow();
    void RegulaObwodki();
    void RegulaNaroznikow();
    void WidocznoscGrupMotywu(bool vector);
    /// A numeric edit with its unit and spin buttons (tag 1 edits step by 1.0 without focus).
    QWidget* EdycjaZeSpinem(QLineEdit*& edit, const QString& name, const QString& unit, bool integer,
        double min, double max, int tag = 0, const QString& spinName = QString(),
        QWidget** spinOut = nullptr);
};

/// The program's one settings dialog (created on first use, parented to the main window).
TFormUstawienia* FormUstawienia(TFormManager* manager = nullptr);
