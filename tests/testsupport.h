#pragma once
// Small helpers shared by the test suites.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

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

} // namespace testsupport
