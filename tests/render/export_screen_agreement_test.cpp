// Screen and export draw the same: caption boxes stay inside their rectangle, frame kinds past the
// last outline show nothing in either, a block arrow's gradient runs the same way in both, a photo crop
// stored for a picture of another size frames the same part of the photo in both, a photo whose file was
// replaced shows the new picture in both, a crop that frames nothing shows the photo fitted in both, and a
// photo changed in ways its working copies cannot follow at once shows as it prints, with few copies made.

#include "crop_support.h"
#include "export_draw_support.h"
#include "model/BezpiecznyPlik.h"
#include "model/GfKadrowanie.h"
#include "model/Globalneunit.h"
#include "pdf_tools.h"
#include "render/PainterRules.h"
#include "view_support.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPainterPathStroker>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <map>

#include <sys/stat.h>

using namespace exportdraw;

namespace {

struct ExportScreenAgreement : ::testing::Test {
    QTemporaryDir dir;
    GF_WachlarzDraw draw;
    bool savedPlaceholder = PictureTloShow;

    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { PictureTloShow = savedPlaceholder; }

    /// The page exported as PNG at dpi, and as PDF rasterised by poppler at the same dpi.
    std::pair<QImage, QImage> exportBoth(GF_WachlarzProjekt& project, int dpi)
    {
        QString error;
        const QString png = dir.filePath(QStringLiteral("page.png"));
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        EXPECT_TRUE(draw.Export(&project, png, GF_ExportPng, dpi, dir.path(), &error)) << error.toStdString();
        EXPECT_TRUE(draw.Export(&project, pdf, GF_ExportPdf, dpi, dir.path(), &error)) << error.toStdString();
        return { QImage(png).convertToFormat(QImage::Format_RGB32), pdftools::rasterise(pdf, dpi) };
    }

    /// A project read from a file; with `load`, its pictures loaded as the main window loads them once a
    /// project is open, with the working copies in the test's folder.
    std::unique_ptr<GF_WachlarzProjekt> open(const QString& path, bool load)
    {
        auto project = std::make_unique<GF_WachlarzProjekt>();
        EXPECT_TRUE(WczytajPlikProjektu(*project, path));
        if (load) {
            GFView loader;
            loader.Project = project.get();
            loader.ReloadItemImages(dir.path());
        }
        return project;
    }

    /// The page exported as PNG at 144 dpi (two pixels a point), the working copies in the test's folder.
    QImage png(GF_WachlarzProjekt& project)
    {
        QString error;
        const QString out = dir.filePath(QStringLiteral("page.png"));
        EXPECT_TRUE(draw.Export(&project, out, GF_ExportPng, 144, dir.path(), &error)) << error.toStdString();
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }
};

/// The screen's drawing of one item at zoom 1 (one pixel per point) on a white page of the project's size.
QImage screen(GF_WachlarzProjekt& project, GF_DaneItem& item)
{
    GFView view;
    view.Project = &project;
    view.PageWidth = GF_WachlarzDraw::CmToPt(project.Width);
    view.PageHeight = GF_WachlarzDraw::CmToPt(project.Height);
    view.ResetView();
    view.Zoom = 1;
    QImage canvas = PainterRules::NewCanvas(int(std::ceil(view.PageWidth)), int(std::ceil(view.PageHeight)));
    QPainter painter(&canvas);
    PainterRules::ApplyRenderHints(painter);
    if (item.TypeItem == GF_TypLinia)
        view.DrawLineItem(painter, item, false);
    else
        view.DrawPersonItem(painter, item);
    painter.end();
    return canvas.convertToFormat(QImage::Format_RGB32);
}

bool isBorderBlue(QRgb p)
{
    return qBlue(p) > 150 && qRed(p) < 110 && qGreen(p) < 110;
}

int distance(const QColor& a, const QColor& b)
{
    return std::max(
        { std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()) });
}

} // namespace

// A rounded corner never takes more than half of either side, and the outline never turns back on
// itself: stroked with the page's pen (miter joins), it stays within the box and half the pen's width.
TEST(RoundedOutline, StrokeStaysInTheBox)
{
    const struct {
        double w, h, r;
    } cases[] = { { 100, 10, 6.2 }, { 100, 15, 6.2 }, { 8, 40, 6.2 }, { 5, 5, 10 }, { 100, 40, 6.2 },
        { 30, 20, 0 } };
    for (const auto& c : cases) {
        QPainterPath path;
        PainterRules::AddRoundedRect(path, 10, 20, c.w, c.h, c.r);
        EXPECT_NEAR(path.boundingRect().width(), c.w, 1e-6);
        EXPECT_NEAR(path.boundingRect().height(), c.h, 1e-6);
        const QPen pen = PainterRules::MakePen(Qt::black, 1.5);
        QPainterPathStroker stroker(pen);
        const QRectF stroke = stroker.createStroke(path).boundingRect();
        const QRectF allowed = QRectF(10, 20, c.w, c.h).adjusted(-0.76, -0.76, 0.76, 0.76);
        EXPECT_TRUE(allowed.contains(stroke))
            << c.w << "x" << c.h << " r " << c.r << ": " << stroke.x() << "," << stroke.y() << " "
            << stroke.width() << "x" << stroke.height();
        // The corners are still round where the box is large enough.
        if (c.r > 0 && c.w >= 2 * c.r && c.h >= 2 * c.r) {
            EXPECT_FALSE(path.contains(QPointF(10.3, 20.3)));
        }
    }
}

// Every caption-box kind at 6, 8 and 12 pt: the exported PNG, the PDF's raster and the screen show the
// border only within the box's rectangle (the wavy kind bulges sideways by its shape, never up or down).
TEST_F(ExportScreenAgreement, CaptionBoxStrokeStaysInItsRectangle)
{
    PictureTloShow = false;
    const int dpi = 144;
    const double r = GF_WachlarzDraw::MmToPt(2.2); // the shapes' radius at zoom 1
    // Border pixels inside and outside a rectangle of page units, on a picture of pxPerUnit.
    const auto count = [](const QImage& image, double pxPerUnit, const QRectF& allowed, int& inside) {
        int outside = 0;
        inside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (isBorderBlue(image.pixel(x, y)))
                    ++(allowed.contains(QPointF((x + 0.5) / pxPerUnit, (y + 0.5) / pxPerUnit)) ? inside
                                                                                               : outside);
        return outside;
    };
    for (int size : { 6, 8, 12 }) {
        QRectF rect; // the export's box, from the plain box of the same caption
        for (int kind : { 1, 0, 2, 3, 4 }) {
            auto project = emptyProject(8, 8);
            GF_DaneItem p = person(40, 30, 120, 60, QString());
            p.PersonForename = QStringLiteral("Jan");
            p.PersonSurename = QStringLiteral("Ząb");
            p.Style.FramePerson = 0;
            p.Style.SignatureFrameType = kind;
            p.Style.SignatureFrameFontSize = size;
            p.Style.SignatureFrameFill = 0xFFFFFF;
            p.Style.SignatureFrameBorder = 0xFF0000; // blue
            p.Style.SignatureFrameFontColor = 0x000000;
            GF_DaneItem& item = addItem(*project, p);
            if (kind == 1) {
                const auto boxes = opsOf(capture(draw, *project), PdfOpKind::DrawBox);
                ASSERT_FALSE(boxes.empty());
                rect = boxes.back().Rect;
            }
            const double sideways = kind == 3 ? r / 3 : 0.0;
            const auto where = [&](const char* which) {
                return "kind " + std::to_string(kind) + " size " + std::to_string(size) + " " + which;
            };
            const double pen = GF_WachlarzDraw::CmToPt(0.05) / 2 + 1.0;
            const QRectF allowed = rect.adjusted(-sideways - pen, -pen, sideways + pen, pen);
            const auto [png, raster] = exportBoth(*project, dpi);
            for (const QImage* image : { &png, &raster }) {
                ASSERT_FALSE(image->isNull());
                const char* which = image == &png ? "png" : "pdf";
                int inside = 0;
                EXPECT_EQ(count(*image, dpi / 72.0, allowed, inside), 0) << where(which);
                EXPECT_EQ(inside > 0, kind != 0) << where(which);
            }
            // The screen at zoom 1, its pen one pixel wide.
            const QImage onScreen = screen(*project, item);
            ASSERT_TRUE(item.HasCaptionBox);
            const QRectF box = item.CaptionBox.adjusted(-sideways - 1.5, -1.5, sideways + 1.5, 1.5);
            int inside = 0;
            EXPECT_EQ(count(onScreen, 1.0, box, inside), 0) << where("screen");
            EXPECT_EQ(inside > 0, kind != 0) << where("screen");
        }
    }
}

// Frame kinds past the last outline show neither a frame, nor the photo, nor its placeholder: the
// screen and the export give the same (empty) pixels over the item's area, for persons and pictures.
TEST_F(ExportScreenAgreement, FrameKindsPastTheOutlinesShowNothing)
{
    const QString photo = makeFlat(dir.filePath(QStringLiteral("zdjecie.png")), 90, 120, QColor(200, 0, 0));
    for (bool picture : { false, true }) {
        for (bool placeholder : { false, true }) {
            PictureTloShow = placeholder;
            for (int kind = 9; kind <= 15; ++kind) {
                auto project = emptyProject(8, 8);
                project->ShowCaptions = false;
                GF_DaneItem p = person(40, 30, 90, 120, placeholder ? QString() : photo);
                p.PersonForename.clear();
                p.PersonSurename.clear();
                if (picture) {
                    p.TypeItem = GF_TypObraz;
                    p.Style.Frame = kind;
                } else {
                    p.Style.FramePerson = kind;
                }
                p.Image = placeholder ? nullptr : std::make_shared<QImage>(QImage(photo));
                GF_DaneItem& item = addItem(*project, p);
                const QImage onScreen = screen(*project, item);
                const auto [png, raster] = exportBoth(*project, 72);
                const QRect area(30, 20, 110, 140); // the item with a margin around it
                for (const QImage* image : { &png, &raster }) {
                    ASSERT_FALSE(image->isNull());
                    const double diff = meanDifference(onScreen.copy(area), image->copy(area));
                    EXPECT_EQ(diff, 0.0) << "kind " << kind << " picture " << picture << " placeholder "
                                         << placeholder << (image == &png ? " png" : " pdf");
                }
                EXPECT_EQ(QColor(png.pixel(85, 90)), QColor(Qt::white)) << kind;
            }
        }
    }
}

// A block arrow's gradient: the colours at its tail and at its head agree between screen and export
// (PNG and the PDF's raster), for arrows in several directions, opaque and translucent.
TEST_F(ExportScreenAgreement, BlockArrowGradientAgrees)
{
    const struct {
        double x1, y1, x2, y2;
        int visibility;
    } arrows[] = {
        { 40, 200, 200, 40, 100 }, // bottom left to top right
        { 40, 40, 200, 200, 100 }, // top left to bottom right
        { 200, 200, 40, 60, 100 }, // bottom right to top left
        { 120, 210, 120, 30, 100 }, // upwards
        { 30, 120, 210, 120, 100 }, // left to right: one colour along it, as on screen
        { 40, 200, 200, 40, 60 }, // translucent
    };
    for (const auto& a : arrows) {
        auto project = emptyProject(8.5, 8.5);
        GF_DaneItem l = line(a.x1, a.y1, a.x2, a.y2, 1);
        l.LineParams.LineWidth = 4;
        l.LineParams.LineEnd = 1;
        l.LineParams.LineBrushFrom = 0x0000FF; // red at the start
        l.LineParams.LineBrushTo = 0xFF0000; // blue at the end
        l.LineParams.LineColor = 0x000000;
        l.LineParams.LineTransparancy = a.visibility;
        GF_DaneItem& item = addItem(*project, l);
        const QImage onScreen = screen(*project, item);
        const auto [png, raster] = exportBoth(*project, 72);
        const QLineF axis(a.x1, a.y1, a.x2, a.y2);
        const QPointF tail = axis.pointAt(0.1), head = axis.pointAt(0.85);
        const QColor screenTail = testsupport::meanAround(onScreen, tail),
                     screenHead = testsupport::meanAround(onScreen, head);
        const std::string where = std::to_string(int(a.x1)) + "," + std::to_string(int(a.y1)) + " -> "
            + std::to_string(int(a.x2)) + "," + std::to_string(int(a.y2)) + " at "
            + std::to_string(a.visibility);
        if (a.y1 != a.y2) { // the start's colour at the tail, the end's towards the head
            EXPECT_GT(screenTail.red(), screenTail.blue() + 40) << where;
            EXPECT_GT(screenHead.blue(), screenHead.red() + 40) << where;
        }
        for (const QImage* image : { &png, &raster }) {
            ASSERT_FALSE(image->isNull());
            const char* which = image == &png ? " png" : " pdf";
            EXPECT_LE(distance(testsupport::meanAround(*image, tail), screenTail), 16)
                << where << which << " tail " << testsupport::meanAround(*image, tail).name().toStdString()
                << " vs " << screenTail.name().toStdString();
            EXPECT_LE(distance(testsupport::meanAround(*image, head), screenHead), 16)
                << where << which << " head " << testsupport::meanAround(*image, head).name().toStdString()
                << " vs " << screenHead.name().toStdString();
        }
    }
}

// The page's pen keeps a miter join whole for the same angles between two lines in Qt's stroker (screen,
// PNG) as a PDF reader does by the PDF's rule at the limit the PDF is written with.
TEST(PdfMiterLimit, WholeForTheSameAnglesAsQt)
{
    const QPen pen = PainterRules::MakePen(Qt::black, 10);
    const double limit = PdfStroke::MiterLimit(pen.miterLimit());
    EXPECT_NEAR(limit, std::sqrt(101.0), 1e-12);
    int whole = 0;
    for (double degrees = 4; degrees <= 40; degrees += 0.05) {
        const double half = degrees / 2 * M_PI / 180;
        QPainterPath v; // lines meeting at (0, 0), the join pointing down
        v.moveTo(-100 * std::sin(half), -100 * std::cos(half));
        v.lineTo(0, 0);
        v.lineTo(100 * std::sin(half), -100 * std::cos(half));
        const double tip = QPainterPathStroker(pen).createStroke(v).boundingRect().bottom();
        const bool qtWhole = std::abs(tip - 5 / std::sin(half)) < 1e-6;
        const bool pdfWhole = 1 / std::sin(half) <= limit;
        if (std::abs(1 / std::sin(half) - limit) > 1e-3) {
            EXPECT_EQ(qtWhole, pdfWhole) << degrees << " degrees";
        }
        whole += qtWhole;
    }
    EXPECT_GT(whole, 0);
    EXPECT_LT(whole, 721);
}

namespace {

/// The ink of a picture: pixels darker than mid grey (a frame line at half its coverage or more).
std::vector<bool> ink(const QImage& image)
{
    std::vector<bool> mask(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask[size_t(y) * size_t(image.width()) + size_t(x)] = qGray(image.pixel(x, y)) < 128;
    return mask;
}

/// The ink of `a` farther than `r` pixels (across or along, each) from any ink of `b`: its count and the
/// first such pixel. Both pictures have the same size.
int inkAway(const QImage& a, const QImage& b, int r, QPoint& first)
{
    const int w = a.width(), h = a.height();
    const std::vector<bool> from = ink(a), to = ink(b);
    // `to` widened by r across, then along.
    std::vector<bool> across(to.size()), near(to.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int d = -r; d <= r && !across[size_t(y) * w + x]; ++d)
                across[size_t(y) * w + x] = x + d >= 0 && x + d < w && to[size_t(y) * w + x + d];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int d = -r; d <= r && !near[size_t(y) * w + x]; ++d)
                near[size_t(y) * w + x] = y + d >= 0 && y + d < h && across[size_t(y + d) * w + x];
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (from[size_t(y) * w + x] && !near[size_t(y) * w + x] && count++ == 0)
                first = QPoint(x, y);
    return count;
}

/// The page as the view paints it at a zoom, in page pixels (white where the view shows none of it).
QImage viewPage(GF_WachlarzProjekt& project, double zoom)
{
    GFView view;
    view.Project = &project;
    view.PageWidth = GF_WachlarzDraw::CmToPt(project.Width);
    view.PageHeight = GF_WachlarzDraw::CmToPt(project.Height);
    const int w = int(std::ceil(view.PageWidth * zoom)), h = int(std::ceil(view.PageHeight * zoom));
    // A viewport as large as the page at the zoom, less part of a pixel, so that the zoom is not
    // raised to fit the page; the view is allowed to zoom that far.
    const int viewportW = int(view.PageWidth * zoom) + 2 * view.Margin;
    const int viewportH = int(view.PageHeight * zoom) + 2 * view.Margin;
    QImage canvas(viewportW, viewportH, QImage::Format_ARGB32_Premultiplied);
    view.SetCanvas(false, &canvas, viewportW, viewportH);
    view.MaxZoom = zoom;
    view.RestoreViewState(zoom, 0, 0, 0, 0);
    view.PaintView();
    EXPECT_EQ(view.Zoom, zoom);
    QImage page(w, h, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    const QRect shown = view.PaintWindow;
    painter.drawImage(shown.topLeft() + QPoint(view.PageCanvas.OriginX, view.PageCanvas.OriginY),
        view.PageCanvas.Image.copy(shown));
    return page;
}

} // namespace

// Frames of persons and pictures of every kind, tall and narrow, very narrow, wide and flat, and of a
// photo's shape, with one frame line and with three: the view at zoom 2, the PNG export and the PDF rendered
// by poppler, both at 144 dpi, show the same lines with their spikes whole (no ink of one lies more than two
// pixels from ink of another).
TEST_F(ExportScreenAgreement, FrameSpikesAgree)
{
    PictureTloShow = false;
    const struct {
        const char* name;
        double w, h;
        int columns;
    } shapes[] = {
        { "tall", 43, 264, 8 }, // 15 x 93 mm
        { "very tall", 20, 240, 8 },
        { "wide", 264, 43, 1 },
        { "photo", 90, 120, 4 },
    };
    // Every page is painted by the view before any is exported: the PDF's check starts poppler, and the
    // thread sanitizer reads a test's later hand-overs to the paint threads wrongly once a process has
    // been started (tools/tsan.sh).
    struct Case {
        std::string where;
        std::unique_ptr<GF_WachlarzProjekt> project;
        QImage onScreen;
    };
    std::vector<Case> cases;
    for (const auto& shape : shapes) {
        for (bool three : { false, true }) {
            const double step = 30; // between items, far more than a spike reaches
            const int rows = (8 + shape.columns - 1) / shape.columns;
            const double pageW = 2 * step + shape.columns * (shape.w + step);
            const double pageH = 2 * step + rows * (shape.h + step);
            auto project = emptyProject(GF_WachlarzDraw::PtToCm(pageW), GF_WachlarzDraw::PtToCm(pageH));
            project->ShowCaptions = false;
            for (int kind = 1; kind <= 8; ++kind) {
                const int column = (kind - 1) % shape.columns, row = (kind - 1) / shape.columns;
                GF_DaneItem p = person(2 * step + column * (shape.w + step),
                    2 * step + row * (shape.h + step), shape.w, shape.h, QString());
                p.PersonForename.clear();
                p.PersonSurename.clear();
                if (kind % 2) {
                    p.Style.FramePerson = kind;
                } else { // a picture: its own frame field
                    p.TypeItem = GF_TypObraz;
                    p.Style.Frame = kind;
                }
                p.Style.FrameBorderOutShow = three;
                p.Style.FrameBorderIn = 0x000000;
                p.Style.FrameBorderOut = 0x800000; // navy
                p.Style.FrameColor = 0x006000; // dark green
                addItem(*project, p);
            }
            const QImage onScreen = viewPage(*project, 2.0);
            cases.push_back({ std::string(shape.name) + (three ? ", three lines" : ", one line"),
                std::move(project), onScreen });
        }
    }
    for (const Case& c : cases) {
        const auto [png, raster] = exportBoth(*c.project, 144);
        const std::string& where = c.where;
        const QImage& onScreen = c.onScreen;
        ASSERT_EQ(png.size(), onScreen.size()) << where;
        ASSERT_EQ(raster.size(), onScreen.size()) << where;
        const struct {
            const QImage *a, *b;
            const char* what;
        } pairs[] = { { &onScreen, &png, "screen beyond png" }, { &png, &onScreen, "png beyond screen" },
            { &png, &raster, "png beyond pdf" }, { &raster, &png, "pdf beyond png" } };
        for (const auto& pair : pairs) {
            QPoint first;
            const int away = inkAway(*pair.a, *pair.b, 2, first);
            EXPECT_EQ(away, 0) << where << ": " << pair.what << ", first at " << first.x() << ","
                               << first.y();
        }
    }
}

// A crop stored for a picture of another size than the one the item shows (its photo replaced by a
// larger or smaller version, a project from elsewhere) frames the part of the photo it chose: on screen
// and in the PNG export, with the picture loaded as a project opens, with it handed over with the crop as
// stored, and in the export of an item whose picture is not loaded. A save writes a crop that agrees with
// itself (with the picture, once loaded), and the project saved and opened again shows the same part; a
// crop stored for the picture's own size is written back as it was read.
TEST_F(ExportScreenAgreement, StoredCropOfAnotherPictureSize)
{
    PictureTloShow = false;
    // The source is three times the working picture (180 x 240) in each direction, as the program
    // makes working pictures.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("zrodla")));
    const QString source = dir.filePath(QStringLiteral("zrodla/zdjecie.png"));
    ASSERT_TRUE(testsupport::gradientPhoto(540, 720).save(source));
    const QRectF frame(40, 30, 90, 120);
    const QString file = dir.filePath(QStringLiteral("projekt.tnk"));
    const QString again = dir.filePath(QStringLiteral("zapisany.tnk"));
    // The file's crop frames the chosen part of a picture of the file's own PI_ImgW x PI_ImgH.
    const auto agrees = [](const GF_KadrZdjecia& c) {
        return std::abs(c.PI_X1 / c.PI_ImgW - 1.0 / 6) < 1e-3
            && std::abs(c.PI_X2 / c.PI_ImgW - 2.0 / 3) < 1e-3 && std::abs(c.PI_Y1 / c.PI_ImgH - 0.25) < 1e-3
            && std::abs(c.PI_Y2 / c.PI_ImgH - 0.75) < 1e-3;
    };
    const int tolerance = 10;
    for (bool picture : { false, true }) {
        for (const testsupport::StoredSize& stored : testsupport::kStoredSizes) {
            const std::string where = std::string(picture ? "picture, " : "person, ") + stored.name;
            auto made = emptyProject(8, 8);
            made->ShowCaptions = false;
            GF_DaneItem p = person(frame.x(), frame.y(), frame.width(), frame.height(), source);
            p.ImgFileNameMD5 = picture ? QStringLiteral("obraz.png") : QStringLiteral("osoba.png");
            if (picture) {
                p.TypeItem = GF_TypObraz;
                p.Style.Frame = 1;
            }
            p.Crop = testsupport::storedCrop(stored.w, stored.h, frame.width(), frame.height());
            addItem(*made, p);
            ASSERT_TRUE(ZapiszPlikProjektu(*made, file, false)) << where;

            auto opened = open(file, true);
            GF_DaneItem& shown = opened->Dane.Elementy.front();
            ASSERT_TRUE(shown.Image) << where;
            ASSERT_EQ(shown.Image->size(), QSize(180, 240)) << where;
            auto handed = open(file, false);
            handed->Dane.Elementy.front().Image = shown.Image;
            auto unloaded = open(file, false);

            for (GF_WachlarzProjekt* project : { opened.get(), handed.get() }) {
                const char* how = project == opened.get() ? " loaded" : " handed over";
                EXPECT_LE(testsupport::offTheChosenPart(viewPage(*project, 2.0), 2.0, frame), tolerance)
                    << where << how << ", screen";
                EXPECT_LE(testsupport::offTheChosenPart(png(*project), 2.0, frame), tolerance)
                    << where << how << ", png";
            }
            EXPECT_LE(testsupport::offTheChosenPart(png(*unloaded), 2.0, frame), tolerance)
                << where << " not loaded, png";

            // The picture handed over with the crop as stored: what a save writes agrees with itself.
            ASSERT_TRUE(ZapiszPlikProjektu(*handed, again, false)) << where;
            EXPECT_TRUE(agrees(open(again, false)->Dane.Elementy.front().Crop)) << where << " handed over";
            // Loaded: the save writes the crop in the pixels of the picture, and shows it again so.
            ASSERT_TRUE(ZapiszPlikProjektu(*opened, again, false)) << where;
            const auto reopened = open(again, true);
            const GF_KadrZdjecia& c = reopened->Dane.Elementy.front().Crop;
            EXPECT_TRUE(agrees(c)) << where;
            EXPECT_EQ(c.PI_ImgW, 180) << where;
            EXPECT_EQ(c.PI_ImgH, 240) << where;
            EXPECT_LE(testsupport::offTheChosenPart(viewPage(*reopened, 2.0), 2.0, frame), tolerance)
                << where << " saved and opened again, screen";
            if (stored.w == 180 && stored.h == 240) {
                EXPECT_EQ(testsupport::cropLines(again), testsupport::cropLines(file)) << where;
            }
        }
    }
}

// A photo whose file is replaced by another picture (an edit in another program, a new scan under the same
// name), of the same size and of another, dated before its working copy was made (a copy that keeps its
// date): once the project is opened again, the screen shows the new picture as the PNG and the PDF print
// it, with the part the crop chose; so does the PNG of the project before its pictures are loaded, for a
// frame small enough to be printed from the working copy and for one that needs the source.
TEST_F(ExportScreenAgreement, ReplacedPhotoShowsOnScreenAsPrinted)
{
    PictureTloShow = false;
    const QString source = dir.filePath(QStringLiteral("zdjecie.png"));
    const QString file = dir.filePath(QStringLiteral("projekt.tnk"));
    const QRectF frames[] = { QRectF(40, 30, 90, 120), QRectF(160, 30, 21, 28) };
    const QString copies[]
        = { dir.filePath(QStringLiteral("duza.png")), dir.filePath(QStringLiteral("mala.png")) };
    const QRectF chosen(1.0 / 6, 0.25, 0.5, 0.5);
    const auto setTime = [](const QString& path, const QDateTime& time) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime)) << path.toStdString();
    };
    const int tolerance = 10;
    for (const QSize replaced : { QSize(540, 720), QSize(360, 270) }) {
        const std::string size = replaced == QSize(540, 720) ? "same size" : "another size";
        for (const QString& copy : copies)
            QFile::remove(copy);
        ASSERT_TRUE(testsupport::gradientPhoto(540, 720).save(source));
        auto made = emptyProject(8, 8);
        made->ShowCaptions = false;
        for (int i = 0; i < 2; ++i) {
            const QRectF& frame = frames[i];
            GF_DaneItem p = person(frame.x(), frame.y(), frame.width(), frame.height(), source);
            p.ImgFileNameMD5 = QFileInfo(copies[i]).fileName();
            p.Crop = testsupport::storedCrop(540, 720, frame.width(), frame.height());
            addItem(*made, p);
        }
        ASSERT_TRUE(ZapiszPlikProjektu(*made, file, false));
        {
            auto first = open(file, true);
            ASSERT_TRUE(first->Dane.Elementy.front().Image) << size;
            ASSERT_TRUE(ZapiszPlikProjektu(*first, file, false)) << size;
        }
        // The working copies were made, and the project saved after them, a while before the photo was
        // replaced.
        const QDateTime now = QDateTime::currentDateTime();
        for (const QString& copy : copies)
            setTime(copy, now.addSecs(-20));
        setTime(file, now.addSecs(-10));
        ASSERT_TRUE(testsupport::mirroredPhoto(replaced.width(), replaced.height()).save(source));
        setTime(source, now.addSecs(-3600));

        auto unloaded = open(file, false);
        const QImage printedUnloaded = png(*unloaded);
        auto opened = open(file, true);
        const QImage screen = viewPage(*opened, 2.0);
        const auto [printed, pdf] = exportBoth(*opened, 144);
        for (int i = 0; i < 2; ++i) {
            const std::string where = size + (i == 0 ? ", large frame" : ", small frame");
            EXPECT_LE(testsupport::offThePart(screen, 2.0, frames[i], chosen, true), tolerance)
                << where << ", screen";
            EXPECT_LE(testsupport::offThePart(printed, 2.0, frames[i], chosen, true), tolerance)
                << where << ", png";
            EXPECT_LE(testsupport::offThePart(pdf, 2.0, frames[i], chosen, true), tolerance)
                << where << ", pdf";
            EXPECT_LE(testsupport::offThePart(printedUnloaded, 2.0, frames[i], chosen, true), tolerance)
                << where << ", png before the pictures are loaded";
        }
    }
}

// Crops that frame nothing usable of the photo (reversed, empty, less than a pixel, outside the picture,
// with an absurd corner stored for another picture size, with a zero or an absurd zoom inside the frame)
// are taken as no crop: the screen and the PNG, of the project with its pictures loaded and without
// them, and the PDF show the photo fitted in its frame, as without a crop. A save writes the crop that frames
// it so, as it is held, and the project opened again shows the same.
TEST_F(ExportScreenAgreement, CropsThatFrameNothingShowThePhotoFitted)
{
    PictureTloShow = false;
    const QString source = dir.filePath(QStringLiteral("zdjecie.png"));
    ASSERT_TRUE(testsupport::gradientPhoto(540, 720).save(source));
    const QString file = dir.filePath(QStringLiteral("projekt.tnk"));
    const QString again = dir.filePath(QStringLiteral("zapisany.tnk"));
    const QString twice = dir.filePath(QStringLiteral("ponownie.tnk"));
    // A 180 x 240 working picture in a 120 x 90 frame: fitted, its whole width and the middle 135 rows.
    const QRectF frame(30, 40, 120, 90);
    const QRectF fitted(0, 52.5 / 240, 1, 135.0 / 240);
    const struct {
        const char* name;
        double imgW, imgH, x1, y1, x2, y2, inner;
    } cases[] = {
        { "reversed across", 180, 240, 120, 60, 30, 180, 1 },
        { "reversed down", 180, 240, 30, 180, 120, 60, 1 },
        { "empty", 180, 240, 90, 60, 90, 180, 1 },
        { "less than a pixel", 180, 240, 90, 60, 90.4, 180, 1 },
        { "wholly outside the picture", 180, 240, 400, 60, 500, 180, 1 },
        { "reaching far outside the picture", 180, 240, 30, 60, 900, 180, 1 },
        { "an absurd corner, stored for another size", 540, 720, 90, 180, 1e308, 540, 1 },
        { "a zero zoom inside the frame", 180, 240, 30, 60, 120, 180, 0 },
        { "an absurd zoom inside the frame", 180, 240, 30, 60, 120, 180, 1e308 },
    };
    const int tolerance = 10;
    for (const auto& c : cases) {
        QFile::remove(dir.filePath(QStringLiteral("osoba.png")));
        auto made = emptyProject(8, 8);
        made->ShowCaptions = false;
        GF_DaneItem p = person(frame.x(), frame.y(), frame.width(), frame.height(), source);
        p.ImgFileNameMD5 = QStringLiteral("osoba.png");
        GF_KadrZdjecia& k = p.Crop;
        UstawPare(k.PI_ImgW, k.PI_ImgH, c.imgW, c.imgH);
        UstawPare(k.PI_FrameW, k.PI_FrameH, frame.width(), frame.height());
        k.PI_Scale = c.imgW / 180;
        k.PI_ScaleInner = c.inner;
        UstawPare(k.PI_X1, k.PI_Y1, c.x1, c.y1);
        UstawPare(k.PI_X2, k.PI_Y2, c.x2, c.y2);
        addItem(*made, p);
        ASSERT_TRUE(ZapiszPlikProjektu(*made, file, false)) << c.name;

        auto unloaded = open(file, false);
        EXPECT_LE(testsupport::offThePart(png(*unloaded), 2.0, frame, fitted), tolerance)
            << c.name << ", png before the picture is loaded";
        auto opened = open(file, true);
        ASSERT_TRUE(opened->Dane.Elementy.front().Image) << c.name;
        EXPECT_LE(testsupport::offThePart(viewPage(*opened, 2.0), 2.0, frame, fitted), tolerance)
            << c.name << ", screen";
        const auto [printed, pdf] = exportBoth(*opened, 144);
        EXPECT_LE(testsupport::offThePart(printed, 2.0, frame, fitted), tolerance) << c.name << ", png";
        EXPECT_LE(testsupport::offThePart(pdf, 2.0, frame, fitted), tolerance) << c.name << ", pdf";

        ASSERT_TRUE(ZapiszPlikProjektu(*opened, again, false)) << c.name;
        const GF_KadrZdjecia held = opened->Dane.Elementy.front().Crop;
        auto reopened = open(again, false);
        const GF_KadrZdjecia& read = reopened->Dane.Elementy.front().Crop;
        EXPECT_FALSE(KadrBezUzytku(read)) << c.name;
        EXPECT_GT(read.PI_Scale, 0) << c.name;
        for (const auto& [was, is] : { std::pair(held.PI_X1, read.PI_X1), std::pair(held.PI_Y1, read.PI_Y1),
                 std::pair(held.PI_X2, read.PI_X2), std::pair(held.PI_Y2, read.PI_Y2),
                 std::pair(held.PI_ScaleInner, read.PI_ScaleInner), std::pair(held.PI_ImgW, read.PI_ImgW) })
            EXPECT_NEAR(is, was, 0.005) << c.name;
        EXPECT_EQ(read.PI_Scale, held.PI_Scale) << c.name;
        ASSERT_TRUE(ZapiszPlikProjektu(*reopened, twice, false)) << c.name;
        EXPECT_EQ(testsupport::cropLines(twice), testsupport::cropLines(again)) << c.name;
        auto shown = open(again, true);
        EXPECT_LE(testsupport::offThePart(viewPage(*shown, 2.0), 2.0, frame, fitted), tolerance)
            << c.name << ", saved and opened again, screen";
    }
}

// A photo changed in ways its working copies cannot follow at once, the project opened three times after
// the change (saved after the second): the screen, the PNG and the PDF show the same picture in a frame
// small enough to be printed from the working copy and in one that needs the photo itself, and so does
// the PNG of the project that was open while the photo changed. A working folder that cannot be written
// (a folder that refuses writes, a file where the folder should be) leaves the photo as it is now on the
// screen and is told at every open; a change of the photo's rights, owner and times only (its bytes
// written back as a backup puts them) makes no copy again, a photo replaced with its change time ahead of
// the copies' clock and a link pointed at another photo make one, however often the project is opened.
TEST_F(ExportScreenAgreement, ChangedPhotoShowsAsPrintedWithFewCopies)
{
    PictureTloShow = false;
    const QRectF frames[] = { QRectF(40, 30, 90, 120), QRectF(160, 30, 21, 28) };
    const QRectF chosen(1.0 / 6, 0.25, 0.5, 0.5);
    enum Change { Replaced, Metadata, Relinked };
    const struct {
        const char* name;
        Change change;
        bool refusesWrites; // every working copy fails to be written, as on a read-only or full disk
        bool folderIsFile; // a file stands where the working folder should be
        bool clockBehind; // the copies are written an hour before the photo's change time
        bool newPicture; // the page shows the other picture after the change
        int copies; // working copies written over the three opens
    } cases[] = {
        { "working folder refuses writes, photo replaced", Replaced, true, false, false, true, 0 },
        { "working folder is a file, photo replaced", Replaced, false, true, false, true, 0 },
        { "rights, owner and times changed, bytes put back", Metadata, false, false, false, false, 0 },
        { "change time ahead of the copies, rights changed", Metadata, false, false, true, false, 0 },
        { "change time ahead of the copies, photo replaced", Replaced, false, false, true, true, 1 },
        { "link pointed at another photo", Relinked, false, false, false, true, 1 },
    };
    const auto setTime = [](const QString& path, const QDateTime& time) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime)) << path.toStdString();
    };
    // The working copies (not their hidden records) by their inodes: a copy written anew is a new file.
    const auto copiesIn = [](const QString& folder) {
        std::map<QString, ino_t> found;
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            struct stat st { };
            if (::stat(QFile::encodeName(file.filePath()).constData(), &st) == 0)
                found[file.fileName()] = st.st_ino;
        }
        return found;
    };
    const int tolerance = 10;
    int row = 0;
    for (const auto& c : cases) {
        const QDir base(dir.filePath(QStringLiteral("przypadek%1").arg(row++)));
        ASSERT_TRUE(base.mkpath(QStringLiteral(".")));
        const QString work = base.filePath(QStringLiteral("Temp")) + u'/';
        if (c.folderIsFile)
            ASSERT_TRUE(testsupport::writeAll(base.filePath(QStringLiteral("Temp")), "x"));
        else
            ASSERT_TRUE(base.mkpath(QStringLiteral("Temp")));
        const QString photo = base.filePath(QStringLiteral("zdjecie.png"));
        const QString other = base.filePath(QStringLiteral("inne.png"));
        const QString link = base.filePath(QStringLiteral("dowiazanie.png"));
        ASSERT_TRUE(testsupport::gradientPhoto(540, 720).save(photo));
        ASSERT_TRUE(testsupport::mirroredPhoto(540, 720).save(other));
        ASSERT_TRUE(QFile::link(QStringLiteral("zdjecie.png"), link));
        const QString file = base.filePath(QStringLiteral("projekt.tnk"));
        const QString pngFile = base.filePath(QStringLiteral("strona.png"));
        const QString pdfFile = base.filePath(QStringLiteral("strona.pdf"));
        auto made = emptyProject(8, 8);
        made->ShowCaptions = false;
        for (int i = 0; i < 2; ++i) {
            GF_DaneItem p = person(frames[i].x(), frames[i].y(), frames[i].width(), frames[i].height(),
                c.change == Relinked ? link : photo);
            p.ImgFileNameMD5 = i == 0 ? QStringLiteral("duza.png") : QStringLiteral("mala.png");
            p.Crop = testsupport::storedCrop(540, 720, frames[i].width(), frames[i].height());
            addItem(*made, p);
        }
        ASSERT_TRUE(ZapiszPlikProjektu(*made, file, false)) << c.name;
        QString told;
        const auto openLoaded = [&]() {
            auto project = std::make_unique<GF_WachlarzProjekt>();
            EXPECT_TRUE(WczytajPlikProjektu(*project, file));
            GFView loader;
            loader.Project = project.get();
            loader.ReloadItemImages(work);
            told = loader.WorkingCopyProblem;
            return project;
        };
        const auto exported = [&](GF_WachlarzProjekt& project, GF_ExportMode kind, const QString& out) {
            QString error;
            EXPECT_TRUE(draw.Export(&project, out, kind, 144, work, &error)) << c.name << error.toStdString();
        };
        // Opened and saved, as a user does: the working copies made, and older than the project file.
        {
            auto first = openLoaded();
            ASSERT_TRUE(first->Dane.Elementy.front().Image) << c.name;
            ASSERT_TRUE(ZapiszPlikProjektu(*first, file, false)) << c.name;
        }
        auto held = openLoaded();
        const QDateTime now = QDateTime::currentDateTime();
        const auto putClockBehind = [&]() {
            if (c.clockBehind)
                for (const auto& [name, inode] : copiesIn(work))
                    setTime(work + name, now.addSecs(-7200));
        };
        putClockBehind();

        switch (c.change) {
        case Replaced: {
            // Written in place, dated before the copies were made.
            QFile in(other), out(photo);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(out.write(in.readAll()), in.size());
            out.close();
            setTime(photo, now.addSecs(-3600));
            break;
        }
        case Metadata: {
            // Its bytes put back by a restore (a new file), its rights changed and its time touched.
            const QString restored = base.filePath(QStringLiteral("kopia_zapasowa.png"));
            ASSERT_TRUE(QFile::copy(photo, restored));
            ASSERT_EQ(
                ::rename(QFile::encodeName(restored).constData(), QFile::encodeName(photo).constData()), 0);
            ASSERT_TRUE(
                QFile::setPermissions(photo, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
            setTime(photo, now);
            break;
        }
        case Relinked: {
            // As "ln -sfn inne.png dowiazanie.png": a new link put in place of the old one.
            const QString fresh = base.filePath(QStringLiteral("dowiazanie.tmp"));
            ASSERT_TRUE(QFile::link(QStringLiteral("inne.png"), fresh));
            ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(link).constData()), 0);
            break;
        }
        }
        const std::string name = c.name;
        // The project that was open while the photo changed prints one picture in both frames.
        exported(*held, GF_ExportPng, pngFile);
        const QImage heldPng = QImage(pngFile).convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < 2; ++i)
            EXPECT_LE(testsupport::offThePart(heldPng, 2.0, frames[i], chosen, c.newPicture), tolerance)
                << name << (i == 0 ? ", large frame" : ", small frame") << ", png of the project open before";

        std::function<bool(const QImage&, const QString&, QString*)> writer;
        if (c.refusesWrites)
            writer = [](const QImage&, const QString&, QString* why) {
                *why = BezpiecznyPlik::Powod(EROFS);
                return false;
            };
        const auto savedWriter = std::exchange(GFView::WorkingCopyWriter, writer);
        int copies = 0;
        std::unique_ptr<GF_WachlarzProjekt> opened;
        for (int open = 0; open < 3; ++open) {
            const auto before = copiesIn(work);
            opened = openLoaded();
            for (const auto& [fileName, inode] : copiesIn(work)) {
                const auto was = before.find(fileName);
                copies += was == before.end() || was->second != inode ? 1 : 0;
            }
            const bool refused = c.refusesWrites || c.folderIsFile;
            EXPECT_EQ(!told.isEmpty(), refused) << name << ", open " << open << ": " << told.toStdString();
            if (refused) {
                const QString reason = c.folderIsFile ? QStringLiteral("to jest plik, a nie folder")
                                                      : BezpiecznyPlik::Powod(EROFS);
                EXPECT_TRUE(
                    told.startsWith(QStringLiteral("Nie można zapisać kopii roboczych zdjęć w folderze [")
                        + QDir::toNativeSeparators(base.filePath(QStringLiteral("Temp")))
                        + QStringLiteral("]: ") + reason + u'.'))
                    << told.toStdString();
            }
            if (open == 1) {
                ASSERT_TRUE(ZapiszPlikProjektu(*opened, file, false)) << name;
            }
            putClockBehind();
        }
        GFView::WorkingCopyWriter = savedWriter;
        EXPECT_EQ(copies, c.copies) << name;

        const QImage screen = viewPage(*opened, 2.0);
        exported(*opened, GF_ExportPng, pngFile);
        exported(*opened, GF_ExportPdf, pdfFile);
        const QImage printed = QImage(pngFile).convertToFormat(QImage::Format_RGB32);
        const QImage pdf = pdftools::rasterise(pdfFile, 144);
        for (int i = 0; i < 2; ++i) {
            const std::string where = name + (i == 0 ? ", large frame" : ", small frame");
            EXPECT_LE(testsupport::offThePart(screen, 2.0, frames[i], chosen, c.newPicture), tolerance)
                << where << ", screen";
            EXPECT_LE(testsupport::offThePart(printed, 2.0, frames[i], chosen, c.newPicture), tolerance)
                << where << ", png";
            EXPECT_LE(testsupport::offThePart(pdf, 2.0, frames[i], chosen, c.newPicture), tolerance)
                << where << ", pdf";
        }
    }
}
