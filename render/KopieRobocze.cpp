// Working copies of pictures and what they were made from. Beside each working copy the loader keeps a
// small record, the hidden file ".<copy>.zrodlo" in the same folder: the identity of the source when the
// copy was made (its path, every link on the way with its own inode and times, the file's device, inode,
// size and times), the digest of the source's bytes, and the copy the record is for (its device, inode
// and size: every writer of a working copy puts a new file in place of the old one). A
// copy whose record names its source as it is now is current without reading either picture; a source
// whose identity moved but whose bytes did not (rights or owner changed, a touch, a backup put back, a
// link pointed at a file with the same bytes) keeps its copy, and its record takes the new identity.

#include "render/Rotate.h"

#include "model/BezpiecznyPlik.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <climits>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kRecordMagic[8] = { 'T', 'N', 'K', 'K', 'O', 'P', 'I', '1' };

/// The record as it lies on disk (this machine's byte order: the working folder is this machine's).
struct CopyRecord {
    char Magic[8];
    unsigned char Identity[16]; ///< the source's identity digest when the copy was made
    unsigned char Content[16]; ///< the digest of the source's bytes
    qint64 CopyDevice;
    qint64 CopyInode;
    qint64 CopySize;
};
static_assert(sizeof(CopyRecord) == 64, "the record has no padding");

bool later(const timespec& a, const timespec& b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

template <typename T>
void append(QByteArray& to, T value)
{
    const qint64 v = static_cast<qint64>(value);
    to.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void appendTime(QByteArray& to, const timespec& t)
{
    append(to, t.tv_sec);
    append(to, t.tv_nsec);
}

/// The source as the path finds it: its identity (empty when it is not a regular file), the file it
/// leads to, and the latest change time of the file and of the links on the way.
struct SourceLook {
    QByteArray Identity;
    dev_t Device = 0;
    ino_t Inode = 0;
    timespec Changed {};
};

SourceLook lookAtSource(const QString& source)
{
    SourceLook look;
    QByteArray path = QFile::encodeName(source);
    QByteArray id = path;
    id.append('\0');
    // A link has a change time of its own, moved when it is pointed elsewhere; each one on the way counts.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st { };
        if (::lstat(path.constData(), &st) != 0)
            return {};
        if (later(st.st_ctim, look.Changed))
            look.Changed = st.st_ctim;
        append(id, st.st_dev);
        append(id, st.st_ino);
        appendTime(id, st.st_ctim);
        if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            const ssize_t n = ::readlink(path.constData(), target, sizeof target);
            if (n <= 0 || n >= ssize_t(sizeof target))
                return {};
            QByteArray next(target, int(n));
            id.append(next);
            id.append('\0');
            if (!next.startsWith('/')) {
                const int slash = path.lastIndexOf('/');
                next.prepend(slash >= 0 ? path.left(slash + 1) : QByteArray());
            }
            path = next;
            continue;
        }
        if (!S_ISREG(st.st_mode))
            return {};
        append(id, st.st_size);
        appendTime(id, st.st_mtim);
        look.Identity = QCryptographicHash::hash(id, QCryptographicHash::Md5);
        look.Device = st.st_dev;
        look.Inode = st.st_ino;
        return look;
    }
    return {};
}

/// Digests of sources' bytes by their identity: a source keeps its bytes while it keeps its identity, so
/// the items of one source, the loads and the exports read each source once.
class SourceContents {
public:
    QByteArray Find(const QByteArray& identity)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_digests.value(identity);
    }
    void Keep(const QByteArray& identity, const QByteArray& digest)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_digests.size() >= 4096)
            m_digests.clear();
        m_digests.insert(identity, digest);
    }

private:
    std::mutex m_mutex;
    QHash<QByteArray, QByteArray> m_digests;
};

SourceContents& sourceContents()
{
    static SourceContents contents;
    return contents;
}

/// The digest of the bytes of the source of this identity; empty when it cannot be read.
QByteArray contentOf(const QString& source, const QByteArray& identity)
{
    if (QByteArray known = sourceContents().Find(identity); !known.isEmpty())
        return known;
    QFile file;
    if (!BezpiecznyPlik::Otworz(file, source, BezpiecznyPlik::LimitObrazu))
        return {};
    // MD4 tells one file's bytes from its bytes before (nothing here guards against a forger) at two thirds
    // of the cost of MD5, which a photo's copy would otherwise pay on top of its decoding.
    QCryptographicHash hash(QCryptographicHash::Md4);
    if (!hash.addData(&file))
        return {};
    const QByteArray digest = hash.result();
    // Kept only when the source did not change while it was read.
    if (lookAtSource(source).Identity == identity)
        sourceContents().Keep(identity, digest);
    return digest;
}

bool statCopy(const QString& working, struct stat& st)
{
    return ::stat(QFile::encodeName(working).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool recordsCopy(const CopyRecord& r, const struct stat& copy)
{
    return r.CopyDevice == qint64(copy.st_dev) && r.CopyInode == qint64(copy.st_ino)
        && r.CopySize == qint64(copy.st_size);
}

/// Reads the record of a working copy: a regular file of exactly one record that begins as a record does.
bool readRecord(const QString& working, CopyRecord& record)
{
    const int fd = ::open(QFile::encodeName(WorkingCopyRecordPath(working)).constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st { };
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == qint64(sizeof record);
    if (ok) {
        char bytes[sizeof record + 1];
        ok = ::read(fd, bytes, sizeof bytes) == ssize_t(sizeof record);
        if (ok)
            std::memcpy(&record, bytes, sizeof record);
    }
    ::close(fd);
    return ok && std::memcmp(record.Magic, kRecordMagic, sizeof kRecordMagic) == 0;
}

bool writeRecord(const QString& working, const CopyRecord& record, QString* why)
{
    QSaveFile file(WorkingCopyRecordPath(working));
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = BezpiecznyPlik::Powod(file);
    } else if (!BezpiecznyPlik::ZapiszWszystko(
                   file, reinterpret_cast<const char*>(&record), sizeof record, &reason)
        || !BezpiecznyPlik::Oproznij(file, &reason) || !file.commit()) {
        if (reason.isEmpty())
            reason = BezpiecznyPlik::Powod(file);
        file.cancelWriting();
    } else {
        return true;
    }
    if (why)
        *why = reason;
    return false;
}

enum class RecordSays { Current, OutOfDate, Nothing };

RecordSays askRecord(const QString& source, const SourceLook& look, const QString& working,
    const struct stat& copy, bool renew)
{
    CopyRecord record;
    if (!readRecord(working, record) || !recordsCopy(record, copy))
        return RecordSays::Nothing;
    if (look.Identity == QByteArray::fromRawData(reinterpret_cast<const char*>(record.Identity), 16))
        return RecordSays::Current;
    const QByteArray content = contentOf(source, look.Identity);
    if (content.isEmpty())
        return RecordSays::Nothing;
    if (content != QByteArray::fromRawData(reinterpret_cast<const char*>(record.Content), 16))
        return RecordSays::OutOfDate;
    if (renew) {
        std::memcpy(record.Identity, look.Identity.constData(), 16);
        writeRecord(working, record, nullptr);
    }
    return RecordSays::Current;
}

} // namespace

void MarkMadeFrom(QImage& picture, const WorkingCopySource& from)
{
    if (from.IsValid() && !picture.isNull())
        picture.setText(QStringLiteral("TarnikaZrodlo"), QString::fromLatin1(from.Identity.toHex()));
}

bool MadeFromSourceAsItIs(const QImage& picture, const QString& source)
{
    const QString mark = picture.text(QStringLiteral("TarnikaZrodlo"));
    return mark.isEmpty() || lookAtSource(source).Identity.toHex() == mark.toLatin1();
}

QString WorkingCopyRecordPath(const QString& working)
{
    const int slash = working.lastIndexOf(u'/');
    return working.left(slash + 1) + u'.' + working.mid(slash + 1) + QStringLiteral(".zrodlo");
}

WorkingCopySource ReadWorkingCopySource(const QString& source)
{
    WorkingCopySource from;
    const SourceLook look = lookAtSource(source);
    if (look.Identity.isEmpty())
        return from;
    from.Content = contentOf(source, look.Identity);
    if (!from.Content.isEmpty())
        from.Identity = look.Identity;
    return from;
}

bool SameWorkingCopySource(const QString& source, const WorkingCopySource& from)
{
    return from.IsValid() && lookAtSource(source).Identity == from.Identity;
}

bool RecordWorkingCopy(const QString& working, const WorkingCopySource& from, QString* why)
{
    struct stat copy { };
    if (!from.IsValid() || from.Identity.size() != 16 || from.Content.size() != 16
        || !statCopy(working, copy))
        return false;
    CopyRecord record {};
    std::memcpy(record.Magic, kRecordMagic, sizeof kRecordMagic);
    std::memcpy(record.Identity, from.Identity.constData(), 16);
    std::memcpy(record.Content, from.Content.constData(), 16);
    record.CopyDevice = qint64(copy.st_dev);
    record.CopyInode = qint64(copy.st_ino);
    record.CopySize = qint64(copy.st_size);
    return writeRecord(working, record, why);
}

bool WorkingCopyOutOfDate(const QString& source, const QString& working, const QDateTime& savedAt, bool renew)
{
    if (source.isEmpty() || working.isEmpty())
        return false;
    const SourceLook look = lookAtSource(source);
    struct stat copy { };
    if (look.Identity.isEmpty() || !statCopy(working, copy))
        return false;
    if (look.Device == copy.st_dev && look.Inode == copy.st_ino)
        return false;
    switch (askRecord(source, look, working, copy, renew)) {
    case RecordSays::Current:
        return false;
    case RecordSays::OutOfDate:
        return true;
    case RecordSays::Nothing:
        break;
    }
    // A copy without a record made after the project was saved may have been made for changes not saved.
    const qint64 writtenMs = qint64(copy.st_mtim.tv_sec) * 1000 + copy.st_mtim.tv_nsec / 1000000;
    if (savedAt.isValid() && writtenMs > savedAt.toMSecsSinceEpoch())
        return true;
    // The source was written, replaced, moved in or pointed at another file after the copy was written:
    // every such step moves a change time, whatever time of last write the file carries.
    if (later(look.Changed, copy.st_mtim))
        return true;
    const QSize sourceSize = ImageHeaderSize(source);
    if (!sourceSize.isValid())
        return false;
    return ImageHeaderSize(working) != WorkingCopySize(sourceSize);
}

QString WorkingFolderNotWritable(const QString& folder, const QString& reason)
{
    // A file where the folder should be is said as such, not as a folder that does not exist.
    const QFileInfo place(QDir(folder).absolutePath());
    const QString why = place.exists() && !place.isDir() ? QStringLiteral("to jest plik, a nie folder")
        : reason.isEmpty()                               ? QStringLiteral("nieznany błąd")
                                                         : reason;
    return QStringLiteral("Nie można zapisać kopii roboczych zdjęć w folderze [%1]: %2.\n"
                          "Zdjęcia projektu są pokazywane wprost z ich plików, tak jak zostaną wydrukowane, "
                          "ale otwieranie projektu trwa przez to dłużej.")
        .arg(QDir::toNativeSeparators(place.filePath()), why);
}
