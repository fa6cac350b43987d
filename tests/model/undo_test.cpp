// The item list and undo: numbering, grouped and stand-alone snapshots, delete and content undo,
// and the operations on many items.
#include <gtest/gtest.h>

#include "item_support.h"
#include "model/Gfprojektunit.h"

namespace {

GF_DaneItem element(int kind, double x, double y, double w = 100, double h = 50)
{
    return testsupport::item(kind, x, y, w, h);
}

// A list with a person, a text and a picture, all selected.
GF_Dane trzyZaznaczone()
{
    GF_Dane list;
    for (GF_DaneItem item :
        { element(GF_TypOsoba, 10, 10), element(GF_TypTekst, 200, 40), element(GF_TypObraz, 400, 90) }) {
        item.Selected = true;
        list.Dodaj(item);
    }
    return list;
}

// What the page view does at the end of a move drag: one stand-alone snapshot per item.
void przesun(GF_Dane& list, double dx, double dy)
{
    for (GF_DaneItem& item : list.Elementy) {
        if (!item.Selected)
            continue;
        ZapamietajCofniecie(list, -1, GF_CofnijPrzesuniecie, item);
        item.X += dx;
        item.Y += dy;
    }
}

} // namespace

// Numbers start at 2; an item with a number raises the counter; lookups skip cleared slots on request.
TEST(ItemList, NumberingAndLookup)
{
    GF_Dane list;
    EXPECT_EQ(list.Dodaj(element(GF_TypOsoba, 0, 0))->ItemID, 2);
    GF_DaneItem numbered = element(GF_TypTekst, 0, 0);
    numbered.ItemID = 40;
    list.OstatnieID = 7;
    list.Dodaj(numbered);
    EXPECT_EQ(list.OstatnieID, 40);
    EXPECT_EQ(list.Dodaj(element(GF_TypObraz, 0, 0))->ItemID, 41);
    EXPECT_EQ(list.Element(3), nullptr);
    EXPECT_EQ(list.Element(-1), nullptr);
    EXPECT_EQ(list.ZnajdzPoID(-1, false), nullptr);

    list.Elementy[0].Wyczysc();
    EXPECT_EQ(list.ZnajdzPoID(2, true), nullptr);
    EXPECT_EQ(list.ZnajdzPoID(2, false), &list.Elementy[0]);
    EXPECT_EQ(list.LiczbaTypu(GF_TypWszystkie), 3);
    list.Elementy[0].Selected = true;
    EXPECT_EQ(list.LiczbaZaznaczonych(), 0);
    EXPECT_TRUE(list.UsunPoID(40));
    EXPECT_FALSE(list.UsunPoID(40));
    EXPECT_EQ(list.LiczbaElementow(), 2);
}

// A move of three items leaves three stand-alone snapshots: three undo calls put them all back.
TEST(Undo, StandAloneSnapshotsOneAtATime)
{
    GF_Dane list = trzyZaznaczone();
    przesun(list, 5, 7);
    Cofnij(list);
    EXPECT_EQ(list.Elementy[2].X, 400);
    EXPECT_EQ(list.Elementy[1].X, 205);
    Cofnij(list);
    Cofnij(list);
    EXPECT_EQ(list.Elementy[0].X, 10);
    EXPECT_EQ(list.Elementy[0].Y, 10);
    EXPECT_TRUE(BrakCofniec(list));
    Cofnij(list); // nothing left: no effect
    EXPECT_EQ(list.Elementy[0].X, 10);
}

// One undo restores a whole grouped operation and leaves the older operations on the stack.
TEST(Undo, GroupedOperationsUndoTogether)
{
    GF_Dane list = trzyZaznaczone();
    EXPECT_EQ(WyrownajElementy(list, GF_WyrownajGora), 3);
    EXPECT_EQ(WyrownajElementy(list, GF_WyrownajLewo), 3);
    for (const GF_DaneItem& item : list.Elementy) {
        EXPECT_EQ(item.Y, 10);
        EXPECT_EQ(item.X, 10);
    }
    Cofnij(list);
    EXPECT_EQ(list.Elementy[1].X, 200);
    EXPECT_EQ(list.Elementy[1].Y, 10);
    EXPECT_EQ(list.Cofania.size(), 3u);
    Cofnij(list);
    EXPECT_EQ(list.Elementy[2].Y, 90);
    EXPECT_TRUE(BrakCofniec(list));
    WyczyscCofanie(list);
    EXPECT_EQ(list.LicznikGrup, 0);
}

// Aligning a centred text and a left-aligned picture to the left; centres go to the largest centre.
TEST(Undo, AlignEdgesAndCentres)
{
    GF_Dane list;
    GF_DaneItem text = element(GF_TypTekst, 300, 0, 100);
    text.Align = 1;
    text.Selected = true;
    GF_DaneItem pic = element(GF_TypObraz, 120, 0, 100);
    pic.Selected = true;
    GF_DaneItem line = element(GF_TypLinia, 0, 0);
    line.Selected = true;
    list.Dodaj(text);
    list.Dodaj(pic);
    list.Dodaj(line);
    EXPECT_EQ(WyrownajElementy(list, GF_WyrownajLewo), 2);
    EXPECT_EQ(list.Elementy[0].X, 170);
    EXPECT_EQ(list.Elementy[1].X, 120);
    EXPECT_EQ(list.Elementy[2].X, 0);
    WyrownajElementy(list, GF_WyrownajSrodekPoziomo);
    EXPECT_EQ(list.Elementy[0].X, 170);
    EXPECT_EQ(list.Elementy[1].X, 120);
}

// Deleting and undoing brings the item back on top under a new number; its slot keeps the old one.
TEST(Undo, DeleteAndUndoAddsOnTop)
{
    GF_Dane list = trzyZaznaczone();
    list.OdznaczWszystkie();
    list.Elementy[0].Selected = true;
    przesun(list, 30, 0);
    list.Elementy[0].Selected = true;
    EXPECT_EQ(list.UsunZaznaczone(), 1);
    EXPECT_EQ(list.Elementy[0].TypeItem, GF_TypPusty);
    Cofnij(list);
    ASSERT_EQ(list.LiczbaElementow(), 4);
    EXPECT_EQ(list.Elementy[0].ItemID, 2);
    EXPECT_EQ(list.Elementy[3].ItemID, 5);
    EXPECT_EQ(list.Elementy[3].TypeItem, GF_TypOsoba);
    EXPECT_EQ(list.Elementy[3].X, 40);
    // The move snapshot names the old number, whose first slot is cleared: no effect.
    Cofnij(list);
    EXPECT_EQ(list.Elementy[3].X, 40);
    EXPECT_TRUE(BrakCofniec(list));
}

// Signs: deleting a selected one releases its items and cannot be undone; deleting signs by kind can.
TEST(Undo, DeletingSigns)
{
    GF_Dane list;
    GF_DaneItem sign = element(GF_TypZnak, 0, 0);
    sign.ClipID = 5;
    GF_DaneItem clipped = element(GF_TypOsoba, 0, 0);
    clipped.ClipItemID = 5;
    list.Dodaj(sign);
    list.Dodaj(clipped);
    list.Elementy[0].Selected = true;
    EXPECT_EQ(list.UsunZaznaczone(), 1);
    EXPECT_EQ(list.Elementy[1].ClipItemID, -1);
    EXPECT_TRUE(BrakCofniec(list));

    GF_Dane other;
    other.Dodaj(sign);
    other.Dodaj(element(GF_TypOsoba, 0, 0));
    other.Dodaj(element(GF_TypOsoba, 0, 0));
    EXPECT_EQ(other.UsunTyp(GF_TypOsoba), 2);
    EXPECT_TRUE(BrakCofniec(other));
    EXPECT_EQ(other.UsunTyp(GF_TypZnak), 1);
    EXPECT_EQ(other.Cofania.size(), 1u);
    EXPECT_EQ(other.UsunTyp(GF_TypWszystkie), 3);
    Cofnij(other);
    EXPECT_EQ(other.LiczbaTypu(GF_TypZnak), 1);
}

// A content undo restores the whole item, unselected, and reloads its picture through the view.
TEST(Undo, ContentUndoReloadsPicture)
{
    GF_Dane list;
    GF_DaneItem person = element(GF_TypOsoba, 0, 0);
    person.PersonForename = "Anna";
    person.Image = std::make_shared<QImage>(2, 2, QImage::Format_RGB32);
    GF_DaneItem* live = list.Dodaj(person);
    ZapamietajCofniecie(list, -1, GF_CofnijZawartosc, *live);
    live->PersonForename = "Ewa";
    live->Style.FrameColor = 0x123456;
    live->Selected = true;

    int reloads = 0;
    ViewServices view;
    view.LoadItemImage = [&](GF_DaneItem& item, bool force) {
        ++reloads;
        EXPECT_TRUE(force);
        EXPECT_FALSE(item.Image);
        item.Image = std::make_shared<QImage>(3, 3, QImage::Format_RGB32);
    };
    Cofnij(list, view);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(list.Elementy[0].PersonForename, "Anna");
    EXPECT_EQ(list.Elementy[0].Style.FrameColor, person.Style.FrameColor);
    EXPECT_FALSE(list.Elementy[0].Selected);
    ASSERT_TRUE(list.Elementy[0].Image);
    EXPECT_EQ(list.Elementy[0].Image->width(), 3);
}

// A style undo restores only the style.
TEST(Undo, StyleUndoRestoresStyleOnly)
{
    GF_Dane list;
    GF_DaneItem* live = list.Dodaj(element(GF_TypOsoba, 0, 0));
    const int group = list.NowaGrupaCofania();
    ZapamietajCofniecie(list, group, GF_CofnijStyl, *live);
    live->Style.FramePerson = 7;
    live->X = 99;
    Cofnij(list);
    EXPECT_EQ(list.Elementy[0].Style.FramePerson, 2);
    EXPECT_EQ(list.Elementy[0].X, 99);
}

// Undo of a resize also restores a sign's glyph scales and a photo's crop.
TEST(Undo, ResizeUndoRestoresScalesAndCrop)
{
    GF_Dane list;
    GF_DaneItem sign = element(GF_TypZnak, 0, 0, 100, 200);
    sign.CharScalaX = sign.CharScalaY = 0.25;
    GF_DaneItem photo = element(GF_TypObraz, 0, 0);
    photo.Crop.PI_Scale = 3;
    photo.Crop.PI_X1 = 50;
    list.Dodaj(sign);
    list.Dodaj(photo);
    for (GF_DaneItem& item : list.Elementy)
        ZapamietajCofniecie(list, -1, GF_CofnijRozmiar, item);
    list.Elementy[0].CharScalaX = list.Elementy[0].CharScalaY = 0.5;
    list.Elementy[0].Width = 200;
    list.Elementy[1].Crop.PI_Scale = 6;
    list.Elementy[1].Crop.PI_X1 = 10;
    Cofnij(list);
    Cofnij(list);
    EXPECT_EQ(list.Elementy[0].CharScalaX, 0.25);
    EXPECT_EQ(list.Elementy[0].CharScalaY, 0.25);
    EXPECT_EQ(list.Elementy[0].Width, 100);
    EXPECT_EQ(list.Elementy[1].Crop.PI_Scale, 3);
    EXPECT_EQ(list.Elementy[1].Crop.PI_X1, 50);
}

// An item brought back by undo whose sign is gone stands on the page by itself.
TEST(Undo, ClipToMissingSignIsReleasedAfterUndo)
{
    GF_Dane list;
    GF_DaneItem sign = element(GF_TypZnak, 0, 0);
    sign.ClipID = 4;
    GF_DaneItem person = element(GF_TypOsoba, 0, 0);
    person.ClipItemID = 4;
    list.Dodaj(sign);
    list.Dodaj(person);
    list.Elementy[1].Selected = true;
    list.UsunZaznaczone(); // snapshot still clipped by sign 4
    list.OdznaczWszystkie();
    list.Elementy[0].Selected = true;
    list.UsunZaznaczone(); // the sign goes for good
    Cofnij(list);
    ASSERT_EQ(list.LiczbaElementow(), 3);
    EXPECT_EQ(list.Elementy[2].TypeItem, GF_TypOsoba);
    EXPECT_EQ(list.Elementy[2].ClipItemID, -1);
}

// Reordering moves an item to the top or bottom of the drawing order and keeps its number.
TEST(Operations, Reorder)
{
    GF_Dane list = trzyZaznaczone();
    EXPECT_FALSE(ZmienKolejnosc(list, 0, nullptr));
    EXPECT_TRUE(ZmienKolejnosc(list, 0, &list.Elementy[0]));
    EXPECT_EQ(list.Elementy[2].ItemID, 2);
    EXPECT_TRUE(ZmienKolejnosc(list, 1, &list.Elementy[2]));
    EXPECT_EQ(list.Elementy[0].ItemID, 2);
}

// Selecting by kind counts the changed flags only.
TEST(Operations, SelectByKind)
{
    GF_Dane list = trzyZaznaczone();
    EXPECT_EQ(ZaznaczTyp(list, GF_TypTekst, true), 0);
    EXPECT_EQ(ZaznaczTyp(list, GF_TypTekst, false), 1);
    EXPECT_FALSE(MoznaWyrownac(GF_TypLinia));
    EXPECT_TRUE(MoznaWyrownac(GF_TypObraz));
}

// Photo sizes: the missing side follows the aspect without a picture, the picture with one; one undo group.
TEST(Operations, PhotoSizes)
{
    GF_Dane list;
    list.Dodaj(element(GF_TypOsoba, 0, 0));
    GF_DaneItem withPicture = element(GF_TypOsoba, 0, 0);
    withPicture.Image = std::make_shared<QImage>(200, 100, QImage::Format_RGB32);
    list.Dodaj(withPicture);
    list.Dodaj(element(GF_TypTekst, 0, 0));
    ViewServices view;
    view.LoadItemImage = [](GF_DaneItem& item, bool) {
        if (item.Image && item.Height == 0)
            item.Height = item.Width * item.Image->height() / item.Image->width();
    };
    EXPECT_EQ(UstawRozmiarZdjec(list, false, GF_TypOsoba, 100, 0, 0.75, view), 2);
    EXPECT_NEAR(list.Elementy[0].Height, 133.3333, 1e-3);
    EXPECT_EQ(list.Elementy[1].Height, 50);
    EXPECT_EQ(list.Elementy[2].Width, 100);
    // A broken aspect never makes a size infinite.
    UstawRozmiarZdjec(list, false, GF_TypOsoba, 0, 60, 0.0, view);
    EXPECT_TRUE(std::isfinite(list.Elementy[0].Width));
    Cofnij(list);
    Cofnij(list);
    EXPECT_EQ(list.Elementy[0].Width, 100);
    EXPECT_EQ(list.Elementy[0].Height, 50);
}
