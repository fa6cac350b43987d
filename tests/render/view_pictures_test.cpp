// Item pictures: working copies in the working folder (made, kept, replaced only by a complete copy),
// loading by content and upright, sizes taken from the picture, reload after opening, frame-style copy,
// and the running drag applied to a photo's rectangle and crop.
#include <gtest/gtest.h>

#include "image_support.h"
#include "render/Gfwachlarzdraw.h"
#include "render/Rotate.h"
#include "testsupport.h"
#include "view_support.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

using viewtest::ViewFixture;

namespace {

using testsupport::writeAll;

QImage solid(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

struct PictureFixture : ViewFixture {
    QTemporaryDir dir;
    QString work;
    QString source;

    PictureFixture()
    {
        work = dir.filePath(QStringLiteral("Temp/"));
        QDir().mkpath(work);
        source = dir.filePath(QStringLiteral("photo.jpg"));
        gWachlarzDraw.Project = &project;
    }
    ~PictureFixture() { gWachlarzDraw.Project = nullptr; }

    GF_DaneItem person(const QString& file, const QString& workingName, double w = 0, double h = 0)
    {
        GF_DaneItem item;
        item.TypeItem = GF_TypOsoba;
        item.ImgFileName = file;
        item.ImgFileNameMD5 = workingName;
        item.Width = w;
        item.Height = h;
        return item;
    }
};

} // namespace

// A 1200 × 900 source gives a 400 × 300 working copy; an item without size takes the default photo size,
// one with only a width takes the height from the picture.
TEST(ViewPictures, WorkingCopyAndSizes)
{
    PictureFixture f;
    ASSERT_TRUE(solid(1200, 900, Qt::red).save(f.source));
    GF_DaneItem a = f.person(f.source, QStringLiteral("a.jpg"));
    f.view->LoadItemImage(a, f.work, false);
    ASSERT_TRUE(a.Image);
    EXPECT_EQ(a.Image->size(), QSize(400, 300));
    EXPECT_EQ(QImage(f.work + QStringLiteral("a.jpg")).size(), QSize(400, 300));
    EXPECT_DOUBLE_EQ(a.Width, GF_WachlarzDraw::DefaultPhotoWidth());
    EXPECT_DOUBLE_EQ(a.Height, gWachlarzDraw.DefaultPhotoHeight());

    GF_DaneItem b = f.person(f.source, QStringLiteral("b.jpg"), 100, 0);
    f.view->LoadItemImage(b, f.work, false);
    EXPECT_DOUBLE_EQ(b.Height, 75);

    GF_DaneItem empty = f.person(QString(), QStringLiteral("a.jpg"), 50, 60);
    empty.Image = a.Image;
    f.view->LoadItemImage(empty, f.work, true);
    EXPECT_FALSE(empty.Image);
    EXPECT_DOUBLE_EQ(empty.Width, 50);
    EXPECT_DOUBLE_EQ(empty.Height, 60);
}

// A working name from a file that is not a bare file name is replaced by a new one in the working folder;
// nothing is written where the old name pointed.
TEST(ViewPictures, UnsafeWorkingNamesAreReplaced)
{
    PictureFixture f;
    ASSERT_TRUE(solid(90, 60, Qt::blue).save(f.source));
    for (const QString& bad : { QStringLiteral("../evil.jpg"), QStringLiteral("/tmp/x.jpg"),
             QStringLiteral("a\\b.jpg"), QStringLiteral(".."), QString() }) {
        GF_DaneItem item = f.person(f.source, bad, 30, 20);
        f.view->LoadItemImage(item, f.work, false);
        SCOPED_TRACE(bad.toStdString());
        EXPECT_NE(item.ImgFileNameMD5, bad);
        EXPECT_FALSE(item.ImgFileNameMD5.contains(u'/'));
        EXPECT_TRUE(QFile::exists(f.work + item.ImgFileNameMD5));
        ASSERT_TRUE(item.Image);
    }
    EXPECT_FALSE(QFile::exists(f.dir.filePath(QStringLiteral("evil.jpg"))));
}

// A forced reload replaces the copy from a changed source, and keeps the copy when the source is gone.
TEST(ViewPictures, ForcedReloadNeverLosesTheCopy)
{
    PictureFixture f;
    ASSERT_TRUE(solid(300, 300, Qt::red).save(f.source));
    GF_DaneItem item = f.person(f.source, QStringLiteral("w.jpg"), 50, 50);
    f.view->LoadItemImage(item, f.work, false);
    ASSERT_TRUE(item.Image);

    ASSERT_TRUE(solid(600, 300, Qt::blue).save(f.source));
    f.view->LoadItemImage(item, f.work, false); // a copy the source no longer gives is made again
    EXPECT_EQ(item.Image->size(), QSize(200, 100));
    f.view->LoadItemImage(item, f.work, true);
    EXPECT_EQ(item.Image->size(), QSize(200, 100));

    ASSERT_TRUE(QFile::remove(f.source));
    f.view->LoadItemImage(item, f.work, true);
    ASSERT_TRUE(item.Image);
    EXPECT_EQ(item.Image->size(), QSize(200, 100));
    EXPECT_TRUE(QFile::exists(f.work + QStringLiteral("w.jpg")));
}

// Pictures are read by content (a JPEG named .png) and turned upright by their EXIF orientation.
TEST(ViewPictures, ReadByContentAndUpright)
{
    PictureFixture f;
    const QString misnamed = f.dir.filePath(QStringLiteral("turned.png"));
    ASSERT_TRUE(writeAll(misnamed, imagetest::jpegWithOrientation(solid(90, 30, Qt::green), 6)));
    GF_DaneItem item = f.person(misnamed, QStringLiteral("t.jpg"), 40, 0);
    f.view->LoadItemImage(item, f.work, false);
    ASSERT_TRUE(item.Image);
    EXPECT_EQ(item.Image->size(), QSize(10, 30));
    EXPECT_DOUBLE_EQ(item.Height, 120);
}

// A picture that cannot be decoded leaves the item without picture and its size unchanged (no NaN).
TEST(ViewPictures, UndecodablePictureIsGuarded)
{
    PictureFixture f;
    ASSERT_TRUE(writeAll(f.source, QByteArray("not a picture at all")));
    ASSERT_TRUE(writeAll(f.work + QStringLiteral("bad.jpg"), QByteArray("\xFF\xD8 broken", 9)));
    GF_DaneItem item = f.person(f.source, QStringLiteral("bad.jpg"), 0, 0);
    f.view->LoadItemImage(item, f.work, false);
    EXPECT_FALSE(item.Image);
    EXPECT_EQ(item.Width, 0);
    EXPECT_EQ(item.Height, 0);
    double w = -1, h = -1;
    EXPECT_FALSE(GFView::LoadImageFromFile(f.work + QStringLiteral("bad.jpg"), w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// After opening, copies that do not record what they were made from (as copies of earlier versions and
// copies put there by hand) are made again when newer than the project file; older or equal ones are
// kept; a project without a file keeps every copy.
TEST(ViewPictures, ReloadAfterOpeningByFileTimes)
{
    PictureFixture f;
    ASSERT_TRUE(solid(300, 300, Qt::blue).save(f.source));
    const QString projectFile = f.dir.filePath(QStringLiteral("p.tnk"));
    ASSERT_TRUE(writeAll(projectFile, "x"));
    // Every time after the source was written, so that each copy counts as made from it.
    const QDateTime saved = QDateTime::currentDateTime().addSecs(3600);
    auto setTime = [](const QString& path, const QDateTime& t) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(t, QFileDevice::FileModificationTime));
    };
    setTime(projectFile, saved);
    const struct {
        const char* name;
        int offsetSecs;
        bool remade;
    } cases[] = { { "later.jpg", 300, true }, { "earlier.jpg", -300, false }, { "same.jpg", 0, false } };
    // Each working copy holds a picture of a copy's size in a colour the source would not give.
    const auto isRed = [](const GF_DaneItem& item) {
        const QColor c = item.Image ? item.Image->pixelColor(50, 50) : QColor();
        return c.red() > 200 && c.blue() < 60;
    };
    for (const auto& c : cases) {
        const QString copy = f.work + QLatin1String(c.name);
        ASSERT_TRUE(solid(100, 100, Qt::red).save(copy));
        setTime(copy, saved.addSecs(c.offsetSecs));
        f.project.Dane.Dodaj(f.person(f.source, QLatin1String(c.name), 50, 50));
    }
    f.project.NazwaPliku = projectFile;
    f.view->ReloadItemImages(f.work);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(f.project.Dane.Elementy[i].Image);
        EXPECT_EQ(f.project.Dane.Elementy[i].Image->width(), 100) << cases[i].name;
        EXPECT_EQ(isRed(f.project.Dane.Elementy[i]), !cases[i].remade) << cases[i].name;
    }
    f.project.NazwaPliku.clear();
    ASSERT_TRUE(solid(100, 100, Qt::red).save(f.work + QStringLiteral("later.jpg")));
    setTime(f.work + QStringLiteral("later.jpg"), saved.addSecs(900));
    f.view->ReloadItemImages(f.work);
    EXPECT_TRUE(isRed(f.project.Dane.Elementy[0]));
}

// Items of one unchanged working copy share its decoded pixels, each through its own picture, so that a
// write into one leaves the others alone; a copy rewritten since (even keeping its time) is read again.
TEST(ViewPictures, SameWorkingCopySharesItsPixels)
{
    PictureFixture f;
    ASSERT_TRUE(solid(300, 300, Qt::red).save(f.source));
    const QString copy = f.work + QStringLiteral("s.png");
    ASSERT_TRUE(solid(100, 100, Qt::red).save(copy));
    {
        // Made well after the source (a time kept to the millisecond must not fall before it).
        QFile made(copy);
        ASSERT_TRUE(made.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            made.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    }
    GF_DaneItem a = f.person(f.source, QStringLiteral("s.png"), 50, 50);
    GF_DaneItem b = a;
    b.Image.reset();
    f.view->LoadItemImage(a, f.work, false);
    f.view->LoadItemImage(b, f.work, false);
    ASSERT_TRUE(a.Image && b.Image);
    EXPECT_NE(a.Image.get(), b.Image.get());
    EXPECT_EQ(a.Image->constBits(), b.Image->constBits());

    b.Image->fill(Qt::blue);
    EXPECT_EQ(a.Image->pixel(0, 0), QColor(Qt::red).rgb());
    GF_DaneItem c = a;
    f.view->LoadItemImage(c, f.work, false);
    EXPECT_EQ(c.Image->pixel(0, 0), QColor(Qt::red).rgb());

    QFile old(copy);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QDateTime time = old.fileTime(QFileDevice::FileModificationTime);
    old.close();
    ASSERT_TRUE(solid(100, 100, Qt::green).save(copy));
    QFile rewritten(copy);
    ASSERT_TRUE(rewritten.open(QIODevice::ReadWrite));
    ASSERT_TRUE(rewritten.setFileTime(time, QFileDevice::FileModificationTime));
    rewritten.close();
    GF_DaneItem d = a;
    f.view->LoadItemImage(d, f.work, false);
    EXPECT_EQ(d.Image->pixel(0, 0), QColor(Qt::green).rgb());

    // A forced load makes the copy again from the source; later loads show the new copy.
    ASSERT_TRUE(solid(300, 150, Qt::yellow).save(f.source));
    f.view->LoadItemImage(d, f.work, true);
    GF_DaneItem e = a;
    f.view->LoadItemImage(e, f.work, false);
    ASSERT_TRUE(e.Image);
    EXPECT_EQ(e.Image->size(), QSize(100, 50));
    EXPECT_EQ(e.Image->pixel(0, 0), QColor(Qt::yellow).rgb());
}

// Persons whose pictures come from one source file share one working copy and one decoded picture; a
// person of another source, and one whose own copy is there, keep theirs. The page on screen and the
// exported page are those of the same persons each loaded with a working copy of its own.
TEST(ViewPictures, OneSourceGivesOneWorkingCopy)
{
    QTemporaryDir sources;
    const QString photo = sources.filePath(QStringLiteral("wspolne.jpg"));
    const QString other = sources.filePath(QStringLiteral("inne.png"));
    {
        QImage image(900, 600, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 900, 600);
        g.setColorAt(0, QColor(230, 60, 40));
        g.setColorAt(1, QColor(30, 90, 200));
        p.fillRect(image.rect(), g);
        p.fillRect(300, 200, 300, 200, QColor(250, 220, 60));
        p.end();
        ASSERT_TRUE(image.save(photo, "JPEG", 92));
        ASSERT_TRUE(solid(300, 300, QColor(20, 160, 60)).save(other));
    }
    const auto build = [&](PictureFixture& f) {
        f.project.Width = 29.7;
        f.project.Height = 21;
        f.project.ShowCaptions = false;
        for (int i = 0; i < 6; ++i) {
            GF_DaneItem item = f.person(i == 4 ? other : photo, QStringLiteral("p%1.jpg").arg(i), 120, 80);
            item.X = 40 + (i % 3) * 260;
            item.Y = 60 + (i / 3) * 260;
            item.Style.FramePerson = 1;
            f.project.Dane.Dodaj(item);
        }
        // The last person's working copy is there already (of a copy's size, in a colour its source
        // would not give).
        ASSERT_TRUE(solid(300, 200, Qt::magenta).save(f.work + QStringLiteral("p5.jpg")));
    };
    PictureFixture shared;
    build(shared);
    shared.view->ReloadItemImages(shared.work);
    PictureFixture apart;
    build(apart);
    for (GF_DaneItem& item : apart.project.Dane.Elementy)
        apart.view->LoadItemImage(item, apart.work, false);

    EXPECT_EQ(QDir(shared.work).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(QDir(apart.work).entryList(QDir::Files).size(), 6);
    const auto& items = shared.project.Dane.Elementy;
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_TRUE(items[i].Image) << i;
        EXPECT_EQ(items[i].Image->size(), apart.project.Dane.Elementy[i].Image->size()) << i;
    }
    for (const size_t i : { 1, 2, 3 }) {
        EXPECT_EQ(items[i].ImgFileNameMD5, items[0].ImgFileNameMD5);
        EXPECT_EQ(items[i].Image->constBits(), items[0].Image->constBits());
    }
    EXPECT_EQ(items[4].ImgFileNameMD5, QStringLiteral("p4.jpg"));
    EXPECT_EQ(items[5].ImgFileNameMD5, QStringLiteral("p5.jpg"));
    const QColor kept = items[5].Image->pixelColor(150, 100);
    EXPECT_TRUE(kept.red() > 230 && kept.green() < 30 && kept.blue() > 230) << kept.name().toStdString();

    QImage screens[2];
    QImage exported[2];
    PictureFixture* fixtures[2] = { &shared, &apart };
    for (int k = 0; k < 2; ++k) {
        PictureFixture& f = *fixtures[k];
        gWachlarzDraw.Project = &f.project;
        gWachlarzDraw.MediaFolder = f.work;
        screens[k] = QImage(1000, 720, QImage::Format_ARGB32_Premultiplied);
        screens[k].fill(Qt::gray);
        f.view->SetPageSize(f.project.Width, f.project.Height);
        f.view->SetCanvas(true, &screens[k], screens[k].width(), screens[k].height());
        f.view->PaintView();
        const QString png = f.dir.filePath(QStringLiteral("strona.png"));
        QString error;
        GF_WachlarzDraw draw;
        ASSERT_TRUE(draw.Export(&f.project, png, GF_ExportPng, 72, f.work, &error)) << error.toStdString();
        exported[k] = QImage(png);
    }
    gWachlarzDraw.MediaFolder.clear();
    EXPECT_TRUE(screens[0] == screens[1]);
    ASSERT_FALSE(exported[0].isNull());
    EXPECT_TRUE(exported[0] == exported[1]);
    // The shared picture shows on the page: the yellow middle of the photo of the first person.
    const GFView& v = *shared.view;
    const QPointF middle = (QPointF(100, 100) - QPointF(v.ScrollX, v.ScrollY)) * v.Zoom
        + QPointF(v.Margin + v.PageOffsetX, v.Margin + v.PageOffsetY);
    const QColor seen = screens[0].pixelColor(middle.toPoint());
    EXPECT_GT(seen.red(), 200);
    EXPECT_GT(seen.green(), 180);
    EXPECT_LT(seen.blue(), 120);
}

// Copying a frame style to the group changes only persons of that group, and one undo restores them all.
TEST(ViewPictures, CopyFrameStyleToGroup)
{
    ViewFixture f;
    for (int group : { 1, 1, 2, 1 }) {
        GF_DaneItem& p = f.add(GF_TypOsoba, 0, 0, 10, 10);
        p.PersonGroup = group;
    }
    GF_DaneItem& picture = f.add(GF_TypObraz, 0, 0, 10, 10);
    picture.PersonGroup = 1;
    GF_DaneItem source = f.project.Dane.Elementy[0];
    source.Style.FramePerson = 7;
    source.Style.SignatureFrameFill = 0x123456;
    f.project.Dane.Elementy[0] = source;
    f.view->CopyFrameStyle(source, 1);
    auto& items = f.project.Dane.Elementy;
    EXPECT_EQ(items[1].Style, source.Style);
    EXPECT_EQ(items[3].Style, source.Style);
    EXPECT_NE(items[2].Style, source.Style);
    EXPECT_NE(items[4].Style, source.Style);
    EXPECT_EQ(f.project.Dane.Cofania.size(), 2u);
    Cofnij(f.project.Dane, ViewServices {});
    EXPECT_EQ(items[1].Style, GF_ParametryGraficzneGrupy {});
    EXPECT_EQ(items[3].Style, GF_ParametryGraficzneGrupy {});
    EXPECT_TRUE(BrakCofniec(f.project.Dane));
}

// Resize drags of a photo edge move the frame and the crop together (zoom 1, scale 2, crop 50 .. 250 of a
// 400-pixel picture, smallest extent 50).
TEST(ViewPictures, ResizeDragMovesFrameAndCrop)
{
    const struct {
        int grip;
        double dx;
        double x1, x2, dsx, sw;
    } cases[] = {
        { 2, 30, 50, 310, 0, 130 },
        { 2, 100, 50, 400, 0, 175 },
        { 2, -180, 50, 100, 0, 25 },
        { 1, -40, 0, 250, -25, 125 },
        { 1, 90, 200, 250, 75, 25 },
        { 1, 20, 90, 250, 20, 80 },
    };
    for (const auto& c : cases) {
        ViewFixture f;
        GF_DaneItem& p = f.add(GF_TypObraz, 0, 0, 100, 100);
        p.Selected = true;
        p.GripCode = c.grip;
        p.Crop.PI_ImgW = 400;
        p.Crop.PI_ImgH = 400;
        p.Crop.PI_Scale = 2;
        p.Crop.PI_ScaleInner = 1;
        p.Crop.PI_X1 = 50;
        p.Crop.PI_X2 = 250;
        p.Crop.PI_Y1 = 0;
        p.Crop.PI_Y2 = 200;
        p.CropStart = p.Crop;
        f.view->DragMode = GFDragResize;
        f.view->DragDeltaX = c.dx;
        double sx = 10, sy = 10, sw = 100, sh = 100;
        f.view->AdjustPhotoCrop(p, sx, sy, sw, sh);
        SCOPED_TRACE(testing::Message() << "grip " << c.grip << " by " << c.dx);
        EXPECT_DOUBLE_EQ(p.Crop.PI_X1, c.x1);
        EXPECT_DOUBLE_EQ(p.Crop.PI_X2, c.x2);
        EXPECT_DOUBLE_EQ(sx, 10 + c.dsx);
        EXPECT_DOUBLE_EQ(sw, c.sw);
        EXPECT_DOUBLE_EQ(sh, 100);
    }
}

// A move drag in crop mode pans the crop by scale × delta and leaves the frame; with two items selected
// the frame moves. An unfitted crop (scale 0) never yields NaN.
TEST(ViewPictures, MoveDragPansOrMoves)
{
    ViewFixture f;
    GF_DaneItem& p = f.add(GF_TypOsoba, 0, 0, 100, 100);
    p.Selected = true;
    p.CropMode = true;
    p.Crop.PI_ImgW = 400;
    p.Crop.PI_ImgH = 400;
    p.Crop.PI_Scale = 3;
    p.Crop.PI_X1 = 50;
    p.Crop.PI_X2 = 350;
    p.Crop.PI_Y1 = 0;
    p.Crop.PI_Y2 = 300;
    p.CropStart = p.Crop;
    f.view->DragMode = GFDragMove;
    f.view->DragDeltaX = 10;
    double sx = 0, sy = 0, sw = 100, sh = 100;
    f.view->AdjustPhotoCrop(f.project.Dane.Elementy[0], sx, sy, sw, sh);
    EXPECT_DOUBLE_EQ(f.project.Dane.Elementy[0].Crop.PI_X1, 80);
    EXPECT_DOUBLE_EQ(sx, 0);

    f.add(GF_TypTekst, 0, 0, 10, 10).Selected = true;
    f.view->AdjustPhotoCrop(f.project.Dane.Elementy[0], sx, sy, sw, sh);
    EXPECT_DOUBLE_EQ(sx, 10);

    GF_DaneItem& q = f.project.Dane.Elementy[0];
    q.Crop.PI_Scale = 0;
    q.GripCode = 8;
    f.view->DragMode = GFDragResize;
    f.view->DragDeltaY = 5;
    sx = sy = 0;
    sw = sh = 100;
    f.view->AdjustPhotoCrop(q, sx, sy, sw, sh);
    EXPECT_TRUE(std::isfinite(sw) && std::isfinite(sh) && std::isfinite(q.Crop.PI_X2));
    EXPECT_DOUBLE_EQ(sw, 110);
    EXPECT_DOUBLE_EQ(sh, 105);
}

// Without a working folder nothing is written (not into the current directory) and the item keeps its
// picture and size.
TEST(ViewPictures, NoWorkingFolderWritesNothing)
{
    PictureFixture f;
    ASSERT_TRUE(solid(90, 60, Qt::blue).save(f.source));
    GF_DaneItem item = f.person(f.source, QStringLiteral("nowhere.jpg"), 30, 20);
    item.Image = std::make_shared<QImage>(solid(3, 2, Qt::red));
    f.view->LoadItemImage(item, QString(), true);
    EXPECT_FALSE(QFile::exists(QStringLiteral("nowhere.jpg")));
    ASSERT_TRUE(item.Image);
    EXPECT_EQ(item.Image->size(), QSize(3, 2));
    EXPECT_DOUBLE_EQ(item.Width, 30);
}
