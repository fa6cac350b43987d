/*
 * Implements the item list and its undo stack. Items sit by value in one vector, so a pointer
 * returned by Element, Dodaj, ZnajdzPoID or PierwszyZaznaczony holds only until the next push_back
 * or erase. ZapamietajCofniecie pushes full copies of items tagged with an operation code and a
 * group from NowaGrupaCofania. Cofnij pops them from the back and matches each to a live slot by
 * ItemID. A delete snapshot whose item is gone is added back under a new number. Any change ends
 * with ZwolnijNieistniejaceZnaki, which drops links to signs that no longer exist.
 */
#include "model/GfDane.h"

#include <QSet>

// Default services for Cofnij; its LoadItemImage may be empty, and Cofnij checks that before
// calling it.
ViewServices gViewServices;

GF_DaneItem* GF_Dane::Element(int index)
{
    if (index < 0 || index >= int(Elementy.size()))
        return nullptr;
    return &Elementy[size_t(index)];
}

int GF_Dane::NoweID()
{
    return ++OstatnieID;
}

GF_DaneItem* GF_Dane::Dodaj(GF_DaneItem item)
{
    // A given number is not checked against the list: two slots may then share it, and ZnajdzPoID
    // finds the earlier one. Example: with OstatnieID 5, an item numbered 9 raises the counter to
    // 9, so the next NoweID gives 10; an item numbered 3 leaves it at 5.
    if (item.ItemID == -1)
        item.ItemID = NoweID();
    else if (item.ItemID > OstatnieID)
        OstatnieID = item.ItemID;
    Elementy.push_back(std::move(item));
    return &Elementy.back();
}

GF_DaneItem* GF_Dane::ZnajdzPoID(int number, bool skipCleared)
{
    if (number == -1)
        return nullptr;
    for (GF_DaneItem& item : Elementy) {
        if (item.ItemID == number) {
            // Only the first slot with the number is looked at: if that one is cleared, a later
            // slot with the same number is not found.
            if (skipCleared && item.TypeItem == GF_TypPusty)
                return nullptr;
            return &item;
        }
    }
    return nullptr;
}

bool GF_Dane::UsunPoID(int number)
{
    for (auto it = Elementy.begin(); it != Elementy.end(); ++it) {
        if (it->ItemID == number) {
            // Erasing shifts every later slot down one place, so their indices and pointers change
            // while the drawing order stays the same.
            Elementy.erase(it);
            return true;
        }
    }
    return false;
}

void GF_Dane::OdznaczWszystkie()
{
    for (GF_DaneItem& item : Elementy)
        item.Selected = false;
}

int GF_Dane::LiczbaZaznaczonych() const
{
    int n = 0;
    for (const GF_DaneItem& item : Elementy)
        if (item.Selected && item.TypeItem != GF_TypPusty)
            ++n;
    return n;
}

GF_DaneItem* GF_Dane::PierwszyZaznaczony()
{
    for (GF_DaneItem& item : Elementy)
        if (item.Selected)
            return &item;
    return nullptr;
}

int GF_Dane::LiczbaTypu(int kind) const
{
    if (kind == GF_TypWszystkie)
        return int(Elementy.size());
    int n = 0;
    for (const GF_DaneItem& item : Elementy)
        if (item.TypeItem == kind)
            ++n;
    return n;
}

int GF_Dane::NowaGrupaCofania()
{
    return ++LicznikGrup;
}

void ZapamietajCofniecie(GF_Dane& list, int group, int code, const GF_DaneItem& item)
{
    // The copy shares the loaded picture with the item through the shared pointer.
    GF_DaneItem snapshot = item;
    snapshot.KodCofniecia = code;
    snapshot.GrupaCofania = group;
    snapshot.Selected = false;
    list.Cofania.push_back(std::move(snapshot));
}

bool BrakCofniec(const GF_Dane& list)
{
    return list.Cofania.empty();
}

namespace {

// Geometry that move, resize and align change, and so restore.
void przywrocGeometrie(GF_DaneItem& live, const GF_DaneItem& s)
{
    live.X = s.X;
    live.Y = s.Y;
    live.Width = s.Width;
    live.Height = s.Height;
    if (live.TypeItem == GF_TypLinia) {
        live.XTO = s.XTO;
        live.YTO = s.YTO;
    }
    if (live.TypeItem == GF_TypTekst)
        live.TextSize = s.TextSize;
    // A resized sign's size follows its scales, and a resized photo's crop was refitted:
    // both go back with the size.
    if (live.TypeItem == GF_TypZnak) {
        live.CharScalaX = s.CharScalaX;
        live.CharScalaY = s.CharScalaY;
    }
    if (live.TypeItem == GF_TypOsoba || live.TypeItem == GF_TypObraz) {
        live.Crop = s.Crop;
        live.CropStart = s.CropStart;
    }
}

} // namespace

void Cofnij(GF_Dane& list, const ViewServices& view)
{
    // -1 means no snapshot has been handled yet in this step.
    int previous = -1;
    bool changed = false;
    while (!list.Cofania.empty()) {
        GF_DaneItem s = list.Cofania.back();
        // The step ends at the first snapshot of another group, which stays on the stack. Example:
        // with groups 3, 3, 5, 5 from bottom to top, one call pops both 5s and the next pops both
        // 3s.
        if (previous != -1 && s.GrupaCofania != previous)
            break;
        // skipCleared makes a deleted item, now a cleared slot, count as absent, so its delete
        // snapshot adds it back.
        GF_DaneItem* live = list.ZnajdzPoID(s.ItemID, true);
        if (live) {
            switch (s.KodCofniecia) {
            case GF_CofnijPrzesuniecie:
            case GF_CofnijRozmiar:
            case GF_CofnijWyrownanie:
                przywrocGeometrie(*live, s);
                break;
            case GF_CofnijZawartosc:
                // The snapshot's picture is dropped and then reloaded through view, so the
                // restored item does not keep the old shared image.
                s.Image.reset();
                *live = s;
                live->Selected = false;
                if (view.LoadItemImage)
                    view.LoadItemImage(*live, true);
                break;
            case GF_CofnijStyl:
                live->Style = s.Style;
                break;
            default:
                break;
            }
            changed = true;
        } else if (s.KodCofniecia == GF_CofnijUsuniecie) {
            // The item gets a fresh number, so snapshots still on the stack that name its old
            // number no longer find it.
            s.ItemID = -1;
            list.Dodaj(s);
            changed = true;
        }
        previous = s.GrupaCofania;
        list.Cofania.pop_back();
        // A snapshot with group -1 is a step of its own: the loop stops after it.
        if (previous == -1)
            break;
    }
    if (changed)
        ZwolnijNieistniejaceZnaki(list);
}

void WyczyscCofanie(GF_Dane& list)
{
    list.Cofania.clear();
    list.LicznikGrup = 0;
}

int ZwolnijNieistniejaceZnaki(GF_Dane& list)
{
    QSet<int> signs;
    for (const GF_DaneItem& item : list.Elementy)
        if (item.TypeItem == GF_TypZnak && item.ClipID >= 1)
            signs.insert(item.ClipID);
    int n = 0;
    for (GF_DaneItem& item : list.Elementy) {
        // Example: if the only sign has ClipID 4, an item with ClipItemID 7 is released and one
        // with 4 is kept.
        if (item.ClipItemID != -1 && !signs.contains(item.ClipItemID)) {
            item.ClipItemID = -1;
            ++n;
        }
    }
    return n;
}
