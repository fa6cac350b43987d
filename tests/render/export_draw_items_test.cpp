// The exporter's items: photos cut from their pictures in memory (or from the working copy when the
// source is gone), frames at the page's own scale, signs clipping their photos, texts and lines.

#include "export_draw_support.h"
#include "model/GfKadrowanie.h"
#include "pdf_tools.h"
#include "render/GfExport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

using namespace exportdraw;

namespace {

struct ExportDrawItems : ::testing::Test {
    QTemporaryDir dir;
    GF_WachlarzDraw draw;
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QImage png(GF_WachlarzProjekt& project, const QString& media, int dpi = 72)
    {
        const QString file = dir.filePath(QStringLiteral("page.png"));
        QString error;
        EXPECT_TRUE(draw.Export(&project, file, GF_ExportPng, dpi, media, &error)) << error.toStdString();
        return QImage(file);
    }
};

bool near(QRgb a, QColor b, int tolerance = 40)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

} // namespace

// A photo whose source is gone is exported from its working copy; a zero zoom inside the frame is
// taken as 1 rather than dividing by zero.
TEST_F(ExportDrawItems, PhotoFromWorkingCopyWhenSourceIsGone)
{
    const QString media = dir.filePath(QStringLiteral("Temp"));
    QDir().mkpath(media);
    makeFlat(media + QStringLiteral("/{KOPIA}.jpg"), 60, 80, QColor(0, 0, 255));
    auto project = emptyProject(10, 14);
    GF_DaneItem p = person(40, 40, 120, 160, dir.filePath(QStringLiteral("zniknęło.jpg")));
    p.ImgFileNameMD5 = QStringLiteral("{KOPIA}.jpg");
    p.PersonForename.clear();
    p.PersonSurename.clear();
    p.Crop.PI_ScaleInner = 0.0;
    p.Crop.PI_ImgW = 60;
    p.Crop.PI_ImgH = 80;
    p.Crop.PI_X1 = 0;
    p.Crop.PI_Y1 = 0;
    p.Crop.PI_X2 = 60;
    p.Crop.PI_Y2 = 80;
    addItem(*project, p);
    const QImage image = png(*project, media);
    EXPECT_TRUE(near(image.pixel(100, 120), QColor(0, 0, 255))) << std::hex << image.pixel(100, 120);

    GF_ZrodloZdjecia from = GF_ZdjecieBrak;
    const QImage photo = ZdjecieDoEksportu(project->Dane.Elementy.front(),
        GF_WachlarzDraw::SourcePicturePath(project->Dane.Elementy.front()),
        media + QStringLiteral("/{KOPIA}.jpg"), 120, 160, &from);
    EXPECT_EQ(from, GF_ZdjecieKopia);
    EXPECT_EQ(photo.size(), QSize(60, 80));
}

// A first fit may leave a corner a rounding error outside the picture (the whole width of a 393 x 600
// picture in a box 144.4 wide starts at -3e-14): the export cuts the part the fit framed, as the screen
// shows it, not the whole picture; so it does for a crop not fitted yet, and for one that frames nothing.
TEST_F(ExportDrawItems, FittedCropAtThePicturesEdgeIsCutAsFitted)
{
    GF_DaneItem p = person(0, 0, 144.4, 144.4, QString());
    UstawPare(p.Crop.PI_ImgW, p.Crop.PI_ImgH, 393, 600);
    GF_DaneItem notFitted = p;
    ASSERT_TRUE(DopasujKadr(p.Crop, 144.4, 144.4));
    ASSERT_LT(p.Crop.PI_X1, 0);
    const QRect fitted(0, 103, 393, 393);
    EXPECT_EQ(ProstokatKadru(p, 393, 600, 1.0), fitted);
    EXPECT_EQ(ProstokatKadru(p, 3 * 393, 1800, 3.0), QRect(0, 310, 1179, 1179));
    EXPECT_EQ(ProstokatKadru(notFitted, 393, 600, 1.0), fitted);
    GF_DaneItem reversed = p;
    std::swap(reversed.Crop.PI_Y1, reversed.Crop.PI_Y2);
    EXPECT_EQ(ProstokatKadru(reversed, 393, 600, 1.0), fitted);
}

// The crop is cut from the source picture in memory, scaled to at most 300 dpi of the printed box,
// and nothing is written into the working folder.
TEST_F(ExportDrawItems, PhotoIsCutInMemoryAtMost300Dpi)
{
    const QString media = dir.filePath(QStringLiteral("Temp"));
    QDir().mkpath(media);
    const QString source = makePhoto(dir.filePath(QStringLiteral("duże.jpg")), 3000, 2400);
    GF_DaneItem p = person(0, 0, 72, 72, source);
    // The working copy is a third of the source; the crop is its green quadrant at zoom 2.
    p.Crop.PI_ImgW = 1000;
    p.Crop.PI_ImgH = 800;
    p.Crop.PI_ScaleInner = 2.0;
    p.Crop.PI_Scale = 800 / 72.0;
    p.Crop.PI_FrameW = 72;
    p.Crop.PI_FrameH = 72;
    p.Crop.PI_X1 = 1100;
    p.Crop.PI_Y1 = 100;
    p.Crop.PI_X2 = 1900;
    p.Crop.PI_Y2 = 700;
    EXPECT_EQ(ProstokatKadru(p, 3000, 2400, 3.0), QRect(1650, 150, 1200, 900));
    GF_ZrodloZdjecia from = GF_ZdjecieBrak;
    const QImage photo = ZdjecieDoEksportu(p, source, QString(), 72, 72, &from);
    EXPECT_EQ(from, GF_ZdjecieZrodlo);
    EXPECT_LE(photo.width(), 300);
    EXPECT_LE(photo.height(), 300);
    for (const QPoint& pt : { QPoint(1, 1), QPoint(photo.width() - 2, photo.height() - 2) })
        EXPECT_TRUE(near(photo.pixel(pt), QColor(0, 255, 0))) << pt.x() << "," << pt.y();

    auto project = emptyProject(10, 14);
    addItem(*project, p);
    const QImage image = png(*project, media);
    EXPECT_TRUE(near(image.pixel(36, 36), QColor(0, 255, 0)));
    EXPECT_TRUE(QDir(media).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList({ QStringLiteral("tempfile*") }, QDir::Files).isEmpty());
}

// Persons whose photos come out the same share one picture in the PDF; every person still shows its own
// photo in place.
TEST_F(ExportDrawItems, EqualPhotosAreHeldOnceInThePdf)
{
    const QString blue = makeFlat(dir.filePath(QStringLiteral("blue.png")), 90, 120, QColor(0, 0, 255));
    const QString red = makeFlat(dir.filePath(QStringLiteral("red.png")), 90, 120, QColor(255, 0, 0));
    auto project = emptyProject(12, 12);
    const struct {
        double x, y;
        QString photo;
        QColor colour;
    } persons[] = { { 20, 20, blue, QColor(0, 0, 255) }, { 180, 20, blue, QColor(0, 0, 255) },
        { 20, 180, red, QColor(255, 0, 0) }, { 180, 180, blue, QColor(0, 0, 255) } };
    for (const auto& p : persons) {
        GF_DaneItem item = person(p.x, p.y, 90, 120, p.photo);
        item.PersonForename.clear();
        item.PersonSurename.clear();
        addItem(*project, item);
    }
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    QString error;
    ASSERT_TRUE(draw.Export(project.get(), pdf, GF_ExportPdf, 144, dir.path(), &error))
        << error.toStdString();

    bool ok = false;
    const QStringList rows
        = QString::fromUtf8(pdftools::run(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdf }, &ok))
              .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_TRUE(ok);
    // One row per drawing (after two header lines); the 11th column is the picture's object number.
    ASSERT_EQ(rows.size(), 2 + 4) << rows.join(u'\n').toStdString();
    QSet<QString> objects;
    for (qsizetype i = 2; i < rows.size(); ++i)
        objects.insert(rows[i].simplified().split(u' ').value(10));
    EXPECT_EQ(objects.size(), 2) << rows.join(u'\n').toStdString();
    const QImage page = pdftools::rasterise(pdf, 72);
    ASSERT_FALSE(page.isNull());
    for (const auto& p : persons)
        EXPECT_TRUE(near(page.pixel(int(p.x) + 45, int(p.y) + 60), p.colour)) << p.x << "," << p.y;
}

// A loaded working copy with enough pixels for 300 dpi of the print is used as it is; a small one
// gives way to the source picture.
TEST_F(ExportDrawItems, WorkingCopyIsUsedWhenFineEnough)
{
    const QString source = makePhoto(dir.filePath(QStringLiteral("src.jpg")), 1200, 1200);
    const struct {
        int copySide;
        double boxPt;
        GF_ZrodloZdjecia from;
    } cases[] = { { 400, 72, GF_ZdjecieKopia }, { 400, 144, GF_ZdjecieZrodlo }, { 300, 72, GF_ZdjecieKopia },
        { 299, 72, GF_ZdjecieZrodlo } };
    for (const auto& c : cases) {
        GF_DaneItem p = person(0, 0, c.boxPt, c.boxPt, source);
        p.Image = std::make_shared<QImage>(c.copySide, c.copySide, QImage::Format_RGB32);
        p.Image->fill(Qt::black);
        GF_ZrodloZdjecia from = GF_ZdjecieBrak;
        const QImage photo = ZdjecieDoEksportu(p, source, QString(), c.boxPt, c.boxPt, &from);
        EXPECT_EQ(from, c.from) << c.copySide << " " << c.boxPt;
        EXPECT_LE(photo.width(), int(c.boxPt / 72 * 300));
    }
}

// Frame outlines, scallops and banner margins are the same whatever zoom the screen last used.
TEST_F(ExportDrawItems, FramesDoNotDependOnTheScreenZoom)
{
    auto project = emptyProject(21, 29.7);
    GF_DaneItem scalloped = person(100, 100, 150, 200, QString());
    scalloped.Style.FramePerson = 8;
    addItem(*project, scalloped);
    GF_DaneItem banner = text(300, 400, QStringLiteral("Wstęga"));
    banner.Style.FrameText = 9;
    addItem(*project, banner);
    const double saved = gView.Zoom;
    gView.Zoom = 0.25;
    const std::vector<PdfOp> small = capture(draw, *project);
    gView.Zoom = 1.5;
    const std::vector<PdfOp> large = capture(draw, *project);
    gView.Zoom = saved;
    const auto paths = opsOf(small, PdfOpKind::DrawPath);
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths, opsOf(large, PdfOpKind::DrawPath));
    // 150 points hold trunc(150 / 4 mm) = 13 scallops along the top: 13 curves of 3 points each per edge.
    const QPainterPath& scallops = paths.front().Path;
    EXPECT_EQ(scallops.elementCount(), 1 + 3 * (2 * 13 + 2 * int(200 / GF_WachlarzDraw::MmToPt(4))));
}

// A sign clips the photo linked to it to the glyph and draws it with a box frame, while the item
// keeps its own frame kind.
TEST_F(ExportDrawItems, SignClipsItsPhoto)
{
    const QString photo = makeFlat(dir.filePath(QStringLiteral("r.png")), 50, 50, QColor(255, 0, 0));
    auto project = emptyProject(10, 14);
    GF_DaneItem s = sign(40, 40, 200, 3);
    s.Style.FramePerson = 0;
    addItem(*project, s);
    GF_DaneItem p = person(40, 40, s.Width, s.Height, photo);
    p.ClipItemID = 3;
    p.Style.FramePerson = 3;
    p.PersonForename.clear();
    p.PersonSurename.clear();
    addItem(*project, p);
    const QImage image = png(*project, dir.path());
    const GF_DaneItem& drawn = project->Dane.Elementy.back();
    EXPECT_EQ(drawn.Style.FramePerson, 3);
    // The ring of the O shows the photo, its hole and the box corners do not.
    const QPointF centre(40 + s.Width / 2, 40 + s.Height / 2);
    EXPECT_TRUE(near(image.pixel(int(centre.x()), int(40 + s.Height * 0.04)), QColor(255, 0, 0)));
    EXPECT_GT(qGray(image.pixel(centre.toPoint())), 240);
    EXPECT_GT(qGray(image.pixel(43, 43)), 240);
}

// Each frame kind clips the photo to its shape and draws its lines: none, a box, an ellipse or an
// outline path; with the outer lines shown there are three lines, else one.
TEST_F(ExportDrawItems, FrameKindsClipAndOutline)
{
    const struct {
        int frame;
        bool outer;
        size_t clips, boxes, ellipses, paths;
    } cases[] = {
        { 0, true, 0, 0, 0, 0 },
        { 1, true, 0, 3, 0, 0 },
        { 1, false, 0, 1, 0, 0 },
        { 2, true, 1, 0, 3, 0 },
        { 3, true, 1, 0, 0, 3 },
        { 8, false, 1, 0, 0, 1 },
    };
    for (const auto& c : cases) {
        auto project = emptyProject(10, 14);
        GF_DaneItem p = person(40, 40, 90, 120, QString());
        p.PersonForename.clear();
        p.PersonSurename.clear();
        p.Style.FramePerson = c.frame;
        p.Style.FrameBorderOutShow = c.outer;
        addItem(*project, p);
        const std::vector<PdfOp> ops = capture(draw, *project);
        const auto boxes = opsOf(ops, PdfOpKind::DrawBox);
        size_t outlines = 0;
        for (const PdfOp& op : boxes)
            outlines += op.Option == 0;
        EXPECT_EQ(opsOf(ops, PdfOpKind::ClipToPath).size(), c.clips) << c.frame;
        EXPECT_EQ(outlines, c.boxes) << c.frame;
        EXPECT_EQ(opsOf(ops, PdfOpKind::DrawEllipse).size(), c.ellipses) << c.frame;
        EXPECT_EQ(opsOf(ops, PdfOpKind::DrawPath).size(), c.paths) << c.frame;
        for (const PdfOp& op : opsOf(ops, PdfOpKind::DrawEllipse))
            EXPECT_NEAR(op.State.LineWidth, GF_WachlarzDraw::CmToPt(0.06), 1e-9);
    }
}

// The caption box sits 0.3 cm under the photo, left-flush, centred or right-flush, its fill
// translucent and its border opaque.
TEST_F(ExportDrawItems, CaptionBoxPlacement)
{
    for (int align : { 0, 1, 2 }) {
        auto project = emptyProject(10, 14);
        GF_DaneItem p = person(100, 40, 90, 120, QString());
        p.Style.FramePerson = 0;
        p.Style.SignatureFrameAlign = align;
        p.Style.SignatureFrameType = 1;
        p.Style.SignatureFrameTransparancy = 10;
        addItem(*project, p);
        const std::vector<PdfOp> ops = capture(draw, *project);
        auto boxes = opsOf(ops, PdfOpKind::DrawBox); // background, photo placeholder, caption fill and border
        ASSERT_EQ(boxes.size(), 4u) << align;
        boxes.erase(boxes.begin(), boxes.begin() + 2);
        const QRectF box = boxes[0].Rect;
        EXPECT_EQ(boxes[0].Option, 1);
        EXPECT_EQ(boxes[0].State.Transparency, 80);
        EXPECT_EQ(boxes[1].State.Transparency, 0);
        EXPECT_NEAR(box.top(), 160 + GF_WachlarzDraw::CmToPt(0.3), 1e-6);
        if (align == 0)
            EXPECT_NEAR(box.left(), 100, 1e-6);
        else if (align == 2)
            EXPECT_NEAR(box.right(), 190, 1e-6);
        else
            EXPECT_NEAR(box.center().x(), 145, 1e-6);
        const auto texts = opsOf(ops, PdfOpKind::DrawTextBox);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].Text, QStringLiteral("Józef Żółkiewski"));
        EXPECT_EQ(texts[0].State.TextAlign, 1);
    }
}

// Line visibility becomes the layer's transparency, capped at 80.
TEST(ExportDrawLines, LineTransparency)
{
    const struct {
        int visibility, transparency;
    } cases[] = { { 100, 0 }, { 15, 80 }, { 10, 80 }, { 50, 50 }, { 120, 0 } };
    for (const auto& c : cases) {
        GF_ParametryLinii line;
        line.LineTransparancy = c.visibility;
        EXPECT_EQ(GF_WachlarzDraw::LineTransparency(line), c.transparency) << c.visibility;
    }
}

// A dashed line with an end head: a filled head, then a shaft stopping 3 w short of the end, with
// dashes of 2 w; a block arrow is one filled and outlined polygon of 11 points.
TEST_F(ExportDrawItems, LinesAndArrows)
{
    auto project = emptyProject(10, 14);
    GF_DaneItem l = line(20, 100, 220, 100, 0);
    l.LineParams.LineStyle = 1;
    l.LineParams.LineWidth = 1.0;
    addItem(*project, l);
    addItem(*project, line(20, 200, 220, 250, 1));
    const std::vector<PdfOp> ops = capture(draw, *project);
    const double w = GF_WachlarzDraw::MmToPt(1.0);
    const auto lines = opsOf(ops, PdfOpKind::DrawLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].Line.x2(), 220 - 3 * w, 0.01);
    EXPECT_NEAR(lines[0].State.DashLength, 2 * w, 1e-9);
    const auto paths = opsOf(ops, PdfOpKind::DrawPath);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].Option, 1);
    EXPECT_EQ(paths[1].Option, 2);
    EXPECT_EQ(paths[1].Path.elementCount(), 11); // P0 .. P10, the last one back on the first
}

// A framed text with a gradient fill: the fill is a shading named after the item, the text is drawn
// run by run in plain and bold fonts, and the block is centred on X.
TEST_F(ExportDrawItems, TextRunsAndFrame)
{
    auto project = emptyProject(21, 29.7);
    GF_DaneItem t = text(300, 300, QStringLiteral("Ala <b>Kowalska</b>"));
    t.Align = 1;
    t.Style.FrameText = 5;
    t.Style.FrameColorTloType = 3;
    GF_DaneItem& added = addItem(*project, t);
    const int id = added.ItemID;
    const std::vector<PdfOp> ops = capture(draw, *project);
    const auto texts = opsOf(ops, PdfOpKind::DrawTextBox);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Text, QStringLiteral("Ala "));
    EXPECT_EQ(texts[1].Text, QStringLiteral("Kowalska"));
    EXPECT_NE(texts[0].State.Font, texts[1].State.Font);
    EXPECT_LT(texts[0].Rect.left(), 300);
    const auto paths = opsOf(ops, PdfOpKind::DrawPath);
    ASSERT_EQ(paths.size(), 3u);
    ASSERT_TRUE(paths[0].State.Shading.has_value());
    EXPECT_EQ(paths[0].State.Shading->Name, QStringLiteral("textback_%1").arg(id));
    EXPECT_FALSE(paths[1].State.Shading.has_value() && paths[1].Option != 0);
}
