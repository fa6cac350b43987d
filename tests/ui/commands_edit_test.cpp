// Editing commands: copy and paste of each kind, delete and undo, delete by kind, select by kind, align,
// order, links to signs, sign glyphs, relatives of a person, and the context menu's states.
#include "commands_support.h"

#include <QFileInfo>

using namespace commandstest;

namespace {

using EditTest = CommandsTest;

} // namespace

// Copy and paste of every kind: the copy lands at the last press, keeps a line's vector, takes a new clip
// number for a sign and its own working picture for a person or picture; nothing stays selected.
TEST_F(EditTest, CopyAndPasteEachKind)
{
    const QString picture = png(QStringLiteral("kopia.png"));
    for (const int kind : { GF_TypOsoba, GF_TypTekst, GF_TypObraz, GF_TypLinia, GF_TypZnak }) {
        list().Wyczysc();
        const int id = add(kind, 100, 120, 90, 110);
        GF_DaneItem& source = item(id);
        source.XTO = 160;
        source.YTO = 150;
        source.TextD = QStringLiteral("tekst");
        if (kind == GF_TypOsoba || kind == GF_TypObraz) {
            source.ImgFileName = picture;
            source.ImgFileNameMD5 = QStringLiteral("zrodlo.png");
            gView.LoadItemImage(source, gPathTemp, true);
        }
        const int sourceClip = source.ClipID;
        source.Selected = true;
        w->Kopiuj1Click();
        ASSERT_EQ(w->BuforKopii, id);

        const QPoint at = client(400, 300);
        rightPress(at);
        w->UstawModyfikacje(false);
        w->Wklej1Click();
        ASSERT_EQ(list().LiczbaElementow(), 2) << kind;
        const GF_DaneItem& copy = list().Elementy[1];
        const GF_DaneItem& orig = list().Elementy[0];
        EXPECT_NE(copy.ItemID, id);
        EXPECT_EQ(copy.TypeItem, kind);
        EXPECT_EQ(QPointF(copy.X, copy.Y), page(at)) << kind;
        EXPECT_EQ(copy.Width, orig.Width) << kind;
        EXPECT_EQ(copy.TextD, QStringLiteral("tekst"));
        EXPECT_FALSE(copy.Selected);
        EXPECT_FALSE(orig.Selected);
        EXPECT_TRUE(modifiedCaption());
        if (kind == GF_TypLinia) {
            EXPECT_NEAR(copy.XTO - copy.X, 60, 1e-9);
            EXPECT_NEAR(copy.YTO - copy.Y, 30, 1e-9);
        }
        if (kind == GF_TypZnak) {
            EXPECT_GT(copy.ClipID, sourceClip);
        }
        if (kind == GF_TypOsoba || kind == GF_TypObraz) {
            EXPECT_NE(copy.ImgFileNameMD5, orig.ImgFileNameMD5);
            EXPECT_TRUE(QFileInfo(gPathTemp + copy.ImgFileNameMD5).isFile());
            ASSERT_TRUE(copy.Image);
            EXPECT_NE(copy.Image.get(), orig.Image.get());
        }
    }
}

// A paste with the copied item gone does nothing, and opening the context menu empties the buffer.
TEST_F(EditTest, PasteOfADeletedItem)
{
    const int id = add(GF_TypTekst, 100, 100, 50, 20);
    item(id).Selected = true;
    w->Kopiuj1Click();
    w->UsunZaznaczone();
    rightPress(client(300, 300));
    w->Wklej1Click();
    EXPECT_EQ(list().LiczbaTypu(GF_TypTekst), 0);
    w->PopupMenuPodrecznePopup();
    EXPECT_EQ(w->BuforKopii, -1);
    EXPECT_FALSE(w->Wklej1->isEnabled());
}

// Deleting asks with the count; only "Tak" deletes; undo brings every deleted item back.
TEST_F(EditTest, DeleteAndUndo)
{
    const int a = add(GF_TypObraz, 100, 100, 50, 50);
    const int b = add(GF_TypTekst, 200, 100, 50, 50);
    item(a).Selected = item(b).Selected = true;
    rec.answers = { Odpowiedz::Anuluj };
    EXPECT_EQ(w->UsunZaznaczone(), 0);
    EXPECT_EQ(rec.questions.last(), QStringLiteral("Uwaga: Czy chcesz usunąć zaznaczone elementy [2]?"));
    EXPECT_EQ(list().LiczbaZaznaczonych(), 2);

    EXPECT_EQ(w->UsunZaznaczone(), 1);
    EXPECT_EQ(list().LiczbaZaznaczonych(), 0);
    EXPECT_EQ(list().LiczbaTypu(GF_TypPusty), 2);
    EXPECT_FALSE(w->SpeedButtonUsun->isEnabled());
    EXPECT_TRUE(modifiedCaption());

    w->Cofnij1Click();
    w->Cofnij1Click();
    EXPECT_EQ(list().LiczbaTypu(GF_TypObraz), 1);
    EXPECT_EQ(list().LiczbaTypu(GF_TypTekst), 1);
    w->Cofnij1Click();
    EXPECT_EQ(rec.beeps, 1);
}

// "Usuń z projektu": the submenu shows counts and disables empty kinds; the question names the entry.
TEST_F(EditTest, DeleteEveryItemOfAKind)
{
    for (int i = 0; i < 3; ++i)
        add(GF_TypOsoba, 50 + 60 * i, 100, 50, 50);
    add(GF_TypLinia, 10, 10, 0, 0);
    w->Usuzprojektu1Click();
    EXPECT_EQ(w->UsunWszystkie[0]->text(), QStringLiteral("Wszystkie osoby [3]"));
    EXPECT_TRUE(w->UsunWszystkie[0]->isEnabled());
    EXPECT_EQ(w->UsunWszystkie[2]->text(), QStringLiteral("Wszystkie teksty [0]"));
    EXPECT_FALSE(w->UsunWszystkie[2]->isEnabled());

    w->UstawModyfikacje(false);
    withTag(1, &TFormManager::Usudanezprojektu1Click);
    EXPECT_EQ(
        rec.questions.last(), QStringLiteral("Uwaga: Czy chcesz usunąć z projektu wszystkie osoby [3] ?"));
    EXPECT_EQ(list().LiczbaTypu(GF_TypOsoba), 0);
    EXPECT_EQ(list().LiczbaTypu(GF_TypLinia), 1);
    EXPECT_TRUE(modifiedCaption());
}

// "Zaznacz wszystkie" adds a kind to the selection; "Odznacz wszystko" clears it.
TEST_F(EditTest, SelectByKind)
{
    const int text = add(GF_TypTekst, 10, 10, 20, 20);
    add(GF_TypOsoba, 100, 10, 20, 20);
    add(GF_TypOsoba, 200, 10, 20, 20);
    item(text).Selected = true;
    withTag(1, &TFormManager::ZaznaczoObiekty);
    EXPECT_EQ(list().LiczbaZaznaczonych(), 3);
    EXPECT_TRUE(item(text).Selected);
    withTag(10, &TFormManager::ZaznaczoObiekty);
    EXPECT_EQ(list().LiczbaZaznaczonych(), 0);
}

// Align left moves the selected items to the leftmost edge; front and back reorder the list.
TEST_F(EditTest, AlignAndReorder)
{
    const int a = add(GF_TypObraz, 100, 100, 50, 50);
    const int b = add(GF_TypObraz, 300, 200, 50, 50);
    item(a).Selected = item(b).Selected = true;
    w->UstawModyfikacje(false);
    withTag(1, &TFormManager::Wysrownajobiekty);
    EXPECT_DOUBLE_EQ(item(b).X, 100);
    EXPECT_TRUE(modifiedCaption());
    w->Cofnij1Click();
    EXPECT_DOUBLE_EQ(item(b).X, 300);

    list().OdznaczWszystkie();
    item(a).Selected = true;
    w->Nagr1Click();
    EXPECT_EQ(list().Elementy.back().ItemID, a);
    w->Naspd1Click();
    EXPECT_EQ(list().Elementy.front().ItemID, a);
}

// The context menu lists one link entry per sign; choosing it clips the selected picture, and
// "Usuń z obszarem przycinania" releases it again.
TEST_F(EditTest, LinkToSign)
{
    const int sign = add(GF_TypZnak, 300, 300, 100, 100);
    item(sign).CharLitera = QStringLiteral("7");
    const int pic = add(GF_TypObraz, 100, 100, 50, 50);
    item(pic).Selected = true;
    w->PopupMenuPodrecznePopup();
    const QList<QAction*> entries = w->Polaczzobszarem1->actions();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("7"));
    EXPECT_TRUE(w->Polaczzobszarem1->isEnabled());
    EXPECT_FALSE(w->Usuclip1->isEnabled());
    EXPECT_FALSE(w->Wyrownaj1->isEnabled());

    entries[0]->trigger();
    EXPECT_EQ(item(pic).ClipItemID, item(sign).ClipID);
    EXPECT_TRUE(modifiedCaption());
    w->PopupMenuPodrecznePopup();
    EXPECT_TRUE(w->Polaczzobszarem1->actions()[0]->isChecked());
    EXPECT_TRUE(w->Usuclip1->isEnabled());
    w->Usuclip1Click();
    EXPECT_EQ(item(pic).ClipItemID, -1);
}

// A sign glyph from the menu is added at a fifth of the page as a sign with its own clip number.
TEST_F(EditTest, SignGlyph)
{
    withTag('5', &TFormManager::Znakclipregion1Click);
    ASSERT_EQ(list().LiczbaTypu(GF_TypZnak), 1);
    const GF_DaneItem& sign = list().Elementy[0];
    EXPECT_EQ(sign.CharLitera, QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(sign.X, int(0.2 * gView.PageWidth));
    EXPECT_GT(sign.ClipID, 0);
    EXPECT_TRUE(modifiedCaption());
}

// The parents go under the person's caption box measured in page units, whatever the zoom.
TEST_F(EditTest, RelativesArePlacedInPageUnits)
{
    const int person = add(GF_TypOsoba, 100, 100, 80, 100);
    GF_DaneItem& p = item(person);
    p.GenoID = 12;
    p.HasCaptionBox = true;
    p.Selected = true;
    for (const double zoom : { 1.0, 1.5 }) {
        gView.RestoreViewState(zoom, 0, 0, 0, 0);
        p.HasCaptionBox = true;
        p.CaptionBox = QRectF(0, 0, 80 * zoom, 40 * zoom); // 40 page units tall on screen
        dialogs->parents.clear();
        w->Dzieci1Click();
        ASSERT_EQ(dialogs->parents.size(), 1u);
        EXPECT_EQ(dialogs->parents[0].id, 12);
        EXPECT_EQ(dialogs->parents[0].x, 100);
        EXPECT_EQ(dialogs->parents[0].y, int(100 + 100 + 1.3 * 40)) << zoom;
    }
    w->Wstawwspolmalonkowidzieci();
    ASSERT_EQ(dialogs->families.size(), 1u);
    EXPECT_EQ(dialogs->families[0].x, 180);
    EXPECT_EQ(dialogs->families[0].y, 100);
}
