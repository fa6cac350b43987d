#include "ui/Foldery.h"

#include "model/BezpiecznyPlik.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

bool UtworzFolder(const QString& folder, QString* powod)
{
    const QString sciezka = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The folders to make, from the deepest up to the first that exists.
    QStringList brakujace;
    QString biezaca = sciezka;
    while (!QFileInfo(biezaca).exists() && !QFileInfo(biezaca).isSymLink()) {
        brakujace.prepend(biezaca);
        const QString wyzej = QFileInfo(biezaca).absolutePath();
        if (wyzej == biezaca)
            break;
        biezaca = wyzej;
    }
    if (brakujace.isEmpty() && !QFileInfo(sciezka).isDir()) {
        if (powod)
            *powod = BezpiecznyPlik::Powod(ENOTDIR);
        return false;
    }
    for (const QString& f : brakujace) {
        errno = 0;
        if (::mkdir(QFile::encodeName(f).constData(), 0777) == 0 || QFileInfo(f).isDir())
            continue;
        const int e = errno;
        if (powod)
            *powod = BezpiecznyPlik::Powod(e == EEXIST || e == 0 ? ENOTDIR : e);
        return false;
    }
    return true;
}
