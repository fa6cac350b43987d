// The exporter's frame: page set-up, theme look-up, the picture theme, and writing the output.

#include "render/Gfwachlarzdraw.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"

#include <cmath>

GF_WachlarzDraw gWachlarzDraw;

namespace {

// Writes only when the caller passed a place for the error, so every failure path may pass
// nullptr.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Releases the document of an export however the export ends.
struct DocumentGuard {
    GF_WachlarzDraw& draw;
    ~DocumentGuard()
    {
        PdfLibrary::ReleaseDocument(draw.LibraryInstance);
        // Resetting to 0 keeps Document() returning nullptr once the export is over, so SetupPage
        // and later drawing calls do nothing outside an export.
        draw.LibraryInstance = 0;
    }
};

} // namespace

QString GF_WachlarzDraw::GetThemeName(const GF_Tlo& background, bool preferSecond)
{
    if (preferSecond && !background.ThemePending.isEmpty())
        return background.ThemePending;
    return background.Theme;
}

double GF_WachlarzDraw::DefaultPhotoWidth()
{
    // Falls back to the default when the setting is NaN, infinite, zero or negative; for example,
    // 3 cm gives 3 / 2.54 × 72 ≈ 85.04 pt.
    const double cm = std::isfinite(DefaultPictureWidth) && DefaultPictureWidth > 0.0
        ? DefaultPictureWidth
        : GF_DefaultPictureWidthCm;
    return CmToPt(cm);
}

double GF_WachlarzDraw::DefaultPhotoHeight() const
{
    double aspect = Project ? Project->PhotoAspect : 0.0;
    if (!std::isfinite(aspect) || aspect <= 0.0)
        aspect = 0.75;
    return DefaultPhotoWidth() / aspect;
}

QSizeF GF_WachlarzDraw::PageSizeFor(const GF_WachlarzProjekt& project) const
{
    if (Source.PageSize)
        return Source.PageSize(project);
    return QSizeF(CmToPt(project.Width), CmToPt(project.Height));
}

void GF_WachlarzDraw::SetupPage()
{
    PdfDocument* doc = Document();
    if (!doc)
        return;
    doc->SetMeasurementUnits(0);
    if (Project) {
        const QSizeF size = PageSizeFor(*Project);
        doc->SetPageSize(size.width(), size.height());
    }
    doc->SetOrigin(1);
    doc->SetDocumentOption(3, 1);
    doc->SetDocumentOption(10, 2);
    doc->SetDocumentOption(12, 2);
    // The size is read back from the layer rather than taken from PageSizeFor, so all later
    // drawing uses what the document really has. Without a project, this is the layer's own page
    // size.
    PageWidthPt = doc->PageWidth();
    PageHeightPt = doc->PageHeight();
}

void GF_WachlarzDraw::DodajKomunikat(const QString& message)
{
    // Duplicates are dropped, so a failure hit once per item is reported only once.
    if (!Messages.contains(message))
        Messages.append(message);
}

bool GF_WachlarzDraw::Export(GF_WachlarzProjekt* project, const QString& output, int mode, int dpi,
    const QString& mediaFolder, QString* error)
{
    // These are set before any check, so they stay in place even when the export is refused.
    Project = project;
    MediaFolder = mediaFolder;
    Messages.clear();
    if (!project) {
        setError(error, QStringLiteral("Brak projektu do eksportu."));
        return false;
    }
    // Any mode other than 1, 2, 3 or 10 still draws the page, then fails at the end with the
    // unknown-mode error.
    const bool pdf = mode == GF_ExportPdf || mode == GF_ExportPdfFolder;
    const bool picture = mode == GF_ExportPng || mode == GF_ExportJpeg;

    // Refuse what cannot be written before any drawing is done.
    const QSizeF size = PageSizeFor(*project);
    // Checked before the document is created, so a bad size costs no drawing and leaves no
    // document to release.
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() <= 0.0
        || size.height() <= 0.0) {
        setError(error, QStringLiteral("Nieprawidłowy rozmiar strony projektu."));
        return false;
    }
    if ((pdf || picture) && output.isEmpty()) {
        setError(error, QStringLiteral("Nie podano pliku do zapisu."));
        return false;
    }
    if (picture && !PdfDocument::CanRender(size.width(), size.height(), dpi, error))
        return false;

    LibraryInstance = PdfLibrary::CreateDocument();
    // The guard is built right after creation, so every return below releases the document.
    DocumentGuard guard { *this };
    PdfDocument& doc = *Document();
    SetupPage();

    const QString themeName = GetThemeName(project->Tlo, true);
    const GF_ExportTheme theme = Source.FindTheme ? Source.FindTheme(themeName) : FindExportTheme(themeName);
    // A found picture theme covers the page in place of background and snow. A theme name missing from
    // the catalog still gets its background and snow, as on screen.
    bool covered = false;
    if (theme.Found && theme.IsPicture) {
        QString why;
        const int image = doc.AddImageFromFile(theme.FilePath, 0, &why);
        // An image id of 0 means the file could not be added. On failure, the export goes on with
        // the ground drawing and one message.
        if (image != 0 && doc.SelectImage(image) == 1) {
            doc.DrawImage(0.0, 0.0, PageWidthPt, PageHeightPt);
            covered = true;
        } else {
            DodajKomunikat(
                QStringLiteral("Nie można wczytać obrazu motywu [%1]: %2.").arg(theme.FilePath, why));
        }
    }
    if (!covered) {
        if (Source.DrawGround)
            Source.DrawGround(*this);
        else
            DrawGround(theme.Found && !theme.IsPicture ? theme.Shape : nullptr);
    }
    // Corners and items are drawn whether or not a picture covers the page; the order puts items
    // on top.
    if (Source.DrawCorners)
        Source.DrawCorners(*this);
    else
        DrawCorners();
    if (Source.DrawItems)
        Source.DrawItems(*this);
    else
        DrawItems();

    if (pdf) {
        const int permissions
            = PdfDocument::MakePermissions(true, false, false, false, false, false, false, true);
        doc.Encrypt(NowyGuid(), QString(), 2, permissions);
        return doc.Save(output, error);
    }
    if (picture)
        return doc.RenderPageToFile(
            dpi, 1, mode == GF_ExportPng ? PdfRenderPng : PdfRenderJpeg, output, error);
    // This is reached only after the whole page has been drawn.
    setError(error, QStringLiteral("Nieznany rodzaj eksportu: %1.").arg(mode));
    return false;
}
