#pragma once
// Peak resident memory of the benchmark process, for the memory a reader needs per megabyte of
// input: the peak is set back to what is resident now before the measured work, and read after it.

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
