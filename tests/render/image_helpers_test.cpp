// Colour and picture helpers: colours broken into channels, pictures read by content and turned
// upright, written in the format their name says, cropped, scaled and drawn into boxes and tiles.
#include <gtest/gtest.h>

#include "image_support.h"
#include "render/Rotate.h"
#include "testsupport.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

using testsupport::writeAll;

// A picture whose left half is red and right half blue.
QImage TwoHalves(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

// True when the file begins with the given bytes.
bool StartsWith(const QString& path, const char* magic)
{
    return testsupport::readAll(path).startsWith(QByteArray(magic));
}

bool Near(const QColor& a, const QColor& b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

class ImageHelpers : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

} // namespace

// Platform colours break into channels with red in the lowest byte; -1 and unknown system colours are white.
TEST(ColourHelpers, ChannelsOfPlatformColours)
{
    struct Case {
        int colour;
        int r, g, b;
    };
    const Case cases[] = {
        { 0x000000, 0, 0, 0 },
        { 0x0000FF, 255, 0, 0 },
        { 0x00FF00, 0, 255, 0 },
        { 0xFF0000, 0, 0, 255 },
        { 0x123456, 0x56, 0x34, 0x12 },
        { 0x7F0000FF, 255, 0, 0 }, // bits above the colour are ignored
        { -1, 255, 255, 255 },
        { -2, 255, 255, 255 },
        { SystemColour(25), 255, 255, 255 },
        { SystemColour(200), 255, 255, 255 },
        { SysColor::ActiveCaption, 153, 180, 209 },
    };
    for (const Case& c : cases) {
        const RGBColor rgb(c.colour);
        EXPECT_EQ(rgb.Color, c.colour);
        EXPECT_EQ(rgb.R, c.r) << c.colour;
        EXPECT_EQ(rgb.G, c.g) << c.colour;
        EXPECT_EQ(rgb.B, c.b) << c.colour;
    }
}

// System colours resolve to the desktop's current palette.
TEST(ColourHelpers, SystemColoursFollowThePalette)
{
    const QPalette palette = QGuiApplication::palette();
    struct Case {
        int colour;
        QColor expected;
    };
    const Case cases[] = {
        { SysColor::Window, palette.color(QPalette::Active, QPalette::Base) },
        { SysColor::WindowText, palette.color(QPalette::Active, QPalette::Text) },
        { SysColor::BtnFace, palette.color(QPalette::Active, QPalette::Window) },
        { SysColor::Highlight, palette.color(QPalette::Active, QPalette::Highlight) },
        { SysColor::GrayText, palette.color(QPalette::Disabled, QPalette::Text) },
    };
    for (const Case& c : cases) {
        const RGBColor rgb(c.colour);
        EXPECT_EQ(QColor(rgb.R, rgb.G, rgb.B), c.expected.toRgb()) << c.colour;
    }
}

// The drawing colour carries the alpha, taken into 0..255.
TEST(ColourHelpers, GdiplusColourCarriesAlpha)
{
    EXPECT_EQ(GdiplusColor(0x0000FF, 128), QColor(255, 0, 0, 128));
    EXPECT_EQ(GdiplusColor(0x00FF00, 300), QColor(0, 255, 0, 255));
    EXPECT_EQ(GdiplusColor(-1, -5), QColor(255, 255, 255, 0));
}

// A picture is read by its content, whatever its name says; an empty or broken file is refused with a
// message.
TEST_F(ImageHelpers, ReadsByContentAndRefusesEmptyPictures)
{
    ASSERT_TRUE(writeAll(path("png-named.jpg"), imagetest::encode(TwoHalves(8, 4), "PNG")));
    const QImage image = ReadImage(path("png-named.jpg"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(8, 4));

    int w = -7, h = -7;
    double aspect = -7;
    EXPECT_TRUE(GetImageSize(path("png-named.jpg"), w, h, aspect));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    EXPECT_DOUBLE_EQ(aspect, 2.0);

    ASSERT_TRUE(writeAll(path("empty.png"), QByteArray()));
    ASSERT_TRUE(writeAll(path("junk.png"), QByteArray("\x89PNG not really", 15)));
    for (const QString& name :
        { QStringLiteral("empty.png"), QStringLiteral("junk.png"), QStringLiteral("none.png") }) {
        QString error;
        EXPECT_TRUE(ReadImage(path(name), &error).isNull()) << name.toStdString();
        EXPECT_TRUE(error.contains(name)) << error.toStdString();
        w = h = -7;
        aspect = -7;
        EXPECT_FALSE(GetImageSize(path(name), w, h, aspect));
        EXPECT_EQ(w, -7); // outputs untouched
        EXPECT_EQ(aspect, -7);
    }
}

// A JPEG whose EXIF orientation says "rotate 90° clockwise" is read and measured upright.
TEST_F(ImageHelpers, ExifOrientationTurnsPicturesUpright)
{
    ASSERT_TRUE(writeAll(path("rotated.jpg"), imagetest::jpegWithOrientation(TwoHalves(32, 16), 6)));
    const QImage image = ReadImage(path("rotated.jpg"));
    ASSERT_EQ(image.size(), QSize(16, 32));
    // The left (red) half of the stored picture is now the top.
    EXPECT_TRUE(Near(image.pixelColor(8, 4), Qt::red)) << image.pixelColor(8, 4).name().toStdString();
    EXPECT_TRUE(Near(image.pixelColor(8, 28), Qt::blue)) << image.pixelColor(8, 28).name().toStdString();

    int w = 0, h = 0;
    double aspect = 0;
    ASSERT_TRUE(GetImageSize(path("rotated.jpg"), w, h, aspect));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 32);
    EXPECT_DOUBLE_EQ(aspect, 0.5);

    // Scaling and cropping work on the upright picture too.
    ASSERT_EQ(ScaleImageToFile(path("rotated.jpg"), path("scaled.png"), 8, -1, nullptr), path("scaled.png"));
    EXPECT_EQ(ReadImage(path("scaled.png")).size(), QSize(8, 16));
}

// Pictures are written in the format their name says; the crop's default target is a real JPEG.
TEST_F(ImageHelpers, WritesTheFormatTheNameSays)
{
    ASSERT_TRUE(WriteImage(TwoHalves(8, 4), path("a.png")));
    ASSERT_TRUE(WriteImage(TwoHalves(8, 4), path("a.jpg")));
    ASSERT_TRUE(WriteImage(TwoHalves(8, 4), path("a.JPEG")));
    EXPECT_TRUE(StartsWith(path("a.png"), "\x89PNG"));
    EXPECT_TRUE(StartsWith(path("a.jpg"), "\xFF\xD8"));
    EXPECT_TRUE(StartsWith(path("a.JPEG"), "\xFF\xD8"));

    ASSERT_TRUE(WriteImage(TwoHalves(40, 20), path("source.png")));
    const QString written = CropImageToFile(dir.path() + "/", path("source.png"), QString(), 10, 5, 20, 10);
    EXPECT_EQ(written, path("tempfile.jpg"));
    EXPECT_TRUE(StartsWith(written, "\xFF\xD8"));

    // A target that cannot be written is an empty result, and no stray file is left.
    EXPECT_TRUE(
        CropImageToFile(QString(), path("source.png"), path("no/such/dir/x.png"), 0, 0, 4, 4).isEmpty());
    EXPECT_FALSE(WriteImage(QImage(), path("null.png")));
    EXPECT_FALSE(QFile::exists(path("null.png")));
}

// A crop holds exactly the source rectangle; an empty rectangle or unreadable source gives nothing.
TEST_F(ImageHelpers, CropTakesTheSourceRectangle)
{
    ASSERT_TRUE(WriteImage(TwoHalves(40, 20), path("source.png")));
    const QString out = CropImageToFile(QString(), path("source.png"), path("crop.png"), 10, 5, 20, 10);
    ASSERT_EQ(out, path("crop.png"));
    const QImage crop = ReadImage(out);
    ASSERT_EQ(crop.size(), QSize(20, 10));
    EXPECT_EQ(crop.pixelColor(2, 5), QColor(Qt::red));
    EXPECT_EQ(crop.pixelColor(17, 5), QColor(Qt::blue));

    EXPECT_TRUE(CropImageToFile(QString(), path("source.png"), path("c0.png"), 0, 0, 0, 10).isEmpty());
    EXPECT_TRUE(CropImageToFile(QString(), path("missing.png"), path("c1.png"), 0, 0, 5, 5).isEmpty());
    EXPECT_FALSE(QFile::exists(path("c0.png")));
    EXPECT_FALSE(QFile::exists(path("c1.png")));
}

// Scaling keeps the aspect and truncates; -1 frees a side; both -1 give a third of each side.
TEST_F(ImageHelpers, ScalingTable)
{
    ASSERT_TRUE(WriteImage(TwoHalves(3000, 2000), path("big.bmp")));
    ASSERT_TRUE(WriteImage(TwoHalves(2, 2), path("tiny.png")));
    struct Case {
        const char* source;
        int width, height;
        QSize expected;
    };
    const Case cases[] = {
        { "big.bmp", 300, 300, { 300, 200 } }, { "big.bmp", -1, 100, { 150, 100 } },
        { "big.bmp", 90, -1, { 90, 60 } }, { "big.bmp", -1, -1, { 1000, 666 } },
        { "tiny.png", -1, -1, { 1, 1 } }, // never a picture without pixels
    };
    for (const Case& c : cases) {
        double aspect = -1;
        const QString target = path(QStringLiteral("scaled-%1x%2.png").arg(c.width).arg(c.height));
        ASSERT_EQ(ScaleImageToFile(path(c.source), target, c.width, c.height, &aspect), target);
        EXPECT_EQ(ReadImage(target).size(), c.expected) << c.width << "x" << c.height;
        EXPECT_GT(aspect, 0);
    }
    double aspect = -1;
    EXPECT_TRUE(ScaleImageToFile(path("missing.png"), path("m.png"), 10, 10, &aspect).isEmpty());
    EXPECT_EQ(aspect, 0);
    EXPECT_TRUE(ScaleImageToFile(path("big.bmp"), path("zero.png"), 0, 10, &aspect).isEmpty());
    EXPECT_FALSE(QFile::exists(path("zero.png")));
}

// A missing picture draws the white placeholder with its grey halo and reports false.
TEST_F(ImageHelpers, PhotoBoxPlaceholder)
{
    QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    QRect size(9, 9, 9, 9);
    const bool drawn = DrawPhotoInBox(p, QRect(0, 0, 200, 200), 50, true, path("missing.jpg"), -1, true,
        &size, nullptr, nullptr, false, true, true);
    p.end();
    EXPECT_FALSE(drawn);
    EXPECT_EQ(size, QRect(0, 0, 0, 0));
    EXPECT_EQ(canvas.pixelColor(100, 100), QColor(Qt::white)); // placeholder
    const QColor halo = canvas.pixelColor(46, 100); // 4 px halo ring outside the 3 px white border
    EXPECT_GT(halo.red(), 40);
    EXPECT_LT(halo.red(), 140);
    EXPECT_EQ(canvas.pixelColor(20, 100), QColor(Qt::black)); // margin untouched without a fill
}

// A wide picture in a tall box fills the width; keepTop puts it at the top, otherwise it is centred.
TEST_F(ImageHelpers, PhotoBoxFitsAndKeepsTop)
{
    const QImage wide = TwoHalves(100, 50);
    for (const bool keepTop : { true, false }) {
        QImage canvas(120, 220, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::black);
        QPainter p(&canvas);
        QRect size;
        double scale = 0;
        QPoint pos;
        ASSERT_TRUE(DrawPhotoInBox(p, QRect(0, 0, 120, 220), 10, true, wide, 0x000000, true, &size, &scale,
            &pos, false, keepTop, true));
        p.end();
        EXPECT_EQ(size, QRect(0, 0, 100, 50));
        EXPECT_DOUBLE_EQ(scale, 1.0);
        EXPECT_EQ(pos, keepTop ? QPoint(10, 10) : QPoint(10, 10 + 75));
        const int top = 10 + pos.y() - 10;
        EXPECT_EQ(canvas.pixelColor(30, top + 25), QColor(Qt::red));
        EXPECT_EQ(canvas.pixelColor(90, top + 25), QColor(Qt::blue));
    }
}

// Dimming covers the picture with translucent white.
TEST_F(ImageHelpers, PhotoBoxDimmed)
{
    QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    QPainter p(&canvas);
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(DrawPhotoInBox(
        p, QRect(0, 0, 100, 100), 0, false, red, -1, false, nullptr, nullptr, nullptr, true, false, false));
    p.end();
    const QColor c = canvas.pixelColor(50, 50);
    EXPECT_EQ(c.red(), 255);
    EXPECT_NEAR(c.green(), 178, 2);
}

// A tile with negative alpha is only an outline in the fill colour; a gradient tile runs from top to bottom.
TEST(RoundTile, OutlineOnlyAndGradient)
{
    QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    DrawRoundTile(p, QRectF(0, 0, 100, 100), 0x0000FF, -1, 0x00FF00, 2, 10, -1);
    p.end();
    EXPECT_EQ(canvas.pixelColor(50, 50), QColor(Qt::white));
    EXPECT_EQ(canvas.pixelColor(50, 2), QColor(Qt::red)); // top edge in the fill colour, not the border's
    EXPECT_EQ(canvas.pixelColor(3, 3), QColor(Qt::white)); // the corner is rounded away

    canvas.fill(Qt::white);
    p.begin(&canvas);
    DrawRoundTile(p, QRectF(0, 0, 100, 100), 0x0000FF, 255, 0x000000, 1, 10, 0xFF0000);
    p.end();
    const QColor top = canvas.pixelColor(50, 6);
    const QColor bottom = canvas.pixelColor(50, 93);
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.blue(), 60);
    EXPECT_GT(bottom.blue(), 200);
    EXPECT_LT(bottom.red(), 60);
}
