// Inputs that once failed the project reader (with the page painted and exported) and the shape-source
// reader under fuzzing: each goes through again without a crash.
#include <gtest/gtest.h>

#include "fuzz/Wejscia.h"
#include "fuzz_replay.h"

#include <QTemporaryDir>

TEST(FuzzReplay, ProjectReader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& path : fuzzreplay::wejscia(QStringLiteral("projekt"))) {
        SCOPED_TRACE(path.toStdString());
        GF_WachlarzProjekt project;
        fuzz::Projekt(project, testsupport::readAll(path), dir.path());
    }
}

TEST(FuzzReplay, ShapeSourceReader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& path : fuzzreplay::wejscia(QStringLiteral("ksztalt"))) {
        SCOPED_TRACE(path.toStdString());
        fuzz::Ksztalt(testsupport::readAll(path), dir.path());
    }
}
