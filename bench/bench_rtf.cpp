// Reading the rich text of a text item: one long Polish paragraph as the program's own writer
// stores it, every Polish letter a "\uN" escape with its code-page byte.
#include "bench/bench_assets.h"
#include "model/Gfprojektunit.h"
#include "ui/Managerunit.h"
#include "ui/Rtf.h"
#include "ui/Textedycjaobiektu.h"

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <memory>

namespace {

RtfDokument akapit(const QString& tekst)
{
    RtfFragment run;
    run.Tekst = tekst;
    run.Czcionka = QStringLiteral("Tahoma");
    run.Rozmiar = 12;
    RtfDokument dokument;
    dokument.Akapity.append(RtfAkapit { 0, { run } });
    return dokument;
}

// The RTF of one paragraph of Polish words, about `bajty` characters long.
QString akapitPolski(qsizetype bajty)
{
    static const QString slowa = QStringLiteral("Zażółć gęślą jaźń, źdźbło łąki śnieżnej. ");
    const qsizetype naSlowa = PiszRtf(akapit(slowa + slowa)).size() - PiszRtf(akapit(slowa)).size();
    return PiszRtf(akapit(slowa.repeated(std::max<qsizetype>(1, bajty / naSlowa))));
}

void BM_ReadRtfPolish(benchmark::State& state)
{
    const QString rtf = akapitPolski(state.range(0) << 20);
    for (auto _ : state) {
        RtfDokument dokument;
        if (!CzytajRtf(rtf, dokument) || dokument.Akapity.size() != 1)
            state.SkipWithError("the RTF was not read");
        benchmark::DoNotOptimize(dokument.Akapity.data());
    }
    state.counters["bytes"] = double(rtf.size());
}

} // namespace

BENCHMARK(BM_ReadRtfPolish)->Arg(1)->Arg(10)->ArgName("MB")->Unit(benchmark::kMillisecond);

namespace {

// An RTF text of `fonts` font faces, each used by one short run, in paragraphs of 16 runs: about 1.3 MB
// for 32,000 faces.
QString rtfManyFonts(int fonts)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl");
    for (int i = 0; i < fonts; ++i)
        rtf += QStringLiteral("{\\f%1\\fnil\\fcharset238 Krój %1;}").arg(i);
    rtf += QStringLiteral("}\r\n{\\colortbl;\\red0\\green0\\blue0;}\r\n\\pard\\ql");
    for (int i = 0; i < fonts; ++i) {
        rtf += QStringLiteral("\\plain\\f%1\\fs24 s%1 ").arg(i);
        if (i % 16 == 15)
            rtf += QStringLiteral("\\par\r\n\\pard\\ql");
    }
    rtf += QStringLiteral("}\r\n");
    return rtf;
}

// The text editor of a main window opened on one text item, as the user opens it: the RTF is loaded
// into the editor's document, laid out as the window shows it, and the preview made from it.
void otworzEdytor(benchmark::State& state, const QString& rtf)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    if (!QDir().mkpath(program)
        || !QFile::copy(bench::assetFile(QStringLiteral("pl_empty.stnk")), program + QStringLiteral("/pl_empty.stnk"))) {
        state.SkipWithError("no program folder");
        return;
    }
    TFormManager::FolderProgramu = program;
    {
        auto w = std::make_unique<TFormManager>();
        QString error;
        if (!w->OtworzProjekt(TFormManager::PustySzablon(), true, true, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        GF_DaneItem item;
        item.TypeItem = GF_TypTekst;
        item.X = 100;
        item.Y = 100;
        item.TextR = rtf;
        item.TextD = ZnacznikiZRtf(rtf);
        gProjekt.Dane.Dodaj(item);
        GF_DaneItem& tekst = gProjekt.Dane.Elementy.back();
        TFormEdycjaText& edytor = FormEdycjaText(*w);
        for (auto _ : state) {
            edytor.UstawObiekt(tekst);
            edytor.show();
            benchmark::DoNotOptimize(edytor.RichViewEdit1->document()->documentLayout()->documentSize());
            state.PauseTiming();
            edytor.close();
            QApplication::processEvents();
            state.ResumeTiming();
        }
        state.counters["rtf_bytes"] = double(rtf.size());
        state.counters["blocks"] = double(edytor.RichViewEdit1->document()->blockCount());
    }
    TFormManager::FolderProgramu.clear();
}

void BM_EditorRtfManyFonts(benchmark::State& state)
{
    otworzEdytor(state, rtfManyFonts(int(state.range(0))));
}

// Paragraphs: `n` empty paragraphs.
void BM_EditorRtfManyParagraphs(benchmark::State& state)
{
    otworzEdytor(state,
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\pard ")
            + QStringLiteral("\\par ").repeated(state.range(0)) + QStringLiteral("}"));
}

} // namespace

BENCHMARK(BM_EditorRtfManyFonts)->Arg(32000)->ArgName("fonts")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditorRtfManyParagraphs)
    ->Arg(1500000)
    ->ArgName("paragraphs")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
