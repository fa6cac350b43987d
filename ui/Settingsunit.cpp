// The settings dialog's frame: modes, filling, writing back, the buttons, the spin helpers and the opener.

#include "ui/Settingsunit.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "ui/DialogiProgramu.h"
#include "ui/EdycjaLiczby.h"
#include "ui/Managerunit.h"
#include "ui/Ustawienia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// ----- colour swatch and spin buttons -----

PanelKoloruUstawien::PanelKoloruUstawien(const QString& name, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::Box);
    setFixedSize(36, 22);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    // A new swatch starts black (colour 0) until a value is set with UstawKolor.
    UstawKolor(0);
}

void PanelKoloruUstawien::UstawKolor(int colour)
{
    kolor_ = colour;
    QPalette p = palette();
    // The colour int is unpacked with red in the low byte, green next and blue above it. For
    // example, 0x0000FF gives pure red and 0xFF0000 gives pure blue.
    p.setColor(QPalette::Window, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    setPalette(p);
}

void PanelKoloruUstawien::mouseReleaseEvent(QMouseEvent* event)
{
    // clicked fires only when the left button is released inside the swatch, so pressing and
    // dragging off it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

namespace {

// Up and Down keys step the edit they are pressed in.
class FiltrStrzalek : public QObject {
public:
    FiltrStrzalek(QObject* parent, std::function<void(bool)> step)
        : QObject(parent)
        , step_(std::move(step))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                // The key press is consumed after stepping, so the line edit never sees Up or
                // Down. Every other event passes on unchanged.
                step_(key == Qt::Key_Up);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> step_;
};

} // namespace

void TFormUstawienia::ZmienWartoscRzeczywista(QLineEdit* edit, bool up, double min, double max)
{
    ::ZmienWartoscRzeczywista(edit, up, min, max);
}

void TFormUstawienia::ZmienWartoscCalkowita(QLineEdit* edit, bool up, int min, int max)
{
    ::ZmienWartoscCalkowita(edit, up, min, max);
}

// The returned box has no parent until the caller puts it in a layout. The edit is handed back
// through the reference so the caller's member points at it.
QWidget* TFormUstawienia::EdycjaZeSpinem(QLineEdit*& edit, const QString& name, const QString& unit,
    bool integer, double min, double max, int tag, const QString& spinName, QWidget** spinOut)
{
    auto* box = new EdycjaLiczby(name, integer ? EdycjaLiczby::Calkowita : EdycjaLiczby::Rzeczywista, min,
        max, nullptr, spinName.isEmpty() ? QStringLiteral("UpDown") + name : spinName);
    box->UstawSufiks(unit);
    // Only the whole-number percentage edit is limited to digits only; decimal edits and other
    // units still accept separators.
    if (integer && unit == gSufiksProcent)
        box->UstawTylkoCyfry(true);
    edit = box->Edycja();
    edit->setProperty("tag", tag);
    edit->setFixedWidth(64);
    if (spinOut)
        *spinOut = box->UpDown();
    // Up and Down keys step the edit as its spin buttons do.
    edit->installEventFilter(new FiltrStrzalek(edit, [box](bool up) { box->Krok(up); }));
    return box;
}

// ----- the form -----

TFormUstawienia::TFormUstawienia(TFormManager* manager, QWidget* parent)
    : QDialog(parent)
    , Manager(manager)
{
    setObjectName(QStringLiteral("FormUstawienia"));
    setWindowTitle(QStringLiteral("Ustawienia"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("AdvPageControl1"));
    layout->addWidget(PageControl, 1);

    // All five pages are built once here. Which of them are shown is decided in FormActivate for
    // each showing.
    AdvTabSheetStrona = ZbudujStrone();
    AdvTabSheetStrona->setObjectName(QStringLiteral("AdvTabSheetStrona"));
    PageControl->addTab(AdvTabSheetStrona, QStringLiteral("Układ strony"));
    AdvTabSheetMotywGraficzny = ZbudujMotyw();
    AdvTabSheetMotywGraficzny->setObjectName(QStringLiteral("AdvTabSheetMotywGraficzny"));
    PageControl->addTab(AdvTabSheetMotywGraficzny, QStringLiteral("Motyw graficzny"));
    AdvTabSheetWykonczenie = ZbudujNaroznik();
    AdvTabSheetWykonczenie->setObjectName(QStringLiteral("AdvTabSheetWykonczenie"));
    PageControl->addTab(AdvTabSheetWykonczenie, QStringLiteral("Elementy dekoracyjne"));
    AdvTabSheetUstawienia = ZbudujGrupy();
    AdvTabSheetUstawienia->setObjectName(QStringLiteral("AdvTabSheetUstawienia"));
    PageControl->addTab(AdvTabSheetUstawienia, QStringLiteral("Domyślne ustawienia"));
    AdvTabSheetPref = ZbudujPreferencje();
    AdvTabSheetPref->setObjectName(QStringLiteral("AdvTabSheetPref"));
    PageControl->addTab(AdvTabSheetPref, QStringLiteral("Preferencje"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    AdvGlowButtonOK = new QPushButton(QStringLiteral("OK"), this);
    AdvGlowButtonOK->setObjectName(QStringLiteral("AdvGlowButtonOK"));
    AdvGlowButtonZastosuj = new QPushButton(QStringLiteral("Zastosuj"), this);
    AdvGlowButtonZastosuj->setObjectName(QStringLiteral("AdvGlowButtonZastosuj"));
    // Zastosuj is the default button, so Enter applies the settings without closing the dialog.
    AdvGlowButtonZastosuj->setDefault(true);
    AdvGlowButtonAnuluj = new QPushButton(QStringLiteral("Zamknij"), this);
    AdvGlowButtonAnuluj->setObjectName(QStringLiteral("AdvGlowButtonAnuluj"));
    for (QPushButton* b : { AdvGlowButtonOK, AdvGlowButtonZastosuj, AdvGlowButtonAnuluj }) {
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(AdvGlowButtonOK, &QPushButton::clicked, this, &TFormUstawienia::AdvGlowButtonOKClick);
    connect(AdvGlowButtonZastosuj, &QPushButton::clicked, this, &TFormUstawienia::AdvGlowButtonZastosujClick);
    // Zamknij rejects the dialog. That goes through done and FormClose, and does not write
    // anything back.
    connect(AdvGlowButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    // Every tab starts hidden. A showing with no project, or with a mode the switch does not list,
    // therefore shows no pages.
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabVisible(i, false);
}

TFormUstawienia::~TFormUstawienia() = default;

void TFormUstawienia::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Activation runs after Qt has shown the dialog. The Aktywowano flag makes any further show
    // events in the same showing do nothing.
    FormActivate();
}

void TFormUstawienia::done(int result)
{
    // Every way of closing (OK, Zamknij or the window's close) passes through done. The next
    // showing therefore starts unactivated, with its tabs hidden.
    FormClose();
    QDialog::done(result);
}

void TFormUstawienia::FormClose()
{
    gView.CurrentTheme = nullptr;
    Aktywowano = false;
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabVisible(i, false);
}

void TFormUstawienia::FormActivate()
{
    // Nothing is filled without a project, and a second activation in the same showing is ignored
    // until FormClose clears Aktywowano.
    if (Aktywowano || !Projekt)
        return;
    // The three look modes share the pages for theme, ornaments and group defaults. Only they get
    // the "Ustawienia" title and a theme preview.
    TrybWygladu = Tryb == TrybMotyw || Tryb == TrybElementyDekoracyjne || Tryb == TrybDomyslneWartosci;
    setWindowTitle(TrybWygladu ? QStringLiteral("Ustawienia") : gTytulAplikacji);

    // Pages by mode; the first listed is made active.
    QList<QWidget*> pages;
    switch (Tryb) {
    case TrybUkladStrony:
        pages = { AdvTabSheetStrona };
        break;
    case TrybMotyw:
        pages = { AdvTabSheetMotywGraficzny, AdvTabSheetWykonczenie, AdvTabSheetUstawienia };
        break;
    case TrybElementyDekoracyjne:
        pages = { AdvTabSheetWykonczenie, AdvTabSheetMotywGraficzny, AdvTabSheetUstawienia };
        break;
    case TrybPreferencje:
        pages = { AdvTabSheetPref };
        break;
    case TrybDomyslneWartosci:
        pages = { AdvTabSheetUstawienia, AdvTabSheetMotywGraficzny, AdvTabSheetWykonczenie };
        break;
    case TrybDomyslneGrupy:
        pages = { AdvTabSheetUstawienia };
        break;
    default:
        break;
    }
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabVisible(i, pages.contains(PageControl->widget(i)));
    if (!pages.isEmpty())
        PageControl->setCurrentWidget(pages.first());

    // Controls are filled before the corner glyphs are listed. Aktywowano is set before the
    // preview, so drawing happens on fully filled controls.
    PokazUstawienia();
    AdvGlowButtonOK->show();
    AdvGlowButtonZastosuj->show();
    WypelnijZnakiNaroznikow();
    Aktywowano = true;
    if (TrybWygladu)
        RysujPodgladMotywu();
}

void TFormUstawienia::PokazUstawienia()
{
    if (!Projekt)
        return;
    // Ladowanie stays on while the controls are filled, so change handlers ignore the program's
    // own writes. The theme and corner pages are filled first.
    const bool saved = Ladowanie;
    Ladowanie = true;
    PokazMotywINarozniki();

    AdvEditProjektFolder->setText(gDokumentyPathP);
    AdvEditSzablonyPath->setText(gDokumentyPathS);
    AdvEditPDFPath->setText(gDokumentyPathE);
    AdvEditPDFPathM->setText(gPathMotywy);
    AdvEditPlikDaneWTGlobal->setText(gPlikWT);
    AdvComboBoxFormatDat->setCurrentText(FormatDatyGlobal);
    AdvOfficeCheckBoxRokDodajR->setChecked(FormatDatyAddSuffixR);
    AdvComboBoxPrefiksDataUr->setCurrentText(FormatPrefiksDataUrGlobal);
    AdvComboBoxPrefiksDataZg->setCurrentText(FormatPrefiksDataZgGlobal);
    AdvTextSzerokoscZdjeciOsob->setText(DoubleNaTekst(DefaultPictureWidth, 2));
    AdvOfficeCheckTloZdjecia->setChecked(PictureTloShow);
    PanelZdjecieTloColor->UstawKolor(PictureTloColor);
    AdvEditTloZdjecieWidocznosc->setText(QString::number(PictureTloTransparent));
    AdvOfficeCheckBoxAutoNowaWersja->setChecked(SprawdzNowaWersja);
    AdvOfficeCheckBoxPDFProtect->setChecked(ProtectPDF);
    // The handler is called directly because setChecked does not emit clicked. This syncs the
    // background controls' visibility with the loaded value.
    AdvOfficeCheckBoxZddddjecieTloClick();

    AdvEditProjektSzerokosc->setText(DoubleNaTekst(Projekt->Width, 2));
    AdvEditProjektWysokosc->setText(DoubleNaTekst(Projekt->Height, 2));
    // The texts are remembered exactly as filled, so ZapiszUstawienia can tell an untouched size
    // edit from one the user changed.
    PokazanaSzerokosc = AdvEditProjektSzerokosc->text();
    PokazanaWysokosc = AdvEditProjektWysokosc->text();

    for (int g = 0; g < int(Grupy.size()); ++g)
        Grupy[g] = Projekt->ParametryGrupy(g);
    // Grupa is -1 when no group was chosen, or out of range. In either case the first group is
    // shown.
    if (Grupa < 0 || Grupa >= int(Grupy.size()))
        Grupa = 0;
    // LadowanieGrupy is set while the person-type combo moves to Grupa. The group page itself is
    // filled explicitly on the next line.
    LadowanieGrupy = true;
    ComboBoxTypOsoby->setCurrentIndex(Grupa);
    LadowanieGrupy = false;
    PokazParametryGrupy(Grupy[Grupa]);

    // Ladowanie is cleared briefly so the orientation handler really runs and checks the button
    // that fits the project's size. The caller's value is then restored.
    Ladowanie = false;
    AdvEditProjektSzerokoscChange();
    Ladowanie = saved;
    Zmieniono = false;
    Przerysuj = false;
}

void TFormUstawienia::ZapiszUstawienia()
{
    // Program settings (every mode).
    const bool oldShow = PictureTloShow;
    // The old photo-background values are kept to decide afterwards whether a redraw is needed.
    const int oldColour = PictureTloColor;
    const int oldVisibility = PictureTloTransparent;
    gDokumentyPathP = AdvEditProjektFolder->text();
    gDokumentyPathS = AdvEditSzablonyPath->text();
    gDokumentyPathE = AdvEditPDFPath->text();
    gPathMotywy = AdvEditPDFPathM->text();
    // Creates the PDF, PNG and JPEG subfolders of the export folder. mkpath also creates any
    // missing parents and accepts folders that already exist.
    if (!gDokumentyPathE.isEmpty())
        for (const char* sub : { "PDF", "PNG", "JPEG" })
            QDir().mkpath(QDir(gDokumentyPathE).filePath(QLatin1String(sub)));
    ProtectPDF = AdvOfficeCheckBoxPDFProtect->isChecked();
    SprawdzNowaWersja = AdvOfficeCheckBoxAutoNowaWersja->isChecked();
    gPlikWT = AdvEditPlikDaneWTGlobal->text();
    FormatDatyGlobal = AdvComboBoxFormatDat->currentText();
    FormatDatyAddSuffixR = AdvOfficeCheckBoxRokDodajR->isChecked();
    FormatPrefiksDataUrGlobal = AdvComboBoxPrefiksDataUr->currentText();
    FormatPrefiksDataZgGlobal = AdvComboBoxPrefiksDataZg->currentText();
    DefaultPictureWidth = TekstNaDouble(AdvTextSzerokoscZdjeciOsob->text(), 3.0, true);
    PictureTloShow = AdvOfficeCheckTloZdjecia->isChecked();
    PictureTloColor = PanelZdjecieTloColor->Kolor();
    // An unparsable visibility becomes 100 and any value is held within 10–100; for example "5" is
    // stored as 10.
    PictureTloTransparent = std::clamp(TekstNaInt(AdvEditTloZdjecieWidocznosc->text(), 100), 10, 100);
    // The settings file is written now, so that a crash or a killed session does not lose them.
    // (They stay in the variables and are written again when the main window closes.)
    QString error;
    if (!ZapiszUstawieniaZGlobalnych(Manager ? Manager->PlikProjektu : QString(), &error))
        qCWarning(lcManager).noquote() << error;

    if (Tryb == TrybPreferencje) {
        // In preferences mode only photo-background changes ask for a redraw, and the flag stays
        // set until the next fill. A colour change while the background is off does not count;
        // toggling it does.
        Przerysuj = Przerysuj || PictureTloShow != oldShow
            || (PictureTloShow && (PictureTloColor != oldColour || PictureTloTransparent != oldVisibility));
        return;
    }
    if (!Projekt)
        return;
    // The copy stops at the shorter of the two group arrays, so a project with fewer than ten
    // groups receives only that many.
    for (int g = 0; g < int(Grupy.size()) && g < int(Projekt->Grupy.size()); ++g)
        Projekt->Grupy[g] = Grupy[g];
    ZapiszMotywINarozniki();
    // The edits show two decimals: an edit left as it was filled keeps the project's exact size, so that
    // "OK" on another page never changes the page size by rounding.
    const double width = TekstNaDouble(AdvEditProjektSzerokosc->text(), -1.0, true);
    const double height = TekstNaDouble(AdvEditProjektWysokosc->text(), -1.0, true);
    // An edit is written back only if its text differs from what was filled. For example, a
    // project width of 21.004 shown as "21.00" stays 21.004 unless the text is edited.
    if (width > 0 && AdvEditProjektSzerokosc->text() != PokazanaSzerokosc)
        Projekt->Width = width;
    if (height > 0 && AdvEditProjektWysokosc->text() != PokazanaWysokosc)
        Projekt->Height = height;
    // The new texts become the baseline, so a later Zastosuj does not write the same size twice.
    PokazanaSzerokosc = AdvEditProjektSzerokosc->text();
    PokazanaWysokosc = AdvEditProjektWysokosc->text();
    Zmieniono = true;
}

void TFormUstawienia::AdvGlowButtonOKClick()
{
    ZapiszUstawienia();
    // accept goes through done and FormClose, so the dialog is deactivated after the save.
    accept();
}

void TFormUstawienia::AdvGlowButtonZastosujClick()
{
    ZapiszUstawienia();
    if (Manager)
        Manager->ZastosujUstawienia(Tryb == TrybUkladStrony, Wynik());
    if (TrybWygladu)
        RysujPodgladMotywu();
    Zmieniono = false;
}

// ----- the opener -----

TFormUstawienia* FormUstawienia(TFormManager* manager)
{
    // The QPointer becomes null when the dialog is deleted, for example together with its parent
    // main window, and the next call then makes a new one.
    static QPointer<TFormUstawienia> form;
    if (!form) {
        // The dialog is parented to the manager. A null manager gives a dialog with no parent and
        // no Manager.
        form = new TFormUstawienia(manager, manager);
    } else if (manager && form->Manager != manager) {
        // A new main window (tests make several): the dialog follows it.
        delete form;
        form = new TFormUstawienia(manager, manager);
    }
    return form;
}

WynikUstawien PokazUstawienia(TFormManager& manager, int tryb, int grupa)
{
    // Mode, project and group are set before exec, because exec's show event runs FormActivate,
    // which reads them. The result is read once the modal loop ends.
    TFormUstawienia* form = FormUstawienia(&manager);
    form->UstawTryb(tryb);
    form->UstawProjekt(manager.Projekt);
    form->Grupa = grupa;
    form->exec();
    return form->Wynik();
}
