#include "model/BezpiecznyPlik.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

namespace BezpiecznyPlik {

namespace {

QString tooBig(qint64 limit)
{
    return QStringLiteral("plik jest za duży (więcej niż %1 MB)").arg(limit / (1024 * 1024));
}

// Opens the path without blocking and checks, on the open descriptor itself, that it is a
// regular file within the cap. Returns the descriptor (blocking again) or -1 with a reason.
int openRegular(const QString& path, qint64 limit, QString* error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("nie podano pliku");
        return -1;
    }
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (error)
            *error = Powod(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        if (error)
            *error = Powod(e);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = S_ISDIR(st.st_mode) ? QStringLiteral("to jest folder, a nie plik")
                                         : QStringLiteral("to nie jest zwykły plik");
        return -1;
    }
    if (st.st_size > limit) {
        ::close(fd);
        if (error)
            *error = tooBig(limit);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace

bool Otworz(QFile& file, const QString& path, qint64 limit, QString* error)
{
    if (file.isOpen())
        file.close();
    const int fd = openRegular(path, limit, error);
    if (fd < 0)
        return false;
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error)
            *error = Powod(file);
        return false;
    }
    return true;
}

bool Czytaj(const QString& path, qint64 limit, QByteArray& data, QString* error)
{
    return Czytaj(path, limit, data, error, {});
}

namespace {

std::function<void(const QString&, qint64)>& obserwatorOdczytu()
{
    static std::function<void(const QString&, qint64)> obserwator;
    return obserwator;
}

} // namespace

std::function<void(const QString&, qint64)> UstawObserwatoraOdczytu(
    std::function<void(const QString&, qint64)> obserwator)
{
    return std::exchange(obserwatorOdczytu(), std::move(obserwator));
}

bool Czytaj(const QString& path, qint64 limit, QByteArray& data, QString* error,
    const std::function<bool(qint64, qint64)>& postep, bool* zmieniony)
{
    const auto& obserwator = obserwatorOdczytu();
    if (obserwator)
        obserwator(path, -1);
    QFile file;
    if (!Otworz(file, path, limit, error))
        return false;
    // Read in blocks into a buffer of the file's size (a read of the whole cap at once would reserve
    // the cap's memory for every file); one byte past the cap tells a file that grew while being read.
    QByteArray bytes;
    const qint64 size = file.size();
    bytes.reserve(std::min(size, limit) + 1);
    // A file whose size reads as 0 (the system's own files) is measured against the cap.
    const qint64 calosc = size > 0 ? size : limit;
    constexpr qint64 kBlock = 1 << 16;
    char block[kBlock];
    for (int n = 1;; ++n) {
        // Every 16 MB the caller hears how far the reading has come.
        if (postep && n % 256 == 0 && !postep(std::min<qint64>(bytes.size(), calosc), calosc)) {
            if (error)
                error->clear();
            return false;
        }
        const qint64 got = file.read(block, std::min(kBlock, limit + 1 - bytes.size()));
        if (got < 0) {
            if (error)
                *error = Powod(file);
            return false;
        }
        if (got == 0)
            break;
        bytes.append(block, got);
        if (obserwator)
            obserwator(path, bytes.size());
        if (bytes.size() > limit) {
            if (error)
                *error = tooBig(limit);
            return false;
        }
    }
    // Cut or grown while it was read: the size is not what it was, or a file of a known size gave
    // another number of bytes.
    if (zmieniony) {
        struct stat st {};
        const bool zmierzony = ::fstat(file.handle(), &st) == 0;
        *zmieniony = (zmierzony && st.st_size != size) || (size > 0 && bytes.size() != size);
    }
    data = std::move(bytes);
    return true;
}

namespace {

// What the process needs beyond a reader's data once it has read them: the window, its pictures and
// the work that follows (the list, the first paint).
constexpr qint64 kZapas = 256LL * 1024 * 1024;
std::atomic<qint64> gLimitPamieci { 0 };
std::atomic<bool> gBrakPrzydzialu { false };

} // namespace

qint64 ZajetaPamiec()
{
    // The resident pages of the process (the second number of /proc/self/statm): what it really holds,
    // heap, code and mapped files alike; memory reserved and not yet touched does not count.
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char tekst[128];
    const ssize_t n = ::read(fd, tekst, sizeof tekst - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    tekst[n] = 0;
    const char* p = std::strchr(tekst, ' ');
    return p ? std::strtoll(p + 1, nullptr, 10) * qint64(::sysconf(_SC_PAGESIZE)) : 0;
}

void OddajPamiec()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void StraznikPamieci::UstawBrakPrzydzialu(bool brak)
{
    gBrakPrzydzialu = brak;
}

bool StraznikPamieci::Zmiesci(qint64 bajty)
{
    if (gBrakPrzydzialu)
        throw std::bad_alloc();
    if (!mPrzekroczono && ZajetaPamiec() + bajty > LimitPamieci())
        mPrzekroczono = true;
    return !mPrzekroczono;
}

qint64 LimitPamieci()
{
    const qint64 ustawiony = gLimitPamieci.load();
    return ustawiony > 0 ? ustawiony : BudzetPamieci - kZapas;
}

qint64 UstawLimitPamieci(qint64 bajty)
{
    return gLimitPamieci.exchange(std::max<qint64>(bajty, 0));
}

bool StraznikPamieci::Zmierz()
{
    if (gBrakPrzydzialu)
        throw std::bad_alloc();
    mOdPomiaru = 0;
    if (mPrzekroczono)
        return false;
    const qint64 zostalo = LimitPamieci() - ZajetaPamiec();
    mPrzekroczono = zostalo < 0;
    mKrok = std::max<qint64>(16LL << 20, zostalo / 4);
    return !mPrzekroczono;
}

QString PowodPamieci()
{
    return QStringLiteral("zawiera więcej danych, niż program pomieści w pamięci (ponad %1 GB)")
        .arg(BudzetPamieci >> 30);
}

QString PowodBrakuPrzydzialu()
{
    return QStringLiteral("zabrakło pamięci do wczytania jego danych");
}

bool JestZwyklymPlikiem(const QString& path, qint64 limit, QString* error)
{
    const int fd = openRegular(path, limit, error);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QString Powod(int e)
{
    switch (e) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("brak miejsca na dysku");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień do tego miejsca");
    case EROFS:
        return QStringLiteral("dysk jest tylko do odczytu");
    case ENOENT:
        return QStringLiteral("plik lub folder nie istnieje");
    case ENOTDIR:
        return QStringLiteral("folder nie istnieje");
    case EISDIR:
        return QStringLiteral("to jest folder, a nie plik");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("plik jest używany przez inny program");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("otwarto zbyt wiele plików");
    case ENAMETOOLONG:
        return QStringLiteral("nazwa pliku jest za długa");
    case EFBIG:
        return QStringLiteral("plik jest za duży");
    case EIO:
        return QStringLiteral("błąd odczytu lub zapisu urządzenia");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("urządzenie jest niedostępne");
    case ELOOP:
        return QStringLiteral("ścieżka zawiera zapętlone dowiązania symboliczne");
    default:
        return QStringLiteral("nieznany błąd (kod %1)").arg(e);
    }
}

namespace {

// The system error number behind Qt's English text of a file operation, or 0.
int bladZTekstu(const QString& qtError)
{
    if (qtError.isEmpty())
        return 0;
    for (int e = 1; e < 200; ++e) {
        const char* text = std::strerror(e);
        if (!text)
            continue;
        const QString sys = QString::fromLocal8Bit(text);
        if (!sys.startsWith(QLatin1String("Unknown error")) && qtError.contains(sys, Qt::CaseInsensitive))
            return e;
    }
    return 0;
}

// Why a file could not be written at `path`, as the system tells it: an existing file is asked
// whether it can be written, a new one whether its folder takes files. 0 when the place is writable.
int bladMiejscaZapisu(const QString& path)
{
    if (path.isEmpty())
        return 0;
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) == 0 || errno != ENOENT) {
        errno = 0;
        return ::access(name.constData(), W_OK) == 0 ? 0 : errno;
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    errno = 0;
    return ::access(folder.constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

// The reason of system error `e` met at `path`: a missing file whose folder is missing too is a
// missing folder.
QString powodDlaSciezki(int e, const QString& path)
{
    if (e == ENOENT && !path.isEmpty() && !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return Powod(ENOTDIR);
    return Powod(e);
}

// The reason of a failed write on `device`; `e` is the errno the failing call left.
QString powodZapisu(const QIODevice& device, int e)
{
    if (const auto* file = qobject_cast<const QFileDevice*>(&device)) {
        const int known = bladZTekstu(file->errorString());
        if (known != 0)
            return powodDlaSciezki(known, file->fileName());
        if (e != 0)
            return powodDlaSciezki(e, file->fileName());
        return Powod(*file);
    }
    const int known = bladZTekstu(device.errorString());
    if (known == 0 && e != 0)
        return Powod(e);
    return PowodZTekstu(device.errorString());
}

} // namespace

bool ZapiszWszystko(QIODevice& device, const char* data, qint64 size, QString* reason)
{
    qint64 done = 0;
    while (done < size) {
        errno = 0;
        const qint64 n = device.write(data + done, size - done);
        if (n <= 0) {
            const int e = errno;
            // A buffered write that failed on its flush leaves the rest in the buffer: one more
            // flush meets the system's error where the first one told none.
            auto* file = qobject_cast<QFileDevice*>(&device);
            QString fromFlush;
            if (file && e == 0 && bladZTekstu(file->errorString()) == 0 && !Oproznij(*file, &fromFlush)) {
                if (reason)
                    *reason = fromFlush;
                return false;
            }
            if (reason)
                *reason = powodZapisu(device, e);
            return false;
        }
        done += n;
    }
    return true;
}

bool ZapiszWszystko(QIODevice& device, const QByteArray& bytes, QString* reason)
{
    return ZapiszWszystko(device, bytes.constData(), bytes.size(), reason);
}

bool Oproznij(QFileDevice& file, QString* reason)
{
    errno = 0;
    if (file.flush())
        return true;
    int e = errno;
    // What the first flush could not write stays in the buffer: the second one meets the error.
    if (bladZTekstu(file.errorString()) == 0) {
        errno = 0;
        if (file.flush())
            return true;
        if (errno != 0)
            e = errno;
    }
    if (reason)
        *reason = powodZapisu(file, e);
    return false;
}

QString PowodZTekstu(const QString& qtError)
{
    if (qtError.isEmpty())
        return QStringLiteral("nieznany błąd");
    // Qt's texts are the system's own error texts: find the number behind the text.
    const int e = bladZTekstu(qtError);
    return e != 0 ? Powod(e) : QStringLiteral("nieznany błąd");
}

QString Powod(const QFileDevice& device)
{
    if (const int e = bladZTekstu(device.errorString()); e != 0)
        return powodDlaSciezki(e, device.fileName());
    // A save refused by Qt in words of its own ("Existing file ... is not writable"): the system
    // tells why the place cannot be written.
    if (qobject_cast<const QSaveFile*>(&device) && device.error() != QFileDevice::NoError)
        if (const int e = bladMiejscaZapisu(device.fileName()); e != 0)
            return powodDlaSciezki(e, device.fileName());
    switch (device.error()) {
    case QFileDevice::ResourceError:
        return QStringLiteral("brak miejsca na dysku lub zasobów systemu");
    case QFileDevice::PermissionsError:
        return QStringLiteral("brak uprawnień do tego miejsca");
    case QFileDevice::OpenError:
        return QStringLiteral("nie można otworzyć pliku");
    case QFileDevice::WriteError:
        return QStringLiteral("błąd zapisu");
    case QFileDevice::ReadError:
        return QStringLiteral("błąd odczytu");
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        return QStringLiteral("nie można zastąpić pliku");
    default:
        return QStringLiteral("nieznany błąd");
    }
}

} // namespace BezpiecznyPlik
