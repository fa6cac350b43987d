#pragma once
// Opening files named by outside input (a project, template, data file, settings file or the
// user's choice) without trusting what the path points to: only regular files are opened, so a
// FIFO, a device or a folder never blocks or floods a read, and every read stops at a cap fit
// for the kind of file. Also the Polish reasons of file errors for the user's messages.

#include <QByteArray>
#include <QString>

class QFile;
class QFileDevice;
class QIODevice;

namespace BezpiecznyPlik {

/// Caps of a whole read, by kind of file.
inline constexpr qint64 LimitObrazu = 400LL * 1024 * 1024; ///< a picture, photo, texture or theme picture
// The caps of documents are what this program can open: a project takes about 4.5 bytes of memory
// per byte of its file, a GEDCOM file 8.5 and an XML data file 7, so a file under its cap opens
// within 2 GB of memory (and about 10 s).
inline constexpr qint64 LimitProjektu = 256LL * 1024 * 1024; ///< a project, template or shape file
inline constexpr qint64 LimitGedcom = 200LL * 1024 * 1024; ///< a GEDCOM file
inline constexpr qint64 LimitDanychXml = 256LL * 1024 * 1024; ///< the genealogy program's XML data file
inline constexpr qint64 LimitUstawien = 16LL * 1024 * 1024; ///< a settings (INI) file or a small text

/// Opens `path` read-only into `file` when it is a regular file (after links) of at most
/// `limit` bytes. The open never blocks: a FIFO, device, socket or folder is refused before
/// anything is read. On refusal `file` stays closed and `error` (when given) receives the
/// Polish reason alone, without the file name (see Powod), for the caller's own message.
bool Otworz(QFile& file, const QString& path, qint64 limit, QString* error = nullptr);

/// Reads a whole regular file of at most `limit` bytes into `data` (a file that grows past the
/// cap while being read is refused too). False with the Polish reason in `error` otherwise.
bool Czytaj(const QString& path, qint64 limit, QByteArray& data, QString* error = nullptr);

/// True when `path` names a readable regular file (after links) of at most `limit` bytes: as Otworz,
/// but the file is closed at once; false with the Polish reason in `error` (when given) otherwise.
bool JestZwyklymPlikiem(const QString& path, qint64 limit = LimitObrazu, QString* error = nullptr);

/// Writes all `size` bytes to `device`. A write that takes only part is followed by another of the
/// rest: a full disk is told only to the write that finds no room, and Qt returns the short count of
/// the first one without an error. False with the Polish reason in `reason` (when given).
bool ZapiszWszystko(QIODevice& device, const char* data, qint64 size, QString* reason = nullptr);
bool ZapiszWszystko(QIODevice& device, const QByteArray& bytes, QString* reason = nullptr);
/// Flushes the buffer of `file` the same way: a flush that writes only part is followed by another.
bool Oproznij(QFileDevice& file, QString* reason = nullptr);

/// The Polish reason of a system error number: "brak miejsca na dysku", "brak uprawnień do
/// zapisu w tym miejscu", "folder nie istnieje", "plik jest używany przez inny program", ...;
/// an unknown number gives "nieznany błąd (kod N)".
QString Powod(int errnoValue);

/// The Polish reason of a failed operation on a file or QSaveFile: the system error behind
/// Qt's text when it can be told; for a save that Qt refused in words of its own (an existing file
/// that is not writable) the system is asked about the place; else a reason from the device's error
/// kind. A file or folder that does not exist is told apart by whether its folder exists.
QString Powod(const QFileDevice& device);

/// The Polish reason for Qt's English error text of a file operation (as from errorString()).
QString PowodZTekstu(const QString& qtError);

} // namespace BezpiecznyPlik
