/*
 * Holds what the item editor dialogs share: working-copy creation, a colour swatch, a picture-file
 * field, a fixed-size preview label, the scaled photo preview and the dialog base TEdytorElementu.
 * UstawObiekt stores the live item, makes a working copy with KopiaRobocza and arms the first
 * activation. showEvent then runs FormActivate once, which fills the controls through the derived
 * editor's hooks. "Zapisz" writes into the live item through ZastosujZapis and records this in
 * Zastosowano, which Pokaz returns after the modal loop. The preview helpers draw the working copy
 * with the page renderer into an image that PodgladObrazu holds.
 */
#include "ui/EdytorWspolny.h"

#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PainterRules.h"
#include "render/Rotate.h"
#include "ui/EdycjaLiczby.h"
#include "ui/Hooks.h"
#include "ui/Managerunit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// Name of the preview's working picture inside the media folder.
const QString kPlikPodgladu = QStringLiteral("temp_file.png");
}

QObject* JakoObiekt(TFormManager& manager)
{
    // Converting to QObject* needs the complete TFormManager type, which this file includes. The
    // header's template compares a form's parent against this pointer.
    return &manager;
}

GF_DaneItem KopiaRobocza(const GF_DaneItem& item, RodzajKopii rodzaj)
{
    GF_DaneItem copy = item;
    // Every copy starts unselected, whatever its kind.
    copy.Selected = false;
    switch (rodzaj) {
    case RodzajKopii::BezObrazu:
        copy.ImgFileNameMD5.clear();
        copy.Image.reset();
        copy.Width = 0;
        copy.Height = 0;
        break;
    case RodzajKopii::ZObrazem: {
        copy.Image.reset();
        copy.Width = GF_WachlarzDraw::DefaultPhotoWidth();
        copy.Height = gWachlarzDraw.DefaultPhotoHeight();
        // The copy points at the working file; no picture is loaded here.
        copy.ImgFileNameMD5 = kPlikPodgladu;
        // The preview's working picture is always made fresh from the source file. Without a working
        // folder there is nothing to delete (never a file relative to the current directory).
        const QString folder = gWachlarzDraw.MediaFolder;
        if (!folder.isEmpty()) {
            const QString file = QDir(folder).filePath(kPlikPodgladu);
            if (QFileInfo::exists(file))
                QFile::remove(file);
        }
        break;
    }
    case RodzajKopii::Pelna:
        break;
    }
    return copy;
}

// ----- colour panel -----

PanelKoloru::PanelKoloru(const QString& nazwa, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(nazwa);
    setFrameShape(QFrame::Box);
    setFixedSize(40, 22);
    setCursor(Qt::PointingHandCursor);
    // Auto-fill is needed for the palette's Window colour to be painted as the panel's background.
    setAutoFillBackground(true);
    UstawKolor(0);
}

void PanelKoloru::UstawKolor(int kolor)
{
    kolor_ = kolor;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, GdiplusColor(kolor, 255));
    setPalette(pal);
    update();
}

bool PanelKoloru::WybierzKolor()
{
    // An empty result means the dialog was cancelled; nothing changes and nothing is emitted.
    const std::optional<int> chosen = hooks().colour(window(), kolor_);
    if (!chosen)
        return false;
    UstawKolor(*chosen);
    emit KolorWybrany(*chosen);
    return true;
}

void PanelKoloru::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left-button release inside the panel counts, so pressing and dragging out cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        WybierzKolor();
    QFrame::mouseReleaseEvent(event);
}

// ----- file field -----

PoleNazwyPliku::PoleNazwyPliku(const QString& nazwa, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(nazwa + QStringLiteral("Ramka"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(nazwa);
    button_ = new QToolButton(this);
    button_->setObjectName(nazwa + QStringLiteral("Przycisk"));
    button_->setText(QStringLiteral("…"));
    button_->setToolTip(QStringLiteral("Wybierz plik"));
    row->addWidget(edit_, 1);
    row->addWidget(button_);
    connect(button_, &QToolButton::clicked, this, &PoleNazwyPliku::WybierzPlik);
    connect(edit_, &QLineEdit::textChanged, this, &PoleNazwyPliku::textChanged);
}

QString PoleNazwyPliku::text() const
{
    return edit_->text();
}

void PoleNazwyPliku::setText(const QString& text)
{
    edit_->setText(text);
}

void PoleNazwyPliku::WybierzPlik()
{
    // The dialog starts at the current file when it exists (after the media path is expanded),
    // otherwise at the start folder. A cancelled dialog returns empty and the text stays as it
    // was.
    const QString current = RozwinSciezkeMultimediow(edit_->text());
    const QString start = PlikIstnieje(current) ? current : folder_;
    const QString file = hooks().openFile(window(), QStringLiteral("Wybierz obraz"), start,
        QStringLiteral("Obrazy (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff);;Wszystkie pliki (*)"));
    if (!file.isEmpty())
        edit_->setText(file);
}

// ----- preview -----

PodgladObrazu::PodgladObrazu(const QString& nazwa, int w, int h, QWidget* parent)
    : QLabel(parent)
    , w_(w)
    , h_(h)
{
    setObjectName(nazwa);
    setFixedSize(w, h);
    // Starts white, so Obraz() holds a picture before the first preview.
    UstawObraz(PainterRules::NewCanvas(w, h, Qt::white));
}

void PodgladObrazu::UstawObraz(const QImage& image)
{
    obraz_ = image;
    setPixmap(QPixmap::fromImage(image));
}

double RysujPodgladZdjecia(GF_DaneItem& copy, PodgladObrazu& box, QGroupBox* group)
{
    const int W = box.Szerokosc();
    const int H = box.Wysokosc();
    QImage canvas = PainterRules::NewCanvas(W, H, Qt::white);

    const double w = copy.Width;
    const double h = copy.Height;
    // Scale only shrinks: a side that fits within the box minus a 10-pixel margin keeps 1.0.
    // Example: a box of 200x150 and a photo of 300x100 give sx = 190/300 ≈ 0.633 and sy = 1.0. The
    // scale is 0.633, the caption "Skala: 63%", and the photo is drawn at 190x63.3 at X 5, Y ≈
    // 43.3.
    const double sx = (W - 10 < w && w > 0) ? (W - 10) / w : 1.0;
    const double sy = (H - 10 < h && h > 0) ? (H - 10) / h : 1.0;
    double scale = std::min(sx, sy);
    // A zero or non-finite result falls back to 1.0.
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1.0;
    if (group)
        group->setTitle(QStringLiteral("Skala: %1%").arg(std::lround(scale * 100)));

    copy.Width = w * scale;
    copy.Height = h * scale;
    copy.X = (W - copy.Width) / 2;
    copy.Y = (H - copy.Height) / 2;
    {
        // The painter lives in its own scope, so painting ends before the canvas is handed to the
        // box.
        QPainter painter(&canvas);
        PainterRules::ApplyRenderHints(painter);
        // Render mode is switched on for the box's size only around this one draw, then switched
        // off again.
        gView.SetRenderMode(true, W, H);
        gView.DrawPersonItem(painter, copy);
        gView.SetRenderMode(false, W, H);
    }
    // The real size is put back, so the next preview scales from it rather than from the shrunk
    // size.
    copy.Width = w;
    copy.Height = h;
    box.UstawObraz(canvas);
    return scale;
}

// ----- the dialog base -----

TEdytorElementu::TEdytorElementu(TFormManager& manager, int typ, RodzajKopii rodzaj)
    : QDialog(&manager)
    , manager_(manager)
    , typ_(typ)
    , rodzaj_(rodzaj)
{
    // The dialog is parented to the manager window, which FormularzEdytora checks to decide
    // whether to reuse the form.
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void TEdytorElementu::UstawObiekt(GF_DaneItem& item)
{
    Obiekt = &item;
    // Each hand-over replaces the copy, so nothing from an earlier item carries over.
    Kopia = KopiaRobocza(item, rodzaj_);
    Zastosowano = false;
    // Re-arms FormActivate, so the next show fills the controls from this item.
    PierwszaAktywacja = true;
}

bool TEdytorElementu::Pokaz()
{
    // The exec result is ignored: what counts is whether "Zapisz" was pressed, even if "Zamknij"
    // closed the dialog afterwards.
    exec();
    return Zastosowano;
}

bool TEdytorElementu::Edytuj(GF_DaneItem& item, bool show)
{
    UstawObiekt(item);
    if (!show)
        return false;
    const bool wynik = Pokaz();
    // Cleared after the modal loop, so a later activation finds no item and does nothing.
    Obiekt = nullptr;
    return wynik;
}

void TEdytorElementu::showEvent(QShowEvent* event)
{
    // The base show runs first, so the dialog is on screen before the controls are filled.
    QDialog::showEvent(event);
    FormActivate();
}

void TEdytorElementu::FormActivate()
{
    // Later shows, and shows with no item, skip the fill, so the user's edits are not overwritten.
    if (!PierwszaAktywacja || !Obiekt)
        return;
    // Suffixes are set before PokazObiekt fills the values. The flag is cleared before
    // PoPierwszejAktywacji runs.
    UstawSufiksy();
    PokazObiekt();
    PierwszaAktywacja = false;
    PoPierwszejAktywacji();
}

bool TEdytorElementu::ObiektWlasciwy() const
{
    return Obiekt && Obiekt->TypeItem == typ_;
}

void TEdytorElementu::AdvGlowButtonZastosujClick()
{
    // An item of another kind is never written; the click then does nothing.
    if (!ObiektWlasciwy())
        return;
    ZastosujZapis();
    // The dialog stays open after saving, and Zastosowano stays true for the rest of this showing.
    Zastosowano = true;
}

void TEdytorElementu::AdvGlowButtonAnulujClick()
{
    reject();
}

void TEdytorElementu::PoZastosowaniu(bool przerysuj)
{
    manager_.UstawModyfikacje(true);
    if (przerysuj)
        gView.PaintView();
}

QHBoxLayout* TEdytorElementu::UtworzPrzyciski()
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    AdvGlowButtonZastosuj = new QPushButton(QStringLiteral("Zapisz"), this);
    AdvGlowButtonZastosuj->setObjectName(QStringLiteral("AdvGlowButtonZastosuj"));
    // "Zapisz" is the default button, so Enter saves. "Zamknij" has autoDefault off, so giving it
    // the focus does not take Enter over.
    AdvGlowButtonZastosuj->setDefault(true);
    AdvGlowButtonZastosuj->setAutoDefault(true);
    AdvGlowButtonAnuluj = new QPushButton(QStringLiteral("Zamknij"), this);
    AdvGlowButtonAnuluj->setObjectName(QStringLiteral("AdvGlowButtonAnuluj"));
    AdvGlowButtonAnuluj->setAutoDefault(false);
    row->addWidget(AdvGlowButtonZastosuj);
    row->addWidget(AdvGlowButtonAnuluj);
    connect(AdvGlowButtonZastosuj, &QPushButton::clicked, this, &TEdytorElementu::AdvGlowButtonZastosujClick);
    connect(AdvGlowButtonAnuluj, &QPushButton::clicked, this, &TEdytorElementu::AdvGlowButtonAnulujClick);
    return row;
}

QComboBox* TEdytorElementu::Lista(const QString& nazwa, const QStringList& pozycje, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(nazwa);
    combo->addItems(pozycje);
    return combo;
}

QLabel* TEdytorElementu::Etykieta(const QString& tekst, QWidget* parent)
{
    return new QLabel(tekst, parent);
}

QGroupBox* TEdytorElementu::UtworzPodglad(
    const QString& tytul, const QString& nazwa, int w, int h, PodgladObrazu*& box, Qt::Alignment wyrownanie)
{
    auto* group = new QGroupBox(tytul, this);
    // Every preview group gets this object name, whatever its title.
    group->setObjectName(QStringLiteral("GroupBoxPodglad"));
    auto* layout = new QVBoxLayout(group);
    box = new PodgladObrazu(nazwa, w, h, group);
    layout->addWidget(box, 0, wyrownanie);
    return group;
}

QComboBox* TEdytorElementu::ListaCzcionek(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("AdvComboBoxFont"));
    combo->setEditable(true);
    combo->addItems(QFontDatabase::families());
    // On an editable combo this shows "Tahoma" even when that family isn't installed.
    combo->setCurrentText(QStringLiteral("Tahoma"));
    return combo;
}

bool TEdytorElementu::OgraniczRozmiarZdjecia(EdycjaLiczby* szerokosc, EdycjaLiczby* wysokosc, double maksCm)
{
    // The setText below emits textChanged; if a handler reaches this method again during that, it
    // returns false at once.
    if (BlokadaRozmiaru)
        return false;
    BlokadaRozmiaru = true;
    for (EdycjaLiczby* e : { szerokosc, wysokosc }) {
        // Unreadable text reads as 1.0 and is left alone. Example: with maksCm 10, a typed 12 is
        // rewritten as 10 with two decimals.
        if (TekstNaDouble(e->text(), 1.0, true) > maksCm)
            e->setText(DoubleNaTekst(maksCm, 2));
    }
    BlokadaRozmiaru = false;
    return true;
}
