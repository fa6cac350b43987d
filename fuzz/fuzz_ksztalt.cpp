// Shape-source reader with the cipher: the input is a shape source enciphered into a shape file and read
// back as the catalog does at start-up (first byte even), or an enciphered shape file as found in the
// catalog folder (first byte odd), deciphered and read.

#include "fuzz/FuzzWspolne.h"

#include "render/Cryptograph.h"
#include "render/GfTlaSVG.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Przygotuj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const QByteArray password = GFTlaSVG().AssetPassword;
    GFTloSVG shape;
    if (data[0] % 2 == 0) {
        const QString source = fuzz::Zapisz(data + 1, size - 1, QStringLiteral("PODST_fuzz.svg_clean"));
        shape.FilePath = fuzz::Folder() + QStringLiteral("/PODST_fuzz.shp");
        if (!EncryptFileToFile(source, shape.FilePath, password))
            return 0;
    } else {
        shape.FilePath = fuzz::Zapisz(data + 1, size - 1, QStringLiteral("PODST_fuzz.shp"));
    }
    if (LoadShapeFile(shape, true, password))
        ShapeHasExtent(shape);
    return 0;
}
