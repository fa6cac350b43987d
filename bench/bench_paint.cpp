// Repainting the page view of the A1 benchmark poster (BenchPoster.h) on a 1920 × 1080 surface: a
// move-drag frame at the fit zoom and zoomed in to 1.5; the first frame after one wheel zoom step
// about the pointer (in from the fit zoom, out from 1.5); the first frame after the pointer of a pan
// has moved 100 pixels at zoom 1.5.
#include <benchmark/benchmark.h>

#include "bench/BenchPoster.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"

#include <QImage>

#include <memory>

namespace {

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
        gWachlarzDraw.Project = &project;
        gWachlarzDraw.MediaFolder = poster.WorkFolder;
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

// One wheel step about the pointer, as the main window does it (a step, then a paint). Before each
// step the view is put back to where it started and painted there, and the pictures it keeps per zoom
// level are forgotten, so that every measured frame is the first one at its zoom.
void BM_PaintA1PosterZoomStep(benchmark::State& state)
{
    PaintPoster poster;
    if (!poster.ok) {
        state.SkipWithError("theme KLAS_dr4 not found");
        return;
    }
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
    };
    start();
    for (auto _ : state) {
        state.PauseTiming();
        start();
        state.ResumeTiming();
        view.ZoomStep(fromFit, pointerX, pointerY);
        view.PaintView();
        benchmark::DoNotOptimize(poster.canvas.constBits());
    }
    state.counters["zoom"] = view.Zoom;
}

// A pan at zoom 1.5: every measured frame follows a pointer motion of 100 pixels up (the page moves
// up, new rows come into view at the bottom); at the page's end the pan starts again from the top.
void BM_PaintA1PosterPan(benchmark::State& state)
{
    PaintPoster poster;
    if (!poster.ok) {
        state.SkipWithError("theme KLAS_dr4 not found");
        return;
    }
    GFView& view = *poster.view;
    poster.zoomIn();
    const double pointerX = 700;
    double pointerY = 0;
    const auto press = [&] {
        view.SetDragMode(GFDragNone, false);
        view.AnchorViewX = -1; // a press removes the zoom anchor
        view.ScrollY = 0;
        view.PaintView();
        pointerY = 500;
        view.SetMouseDownPos(pointerX, pointerY);
        view.SetDragMode(GFDragPan, true);
    };
    press();
    for (auto _ : state) {
        if (view.ScrollY + view.DrawToOrig(view.PageAreaHeight + 100) > view.PageHeight) {
            state.PauseTiming();
            press();
            state.ResumeTiming();
        }
        pointerY -= 100;
        view.SetMousePos(pointerX, pointerY);
        view.UpdateDragDelta();
        view.PaintView();
        benchmark::DoNotOptimize(poster.canvas.constBits());
    }
    state.counters["zoom"] = view.Zoom;
    state.counters["continued"] = view.PanFrame.Continued;
}

} // namespace

BENCHMARK(BM_PaintA1Poster)->ArgName("zoomed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintA1PosterZoomStep)->ArgName("from15")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintA1PosterPan)->Unit(benchmark::kMillisecond);
