// Repainting the page view of the A1 benchmark poster (BenchPoster.h) on a 1920 × 1080 surface: a
// move-drag frame at the fit zoom and zoomed in to 1.5; the first frame after one wheel zoom step
// about the pointer (in from the fit zoom, out from 1.5), also with a picture theme and with a texture
// in place of the vector theme; the first frame after the pointer of a pan has moved 100 pixels at
// zoom 1.5; a move-drag frame beside signs that clip persons with 12-megapixel photos; the frames of
// pans over a 500 × 500 cm page at zoom 1.5, with the process's peak memory. The zoom steps and pans
// also count the CPU time of every thread per frame (cpu_all_ms). The same zoom steps and pans (up and
// down, and sideways) over the project of 100,000 items (Projekt100k.h).
#include <benchmark/benchmark.h>

#include "bench/BenchPoster.h"
#include "bench/PamiecSzczytowa.h"
#include "bench/Projekt100k.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <memory>

#include <sys/resource.h>

namespace {

// CPU time of the whole process (every thread), in ms.
double ProcessCpuMs()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    return (double(r.ru_utime.tv_sec) + double(r.ru_stime.tv_sec)) * 1e3
        + (double(r.ru_utime.tv_usec) + double(r.ru_stime.tv_usec)) / 1e3;
}

// The CPU time of every thread over the timed frames, as a counter of ms per frame.
struct AllThreadsCpu {
    double Total = 0;
    double Started = 0;
    void Start() { Started = ProcessCpuMs(); }
    void Stop() { Total += ProcessCpuMs() - Started; }
    void Report(benchmark::State& state) const
    {
        state.counters["cpu_all_ms"] = benchmark::Counter(Total, benchmark::Counter::kAvgIterations);
    }
};

struct PaintPoster {
    GF_WachlarzProjekt project;
    std::unique_ptr<GFView> view = std::make_unique<GFView>();
    QImage canvas { 1920, 1080, QImage::Format_ARGB32_Premultiplied };
    bool ok = false;

    PaintPoster()
    {
        const BenchPoster& poster = A1BenchPoster();
        project = poster.Project;
        ok = poster.Error.isEmpty() && poster.LoadThemes(view->ThemeCatalog);
        gWachlarzDraw.MediaFolder = poster.WorkFolder;
        attach();
    }
    // The project of 100,000 items, without a theme.
    explicit PaintPoster(const GF_WachlarzProjekt* large)
    {
        ok = large != nullptr;
        if (large)
            project = *large;
        attach();
    }
    void attach()
    {
        gWachlarzDraw.Project = &project;
        view->Project = &project;
        view->SetPageSize(project.Width, project.Height);
        view->SetCanvas(true, &canvas, canvas.width(), canvas.height());
    }
    ~PaintPoster()
    {
        gWachlarzDraw.Project = nullptr;
        gWachlarzDraw.MediaFolder.clear();
    }
    // Zoom 1.5 with the page centre in the middle of the page area.
    void zoomIn()
    {
        view->RestoreViewState(1.5, view->PageAreaWidth / 2, view->PageAreaHeight / 2, view->PageWidth / 2,
            view->PageHeight / 2);
    }
};

void BM_PaintA1Poster(benchmark::State& state)
{
    PaintPoster poster;
    if (!poster.ok) {
        state.SkipWithError("theme KLAS_dr4 not found");
        return;
    }
    if (state.range(0) == 1)
        poster.zoomIn();
    // A move drag of one selected person is running.
    poster.project.Dane.Elementy[50].Selected = true;
    poster.view->SetDragMode(GFDragMove, true);
    poster.view->SetMouseDownPos(300, 300);
    poster.view->SetMousePos(340, 320);
    poster.view->UpdateDragDelta();
    poster.view->PaintView(); // snow and caches made once, as in the running program
    for (auto _ : state) {
        poster.view->PaintView();
        benchmark::DoNotOptimize(poster.canvas.constBits());
    }
    state.counters["zoom"] = poster.view->Zoom;
}

// A picture of `width` × `height` pixels (a gradient with rings, as a scanned picture has detail
// everywhere), saved as a JPEG in a folder of its own, made once per size.
QString BenchPicture(int width, int height)
{
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ZZ_obraz_%1x%2.jpg").arg(width).arg(height));
    if (QFile::exists(file))
        return file;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(230, 200, 150));
    g.setColorAt(1, QColor(60, 110, 70));
    p.fillRect(image.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (int r = 40; r < std::max(width, height); r += 60) {
        p.setPen(QPen(QColor::fromHsv((r / 3) % 360, 120, 200), 9));
        p.drawEllipse(QPoint(width / 2, height / 2), r, r);
    }
    p.end();
    image.save(file, "JPEG", 90);
    return file;
}

// A 12-megapixel photo for the items.
GF_Obraz BenchPhoto()
{
    static const GF_Obraz photo = [] {
        auto image = std::make_shared<QImage>(4000, 3000, QImage::Format_RGB32);
        QPainter p(image.get());
        QLinearGradient g(0, 0, 4000, 3000);
        g.setColorAt(0, QColor(200, 60, 40));
        g.setColorAt(1, QColor(40, 60, 200));
        p.fillRect(image->rect(), g);
        p.setBrush(QColor(240, 210, 180));
        p.drawEllipse(QRect(1200, 600, 1600, 1900));
        return GF_Obraz(image);
    }();
    return photo;
}

// One wheel step about the pointer, as the main window does it (a step, then a paint). Before each
// step the view is put back to where it started and painted there, and the pictures it keeps per zoom
// level are forgotten, so that every measured frame is the first one at its zoom.
void ZoomStepFrames(benchmark::State& state, PaintPoster& poster)
{
    GFView& view = *poster.view;
    const bool fromFit = state.range(0) == 0;
    const double pointerX = 700, pointerY = 450;
    const auto start = [&] {
        if (fromFit)
            view.ZoomToPage();
        else
            poster.zoomIn();
        view.PaintView();
        view.ScaledPictures.Clear(); // no picture kept from an earlier step at the measured zoom
        // What that paint left is let go while its frame is shown, before the wheel turns again.
        view.WaitItemLeftovers();
    };
    start();
    AllThreadsCpu cpu;
    for (auto _ : state) {
        state.PauseTiming();
        start();
        cpu.Start();
        state.ResumeTiming();
        view.ZoomStep(fromFit, pointerX, pointerY);
        view.PaintView();
        benchmark::DoNotOptimize(poster.canvas.constBits());
        cpu.Stop();
    }
    state.counters["zoom"] = view.Zoom;
    cpu.Report(state);
}

void BM_PaintA1PosterZoomStep(benchmark::State& state)
{
    PaintPoster poster;
    if (!poster.ok) {
        state.SkipWithError("theme KLAS_dr4 not found");
        return;
    }
    ZoomStepFrames(state, poster);
}

// The poster with a picture theme of 12 megapixels over the whole page in place of the vector theme.
void BM_PaintPictureThemeZoomStep(benchmark::State& state)
{
    PaintPoster poster;
    GFTloSVG theme;
    theme.FilePath = BenchPicture(3000, 4200);
    if (!ParseThemeName(theme)) {
        state.SkipWithError("no picture theme");
        return;
    }
    poster.view->ThemeCatalog.AddTheme(theme);
    poster.project.Tlo.Theme = theme.Name;
    ZoomStepFrames(state, poster);
}

// The poster on a texture (a 12-megapixel picture stretched over the page) with snow, no theme.
void BM_PaintTextureZoomStep(benchmark::State& state)
{
    PaintPoster poster;
    poster.project.Tlo.Type = 2;
    poster.project.Tlo.Texture = 23;
    poster.project.Tlo.TextureCustomFile = BenchPicture(3000, 4200);
    poster.project.Tlo.Theme.clear();
    ZoomStepFrames(state, poster);
}

// A move drag of one person at the fit zoom, the pointer moving by a pixel every frame, while three of
// the poster's signs clip persons whose photos have 12 megapixels.
void BM_PaintSignsDrag(benchmark::State& state)
{
    PaintPoster poster;
    if (!poster.ok) {
        state.SkipWithError("theme KLAS_dr4 not found");
        return;
    }
    GFView& view = *poster.view;
    for (size_t i = 95; i < 98; ++i)
        poster.project.Dane.Elementy[i].Image = BenchPhoto();
    poster.project.Dane.Elementy[50].Selected = true;
    view.SetDragMode(GFDragMove, true);
    view.SetMouseDownPos(300, 300);
    view.SetMousePos(340, 320);
    view.UpdateDragDelta();
    view.PaintView();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        view.SetMousePos(340 + frame % 2, 320 + frame % 2);
        view.UpdateDragDelta();
        view.PaintView();
        benchmark::DoNotOptimize(poster.canvas.constBits());
    }
    view.SetDragMode(GFDragNone, false);
}

// Pans at the view's zoom: every measured frame follows a pointer motion of 100 pixels up (the page
// moves up, new rows come into view at the bottom), or, `sideways`, 100 pixels to the left. At the
// page's end (or past `end` page units) a new pan starts from the top (not timed), `scrollX` giving the
// page's left edge in view for it.
void PanFrames(benchmark::State& state, PaintPoster& poster, double pressY,
    const std::function<double()>& scrollX, bool sideways = false, double end = 0)
{
    GFView& view = *poster.view;
    const double pressX = 1400;
    double pointerX = 0;
    double pointerY = 0;
    const auto press = [&] {
        view.SetDragMode(GFDragNone, false);
        view.AnchorViewX = -1; // a press removes the zoom anchor
        view.ScrollY = 0;
        view.ScrollX = scrollX();
        view.PaintView();
        pointerX = sideways ? pressX : 700;
        pointerY = pressY;
        view.SetMouseDownPos(pointerX, pointerY);
        view.SetDragMode(GFDragPan, true);
    };
    const auto atEnd = [&] {
        if (sideways) {
            const double right = view.ScrollX + view.DrawToOrig(view.PageAreaWidth + 100);
            return right > view.PageWidth || (end > 0 && right > end);
        }
        const double bottom = view.ScrollY + view.DrawToOrig(view.PageAreaHeight + 100);
        return bottom > view.PageHeight || (end > 0 && bottom > end);
    };
    press();
    AllThreadsCpu cpu;
    for (auto _ : state) {
        if (atEnd()) {
            state.PauseTiming();
            press();
            state.ResumeTiming();
        }
        cpu.Start();
        if (sideways)
            pointerX -= 100;
        else
            pointerY -= 100;
        view.SetMousePos(pointerX, pointerY);
        view.UpdateDragDelta();
        view.PaintView();
        benchmark::DoNotOptimize(poster.canvas.constBits());
        cpu.Stop();
    }
    view.SetDragMode(GFDragNone, false);
    state.counters["zoom"] = view.Zoom;
    cpu.Report(state);
}

// The poster's items spread over a 500 × 500 cm page, at zoom 1.5, panned down one window-wide column
// after another. The peak memory of the process over the frames is reported.
void BM_PaintHugePagePan(benchmark::State& state)
{
    PaintPoster poster;
    if (!poster.ok) {
        state.SkipWithError("theme KLAS_dr4 not found");
        return;
    }
    GFView& view = *poster.view;
    const double oldW = view.PageWidth, oldH = view.PageHeight;
    poster.project.Width = 500;
    poster.project.Height = 500;
    view.SetPageSize(500, 500);
    view.ScaleItemsToPage(oldW, oldH);
    view.SetCanvas(true, &poster.canvas, poster.canvas.width(), poster.canvas.height());
    view.PaintView();
    view.RestoreViewState(1.5, view.PageAreaWidth / 2, view.PageAreaHeight / 2, 0, 0);
    ZerujSzczytPamieci();
    int column = 0;
    PanFrames(state, poster, 900, [&] {
        double x = column++ * view.DrawToOrig(view.PageAreaWidth);
        if (x + view.DrawToOrig(view.PageAreaWidth) > view.PageWidth) {
            column = 1;
            x = 0;
        }
        return x;
    });
    state.counters["peak_MB"] = SzczytPamieciMB();
}

// A pan of the A1 poster at zoom 1.5, down its first column.
void BM_PaintA1PosterPan(benchmark::State& state)
{
    PaintPoster poster;
    if (!poster.ok) {
        state.SkipWithError("theme KLAS_dr4 not found");
        return;
    }
    GFView& view = *poster.view;
    poster.zoomIn();
    const double left = view.ScrollX;
    PanFrames(state, poster, 500, [left] { return left; });
    state.counters["continued"] = view.PanFrame.Continued;
}

// One wheel step about the pointer over the project of 100,000 items (in from the fit zoom, out from
// 1.5), as BM_PaintA1PosterZoomStep.
void BM_ZoomStep100kItems(benchmark::State& state)
{
    PaintPoster poster(Projekt100k());
    if (!poster.ok) {
        state.SkipWithError("the project of 100,000 items cannot be made");
        return;
    }
    ZoomStepFrames(state, poster);
}

// Pans over the items of the project of 100,000 items at zoom 1.5, up and down or sideways, each
// frame after a pointer motion of 100 pixels.
void BM_Pan100kItems(benchmark::State& state)
{
    PaintPoster poster(Projekt100k());
    if (!poster.ok) {
        state.SkipWithError("the project of 100,000 items cannot be made");
        return;
    }
    poster.zoomIn();
    poster.view->PaintView();
    // The items lie within 1,200 × 760 points of the page's top-left corner: the pans stay over them.
    const bool sideways = state.range(0) == 1;
    const auto left = [] { return 0.0; };
    PanFrames(state, poster, 900, left, sideways, sideways ? 2200 : 1500);
}

} // namespace

BENCHMARK(BM_PaintA1Poster)->ArgName("zoomed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintA1PosterZoomStep)->ArgName("from15")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintA1PosterPan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPictureThemeZoomStep)->ArgName("from15")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTextureZoomStep)->ArgName("from15")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintSignsDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintHugePagePan)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomStep100kItems)->ArgName("from15")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pan100kItems)->ArgName("sideways")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
