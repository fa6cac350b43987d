// The photo-size dialog ("Dopasuj wymiary zdjęć osób").

#include "ui/Zdjeciadopasuj.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/DialogiProgramu.h"
#include "ui/EdycjaLiczby.h"
#include "ui/Hooks.h"
#include "ui/Managerunit.h"
#include "ui/WczytywanieZdjec.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <set>

namespace {

// A length in centimetres rounded to two decimals, as the shortest text (3, 2,5, 10,25).
QString rozmiarJakoTekst(double points)
{
    // Rounding before formatting makes sizes that differ by less than half a hundredth of a
    // centimetre give the same text; 'g' with 12 digits drops trailing zeros, so 2.50 becomes 2.5,
    // written with the current locale's decimal separator.
    const double cm = std::round(GF_WachlarzDraw::PtToCm(points) * 100.0) / 100.0;
    return QLocale().toString(cm, 'g', 12);
}

} // namespace

// Builds a modal dialog whose two size rows each carry a tool button tagged 1 (width) or 2
// (height); SpeedButtonWClick, WypelnijRozmiary and WstawWartosc use that tag to choose between
// the width and height fields.
TFormDopasujZdjecia::TFormDopasujZdjecia(TFormManager* manager, QWidget* parent)
    : QDialog(parent)
    , Manager(manager)
{
    setObjectName(QStringLiteral("FormDopasujZdjecia"));
    setWindowTitle(QStringLiteral("Dopasuj wymiary zdjęć osób"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral(" Opcje "), this);
    auto* g = new QGridLayout(box);

    AdvOfficeRadioButtonAllItems = new QRadioButton(QStringLiteral("Wszystkie osoby"), box);
    AdvOfficeRadioButtonAllItems->setObjectName(QStringLiteral("AdvOfficeRadioButtonAllItems"));
    AdvOfficeRadioButtonOnlySelected = new QRadioButton(QStringLiteral("Zaznaczone osoby"), box);
    AdvOfficeRadioButtonOnlySelected->setObjectName(QStringLiteral("AdvOfficeRadioButtonOnlySelected"));
    g->addWidget(AdvOfficeRadioButtonAllItems, 0, 0, 1, 2);
    g->addWidget(AdvOfficeRadioButtonOnlySelected, 0, 2, 1, 2);

    g->addWidget(new QLabel(QStringLiteral("Współczynnik proporcji"), box), 1, 0);
    AdvComboBoxProporcja = new QComboBox(box);
    AdvComboBoxProporcja->setObjectName(QStringLiteral("AdvComboBoxProporcja"));
    AdvComboBoxProporcja->addItems({ QStringLiteral("brak"), QStringLiteral("oblicz wysokość z szerokości"),
        QStringLiteral("oblicz szerokość z wysokość") });
    g->addWidget(AdvComboBoxProporcja, 1, 1, 1, 3);

    // Builds one size row and writes the new widgets back into the member pointers passed by
    // reference, so each member is set only after its sizeRow call below.
    auto sizeRow = [&](int row, const QString& label, QLineEdit*& edit, const QString& name, QWidget*& spin,
                       const QString& spinName, QToolButton*& button, const QString& buttonName, int tag) {
        g->addWidget(new QLabel(label, box), row, 0);
        auto* number = new EdycjaLiczby(name, EdycjaLiczby::Rzeczywista, 1.0, 10.0, box, spinName);
        number->UstawSufiks(gSufiksCm);
        edit = number->Edycja();
        edit->setFixedWidth(70);
        spin = number->UpDown();
        button = new QToolButton(box);
        button->setObjectName(buttonName);
        button->setText(QStringLiteral("..."));
        button->setProperty("Tag", tag);
        // The tag is captured by value, so each button opens the size menu for its own field.
        connect(button, &QToolButton::clicked, this, [this, tag] { SpeedButtonWClick(tag); });
        auto* r = new QHBoxLayout;
        r->addWidget(number);
        r->addWidget(button);
        r->addStretch(1);
        g->addLayout(r, row, 1, 1, 3);
    };
    sizeRow(2, QStringLiteral("Szerokość"), AdvEditOsobaZdjecieSzerokosc,
        QStringLiteral("AdvEditOsobaZdjecieSzerokosc"), UpDownWidth, QStringLiteral("UpDownWidth"),
        SpeedButtonW, QStringLiteral("SpeedButtonW"), 1);
    sizeRow(3, QStringLiteral("Wysokość"), AdvEditOsobaZdjecieWysokosc,
        QStringLiteral("AdvEditOsobaZdjecieWysokosc"), UpDownHeight, QStringLiteral("UpDownHeight"),
        SpeedButtonH, QStringLiteral("SpeedButtonH"), 2);
    layout->addWidget(box);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    AdvGlowButtonZastosuj = new QPushButton(QStringLiteral("Dopasuj"), this);
    AdvGlowButtonZastosuj->setObjectName(QStringLiteral("AdvGlowButtonZastosuj"));
    AdvGlowButtonZastosuj->setDefault(true);
    AdvGlowButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    AdvGlowButtonAnuluj->setObjectName(QStringLiteral("AdvGlowButtonAnuluj"));
    buttons->addWidget(AdvGlowButtonZastosuj);
    buttons->addWidget(AdvGlowButtonAnuluj);
    layout->addLayout(buttons);

    // One menu serves both buttons; WypelnijRozmiary clears and refills it on every click.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    // Connected only after the combo is filled, so adding its items calls no handler.
    connect(AdvComboBoxProporcja, &QComboBox::currentIndexChanged, this,
        &TFormDopasujZdjecia::AdvComboBoxProporcjaChange);
    connect(
        AdvGlowButtonZastosuj, &QPushButton::clicked, this, &TFormDopasujZdjecia::AdvGlowButtonZastosujClick);
    connect(AdvGlowButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormDopasujZdjecia::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show, so each opening resets the scope, both sizes to the defaults and the
    // ratio to "brak", dropping the values entered last time.
    FormActivate();
}

void TFormDopasujZdjecia::FormActivate()
{
    if (!Manager || !Manager->Projekt)
        return;
    int selected = 0;
    for (const GF_DaneItem& item : Manager->Projekt->Dane.Elementy)
        if (item.TypeItem == GF_TypOsoba && item.Selected)
            ++selected;
    AdvOfficeRadioButtonOnlySelected->setEnabled(selected > 0);
    (selected > 0 ? AdvOfficeRadioButtonOnlySelected : AdvOfficeRadioButtonAllItems)->setChecked(true);
    AdvEditOsobaZdjecieSzerokosc->setText(
        DoubleNaTekst(GF_WachlarzDraw::PtToCm(GF_WachlarzDraw::DefaultPhotoWidth()), 2));
    AdvEditOsobaZdjecieWysokosc->setText(
        DoubleNaTekst(GF_WachlarzDraw::PtToCm(gWachlarzDraw.DefaultPhotoHeight()), 2));
    {
        // Blocked so that the reset calls no handler; the explicit call below refreshes the
        // enabled state even when the index was already 0 and no signal would be sent.
        const QSignalBlocker block(AdvComboBoxProporcja);
        AdvComboBoxProporcja->setCurrentIndex(0);
    }
    AdvComboBoxProporcjaChange();
}

void TFormDopasujZdjecia::AdvComboBoxProporcjaChange()
{
    const int p = AdvComboBoxProporcja->currentIndex();
    // Index 0 enables both fields, 1 only the width (the height is computed), 2 only the height.
    const bool width = p == 0 || p == 1;
    const bool height = p == 0 || p == 2;
    for (QWidget* w : { static_cast<QWidget*>(AdvEditOsobaZdjecieSzerokosc),
             static_cast<QWidget*>(UpDownWidth), static_cast<QWidget*>(SpeedButtonW) })
        w->setEnabled(width);
    for (QWidget* w : { static_cast<QWidget*>(AdvEditOsobaZdjecieWysokosc),
             static_cast<QWidget*>(UpDownHeight), static_cast<QWidget*>(SpeedButtonH) })
        w->setEnabled(height);
}

void TFormDopasujZdjecia::AdvGlowButtonZastosujClick()
{
    if (!Manager || !Manager->Projekt)
        return;
    GF_WachlarzProjekt& project = *Manager->Projekt;
    const bool onlySelected = AdvOfficeRadioButtonOnlySelected->isChecked();
    if (onlySelected) {
        // With the selected-only option, at least one selected person item is required; otherwise
        // a message is shown and nothing changes.
        bool any = false;
        for (const GF_DaneItem& item : project.Dane.Elementy)
            any = any || (item.TypeItem == GF_TypOsoba && item.Selected);
        if (!any) {
            hooks().information(this, gTytulAplikacji,
                QStringLiteral("Wybrano opcję [Zaznaczone osoby] ale żadne osoby nie zostały zaznaczone!"));
            return;
        }
    }
    // The field texts are centimetres and are converted to points for the items.
    double width = GF_WachlarzDraw::CmToPt(TekstNaDouble(AdvEditOsobaZdjecieSzerokosc->text(), 1.0, true));
    double height = GF_WachlarzDraw::CmToPt(TekstNaDouble(AdvEditOsobaZdjecieWysokosc->text(), 1.0, true));
    // The dimension that the chosen ratio option computes is passed as -1.
    if (AdvComboBoxProporcja->currentIndex() == 1)
        height = -1;
    else if (AdvComboBoxProporcja->currentIndex() == 2)
        width = -1;
    // The collection is started before resizing so that the picture loads the resize triggers are
    // made by Zakoncz, with any progress dialog owned by this dialog, before the repaint.
    WczytywanieZdjec zdjecia(this);
    const int count
        = UstawRozmiarZdjec(project.Dane, onlySelected, GF_TypOsoba, width, height, project.PhotoAspect);
    zdjecia.Zakoncz();
    // The result of Zakoncz is not looked at: after a cancel, a count of resized items still marks
    // the project modified and repaints; with a count of 0 neither happens.
    if (count >= 1) {
        Manager->UstawModyfikacje(true);
        gView.PaintView();
    }
}

bool TFormDopasujZdjecia::WypelnijRozmiary(int tag)
{
    // Cleared first, so a failed fill leaves an empty menu rather than the other field's sizes.
    PopupMenu1->clear();
    if (!Manager || !Manager->Projekt)
        return false;
    const bool onlySelected = AdvOfficeRadioButtonOnlySelected->isChecked();
    // The set removes duplicate texts and orders them as strings, not as numbers: "10" comes
    // before "2".
    std::set<QString> sizes; // ordered as texts
    for (const GF_DaneItem& item : Manager->Projekt->Dane.Elementy) {
        if (item.TypeItem != GF_TypOsoba || (onlySelected && !item.Selected))
            continue;
        sizes.insert(rozmiarJakoTekst(tag == 1 ? item.Width : item.Height));
    }
    if (sizes.empty()) {
        hooks().information(this, gTytulAplikacji,
            QStringLiteral("Brak osób, na podstawie których można utworzyć słownik rozmiarów zdjęć"));
        return false;
    }
    int n = 0;
    for (const QString& text : sizes) {
        // The check comes before adding, so at most 11 entries are offered; the twelfth text stops
        // the loop.
        if (n++ == 11)
            break;
        QString caption = text;
        caption.replace(u'&', QStringLiteral("&&")); // no automatic access keys
        QAction* a = PopupMenu1->addAction(caption);
        a->setProperty("Tag", tag);
        connect(a, &QAction::triggered, this, [this, tag, text] { WstawWartosc(tag, text); });
    }
    return true;
}

void TFormDopasujZdjecia::SpeedButtonWClick(int tag)
{
    if (!WypelnijRozmiary(tag))
        return;
    QToolButton* button = tag == 1 ? SpeedButtonW : SpeedButtonH;
    // Opens the menu at the bottom-left corner of the button that was clicked.
    PopupMenu1->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TFormDopasujZdjecia::WstawWartosc(int tag, const QString& caption)
{
    (tag == 1 ? AdvEditOsobaZdjecieSzerokosc : AdvEditOsobaZdjecieWysokosc)->setText(caption);
}

TFormDopasujZdjecia* FormDopasujZdjecia(TFormManager* manager)
{
    // A QPointer becomes null when the dialog is deleted elsewhere (for example with its parent),
    // so a deleted dialog is never returned.
    static QPointer<TFormDopasujZdjecia> form;
    // A null manager keeps the existing dialog whatever manager it belongs to.
    if (form && manager && form->Manager != manager) {
        // A new main window (tests make several): the dialog follows it.
        delete form;
        form = nullptr;
    }
    if (!form)
        form = new TFormDopasujZdjecia(manager, manager);
    return form;
}

void PokazDopasowanieZdjec(TFormManager& manager)
{
    // Runs the dialog modally and returns only when it is closed.
    FormDopasujZdjecia(&manager)->exec();
}
