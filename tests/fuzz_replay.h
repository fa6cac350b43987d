#pragma once
// Inputs that once made a reader fail under fuzzing (tests/data/fuzz/<reader>/), replayed through the
// same entry as the reader's fuzz harness (fuzz/Wejscia.h) so that they stay fixed.

#include "testsupport.h"

#include <QDir>
#include <QStringList>

namespace fuzzreplay {

/// The paths of the stored inputs of a reader, in name order.
inline QStringList wejscia(const QString& reader)
{
    const QDir folder(testsupport::dataPath(QStringLiteral("fuzz/") + reader));
    QStringList paths;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

} // namespace fuzzreplay
