#pragma once
// The command fixture with the program's own item editors installed, a colour dialog that answers a
// chosen colour, and a helper that runs an editor modally and drives it while it is open.

#include "commands_support.h"
#include "ui/DialogiProgramu.h"
#include "ui/EdycjaLiczby.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <optional>

namespace editortest {

class EditorTest : public commandstest::CommandsTest {
protected:
    std::optional<int> colourAnswer; ///< what the colour dialog answers (nothing: cancelled)
    std::unique_ptr<ScopedHooks> colourHook;

    void SetUp() override
    {
        CommandsTest::SetUp();
        UstawDialogi(std::make_unique<DialogiProgramu>());
        Hooks h;
        h.colour = [this](QWidget*, int) { return colourAnswer; };
        colourHook = std::make_unique<ScopedHooks>(h);
    }
    void TearDown() override
    {
        colourHook.reset();
        CommandsTest::TearDown();
    }

    /// Selects only the item, opens its editor through the main window and runs interact while the
    /// dialog is up; the dialog is closed with "Zamknij" afterwards when interact left it open.
    /// Returns the dialog that was shown (null when none was).
    QDialog* runEditor(int id, const std::function<void(QDialog&)>& interact)
    {
        list().OdznaczWszystkie();
        item(id).Selected = true;
        QDialog* shown = nullptr;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            shown = d;
            interact(*d);
            if (d->isVisible())
                button(*d, QStringLiteral("AdvGlowButtonAnuluj"))->click();
        });
        w->EdytujObiekt(true);
        QApplication::processEvents();
        return shown;
    }

    static QPushButton* button(QDialog& d, const QString& name)
    {
        auto* b = d.findChild<QPushButton*>(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b;
    }
    static QLineEdit* edit(QDialog& d, const QString& name)
    {
        auto* e = d.findChild<QLineEdit*>(name);
        EXPECT_NE(e, nullptr) << name.toStdString();
        return e;
    }
    static QComboBox* combo(QDialog& d, const QString& name)
    {
        auto* c = d.findChild<QComboBox*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    static void save(QDialog& d) { button(d, QStringLiteral("AdvGlowButtonZastosuj"))->click(); }

    /// Saves a screenshot of the dialog for a look by eye.
    static void screenshot(QDialog& d, const QString& name)
    {
        d.grab().save(QDir::tempPath() + QStringLiteral("/") + name + QStringLiteral(".png"));
    }
};

} // namespace editortest
