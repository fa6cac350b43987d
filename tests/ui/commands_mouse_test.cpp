// Mouse, wheel and keyboard editing on the page: selection, move, resize, pan, photo zoom, keys.
#include "commands_support.h"

#include <QTest>

#include <set>

using namespace commandstest;

namespace {

class MouseTest : public CommandsTest {
protected:
    int a = 0, b = 0, s = 0;

    void SetUp() override
    {
        CommandsTest::SetUp();
        if (HasFatalFailure())
            return;
        a = add(GF_TypObraz, 100, 100, 150, 150);
        b = add(GF_TypObraz, 400, 100, 150, 150);
        s = add(GF_TypZnak, 100, 350, 150, 150);
    }

    QPoint centre(int id)
    {
        const GF_DaneItem& i = item(id);
        return client(i.X + i.Width / 2, i.Y + i.Height / 2);
    }

    std::set<int> selected()
    {
        std::set<int> ids;
        for (const GF_DaneItem& i : list().Elementy)
            if (i.Selected)
                ids.insert(i.ItemID);
        return ids;
    }
};

} // namespace

// A click selects one item; Ctrl adds; an empty spot clears unless Ctrl; only Shift hits signs and replaces.
TEST_F(MouseTest, ClickSelectionTable)
{
    enum Target { A, B, S, Empty };
    const struct {
        std::set<char> before;
        Target target;
        Qt::KeyboardModifiers mods;
        std::set<char> after;
    } cases[] = {
        { {}, A, Qt::NoModifier, { 'a' } },
        { { 'a' }, B, Qt::NoModifier, { 'b' } },
        { { 'a' }, B, Qt::ControlModifier, { 'a', 'b' } },
        { { 'a', 'b' }, A, Qt::NoModifier, { 'a' } },
        { { 'a', 'b' }, A, Qt::ControlModifier, { 'a', 'b' } },
        { { 'a' }, Empty, Qt::NoModifier, {} },
        { { 'a' }, Empty, Qt::ControlModifier, { 'a' } },
        { {}, S, Qt::NoModifier, {} },
        { { 'a' }, S, Qt::ShiftModifier, { 's' } },
        { { 'a' }, S, Qt::ShiftModifier | Qt::ControlModifier, { 's' } },
    };
    const auto idOf = [&](char c) { return c == 'a' ? a : c == 'b' ? b : s; };
    int row = 0;
    for (const auto& c : cases) {
        list().OdznaczWszystkie();
        for (char x : c.before)
            item(idOf(x)).Selected = true;
        const QPoint p = c.target == A ? centre(a)
            : c.target == B            ? centre(b)
            : c.target == S            ? centre(s)
                                       : client(700, 450);
        click(p, c.mods);
        std::set<int> expected;
        for (char x : c.after)
            expected.insert(idOf(x));
        EXPECT_EQ(selected(), expected) << "row " << row;
        EXPECT_EQ(w->SpeedButtonUsun->isEnabled(), !expected.empty()) << "row " << row;
        EXPECT_EQ(w->SpeedButtonEdytuj->isEnabled(), expected.size() == 1) << "row " << row;
        ++row;
    }
}

// Dragging a selected picture moves it by the pointer's travel, marks the project and undoes in one step.
TEST_F(MouseTest, MoveWithUndo)
{
    item(a).Selected = true;
    const QPoint from = centre(a), to = from + QPoint(60, 40);
    const QPointF travel = page(to) - page(from);
    drag(from, to);
    EXPECT_NEAR(item(a).X, 100 + travel.x(), 1e-9);
    EXPECT_NEAR(item(a).Y, 100 + travel.y(), 1e-9);
    EXPECT_DOUBLE_EQ(item(b).X, 400);
    EXPECT_EQ(list().Cofania.size(), 1u);
    EXPECT_TRUE(modifiedCaption());

    w->Cofnij1Click();
    EXPECT_DOUBLE_EQ(item(a).X, 100);
    EXPECT_DOUBLE_EQ(item(a).Y, 100);
}

// Dragging the bottom-right handle of the one selected picture resizes it; undo gives the old size back.
TEST_F(MouseTest, ResizeWithUndo)
{
    item(a).Selected = true;
    const QPoint from = client(100 + 150, 100 + 150) - QPoint(3, 3);
    const QPoint to = from + QPoint(50, 30);
    drag(from, to);
    EXPECT_GT(item(a).Width, 150 + 40);
    EXPECT_GT(item(a).Height, 150 + 20);
    EXPECT_DOUBLE_EQ(item(a).X, 100);
    EXPECT_EQ(list().Cofania.size(), 1u);
    EXPECT_TRUE(modifiedCaption());

    w->Cofnij1Click();
    EXPECT_DOUBLE_EQ(item(a).Width, 150);
    EXPECT_DOUBLE_EQ(item(a).Height, 150);
}

// A press on an empty spot whose first move is over an item makes that item the selection and moves it.
TEST_F(MouseTest, PanTurnsIntoMoveOverAnItem)
{
    const QPoint start = client(95, 95); // just outside A's top-left corner
    const QPoint over = centre(a);
    press(start);
    w->PaintBoxDrawMouseMove(Qt::NoModifier, over.x(), over.y());
    const QPoint to = over + QPoint(30, 0);
    w->PaintBoxDrawMouseMove(Qt::NoModifier, to.x(), to.y());
    release(to);
    EXPECT_EQ(selected(), std::set<int>({ a }));
    EXPECT_NEAR(item(a).X, 100 + (page(to) - page(start)).x(), 1e-9);
}

// The wheel over the page with one picture selected zooms the photo in its frame and marks the project.
TEST_F(MouseTest, WheelZoomsThePhotoAndMarksTheProject)
{
    GF_DaneItem& pic = item(a);
    pic.Selected = true;
    pic.Crop.PI_ImgW = 600;
    pic.Crop.PI_ImgH = 600;
    ASSERT_TRUE(DopasujKadr(pic.Crop, pic.Width, pic.Height));
    w->UstawModyfikacje(false);
    const double zoom = gView.Zoom;
    const QPoint global = w->PaintBoxDraw->mapToGlobal(centre(a));
    EXPECT_TRUE(w->FormMouseWheel(Qt::NoModifier, 120, global));
    EXPECT_GT(item(a).Crop.PI_ScaleInner, 1.0);
    EXPECT_TRUE(modifiedCaption());
    EXPECT_DOUBLE_EQ(gView.Zoom, zoom);
    // Undo takes the zoom back.
    EXPECT_EQ(list().Cofania.size(), 1u);
    w->Cofnij1Click();
    EXPECT_DOUBLE_EQ(item(a).Crop.PI_ScaleInner, 1.0);

    // Without a selected photo the wheel zooms the view and leaves the project alone.
    list().OdznaczWszystkie();
    w->UstawModyfikacje(false);
    w->FormMouseWheel(Qt::NoModifier, 120, global);
    EXPECT_NEAR(gView.Zoom, zoom + 0.05, 1e-9);
    EXPECT_FALSE(modifiedCaption());
    EXPECT_TRUE(w->LabelSkala->text().startsWith(QStringLiteral("1:")));
}

// Keys: Ctrl+V with nothing copied beeps; Ctrl+C then Ctrl+V pastes; Delete asks; Ctrl+Z undoes once.
TEST_F(MouseTest, Keys)
{
    w->FormKeyDown(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rec.beeps, 1);

    item(a).Selected = true;
    w->PunktMyszy = client(300, 400);
    w->FormKeyDown(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w->BuforKopii, a);
    w->FormKeyDown(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(list().LiczbaTypu(GF_TypObraz), 3);

    item(b).Selected = true;
    rec.answers = { Odpowiedz::Nie };
    EXPECT_FALSE(w->FormShortCut(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(rec.questions.last(), QStringLiteral("Uwaga: Czy chcesz usunąć zaznaczony element?"));
    EXPECT_EQ(item(b).TypeItem, GF_TypObraz);
    EXPECT_TRUE(w->FormShortCut(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(item(b).TypeItem, GF_TypPusty);

    EXPECT_TRUE(w->FormShortCut(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(list().LiczbaTypu(GF_TypObraz), 3); // the deleted picture is back as a new item
    EXPECT_TRUE(w->FormShortCut(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(rec.beeps, 2); // nothing more to undo
}

// Esc disarms an armed insert mode; arrow keys scroll a zoomed page without moving items.
TEST_F(MouseTest, EscapeAndArrowKeys)
{
    w->WstawTekst();
    EXPECT_TRUE(w->TrybTekst);
    EXPECT_FALSE(w->FormShortCut(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(w->JestTrybWstawiania());

    gView.RestoreViewState(1.5, 0, 0, 0, 0);
    gView.PaintView();
    ASSERT_DOUBLE_EQ(gView.Zoom, 1.5);
    w->FormKeyDown(Qt::Key_Down, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(gView.ScrollY, 90);
    w->FormKeyDown(Qt::Key_Up, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(gView.ScrollY, 0);
    EXPECT_DOUBLE_EQ(item(a).Y, 100);
}

// At a zoom where 90 page units are no whole number of pixels (130.5 at 1.45), an arrow key pans by the
// nearest whole number of pixels, so that its frame continues the last one and paints only the rows that
// came into view.
TEST_F(MouseTest, ArrowKeyPanMovesByWholePixels)
{
    gView.RestoreViewState(1.45, 0, 0, 0, 0);
    gView.PaintView();
    ASSERT_DOUBLE_EQ(gView.Zoom, 1.45);
    w->FormKeyDown(Qt::Key_Down, Qt::NoModifier);
    EXPECT_NEAR(gView.ScrollY * gView.Zoom, 131, 1e-9);
    EXPECT_GT(gView.PanFrame.Continued, 0);
    w->FormKeyDown(Qt::Key_Up, Qt::NoModifier);
    EXPECT_NEAR(gView.ScrollY, 0, 1e-9);
    EXPECT_GT(gView.PanFrame.Continued, 1);
}

// A double click on an empty page with nothing selected opens the settings on the theme page.
TEST_F(MouseTest, DoubleClickOnEmptyPageOpensThemeSettings)
{
    const QPoint p = client(420, 300);
    click(p);
    w->PaintBoxDrawMouseDown(Qt::LeftButton, Qt::NoModifier, p.x(), p.y(), true);
    release(p);
    EXPECT_EQ(dialogs->settingsModes, QList<int>({ TrybMotyw }));
    EXPECT_EQ(dialogs->editCalls, 0);

    item(a).Selected = true;
    w->PaintBoxDrawMouseDown(Qt::LeftButton, Qt::NoModifier, centre(a).x(), centre(a).y(), true);
    EXPECT_EQ(dialogs->editCalls, 1);
}

// Real mouse events on the drawing surface reach the handlers: a press, move and release drag the item.
TEST_F(MouseTest, MouseEventsOnTheSurface)
{
    item(a).Selected = true;
    const QPoint from = centre(a), to = from + QPoint(40, 20);
    QTest::mousePress(w->PaintBoxDraw, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(w->PaintBoxDraw, to);
    QTest::mouseRelease(w->PaintBoxDraw, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_NEAR(item(a).X, 100 + (page(to) - page(from)).x(), 1e-9);
    EXPECT_TRUE(modifiedCaption());
}
