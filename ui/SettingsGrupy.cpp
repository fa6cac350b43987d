// The settings dialog's page "Domyślne ustawienia": the default style of each of the ten person groups,
// edited on working copies, with a sample person drawn in the selected group's style.

#include "ui/Settingsunit.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PainterRules.h"
#include "ui/Hooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Fixed pixel size of the sample's label; RysujPodgladGrupy reads the label's width and height, so
// these set the drawing canvas, for example a person 90 wide at X = (240 − 90) / 2 = 75 and 0.6 ×
// 260 = 156 high.
constexpr int kPodgladGrupyW = 240;
constexpr int kPodgladGrupyH = 260;
} // namespace

// Every control made here is a member that PokazParametryGrupy fills and ZapiszParametryGrupy
// reads back into the working copy Grupy[Grupa]. The signals are connected only at the end, after
// the initial values (such as the "Tahoma" face) are set, so building the page saves nothing.
QWidget* TFormUstawienia::ZbudujGrupy()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);

    auto* previewBox = new QGroupBox(QStringLiteral(" Podgląd  "), page);
    auto* pl = new QVBoxLayout(previewBox);
    PaintBoxParametry = new QLabel(previewBox);
    PaintBoxParametry->setObjectName(QStringLiteral("PaintBoxParametry"));
    PaintBoxParametry->setFixedSize(kPodgladGrupyW, kPodgladGrupyH);
    pl->addWidget(PaintBoxParametry);
    pl->addStretch(1);
    layout->addWidget(previewBox);

    auto* box = new QGroupBox(QStringLiteral(" Parametry graficzne dla grup "), page);
    auto* g = new QGridLayout(box);
    int row = 0;
    // The lambda captures row by reference, so each label lands in the row that the next control
    // takes before row++ moves on.
    auto label = [&](const QString& text) { g->addWidget(new QLabel(text, box), row, 0); };

    label(QStringLiteral("Grupa"));
    ComboBoxTypOsoby = new QComboBox(box);
    ComboBoxTypOsoby->setObjectName(QStringLiteral("ComboBoxTypOsoby"));
    // An entry's index is the group number itself; ComboBoxTypOsobyChange uses currentIndex
    // directly as the index into Grupy.
    for (int i = 0; i < GF_WachlarzProjekt::MaxGrup; ++i)
        ComboBoxTypOsoby->addItem(NazwaGrupy(i));
    g->addWidget(ComboBoxTypOsoby, row++, 1, 1, 3);

    label(QStringLiteral("Ramka zdjęcia"));
    ComboBoxTypRamki = new QComboBox(box);
    ComboBoxTypRamki->setObjectName(QStringLiteral("ComboBoxTypRamki"));
    // The entry's index is the value stored in FramePerson; the nine entries match the clamp to
    // 0..8 in PokazParametryGrupy.
    ComboBoxTypRamki->addItems(
        { QStringLiteral("brak"), QStringLiteral("prostokątna"), QStringLiteral("owalna"),
            QStringLiteral("serduszko"), QStringLiteral("tarcza #1"), QStringLiteral("tarcza #2"),
            QStringLiteral("tarcza #3"), QStringLiteral("tarcza #4"), QStringLiteral("znaczek") });
    g->addWidget(ComboBoxTypRamki, row++, 1, 1, 3);

    label(QStringLiteral("Kolor"));
    PanelPersonBorderIn = new PanelKoloruUstawien(QStringLiteral("PanelPersonBorderIn"), box);
    PanelPersonBorderIn->setToolTip(QStringLiteral("Kolor ramki"));
    // The check box decides, through RegulaObwodki, whether the two panels after it are shown.
    AdvOfficeCheckBoxObwodka = new QCheckBox(QStringLiteral("Obwódka"), box);
    AdvOfficeCheckBoxObwodka->setObjectName(QStringLiteral("AdvOfficeCheckBoxObwodka"));
    PanelPersonFrameFill = new PanelKoloruUstawien(QStringLiteral("PanelPersonFrameFill"), box);
    PanelPersonFrameFill->setToolTip(QStringLiteral("Wypełnienie obówdki"));
    PanelPersonBorderOut = new PanelKoloruUstawien(QStringLiteral("PanelPersonBorderOut"), box);
    PanelPersonBorderOut->setToolTip(QStringLiteral("Kolor krawędzi obwódki"));
    auto* frameRow = new QHBoxLayout;
    frameRow->addWidget(PanelPersonBorderIn);
    frameRow->addSpacing(12);
    frameRow->addWidget(AdvOfficeCheckBoxObwodka);
    frameRow->addWidget(PanelPersonFrameFill);
    frameRow->addWidget(PanelPersonBorderOut);
    frameRow->addStretch(1);
    g->addLayout(frameRow, row++, 1, 1, 3);

    label(QStringLiteral("Ramka podpisu"));
    AdvComboBoxPodpisRamka = new QComboBox(box);
    AdvComboBoxPodpisRamka->setObjectName(QStringLiteral("AdvComboBoxPodpisRamka"));
    // Five entries, matching the clamp of SignatureFrameType to 0..4 when a style is shown.
    AdvComboBoxPodpisRamka->addItems(
        { QStringLiteral("brak"), QStringLiteral("prostokąt"), QStringLiteral("prostokąt zaokrąglony"),
            QStringLiteral("prostokąt - brzeg falowany"), QStringLiteral("prostokąt - brzeg wklęsły") });
    g->addWidget(AdvComboBoxPodpisRamka, row++, 1, 1, 3);

    label(QStringLiteral("Widoczność"));
    g->addWidget(EdycjaZeSpinem(AdvEditTransparancy, QStringLiteral("AdvEditTransparancy"), gSufiksProcent,
                     true, 10, 100, 0, QStringLiteral("UpDownWidocznosc")),
        row, 1);
    // The two caption-frame colour panels share the visibility row, in columns 2 and 3.
    AdvComboBoxPodpisRamkaBorder
        = new PanelKoloruUstawien(QStringLiteral("AdvComboBoxPodpisRamkaBorder"), box);
    AdvComboBoxPodpisRamkaBorder->setToolTip(QStringLiteral("Krawędź zewnętrzna"));
    AdvComboBoxPodpisRamkaFill = new PanelKoloruUstawien(QStringLiteral("AdvComboBoxPodpisRamkaFill"), box);
    AdvComboBoxPodpisRamkaFill->setToolTip(QStringLiteral("Wypełnienie"));
    auto* captionColours = new QHBoxLayout;
    captionColours->addWidget(AdvComboBoxPodpisRamkaBorder);
    captionColours->addWidget(AdvComboBoxPodpisRamkaFill);
    captionColours->addStretch(1);
    g->addLayout(captionColours, row++, 2, 1, 2);

    label(QStringLiteral("Czcionka"));
    AdvComboBoxFont = new QComboBox(box);
    AdvComboBoxFont->setObjectName(QStringLiteral("AdvComboBoxFont"));
    // Every installed family is listed; PokazParametryGrupy adds a group's face that is not among
    // them.
    AdvComboBoxFont->addItems(QFontDatabase::families());
    AdvComboBoxFont->setCurrentText(QStringLiteral("Tahoma"));
    g->addWidget(AdvComboBoxFont, row++, 1, 1, 3);

    label(QStringLiteral("Rozmiar"));
    g->addWidget(EdycjaZeSpinem(AdvComboBoxFontSize, QStringLiteral("AdvComboBoxFontSize"), QString(), true,
                     6, 100, 0, QStringLiteral("UpDownFontSize")),
        row, 1);
    g->addWidget(new QLabel(QStringLiteral("Kolor tekstu"), box), row, 2);
    AdvComboBoxPodpisCzcionkaColor
        = new PanelKoloruUstawien(QStringLiteral("AdvComboBoxPodpisCzcionkaColor"), box);
    g->addWidget(AdvComboBoxPodpisCzcionkaColor, row++, 3);

    label(QStringLiteral("Położenie ramki"));
    AdvComboBoxPolozeniePodpisu = new QComboBox(box);
    AdvComboBoxPolozeniePodpisu->setObjectName(QStringLiteral("AdvComboBoxPolozeniePodpisu"));
    // Three entries, matching the clamp of SignatureFrameAlign to 0..2.
    AdvComboBoxPolozeniePodpisu->addItems(
        { QStringLiteral("z lewej"), QStringLiteral("na środku"), QStringLiteral("z prawej") });
    g->addWidget(AdvComboBoxPolozeniePodpisu, row++, 1, 1, 3);

    SpeedButtonAkcja = new QToolButton(box);
    SpeedButtonAkcja->setObjectName(QStringLiteral("SpeedButtonAkcja"));
    SpeedButtonAkcja->setText(QStringLiteral("Więcej ..."));
    g->addWidget(SpeedButtonAkcja, row++, 3, Qt::AlignRight);
    // The stretch goes to the row after the last one, so the controls stay packed at the top of
    // the box.
    g->setRowStretch(row, 1);
    layout->addWidget(box, 1);

    PopupMenuAkcja = new QMenu(page);
    PopupMenuAkcja->setObjectName(QStringLiteral("PopupMenuAkcja"));
    QAction* copy = PopupMenuAkcja->addAction(QStringLiteral("Kopiuj"));
    copy->setObjectName(QStringLiteral("Kopiuj1"));
    Wklej1 = PopupMenuAkcja->addAction(QStringLiteral("Wklej"));
    Wklej1->setObjectName(QStringLiteral("Wklej1"));
    PopupMenuAkcja->addSeparator();
    // The bare caption is kept apart because PopupMenuAkcjaPopup builds the action's text from it
    // each time the menu opens; appending to the current text would pile up group names.
    PodpisPrzywrocGrupe = QStringLiteral("Przywróć domyślne ustawienia dla wybranej grupy");
    PrzywrocGrupe = PopupMenuAkcja->addAction(PodpisPrzywrocGrupe);
    PrzywrocGrupe->setObjectName(QStringLiteral("PrzywrocGrupe1"));
    PopupMenuAkcja->addSeparator();
    QAction* all
        = PopupMenuAkcja->addAction(QStringLiteral("Przywróć domyślne ustawienia dla wszystkich grup"));
    all->setObjectName(QStringLiteral("PrzywrocWszystkie1"));

    connect(copy, &QAction::triggered, this, &TFormUstawienia::Kopiuj1Click);
    connect(Wklej1, &QAction::triggered, this, &TFormUstawienia::Wklej1Click);
    connect(PrzywrocGrupe, &QAction::triggered, this, &TFormUstawienia::PrzywrocGrupeClick);
    connect(all, &QAction::triggered, this, &TFormUstawienia::PrzywrocWszystkieClick);
    // Before the menu shows, the controls are saved into the group, so "Kopiuj" copies what is on
    // screen, and "Wklej" is enabled only when the project's style clipboard holds a style.
    connect(PopupMenuAkcja, &QMenu::aboutToShow, this, &TFormUstawienia::PopupMenuAkcjaPopup);
    connect(SpeedButtonAkcja, &QToolButton::clicked, this, [this] {
        // The menu opens at the button's bottom-left corner: the local point (0, height) mapped to
        // screen coordinates.
        PopupMenuAkcja->popup(SpeedButtonAkcja->mapToGlobal(QPoint(0, SpeedButtonAkcja->height())));
    });

    // A change of group loads the new group into the controls instead of saving; the previous
    // group needs no save because each edit was saved as it happened.
    connect(
        ComboBoxTypOsoby, &QComboBox::currentIndexChanged, this, &TFormUstawienia::ComboBoxTypOsobyChange);
    // Each change of any style control saves the whole group. textChanged fires on every
    // keystroke, so a half-typed size or visibility is saved at once, with the fallbacks and
    // clamps of ZapiszParametryGrupy.
    for (QComboBox* c :
        { ComboBoxTypRamki, AdvComboBoxPodpisRamka, AdvComboBoxFont, AdvComboBoxPolozeniePodpisu })
        connect(c, &QComboBox::currentIndexChanged, this, &TFormUstawienia::ComboBoxTypRamkiChange);
    for (QLineEdit* e : { AdvEditTransparancy, AdvComboBoxFontSize })
        connect(e, &QLineEdit::textChanged, this, &TFormUstawienia::ComboBoxTypRamkiChange);
    for (PanelKoloruUstawien* p : { PanelPersonBorderIn, PanelPersonFrameFill, PanelPersonBorderOut,
             AdvComboBoxPodpisRamkaBorder, AdvComboBoxPodpisRamkaFill, AdvComboBoxPodpisCzcionkaColor })
        connect(p, &PanelKoloruUstawien::clicked, this, [this, p] { PanelKoloruClick(p); });
    // clicked fires only on a user's click, not on setChecked, so PokazParametryGrupy calls the
    // handler itself after filling the controls.
    connect(
        AdvOfficeCheckBoxObwodka, &QCheckBox::clicked, this, &TFormUstawienia::AdvOfficeCheckBoxObwodkaClick);
    return page;
}

void TFormUstawienia::PokazParametryGrupy(const GF_ParametryGraficzneGrupy& style)
{
    const GF_ParametryGraficzneGrupy s = style; // style may be a working copy the controls write into
    // While LadowanieGrupy is set, the change signals of the setters below return early. Without
    // it, the first setter would save a group mixing new and old control values.
    LadowanieGrupy = true;
    // The clamp keeps every index on an existing entry; for example a stored FramePerson of 12
    // shows as 8 and is written back as 8 at the next save.
    ComboBoxTypRamki->setCurrentIndex(std::clamp(s.FramePerson, 0, 8));
    PanelPersonBorderIn->UstawKolor(s.FrameBorderIn);
    AdvOfficeCheckBoxObwodka->setChecked(s.FrameBorderOutShow);
    PanelPersonFrameFill->UstawKolor(s.FrameColor);
    PanelPersonBorderOut->UstawKolor(s.FrameBorderOut);
    AdvComboBoxPodpisRamka->setCurrentIndex(std::clamp(s.SignatureFrameType, 0, 4));
    // Shown values are clamped to 0..100, but a save clamps to 10..100, so a stored 5 appears as
    // "5" and is saved as 10.
    AdvEditTransparancy->setText(QString::number(std::clamp(s.SignatureFrameTransparancy, 0, 100)));
    AdvComboBoxPodpisRamkaBorder->UstawKolor(s.SignatureFrameBorder);
    AdvComboBoxPodpisRamkaFill->UstawKolor(s.SignatureFrameFill);
    // A face that is not in the list is added first, so that setCurrentText can select it.
    if (AdvComboBoxFont->findText(s.SignatureFrameFontName) < 0)
        AdvComboBoxFont->addItem(s.SignatureFrameFontName);
    AdvComboBoxFont->setCurrentText(s.SignatureFrameFontName);
    AdvComboBoxFontSize->setText(QString::number(s.SignatureFrameFontSize));
    AdvComboBoxPodpisCzcionkaColor->UstawKolor(s.SignatureFrameFontColor);
    AdvComboBoxPolozeniePodpisu->setCurrentIndex(std::clamp(s.SignatureFrameAlign, 0, 2));
    // The flag is cleared before the last two calls, so AdvOfficeCheckBoxObwodkaClick both sets
    // the outline panels' visibility and saves the shown values into Grupy[Grupa].
    LadowanieGrupy = false;
    RysujPodgladGrupy();
    AdvOfficeCheckBoxObwodkaClick();
}

void TFormUstawienia::ZapiszParametryGrupy(int group)
{
    // An out-of-range index, such as −1 from an empty group list, writes nothing.
    if (group < 0 || group >= int(Grupy.size()))
        return;
    GF_ParametryGraficzneGrupy& s = Grupy[group];
    s.FramePerson = ComboBoxTypRamki->currentIndex();
    s.FrameBorderIn = PanelPersonBorderIn->Kolor();
    s.FrameBorderOutShow = AdvOfficeCheckBoxObwodka->isChecked();
    s.FrameBorderOut = PanelPersonBorderOut->Kolor();
    s.FrameColor = PanelPersonFrameFill->Kolor();
    s.SignatureFrameFill = AdvComboBoxPodpisRamkaFill->Kolor();
    s.SignatureFrameAlign = AdvComboBoxPolozeniePodpisu->currentIndex();
    s.SignatureFrameBorder = AdvComboBoxPodpisRamkaBorder->Kolor();
    s.SignatureFrameType = AdvComboBoxPodpisRamka->currentIndex();
    s.SignatureFrameFontColor = AdvComboBoxPodpisCzcionkaColor->Kolor();
    s.SignatureFrameFontName = AdvComboBoxFont->currentText();
    // A size of 0 or less would draw no caption at all; such a text keeps the default size.
    const int size = TekstNaInt(AdvComboBoxFontSize->text(), 12);
    s.SignatureFrameFontSize = size > 0 ? size : 12;
    // Visibility is clamped to 10..100, with 100 passed as the fallback: "5" gives 10 and "250"
    // gives 100.
    s.SignatureFrameTransparancy = std::clamp(TekstNaInt(AdvEditTransparancy->text(), 100), 10, 100);
    RysujPodgladGrupy();
}

void TFormUstawienia::RysujPodgladGrupy()
{
    // Nothing is drawn when no valid group is selected; the label keeps its last picture.
    if (Grupa < 0 || Grupa >= int(Grupy.size()))
        return;
    const int W = PaintBoxParametry->width();
    const int H = PaintBoxParametry->height();
    // The size is at least 1 × 1 so that the image is never null.
    QImage image(std::max(W, 1), std::max(H, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The sample person is built once, on the first draw, and kept. Later draws change only its
    // Style and PersonGroup, so its size follows the label's size at that first draw.
    if (!PodgladOsoby) {
        PodgladOsoby = std::make_unique<GF_DaneItem>();
        GF_DaneItem& p = *PodgladOsoby;
        p.TypeItem = GF_TypOsoba;
        p.Width = 90;
        p.Height = 0.6 * H;
        p.X = (W - 90) / 2.0;
        p.Y = 10;
        p.UstawPlikZdjecia(gPathProgram + QStringLiteral("/empty.jpg"));
        p.ImgFileNameMD5 = QStringLiteral("temp_file_preview_param.png");
        p.PersonInfo = QStringLiteral("Opis");
        p.PersonForename = QStringLiteral("Imię");
        p.PersonSurename = QStringLiteral("Nazwisko");
        p.PersonFamilyname = QStringLiteral("Rodowe");
        p.PersonBirthDate = QStringLiteral("10.X.1967");
        p.PersonDeathDate = QStringLiteral("20.X.1999");
        // The sample's picture is loaded only when the drawer has a media folder.
        if (!gWachlarzDraw.MediaFolder.isEmpty())
            gView.LoadItemImage(p, gWachlarzDraw.MediaFolder, true);
    }
    PodgladOsoby->Style = Grupy[Grupa];
    PodgladOsoby->PersonGroup = Grupa;
    {
        // The painter lives in its own scope so that it ends before the image is copied into
        // ObrazGrupy and the label.
        QPainter painter(&image);
        PainterRules::ApplyRenderHints(painter);
        // gView is the shared global view. Its Project is lent the dialog's project for this one
        // drawing and then put back, and render mode is switched on for W × H and off again around
        // the single DrawPersonItem call.
        GF_WachlarzProjekt* savedProject = gView.Project;
        if (Projekt)
            gView.Project = Projekt;
        gView.SetRenderMode(true, W, H);
        gView.DrawPersonItem(painter, *PodgladOsoby);
        gView.SetRenderMode(false, W, H);
        gView.Project = savedProject;
    }
    ObrazGrupy = image;
    PaintBoxParametry->setPixmap(QPixmap::fromImage(image));
}

void TFormUstawienia::ComboBoxTypOsobyChange()
{
    // Ignored while a style is being loaded into the controls.
    if (LadowanieGrupy)
        return;
    Grupa = ComboBoxTypOsoby->currentIndex();
    if (Grupa >= 0 && Grupa < int(Grupy.size()))
        PokazParametryGrupy(Grupy[Grupa]);
}

void TFormUstawienia::ComboBoxTypRamkiChange()
{
    if (LadowanieGrupy)
        return;
    ZapiszParametryGrupy(Grupa);
}

void TFormUstawienia::PanelKoloruClick(PanelKoloruUstawien* panel)
{
    if (LadowanieGrupy || !panel)
        return;
    // The colour hook gives no value when the choice is cancelled; the panel and the group then
    // stay as they were.
    const std::optional<int> colour = hooks().colour(this, panel->Kolor());
    if (!colour)
        return;
    panel->UstawKolor(*colour);
    // A change of PanelZdjecieTloColor does not save the current group; all other panels do.
    if (panel != PanelZdjecieTloColor)
        ZapiszParametryGrupy(Grupa);
}

void TFormUstawienia::RegulaObwodki()
{
    // The fill and edge panels are hidden when the outline is off, but their colours stay in the
    // working copy and are still saved.
    const bool on = AdvOfficeCheckBoxObwodka->isChecked();
    PanelPersonFrameFill->setVisible(on);
    PanelPersonBorderOut->setVisible(on);
}

void TFormUstawienia::AdvOfficeCheckBoxObwodkaClick()
{
    RegulaObwodki();
    ComboBoxTypRamkiChange();
}

void TFormUstawienia::PopupMenuAkcjaPopup()
{
    // The caption names the group, for example "Przywróć domyślne ustawienia dla wybranej grupy
    // [<group name>]".
    PrzywrocGrupe->setText(
        PodpisPrzywrocGrupe + QStringLiteral(" [") + ComboBoxTypOsoby->currentText() + QStringLiteral("]"));
    Wklej1->setEnabled(Projekt && Projekt->SchowekStylu.Zawiera);
    ZapiszParametryGrupy(Grupa);
}

void TFormUstawienia::Kopiuj1Click()
{
    if (!Projekt || Grupa < 0 || Grupa >= int(Grupy.size()))
        return;
    // The copied style is kept in the project's SchowekStylu, so "Wklej" can paste it into another
    // group of the same project.
    Projekt->SchowekStylu.Styl = Grupy[Grupa];
    Projekt->SchowekStylu.Zawiera = true;
}

void TFormUstawienia::Wklej1Click()
{
    if (!Projekt || !Projekt->SchowekStylu.Zawiera)
        return;
    // Paste shows the clipboard style in the controls, then stores it into the current group
    // Grupa; the clipboard keeps its copy.
    PokazParametryGrupy(Projekt->SchowekStylu.Styl);
    ZapiszParametryGrupy(Grupa);
}

void TFormUstawienia::PrzywrocGrupeClick()
{
    if (Grupa < 0 || Grupa >= int(Grupy.size()))
        return;
    // DomyslneParametryGrupy resets the working copy of this group by its index; the controls are
    // then reloaded from it.
    DomyslneParametryGrupy(Projekt, Grupy[Grupa], Grupa);
    PokazParametryGrupy(Grupy[Grupa]);
}

void TFormUstawienia::PrzywrocWszystkieClick()
{
    // With a project, only its first LiczbaGrup groups are reset. For example, LiczbaGrup 6 with
    // 10 working copies resets groups 0..5 and leaves 6..9 as they are; with no project, every
    // copy is reset.
    const int count = Projekt ? std::min(Projekt->LiczbaGrup, int(Grupy.size())) : int(Grupy.size());
    for (int g = 0; g < count; ++g)
        DomyslneParametryGrupy(Projekt, Grupy[g], g);
    if (Grupa >= 0 && Grupa < int(Grupy.size()))
        PokazParametryGrupy(Grupy[Grupa]);
}
