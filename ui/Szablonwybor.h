#pragma once
// The wizard "Kreator nowego projektu": the templates of the program's template folder as picture tiles,
// the chosen template's description, the genealogical data file and the person(s) to fill it with, and
// for an ancestor-fan template the fan's layout values. It only collects the choice; the main window
// opens the template and expands it afterwards.

#include "ui/Kreator.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class EdycjaLiczby;
class KafelkiLista;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTabWidget;
class QWidget;

class TFormSzablonWybor : public QDialog {
    Q_OBJECT
public:
    explicit TFormSzablonWybor(QWidget* parent = nullptr);

    /// The chosen template name; empty when none was confirmed on the last page.
    QString NazwaSzablonu() const { return mNazwaSzablonu; }
    int ProbandId = -1; ///< the chosen person, -1 none
    QList<int> WybraneId; ///< the persons chosen with "Wybierz ...", in the picker's order, at most 20
    bool Zmiana = false; ///< the tile size is being recomputed (tile drawing is skipped)

    /// The person picker used by "Wybierz ..." (parent, data file, multiple choice) -> ids; the program's
    /// picker unless replaced (tests).
    std::function<QList<int>(QWidget*, const QString&, bool)> WyborOsob;

    /// Refills the tile list (nothing selected, the chosen name cleared).
    void WypelnijListe();
    /// What the showing does: " cm" suffixes, first page, list refill, data file from gPlikWT.
    void FormActivate();
    /// The whole choice for the expansion.
    WyborKreatora Wybor() const;
    /// The fan's values as the fan page shows them.
    ParametryWachlarza ParametryFanu() const;

    // Handlers (public so that the tests drive them like the controls do).
    void AdvGlowButtonZastosujClick(); ///< "Dalej    >>" / "Zakończ"
    void AdvGlowButtonWsteczClick(); ///< "<<   Wstecz"
    void AdvPageControlTabsChange();
    void WczytajDaneClick(); ///< the check box "Wczytaj dane do projektu z pliku WT"
    void ZmienPlikClick(); ///< "Zmień ..."
    void WybierzOsobyClick(); ///< "Wybierz ..."

    /// The kind of the selected entry (characters 4 and 5 of its name).
    QString Rodzaj() const;

    QTabWidget* AdvPageControlTabs = nullptr;
    QWidget* AdvTabSheetSzablony = nullptr;
    QWidget* AdvTabSheetUstawienia = nullptr;
    QWidget* AdvTabSheetUstawieniaPrzodkow = nullptr;
    KafelkiLista* ListViewMotywy = nullptr;
    QLabel* PanelNazwaSzablonu = nullptr;
    QLabel* PanelNazwaSzablonu2 = nullptr;
    QLabel* LabelOpis = nullptr;
    QLabel* LabelOpis2 = nullptr;
    QCheckBox* AdvOfficeCheckBoxWczytajDane = nullptr;
    QGroupBox* AdvGroupBoxUstawieniaImportuDanych = nullptr;
    QLineEdit* AdvEditPlikDG = nullptr;
    QLineEdit* AdvEditProbant = nullptr;
    QComboBox* ParamPokolenia = nullptr;
    EdycjaLiczby* ParamZdjecieW = nullptr;
    EdycjaLiczby* ParamZdjecieH = nullptr;
    EdycjaLiczby* ParamMarginLeft = nullptr;
    EdycjaLiczby* ParamMarginRight = nullptr;
    EdycjaLiczby* ParamMarginTop = nullptr;
    EdycjaLiczby* ParamMarginBottom = nullptr;
    EdycjaLiczby* ParamSpaceX = nullptr;
    EdycjaLiczby* ParamSpaceY = nullptr;
    EdycjaLiczby* ParamSpaceF = nullptr;
    QCheckBox* ParamMirror = nullptr;
    QCheckBox* ParamHidePerson = nullptr;
    QPushButton* AdvGlowButtonWstecz = nullptr;
    QPushButton* AdvGlowButtonZastosuj = nullptr;
    QPushButton* AdvGlowButtonAnuluj = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pokazStrone(QWidget* strona);
    void zakoncz();
    void wyczyscOsobe();
    void rysujKafelek(QPainter& painter, const QRect& r, int indeks, bool zaznaczony, bool wskazany);
    const QImage& podglad(const QString& plik);
    QList<EdycjaLiczby*> dlugosci() const;

    QString mNazwaSzablonu;
    QHash<QString, QImage> mPodglady; ///< decoded preview pictures by file
};

/// The one wizard of the program (created on first use).
TFormSzablonWybor* FormSzablonWybor(QWidget* parent = nullptr);

/// The title shown for a template name: characters 7 onward with the first raised to upper case.
QString TytulSzablonu(const QString& nazwa);
