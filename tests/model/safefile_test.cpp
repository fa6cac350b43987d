// Files named by outside input: only regular files within a cap are opened, and file errors
// have a Polish reason.
#include <gtest/gtest.h>

#include "model/BezpiecznyPlik.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

// Every hostile path is refused at once with a reason, and nothing is read.
TEST(SafeFile, RefusesWhatIsNotARegularFileWithinTheCap)
{
    // Every case lives in this temporary folder, so the pipe, the large file and the link are made
    // fresh for each run.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Opening a named pipe for reading blocks until a writer appears, so the timer check at the
    // end of the loop shows the pipe is refused before any such open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = dir.filePath(QStringLiteral("big.jpg"));
    // At 2048 bytes this file is twice the cap of 1024 that its case gives, so only the size check
    // can refuse it.
    ASSERT_TRUE(testsupport::writeAll(big, QByteArray(2048, 'x')));
    const QString link = dir.filePath(QStringLiteral("link"));
    // The link leads to the pipe, and its case expects the same reason as the pipe itself.
    ASSERT_TRUE(QFile::link(fifo, link));

    // Each case gives a path, a cap in bytes and the expected opening of the reason. The reason is
    // matched by prefix, so more text may follow it.
    struct Case {
        QString path;
        qint64 limit;
        const char* reason;
    } cases[] = {
        {fifo, BezpiecznyPlik::LimitObrazu, "to nie jest zwykły plik"},
        {link, BezpiecznyPlik::LimitObrazu, "to nie jest zwykły plik"},
        {QStringLiteral("/dev/zero"), BezpiecznyPlik::LimitObrazu, "to nie jest zwykły plik"},
        {dir.path(), BezpiecznyPlik::LimitObrazu, "to jest folder, a nie plik"},
        {big, 1024, "plik jest za duży"},
        {dir.filePath(QStringLiteral("none.png")), BezpiecznyPlik::LimitObrazu, "plik lub folder nie istnieje"},
        {QString(), BezpiecznyPlik::LimitObrazu, "nie podano pliku"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QElapsedTimer timer;
        timer.start();
        // The buffer starts as "kept" so that a refused read can be seen to leave it untouched
        // rather than cleared.
        QByteArray data("kept");
        QString why;
        EXPECT_FALSE(BezpiecznyPlik::Czytaj(c.path, c.limit, data, &why));
        EXPECT_TRUE(why.startsWith(QString::fromUtf8(c.reason))) << why.toStdString();
        EXPECT_EQ(data, QByteArray("kept"));
        QFile file;
        // A refused open must leave the file closed, not half opened.
        EXPECT_FALSE(BezpiecznyPlik::Otworz(file, c.path, c.limit));
        EXPECT_FALSE(file.isOpen());
        EXPECT_FALSE(BezpiecznyPlik::JestZwyklymPlikiem(c.path, c.limit));
        // One second is enough to catch a blocking open of the pipe or an endless read of
        // /dev/zero.
        EXPECT_LT(timer.elapsed(), 1000);
    }
}

TEST(SafeFile, ReadsARegularFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    // "zawartość" takes 11 bytes in UTF-8, well under the cap of 100.
    ASSERT_TRUE(testsupport::writeAll(path, QByteArray("zawartość")));
    QByteArray data;
    ASSERT_TRUE(BezpiecznyPlik::Czytaj(path, 100, data));
    EXPECT_EQ(data, QByteArray("zawartość"));
    QFile file;
    ASSERT_TRUE(BezpiecznyPlik::Otworz(file, path, 100));
    EXPECT_EQ(file.readAll(), QByteArray("zawartość"));
    EXPECT_TRUE(BezpiecznyPlik::JestZwyklymPlikiem(path, 100));
}

// A file of many read blocks comes whole; a file of exactly the cap is read, one byte more is refused.
// Trying the open alone gives the same answer and the same reason.
TEST(SafeFile, ReadsInBlocksUpToTheCap)
{
    QTemporaryDir dir;
    // 200 * 1024 + 7 is 204807 bytes, so the last block is partial. Since 251 is prime, the
    // pattern repeats every 251 bytes, for example i = 9 gives 279 % 251 = 28, so a block out of
    // place would change the bytes.
    QByteArray bytes(200 * 1024 + 7, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 31 % 251);
    const QString path = dir.filePath(QStringLiteral("duzy.bin"));
    ASSERT_TRUE(testsupport::writeAll(path, bytes));
    QByteArray data;
    // A cap equal to the size is accepted, so the cap counts as allowed.
    ASSERT_TRUE(BezpiecznyPlik::Czytaj(path, bytes.size(), data));
    EXPECT_EQ(data, bytes);
    EXPECT_TRUE(BezpiecznyPlik::JestZwyklymPlikiem(path, bytes.size()));
    QString why;
    EXPECT_FALSE(BezpiecznyPlik::Czytaj(path, bytes.size() - 1, data, &why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("plik jest za duży"))) << why.toStdString();
    QString whyOpen;
    EXPECT_FALSE(BezpiecznyPlik::JestZwyklymPlikiem(path, bytes.size() - 1, &whyOpen));
    // The check alone must give exactly the same reason as the read.
    EXPECT_EQ(whyOpen, why);
    EXPECT_FALSE(BezpiecznyPlik::JestZwyklymPlikiem(QStringLiteral("/dev/zero"), 100, &whyOpen));
    // For a device the reason is the whole text, with nothing after it.
    EXPECT_EQ(whyOpen, QStringLiteral("to nie jest zwykły plik"));
}

TEST(SafeFile, PolishReasons)
{
    EXPECT_EQ(BezpiecznyPlik::Powod(ENOSPC), QStringLiteral("brak miejsca na dysku"));
    EXPECT_EQ(BezpiecznyPlik::PowodZTekstu(QStringLiteral("No space left on device")),
        QStringLiteral("brak miejsca na dysku"));
    EXPECT_EQ(BezpiecznyPlik::PowodZTekstu(QStringLiteral("Permission denied")),
        QStringLiteral("brak uprawnień do tego miejsca"));
    EXPECT_EQ(BezpiecznyPlik::PowodZTekstu(QStringLiteral("No such file or directory")),
        QStringLiteral("plik lub folder nie istnieje"));

    // A save into a folder that does not exist says so in Polish.
    QTemporaryDir dir;
    // The folder "brak" is never created, so the open must fail.
    QSaveFile save(dir.filePath(QStringLiteral("brak/plik.tnk")));
    EXPECT_FALSE(save.open(QIODevice::WriteOnly));
    // Asking the save file gives "folder nie istnieje", which is narrower than the reason for a
    // missing path.
    EXPECT_EQ(BezpiecznyPlik::Powod(save), QStringLiteral("folder nie istnieje"));
}
