// INI reader: the program settings file read at start-up into the preferences, then written back into
// the same file's lines as the close-time save does.

#include "fuzz/FuzzWspolne.h"

#include "ui/IniFile.h"
#include "ui/Ustawienia.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Przygotuj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::Zapisz(data, size, QStringLiteral("Tarnika.ini"));
    IniFile ini;
    if (!ini.load(path))
        return 0;
    const UstawieniaProgramu s = CzytajUstawienia(ini, UstawieniaProgramu());
    PiszUstawienia(ini, s);
    ini.text();
    return 0;
}
