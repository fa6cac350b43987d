#pragma once
// Opening files named by outside input (a project, template, data file, settings file or the
// user's choice) without trusting what the path points to: only regular files are opened, so a
// FIFO, a device or a folder never blocks or floods a read, and every read stops at a cap fit
// for the kind of file. Also the Polish reasons of file errors for the user's messages.

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;
class QFileDevice;
class QIODevice;

namespace BezpiecznyPlik {

/// Caps of a whole read, by kind of file.
inline constexpr qint64 LimitObrazu = 400LL * 1024 * 1024; ///< a picture, photo, texture or theme picture
// The caps of documents are what this program can open. What a file costs depends on what it holds:
// the peak memory of reading it, per MB of the file, for realistic records and for the cheapest records
// a well-formed file can hold (bench/: BM_OpenProject100kItems, BM_OpenMinimalProject,
// BM_ImportGedcom100k, BM_OpenMinimalGedcom, BM_ImportXml100k, BM_OpenMinimalXml):
//   project (UTF-16)   3.2 MB (100,000 persons, texts, lines)   1 to 7 MB (empty lines, lines "a=",
//                                                               items of one line)
//   GEDCOM             5.5 MB (persons with names, dates, photos)   34 MB (empty persons "0 @I1@ INDI")
//   XML data file      5.8 MB (persons with names, dates, photos)   27 MB (empty persons <Osoba ID="1"/>)
// So the size caps alone do not bound the memory of the cheapest records. The readers therefore also
// count what they build (a project at most MaksLiczbaElementow items in MaksLiczbaWierszy lines) and,
// as they go, watch the memory of the process (StraznikPamieci): a file that would take the process
// past BudzetPamieci is refused, with a message that names it and the limit, and the data open before
// stay as they were. So a file under its caps opens within 2 GB of memory and about 10 s, or is refused
// before it takes more: some 3 million empty GEDCOM persons (50 MB) still open, the 12 million of a
// file at the cap do not.
inline constexpr qint64 LimitProjektu = 256LL * 1024 * 1024; ///< a project, template or shape file
inline constexpr qint64 LimitGedcom = 200LL * 1024 * 1024; ///< a GEDCOM file
inline constexpr qint64 LimitDanychXml = 256LL * 1024 * 1024; ///< the genealogy program's XML data file
inline constexpr qint64 LimitUstawien = 16LL * 1024 * 1024; ///< a settings (INI) file or a small text

/// The memory this program's process may take: readers refuse a file before the process's resident
/// memory passes this, less room for the work that follows a reading.
inline constexpr qint64 BudzetPamieci = 2048LL * 1024 * 1024;

/// The memory the process holds now, in bytes: its resident pages.
qint64 ZajetaPamiec();

/// The resident size at which readers refuse a file: BudzetPamieci less room for what follows.
qint64 LimitPamieci();
/// Sets the limit that readers go by (0: back to the default) and gives the previous one; for tests.
qint64 UstawLimitPamieci(qint64 bajty);

/// Gives the memory that the process has freed back to the system. The allocator keeps the freed
/// small blocks of data let go (persons, lines, texts) in its heap for the process's next use, and
/// the process's resident memory stays as high as it was; this returns the free pages, so that data
/// replaced by smaller ones leave no memory held, and what the memory watch measures next is what the
/// process holds.
void OddajPamiec();

/// Watches the memory while a reader builds what a file holds. The reader tells it about how many
/// bytes it builds as it goes (a rough count of records, lines or items by their size, within a few
/// times the truth, suffices). The memory the process holds is measured at the first call and then
/// whenever the count has grown by a quarter of what was left below the limit at the last measurement
/// (at least 16 MB): a few dozen measurements for a file of any size, each far cheaper than what was
/// built in between. Once the memory is over LimitPamieci, Dodaj answers false for good.
class StraznikPamieci {
public:
    /// False when the memory is over the limit: the reader stops and refuses the file.
    bool Dodaj(qint64 bajty)
    {
        mOdPomiaru += bajty;
        if (mOdPomiaru >= mKrok)
            Zmierz();
        return !mPrzekroczono;
    }
    /// Measures the memory now; false when it is over the limit.
    bool Zmierz();
    /// True when `bajty` more (a block about to be taken at once) stay within the limit; when they do
    /// not, the watch counts as over the limit from then on.
    bool Zmiesci(qint64 bajty);
    bool Przekroczono() const { return mPrzekroczono; }

    /// For tests: while set, every measurement throws std::bad_alloc, as an allocation that fails
    /// under a limit of the address space would (a real limit hits at no foreseeable place).
    static void UstawBrakPrzydzialu(bool brak);

private:
    qint64 mOdPomiaru = 0;
    qint64 mKrok = 0; // the count at which the next measurement is due
    bool mPrzekroczono = false;
};

/// The reason for the user when a file would take the process past its memory, to follow the file's
/// name: "zawiera więcej danych, niż program pomieści w pamięci (ponad 2 GB)".
QString PowodPamieci();
/// The reason for the user when the system gave no more memory while a file was read (an allocation
/// failed), to follow the file's name: "zabrakło pamięci do wczytania jego danych".
QString PowodBrakuPrzydzialu();

/// Opens `path` read-only into `file` when it is a regular file (after links) of at most
/// `limit` bytes. The open never blocks: a FIFO, device, socket or folder is refused before
/// anything is read. On refusal `file` stays closed and `error` (when given) receives the
/// Polish reason alone, without the file name (see Powod), for the caller's own message.
bool Otworz(QFile& file, const QString& path, qint64 limit, QString* error = nullptr);

/// Reads a whole regular file of at most `limit` bytes into `data` (a file that grows past the
/// cap while being read is refused too). False with the Polish reason in `error` otherwise.
bool Czytaj(const QString& path, qint64 limit, QByteArray& data, QString* error = nullptr);
/// As Czytaj; postep is told the bytes read so far and the whole now and then (the file's size, or the
/// cap for a file whose size reads as 0, such as the system's own files; the bytes told never exceed
/// the whole), and when it answers false the reading stops: false with an empty `error`. With
/// `zmieniony`, it is told whether the file's length changed while it was read (it was cut or grew):
/// the data are then what the reading got.
bool Czytaj(const QString& path, qint64 limit, QByteArray& data, QString* error,
    const std::function<bool(qint64 przeczytane, qint64 calosc)>& postep, bool* zmieniony = nullptr);

/// For tests: told the path of every Czytaj before the file is opened (-1) and the bytes read after
/// each block, so that a test can change the file while it is read. Gives the previous one.
std::function<void(const QString&, qint64)> UstawObserwatoraOdczytu(
    std::function<void(const QString& sciezka, qint64 przeczytane)> obserwator);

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
