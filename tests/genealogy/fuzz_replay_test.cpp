// Inputs that once failed the GEDCOM reader (with the conversion into the store) and the XML data-file
// reader under fuzzing: each goes through again without a crash.
#include <gtest/gtest.h>

#include "fuzz/Wejscia.h"
#include "fuzz_replay.h"

#include <QTemporaryDir>

TEST(FuzzReplay, DataReaders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* reader;
        const char* file;
    } readers[] = { { "gedcom", "dane.ged" }, { "xml", "dane.wt8" } };
    for (const auto& r : readers) {
        for (const QString& path : fuzzreplay::wejscia(QString::fromLatin1(r.reader))) {
            SCOPED_TRACE(path.toStdString());
            fuzz::Dane(testsupport::readAll(path), dir.path(), QString::fromLatin1(r.file));
        }
    }
}
