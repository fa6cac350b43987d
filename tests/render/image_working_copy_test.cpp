// Working copies of photos: a JPEG source gives a JPEG working copy of a third of its sides, upright for
// every EXIF orientation; a source with transparency and a working name ending in ".png" give a PNG; a
// batch gives the items their sizes at once and their pictures at its end. Picture paths that are no
// regular file (a FIFO, a device, a folder, a file over the cap) are refused at once. A copy is judged by
// the record of what it was made from, and only by a record of its own.
#include <gtest/gtest.h>

#include "image_support.h"
#include "model/BezpiecznyPlik.h"
#include "render/GfExport.h"
#include "render/Gfwachlarzdraw.h"
#include "render/Rotate.h"
#include "testsupport.h"
#include "view_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace {

using testsupport::writeAll;

struct WorkingCopy : ::testing::Test {
    viewtest::ViewFixture f;
    QTemporaryDir dir;
    QString work = dir.filePath(QStringLiteral("Temp/"));

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(work);
        gWachlarzDraw.Project = &f.project;
    }
    void TearDown() override { gWachlarzDraw.Project = nullptr; }

    GF_DaneItem item(int kind, const QString& source, const QString& workingName, double w = 0, double h = 0)
    {
        GF_DaneItem e;
        e.TypeItem = kind;
        e.ImgFileName = source;
        e.ImgFileNameMD5 = workingName;
        e.Width = w;
        e.Height = h;
        return e;
    }

    static QByteArray formatOf(const QString& file)
    {
        QImageReader reader(file);
        reader.setDecideFormatFromContent(true);
        return reader.format();
    }
};

// Quadrants of the stored picture: red, green over blue, yellow.
QImage quadrants(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y,
                y < h / 2 ? (x < w / 2 ? QColor(Qt::red) : QColor(Qt::green))
                          : (x < w / 2 ? QColor(Qt::blue) : QColor(Qt::yellow)));
    return image;
}

bool near(const QColor& a, const QColor& b)
{
    return imagetest::near(a, b, 40);
}

} // namespace

// For each EXIF orientation: the working copy is a JPEG of a third of the upright sides, and its top-left
// and top-right quadrants hold the stored quadrants that the orientation brings there.
TEST_F(WorkingCopy, JpegSourceGivesUprightJpegThird)
{
    struct Case {
        int orientation;
        QColor topLeft, topRight;
    };
    const Case cases[] = {
        { 1, Qt::red, Qt::green },
        { 2, Qt::green, Qt::red },
        { 3, Qt::yellow, Qt::blue },
        { 4, Qt::blue, Qt::yellow },
        { 5, Qt::red, Qt::blue },
        { 6, Qt::blue, Qt::red },
        { 7, Qt::yellow, Qt::green },
        { 8, Qt::green, Qt::yellow },
    };
    const QImage stored = quadrants(600, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const QString source = dir.filePath(QStringLiteral("photo%1.jpeg").arg(c.orientation));
        ASSERT_TRUE(writeAll(source, imagetest::jpegWithOrientation(stored, quint16(c.orientation))));
        const QString name = GFView::NewWorkingName(source);
        EXPECT_TRUE(name.endsWith(QLatin1String(".jpg"))) << name.toStdString();
        GF_DaneItem e = item(GF_TypOsoba, source, name, 90, 0);
        f.view->LoadItemImage(e, work, true);

        const bool turned = c.orientation >= 5;
        const QSize third = turned ? QSize(100, 200) : QSize(200, 100);
        ASSERT_TRUE(e.Image);
        EXPECT_EQ(e.Image->size(), third);
        EXPECT_DOUBLE_EQ(e.Height, 90.0 * third.height() / third.width());
        const QString copy = work + name;
        EXPECT_EQ(formatOf(copy), QByteArray("jpeg"));
        const QImage written(copy);
        ASSERT_EQ(written.size(), third);
        for (const QImage* picture : { &written, static_cast<const QImage*>(e.Image.get()) }) {
            const int w = picture->width();
            const int h = picture->height();
            EXPECT_TRUE(near(picture->pixelColor(w / 4, h / 4), c.topLeft));
            EXPECT_TRUE(near(picture->pixelColor(3 * w / 4, h / 4), c.topRight));
        }
    }
}

// A PNG source with transparency gets a PNG working copy that keeps it; a working name that already ends
// in ".png" stays a PNG also for a JPEG source.
TEST_F(WorkingCopy, PngKeptWhereNeeded)
{
    QImage clear(300, 90, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    for (int y = 0; y < 90; ++y)
        for (int x = 150; x < 300; ++x)
            clear.setPixelColor(x, y, Qt::red);
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(clear.save(png, "PNG"));
    const QString name = GFView::NewWorkingName(png);
    EXPECT_TRUE(name.endsWith(QLatin1String(".png")));
    GF_DaneItem picture = item(GF_TypObraz, png, name, 60, 0);
    f.view->LoadItemImage(picture, work, false);
    ASSERT_TRUE(picture.Image);
    EXPECT_EQ(formatOf(work + name), QByteArray("png"));
    const QImage written(work + name);
    ASSERT_EQ(written.size(), QSize(100, 30));
    EXPECT_TRUE(written.hasAlphaChannel());
    EXPECT_EQ(written.pixelColor(20, 15).alpha(), 0);
    EXPECT_EQ(written.pixelColor(80, 15), QColor(Qt::red));
    EXPECT_EQ(picture.Image->pixelColor(20, 15).alpha(), 0);

    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(quadrants(600, 300).save(jpeg, "JPEG", 95));
    GF_DaneItem person = item(GF_TypOsoba, jpeg, QStringLiteral("stary.png"));
    f.view->LoadItemImage(person, work, true);
    ASSERT_TRUE(person.Image);
    EXPECT_EQ(formatOf(work + QStringLiteral("stary.png")), QByteArray("png"));
    EXPECT_EQ(QImage(work + QStringLiteral("stary.png")).size(), QSize(200, 100));
}

// Inside a batch a load gives the size at once and no picture yet; the batch's end makes each working copy
// once and gives its picture to every item of the project that names it. A load without a batch gives the
// same items.
TEST_F(WorkingCopy, BatchGivesSameItems)
{
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(quadrants(900, 600).save(jpeg, "JPEG", 95));
    const QString png = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(quadrants(300, 600).save(png, "PNG"));

    GF_DaneItem alone = item(GF_TypOsoba, jpeg, QStringLiteral("sam.jpg"), 120, 0);
    f.view->LoadItemImage(alone, work, true);

    f.view->BeginPictureBatch();
    for (int i = 0; i < 4; ++i) {
        GF_DaneItem e = item(GF_TypOsoba, i % 2 ? png : jpeg, QStringLiteral("w%1.jpg").arg(i), 120, 0);
        f.view->LoadItemImage(e, work, true);
        EXPECT_FALSE(e.Image);
        EXPECT_DOUBLE_EQ(e.Height, i % 2 ? 240.0 : 80.0);
        f.project.Dane.Dodaj(e);
    }
    // Two items naming one working copy share it.
    GF_DaneItem twin = item(GF_TypOsoba, jpeg, QStringLiteral("w0.jpg"), 0, 0);
    f.view->LoadItemImage(twin, work, true);
    f.project.Dane.Dodaj(twin);
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("w0.jpg")));
    f.view->EndPictureBatch();

    const auto& items = f.project.Dane.Elementy;
    ASSERT_EQ(items.size(), 5u);
    for (const GF_DaneItem& e : items)
        ASSERT_TRUE(e.Image) << e.ImgFileNameMD5.toStdString();
    EXPECT_EQ(items[0].Image, items[4].Image);
    EXPECT_EQ(items[0].Image->size(), QSize(300, 200));
    EXPECT_EQ(items[1].Image->size(), QSize(100, 200));
    EXPECT_EQ(items[0].Width, alone.Width);
    EXPECT_EQ(items[0].Height, alone.Height);
    EXPECT_EQ(items[4].Width, GF_WachlarzDraw::DefaultPhotoWidth());
    EXPECT_EQ(items[4].Height, gWachlarzDraw.DefaultPhotoHeight());
    for (int x : { 50, 250 })
        for (int y : { 50, 150 })
            EXPECT_TRUE(near(items[0].Image->pixelColor(x, y), alone.Image->pixelColor(x, y)));
}

// A picture path that is no regular file, or a file over the cap, is refused at once with its reason, by
// every reader; a picture or a person naming it keeps everything but its picture, and no working copy is
// made. A hang fails the test after a few seconds instead of blocking it.
TEST_F(WorkingCopy, HostilePathsRefusedAtOnce)
{
    testsupport::HostilePaths paths;
    ASSERT_TRUE(testsupport::makeHostilePaths(
        QDir(dir.path()), QStringLiteral(".jpg"), BezpiecznyPlik::LimitObrazu, paths));
    const QString &fifo = paths.fifo, &folder = paths.folder, &huge = paths.huge;
    struct Case {
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        { fifo, "to nie jest zwykły plik" },
        { QStringLiteral("/dev/zero"), "to nie jest zwykły plik" },
        { folder, "to jest folder, a nie plik" },
        { huge, "plik jest za duży" },
    };
    const auto guarded = [](auto&& call) {
        const testsupport::HangGuard guard;
        call();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        guarded([&] {
            QString error;
            EXPECT_TRUE(ReadImage(c.path, &error).isNull());
            EXPECT_TRUE(
                error.startsWith(QStringLiteral("Nie można wczytać obrazu z pliku [") + c.path + "]: "))
                << error.toStdString();
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
            int w = 7, h = 8;
            double aspect = 9;
            EXPECT_FALSE(GetImageSize(c.path, w, h, aspect));
            EXPECT_EQ(w, 7);
            EXPECT_TRUE(ScaleImageToFile(c.path, work + QStringLiteral("x.jpg"), -1, -1, nullptr).isEmpty());
            EXPECT_FALSE(ImageHeaderSize(c.path).isValid());
            // The export's photo, as source and as working copy alike.
            GF_ZrodloZdjecia from = GF_ZdjecieKopia;
            EXPECT_TRUE(ZdjecieDoEksportu(item(GF_TypOsoba, c.path, QStringLiteral("kopia.jpg"), 50, 70), c.path,
                c.path, 50, 70, &from)
                            .isNull());
            EXPECT_EQ(from, GF_ZdjecieBrak);
        });
        for (int kind : { GF_TypObraz, GF_TypOsoba }) {
            f.project = GF_WachlarzProjekt();
            GF_DaneItem& e = *f.project.Dane.Dodaj(item(kind, c.path, QStringLiteral("kopia.jpg"), 50, 70));
            const GF_DaneItem before = e;
            guarded([&] { f.view->LoadItemImage(e, work, true); });
            guarded([&] { f.view->ReloadItemImages(work); });
            const GF_DaneItem& after = f.project.Dane.Elementy.front();
            EXPECT_FALSE(after.Image);
            EXPECT_EQ(after.ImgFileName, before.ImgFileName);
            EXPECT_EQ(after.ImgFileNameMD5, before.ImgFileNameMD5);
            EXPECT_EQ(after.Width, 50);
            EXPECT_EQ(after.Height, 70);
            EXPECT_EQ(f.project.Dane.Elementy.size(), 1u);
            EXPECT_TRUE(QDir(work).entryList(QDir::Files).isEmpty());
        }
    }
}

// A working copy records what it was made from: after the rights of its source change (its change time
// then lies after the copy) the copy is current by its record, where without one it is made again. What
// lies at the record's place but is no record of this copy (a folder, a FIFO, a link, a file empty, cut
// short or too long, of another kind, the record of another copy) counts as none, at once.
TEST_F(WorkingCopy, CopyJudgedByItsRecordOnly)
{
    const QString source = dir.filePath(QStringLiteral("zrodlo.jpg"));
    ASSERT_TRUE(quadrants(300, 240).save(source, "JPEG"));
    GF_DaneItem e = item(GF_TypOsoba, source, QStringLiteral("kopia.jpg"), 50, 70);
    GF_DaneItem other = item(GF_TypOsoba, source, QStringLiteral("inna.jpg"), 50, 70);
    f.view->LoadItemImage(e, work, false);
    f.view->LoadItemImage(other, work, false);
    const QString working = work + e.ImgFileNameMD5;
    const QString record = WorkingCopyRecordPath(working);
    ASSERT_TRUE(QFileInfo(working).isFile());
    ASSERT_TRUE(QFileInfo(record).isFile());
    QByteArray bytes;
    ASSERT_TRUE(BezpiecznyPlik::Czytaj(record, BezpiecznyPlik::LimitUstawien, bytes));
    QByteArray otherBytes;
    ASSERT_TRUE(BezpiecznyPlik::Czytaj(
        WorkingCopyRecordPath(work + other.ImgFileNameMD5), BezpiecznyPlik::LimitUstawien, otherBytes));
    ASSERT_NE(bytes, otherBytes);
    // Only the rights change: the source's change time lies after the copy.
    ASSERT_TRUE(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    EXPECT_FALSE(WorkingCopyOutOfDate(source, working));

    QByteArray otherKind = bytes;
    otherKind[0] = 'X';
    const auto put = [&](const QByteArray& content) {
        QFile::remove(record);
        ASSERT_TRUE(testsupport::writeAll(record, content));
    };
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        { "a folder",
            [&] {
                QFile::remove(record);
                ASSERT_TRUE(QDir().mkdir(record));
            } },
        { "a FIFO",
            [&] {
                QFile::remove(record);
                ASSERT_EQ(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
            } },
        { "a link to the record",
            [&] {
                put(bytes);
                ASSERT_TRUE(QFile::rename(record, record + QStringLiteral(".prawdziwy")));
                ASSERT_TRUE(QFile::link(record + QStringLiteral(".prawdziwy"), record));
            } },
        { "an empty file", [&] { put(QByteArray()); } },
        { "cut short", [&] { put(bytes.left(bytes.size() - 1)); } },
        { "too long", [&] { put(bytes + 'x'); } },
        { "of another kind", [&] { put(otherKind); } },
        { "the record of another copy", [&] { put(otherBytes); } },
    };
    for (const auto& c : cases) {
        QDir(record).removeRecursively();
        QFile::remove(record);
        c.make();
        const testsupport::HangGuard guard;
        EXPECT_TRUE(WorkingCopyOutOfDate(source, working)) << c.name;
    }
    QDir(record).removeRecursively();
    put(bytes);
    EXPECT_FALSE(WorkingCopyOutOfDate(source, working));
}
