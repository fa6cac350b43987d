// Test entry: every suite runs on the offscreen platform with a private, temporary home,
// so the program's folders and settings never touch the developer's own.
#include <gtest/gtest.h>

#include <QApplication>
#ifdef TARNIKA_TEST_APLIKACJA
#include "ui/Aplikacja.h"
#endif
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/tarnika-test-XXXXXX"));
    if (home.isValid()) {
        const QByteArray root = home.path().toUtf8();
        qputenv("HOME", root);
        qputenv("XDG_CONFIG_HOME", root + "/.config");
        qputenv("XDG_DATA_HOME", root + "/.local/share");
        qputenv("XDG_CACHE_HOME", root + "/.cache");
        // Keep the set-up's font cache visible while everything else is private.
        qputenv("FONTCONFIG_FILE", "/etc/fonts/fonts.conf");
    }

    testing::InitGoogleTest(&argc, argv);
#ifdef TARNIKA_TEST_APLIKACJA
    Aplikacja app(argc, argv); // the program's own: exceptions from handlers are caught as in the program
#else
    QApplication app(argc, argv);
#endif
    QApplication::setApplicationName(QStringLiteral("Tarnika"));
    return RUN_ALL_TESTS();
}
