/*
 * Shared harness set-up: a single offscreen application, program-wide folders, and one private
 * temporary folder.
 */
#include "fuzz/FuzzWspolne.h"

#include "model/Globalneunit.h"
#include "ui/Rtf.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace fuzz {

void Przygotuj()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    // The platform must be set before the application object is built, which is never deleted.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tarnika-fuzz";
    static char* argv[] = { name, nullptr };
    new QGuiApplication(argc, argv);
    UstawZnacznikiZRtfModelu();
    gPathProgram = QStringLiteral(TARNIKA_FUZZ_PROGRAM);
    gPathTemp = Folder() + QStringLiteral("/Temp/");
    gPathTemplate = gPathProgram + QStringLiteral("/Template/");
    QDir().mkpath(gPathTemp);
}

QString Folder()
{
    // The folder is never destroyed, so it is not removed at exit.
    static QTemporaryDir* dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tarnika-fuzz-XXXXXX"));
    return dir->path();
}

} // namespace fuzz
