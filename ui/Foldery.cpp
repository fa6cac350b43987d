#include "ui/Foldery.h"

#include "model/BezpiecznyPlik.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Makes the folder and the missing ones above it; 0, or the system's error number.
int utworz(const QString& folder, int glebokosc)
{
    const QByteArray nazwa = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(nazwa.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno; // a loop of links, no permission to look, ...
    const QString wyzej = QFileInfo(folder).absolutePath();
    if (wyzej == folder || glebokosc > 256)
        return ENOENT;
    if (const int e = utworz(wyzej, glebokosc + 1); e != 0)
        return e;
    if (::mkdir(nazwa.constData(), 0777) == 0)
        return 0;
    const int e = errno;
    // Made meanwhile by someone else is as good as made here.
    if (e == EEXIST)
        return QFileInfo(folder).isDir() ? 0 : ENOTDIR;
    return e;
}

} // namespace

bool UtworzFolder(const QString& folder, QString* powod)
{
    const int e = utworz(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), 0);
    if (e != 0 && powod)
        *powod = BezpiecznyPlik::Powod(e == ENOENT ? ENOTDIR : e);
    return e == 0;
}
