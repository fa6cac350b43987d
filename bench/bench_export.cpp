// Export of the A1 benchmark poster (BenchPoster.h): to PDF, and to PNG and JPEG at 300 dpi.

#include "bench/BenchPoster.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

namespace {

// Uses a copy of the shared project, writes it to one file in the poster's folder on every
// iteration, and then reports that file's size.
void runExport(benchmark::State& state, int mode, int dpi, const char* extension)
{
    const BenchPoster& poster = A1BenchPoster();
    // The themes go into gView's catalog; a build error and a missing theme give the same skip
    // message.
    if (!poster.Error.isEmpty() || !poster.LoadThemes(gView.ThemeCatalog)) {
        state.SkipWithError("theme KLAS_dr4 not found");
        return;
    }
    GF_WachlarzProjekt project = poster.Project;
    GF_WachlarzDraw draw;
    const QString out = poster.Dir.filePath(QStringLiteral("poster.") + QLatin1String(extension));
    for (auto _ : state) {
        QString error;
        // The first failing export skips the benchmark with the export's own error text.
        if (!draw.Export(&project, out, mode, dpi, poster.WorkFolder, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
    }
    // The size of the file written by the last iteration.
    state.counters["bytes"] = double(QFileInfo(out).size());
}

void BM_ExportA1Pdf(benchmark::State& state)
{
    runExport(state, GF_ExportPdf, 300, "pdf");
}
void BM_ExportA1Png300(benchmark::State& state)
{
    runExport(state, GF_ExportPng, 300, "png");
}
void BM_ExportA1Jpeg300(benchmark::State& state)
{
    runExport(state, GF_ExportJpeg, 300, "jpg");
}

} // namespace

// Fixed, small iteration counts, since each iteration is an entire A1 export.
BENCHMARK(BM_ExportA1Pdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportA1Png300)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExportA1Jpeg300)->Unit(benchmark::kMillisecond)->Iterations(2);
