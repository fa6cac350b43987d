// Reading the rich text of a text item: one long Polish paragraph as the program's own writer
// stores it, every Polish letter a "\uN" escape with its code-page byte.
#include "ui/Rtf.h"

#include <benchmark/benchmark.h>

#include <algorithm>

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
