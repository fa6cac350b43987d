/*
 * Theme chooser dialog: shows the themes of gView.ThemeCatalog as tiles grouped by category and
 * hands back the chosen name in WybranyMotyw. Each tile is drawn by pointing gView.CurrentTheme at
 * that tile's theme for a moment and then restoring it. The list is rebuilt every time the dialog
 * is shown. Themes in the user category can be added from a JPEG, which is copied into gPathMotywy
 * with a preview, or deleted, which reloads the whole catalog. PokazWyborMotywu runs one shared
 * instance modally, with the project's theme display forced on while it is open.
 */
#include "ui/Motywwybor.h"

#include "model/BezpiecznyPlik.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Rotate.h"
#include "ui/DialogiProgramu.h"
#include "ui/Hooks.h"
#include "ui/KafelkiLista.h"
#include "ui/TWaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Colour values passed to DrawRoundTile: the tile frame, the selected outline and the hovered
// outline.
const int kSzary = 8421504;
const int kZaznaczenie = 15832916;
const int kZielony = 32768;
// Category of the themes the user may delete; added files get it as a prefix to their names.
const QString kKategoriaUzytkownika = QStringLiteral("CU");

} // namespace

TFormMotywWybor::TFormMotywWybor(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormMotywWybor"));
    setWindowTitle(QStringLiteral("Motywy"));
    resize(776, 484);

    auto* zakladki = new QTabWidget(this);
    zakladki->setObjectName(QStringLiteral("AdvPageControl1"));
    auto* strona = new QWidget;
    strona->setObjectName(QStringLiteral("AdvTabSheetDanePrzodkow"));
    zakladki->addTab(strona, QStringLiteral("Lista motywów graficznych "));
    ListViewMotywy = new KafelkiLista(strona);
    ListViewMotywy->setObjectName(QStringLiteral("ListViewMotywy"));
    // Cleared by WypelnijListe on the first show.
    ListViewMotywy->Zajety = true;
    auto* ukladStrony = new QVBoxLayout(strona);
    ukladStrony->setContentsMargins(4, 4, 4, 4);
    ukladStrony->addWidget(ListViewMotywy);

    mDodaj = new QPushButton(QStringLiteral("Dodaj motyw z pliku"), this);
    mDodaj->setObjectName(QStringLiteral("AdvGlowButton2"));
    mUsun = new QPushButton(QStringLiteral("Usuń"), this);
    mUsun->setObjectName(QStringLiteral("AdvGlowButtonUsunMotyw"));
    mUsun->setEnabled(false);
    mZastosuj = new QPushButton(QStringLiteral("Wybierz motyw"), this);
    mZastosuj->setObjectName(QStringLiteral("AdvGlowButtonZastosuj"));
    mZastosuj->setDefault(true);
    mAnuluj = new QPushButton(QStringLiteral("Zamknij"), this);
    mAnuluj->setObjectName(QStringLiteral("AdvGlowButtonAnuluj"));
    // Each button is at least 110 px wide, or its text width plus 16 when that is more, and 30 px
    // high.
    for (QPushButton* b : { mDodaj, mUsun, mZastosuj, mAnuluj })
        b->setMinimumSize(std::max(110, b->sizeHint().width() + 16), 30);

    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(mDodaj);
    przyciski->addWidget(mUsun);
    przyciski->addStretch(1);
    przyciski->addWidget(mZastosuj);
    przyciski->addWidget(mAnuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(zakladki, 1);
    uklad->addLayout(przyciski);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Zwigrup1 = PopupMenu1->addAction(QStringLiteral("Zwiń grupę"), this, [this] { Zwigrup1Click(); });
    Zwigrup1->setObjectName(QStringLiteral("Zwigrup1"));
    PopupMenu1->addSeparator();
    PopupMenu1
        ->addAction(QStringLiteral("Rozwiń wszystkie grupy"), this, [this] { Rozwiwszystkiegrupy1Click(); })
        ->setObjectName(QStringLiteral("Rozwiwszystkiegrupy1"));
    PopupMenu1->addAction(QStringLiteral("Zwiń wszystkie grupy"), this, [this] { Zwiwszystkiegrupy1Click(); })
        ->setObjectName(QStringLiteral("Zwiwszystkiegrupy1"));

    connect(mDodaj, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
    connect(mUsun, &QPushButton::clicked, this, [this] { UsunMotyw(); });
    connect(mZastosuj, &QPushButton::clicked, this, [this] { AdvGlowButtonZastosujClick(); });
    connect(mAnuluj, &QPushButton::clicked, this, [this] { AdvGlowButtonAnulujClick(); });
    connect(ListViewMotywy, &KafelkiLista::zaznaczenieZmienione, this,
        [this](int i) { ListViewMotywySelectItem(i); });
    connect(ListViewMotywy, &KafelkiLista::aktywowany, this, [this](int) { AdvGlowButtonZastosujClick(); });
    // PrzygotujMenu remembers the group under the header, so that "Zwiń grupę" acts on that group.
    connect(ListViewMotywy, &KafelkiLista::menuNaglowka, this, [this](int grupa, const QPoint& p) {
        PrzygotujMenu(grupa);
        PopupMenu1->popup(p);
    });
    ListViewMotywy->UstawRysowanie([this](QPainter& p, const QRect& r, int i, bool zazn, bool wsk) {
        rysujKafelek(p, r, i, zazn, wsk);
    });
}

// The list is refilled on every show, so it follows a catalog reloaded since the last show; this
// also empties WybranyMotyw and the selection.
void TFormMotywWybor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    WypelnijListe();
}

// Returns the theme name stored in the tile's data, or an empty string for an index out of range,
// such as -1 when nothing is selected.
QString TFormMotywWybor::nazwaKafelka(int indeks) const
{
    if (indeks < 0 || indeks >= ListViewMotywy->LiczbaKafelkow())
        return {};
    return ListViewMotywy->KafelekNr(indeks).Dane.toString();
}

// Each category becomes group 100 + its index, captioned with its theme count. For example, a
// third category with 3 themes becomes group 102 "name (3)". A theme whose Category is not in
// Categories gets no tile.
void TFormMotywWybor::WypelnijListe()
{
    ListViewMotywy->Wyczysc();
    WybranyMotyw.clear();
    // Lifts the busy state set in the constructor, so rysujKafelek draws again.
    Zajety = false;
    ListViewMotywy->Zajety = false;
    ListViewMotywy->UstawGrupowanie(true);
    const GFTlaSVG& katalog = gView.ThemeCatalog;
    for (int c = 0; c < int(katalog.Categories.size()); ++c) {
        const QString& kategoria = katalog.Categories[c];
        int liczba = 0;
        for (const GFTloSVG& t : katalog.Themes)
            liczba += t.Category == kategoria ? 1 : 0;
        ListViewMotywy->DodajGrupe(
            100 + c, kategoria + QStringLiteral(" (") + QString::number(liczba) + QStringLiteral(")"), true);
        for (const GFTloSVG& t : katalog.Themes)
            if (t.Category == kategoria)
                ListViewMotywy->DodajKafelek(t.Name, t.Name, 100 + c);
    }
    mZastosuj->setEnabled(ListViewMotywy->Zaznaczony() >= 0);
    mUsun->setEnabled(false);
}

// CurrentTheme is cleared first because it may point at a catalog entry that Wyczysc discards. The
// catalog is then reloaded in order: shape themes, image themes, then user themes from
// gPathMotywy.
void TFormMotywWybor::PrzeladujMotywy()
{
    TWaitCursor kursor;
    gView.CurrentTheme = nullptr;
    GFTlaSVG& katalog = gView.ThemeCatalog;
    katalog.Wyczysc();
    katalog.LoadShapeThemes();
    katalog.LoadImageThemes();
    katalog.LoadUserThemes(gPathMotywy);
    WypelnijListe();
}

bool TFormMotywWybor::GrupaZwinieta(int id) const
{
    return ListViewMotywy->GrupaZwinieta(id);
}

void TFormMotywWybor::ZwinGrupy(int id, bool zwin)
{
    ListViewMotywy->ZwinGrupy(id, zwin);
}

// Draws nothing while busy or when the tile is under 20 px wide.
void TFormMotywWybor::rysujKafelek(
    QPainter& painter, const QRect& obszar, int indeks, bool zaznaczony, bool wskazany)
{
    if (Zajety || obszar.width() < 20)
        return;
    QRect r = obszar;
    // The left inset is 10 px for a tile starting within 50 px of the list's left edge and 5 px
    // otherwise. For example, a tile at left 40 starts its frame at 50.
    r.setLeft(r.left() + (r.left() <= 50 ? 10 : 5));
    r.setRight(r.right() - 5);
    try {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(r, ListViewMotywy->palette().color(QPalette::Base));
        DrawRoundTile(painter, r, kSzary, -1, kSzary, 1, 5, -1);

        painter.save();
        painter.setClipRect(r);
        // The page's current theme is saved and put back after the preview, so drawing tiles does
        // not change which theme the page uses.
        GFTloSVG* poprzedni = gView.CurrentTheme;
        GFTloSVG* motyw = gView.ThemeCatalog.FindTheme(nazwaKafelka(indeks));
        if (motyw) {
            gView.CurrentTheme = motyw;
            painter.translate(r.left() + 5, r.top() + 5);
            // The preview is drawn inside a 5 px margin of the framed rectangle.
            gView.DrawThemePreview(true, painter, r.width() - 10, r.height() - 10, 0, 0, false, false, true);
        }
        gView.CurrentTheme = poprzedni;
        painter.restore();

        if (zaznaczony)
            DrawRoundTile(painter, r, kZaznaczenie, 30, kSzary, 1, 5, -1);
        else if (wskazany)
            DrawRoundTile(painter, r, kZielony, 30, 0, 1, 5, -1);
    } catch (...) {
        // One tile that cannot be drawn stays as far as it got.
    }
}

// Delete is enabled only when the selected tile's theme is in the user category.
void TFormMotywWybor::ListViewMotywySelectItem(int indeks)
{
    mZastosuj->setEnabled(indeks >= 0);
    const GFTloSVG* motyw = gView.ThemeCatalog.FindTheme(nazwaKafelka(indeks));
    mUsun->setEnabled(indeks >= 0 && motyw && motyw->Category == kKategoriaUzytkownika);
}

// Also run by activating a tile. With no selection it does nothing; otherwise it stores the name
// and accepts.
void TFormMotywWybor::AdvGlowButtonZastosujClick()
{
    const int i = ListViewMotywy->Zaznaczony();
    if (i < 0)
        return;
    WybranyMotyw = nazwaKafelka(i);
    accept();
}

void TFormMotywWybor::AdvGlowButtonAnulujClick()
{
    // The name is emptied so that a cancel returns an empty string from PokazWyborMotywu.
    WybranyMotyw.clear();
    reject();
}

void TFormMotywWybor::PrzygotujMenu(int grupaId)
{
    ZapamietanaGrupa = grupaId;
    // The entry's text offers the opposite of the group's current state.
    Zwigrup1->setText(GrupaZwinieta(grupaId) ? QStringLiteral("Rozwiń") : QStringLiteral("Zwiń"));
}

void TFormMotywWybor::Zwigrup1Click()
{
    ZwinGrupy(ZapamietanaGrupa, !GrupaZwinieta(ZapamietanaGrupa));
}

// Group id -1 applies the change to every group.
void TFormMotywWybor::Rozwiwszystkiegrupy1Click()
{
    ZwinGrupy(-1, false);
}

void TFormMotywWybor::Zwiwszystkiegrupy1Click()
{
    ZwinGrupy(-1, true);
}

// Adds a user theme: reads the picked file under the picture size limit, then copies it as "CU" +
// file name into gPathMotywy. An existing file of that name is refused with a message. QSaveFile
// writes to a temporary file and only replaces the target on commit, so a failed write leaves no
// partial theme file.
void TFormMotywWybor::AdvGlowButton1Click()
{
    const QString plik = hooks().openFile(
        this, QStringLiteral("Otwórz"), QString(), QStringLiteral("JPEG Image File (*.jpg)"));
    if (plik.isEmpty())
        return;
    // Only a regular file within the picture cap: copying a FIFO or a device would never end. The
    // picture is read once, from the descriptor the safe opener checked, and its bytes are copied.
    QString powod;
    QByteArray bajty;
    if (!BezpiecznyPlik::Czytaj(plik, BezpiecznyPlik::LimitObrazu, bajty, &powod)) {
        hooks().warning(this, gTytulAplikacji,
            QStringLiteral("Nie można skopiować pliku [%1] do folderu motywów (%2)!").arg(plik, powod));
        return;
    }
    const QString nazwa = kKategoriaUzytkownika + QFileInfo(plik).fileName();
    QDir().mkpath(gPathMotywy);
    const QString cel = QDir(gPathMotywy).filePath(nazwa);
    if (QFileInfo::exists(cel)) {
        hooks().information(
            this, gTytulAplikacji, QStringLiteral("Motyw o takiej nazwie został już wczytany!"));
        return;
    }
    QSaveFile kopia(cel);
    if (!kopia.open(QIODevice::WriteOnly) || kopia.write(bajty) != bajty.size() || !kopia.commit()) {
        // Any other failed copy (unreadable picture, folder without write access) is not a name clash.
        hooks().warning(this, gTytulAplikacji,
            QStringLiteral("Nie można skopiować pliku [") + plik + QStringLiteral("] do folderu motywów!"));
        return;
    }
    const QFileInfo info(cel);
    // Writes "<base name>.preview" beside the copy, scaled with 300; UsunMotyw removes this file
    // together with the theme.
    ScaleImageToFile(
        cel, info.dir().filePath(info.completeBaseName() + QStringLiteral(".preview")), 300, -1, nullptr);
    GFTloSVG motyw;
    motyw.FilePath = cel;
    // ParseThemeName fills the theme from its file path; when it fails, nothing is added to the
    // catalog.
    if (!ParseThemeName(motyw))
        return;
    gView.ThemeCatalog.AddTheme(motyw);
    gView.CurrentTheme = nullptr;
    // Records the new theme's name on the project's background as pending, then rebuilds the list
    // so the new tile appears.
    gView.CurrentProject().Tlo.ThemePending = motyw.Name;
    WypelnijListe();
}

// Only a selected theme in the user category can be removed, and only after the user confirms.
void TFormMotywWybor::UsunMotyw()
{
    const GFTloSVG* wybrany = gView.ThemeCatalog.FindTheme(nazwaKafelka(ListViewMotywy->Zaznaczony()));
    if (!wybrany || wybrany->Category != kKategoriaUzytkownika)
        return;
    if (hooks().question(
            this, QStringLiteral("Uwaga"), QStringLiteral("Czy na pewno chcesz usunąć ten motyw?"))
        != Odpowiedz::Tak)
        return;
    const QString sciezka = wybrany->FilePath;
    // The preview file is removed only after the theme file itself is deleted. The catalog is then
    // reloaded from disk, which also clears CurrentTheme.
    if (QFile::remove(sciezka)) {
        const QFileInfo info(sciezka);
        QFile::remove(info.dir().filePath(info.completeBaseName() + QStringLiteral(".preview")));
        PrzeladujMotywy();
    } else {
        hooks().warning(this, gTytulAplikacji, QStringLiteral("Nie można usunąć szablonu: ") + sciezka);
    }
}

// One shared dialog, created on the first call with that call's parent; later parents are ignored.
// The QPointer becomes null if the dialog is destroyed, so the next call creates a new one.
TFormMotywWybor* FormMotywWybor(QWidget* parent)
{
    static QPointer<TFormMotywWybor> form;
    if (!form)
        form = new TFormMotywWybor(parent);
    return form;
}

QString PokazWyborMotywu(QWidget* parent, const QString&)
{
    TFormMotywWybor* form = FormMotywWybor(parent);
    // The vector tiles are drawn through the project's theme settings: its theme display is on meanwhile.
    GF_Tlo& tlo = gView.CurrentProject().Tlo;
    const bool pokaz = tlo.ThemeShow;
    // Vector tiles are drawn through the project's theme settings, so theme display must be on
    // while the dialog is open; the previous value is put back afterwards.
    tlo.ThemeShow = true;
    form->exec();
    gView.CurrentProject().Tlo.ThemeShow = pokaz;
    // The catalog may have been reloaded meanwhile: the page looks its theme up again.
    gView.CurrentTheme = nullptr;
    // Empty unless a tile was accepted, because every show empties WybranyMotyw.
    return form->WybranyMotyw;
}
