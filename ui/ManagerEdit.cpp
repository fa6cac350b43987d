// Main window: the editing commands (delete, delete by kind, select by kind, align, order, copy and paste
// inside the project, undo, clip-region links, sign glyphs, relatives of a person) and the states of the
// menu "Edycja" and of the page's context menu.
#include "ui/Managerunit.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/Dialogi.h"
#include "ui/Hooks.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include <cmath>

namespace {

/// Face of the sign glyphs inserted from the menu "Wstaw" > "Znak (obszar przycinania)...": the program's
/// own heavy sign face, registered at start-up.
const QString kCzcionkaZnakow = QStringLiteral("Tarnika Sign");

/// Kind and caption of one entry of "Usuń z projektu" (Tags 1 to 5).
struct RodzajDoUsuniecia {
    // Item kind that the entry counts and removes, compared against GF_DaneItem::TypeItem.
    int kind;
    const char* caption; // UTF-8
};

// Index i belongs to the menu entry with Tag i + 1, so Tag 3 gives index 2, the texts. Both the
// deletion commands and the captions of UsunWszystkie read this table.
constexpr RodzajDoUsuniecia kRodzajeDoUsuniecia[5] = {
    { GF_TypOsoba, "Wszystkie osoby" },
    { GF_TypObraz, "Wszystkie obrazy" },
    { GF_TypTekst, "Wszystkie teksty" },
    { GF_TypLinia, "Wszystkie linie" },
    { GF_TypZnak, "Wszystkie obszary przycinające" },
};

// Builds an entry caption with its live count, e.g. index 1 with 3 pictures gives "Wszystkie
// obrazy [3]". The index must be 0 to 4, since the table is not range-checked here.
QString podpisRodzaju(int index, int count)
{
    return QString::fromUtf8(kRodzajeDoUsuniecia[index].caption) + QStringLiteral(" [")
        + QString::number(count) + QStringLiteral("]");
}

// Persons and pictures are the items that carry an image, can be linked to a clip sign, and get a
// new image file when pasted.
bool jestZObrazem(const GF_DaneItem& item)
{
    return item.TypeItem == GF_TypOsoba || item.TypeItem == GF_TypObraz;
}

} // namespace

// Returns 1 only when items were deleted. It returns 0 when nothing is selected or the user gives
// any answer other than Tak.
int TFormManager::UsunZaznaczone()
{
    GF_Dane& list = Projekt->Dane;
    const int n = list.LiczbaZaznaczonych();
    if (n == 0)
        return 0;
    // The singular question is used for one item; otherwise the count is shown, e.g. "[4]".
    const QString question = n == 1 ? QStringLiteral("Czy chcesz usunąć zaznaczony element?")
                                    : QStringLiteral("Czy chcesz usunąć zaznaczone elementy [")
            + QString::number(n) + QStringLiteral("]?");
    if (hooks().question(this, QStringLiteral("Uwaga"), question) != Odpowiedz::Tak)
        return 0;
    list.UsunZaznaczone();
    UstawModyfikacje(true);
    gView.PaintView();
    UstawPrzyciskiZaznaczenia();
    return 1;
}

void TFormManager::Usu1Click(QObject*)
{
    UsunZaznaczone();
}

void TFormManager::Edycja1Click(QObject*)
{
    // The state is recomputed each time the menu opens. Undo is enabled only while BrakCofniec
    // reports that undo steps remain.
    const bool selected = Projekt->Dane.LiczbaZaznaczonych() > 0;
    if (Usu1)
        Usu1->setEnabled(selected);
    if (Cofnij1)
        Cofnij1->setEnabled(!BrakCofniec(Projekt->Dane));
    if (Edytuj1)
        Edytuj1->setEnabled(selected);
}

void TFormManager::EdytujElement(QObject*)
{
    if (Projekt->Dane.LiczbaZaznaczonych() > 0)
        EdytujObiekt(true);
}

void TFormManager::Usuzprojektu1Click(QObject*)
{
    // Entries that were never created stay null and are skipped. An entry for a kind with no items
    // is disabled but still shows "[0]".
    for (int i = 0; i < 5; ++i) {
        if (!UsunWszystkie[i])
            continue;
        const int count = Projekt->Dane.LiczbaTypu(kRodzajeDoUsuniecia[i].kind);
        UsunWszystkie[i]->setEnabled(count > 0);
        UsunWszystkie[i]->setText(podpisRodzaju(i, count));
    }
}

void TFormManager::Usudanezprojektu1Click(QObject* sender)
{
    // Only Tags 1 to 5 map to the table; any other sender is ignored.
    const int tag = Tag(sender);
    if (tag < 1 || tag > 5)
        return;
    const int kind = kRodzajeDoUsuniecia[tag - 1].kind;
    const int count = Projekt->Dane.LiczbaTypu(kind);
    // Nothing is asked when the kind has no items.
    if (count == 0)
        return;
    // The question names the entry as the opened submenu shows it, with the count as it is now.
    const QString question = QStringLiteral("Czy chcesz usunąć z projektu ")
        + podpisRodzaju(tag - 1, count).toLower() + QStringLiteral(" ?");
    if (hooks().question(this, QStringLiteral("Uwaga"), question) != Odpowiedz::Tak)
        return;
    // Settings are applied with the changed and redraw flags only if something was actually
    // removed.
    if (Projekt->Dane.UsunTyp(kind) > 0) {
        WynikUstawien wynik;
        wynik.Zmieniono = true;
        wynik.Przerysuj = true;
        ZastosujUstawienia(false, wynik);
        UstawPrzyciskiZaznaczenia();
    }
}

void TFormManager::ZaznaczoObiekty(QObject* sender)
{
    GF_Dane& list = Projekt->Dane;
    int changed = 0;
    // Tags 1 to 4 add a kind to the selection. Tag 10 clears it, and its count is taken first so
    // the view repaints only if something was selected. Other tags just refresh the selection
    // buttons.
    switch (Tag(sender)) {
    case 1:
        changed = ZaznaczTyp(list, GF_TypOsoba, true);
        break;
    case 2:
        changed = ZaznaczTyp(list, GF_TypObraz, true);
        break;
    case 3:
        changed = ZaznaczTyp(list, GF_TypTekst, true);
        break;
    case 4:
        changed = ZaznaczTyp(list, GF_TypLinia, true);
        break;
    case 10:
        changed = list.LiczbaZaznaczonych();
        if (changed > 0)
            list.OdznaczWszystkie();
        break;
    default:
        break;
    }
    UstawPrzyciskiZaznaczenia();
    if (changed > 0)
        gView.PaintView();
}

void TFormManager::Wysrownajobiekty(QObject* sender)
{
    if (WyrownajElementy(Projekt->Dane, Tag(sender)) > 0) {
        UstawModyfikacje(true);
        gView.PaintView();
    }
}

void TFormManager::Nagr1Click(QObject*)
{
    // ZmienKolejnosc gets mode 0 here and mode 1 in Naspd1Click, both acting on the first selected
    // item.
    if (ZmienKolejnosc(Projekt->Dane, 0, Projekt->Dane.PierwszyZaznaczony())) {
        UstawModyfikacje(true);
        gView.PaintView();
    }
}

void TFormManager::Naspd1Click(QObject*)
{
    if (ZmienKolejnosc(Projekt->Dane, 1, Projekt->Dane.PierwszyZaznaczony())) {
        UstawModyfikacje(true);
        gView.PaintView();
    }
}

void TFormManager::Kopiuj1Click(QObject*)
{
    // Only the item id is kept, not a copy. Paste looks the item up again, so changes made to the
    // source in the meantime carry over, and a deleted source turns paste into a no-op.
    if (const GF_DaneItem* item = Projekt->Dane.PierwszyZaznaczony())
        BuforKopii = item->ItemID;
}

void TFormManager::Wklej1Click(QObject*)
{
    if (BuforKopii == -1)
        return;
    GF_Dane& list = Projekt->Dane;
    const GF_DaneItem* source = list.ZnajdzPoID(BuforKopii, true);
    if (!source)
        return;
    int x = 0, y = 0;
    // The copy is placed at the remembered mouse point. Nothing is pasted when PunktNaStronie
    // reports that point as unusable.
    if (!PunktNaStronie(PunktMyszy.x(), PunktMyszy.y(), x, y))
        return;

    GF_DaneItem copy = *source;
    // The copy starts with ItemID -1 and with crop mode off. A sign also gets a new ClipID, so it
    // does not answer to the clip links made for its source.
    copy.ItemID = -1;
    copy.CropMode = false;
    if (copy.TypeItem == GF_TypZnak)
        copy.ClipID = Projekt->NoweClipID();
    // The mouse point is converted from view pixels to page units and shifted by the scroll
    // offset.
    copy.X = gView.DrawToOrig(x) + gView.ScrollX;
    copy.Y = gView.DrawToOrig(y) + gView.ScrollY;
    if (copy.TypeItem == GF_TypLinia) {
        // A line keeps its vector. For example, a source from X 10 to XTO 50 pasted at X 100 ends
        // at XTO 140.
        copy.XTO = source->XTO - source->X + copy.X;
        copy.YTO = source->YTO - source->Y + copy.Y;
    }
    if (jestZObrazem(copy)) {
        const QString sourceWorking = source->ImgFileNameMD5;
        copy.Image.reset();
        // A new GUID file name keeps the copy from sharing the source's working image file.
        copy.ImgFileNameMD5 = NowyGuid() + QStringLiteral(".png");
        // The media folder is used when set; otherwise gPathTemp.
        const QString folder = gWachlarzDraw.MediaFolder.isEmpty() ? gPathTemp : gWachlarzDraw.MediaFolder;
        gView.LoadItemImage(copy, folder, true);
        // A source picture that is gone still leaves the original's working copy: the pasted item
        // takes a copy of it rather than ending up without a picture.
        const QString oldWorking = QFileInfo(folder + QLatin1Char('/') + sourceWorking).absoluteFilePath();
        // The fallback runs only when loading left no image, the source had a working file name,
        // that file exists, and copying it under the new name succeeds.
        if (!copy.Image && !sourceWorking.isEmpty() && QFileInfo(oldWorking).isFile()
            && QFile::copy(oldWorking, folder + QLatin1Char('/') + copy.ImgFileNameMD5))
            gView.LoadItemImage(copy, folder, false);
    }
    list.Dodaj(copy);
    UstawModyfikacje(true);
    // Everything is deselected after the paste.
    list.OdznaczWszystkie();
    UstawPrzyciskiZaznaczenia();
    gView.PaintView();
}

void TFormManager::Cofnij1Click(QObject*)
{
    // When BrakCofniec reports no undo steps, the command only beeps.
    if (BrakCofniec(Projekt->Dane)) {
        hooks().beep();
        return;
    }
    Cofnij(Projekt->Dane);
    UstawModyfikacje(true);
    UstawPrzyciskiZaznaczenia();
    gView.PaintView();
}

void TFormManager::PopupMenuPodrecznePopup(QObject*)
{
    GF_Dane& list = Projekt->Dane;
    // The insert commands are always enabled on opening, whatever is selected.
    for (QMenu* m : { Wstawosobe2 })
        if (m)
            m->setEnabled(true);
    for (QAction* a : { WstawosobezplikuWT1, Wstawtekst2, Wstawobraz2, Wstawlinie2 })
        if (a)
            a->setEnabled(true);

    const GF_DaneItem* first = list.PierwszyZaznaczony();
    int signs = 0;
    if (Polaczzobszarem1) {
        // The submenu is rebuilt on every opening with one checkable entry per sign. Each entry is
        // captioned by the sign's letter and carries the sign's ClipID in its "Tag" property,
        // which MakeClip1Click reads back through Tag(sender).
        Polaczzobszarem1->clear();
        for (const GF_DaneItem& item : list.Elementy) {
            if (item.TypeItem != GF_TypZnak)
                continue;
            ++signs;
            QAction* entry = Polaczzobszarem1->addAction(item.CharLitera);
            entry->setProperty("Tag", item.ClipID);
            entry->setCheckable(true);
            // An entry is ticked when the first selected item is already linked to that sign.
            entry->setChecked(first && first->ClipItemID == item.ClipID);
            connect(entry, &QAction::triggered, this, [this, entry] { MakeClip1Click(entry); });
        }
    } else {
        // Without the submenu, only the number of signs is needed.
        signs = list.LiczbaTypu(GF_TypZnak);
    }

    int selectedWithPicture = 0;
    for (const GF_DaneItem& item : list.Elementy)
        if (item.Selected && jestZObrazem(item))
            ++selectedWithPicture;
    const int n = list.LiczbaZaznaczonych();
    if (Polaczzobszarem1)
        Polaczzobszarem1->setEnabled(signs > 0 && selectedWithPicture > 0);
    if (Usuclip1)
        Usuclip1->setEnabled(n == 1 && first && jestZObrazem(*first) && first->ClipItemID != -1);

    // A copy buffer whose item has disappeared is cleared here, so Wklej1 becomes disabled.
    if (BuforKopii != -1 && !list.ZnajdzPoID(BuforKopii, true))
        BuforKopii = -1;
    if (Kopiuj1)
        Kopiuj1->setEnabled(n == 1);
    if (Rozmiesc1)
        Rozmiesc1->setEnabled(n == 1);
    if (Edytuj2)
        Edytuj2->setEnabled(n == 1);
    if (Wklej1)
        Wklej1->setEnabled(BuforKopii != -1);
    if (Wyrownaj1)
        Wyrownaj1->setEnabled(n > 1);
}

void TFormManager::MakeClip1Click(QObject* sender)
{
    // Every selected person or picture is linked, not only the first one.
    const int clip = Tag(sender);
    for (GF_DaneItem& item : Projekt->Dane.Elementy)
        if (item.Selected && jestZObrazem(item))
            item.ClipItemID = clip;
    UstawModyfikacje(true);
    gView.PaintView();
}

void TFormManager::Usuclip1Click(QObject*)
{
    for (GF_DaneItem& item : Projekt->Dane.Elementy)
        if (item.Selected && jestZObrazem(item))
            item.ClipItemID = -1;
    UstawModyfikacje(true);
    gView.PaintView();
}

void TFormManager::Znakclipregion1Click(QObject* sender)
{
    const int tag = Tag(sender);
    // The tag is the glyph's character code; values of 0 or below are ignored.
    if (tag <= 0)
        return;
    // The sign is inserted at 20% of the page size, e.g. (400, 200) on a 2000 x 1000 page, with a
    // size of MmToPt(140).
    WstawZnaki(*Projekt, kCzcionkaZnakow, QString(QChar(tag)), int(0.2 * gView.PageWidth),
        int(0.2 * gView.PageHeight), GF_WachlarzDraw::MmToPt(140));
    UstawModyfikacje(true);
    UstawPrzyciskiZaznaczenia();
    gView.PaintView();
}

void TFormManager::Dzieci1Click(QObject*)
{
    const GF_DaneItem* person = Projekt->Dane.PierwszyZaznaczony();
    if (!person || person->TypeItem != GF_TypOsoba || person->GenoID == -1)
        return;
    // The id and position are read before the dialogs run. After that point only these values are
    // used, not the item pointer.
    const int genoId = person->GenoID;
    // The caption box is remembered in view pixels; the parents go below it in page units.
    const double caption = person->HasCaptionBox ? gView.DrawToOrig(person->CaptionBox.height()) : 0.0;
    const double below = person->Y + person->Height + 1.3 * caption;
    const int x = int(person->X);
    // If the result is not finite, the parents go directly under the person box.
    const int y = std::isfinite(below) ? int(below) : int(person->Y + person->Height);
    // The command stops quietly when the data load reports failure. A failed insert, in contrast,
    // is reported to the user.
    if (!dialogi().WczytajDaneWT(*this, QString()))
        return;
    if (!dialogi().WstawRodzicow(*this, genoId, x, y)) {
        hooks().information(this, gTytulAplikacji, QStringLiteral("Osoba nie ma rodziców w bazie!"));
        return;
    }
    gView.PaintView();
}

void TFormManager::Wstawwspolmalonkowidzieci(QObject*)
{
    const GF_DaneItem* person = Projekt->Dane.PierwszyZaznaczony();
    if (!person || person->TypeItem != GF_TypOsoba || person->GenoID == -1)
        return;
    const int genoId = person->GenoID;
    // The spouses and children start at the person's right edge, level with its top.
    const int x = int(person->X + person->Width);
    const int y = int(person->Y);
    if (!dialogi().WczytajDaneWT(*this, QString()))
        return;
    if (!dialogi().WstawRodzineOsoby(*this, genoId, x, y)) {
        hooks().information(this, gTytulAplikacji, QStringLiteral("Osoba nie ma związków w bazie!"));
        return;
    }
    gView.PaintView();
}
