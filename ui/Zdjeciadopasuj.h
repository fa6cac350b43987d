#pragma once
// The photo-size dialog: gives the photos of all persons, or of the selected ones, one size; one side
// may be computed from the other with the project's photo aspect ratio.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class TFormManager;

class TFormDopasujZdjecia : public QDialog {
    Q_OBJECT

public:
    explicit TFormDopasujZdjecia(TFormManager* manager, QWidget* parent = nullptr);

    TFormManager* Manager = nullptr; ///< the main window whose project is resized; not owned

    QRadioButton* AdvOfficeRadioButtonAllItems = nullptr;
    QRadioButton* AdvOfficeRadioButtonOnlySelected = nullptr;
    QComboBox* AdvComboBoxProporcja = nullptr;
    QLineEdit* AdvEditOsobaZdjecieSzerokosc = nullptr;
    QWidget* UpDownWidth = nullptr;
    QToolButton* SpeedButtonW = nullptr;
    QLineEdit* AdvEditOsobaZdjecieWysokosc = nullptr;
    QWidget* UpDownHeight = nullptr;
    QToolButton* SpeedButtonH = nullptr;
    QPushButton* AdvGlowButtonZastosuj = nullptr;
    QPushButton* AdvGlowButtonAnuluj = nullptr;
    QMenu* PopupMenu1 = nullptr;

    /// Every activation: the selection choice, the default photo size, no proportion.
    void FormActivate();
    /// Enables the edits the chosen proportion leaves to the user.
    void AdvComboBoxProporcjaChange();
    /// "Dopasuj": resizes the photos; the dialog stays open.
    void AdvGlowButtonZastosujClick();
    /// Fills the size pop-up of a "..." button (tag 1 widths, 2 heights); false when it stays empty.
    bool WypelnijRozmiary(int tag);
    /// An entry of the size pop-up: its caption into the width (tag 1) or the height edit.
    void WstawWartosc(int tag, const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SpeedButtonWClick(int tag);
};

/// The program's one photo-size dialog (created on first use, parented to the main window; null: the
/// existing one).
TFormDopasujZdjecia* FormDopasujZdjecia(TFormManager* manager);
