// Reading and writing a generated project of 2,000 items (persons, texts, pictures, lines); opening
// a project file of 100,000 items (persons, texts and lines, Projekt100k.h) and painting it once.
#include <benchmark/benchmark.h>

#include "bench/PamiecSzczytowa.h"
#include "bench/Projekt100k.h"
#include "model/GfPlikProjektu.h"
#include "model/Gfprojektunit.h"
#include "render/Gfviewunit.h"
#include "ui/Rtf.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

// Builds `count` items laid out 50 to a row. Their kinds cycle through person, text, picture and
// line, so item 6 is a picture. Every item gets every field set, whatever its kind, so each one
// carries the full set of person, picture, crop and text values.
GF_WachlarzProjekt projektTestowy(int count)
{
    GF_WachlarzProjekt p;
    p.Width = 84.1;
    p.Height = 59.4;
    const int kinds[] = { GF_TypOsoba, GF_TypTekst, GF_TypObraz, GF_TypLinia };
    for (int i = 0; i < count; ++i) {
        GF_DaneItem item;
        item.TypeItem = kinds[i % 4];
        // Item 123 lies in column 123 % 50 = 23 and row 2, so X = 10.5 × 23 = 241.5 and Y = 7.25 ×
        // 2 = 14.5.
        item.X = 10.5 * (i % 50);
        item.Y = 7.25 * (i / 50);
        item.Width = 120;
        item.Height = 160;
        // The line end is kept 30 right and 40 below the item's corner.
        item.XTO = item.X + 30;
        item.YTO = item.Y + 40;
        item.PersonForename = QStringLiteral("Jan %1").arg(i);
        item.PersonSurename = QString::fromUtf8("Kowalski-Wiśniewski");
        item.PersonInfo = QStringLiteral("opis\r\nosoby %1").arg(i);
        item.PersonBirthDate = QStringLiteral("01-sty-1900");
        item.ImgFileName = QStringLiteral("/home/u/Obrazy/zdjecie_%1.jpg").arg(i);
        item.ImgFileNameMD5 = QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}.jpg");
        item.TextR = QStringLiteral("{\\rtf1 Tekst %1\\par\r\n}").arg(i);
        item.TextD = QStringLiteral("<p>Tekst %1</p>").arg(i);
        item.Crop.PI_Scale = 2.5;
        item.Crop.PI_X1 = 10;
        item.Crop.PI_X2 = 300;
        p.Dane.Dodaj(item);
    }
    return p;
}

// Serializes the project into an in-memory buffer and returns the bytes written, so no file I/O
// enters the timing.
QByteArray zapisz(GF_WachlarzProjekt& p)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ZapiszProjekt(p, buffer, false);
    return buffer.data();
}

// read 0: writes the project into a buffer; read 1: reads that buffer into a fresh project.
void BM_ProjectReadWrite(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool reading = state.range(1) != 0;
    GF_WachlarzProjekt source = projektTestowy(count);
    // Serialized once, outside the loop: every reading iteration parses the same bytes, and their
    // size becomes the "bytes" counter.
    const QByteArray data = zapisz(source);
    for (auto _ : state) {
        if (reading) {
            GF_WachlarzProjekt p;
            QBuffer buffer;
            buffer.setData(data);
            buffer.open(QIODevice::ReadOnly);
            // A read that succeeds but yields a different item count is also reported as an error.
            if (!WczytajProjekt(p, buffer, QStringLiteral("bench.tnk")) || p.Dane.LiczbaElementow() != count)
                state.SkipWithError("project read failed");
            // Keeps the read project's items observable, so the read cannot be optimized away.
            benchmark::DoNotOptimize(p.Dane.Elementy.data());
        } else {
            const QByteArray written = zapisz(source);
            benchmark::DoNotOptimize(written.constData());
        }
    }
    state.counters["bytes"] = double(data.size());
}

} // namespace

// Writes 100,000 items of three kinds, 280 to a row. Item 1000, for example, is at X = 2 + 4 × 160
// = 642 and Y = 2 + 2 × 3 = 8, and the last row (357) sits at Y = 716. Only text items get the RTF
// body.
bool ZapiszProjekt100k(const QString& path)
{
    UstawZnacznikiZRtfModelu();
    GF_WachlarzProjekt p;
    p.Width = 118.9;
    p.Height = 84.1;
    const int kinds[] = { GF_TypOsoba, GF_TypTekst, GF_TypLinia };
    for (int i = 0; i < 100000; ++i) {
        GF_DaneItem item;
        item.TypeItem = kinds[i % 3];
        item.X = 2 + 4 * (i % 280);
        item.Y = 2 + 2 * (i / 280);
        item.Width = 30;
        item.Height = 40;
        item.XTO = item.X + 20;
        item.YTO = item.Y + 10;
        item.PersonForename = QStringLiteral("Józef %1").arg(i);
        item.PersonSurename = QStringLiteral("Żółkiewski");
        item.PersonBirthDate = QStringLiteral("01-sty-1900");
        if (item.TypeItem == GF_TypTekst)
            item.TextR = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Tahoma;}}\\pard\\qc "
                                        "Ga\\u322\\'b3\\u261\\'b9\\u378\\'9f %1}")
                             .arg(i);
        p.Dane.Dodaj(std::move(item));
    }
    return ZapiszPlikProjektu(p, path, false);
}

// Builds the 100,000-item project once, on the first call, and returns the same pointer
// afterwards. It returns nullptr when the write, the read or the item count fails. The temporary
// folder is removed once the lambda returns, after the file has been read back.
const GF_WachlarzProjekt* Projekt100k()
{
    static const std::unique_ptr<GF_WachlarzProjekt> project = []() -> std::unique_ptr<GF_WachlarzProjekt> {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("duzy.tnk"));
        auto p = std::make_unique<GF_WachlarzProjekt>();
        if (!ZapiszProjekt100k(path) || !WczytajPlikProjektu(*p, path) || p->Dane.LiczbaElementow() != 100000)
            return nullptr;
        return p;
    }();
    return project.get();
}

namespace {

// Opening the 100,000-item project file and painting it once.
void BM_OpenProject100kItems(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("duzy.tnk"));
    if (!ZapiszProjekt100k(path)) {
        state.SkipWithError("the project could not be written");
        return;
    }
    // The file size in MiB, later the divisor of "peak_MB_per_MB".
    const double plikMB = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // Called once, before the loop, so the peak read at the end covers every iteration.
    ZerujSzczytPamieci();
    // The wall time of the reading and of the paint, apart.
    qint64 readNs = 0;
    qint64 paintNs = 0;
    for (auto _ : state) {
        // Each iteration times the read and the paint apart, restarting the same clock between
        // them. The paint time includes creating the view.
        QElapsedTimer clock;
        clock.start();
        GF_WachlarzProjekt project;
        QString error;
        if (!WczytajPlikProjektu(project, path, &error) || project.Dane.LiczbaElementow() != 100000) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        readNs += clock.nsecsElapsed();
        clock.restart();
        // A fresh view per iteration, pointed at this iteration's project, so no state carries
        // over from the previous paint.
        auto view = std::make_unique<GFView>();
        view->Project = &project;
        view->SetPageSize(project.Width, project.Height);
        view->SetCanvas(true, &canvas, canvas.width(), canvas.height());
        view->PaintView();
        paintNs += clock.nsecsElapsed();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    // Clamped to at least 1, so the averages never divide by zero.
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["read_ms"] = double(readNs) / 1e6 / iterations;
    state.counters["paint_ms"] = double(paintNs) / 1e6 / iterations;
    state.counters["file_MB"] = plikMB;
    state.counters["peak_MB"] = SzczytPamieciMB();
    // Peak memory relative to file size: a ratio of 3 means 3 MB held per MB of file.
    state.counters["peak_MB_per_MB"] = SzczytPamieciMB() / plikMB;
}

// Project files of 20 MB of the shortest lines, UTF-16 as the program writes them: 0 empty lines
// after the mark, 1 lines "a=" that name nothing the reader asks for, 2 lines of one item, 3 items of
// one line each (up to the most items, then lines of the last one). What the reader keeps per
// megabyte of such a file bounds what a file at the size cap may cost.
void BM_OpenMinimalProject(benchmark::State& state)
{
    const int kind = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("krotkie.tnk"));
    QString text = QStringLiteral("GF_Project_Width=29,7\r\n");
    // 20 << 19 = 10,485,760 UTF-16 code units, which is 20 MiB of bytes at two bytes each. The
    // loop stops at the first line that reaches this size.
    const qsizetype chars = qsizetype(20) << 19;
    text.reserve(chars + 64);
    int n = 0;
    while (text.size() < chars) {
        switch (kind) {
        case 0:
            text += u'\n';
            break;
        case 1:
            text += QLatin1String("a=\r\n");
            break;
        case 2:
            text += QLatin1String("GF_Item_1_X=1\r\n");
            break;
        default:
            // Item numbers rise 1, 2, … up to 100,000 and then repeat 100,000, so later lines all
            // belong to the last item.
            text += QStringLiteral("GF_Item_%1_TypeItem=3\r\n").arg(std::min(++n, 100000));
            break;
        }
    }
    // The FF FE byte order mark of little-endian UTF-16, followed by the string's code units
    // copied byte for byte.
    const QByteArray bytes
        = QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Frees the 20 MB string before the read is measured.
    text = QString();
    if (!ZapiszWejscie(state, path, bytes))
        return;
    int items = 0;
    // The read's result is not checked; the item count it yields is reported as "items".
    PamiecNaMB(state, path, [&] {
        GF_WachlarzProjekt project;
        QString error;
        WczytajPlikProjektu(project, path, &error);
        items = project.Dane.LiczbaElementow();
        benchmark::DoNotOptimize(project.Dane.Elementy.data());
    });
    state.counters["items"] = items;
}

} // namespace

// Runs kinds 0 to 3, one iteration each, since each file is 20 MB.
BENCHMARK(BM_OpenMinimalProject)
    ->DenseRange(0, 3)
    ->ArgName("kind")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_OpenProject100kItems)->Unit(benchmark::kMillisecond)->Iterations(2);

// Two runs over 2,000 items: read 0 times the writing, read 1 the reading.
BENCHMARK(BM_ProjectReadWrite)
    ->ArgsProduct({ { 2000 }, { 0, 1 } })
    ->ArgNames({ "items", "read" })
    ->Unit(benchmark::kMillisecond);
