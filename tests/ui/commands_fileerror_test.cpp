// File errors and their Polish reasons: a full disk, a disk with a few KB free (a short write), a
// read-only disk (a new file and an old one to replace), a folder without write permission, a missing
// folder and a symlink loop, each met by the project save, the template save, the PDF, PNG and JPEG
// export, the wallpaper picture and a photo download, each message naming the file (for a download,
// its folder) and the reason; and the export's own folders, made when missing or said to be missing. The small disks are
// tmpfs mounted for the test; where mounting is not allowed those rows are skipped (a device that takes
// only part of a write stands in for the short write below). A folder without permission needs the
// root's override of file permissions dropped; it is dropped for this thread only.

#include "commands_support.h"
#include "download_support.h"

#include "model/GfPlikProjektu.h"
#include "render/Gfwachlarzdraw.h"
#include "render/Rotate.h"
#include "ui/Pobieranie.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace commandstest;

namespace {

/// Drops the root's override of file permissions from this thread's effective set for its lifetime,
/// so that a folder without write permission refuses root as it refuses a user.
class BezNadpisaniaUprawnien {
public:
    BezNadpisaniaUprawnien()
    {
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, saved_, sizeof reduced);
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~BezNadpisaniaUprawnien()
    {
        if (dropped_)
            syscall(SYS_capset, &header_, saved_);
    }
    BezNadpisaniaUprawnien(const BezNadpisaniaUprawnien&) = delete;
    BezNadpisaniaUprawnien& operator=(const BezNadpisaniaUprawnien&) = delete;

private:
    __user_cap_header_struct header_ { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved_[2] {};
    bool dropped_ = false;
};

/// A small tmpfs on a folder for the life of the object (when the system allows mounting).
class MalyDysk {
public:
    MalyDysk(const QString& folder, unsigned long flags)
        : folder_(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", flags, "size=256k,mode=0777") == 0;
        if (!mounted_)
            why_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    /// Makes the mounted disk read-only, with what it holds.
    bool tylkoDoOdczytu()
    {
        return mounted_
            && ::mount("tmpfs", folder_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k,mode=0777") == 0;
    }
    ~MalyDysk()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    MalyDysk(const MalyDysk&) = delete;
    MalyDysk& operator=(const MalyDysk&) = delete;
    bool zamontowany() const { return mounted_; }
    QString powod() const { return why_; }

private:
    QByteArray folder_;
    bool mounted_ = false;
    QString why_;
};

enum class Blad {
    PelnyDysk,
    KrotkiZapis,
    DyskTylkoDoOdczytu,
    StaryPlikNaDyskuTylkoDoOdczytu,
    FolderBezUprawnien,
    BrakFolderu,
    PetlaDowiazan
};

struct Przypadek {
    const char* nazwa;
    Blad blad;
    const char* powod; ///< the Polish reason the messages must give
    bool staryPlik; ///< old files are there, and a failed save must keep them
};

void PrintTo(const Przypadek& p, std::ostream* os)
{
    *os << p.nazwa;
}

const Przypadek kPrzypadki[] = {
    { "FullDisk", Blad::PelnyDysk, "brak miejsca na dysku", true },
    { "ShortWrite", Blad::KrotkiZapis, "brak miejsca na dysku", true },
    { "ReadOnlyDisk", Blad::DyskTylkoDoOdczytu, "dysk jest tylko do odczytu", false },
    { "ReadOnlyDiskOldFile", Blad::StaryPlikNaDyskuTylkoDoOdczytu, "dysk jest tylko do odczytu", true },
    { "FolderWithoutPermission", Blad::FolderBezUprawnien, "brak uprawnień do tego miejsca", false },
    { "MissingFolder", Blad::BrakFolderu, "folder nie istnieje", false },
    { "SymlinkLoop", Blad::PetlaDowiazan, "ścieżka zawiera zapętlone dowiązania symboliczne", false },
};

const char* const kStarePliki[]
    = { "rodzina.tnk", "rodzina.stnk", "Tapeta.jpg", "plakat.pdf", "plakat.png", "plakat.jpeg" };

class FileErrorTest : public CommandsTest, public ::testing::WithParamInterface<Przypadek> {
protected:
    std::unique_ptr<MalyDysk> dysk;
    std::unique_ptr<BezNadpisaniaUprawnien> bezNadpisania;

    /// A small disk on the folder with the old files that a failed save must keep.
    bool dyskZeStarymiPlikami(const QString& folder)
    {
        dysk = std::make_unique<MalyDysk>(folder, 0);
        if (!dysk->zamontowany())
            return false;
        for (const char* name : kStarePliki) {
            QFile old(folder + u'/' + QLatin1String(name));
            if (old.open(QIODevice::WriteOnly))
                old.write("stary");
        }
        return true;
    }

    /// Fills the disk until only `wolne` bytes are free.
    static void wypelnij(const QString& folder, qint64 wolne)
    {
        QFile fill(folder + QStringLiteral("/wypelnienie"));
        if (!fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (fill.write(block) == block.size()) { }
        fill.resize(std::max<qint64>(0, fill.size() - wolne));
    }

    /// Prepares the failing place of the row and returns the folder to write into.
    QString przygotuj()
    {
        const QString folder = dir.filePath(QStringLiteral("cel"));
        switch (GetParam().blad) {
        case Blad::PelnyDysk:
            if (!dyskZeStarymiPlikami(folder))
                return {};
            wypelnij(folder, 0);
            return folder;
        case Blad::KrotkiZapis:
            // A few KB free: each file starts to be written and does not fit.
            if (!dyskZeStarymiPlikami(folder))
                return {};
            wypelnij(folder, 3 * 4096);
            return folder;
        case Blad::DyskTylkoDoOdczytu:
            dysk = std::make_unique<MalyDysk>(folder, MS_RDONLY);
            return dysk->zamontowany() ? folder : QString();
        case Blad::StaryPlikNaDyskuTylkoDoOdczytu:
            return dyskZeStarymiPlikami(folder) && dysk->tylkoDoOdczytu() ? folder : QString();
        case Blad::FolderBezUprawnien:
            QDir().mkpath(folder);
            ::chmod(QFile::encodeName(folder).constData(), 0555);
            if (::geteuid() == 0)
                bezNadpisania = std::make_unique<BezNadpisaniaUprawnien>();
            return folder;
        case Blad::BrakFolderu:
            return dir.filePath(QStringLiteral("nie/ma/takiego"));
        case Blad::PetlaDowiazan:
            QDir().mkpath(folder);
            QFile::link(folder + QStringLiteral("/petla"), folder + QStringLiteral("/petla"));
            return folder + QStringLiteral("/petla");
        }
        return {};
    }

    void TearDown() override
    {
        bezNadpisania.reset();
        dysk.reset();
        ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("cel"))).constData(), 0755);
        CommandsTest::TearDown();
    }

    /// The Polish reason line every message must end with.
    QString powod() const { return QStringLiteral("\nPowód: ") + QString::fromUtf8(GetParam().powod) + u'.'; }
};

// Each kind of file error gives its own Polish reason in the project save, the template save, the
// exports and the wallpaper picture message; the message names the file, a failed save keeps the
// project unsaved and leaves an old file as it was.
TEST_P(FileErrorTest, MessagesGiveTheReason)
{
    const QString folder = przygotuj();
    if (folder.isEmpty())
        GTEST_SKIP() << "no tmpfs can be mounted here: " << (dysk ? dysk->powod().toStdString() : "");
    if (GetParam().blad == Blad::FolderBezUprawnien) {
        QFile probe(folder + QStringLiteral("/proba"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            GTEST_SKIP() << "the folder without write permission still takes files here";
        }
    }

    add(GF_TypObraz, 120, 80, 100, 60);
    w->UstawModyfikacje(true);
    const QString projekt = folder + QStringLiteral("/rodzina.tnk");
    rec.saveFileResult = projekt;
    w->Zapiszjako1Click();
    ASSERT_EQ(rec.errors.size(), 1);
    EXPECT_EQ(
        rec.errors[0], QStringLiteral("Nie można zapisać projektu do pliku [%1]!").arg(projekt) + powod());
    EXPECT_TRUE(w->Zmodyfikowany);
    EXPECT_TRUE(w->PlikProjektu.isEmpty());

    const QString szablon = folder + QStringLiteral("/rodzina.stnk");
    rec.saveFileResult = szablon;
    w->Zapiszjakoszablon1Click();
    ASSERT_EQ(rec.errors.size(), 2);
    EXPECT_EQ(
        rec.errors[1], QStringLiteral("Nie można zapisać szablonu do pliku [%1]!").arg(szablon) + powod());

    const QString tapeta = folder + QStringLiteral("/Tapeta.jpg");
    // Noise, so that the picture does not fit in the few KB a short write leaves.
    const QImage obraz = downloadtest::szum();
    QString blad;
    EXPECT_FALSE(WriteImage(obraz, tapeta, &blad));
    EXPECT_EQ(blad, QStringLiteral("Nie można zapisać obrazu do pliku [%1]!").arg(tapeta) + powod());
    // The exporter's own explanation names the file and gives the same reason.
    QStringList eksporty;
    for (const auto& [nazwa, tryb] : { std::pair { "plakat.pdf", GF_ExportPdf },
             std::pair { "plakat.png", GF_ExportPng }, std::pair { "plakat.jpeg", GF_ExportJpeg } }) {
        eksporty << folder + u'/' + QLatin1String(nazwa);
        QString why;
        EXPECT_FALSE(gWachlarzDraw.Export(&gProjekt, eksporty.back(), tryb, 72, gPathTemp, &why)) << nazwa;
        EXPECT_EQ(why,
            QStringLiteral("Nie można zapisać pliku „%1”: %2.").arg(QLatin1String(nazwa), QString::fromUtf8(GetParam().powod)));
    }
    // A photo downloaded into that folder: the message names the folder (the file's digest name tells
    // the user nothing). A missing download folder is the program's own and is made.
    downloadtest::Serwer serwer;
    const QString zdjecie = folder + QStringLiteral("/5F81A0.png");
    rec.warnings.clear();
    const bool pobrane = PobierzPlik(serwer.url("/szum.png"), zdjecie, true);
    if (GetParam().blad == Blad::BrakFolderu) {
        EXPECT_TRUE(pobrane);
        EXPECT_TRUE(rec.warnings.isEmpty()) << rec.warnings.join(u'\n').toStdString();
        EXPECT_TRUE(QFileInfo(zdjecie).isFile());
    } else {
        EXPECT_FALSE(pobrane);
        EXPECT_EQ(rec.warnings.join(u'\n').toStdString(),
            QStringLiteral("Nie można zapisać pobranego pliku w folderze [%1]: %2.")
                .arg(folder, QString::fromUtf8(GetParam().powod))
                .toStdString());
        EXPECT_FALSE(QFileInfo::exists(zdjecie));
    }

    // Nothing half-written is left: an old file stays as it was, and where there was none, none is made.
    for (const QString& plik : QStringList { projekt, szablon, tapeta } + eksporty) {
        if (GetParam().staryPlik)
            EXPECT_EQ(testsupport::readAll(plik), QByteArray("stary")) << plik.toStdString();
        else
            EXPECT_FALSE(QFileInfo::exists(plik)) << plik.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FileErrorTest, ::testing::ValuesIn(kPrzypadki),
    [](const ::testing::TestParamInfo<Przypadek>& info) { return std::string(info.param.nazwa); });

// A device that is always full (the row every system has): the project writer gives the same reason.
TEST(FileErrorDevice, FullDeviceGivesNoSpace)
{
    QFile device(QStringLiteral("/dev/full"));
    if (!device.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "/dev/full cannot be opened here";
    GF_WachlarzProjekt projekt;
    projekt.Width = 29.7;
    projekt.Height = 21.0;
    QString blad;
    EXPECT_FALSE(ZapiszProjekt(projekt, device, false, &blad));
    EXPECT_EQ(blad,
        QStringLiteral("Nie można zapisać projektu do pliku [/dev/full]!\nPowód: brak miejsca na dysku."));
}

// A device that takes only part of a write and refuses the next one with the system's error, as a
// disk with a few KB free does (the short write where no small disk can be mounted): the writer writes
// the rest again and gives the reason the second write met.
class KrotkiZapis : public QIODevice {
public:
    explicit KrotkiZapis(qint64 miejsce)
        : miejsce_(miejsce)
    {
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        if (miejsce_ == 0) {
            setErrorString(QString::fromLocal8Bit(std::strerror(ENOSPC)));
            errno = ENOSPC;
            return -1;
        }
        const qint64 n = std::min(len, miejsce_);
        miejsce_ -= n;
        return n;
    }

private:
    qint64 miejsce_;
};

TEST(FileErrorDevice, ShortWriteGivesNoSpace)
{
    KrotkiZapis device(1000);
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    GF_WachlarzProjekt projekt;
    projekt.Width = 29.7;
    projekt.Height = 21.0;
    QString blad;
    EXPECT_FALSE(ZapiszProjekt(projekt, device, false, &blad));
    EXPECT_EQ(blad, QStringLiteral("Nie można zapisać projektu!\nPowód: brak miejsca na dysku."));
}

} // namespace

namespace {

class ExportFolderTest : public CommandsTest {
protected:
    QString saved;
    std::unique_ptr<BezNadpisaniaUprawnien> bezNadpisania;

    void SetUp() override
    {
        CommandsTest::SetUp();
        saved = gDokumentyPathE;
    }
    void TearDown() override
    {
        bezNadpisania.reset();
        ::chmod(QFile::encodeName(dir.filePath(QStringLiteral("zamkniety"))).constData(), 0755);
        gDokumentyPathE = saved;
        CommandsTest::TearDown();
    }
};

} // namespace

// The export's own kind folder ("PDF") missing in the export folder is made, as at start-up; the export
// folder chosen in the settings, or a folder chosen in the dialog, that is not there is not made and the
// message says the folder does not exist; a kind folder that may not be made says why.
TEST_F(ExportFolderTest, MissingFoldersAreMadeOrTold)
{
    // The kind folder is made.
    gDokumentyPathE = dir.filePath(QStringLiteral("Eksport"));
    ASSERT_TRUE(QDir().mkpath(gDokumentyPathE));
    withTag(10, &TFormManager::EksportdoPDF1Click);
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(gDokumentyPathE + QStringLiteral("/PDF/nowy projekt.pdf")).isFile());

    // The export folder itself is missing (a drive that is not there): nothing is made.
    gDokumentyPathE = dir.filePath(QStringLiteral("dysk/Eksport"));
    const QString cel = gDokumentyPathE + QStringLiteral("/PDF/nowy projekt.pdf");
    rec.errors.clear();
    withTag(10, &TFormManager::EksportdoPDF1Click);
    ASSERT_EQ(rec.errors.size(), 1);
    EXPECT_EQ(rec.errors[0].toStdString(),
        QStringLiteral("Nie można wyeksportować projektu do pliku [%1]!\nNie można zapisać pliku „nowy projekt.pdf”: "
                       "folder nie istnieje.")
            .arg(cel)
            .toStdString());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("dysk"))));

    // A folder typed in the dialog that is not there.
    gDokumentyPathE = dir.filePath(QStringLiteral("Eksport"));
    rec.errors.clear();
    rec.saveFileResult = dir.filePath(QStringLiteral("literowka/strona.png"));
    withTag(2, &TFormManager::EksportdoPDF1Click);
    ASSERT_EQ(rec.errors.size(), 1);
    EXPECT_TRUE(rec.errors[0].endsWith(QStringLiteral("„strona.png”: folder nie istnieje."))) << rec.errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("literowka"))));
    EXPECT_TRUE(rec.opened.size() == 1); // only the first export was opened

    // An export folder without write permission: the kind folder cannot be made, and the message says why.
    gDokumentyPathE = dir.filePath(QStringLiteral("zamkniety"));
    ASSERT_TRUE(QDir().mkpath(gDokumentyPathE));
    ::chmod(QFile::encodeName(gDokumentyPathE).constData(), 0555);
    if (::geteuid() == 0)
        bezNadpisania = std::make_unique<BezNadpisaniaUprawnien>();
    if (QDir().mkdir(gDokumentyPathE + QStringLiteral("/proba")))
        GTEST_SKIP() << "the folder without write permission still takes folders here";
    rec.errors.clear();
    withTag(10, &TFormManager::EksportdoPDF1Click);
    ASSERT_EQ(rec.errors.size(), 1);
    EXPECT_EQ(rec.errors[0].toStdString(),
        QStringLiteral("Nie można wyeksportować projektu do pliku [%1/PDF/nowy projekt.pdf]!\n"
                       "Nie można utworzyć folderu [%1/PDF]: brak uprawnień do tego miejsca.")
            .arg(gDokumentyPathE)
            .toStdString());
}
