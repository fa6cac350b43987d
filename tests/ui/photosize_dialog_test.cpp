// The photo-size dialog: selection choice, the size lists, proportions and "Dopasuj" with undo.

#include "commands_support.h"

#include "ui/DialogiProgramu.h"
#include "ui/Zdjeciadopasuj.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

using namespace commandstest;

namespace {

double cm(double x)
{
    return GF_WachlarzDraw::CmToPt(x);
}

class PhotoSizeTest : public CommandsTest {
protected:
    std::unique_ptr<TFormDopasujZdjecia> f;

    void SetUp() override
    {
        CommandsTest::SetUp();
        f = std::make_unique<TFormDopasujZdjecia>(w.get());
    }
    void TearDown() override
    {
        f.reset();
        CommandsTest::TearDown();
    }

    QStringList entries() const
    {
        QStringList list;
        for (QAction* a : f->PopupMenu1->actions())
            list << a->text();
        return list;
    }
};

} // namespace

// Without a selected person the dialog opens on "Wszystkie osoby" and "Zaznaczone osoby" cannot be chosen;
// with one it opens on "Zaznaczone osoby"; the edits hold the default photo size.
TEST_F(PhotoSizeTest, OpensOnSelectionChoice)
{
    const int id = add(GF_TypOsoba, 10, 10, cm(3), cm(4));
    f->show();
    EXPECT_TRUE(f->AdvOfficeRadioButtonAllItems->isChecked());
    EXPECT_FALSE(f->AdvOfficeRadioButtonOnlySelected->isEnabled());
    EXPECT_EQ(f->AdvComboBoxProporcja->currentText(), QStringLiteral("brak"));
    EXPECT_DOUBLE_EQ(TekstNaDouble(f->AdvEditOsobaZdjecieSzerokosc->text(), 0), 3.0);
    f->hide();

    item(id).Selected = true;
    f->show();
    EXPECT_TRUE(f->AdvOfficeRadioButtonOnlySelected->isChecked());
    EXPECT_TRUE(f->AdvOfficeRadioButtonOnlySelected->isEnabled());
}

// The size lists hold each size once, ordered as texts, at most 11; an empty list is reported.
TEST_F(PhotoSizeTest, SizeLists)
{
    f->show();
    EXPECT_FALSE(f->WypelnijRozmiary(1));
    EXPECT_EQ(rec.infos.value(0),
        QStringLiteral("Brak osób, na podstawie których można utworzyć słownik rozmiarów zdjęć"));

    for (int i = 0; i < 3; ++i)
        add(GF_TypOsoba, 10, 10, cm(3), cm(2.5));
    add(GF_TypOsoba, 10, 10, cm(4), cm(10.5));
    add(GF_TypTekst, 10, 10, cm(7), cm(7));
    ASSERT_TRUE(f->WypelnijRozmiary(1));
    EXPECT_EQ(entries(), (QStringList { QStringLiteral("3"), QStringLiteral("4") }));
    ASSERT_TRUE(f->WypelnijRozmiary(2));
    const QStringList heights = entries();
    ASSERT_EQ(heights.size(), 2);
    EXPECT_TRUE(heights[0].startsWith(QStringLiteral("10"))); // as texts: 10,5 before 2,5
    f->PopupMenu1->actions().at(1)->trigger();
    EXPECT_EQ(f->AdvEditOsobaZdjecieWysokosc->text(), heights[1]);

    for (int i = 0; i < 15; ++i)
        add(GF_TypOsoba, 10, 10, cm(1 + i * 0.25), cm(2));
    ASSERT_TRUE(f->WypelnijRozmiary(1));
    EXPECT_EQ(f->PopupMenu1->actions().size(), 11);
}

// "oblicz wysokość z szerokości" gives every person the typed width and the height of the photo aspect;
// the change is one undo step and marks the project modified.
TEST_F(PhotoSizeTest, FitWidthComputesHeight)
{
    const int a = add(GF_TypOsoba, 10, 10, cm(2), cm(2));
    const int b = add(GF_TypOsoba, 100, 10, cm(5), cm(1));
    w->UstawModyfikacje(false);
    f->show();
    f->AdvComboBoxProporcja->setCurrentIndex(1);
    EXPECT_FALSE(f->AdvEditOsobaZdjecieWysokosc->isEnabled());
    EXPECT_FALSE(f->SpeedButtonH->isEnabled());
    EXPECT_TRUE(f->AdvEditOsobaZdjecieSzerokosc->isEnabled());
    f->AdvEditOsobaZdjecieSzerokosc->setText(QStringLiteral("4,5"));
    f->AdvGlowButtonZastosuj->click();
    const double aspect = gProjekt.PhotoAspect > 0 ? gProjekt.PhotoAspect : 0.75;
    for (int id : { a, b }) {
        EXPECT_NEAR(item(id).Width, cm(4.5), 1e-9);
        EXPECT_NEAR(item(id).Height, cm(4.5) / aspect, 1e-9);
    }
    EXPECT_TRUE(modifiedCaption());
    EXPECT_TRUE(f->isVisible()); // the dialog stays open
    w->Cofnij1Click(nullptr);
    EXPECT_NEAR(item(a).Width, cm(2), 1e-9);
    EXPECT_NEAR(item(b).Height, cm(1), 1e-9);
}

// "Dopasuj" on a page without persons, or with "Zaznaczone osoby" and nothing selected, changes nothing.
TEST_F(PhotoSizeTest, NothingToFit)
{
    w->UstawModyfikacje(false);
    f->show();
    f->AdvGlowButtonZastosuj->click();
    EXPECT_FALSE(modifiedCaption());

    const int id = add(GF_TypOsoba, 10, 10, cm(2), cm(2));
    f->AdvOfficeRadioButtonOnlySelected->setEnabled(true);
    f->AdvOfficeRadioButtonOnlySelected->setChecked(true);
    f->AdvGlowButtonZastosuj->click();
    EXPECT_EQ(rec.infos.value(0),
        QStringLiteral("Wybrano opcję [Zaznaczone osoby] ale żadne osoby nie zostały zaznaczone!"));
    EXPECT_NEAR(item(id).Width, cm(2), 1e-9);
    EXPECT_FALSE(modifiedCaption());
    EXPECT_TRUE(f->grab().save(QStringLiteral("/tmp/photosize.png")));
}

// The main window's command opens the program's one dialog modally; "Dopasuj" resizes, "Anuluj" closes.
TEST_F(PhotoSizeTest, OpenedFromMainWindow)
{
    const int id = add(GF_TypOsoba, 10, 10, cm(2), cm(2));
    UstawDialogi(std::make_unique<DialogiProgramu>());
    dialogs = nullptr;
    QTimer::singleShot(0, [] {
        TFormDopasujZdjecia* form = FormDopasujZdjecia(nullptr);
        ASSERT_TRUE(form && form->isVisible());
        form->AdvEditOsobaZdjecieSzerokosc->setText(QStringLiteral("6"));
        form->AdvEditOsobaZdjecieWysokosc->setText(QStringLiteral("7"));
        form->AdvGlowButtonZastosuj->click();
        form->AdvGlowButtonAnuluj->click();
    });
    w->Dostosujwymiaryzdj1Click(nullptr);
    EXPECT_NEAR(item(id).Width, cm(6), 1e-9);
    EXPECT_NEAR(item(id).Height, cm(7), 1e-9);
}
