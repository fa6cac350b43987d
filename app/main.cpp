// Program entry: the application, its fonts and Polish button texts, the forms, the message loop.
#include "model/Globalneunit.h"
#include "ui/Aplikacja.h"
#include "ui/DialogiProgramu.h"
#include "ui/Hooks.h"
#include "ui/Managerunit.h"
#include "ui/Oprogramieunit.h"
#include "ui/Startformunit.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

} // namespace

int main(int argc, char** argv)
{
    // Its notify catches what a handler throws: the program goes on with the project as it was.
    Aplikacja app(argc, argv);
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
        hooks().error(nullptr, gTytulAplikacji, KomunikatWyjatku(std::current_exception()));
        result = 1;
    }
    return result;
}
