#pragma once
// Peak resident memory of the benchmark process, for the memory a reader needs per megabyte of
// input: the peak is set back to what is resident now before the measured work, and read after it.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <malloc.h>

#include <fstream>
#include <string>

/// Gives freed memory back to the system and sets the process's peak back to what is resident now.
inline void ZerujSzczytPamieci()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// The process's peak resident memory since the last ZerujSzczytPamieci, in MB.
inline double SzczytPamieciMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

/// Writes a generated input file; false, with the benchmark skipped, when it cannot.
inline bool ZapiszWejscie(benchmark::State& state, const QString& sciezka, const QByteArray& dane)
{
    QFile plik(sciezka);
    if (plik.open(QIODevice::WriteOnly) && plik.write(dane) == dane.size())
        return true;
    state.SkipWithError("cannot write the input file");
    return false;
}

/// Runs `wczytaj` once per iteration and sets what a reader costs: the file's size (file_MB), the
/// peak resident memory above what was resident before (peak_MB), and that per MB of the file.
template <typename Wczytaj>
void PamiecNaMB(benchmark::State& state, const QString& sciezka, Wczytaj wczytaj)
{
    const double plikMB = double(QFile(sciezka).size()) / (1024.0 * 1024.0);
    ZerujSzczytPamieci();
    const double przed = SzczytPamieciMB();
    for (auto _ : state)
        wczytaj();
    const double szczyt = SzczytPamieciMB() - przed;
    state.counters["file_MB"] = plikMB;
    state.counters["peak_MB"] = szczyt;
    state.counters["peak_MB_per_MB"] = szczyt / plikMB;
}
