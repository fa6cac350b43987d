/*
 * A text-item editor with a formatted text field, font, size, colour and shadow controls,
 * page-placement choices, frame and background settings, and a live preview. PokazObiekt loads an
 * item into the controls with Ladowanie set, so the change signals do not redraw the preview once
 * per control. Each later change goes to RysujPodglad, which quietly applies the controls to the
 * copy Kopia and draws it centred in the preview box. Zastosuj writes the controls into an item,
 * and ZastosujZapis does this for Obiekt with PoZastosowaniu. ramkaZmieniona, tloZmienione and
 * polozenieZmienione show or hide controls to match the chosen frame, background and placement.
 */
#include "ui/Textedycjaobiektu.h"

#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/PainterRules.h"
#include "ui/EdycjaLiczby.h"
#include "ui/Edytory.h"
#include "ui/Managerunit.h"
#include "ui/Rtf.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The preview box's width and height as passed to UtworzPodglad below.
constexpr int kPodgladW = 420;
constexpr int kPodgladH = 170;

// Makes the toolbar buttons used here: flat until hovered (auto-raise), at least 26 by 26, with an
// object name, a text and a tooltip.
QToolButton* przycisk(const QString& nazwa, const QString& tekst, const QString& podpowiedz, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(nazwa);
    b->setText(tekst);
    b->setToolTip(podpowiedz);
    b->setAutoRaise(true);
    b->setMinimumSize(26, 26);
    return b;
}

// A paragraph-alignment icon: four lines of text aligned left (0), centred (1) or right (2).
QIcon ikonaAkapitu(int wyrownanie)
{
    // An 18 by 18 transparent picture with lines at y 3, 7, 11 and 15. For example, the 9-long
    // second line starts at x 2 when left-aligned, at 2 + (14 - 9) / 2 = 4 when centred (ending at
    // 13), and at 16 - 9 = 7 when right-aligned (ending at 16).
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    const int dl[] = { 14, 9, 14, 7 };
    for (int i = 0; i < 4; ++i) {
        const int x = wyrownanie == 0 ? 2 : wyrownanie == 1 ? 2 + (14 - dl[i]) / 2 : 16 - dl[i];
        p.drawLine(x, 3 + i * 4, x + dl[i], 3 + i * 4);
    }
    return QIcon(pm);
}

// The rich-text field. Pasted or dropped rich text keeps what the text model holds (paragraph alignment,
// size, colour, bold and italic; see RtfZWklejonego); pictures, tables and the rest are dropped without a
// word, and plain text is inserted as it is.
class PoleTekstu : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    // Offers to take HTML or either RTF type even where the base class would not, so such pastes
    // and drops reach insertFromMimeData below.
    bool canInsertFromMimeData(const QMimeData* zrodlo) const override
    {
        return zrodlo->hasHtml() || rtfSchowka(zrodlo) || QTextEdit::canInsertFromMimeData(zrodlo);
    }

    // HTML wins over RTF. HTML is parsed into a scratch document and reduced by RtfZWklejonego,
    // while RTF is parsed by CzytajRtf. If the RTF cannot be parsed, bogaty stays false and the
    // base class inserts the data.
    void insertFromMimeData(const QMimeData* zrodlo) override
    {
        RtfDokument dok;
        bool bogaty = false;
        if (zrodlo->hasHtml()) {
            QTextDocument wklejony;
            wklejony.setHtml(zrodlo->html());
            dok = RtfZWklejonego(wklejony);
            bogaty = true;
        } else if (rtfSchowka(zrodlo)) {
            if (CzytajRtf(tekstRtf(zrodlo), dok)) {
                // The editor's own face: a pasted face is not kept, as with pasted HTML.
                for (RtfAkapit& a : dok.Akapity)
                    for (RtfFragment& f : a.Fragmenty)
                        f.Czcionka.clear();
                bogaty = true;
            }
        }
        // The fallback for data that has neither rich form, or whose RTF was unreadable.
        if (!bogaty) {
            QTextEdit::insertFromMimeData(zrodlo);
            return;
        }
        QTextCursor kursor = textCursor();
        // One edit block, so the replaced selection and the inserted text undo as a single step.
        kursor.beginEditBlock();
        kursor.removeSelectedText();
        WstawRtf(kursor, dok);
        kursor.endEditBlock();
        setTextCursor(kursor);
        ensureCursorVisible();
    }

private:
    // Returns the first RTF type present, with "text/rtf" checked first, or an empty string when
    // there is none.
    static QString typRtf(const QMimeData* zrodlo)
    {
        for (const QString& typ : { QStringLiteral("text/rtf"), QStringLiteral("application/rtf") })
            if (zrodlo->hasFormat(typ))
                return typ;
        return {};
    }
    static bool rtfSchowka(const QMimeData* zrodlo) { return !typRtf(zrodlo).isEmpty(); }

    // RTF on the clipboard is bytes; bytes beyond ASCII are the document's code page, read as "\'hh".
    static QString tekstRtf(const QMimeData* zrodlo)
    {
        // Each byte becomes one character. For example, byte 0xB3 becomes the four characters \'b3
        // (lower-case hex, padded to two digits), which is the escape CzytajRtf reads.
        const QByteArray bajty = zrodlo->data(typRtf(zrodlo));
        QString wynik;
        wynik.reserve(bajty.size());
        for (const char c : bajty) {
            const uchar b = uchar(c);
            if (b < 0x80)
                wynik += QLatin1Char(char(b));
            else
                wynik += QStringLiteral("\\'%1").arg(int(b), 2, 16, QLatin1Char('0'));
        }
        return wynik;
    }
};

// The label "Kolor" etc. beside a colour panel, kept with it for the visibility rules.
QLabel* ikona(const QString& tekst, QWidget* parent)
{
    // A plain label. It is kept in a list with its colour panel so the two are shown and hidden
    // together.
    auto* l = new QLabel(tekst, parent);
    return l;
}

} // namespace

// Builds the layout, with the left column at stretch 3 and the right at 2, and then connects every
// control to a preview redraw or a visibility update.
TFormEdycjaText::TFormEdycjaText(TFormManager& manager)
    : TEdytorElementu(manager, GF_TypTekst, RodzajKopii::BezObrazu)
{
    setObjectName(QStringLiteral("FormEdycjaText"));
    setWindowTitle(QStringLiteral("Edytor tekstu"));

    auto* glowny = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    // Stretch 1 keeps the button row from UtworzPrzyciski at the bottom, at its natural height.
    glowny->addLayout(gora, 1);

    // ----- left: the text, its font and its paragraphs -----
    auto* lewa = new QVBoxLayout;
    gora->addLayout(lewa, 3);
    auto* pasek = new QHBoxLayout;
    pasek->addWidget(Etykieta(QStringLiteral("Tekst"), this));
    pasek->addStretch(1);
    SpeedButton2
        = przycisk(QStringLiteral("SpeedButton2"), QStringLiteral("A"), QStringLiteral("Normal"), this);
    btnBold = przycisk(QStringLiteral("btnBold"), QStringLiteral("B"), QStringLiteral("Pogrubienie"), this);
    btnItalic = przycisk(QStringLiteral("btnItalic"), QStringLiteral("I"), QStringLiteral("Kursywa"), this);
    QFont f = btnBold->font();
    f.setBold(true);
    btnBold->setFont(f);
    f.setBold(false);
    f.setItalic(true);
    btnItalic->setFont(f);
    // The tags 0, 1 and 2 are the codes that KonwersjaStylu receives through the wiring below.
    SpeedButton2->setProperty("tag", 0);
    btnBold->setProperty("tag", 1);
    btnItalic->setProperty("tag", 2);
    pasek->addWidget(SpeedButton2);
    pasek->addWidget(btnBold);
    pasek->addWidget(btnItalic);
    pasek->addSpacing(12);
    SpeedButtonAlignLeft = przycisk(
        QStringLiteral("SpeedButtonAlignLeft"), QStringLiteral("⯇≡"), QStringLiteral("Do lewej"), this);
    SpeedButtonAlignCenter = przycisk(
        QStringLiteral("SpeedButtonAlignCenter"), QStringLiteral("≡"), QStringLiteral("Do środka"), this);
    SpeedButtonAlignRight = przycisk(
        QStringLiteral("SpeedButtonAlignRight"), QStringLiteral("≡⯈"), QStringLiteral("Do prawej"), this);
    // An exclusive group whose ids 0 to 2 match the tags. The checked id is what WyrownanieTekstu
    // returns and what Zastosuj stores as TextAlign.
    akapity_ = new QButtonGroup(this);
    akapity_->setExclusive(true);
    int tag = 0;
    for (QToolButton* b : { SpeedButtonAlignLeft, SpeedButtonAlignCenter, SpeedButtonAlignRight }) {
        b->setCheckable(true);
        b->setIcon(ikonaAkapitu(tag));
        // The text is cleared so only the drawn icon shows.
        b->setText(QString());
        b->setProperty("tag", tag);
        akapity_->addButton(b, tag++);
        pasek->addWidget(b);
    }
    // Centred is the default until an item is loaded.
    SpeedButtonAlignCenter->setChecked(true);
    lewa->addLayout(pasek);

    RichViewEdit1 = new PoleTekstu(this);
    RichViewEdit1->setObjectName(QStringLiteral("RichViewEdit1"));
    // The field's own rich-text paste is off, so rich pastes and drops are filtered only through
    // PoleTekstu's override.
    RichViewEdit1->setAcceptRichText(false);
    // PokazObiekt copies this default font into each document it builds.
    RichViewEdit1->document()->setDefaultFont(QFont(QStringLiteral("Tahoma"), 10));
    RichViewEdit1->setMinimumSize(360, 150);
    lewa->addWidget(RichViewEdit1, 1);

    auto* czcionka = new QGridLayout;
    czcionka->addWidget(Etykieta(QStringLiteral("Czcionka"), this), 0, 0);
    AdvComboBoxFont = ListaCzcionek(this);
    AdvComboBoxFont->setMinimumWidth(180);
    czcionka->addWidget(AdvComboBoxFont, 1, 0);
    czcionka->addWidget(Etykieta(QStringLiteral("Rozmiar"), this), 0, 1);
    // Whole numbers from 6 to 9999. Zastosuj clamps the stored size to these same bounds.
    AdvComboBoxFontSize = new EdycjaLiczby(QStringLiteral("AdvComboBoxFontSize"), EdycjaLiczby::Calkowita, 6,
        9999, this, QStringLiteral("UpDownFontSize"));
    czcionka->addWidget(AdvComboBoxFontSize, 1, 1);
    czcionka->addWidget(Etykieta(QStringLiteral("Kolor"), this), 0, 2);
    PanelTekstKolor = new PanelKoloru(QStringLiteral("PanelTekstKolor"), this);
    PanelTekstKolor->setToolTip(QStringLiteral("Kolor"));
    czcionka->addWidget(PanelTekstKolor, 1, 2);
    CheckBoxCien = new QCheckBox(QStringLiteral("Cień"), this);
    CheckBoxCien->setObjectName(QStringLiteral("CheckBoxCien"));
    czcionka->addWidget(CheckBoxCien, 0, 3);
    PanelCienKolor = new PanelKoloru(QStringLiteral("PanelCienKolor"), this);
    PanelCienKolor->setToolTip(QStringLiteral("Kolor cienia"));
    czcionka->addWidget(PanelCienKolor, 1, 3);
    czcionka->setColumnStretch(0, 1);
    lewa->addLayout(czcionka);

    // ----- placement on the page -----
    auto* polozenie = new QGroupBox(QStringLiteral("Położenie"), this);
    auto* pg = new QGridLayout(polozenie);
    pg->addWidget(Etykieta(QStringLiteral("Punkt wstawienia"), polozenie), 0, 0);
    AdvComboBoxTextAlign = Lista(QStringLiteral("AdvComboBoxTextAlign"),
        { QStringLiteral("z lewej strony"), QStringLiteral("na środku"), QStringLiteral("z prawej strony") },
        polozenie);
    pg->addWidget(AdvComboBoxTextAlign, 0, 1);
    LabelTH = new QLabel(QString(QChar(0x2194)), polozenie);
    LabelTH->setObjectName(QStringLiteral("LabelTH"));
    LabelTV = new QLabel(QString(QChar(0x2195)), polozenie);
    LabelTV->setObjectName(QStringLiteral("LabelTV"));
    // The indexes 0 to 5 are stored as CenterH and CenterV. A margin field appears only for index
    // 1 or 5 (see polozenieZmienione).
    const QStringList poziomo = { QStringLiteral("manualne"), QStringLiteral("z lewej"),
        QStringLiteral("na środku pierwszej połowy"), QStringLiteral("na środku"),
        QStringLiteral("na środku drugiej połowy"), QStringLiteral("z prawej") };
    const QStringList pionowo = { QStringLiteral("manualne"), QStringLiteral("u góry"),
        QStringLiteral("na środku pierwszej połowy"), QStringLiteral("na środku"),
        QStringLiteral("na środku drugiej połowy"), QStringLiteral("na dole") };
    pg->addWidget(Etykieta(QStringLiteral("W poziomie"), polozenie), 1, 0);
    auto* wiersz = new QHBoxLayout;
    wiersz->addWidget(LabelTH);
    AdvComboBoxTextHAlign = Lista(QStringLiteral("AdvComboBoxTextHAlign"), poziomo, polozenie);
    wiersz->addWidget(AdvComboBoxTextHAlign, 1);
    pg->addLayout(wiersz, 1, 1);
    // The margins are real numbers from 0 to 9999, shown with " cm" after UstawSufiksy.
    AdvComboBoxTextHAlignMargin = new EdycjaLiczby(QStringLiteral("AdvComboBoxTextHAlignMargin"),
        EdycjaLiczby::Rzeczywista, 0, 9999, polozenie, QStringLiteral("UpDownMarginH"));
    pg->addWidget(Etykieta(QStringLiteral("W pionie"), polozenie), 2, 0);
    wiersz = new QHBoxLayout;
    wiersz->addWidget(LabelTV);
    AdvComboBoxTextVAlign = Lista(QStringLiteral("AdvComboBoxTextVAlign"), pionowo, polozenie);
    wiersz->addWidget(AdvComboBoxTextVAlign, 1);
    pg->addLayout(wiersz, 2, 1);
    AdvComboBoxTextVAlignMargin = new EdycjaLiczby(QStringLiteral("AdvComboBoxTextVAlignMargin"),
        EdycjaLiczby::Rzeczywista, 0, 9999, polozenie, QStringLiteral("UpDownMarginV"));
    LabelMargines = new QLabel(QStringLiteral("Margines"), polozenie);
    LabelMargines->setObjectName(QStringLiteral("LabelMargines"));
    pg->addWidget(LabelMargines, 0, 3, Qt::AlignBottom);
    pg->addWidget(AdvComboBoxTextHAlignMargin, 1, 3);
    pg->addWidget(AdvComboBoxTextVAlignMargin, 2, 3);
    pg->setColumnStretch(1, 1);
    lewa->addWidget(polozenie);

    // ----- right: the frame and the preview -----
    auto* prawa = new QVBoxLayout;
    gora->addLayout(prawa, 2);
    auto* ramka = new QGroupBox(QStringLiteral("Ramka"), this);
    ramka->setObjectName(QStringLiteral("GroupBoxRamka"));
    auto* rg = new QGridLayout(ramka);
    rg->addWidget(Etykieta(QStringLiteral("Styl"), ramka), 0, 0);
    // 16 styles: 0 is none, 1 to 11 are numbered styles, and 12 to 15 are the line styles. This
    // matches the clamp to 0..15 in PokazObiekt and the index rules in ramkaZmieniona.
    QStringList style = { QStringLiteral("brak") };
    for (int i = 1; i <= 11; ++i)
        style << QStringLiteral("styl %1").arg(i);
    style << QStringLiteral("linia góra/dół") << QStringLiteral("linia góra/dół (podwójna)")
          << QStringLiteral("linia na dole") << QStringLiteral("linia na dole (podwójna)");
    AdvComboBoxZdjecieRamka = Lista(QStringLiteral("AdvComboBoxZdjecieRamka"), style, ramka);
    rg->addWidget(AdvComboBoxZdjecieRamka, 0, 1, 1, 3);

    auto* krawedzie = new QHBoxLayout;
    QLabel* ik = ikona(QStringLiteral("Krawędź"), ramka);
    PanelBorderOut = new PanelKoloru(QStringLiteral("PanelBorderOut"), ramka);
    PanelBorderOut->setToolTip(QStringLiteral("Krawędź zewnętrzna"));
    // Each label is paired with its panel so ramkaZmieniona hides both together.
    ikonyBorderOut_ = { ik, PanelBorderOut };
    krawedzie->addWidget(ik);
    krawedzie->addWidget(PanelBorderOut);
    ik = ikona(QStringLiteral("Wypełnienie"), ramka);
    PanelRamkaFill = new PanelKoloru(QStringLiteral("PanelRamkaFill"), ramka);
    PanelRamkaFill->setToolTip(QStringLiteral("Wypełnienie"));
    ikonyFill_ = { ik, PanelRamkaFill };
    krawedzie->addWidget(ik);
    krawedzie->addWidget(PanelRamkaFill);
    ik = ikona(QStringLiteral("Wnętrze"), ramka);
    PanelBorderIn = new PanelKoloru(QStringLiteral("PanelBorderIn"), ramka);
    PanelBorderIn->setToolTip(QStringLiteral("Krawędź wewnętrzna"));
    ikonyBorderIn_ = { ik, PanelBorderIn };
    krawedzie->addWidget(ik);
    krawedzie->addWidget(PanelBorderIn);
    krawedzie->addStretch(1);
    rg->addLayout(krawedzie, 1, 0, 1, 4);

    CheckBoxLiniaZakrzywiona = new QCheckBox(QStringLiteral("Linia górna/dolna zakrzywiona"), ramka);
    CheckBoxLiniaZakrzywiona->setObjectName(QStringLiteral("CheckBoxLiniaZakrzywiona"));
    rg->addWidget(CheckBoxLiniaZakrzywiona, 2, 0, 1, 4);
    CheckBoxLiniaGronaWciecia = new QCheckBox(QStringLiteral("Linia górna z wcięciami"), ramka);
    CheckBoxLiniaGronaWciecia->setObjectName(QStringLiteral("CheckBoxLiniaGronaWciecia"));
    rg->addWidget(CheckBoxLiniaGronaWciecia, 3, 0, 1, 4);

    etykietaTla_ = Etykieta(QStringLiteral("Wypełnienie"), ramka);
    rg->addWidget(etykietaTla_, 4, 0);
    // Background types: 0 is none, 1 is one colour, and 2 to 5 are two-colour gradients.
    // tloZmienione shows the second colour only for 2 and above.
    AdvComboTloType = Lista(QStringLiteral("AdvComboTloType"),
        { QStringLiteral("brak"), QStringLiteral("jeden kolor"),
            QStringLiteral("dwa kolory [gradient poziomy]"), QStringLiteral("dwa kolory [gradient pionowy]"),
            QStringLiteral("dwa kolory [gradient skos w prawo]"),
            QStringLiteral("dwa kolory [gradient skos w lewo]") },
        ramka);
    rg->addWidget(AdvComboTloType, 4, 1, 1, 3);

    auto* tlo = new QHBoxLayout;
    LabelKolor1 = new QLabel(QStringLiteral("Kolor #1"), ramka);
    LabelKolor1->setObjectName(QStringLiteral("LabelKolor1"));
    PanelRamkaBackKolor1 = new PanelKoloru(QStringLiteral("PanelRamkaBackKolor1"), ramka);
    SpeedButtonChangeColors = przycisk(QStringLiteral("SpeedButtonChangeColors"), QStringLiteral("⇄"),
        QStringLiteral("Zamień kolory"), ramka);
    LabelKolor2 = new QLabel(QStringLiteral("Kolor #2"), ramka);
    LabelKolor2->setObjectName(QStringLiteral("LabelKolor2"));
    PanelRamkaBackKolor2 = new PanelKoloru(QStringLiteral("PanelRamkaBackKolor2"), ramka);
    tlo->addWidget(LabelKolor1);
    tlo->addWidget(PanelRamkaBackKolor1);
    tlo->addWidget(SpeedButtonChangeColors);
    tlo->addWidget(LabelKolor2);
    tlo->addWidget(PanelRamkaBackKolor2);
    tlo->addStretch(1);
    rg->addLayout(tlo, 5, 0, 1, 4);
    LabelWidocznosc = Etykieta(QStringLiteral("Widoczność"), ramka);
    LabelWidocznosc->setObjectName(QStringLiteral("LabelWidocznosc"));
    rg->addWidget(LabelWidocznosc, 6, 0);
    // Whole numbers from 10 to 100, digits only, later shown with " %".
    AdvEditTransparancy = new EdycjaLiczby(QStringLiteral("AdvEditTransparancy"), EdycjaLiczby::Calkowita, 10,
        100, ramka, QStringLiteral("UpDownWidocznosc"));
    AdvEditTransparancy->UstawTylkoCyfry(true);
    rg->addWidget(AdvEditTransparancy, 6, 1, 1, 2);
    rg->setColumnStretch(3, 1);
    prawa->addWidget(ramka);

    // The preview group holds PaintBoxPicture, the box that RysujPodglad draws into.
    GroupBoxPodglad = UtworzPodglad(QStringLiteral(" Podgląd "), QStringLiteral("PaintBoxPicture"), kPodgladW,
        kPodgladH, PaintBoxPicture);
    prawa->addWidget(GroupBoxPodglad);
    prawa->addStretch(1);

    // A hidden plain-text copy of the markup. Button1Click rewrites it only when the markup
    // actually differs.
    AdvEditText = new QPlainTextEdit(this);
    AdvEditText->setObjectName(QStringLiteral("AdvEditText"));
    AdvEditText->setVisible(false);

    glowny->addLayout(UtworzPrzyciski());

    // ----- wiring -----
    connect(RichViewEdit1, &QTextEdit::textChanged, this, &TFormEdycjaText::zmiana);
    connect(AdvComboBoxFont, &QComboBox::currentTextChanged, this, &TFormEdycjaText::zmiana);
    connect(AdvComboBoxFontSize, &EdycjaLiczby::textChanged, this, &TFormEdycjaText::zmiana);
    // When the size field is left, rozmiarOpuszczony replaces a value of 5 or less with 6.
    connect(AdvComboBoxFontSize, &EdycjaLiczby::editingFinished, this, &TFormEdycjaText::rozmiarOpuszczony);
    connect(AdvEditTransparancy, &EdycjaLiczby::textChanged, this, &TFormEdycjaText::zmiana);
    connect(AdvComboBoxTextHAlignMargin, &EdycjaLiczby::textChanged, this, &TFormEdycjaText::zmiana);
    connect(AdvComboBoxTextVAlignMargin, &EdycjaLiczby::textChanged, this, &TFormEdycjaText::zmiana);
    for (PanelKoloru* p : { PanelTekstKolor, PanelCienKolor, PanelBorderOut, PanelRamkaFill, PanelBorderIn,
             PanelRamkaBackKolor1, PanelRamkaBackKolor2 })
        connect(p, &PanelKoloru::KolorWybrany, this, &TFormEdycjaText::zmiana);
    // The shadow box also shows or hides the shadow colour, which polozenieZmienione handles.
    connect(CheckBoxCien, &QCheckBox::toggled, this, [this] {
        polozenieZmienione();
        zmiana();
    });
    for (QToolButton* b : { SpeedButton2, btnBold, btnItalic })
        connect(b, &QToolButton::clicked, this, [this, b] { KonwersjaStylu(b->property("tag").toInt()); });
    connect(akapity_, &QButtonGroup::idClicked, this, &TFormEdycjaText::WyrownajAkapity);
    connect(AdvComboBoxTextAlign, &QComboBox::currentIndexChanged, this, &TFormEdycjaText::zmiana);
    for (QComboBox* c : { AdvComboBoxTextHAlign, AdvComboBoxTextVAlign })
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            polozenieZmienione();
            zmiana();
        });
    // Frame changes first update which controls are visible, then redraw the preview (the true
    // argument).
    connect(AdvComboBoxZdjecieRamka, &QComboBox::currentIndexChanged, this, [this] { ramkaZmieniona(true); });
    connect(CheckBoxLiniaZakrzywiona, &QCheckBox::toggled, this, [this] { ramkaZmieniona(true); });
    connect(CheckBoxLiniaGronaWciecia, &QCheckBox::toggled, this, [this] { ramkaZmieniona(true); });
    connect(AdvComboTloType, &QComboBox::currentIndexChanged, this, [this] { tloZmienione(true); });
    // Swaps the two background colours through a temporary, then redraws the preview directly.
    connect(SpeedButtonChangeColors, &QToolButton::clicked, this, [this] {
        const int k = PanelRamkaBackKolor1->Kolor();
        PanelRamkaBackKolor1->UstawKolor(PanelRamkaBackKolor2->Kolor());
        PanelRamkaBackKolor2->UstawKolor(k);
        RysujPodglad();
    });
}

// The preview is drawn once the form is visible, and typing goes straight to the text field.
void TFormEdycjaText::showEvent(QShowEvent* event)
{
    TEdytorElementu::showEvent(event);
    RysujPodglad();
    RichViewEdit1->setFocus();
}

void TFormEdycjaText::UstawSufiksy()
{
    AdvComboBoxTextHAlignMargin->UstawSufiks(QStringLiteral(" cm"));
    AdvComboBoxTextVAlignMargin->UstawSufiks(QStringLiteral(" cm"));
    AdvEditTransparancy->UstawSufiks(QStringLiteral(" %"));
}

// Fills every control from Obiekt. It does nothing when ObiektWlasciwy is false.
void TFormEdycjaText::PokazObiekt()
{
    if (!ObiektWlasciwy())
        return;
    const GF_DaneItem& o = *Obiekt;
    // The caller's Ladowanie is saved and restored at the end rather than cleared, so a load
    // inside another load keeps the outer guard.
    const bool ladowanie = Ladowanie;
    Ladowanie = true;
    znaczniki_ = o.TextD;
    AdvEditText->setPlainText(o.TextD);

    // The rich text: the RTF; an old item's plain text; markup when there is nothing else or the RTF
    // cannot be read, so that no visible text is lost on the next apply. It is built in a document of
    // its own, which the field then shows: the field lays out a document it shows after every change,
    // and the whole of it after a large one (a text of many paragraphs over and over), but lays out
    // only what it shows of a document it is given.
    QTextDocument* const stary = RichViewEdit1->document();
    QTextDocument* doc = new QTextDocument(RichViewEdit1);
    doc->setDefaultFont(stary->defaultFont());
    bool wczytano = false;
    // The text source is chosen in order. A readable TextR is used. If TextR is empty but Text is
    // not, Text is split into lines. Otherwise, including when TextR is present but unreadable,
    // the markup TextD is used.
    if (!o.TextR.isEmpty())
        wczytano = WczytajRtf(*doc, o.TextR);
    if (!wczytano) {
        if (o.TextR.isEmpty() && !o.Text.isEmpty()) {
            RtfDokument plain;
            QString t = o.Text;
            // Line breaks are normalised before splitting. For example, "Ala\r\nkot\r" becomes
            // "Ala\nkot\n", which gives three paragraphs: "Ala", "kot" and an empty one.
            t.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"))
                .replace(QLatin1Char('\r'), QLatin1Char('\n'));
            for (const QString& linia : t.split(QLatin1Char('\n'))) {
                RtfAkapit a;
                // Every paragraph gets the item's TextAlign, clamped to 0..2.
                a.Wyrownanie = std::clamp(o.TextAlign, 0, 2);
                // An empty line stays as a paragraph with no fragments, so blank lines survive.
                if (!linia.isEmpty())
                    a.Fragmenty.append(RtfFragment { linia, {}, 0, -1, false, false });
                plain.Akapity.append(a);
            }
            DokumentZRtf(*doc, plain);
        } else {
            DokumentZeZnacznikow(*doc, o.TextD, o.TextAlign);
        }
    }
    doc->setModified(false);
    // The field's first document is its own and goes with the change; the later ones are ours.
    const bool nasz = stary->parent() == RichViewEdit1;
    RichViewEdit1->setDocument(doc);
    if (nasz)
        delete stary;

    AdvComboBoxFont->setCurrentText(o.TextFont);
    AdvComboBoxFontSize->setText(QString::number(o.TextSize));
    PanelTekstKolor->UstawKolor(o.TextColor);
    // Out-of-range stored values are clamped to the list ranges. For example, a CenterH of 7 shows
    // as index 5.
    AdvComboBoxTextAlign->setCurrentIndex(std::clamp(o.Align, 0, 2));
    AdvComboBoxTextHAlign->setCurrentIndex(std::clamp(o.CenterH, 0, 5));
    AdvComboBoxTextVAlign->setCurrentIndex(std::clamp(o.CenterV, 0, 5));
    AdvComboBoxTextHAlignMargin->setText(DoubleNaTekst(o.CenterHMargin, 2));
    AdvComboBoxTextVAlignMargin->setText(DoubleNaTekst(o.CenterVMargin, 2));

    const GF_ParametryGraficzneGrupy& s = o.Style;
    AdvComboBoxZdjecieRamka->setCurrentIndex(std::clamp(s.FrameText, 0, 15));
    PanelBorderOut->UstawKolor(s.FrameBorderOut);
    PanelRamkaFill->UstawKolor(s.FrameColor);
    PanelBorderIn->UstawKolor(s.FrameBorderIn);
    PanelRamkaBackKolor1->UstawKolor(s.FrameColorBack1);
    PanelRamkaBackKolor2->UstawKolor(s.FrameColorBack2);
    AdvEditTransparancy->setText(QString::number(s.FrameColorTransparent));
    AdvComboTloType->setCurrentIndex(std::clamp(s.FrameColorTloType, 0, 5));
    CheckBoxLiniaZakrzywiona->setChecked(s.FrameLineCurve);
    CheckBoxLiniaGronaWciecia->setChecked(s.FrameLineDown);

    // The shadow box is checked only when TextShadow is exactly 1.
    CheckBoxCien->setChecked(o.TextShadow == 1);
    PanelCienKolor->UstawKolor(o.TextShadowColor);
    const int wyr = std::clamp(o.TextAlign, 0, 2);
    if (QAbstractButton* b = akapity_->button(wyr))
        b->setChecked(true);

    // Visibility is refreshed to match the loaded values. The false arguments and Ladowanie keep
    // this from redrawing the preview.
    ramkaZmieniona(false);
    polozenieZmienione();
    tloZmienione(false);
    Ladowanie = ladowanie;
}

void TFormEdycjaText::Button1Click()
{
    // Builds the markup from the field's current document.
    Button1Click(RtfZDokumentu(*RichViewEdit1->document()));
}

// znaczniki_ always receives the new markup. The hidden edit is rewritten only when it differs,
// with CRLF in the markup compared as LF. For example, markup "a\r\nb" against an edit holding
// "a\nb" counts as equal.
void TFormEdycjaText::Button1Click(const RtfDokument& dokument)
{
    // The markup is made straight from the document (no round trip through an HTML file).
    znaczniki_ = ZnacznikiZRtf(dokument);
    if (AdvEditText->toPlainText()
        != QString(znaczniki_).replace(QLatin1StringView("\r\n"), QLatin1StringView("\n")))
        AdvEditText->setPlainText(znaczniki_);
}

// Copies every control into item. quiet is true when the preview calls this: the size field is
// then not corrected and PoZastosowaniu is not called.
void TFormEdycjaText::Zastosuj(GF_DaneItem& item, bool quiet)
{
    // The document is read once for both its forms.
    const RtfDokument dokument = RtfZDokumentu(*RichViewEdit1->document());
    // Button1Click runs first so that znaczniki_ holds the markup of this same document.
    Button1Click(dokument);
    item.TextD = znaczniki_; // the edit's own text would have lost the CR of each line break
    // Text is cleared while TextR is written. On the next PokazObiekt the RTF is read, and the
    // plain-text path is not used for this item again.
    item.Text.clear();
    item.TextR = PiszRtf(dokument);
    item.TextFont = AdvComboBoxFont->currentText();

    // Below 6 the size becomes 6; above the spin bound 9999 it is held there, so that no absurd font
    // size reaches the renderers.
    int rozmiar = TekstNaInt(AdvComboBoxFontSize->text(), 6);
    if (rozmiar < 6 || rozmiar > 9999) {
        rozmiar = std::clamp(rozmiar, 6, 9999);
        if (!quiet) {
            const bool l = Ladowanie;
            Ladowanie = true;
            AdvComboBoxFontSize->setText(QString::number(rozmiar));
            Ladowanie = l;
        }
    }
    item.TextSize = rozmiar;

    item.TextColor = PanelTekstKolor->Kolor();
    item.Align = AdvComboBoxTextAlign->currentIndex();
    item.CenterH = AdvComboBoxTextHAlign->currentIndex();
    item.CenterV = AdvComboBoxTextVAlign->currentIndex();
    item.CenterHMargin = TekstNaDoubleDo(AdvComboBoxTextHAlignMargin->text(), 2.0);
    item.CenterVMargin = TekstNaDoubleDo(AdvComboBoxTextVAlignMargin->text(), 2.0);

    GF_ParametryGraficzneGrupy& s = item.Style;
    s.FrameText = AdvComboBoxZdjecieRamka->currentIndex();
    s.FrameBorderIn = PanelBorderIn->Kolor();
    s.FrameBorderOut = PanelBorderOut->Kolor();
    s.FrameColor = PanelRamkaFill->Kolor();
    s.FrameColorBack1 = PanelRamkaBackKolor1->Kolor();
    s.FrameColorBack2 = PanelRamkaBackKolor2->Kolor();
    s.FrameColorTransparent = TekstNaInt(AdvEditTransparancy->text(), 100, true, true, 10, 100);
    s.FrameColorTloType = AdvComboTloType->currentIndex();
    s.FrameLineCurve = CheckBoxLiniaZakrzywiona->isChecked();
    s.FrameLineDown = CheckBoxLiniaGronaWciecia->isChecked();

    item.TextAlign = WyrownanieTekstu();
    item.TextShadow = CheckBoxCien->isChecked() ? 1 : 0;
    item.TextShadowColor = PanelCienKolor->Kolor();

    // Only a real apply, not a preview, reaches PoZastosowaniu.
    if (!quiet)
        PoZastosowaniu(true);
}

void TFormEdycjaText::ZastosujZapis()
{
    Zastosuj(*Obiekt, false);
}

int TFormEdycjaText::WyrownanieTekstu() const
{
    // checkedId is -1 when no button is checked, and this returns 0 in that case.
    const int id = akapity_->checkedId();
    return id >= 0 && id <= 2 ? id : 0;
}

// Skipped while loading and before the first activation. The controls are applied to the copy
// Kopia, and its position and placement are zeroed so the first draw measures the text alone.
void TFormEdycjaText::RysujPodglad()
{
    if (Ladowanie || PierwszaAktywacja)
        return;
    Zastosuj(Kopia, true);
    const double w0 = Kopia.Width;
    const double h0 = Kopia.Height;
    Kopia.X = 0;
    Kopia.Y = 0;
    Kopia.Align = 0;
    Kopia.CenterH = 0;
    Kopia.CenterV = 0;
    Kopia.CenterHMargin = 0;
    Kopia.CenterVMargin = 0;

    const int W = PaintBoxPicture->Szerokosc();
    const int H = PaintBoxPicture->Wysokosc();
    QImage obraz = PainterRules::NewCanvas(W, H, Qt::white);
    {
        QPainter p(&obraz);
        PainterRules::ApplyRenderHints(p);
        gView.SetRenderMode(true, W, H);
        gView.DrawTextItem(p, Kopia, false);
        // The first draw sets Kopia's Width and Height, and the text is centred from them. For
        // example, a box 420 wide with a text 300.4 wide gives round(119.6) = 120 and dx = 60. A
        // text wider than the box, or a size that is not finite, gives 0.
        const double dxr = std::round(W - Kopia.Width);
        const double dyr = std::round(H - Kopia.Height);
        const int dx = std::isfinite(dxr) && dxr > 0 ? int(dxr) / 2 : 0;
        const int dy = std::isfinite(dyr) && dyr > 0 ? int(dyr) / 2 : 0;
        Kopia.X = dx;
        Kopia.Y = dy;
        Kopia.CenterH = 0;
        Kopia.Align = 0;
        // The measuring draw is wiped before the text is drawn again at its centred place.
        p.fillRect(QRect(0, 0, W, H), Qt::white);
        gView.DrawTextItem(p, Kopia, true);
        gView.SetRenderMode(false, W, H);
    }
    PaintBoxPicture->UstawObraz(obraz);
    // Width and Height are put back because the drawing changed them on the copy.
    Kopia.Width = w0;
    Kopia.Height = h0;
}

// Code 0 clears both bold and italic, 1 sets bold and 2 sets italic. Bold and italic are never
// turned off except through code 0, and any other code does nothing.
void TFormEdycjaText::KonwersjaStylu(int kod)
{
    QTextCharFormat zmiana;
    if (kod == 0) {
        zmiana.setFontWeight(QFont::Normal);
        zmiana.setFontItalic(false);
    } else if (kod == 1) {
        zmiana.setFontWeight(QFont::Bold);
    } else if (kod == 2) {
        zmiana.setFontItalic(true);
    } else {
        return;
    }
    QTextCursor kursor = RichViewEdit1->textCursor();
    // A selection gets the change merged in. With no selection, the change applies to what is
    // typed next at the cursor.
    if (kursor.hasSelection()) {
        kursor.mergeCharFormat(zmiana);
    } else {
        QTextCharFormat biezacy = RichViewEdit1->currentCharFormat();
        biezacy.merge(zmiana);
        RichViewEdit1->setCurrentCharFormat(biezacy);
    }
    RysujPodglad();
}

// Aligns every paragraph of the document, not only the current one, and checks the matching button
// for callers that are not the button group.
void TFormEdycjaText::WyrownajAkapity(int tag)
{
    if (QAbstractButton* b = akapity_->button(tag))
        b->setChecked(true);
    QTextCursor kursor(RichViewEdit1->document());
    kursor.select(QTextCursor::Document);
    QTextBlockFormat blok;
    // AlignAbsolute keeps left and right fixed even for right-to-left text.
    blok.setAlignment(tag == 1 ? Qt::AlignHCenter
            : tag == 2         ? (Qt::AlignRight | Qt::AlignAbsolute)
                               : (Qt::AlignLeft | Qt::AlignAbsolute));
    kursor.mergeBlockFormat(blok);
    RysujPodglad();
}

// By frame index: 0 hides all frame controls. 1 to 11 show everything. 12 hides the outer edge,
// the fill and the curve boxes but keeps the inner edge. 13 to 15 show both edges but not the fill
// or the curve boxes.
void TFormEdycjaText::ramkaZmieniona(bool podglad)
{
    const int s = AdvComboBoxZdjecieRamka->currentIndex();
    etykietaTla_->setVisible(s > 0);
    AdvComboTloType->setVisible(s > 0);
    for (QWidget* w : ikonyBorderOut_)
        w->setVisible(s > 0 && s != 12);
    for (QWidget* w : ikonyFill_)
        w->setVisible(s >= 1 && s <= 11);
    for (QWidget* w : ikonyBorderIn_)
        w->setVisible(s > 0);
    CheckBoxLiniaZakrzywiona->setVisible(s >= 1 && s <= 11);
    CheckBoxLiniaGronaWciecia->setVisible(s >= 1 && s <= 11);
    // Background controls depend on the frame as well, so they are refreshed here too.
    tloZmienione(podglad);
}

// Example: with frame 3 and type 1, colour 1 and transparency show while colour 2 and the swap
// button hide. With frame 0, everything here is hidden whatever the type.
void TFormEdycjaText::tloZmienione(bool podglad)
{
    const int s = AdvComboBoxZdjecieRamka->currentIndex();
    const int t = AdvComboTloType->currentIndex();
    const bool jeden = s > 0 && t > 0;
    const bool dwa = s > 0 && t > 1;
    LabelKolor1->setVisible(jeden);
    PanelRamkaBackKolor1->setVisible(jeden);
    LabelWidocznosc->setVisible(jeden);
    AdvEditTransparancy->setVisible(jeden);
    PanelRamkaBackKolor2->setVisible(dwa);
    LabelKolor2->setVisible(dwa);
    SpeedButtonChangeColors->setVisible(dwa);
    if (podglad)
        RysujPodglad();
}

// A margin applies only to the edge positions 1 and 5 (left/top and right/bottom). The centred
// choices and manual placement show no margin field.
void TFormEdycjaText::polozenieZmienione()
{
    const int h = AdvComboBoxTextHAlign->currentIndex();
    const int v = AdvComboBoxTextVAlign->currentIndex();
    AdvComboBoxTextHAlignMargin->setVisible(h == 1 || h == 5);
    AdvComboBoxTextVAlignMargin->setVisible(v == 1 || v == 5);
    // The label heads the column of both margins: shown while either of them is.
    LabelMargines->setVisible(h == 1 || h == 5 || v == 1 || v == 5);
    PanelCienKolor->setVisible(CheckBoxCien->isChecked());
}

void TFormEdycjaText::rozmiarOpuszczony()
{
    // Text that cannot be read counts as 5 (the fallback argument), so it also becomes 6. The
    // write is done under Ladowanie.
    if (TekstNaInt(AdvComboBoxFontSize->text(), 5) <= 5) {
        const bool l = Ladowanie;
        Ladowanie = true;
        AdvComboBoxFontSize->setText(QStringLiteral("6"));
        Ladowanie = l;
    }
}

void TFormEdycjaText::zmiana()
{
    RysujPodglad();
}

// The form is kept in a function-static QPointer, which becomes null if the form is destroyed.
// FormularzEdytora receives it together with the manager.
TFormEdycjaText& FormEdycjaText(TFormManager& manager)
{
    static QPointer<TFormEdycjaText> form;
    return FormularzEdytora(form, manager);
}

bool EdytujTekst(TFormManager& manager, GF_DaneItem& item, bool show)
{
    // Returns the result of Edytuj on the shared form for this item.
    return FormEdycjaText(manager).Edytuj(item, show);
}
