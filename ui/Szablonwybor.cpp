/*
 * Runs the new-project wizard as a dialog with three tab pages, of which only one is visible at a
 * time. The pages are a tile list of the catalog's templates, a settings page with the template's
 * description and an optional data file and person, and, for templates of kind "04" only, the
 * ancestor fan's sizes. The Next/Finish button moves forward and checks each page, and zakoncz
 * stores the chosen template name and accepts. Wybor then gathers the name, the person ids and the
 * fan values. PokazWyborSzablonu shows the single shared form modally and treats an empty name as
 * cancel. Tiles are painted by rysujKafelek from preview images that are read once per list fill
 * and kept in mPodglady.
 */
#include "ui/Szablonwybor.h"

#include "genealogy/Osobatekst.h"
#include "genealogy/Unitdata.h"
#include "model/BezpiecznyPlik.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Rotate.h"
#include "ui/Aplikacja.h"
#include "ui/DialogiProgramu.h"
#include "ui/EdycjaLiczby.h"
#include "ui/Hooks.h"
#include "ui/KafelkiLista.h"
#include "ui/Managerunit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const int kSzary = 8421504;
const int kZaznaczenie = 15832916;
const int kZielony = 32768;
// Upper limit on chosen people, matching the message in WybierzOsobyClick.
constexpr int kMaksOsob = 20;

QLabel* panelTytulu(QWidget* parent, const char* nazwa)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nazwa));
    QFont f = l->font();
    // The title font is one and a half times the default point size, in bold.
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("QLabel { color: #1e3987; padding: 6px; }"));
    return l;
}

QLabel* etykietaOpisu(QWidget* parent, const char* nazwa)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nazwa));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so the content of a description file is shown as it is and never read as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

QString TytulSzablonu(const QString& nazwa)
{
    // Drops the first six characters of the name and passes the rest to PierwszaWielka; a name of
    // six characters or fewer leaves an empty string.
    return PierwszaWielka(nazwa.mid(6));
}

TFormSzablonWybor::TFormSzablonWybor(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSzablonWybor"));
    setWindowTitle(QStringLiteral("Kreator nowego projektu"));
    resize(800, 560);

    AdvPageControlTabs = new QTabWidget(this);
    AdvPageControlTabs->setObjectName(QStringLiteral("AdvPageControlTabs"));

    // Page 1: the tiles.
    AdvTabSheetSzablony = new QWidget;
    AdvTabSheetSzablony->setObjectName(QStringLiteral("AdvTabSheetSzablony"));
    ListViewMotywy = new KafelkiLista(AdvTabSheetSzablony);
    ListViewMotywy->setObjectName(QStringLiteral("ListViewMotywy"));
    auto* u1 = new QVBoxLayout(AdvTabSheetSzablony);
    u1->setContentsMargins(4, 4, 4, 4);
    u1->addWidget(ListViewMotywy);
    AdvPageControlTabs->addTab(AdvTabSheetSzablony, QStringLiteral("Lista szablonów"));

    // Page 2: description, data file and person.
    AdvTabSheetUstawienia = new QWidget;
    AdvTabSheetUstawienia->setObjectName(QStringLiteral("AdvTabSheetUstawienia"));
    PanelNazwaSzablonu = panelTytulu(AdvTabSheetUstawienia, "PanelNazwaSzablonu");
    LabelOpis = etykietaOpisu(AdvTabSheetUstawienia, "LabelOpis");
    AdvOfficeCheckBoxWczytajDane
        = new QCheckBox(QStringLiteral("Wczytaj dane do projektu z pliku WT"), AdvTabSheetUstawienia);
    AdvOfficeCheckBoxWczytajDane->setObjectName(QStringLiteral("AdvOfficeCheckBoxWczytajDane"));
    AdvGroupBoxUstawieniaImportuDanych = new QGroupBox(AdvTabSheetUstawienia);
    AdvGroupBoxUstawieniaImportuDanych->setObjectName(QStringLiteral("AdvGroupBoxUstawieniaImportuDanych"));
    AdvEditPlikDG = new QLineEdit(AdvGroupBoxUstawieniaImportuDanych);
    AdvEditPlikDG->setObjectName(QStringLiteral("AdvEditPlikDG"));
    AdvEditPlikDG->setReadOnly(true);
    AdvEditPlikDG->setToolTip(QStringLiteral("Źródło danych genealogicznych (*.wt, *.wt8, *.ged)  "));
    auto* zmien = new QPushButton(QStringLiteral("Zmień ..."), AdvGroupBoxUstawieniaImportuDanych);
    zmien->setObjectName(QStringLiteral("AdvGlowButtonZmien"));
    AdvEditProbant = new QLineEdit(AdvGroupBoxUstawieniaImportuDanych);
    AdvEditProbant->setObjectName(QStringLiteral("AdvEditProbant"));
    AdvEditProbant->setReadOnly(true);
    auto* wybierz = new QPushButton(QStringLiteral("Wybierz ..."), AdvGroupBoxUstawieniaImportuDanych);
    wybierz->setObjectName(QStringLiteral("AdvGlowButtonWybierz"));
    auto* ug = new QGridLayout(AdvGroupBoxUstawieniaImportuDanych);
    ug->addWidget(new QLabel(QStringLiteral("Plik WT lub GEDCOM (*.wt, *.wt8, *.ged)"),
                      AdvGroupBoxUstawieniaImportuDanych),
        0, 0);
    ug->addWidget(AdvEditPlikDG, 1, 0);
    ug->addWidget(zmien, 1, 1);
    ug->addWidget(new QLabel(QStringLiteral("Wybrana osoba"), AdvGroupBoxUstawieniaImportuDanych), 2, 0);
    ug->addWidget(AdvEditProbant, 3, 0);
    ug->addWidget(wybierz, 3, 1);
    ug->setColumnStretch(0, 1);
    for (QPushButton* b : { zmien, wybierz })
        b->setMinimumWidth(100);
    auto* u2 = new QVBoxLayout(AdvTabSheetUstawienia);
    u2->addWidget(PanelNazwaSzablonu);
    u2->addWidget(LabelOpis, 1);
    u2->addWidget(AdvOfficeCheckBoxWczytajDane);
    u2->addWidget(AdvGroupBoxUstawieniaImportuDanych);
    // Hidden until "Wczytaj dane" is checked; AdvPageControlTabsChange keeps it in step with the
    // box.
    AdvGroupBoxUstawieniaImportuDanych->setVisible(false);
    AdvPageControlTabs->addTab(AdvTabSheetUstawienia, QStringLiteral("  Ustawienia "));

    // Page 3: the ancestor fan's values.
    AdvTabSheetUstawieniaPrzodkow = new QWidget;
    AdvTabSheetUstawieniaPrzodkow->setObjectName(QStringLiteral("AdvTabSheetUstawieniaPrzodkow"));
    PanelNazwaSzablonu2 = panelTytulu(AdvTabSheetUstawieniaPrzodkow, "PanelNazwaSzablonu2");
    LabelOpis2 = etykietaOpisu(AdvTabSheetUstawieniaPrzodkow, "LabelOpis2");
    auto* grupa = new QGroupBox(QStringLiteral(" Ustawienia "), AdvTabSheetUstawieniaPrzodkow);
    grupa->setObjectName(QStringLiteral("AdvGroupBoxUstawienia"));
    ParamPokolenia = new QComboBox(grupa);
    ParamPokolenia->setObjectName(QStringLiteral("ParamPokolenia"));
    // The generation list holds the texts "3" to "7".
    for (int i = 3; i <= 7; ++i)
        ParamPokolenia->addItem(QString::number(i));
    const ParametryWachlarza domyslne;
    // The default is chosen by matching its text; the list cannot be edited, so a default outside
    // "3".."7" leaves the first item selected.
    ParamPokolenia->setCurrentText(domyslne.Pokolenia);
    auto dlugosc = [&](const char* nazwa, const QString& wartosc, double max) {
        // Each length field takes real values from 1.0 up to the given maximum.
        auto* e = new EdycjaLiczby(QString::fromLatin1(nazwa), EdycjaLiczby::Rzeczywista, 1.0, max, grupa);
        e->setText(DoubleNaTekst(TekstNaDouble(wartosc, 0.0, true), 2)); // centimetres with two decimals
        e->UstawSufiks(QStringLiteral(" cm"));
        return e;
    };
    ParamZdjecieW = dlugosc("ParamZdjecieW", domyslne.ZdjecieW, 10.0);
    ParamZdjecieH = dlugosc("ParamZdjecieH", domyslne.ZdjecieH, 10.0);
    ParamMarginLeft = dlugosc("ParamMarginLeft", domyslne.MarginLeft, 10.0);
    ParamMarginRight = dlugosc("ParamMarginRight", domyslne.MarginRight, 10.0);
    ParamMarginTop = dlugosc("ParamMarginTop", domyslne.MarginTop, 10.0);
    ParamMarginBottom = dlugosc("ParamMarginBottom", domyslne.MarginBottom, 10.0);
    // Spacing between persons is the one length capped at 5 cm; every other one allows 10 cm.
    ParamSpaceX = dlugosc("ParamSpaceX", domyslne.SpaceX, 5.0);
    ParamSpaceY = dlugosc("ParamSpaceY", domyslne.SpaceY, 10.0);
    ParamSpaceF = dlugosc("ParamSpaceF", domyslne.SpaceF, 10.0);
    ParamMirror = new QCheckBox(QStringLiteral("Lustrzane odbicie"), grupa);
    ParamMirror->setObjectName(QStringLiteral("ParamMirror"));
    ParamHidePerson = new QCheckBox(QStringLiteral("Ukryj brakujących przodków"), grupa);
    ParamHidePerson->setObjectName(QStringLiteral("ParamHidePerson"));

    // Two label/field column pairs, 0-1 and 2-3; the stretch in column 4 keeps them packed to the
    // left.
    auto* uf = new QGridLayout(grupa);
    auto naglowek = [&](const QString& tekst, int wiersz, int kolumna) {
        auto* l = new QLabel(tekst, grupa);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // Headings span both columns of their pair.
        uf->addWidget(l, wiersz, kolumna, 1, 2);
    };
    auto pole = [&](const QString& tekst, QWidget* w, int wiersz, int kolumna) {
        uf->addWidget(new QLabel(tekst, grupa), wiersz, kolumna);
        uf->addWidget(w, wiersz, kolumna + 1);
    };
    pole(QStringLiteral("Liczba pokoleń"), ParamPokolenia, 0, 0);
    naglowek(QStringLiteral("Wymiary zdjęć"), 1, 0);
    pole(QStringLiteral("Szerokość"), ParamZdjecieW, 2, 0);
    pole(QStringLiteral("Wysokość"), ParamZdjecieH, 3, 0);
    naglowek(QStringLiteral("Odstępy pomiędzy"), 4, 0);
    pole(QStringLiteral("Osobami"), ParamSpaceX, 5, 0);
    pole(QStringLiteral("Pokoleniami"), ParamSpaceY, 6, 0);
    pole(QStringLiteral("Związkami"), ParamSpaceF, 7, 0);
    naglowek(QStringLiteral("Marginesy strony"), 1, 2);
    pole(QStringLiteral("Lewy"), ParamMarginLeft, 2, 2);
    pole(QStringLiteral("Prawy"), ParamMarginRight, 3, 2);
    pole(QStringLiteral("Górny"), ParamMarginTop, 4, 2);
    pole(QStringLiteral("Dolny"), ParamMarginBottom, 5, 2);
    naglowek(QStringLiteral("Inne"), 6, 2);
    uf->addWidget(ParamMirror, 7, 2, 1, 2);
    uf->addWidget(ParamHidePerson, 8, 2, 1, 2);
    uf->setColumnMinimumWidth(1, 140);
    uf->setColumnMinimumWidth(3, 140);
    uf->setHorizontalSpacing(12);
    uf->setColumnStretch(4, 1);

    auto* u3 = new QVBoxLayout(AdvTabSheetUstawieniaPrzodkow);
    u3->addWidget(PanelNazwaSzablonu2);
    u3->addWidget(LabelOpis2, 1);
    u3->addWidget(grupa);
    AdvPageControlTabs->addTab(AdvTabSheetUstawieniaPrzodkow, QStringLiteral("  Ustawienia "));

    AdvGlowButtonWstecz = new QPushButton(QStringLiteral("<<   Wstecz"), this);
    AdvGlowButtonWstecz->setObjectName(QStringLiteral("AdvGlowButtonWstecz"));
    AdvGlowButtonZastosuj = new QPushButton(QStringLiteral("Dalej    >>"), this);
    AdvGlowButtonZastosuj->setObjectName(QStringLiteral("AdvGlowButtonZastosuj"));
    AdvGlowButtonZastosuj->setDefault(true);
    AdvGlowButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    AdvGlowButtonAnuluj->setObjectName(QStringLiteral("AdvGlowButtonAnuluj"));
    for (QPushButton* b : { AdvGlowButtonWstecz, AdvGlowButtonZastosuj, AdvGlowButtonAnuluj })
        b->setMinimumSize(110, 30);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(AdvGlowButtonWstecz);
    przyciski->addWidget(AdvGlowButtonZastosuj);
    przyciski->addSpacing(16);
    przyciski->addWidget(AdvGlowButtonAnuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(AdvPageControlTabs, 1);
    uklad->addLayout(przyciski);

    // The default chooser works only when the parent is a TFormManager; with any other parent it
    // returns an empty list, and WybierzOsobyClick then changes nothing.
    WyborOsob = [](QWidget* parent, const QString& plik, bool multi) {
        auto* manager = qobject_cast<TFormManager*>(parent);
        if (manager)
            return PokazWyborOsob(*manager, plik, multi);
        return QList<int>();
    };

    connect(AdvGlowButtonZastosuj, &QPushButton::clicked, this, [this] { AdvGlowButtonZastosujClick(); });
    connect(AdvGlowButtonWstecz, &QPushButton::clicked, this, [this] { AdvGlowButtonWsteczClick(); });
    connect(AdvGlowButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvOfficeCheckBoxWczytajDane, &QCheckBox::clicked, this, [this] { WczytajDaneClick(); });
    connect(zmien, &QPushButton::clicked, this, [this] { ZmienPlikClick(); });
    connect(wybierz, &QPushButton::clicked, this, [this] { WybierzOsobyClick(); });
    connect(
        ListViewMotywy, &KafelkiLista::zaznaczenieZmienione, this, [this] { AdvPageControlTabsChange(); });
    // Activating a tile does the same as pressing Next.
    connect(ListViewMotywy, &KafelkiLista::aktywowany, this, [this] { AdvGlowButtonZastosujClick(); });
    connect(ListViewMotywy, &KafelkiLista::rozmiarZmieniony, this, [this] {
        // Zmiana is raised only around the repaint request, and rysujKafelek draws nothing while
        // it is set.
        Zmiana = true;
        ListViewMotywy->viewport()->update();
        Zmiana = false;
    });
    AdvEditPlikDG->installEventFilter(this);
    AdvEditProbant->installEventFilter(this);
    ListViewMotywy->UstawRysowanie([this](QPainter& p, const QRect& r, int i, bool zazn, bool wsk) {
        rysujKafelek(p, r, i, zazn, wsk);
    });
    // Starts on the tile page, with the other two pages hidden.
    pokazStrone(AdvTabSheetSzablony);
}

QList<EdycjaLiczby*> TFormSzablonWybor::dlugosci() const
{
    return { ParamZdjecieW, ParamZdjecieH, ParamMarginLeft, ParamMarginRight, ParamMarginTop,
        ParamMarginBottom, ParamSpaceX, ParamSpaceY, ParamSpaceF };
}

bool TFormSzablonWybor::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == AdvEditPlikDG) {
            ZmienPlikClick();
            // A double click on either read-only field opens the same dialog as its button, and
            // the event is consumed.
            return true;
        }
        if (o == AdvEditProbant) {
            WybierzOsobyClick();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFormSzablonWybor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TFormSzablonWybor::FormActivate()
{
    for (EdycjaLiczby* e : dlugosci())
        e->UstawSufiks(QStringLiteral(" cm"));
    // Every showing restarts the wizard on the tile page with a freshly filled list.
    pokazStrone(AdvTabSheetSzablony);
    WypelnijListe();
    // The file is compared without regard to case; only a real change of file resets the field to
    // gPlikWT and drops the chosen person, whose id belongs to the old file.
    if (AdvEditPlikDG->text().isEmpty() || AdvEditPlikDG->text().toUpper() != gPlikWT.toUpper()) {
        AdvEditPlikDG->setText(gPlikWT);
        wyczyscOsobe();
    }
    AdvPageControlTabsChange();
}

void TFormSzablonWybor::WypelnijListe()
{
    ListViewMotywy->Wyczysc();
    ListViewMotywy->UstawGrupowanie(false);
    // Clearing the name makes Wybor report no template until zakoncz runs again, which
    // PokazWyborSzablonu reads as cancel. Clearing the preview cache makes changed images be read
    // again.
    mNazwaSzablonu.clear();
    mPodglady.clear();
    for (const GFTloSVG& t : gView.ThemeCatalog.Templates)
        ListViewMotywy->DodajKafelek(t.Name, QStringList { t.Name, t.FilePath });
    AdvGlowButtonZastosuj->setEnabled(ListViewMotywy->Zaznaczony() >= 0);
}

const QImage& TFormSzablonWybor::podglad(const QString& plik)
{
    auto it = mPodglady.find(plik);
    if (it == mPodglady.end())
        it = mPodglady.insert(plik, ReadImage(plik)); // opened once, and only as a regular file
    return *it;
}

void TFormSzablonWybor::rysujKafelek(
    QPainter& painter, const QRect& obszar, int indeks, bool zaznaczony, bool wskazany)
{
    // Tiles 19 pixels wide or narrower are not drawn.
    if (Zmiana || obszar.width() <= 19)
        return;
    const QStringList wpis = ListViewMotywy->KafelekNr(indeks).Dane.toStringList();
    if (wpis.size() < 2)
        return;
    QRect r = obszar;
    // The left inset is 10 pixels for a tile starting left of x = 51, otherwise 5. For a tile at
    // (0,0) of 200×200, r runs from x 10 to 194 and from y 0 to 194.
    r.setLeft(r.left() + (r.left() < 51 ? 10 : 5));
    r.setRight(r.right() - 5);
    r.setBottom(r.bottom() - 5);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(r, ListViewMotywy->palette().color(QPalette::Base));
    DrawRoundTile(painter, r, kSzary, -1, kSzary, 1, 5, -1);

    // The image box is inset 10 pixels and leaves 60 pixels at the bottom for the title. For r of
    // 185×195 it is 165×135 at (10,10) from r's corner.
    const QRect obraz(r.left() + 10, r.top() + 10, r.width() - 20, r.height() - 60);
    const QImage& p = podglad(wpis[1]);
    if (!p.isNull() && obraz.width() > 0 && obraz.height() > 0) {
        // The preview keeps its aspect ratio and is centred in the box: a 400×200 image in 165×135
        // becomes 165×82, offset 26 pixels down.
        const QSize rozmiar = p.size().scaled(obraz.size(), Qt::KeepAspectRatio);
        const QRect cel(obraz.left() + (obraz.width() - rozmiar.width()) / 2,
            obraz.top() + (obraz.height() - rozmiar.height()) / 2, rozmiar.width(), rozmiar.height());
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(cel, p);
        painter.setPen(QPen(GdiplusColor(kSzary, 255), 2));
        painter.setBrush(Qt::NoBrush);
        // The frame lies 3 pixels outside the drawn image.
        painter.drawRect(QRectF(cel).adjusted(-3, -3, 3, 3));
        painter.restore();
    }
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(12);
    painter.setFont(f);
    painter.setPen(Qt::black);
    painter.drawText(QRect(r.left(), r.bottom() - 50, r.width(), 50), Qt::AlignCenter | Qt::TextWordWrap,
        TytulSzablonu(wpis[0]));

    if (zaznaczony) {
        DrawRoundTile(painter, r, kZaznaczenie, 80, 0, 1, 5, -1);
        // The outline is drawn again over the selection overlay so the border stays visible.
        DrawRoundTile(painter, r, kSzary, -1, kSzary, 1, 5, -1);
    } else if (wskazany) {
        // The hover overlay is drawn only when the tile is not selected.
        DrawRoundTile(painter, r, kZielony, 30, 0, 1, 5, -1);
    }
}

QString TFormSzablonWybor::Rodzaj() const
{
    const int i = ListViewMotywy->Zaznaczony();
    // With no tile selected the kind is empty, so every comparison with "04" or "05" fails.
    if (i < 0)
        return {};
    return RodzajSzablonu(ListViewMotywy->KafelekNr(i).Dane.toStringList().value(0));
}

void TFormSzablonWybor::pokazStrone(QWidget* strona)
{
    for (QWidget* s : { AdvTabSheetSzablony, AdvTabSheetUstawienia, AdvTabSheetUstawieniaPrzodkow })
        AdvPageControlTabs->setTabVisible(AdvPageControlTabs->indexOf(s), s == strona);
    AdvPageControlTabs->setCurrentWidget(strona);
    AdvPageControlTabsChange();
}

void TFormSzablonWybor::AdvPageControlTabsChange()
{
    QWidget* strona = AdvPageControlTabs->currentWidget();
    const bool lista = strona == AdvTabSheetSzablony;
    AdvGlowButtonWstecz->setEnabled(!lista);
    // On the tile page Next needs a selected tile; on the later pages it is always enabled.
    AdvGlowButtonZastosuj->setEnabled(!lista || ListViewMotywy->Zaznaczony() >= 0);
    // The button reads "Zakończ" on the last page, which is the fan page, or the settings page for
    // any kind other than "04".
    const bool koniec = strona == AdvTabSheetUstawieniaPrzodkow
        || (strona == AdvTabSheetUstawienia && Rodzaj() != QLatin1String("04"));
    AdvGlowButtonZastosuj->setText(koniec ? QStringLiteral("Zakończ") : QStringLiteral("Dalej    >>"));
    AdvGroupBoxUstawieniaImportuDanych->setVisible(AdvOfficeCheckBoxWczytajDane->isChecked());
    // Hiding missing ancestors makes sense only with a chosen person.
    ParamHidePerson->setEnabled(ProbandId != -1);
}

void TFormSzablonWybor::AdvGlowButtonZastosujClick()
{
    const int i = ListViewMotywy->Zaznaczony();
    // Title and description are refreshed on every press while a tile is selected, not only when
    // leaving the tile page.
    if (i >= 0) {
        const QStringList wpis = ListViewMotywy->KafelekNr(i).Dane.toStringList();
        const QString nazwa = wpis.value(0);
        PanelNazwaSzablonu->setText(TytulSzablonu(nazwa));
        PanelNazwaSzablonu2->setText(TytulSzablonu(nazwa));
        // A template's own description, else the one of its language and kind.
        const QDir folder = QFileInfo(wpis.value(1)).dir();
        QString tekst;
        const QStringList opisy { nazwa + QStringLiteral(".txt"), nazwa.left(5) + QStringLiteral(".txt") };
        for (const QString& opis : opisy) {
            QByteArray bajty;
            // The first description file that can be read wins; if neither can be read, the labels
            // are left empty.
            if (BezpiecznyPlik::Czytaj(folder.filePath(opis), BezpiecznyPlik::LimitUstawien, bajty)) {
                tekst = QString::fromUtf8(bajty).trimmed();
                break;
            }
        }
        LabelOpis->setText(tekst);
        LabelOpis2->setText(tekst);
    }
    QWidget* strona = AdvPageControlTabs->currentWidget();
    if (strona == AdvTabSheetSzablony) {
        if (i < 0) {
            hooks().information(this, gTytulAplikacji, QStringLiteral("Wybierz szablon!"));
            return;
        }
        pokazStrone(AdvTabSheetUstawienia);
    } else if (strona == AdvTabSheetUstawienia) {
        // With data loading on, the settings page cannot be left until a person is chosen.
        if (AdvOfficeCheckBoxWczytajDane->isChecked() && ProbandId == -1) {
            hooks().information(
                this, gTytulAplikacji, QStringLiteral("Wybierz osobę, dla której mają być wczytane dane!"));
            return;
        }
        if (Rodzaj() != QLatin1String("04"))
            zakoncz();
        else
            pokazStrone(AdvTabSheetUstawieniaPrzodkow);
    } else {
        ParamHidePerson->setEnabled(ProbandId != -1);
        zakoncz();
    }
}

void TFormSzablonWybor::zakoncz()
{
    const int i = ListViewMotywy->Zaznaczony();
    if (i < 0)
        return;
    const QString nazwa = ListViewMotywy->KafelekNr(i).Dane.toStringList().value(0);
    // A choice the template cannot hold is said here, while another template can still be chosen.
    WyborKreatora wybor = Wybor();
    wybor.NazwaSzablonu = nazwa;
    if (const QString odmowa = SzablonNieMiesci(wybor, gPathTemplate); !odmowa.isEmpty()) {
        hooks().information(this, gTytulAplikacji, odmowa);
        return;
    }
    mNazwaSzablonu = nazwa;
    // The data file becomes the global one only on a finished wizard; cancelling leaves gPlikWT
    // unchanged.
    gPlikWT = AdvEditPlikDG->text();
    accept();
}

void TFormSzablonWybor::AdvGlowButtonWsteczClick()
{
    QWidget* strona = AdvPageControlTabs->currentWidget();
    // On the tile page Back does nothing; its button is disabled there anyway.
    if (strona == AdvTabSheetUstawieniaPrzodkow)
        pokazStrone(AdvTabSheetUstawienia);
    else if (strona == AdvTabSheetUstawienia)
        pokazStrone(AdvTabSheetSzablony);
}

void TFormSzablonWybor::wyczyscOsobe()
{
    // Only the proband and the displayed names are reset here; WybraneId keeps its contents until
    // the next choice of people.
    ProbandId = -1;
    AdvEditProbant->clear();
    AdvPageControlTabsChange();
}

void TFormSzablonWybor::WczytajDaneClick()
{
    if (!AdvOfficeCheckBoxWczytajDane->isChecked())
        wyczyscOsobe();
    AdvPageControlTabsChange();
}

void TFormSzablonWybor::ZmienPlikClick()
{
    const QString plik
        = hooks().openFile(this, QStringLiteral("Wskaż plik z danymi genealogicznymi"), AdvEditPlikDG->text(),
            QStringLiteral("Plik WT lub GEDCOM (*.wt8 *.wt *.ged);;Plik w formacie WT (*.wt8 *.wt);;"
                           "Plik GEDCOM (*.ged)"));
    // A cancelled file dialog keeps the old file and the chosen person.
    if (plik.isEmpty())
        return;
    AdvEditPlikDG->setText(plik);
    wyczyscOsobe();
}

void TFormSzablonWybor::WybierzOsobyClick()
{
    // Several people can be picked only for templates of kind "05".
    const bool wiele = Rodzaj() == QLatin1String("05");
    // The date format is set before the chooser opens, so the person list shows dates in the
    // global format.
    UstawFormatDaty(FormatDatyGlobal, FormatDatyAddSuffixR);
    const QList<int> ids = WyborOsob ? WyborOsob(parentWidget(), AdvEditPlikDG->text(), wiele) : QList<int>();
    // An empty result, such as a cancelled chooser, keeps the previous choice.
    if (ids.isEmpty())
        return;
    WybraneId.clear();
    QString nazwy;
    for (const int id : ids) {
        // At most 20 ids are kept: of 25 chosen, the first 20 stay and the message shows once.
        if (WybraneId.size() == kMaksOsob) {
            hooks().information(
                this, gTytulAplikacji, QStringLiteral("Nie można wstawić więcej niż 20 osób!"));
            break;
        }
        // The first id in the chooser's order becomes the proband.
        if (WybraneId.isEmpty())
            ProbandId = id;
        // Only people found in gBazaWT add a name to the ";"-separated text, but every id that
        // gets past the limit is kept in WybraneId.
        if (const WT_Osoba* o = gBazaWT.ZnajdzOsobe(id))
            nazwy = PolaczZSeparatorem(nazwy, QStringLiteral(";"),
                FormatujNazweOsoby(*o, TrybNazwyOsoby::ImieNazwiskoRodowe, false));
        WybraneId.append(id);
    }
    AdvEditProbant->setText(nazwy);
    AdvPageControlTabsChange();
}

ParametryWachlarza TFormSzablonWybor::ParametryFanu() const
{
    ParametryWachlarza p;
    // The values are read from the controls even when the fan page was never shown, so they carry
    // the defaults set in the constructor.
    p.Pokolenia = ParamPokolenia->currentText();
    p.ZdjecieW = ParamZdjecieW->text();
    p.ZdjecieH = ParamZdjecieH->text();
    p.MarginLeft = ParamMarginLeft->text();
    p.MarginRight = ParamMarginRight->text();
    p.MarginTop = ParamMarginTop->text();
    p.MarginBottom = ParamMarginBottom->text();
    p.SpaceX = ParamSpaceX->text();
    p.SpaceY = ParamSpaceY->text();
    p.SpaceF = ParamSpaceF->text();
    p.Mirror = ParamMirror->isChecked();
    p.HidePerson = ParamHidePerson->isChecked();
    return p;
}

WyborKreatora TFormSzablonWybor::Wybor() const
{
    WyborKreatora w;
    w.NazwaSzablonu = mNazwaSzablonu;
    w.Proband = ProbandId;
    w.WybraneOsoby = WybraneId;
    w.Wachlarz = ParametryFanu();
    return w;
}

TFormSzablonWybor* FormSzablonWybor(QWidget* parent)
{
    // One form is shared by all calls; parent is used only the first time, and a destroyed form is
    // made again on the next call.
    static QPointer<TFormSzablonWybor> form;
    if (!form)
        form = new TFormSzablonWybor(parent);
    return form;
}

WynikKreatora PokazWyborSzablonu(TFormManager& manager, WyborKreatora& wybor)
{
    TFormSzablonWybor* form = FormSzablonWybor(&manager);
    WysrodkujOkno(form, &manager);
    form->exec();
    // wybor is overwritten even on cancel; the cancel is recognised by the empty template name,
    // which WypelnijListe sets on each showing.
    wybor = form->Wybor();
    if (wybor.NazwaSzablonu.isEmpty())
        return {};
    return WynikKreatora { wybor.NazwaSzablonu, wybor.Proband };
}
