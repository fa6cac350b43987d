/*
 * Builds and runs the picture editor dialog: the picture file, hidden size fields that only carry
 * the stored size, placement against the insertion point and the page, frame style controls and a
 * scaled preview. PokazObiekt copies Obiekt into the controls with Ladowanie raised. Zastosuj
 * writes the controls back either into the working copy Kopia, for the preview, or into Obiekt,
 * for applying, and reloads the item's image each time. Control signals reach handlers that show
 * or hide dependent controls and redraw the preview through RysujPodglad, which does nothing
 * before the first activation. ZastosujZapis refuses a newly chosen file that cannot be read.
 */
#include "ui/Pictureedycjaobiektu.h"

#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/Rotate.h"
#include "ui/EdycjaLiczby.h"
#include "ui/Hooks.h"
#include "ui/Edytory.h"
#include "ui/Managerunit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Holds the form that FormEdycjaPicture hands out; as a QPointer it reads as null once the form is
// deleted.
QPointer<TFormEdycjaPicture> gFormEdycjaPicture;
// Limit in cm that AdvEditZdjecieSzerokoscChange passes to OgraniczRozmiarZdjecia for both the
// width and the height field.
constexpr double kMaksRozmiarCm = 20.0;

// Keeps a stored index inside the combo's entries, so an out-of-range value selects the nearest
// end. For example, Style.Frame 12 with the nine frame entries selects 8 ("znaczek"), and -1
// selects 0.
int Indeks(int value, const QComboBox* combo)
{
    return std::clamp(value, 0, combo->count() - 1);
}
}

TFormEdycjaPicture& FormEdycjaPicture(TFormManager& manager)
{
    return FormularzEdytora(gFormEdycjaPicture, manager);
}

bool EdytujObraz(TFormManager& manager, GF_DaneItem& item, bool show)
{
    return FormEdycjaPicture(manager).Edytuj(item, show);
}

TFormEdycjaPicture::TFormEdycjaPicture(TFormManager& manager)
    : TEdytorElementu(manager, GF_TypObraz, RodzajKopii::ZObrazem)
{
    setObjectName(QStringLiteral("FormEdycjaPicture"));
    setWindowTitle(QStringLiteral("Edycja obrazu"));

    // --- settings: file and (hidden) size ---
    auto* ustawienia = new QGroupBox(QStringLiteral(" Ustawienia "), this);
    auto* u = new QGridLayout(ustawienia);
    AdvFileNameEditFile = new PoleNazwyPliku(QStringLiteral("AdvFileNameEditFile"), ustawienia);
    u->addWidget(Etykieta(QStringLiteral("Plik"), ustawienia), 0, 0);
    u->addWidget(AdvFileNameEditFile, 0, 1, 1, 3);
    AdvEditZdjecieSzerokosc = new EdycjaLiczby(
        QStringLiteral("AdvEditZdjecieSzerokosc"), EdycjaLiczby::Rzeczywista, 1, 20, ustawienia);
    AdvEditZdjecieWysokosc = new EdycjaLiczby(
        QStringLiteral("AdvEditZdjecieWysokosc"), EdycjaLiczby::Rzeczywista, 1, 20, ustawienia);
    // The stored size follows the picture; the fields stay hidden and only carry it.
    AdvEditZdjecieSzerokosc->hide();
    AdvEditZdjecieWysokosc->hide();
    u->setColumnStretch(1, 1);

    // --- placement ---
    auto* polozenie = new QGroupBox(QStringLiteral(" Położenie "), this);
    auto* p = new QGridLayout(polozenie);
    // The entry order is the stored value. CenterH and CenterV hold these indices, and
    // AdvComboBoxPictureHAlignChange shows a margin only for indices 1 and 5, the two page edges.
    const QStringList poziom { QStringLiteral("manualne"), QStringLiteral("z lewej"),
        QStringLiteral("na środku pierwszej połowy"), QStringLiteral("na środku"),
        QStringLiteral("na środku drugiej połowy"), QStringLiteral("z prawej") };
    const QStringList pion { QStringLiteral("manualne"), QStringLiteral("u góry"),
        QStringLiteral("na środku pierwszej połowy"), QStringLiteral("na środku"),
        QStringLiteral("na środku drugiej połowy"), QStringLiteral("na dole") };
    AdvComboBoxPictureAlign = Lista(QStringLiteral("AdvComboBoxPictureAlign"),
        { QStringLiteral("z lewej strony"), QStringLiteral("na środku"), QStringLiteral("z prawej strony") },
        polozenie);
    p->addWidget(Etykieta(QStringLiteral("Względem punktu wstawienia"), polozenie), 0, 0, 1, 2);
    p->addWidget(AdvComboBoxPictureAlign, 0, 2);
    LabelZH = new QLabel(QString(QChar(0x2194)), polozenie);
    LabelZH->setObjectName(QStringLiteral("LabelZH"));
    LabelZV = new QLabel(QString(QChar(0x2195)), polozenie);
    LabelZV->setObjectName(QStringLiteral("LabelZV"));
    AdvComboBoxPictureHAlign = Lista(QStringLiteral("AdvComboBoxPictureHAlign"), poziom, polozenie);
    AdvComboBoxPictureVAlign = Lista(QStringLiteral("AdvComboBoxPictureVAlign"), pion, polozenie);
    AdvComboBoxPictureHAlignMargin = new EdycjaLiczby(QStringLiteral("AdvComboBoxPictureHAlignMargin"),
        EdycjaLiczby::Rzeczywista, 0, 9999, polozenie, QStringLiteral("UpDownMarginH"));
    AdvComboBoxPictureVAlignMargin = new EdycjaLiczby(QStringLiteral("AdvComboBoxPictureVAlignMargin"),
        EdycjaLiczby::Rzeczywista, 0, 9999, polozenie, QStringLiteral("UpDownMarginV"));
    LabelMarginH = Etykieta(QStringLiteral("Margines"), polozenie);
    LabelMarginV = Etykieta(QStringLiteral("Margines"), polozenie);
    p->addWidget(LabelZH, 1, 0);
    p->addWidget(Etykieta(QStringLiteral("Względem strony w poziomie"), polozenie), 1, 1);
    p->addWidget(AdvComboBoxPictureHAlign, 1, 2);
    p->addWidget(LabelMarginH, 2, 1, Qt::AlignRight);
    p->addWidget(AdvComboBoxPictureHAlignMargin, 2, 2);
    p->addWidget(LabelZV, 3, 0);
    p->addWidget(Etykieta(QStringLiteral("Względem strony w pionie"), polozenie), 3, 1);
    p->addWidget(AdvComboBoxPictureVAlign, 3, 2);
    p->addWidget(LabelMarginV, 4, 1, Qt::AlignRight);
    p->addWidget(AdvComboBoxPictureVAlignMargin, 4, 2);
    p->setColumnStretch(2, 1);

    // --- frame ---
    auto* grafika = new QGroupBox(QStringLiteral(" Parametry graficzne "), this);
    auto* f = new QGridLayout(grafika);
    // Index 0 ("brak") is no frame. AdvOfficeCheckBoxKrawedzWewnetrznaClick hides the outline
    // check box only for that index, and the index is stored as Style.Frame.
    AdvComboBoxZdjecieRamka = Lista(QStringLiteral("AdvComboBoxZdjecieRamka"),
        { QStringLiteral("brak"), QStringLiteral("prostokątna"), QStringLiteral("owalna"),
            QStringLiteral("serduszko"), QStringLiteral("tarcza #1"), QStringLiteral("tarcza #2"),
            QStringLiteral("tarcza #3"), QStringLiteral("tarcza #4"), QStringLiteral("znaczek") },
        grafika);
    PanelBorderIn = new PanelKoloru(QStringLiteral("PanelBorderIn"), grafika);
    f->addWidget(Etykieta(QStringLiteral("Ramka"), grafika), 0, 0);
    f->addWidget(AdvComboBoxZdjecieRamka, 0, 1);
    f->addWidget(Etykieta(QStringLiteral("Kolor"), grafika), 0, 2);
    f->addWidget(PanelBorderIn, 0, 3);
    AdvOfficeCheckBoxOutShow = new QCheckBox(QStringLiteral("Pokaż obwódkę"), grafika);
    AdvOfficeCheckBoxOutShow->setObjectName(QStringLiteral("AdvOfficeCheckBoxOutShow"));
    f->addWidget(AdvOfficeCheckBoxOutShow, 1, 1);
    LabelRamkaFill = Etykieta(QStringLiteral("Kolor"), grafika);
    LabelRamkaFill->setObjectName(QStringLiteral("LabelRamkaFill"));
    PanelRamkaFill = new PanelKoloru(QStringLiteral("PanelRamkaFill"), grafika);
    LabelBorderOut = Etykieta(QStringLiteral("Krawędź"), grafika);
    LabelBorderOut->setObjectName(QStringLiteral("LabelBorderOut"));
    PanelBorderOut = new PanelKoloru(QStringLiteral("PanelBorderOut"), grafika);
    f->addWidget(LabelRamkaFill, 2, 0);
    f->addWidget(PanelRamkaFill, 2, 1, Qt::AlignLeft);
    f->addWidget(LabelBorderOut, 2, 2);
    f->addWidget(PanelBorderOut, 2, 3);
    f->setColumnStretch(1, 1);

    // --- preview ---
    GroupBoxPodglad = UtworzPodglad(
        QStringLiteral(" Podgląd (50%)"), QStringLiteral("PaintBoxPicture"), 240, 300, PaintBoxPicture, {});

    auto* left = new QVBoxLayout;
    left->addWidget(ustawienia);
    left->addWidget(polozenie);
    left->addWidget(grafika);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(GroupBoxPodglad, 0, Qt::AlignTop);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(UtworzPrzyciski());

    // --- handlers ---
    auto preview = [this] { RysujPodglad(); };
    connect(AdvComboBoxPictureAlign, &QComboBox::currentIndexChanged, this, preview);
    // Both alignment combos share one handler, because it recomputes both margin visibilities
    // together.
    connect(AdvComboBoxPictureHAlign, &QComboBox::currentIndexChanged, this,
        &TFormEdycjaPicture::AdvComboBoxPictureHAlignChange);
    connect(AdvComboBoxPictureVAlign, &QComboBox::currentIndexChanged, this,
        &TFormEdycjaPicture::AdvComboBoxPictureHAlignChange);
    connect(AdvComboBoxPictureHAlignMargin, &EdycjaLiczby::textChanged, this, preview);
    connect(AdvComboBoxPictureVAlignMargin, &EdycjaLiczby::textChanged, this, preview);
    // The frame combo and the outline box pass true so that the handler redraws. The colour panels
    // below pass false and redraw themselves afterwards, which gives the same result.
    connect(AdvComboBoxZdjecieRamka, &QComboBox::currentIndexChanged, this,
        [this] { AdvOfficeCheckBoxKrawedzWewnetrznaClick(true); });
    connect(AdvOfficeCheckBoxOutShow, &QCheckBox::toggled, this,
        [this] { AdvOfficeCheckBoxKrawedzWewnetrznaClick(true); });
    for (PanelKoloru* panel : { PanelBorderIn, PanelRamkaFill, PanelBorderOut })
        connect(panel, &PanelKoloru::KolorWybrany, this, [this] {
            AdvOfficeCheckBoxKrawedzWewnetrznaClick(false);
            RysujPodglad();
        });
    // A new file name records its folder and then rechecks the size, which can redraw the preview.
    connect(AdvFileNameEditFile, &PoleNazwyPliku::textChanged, this,
        &TFormEdycjaPicture::AdvFileNameEditFileChange);
    connect(AdvEditZdjecieSzerokosc, &EdycjaLiczby::textChanged, this,
        &TFormEdycjaPicture::AdvEditZdjecieSzerokoscChange);
    connect(AdvEditZdjecieWysokosc, &EdycjaLiczby::textChanged, this,
        &TFormEdycjaPicture::AdvEditZdjecieSzerokoscChange);
}

// Starts the file picker in the folder of the last multimedia file found, which
// AdvFileNameEditFileChange keeps current.
void TFormEdycjaPicture::UstawObiekt(GF_DaneItem& item)
{
    TEdytorElementu::UstawObiekt(item);
    AdvFileNameEditFile->UstawFolderStartowy(gDokumentyPathMultimedia);
}

void TFormEdycjaPicture::UstawSufiksy()
{
    // BlokadaRozmiaru is raised only while the two size fields change their suffix, the same way
    // PokazObiekt raises it while it sets their text. The margin fields are not covered by it.
    BlokadaRozmiaru = true;
    AdvEditZdjecieSzerokosc->UstawSufiks(gSufiksCm);
    AdvEditZdjecieWysokosc->UstawSufiks(gSufiksCm);
    BlokadaRozmiaru = false;
    AdvComboBoxPictureHAlignMargin->UstawSufiks(gSufiksCm);
    AdvComboBoxPictureVAlignMargin->UstawSufiks(gSufiksCm);
}

void TFormEdycjaPicture::PokazObiekt()
{
    // Returns before touching any control when ObiektWlasciwy rejects the current object.
    if (!ObiektWlasciwy())
        return;
    // Ladowanie makes AdvFileNameEditFileChange ignore the setText below. The combo signals still
    // fire, but RysujPodglad only refreshes Kopia from them.
    Ladowanie = true;
    const GF_DaneItem& o = *Obiekt;
    BlokadaRozmiaru = true;
    // The size is stored in points and shown in cm to two decimals.
    AdvEditZdjecieSzerokosc->setText(DoubleNaTekst(GF_WachlarzDraw::PtToCm(o.Width), 2));
    AdvEditZdjecieWysokosc->setText(DoubleNaTekst(GF_WachlarzDraw::PtToCm(o.Height), 2));
    BlokadaRozmiaru = false;
    AdvComboBoxPictureAlign->setCurrentIndex(Indeks(o.Align, AdvComboBoxPictureAlign));
    AdvFileNameEditFile->setText(o.ImgFileName);
    AdvComboBoxPictureHAlign->setCurrentIndex(Indeks(o.CenterH, AdvComboBoxPictureHAlign));
    AdvComboBoxPictureHAlignMargin->setText(DoubleNaTekst(o.CenterHMargin, 2));
    AdvComboBoxPictureVAlign->setCurrentIndex(Indeks(o.CenterV, AdvComboBoxPictureVAlign));
    AdvComboBoxPictureVAlignMargin->setText(DoubleNaTekst(o.CenterVMargin, 2));
    AdvComboBoxZdjecieRamka->setCurrentIndex(Indeks(o.Style.Frame, AdvComboBoxZdjecieRamka));
    PanelBorderIn->UstawKolor(o.Style.FrameBorderIn);
    AdvOfficeCheckBoxOutShow->setChecked(o.Style.FrameBorderOutShow);
    PanelBorderOut->UstawKolor(o.Style.FrameBorderOut);
    PanelRamkaFill->UstawKolor(o.Style.FrameColor);
    // Brings the margin and outline visibility in line with the loaded values and requests a
    // preview.
    AdvComboBoxPictureHAlignChange();
    Ladowanie = false;
}

void TFormEdycjaPicture::Zastosuj(bool podglad)
{
    // The preview writes into Kopia and applying writes into Obiekt. A missing Obiekt makes
    // applying a no-op.
    GF_DaneItem* target = podglad ? &Kopia : Obiekt;
    if (!target)
        return;
    // The crop is taken from Kopia before the file name is compared, so crop changes made on the
    // working copy reach the object. A file change below then resets that crop again.
    if (!podglad)
        target->Crop = Kopia.Crop;
    const QString old = target->ImgFileName;
    target->ImgFileName = AdvFileNameEditFile->text();
    target->Width = GF_WachlarzDraw::CmToPt(TekstNaDoubleDo(AdvEditZdjecieSzerokosc->text(), 1.0));
    target->Height = GF_WachlarzDraw::CmToPt(TekstNaDoubleDo(AdvEditZdjecieWysokosc->text(), 1.0));
    target->Align = AdvComboBoxPictureAlign->currentIndex();
    target->CenterH = AdvComboBoxPictureHAlign->currentIndex();
    target->CenterV = AdvComboBoxPictureVAlign->currentIndex();
    target->CenterHMargin = TekstNaDoubleDo(AdvComboBoxPictureHAlignMargin->text(), 2.0);
    target->CenterVMargin = TekstNaDoubleDo(AdvComboBoxPictureVAlignMargin->text(), 2.0);
    GF_ParametryGraficzneGrupy& s = target->Style;
    s.Frame = AdvComboBoxZdjecieRamka->currentIndex();
    s.FrameBorderIn = PanelBorderIn->Kolor();
    s.FrameBorderOut = PanelBorderOut->Kolor();
    s.FrameColor = PanelRamkaFill->Kolor();
    s.FrameBorderOutShow = AdvOfficeCheckBoxOutShow->isChecked();
    // The comparison is against the target's own previous name. A preview after a new file is
    // picked therefore resets Kopia's crop, and the later apply resets Obiekt's crop too.
    const bool changed = target->ImgFileName != old;
    if (changed) {
        target->Crop.PI_ImgW = -1.0;
        target->Crop.PI_Scale = 0.0;
        target->Crop.PI_ScaleInner = 1.0;
    }
    // The image is reloaded on every call; changed tells LoadItemImage whether the file itself is
    // new.
    gView.LoadItemImage(*target, gWachlarzDraw.MediaFolder, changed);
    if (!podglad)
        PoZastosowaniu(true);
}

void TFormEdycjaPicture::ZastosujZapis()
{
    const QString file = AdvFileNameEditFile->text();
    QString why;
    // Only a non-empty name that differs from the object's current file is read first. An
    // unchanged or emptied name applies without that check.
    if (Obiekt && !file.isEmpty() && file != Obiekt->ImgFileName
        && !ObrazDoOdczytu(RozwinSciezkeMultimediow(file), &why)) {
        // The error names the expanded path and the reason from ObrazDoOdczytu. Nothing is applied
        // afterwards.
        hooks().error(this, gTytulAplikacji, CannotRead(RozwinSciezkeMultimediow(file), why));
        return;
    }
    Zastosuj(false);
}

void TFormEdycjaPicture::RysujPodglad()
{
    // Before the first activation, and without an object, nothing is drawn, so handlers fired
    // while the dialog is being built or filled cost nothing.
    if (PierwszaAktywacja || !Obiekt)
        return;
    Zastosuj(true);
    // The preview draws the picture with no placement. These fields are cleared on Kopia only, and
    // the next Zastosuj(true) rewrites them from the controls.
    Kopia.Align = 0;
    Kopia.CenterV = 0;
    Kopia.CenterH = 0;
    RysujPodgladZdjecia(Kopia, *PaintBoxPicture, GroupBoxPodglad);
}

void TFormEdycjaPicture::AdvComboBoxPictureHAlignChange()
{
    const int h = AdvComboBoxPictureHAlign->currentIndex();
    const int v = AdvComboBoxPictureVAlign->currentIndex();
    // For example, h = 3 ("na środku") hides the horizontal margin, while h = 1 or 5 shows it.
    const bool marginH = h == 1 || h == 5;
    const bool marginV = v == 1 || v == 5;
    LabelMarginH->setVisible(marginH);
    AdvComboBoxPictureHAlignMargin->setVisible(marginH);
    LabelMarginV->setVisible(marginV);
    AdvComboBoxPictureVAlignMargin->setVisible(marginV);
    // Passes false so that the outline refresh does not draw, leaving the single redraw below.
    AdvOfficeCheckBoxKrawedzWewnetrznaClick(false);
    RysujPodglad();
}

void TFormEdycjaPicture::AdvOfficeCheckBoxKrawedzWewnetrznaClick(bool zPola)
{
    // The outline box is hidden when no frame is chosen. The colour panels below follow the check
    // state alone.
    AdvOfficeCheckBoxOutShow->setVisible(AdvComboBoxZdjecieRamka->currentIndex() > 0);
    const bool show = AdvOfficeCheckBoxOutShow->isChecked();
    LabelRamkaFill->setVisible(show);
    PanelRamkaFill->setVisible(show);
    LabelBorderOut->setVisible(show);
    PanelBorderOut->setVisible(show);
    if (zPola)
        RysujPodglad();
}

void TFormEdycjaPicture::AdvFileNameEditFileChange()
{
    // Text set by PokazObiekt is not treated as a user's choice.
    if (Ladowanie)
        return;
    QFileInfo info;
    // Only a name that expands to an existing file updates the folder used by UstawObiekt for the
    // next browse.
    if (PlikIstnieje(RozwinSciezkeMultimediow(AdvFileNameEditFile->text()), &info))
        gDokumentyPathMultimedia = info.absolutePath();
    AdvEditZdjecieSzerokoscChange();
}

void TFormEdycjaPicture::AdvEditZdjecieSzerokoscChange()
{
    // The preview is redrawn only when OgraniczRozmiarZdjecia returns true.
    if (OgraniczRozmiarZdjecia(AdvEditZdjecieSzerokosc, AdvEditZdjecieWysokosc, kMaksRozmiarCm))
        RysujPodglad();
}
