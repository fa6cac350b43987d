// The settings dialog's page "Motyw graficzny" (theme, its colours and margins, background, snow, with a
// live preview of the page ground), and the filling and writing back of it and of the corner page.

#include "ui/Settingsunit.h"

#include "model/BezpiecznyPlik.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/GfTloRysowanie.h"
#include "render/Gfviewunit.h"
#include "render/PainterRules.h"
#include "ui/Dialogi.h"
#include "ui/Hooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Swatch i has tag 100 + i, so tags run from 100 to 123, and bg.Texture = tag − 100. Tag 123
// (texture 23) is the own-picture panel that holds Button6.
constexpr int kTagTekstury = 100; // tag of the first texture swatch
// Pixel size of the theme preview label; RysujPodgladMotywu fits the page into it, 3 pixels in
// from each side.
constexpr int kPodgladW = 300; // theme preview box
constexpr int kPodgladH = 230;

// Colour sets of "Wybierz zestaw": trunk, leaves 1 to 3.
constexpr int kZestawy[4][4] = {
    { 0x2A384D, 0x2BA780, 0x44873C, 0x295018 },
    { 0x5D7586, 0xD2B5F5, 0x8280AB, 0x8162A7 },
    { 0x5D7586, 0x4B1AE5, 0x00CCFE, 0x6583F0 },
    { 0x5D7586, 0x75A361, 0xAFD4A8, 0x469800 },
};

// A texture swatch: a black panel around a small picture; clicking the picture selects it.
class PanelTekstury : public QFrame {
public:
    // The tag is kept as the dynamic property "Tag", which WybranaTekstura and ZaznaczTeksture
    // read back. 44 pixels less a 3-pixel frame on each side leaves 38, the size the pictures are
    // cut to.
    PanelTekstury(int tag, QWidget* parent, std::function<void(int)> clicked)
        : QFrame(parent)
        , clicked_(std::move(clicked))
    {
        setObjectName(QStringLiteral("PanelTekstury%1").arg(tag));
        setProperty("Tag", tag);
        setFixedSize(44, 44);
        setLineWidth(3);
        setAutoFillBackground(true);
    }

protected:
    // The selection is made on release of the left button. The picture label lets mouse events
    // through, so clicks on it reach the panel; on the own-picture panel, Button6 takes clicks on
    // itself.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            clicked_(property("Tag").toInt());
    }

private:
    std::function<void(int)> clicked_;
};

} // namespace

// ----- building -----

QWidget* TFormUstawienia::ZbudujMotyw()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    auto* previewBox = new QGroupBox(QStringLiteral("  Motyw  "), page);
    auto* pl = new QVBoxLayout(previewBox);
    PaintBoxMotyw = new QLabel(previewBox);
    PaintBoxMotyw->setObjectName(QStringLiteral("PaintBoxMotyw"));
    PaintBoxMotyw->setFixedSize(kPodgladW, kPodgladH);
    pl->addWidget(PaintBoxMotyw);
    Button2 = new QPushButton(QStringLiteral("Zmień motyw..."), previewBox);
    Button2->setObjectName(QStringLiteral("Button2"));
    CheckBoxPokazujMotyw = new QCheckBox(QStringLiteral("Pokaż motyw"), previewBox);
    CheckBoxPokazujMotyw->setObjectName(QStringLiteral("CheckBoxPokazujMotyw"));
    auto* pr = new QHBoxLayout;
    pr->addWidget(Button2);
    pr->addWidget(CheckBoxPokazujMotyw);
    pr->addStretch(1);
    pl->addLayout(pr);
    left->addWidget(previewBox);

    // WidocznoscGrupMotywu hides this box, the colour and background boxes and the "Pokaż motyw"
    // check box when the chosen theme is not a vector one.
    GroupBoxMarginesy = new QGroupBox(QStringLiteral("  Minimalne marginesy motywu od granic strony "), page);
    GroupBoxMarginesy->setObjectName(QStringLiteral("GroupBoxMarginesy"));
    auto* mg = new QGridLayout(GroupBoxMarginesy);
    mg->addWidget(new QLabel(QStringLiteral("Górny"), GroupBoxMarginesy), 0, 0);
    mg->addWidget(EdycjaZeSpinem(AdvEditTloMotywMarginTop, QStringLiteral("AdvEditTloMotywMarginTop"),
                      gSufiksCm, false, 0, 9999),
        0, 1);
    mg->addWidget(new QLabel(QStringLiteral("Lewy"), GroupBoxMarginesy), 1, 0);
    mg->addWidget(EdycjaZeSpinem(AdvEditTloMotywMarginLeft, QStringLiteral("AdvEditTloMotywMarginLeft"),
                      gSufiksCm, false, 0, 9999),
        1, 1);
    mg->addWidget(new QLabel(QStringLiteral("Prawy"), GroupBoxMarginesy), 0, 2);
    mg->addWidget(EdycjaZeSpinem(AdvEditTloMotywMarginRight, QStringLiteral("AdvEditTloMotywMarginRight"),
                      gSufiksCm, false, 0, 9999),
        0, 3);
    mg->addWidget(new QLabel(QStringLiteral("Dolny"), GroupBoxMarginesy), 1, 2);
    mg->addWidget(EdycjaZeSpinem(AdvEditTloMotywMarginBottom, QStringLiteral("AdvEditTloMotywMarginBottom"),
                      gSufiksCm, false, 0, 9999),
        1, 3);
    // Sets ThemeProportional. Toggling it redraws the preview through
    // AdvEditTloMotywMarginTopChange, like an edit of a margin.
    CheckBoxZachowajProporcje = new QCheckBox(QStringLiteral("Zachowaj proporcje"), GroupBoxMarginesy);
    CheckBoxZachowajProporcje->setObjectName(QStringLiteral("CheckBoxZachowajProporcje"));
    mg->addWidget(CheckBoxZachowajProporcje, 2, 0, 1, 4);
    left->addWidget(GroupBoxMarginesy);
    left->addStretch(1);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    GroupBoxKolory = new QGroupBox(QStringLiteral("  Kolory  "), page);
    GroupBoxKolory->setObjectName(QStringLiteral("GroupBoxKolory"));
    auto* kf = new QFormLayout(GroupBoxKolory);
    AdvComboBoxZestawKolorow = new QComboBox(GroupBoxKolory);
    AdvComboBoxZestawKolorow->setObjectName(QStringLiteral("AdvComboBoxZestawKolorow"));
    // An entry's index is the row of kZestawy that it applies.
    AdvComboBoxZestawKolorow->addItems({ QStringLiteral("Domyślny"), QStringLiteral("Zestaw 1"),
        QStringLiteral("Zestaw 2"), QStringLiteral("Zestaw 3") });
    kf->addRow(QStringLiteral("Wybierz zestaw"), AdvComboBoxZestawKolorow);
    PanelMotywKolorPien = new PanelKoloruUstawien(QStringLiteral("PanelMotywKolorPien"), GroupBoxKolory);
    kf->addRow(QStringLiteral("Pień/konar"), PanelMotywKolorPien);
    PanelMotywKolorLiscie1
        = new PanelKoloruUstawien(QStringLiteral("PanelMotywKolorLiscie1"), GroupBoxKolory);
    kf->addRow(QStringLiteral("Kolor liści #1"), PanelMotywKolorLiscie1);
    PanelMotywKolorLiscie2
        = new PanelKoloruUstawien(QStringLiteral("PanelMotywKolorLiscie2"), GroupBoxKolory);
    kf->addRow(QStringLiteral("Kolor liści #2"), PanelMotywKolorLiscie2);
    PanelMotywKolorLiscie3
        = new PanelKoloruUstawien(QStringLiteral("PanelMotywKolorLiscie3"), GroupBoxKolory);
    kf->addRow(QStringLiteral("Kolor liści #3"), PanelMotywKolorLiscie3);
    ButtonGenerujKolejnosc
        = new QPushButton(QStringLiteral("Generuj inny rozkład kolorów liści"), GroupBoxKolory);
    ButtonGenerujKolejnosc->setObjectName(QStringLiteral("ButtonGenerujKolejnosc"));
    kf->addRow(ButtonGenerujKolejnosc);
    right->addWidget(GroupBoxKolory);

    GroupBoxTlo = new QGroupBox(QStringLiteral(" Tło  "), page);
    GroupBoxTlo->setObjectName(QStringLiteral("GroupBoxTlo"));
    auto* tl = new QGridLayout(GroupBoxTlo);
    AdvComboTloType = new QComboBox(GroupBoxTlo);
    AdvComboTloType->setObjectName(QStringLiteral("AdvComboTloType"));
    // Index 0 is one colour, 1 is two colours with a gradient, and 2 is a texture; PokazRodzajTla
    // shows the controls for each type.
    AdvComboTloType->addItems(
        { QStringLiteral("kolor"), QStringLiteral("dwa kolory"), QStringLiteral("tekstura") });
    tl->addWidget(new QLabel(QStringLiteral("Rodzaj wypełnienia"), GroupBoxTlo), 0, 0);
    tl->addWidget(AdvComboTloType, 0, 1);
    PanelKolor1 = new PanelKoloruUstawien(QStringLiteral("PanelKolor1"), GroupBoxTlo);
    PanelKolor2 = new PanelKoloruUstawien(QStringLiteral("PanelKolor2"), GroupBoxTlo);
    SpeedButtonChangeColors = new QToolButton(GroupBoxTlo);
    SpeedButtonChangeColors->setObjectName(QStringLiteral("SpeedButtonChangeColors"));
    SpeedButtonChangeColors->setText(QStringLiteral("⇄"));
    SpeedButtonChangeColors->setToolTip(QStringLiteral("Zamień kolory"));
    auto* swatches = new QHBoxLayout;
    swatches->addWidget(PanelKolor1);
    swatches->addWidget(SpeedButtonChangeColors);
    swatches->addWidget(PanelKolor2);
    swatches->addStretch(1);
    tl->addLayout(swatches, 1, 0, 1, 2);
    LabelGradient = new QLabel(QStringLiteral("Gradient"), GroupBoxTlo);
    AdvComboBoxTloGradientType = new QComboBox(GroupBoxTlo);
    AdvComboBoxTloGradientType->setObjectName(QStringLiteral("AdvComboBoxTloGradientType"));
    // Ten entries, matching the clamp of GradientType to 0..9.
    AdvComboBoxTloGradientType->addItems({ QStringLiteral("w poziomie"), QStringLiteral("w pionie"),
        QStringLiteral("w skosie"), QStringLiteral("w poziomie odbicie koloru 1/4"),
        QStringLiteral("w poziomie odbicie koloru 1/2"), QStringLiteral("w poziomie odbicie koloru 3/4"),
        QStringLiteral("w pionie odbicie koloru 1/4"), QStringLiteral("w pionie odbicie koloru 1/2"),
        QStringLiteral("w pionie odbicie koloru 3/4"), QStringLiteral("promienisty") });
    tl->addWidget(LabelGradient, 2, 0);
    tl->addWidget(AdvComboBoxTloGradientType, 2, 1);

    PanelTextury = new QWidget(GroupBoxTlo);
    PanelTextury->setObjectName(QStringLiteral("PanelTextury"));
    auto* tg = new QGridLayout(PanelTextury);
    tg->setSpacing(2);
    tg->setContentsMargins(0, 0, 0, 0);
    // 24 swatches in three rows of eight, at row i / 8 and column i % 8; for example i = 10 goes
    // to row 1, column 2. Swatches 0..22 show the files Texture1..Texture23.jpg, and the last one
    // holds the "..." button.
    for (int i = 0; i < 24; ++i) {
        auto* swatch
            = new PanelTekstury(kTagTekstury + i, PanelTextury, [this](int tag) { Image13Click(tag); });
        auto* inner = new QVBoxLayout(swatch);
        inner->setContentsMargins(3, 3, 3, 3);
        if (i < 23) {
            auto* picture = new QLabel(swatch);
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            // A missing texture file leaves the picture empty; the swatch can still be selected.
            const QImage texture(gPathProgram + QStringLiteral("/Texture/Texture%1.jpg").arg(i + 1));
            if (!texture.isNull())
                picture->setPixmap(QPixmap::fromImage(
                    texture.scaled(38, 38, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                        .copy(0, 0, 38, 38)));
            inner->addWidget(picture);
        } else {
            Button6 = new QPushButton(QStringLiteral("..."), swatch);
            Button6->setObjectName(QStringLiteral("Button6"));
            inner->addWidget(Button6);
        }
        // PaneleTekstur holds the swatches in tag order for the selection lookups.
        PaneleTekstur[i] = swatch;
        tg->addWidget(swatch, i / 8, i % 8);
    }
    tl->addWidget(PanelTextury, 3, 0, 1, 2);

    AdvComboBoxSnow = new QComboBox(GroupBoxTlo);
    AdvComboBoxSnow->setObjectName(QStringLiteral("AdvComboBoxSnow"));
    AdvComboBoxSnow->addItems({ QStringLiteral("nie"), QStringLiteral("tak [mało]"),
        QStringLiteral("tak [dużo]"), QStringLiteral("tak [bardzo dużo]") });
    PanelSnowColor = new PanelKoloruUstawien(QStringLiteral("PanelSnowColor"), GroupBoxTlo);
    auto* snow = new QHBoxLayout;
    snow->addWidget(AdvComboBoxSnow);
    snow->addWidget(PanelSnowColor);
    snow->addStretch(1);
    tl->addWidget(new QLabel(QStringLiteral("Śnieg"), GroupBoxTlo), 4, 0);
    tl->addLayout(snow, 4, 1);
    right->addWidget(GroupBoxTlo);
    right->addStretch(1);
    layout->addLayout(right, 1);

    // Handlers.
    for (PanelKoloruUstawien* p : { PanelKolor1, PanelKolor2, PanelSnowColor, PanelMotywKolorPien,
             PanelMotywKolorLiscie1, PanelMotywKolorLiscie2, PanelMotywKolorLiscie3 })
        connect(p, &PanelKoloruUstawien::clicked, this, [this, p] {
            if (const std::optional<int> c = hooks().colour(this, p->Kolor())) {
                p->UstawKolor(*c);
                RysujPodgladMotywu();
            }
        });
    for (QComboBox* c : { AdvComboTloType, AdvComboBoxTloGradientType, AdvComboBoxSnow })
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (Ladowanie)
                return;
            PokazRodzajTla();
            RysujPodgladMotywu();
        });
    connect(
        SpeedButtonChangeColors, &QToolButton::clicked, this, &TFormUstawienia::SpeedButtonChangeColorsClick);
    connect(Button6, &QPushButton::clicked, this, &TFormUstawienia::Button6Click);
    // activated fires only on a user's choice, also when the same set is picked again, so filling
    // the combo never overwrites the colour panels.
    connect(AdvComboBoxZestawKolorow, &QComboBox::activated, this,
        &TFormUstawienia::AdvComboBoxZestawKolorowChange);
    connect(
        ButtonGenerujKolejnosc, &QPushButton::clicked, this, &TFormUstawienia::ButtonGenerujKolejnoscClick);
    connect(CheckBoxPokazujMotyw, &QCheckBox::clicked, this, [this] { RysujPodgladMotywu(); });
    // A margin edit redraws the preview on every keystroke.
    for (QLineEdit* e : { AdvEditTloMotywMarginTop, AdvEditTloMotywMarginLeft, AdvEditTloMotywMarginRight,
             AdvEditTloMotywMarginBottom })
        connect(e, &QLineEdit::textChanged, this, &TFormUstawienia::AdvEditTloMotywMarginTopChange);
    connect(CheckBoxZachowajProporcje, &QCheckBox::clicked, this,
        &TFormUstawienia::AdvEditTloMotywMarginTopChange);
    connect(Button2, &QPushButton::clicked, this, &TFormUstawienia::Button2Click);
    return page;
}

// ----- filling and writing back -----

void TFormUstawienia::PokazMotywINarozniki()
{
    // Projekt is dereferenced unchecked, so this must be called only with a project.
    const GF_Tlo& bg = Projekt->Tlo;
    PanelKolor1->UstawKolor(bg.ColorFrom);
    PanelKolor2->UstawKolor(bg.ColorTo);
    AdvComboTloType->setCurrentIndex(std::clamp(bg.Type, 0, 2));
    AdvComboBoxTloGradientType->setCurrentIndex(std::clamp(bg.GradientType, 0, 9));
    // PlikTekstury is set before the swatch is selected, so the own picture's file is known if
    // texture 23 is chosen.
    PlikTekstury = bg.TextureCustomFile;
    // Texture 5 selects tag 105. A Texture outside 0..23 frames no swatch, so WybranaTekstura
    // returns −1 and ZapiszMotywINarozniki keeps the stored texture.
    ZaznaczTeksture(kTagTekstury + bg.Texture);
    AdvComboBoxSnow->setCurrentIndex(std::clamp(bg.Snow, 0, 3));
    PanelSnowColor->UstawKolor(bg.SnowColor);
    CheckBoxPokazujMotyw->setChecked(bg.ThemeShow);
    PokazRodzajTla();
    PanelMotywKolorPien->UstawKolor(bg.ThemeColorRoot);
    PanelMotywKolorLiscie1->UstawKolor(bg.ThemeColorLeafGroup_1);
    PanelMotywKolorLiscie2->UstawKolor(bg.ThemeColorLeafGroup_2);
    PanelMotywKolorLiscie3->UstawKolor(bg.ThemeColorLeafGroup_3);
    CheckBoxZachowajProporcje->setChecked(bg.ThemeProportional);
    AdvEditTloMotywMarginTop->setText(DoubleNaTekst(bg.ThemeMarginTop, 2));
    AdvEditTloMotywMarginLeft->setText(DoubleNaTekst(bg.ThemeMarginLeft, 2));
    AdvEditTloMotywMarginRight->setText(DoubleNaTekst(bg.ThemeMarginRight, 2));
    AdvEditTloMotywMarginBottom->setText(DoubleNaTekst(bg.ThemeMarginBottom, 2));
    // A working leaf order that does not fit is made afresh, so that "OK" never stores a broken one.
    if (!PoprawnaKolejnoscLisci(bg, bg.PreviewColorLeafRandomVector)) {
        // The theme's saved leaf order is preferred; a fresh random order is used only when that
        // one does not fit either.
        if (PoprawnaKolejnoscLisci(bg, bg.ThemeColorLeafRandomVector))
            Projekt->Tlo.PreviewColorLeafRandomVector = bg.ThemeColorLeafRandomVector;
        else
            LosujKoloryLisci(Projekt->Tlo);
    }

    const GF_Narozniki& c = Projekt->Narozniki;
    ZnakiWypelniane = true;
    {
        // The blocker keeps the font combo's change signal quiet while the project's face is set,
        // and lets it fire again when the scope ends.
        const QSignalBlocker block(AdvComboBoxNag1Czcionka);
        AdvComboBoxNag1Czcionka->setCurrentText(c.CornersFont);
        if (AdvComboBoxNag1Czcionka->currentText() != c.CornersFont) {
            // A font outside the scope's list is still shown as the project's choice.
            AdvComboBoxNag1Czcionka->addItem(c.CornersFont);
            AdvComboBoxNag1Czcionka->setCurrentText(c.CornersFont);
        }
    }
    Nag1Obrys->UstawKolor(c.Color);
    (c.Type == 1 ? AdvOfficeRadioButtonNaroznikDomyslny : AdvOfficeRadioButtonNaroznikBrak)->setChecked(true);
    ZnakiWypelniane = false;
    // Called after the radio button is set, so it sees the chosen type.
    RegulaNaroznikow();
    AdvOfficeCheckBoxLG->setChecked(c.TopLeftVisible);
    AdvOfficeCheckBoxPG->setChecked(c.TopRightVisible);
    AdvOfficeCheckBoxLD->setChecked(c.BottomLeftVisible);
    AdvOfficeCheckBoxPD->setChecked(c.BottomRightVisible);
    AdvEditNaroznikTop->setText(DoubleNaTekst(c.MarginTop, 2));
    AdvEditNaroznikLeft->setText(DoubleNaTekst(c.MarginLeft, 2));
    AdvEditNaroznikRight->setText(DoubleNaTekst(c.MarginRight, 2));
    AdvEditNaroznikBottom->setText(DoubleNaTekst(c.MarginBottom, 2));
    AdvEditNaroznikSzerokosc->setText(DoubleNaTekst(c.Width, 2));
    AdvEditNaroznikWysokosc->setText(DoubleNaTekst(c.Height, 2));
}

void TFormUstawienia::ZapiszMotywINarozniki()
{
    GF_Tlo& bg = Projekt->Tlo;
    bg.ColorFrom = PanelKolor1->Kolor();
    bg.ColorTo = PanelKolor2->Kolor();
    bg.GradientType = AdvComboBoxTloGradientType->currentIndex();
    bg.Type = AdvComboTloType->currentIndex();
    const int tag = WybranaTekstura();
    // With no swatch framed, the stored texture and its file are kept.
    if (tag >= 0) {
        bg.Texture = tag - kTagTekstury;
        // The own picture's file is stored only with texture 23; any other texture clears it.
        bg.TextureCustomFile = bg.Texture == 23 ? PlikTekstury : QString();
    }
    bg.Snow = AdvComboBoxSnow->currentIndex();
    bg.SnowColor = PanelSnowColor->Kolor();
    gView.CurrentTheme = nullptr;
    // A theme chosen through Button2Click waits in ThemePending and becomes Theme only here.
    if (!bg.ThemePending.isEmpty()) {
        bg.Theme = bg.ThemePending;
        bg.ThemePending.clear();
    }
    bg.ThemeProportional = CheckBoxZachowajProporcje->isChecked();
    // Unreadable margin text is stored as the fallback 1.0; the corner width below falls back to
    // 3.0.
    bg.ThemeMarginTop = TekstNaDouble(AdvEditTloMotywMarginTop->text(), 1.0, true);
    bg.ThemeMarginLeft = TekstNaDouble(AdvEditTloMotywMarginLeft->text(), 1.0, true);
    bg.ThemeMarginRight = TekstNaDouble(AdvEditTloMotywMarginRight->text(), 1.0, true);
    bg.ThemeMarginBottom = TekstNaDouble(AdvEditTloMotywMarginBottom->text(), 1.0, true);
    bg.ThemeColorRoot = PanelMotywKolorPien->Kolor();
    bg.ThemeColorLeafGroup_1 = PanelMotywKolorLiscie1->Kolor();
    bg.ThemeColorLeafGroup_2 = PanelMotywKolorLiscie2->Kolor();
    bg.ThemeColorLeafGroup_3 = PanelMotywKolorLiscie3->Kolor();
    bg.ThemeColorLeafRandom = true;
    // The leaf order shown in the preview, which PokazMotywINarozniki checked or remade, becomes
    // the theme's stored order.
    bg.ThemeColorLeafRandomVector = bg.PreviewColorLeafRandomVector;

    GF_Narozniki& c = Projekt->Narozniki;
    c.CornersFont = AdvComboBoxNag1Czcionka->currentText();
    c.Color = Nag1Obrys->Kolor();
    const QList<QListWidgetItem*> selected = ListViewCorners->selectedItems();
    // Only the first selected corner sign is kept; with none selected, Char is emptied.
    c.Char = selected.isEmpty() ? QString() : selected.first()->text();
    // If neither button is checked, the stored Type is left as it was.
    if (AdvOfficeRadioButtonNaroznikBrak->isChecked())
        c.Type = 0;
    else if (AdvOfficeRadioButtonNaroznikDomyslny->isChecked())
        c.Type = 1;
    c.TopLeftVisible = AdvOfficeCheckBoxLG->isChecked();
    c.TopRightVisible = AdvOfficeCheckBoxPG->isChecked();
    c.BottomLeftVisible = AdvOfficeCheckBoxLD->isChecked();
    c.BottomRightVisible = AdvOfficeCheckBoxPD->isChecked();
    c.MarginLeft = TekstNaDouble(AdvEditNaroznikLeft->text(), 1.0, true);
    c.MarginRight = TekstNaDouble(AdvEditNaroznikRight->text(), 1.0, true);
    c.MarginTop = TekstNaDouble(AdvEditNaroznikTop->text(), 1.0, true);
    c.MarginBottom = TekstNaDouble(AdvEditNaroznikBottom->text(), 1.0, true);
    c.Width = TekstNaDouble(AdvEditNaroznikSzerokosc->text(), 3.0, true);
    c.Height = TekstNaDouble(AdvEditNaroznikWysokosc->text(), 1.0, true);
}

// ----- theme page -----

void TFormUstawienia::PokazRodzajTla()
{
    // Type 0 shows only the first colour, type 1 shows both colours, the swap button and the
    // gradient, and type 2 shows only the texture swatches. The snow colour shows only when there
    // is snow.
    const int t = AdvComboTloType->currentIndex();
    const int s = AdvComboBoxSnow->currentIndex();
    PanelKolor2->setVisible(t == 1);
    SpeedButtonChangeColors->setVisible(t == 1);
    AdvComboBoxTloGradientType->setVisible(t == 1);
    LabelGradient->setVisible(t == 1);
    PanelKolor1->setVisible(t != 2);
    PanelTextury->setVisible(t == 2);
    PanelSnowColor->setVisible(s > 0);
}

int TFormUstawienia::WybranaTekstura() const
{
    // The framed swatch is the selected one; ZaznaczTeksture frames at most one. The result is −1
    // when none is framed.
    for (QFrame* p : PaneleTekstur)
        if (p && p->frameShape() == QFrame::Box)
            return p->property("Tag").toInt();
    return -1;
}

void TFormUstawienia::ZaznaczTeksture(int tag)
{
    for (QFrame* p : PaneleTekstur) {
        const bool selected = p->property("Tag").toInt() == tag;
        // The selected swatch shows a black frame round its picture; the others take the page's colour.
        p->setFrameShape(selected ? QFrame::Box : QFrame::NoFrame);
        QPalette pal = p->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        p->setPalette(pal);
    }
}

void TFormUstawienia::Image13Click(int tag)
{
    // Clicks on the own-picture panel outside its button do nothing, so it cannot be selected
    // without a file.
    if (tag == kTagTekstury + 23) {
        // The own picture's panel is chosen through its button only.
        return;
    }
    // Choosing a stock texture forgets the own picture's file; for example, tag 105 is saved as
    // texture 5 with an empty TextureCustomFile.
    PlikTekstury.clear();
    ZaznaczTeksture(tag);
    RysujPodgladMotywu();
}

void TFormUstawienia::Button6Click()
{
    // The file dialog starts at the last chosen picture, or at the media documents folder when
    // there is none. An empty result means the dialog was cancelled.
    const QString file = hooks().openFile(this, QStringLiteral("Wybierz obraz tekstury"),
        PlikTekstury.isEmpty() ? gDokumentyPathMultimedia : PlikTekstury,
        QStringLiteral("Obrazy (*.jpg *.jpeg *.png *.bmp);;Wszystkie pliki (*)"));
    if (file.isEmpty())
        return;
    QString why;
    // The file must be a regular file within the image size limit. Otherwise a message gives the
    // reason, and both the previous file and the previous selection stay.
    if (!BezpiecznyPlik::JestZwyklymPlikiem(file, BezpiecznyPlik::LimitObrazu, &why)) {
        hooks().warning(this, gTytulAplikacji,
            QStringLiteral("Nie można wczytać pliku [") + file + QStringLiteral("]: ") + why
                + QLatin1Char('.'));
        return;
    }
    PlikTekstury = file;
    ZaznaczTeksture(kTagTekstury + 23);
    RysujPodgladMotywu();
}

void TFormUstawienia::SpeedButtonChangeColorsClick()
{
    // The two background colours are swapped in the panels only; the project gets them at save.
    const int first = PanelKolor1->Kolor();
    PanelKolor1->UstawKolor(PanelKolor2->Kolor());
    PanelKolor2->UstawKolor(first);
    RysujPodgladMotywu();
}

void TFormUstawienia::AdvComboBoxZestawKolorowChange()
{
    const int set = AdvComboBoxZestawKolorow->currentIndex();
    // Only indexes 0..3 name a row of kZestawy; anything else, such as −1, changes nothing.
    if (set < 0 || set > 3)
        return;
    PanelMotywKolorPien->UstawKolor(kZestawy[set][0]);
    PanelMotywKolorLiscie1->UstawKolor(kZestawy[set][1]);
    PanelMotywKolorLiscie2->UstawKolor(kZestawy[set][2]);
    PanelMotywKolorLiscie3->UstawKolor(kZestawy[set][3]);
    RysujPodgladMotywu();
}

void TFormUstawienia::ButtonGenerujKolejnoscClick()
{
    if (!Projekt)
        return;
    // A new random leaf order is written into the project's background, and the preview redraws
    // with it.
    LosujKoloryLisci(Projekt->Tlo);
    RysujPodgladMotywu();
}

void TFormUstawienia::AdvEditTloMotywMarginTopChange()
{
    // Ignored while the page is being filled, or when there is no project.
    if (Ladowanie || !Projekt)
        return;
    GF_Tlo& bg = Projekt->Tlo;
    // The typed margins and the proportion flag are put into the project only for this one drawing
    // and restored afterwards, so the project's margins change only when ZapiszMotywINarozniki
    // runs.
    const GF_Tlo saved = bg;
    bg.ThemeMarginTop = TekstNaDouble(AdvEditTloMotywMarginTop->text(), 1.0, true);
    bg.ThemeMarginLeft = TekstNaDouble(AdvEditTloMotywMarginLeft->text(), 1.0, true);
    bg.ThemeMarginRight = TekstNaDouble(AdvEditTloMotywMarginRight->text(), 1.0, true);
    bg.ThemeMarginBottom = TekstNaDouble(AdvEditTloMotywMarginBottom->text(), 1.0, true);
    bg.ThemeProportional = CheckBoxZachowajProporcje->isChecked();
    RysujPodgladMotywu();
    bg.ThemeMarginTop = saved.ThemeMarginTop;
    bg.ThemeMarginLeft = saved.ThemeMarginLeft;
    bg.ThemeMarginRight = saved.ThemeMarginRight;
    bg.ThemeMarginBottom = saved.ThemeMarginBottom;
    bg.ThemeProportional = saved.ThemeProportional;
}

void TFormUstawienia::Button2Click()
{
    if (!Projekt)
        return;
    GF_Tlo& bg = Projekt->Tlo;
    // ThemeShow is held true while the theme chooser is open and then put back.
    const bool show = bg.ThemeShow;
    bg.ThemeShow = true;
    // The chooser opens on the pending choice if there is one, else on the stored theme; an empty
    // result means it was cancelled.
    const QString current = bg.ThemePending.isEmpty() ? bg.Theme : bg.ThemePending;
    const QString chosen = dialogi().WybierzMotyw(this, current);
    bg.ThemeShow = show;
    if (chosen.isEmpty())
        return;
    // The new choice waits in ThemePending until the settings are saved; meanwhile the view's
    // current theme is cleared and the preview redrawn with the choice. A theme not found in the
    // catalogue hides the theme groups.
    gView.CurrentTheme = nullptr;
    bg.ThemePending = chosen;
    RysujPodgladMotywu();
    const GFTloSVG* theme = gView.ThemeCatalog.FindTheme(chosen);
    WidocznoscGrupMotywu(theme && theme->IsVector);
}

void TFormUstawienia::WidocznoscGrupMotywu(bool vector)
{
    // These boxes and the "Pokaż motyw" check box are shown only for vector themes.
    GroupBoxMarginesy->setVisible(vector);
    GroupBoxTlo->setVisible(vector);
    GroupBoxKolory->setVisible(vector);
    CheckBoxPokazujMotyw->setVisible(vector);
}

void TFormUstawienia::RysujPodgladMotywu()
{
    // LiczyPodglad keeps a nested call during a draw from starting another one. Nothing is drawn
    // when there is no project or TrybWygladu is off.
    if (LiczyPodglad || !Projekt || !TrybWygladu)
        return;
    LiczyPodglad = true;
    const int W = PaintBoxMotyw->width();
    const int H = PaintBoxMotyw->height();
    GF_WachlarzProjekt* savedProject = gView.Project;
    gView.Project = Projekt;
    double pageW = gView.PageWidth, pageH = gView.PageHeight;
    // Without a page in the view, the project's size in centimetres becomes points: 21 cm × 72 /
    // 2.54 ≈ 595.3.
    if (pageW <= 0 || pageH <= 0) {
        // The view has no page yet: take the project's own size.
        pageW = Projekt->Width * 72.0 / 2.54;
        pageH = Projekt->Height * 72.0 / 2.54;
    }
    QImage image(std::max(W, 1), std::max(H, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    if (pageW > 0 && pageH > 0) {
        // The page is fitted 3 pixels in from each side. For example, a 595 × 842 page in 300 ×
        // 230 gives scale min(294/595, 224/842) ≈ 0.266, a 158 × 224 page, x0 = 71 and y0 = 3.
        const double scale = std::min((W - 6) / pageW, (H - 6) / pageH);
        const double w = pageW * scale, h = pageH * scale;
        const int x0 = qRound((W - w) / 2), y0 = qRound((H - h) / 2);

        GF_Tlo& bg = Projekt->Tlo;
        // Texture, texture file and snow are taken from the controls for this drawing only and
        // restored below. The Preview* colour fields are the preview's own and keep what was
        // drawn.
        const int savedTexture = bg.Texture;
        const QString savedFile = bg.TextureCustomFile;
        const int savedSnow = bg.Snow;
        const int savedSnowColour = bg.SnowColor;
        const int tag = WybranaTekstura();
        if (tag >= 0) {
            bg.Texture = tag - kTagTekstury;
            bg.TextureCustomFile = bg.Texture == 23 ? PlikTekstury : savedFile;
        }
        bg.Snow = AdvComboBoxSnow->currentIndex();
        bg.SnowColor = PanelSnowColor->Kolor();
        bg.ThemeShow = CheckBoxPokazujMotyw->isChecked();
        bg.PreviewColorRoot = PanelMotywKolorPien->Kolor();
        bg.PreviewColorLeafGroup_1 = PanelMotywKolorLiscie1->Kolor();
        bg.PreviewColorLeafGroup_2 = PanelMotywKolorLiscie2->Kolor();
        bg.PreviewColorLeafGroup_3 = PanelMotywKolorLiscie3->Kolor();
        bg.PreviewColorLeafRandom = true;

        // The view's page size is what the theme is laid out on; the preview lends it the project's.
        const double viewW = gView.PageWidth, viewH = gView.PageHeight;
        // The preview's snow is scattered over the preview; the page keeps its own scatter.
        const QList<GFSnowItem> pageSnow = gView.SnowItems;
        gView.SnowItems.clear();
        gView.PageWidth = pageW;
        gView.PageHeight = pageH;
        {
            QPainter painter(&image);
            // Four layers are drawn in order: the whole box, the page in the chosen fill, the
            // theme clipped to the page rectangle, and a last pass over the page rectangle.
            gView.DrawBackgroundPreview(painter, 0, 0, W, H, -1, 0, 0xFFFFFF, 0xFFFFFF, false);
            gView.DrawBackgroundPreview(painter, x0, y0, qRound(w), qRound(h),
                AdvComboTloType->currentIndex(), AdvComboBoxTloGradientType->currentIndex(),
                PanelKolor1->Kolor(), PanelKolor2->Kolor(), false);
            // save and restore drop the clip again, so the last pass is not limited by it.
            painter.save();
            painter.setClipRect(QRect(x0, y0, qRound(w), qRound(h)));
            gView.DrawThemePreview(false, painter, w, h, -x0, -y0, false, false, true);
            painter.restore();
            gView.DrawBackgroundPreview(
                painter, x0, y0, qRound(w), qRound(h), 0, 0, 0x808080, PanelKolor2->Kolor(), true);
        }
        // The view's page size and snow scatter are put back whatever was drawn, so the page keeps
        // its own.
        gView.PageWidth = viewW;
        gView.PageHeight = viewH;
        gView.SnowItems = pageSnow;
        bg.Texture = savedTexture;
        bg.TextureCustomFile = savedFile;
        bg.Snow = savedSnow;
        bg.SnowColor = savedSnowColour;
    }
    ObrazMotywu = image;
    PaintBoxMotyw->setPixmap(QPixmap::fromImage(image));
    const bool vector = gView.CurrentTheme && gView.CurrentTheme->IsVector;
    // The theme groups' visibility changes only when the view holds a current theme after drawing.
    if (gView.CurrentTheme)
        WidocznoscGrupMotywu(vector);
    // The view's project is restored and the re-entry flag is cleared only at the end, after every
    // step that uses them.
    gView.Project = savedProject;
    LiczyPodglad = false;
}
