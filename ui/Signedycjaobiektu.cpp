/*
 * Runs the editor form for a sign (clip region): the edge on/off, colour and thickness, and the
 * fill on/off, colour and visibility. EdytujZnak gets the single form through FormEdycjaSign and
 * hands it the item. PokazObiekt copies the item's Style into the controls. Zastosuj copies them
 * back, into Kopia for a preview or into Obiekt for a real apply. UstawWidocznosc runs after each
 * load and on each change of either yes/no list, so it hides the controls that the current choices
 * make irrelevant.
 */
#include "ui/Signedycjaobiektu.h"

#include "model/Globalneunit.h"
#include "ui/EdycjaLiczby.h"
#include "ui/Edytory.h"
#include "ui/Managerunit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// A guarded pointer, so it turns null by itself when the form is destroyed instead of dangling.
QPointer<TFormEdycjaSign> gFormEdycjaSign;
}

TFormEdycjaSign& FormEdycjaSign(TFormManager& manager)
{
    return FormularzEdytora(gFormEdycjaSign, manager);
}

// The result and the meaning of show come straight from the base editor's Edytuj.
bool EdytujZnak(TFormManager& manager, GF_DaneItem& item, bool show)
{
    return FormEdycjaSign(manager).Edytuj(item, show);
}

TFormEdycjaSign::TFormEdycjaSign(TFormManager& manager)
    : TEdytorElementu(manager, GF_TypZnak, RodzajKopii::Pelna)
{
    setObjectName(QStringLiteral("FormEdycjaSign"));
    setWindowTitle(QStringLiteral("Znak (obszar przycinania)"));

    // Index 0 is "nie" and index 1 is "tak"; PokazObiekt and Zastosuj rely on this order when they
    // map index 1 to the stored value 1.
    const QStringList nieTak { QStringLiteral("nie"), QStringLiteral("tak") };
    auto* box = new QGroupBox(QStringLiteral(" Parametry graficzne "), this);
    auto* g = new QGridLayout(box);
    ComboBoxTypRamki = Lista(QStringLiteral("ComboBoxTypRamki"), nieTak, box);
    // A new form starts with the edge on, so its edge controls are visible before any item is
    // loaded.
    ComboBoxTypRamki->setCurrentIndex(1);
    g->addWidget(Etykieta(QStringLiteral("Krawędź"), box), 0, 0);
    g->addWidget(ComboBoxTypRamki, 0, 1);
    LabelKolor = Etykieta(QStringLiteral("Kolor"), box);
    LabelKolor->setObjectName(QStringLiteral("LabelKolor"));
    PanelPersonBorderIn = new PanelKoloru(QStringLiteral("PanelPersonBorderIn"), box);
    PanelPersonBorderIn->setToolTip(QStringLiteral("Kolor ramki"));
    g->addWidget(LabelKolor, 0, 2);
    g->addWidget(PanelPersonBorderIn, 0, 3);
    LabelGrubosc = Etykieta(QStringLiteral("Grubość"), box);
    LabelGrubosc->setObjectName(QStringLiteral("LabelGrubosc"));
    // Thickness is a real number limited to 0.1 to 10, with the suffix from UstawSufiksy.
    AdvEditGrubosc = new EdycjaLiczby(QStringLiteral("AdvEditGrubosc"), EdycjaLiczby::Rzeczywista, 0.1, 10,
        box, QStringLiteral("UpDownGrubosc"));
    g->addWidget(LabelGrubosc, 1, 0);
    g->addWidget(AdvEditGrubosc, 1, 1);

    AdvComboBoxPodpisRamka = Lista(QStringLiteral("AdvComboBoxPodpisRamka"), nieTak, box);
    AdvComboBoxPodpisRamka->setCurrentIndex(1);
    g->addWidget(Etykieta(QStringLiteral("Wypełnienie"), box), 2, 0);
    g->addWidget(AdvComboBoxPodpisRamka, 2, 1);
    AdvComboBoxPodpisRamkaFill = new PanelKoloru(QStringLiteral("AdvComboBoxPodpisRamkaFill"), box);
    AdvComboBoxPodpisRamkaFill->setToolTip(QStringLiteral("Wypełnienie"));
    g->addWidget(AdvComboBoxPodpisRamkaFill, 2, 3);
    LabelWidocznosc = Etykieta(QStringLiteral("Widoczność"), box);
    LabelWidocznosc->setObjectName(QStringLiteral("LabelWidocznosc"));
    // Visibility is a whole number limited to 10 to 100.
    AdvEditTransparancy = new EdycjaLiczby(QStringLiteral("AdvEditTransparancy"), EdycjaLiczby::Calkowita, 10,
        100, box, QStringLiteral("UpDownWidocznosc"));
    AdvEditTransparancy->UstawTylkoCyfry(true);
    g->addWidget(LabelWidocznosc, 3, 0);
    g->addWidget(AdvEditTransparancy, 3, 1);
    g->setColumnMinimumWidth(0, 80);
    g->setColumnStretch(1, 1);

    auto* main = new QVBoxLayout(this);
    main->addWidget(box);
    main->addStretch(1);
    main->addLayout(UtworzPrzyciski());
    setMinimumWidth(380);

    connect(ComboBoxTypRamki, &QComboBox::currentIndexChanged, this, &TFormEdycjaSign::UstawWidocznosc);
    connect(AdvComboBoxPodpisRamka, &QComboBox::currentIndexChanged, this, &TFormEdycjaSign::UstawWidocznosc);
}

void TFormEdycjaSign::UstawSufiksy()
{
    AdvEditTransparancy->UstawSufiks(gSufiksProcent);
    AdvEditGrubosc->UstawSufiks(gSufiksMm);
}

void TFormEdycjaSign::PokazObiekt()
{
    if (!Obiekt)
        return;
    Ladowanie = true;
    const GF_ParametryGraficzneGrupy& s = Obiekt->Style;
    // Any stored value other than 1 shows as "nie", so a stored 2 is written back as 0 on the next
    // apply.
    ComboBoxTypRamki->setCurrentIndex(s.FramePerson == 1 ? 1 : 0);
    PanelPersonBorderIn->UstawKolor(s.FrameColor);
    AdvComboBoxPodpisRamkaFill->UstawKolor(s.SignatureFrameFill);
    AdvComboBoxPodpisRamka->setCurrentIndex(s.SignatureFrameType == 1 ? 1 : 0);
    AdvEditTransparancy->setText(QString::number(s.SignatureFrameTransparancy));
    AdvEditGrubosc->setText(DoubleNaTekst(s.FrameSize, 2));
    // The caption gets the item's CharLitera appended.
    setWindowTitle(QStringLiteral("Znak (obszar przycinania) - ") + Obiekt->CharLitera);
    // Ladowanie covers only the filling of the controls; visibility is recomputed once, after
    // everything is loaded.
    Ladowanie = false;
    UstawWidocznosc();
}

void TFormEdycjaSign::UstawWidocznosc()
{
    const bool krawedz = ComboBoxTypRamki->currentIndex() == 1;
    LabelKolor->setVisible(krawedz);
    PanelPersonBorderIn->setVisible(krawedz);
    LabelGrubosc->setVisible(krawedz);
    AdvEditGrubosc->setVisible(krawedz);
    const bool wypelnienie = AdvComboBoxPodpisRamka->currentIndex() == 1;
    LabelWidocznosc->setVisible(wypelnienie);
    AdvEditTransparancy->setVisible(wypelnienie);
    AdvComboBoxPodpisRamkaFill->setVisible(wypelnienie);
}

void TFormEdycjaSign::Zastosuj(bool podglad)
{
    // Before the first activation the controls still hold construction defaults, so nothing is
    // written.
    if (PierwszaAktywacja)
        return;
    GF_DaneItem* target = podglad ? &Kopia : Obiekt;
    if (!target)
        return;
    GF_ParametryGraficzneGrupy& s = target->Style;
    s.FramePerson = ComboBoxTypRamki->currentIndex();
    s.FrameColor = PanelPersonBorderIn->Kolor();
    // Unreadable text becomes 100, and the result is clamped to 0..100; "150" is stored as 100.
    s.SignatureFrameTransparancy = std::clamp(TekstNaInt(AdvEditTransparancy->text(), 100), 0, 100);
    s.SignatureFrameFill = AdvComboBoxPodpisRamkaFill->Kolor();
    s.SignatureFrameType = AdvComboBoxPodpisRamka->currentIndex();
    // Unreadable thickness text falls back to 1.0 mm.
    s.FrameSize = TekstNaDoubleDo(AdvEditGrubosc->text(), 1.0);
    // Only a real apply calls PoZastosowaniu; a preview changes only Kopia.
    if (!podglad)
        PoZastosowaniu(true);
}
