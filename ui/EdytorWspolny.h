#pragma once
// What the five item editors share: the live item and its private working copy, the "Zapisz"/"Zamknij"
// pair, the first-activation fill, the loading flag, colour panels, the picture-file field and the
// scaled photo preview drawn by the page renderer into an image shown in a label.
//
// An editor derives from TEdytorElementu, builds its controls in its constructor, and implements
// PokazObiekt (controls from Obiekt) and ZastosujZapis (controls into Obiekt, "Zapisz"). The opener
// calls UstawObiekt(item), then Pokaz() (modal) and reads the result; the dialog marks the project
// modified and repaints by itself whenever it applies.

#include "model/GfDaneItem.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

class EdycjaLiczby;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFormManager;

/// How UstawObiekt makes the working copy.
enum class RodzajKopii {
    BezObrazu, ///< line, text: no picture, no working file, size 0
    ZObrazem, ///< person, picture: no picture, default photo size, working file "temp_file.png" made fresh
    Pelna, ///< sign: every field
};

/// The working copy of an item for an editor (not selected in every case).
GF_DaneItem KopiaRobocza(const GF_DaneItem& item, RodzajKopii rodzaj);

/// A colour panel: shows a platform colour (red in the lowest byte); a click opens the colour dialog
/// (hooks().colour) preset with it and takes the confirmed colour.
class PanelKoloru : public QFrame {
    Q_OBJECT
public:
    PanelKoloru(const QString& nazwa, QWidget* parent = nullptr);
    int Kolor() const { return kolor_; }
    /// Sets the colour without emitting KolorWybrany.
    void UstawKolor(int kolor);
    /// What a click does: the colour dialog; true when a colour was confirmed.
    bool WybierzKolor();

signals:
    /// The user confirmed a colour in the colour dialog.
    void KolorWybrany(int kolor);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int kolor_ = 0;
};

/// A file-name field with a button that opens the picture-open dialog (hooks().openFile).
class PoleNazwyPliku : public QWidget {
    Q_OBJECT
public:
    PoleNazwyPliku(const QString& nazwa, QWidget* parent = nullptr);
    QLineEdit* Edycja() const { return edit_; }
    QToolButton* Przycisk() const { return button_; }
    QString text() const;
    void setText(const QString& text);
    /// Folder the open dialog starts in when the field holds no existing file.
    void UstawFolderStartowy(const QString& folder) { folder_ = folder; }
    /// The open dialog; a chosen file replaces the text (emitting textChanged).
    void WybierzPlik();

signals:
    void textChanged(const QString& text);

private:
    QLineEdit* edit_ = nullptr;
    QToolButton* button_ = nullptr;
    QString folder_;
};

/// The preview "paint box": a label showing an image of a fixed size.
class PodgladObrazu : public QLabel {
    Q_OBJECT
public:
    PodgladObrazu(const QString& nazwa, int w, int h, QWidget* parent = nullptr);
    /// The last drawn picture (white until the first preview).
    const QImage& Obraz() const { return obraz_; }
    void UstawObraz(const QImage& image);
    int Szerokosc() const { return w_; }
    int Wysokosc() const { return h_; }

private:
    QImage obraz_;
    int w_;
    int h_;
};

/// The photo preview of the person and picture editors: copy (already holding the controls' values)
/// drawn scaled into the paint box by GFView::DrawPersonItem; the group box caption becomes
/// "Skala: N%". The copy's size is put back afterwards. Returns the scale used.
double RysujPodgladZdjecia(GF_DaneItem& copy, PodgladObrazu& box, QGroupBox* group);

/// Base of the item editor dialogs.
class TEdytorElementu : public QDialog {
    Q_OBJECT
public:
    /// typ: the item kind the dialog edits (TypeItem).
    TEdytorElementu(TFormManager& manager, int typ, RodzajKopii rodzaj);

    GF_DaneItem* Obiekt = nullptr; ///< the live item, not owned
    GF_DaneItem Kopia; ///< the working copy the preview draws
    bool Zastosowano = false; ///< "Zapisz" changed the live item during this showing
    bool PierwszaAktywacja = false; ///< the next activation fills the controls
    bool Ladowanie = false; ///< the program fills the controls; change handlers do nothing
    bool BlokadaRozmiaru = false; ///< the program writes the size fields

    QPushButton* AdvGlowButtonZastosuj = nullptr; ///< "Zapisz" (default button)
    QPushButton* AdvGlowButtonAnuluj = nullptr; ///< "Zamknij"

    TFormManager& Manager() const { return manager_; }
    int Typ() const { return typ_; }

    /// Hands the dialog the live item: working copy made, Zastosowano cleared, first activation armed.
    virtual void UstawObiekt(GF_DaneItem& item);
    /// Modal show; returns Zastosowano.
    bool Pokaz();
    /// What the editor openers do: UstawObiekt(item), then with show the modal showing, after which
    /// the dialog lets go of the item. Without show the dialog stays prepared and false is returned.
    bool Edytuj(GF_DaneItem& item, bool show);
    /// The first activation after UstawObiekt: unit suffixes, PokazObiekt, flag cleared. Later
    /// activations do nothing.
    void FormActivate();
    /// Controls from Obiekt.
    virtual void PokazObiekt() = 0;
    /// "Zapisz": when Obiekt is of the dialog's kind, ZastosujZapis and Zastosowano := true.
    void AdvGlowButtonZastosujClick();
    /// "Zamknij": closes; what was applied stays applied.
    void AdvGlowButtonAnulujClick();
    /// True when Obiekt is an item of the dialog's kind.
    bool ObiektWlasciwy() const;

protected:
    /// Unit suffixes of the numeric edits (first activation, before PokazObiekt).
    virtual void UstawSufiksy() { }
    /// Runs at the end of the first activation, once the controls are filled (the first preview).
    virtual void PoPierwszejAktywacji() { }
    /// Controls into the live item, then marked modified and repainted.
    virtual void ZastosujZapis() = 0;
    /// The project is marked modified; the page is repainted when asked.
    void PoZastosowaniu(bool przerysuj = true);
    /// A row with "Zapisz" and "Zamknij" at the right (buttons created here).
    QHBoxLayout* UtworzPrzyciski();
    /// A combo box with the name and the items.
    static QComboBox* Lista(const QString& nazwa, const QStringList& pozycje, QWidget* parent);
    /// A label (buddy text) named after the control it describes.
    static QLabel* Etykieta(const QString& tekst, QWidget* parent);
    /// The preview group box "GroupBoxPodglad" with the title, holding the paint box `nazwa` of w x h
    /// (placed by `wyrownanie`), which is returned in `box`.
    QGroupBox* UtworzPodglad(const QString& tytul, const QString& nazwa, int w, int h, PodgladObrazu*& box,
        Qt::Alignment wyrownanie = Qt::AlignCenter);
    /// The editable font-name list "AdvComboBoxFont": every installed family, "Tahoma" shown.
    static QComboBox* ListaCzcionek(QWidget* parent);
    /// The photo size fields held to at most maksCm (a larger typed value is replaced by it). False,
    /// doing nothing, while the program writes the size fields; the caller then redraws its preview.
    bool OgraniczRozmiarZdjecia(EdycjaLiczby* szerokosc, EdycjaLiczby* wysokosc, double maksCm);

    void showEvent(QShowEvent* event) override;

private:
    TFormManager& manager_;
    int typ_;
    RodzajKopii rodzaj_;
};

/// The one form of an editor class for the main window: made on first use, parented to the window,
/// made again when the window it belonged to has gone.
QObject* JakoObiekt(TFormManager& manager);
template <class T>
T& FormularzEdytora(QPointer<T>& form, TFormManager& manager)
{
    if (!form || form->parent() != JakoObiekt(manager))
        form = new T(manager);
    return *form;
}
