#pragma once
// Small helpers shared by the test suites.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

/// Absolute path of a fixture below tests/data.
inline QString dataPath(const QString& relative)
{
    return QStringLiteral(TARNIKA_TEST_DATA "/") + relative;
}

/// Absolute path of a file of the program folder's sources (assets/).
inline QString assetPath(const QString& relative)
{
    return QStringLiteral(TARNIKA_ASSETS_DIR "/") + relative;
}

/// Whole contents of a file, or an empty array when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Writes the bytes to a file (its folder made when missing); true when all were written.
inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

/// Paths that are no regular file within a cap: a FIFO, a folder, and a sparse file one byte over
/// the cap (nothing is written to the disk).
struct HostilePaths {
    QString fifo;
    QString folder;
    QString huge;
};

/// Makes the hostile paths in `dir`, named by the stems and `suffix` (".jpg", ".ged", ...); false
/// when one cannot be made.
inline bool makeHostilePaths(const QDir& dir, const QString& suffix, qint64 cap, HostilePaths& out,
    const QString& fifoStem = QStringLiteral("kolejka"), const QString& hugeStem = QStringLiteral("ogromne"))
{
    out.fifo = dir.filePath(fifoStem + suffix);
    out.folder = dir.filePath(QStringLiteral("folder") + suffix);
    out.huge = dir.filePath(hugeStem + suffix);
    if (::mkfifo(QFile::encodeName(out.fifo).constData(), 0600) != 0 || !QDir().mkpath(out.folder))
        return false;
    QFile file(out.huge);
    return file.open(QIODevice::WriteOnly) && file.resize(cap + 1);
}

/// Hang guard: while it lives, a call that blocks for 5 s ends the test run with a message that names
/// the test, instead of hanging it. TARNIKA_HANG_GUARD_SECONDS gives another limit, for a build whose
/// tests run many times slower (tools/tsan.sh).
struct HangGuard {
    HangGuard()
    {
        const int seconds = qEnvironmentVariableIntValue("TARNIKA_HANG_GUARD_SECONDS");
        const unsigned limit = seconds > 0 ? unsigned(seconds) : 5u;
        // The message is made now: the signal handler may only write it.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const int n = std::snprintf(Message, sizeof Message,
            "hang guard: %s%s%s blocked past the guard's limit of %u s\n", test ? test->test_suite_name() : "",
            test ? "." : "", test ? test->name() : "a call", limit);
        Length = n < 0 ? 0 : std::min(size_t(n), sizeof Message - 1);
        std::signal(SIGALRM, &HangGuard::fired);
        ::alarm(limit);
    }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
    static void fired(int)
    {
        [[maybe_unused]] const auto n = ::write(2, Message, Length);
        ::_exit(3);
    }

    static inline char Message[640] {};
    static inline size_t Length = 0;
};

} // namespace testsupport
