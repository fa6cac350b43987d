// Repainting the page view: an A1 poster of 100 persons with photos, 20 texts, 20 lines and 5 signs on a
// vector theme over a radial gradient with snow, painted as a move-drag frame on a 1920 × 1080 surface,
// at the fit zoom and zoomed in to 1.5.
#include <benchmark/benchmark.h>

#include "model/Gfprojektunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

/// A tree-like vector theme: a trunk and many leaf outlines of cubic segments, with colour variants.
GFTloSVG benchTheme()
{
    GFTloSVG shape;
    shape.IsVector = true;
    shape.Name = QStringLiteral("BM_drzewo");
    shape.MaxX = 1000;
    shape.MaxY = 1200;
    shape.HasColourVariants = true;
    shape.VariantThreshold = 5;
    auto ellipse = [](double cx, double cy, double rx, double ry, int fillClass) {
        GFSVGTloPath path;
        path.FillClass = fillClass;
        const double k = 0.5523;
        const QPointF p[4] = { { cx + rx, cy }, { cx, cy + ry }, { cx - rx, cy }, { cx, cy - ry } };
        const QPointF c1[4] = { { cx + rx, cy + k * ry }, { cx - k * rx, cy + ry }, { cx - rx, cy - k * ry },
            { cx + k * rx, cy - ry } };
        const QPointF c2[4] = { { cx + k * rx, cy + ry }, { cx - rx, cy + k * ry }, { cx - k * rx, cy - ry },
            { cx + rx, cy - k * ry } };
        for (int i = 0; i < 4; ++i) {
            GFSVGTloItem s;
            s.IsLine = false;
            s.Start = p[i];
            s.End = p[(i + 1) % 4];
            s.Control1 = c1[i];
            s.Control2 = c2[i];
            path.Segments.append(s);
        }
        return path;
    };
    GFSVGTloPath trunk;
    const QPointF outline[] = { { 450, 1200 }, { 470, 600 }, { 300, 350 }, { 500, 550 }, { 700, 350 },
        { 530, 600 }, { 550, 1200 } };
    for (int i = 0; i < 7; ++i) {
        GFSVGTloItem s;
        s.Start = outline[i];
        s.End = outline[(i + 1) % 7];
        trunk.Segments.append(s);
    }
    shape.Paths.append(trunk);
    for (int i = 0; i < 400; ++i) {
        const double a = i * 2.399963; // golden angle: an even scatter in the crown
        const double r = 420 * std::sqrt((i + 0.5) / 400.0);
        shape.Paths.append(ellipse(500 + r * std::cos(a), 450 + 0.8 * r * std::sin(a), 22, 14, 1 + i % 3));
    }
    return shape;
}

struct Poster {
    QTemporaryDir dir;
    GF_WachlarzProjekt project;
    std::unique_ptr<GFView> view = std::make_unique<GFView>();
    QImage canvas { 1920, 1080, QImage::Format_ARGB32_Premultiplied };

    Poster()
    {
        const QString photos = dir.filePath(QStringLiteral("zdjecia/"));
        const QString work = dir.filePath(QStringLiteral("Temp/"));
        QDir().mkpath(photos);
        QDir().mkpath(work);
        gWachlarzDraw.Project = &project;
        gWachlarzDraw.MediaFolder = work;
        view->Project = &project;

        project.Width = 59.4;
        project.Height = 84.1;
        project.Tlo.Type = 1;
        project.Tlo.GradientType = 9;
        project.Tlo.ColorFrom = 0xE0F0FF;
        project.Tlo.ColorTo = 0x80A0C0;
        project.Tlo.Snow = 2;
        project.Tlo.SnowColor = 0xFFFFFF;
        project.Tlo.ThemeShow = true;
        project.Tlo.Theme = QStringLiteral("BM_drzewo");
        project.Tlo.ThemeMarginLeft = project.Tlo.ThemeMarginRight = 1;
        project.Tlo.ThemeMarginTop = 5;
        project.Tlo.ThemeProportional = true;
        view->ThemeCatalog.AddTheme(benchTheme());

        // Twelve distinct source photos, each 900 × 1200.
        for (int i = 0; i < 12; ++i) {
            QImage photo(900, 1200, QImage::Format_RGB32);
            QPainter p(&photo);
            QLinearGradient g(0, 0, 900, 1200);
            g.setColorAt(0, QColor::fromHsv(i * 30, 120, 230));
            g.setColorAt(1, QColor::fromHsv((i * 30 + 90) % 360, 200, 90));
            p.fillRect(photo.rect(), g);
            p.setBrush(QColor(240, 210, 190));
            p.drawEllipse(250, 250, 400, 520);
            p.end();
            photo.save(photos + QStringLiteral("p%1.jpg").arg(i), "JPEG", 85);
        }

        const double W = GF_WachlarzDraw::CmToPt(project.Width);
        const double H = GF_WachlarzDraw::CmToPt(project.Height);
        for (int i = 0; i < 100; ++i) {
            GF_DaneItem person;
            person.TypeItem = GF_TypOsoba;
            person.PersonGroup = i % 10;
            DomyslneParametryGrupy(&project, person.Style, person.PersonGroup);
            person.Style.FramePerson = 1 + i % 8;
            person.Style.SignatureFrameType = i % 5;
            person.PersonForename = QStringLiteral("Jan %1").arg(i);
            person.PersonSurename = QString::fromUtf8("Wiśniewski");
            person.PersonBirthDate = QStringLiteral("01-sty-1900");
            person.PersonDeathDate = QStringLiteral("02-lut-1980");
            person.X = 40 + (i % 10) * (W - 120) / 10;
            person.Y = 80 + (i / 10) * (H - 200) / 10;
            person.ImgFileName = photos + QStringLiteral("p%1.jpg").arg(i % 12);
            person.ImgFileNameMD5 = QStringLiteral("w%1.jpg").arg(i);
            view->LoadItemImage(person, work, false);
            project.Dane.Dodaj(person);
        }
        for (int i = 0; i < 20; ++i) {
            GF_DaneItem text;
            text.TypeItem = GF_TypTekst;
            text.TextD
                = QString::fromUtf8("<div align=center>Rodzina <b>Wiśniewskich</b>\r\n<i>1900–2000</i> "
                                    "gałąź %1</div>")
                      .arg(i);
            text.TextSize = 18 + i;
            text.Style.FrameText = i % 16;
            text.X = 60 + (i % 4) * W / 4;
            text.Y = 40 + (i / 4) * H / 5;
            project.Dane.Dodaj(text);
        }
        for (int i = 0; i < 20; ++i) {
            GF_DaneItem line;
            line.TypeItem = GF_TypLinia;
            line.LineParams.LineBrushStyle = i % 2;
            line.LineParams.LineEnd = 1;
            line.LineParams.LineStyle = i % 3;
            line.X = 100 + i * 70;
            line.Y = 200 + (i % 5) * 300;
            line.XTO = line.X + 120;
            line.YTO = line.Y + 180;
            project.Dane.Dodaj(line);
        }
        for (int i = 0; i < 5; ++i) {
            GF_DaneItem sign;
            sign.TypeItem = GF_TypZnak;
            sign.CharFont = QStringLiteral("DejaVu Sans");
            sign.CharLitera = QString(QChar(u'A' + i));
            ZbudujKsztaltZnaku(sign);
            sign.CharScalaX = sign.CharScalaY = 0.4;
            sign.Width = sign.GlyphShape.MaxX * 0.4;
            sign.Height = sign.GlyphShape.MaxY * 0.4;
            sign.ClipID = project.NoweClipID();
            sign.X = 200 + i * 300;
            sign.Y = H - 500;
            sign.Style.SignatureFrameType = 1;
            project.Dane.Dodaj(sign);
            // Two persons shown through each sign.
            project.Dane.Elementy[size_t(i * 2)].ClipItemID = sign.ClipID;
            project.Dane.Elementy[size_t(i * 2 + 1)].ClipItemID = sign.ClipID;
        }

        view->SetPageSize(project.Width, project.Height);
        view->SetCanvas(true, &canvas, canvas.width(), canvas.height());
        // A move drag of one selected person is running.
        project.Dane.Elementy[50].Selected = true;
        view->SetDragMode(GFDragMove, true);
        view->SetMouseDownPos(300, 300);
        view->SetMousePos(340, 320);
        view->UpdateDragDelta();
    }
    ~Poster()
    {
        gWachlarzDraw.Project = nullptr;
        gWachlarzDraw.MediaFolder.clear();
    }
};

void BM_PaintA1Poster(benchmark::State& state)
{
    Poster poster;
    if (state.range(0) == 1)
        poster.view->RestoreViewState(1.5, poster.view->PageAreaWidth / 2, poster.view->PageAreaHeight / 2,
            poster.view->PageWidth / 2, poster.view->PageHeight / 2);
    poster.view->PaintView(); // snow and caches made once, as in the running program
    for (auto _ : state) {
        poster.view->PaintView();
        benchmark::DoNotOptimize(poster.canvas.constBits());
    }
    state.counters["zoom"] = poster.view->Zoom;
}

} // namespace

BENCHMARK(BM_PaintA1Poster)->ArgName("zoomed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
