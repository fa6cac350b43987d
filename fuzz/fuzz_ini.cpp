// INI reader of the program settings file (see fuzz::Ini).

#include "fuzz/FuzzWspolne.h"
#include "fuzz/Wejscia.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Przygotuj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Ini(fuzz::Bajty(data, size), fuzz::Folder());
    return 0;
}
