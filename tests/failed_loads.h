#pragma once
// Data files whose load fails, each for another reason, with the message the load gives: a missing
// file, a file over the size cap, GEDCOM past the memory (400,000 empty persons: read with the limit
// about 64 MB above what the process holds), malformed XML, a GEDCOM file without persons, GEDCOM cut
// in a line or between records (no trailer record), GEDCOM cut to nothing while it is read, UTF-16
// with half of a surrogate pair alone (GEDCOM and XML) and XML that is no UTF-8, a file whose size
// reads as 0 (the system's page map, read up to the cap), and GEDCOM read when the system gives no
// more memory.

#include "model/BezpiecznyPlik.h"
#include "testsupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <memory>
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
    QString Message;
    /// The load fails because the system gives no more memory: a test reads it in a child process
    /// under a limit of its address space, or makes every memory measurement fail as an allocation
    /// would (BezpiecznyPlik::StraznikPamieci::UstawBrakPrzydzialu).
    bool OutOfMemory = false;
    /// Keeps what the case needs while it is read (a file cut while it is read).
    std::shared_ptr<void> Guard {};
};

/// The message of a GEDCOM file refused as incomplete (`changed`: it changed while it was read) whose
/// bytes read were `read`.
inline QString incompleteGedcomMessage(const QString& file, const QByteArray& read, bool changed)
{
    QList<QByteArray> lines = read.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return QStringLiteral("Nie można wczytać danych z pliku [") + file
        + (changed
                ? QStringLiteral("]: plik zmienił się podczas odczytu, jego dane są niekompletne!")
                : QStringLiteral("]: plik jest niekompletny, kończy się przed rekordem końcowym (0 TRLR)!"))
        + QStringLiteral("\nOstatni odczytany wiersz %1: „%2”.")
              .arg(lines.size())
              .arg(QString::fromUtf8(lines.value(lines.size() - 1)));
}

/// The failing files, made in `dir`.
inline std::vector<FailedLoad> failedLoads(const QTemporaryDir& dir)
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
    const QString missing = dir.filePath(QStringLiteral("brak.wt8"));

    // Cut in the middle of a line, and after a whole record.
    QByteArray whole = emptyGedcomPersons(1000);
    const qsizetype record = whole.indexOf("0 @I500@ INDI\n");
    const QString cutInLine = dir.filePath(QStringLiteral("uciety_w_wierszu.ged"));
    EXPECT_TRUE(writeAll(cutInLine, whole.left(record + 5)));
    const QString cutAfterRecord = dir.filePath(QStringLiteral("uciety_po_rekordzie.ged"));
    EXPECT_TRUE(writeAll(cutAfterRecord, whole.left(record + 14)));

    // Cut to nothing once its first block (64 KB) is read, written whole again before each reading.
    const QString shrinking = dir.filePath(QStringLiteral("kurczacy.ged"));
    const QByteArray shrinkingBytes = emptyGedcomPersons(10000);
    EXPECT_TRUE(writeAll(shrinking, shrinkingBytes));
    auto previous = std::make_shared<std::function<void(const QString&, qint64)>>();
    *previous = BezpiecznyPlik::UstawObserwatoraOdczytu(
        [shrinking, shrinkingBytes, previous](const QString& path, qint64 read) {
            if (*previous)
                (*previous)(path, read);
            if (path != shrinking)
                return;
            if (read < 0)
                writeAll(shrinking, shrinkingBytes);
            else if (QFileInfo(shrinking).size() > 0)
                QFile::resize(shrinking, 0);
        });
    std::shared_ptr<void> restore(nullptr, [previous](void*) {
        BezpiecznyPlik::UstawObserwatoraOdczytu(*previous);
        *previous = nullptr;
    });

    // Half of a surrogate pair alone in a name, in UTF-16 GEDCOM and XML; XML whose bytes are no UTF-8.
    const auto utf16 = [](const QString& text) {
        QByteArray b("\xFF\xFE");
        for (QChar c : text)
            b += char(c.unicode() & 0xFF), b += char(c.unicode() >> 8);
        return b;
    };
    const QString surrogateGed = dir.filePath(QStringLiteral("surogat.ged"));
    EXPECT_TRUE(writeAll(surrogateGed,
        utf16(QStringLiteral("0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Jan /Kow") + QChar(0xD800)
            + QStringLiteral("alski/\r\n0 TRLR\r\n"))));
    const QString surrogateXml = dir.filePath(QStringLiteral("surogat.wt8"));
    EXPECT_TRUE(writeAll(surrogateXml,
        utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<BazaWT8><Osoby>\n<Osoba ID=\"1\" "
                             "Nazwisko=\"Kow")
            + QChar(0xDC00) + QStringLiteral("alski\"/></Osoby></BazaWT8>\n"))));
    const QString notUtf8 = dir.filePath(QStringLiteral("nie_utf8.wt8"));
    EXPECT_TRUE(writeAll(notUtf8,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BazaWT8><Osoby>\n<Osoba ID=\"1\" Nazwisko=\"Gęś\xB3\"/>"
        "</Osoby></BazaWT8>\n"));

    // The system's page map: its size reads as 0, and it holds more than the cap.
    const QString sizeZero = dir.filePath(QStringLiteral("rozmiar_zero.wt8"));
    EXPECT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"), sizeZero));

    const QString outOfMemory = dir.filePath(QStringLiteral("bez_pamieci.ged"));
    EXPECT_TRUE(writeAll(outOfMemory, emptyGedcomPersons(400000)));

    return {
        { missing, cannot(missing) + QStringLiteral(": plik lub folder nie istnieje!") },
        { hostile.huge, cannot(hostile.huge) + QStringLiteral(": plik jest za duży (więcej niż 256 MB)!") },
        { memory,
            cannot(memory)
                + QStringLiteral(": zawiera więcej danych, niż program pomieści w pamięci (ponad 2 GB)!") },
        { malformed,
            cannot(malformed)
                + QStringLiteral("!\nBłąd XML w wierszu 1, kolumna 17: Przedwczesny koniec dokumentu.") },
        { noPersons, QStringLiteral("Plik [") + noPersons + QStringLiteral("] nie zawiera żadnej osoby!") },
        { cutInLine, incompleteGedcomMessage(cutInLine, whole.left(record + 5), false) },
        { cutAfterRecord, incompleteGedcomMessage(cutAfterRecord, whole.left(record + 14), false) },
        { shrinking, incompleteGedcomMessage(shrinking, shrinkingBytes.left(1 << 16), true), false, restore },
        { surrogateGed,
            cannot(surrogateGed)
                + QStringLiteral(
                    ": zawiera bajty, które nie są poprawnym tekstem UTF-16 (wiersz 4, kolumna 16)!") },
        { surrogateXml,
            cannot(surrogateXml)
                + QStringLiteral(
                    "!\nPlik XML zawiera bajty, które nie są poprawnym tekstem UTF-16 (wiersz 3, "
                    "kolumna 28).") },
        { notUtf8,
            cannot(notUtf8)
                + QStringLiteral("!\nPlik XML zawiera bajty, które nie są poprawnym tekstem UTF-8 (wiersz 3, "
                                 "kolumna 28).") },
        { sizeZero,
            cannot(sizeZero) + QStringLiteral("!\nNie można otworzyć pliku [") + sizeZero
                + QStringLiteral("]: plik jest za duży (więcej niż 256 MB)") },
        { outOfMemory, cannot(outOfMemory) + QStringLiteral(": zabrakło pamięci do wczytania jego danych!"),
            true },
    };
}

} // namespace testsupport
