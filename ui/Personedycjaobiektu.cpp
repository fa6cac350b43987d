/*
 * Edits one person item: names, dates, group, photo file, photo frame and caption style, with a
 * live preview at 50%. PokazObiekt and PokazParametryGraficzne fill the fields while Ladowanie is
 * set, so their change signals do not redraw. Every edit signal leads to RysujPodglad, which
 * writes all fields into the working copy Kopia through Zastosuj(true) and draws that copy.
 * ZastosujZapis first resolves a typed address and refuses an unreadable file; only then does
 * Zastosuj(false) write into the edited item and spread the frame style to the scope chosen under
 * "Zastosuj do". The action menu copies styles to and from the project's style clipboard and the
 * group defaults.
 */
#include "ui/Personedycjaobiektu.h"

#include "genealogy/WtBaza.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/Rotate.h"
#include "ui/Dialogi.h"
#include "ui/EdycjaLiczby.h"
#include "ui/Edytory.h"
#include "ui/Hooks.h"
#include "ui/Listaosobpw.h"
#include "ui/Managerunit.h"
#include "ui/Pobieranie.h"
#include "ui/WstawianieOsob.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Also passed to OgraniczRozmiarZdjecia, which keeps the photo size pair within this limit.
constexpr double kMaksCm = 10.0; // the largest photo side the size fields take, cm

// Creates a named line edit with a minimum width of 150; the given parent owns it.
QLineEdit* pole(const QString& nazwa, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(nazwa);
    e->setMinimumWidth(150);
    return e;
}

// Converts a size in points to centimetres and formats it with two decimals for the hidden size
// fields.
QString cm(double punkty)
{
    return DoubleNaTekst(GF_WachlarzDraw::PtToCm(punkty), 2);
}

} // namespace

TFormEdycjaPerson::TFormEdycjaPerson(TFormManager& manager)
    : TEdytorElementu(manager, GF_TypOsoba, RodzajKopii::ZObrazem)
{
    setObjectName(QStringLiteral("FormEdycjaPerson"));
    setWindowTitle(QStringLiteral("Edytor"));

    auto* glowny = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    glowny->addLayout(gora, 1);
    auto* lewa = new QVBoxLayout;
    gora->addLayout(lewa, 3);

    // ----- the person -----
    auto* osoba = new QGroupBox(QStringLiteral("Osoba"), this);
    auto* og = new QGridLayout(osoba);
    AdvEditImie = pole(QStringLiteral("AdvEditImie"), osoba);
    AdvEditNazwisko = pole(QStringLiteral("AdvEditNazwisko"), osoba);
    AdvEditRodowe = pole(QStringLiteral("AdvEditRodowe"), osoba);
    AdvEditOpis = pole(QStringLiteral("AdvEditOpis"), osoba);
    AdvEditDataUr = pole(QStringLiteral("AdvEditDataUr"), osoba);
    AdvEditDataZg = pole(QStringLiteral("AdvEditDataZg"), osoba);
    og->addWidget(Etykieta(QStringLiteral("Imię"), osoba), 0, 0);
    og->addWidget(AdvEditImie, 0, 1);
    og->addWidget(Etykieta(QStringLiteral("Nazwisko"), osoba), 0, 2);
    og->addWidget(AdvEditNazwisko, 0, 3);
    og->addWidget(Etykieta(QStringLiteral("Rodowe"), osoba), 1, 0);
    og->addWidget(AdvEditRodowe, 1, 1);
    og->addWidget(Etykieta(QStringLiteral("Opis"), osoba), 1, 2);
    og->addWidget(AdvEditOpis, 1, 3);
    og->addWidget(Etykieta(QStringLiteral("Data ur."), osoba), 2, 0);
    og->addWidget(AdvEditDataUr, 2, 1);
    og->addWidget(Etykieta(QStringLiteral("Data zg."), osoba), 2, 2);
    og->addWidget(AdvEditDataZg, 2, 3);
    og->addWidget(Etykieta(QStringLiteral("Grupa"), osoba), 3, 0);
    QStringList grupy;
    // One entry for each group index from 0 to MaxGrup-1, so the combo index is the value stored
    // as PersonGroup.
    for (int g = 0; g < GF_WachlarzProjekt::MaxGrup; ++g)
        grupy << NazwaGrupy(g);
    ComboBoxTypOsoby = Lista(QStringLiteral("ComboBoxTypOsoby"), grupy, osoba);
    og->addWidget(ComboBoxTypOsoby, 3, 1);
    Button1 = new QPushButton(QStringLiteral("Pobierz z WT"), osoba);
    Button1->setObjectName(QStringLiteral("Button1"));
    og->addWidget(Button1, 3, 3, Qt::AlignRight);
    og->addWidget(Etykieta(QStringLiteral("Plik ze zdjęciem"), osoba), 4, 0);
    AdvFileNameEditFile = new PoleNazwyPliku(QStringLiteral("AdvFileNameEditFile"), osoba);
    og->addWidget(AdvFileNameEditFile, 4, 1, 1, 3);
    AdvEditOsobaZdjecieSzerokosc = new EdycjaLiczby(
        QStringLiteral("AdvEditOsobaZdjecieSzerokosc"), EdycjaLiczby::Rzeczywista, 1, kMaksCm, osoba);
    AdvEditOsobaZdjecieWysokosc = new EdycjaLiczby(
        QStringLiteral("AdvEditOsobaZdjecieWysokosc"), EdycjaLiczby::Rzeczywista, 1, kMaksCm, osoba);
    // These fields stay hidden, yet Zastosuj reads them and OgraniczRozmiarZdjecia limits them, so
    // they still carry the photo size between PokazObiekt and applying.
    AdvEditOsobaZdjecieSzerokosc->setVisible(false);
    AdvEditOsobaZdjecieWysokosc->setVisible(false);
    og->setColumnStretch(1, 1);
    og->setColumnStretch(3, 1);
    lewa->addWidget(osoba);

    // ----- the photo frame -----
    auto* zdjecie = new QGroupBox(QStringLiteral("Zdjęcie"), this);
    auto* zg = new QGridLayout(zdjecie);
    zg->addWidget(Etykieta(QStringLiteral("Ramka zdjęcia"), zdjecie), 0, 0);
    // Zastosuj stores the combo index as Style.FramePerson, so reordering these entries changes
    // which frame saved items get.
    ComboBoxTypRamki = Lista(QStringLiteral("ComboBoxTypRamki"),
        { QStringLiteral("brak"), QStringLiteral("prostokątna"), QStringLiteral("owalna"),
            QStringLiteral("serduszko"), QStringLiteral("tarcza #1"), QStringLiteral("tarcza #2"),
            QStringLiteral("tarcza #3"), QStringLiteral("tarcza #4"), QStringLiteral("znaczek") },
        zdjecie);
    zg->addWidget(ComboBoxTypRamki, 0, 1);
    zg->addWidget(Etykieta(QStringLiteral("Kolor"), zdjecie), 0, 2);
    PanelPersonBorderIn = new PanelKoloru(QStringLiteral("PanelPersonBorderIn"), zdjecie);
    PanelPersonBorderIn->setToolTip(QStringLiteral("Kolor ramki"));
    zg->addWidget(PanelPersonBorderIn, 0, 3);
    AdvOfficeCheckBoxObwodka = new QCheckBox(QStringLiteral("Obwódka"), zdjecie);
    AdvOfficeCheckBoxObwodka->setObjectName(QStringLiteral("AdvOfficeCheckBoxObwodka"));
    zg->addWidget(AdvOfficeCheckBoxObwodka, 1, 0);
    auto* obwodka = new QHBoxLayout;
    PanelPersonFrameFill = new PanelKoloru(QStringLiteral("PanelPersonFrameFill"), zdjecie);
    PanelPersonFrameFill->setToolTip(QStringLiteral("Wypełnienie obwódki"));
    PanelPersonBorderOut = new PanelKoloru(QStringLiteral("PanelPersonBorderOut"), zdjecie);
    PanelPersonBorderOut->setToolTip(QStringLiteral("Kolor krawędzi obwódki"));
    obwodka->addWidget(PanelPersonFrameFill);
    obwodka->addWidget(PanelPersonBorderOut);
    obwodka->addStretch(1);
    zg->addLayout(obwodka, 1, 1);
    zg->setColumnStretch(1, 1);
    lewa->addWidget(zdjecie);

    // ----- the caption box -----
    auto* podpis = new QGroupBox(QStringLiteral("Podpis"), this);
    auto* pg = new QGridLayout(podpis);
    pg->addWidget(Etykieta(QStringLiteral("Ramka podpisu"), podpis), 0, 0);
    // Stored by index as SignatureFrameType; PokazParametryGraficzne clamps it to 0..4, which
    // matches these five entries.
    AdvComboBoxPodpisRamka = Lista(QStringLiteral("AdvComboBoxPodpisRamka"),
        { QStringLiteral("brak"), QStringLiteral("prostokąt"), QStringLiteral("prostokąt zaokrąglony"),
            QStringLiteral("prostokąt - brzeg falowany"), QStringLiteral("prostokąt - brzeg wklęsły") },
        podpis);
    pg->addWidget(AdvComboBoxPodpisRamka, 0, 1);
    auto* kolory = new QHBoxLayout;
    AdvComboBoxPodpisRamkaBorder = new PanelKoloru(QStringLiteral("AdvComboBoxPodpisRamkaBorder"), podpis);
    AdvComboBoxPodpisRamkaBorder->setToolTip(QStringLiteral("Krawędź zewnętrzna"));
    AdvComboBoxPodpisRamkaFill = new PanelKoloru(QStringLiteral("AdvComboBoxPodpisRamkaFill"), podpis);
    AdvComboBoxPodpisRamkaFill->setToolTip(QStringLiteral("Wypełnienie"));
    kolory->addWidget(AdvComboBoxPodpisRamkaBorder);
    kolory->addWidget(AdvComboBoxPodpisRamkaFill);
    kolory->addStretch(1);
    pg->addLayout(kolory, 0, 2);
    pg->addWidget(Etykieta(QStringLiteral("Widoczność"), podpis), 1, 0);
    // The caption's visibility in percent; UstawSufiksy adds the " %" suffix.
    AdvEditTransparancy = new EdycjaLiczby(QStringLiteral("AdvEditTransparancy"), EdycjaLiczby::Calkowita, 10,
        100, podpis, QStringLiteral("UpDownWidocznosc"));
    AdvEditTransparancy->UstawTylkoCyfry(true);
    pg->addWidget(AdvEditTransparancy, 1, 1);
    pg->addWidget(Etykieta(QStringLiteral("Położenie ramki"), podpis), 2, 0);
    // Stored by index as SignatureFrameAlign and clamped to 0..2 when shown.
    AdvComboBoxPolozeniePodpisu = Lista(QStringLiteral("AdvComboBoxPolozeniePodpisu"),
        { QStringLiteral("z lewej"), QStringLiteral("na środku"), QStringLiteral("z prawej") }, podpis);
    pg->addWidget(AdvComboBoxPolozeniePodpisu, 2, 1);
    pg->addWidget(Etykieta(QStringLiteral("Czcionka"), podpis), 3, 0);
    AdvComboBoxFont = ListaCzcionek(podpis);
    pg->addWidget(AdvComboBoxFont, 3, 1);
    pg->addWidget(Etykieta(QStringLiteral("Rozmiar"), podpis), 4, 0);
    AdvComboBoxFontSize = new EdycjaLiczby(QStringLiteral("AdvComboBoxFontSize"), EdycjaLiczby::Calkowita, 6,
        9999, podpis, QStringLiteral("UpDownFontSize"));
    pg->addWidget(AdvComboBoxFontSize, 4, 1);
    auto* tekst = new QHBoxLayout;
    tekst->addWidget(Etykieta(QStringLiteral("Kolor tekstu"), podpis));
    AdvComboBoxPodpisCzcionkaColor
        = new PanelKoloru(QStringLiteral("AdvComboBoxPodpisCzcionkaColor"), podpis);
    tekst->addWidget(AdvComboBoxPodpisCzcionkaColor);
    tekst->addStretch(1);
    pg->addLayout(tekst, 4, 2);
    pg->setColumnStretch(1, 1);
    lewa->addWidget(podpis);

    // ----- right: the preview, the scope and the style menu -----
    auto* prawa = new QVBoxLayout;
    gora->addLayout(prawa, 2);
    // The preview area created here is the one RysujPodglad draws Kopia into.
    GroupBoxPodglad = UtworzPodglad(
        QStringLiteral(" Podgląd (50%)"), QStringLiteral("PaintBoxMotyw"), 260, 300, PaintBoxMotyw);
    prawa->addWidget(GroupBoxPodglad);
    auto* zakres = new QHBoxLayout;
    zakres->addWidget(Etykieta(QStringLiteral("Zastosuj do"), this));
    // The chosen index goes to CopyFrameStyle on apply: 0 for this person only, 1 for the person's
    // group, 2 for every person.
    AdvComboBoxUstawInne = Lista(QStringLiteral("AdvComboBoxUstawInne"),
        { QStringLiteral("tylko tej osoby"), QStringLiteral("wszystkich osób z tej grupy"),
            QStringLiteral("wszystkich osób") },
        this);
    zakres->addWidget(AdvComboBoxUstawInne, 1);
    SpeedButtonAkcja = new QToolButton(this);
    SpeedButtonAkcja->setObjectName(QStringLiteral("SpeedButtonAkcja"));
    SpeedButtonAkcja->setText(QStringLiteral("..."));
    zakres->addWidget(SpeedButtonAkcja);
    prawa->addLayout(zakres);
    prawa->addStretch(1);

    PopupMenuAkcja = new QMenu(this);
    PopupMenuAkcja->setObjectName(QStringLiteral("PopupMenuAkcja"));
    // The base caption is kept apart because PopupMenuAkcjaPopup rebuilds the text each time the
    // menu opens; appending to the current text instead would pile up group names.
    podpisDomyslnych_ = QStringLiteral("Ustaw jak domyślne dla nowych obiektów z grupy");
    Ustawjakdomylnedlagrupu1 = PopupMenuAkcja->addAction(podpisDomyslnych_);
    Ustawjakdomylnedlagrupu1->setObjectName(QStringLiteral("Ustawjakdomylnedlagrupu1"));
    PopupMenuAkcja->addSeparator();
    Kopiuj1 = PopupMenuAkcja->addAction(QStringLiteral("Kopiuj"));
    Kopiuj1->setObjectName(QStringLiteral("Kopiuj1"));
    Wklej1 = PopupMenuAkcja->addAction(QStringLiteral("Wklej"));
    Wklej1->setObjectName(QStringLiteral("Wklej1"));
    PopupMenuAkcja->addSeparator();
    Przywrdomylneustawienia1 = PopupMenuAkcja->addAction(QStringLiteral("Przywróć domyślne ustawienia"));
    Przywrdomylneustawienia1->setObjectName(QStringLiteral("Przywrdomylneustawienia1"));
    PopupMenuAkcja->addSeparator();
    Edytujdo1 = PopupMenuAkcja->addAction(QStringLiteral("Edytuj domyślne ustawienia..."));
    Edytujdo1->setObjectName(QStringLiteral("Edytujdo1"));

    glowny->addLayout(UtworzPrzyciski());

    // ----- wiring -----
    for (QLineEdit* e :
        { AdvEditImie, AdvEditNazwisko, AdvEditRodowe, AdvEditOpis, AdvEditDataUr, AdvEditDataZg })
        connect(e, &QLineEdit::textChanged, this, &TFormEdycjaPerson::zmiana);
    for (QComboBox* c : { ComboBoxTypRamki, AdvComboBoxPodpisRamka, AdvComboBoxPolozeniePodpisu })
        connect(c, &QComboBox::currentIndexChanged, this, &TFormEdycjaPerson::zmiana);
    connect(AdvComboBoxFont, &QComboBox::currentTextChanged, this, &TFormEdycjaPerson::zmiana);
    connect(AdvComboBoxFontSize, &EdycjaLiczby::textChanged, this, &TFormEdycjaPerson::zmiana);
    connect(AdvEditTransparancy, &EdycjaLiczby::textChanged, this, &TFormEdycjaPerson::zmiana);
    for (PanelKoloru* p : { PanelPersonBorderIn, PanelPersonFrameFill, PanelPersonBorderOut,
             AdvComboBoxPodpisRamkaBorder, AdvComboBoxPodpisRamkaFill, AdvComboBoxPodpisCzcionkaColor })
        connect(p, &PanelKoloru::KolorWybrany, this, &TFormEdycjaPerson::zmiana);
    // The checkbox handler also shows or hides the two outline colour panels before it redraws.
    connect(AdvOfficeCheckBoxObwodka, &QCheckBox::toggled, this,
        &TFormEdycjaPerson::AdvOfficeCheckBoxObwodkaClick);
    // activated fires only on a user choice, not on setCurrentIndex. PokazObiekt and
    // SpeedButton1Click can therefore change the group without the group-style question being
    // asked.
    connect(ComboBoxTypOsoby, &QComboBox::activated, this, &TFormEdycjaPerson::ComboBoxTypOsobyChange);
    connect(AdvFileNameEditFile, &PoleNazwyPliku::textChanged, this,
        &TFormEdycjaPerson::AdvFileNameEditFileChange);
    // Both size fields share one handler, which limits the pair and then redraws.
    connect(AdvEditOsobaZdjecieSzerokosc, &EdycjaLiczby::textChanged, this,
        &TFormEdycjaPerson::AdvEditOsobaZdjecieSzerokoscChange);
    connect(AdvEditOsobaZdjecieWysokosc, &EdycjaLiczby::textChanged, this,
        &TFormEdycjaPerson::AdvEditOsobaZdjecieSzerokoscChange);
    connect(Button1, &QPushButton::clicked, this, &TFormEdycjaPerson::SpeedButton1Click);
    // The menu's texts and enabled state are refreshed before it opens just below the button.
    connect(SpeedButtonAkcja, &QToolButton::clicked, this, [this] {
        PopupMenuAkcjaPopup();
        PopupMenuAkcja->popup(SpeedButtonAkcja->mapToGlobal(QPoint(0, SpeedButtonAkcja->height())));
    });
    connect(Ustawjakdomylnedlagrupu1, &QAction::triggered, this,
        &TFormEdycjaPerson::Ustawjakdomylnedlagrupu1Click);
    connect(Kopiuj1, &QAction::triggered, this, &TFormEdycjaPerson::Kopiuj1Click);
    connect(Wklej1, &QAction::triggered, this, &TFormEdycjaPerson::Wklej1Click);
    connect(Przywrdomylneustawienia1, &QAction::triggered, this,
        &TFormEdycjaPerson::Przywrdomylneustawienia1Click);
    connect(Edytujdo1, &QAction::triggered, this, &TFormEdycjaPerson::Edytujdo1Click);
}

// Tells the person picker which sexes to offer for a group, as a {women, men} pair. For example, 5
// gives {true, false}, so only women are shown. Any index not listed, including -1, allows both.
std::pair<bool, bool> PlecDlaGrupy(int grupa)
{
    switch (grupa) {
    case 0: // Kobieta
    case 2: // Dziewczynka
    case 5: // Mama
    case 7: // Babcia
        return { true, false };
    case 1: // Mężczyzna
    case 3: // Chłopiec
    case 6: // Tata
    case 8: // Dziadek
        return { false, true };
    default: // Osoba główna [wyróżniona], Nieokreślona
        return { true, true };
    }
}

void TFormEdycjaPerson::UstawObiekt(GF_DaneItem& item)
{
    // Cleared before the base class loads the new item, so an address declined for the previous
    // person is not treated as accepted for this one.
    adresBezZdjecia_.clear();
    TEdytorElementu::UstawObiekt(item);
    // The file picker starts in the folder a photo was last taken from; AdvFileNameEditFileChange
    // keeps that folder up to date.
    AdvFileNameEditFile->UstawFolderStartowy(gDokumentyPathMultimedia);
}

void TFormEdycjaPerson::UstawSufiksy()
{
    // The old value is saved and restored rather than cleared, so a call made while the lock is
    // already on leaves it on.
    const bool blokada = BlokadaRozmiaru;
    BlokadaRozmiaru = true;
    AdvEditOsobaZdjecieSzerokosc->UstawSufiks(QStringLiteral(" cm"));
    AdvEditOsobaZdjecieWysokosc->UstawSufiks(QStringLiteral(" cm"));
    AdvEditTransparancy->UstawSufiks(QStringLiteral(" %"));
    BlokadaRozmiaru = blokada;
}

void TFormEdycjaPerson::showEvent(QShowEvent* event)
{
    TEdytorElementu::showEvent(event);
    RysujPodglad();
}

void TFormEdycjaPerson::PokazObiekt()
{
    // The same save-and-restore pattern: calls nested inside another load keep Ladowanie set until
    // the outer one ends.
    const bool ladowanie = Ladowanie;
    Ladowanie = true;
    // The scope goes back to this person only each time an item is shown, so a wider scope chosen
    // earlier is never applied by accident.
    AdvComboBoxUstawInne->setCurrentIndex(0);
    if (ObiektWlasciwy()) {
        const GF_DaneItem& o = *Obiekt;
        const bool blokada = BlokadaRozmiaru;
        BlokadaRozmiaru = true;
        AdvEditOsobaZdjecieSzerokosc->setText(cm(o.Width));
        AdvEditOsobaZdjecieWysokosc->setText(cm(o.Height));
        BlokadaRozmiaru = blokada;
        // A stored group beyond the last shows as the last one, and a negative one shows as the
        // first.
        ComboBoxTypOsoby->setCurrentIndex(std::clamp(o.PersonGroup, 0, GF_WachlarzProjekt::MaxGrup - 1));
        AdvEditImie->setText(o.PersonForename);
        AdvEditNazwisko->setText(o.PersonSurename);
        AdvEditRodowe->setText(o.PersonFamilyname);
        AdvEditOpis->setText(o.PersonInfo);
        AdvEditDataUr->setText(o.PersonBirthDate);
        AdvEditDataZg->setText(o.PersonDeathDate);
        AdvFileNameEditFile->setText(o.ImgFileName);
        PokazParametryGraficzne(o.Style);
        AdvEditImie->setFocus();
    }
    Ladowanie = ladowanie;
}

void TFormEdycjaPerson::PokazParametryGraficzne(const GF_ParametryGraficzneGrupy& s)
{
    const bool ladowanie = Ladowanie;
    Ladowanie = true;
    // An out-of-range frame number shows as the nearest entry instead of leaving the combo with no
    // selection.
    ComboBoxTypRamki->setCurrentIndex(std::clamp(s.FramePerson, 0, ComboBoxTypRamki->count() - 1));
    PanelPersonBorderIn->UstawKolor(s.FrameBorderIn);
    AdvOfficeCheckBoxObwodka->setChecked(s.FrameBorderOutShow);
    PanelPersonFrameFill->UstawKolor(s.FrameColor);
    PanelPersonBorderOut->UstawKolor(s.FrameBorderOut);
    PanelPersonFrameFill->setVisible(s.FrameBorderOutShow);
    PanelPersonBorderOut->setVisible(s.FrameBorderOutShow);
    AdvComboBoxPodpisRamka->setCurrentIndex(std::clamp(s.SignatureFrameType, 0, 4));
    // Visibility outside 0..100 is shown clamped, for example 130 as 100.
    AdvEditTransparancy->setText(QString::number(std::clamp(s.SignatureFrameTransparancy, 0, 100)));
    AdvComboBoxPodpisRamkaBorder->UstawKolor(s.SignatureFrameBorder);
    AdvComboBoxPodpisRamkaFill->UstawKolor(s.SignatureFrameFill);
    AdvComboBoxFont->setCurrentText(s.SignatureFrameFontName);
    AdvComboBoxFontSize->setText(QString::number(s.SignatureFrameFontSize));
    AdvComboBoxPodpisCzcionkaColor->UstawKolor(s.SignatureFrameFontColor);
    AdvComboBoxPolozeniePodpisu->setCurrentIndex(std::clamp(s.SignatureFrameAlign, 0, 2));
    Ladowanie = ladowanie;
}

void TFormEdycjaPerson::Zastosuj(bool podglad)
{
    // The preview writes only into Kopia and so needs no Obiekt; a real apply needs the item.
    // Before the first activation nothing is written at all.
    if (PierwszaAktywacja || (!podglad && !Obiekt))
        return;
    GF_DaneItem& cel = podglad ? Kopia : *Obiekt;
    // The target's previous file name is kept so that a change of photo can be detected after the
    // new name is set.
    const QString stary = cel.ImgFileName;
    // The GenoID always comes from Kopia, where SpeedButton1Click stores the id picked from the
    // data. The item therefore receives it only when changes are applied.
    cel.GenoID = Kopia.GenoID;
    cel.PersonInfo = AdvEditOpis->text();
    cel.PersonForename = AdvEditImie->text();
    cel.PersonSurename = AdvEditNazwisko->text();
    cel.PersonFamilyname = AdvEditRodowe->text();
    cel.PersonDeathDate = AdvEditDataZg->text();
    cel.PersonBirthDate = AdvEditDataUr->text();
    cel.PersonGroup = ComboBoxTypOsoby->currentIndex();

    GF_ParametryGraficzneGrupy& s = cel.Style;
    s.FramePerson = ComboBoxTypRamki->currentIndex();
    s.FrameBorderIn = PanelPersonBorderIn->Kolor();
    s.FrameBorderOut = PanelPersonBorderOut->Kolor();
    s.FrameColor = PanelPersonFrameFill->Kolor();
    s.FrameBorderOutShow = AdvOfficeCheckBoxObwodka->isChecked();
    s.SignatureFrameAlign = AdvComboBoxPolozeniePodpisu->currentIndex();
    s.SignatureFrameFill = AdvComboBoxPodpisRamkaFill->Kolor();
    s.SignatureFrameBorder = AdvComboBoxPodpisRamkaBorder->Kolor();
    s.SignatureFrameType = AdvComboBoxPodpisRamka->currentIndex();
    s.SignatureFrameFontColor = AdvComboBoxPodpisCzcionkaColor->Kolor();
    s.SignatureFrameFontName = AdvComboBoxFont->currentText();
    // A caption size beyond the spin bounds would only break the caption's layout: held to 1..9999.
    s.SignatureFrameFontSize = std::clamp(TekstNaInt(AdvComboBoxFontSize->text(), 12), 1, 9999);
    s.SignatureFrameTransparancy = TekstNaInt(AdvEditTransparancy->text(), 100, true, true, 0, 100);

    cel.UstawPlikZdjecia(AdvFileNameEditFile->text());
    cel.Width = GF_WachlarzDraw::CmToPt(TekstNaDouble(AdvEditOsobaZdjecieSzerokosc->text(), 1.0, true));
    cel.Height = GF_WachlarzDraw::CmToPt(TekstNaDouble(AdvEditOsobaZdjecieWysokosc->text(), 1.0, true));
    // A new photo resets the crop (PI_ImgW -1, PI_Scale 0, PI_ScaleInner 1), so the previous
    // picture's cropping is not carried over to it.
    const bool zmienionoPlik = cel.ImgFileName != stary;
    if (zmienionoPlik) {
        cel.Crop.PI_ImgW = -1.0;
        cel.Crop.PI_Scale = 0.0;
        cel.Crop.PI_ScaleInner = 1.0;
        // An address that was not downloaded gives no picture: the item takes a working copy of its
        // own, so that it does not go on showing the photo it had (another person's).
        if (IsRemoteUrl(cel.ImgFileName))
            cel.ImgFileNameMD5 = GFView::NewWorkingName(cel.ImgFileName);
    }
    // zmienionoPlik tells the loader whether the picture has changed.
    gView.LoadItemImage(cel, gWachlarzDraw.MediaFolder, zmienionoPlik);

    if (!podglad) {
        // Only a real apply spreads the frame style over the chosen scope and runs the after-apply
        // step; the preview leaves other items untouched.
        gView.CopyFrameStyle(cel, AdvComboBoxUstawInne->currentIndex());
        PoZastosowaniu(true);
    }
}

void TFormEdycjaPerson::ZastosujZapis()
{
    // An address typed as the photo is downloaded as in the picker; when it gives no file, the item
    // keeps the photo it had (the user has been told why, unless they declined). The address of the
    // person just taken from the data, whose download was declined, is not asked about again: it is
    // kept as the person's photo, as person placement keeps it.
    const QString wpisany = AdvFileNameEditFile->text().trimmed();
    if (Obiekt && IsRemoteUrl(wpisany) && wpisany != adresBezZdjecia_) {
        const QString plik = PobierzWpisaneZdjecie(this, gBazaWT, wpisany);
        // An empty result puts back the item's own file name, so Zastosuj sees no change of photo.
        AdvFileNameEditFile->setText(plik.isEmpty() ? Obiekt->ImgFileName : plik);
    }
    // A file that is not a readable picture is refused as in the picture editor: the item keeps its
    // photo, and the path of a file that cannot be shown never reaches the project.
    const QString plik = AdvFileNameEditFile->text();
    QString powod;
    // An empty path, an address, or the item's current path skips the read check, so an item can
    // still be saved after its present file has gone missing.
    if (Obiekt && !plik.isEmpty() && !IsRemoteUrl(plik) && plik != Obiekt->ImgFileName
        && !ObrazDoOdczytu(RozwinSciezkeMultimediow(plik), &powod)) {
        hooks().error(this, gTytulAplikacji, CannotRead(RozwinSciezkeMultimediow(plik), powod));
        // Returning before Zastosuj leaves the item unchanged, while the field keeps the refused
        // path for the user to correct.
        return;
    }
    Zastosuj(false);
}

void TFormEdycjaPerson::RysujPodglad()
{
    // While fields are being filled one by one, each intermediate change would otherwise redraw
    // from half-set values.
    if (PierwszaAktywacja || Ladowanie)
        return;
    Zastosuj(true);
    // The preview always draws with Align 0, whatever alignment the item has.
    Kopia.Align = 0;
    RysujPodgladZdjecia(Kopia, *PaintBoxMotyw, GroupBoxPodglad);
}

void TFormEdycjaPerson::zmiana()
{
    RysujPodglad();
}

void TFormEdycjaPerson::AdvOfficeCheckBoxObwodkaClick()
{
    const bool widoczne = AdvOfficeCheckBoxObwodka->isChecked();
    PanelPersonFrameFill->setVisible(widoczne);
    PanelPersonBorderOut->setVisible(widoczne);
    RysujPodglad();
}

void TFormEdycjaPerson::PopupMenuAkcjaPopup()
{
    // For example, with group X selected the entry reads "<base caption> [X]".
    Ustawjakdomylnedlagrupu1->setText(
        podpisDomyslnych_ + QStringLiteral(" [") + ComboBoxTypOsoby->currentText() + QStringLiteral("]"));
    // Paste is enabled only when there is a project and its style clipboard holds a style.
    Wklej1->setEnabled(Manager().Projekt && Manager().Projekt->SchowekStylu.Zawiera);
}

void TFormEdycjaPerson::Kopiuj1Click()
{
    if (!Manager().Projekt)
        return;
    // Kopia.Style is copied: the style the last preview wrote from the fields, not the item's
    // saved one.
    Manager().Projekt->SchowekStylu.Styl = Kopia.Style;
    Manager().Projekt->SchowekStylu.Zawiera = true;
}

void TFormEdycjaPerson::Wklej1Click()
{
    if (!Manager().Projekt || !Manager().Projekt->SchowekStylu.Zawiera)
        return;
    // The pasted style goes only to the fields; Kopia picks it up in the RysujPodglad that
    // follows.
    PokazParametryGraficzne(Manager().Projekt->SchowekStylu.Styl);
    RysujPodglad();
}

void TFormEdycjaPerson::Ustawjakdomylnedlagrupu1Click()
{
    GF_WachlarzProjekt* projekt = Manager().Projekt;
    const int grupa = ComboBoxTypOsoby->currentIndex();
    // With no project, or a group index outside 0..MaxGrup-1, nothing is stored.
    if (!projekt || grupa < 0 || grupa >= GF_WachlarzProjekt::MaxGrup)
        return;
    projekt->Grupy[size_t(grupa)] = Kopia.Style;
    // The group defaults are saved with the project: the change must not be lost without a question.
    Manager().UstawModyfikacje(true);
}

void TFormEdycjaPerson::Przywrdomylneustawienia1Click()
{
    if (!Manager().Projekt)
        return;
    // The defaults of the group chosen in the combo replace Kopia's style, and the fields are
    // refilled from it.
    Kopia.Style = Manager().Projekt->ParametryGrupy(ComboBoxTypOsoby->currentIndex());
    PokazParametryGraficzne(Kopia.Style);
    RysujPodglad();
}

void TFormEdycjaPerson::Edytujdo1Click()
{
    const WynikUstawien wynik = dialogi().Ustawienia(Manager(), 8, ComboBoxTypOsoby->currentIndex());
    // The project is marked modified only when the settings dialog reports a change.
    if (wynik.Zmieniono)
        Manager().UstawModyfikacje(true);
}

void TFormEdycjaPerson::zapytajOStylGrupy()
{
    const QString tekst = QStringLiteral("Zmieniono wartość w polu Grupa na [")
        + ComboBoxTypOsoby->currentText()
        + QStringLiteral(
            "].\n\nCzy chcesz wczytać domyślne ustawienia parametrów graficznych dla tej grupy?");
    // Any answer other than Tak leaves the style as it is.
    if (hooks().question(this, QStringLiteral("Uwaga"), tekst) != Odpowiedz::Tak)
        return;
    // Without a project the fields simply show Kopia's current style again.
    if (Manager().Projekt)
        Kopia.Style = Manager().Projekt->ParametryGrupy(ComboBoxTypOsoby->currentIndex());
    PokazParametryGraficzne(Kopia.Style);
    RysujPodglad();
}

void TFormEdycjaPerson::ComboBoxTypOsobyChange()
{
    if (Ladowanie)
        return;
    // The preview is redrawn after the question whatever the answer.
    zapytajOStylGrupy();
    RysujPodglad();
}

void TFormEdycjaPerson::SpeedButton1Click()
{
    // The picker is set up before the dialog opens: a single choice, filtered by sex according to
    // the current group.
    if (TFormListaOsobPW* picker = FormListaOsobPW(&Manager())) {
        const auto [kobiety, mezczyzni] = PlecDlaGrupy(ComboBoxTypOsoby->currentIndex());
        picker->JedenWybor = true;
        picker->UstawFiltrPlci(kobiety, mezczyzni);
    }
    const QList<int> wybrane = dialogi().WybierzOsoby(Manager(), gPlikWT, false);
    // A cancelled or empty choice changes nothing; only the first chosen id is used below.
    if (wybrane.isEmpty())
        return;
    const int id = wybrane.first();
    const WT_Osoba* znaleziona = gBazaWT.ZnajdzOsobe(id);
    if (!znaleziona)
        return; // an id the store no longer knows fills nothing
    // Copied, so the rest of the method works on its own value rather than through the pointer
    // into the store.
    const WT_Osoba osoba = *znaleziona;

    // The photo comes first: when its download is cancelled or fails, nothing of the person changes,
    // so that a name never stands with another person's photo (the user has been told why).
    QString plik;
    bool nieudane = false;
    {
        PartiaPobierania pobranie(this);
        PartiaPobierania& partia = *PartiaPobierania::Biezaca();
        // Failures are counted before and after this single fetch, so earlier failures in the same
        // batch do not count as this photo's failure.
        const int przed = partia.Niepowodzenia();
        plik = gBazaWT.PlikZdjecia(osoba.IdZdjecieDomyslne, true);
        nieudane = partia.Niepowodzenia() > przed;
    }
    if (nieudane)
        return;

    GF_DaneItem dane;
    UstawDaneOsoby(dane, osoba);
    // The description is cleared because the data supplies none for the picked person.
    AdvEditOpis->clear();
    AdvEditImie->setText(dane.PersonForename);
    AdvEditNazwisko->setText(dane.PersonSurename);
    AdvEditRodowe->setText(dane.PersonFamilyname);
    AdvEditDataZg->setText(dane.PersonDeathDate);
    AdvEditDataUr->setText(dane.PersonBirthDate);
    Kopia.GenoID = id;

    // The group is worked out from the person's data as of today. setCurrentIndex does not emit
    // activated, so the group-style question is asked here directly.
    const int g = GrupaOsoby(osoba, dzisiaj());
    if (g != ComboBoxTypOsoby->currentIndex()) {
        const bool ladowanie = Ladowanie;
        Ladowanie = true;
        ComboBoxTypOsoby->setCurrentIndex(g);
        Ladowanie = ladowanie;
        zapytajOStylGrupy();
    }
    // A photo whose download was declined stays an address, as person placement leaves it.
    adresBezZdjecia_ = IsRemoteUrl(plik) ? plik : QString();
    AdvFileNameEditFile->setText(plik);
    RysujPodglad();
}

void TFormEdycjaPerson::AdvFileNameEditFileChange()
{
    if (Ladowanie)
        return;
    QFileInfo plik(AdvFileNameEditFile->text());
    // Only an existing file updates the remembered folder; a typed address or a missing path
    // leaves it as it was.
    if (!AdvFileNameEditFile->text().isEmpty() && plik.exists() && plik.isFile())
        gDokumentyPathMultimedia = plik.absolutePath();
    // Photo changes go through the size handler, which limits the pair and redraws.
    AdvEditOsobaZdjecieSzerokoscChange();
}

void TFormEdycjaPerson::AdvEditOsobaZdjecieSzerokoscChange()
{
    // The preview is redrawn only when OgraniczRozmiarZdjecia returns true.
    if (OgraniczRozmiarZdjecia(AdvEditOsobaZdjecieSzerokosc, AdvEditOsobaZdjecieWysokosc, kMaksCm))
        RysujPodglad();
}

TFormEdycjaPerson& FormEdycjaPerson(TFormManager& manager)
{
    // QPointer turns null when the dialog is deleted, so a stale pointer is never handed to
    // FormularzEdytora.
    static QPointer<TFormEdycjaPerson> form;
    return FormularzEdytora(form, manager);
}

bool EdytujOsobe(TFormManager& manager, GF_DaneItem& item, bool show)
{
    // Returns Edytuj's result unchanged.
    return FormEdycjaPerson(manager).Edytuj(item, show);
}
