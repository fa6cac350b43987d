// Repainting the page ground as a drag does: an A3 landscape page on a 1920 × 1080 surface with a
// picture theme (a 2400 × 1700 picture, decoded and scaled once, then copied), or with a textured
// background and dense snow, at the fit zoom and zoomed in to 1.5.
#include <benchmark/benchmark.h>

#include "model/Gfprojektunit.h"
#include "render/Gfviewunit.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace {

QString writeBenchPicture(const QTemporaryDir& dir)
{
    QImage image(2400, 1700, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 2400, 1700);
    g.setColorAt(0, QColor(30, 90, 160));
    g.setColorAt(1, QColor(240, 200, 120));
    p.fillRect(image.rect(), g);
    for (int i = 0; i < 200; ++i)
        p.fillRect((i * 97) % 2300, (i * 53) % 1600, 60, 60, QColor((i * 40) % 255, 120, (i * 13) % 255));
    p.end();
    const QString path = dir.filePath(QStringLiteral("OBRAZ_bench.jpg"));
    image.save(path, "JPG", 90);
    return path;
}

void paintGround(benchmark::State& state, bool pictureTheme)
{
    QTemporaryDir dir;
    const QString picture = writeBenchPicture(dir);
    GF_WachlarzProjekt project;
    project.Width = 42.0;
    project.Height = 29.7;
    auto view = std::make_unique<GFView>();
    view->Project = &project;
    GF_Tlo& bg = project.Tlo;
    if (pictureTheme) {
        GFTloSVG theme;
        theme.FilePath = picture;
        theme.Name = QStringLiteral("OBRAZ_bench");
        theme.Category = QStringLiteral("OB");
        view->ThemeCatalog.AddTheme(theme);
        bg.Theme = theme.Name;
    } else {
        bg.Type = 2;
        bg.Texture = 23;
        bg.TextureCustomFile = picture;
        bg.Snow = 3;
        bg.SnowColor = 0xFFFFFF;
    }
    view->SetPageSize(project.Width, project.Height);
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    view->SetCanvas(true, &canvas, 1920, 1080);
    if (state.range(0) != 0)
        view->RestoreViewState(1.5, 960, 540, 600, 420);
    int frame = 0;
    for (auto _ : state) {
        // A pan drag: the page moves by a few points per frame.
        view->AnchorPageX = 600 + (frame % 20);
        ++frame;
        view->PaintView();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.counters["zoom"] = view->Zoom;
}

void BM_PaintPictureTheme(benchmark::State& state)
{
    paintGround(state, true);
}
void BM_PaintTextureAndSnow(benchmark::State& state)
{
    paintGround(state, false);
}

} // namespace

BENCHMARK(BM_PaintPictureTheme)->ArgName("zoomed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTextureAndSnow)->ArgName("zoomed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
