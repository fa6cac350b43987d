// Item records, group styles and the project document: defaults, reset, copying, leaf colours.
#include <gtest/gtest.h>

#include "model/Gfprojektunit.h"

// A new item is a cleared slot with the documented defaults.
TEST(Records, NewItemDefaults)
{
    const GF_DaneItem item;
    EXPECT_EQ(item.TypeItem, GF_TypPusty);
    EXPECT_EQ(item.ItemID, -1);
    EXPECT_EQ(item.ClipItemID, -1);
    EXPECT_EQ(item.ClipID, -1);
    EXPECT_EQ(item.TextFont, "Tahoma");
    EXPECT_EQ(item.TextSize, 24);
    EXPECT_EQ(item.PersonSex, 2);
    EXPECT_EQ(item.GenoID, -1);
    EXPECT_EQ(item.Crop.PI_Scale, 0.0);
    EXPECT_EQ(item.Crop.PI_ScaleInner, 1.0);
    EXPECT_EQ(item.Style.SignatureFrameFontName, "Tahoma");
    EXPECT_EQ(item.LineParams.LineWidth, 1.5);
}

// Resetting keeps the number, the legacy text and the sign fields; copies keep the shared picture alive.
TEST(Records, ResetKeepsIdTextAndSharedPicture)
{
    GF_DaneItem item;
    item.TypeItem = GF_TypTekst;
    item.ItemID = 7;
    item.Text = "stary";
    item.TextR = "{\\rtf1}";
    item.CharLitera = "A";
    item.X = 12;
    item.Image = std::make_shared<QImage>(4, 4, QImage::Format_ARGB32);
    const GF_DaneItem copy = item;
    item.Wyczysc();
    EXPECT_EQ(item.TypeItem, GF_TypPusty);
    EXPECT_EQ(item.ItemID, 7);
    EXPECT_EQ(item.Text, "stary");
    EXPECT_EQ(item.CharLitera, "A");
    EXPECT_TRUE(item.TextR.isEmpty());
    EXPECT_EQ(item.X, 0.0);
    EXPECT_FALSE(item.Image);
    ASSERT_TRUE(copy.Image);
    EXPECT_EQ(copy.Image->width(), 4);
}

// The sign style applies to signs only.
TEST(Records, SignStyleOnlyForSigns)
{
    GF_DaneItem person;
    person.TypeItem = GF_TypOsoba;
    const GF_ParametryGraficzneGrupy before = person.Style;
    DomyslnyStylZnaku(person);
    EXPECT_EQ(person.Style, before);

    GF_DaneItem sign;
    sign.TypeItem = GF_TypZnak;
    DomyslnyStylZnaku(sign);
    EXPECT_EQ(sign.Style.FramePerson, 1);
    EXPECT_EQ(sign.Style.FrameSize, 0.5);
    EXPECT_EQ(sign.Style.SignatureFrameTransparancy, 10);
    EXPECT_EQ(sign.Style.SignatureFrameFill, 128);
    EXPECT_FALSE(sign.Style.FrameBorderOutShow);
}

// The project's ten groups follow the group table; mothers and grandmothers look like women.
TEST(Records, ProjectGroupDefaults)
{
    const GF_WachlarzProjekt p;
    EXPECT_EQ(p.Grupy[4].FramePerson, 8);
    EXPECT_EQ(p.Grupy[9].FramePerson, 1);
    EXPECT_EQ(p.Grupy[9].SignatureFrameFontColor, 0x4848);
    EXPECT_EQ(p.Grupy[5], p.Grupy[0]);
    EXPECT_EQ(p.Grupy[7], p.Grupy[0]);
    EXPECT_EQ(p.Grupy[6], p.Grupy[1]);
    EXPECT_EQ(p.Grupy[8], p.Grupy[1]);
    EXPECT_EQ(p.Grupy[0].FrameColor, 0xCCCC);
    EXPECT_EQ(p.ParametryGrupy(42), p.Grupy[9]);
    EXPECT_EQ(NazwaGrupy(1), QString::fromUtf8("Mężczyzna"));
    EXPECT_EQ(p.Line1Type, 1);
    EXPECT_EQ(p.Line2Type, 8);
    EXPECT_EQ(p.Line3Type, 7);
}

// Clip numbers count up from 2; the page-size check compares with the remembered size.
TEST(Records, ClipNumbersAndPageSizeChange)
{
    GF_WachlarzProjekt p;
    EXPECT_EQ(p.NoweClipID(), 2);
    EXPECT_EQ(p.NoweClipID(), 3);
    p.Width = 29.7;
    p.Height = 21;
    p.ZapamietajRozmiarStrony();
    EXPECT_FALSE(p.ZmienionoRozmiarStrony());
    p.Height = 21.01;
    EXPECT_TRUE(p.ZmienionoRozmiarStrony());
}

// A random leaf order has 100 entries of 1 to 3; leaf colours walk it and wrap at 100.
TEST(Records, LeafOrderAndColours)
{
    GF_Tlo t;
    LosujKoloryLisci(t);
    ASSERT_EQ(t.PreviewColorLeafRandomVector.size(), 100);
    EXPECT_TRUE(PoprawnaKolejnoscLisci(t, t.PreviewColorLeafRandomVector));
    for (const QString& e : t.PreviewColorLeafRandomVector)
        EXPECT_TRUE(e == "1" || e == "2" || e == "3");

    t.ThemeColorLeafRandomVector = QStringList(100, QStringLiteral("2"));
    t.ThemeColorLeafRandomVector[1] = "3";
    t.ResetLeafRandomIndex();
    EXPECT_EQ(t.LeafColor(1, false), t.ThemeColorLeafGroup_2);
    EXPECT_EQ(t.LeafColor(1, false), t.ThemeColorLeafGroup_3);
    for (int i = 2; i < 100; ++i)
        t.LeafColor(1, false);
    EXPECT_EQ(t.LeafRandomIndex, 0);

    // A broken order never reads outside the list.
    t.ThemeColorLeafRandomVector = { "9" };
    EXPECT_FALSE(PoprawnaKolejnoscLisci(t, t.ThemeColorLeafRandomVector));
    t.ResetLeafRandomIndex();
    EXPECT_EQ(t.LeafColor(2, false), t.ThemeColorLeafGroup_2);
    EXPECT_EQ(t.LeafColor(3, false), t.ThemeColorLeafGroup_3);
    t.ThemeColorLeafRandom = false;
    EXPECT_EQ(t.LeafColor(1, false), t.ThemeColorLeafGroup_1);
}

// The caption-line choices are the ten standard ones in order.
TEST(Records, CaptionChoices)
{
    QList<GF_DisplayType> list;
    WypelnijTypyWyswietlania(list);
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list.first().Kod, -1);
    EXPECT_EQ(list.first().Nazwa, QString::fromUtf8("Nic nie wyświetlaj"));
    EXPECT_EQ(list.last().Kod, 8);
    EXPECT_EQ(list.last().Nazwa, "Opis");
}
