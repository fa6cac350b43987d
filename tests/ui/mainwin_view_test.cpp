// View commands: show and hide kinds, the caption-line choices, the settings dialog's outcome applied
// to the page, help and tutorial links, the zoom label.
#include "item_support.h"
#include "mainwin_support.h"

#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/Startformunit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

using mainwin::MainWinTest;

namespace {

QAction* pozycja(QMenu* menu, const QString& caption)
{
    for (QAction* a : menu->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

/// A settings dialog that changes the page to the given size (cm) and reports it.
struct UstawieniaStrony : Dialogi {
    double width, height;
    bool change;
    int calls = 0;
    int lastMode = 0;
    UstawieniaStrony(double w, double h, bool c)
        : width(w)
        , height(h)
        , change(c)
    {
    }
    WynikUstawien Ustawienia(TFormManager& manager, int tryb, int) override
    {
        ++calls;
        lastMode = tryb;
        if (!change)
            return {};
        manager.Projekt->Width = width;
        manager.Projekt->Height = height;
        return { true, true };
    }
};

} // namespace

// Each show/hide entry inverts its project switch and marks the project modified; the menu ticks
// follow the switches when it opens.
TEST_F(MainWinTest, ShowHideEntriesInvertTheirSwitches)
{
    TFormManager& w = startAndActivate();
    const struct {
        int tag;
        bool GF_WachlarzProjekt::*flag;
    } cases[] = { { 1, &GF_WachlarzProjekt::ShowCaptions }, { 2, &GF_WachlarzProjekt::ShowPersons },
        { 3, &GF_WachlarzProjekt::ShowPictures }, { 4, &GF_WachlarzProjekt::ShowTexts },
        { 5, &GF_WachlarzProjekt::ShowLines } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        w.UstawModyfikacje(false);
        const bool before = gProjekt.*c.flag;
        w.PokazMenu[c.tag]->trigger();
        EXPECT_EQ(gProjekt.*c.flag, !before);
        EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" *")));
        emit w.Widok1->aboutToShow();
        EXPECT_EQ(w.PokazMenu[c.tag]->isChecked(), !before);
        w.PokazPopup[c.tag]->trigger(); // the pop-up's entry switches it back
        EXPECT_EQ(gProjekt.*c.flag, before);
    }
}

// Hiding persons disables "Pokaż podpisy dla osób" and the three line submenus the next time the menu opens.
TEST_F(MainWinTest, HidingPersonsDisablesCaptionEntries)
{
    TFormManager& w = startAndActivate();
    gProjekt.ShowPersons = false;
    emit w.Widok1->aboutToShow();
    EXPECT_FALSE(w.PokazMenu[1]->isEnabled());
    for (QMenu* m : w.LinieMenu)
        EXPECT_FALSE(m->menuAction()->isEnabled());
    gProjekt.ShowPersons = true;
    gProjekt.ShowCaptions = false;
    emit w.PopupMenuPokazUkryj->aboutToShow();
    EXPECT_TRUE(w.PokazPopup[1]->isEnabled());
    for (QMenu* m : w.LiniePopup)
        EXPECT_FALSE(m->menuAction()->isEnabled());
    gProjekt.ShowCaptions = true;
    emit w.PopupMenuPokazUkryj->aboutToShow();
    for (QMenu* m : w.LiniePopup)
        EXPECT_TRUE(m->menuAction()->isEnabled());
}

// The caption-line submenus list the ten choices with their codes, the current one ticked; choosing
// "Data zgonu" in line #2 sets Line2Type 6 and marks the project; the ticked entry changes nothing.
TEST_F(MainWinTest, CaptionLineChoices)
{
    TFormManager& w = startAndActivate();
    gProjekt.Line2Type = 8;
    emit w.Widok1->aboutToShow();
    QMenu* line2 = w.LinieMenu[1];
    ASSERT_EQ(line2->actions().size(), 10);
    EXPECT_EQ(line2->actions()[0]->text(), QStringLiteral("Nic nie wyświetlaj"));
    EXPECT_EQ(TFormManager::Tag(line2->actions()[0]), -1);
    QAction* opis = pozycja(line2, QStringLiteral("Opis"));
    ASSERT_NE(opis, nullptr);
    EXPECT_TRUE(opis->isChecked());

    w.UstawModyfikacje(false);
    opis->trigger();
    EXPECT_EQ(gProjekt.Line2Type, 8);
    EXPECT_FALSE(w.Zmodyfikowany);

    QAction* zgon = pozycja(line2, QStringLiteral("Data zgonu"));
    ASSERT_NE(zgon, nullptr);
    zgon->trigger();
    EXPECT_EQ(gProjekt.Line2Type, 6);
    EXPECT_EQ(gProjekt.Line1Type, 1);
    EXPECT_EQ(gProjekt.Line3Type, 7);
    EXPECT_TRUE(w.Zmodyfikowany);
    emit w.PopupMenuPokazUkryj->aboutToShow();
    EXPECT_TRUE(pozycja(w.LiniePopup[1], QStringLiteral("Data zgonu"))->isChecked());
}

// "Układ strony..." changing A4 portrait to A3 portrait moves every item by 297/210 across and 420/297
// down; a dialog closed without changes leaves the caption as it was.
TEST_F(MainWinTest, PageLayoutScalesItems)
{
    TFormManager& w = startAndActivate();
    gProjekt.Width = 21.0;
    gProjekt.Height = 29.7;
    w.OdswiezWidok();
    GF_DaneItem item = testsupport::item(GF_TypObraz, 100, 200, 50, 50);
    const int id = gProjekt.Dane.Dodaj(item)->ItemID;
    w.UstawModyfikacje(false);

    auto* unchanged = new UstawieniaStrony(42.0, 29.7, false);
    UstawDialogi(std::unique_ptr<Dialogi>(unchanged));
    w.findChild<QAction*>(QStringLiteral("Ukladstrony1"))->trigger(); // "Plik" > "Układ strony..."
    EXPECT_EQ(unchanged->lastMode, 2);
    EXPECT_FALSE(w.Zmodyfikowany);

    UstawDialogi(std::make_unique<UstawieniaStrony>(29.7, 42.0, true));
    w.OtworzUstawienia(2);
    const GF_DaneItem* moved = gProjekt.Dane.ZnajdzPoID(id, true);
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->X, 100 * 29.7 / 21.0, 1e-6);
    EXPECT_NEAR(moved->Y, 200 * 42.0 / 29.7, 1e-6);
    EXPECT_DOUBLE_EQ(moved->Width, 50);
    EXPECT_TRUE(w.Zmodyfikowany);
    EXPECT_NEAR(gView.PageWidth, GF_WachlarzDraw::CmToPt(29.7), 1e-6);
}

// Each settings Tag opens the dialog in its mode; the tool "Pokaż/Ukryj elementy na widoku" opens no
// dialog and disarms an armed insert mode.
TEST_F(MainWinTest, SettingsTagsAndShowHideTool)
{
    TFormManager& w = startAndActivate();
    auto* fake = new UstawieniaStrony(0, 0, false);
    UstawDialogi(std::unique_ptr<Dialogi>(fake));
    for (int tag : { 2, 3, 4, 6, 7 }) {
        QAction probe;
        probe.setProperty("Tag", tag);
        w.Ustawienia(&probe);
        EXPECT_EQ(fake->lastMode, tag);
    }
    EXPECT_EQ(fake->calls, 5);
    w.TrybTekst = true;
    w.GrupaWstawiania = 3;
    w.SpeedButtonWstaw->click();
    EXPECT_FALSE(w.TrybTekst);
    EXPECT_EQ(w.GrupaWstawiania, -1);
    EXPECT_EQ(fake->calls, 5);
    w.PopupMenuPokazUkryj->hide();
}

// Help opens the program folder's help.pdf, the tutorials their web address, the link label too.
TEST_F(MainWinTest, HelpAndTutorialLinks)
{
    TFormManager& w = start();
    w.Wywietlpomoc1Click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(programDir + QStringLiteral("/help.pdf")));
    w.PoradnikifilmowenakanaleYouTube1Click();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], QUrl(TFormManager::AdresPoradnikow()));
    EXPECT_TRUE(
        w.HTMLabel1->text().contains(QStringLiteral("Kliknij, aby obejrzeć nasze poradniki filmowe")));
}

// When the desktop has no program for the help, a link or an exported file, the user is told in Polish,
// naming the file or address and why; a help file that is missing is said to be missing.
TEST_F(MainWinTest, NothingToOpenWithIsToldByName)
{
    TFormManager& w = start();
    Hooks refuse;
    refuse.openUrl = [this](const QUrl& url) {
        opened << url;
        return false;
    };
    ScopedHooks guard(refuse);
    const QString help = programDir + QStringLiteral("/help.pdf");

    w.Wywietlpomoc1Click();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(
        warnings[0], QStringLiteral("Nie można otworzyć pliku [%1]!\nPowód: plik nie istnieje.").arg(help));

    mainwin::kopiuj(testsupport::assetPath(QStringLiteral("help.pdf")), help);
    w.Wywietlpomoc1Click();
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_EQ(warnings[1],
        QStringLiteral("Nie można otworzyć pliku [%1]!\nPowód: w systemie nie ma programu do otwierania "
                       "takich plików.")
            .arg(help));

    w.PoradnikifilmowenakanaleYouTube1Click();
    ASSERT_EQ(warnings.size(), 3);
    EXPECT_TRUE(warnings[2].startsWith(
        QStringLiteral("Nie można otworzyć adresu [%1]!\nPowód: ").arg(TFormManager::AdresPoradnikow())))
        << warnings[2].toStdString();
    emit w.HTMLabel1->linkActivated(TFormManager::AdresPoradnikow());
    EXPECT_EQ(warnings.size(), 4);

    // The tool bar's PDF export writes its file and says that it cannot be opened.
    w.OtworzProjekt(TFormManager::PustySzablon(), true, true);
    QAction pdf;
    pdf.setProperty("Tag", 10);
    w.EksportdoPDF1Click(&pdf);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_GE(warnings.size(), 5); // the exporter's own notes come before
    const QString target = gDokumentyPathE + QStringLiteral("/PDF/nowy projekt.pdf");
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(warnings.last(),
        QStringLiteral("Projekt został wyeksportowany do pliku [%1], ale nie można go otworzyć.\n"
                       "Powód: w systemie nie ma programu do otwierania takich plików.")
            .arg(QDir::toNativeSeparators(QDir::cleanPath(target))));
}

// With `xdg-open` present but nothing behind it (it exits 3, as with no browser or viewer), the help,
// the video tutorials, the status-bar link, the quick-start link and the opening after an export each
// tell the user once the opener has ended.
TEST_F(MainWinTest, FailingOpenerIsTold)
{
    QTemporaryDir bin;
    {
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 3\n");
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    QPointer<QProcess> opener;
    Hooks real;
    real.openUrl = [&](const QUrl& url) {
        WynikOtwarcia result = hooksimpl::openUrl(url);
        opener = result.Proces;
        return result;
    };
    ScopedHooks guard(real);

    TFormManager& w = start();
    const QString help = programDir + QStringLiteral("/help.pdf");
    mainwin::kopiuj(testsupport::assetPath(QStringLiteral("help.pdf")), help);
    const QString tutorials = QStringLiteral("Nie można otworzyć adresu [%1]!\nPowód: w systemie nie ma "
                                             "przeglądarki internetowej ani programu do otwierania takich "
                                             "adresów.")
                                  .arg(TFormManager::AdresPoradnikow());
    w.OtworzProjekt(TFormManager::PustySzablon(), true, true);
    const QString pdf = gDokumentyPathE + QStringLiteral("/PDF/nowy projekt.pdf");
    w.Szybkistart1Click(nullptr);
    ASSERT_NE(FormStartProgram, nullptr);

    const struct {
        const char* what;
        std::function<void()> click;
        QString message;
    } links[] = {
        { "help", [&] { w.Wywietlpomoc1Click(); },
            QStringLiteral("Nie można otworzyć pliku [%1]!\nPowód: w systemie nie ma programu do otwierania "
                           "takich plików.")
                .arg(help) },
        { "tutorials", [&] { w.PoradnikifilmowenakanaleYouTube1Click(); }, tutorials },
        { "status bar", [&] { emit w.HTMLabel1->linkActivated(TFormManager::AdresPoradnikow()); }, tutorials },
        { "quick start",
            [&] { emit FormStartProgram->HTMLabel1->linkActivated(TFormManager::AdresPoradnikow()); },
            tutorials },
        { "export",
            [&] {
                QAction action;
                action.setProperty("Tag", 10);
                w.EksportdoPDF1Click(&action);
            },
            QStringLiteral("Projekt został wyeksportowany do pliku [%1], ale nie można go otworzyć.\n"
                           "Powód: w systemie nie ma programu do otwierania takich plików.")
                .arg(QDir::toNativeSeparators(QDir::cleanPath(pdf))) },
    };
    for (const auto& link : links) {
        warnings.clear();
        link.click();
        // The export's own notes on the document come at once; the opener's message only once it ended.
        const qsizetype before = warnings.size();
        EXPECT_FALSE(warnings.contains(link.message)) << link.what << ": told before the opener ended";
        {
            testsupport::HangGuard hang;
            while (warnings.size() == before)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        pump();
        ASSERT_EQ(warnings.size(), before + 1) << link.what << ": " << warnings.join(u'\n').toStdString();
        EXPECT_EQ(warnings.last(), link.message) << link.what;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    // An opener that opened the file tells nothing.
    {
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\nexit 0\n");
    }
    warnings.clear();
    w.Wywietlpomoc1Click();
    ASSERT_TRUE(opener);
    {
        testsupport::HangGuard hang;
        while (opener && opener->state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    pump();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    qputenv("PATH", path);
}

// The zoom label shows "1:" and the zoom in percent, truncated.
TEST_F(MainWinTest, ZoomLabel)
{
    TFormManager& w = startAndActivate();
    gView.RestoreViewState(1.0, 0, 0, 0, 0);
    w.PokazSkale(false, 0, 0, true);
    const QString expected = QStringLiteral("1:%1").arg(int(gView.Zoom * 100));
    EXPECT_EQ(w.LabelSkala->text(), expected);
}

// A resize before the first activation paints nothing and does not fail; after it, every resize of the
// page panel brings the zoom back to the fit zoom.
TEST_F(MainWinTest, ResizesBeforeAndAfterActivation)
{
    gView.SetPageSize(0, 0);
    TFormManager& w = start();
    w.FormResize();
    w.PanelBackResize();
    EXPECT_EQ(gView.Zoom, 0.0);

    w.FormActivate();
    MainWinTest::pump();
    const double fit = gView.FitZoom;
    ASSERT_GT(fit, 0.0);
    w.PokazSkale(true, -2, -2, false);
    EXPECT_GT(gView.Zoom, fit);
    EXPECT_NE(w.LabelSkala->text(), QStringLiteral("1:%1").arg(int(fit * 100)));
    w.PanelBackResize();
    EXPECT_DOUBLE_EQ(gView.Zoom, fit);
    EXPECT_EQ(w.LabelSkala->text(), QStringLiteral("1:%1").arg(int(fit * 100)));
}
