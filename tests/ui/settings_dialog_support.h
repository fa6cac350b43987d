#pragma once
// The settings dialog on a real main window (see commands_support.h), shown without a modal loop.

#include "commands_support.h"
#include "ui/Settingsunit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace settingstest {

class SettingsDialogTest : public commandstest::CommandsTest {
protected:
    std::unique_ptr<TFormUstawienia> f;
    std::optional<int> nextColour; ///< what the colour dialog answers (nothing: cancelled)
    QString chosenFolder;
    std::unique_ptr<ScopedHooks> moreHooks;
    GFTlaSVG savedCatalog; ///< the theme catalog before the test (tests add themes to it)

    void SetUp() override
    {
        CommandsTest::SetUp();
        // No snow: its random scatter would now and then land on a probed pixel of the previews.
        gProjekt.Tlo.Snow = 0;
        savedCatalog = gView.ThemeCatalog;
        Hooks h;
        h.colour = [this](QWidget*, int) { return nextColour; };
        h.folder = [this](QWidget*, const QString&, const QString&) { return chosenFolder; };
        moreHooks = std::make_unique<ScopedHooks>(h);
        f = std::make_unique<TFormUstawienia>(w.get());
    }

    void TearDown() override
    {
        f.reset();
        moreHooks.reset();
        gView.CurrentTheme = nullptr;
        gView.ThemeCatalog = savedCatalog;
        CommandsTest::TearDown();
    }

    /// Shows the dialog in a mode as an opener does (group: -1 from the main window).
    void open(int mode, int group = -1)
    {
        f->UstawTryb(mode);
        f->UstawProjekt(&gProjekt);
        f->Grupa = group;
        f->show();
        ASSERT_TRUE(f->Aktywowano);
    }

    QStringList visibleTabs() const
    {
        QStringList tabs;
        for (int i = 0; i < f->PageControl->count(); ++i)
            if (f->PageControl->isTabVisible(i))
                tabs << f->PageControl->tabText(i);
        return tabs;
    }

    QString currentTab() const { return f->PageControl->tabText(f->PageControl->currentIndex()); }

    /// Counts the pixels of an image close to a colour (platform colour int).
    static int countNear(const QImage& image, int colour, int tolerance = 40)
    {
        const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance
                    && std::abs(p.blue() - c.blue()) <= tolerance)
                    ++n;
            }
        return n;
    }
};

} // namespace settingstest
