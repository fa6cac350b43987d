/*
 * Builds the line editor form and moves line styles between its controls and the project. One form
 * is kept in a guarded pointer, made through FormularzEdytora and reached by FormEdycjaLinii and
 * EdytujLinie. PokazObiekt copies the edited line's LineParams into the controls, and the two exit
 * handlers keep width and visibility within their ranges. Zastosuj writes the controls to one of
 * the ZakresLinii scopes: the edited line, the style of every line, the arrow ends of every line,
 * or the project's default (which also reaches the edited line). Changes to every line are first
 * recorded as one undo group, and each scope ends in PoZastosowaniu.
 */
#include "ui/Liniaedycjaobiektu.h"

#include "model/GfDane.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "ui/EdycjaLiczby.h"
#include "ui/Edytory.h"
#include "ui/Managerunit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The single editor form; a QPointer turns null once the form is deleted.
QPointer<TFormEdycjaLinii> gFormEdycjaLinii;
// Thinnest line width accepted, in mm (the width field's suffix); both the width field's exit
// handler and Zastosuj raise smaller values to it.
constexpr double kMinGrubosc = 0.2;
}

TFormEdycjaLinii& FormEdycjaLinii(TFormManager& manager)
{
    return FormularzEdytora(gFormEdycjaLinii, manager);
}

bool EdytujLinie(TFormManager& manager, GF_DaneItem& item, bool show)
{
    return FormEdycjaLinii(manager).Edytuj(item, show);
}

TFormEdycjaLinii::TFormEdycjaLinii(TFormManager& manager)
    : TEdytorElementu(manager, GF_TypLinia, RodzajKopii::BezObrazu)
{
    setObjectName(QStringLiteral("FormEdycjaLinii"));
    setWindowTitle(QStringLiteral("Właściwości linii"));

    auto* styl = new QGroupBox(QStringLiteral(" Styl linii "), this);
    auto* g = new QGridLayout(styl);
    int row = 0;
    PanelTekstKolor = new PanelKoloru(QStringLiteral("PanelTekstKolor"), styl);
    g->addWidget(Etykieta(QStringLiteral("Kolor"), styl), row, 0);
    g->addWidget(PanelTekstKolor, row++, 1, Qt::AlignLeft);

    CheckBoxWypelnienie = new QCheckBox(QStringLiteral("Wypełnienie"), styl);
    CheckBoxWypelnienie->setObjectName(QStringLiteral("CheckBoxWypelnienie"));
    PanelBrushFrom = new PanelKoloru(QStringLiteral("PanelBrushFrom"), styl);
    PanelBrushTo = new PanelKoloru(QStringLiteral("PanelBrushTo"), styl);
    auto* fill = new QHBoxLayout;
    fill->addWidget(PanelBrushFrom);
    fill->addWidget(PanelBrushTo);
    fill->addStretch(1);
    g->addWidget(CheckBoxWypelnienie, row, 0);
    g->addLayout(fill, row++, 1);

    // The field itself allows 0 to 9999; the 0.2 mm floor is applied when editing ends and again
    // when the value is applied.
    AdvComboBoxLineSize
        = new EdycjaLiczby(QStringLiteral("AdvComboBoxLineSize"), EdycjaLiczby::Rzeczywista, 0, 9999, styl);
    g->addWidget(Etykieta(QStringLiteral("Grubość"), styl), row, 0);
    g->addWidget(AdvComboBoxLineSize, row++, 1);

    AdvComboBoxLineStyle = Lista(QStringLiteral("AdvComboBoxLineStyle"),
        { QStringLiteral("ciągła"), QStringLiteral("przerywana"), QStringLiteral("kropkowana") }, styl);
    g->addWidget(Etykieta(QStringLiteral("Styl"), styl), row, 0);
    g->addWidget(AdvComboBoxLineStyle, row++, 1);

    // Visibility is a whole percentage from 10 to 100, typed as digits only.
    AdvEditTransparancy
        = new EdycjaLiczby(QStringLiteral("AdvEditTransparancy"), EdycjaLiczby::Calkowita, 10, 100, styl);
    AdvEditTransparancy->UstawTylkoCyfry(true);
    g->addWidget(Etykieta(QStringLiteral("Widoczność"), styl), row, 0);
    g->addWidget(AdvEditTransparancy, row++, 1);

    AdvGlowButtonZastosujAll = new QPushButton(QStringLiteral("Zastosuj do wszystkich"), styl);
    AdvGlowButtonZastosujAll->setObjectName(QStringLiteral("AdvGlowButtonZastosujAll"));
    AdvGlowButtonZastosujAll->setAutoDefault(false);
    g->addWidget(AdvGlowButtonZastosujAll, row++, 1, Qt::AlignRight);

    auto* konce = new QGroupBox(QStringLiteral(" Zakończenia linii "), this);
    auto* k = new QGridLayout(konce);
    const QStringList ends { QStringLiteral("brak"), QStringLiteral("strzałka") };
    AdvComboBoxBegin = Lista(QStringLiteral("AdvComboBoxBegin"), ends, konce);
    AdvComboBoxEnd = Lista(QStringLiteral("AdvComboBoxEnd"), ends, konce);
    k->addWidget(Etykieta(QStringLiteral("Początek"), konce), 0, 0);
    k->addWidget(AdvComboBoxBegin, 0, 1);
    k->addWidget(Etykieta(QStringLiteral("Zakończenie"), konce), 1, 0);
    k->addWidget(AdvComboBoxEnd, 1, 1);
    AdvGlowButton1 = new QPushButton(QStringLiteral("Zastosuj do wszystkich"), konce);
    AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
    AdvGlowButton1->setAutoDefault(false);
    k->addWidget(AdvGlowButton1, 2, 1, Qt::AlignRight);
    // Both groups get the same 90-pixel label column, so the labels and fields of the two boxes
    // line up.
    for (QGridLayout* grid : { g, k }) {
        grid->setColumnMinimumWidth(0, 90);
        grid->setColumnStretch(1, 1);
    }

    AdvGlowButton2 = new QPushButton(QStringLiteral("Zapisz  jako domyślne dla nowych linii"), this);
    AdvGlowButton2->setObjectName(QStringLiteral("AdvGlowButton2"));
    AdvGlowButton2->setAutoDefault(false);

    auto* main = new QVBoxLayout(this);
    main->addWidget(styl);
    main->addWidget(konce);
    main->addWidget(AdvGlowButton2, 0, Qt::AlignLeft);
    main->addStretch(1);
    main->addLayout(UtworzPrzyciski());
    setMinimumWidth(360);

    connect(CheckBoxWypelnienie, &QCheckBox::clicked, this, &TFormEdycjaLinii::CheckBoxWypelnienieClick);
    connect(AdvComboBoxLineSize, &EdycjaLiczby::editingFinished, this,
        &TFormEdycjaLinii::AdvComboBoxLineSizeExit);
    connect(AdvEditTransparancy, &EdycjaLiczby::editingFinished, this,
        &TFormEdycjaLinii::AdvEditTransparancyExit);
    // The two "every line" buttons act only while the edited object is a proper line; the default
    // button below does not check this, because Zastosuj stores the default even then.
    connect(AdvGlowButtonZastosujAll, &QPushButton::clicked, this, [this] {
        if (ObiektWlasciwy())
            Zastosuj(ZakresStylWszystkich);
    });
    connect(AdvGlowButton1, &QPushButton::clicked, this, [this] {
        if (ObiektWlasciwy())
            Zastosuj(ZakresKoncowkiWszystkich);
    });
    connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { Zastosuj(ZakresDomyslnaLinia); });
}

void TFormEdycjaLinii::UstawSufiksy()
{
    AdvComboBoxLineSize->UstawSufiks(gSufiksMm);
    AdvEditTransparancy->UstawSufiks(gSufiksProcent);
}

void TFormEdycjaLinii::PokazObiekt()
{
    if (!ObiektWlasciwy())
        return;
    // Each combo index is clamped into its list, so a stored LineStyle of 7 with three entries
    // selects entry 2 instead of none.
    const GF_ParametryLinii& s = Obiekt->LineParams;
    PanelTekstKolor->UstawKolor(s.LineColor);
    AdvComboBoxLineSize->setText(DoubleNaTekst(s.LineWidth, 2));
    AdvEditTransparancy->setText(QString::number(s.LineTransparancy));
    AdvComboBoxLineStyle->setCurrentIndex(std::clamp(s.LineStyle, 0, AdvComboBoxLineStyle->count() - 1));
    AdvComboBoxBegin->setCurrentIndex(std::clamp(s.LineBegin, 0, AdvComboBoxBegin->count() - 1));
    AdvComboBoxEnd->setCurrentIndex(std::clamp(s.LineEnd, 0, AdvComboBoxEnd->count() - 1));
    PanelBrushFrom->UstawKolor(s.LineBrushFrom);
    PanelBrushTo->UstawKolor(s.LineBrushTo);
    // Fill counts as on only when LineBrushStyle is exactly 1; any other value shows unticked, and
    // applying then writes 0.
    CheckBoxWypelnienie->setChecked(s.LineBrushStyle == 1);
    // Called last so the fill colour panels and the style combo match the restored tick.
    CheckBoxWypelnienieClick();
}

// A ticked fill forces the solid style (index 0) and locks the style list; the two fill colours
// are shown only while fill is ticked.
void TFormEdycjaLinii::CheckBoxWypelnienieClick()
{
    const bool checked = CheckBoxWypelnienie->isChecked();
    PanelBrushFrom->setVisible(checked);
    PanelBrushTo->setVisible(checked);
    if (checked)
        AdvComboBoxLineStyle->setCurrentIndex(0);
    AdvComboBoxLineStyle->setEnabled(!checked);
}

void TFormEdycjaLinii::AdvComboBoxLineSizeExit()
{
    // A width below the floor, for example 0.1, is replaced by "0.20"; the floor is also passed as
    // the fallback value.
    if (TekstNaDouble(AdvComboBoxLineSize->text(), kMinGrubosc, true) < kMinGrubosc)
        AdvComboBoxLineSize->setText(DoubleNaTekst(kMinGrubosc, 2));
}

void TFormEdycjaLinii::AdvEditTransparancyExit()
{
    // Unreadable text becomes 100; typed values are clamped, so 5 becomes 10 and 250 becomes 100.
    const int v = std::clamp(TekstNaInt(AdvEditTransparancy->text(), 100), 10, 100);
    AdvEditTransparancy->setText(QString::number(v));
}

void TFormEdycjaLinii::Zastosuj(int zakres)
{
    if (!Obiekt)
        return;
    const bool przerysuj = zakres != ZakresDomyslnaLinia;
    // s is either the project's default style or the working copy's LineParams; both are edited in
    // place.
    GF_ParametryLinii& s
        = zakres == ZakresDomyslnaLinia ? Manager().Projekt->DomyslnaLinia : Kopia.LineParams;
    const bool domyslna = zakres == ZakresDomyslnaLinia;
    // The default scope writes every field, exactly as for this line, and the line itself is
    // updated in the branch below.
    if (domyslna)
        zakres = ZakresTaLinia;

    if (zakres == ZakresTaLinia || zakres == ZakresStylWszystkich) {
        s.LineColor = PanelTekstKolor->Kolor();
        // Unreadable width text falls back to 0.5; any result is then raised to at least 0.2.
        s.LineWidth = std::max(TekstNaDoubleDo(AdvComboBoxLineSize->text(), 0.5), kMinGrubosc);
        s.LineTransparancy = std::clamp(TekstNaInt(AdvEditTransparancy->text(), 100), 10, 100);
        // The clamped value is written back so the field shows what was stored.
        AdvEditTransparancy->setText(QString::number(s.LineTransparancy));
        s.LineStyle = AdvComboBoxLineStyle->currentIndex();
        s.LineBrushFrom = PanelBrushFrom->Kolor();
        s.LineBrushTo = PanelBrushTo->Kolor();
        s.LineBrushStyle = CheckBoxWypelnienie->isChecked() ? 1 : 0;
    }
    if (zakres == ZakresTaLinia || zakres == ZakresKoncowkiWszystkich) {
        s.LineBegin = AdvComboBoxBegin->currentIndex();
        s.LineEnd = AdvComboBoxEnd->currentIndex();
    }

    // For the "every line" scopes the fields just written to the copy are spread to each line
    // item; each one is recorded in the same undo group before it changes.
    if (zakres == ZakresStylWszystkich || zakres == ZakresKoncowkiWszystkich) {
        GF_Dane& dane = Manager().Projekt->Dane;
        const GF_ParametryLinii written = s;
        const int group = dane.NowaGrupaCofania();
        for (GF_DaneItem& item : dane.Elementy) {
            if (item.TypeItem != GF_TypLinia)
                continue;
            ZapamietajCofniecie(dane, group, GF_CofnijZawartosc, item);
            if (zakres == ZakresKoncowkiWszystkich) {
                item.LineParams.LineBegin = written.LineBegin;
                item.LineParams.LineEnd = written.LineEnd;
            } else {
                // The style scope keeps each line's own arrow ends; only the style fields of the
                // snapshot replace the line's.
                const int begin = item.LineParams.LineBegin;
                const int end = item.LineParams.LineEnd;
                item.LineParams = written;
                item.LineParams.LineBegin = begin;
                item.LineParams.LineEnd = end;
            }
        }
    } else if (ObiektWlasciwy()) {
        Obiekt->LineParams = s;
        // The default button changes the edited line too: let the opener record it as one undo step.
        if (domyslna)
            Zastosowano = true;
    }
    // Every scope except the default asks for a repaint.
    PoZastosowaniu(przerysuj);
}
