#pragma once
// Files of the program folder for the benchmarks.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace bench {

/// The program folder's asset, or the source tree's when the assets were not copied beside the program.
inline QString assetFile(const QString& relative)
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QStringList roots { dir, dir + QStringLiteral("/../../assets"),
        dir + QStringLiteral("/../assets") };
    for (const QString& root : roots) {
        const QString path = QDir(root).filePath(relative);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

} // namespace bench
