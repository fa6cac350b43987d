// Project and template reader, with the page painted and exported (see fuzz::Projekt).

#include "fuzz/FuzzWspolne.h"
#include "fuzz/Wejscia.h"
#include "model/Globalneunit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Przygotuj();
    // The catalog as at start-up, so that theme names of the input find their shapes and pictures.
    gView.ThemeCatalog.Load(gPathProgram + QStringLiteral("/Background/"),
        fuzz::Folder() + QStringLiteral("/Motywy/"), gPathTemplate, fuzz::Folder());
    gView.SetFastThemeBlit(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One project for every input, as the program keeps one: a failed read leaves the previous one.
    static GF_WachlarzProjekt project;
    fuzz::Projekt(project, fuzz::Bajty(data, size), fuzz::Folder());
    return 0;
}
