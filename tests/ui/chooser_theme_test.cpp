// The theme chooser and the tile list it shares with the template chooser: tile sizes, groups and
// their menu, the buttons' states, adding and deleting a user theme, and the tiles drawn by the view.

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "ui/Hooks.h"
#include "ui/KafelkiLista.h"
#include "ui/Motywwybor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "testsupport.h"

namespace {

// Tile width and columns for a list width: the documented cases and the one-column edge.
TEST(TileList, TileWidthForListWidth)
{
    struct Case {
        int szerokosc, kafelek, kolumny;
    } cases[] = { { 653, 205, 3 }, { 400, 371, 1 }, { 100, 71, 1 }, { 229, 200, 1 }, { 228, 199, 1 },
        { 433, 200, 2 } };
    for (const Case& c : cases) {
        int kolumny = 0;
        EXPECT_EQ(KafelkiLista::SzerokoscDla(c.szerokosc, &kolumny), c.kafelek) << c.szerokosc;
        EXPECT_EQ(kolumny, c.kolumny) << c.szerokosc;
    }
    KafelkiLista lista;
    lista.resize(653, 400);
    for (int i = 0; i < 4; ++i)
        lista.DodajKafelek(QString::number(i), i);
    EXPECT_EQ(lista.SzerokoscKafelka(), 205);
    EXPECT_EQ(lista.ProstokatKafelka(2).top(), lista.ProstokatKafelka(0).top());
    EXPECT_EQ(lista.ProstokatKafelka(3).top(), lista.ProstokatKafelka(0).top() + KafelkiLista::OdstepPionowy);
    // Sizing of its own: four 80-pixel-high tiles in a row.
    lista.UstawRozmiar([](int w) { return QSize((w - 20 - 4) / 4 - 4, 80); });
    EXPECT_EQ(lista.Kolumny(), 4);
    EXPECT_EQ(lista.WysokoscKafelka(), 80);
    EXPECT_EQ(lista.ProstokatKafelka(3).top(), lista.ProstokatKafelka(0).top());
    EXPECT_EQ(lista.ProstokatKafelka(0).height(), 80 + 20);
}

struct ThemeChooserTest : ::testing::Test {
    QTemporaryDir dir;
    QString katalog, uzytkownika;
    QString savedMotywy;
    std::unique_ptr<ScopedHooks> hooksGuard;
    std::unique_ptr<TFormMotywWybor> form;
    QStringList komunikaty;
    QString plikDoOtwarcia;
    Odpowiedz odpowiedz = Odpowiedz::Tak;
    GFTlaSVG savedCatalog;

    static void obraz(const QString& path, QColor kolor)
    {
        QImage im(120, 80, QImage::Format_RGB32);
        im.fill(kolor);
        ASSERT_TRUE(im.save(path, "JPG"));
    }

    void SetUp() override
    {
        katalog = dir.filePath(QStringLiteral("Background/"));
        uzytkownika = dir.filePath(QStringLiteral("Motywy/"));
        QDir().mkpath(katalog);
        QDir().mkpath(uzytkownika);
        obraz(katalog + QStringLiteral("OBRAZ_las.jpg"), Qt::red);
        obraz(katalog + QStringLiteral("OBRAZ_gory.jpg"), Qt::green);
        obraz(katalog + QStringLiteral("PEJZAZ_morze.jpg"), Qt::blue);
        obraz(uzytkownika + QStringLiteral("CUmoj.jpg"), Qt::yellow);
        savedMotywy = gPathMotywy;
        gPathMotywy = uzytkownika;
        savedCatalog = gView.ThemeCatalog;
        gView.ThemeCatalog = GFTlaSVG();
        QFile::copy(testsupport::assetPath(QStringLiteral("Background/KLAS_dr4.svg_clean")),
            katalog + QStringLiteral("KLAS_dr4.svg_clean"));
        gView.ThemeCatalog.SetFolder(katalog, dir.filePath(QStringLiteral("data")));
        gView.ThemeCatalog.EncodeShapeFiles();
        gView.ThemeCatalog.LoadShapeThemes();
        gView.ThemeCatalog.LoadImageThemes();
        gView.ThemeCatalog.LoadUserThemes(uzytkownika);
        gView.CurrentTheme = nullptr;

        Hooks h;
        h.warning = [this](QWidget*, const QString&, const QString& t) { komunikaty << t; };
        h.information = [this](QWidget*, const QString&, const QString& t) { komunikaty << t; };
        h.question = [this](QWidget*, const QString&, const QString& t) {
            komunikaty << t;
            return odpowiedz;
        };
        h.openFile
            = [this](QWidget*, const QString&, const QString&, const QString&) { return plikDoOtwarcia; };
        hooksGuard = std::make_unique<ScopedHooks>(h);
        form = std::make_unique<TFormMotywWybor>();
    }
    void TearDown() override
    {
        form.reset();
        hooksGuard.reset();
        gView.CurrentTheme = nullptr;
        gView.ThemeCatalog = savedCatalog;
        gPathMotywy = savedMotywy;
    }

    QPushButton* przycisk(const char* nazwa) const
    {
        return form->findChild<QPushButton*>(QString::fromLatin1(nazwa));
    }
    int kafelek(const QString& nazwa) const
    {
        for (int i = 0; i < form->ListViewMotywy->LiczbaKafelkow(); ++i)
            if (form->ListViewMotywy->KafelekNr(i).Tekst == nazwa)
                return i;
        return -1;
    }
};

// Groups follow the catalog's categories with their counts and start collapsed; the header menu
// offers "Rozwiń" on a collapsed group and "Zwiń" on an expanded one; collapse all and expand all.
TEST_F(ThemeChooserTest, GroupsAndMenu)
{
    form->WypelnijListe();
    QStringList naglowki;
    for (const KafelkiLista::Grupa& g : form->ListViewMotywy->Grupy()) {
        naglowki << g.Naglowek;
        EXPECT_TRUE(g.Zwinieta);
    }
    EXPECT_EQ(naglowki,
        (QStringList { QStringLiteral("CU (1)"), QStringLiteral("KL (1)"), QStringLiteral("OB (2)"),
            QStringLiteral("PE (1)") }));
    EXPECT_TRUE(form->ListViewMotywy->ProstokatKafelka(0).isEmpty());

    form->PrzygotujMenu(102);
    EXPECT_EQ(form->Zwigrup1->text(), QStringLiteral("Rozwiń"));
    form->Zwigrup1Click();
    EXPECT_FALSE(form->GrupaZwinieta(102));
    EXPECT_TRUE(form->GrupaZwinieta(100));
    form->PrzygotujMenu(102);
    EXPECT_EQ(form->Zwigrup1->text(), QStringLiteral("Zwiń"));
    form->Rozwiwszystkiegrupy1Click();
    for (const KafelkiLista::Grupa& g : form->ListViewMotywy->Grupy())
        EXPECT_FALSE(g.Zwinieta);
    form->Zwiwszystkiegrupy1Click();
    for (const KafelkiLista::Grupa& g : form->ListViewMotywy->Grupy())
        EXPECT_TRUE(g.Zwinieta);
    EXPECT_FALSE(form->GrupaZwinieta(999));

    // The right button on a header opens the menu for that group; a left click on a header toggles it.
    form->resize(776, 484);
    form->show();
    QApplication::processEvents();
    QWidget* viewport = form->ListViewMotywy->viewport();
    const QPoint naglowek = form->ListViewMotywy->ProstokatNaglowka(103).center();
    QTest::mousePress(viewport, Qt::RightButton, {}, naglowek);
    EXPECT_EQ(form->ZapamietanaGrupa, 103);
    EXPECT_TRUE(form->PopupMenu1->isVisible());
    EXPECT_EQ(form->Zwigrup1->text(), QStringLiteral("Rozwiń"));
    form->PopupMenu1->hide();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, naglowek);
    EXPECT_FALSE(form->GrupaZwinieta(103));
    // A double click on a tile chooses its theme.
    const QRect kafel = form->ListViewMotywy->ProstokatKafelka(kafelek(QStringLiteral("PEJZAZ_morze")));
    ASSERT_FALSE(kafel.isEmpty());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, kafel.center());
    EXPECT_EQ(form->WybranyMotyw, QStringLiteral("PEJZAZ_morze"));
    EXPECT_FALSE(form->isVisible());
}

// A shipped theme enables "Wybierz motyw" only; a user theme also "Usuń"; choosing returns its name,
// "Zamknij" returns nothing.
TEST_F(ThemeChooserTest, ButtonsAndChoice)
{
    form->WypelnijListe();
    EXPECT_FALSE(przycisk("AdvGlowButtonZastosuj")->isEnabled());
    EXPECT_FALSE(przycisk("AdvGlowButtonUsunMotyw")->isEnabled());
    form->ListViewMotywy->Zaznacz(kafelek(QStringLiteral("OBRAZ_las")));
    EXPECT_TRUE(przycisk("AdvGlowButtonZastosuj")->isEnabled());
    EXPECT_FALSE(przycisk("AdvGlowButtonUsunMotyw")->isEnabled());
    form->ListViewMotywy->Zaznacz(kafelek(QStringLiteral("CUmoj")));
    EXPECT_TRUE(przycisk("AdvGlowButtonUsunMotyw")->isEnabled());
    form->ListViewMotywy->Zaznacz(kafelek(QStringLiteral("OBRAZ_gory")));
    form->AdvGlowButtonZastosujClick();
    EXPECT_EQ(form->WybranyMotyw, QStringLiteral("OBRAZ_gory"));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    form->AdvGlowButtonAnulujClick();
    EXPECT_TRUE(form->WybranyMotyw.isEmpty());
}

// Adding a JPEG copies it as a "CU" theme with its preview and names it in the project's background at
// once; the same file again is refused with the message and the catalog stays; "Zamknij" then returns
// no choice while the background still names the new theme.
TEST_F(ThemeChooserTest, AddUserThemeTwice)
{
    const QString zrodlo = dir.filePath(QStringLiteral("wakacje.jpg"));
    obraz(zrodlo, Qt::magenta);
    plikDoOtwarcia = zrodlo;
    form->WypelnijListe();
    form->AdvGlowButton1Click();
    EXPECT_TRUE(komunikaty.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(uzytkownika + QStringLiteral("CUwakacje.jpg")));
    EXPECT_EQ(QImage(uzytkownika + QStringLiteral("CUwakacje.preview")).width(), 300);
    ASSERT_NE(gView.ThemeCatalog.FindTheme(QStringLiteral("CUwakacje")), nullptr);
    EXPECT_EQ(gView.CurrentProject().Tlo.ThemePending, QStringLiteral("CUwakacje"));
    EXPECT_GE(kafelek(QStringLiteral("CUwakacje")), 0);
    const int liczba = gView.ThemeCatalog.ThemeCount();

    form->AdvGlowButton1Click();
    EXPECT_EQ(komunikaty, QStringList { QStringLiteral("Motyw o takiej nazwie został już wczytany!") });
    // A picture that cannot be copied is reported as such, not as a name clash.
    komunikaty.clear();
    plikDoOtwarcia = dir.filePath(QStringLiteral("brak.jpg"));
    form->AdvGlowButton1Click();
    ASSERT_EQ(komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty.front().startsWith(QStringLiteral("Nie można skopiować pliku [")));
    EXPECT_EQ(gView.ThemeCatalog.ThemeCount(), liczba);
    form->AdvGlowButtonAnulujClick();
    EXPECT_TRUE(form->WybranyMotyw.isEmpty());
    EXPECT_EQ(gView.CurrentProject().Tlo.ThemePending, QStringLiteral("CUwakacje"));
}

// Deleting a user theme asks first; "Nie" keeps it; "Tak" removes its picture and preview, the tile
// disappears, the project's theme name stays.
TEST_F(ThemeChooserTest, DeleteUserTheme)
{
    const QString preview = uzytkownika + QStringLiteral("CUmoj.preview");
    QImage(10, 10, QImage::Format_RGB32).save(preview, "JPG");
    gView.CurrentProject().Tlo.Theme = QStringLiteral("CUmoj");
    form->WypelnijListe();
    form->ListViewMotywy->Zaznacz(kafelek(QStringLiteral("CUmoj")));
    odpowiedz = Odpowiedz::Nie;
    form->UsunMotyw();
    EXPECT_EQ(komunikaty, QStringList { QStringLiteral("Czy na pewno chcesz usunąć ten motyw?") });
    EXPECT_TRUE(QFileInfo::exists(uzytkownika + QStringLiteral("CUmoj.jpg")));
    odpowiedz = Odpowiedz::Tak;
    form->UsunMotyw();
    EXPECT_FALSE(QFileInfo::exists(uzytkownika + QStringLiteral("CUmoj.jpg")));
    EXPECT_FALSE(QFileInfo::exists(preview));
    EXPECT_EQ(kafelek(QStringLiteral("CUmoj")), -1);
    EXPECT_EQ(gView.ThemeCatalog.FindTheme(QStringLiteral("CUmoj")), nullptr);
    EXPECT_EQ(gView.CurrentProject().Tlo.Theme, QStringLiteral("CUmoj"));
    gView.CurrentProject().Tlo.Theme.clear();
}

// The tiles show the theme's own picture drawn by the view inside a frame; the selected tile is tinted;
// a screenshot of the dialog goes to /tmp for a look.
TEST_F(ThemeChooserTest, TilesDrawTheThemes)
{
    // The vector tiles are laid out for the page's size, as on the page.
    const double pw = gView.PageWidth, ph = gView.PageHeight;
    gView.PageWidth = 842;
    gView.PageHeight = 595;
    // The working palette, as the settings dialog that opens the chooser has it.
    GF_Tlo& tlo = gView.CurrentProject().Tlo;
    const GF_Tlo zapisane = tlo;
    tlo.PreviewColorRoot = tlo.ThemeColorRoot;
    tlo.PreviewColorLeafGroup_1 = tlo.ThemeColorLeafGroup_1;
    tlo.PreviewColorLeafGroup_2 = tlo.ThemeColorLeafGroup_2;
    tlo.PreviewColorLeafGroup_3 = tlo.ThemeColorLeafGroup_3;
    form->show();
    QApplication::processEvents();
    form->Rozwiwszystkiegrupy1Click();
    const int las = kafelek(QStringLiteral("OBRAZ_las"));
    form->ListViewMotywy->Zaznacz(kafelek(QStringLiteral("PEJZAZ_morze")));
    QApplication::processEvents();
    const QImage ekran = form->ListViewMotywy->viewport()->grab().toImage();
    const QRect r = form->ListViewMotywy->ProstokatKafelka(las);
    ASSERT_FALSE(r.isEmpty());
    const QColor srodek = ekran.pixelColor(r.center());
    EXPECT_GT(srodek.red(), 200);
    EXPECT_LT(srodek.green(), 60);
    const QRect m = form->ListViewMotywy->ProstokatKafelka(kafelek(QStringLiteral("PEJZAZ_morze")));
    const QColor morze = ekran.pixelColor(m.center());
    EXPECT_GT(morze.blue(), 180);
    EXPECT_GT(morze.green(), 10); // the light-blue selection tint over pure blue
    form->grab().save(QStringLiteral("/tmp/chooser_theme.png"));
    // A vector theme's tile shows the tree's trunk and leaves.
    form->ListViewMotywy->Zaznacz(kafelek(QStringLiteral("KLAS_dr4")));
    QApplication::processEvents();
    const QImage ekran2 = form->ListViewMotywy->viewport()->grab().toImage();
    const QRect k = form->ListViewMotywy->ProstokatKafelka(kafelek(QStringLiteral("KLAS_dr4")));
    ASSERT_TRUE(ekran2.rect().contains(k)) << k.top();
    int ciemne = 0;
    for (int y = k.top() + 10; y < k.bottom() - 10; y += 3)
        for (int x = k.left() + 15; x < k.right() - 10; x += 3)
            ciemne += ekran2.pixelColor(x, y).lightness() < 160 ? 1 : 0;
    EXPECT_GT(ciemne, 100);
    form->grab().save(QStringLiteral("/tmp/chooser_theme_vector.png"));
    gView.PageWidth = pw;
    gView.PageHeight = ph;
    tlo = zapisane;
    EXPECT_EQ(gView.CurrentTheme, nullptr);
}

} // namespace
