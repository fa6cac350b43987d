// The settings dialog's pages "Układ strony" (page size and orientation) and "Preferencje" (program
// settings: folders, data file, date display, photos, new-version check).

#include "ui/Settingsunit.h"

#include "model/Globalneunit.h"
#include "ui/Hooks.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A small picture of a page in portrait or landscape orientation.
QIcon ikonaStrony(bool landscape)
{
    // Draws the icon on a transparent 40×40 canvas that matches the tool buttons' icon size, so
    // the icon is not scaled. The page is centred: 22×34 at (10,3) in portrait, 34×22 at (3,10) in
    // landscape.
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    const QRectF r = landscape ? QRectF(3, 10, 34, 22) : QRectF(10, 3, 22, 34);
    p.drawRect(r);
    p.setPen(QPen(Qt::gray, 1));
    // Three grey "text" lines sit at 1/5, 2/5 and 3/5 of the page height, inset 4 px on each side.
    // In portrait the height is 34, so they fall at y = 9.8, 16.6 and 23.4.
    for (int i = 1; i <= 3; ++i)
        p.drawLine(QPointF(r.left() + 4, r.top() + i * r.height() / 5),
            QPointF(r.right() - 4, r.top() + i * r.height() / 5));
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

// Builds the page-size tab. The two edits accept decimals from 0 to 9999 and carry tag 1. Portrait
// starts checked only as a placeholder: PokazUstawienia later runs AdvEditProjektSzerokoscChange,
// which checks the button that matches the project's real size.
QWidget* TFormUstawienia::ZbudujStrone()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* box = new QGroupBox(QStringLiteral("  Rozmiar strony  "), page);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Szerokość"), box), 0, 0);
    grid->addWidget(EdycjaZeSpinem(AdvEditProjektSzerokosc, QStringLiteral("AdvEditProjektSzerokosc"),
                        gSufiksCm, false, 0, 9999, 1, QStringLiteral("UpDownProjSzer")),
        0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Wysokość"), box), 1, 0);
    grid->addWidget(EdycjaZeSpinem(AdvEditProjektWysokosc, QStringLiteral("AdvEditProjektWysokosc"),
                        gSufiksCm, false, 0, 9999, 1, QStringLiteral("UpDownProjWys")),
        1, 1);

    SpeedButtonPageV = new QToolButton(box);
    SpeedButtonPageV->setObjectName(QStringLiteral("SpeedButtonPageV"));
    SpeedButtonPageH = new QToolButton(box);
    SpeedButtonPageH->setObjectName(QStringLiteral("SpeedButtonPageH"));
    // The exclusive group lets only one orientation be checked at a time. A checked button
    // therefore cannot be unchecked by clicking it again; only checking the other one changes it.
    auto* orientation = new QButtonGroup(box);
    orientation->setExclusive(true);
    for (QToolButton* b : { SpeedButtonPageV, SpeedButtonPageH }) {
        b->setCheckable(true);
        b->setIconSize(QSize(40, 40));
        b->setAutoRaise(true);
        orientation->addButton(b);
    }
    SpeedButtonPageV->setIcon(ikonaStrony(false));
    SpeedButtonPageV->setToolTip(QStringLiteral("Pionowo"));
    SpeedButtonPageH->setIcon(ikonaStrony(true));
    SpeedButtonPageH->setToolTip(QStringLiteral("Poziomo"));
    SpeedButtonPageV->setChecked(true);
    auto* orientRow = new QHBoxLayout;
    orientRow->addWidget(SpeedButtonPageV);
    orientRow->addWidget(SpeedButtonPageH);
    orientRow->addStretch(1);
    // The orientation row spans both grid rows (rows 0–1, column 2), so the two icons stand beside
    // both edits.
    grid->addLayout(orientRow, 0, 2, 2, 1);

    SpeedButtonPaperSize = new QToolButton(box);
    SpeedButtonPaperSize->setObjectName(QStringLiteral("SpeedButtonPaperSize"));
    SpeedButtonPaperSize->setText(QStringLiteral("<    Wybierz ..."));
    grid->addWidget(SpeedButtonPaperSize, 0, 3);
    // The empty stretching column 4 takes the spare width and keeps the controls packed to the
    // left.
    grid->setColumnStretch(4, 1);
    layout->addWidget(box);

    auto* warning = new QLabel(page);
    warning->setObjectName(QStringLiteral("HTMLabel2"));
    warning->setTextFormat(Qt::RichText);
    warning->setWordWrap(true);
    warning->setText(
        QStringLiteral("<B>UWAGA! </B>Jeżeli nastąpi zmiana wymiarów strony lub zmiana orientacji "
                       "to istniejące elementy zostaną przesunięte proporcjonalnie tak, aby były "
                       "widoczne na stronie. Operacji nie będzie można cofnąć.  Dlatego też przed "
                       "wykonaniem tej operacji zapisz wprowadzone zmiany."));
    layout->addWidget(warning);
    layout->addStretch(1);

    PopupMenuPaperSize = new QMenu(page);
    PopupMenuPaperSize->setObjectName(QStringLiteral("PopupMenuPaperSize"));
    // The sizes are written as every other length of the dialog: two decimals in the user's number format.
    struct Entry {
        const char16_t* caption;
        double width;
        double height;
    };
    // The ISO sizes are given portrait, in centimetres, width first. A11Click swaps them when
    // landscape is checked.
    static const Entry iso[]
        = { { u"A4", 21.0, 29.7 }, { u"A3", 29.7, 42.0 }, { u"A2", 42.0, 59.4 }, { u"A1", 59.4, 84.1 } };
    for (const Entry& e : iso) {
        QAction* a = PopupMenuPaperSize->addAction(QString::fromUtf16(e.caption));
        // The "Tag" property is 0 for the ISO entries and the numeric code for the format entries
        // below, so a menu entry tells which kind it is.
        a->setProperty("Tag", 0);
        const double w = e.width, h = e.height;
        // Width and height are copied into the lambda by value, so each menu entry keeps its own
        // size after the loop moves on.
        connect(a, &QAction::triggered, this,
            [this, w, h] { A11Click(DoubleNaTekst(w, 2), DoubleNaTekst(h, 2)); });
    }
    PopupMenuPaperSize->addSeparator();
    static const std::pair<const char16_t*, int> formats[]
        = { { u"Format:  30 x 20", 3020 }, { u"Format:  38 × 25", 3825 }, { u"Format:  40 × 30", 4030 },
              { u"Format:  60 × 40", 6040 }, { u"Format:  90 × 60", 9060 } };
    for (const auto& [caption, tag] : formats) {
        QAction* a = PopupMenuPaperSize->addAction(QString::fromUtf16(caption));
        a->setProperty("Tag", tag);
        // Width: the last two digits, height: the first two.
        const double w = tag % 100, h = tag / 100;
        connect(a, &QAction::triggered, this,
            [this, w, h] { A11Click(DoubleNaTekst(w, 2), DoubleNaTekst(h, 2)); });
    }
    connect(SpeedButtonPaperSize, &QToolButton::clicked, this, [this] {
        // The menu opens just below the button's lower-left corner. The point (0, height) is in
        // button coordinates and is mapped to screen coordinates.
        PopupMenuPaperSize->popup(
            SpeedButtonPaperSize->mapToGlobal(QPoint(0, SpeedButtonPaperSize->height())));
    });
    connect(SpeedButtonPageV, &QToolButton::clicked, this, &TFormUstawienia::SpeedButtonPageVClick);
    // Both orientation buttons share one handler. It only swaps the two edit texts; the exclusive
    // group has already moved the check.
    connect(SpeedButtonPageH, &QToolButton::clicked, this, &TFormUstawienia::SpeedButtonPageVClick);
    connect(AdvEditProjektSzerokosc, &QLineEdit::textChanged, this,
        &TFormUstawienia::AdvEditProjektSzerokoscChange);
    // Both edits feed the same handler, so editing either dimension re-derives the orientation
    // from the pair.
    connect(AdvEditProjektWysokosc, &QLineEdit::textChanged, this,
        &TFormUstawienia::AdvEditProjektSzerokoscChange);
    return page;
}

void TFormUstawienia::A11Click(const QString& width, const QString& height)
{
    // While this flag is set, AdvEditProjektSzerokoscChange returns at once. Without it, the first
    // setText would re-judge orientation from a half-written pair (new width, old height) and
    // could flip the buttons.
    MenuPapieruPisze = true;
    AdvEditProjektSzerokosc->setText(width);
    AdvEditProjektWysokosc->setText(height);
    // In landscape the same size is entered the other way round. A4 with landscape checked ends as
    // width 29.70 and height 21.00.
    if (SpeedButtonPageH->isChecked()) {
        AdvEditProjektSzerokosc->setText(height);
        AdvEditProjektWysokosc->setText(width);
    }
    MenuPapieruPisze = false;
}

void TFormUstawienia::SpeedButtonPageVClick()
{
    // Ladowanie is saved and restored instead of cleared, so a swap made while the dialog is
    // filling leaves filling mode on. The flag also stops the change handler from re-checking a
    // button in the middle of the swap.
    const bool saved = Ladowanie;
    Ladowanie = true;
    const QString width = AdvEditProjektSzerokosc->text();
    AdvEditProjektSzerokosc->setText(AdvEditProjektWysokosc->text());
    AdvEditProjektWysokosc->setText(width);
    Ladowanie = saved;
}

void TFormUstawienia::AdvEditProjektSzerokoscChange()
{
    // The handler does nothing while the program writes the edits, whether by filling, by swapping
    // or through the paper menu. It reacts only to typing.
    if (Ladowanie || MenuPapieruPisze)
        return;
    // -1.0 is the fallback when a text does not parse. An edit that is empty or half typed then
    // leaves the orientation unchanged.
    const double width = TekstNaDouble(AdvEditProjektSzerokosc->text(), -1.0);
    const double height = TekstNaDouble(AdvEditProjektWysokosc->text(), -1.0);
    if (width == -1.0 || height == -1.0)
        return;
    (width >= height ? SpeedButtonPageH : SpeedButtonPageV)->setChecked(true);
}

// ----- "Preferencje" -----

QWidget* TFormUstawienia::ZbudujPreferencje()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* folders = new QGroupBox(QStringLiteral("  Domyślne foldery  "), page);
    auto* fgrid = new QGridLayout(folders);
    // Each row keeps the address of the member pointer it fills. The loop can then build all four
    // folder rows and still store each edit in its own field.
    struct Row {
        QLineEdit** edit;
        const char16_t* name;
        const char16_t* label;
        const char16_t* button;
        int tag;
    };
    const Row rows[]
        = { { &AdvEditProjektFolder, u"AdvEditProjektFolder", u"Folder na projekty", u"AdvGlowButton3", 1 },
              { &AdvEditSzablonyPath, u"AdvEditSzablonyPath", u"Folder na szablony", u"AdvGlowButton4", 2 },
              { &AdvEditPDFPath, u"AdvEditPDFPath", u"Folder na pliki eksportu", u"AdvGlowButton5", 3 },
              { &AdvEditPDFPathM, u"AdvEditPDFPathM", u"Folder na motywy własne", u"AdvGlowButton1", 4 } };
    int r = 0;
    for (const Row& row : rows) {
        auto* edit = new QLineEdit(folders);
        edit->setObjectName(QString::fromUtf16(row.name));
        // The folder edits are read-only, so their text changes only through the "Zmień ..."
        // chooser.
        edit->setReadOnly(true);
        // The edit and its button carry the same tag, 1 to 4. AdvGlowButton3Click uses it to find
        // which edit the clicked button belongs to.
        edit->setProperty("Tag", row.tag);
        edit->setMinimumWidth(360);
        *row.edit = edit;
        auto* button = new QPushButton(QStringLiteral("Zmień ..."), folders);
        button->setObjectName(QString::fromUtf16(row.button));
        button->setProperty("Tag", row.tag);
        const int tag = row.tag;
        connect(button, &QPushButton::clicked, this, [this, tag] { AdvGlowButton3Click(tag); });
        fgrid->addWidget(new QLabel(QString::fromUtf16(row.label), folders), r, 0);
        fgrid->addWidget(edit, r, 1);
        fgrid->addWidget(button, r, 2);
        ++r;
    }
    layout->addWidget(folders);

    auto* data = new QGroupBox(QStringLiteral("  Plik z danymi genealogicznymi "), page);
    auto* dgrid = new QGridLayout(data);
    AdvEditPlikDaneWTGlobal = new QLineEdit(data);
    AdvEditPlikDaneWTGlobal->setObjectName(QStringLiteral("AdvEditPlikDaneWTGlobal"));
    AdvEditPlikDaneWTGlobal->setReadOnly(true);
    AdvEditPlikDaneWTGlobal->setToolTip(QStringLiteral("Źródło danych genealogicznych (*.wt, *.wt8)  "));
    auto* dataButton = new QPushButton(QStringLiteral("Zmień ..."), data);
    dataButton->setObjectName(QStringLiteral("AdvGlowButton6"));
    connect(dataButton, &QPushButton::clicked, this, &TFormUstawienia::DomyslnyPlikWTGlobal);
    dgrid->addWidget(new QLabel(QStringLiteral("Plik WT (*.wt)"), data), 0, 0);
    dgrid->addWidget(AdvEditPlikDaneWTGlobal, 0, 1);
    dgrid->addWidget(dataButton, 0, 2);
    layout->addWidget(data);

    auto* row = new QHBoxLayout;
    auto* defaults = new QGroupBox(QStringLiteral(" Wartości domyślne "), page);
    auto* dform = new QFormLayout(defaults);
    AdvComboBoxFormatDat = new QComboBox(defaults);
    AdvComboBoxFormatDat->setObjectName(QStringLiteral("AdvComboBoxFormatDat"));
    AdvComboBoxFormatDat->setEditable(true);
    AdvComboBoxFormatDat->addItems({ QStringLiteral("dd-MM-yyyy"), QStringLiteral("d-MM-yyyy"),
        QStringLiteral("d MMM yyyy"), QStringLiteral("MM-dd-yyyy"), QStringLiteral("MM/dd/yyyy"),
        QStringLiteral("MMM d, yyyy"), QStringLiteral("yyyy") });
    dform->addRow(QStringLiteral("Format daty"), AdvComboBoxFormatDat);
    AdvOfficeCheckBoxRokDodajR = new QCheckBox(QStringLiteral("Dodaj końcówkę [ r.] do roku"), defaults);
    AdvOfficeCheckBoxRokDodajR->setObjectName(QStringLiteral("AdvOfficeCheckBoxRokDodajR"));
    dform->addRow(QString(), AdvOfficeCheckBoxRokDodajR);
    AdvComboBoxPrefiksDataUr = new QComboBox(defaults);
    AdvComboBoxPrefiksDataUr->setObjectName(QStringLiteral("AdvComboBoxPrefiksDataUr"));
    AdvComboBoxPrefiksDataUr->setEditable(true);
    AdvComboBoxPrefiksDataUr->addItems({ QString(), QStringLiteral("*"), QStringLiteral("ur. ") });
    AdvComboBoxPrefiksDataZg = new QComboBox(defaults);
    AdvComboBoxPrefiksDataZg->setObjectName(QStringLiteral("AdvComboBoxPrefiksDataZg"));
    AdvComboBoxPrefiksDataZg->setEditable(true);
    AdvComboBoxPrefiksDataZg->addItems(
        { QString(), QStringLiteral("\u2020"), QStringLiteral("+"), QStringLiteral("zm. ") });
    auto* prefixes = new QHBoxLayout;
    prefixes->addWidget(AdvComboBoxPrefiksDataUr);
    prefixes->addWidget(new QLabel(QStringLiteral("daty zg."), defaults));
    prefixes->addWidget(AdvComboBoxPrefiksDataZg);
    dform->addRow(QStringLiteral("Ideogram dla daty ur."), prefixes);
    row->addWidget(defaults, 1);

    auto* photos = new QGroupBox(QStringLiteral(" Zdjęcia "), page);
    auto* pform = new QFormLayout(photos);
    pform->addRow(QStringLiteral("Domyślna szerokość"),
        EdycjaZeSpinem(AdvTextSzerokoscZdjeciOsob, QStringLiteral("AdvTextSzerokoscZdjeciOsob"), gSufiksCm,
            false, 0, 9999, 0, QStringLiteral("UpDownPictureWidth")));
    AdvOfficeCheckTloZdjecia = new QCheckBox(QStringLiteral("Gdy brak zdjęcia to wyświetlaj tło"), photos);
    AdvOfficeCheckTloZdjecia->setObjectName(QStringLiteral("AdvOfficeCheckTloZdjecia"));
    pform->addRow(AdvOfficeCheckTloZdjecia);
    PanelZdjecieTloColor = new PanelKoloruUstawien(QStringLiteral("PanelZdjecieTloColor"), photos);
    LabelZdjecieTloColor = new QLabel(QStringLiteral("Kolor tła"), photos);
    pform->addRow(LabelZdjecieTloColor, PanelZdjecieTloColor);
    // Percentage edit for whole numbers from 10 to 100. Its spin-button widget is handed back into
    // UpDownTloZdjecieWidocznosc.
    QWidget* visibility
        = EdycjaZeSpinem(AdvEditTloZdjecieWidocznosc, QStringLiteral("AdvEditTloZdjecieWidocznosc"),
            gSufiksProcent, true, 10, 100, 0, QString(), &UpDownTloZdjecieWidocznosc);
    auto* visLabel = new QLabel(QStringLiteral("Widoczność"), photos);
    visLabel->setObjectName(QStringLiteral("LabelTloZdjecieWidocznosc"));
    pform->addRow(visLabel, visibility);
    row->addWidget(photos, 1);
    layout->addLayout(row);

    auto* general = new QGroupBox(QStringLiteral("  Ogólne "), page);
    auto* gl = new QVBoxLayout(general);
    AdvOfficeCheckBoxAutoNowaWersja
        = new QCheckBox(QStringLiteral("Automatycznie sprawdzaj, czy jest nowa wersja"), general);
    AdvOfficeCheckBoxAutoNowaWersja->setObjectName(QStringLiteral("AdvOfficeCheckBoxAutoNowaWersja"));
    gl->addWidget(AdvOfficeCheckBoxAutoNowaWersja);
    AdvOfficeCheckBoxPDFProtect
        = new QCheckBox(QStringLiteral("Generuj pliki PDF zabezpieczone losowym hasłem"), general);
    AdvOfficeCheckBoxPDFProtect->setObjectName(QStringLiteral("AdvOfficeCheckBoxPDFProtect"));
    // The PDF-protection box is hidden but still built. PokazUstawienia fills it and
    // ZapiszUstawienia reads it back, so ProtectPDF keeps whatever value it already had.
    AdvOfficeCheckBoxPDFProtect->hide();
    gl->addWidget(AdvOfficeCheckBoxPDFProtect);
    layout->addWidget(general);
    layout->addStretch(1);

    // The clicked signal comes only from the user, not from setChecked. PokazUstawienia therefore
    // calls AdvOfficeCheckBoxZddddjecieTloClick itself after filling.
    connect(AdvOfficeCheckTloZdjecia, &QCheckBox::clicked, this,
        &TFormUstawienia::AdvOfficeCheckBoxZddddjecieTloClick);
    connect(PanelZdjecieTloColor, &PanelKoloruUstawien::clicked, this,
        [this] { PanelKoloruClick(PanelZdjecieTloColor); });
    return page;
}

void TFormUstawienia::AdvGlowButton3Click(int tag)
{
    QLineEdit* edit = nullptr;
    // Finds the edit whose "Tag" matches the clicked button's tag. The four tags are distinct, so
    // at most one edit matches, and an unknown tag leaves edit null.
    for (QLineEdit* e : { AdvEditProjektFolder, AdvEditSzablonyPath, AdvEditPDFPath, AdvEditPDFPathM })
        if (e->property("Tag").toInt() == tag)
            edit = e;
    if (!edit)
        return;
    // The chooser opens in the current folder only if that folder still exists; otherwise it gets
    // an empty start path.
    const QString start = QDir(edit->text()).exists() ? edit->text() : QString();
    const QString chosen = hooks().folder(this, QStringLiteral("Wybierz folder"), start);
    // An empty result means the chooser was cancelled, and the edit keeps its text.
    if (chosen.isEmpty())
        return;
    // cleanPath normalises separators to '/' and drops a trailing separator. For example,
    // "/x/motywy/" becomes "/x/motywy", and the themes row then gets "/x/motywy/" back.
    QString folder = QDir::cleanPath(chosen);
    // The themes folder is kept with its trailing separator, the other folders without one.
    if (edit == AdvEditPDFPathM && !folder.endsWith(u'/'))
        folder += u'/';
    edit->setText(folder);
}

void TFormUstawienia::DomyslnyPlikWTGlobal()
{
    const QString current = AdvEditPlikDaneWTGlobal->text();
    const QString start = current.isEmpty() ? QString() : current;
    // The filter also offers *.ged files and all files, although the label and tooltip name only
    // .wt and .wt8. A cancelled dialog (empty result) leaves the current file in place.
    const QString chosen = hooks().openFile(this, QStringLiteral("Wybierz plik z danymi genealogicznymi"),
        start, QStringLiteral("Dane genealogiczne (*.wt *.wt8 *.ged);;Wszystkie pliki (*)"));
    if (!chosen.isEmpty())
        AdvEditPlikDaneWTGlobal->setText(chosen);
}

void TFormUstawienia::AdvOfficeCheckBoxZddddjecieTloClick()
{
    const bool on = AdvOfficeCheckTloZdjecia->isChecked();
    // The colour, its label, the visibility spin box and its label appear only while the photo
    // background is turned on.
    PanelZdjecieTloColor->setVisible(on);
    LabelZdjecieTloColor->setVisible(on);
    // The edit's parent widget is hidden, not the edit alone, so its unit and spin buttons go with
    // it.
    AdvEditTloZdjecieWidocznosc->parentWidget()->setVisible(on);
    // The label is found by the object name given in ZbudujPreferencje, because no member holds
    // it.
    if (auto* label = findChild<QLabel*>(QStringLiteral("LabelTloZdjecieWidocznosc")))
        label->setVisible(on);
}
