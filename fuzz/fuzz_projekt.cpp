// Project and template reader: the input is read as a project file, then refreshed into a small page
// view, painted and exported to PDF, as opening a project and exporting it does, since every value read
// reaches the renderers.

#include "fuzz/FuzzWspolne.h"

#include "model/GfPlikProjektu.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"

#include <QImage>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Przygotuj();
    gView.ThemeCatalog.Load(gPathProgram + QStringLiteral("/Background/"),
        fuzz::Folder() + QStringLiteral("/Motywy/"), gPathTemplate, fuzz::Folder());
    gView.SetFastThemeBlit(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static GF_WachlarzProjekt project;
    const QString path = fuzz::Zapisz(data, size, QStringLiteral("projekt.tnk"));
    gView.CurrentTheme = nullptr;
    QString error;
    if (!WczytajPlikProjektu(project, path, &error))
        return 0;

    // The view refresh after an open, on a small drawing surface.
    static QImage canvas(160, 120, QImage::Format_ARGB32_Premultiplied);
    gView.Project = &project;
    gView.FreeThemeBitmaps(-1);
    gWachlarzDraw.Project = &project;
    gWachlarzDraw.MediaFolder = gPathTemp;
    gView.SetPageSize(project.Width, project.Height);
    gView.ReloadItemImages(gPathTemp);
    gView.SetCanvas(true, &canvas, canvas.width(), canvas.height());
    gView.PaintView();

    // Both outputs of the export in turn: the PDF writer, and the page rendered into a small PNG.
    if (size % 2 == 0)
        gWachlarzDraw.Export(
            &project, fuzz::Folder() + QStringLiteral("/strona.pdf"), GF_ExportPdf, 144, gPathTemp, &error);
    else
        gWachlarzDraw.Export(
            &project, fuzz::Folder() + QStringLiteral("/strona.png"), GF_ExportPng, 20, gPathTemp, &error);
    return 0;
}
