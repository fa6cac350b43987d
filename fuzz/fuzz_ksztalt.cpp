// Shape-source reader with the cipher (see fuzz::Ksztalt).

#include "fuzz/FuzzWspolne.h"
#include "fuzz/Wejscia.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Przygotuj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Ksztalt(fuzz::Bajty(data, size), fuzz::Folder());
    return 0;
}
