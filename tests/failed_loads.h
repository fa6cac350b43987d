#pragma once
// Data files whose load fails, each for another reason, with the message the load gives: a missing
// file, a file over the size cap, GEDCOM past the memory (400,000 empty persons: read with the limit
// about 64 MB above what the process holds), malformed XML and a GEDCOM file without persons.

#include "model/BezpiecznyPlik.h"
#include "testsupport.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace testsupport {

/// `n` GEDCOM persons with nothing but their header line.
inline QByteArray emptyGedcomPersons(int n)
{
    QByteArray t = "0 HEAD\n1 CHAR UTF-8\n";
    for (int i = 1; i <= n; ++i)
        t += "0 @I" + QByteArray::number(i) + "@ INDI\n";
    return t + "0 TRLR\n";
}

struct FailedLoad {
    QString File;
    QString Message; ///< of the store; the caller's own for the missing file
};

/// The failing files, made in `dir`; `missingMessage` is what a missing file is told with.
inline std::vector<FailedLoad> failedLoads(const QTemporaryDir& dir, const QString& missingMessage)
{
    HostilePaths hostile;
    EXPECT_TRUE(
        makeHostilePaths(QDir(dir.path()), QStringLiteral(".wt8"), BezpiecznyPlik::LimitDanychXml, hostile));
    const QString memory = dir.filePath(QStringLiteral("puste.ged"));
    EXPECT_TRUE(writeAll(memory, emptyGedcomPersons(400000)));
    const QString malformed = dir.filePath(QStringLiteral("niedomkniety.wt8"));
    EXPECT_TRUE(writeAll(malformed, "<BazaWT8><Osoby>"));
    const QString noPersons = dataPath(QStringLiteral("gedcom/no_persons.ged"));
    const auto cannot = [](const QString& p) -> QString {
        return QStringLiteral("Nie można wczytać danych z pliku [") + p + u']';
    };
    return {
        { dir.filePath(QStringLiteral("brak.wt8")), missingMessage },
        { hostile.huge, cannot(hostile.huge) + QStringLiteral(": plik jest za duży (więcej niż 256 MB)!") },
        { memory,
            cannot(memory)
                + QStringLiteral(": zawiera więcej danych, niż program pomieści w pamięci (ponad 2 GB)!") },
        { malformed,
            cannot(malformed)
                + QStringLiteral("!\nBłąd XML w wierszu 1, kolumna 17: Przedwczesny koniec dokumentu.") },
        { noPersons, QStringLiteral("Plik [") + noPersons + QStringLiteral("] nie zawiera żadnej osoby!") },
    };
}

} // namespace testsupport
