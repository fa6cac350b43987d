// The program folder's own files: textures, picture themes and their previews, tree shapes, fonts,
// cursors, icons, the portrait placeholder and the empty template all load as the program needs them.

#include "model/GfPlikProjektu.h"
#include "model/Gfprojektunit.h"
#include "render/Cryptograph.h"
#include "render/GfTlaSVG.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QBuffer>
#include <gtest/gtest.h>

using testsupport::assetPath;

namespace {

QImage readImage(const QString& path, QString* error = nullptr)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    if (error)
        *error = reader.errorString();
    return img;
}

QStringList filesIn(const QString& folder, const QStringList& patterns)
{
    return QDir(assetPath(folder)).entryList(patterns, QDir::Files, QDir::Name);
}

} // namespace

// Every texture Texture1.jpg to Texture23.jpg decodes to a full-size picture.
TEST(ProgramFolderAssets, TexturesDecode)
{
    for (int i = 1; i <= 23; ++i) {
        const QString path = assetPath(QStringLiteral("Texture/Texture%1.jpg").arg(i));
        QString error;
        const QImage img = readImage(path, &error);
        ASSERT_FALSE(img.isNull()) << path.toStdString() << ": " << error.toStdString();
        EXPECT_GE(img.width(), 512) << path.toStdString();
        EXPECT_GE(img.height(), 512) << path.toStdString();
    }
}

// Every picture theme decodes, in page proportions, and has a smaller ".preview" copy that decodes too.
TEST(ProgramFolderAssets, PictureThemesAndPreviewsDecode)
{
    const QStringList pictures = filesIn(QStringLiteral("Background"), { QStringLiteral("*.jpg") });
    ASSERT_GE(pictures.size(), 4);
    for (const QString& name : pictures) {
        const QString path = assetPath(QStringLiteral("Background/") + name);
        const QImage full = readImage(path);
        ASSERT_FALSE(full.isNull()) << path.toStdString();
        EXPECT_NEAR(double(full.width()) / full.height(), 1.414, 0.02) << path.toStdString();
        const QString preview = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName()
            + QStringLiteral(".preview");
        const QImage small = readImage(preview);
        ASSERT_FALSE(small.isNull()) << preview.toStdString();
        EXPECT_LT(small.width(), 300 + 1);
        EXPECT_LT(small.width(), full.width());
    }
}

// The shape sources read as the catalog reads them: outlines with an extent, a trunk and three leaf
// colours, at least three categories, the default theme present, and the colour-variant names with
// enough trunk outlines before their threshold.
TEST(ProgramFolderAssets, ShapeSourcesParse)
{
    const QStringList sources = filesIn(QStringLiteral("Background"), { QStringLiteral("*.svg_clean") });
    ASSERT_GE(sources.size(), 8);
    QSet<QString> categories;
    QSet<QString> names;
    for (const QString& file : sources) {
        GFTloSVG shape;
        shape.FilePath = assetPath(QStringLiteral("Background/") + file);
        QString error;
        ASSERT_TRUE(LoadShapeFile(shape, false, QByteArray(), &error))
            << file.toStdString() << ": " << error.toStdString();
        EXPECT_TRUE(ShapeHasExtent(shape)) << file.toStdString();
        EXPECT_GT(shape.Paths.size(), 100) << file.toStdString();
        categories.insert(shape.Category);
        names.insert(shape.Name);
        if (shape.HasColourVariants) {
            // every classed outline ends in the trunk colour; the drawing gives leaves their colours
            EXPECT_GT(shape.Paths.size(), shape.VariantThreshold + 100) << file.toStdString();
            for (const GFSVGTloPath& p : shape.Paths)
                EXPECT_EQ(p.FillClass, 0) << file.toStdString();
        } else {
            QSet<int> classes;
            for (const GFSVGTloPath& p : shape.Paths)
                classes.insert(p.FillClass);
            EXPECT_EQ(classes, (QSet<int> { 0, 1, 2, 3 })) << file.toStdString();
            EXPECT_EQ(shape.Paths.first().FillClass, 0) << file.toStdString();
        }
    }
    EXPECT_GE(categories.size(), 3);
    for (const char* name : { "KLAS_dr4", "KLAS_dr0", "KORZ_dr0", "PODST_dr4", "PODST_dr38" })
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
}

// Both fonts register; the corner font has an outline at its default character "D" that lies in the
// top-left part of the em square, and the sign face has the digits and capitals the sign menu uses.
TEST(ProgramFolderAssets, FontsLoadWithOutlines)
{
    const int corner = QFontDatabase::addApplicationFont(assetPath(QStringLiteral("TarnikaFont.ttf")));
    ASSERT_GE(corner, 0);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(corner).contains(QStringLiteral("TarnikaFont")));
    const int sign = QFontDatabase::addApplicationFont(assetPath(QStringLiteral("TarnikaSign.ttf")));
    ASSERT_GE(sign, 0);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(sign).contains(QStringLiteral("Tarnika Sign")));

    const QRawFont cornerFont(assetPath(QStringLiteral("TarnikaFont.ttf")), 1000);
    ASSERT_TRUE(cornerFont.isValid());
    for (QChar c : QStringLiteral("ABCDEFGHIJKL")) {
        const QList<quint32> glyphs = cornerFont.glyphIndexesForString(QString(c));
        ASSERT_EQ(glyphs.size(), 1);
        const QPainterPath path = cornerFont.pathForGlyph(glyphs.first());
        EXPECT_FALSE(path.isEmpty()) << QString(c).toStdString();
    }
    const QRectF d = cornerFont.pathForGlyph(cornerFont.glyphIndexesForString(QStringLiteral("D")).first())
                         .boundingRect();
    // y grows downwards from the baseline: the ornament reaches up to the ascent and right to the em
    EXPECT_NEAR(d.top(), -cornerFont.ascent(), 60.0);
    EXPECT_LT(d.left(), 60.0);
    EXPECT_GT(d.width(), 800.0);
    EXPECT_GT(d.height(), 800.0);

    const QRawFont signFont(assetPath(QStringLiteral("TarnikaSign.ttf")), 1000);
    ASSERT_TRUE(signFont.isValid());
    for (QChar c : QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        const QList<quint32> glyphs = signFont.glyphIndexesForString(QString(c));
        ASSERT_EQ(glyphs.size(), 1);
        EXPECT_NE(glyphs.first(), 0u) << QString(c).toStdString();
        EXPECT_FALSE(signFont.pathForGlyph(glyphs.first()).isEmpty()) << QString(c).toStdString();
    }
}

// Each insert cursor loads from its PNG and from its Windows cursor file, 32 x 32 with transparency.
TEST(ProgramFolderAssets, CursorsLoad)
{
    for (const char* name :
        { "InsertText", "InsertPerson", "InsertPicture", "InsertPersonMulti", "InsertLine" }) {
        const QString base = assetPath(QString::fromLatin1(name));
        const QImage png = readImage(base + QStringLiteral(".png"));
        ASSERT_FALSE(png.isNull()) << name;
        EXPECT_EQ(png.size(), QSize(32, 32));
        EXPECT_TRUE(png.hasAlphaChannel());
        EXPECT_EQ(qAlpha(png.pixel(0, 31)), 0) << name; // the corner away from the symbol is clear
        QImageReader cur(base + QStringLiteral(".cur"), "cur");
        const QImage fromCur = cur.read();
        ASSERT_FALSE(fromCur.isNull()) << name << ": " << cur.errorString().toStdString();
        EXPECT_EQ(fromCur.size(), QSize(32, 32));
    }
}

// The tool-bar icons, the program icon, the logo and the portrait placeholder decode.
TEST(ProgramFolderAssets, IconsAndPicturesDecode)
{
    const QStringList icons = filesIn(QStringLiteral("icons"), { QStringLiteral("*.png") });
    EXPECT_GE(icons.size(), 20);
    for (const QString& icon : icons) {
        const QImage img = readImage(assetPath(QStringLiteral("icons/") + icon));
        ASSERT_FALSE(img.isNull()) << icon.toStdString();
        EXPECT_EQ(img.size(), QSize(32, 32)) << icon.toStdString();
    }
    EXPECT_FALSE(readImage(assetPath(QStringLiteral("tarnika.png"))).isNull());
    EXPECT_FALSE(readImage(assetPath(QStringLiteral("logo.png"))).isNull());
    const QImage empty = readImage(assetPath(QStringLiteral("empty.jpg")));
    ASSERT_FALSE(empty.isNull());
    EXPECT_EQ(empty.width() * 4, empty.height() * 3); // a portrait photo box
}

// The empty template is UTF-16LE with a byte-order mark and CRLF lines, and names the default theme and
// corner font that the program folder ships.
TEST(ProgramFolderAssets, EmptyTemplateNamesShippedAssets)
{
    const QByteArray bytes = testsupport::readAll(assetPath(QStringLiteral("pl_empty.stnk")));
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    QStringDecoder decode(QStringDecoder::Utf16LE);
    const QString text = decode(bytes.mid(2));
    ASSERT_FALSE(decode.hasError());
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()); // the last line ends with CRLF too
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    EXPECT_TRUE(lines.contains(QStringLiteral("GF_Project_Width=29.7")));
    EXPECT_TRUE(lines.contains(QStringLiteral("GF_Project_Height=21")));
    EXPECT_TRUE(lines.contains(QStringLiteral("GF_Background_Theme=KLAS_dr4")));
    EXPECT_TRUE(lines.contains(QStringLiteral("GF_Corners_CornersFont=TarnikaFont")));
    EXPECT_TRUE(lines.contains(QStringLiteral("GF_Corners_Char=D")));
    EXPECT_FALSE(text.contains(QStringLiteral("GF_Item_")));
    EXPECT_TRUE(QFileInfo::exists(assetPath(QStringLiteral("Background/KLAS_dr4.svg_clean"))));
}

// The help file that "Pomoc do programu Tarnika" opens is a complete PDF document.
TEST(ProgramFolderAssets, HelpFileIsPdf)
{
    const QByteArray pdf = testsupport::readAll(assetPath(QStringLiteral("help.pdf")));
    ASSERT_GT(pdf.size(), 1000);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

// Every shape source enciphers into a shape file that deciphers to the same bytes and loads as the
// same shape as its plain source.
TEST(ProgramFolderAssets, ShapeSourcesEncipherAndDecipher)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const GFTlaSVG catalog;
    const QStringList sources = filesIn(QStringLiteral("Background"), { QStringLiteral("*.svg_clean") });
    ASSERT_FALSE(sources.isEmpty());
    for (const QString& file : sources) {
        const QString source = assetPath(QStringLiteral("Background/") + file);
        const QString enciphered = dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".shp"));
        ASSERT_TRUE(EncryptFileToFile(source, enciphered, catalog.AssetPassword)) << file.toStdString();
        EXPECT_NE(testsupport::readAll(enciphered), testsupport::readAll(source)) << file.toStdString();
        QBuffer plain;
        plain.open(QIODevice::WriteOnly);
        ASSERT_TRUE(DecryptFileToStream(enciphered, catalog.AssetPassword, &plain)) << file.toStdString();
        EXPECT_EQ(plain.data(), testsupport::readAll(source)) << file.toStdString();

        GFTloSVG fromSource;
        fromSource.FilePath = source;
        GFTloSVG fromShapeFile;
        fromShapeFile.FilePath = enciphered;
        QString error;
        ASSERT_TRUE(LoadShapeFile(fromSource, false, QByteArray(), &error)) << error.toStdString();
        ASSERT_TRUE(LoadShapeFile(fromShapeFile, true, catalog.AssetPassword, &error)) << error.toStdString();
        EXPECT_EQ(fromShapeFile.Paths, fromSource.Paths) << file.toStdString();
        EXPECT_EQ(fromShapeFile.MaxX, fromSource.MaxX);
        EXPECT_EQ(fromShapeFile.MaxY, fromSource.MaxY);
    }
}

// The empty template reads through the project reader with the default theme, an A4 landscape page
// and the default corners, and the project writer gives back the very same file.
TEST(ProgramFolderAssets, EmptyTemplateReadsAndWritesBackUnchanged)
{
    QLocale::setDefault(QLocale::c());
    GF_WachlarzProjekt project;
    QString error;
    ASSERT_TRUE(WczytajPlikProjektu(project, assetPath(QStringLiteral("pl_empty.stnk")), &error))
        << error.toStdString();
    EXPECT_EQ(project.Tlo.Theme, QStringLiteral("KLAS_dr4"));
    EXPECT_DOUBLE_EQ(project.Width, 29.7);
    EXPECT_DOUBLE_EQ(project.Height, 21.0);
    EXPECT_EQ(project.Narozniki.CornersFont, QStringLiteral("TarnikaFont"));
    EXPECT_EQ(project.Narozniki.Char, QStringLiteral("D"));

    QBuffer written;
    written.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ZapiszProjekt(project, written, false, &error)) << error.toStdString();
    EXPECT_EQ(written.data(), testsupport::readAll(assetPath(QStringLiteral("pl_empty.stnk"))));
    QLocale::setDefault(QLocale::system());
}
