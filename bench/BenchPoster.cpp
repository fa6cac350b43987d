// The A1 benchmark poster (see BenchPoster.h).

#include "bench/BenchPoster.h"

#include "model/Gfsvgshape.h"
#include "render/GfTlaSVG.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"

#include "bench_assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

using bench::assetFile;

// Fills the poster in a fixed order: the theme file, ten photos, then the project's 100 persons,
// 20 texts, 20 lines and 5 signs, so the items get ItemIDs 1 to 145 in that order. A failed theme
// copy sets Error, but the rest is still built.
void build(BenchPoster& poster)
{
    QTemporaryDir& dir = poster.Dir;
    const QString themes = dir.filePath(QStringLiteral("Background/"));
    QDir().mkpath(themes);
    // The copy goes into Background/, the folder LoadThemes later hands to the catalog first.
    if (!QFile::copy(assetFile(QStringLiteral("Background/KLAS_dr4.svg_clean")),
            themes + QStringLiteral("KLAS_dr4.svg_clean")))
        poster.Error = QStringLiteral("theme KLAS_dr4 not found");

    // Ten camera-sized photos shared by the persons; every person loads its own working picture.
    poster.WorkFolder = dir.filePath(QStringLiteral("Temp"));
    QDir().mkpath(poster.WorkFolder);
    QStringList photos;
    for (int i = 0; i < 10; ++i) {
        // Each photo is 2400 × 3200, the 3:4 portrait shape of PhotoAspect 0.75 below; hues step
        // by 36 degrees, so photos 0 to 9 start at 0 to 324 and end 120 degrees further on.
        QImage image(2400, 3200, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 2400, 3200);
        g.setColorAt(0, QColor::fromHsv(i * 36, 200, 230));
        g.setColorAt(1, QColor::fromHsv((i * 36 + 120) % 360, 180, 90));
        p.fillRect(image.rect(), g);
        p.setBrush(QColor(240, 210, 180));
        p.drawEllipse(QRect(700, 700, 1000, 1300));
        p.end();
        // Saved as JPEG at quality 90; person i uses photo i % 10.
        photos << dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        image.save(photos.back(), "JPEG", 90);
    }

    GF_WachlarzProjekt& pr = poster.Project;
    // A1 portrait in centimetres.
    pr.Width = 59.4;
    pr.Height = 84.1;
    pr.PhotoAspect = 0.75;
    pr.Tlo.Type = 1;
    pr.Tlo.GradientType = 9;
    pr.Tlo.ColorFrom = 0xF0E8D8;
    pr.Tlo.ColorTo = 0xA0C0E0;
    pr.Tlo.Snow = 3;
    pr.Tlo.SnowColor = 0xFFFFFF;
    pr.Tlo.Theme = QStringLiteral("KLAS_dr4");
    pr.Tlo.ThemeShow = true;
    pr.Narozniki.Type = 0;
    pr.Line1Type = 1;
    pr.Line2Type = 7;
    pr.Line3Type = -1;
    // The page width in points, the unit of the items' coordinates, across which the person
    // columns are spread.
    const double W = GF_WachlarzDraw::CmToPt(pr.Width);
    int id = 0;
    // Numbers each item from 1 as it is added, so the element at index k has ItemID k + 1.
    const auto add = [&](GF_DaneItem item) {
        item.ItemID = ++id;
        pr.Dane.Elementy.push_back(std::move(item));
    };
    GFView loader; // loads the pictures as the program's view does
    loader.Project = &pr;
    for (int i = 0; i < 100; ++i) {
        GF_DaneItem item;
        item.TypeItem = GF_TypOsoba;
        // Ten columns from X 60, (W - 150) / 10 apart; ten rows 200 apart from Y 100, so the last
        // row sits at Y 1900, above the texts and lines.
        item.X = 60 + (i % 10) * (W - 150) / 10;
        item.Y = 100 + (i / 10) * 200;
        item.Width = 85;
        item.Height = 113;
        item.ImgFileName = photos[i % 10];
        item.ImgFileNameMD5 = QStringLiteral("%1.jpg").arg(i % 10);
        loader.LoadItemImage(item, poster.WorkFolder, false);
        item.PersonForename = QStringLiteral("Józef");
        item.PersonSurename = QStringLiteral("Żółkiewski %1").arg(i);
        item.PersonBirthDate = QStringLiteral("1900");
        item.Style.FramePerson = 1 + i % 8;
        item.Style.SignatureFrameType = i % 5;
        item.Style.SignatureFrameFontName = QStringLiteral("DejaVu Sans");
        // Persons 95 to 99 get ClipItemID 1 to 5, the ClipID values i + 1 given to the five signs.
        if (i >= 95)
            item.ClipItemID = i - 94; // clipped by the signs below
        add(item);
    }
    for (int i = 0; i < 20; ++i) {
        GF_DaneItem item;
        item.TypeItem = GF_TypTekst;
        // Four columns 400 apart and five rows 50 apart from Y 2100; FrameText cycles through 1 to
        // 15 and FrameColorTloType through 0 to 5.
        item.X = 100 + (i % 4) * 400;
        item.Y = 2100 + (i / 4) * 50;
        item.TextD = QStringLiteral("Ród <b>Żółkiewskich</b> z <i>Gęśli</i> %1").arg(i);
        item.TextFont = QStringLiteral("DejaVu Sans");
        item.TextSize = 18;
        item.Style.FrameText = 1 + i % 15;
        item.Style.FrameColorTloType = i % 6;
        add(item);
    }
    for (int i = 0; i < 20; ++i) {
        GF_DaneItem item;
        item.TypeItem = GF_TypLinia;
        // Each line runs 40 to the right and 80, 40 or 0 down (YTO 2080, 2040 or 2000 by i % 3).
        item.X = 80 + i * 70;
        item.Y = 2000;
        item.XTO = 120 + i * 70;
        item.YTO = 2080 - (i % 3) * 40;
        item.LineParams.LineBrushStyle = i % 2;
        item.LineParams.LineStyle = i % 3;
        item.LineParams.LineEnd = 1;
        add(item);
    }
    for (int i = 0; i < 5; ++i) {
        GF_DaneItem item;
        item.TypeItem = GF_TypZnak;
        item.X = 100 + i * 300;
        item.Y = 2300;
        item.ClipID = i + 1;
        item.CharFont = QStringLiteral("DejaVu Sans");
        item.CharLitera = QString(QChar(u'A' + i));
        ShapeFromGlyph(item.GlyphShape, item.CharFont, char32_t(u'A' + i));
        ObliczRozmiarKsztaltu(item.GlyphShape);
        // Scales the glyph of A to E to 200 points wide; when MaxX is not positive the scale stays
        // 1, so there is no division by zero.
        const double scale = item.GlyphShape.MaxX > 0 ? 200.0 / item.GlyphShape.MaxX : 1.0;
        item.CharScalaX = item.CharScalaY = scale;
        item.Width = item.GlyphShape.MaxX * scale;
        item.Height = item.GlyphShape.MaxY * scale;
        add(item);
        // Its clipped person sits on it.
        GF_DaneItem& clipped = pr.Dane.Elementy[size_t(95 + i)];
        clipped.X = item.X;
        clipped.Y = item.Y;
        clipped.Width = item.Width;
        clipped.Height = item.Height;
    }
}

} // namespace

bool BenchPoster::LoadThemes(GFTlaSVG& catalog) const
{
    // Reset first, so nothing from an earlier load stays in the catalog; of the four folders,
    // build fills only Background/.
    catalog = GFTlaSVG();
    catalog.Load(Dir.filePath(QStringLiteral("Background/")), Dir.filePath(QStringLiteral("Motywy")),
        Dir.filePath(QStringLiteral("Template")), Dir.filePath(QStringLiteral("data")));
    return catalog.FindTheme(QStringLiteral("KLAS_dr4")) != nullptr;
}

const BenchPoster& A1BenchPoster()
{
    // The initializer runs once, on the first call, and the language makes concurrent first
    // callers wait for it; every caller then shares the same poster.
    static BenchPoster* poster = [] {
        auto* p = new BenchPoster;
        build(*p);
        return p;
    }();
    return *poster;
}
