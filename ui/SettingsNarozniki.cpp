// The settings dialog's page "Elementy dekoracyjne": the corner ornaments (a glyph of a corner font, its
// colour, size, offsets and the corners that show it) with the glyph tiles of the chosen font.

#include "ui/Settingsunit.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/PainterRules.h"
#include "render/Rotate.h"
#include "ui/Hooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QRawFont>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Unpacks a colour stored as an int with red in the low byte, green in the next and blue in the
// third; higher bits are ignored. For example, 0x0080FF gives red 0xFF, green 0x80 and blue 0x00.
QColor kolorZInt(int c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Draws a glyph tile of the corner list: the character in the corner font, a rounded outline, and
// the selection or hover tint.
class RysowanieZnaku : public QStyledItemDelegate {
public:
    // The delegate is parented to the glyph list. It keeps the form pointer so that every paint
    // reads the current font and colour from the form's widgets.
    RysowanieZnaku(TFormUstawienia* form)
        : QStyledItemDelegate(form->ListViewCorners)
        , form_(form)
    {
    }

    // The tile is painted from live widget state, so a change of font or colour appears as soon as
    // the viewport repaints. No item data is rebuilt for this.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QRectF r = option.rect;
        // Tiles narrower than 20 px draw nothing at all, not even the background.
        // UstawKafelkiNaroznikow never makes tiles narrower than 20.
        if (r.width() < 20)
            return;
        // Tiles that start at x ≤ 50 (the first column) are inset 10 px on the left; all others
        // are inset 5. For example, a tile at left 2 and width 140 is drawn from 12 to its right
        // edge minus 5.
        r.setLeft(r.left() + (r.left() <= 50 ? 10 : 5));
        r.setRight(r.right() - 5);
        // Saving here and restoring at the end keeps the hints, font and pen set below from
        // leaking into the painting of other items.
        painter->save();
        PainterRules::ApplyRenderHints(*painter);
        painter->fillRect(r, form_->ListViewCorners->palette().base());
        QFont font(form_->AdvComboBoxNag1Czcionka->currentText());
        // The glyph is 80% of the tile height and at least 1 px, so an 80 px tile gets a 64 px
        // glyph.
        font.setPixelSize(std::max(1, int(r.height() * 0.8)));
        painter->setFont(font);
        // This pen follows the colour panel, whose click handler stores the new colour and then
        // repaints the viewport.
        painter->setPen(kolorZInt(form_->Nag1Obrys->Kolor()));
        painter->drawText(r, Qt::AlignCenter, index.data().toString());
        // The outline is always drawn. When the tile is selected, the tint is drawn and then the
        // outline again on top of it; hover gets only a tint.
        DrawRoundTile(*painter, r, 0x808080, -1, 0x808080, 1.0, 5.0, -1);
        if (option.state & QStyle::State_Selected) {
            DrawRoundTile(*painter, r, 0xF19754, 30, 0x000000, 1.0, 5.0, -1);
            DrawRoundTile(*painter, r, 0x808080, -1, 0x808080, 1.0, 5.0, -1);
        } else if (option.state & QStyle::State_MouseOver) {
            DrawRoundTile(*painter, r, 0x008000, 30, 0x000000, 1.0, 5.0, -1);
        }
        painter->restore();
    }

private:
    // Not owned; the delegate only reads the form's widgets through it.
    TFormUstawienia* form_;
};

} // namespace

// Creates every member widget this page's handlers use, so it must run before RegulaNaroznikow,
// WypelnijZnakiNaroznikow or the tile sizing are called.
QWidget* TFormUstawienia::ZbudujNaroznik()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    AdvOfficeRadioButtonNaroznikBrak = new QRadioButton(QStringLiteral("bez narożników"), page);
    AdvOfficeRadioButtonNaroznikBrak->setObjectName(QStringLiteral("AdvOfficeRadioButtonNaroznikBrak"));
    AdvOfficeRadioButtonNaroznikDomyslny = new QRadioButton(QStringLiteral("z narożnikami"), page);
    AdvOfficeRadioButtonNaroznikDomyslny->setObjectName(
        QStringLiteral("AdvOfficeRadioButtonNaroznikDomyslny"));
    top->addWidget(AdvOfficeRadioButtonNaroznikBrak);
    top->addWidget(AdvOfficeRadioButtonNaroznikDomyslny);
    top->addStretch(1);
    layout->addLayout(top);

    PanelCzcionkaNaroznikow = new QWidget(page);
    auto* fontRow = new QHBoxLayout(PanelCzcionkaNaroznikow);
    fontRow->setContentsMargins(0, 0, 0, 0);
    AdvComboBoxNag1Czcionka = new QComboBox(PanelCzcionkaNaroznikow);
    AdvComboBoxNag1Czcionka->setObjectName(QStringLiteral("AdvComboBoxNag1Czcionka"));
    AdvComboBoxNag1Czcionka->setMinimumWidth(200);
    AdvComboBoxZakres = new QComboBox(PanelCzcionkaNaroznikow);
    AdvComboBoxZakres->setObjectName(QStringLiteral("AdvComboBoxZakres"));
    AdvComboBoxZakres->addItems({ QStringLiteral("Wszystkie"), QStringLiteral("Domyślne") });
    // Index 1 is the filtered list, which matches the scope 1 used to fill the font combo below.
    AdvComboBoxZakres->setCurrentIndex(1);
    Nag1Obrys = new PanelKoloruUstawien(QStringLiteral("Nag1Obrys"), PanelCzcionkaNaroznikow);
    LabelNag1Obrys = new QLabel(QStringLiteral("Kolor"), PanelCzcionkaNaroznikow);
    fontRow->addWidget(new QLabel(QStringLiteral("Czcionka"), PanelCzcionkaNaroznikow));
    fontRow->addWidget(AdvComboBoxNag1Czcionka);
    fontRow->addWidget(new QLabel(QStringLiteral("Pokaż czcionki"), PanelCzcionkaNaroznikow));
    fontRow->addWidget(AdvComboBoxZakres);
    fontRow->addWidget(LabelNag1Obrys);
    fontRow->addWidget(Nag1Obrys);
    fontRow->addStretch(1);
    layout->addWidget(PanelCzcionkaNaroznikow);

    ListViewCorners = new QListWidget(page);
    ListViewCorners->setObjectName(QStringLiteral("ListViewCorners"));
    ListViewCorners->setViewMode(QListView::IconMode);
    ListViewCorners->setResizeMode(QListView::Adjust);
    ListViewCorners->setMovement(QListView::Static);
    ListViewCorners->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewCorners->setMouseTracking(true);
    ListViewCorners->setMinimumHeight(230);
    // Resizes of the list reach eventFilter, which recomputes the tile size so that four tiles
    // keep fitting in a row.
    ListViewCorners->setItemDelegate(new RysowanieZnaku(this));
    ListViewCorners->installEventFilter(this);
    layout->addWidget(ListViewCorners, 1);

    HTMLabel1 = new QLabel(page);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setTextFormat(Qt::RichText);
    HTMLabel1->setAlignment(Qt::AlignRight);
    HTMLabel1->setText(QStringLiteral(
        "<a href=\"https://www.fontspace.com/search?q=corner\">Więcej czcionek z narożnikami ...</a>"));
    // The link's target is passed to OtworzWPowloce as a URL.
    connect(HTMLabel1, &QLabel::linkActivated, this,
        [this](const QString& link) { OtworzWPowloce(this, QUrl(link)); });
    layout->addWidget(HTMLabel1);

    auto* bottom = new QHBoxLayout;
    GroupBoxPokazNarozniki = new QGroupBox(QStringLiteral("  Pokaż narożniki  "), page);
    auto* cg = new QGridLayout(GroupBoxPokazNarozniki);
    AdvOfficeCheckBoxLG = new QCheckBox(GroupBoxPokazNarozniki);
    AdvOfficeCheckBoxLG->setObjectName(QStringLiteral("AdvOfficeCheckBoxLG"));
    AdvOfficeCheckBoxPG = new QCheckBox(GroupBoxPokazNarozniki);
    AdvOfficeCheckBoxPG->setObjectName(QStringLiteral("AdvOfficeCheckBoxPG"));
    AdvOfficeCheckBoxLD = new QCheckBox(GroupBoxPokazNarozniki);
    AdvOfficeCheckBoxLD->setObjectName(QStringLiteral("AdvOfficeCheckBoxLD"));
    AdvOfficeCheckBoxPD = new QCheckBox(GroupBoxPokazNarozniki);
    AdvOfficeCheckBoxPD->setObjectName(QStringLiteral("AdvOfficeCheckBoxPD"));
    // An empty box in the centre cell with the four check boxes in the grid's corners, so each box
    // sits beside the corner it controls.
    auto* frame = new QFrame(GroupBoxPokazNarozniki);
    frame->setFrameShape(QFrame::Box);
    frame->setFixedSize(50, 36);
    cg->addWidget(AdvOfficeCheckBoxLG, 0, 0);
    cg->addWidget(AdvOfficeCheckBoxPG, 0, 2);
    cg->addWidget(frame, 1, 1);
    cg->addWidget(AdvOfficeCheckBoxLD, 2, 0);
    cg->addWidget(AdvOfficeCheckBoxPD, 2, 2);
    bottom->addWidget(GroupBoxPokazNarozniki);

    GroupBoxPrzesuniecie
        = new QGroupBox(QStringLiteral("  Przesunięcie narożników od krawędzi strony "), page);
    auto* og = new QGridLayout(GroupBoxPrzesuniecie);
    og->addWidget(new QLabel(QStringLiteral("Góra"), GroupBoxPrzesuniecie), 0, 0);
    // All offset and size fields have the same range of 0 to 9999 and the same suffix.
    og->addWidget(
        EdycjaZeSpinem(AdvEditNaroznikTop, QStringLiteral("AdvEditNaroznikTop"), gSufiksCm, false, 0, 9999),
        0, 1);
    og->addWidget(new QLabel(QStringLiteral("Lewa"), GroupBoxPrzesuniecie), 1, 0);
    og->addWidget(
        EdycjaZeSpinem(AdvEditNaroznikLeft, QStringLiteral("AdvEditNaroznikLeft"), gSufiksCm, false, 0, 9999),
        1, 1);
    og->addWidget(new QLabel(QStringLiteral("Prawa"), GroupBoxPrzesuniecie), 0, 2);
    og->addWidget(EdycjaZeSpinem(AdvEditNaroznikRight, QStringLiteral("AdvEditNaroznikRight"), gSufiksCm,
                      false, 0, 9999),
        0, 3);
    og->addWidget(new QLabel(QStringLiteral("Dół"), GroupBoxPrzesuniecie), 1, 2);
    og->addWidget(EdycjaZeSpinem(AdvEditNaroznikBottom, QStringLiteral("AdvEditNaroznikBottom"), gSufiksCm,
                      false, 0, 9999),
        1, 3);
    bottom->addWidget(GroupBoxPrzesuniecie);

    GroupBoxRozmiar = new QGroupBox(QStringLiteral("  Rozmiar narożników   "), page);
    auto* sg = new QGridLayout(GroupBoxRozmiar);
    sg->addWidget(new QLabel(QStringLiteral("Szerokość"), GroupBoxRozmiar), 0, 0);
    sg->addWidget(EdycjaZeSpinem(AdvEditNaroznikSzerokosc, QStringLiteral("AdvEditNaroznikSzerokosc"),
                      gSufiksCm, false, 0, 9999),
        0, 1);
    QWidget* heightEdit = EdycjaZeSpinem(
        AdvEditNaroznikWysokosc, QStringLiteral("AdvEditNaroznikWysokosc"), gSufiksCm, false, 0, 9999);
    sg->addWidget(heightEdit, 1, 1);
    heightEdit->hide(); // the height is kept in the project but not offered
    sg->setRowStretch(2, 1);
    bottom->addWidget(GroupBoxRozmiar);
    layout->addLayout(bottom);

    // The combo is filled before currentTextChanged is connected, so setting its first item here
    // does not build the glyph tiles yet.
    for (const QString& f : CzcionkiNaroznikow(1))
        AdvComboBoxNag1Czcionka->addItem(f);

    connect(AdvOfficeRadioButtonNaroznikBrak, &QRadioButton::toggled, this,
        &TFormUstawienia::AdvOfficeRadioButtonNaroznikBrakClick);
    connect(AdvComboBoxNag1Czcionka, &QComboBox::currentTextChanged, this,
        &TFormUstawienia::AdvComboBoxNag1CzcionkaChange);
    // activated fires only on a user choice, not when the range combo is set from code.
    connect(AdvComboBoxZakres, &QComboBox::activated, this,
        &TFormUstawienia::AdvOfficeCheckBoxPokazWszystkieClick);
    connect(Nag1Obrys, &PanelKoloruUstawien::clicked, this, [this] {
        // An empty result keeps the old colour and skips the repaint. A value is stored and the
        // viewport is updated so the tiles use the new pen.
        if (const std::optional<int> c = hooks().colour(this, Nag1Obrys->Kolor())) {
            Nag1Obrys->UstawKolor(*c);
            ListViewCorners->viewport()->update();
        }
    });
    return page;
}

// Scope 0 returns every installed family. Any other value keeps only families whose names contain
// "Corn" or "TarnikaFont", with case-sensitive matching.
QStringList TFormUstawienia::CzcionkiNaroznikow(int scope)
{
    QStringList fonts;
    for (const QString& family : QFontDatabase::families()) {
        if (scope == 0 || family.contains(QStringLiteral("Corn"))
            || family.contains(QStringLiteral("TarnikaFont")))
            fonts << family;
    }
    return fonts;
}

// ----- corners page -----

void TFormUstawienia::RegulaNaroznikow()
{
    // Visibility follows the "z narożnikami" button. Because toggled fires on the other button
    // both when it is checked and when it is unchecked, both directions arrive here.
    const bool on = AdvOfficeRadioButtonNaroznikDomyslny->isChecked();
    PanelCzcionkaNaroznikow->setVisible(on);
    ListViewCorners->setVisible(on);
    GroupBoxPokazNarozniki->setVisible(on);
    GroupBoxPrzesuniecie->setVisible(on);
    GroupBoxRozmiar->setVisible(on);
    HTMLabel1->setVisible(on);
}

void TFormUstawienia::AdvOfficeRadioButtonNaroznikBrakClick()
{
    // While ZnakiWypelniane is set, toggling the radio buttons leaves the visibility unchanged.
    if (ZnakiWypelniane)
        return;
    RegulaNaroznikow();
}

void TFormUstawienia::AdvComboBoxNag1CzcionkaChange()
{
    WypelnijZnakiNaroznikow();
}

int TFormUstawienia::UstawKafelkiNaroznikow()
{
    // Four tiles fit in a row of the list as it is now.
    const int listWidth = ListViewCorners->width() > 50 ? ListViewCorners->width() : 600;
    // Four tiles are fitted after taking off the scroll bar and 4 px of margin, then 4 px between
    // tiles, with a floor of 20. For example, a width of 600 and a scroll bar of 17 give
    // (600-17-4)/4-4 = 140.
    const int tileW
        = std::max(20, (listWidth - ListViewCorners->verticalScrollBar()->sizeHint().width() - 4) / 4 - 4);
    ListViewCorners->setIconSize(QSize(tileW, 80));
    // Each grid cell adds 4 px across and 25 px down to the 140×80 tile, giving 144×105.
    ListViewCorners->setGridSize(QSize(tileW + 4, 80 + 25));
    for (int i = 0; i < ListViewCorners->count(); ++i)
        ListViewCorners->item(i)->setSizeHint(QSize(tileW, 80));
    return tileW;
}

bool TFormUstawienia::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListViewCorners && event->type() == QEvent::Resize)
        UstawKafelkiNaroznikow();
    // The base result is returned, so the resize is still handled normally after retiling.
    return QDialog::eventFilter(watched, event);
}

void TFormUstawienia::WypelnijZnakiNaroznikow()
{
    // Painting is paused while the list is cleared and refilled, and resumed at the end.
    ListViewCorners->setUpdatesEnabled(false);
    ListViewCorners->clear();
    const QString fontName = AdvComboBoxNag1Czcionka->currentText();
    // The tile size is computed before any item is created, so every new item gets the current
    // size.
    const int tileW = UstawKafelkiNaroznikow();
    if (!fontName.isEmpty()) {
        // Only the font's own glyphs: a family that is not installed gives no tiles.
        const bool installed = QFontDatabase::families().contains(fontName);
        const QRawFont raw = installed ? QRawFont::fromFont(QFont(fontName)) : QRawFont();
        // Only codes '0' through 'z' are offered, including the punctuation between them. An
        // invalid raw font skips every code, leaving the list empty.
        for (char32_t code = U'0'; code <= U'z'; ++code) {
            if (!raw.isValid() || !raw.supportsCharacter(code))
                continue;
            auto* item = new QListWidgetItem(QString(QChar(code)), ListViewCorners);
            item->setSizeHint(QSize(tileW, 80));
            item->setTextAlignment(Qt::AlignCenter);
            // The tile matching both the project's stored character and its corner font is
            // selected and scrolled into view. With no project, nothing is selected.
            if (Projekt && item->text() == Projekt->Narozniki.Char
                && fontName == Projekt->Narozniki.CornersFont) {
                item->setSelected(true);
                ListViewCorners->setCurrentItem(item);
                ListViewCorners->scrollToItem(item);
            }
        }
    }
    ListViewCorners->setUpdatesEnabled(true);
}

void TFormUstawienia::AdvOfficeCheckBoxPokazWszystkieClick()
{
    const QString current = AdvComboBoxNag1Czcionka->currentText();
    // The blocker keeps clear, addItems and setCurrentText from firing currentTextChanged, so the
    // glyph tiles are not rebuilt here.
    const QSignalBlocker block(AdvComboBoxNag1Czcionka);
    AdvComboBoxNag1Czcionka->clear();
    AdvComboBoxNag1Czcionka->addItems(CzcionkiNaroznikow(AdvComboBoxZakres->currentIndex() == 0 ? 0 : 1));
    // Restores the previous font when it is present in the new list.
    AdvComboBoxNag1Czcionka->setCurrentText(current);
}
