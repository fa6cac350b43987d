// GEDCOM reader with its conversion into the genealogical store, through the store's loading entry as
// the person picker calls it, then the caption texts of every person as the placement builds them.

#include "fuzz/FuzzWspolne.h"

#include "genealogy/WtBaza.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Przygotuj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::Zapisz(data, size, QStringLiteral("dane.ged"));
    WT_Baza baza;
    if (!baza.Wczytaj(path, true, fuzz::Folder()))
        return 0;
    fuzz::TekstyOsob(baza);
    return 0;
}
