#pragma once
// The person editor dialog "Edytor": caption texts, person group, photo file and the graphic style of a
// person item (photo frame, outline, caption box and caption font), with a scaled preview. It can fill
// the texts and the photo from the genealogical data through the person picker, keeps the project's
// one-style clipboard, stores its style as the group's default or restores it, opens the settings
// dialog on the group's defaults, and applies its style to the other persons of the group or to all.

#include "ui/EdytorWspolny.h"

#include <QPointer>

#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QToolButton;
class EdycjaLiczby;
struct GF_ParametryGraficzneGrupy;

class TFormEdycjaPerson : public TEdytorElementu {
    Q_OBJECT
public:
    explicit TFormEdycjaPerson(TFormManager& manager);

    // ----- controls (objectName = the field's name) -----
    QLineEdit* AdvEditImie = nullptr; ///< "Imię"
    QLineEdit* AdvEditNazwisko = nullptr; ///< "Nazwisko"
    QLineEdit* AdvEditRodowe = nullptr; ///< "Rodowe"
    QLineEdit* AdvEditOpis = nullptr; ///< "Opis"
    QLineEdit* AdvEditDataUr = nullptr; ///< "Data ur."
    QLineEdit* AdvEditDataZg = nullptr; ///< "Data zg."
    QComboBox* ComboBoxTypOsoby = nullptr; ///< "Grupa"
    PoleNazwyPliku* AdvFileNameEditFile = nullptr; ///< "Plik ze zdjęciem"
    QPushButton* Button1 = nullptr; ///< "Pobierz z WT"
    EdycjaLiczby* AdvEditOsobaZdjecieSzerokosc = nullptr; ///< "Szerokość" (cm, hidden)
    EdycjaLiczby* AdvEditOsobaZdjecieWysokosc = nullptr; ///< "Wysokość" (cm, hidden)
    QComboBox* ComboBoxTypRamki = nullptr; ///< "Ramka zdjęcia"
    PanelKoloru* PanelPersonBorderIn = nullptr; ///< "Kolor ramki"
    QCheckBox* AdvOfficeCheckBoxObwodka = nullptr; ///< "Obwódka"
    PanelKoloru* PanelPersonFrameFill = nullptr; ///< fill of the outline
    PanelKoloru* PanelPersonBorderOut = nullptr; ///< edge of the outline
    QComboBox* AdvComboBoxPodpisRamka = nullptr; ///< "Ramka podpisu"
    EdycjaLiczby* AdvEditTransparancy = nullptr; ///< "Widoczność"
    PanelKoloru* AdvComboBoxPodpisRamkaBorder = nullptr; ///< "Krawędź zewnętrzna"
    PanelKoloru* AdvComboBoxPodpisRamkaFill = nullptr; ///< "Wypełnienie"
    QComboBox* AdvComboBoxFont = nullptr; ///< "Czcionka"
    EdycjaLiczby* AdvComboBoxFontSize = nullptr; ///< "Rozmiar"
    PanelKoloru* AdvComboBoxPodpisCzcionkaColor = nullptr; ///< "Kolor tekstu"
    QComboBox* AdvComboBoxPolozeniePodpisu = nullptr; ///< "Położenie ramki"
    QComboBox* AdvComboBoxUstawInne = nullptr; ///< "Zastosuj do"
    QToolButton* SpeedButtonAkcja = nullptr; ///< "..."
    QMenu* PopupMenuAkcja = nullptr;
    QAction* Ustawjakdomylnedlagrupu1 = nullptr; ///< "Ustaw jak domyślne dla nowych obiektów z grupy"
    QAction* Kopiuj1 = nullptr; ///< "Kopiuj"
    QAction* Wklej1 = nullptr; ///< "Wklej"
    QAction* Przywrdomylneustawienia1 = nullptr; ///< "Przywróć domyślne ustawienia"
    QAction* Edytujdo1 = nullptr; ///< "Edytuj domyślne ustawienia..."
    QGroupBox* GroupBoxPodglad = nullptr; ///< " Podgląd (50%)", then "Skala: N%"
    PodgladObrazu* PaintBoxMotyw = nullptr; ///< the preview

    void UstawObiekt(GF_DaneItem& item) override;
    void PokazObiekt() override;
    /// Style controls from a style record.
    void PokazParametryGraficzne(const GF_ParametryGraficzneGrupy& styl);
    /// Controls into Kopia (preview) or into Obiekt (apply, with the "Zastosuj do" scope).
    void Zastosuj(bool podglad);
    /// The photo preview of the working copy.
    void RysujPodglad();

    // Handlers (public so that tests drive them as the controls do).
    void PopupMenuAkcjaPopup();
    void Kopiuj1Click();
    void Wklej1Click();
    void Ustawjakdomylnedlagrupu1Click();
    void Przywrdomylneustawienia1Click();
    void Edytujdo1Click();
    void ComboBoxTypOsobyChange();
    void SpeedButton1Click();
    void AdvFileNameEditFileChange();
    void AdvEditOsobaZdjecieSzerokoscChange();
    void AdvOfficeCheckBoxObwodkaClick();

protected:
    void UstawSufiksy() override;
    void ZastosujZapis() override;
    void showEvent(QShowEvent* event) override;

private:
    /// Asks whether to load the defaults of the group now selected; Yes loads them into Kopia and the
    /// controls and previews.
    void zapytajOStylGrupy();
    void zmiana();

    QString podpisDomyslnych_; ///< the first pop-up entry's own caption
    QString adresBezZdjecia_; ///< the photo address "Pobierz z WT" gave whose download was declined
};

/// The sexes the person picker of "Pobierz z WT" presets for a person group (women, men): women for
/// "Kobieta", "Dziewczynka", "Mama" and "Babcia", men for "Mężczyzna", "Chłopiec", "Tata" and "Dziadek",
/// both for "Osoba główna [wyróżniona]" and "Nieokreślona".
std::pair<bool, bool> PlecDlaGrupy(int grupa);

/// The person editor of the main window (made on first use).
TFormEdycjaPerson& FormEdycjaPerson(TFormManager& manager);
