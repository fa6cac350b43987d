// Program entry: the application, its fonts and Polish button texts, the forms, the message loop.
#include "model/Globalneunit.h"
#include "render/PaintJobs.h"
#include "ui/Aplikacja.h"
#include "ui/DialogiProgramu.h"
#include "ui/Hooks.h"
#include "ui/Managerunit.h"
#include "ui/Oprogramieunit.h"
#include "ui/Startformunit.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <exception>
#include <new>

namespace {

/// The program folder's own fonts (corner ornaments, signs).
void zarejestrujCzcionki(const QString& folder)
{
    const QStringList fonts
        = QDir(folder).entryList({ QStringLiteral("*.ttf"), QStringLiteral("*.otf") }, QDir::Files);
    for (const QString& name : fonts)
        QFontDatabase::addApplicationFont(folder + u'/' + name);
    // The sign face named by the sign commands is not on this system: our own heavy face stands in.
    QFont::insertSubstitution(QStringLiteral("Rockwell Extra Bold"), QStringLiteral("Tarnika Sign"));
}

/// The message of a failed start when not even a message window can be made.
const char* komunikatAwaryjny(std::exception_ptr blad)
{
    try {
        std::rethrow_exception(blad);
    } catch (const std::bad_alloc&) {
        return "Tarnika: zabrakło pamięci, więc program nie mógł się uruchomić.\n";
    } catch (...) {
    }
    return "Tarnika: wystąpił nieoczekiwany błąd programu, więc nie mógł się on uruchomić.\n";
}

} // namespace

int main(int argc, char** argv)
{
    // Its notify catches what a handler throws: the program goes on with the project as it was.
    Aplikacja app(argc, argv);
    // The desktop's accessibility bridge, which runs a thread of Qt's own for the desktop bus, is made
    // now, while memory is still there: made by the first label (also that of the message saying that
    // memory ran short), Qt would wait for good for a thread it could not make.
    QAccessible::isActive();
    QApplication::setApplicationName(QStringLiteral("Tarnika"));
    QApplication::setOrganizationName(QStringLiteral("norvena"));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));

    // Qt's own buttons in Polish when the translation is installed; otherwise the hooks' Polish buttons.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    zarejestrujCzcionki(QCoreApplication::applicationDirPath());
    UstawDialogi(std::make_unique<DialogiProgramu>());

    int result = 0;
    try {
        // The paint threads, made first and kept: one that cannot be made later would leave a paint
        // (or Qt's own work for one) waiting for it. Too little memory for them ends the start here,
        // with the message below.
        StartPaintThreads();
        // The main window and its two small windows; every dialog is made once, on its first use, and
        // reused after that.
        TFormManager manager;
        FormStartProgram = new TFormStartProgram(&manager);
        FormOProgramie = new TFormOProgramie(&manager);
        manager.show();
        result = app.exec();
    } catch (...) {
        // Only the set-up or the loop itself can get here: the handlers' exceptions stop in notify.
        // The user reads Polish words; the exception's own text goes to the error output only.
        try {
            throw;
        } catch (const std::exception& e) {
            qCritical("%s", e.what());
        } catch (...) {
        }
        const std::exception_ptr blad = std::current_exception();
        try {
            hooks().error(nullptr, gTytulAplikacji, KomunikatWyjatku(blad));
        } catch (...) {
            // Not even the message could be shown (memory ran short again): the error output has it.
            std::fputs(komunikatAwaryjny(blad), stderr);
        }
        result = 1;
    }
    return result;
}
