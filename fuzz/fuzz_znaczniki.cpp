// Text markup reader (see fuzz::Znaczniki).

#include "fuzz/FuzzWspolne.h"
#include "fuzz/Wejscia.h"

// Shared preparation runs once, before the first input reaches the markup reader.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Przygotuj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each fuzz input is handed whole to the markup reader; zero is returned whatever it finds.
    fuzz::Znaczniki(fuzz::Bajty(data, size));
    return 0;
}
