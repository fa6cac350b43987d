#pragma once
// Projects and pictures for the exporter's drawing tests: a catalog with a real vector theme and a
// picture theme, photos made on the fly, and a project holding every item kind.

#include "item_support.h"
#include "model/Gfprojektunit.h"
#include "model/Gfsvgshape.h"
#include "render/GfTlaSVG.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PdfLibrary.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace exportdraw {

/// A photo of four coloured quadrants (red, green / blue, yellow), written as JPEG or PNG by its name.
inline QString makePhoto(const QString& path, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
    p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
    p.end();
    image.save(path, nullptr, 95);
    return path;
}

/// A one-colour picture.
inline QString makeFlat(const QString& path, int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, nullptr, 95);
    return path;
}

/// Fills the view's catalog from a private copy of the program folder's KLAS_dr4 shape and one
/// picture theme OBRAZ_test (a flat green picture), as the program does at start-up.
inline void loadCatalog(const QString& folder)
{
    const QString themes = folder + QStringLiteral("/Background/");
    QDir().mkpath(themes);
    QFile::copy(testsupport::assetPath(QStringLiteral("Background/KLAS_dr4.svg_clean")),
        themes + QStringLiteral("KLAS_dr4.svg_clean"));
    makeFlat(themes + QStringLiteral("OBRAZ_test.jpg"), 200, 280, QColor(0, 160, 0));
    gView.ThemeCatalog = GFTlaSVG();
    gView.ThemeCatalog.Load(themes, folder + QStringLiteral("/Motywy"), folder + QStringLiteral("/Template"),
        folder + QStringLiteral("/data"));
    gView.CurrentTheme = nullptr;
}

/// Registers the program's corner font.
inline void registerCornerFont()
{
    static const int id
        = QFontDatabase::addApplicationFont(testsupport::assetPath(QStringLiteral("TarnikaFont.ttf")));
    (void)id;
}

/// An empty A4 portrait project with a white one-colour background and no theme.
inline std::unique_ptr<GF_WachlarzProjekt> emptyProject(double widthCm = 21.0, double heightCm = 29.7)
{
    auto project = std::make_unique<GF_WachlarzProjekt>();
    project->Width = widthCm;
    project->Height = heightCm;
    project->PhotoAspect = 0.75;
    project->Tlo.Type = 0;
    project->Tlo.ColorFrom = 0xFFFFFF;
    project->Tlo.ColorTo = 0xFFFFFF;
    project->Tlo.Theme.clear();
    project->Tlo.Snow = 0;
    project->Narozniki.Type = 0;
    project->Line1Type = 1;
    project->Line2Type = -1;
    project->Line3Type = -1;
    return project;
}

inline GF_DaneItem& addItem(GF_WachlarzProjekt& project, GF_DaneItem item)
{
    item.ItemID = int(project.Dane.Elementy.size()) + 1;
    project.Dane.Elementy.push_back(std::move(item));
    return project.Dane.Elementy.back();
}

/// A person with a photo file and a Polish caption.
inline GF_DaneItem person(double x, double y, double w, double h, const QString& photo)
{
    GF_DaneItem item = testsupport::item(GF_TypOsoba, x, y, w, h);
    item.ImgFileName = photo;
    item.PersonForename = QStringLiteral("Józef");
    item.PersonSurename = QStringLiteral("Żółkiewski");
    item.Style.FramePerson = 1;
    item.Style.SignatureFrameFontName = QStringLiteral("DejaVu Sans");
    return item;
}

/// A text item in DejaVu Sans.
inline GF_DaneItem text(double x, double y, const QString& markup)
{
    GF_DaneItem item;
    item.TypeItem = GF_TypTekst;
    item.X = x;
    item.Y = y;
    item.TextD = markup;
    item.TextFont = QStringLiteral("DejaVu Sans");
    item.TextSize = 20;
    item.TextColor = 0x202020;
    return item;
}

/// A line item.
inline GF_DaneItem line(double x1, double y1, double x2, double y2, int brushStyle)
{
    GF_DaneItem item;
    item.TypeItem = GF_TypLinia;
    item.X = x1;
    item.Y = y1;
    item.XTO = x2;
    item.YTO = y2;
    item.LineParams.LineBrushStyle = brushStyle;
    item.LineParams.LineWidth = 1.5;
    item.LineParams.LineBegin = 0;
    item.LineParams.LineEnd = 1;
    item.LineParams.LineColor = 0x800000;
    return item;
}

/// A sign of the letter O of DejaVu Sans, w points wide, clipping the items of clip id `clipId`.
inline GF_DaneItem sign(double x, double y, double w, int clipId)
{
    GF_DaneItem item;
    item.TypeItem = GF_TypZnak;
    item.X = x;
    item.Y = y;
    item.ClipID = clipId;
    item.CharLitera = QStringLiteral("O");
    item.CharFont = QStringLiteral("DejaVu Sans");
    ShapeFromGlyph(item.GlyphShape, item.CharFont, U'O');
    ObliczRozmiarKsztaltu(item.GlyphShape);
    const double scale = item.GlyphShape.MaxX > 0 ? w / item.GlyphShape.MaxX : 1.0;
    item.CharScalaX = scale;
    item.CharScalaY = scale;
    item.Width = item.GlyphShape.MaxX * scale;
    item.Height = item.GlyphShape.MaxY * scale;
    item.Style.FramePerson = 1;
    item.Style.FrameColor = 0x000000;
    item.Style.FrameSize = 0.5;
    item.Style.SignatureFrameType = 0;
    return item;
}

/// A project with every item kind on the vector theme KLAS_dr4 over a gradient background, with
/// corners; photos are written into `folder`.
inline std::unique_ptr<GF_WachlarzProjekt> everyKindProject(const QString& folder)
{
    auto project = emptyProject();
    project->Tlo.Type = 1;
    project->Tlo.GradientType = 2;
    project->Tlo.ColorFrom = 0xF0E8D8;
    project->Tlo.ColorTo = 0xA0C0E0;
    project->Tlo.Theme = QStringLiteral("KLAS_dr4");
    project->Tlo.ThemeShow = true;
    project->Tlo.ThemeColorLeafRandom = false;
    project->Narozniki.Type = 1;
    project->Narozniki.CornersFont = QStringLiteral("TarnikaFont");
    project->Narozniki.Char = QStringLiteral("D");
    project->Narozniki.Color = 0x204060;
    project->Narozniki.Width = 2.0;
    project->Narozniki.MarginLeft = project->Narozniki.MarginRight = 0.5;
    project->Narozniki.MarginTop = project->Narozniki.MarginBottom = 0.5;
    project->Narozniki.TopLeftVisible = project->Narozniki.BottomRightVisible = true;

    const QString photo = makePhoto(folder + QStringLiteral("/photo.jpg"), 300, 400);
    GF_DaneItem p1 = person(60, 80, 90, 120, photo);
    p1.Style.FramePerson = 3; // heart
    addItem(*project, p1);
    GF_DaneItem p2 = person(200, 80, 90, 120, photo);
    p2.Style.FramePerson = 8; // scallops
    p2.Style.SignatureFrameType = 3;
    addItem(*project, p2);
    GF_DaneItem picture = person(360, 80, 120, 90, photo);
    picture.TypeItem = GF_TypObraz;
    picture.Style.Frame = 2;
    addItem(*project, picture);
    GF_DaneItem t = text(300, 400, QStringLiteral("Zażółć <b>gęślą</b> jaźń\r\n<i>Rodzina</i>"));
    t.Align = 1;
    t.Style.FrameText = 5;
    t.Style.FrameColorTloType = 3;
    addItem(*project, t);
    GF_DaneItem banner = text(100, 520, QStringLiteral("Drzewo"));
    banner.Style.FrameText = 13;
    banner.Style.FrameColorTloType = 1;
    addItem(*project, banner);
    addItem(*project, line(80, 650, 300, 600, 1));
    GF_DaneItem dashed = line(320, 650, 520, 700, 0);
    dashed.LineParams.LineStyle = 1;
    dashed.LineParams.LineBegin = 1;
    addItem(*project, dashed);
    addItem(*project, sign(380, 480, 150, 1));
    GF_DaneItem clipped = person(370, 470, 170, 170, photo);
    clipped.ClipItemID = 1;
    clipped.Style.FramePerson = 3;
    clipped.PersonForename.clear();
    clipped.PersonSurename.clear();
    addItem(*project, clipped);
    return project;
}

/// The operations of the export under way, captured as the last drawing step.
inline std::vector<PdfOp> capture(GF_WachlarzDraw& draw, GF_WachlarzProjekt& project)
{
    std::vector<PdfOp> ops;
    draw.Source.DrawItems = [&ops](GF_WachlarzDraw& d) {
        d.DrawItems();
        ops = d.Document()->Ops();
    };
    draw.Export(&project, QString(), 0, 72, draw.MediaFolder);
    draw.Source.DrawItems = nullptr;
    return ops;
}

/// The operations of one kind, in order.
inline std::vector<PdfOp> opsOf(const std::vector<PdfOp>& ops, PdfOpKind kind)
{
    std::vector<PdfOp> out;
    for (const PdfOp& op : ops)
        if (op.Kind == kind)
            out.push_back(op);
    return out;
}

/// Mean absolute difference of the channels of two pictures of one size (-1 for different sizes).
inline double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c)
            sum += std::abs(qRed(p[c]) - qRed(q[c])) + std::abs(qGreen(p[c]) - qGreen(q[c]))
                + std::abs(qBlue(p[c]) - qBlue(q[c]));
    }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace exportdraw
