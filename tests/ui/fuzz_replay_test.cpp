// Inputs that once failed the text editor's RTF reader, the text markup reader and the settings (INI)
// reader under fuzzing: each goes through again without a crash.
#include <gtest/gtest.h>

#include "fuzz/Wejscia.h"
#include "fuzz_replay.h"

#include <QTemporaryDir>

TEST(FuzzReplay, TextAndSettingsReaders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& path : fuzzreplay::wejscia(QStringLiteral("rtf"))) {
        SCOPED_TRACE(path.toStdString());
        fuzz::Rtf(testsupport::readAll(path));
    }
    for (const QString& path : fuzzreplay::wejscia(QStringLiteral("znaczniki"))) {
        SCOPED_TRACE(path.toStdString());
        fuzz::Znaczniki(testsupport::readAll(path));
    }
    for (const QString& path : fuzzreplay::wejscia(QStringLiteral("ini"))) {
        SCOPED_TRACE(path.toStdString());
        fuzz::Ini(testsupport::readAll(path), dir.path());
    }
}
