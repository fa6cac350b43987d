/*
 * Runs operations on many items at once: deleting the selected items or those of a kind, selecting
 * by kind, aligning edges, moving one item to the end or start of the list, setting photo box
 * sizes and inserting one sign per character. Deleting clears each item where it stands (Wyczysc)
 * and never erases it from Elementy. Only ZmienKolejnosc erases and reinserts, which moves the
 * other items. Aligning and resizing open one undo group with NowaGrupaCofania and record every
 * item in it before changing it. Deleting a sign also frees the items clipped by its ClipID.
 */
#include "model/GfOperacje.h"

#include "model/Gfprojektunit.h"

#include <cmath>

namespace {

// Items clipped by the sign stand on the page by themselves again.
void zwolnijPrzycinane(GF_Dane& list, int clipID)
{
    // -1 is the value an unclipped item holds, so there is no clip region to release.
    if (clipID == -1)
        return;
    for (GF_DaneItem& item : list.Elementy)
        if (item.ClipItemID == clipID)
            item.ClipItemID = -1;
}

// X is the anchor that Align picks: 1 centre, 2 right, anything else left. For example, Align 1, X
// 10 and Width 4 give a left edge of 8.
double lewaKrawedz(const GF_DaneItem& item)
{
    if (item.Align == 1)
        return item.X - item.Width / 2;
    if (item.Align == 2)
        return item.X - item.Width;
    return item.X;
}

// This is the inverse of lewaKrawedz. It sets X so that the left edge lands on left and Width
// stays as it is.
void ustawLewaKrawedz(GF_DaneItem& item, double left)
{
    if (item.Align == 1)
        item.X = left + item.Width / 2;
    else if (item.Align == 2)
        item.X = left + item.Width;
    else
        item.X = left;
}

} // namespace

int GF_Dane::UsunZaznaczone()
{
    int n = 0;
    for (GF_DaneItem& item : Elementy) {
        // Empty slots left by earlier deletions are skipped, and so are items that are not
        // selected.
        if (item.TypeItem == GF_TypPusty || !item.Selected)
            continue;
        if (item.TypeItem == GF_TypZnak)
            zwolnijPrzycinane(*this, item.ClipID);
        else
            ZapamietajCofniecie(*this, -1, GF_CofnijUsuniecie, item);
        // The item stays in Elementy, so n counts items cleared, not slots removed.
        item.Wyczysc();
        ++n;
    }
    return n;
}

int GF_Dane::UsunTyp(int kind)
{
    int n = 0;
    for (GF_DaneItem& item : Elementy) {
        // GF_TypWszystkie matches items of every kind.
        if (kind != GF_TypWszystkie && item.TypeItem != kind)
            continue;
        if (item.TypeItem == GF_TypZnak) {
            zwolnijPrzycinane(*this, item.ClipID);
            ZapamietajCofniecie(*this, -1, GF_CofnijUsuniecie, item);
        }
        item.Wyczysc();
        ++n;
    }
    return n;
}

int ZaznaczTyp(GF_Dane& list, int kind, bool select)
{
    int n = 0;
    for (GF_DaneItem& item : list.Elementy) {
        // Only items whose flag actually flips are counted.
        if (item.TypeItem == kind && item.Selected != select) {
            item.Selected = select;
            ++n;
        }
    }
    return n;
}

bool MoznaWyrownac(int kind)
{
    return kind == GF_TypOsoba || kind == GF_TypTekst || kind == GF_TypObraz;
}

int WyrownajElementy(GF_Dane& list, int mode)
{
    auto concerned = [](const GF_DaneItem& item) { return item.Selected && MoznaWyrownac(item.TypeItem); };
    // -1 stands for "no target yet". The first concerned item always sets it.
    double target = -1;
    for (const GF_DaneItem& item : list.Elementy) {
        if (!concerned(item))
            continue;
        const double left = lewaKrawedz(item);
        double v = 0;
        bool smallest = false;
        // Only the chosen edge or centre is gathered. A mode outside the six skips the item, so
        // the target stays unset.
        switch (mode) {
        case GF_WyrownajLewo:
            v = left, smallest = true;
            break;
        case GF_WyrownajSrodekPoziomo:
            v = left + item.Width / 2;
            break;
        case GF_WyrownajPrawo:
            v = left + item.Width;
            break;
        case GF_WyrownajGora:
            v = item.Y, smallest = true;
            break;
        case GF_WyrownajSrodekPionowo:
            v = item.Y + item.Height / 2;
            break;
        case GF_WyrownajDol:
            v = item.Y + item.Height;
            break;
        default:
            continue;
        }
        // Left and top take the smallest value, the others the largest. For example, left edges 3,
        // 7 and 5 give a target of 3.
        if (target == -1 || (smallest ? target > v : target < v))
            target = v;
    }
    // One group covers every moved item, so a single undo reverses the whole alignment.
    const int group = list.NowaGrupaCofania();
    int n = 0;
    for (GF_DaneItem& item : list.Elementy) {
        if (!concerned(item))
            continue;
        ZapamietajCofniecie(list, group, GF_CofnijWyrownanie, item);
        switch (mode) {
        case GF_WyrownajLewo:
            ustawLewaKrawedz(item, target);
            break;
        case GF_WyrownajSrodekPoziomo:
            // The centre is matched through the left edge. For example, target 10 and Width 4 give
            // a left edge of 8.
            ustawLewaKrawedz(item, target - item.Width / 2);
            break;
        case GF_WyrownajPrawo:
            ustawLewaKrawedz(item, target - item.Width);
            break;
        case GF_WyrownajGora:
            item.Y = target;
            break;
        case GF_WyrownajSrodekPionowo:
            item.Y = target - item.Height / 2;
            break;
        case GF_WyrownajDol:
            item.Y = target - item.Height;
            break;
        default:
            break;
        }
        ++n;
    }
    return n;
}

bool ZmienKolejnosc(GF_Dane& list, int where, GF_DaneItem* item)
{
    if (!item)
        return false;
    // The index comes from the pointer's offset in the vector. A pointer outside it is refused.
    const auto index = item - list.Elementy.data();
    if (index < 0 || index >= qsizetype(list.Elementy.size()))
        return false;
    // The item is moved out before erase, because erase shifts the elements after it.
    GF_DaneItem copy = std::move(list.Elementy[size_t(index)]);
    list.Elementy.erase(list.Elementy.begin() + index);
    // Any where other than 0 puts the item at the start.
    if (where == 0)
        list.Elementy.push_back(std::move(copy));
    else
        list.Elementy.insert(list.Elementy.begin(), std::move(copy));
    return true;
}

int UstawRozmiarZdjec(GF_Dane& list, bool onlySelected, int kind, double width, double height,
    double photoAspect, const ViewServices& view)
{
    // A size not above 0 counts as not given.
    const bool hasWidth = width > 0;
    const bool hasHeight = height > 0;
    // A missing or broken aspect would make the derived side infinite or NaN.
    const double aspect = (photoAspect > 0 && std::isfinite(photoAspect)) ? photoAspect : 0.75;
    const int group = list.NowaGrupaCofania();
    int n = 0;
    for (GF_DaneItem& item : list.Elementy) {
        if (item.TypeItem != kind || (onlySelected && !item.Selected))
            continue;
        ZapamietajCofniecie(list, group, GF_CofnijRozmiar, item);
        const bool picture = bool(item.Image);
        // With a picture, the other side is left at 0 for LoadItemImage to fill. Without one, it
        // follows aspect. For example, width 6 and aspect 0.75 give height 8.
        if (hasWidth) {
            item.Width = width;
            item.Height = picture ? 0 : width / aspect;
        }
        if (hasHeight) {
            item.Height = height;
            item.Width = picture ? 0 : height * aspect;
        }
        // When both sides are given they win over the derived ones, which the blocks above
        // overwrote in turn.
        if (hasWidth && hasHeight) {
            item.Width = width;
            item.Height = height;
        }
        if (view.LoadItemImage)
            view.LoadItemImage(item, true);
        ++n;
    }
    return n;
}

void ZbudujKsztaltZnaku(GF_DaneItem& item)
{
    // toUcs4 makes a character outside the BMP one code rather than two halves.
    const QList<uint> codes = item.CharLitera.toUcs4();
    if (codes.isEmpty()) {
        item.GlyphShape.Paths.clear();
    } else {
        ShapeFromGlyph(item.GlyphShape, item.CharFont, char32_t(codes.first()));
    }
    // The outline is normalised even when it is empty, so its MaxX and MaxY are those of an empty
    // shape.
    ObliczRozmiarKsztaltu(item.GlyphShape);
}

void WstawZnaki(GF_WachlarzProjekt& project, const QString& fontName, const QString& text, double x, double y,
    double height)
{
    // Everything is deselected first, and each new sign is added unselected as well.
    project.Dane.OdznaczWszystkie();
    const QList<uint> codes = text.toUcs4();
    for (const uint code : codes) {
        GF_DaneItem item;
        item.ItemID = project.Dane.NoweID();
        // Each sign gets its own clip-region number, apart from its ItemID.
        item.ClipID = project.NoweClipID();
        item.X = x;
        item.Y = y;
        item.TypeItem = GF_TypZnak;
        DomyslnyStylZnaku(item);
        item.Selected = false;
        const char32_t c[1] = { char32_t(code) };
        item.CharLitera = QString::fromUcs4(c, 1);
        item.CharFont = fontName;
        ZbudujKsztaltZnaku(item);
        // A glyph without an outline has no extent: the sign keeps scale 1 and a size of 0.
        const double s = item.GlyphShape.MaxY > 0 ? height / item.GlyphShape.MaxY : 1.0;
        // A non-finite scale, from a tiny MaxY, falls back to 1.
        item.CharScalaX = item.CharScalaY = std::isfinite(s) ? s : 1.0;
        item.Width = item.GlyphShape.MaxX * item.CharScalaX;
        item.Height = item.GlyphShape.MaxY * item.CharScalaY;
        project.Dane.Dodaj(item);
    }
}
