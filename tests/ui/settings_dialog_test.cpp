// The settings dialog's frame: modes and pages, page layout, preferences, "OK", "Zastosuj", "Zamknij".

#include "settings_dialog_support.h"

#include "ui/DialogiProgramu.h"
#include "ui/IniFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

using namespace settingstest;

namespace {
QString tytul()
{
    return gTytulAplikacji;
}
} // namespace

// Each mode shows its own pages, the first one active, with the caption of its kind; reopening in another
// mode shows only that mode's pages.
TEST_F(SettingsDialogTest, ModesShowTheirPages)
{
    struct Case {
        int mode;
        QStringList tabs;
        QString active;
        bool lookCaption;
    };
    const Case cases[] = {
        { TrybUkladStrony, { QStringLiteral("Układ strony") }, QStringLiteral("Układ strony"), false },
        { TrybMotyw,
            { QStringLiteral("Motyw graficzny"), QStringLiteral("Elementy dekoracyjne"),
                QStringLiteral("Domyślne ustawienia") },
            QStringLiteral("Motyw graficzny"), true },
        { TrybElementyDekoracyjne,
            { QStringLiteral("Motyw graficzny"), QStringLiteral("Elementy dekoracyjne"),
                QStringLiteral("Domyślne ustawienia") },
            QStringLiteral("Elementy dekoracyjne"), true },
        { TrybPreferencje, { QStringLiteral("Preferencje") }, QStringLiteral("Preferencje"), false },
        { TrybDomyslneWartosci,
            { QStringLiteral("Motyw graficzny"), QStringLiteral("Elementy dekoracyjne"),
                QStringLiteral("Domyślne ustawienia") },
            QStringLiteral("Domyślne ustawienia"), true },
        { TrybDomyslneGrupy, { QStringLiteral("Domyślne ustawienia") }, QStringLiteral("Domyślne ustawienia"),
            false },
    };
    for (const Case& c : cases) {
        open(c.mode);
        EXPECT_EQ(visibleTabs(), c.tabs) << c.mode;
        EXPECT_EQ(currentTab(), c.active) << c.mode;
        EXPECT_EQ(f->windowTitle(), c.lookCaption ? QStringLiteral("Ustawienia") : tytul()) << c.mode;
        f->AdvGlowButtonAnuluj->click();
        EXPECT_FALSE(f->isVisible());
        EXPECT_TRUE(visibleTabs().isEmpty());
    }
}

// The paper menu fills the edits (swapped while landscape is down); a typed width above the height presses
// the landscape button; the orientation buttons swap the two texts.
TEST_F(SettingsDialogTest, PaperMenuAndOrientation)
{
    open(TrybUkladStrony);
    f->SpeedButtonPageH->setChecked(true);
    QAction* a3 = nullptr;
    QAction* poster = nullptr;
    for (QAction* a : f->PopupMenuPaperSize->actions()) {
        if (a->text() == QStringLiteral("A3"))
            a3 = a;
        if (a->text() == QStringLiteral("Format:  38 × 25"))
            poster = a;
    }
    ASSERT_TRUE(a3 && poster);
    // Written as the dialog writes every length: two decimals with the user's decimal mark.
    a3->trigger();
    EXPECT_EQ(f->AdvEditProjektSzerokosc->text(), DoubleNaTekst(42.0, 2));
    EXPECT_EQ(f->AdvEditProjektWysokosc->text(), DoubleNaTekst(29.7, 2));
    f->SpeedButtonPageV->setChecked(true);
    poster->trigger();
    EXPECT_EQ(f->AdvEditProjektSzerokosc->text(), DoubleNaTekst(25.0, 2));
    EXPECT_EQ(f->AdvEditProjektWysokosc->text(), DoubleNaTekst(38.0, 2));

    f->AdvEditProjektSzerokosc->setText(QStringLiteral("50"));
    EXPECT_TRUE(f->SpeedButtonPageH->isChecked());
    f->AdvEditProjektSzerokosc->setText(QStringLiteral("10"));
    EXPECT_TRUE(f->SpeedButtonPageV->isChecked());

    f->SpeedButtonPageH->click();
    EXPECT_EQ(f->AdvEditProjektSzerokosc->text(), DoubleNaTekst(38.0, 2));
    EXPECT_EQ(f->AdvEditProjektWysokosc->text(), QStringLiteral("10"));
}

// "Zastosuj" in page-layout mode resizes the page in the view and marks the project modified; a width
// typed as 0 or left empty keeps the project's width; "Zamknij" afterwards keeps what was applied.
TEST_F(SettingsDialogTest, ApplyPageSize)
{
    const double width = gProjekt.Width;
    gProjekt.ZapamietajRozmiarStrony();
    open(TrybUkladStrony);
    for (const QString& text : { QStringLiteral("0"), QString() }) {
        f->AdvEditProjektSzerokosc->setText(text);
        f->AdvEditProjektWysokosc->setText(QStringLiteral("50,5"));
        f->AdvGlowButtonZastosuj->click();
        EXPECT_DOUBLE_EQ(gProjekt.Width, width);
        EXPECT_DOUBLE_EQ(gProjekt.Height, 50.5);
        EXPECT_FALSE(f->Zmieniono);
    }
    EXPECT_NEAR(gView.PageHeight, 50.5 * 72 / 2.54, 0.01);
    EXPECT_TRUE(modifiedCaption());
    f->AdvGlowButtonAnuluj->click();
    EXPECT_DOUBLE_EQ(gProjekt.Height, 50.5);
    EXPECT_EQ(f->Wynik(), WynikUstawien {});
}

// Mode 6: ticking the photo background and "Zastosuj" asks for a repaint without marking the dialog's own
// change flag; the main window marks the project modified; the preferences reach the variables and the
// settings file.
TEST_F(SettingsDialogTest, PreferencesApply)
{
    PictureTloShow = false;
    open(TrybPreferencje);
    EXPECT_TRUE(f->PanelZdjecieTloColor->isHidden());
    f->AdvOfficeCheckTloZdjecia->click();
    EXPECT_FALSE(f->PanelZdjecieTloColor->isHidden());
    f->AdvEditTloZdjecieWidocznosc->setText(QStringLiteral("5"));
    f->AdvComboBoxFormatDat->setCurrentText(QStringLiteral("yyyy"));
    f->AdvTextSzerokoscZdjeciOsob->setText(QStringLiteral("abc"));
    chosenFolder = dir.filePath(QStringLiteral("eksport"));
    f->findChild<QPushButton*>(QStringLiteral("AdvGlowButton5"))->click();
    EXPECT_EQ(f->AdvEditPDFPath->text(), chosenFolder);
    rec.openFileResult = QStringLiteral("/dane/rodzina.wt8");
    f->findChild<QPushButton*>(QStringLiteral("AdvGlowButton6"))->click();
    EXPECT_EQ(f->AdvEditPlikDaneWTGlobal->text(), rec.openFileResult);
    EXPECT_NE(gPlikWT, rec.openFileResult); // only "OK" or "Zastosuj" changes the setting

    w->UstawModyfikacje(false);
    f->AdvGlowButtonZastosuj->click();
    EXPECT_TRUE(f->Przerysuj);
    EXPECT_FALSE(f->Zmieniono);
    EXPECT_TRUE(modifiedCaption());
    EXPECT_TRUE(PictureTloShow);
    EXPECT_EQ(PictureTloTransparent, 10);
    EXPECT_DOUBLE_EQ(DefaultPictureWidth, 3.0);
    EXPECT_EQ(FormatDatyGlobal, QStringLiteral("yyyy"));
    EXPECT_EQ(gPlikWT, rec.openFileResult);
    EXPECT_TRUE(QDir(chosenFolder + QStringLiteral("/PDF")).exists());
    EXPECT_TRUE(QDir(chosenFolder + QStringLiteral("/JPEG")).exists());
    IniFile ini;
    ASSERT_TRUE(ini.load(gPlikIni));
    EXPECT_EQ(ini.readString(QStringLiteral("Domyslne"), QStringLiteral("FormatDatyGlobal")),
        QStringLiteral("yyyy"));
}

// The main window's command opens the real dialog modally; "OK" writes the project and the window applies it.
TEST_F(SettingsDialogTest, OpenedFromMainWindow)
{
    UstawDialogi(std::make_unique<DialogiProgramu>());
    dialogs = nullptr;
    w->UstawModyfikacje(false);
    QTimer::singleShot(0, [] {
        TFormUstawienia* form = FormUstawienia();
        ASSERT_TRUE(form->isVisible());
        form->AdvEditProjektWysokosc->setText(QStringLiteral("33"));
        form->AdvGlowButtonOK->click();
    });
    w->OtworzUstawienia(TrybUkladStrony);
    EXPECT_DOUBLE_EQ(gProjekt.Height, 33.0);
    EXPECT_NEAR(gView.PageHeight, 33.0 * 72 / 2.54, 0.01);
    EXPECT_TRUE(modifiedCaption());
}

// Spin buttons and arrow keys step the page size by 1.0 (tag 1) and the visibility as an integer in 10..100.
TEST_F(SettingsDialogTest, SpinSteps)
{
    open(TrybPreferencje);
    f->AdvEditTloZdjecieWidocznosc->setText(QStringLiteral("99"));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(f->AdvEditTloZdjecieWidocznosc, &key);
    QCoreApplication::sendEvent(f->AdvEditTloZdjecieWidocznosc, &key);
    EXPECT_EQ(f->AdvEditTloZdjecieWidocznosc->text(), QStringLiteral("100"));
    f->AdvGlowButtonAnuluj->click();

    open(TrybUkladStrony);
    f->AdvEditProjektSzerokosc->setText(QStringLiteral("20.00"));
    f->AdvEditProjektSzerokosc->clearFocus();
    TFormUstawienia::ZmienWartoscRzeczywista(f->AdvEditProjektSzerokosc, true, 0, 9999);
    EXPECT_DOUBLE_EQ(TekstNaDouble(f->AdvEditProjektSzerokosc->text(), 0), 21.0);
}

// "OK" on the look pages keeps a page size that two decimals cannot show (no silent rounding).
TEST_F(SettingsDialogTest, UntouchedPageSizeIsKept)
{
    gProjekt.Width = 20.123;
    gProjekt.Height = 30.4567;
    open(TrybMotyw);
    f->AdvGlowButtonOK->click();
    EXPECT_DOUBLE_EQ(gProjekt.Width, 20.123);
    EXPECT_DOUBLE_EQ(gProjekt.Height, 30.4567);
    EXPECT_TRUE(f->Zmieniono);
}
