// Record of what a working copy of a picture was made from (see fuzz::Kopia).

#include "fuzz/FuzzWspolne.h"
#include "fuzz/Wejscia.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Przygotuj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Kopia(fuzz::Bajty(data, size), fuzz::Folder());
    return 0;
}
