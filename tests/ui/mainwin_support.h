/*
 * Gives each main-window test its own environment. SetUp points HOME and the three XDG variables
 * into a temporary root, fills a program folder with copied assets and makes it
 * TFormManager::FolderProgramu, then installs hooks whose lambdas append to the fixture's lists or
 * return fixed answers. Tests seed settings with ustawienie, create the window with start or
 * startAndActivate, and then inspect the recorded lists. TearDown undoes this in reverse order:
 * the window, its queued events, the hooks, the dialogs, the folder and finally the environment.
 */
#pragma once
// The main-window tests' fixture: a private home and program folder per test, fake prompt and shell
// hooks that record what they were asked, and a helper that lets queued events run.

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "ui/Dialogi.h"
#include "ui/Hooks.h"
#include "ui/IniFile.h"
#include "ui/Managerunit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "testsupport.h"

namespace mainwin {

// Creates the target's parent folders and removes any existing target first, because QFile::copy
// does not overwrite; a failed copy is not reported.
inline void kopiuj(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    QFile::copy(from, to);
}

struct MainWinTest : ::testing::Test {
    QTemporaryDir root;
    QString home, programDir, iniPath;
    // Indexed like kEnv; holds each variable's value from before the test, which TearDown puts
    // back.
    QByteArray savedEnv[4];
    std::unique_ptr<ScopedHooks> hooksGuard;
    QStringList errors, warnings, infos, questions;
    QList<QUrl> opened;
    int httpCalls = 0;
    // The question hook returns this value, so a test sets it before any action that asks a
    // question; it is Anuluj by default.
    Odpowiedz answer = Odpowiedz::Anuluj;
    // Created only by start, and reset in TearDown before the hooks are removed.
    std::unique_ptr<TFormManager> window;

    static constexpr const char* kEnv[4] = { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" };

    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
            savedEnv[i] = qgetenv(kEnv[i]);
        home = root.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
        // The settings file under the redirected config home; ustawienie writes here, so it must
        // be called before start.
        iniPath = home + QStringLiteral("/.config/norvena/Tarnika/Tarnika.ini");

        // A program folder of its own: the empty template, cursors and icons of the assets.
        programDir = root.filePath(QStringLiteral("program"));
        const QStringList files = { QStringLiteral("pl_empty.stnk"), QStringLiteral("cursors.txt"),
            QStringLiteral("logo.png"), QStringLiteral("tarnika.png") };
        for (const QString& f : files)
            kopiuj(testsupport::assetPath(f), programDir + u'/' + f);
        // Each of the five insert cursors is copied as both .cur and .png.
        for (const char* c :
            { "InsertText", "InsertPerson", "InsertPicture", "InsertPersonMulti", "InsertLine" })
            for (const char* ext : { ".cur", ".png" })
                kopiuj(testsupport::assetPath(QString::fromLatin1(c) + QLatin1String(ext)),
                    programDir + u'/' + QLatin1String(c) + QLatin1String(ext));
        const QDir icons(testsupport::assetPath(QStringLiteral("icons")));
        for (const QString& f : icons.entryList({ QStringLiteral("*.png") }, QDir::Files))
            kopiuj(icons.filePath(f), programDir + QStringLiteral("/icons/") + f);
        QDir().mkpath(programDir + QStringLiteral("/Background"));
        TFormManager::FolderProgramu = programDir;

        Hooks h;
        h.error = [this](QWidget*, const QString&, const QString& text) { errors << text; };
        h.warning = [this](QWidget*, const QString&, const QString& text) { warnings << text; };
        h.information = [this](QWidget*, const QString&, const QString& text) { infos << text; };
        h.question = [this](QWidget*, const QString&, const QString& text) {
            questions << text;
            return answer;
        };
        // taskDialog returns -1 and the file dialogs return empty paths or lists.
        h.taskDialog = [](QWidget*, const QString&, const QString&, const QStringList&) { return -1; };
        h.openFile = [](QWidget*, const QString&, const QString&, const QString&) { return QString(); };
        h.openFiles = [](QWidget*, const QString&, const QString&, const QString&) { return QStringList(); };
        h.saveFile = [](QWidget*, const QString&, const QString&, const QString&, const QString&) {
            return QString();
        };
        h.openUrl = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        h.beep = [] {};
        h.httpGet = [this](const HttpRequest&) {
            ++httpCalls;
            return HttpReply {};
        };
        h.setWallpaper = [](const QString&, QString*) { return false; };
        // The hooks stay active until hooksGuard is reset; a test can put its own ScopedHooks over
        // them for a narrower scope.
        hooksGuard = std::make_unique<ScopedHooks>(h);
    }

    void TearDown() override
    {
        // The window is destroyed first, and pump then runs whatever its destruction queued while
        // the fake hooks are still installed.
        window.reset();
        pump();
        hooksGuard.reset();
        // Removes any Dialogi a test installed with UstawDialogi.
        UstawDialogi(nullptr);
        TFormManager::FolderProgramu.clear();
        for (int i = 0; i < 4; ++i)
            qputenv(kEnv[i], savedEnv[i]);
    }

    /// Writes keys into the settings file before the window starts.
    void ustawienie(const QString& section, const QString& key, const QString& value)
    {
        IniFile ini;
        ini.load(iniPath);
        ini.writeString(section, key, value);
        // ASSERT inside a void helper returns only from this helper, so the calling test carries
        // on after a failed save.
        ASSERT_TRUE(ini.save(iniPath));
    }

    TFormManager& start()
    {
        window = std::make_unique<TFormManager>();
        return *window;
    }

    /// Lets queued calls (messages, deferred resizes) run.
    static void pump()
    {
        // Ten rounds of at most 5 ms each, so that events posted by handlers in an earlier round
        // also get to run.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    /// Construction and the first activation, with everything it queued.
    TFormManager& startAndActivate()
    {
        start();
        // FormActivate is called directly because the window is never shown.
        window->FormActivate();
        pump();
        return *window;
    }
};

} // namespace mainwin
