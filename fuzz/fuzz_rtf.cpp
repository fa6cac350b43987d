// RTF reader of the text editor (see fuzz::Rtf).

#include "fuzz/FuzzWspolne.h"
#include "fuzz/Wejscia.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Przygotuj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Rtf(fuzz::Bajty(data, size));
    return 0;
}
