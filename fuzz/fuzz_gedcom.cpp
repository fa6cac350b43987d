// GEDCOM reader with its conversion into the genealogical store (see fuzz::Dane).

#include "fuzz/FuzzWspolne.h"
#include "fuzz/Wejscia.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Przygotuj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Dane(fuzz::Bajty(data, size), fuzz::Folder(), QStringLiteral("dane.ged"));
    return 0;
}
