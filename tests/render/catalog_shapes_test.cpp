// The theme catalog: the SVG subset of the shape files, enciphered shape files, folder scans,
// categories, colour variants and the folder of the shape files.
#include <gtest/gtest.h>

#include "render/Cryptograph.h"
#include "render/GfTlaSVG.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

using testsupport::writeAll;

// A shape parsed from path elements given one per line.
GFTloSVG ParseLines(
    const QStringList& elements, const QString& name = QStringLiteral("test"), bool* ok = nullptr)
{
    GFTloSVG shape;
    shape.FilePath = QStringLiteral("/x/") + name + QStringLiteral(".shp");
    SetShapeName(shape);
    shape.SourceLines = elements;
    const bool parsed = ParseShapeLines(shape);
    if (ok)
        *ok = parsed;
    return shape;
}

GFSVGTloItem Line(QPointF a, QPointF b)
{
    GFSVGTloItem s;
    s.Start = a;
    s.End = b;
    s.IsLine = true;
    return s;
}

GFSVGTloItem Curve(QPointF a, QPointF c1, QPointF c2, QPointF b)
{
    GFSVGTloItem s;
    s.Start = a;
    s.Control1 = c1;
    s.Control2 = c2;
    s.End = b;
    s.IsLine = false;
    return s;
}

const QString kSample = testsupport::dataPath(QStringLiteral("render/sample_tree.svg_clean"));

} // namespace

// The sample file: every command, absolute and relative, classes, the stroke mark and sub-paths.
TEST(ShapeReader, SampleFileEveryCommand)
{
    GFTloSVG shape;
    shape.FilePath = kSample;
    QString error;
    ASSERT_TRUE(LoadShapeFile(shape, false, QByteArray(), &error)) << error.toStdString();
    EXPECT_TRUE(shape.IsVector);
    EXPECT_EQ(shape.Name, "sample_tree");
    EXPECT_EQ(shape.Category, "sa");
    EXPECT_FALSE(shape.HasColourVariants);
    EXPECT_EQ(shape.SourceLines.size(), 20);
    ASSERT_EQ(shape.Paths.size(), 7);

    // M, L, l, H, h, V, v: straight lines; the running maximum follows segment starts.
    const GFSVGTloPath& trunk = shape.Paths[0];
    const QList<GFSVGTloItem> trunkSegments = {
        Line({ 100, 800 }, { 300, 800 }),
        Line({ 300, 800 }, { 300, 500 }),
        Line({ 300, 500 }, { 250, 500 }),
        Line({ 250, 500 }, { 150, 500 }),
        Line({ 150, 500 }, { 150, 700 }),
        Line({ 150, 700 }, { 150, 800 }),
    };
    EXPECT_EQ(trunk.Segments, trunkSegments);
    EXPECT_EQ(trunk.MaxX, 300);
    EXPECT_EQ(trunk.MaxY, 800);
    EXPECT_FALSE(trunk.IsStroke);

    // C absolute, c relative to the current point; commas separate numbers too.
    const QList<GFSVGTloItem> crown = {
        Curve({ 400, 300 }, { 400, 200 }, { 500, 100 }, { 600, 100 }),
        Curve({ 600, 100 }, { 700, 100 }, { 800, 200 }, { 800, 300 }),
    };
    EXPECT_EQ(shape.Paths[1].Segments, crown);
    EXPECT_EQ(shape.Paths[1].FillClass, 1);
    EXPECT_EQ(shape.Paths[1].MaxX, 600);
    EXPECT_EQ(shape.Paths[1].MaxY, 300);

    // Three sub-paths of one element: z closes each, m and M begin the next.
    EXPECT_FALSE(shape.Paths[2].IsSubpath);
    EXPECT_TRUE(shape.Paths[3].IsSubpath);
    EXPECT_TRUE(shape.Paths[4].IsSubpath);
    EXPECT_EQ(shape.Paths[3].Segments.first(), Line({ 25, 25 }, { 27, 25 })); // m is relative to (20, 20)
    EXPECT_EQ(shape.Paths[4].Segments.first(), Line({ 900, 50 }, { 950, 60 }));
    EXPECT_EQ(shape.Paths[3].MaxX, 27);
    EXPECT_EQ(shape.Paths[3].MaxY, 25);
    for (int i = 2; i <= 4; ++i)
        EXPECT_TRUE(shape.Paths[i].IsStroke);

    // Twelve numbers after c make two curves.
    ASSERT_EQ(shape.Paths[5].Segments.size(), 2);
    EXPECT_EQ(shape.Paths[5].Segments[1], Curve({ 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 6 }));

    // The stroke class (2) passes to the class-0 outlines; stroke outlines end with class 0;
    // an element without a fill class is class 3.
    const int classes[] = { 2, 1, 0, 0, 0, 3, 3 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(shape.Paths[i].FillClass, classes[i]) << i;
    EXPECT_EQ(shape.MaxX, 950);
    EXPECT_EQ(shape.MaxY, 800);
}

// Colour-variant names: flags and thresholds; in such a shape every classed outline ends as class 0 and
// stroke.
TEST(ShapeReader, ColourVariantNames)
{
    struct Case {
        const char* name;
        bool variants;
        int threshold;
    };
    const Case cases[] = {
        { "KLAS_dr0", true, 19 },
        { "KORZ_dr0", true, 87 },
        { "PODST_dr4", true, 0 },
        { "PODST_dr60", true, 0 },
        { "PODST_dr38", true, 1 },
        { "PODST_dr47", true, 1 },
        { "klas_dr0", false, 0 },
        { "PODST_dr5", false, 0 },
    };
    for (const Case& c : cases) {
        GFTloSVG shape;
        shape.FilePath = QStringLiteral("/x/") + c.name + QStringLiteral(".shp");
        SetShapeName(shape);
        EXPECT_EQ(shape.HasColourVariants, c.variants) << c.name;
        EXPECT_EQ(shape.VariantThreshold, c.threshold) << c.name;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("KLAS_dr0.svg_clean");
    ASSERT_TRUE(QFile::copy(kSample, path));
    GFTloSVG shape;
    shape.FilePath = path;
    ASSERT_TRUE(LoadShapeFile(shape, false, QByteArray()));
    ASSERT_EQ(shape.Paths.size(), 7);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(shape.Paths[i].FillClass, 0) << i;
        EXPECT_TRUE(shape.Paths[i].IsStroke) << i;
    }
    EXPECT_EQ(shape.Paths[6].FillClass, 3); // no fill class in the element
    EXPECT_FALSE(shape.Paths[6].IsStroke);
}

// Broken path data: a command short of numbers fails the file; numbers after z or with no command end the
// line.
TEST(ShapeReader, BrokenPathData)
{
    struct Case {
        const char* element;
        bool ok;
        int outlines;
    };
    const Case cases[] = {
        { R"(<path class="fil0" d="M 1 2 c 1 2 3"/>)", false, 0 },
        { R"(<path class="fil0" d="M 1 2 L 3"/>)", false, 0 },
        { R"(<path class="fil0" d="M 1 2 c 1 2 3 4 L 5 6 z"/>)", false, 0 }, // a command in place of a number
        { R"(<path class="fil0" d="M"/>)", false, 0 },
        { R"(<path class="fil0" d="M 1 2 L 3 4 z 5 6 L 7 8 z"/>)", true, 1 },
        { R"(<path class="fil0" d="M 1 2 3 4 L 5 6 z"/>)", true, 0 },
        { R"(<path class="fil0" d="M 1 2 L 3 4"/>)", true, 0 }, // not closed: not kept
        { R"(<path class="fil0" d="M 1 2 L 3 4 Z"/>)", true, 1 },
        { R"(<path class="fil0" fill="red"/>)", true, 0 }, // no path data
        { R"(<rect class="fil0" d="M 1 2 L 3 4 z"/>)", true, 0 }, // not a path element
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        const GFTloSVG shape = ParseLines(
            { QStringLiteral(R"(<path class="fil1" d="M 0 0 L 9 9 z"/>)"), QString::fromUtf8(c.element) },
            QStringLiteral("test"), &ok);
        EXPECT_EQ(ok, c.ok) << c.element;
        // A failed file keeps no outlines at all; a good one keeps the first element's outline too.
        EXPECT_EQ(shape.Paths.size(), c.ok ? 1 + c.outlines : 0) << c.element;
    }
}

// Numbers that are not numbers, or overflow, read as 0: no NaN or infinity reaches a shape.
TEST(ShapeReader, NoNonFiniteCoordinates)
{
    bool ok = false;
    const GFTloSVG shape = ParseLines(
        { QStringLiteral(R"(<path class="fil0" d="M nan inf L 1e999 -1e999 C x 2 3 4 5 6 z"/>)") },
        QStringLiteral("test"), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(shape.Paths.size(), 1);
    for (const GFSVGTloItem& s : shape.Paths[0].Segments)
        for (const QPointF& p : { s.Start, s.End, s.Control1, s.Control2 })
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    EXPECT_TRUE(std::isfinite(shape.MaxX));
}

// Shape files are read as UTF-8 or UTF-16 by their byte-order mark, with any line ending.
TEST(ShapeReader, EncodingsAndLineEnds)
{
    const QString text
        = QStringLiteral("<svg>\r<path class=\"fil1\" d=\"M 0 0 L 5 5 L 0 5 z\"/>\r\n</svg>\n");
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : text) {
        utf16 += char(c.unicode() & 0xFF);
        utf16 += char(c.unicode() >> 8);
    }
    for (const QByteArray& bytes :
        QList<QByteArray> { text.toUtf8(), QByteArray("\xEF\xBB\xBF") + text.toUtf8(), utf16 }) {
        GFTloSVG shape;
        ASSERT_TRUE(ReadShapeSource(shape, bytes));
        EXPECT_EQ(shape.SourceLines.size(), 3);
        EXPECT_EQ(shape.Paths.size(), 1);
        EXPECT_EQ(shape.MaxX, 5);
    }
}

// A shape file that cannot be opened or deciphered is a failure, not an empty shape.
TEST(ShapeReader, UnreadableFileFails)
{
    GFTloSVG shape;
    shape.FilePath = QStringLiteral("/no/such/folder/KLAS_dr0.shp");
    QString error;
    EXPECT_FALSE(LoadShapeFile(shape, true, "password", &error));
    EXPECT_TRUE(error.contains(shape.FilePath));
    EXPECT_FALSE(LoadShapeFile(shape, false, QByteArray()));
    EXPECT_TRUE(shape.Paths.isEmpty());
}

// Start-up sequence: sources enciphered beside themselves, then shapes, pictures and user pictures in
// that order, categories sorted once each, previews of templates in their own list.
TEST(ThemeCatalog, LoadsEveryKindInOrder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Background");
    const QString user = dir.filePath("Motywy");
    const QString templates = dir.filePath("Template");
    const QByteArray source = testsupport::readAll(kSample);
    ASSERT_TRUE(writeAll(folder + "/sample_tree.svg_clean", source));
    ASSERT_TRUE(writeAll(folder + "/KLAS_dr0.svg_clean", source));
    ASSERT_TRUE(writeAll(folder + "/ABlas.jpg", "x"));
    ASSERT_TRUE(writeAll(folder + "/abrzeka.JPG", "x"));
    ASSERT_TRUE(writeAll(folder + "/XYgory.jpg", "x"));
    ASSERT_TRUE(writeAll(folder + "/XYgory.preview", "x"));
    ASSERT_TRUE(writeAll(folder + "/notes.txt", "x"));
    ASSERT_TRUE(writeAll(user + "/CUmoje.jpg", "x"));
    ASSERT_TRUE(writeAll(templates + "/pl_01_dziadkowie.jpg", "x"));

    GFTlaSVG catalog;
    EXPECT_EQ(catalog.AssetPassword.size(), 22);
    QString error;
    EXPECT_TRUE(catalog.Load(folder, user, templates, dir.filePath("data"), &error)) << error.toStdString();
    EXPECT_EQ(catalog.ShapeFolder, folder + "/");

    // The enciphered file is not the source, and deciphers back to it.
    const QByteArray ciphered = testsupport::readAll(folder + "/sample_tree.shp");
    ASSERT_EQ(ciphered.size(), source.size());
    EXPECT_NE(ciphered, source);
    QBuffer plain;
    plain.open(QIODevice::WriteOnly);
    ASSERT_TRUE(DecryptFileToStream(folder + "/sample_tree.shp", catalog.AssetPassword, &plain));
    EXPECT_EQ(plain.data(), source);

    QStringList names;
    for (int i = 0; i < catalog.ThemeCount(); ++i)
        names << catalog.Theme(i).Name;
    EXPECT_EQ(names, QStringList({ "KLAS_dr0", "sample_tree", "ABlas", "abrzeka", "XYgory", "CUmoje" }));
    EXPECT_TRUE(catalog.Theme(0).IsVector);
    EXPECT_TRUE(catalog.Theme(0).HasColourVariants);
    EXPECT_EQ(catalog.Theme(1).Paths.size(), 7);
    EXPECT_FALSE(catalog.Theme(2).IsVector);
    EXPECT_EQ(catalog.Theme(5).Category, "CU");
    EXPECT_EQ(catalog.Theme(5).FilePath, user + "/CUmoje.jpg");
    EXPECT_EQ(catalog.Categories, QStringList({ "AB", "CU", "KL", "sa", "XY" }));

    ASSERT_EQ(catalog.Templates.size(), 1);
    EXPECT_EQ(catalog.Templates[0].Name, "pl_01_dziadkowie");

    ASSERT_NE(catalog.FindTheme("sample_tree"), nullptr);
    EXPECT_EQ(catalog.FindTheme("sample_tree")->Paths.size(), 7);
    EXPECT_EQ(catalog.FindTheme("Sample_tree"), nullptr);
    EXPECT_EQ(catalog.FindTheme("nic"), nullptr);

    // The chooser's reload: themes and categories emptied, templates kept.
    catalog.Wyczysc();
    EXPECT_EQ(catalog.ThemeCount(), 0);
    EXPECT_TRUE(catalog.Categories.isEmpty());
    EXPECT_EQ(catalog.Templates.size(), 1);
    catalog.LoadShapeThemes();
    EXPECT_EQ(catalog.ThemeCount(), 2);
}

// An empty or missing catalog folder gives no themes; templates still come from their own folder.
TEST(ThemeCatalog, EmptyFolderStillLoadsTemplates)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeAll(dir.filePath("Template/pl_empty.jpg"), "x"));
    QDir().mkpath(dir.filePath("Background"));
    for (const QString& folder : { dir.filePath("Background"), dir.filePath("missing") }) {
        GFTlaSVG catalog;
        catalog.Load(folder, dir.filePath("no-user-folder"), dir.filePath("Template"), dir.filePath("data"));
        EXPECT_EQ(catalog.ThemeCount(), 0);
        EXPECT_EQ(catalog.Templates.size(), 1);
    }
}

// Broken, undecipherable and extent-less shape files are skipped; the rest still load.
TEST(ThemeCatalog, SkipsBadShapeFiles)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Background");
    ASSERT_TRUE(writeAll(folder + "/good.svg_clean", testsupport::readAll(kSample)));
    ASSERT_TRUE(writeAll(folder + "/broken.svg_clean", R"(<path class="fil0" d="M 1 2 c 1 2"/>)"));
    ASSERT_TRUE(writeAll(folder + "/flat.svg_clean", R"(<path class="fil0" d="M 0 0 z"/>)"));
    ASSERT_TRUE(writeAll(folder + "/empty.svg_clean", ""));
    ASSERT_TRUE(writeAll(folder + "/junk.shp", "\x01\x02\x03 not enciphered by us"));
    GFTlaSVG catalog;
    catalog.SetFolder(folder, dir.filePath("data"));
    ASSERT_TRUE(catalog.EncodeShapeFiles());
    catalog.LoadShapeThemes();
    ASSERT_EQ(catalog.ThemeCount(), 1);
    EXPECT_EQ(catalog.Theme(0).Name, "good");
    EXPECT_TRUE(ShapeHasExtent(catalog.Theme(0)));
}

// Shape files go beside the sources when that folder is writable, else under the user's data folder.
TEST(ThemeCatalog, ShapeFolderFallsBackToUserData)
{
    QTemporaryDir dir;
    EXPECT_EQ(GFTlaSVG::ShapeFolderFor(dir.path(), "/data"), dir.path() + "/");
    EXPECT_EQ(
        GFTlaSVG::ShapeFolderFor(dir.filePath("missing"), "/data"), "/data/norvena/Tarnika/Background/");

    // With the shape folder elsewhere, sources are enciphered there and read back from there.
    const QString folder = dir.filePath("Background");
    ASSERT_TRUE(writeAll(folder + "/KORZ_dr0.svg_clean", testsupport::readAll(kSample)));
    GFTlaSVG catalog;
    catalog.SetFolder(folder, dir.filePath("data"));
    catalog.ShapeFolder
        = GFTlaSVG::ShapeFolderFor(dir.filePath("read-only-program-folder"), dir.filePath("data"));
    QString error;
    ASSERT_TRUE(catalog.EncodeShapeFiles(&error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("data/norvena/Tarnika/Background/KORZ_dr0.shp")));
    EXPECT_FALSE(QFile::exists(folder + "/KORZ_dr0.shp"));
    catalog.LoadShapeThemes();
    ASSERT_EQ(catalog.ThemeCount(), 1);
    EXPECT_EQ(catalog.Theme(0).VariantThreshold, 87);
}

// Every tree shape shipped in the program folder reads with this reader and has an extent.
TEST(ThemeCatalog, ShippedShapeSourcesRead)
{
    const QDir assets(testsupport::assetPath(QStringLiteral("Background")));
    const QStringList sources = assets.entryList({ QStringLiteral("*.svg_clean") }, QDir::Files);
    if (sources.isEmpty())
        GTEST_SKIP() << "no shape sources in the program folder";
    for (const QString& name : sources) {
        GFTloSVG shape;
        shape.FilePath = assets.filePath(name);
        QString error;
        EXPECT_TRUE(LoadShapeFile(shape, false, QByteArray(), &error)) << error.toStdString();
        EXPECT_TRUE(ShapeHasExtent(shape)) << name.toStdString();
        EXPECT_FALSE(shape.Paths.isEmpty()) << name.toStdString();
    }
}

// A shape folder that cannot be made is reported with the names of the sources left unenciphered.
TEST(ThemeCatalog, EncodeFailureIsReported)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Background");
    ASSERT_TRUE(writeAll(folder + "/drzewo.svg_clean", testsupport::readAll(kSample)));
    ASSERT_TRUE(writeAll(dir.filePath("blocked"), "a file, not a folder"));
    GFTlaSVG catalog;
    catalog.SetFolder(folder);
    catalog.ShapeFolder = dir.filePath("blocked/Background/");
    QString error;
    EXPECT_FALSE(catalog.EncodeShapeFiles(&error));
    EXPECT_TRUE(error.contains("drzewo.svg_clean")) << error.toStdString();
    catalog.LoadShapeThemes();
    EXPECT_EQ(catalog.ThemeCount(), 0);
}
