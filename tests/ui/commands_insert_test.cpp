// Insert modes: text, line (tool bar and context menu), picture and persons from picture files, single
// persons of a group and from the genealogical data.
#include "commands_support.h"

#include <QFileInfo>

using namespace commandstest;

namespace {

using InsertTest = CommandsTest;

const GF_DaneItem* last(GF_Dane& l)
{
    for (auto it = l.Elementy.rbegin(); it != l.Elementy.rend(); ++it)
        if (it->TypeItem != GF_TypPusty)
            return &*it;
    return nullptr;
}

} // namespace

// A text insert opens the editor on a new text at the press; a text left empty is removed again.
TEST_F(InsertTest, TextKeptOnlyWithText)
{
    dialogs->edit = [](GF_DaneItem& item) {
        item.TextD = QStringLiteral("Rodzina");
        return true;
    };
    w->WstawTekst();
    const QPoint p = client(200, 150);
    click(p);
    ASSERT_EQ(list().LiczbaTypu(GF_TypTekst), 1);
    const GF_DaneItem& text = *last(list());
    EXPECT_EQ(text.TextD, QStringLiteral("Rodzina"));
    EXPECT_EQ(text.TextFont, QStringLiteral("Tahoma"));
    EXPECT_EQ(text.TextSize, 24);
    EXPECT_EQ(text.Align, 1);
    EXPECT_EQ(text.TextShadowColor, 0xFFFFFF);
    EXPECT_EQ(QPointF(text.X, text.Y), page(p));
    EXPECT_FALSE(w->TrybTekst);
    EXPECT_TRUE(modifiedCaption());

    dialogs->edit = [](GF_DaneItem&) { return false; };
    w->WstawTekst();
    click(client(300, 300));
    EXPECT_EQ(list().LiczbaTypu(GF_TypTekst), 1);
}

// Tool-bar line: press at A and drag to B gives one selected line from B to A in the default line style.
TEST_F(InsertTest, ToolBarLineIsDrawnByTheDrag)
{
    gProjekt.DomyslnaLinia.LineColor = 0x00FF00;
    w->WstawLinie();
    const QPoint a = client(100, 100), b = client(300, 200);
    drag(a, b);
    ASSERT_EQ(list().LiczbaTypu(GF_TypLinia), 1);
    const GF_DaneItem& line = *last(list());
    EXPECT_NEAR(line.X, page(b).x(), 1e-9);
    EXPECT_NEAR(line.Y, page(b).y(), 1e-9);
    EXPECT_NEAR(line.XTO, page(a).x(), 1e-9);
    EXPECT_NEAR(line.YTO, page(a).y(), 1e-9);
    EXPECT_EQ(line.LineParams.LineColor, 0x00FF00);
    EXPECT_TRUE(line.Selected);
    EXPECT_FALSE(w->TrybLinia);
}

// The context menu's "Wstaw linię" gives a 30-pixel diagonal at once and leaves no mode armed;
// opened off the page it inserts nothing.
TEST_F(InsertTest, ContextMenuLine)
{
    const QPoint p = client(200, 200);
    rightPress(p);
    withTag(5, &TFormManager::Wstawtekst2Click);
    ASSERT_EQ(list().LiczbaTypu(GF_TypLinia), 1);
    const GF_DaneItem& line = *last(list());
    EXPECT_NEAR(line.XTO - line.X, gView.DrawToOrig(30), 1e-9);
    EXPECT_NEAR(line.YTO - line.Y, gView.DrawToOrig(30), 1e-9);
    EXPECT_FALSE(w->JestTrybWstawiania());

    rightPress(QPoint(2, 2));
    withTag(1, &TFormManager::Wstawtekst2Click);
    EXPECT_EQ(list().LiczbaElementow(), 1);
    EXPECT_FALSE(w->JestTrybWstawiania());
}

// A picture from a PNG file: the file dialog opens in the pictures folder, the item gets the default size,
// a working copy and its picture, and is selected; a cancelled dialog inserts nothing.
TEST_F(InsertTest, PictureFromFile)
{
    const QString file = png(QStringLiteral("obraz.png"));
    gDokumentyPathMultimedia = dir.path();
    w->WstawZdjecieInne();
    rec.openFileResult = QString();
    click(client(150, 150));
    EXPECT_EQ(list().LiczbaElementow(), 0);
    EXPECT_FALSE(w->TrybObraz);

    w->WstawZdjecieInne();
    rec.openFileResult = file;
    click(client(150, 150));
    ASSERT_EQ(list().LiczbaTypu(GF_TypObraz), 1);
    const GF_DaneItem& pic = *last(list());
    EXPECT_EQ(rec.openDialogs.last().start, dir.path());
    EXPECT_EQ(pic.ImgFileName, file);
    ASSERT_TRUE(pic.Image);
    EXPECT_NEAR(double(pic.Image->width()) / pic.Image->height(), 0.75, 0.05);
    EXPECT_TRUE(QFileInfo(gPathTemp + pic.ImgFileNameMD5).isFile());
    EXPECT_DOUBLE_EQ(pic.Width, GF_WachlarzDraw::DefaultPhotoWidth());
    EXPECT_TRUE(pic.Selected);
    EXPECT_TRUE(w->SpeedButtonUsun->isEnabled());
    EXPECT_TRUE(modifiedCaption());
}

// Persons from three picture files: one person each, captions from the file names, cascading by half an
// item, none selected, group from the pop-up's Tag.
TEST_F(InsertTest, PersonsFromPictureFiles)
{
    rec.openFilesResult = { png(QStringLiteral("Anna.png")), png(QStringLiteral("Jan.png"), 80, 60),
        png(QStringLiteral("Ewa.png")) };
    withTag(0, &TFormManager::inne1Click);
    EXPECT_TRUE(w->TrybOsobyZPlikow);
    const QPoint p = client(100, 100);
    click(p);
    ASSERT_EQ(list().LiczbaTypu(GF_TypOsoba), 3);
    const double w0 = GF_WachlarzDraw::DefaultPhotoWidth(), h0 = gWachlarzDraw.DefaultPhotoHeight();
    const QStringList names = { QStringLiteral("Anna"), QStringLiteral("Jan"), QStringLiteral("Ewa") };
    for (int i = 0; i < 3; ++i) {
        const GF_DaneItem& person = list().Elementy[size_t(i)];
        EXPECT_EQ(person.PersonInfo, names[i]);
        EXPECT_EQ(person.PersonGroup, 0);
        EXPECT_NEAR(person.X, page(p).x() + i * w0 * 0.5, 1e-9);
        EXPECT_NEAR(person.Y, page(p).y() + i * h0 * 0.5, 1e-9);
        EXPECT_FALSE(person.Selected);
        EXPECT_TRUE(person.Image);
    }
    EXPECT_EQ(w->GrupaWstawiania, -1);
    EXPECT_TRUE(modifiedCaption());
}

// A single person of a group stays when the editor gave it a name, and goes when it has neither caption
// nor picture.
TEST_F(InsertTest, SinglePersonOfAGroup)
{
    dialogs->edit = [](GF_DaneItem& item) {
        item.PersonForename = QStringLiteral("Maria");
        return true;
    };
    withTag(5, &TFormManager::WstawSinglePerson);
    click(client(200, 200));
    ASSERT_EQ(list().LiczbaTypu(GF_TypOsoba), 1);
    const GF_DaneItem& mother = *last(list());
    EXPECT_EQ(mother.PersonGroup, 5);
    EXPECT_EQ(mother.Style, gProjekt.ParametryGrupy(5));
    EXPECT_TRUE(mother.ImgFileNameMD5.endsWith(QStringLiteral(".png")));

    dialogs->edit = [](GF_DaneItem&) { return false; };
    withTag(0, &TFormManager::WstawSinglePerson);
    click(client(400, 200));
    EXPECT_EQ(list().LiczbaTypu(GF_TypOsoba), 1);
}

// Persons chosen from the data are placed in a cascade of a quarter item each; none chosen changes nothing.
TEST_F(InsertTest, PersonsFromTheData)
{
    withTag(100, &TFormManager::WstawSinglePerson);
    click(client(100, 100));
    EXPECT_TRUE(dialogs->placed.empty());
    EXPECT_FALSE(modifiedCaption());

    dialogs->chosenPersons = { 7, 9 };
    withTag(100, &TFormManager::WstawSinglePerson);
    const QPoint p = client(100, 100);
    click(p);
    ASSERT_EQ(dialogs->placed.size(), 2u);
    EXPECT_EQ(dialogs->placed[0].id, 7);
    EXPECT_EQ(dialogs->placed[0].x, int(page(p).x()));
    EXPECT_EQ(dialogs->placed[1].x, int(page(p).x() + 80 * 0.25));
    EXPECT_EQ(dialogs->placed[1].y, int(page(p).y() + 100 * 0.25));
    EXPECT_TRUE(modifiedCaption());
}

// Arming one mode disarms the others; a second click on the same tool disarms it.
TEST_F(InsertTest, OneModeAtATime)
{
    w->WstawTekst();
    w->WstawLinie();
    EXPECT_FALSE(w->TrybTekst);
    EXPECT_TRUE(w->TrybLinia);
    w->WstawLinie();
    EXPECT_FALSE(w->JestTrybWstawiania());
}
