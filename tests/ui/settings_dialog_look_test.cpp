// The settings dialog's look pages: theme and background with the preview, corner ornaments, group styles.

#include "settings_dialog_support.h"

#include "model/Gfsvgshape.h"
#include "render/GfTlaSVG.h"
#include "ui/EdycjaLiczby.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QRadioButton>

using namespace settingstest;

namespace {

// A theme chooser that answers a fixed name.
struct ChooserFake : commandstest::FakeDialogi {
    QString answer;
    QString WybierzMotyw(QWidget*, const QString&) override { return answer; }
};

QPoint srodek(const QImage& image)
{
    return QPoint(image.width() / 2, image.height() / 2);
}

} // namespace

// Fill kinds show their own controls: "tekstura" only the swatches, "kolor" only the first colour.
TEST_F(SettingsDialogTest, FillKindControls)
{
    open(TrybMotyw);
    struct Case {
        int kind;
        bool first, second, gradient, textures;
    };
    for (const Case& c : { Case { 0, true, false, false, false }, Case { 1, true, true, true, false },
             Case { 2, false, false, false, true } }) {
        f->AdvComboTloType->setCurrentIndex(c.kind);
        EXPECT_EQ(!f->PanelKolor1->isHidden(), c.first) << c.kind;
        EXPECT_EQ(!f->PanelKolor2->isHidden(), c.second) << c.kind;
        EXPECT_EQ(!f->AdvComboBoxTloGradientType->isHidden(), c.gradient) << c.kind;
        EXPECT_EQ(!f->PanelTextury->isHidden(), c.textures) << c.kind;
    }
}

// The preview shows the page in the dialog's colour (not yet the project's); "OK" writes background,
// theme colours and margins into the project.
TEST_F(SettingsDialogTest, PreviewAndWriteBackground)
{
    gProjekt.Tlo.ThemeShow = false;
    open(TrybMotyw);
    f->AdvComboTloType->setCurrentIndex(0);
    nextColour = 0x0000FF; // red
    f->PanelKolor1->clicked();
    EXPECT_EQ(f->ObrazMotywu.pixelColor(srodek(f->ObrazMotywu)), QColor(255, 0, 0));
    EXPECT_EQ(f->ObrazMotywu.pixelColor(1, 1), QColor(Qt::white)); // outside the page
    EXPECT_NE(gProjekt.Tlo.ColorFrom, 0x0000FF);

    f->AdvComboBoxZestawKolorow->setCurrentIndex(2);
    f->AdvComboBoxZestawKolorow->activated(2);
    EXPECT_EQ(f->PanelMotywKolorLiscie1->Kolor(), 0x4B1AE5);
    f->AdvEditTloMotywMarginTop->setText(QStringLiteral("2,5"));
    EXPECT_NE(gProjekt.Tlo.ThemeMarginTop, 2.5); // the preview borrows the margins only
    f->AdvComboBoxSnow->setCurrentIndex(2);
    f->AdvGlowButtonOK->click();
    EXPECT_EQ(gProjekt.Tlo.Type, 0);
    EXPECT_EQ(gProjekt.Tlo.ColorFrom, 0x0000FF);
    EXPECT_EQ(gProjekt.Tlo.ThemeColorLeafGroup_1, 0x4B1AE5);
    EXPECT_EQ(gProjekt.Tlo.ThemeColorRoot, 0x5D7586);
    EXPECT_DOUBLE_EQ(gProjekt.Tlo.ThemeMarginTop, 2.5);
    EXPECT_EQ(gProjekt.Tlo.Snow, 2);
    EXPECT_EQ(gProjekt.Tlo.ThemeColorLeafRandomVector, gProjekt.Tlo.PreviewColorLeafRandomVector);
    EXPECT_TRUE(PoprawnaKolejnoscLisci(gProjekt.Tlo, gProjekt.Tlo.ThemeColorLeafRandomVector));
}

// The own texture opens selected with its file kept; a texture picture then clears the file; with no
// swatch selected "OK" leaves the texture alone.
TEST_F(SettingsDialogTest, TextureSwatches)
{
    gProjekt.Tlo.ThemeShow = false;
    gProjekt.Tlo.Type = 2;
    gProjekt.Tlo.Texture = 23;
    gProjekt.Tlo.TextureCustomFile = png(QStringLiteral("own.png"));
    open(TrybMotyw);
    EXPECT_EQ(f->WybranaTekstura(), 123);
    f->AdvGlowButtonZastosuj->click();
    EXPECT_EQ(gProjekt.Tlo.TextureCustomFile, dir.filePath(QStringLiteral("own.png")));
    f->Image13Click(105);
    f->AdvGlowButtonOK->click();
    EXPECT_EQ(gProjekt.Tlo.Texture, 5);
    EXPECT_TRUE(gProjekt.Tlo.TextureCustomFile.isEmpty());

    rec.openFileResult = png(QStringLiteral("other.png"), 40, 40, Qt::blue);
    open(TrybMotyw);
    f->Button6->click();
    EXPECT_EQ(f->WybranaTekstura(), 123);
    EXPECT_EQ(f->ObrazMotywu.pixelColor(srodek(f->ObrazMotywu)), QColor(Qt::blue));
    f->AdvGlowButtonAnuluj->click();
    EXPECT_EQ(gProjekt.Tlo.Texture, 5);

    gProjekt.Tlo.Texture = 40;
    gProjekt.Tlo.TextureCustomFile = QStringLiteral("keep.png");
    open(TrybMotyw);
    EXPECT_EQ(f->WybranaTekstura(), -1);
    f->AdvGlowButtonOK->click();
    EXPECT_EQ(gProjekt.Tlo.Texture, 40);
    EXPECT_EQ(gProjekt.Tlo.TextureCustomFile, QStringLiteral("keep.png"));
}

// A picture theme chosen in "Zmień motyw..." hides the colour, background and margin groups and fills the
// preview; "Zamknij" keeps it pending only; "OK" applies it. "Pokaż motyw" changes the project at once.
TEST_F(SettingsDialogTest, ChooseThemeAndShowSwitch)
{
    QImage green(64, 48, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    const QString file = dir.filePath(QStringLiteral("CUzielony.jpg"));
    ASSERT_TRUE(green.save(file, "JPG", 95));
    GFTloSVG theme;
    theme.FilePath = file;
    ASSERT_TRUE(ParseThemeName(theme));
    gView.ThemeCatalog.AddTheme(theme);
    auto chooser = std::make_unique<ChooserFake>();
    chooser->answer = theme.Name;
    UstawDialogi(std::move(chooser));
    dialogs = nullptr;

    const QString before = gProjekt.Tlo.Theme;
    gProjekt.Tlo.ThemeShow = true;
    open(TrybMotyw);
    f->Button2->click();
    EXPECT_EQ(gProjekt.Tlo.ThemePending, theme.Name);
    EXPECT_TRUE(f->GroupBoxKolory->isHidden());
    EXPECT_TRUE(f->GroupBoxTlo->isHidden());
    EXPECT_TRUE(f->GroupBoxMarginesy->isHidden());
    const QColor c = f->ObrazMotywu.pixelColor(srodek(f->ObrazMotywu));
    EXPECT_NEAR(c.green(), 200, 20);
    EXPECT_LT(c.red(), 30);
    f->AdvGlowButtonAnuluj->click();
    EXPECT_EQ(gProjekt.Tlo.Theme, before);
    EXPECT_EQ(gProjekt.Tlo.ThemePending, theme.Name);

    open(TrybMotyw);
    f->CheckBoxPokazujMotyw->click();
    f->AdvGlowButtonAnuluj->click();
    EXPECT_FALSE(gProjekt.Tlo.ThemeShow);

    open(TrybMotyw);
    f->AdvGlowButtonOK->click();
    EXPECT_EQ(gProjekt.Tlo.Theme, theme.Name);
    EXPECT_TRUE(gProjekt.Tlo.ThemePending.isEmpty());
}

// The corner font's glyphs become tiles, the project's character selected; "OK" stores the chosen tile,
// "bez narożników" hides the corner controls; a font without those glyphs gives no tiles and an empty Char.
TEST_F(SettingsDialogTest, CornerGlyphs)
{
    const int id
        = QFontDatabase::addApplicationFont(testsupport::assetPath(QStringLiteral("TarnikaFont.ttf")));
    ASSERT_GE(id, 0);
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    f = std::make_unique<TFormUstawienia>(w.get()); // the font list is filled when the dialog is made
    EXPECT_GE(f->AdvComboBoxNag1Czcionka->findText(family), 0);

    gProjekt.Narozniki.CornersFont = family;
    gProjekt.Narozniki.Type = 1;
    open(TrybElementyDekoracyjne);
    ASSERT_GT(f->ListViewCorners->count(), 1);
    const QString wanted = f->ListViewCorners->item(1)->text();
    f->ListViewCorners->item(1)->setSelected(true);
    f->AdvOfficeRadioButtonNaroznikBrak->setChecked(true);
    EXPECT_TRUE(f->ListViewCorners->isHidden());
    EXPECT_TRUE(f->GroupBoxPrzesuniecie->isHidden());
    f->AdvGlowButtonOK->click();
    EXPECT_EQ(gProjekt.Narozniki.Char, wanted);
    EXPECT_EQ(gProjekt.Narozniki.Type, 0);

    gProjekt.Narozniki.Type = 1;
    open(TrybElementyDekoracyjne);
    ASSERT_NE(f->ListViewCorners->selectedItems().size(), 0);
    EXPECT_EQ(f->ListViewCorners->selectedItems().first()->text(), wanted);
    f->AdvComboBoxNag1Czcionka->setCurrentText(QStringLiteral("No Such Corner Font"));
    f->AdvComboBoxNag1Czcionka->setEditable(true);
    f->AdvComboBoxNag1Czcionka->setEditText(QStringLiteral("No Such Corner Font"));
    EXPECT_EQ(f->ListViewCorners->count(), 0);
    f->AdvGlowButtonOK->click();
    EXPECT_TRUE(gProjekt.Narozniki.Char.isEmpty());
}

// Opened for a group the page shows it first; from the main window it shows "Kobieta". Edits of two groups
// are both stored by "OK"; a visibility of 5 becomes 10.
TEST_F(SettingsDialogTest, GroupStylesEditAndStore)
{
    open(TrybDomyslneGrupy, 6);
    EXPECT_EQ(f->ComboBoxTypOsoby->currentText(), QStringLiteral("Tata"));
    f->AdvGlowButtonAnuluj->click();

    open(TrybDomyslneWartosci);
    EXPECT_EQ(f->ComboBoxTypOsoby->currentText(), QStringLiteral("Kobieta"));
    f->ComboBoxTypRamki->setCurrentIndex(3);
    f->ComboBoxTypOsoby->setCurrentIndex(1);
    f->ComboBoxTypRamki->setCurrentIndex(5);
    f->AdvEditTransparancy->setText(QStringLiteral("5"));
    EXPECT_EQ(f->Grupy[1].SignatureFrameTransparancy, 10);
    f->AdvGlowButtonOK->click();
    EXPECT_EQ(gProjekt.Grupy[0].FramePerson, 3);
    EXPECT_EQ(gProjekt.Grupy[1].FramePerson, 5);
    EXPECT_EQ(gProjekt.Grupy[1].SignatureFrameTransparancy, 10);
}

// Restoring all groups resets the working copies only; "Zamknij" leaves the project's groups; "Wklej" gives
// the group the clipboard's style.
TEST_F(SettingsDialogTest, GroupRestoreAndPaste)
{
    for (auto& g : gProjekt.Grupy)
        g.SignatureFrameFill = 0x010203;
    GF_ParametryGraficzneGrupy held;
    held.FramePerson = 4;
    held.SignatureFrameFill = 0x123456;
    gProjekt.SchowekStylu = { held, true };
    open(TrybDomyslneWartosci);
    f->findChild<QAction*>(QStringLiteral("PrzywrocWszystkie1"))->trigger();
    for (int g = 0; g < 10; ++g)
        EXPECT_NE(f->Grupy[g].SignatureFrameFill, 0x010203) << g;
    f->AdvGlowButtonAnuluj->click();
    for (const auto& g : gProjekt.Grupy)
        EXPECT_EQ(g.SignatureFrameFill, 0x010203);

    open(TrybDomyslneWartosci);
    f->PopupMenuAkcjaPopup();
    EXPECT_TRUE(f->Wklej1->isEnabled());
    EXPECT_TRUE(f->PrzywrocGrupe->text().endsWith(QStringLiteral(" [Kobieta]")));
    f->Wklej1->trigger();
    f->AdvGlowButtonOK->click();
    EXPECT_EQ(gProjekt.Grupy[0].FramePerson, 4);
    EXPECT_EQ(gProjekt.Grupy[0].SignatureFrameFill, 0x123456);
}

// The sample person is drawn in the group's style: a red caption box appears and goes with "brak".
TEST_F(SettingsDialogTest, GroupPreviewShowsCaptionBox)
{
    open(TrybDomyslneWartosci);
    f->AdvComboBoxPodpisRamka->setCurrentIndex(1);
    f->AdvEditTransparancy->setText(QStringLiteral("100"));
    nextColour = 0x0000FF;
    f->AdvComboBoxPodpisRamkaFill->clicked();
    EXPECT_EQ(f->Grupy[0].SignatureFrameFill, 0x0000FF);
    EXPECT_GT(countNear(f->ObrazGrupy, 0x0000FF), 200);
    f->AdvComboBoxPodpisRamka->setCurrentIndex(0);
    EXPECT_EQ(countNear(f->ObrazGrupy, 0x0000FF), 0);
}

// Screenshots of every page for a look (written to /tmp).
TEST_F(SettingsDialogTest, Screenshots)
{
    QFontDatabase::addApplicationFont(testsupport::assetPath(QStringLiteral("TarnikaFont.ttf")));
    gProjekt.Narozniki.Type = 1;
    const std::pair<int, const char*> shots[]
        = { { TrybUkladStrony, "strona" }, { TrybMotyw, "motyw" }, { TrybElementyDekoracyjne, "narozniki" },
              { TrybDomyslneGrupy, "grupy" }, { TrybPreferencje, "preferencje" } };
    for (const auto& [mode, name] : shots) {
        open(mode);
        f->resize(f->sizeHint());
        EXPECT_TRUE(f->grab().save(QStringLiteral("/tmp/settings_%1.png").arg(QLatin1String(name))));
        f->AdvGlowButtonAnuluj->click();
    }
}

// Every spin pair sits against its edit, with the unit behind it, on the pages that hold numbers: the
// spare width of a row goes behind them, not between the edit and its buttons.
TEST_F(SettingsDialogTest, SpinsSitAgainstTheirEdits)
{
    gProjekt.Narozniki.Type = 1;
    const std::pair<int, const char*> pages[]
        = { { TrybUkladStrony, "strona" }, { TrybElementyDekoracyjne, "narozniki" },
              { TrybDomyslneGrupy, "grupy" }, { TrybPreferencje, "preferencje" } };
    for (const auto& [mode, name] : pages) {
        open(mode);
        f->resize(f->sizeHint() + QSize(200, 0)); // room to spare
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        int checked = 0;
        for (EdycjaLiczby* e : f->findChildren<EdycjaLiczby*>()) {
            if (!e->isVisible())
                continue;
            const QRect edit(e->Edycja()->mapTo(f.get(), QPoint(0, 0)), e->Edycja()->size());
            const QRect spin(e->UpDown()->mapTo(f.get(), QPoint(0, 0)), e->UpDown()->size());
            EXPECT_GE(spin.left(), edit.right()) << name << " " << qPrintable(e->Edycja()->objectName());
            EXPECT_LE(spin.left() - edit.right(), 4) << name << " " << qPrintable(e->Edycja()->objectName());
            const QWidget* unit
                = e->findChild<QLabel*>(e->Edycja()->objectName() + QStringLiteral("Jednostka"));
            if (unit && unit->isVisible()) {
                const int left = unit->mapTo(f.get(), QPoint(0, 0)).x();
                EXPECT_GE(left, spin.right()) << name;
                EXPECT_LE(left - spin.right(), 4) << name;
            }
            ++checked;
        }
        EXPECT_GT(checked, 0) << name;
        EXPECT_TRUE(f->grab().save(
            QDir::tempPath() + QStringLiteral("/settings_spins_%1.png").arg(QLatin1String(name))));
        f->AdvGlowButtonAnuluj->click();
    }
}

// The page-size edits show every size with the user's decimal mark, the paper menu's sizes too.
TEST_F(SettingsDialogTest, PageSizeUsesTheUsersDecimalMark)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    gProjekt.Width = 89.5;
    open(TrybUkladStrony);
    EXPECT_EQ(f->AdvEditProjektSzerokosc->text(), QStringLiteral("89,50"));
    f->SpeedButtonPageV->setChecked(true);
    for (QAction* a : f->PopupMenuPaperSize->actions())
        if (a->text() == QStringLiteral("A3"))
            a->trigger();
    EXPECT_EQ(f->AdvEditProjektSzerokosc->text(), QStringLiteral("29,70"));
    EXPECT_EQ(f->AdvEditProjektWysokosc->text(), QStringLiteral("42,00"));
    f->AdvGlowButtonOK->click();
    QLocale::setDefault(saved);
    EXPECT_DOUBLE_EQ(gProjekt.Width, 29.7);
    EXPECT_DOUBLE_EQ(gProjekt.Height, 42.0);
}

// A vector theme chosen in "Zmień motyw..." keeps its colour groups and is drawn in the preview with the
// dialog's colours (the working palette), before "OK" stores them.
TEST_F(SettingsDialogTest, VectorThemePreviewUsesDialogColours)
{
    QString error;
    gView.ThemeCatalog.Load(testsupport::assetPath(QStringLiteral("Background/")),
        dir.filePath(QStringLiteral("m")), dir.filePath(QStringLiteral("t")), dir.path(), &error);
    const GFTloSVG* tree = gView.ThemeCatalog.FindTheme(QStringLiteral("KLAS_dr0"));
    ASSERT_TRUE(tree && tree->IsVector) << error.toStdString();
    auto chooser = std::make_unique<ChooserFake>();
    chooser->answer = tree->Name;
    UstawDialogi(std::move(chooser));
    dialogs = nullptr;

    gProjekt.Tlo.ThemeShow = true;
    open(TrybMotyw);
    nextColour = 0xFF00FF; // magenta
    for (PanelKoloruUstawien* p : { f->PanelMotywKolorPien, f->PanelMotywKolorLiscie1,
             f->PanelMotywKolorLiscie2, f->PanelMotywKolorLiscie3 })
        p->clicked();
    f->Button2->click();
    EXPECT_FALSE(f->GroupBoxKolory->isHidden());
    EXPECT_FALSE(f->GroupBoxMarginesy->isHidden());
    EXPECT_GT(countNear(f->ObrazMotywu, 0xFF00FF), 100);
    EXPECT_NE(gProjekt.Tlo.ThemeColorRoot, 0xFF00FF);
    f->AdvGlowButtonOK->click();
    EXPECT_EQ(gProjekt.Tlo.Theme, QStringLiteral("KLAS_dr0"));
    EXPECT_EQ(gProjekt.Tlo.ThemeColorRoot, 0xFF00FF);
    EXPECT_EQ(gProjekt.Tlo.ThemeColorLeafGroup_3, 0xFF00FF);
}
