#pragma once
// The exporter: draws the current project's page into a document of the PDF layer and writes it as
// a protected PDF, or renders it into a PNG or JPEG picture. It also holds the current project
// pointer and its working-picture folder for the whole program, and the unit conversions.

#include "render/PdfLibrary.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <unordered_map>

class GF_WachlarzProjekt;
struct GF_Tlo;
struct GFTloSVG;
struct GF_DaneItem;
struct GF_ParametryGraficzneGrupy;
struct GF_ParametryLinii;
struct GFScallopCounts;

/// Export kinds of GF_WachlarzDraw::Export.
enum GF_ExportMode : int {
    GF_ExportPdf = 1, ///< protected PDF at a file the user chose
    GF_ExportPng = 2, ///< PNG picture at a dpi
    GF_ExportJpeg = 3, ///< JPEG picture at a dpi
    GF_ExportPdfFolder = 10, ///< protected PDF in the program's PDF export folder (same as 1)
};

class GF_WachlarzDraw;

/// The theme the export found in the catalog for a project.
struct GF_ExportTheme {
    bool Found = false; ///< the name is in the catalog (it is then the view's current theme)
    bool IsPicture = false; ///< a picture theme (drawn over the whole page) rather than a vector shape
    QString FilePath; ///< the picture of a picture theme
    const GFTloSVG* Shape = nullptr; ///< the catalog's shape of a vector theme (null: none to draw)

    bool operator==(const GF_ExportTheme&) const = default;
};

/// What the export takes from the page view, and replacements of its own drawing steps (tests). An
/// empty member uses the exporter's own step: the view's catalog (gView) for FindTheme, the project's
/// page size, and the exporter's ground, corner and item drawing.
struct GF_ExportSource {
    /// The page size in points as the view computes it for the project. Empty: the project's
    /// Width × Height in cm converted to points.
    std::function<QSizeF(const GF_WachlarzProjekt& project)> PageSize;
    /// Looks a theme name up in the view's catalog and makes it the view's current theme.
    std::function<GF_ExportTheme(const QString& name)> FindTheme;
    /// Background, snow and the vector theme's outlines (not called under a picture theme).
    std::function<void(GF_WachlarzDraw& draw)> DrawGround;
    /// The corner ornaments.
    std::function<void(GF_WachlarzDraw& draw)> DrawCorners;
    /// The project's items in list order.
    std::function<void(GF_WachlarzDraw& draw)> DrawItems;
};

/// The exporter; one global instance gWachlarzDraw.
class GF_WachlarzDraw {
public:
    /// Points per inch; fixed.
    static constexpr double PointsPerInch = 72.0;

    GF_WachlarzProjekt* Project = nullptr; ///< the current project
    int LibraryInstance = 0; ///< PDF layer document of the export under way (0 outside an export)
    double ShapeScaleX = 1.0; ///< scale of the shape being turned into a path
    double ShapeScaleY = 1.0;
    double ShapeOffsetX = 0.0; ///< offset of that shape on the page
    double ShapeOffsetY = 0.0;
    double PageWidthPt = 0.0; ///< page size in points, as the PDF layer reports it after SetupPage
    double PageHeightPt = 0.0;
    QString MediaFolder; ///< folder of the project's working pictures
    GF_ExportSource Source; ///< view and layer drawing the export uses
    /// Messages for the user gathered while the page is drawn (for example a corner font that
    /// could not be added); emptied at the start of every export. The caller shows them.
    QStringList Messages;
    /// Adds a message to Messages once.
    void DodajKomunikat(const QString& message);

    /// Builds the page of project and writes it: modes 1 and 10 a protected PDF, 2 a PNG, 3 a JPEG
    /// at dpi. Returns whether the output file was written; error receives why not. The output file
    /// is replaced only by a complete new file; no temporary file stays behind. Another mode builds
    /// the page, writes nothing and returns false.
    bool Export(GF_WachlarzProjekt* project, const QString& output, int mode, int dpi,
        const QString& mediaFolder, QString* error = nullptr);
    /// Sets up the page of the document under way and reads its size back.
    void SetupPage();
    /// The document under way, or nullptr outside an export.
    PdfDocument* Document() const { return PdfLibrary::Document(LibraryInstance); }

    /// ThemePending when preferSecond and it is not empty, else Theme.
    static QString GetThemeName(const GF_Tlo& background, bool preferSecond);

    static double CmToPt(double x) { return x * (1.0 / 2.54) * PointsPerInch; }
    static double MmToPt(double x) { return CmToPt(x * 0.1); }
    static double PtToCm(double x) { return x / PointsPerInch * 2.54; }
    static double CmToMm(double x) { return x * 10.0; }

    /// The width of a new photo in points: CmToPt of the program setting DefaultPictureWidth (3 cm
    /// while the setting is not a positive number).
    static double DefaultPhotoWidth();
    /// DefaultPhotoWidth divided by the current project's photo aspect (0.75 when there is no
    /// project or its aspect is not a positive number).
    double DefaultPhotoHeight() const;

    /// The page size in points for a project (the source's, else the project's cm converted).
    QSizeF PageSizeFor(const GF_WachlarzProjekt& project) const;

    // ===== the page ground (GfExportTlo.cpp) =====

    /// Shape-to-page transform of the vector theme of the export under way (computed from the page).
    double ThemeScaleX = 0.0;
    double ThemeScaleY = 0.0;
    double ThemeOffsetX = 0.0;
    double ThemeOffsetY = 0.0;
    /// Seed of the snow scatter; 0 takes a new random seed at every export.
    quint32 SnowSeed = 0;

    /// The theme of a name in the view's catalog (which makes it the view's current theme).
    GF_ExportTheme FindExportTheme(const QString& name) const;
    /// Background, snow and, for a vector theme with ThemeShow, its outlines (theme may be null).
    void DrawGround(const GFTloSVG* theme);
    /// The project's background over the whole page: texture, one colour or gradient pattern.
    void DrawBackground();
    /// The snow dots of the project's background.
    void DrawSnowDots();
    /// The outlines of a vector theme, fitted into the page inside the theme margins.
    void DrawThemePaths(const GFTloSVG& shape);
    /// The corner ornaments; a font that cannot be added gives one message in Messages.
    void DrawCorners();
    double ShapeToPageX(double x) const { return x * ThemeScaleX + ThemeOffsetX; }
    double ShapeToPageY(double y) const { return y * ThemeScaleY + ThemeOffsetY; }

    // ===== persons, pictures, frames and signs (GfExportOsoby.cpp) =====

    /// Every item of the project in list order (items clipped by a sign inside their sign).
    void DrawItems();
    /// A person (kind 0) or picture (kind 2): photo clipped to its frame, frame lines, caption.
    void DrawPersonItem(GF_DaneItem& item);
    /// Cuts the photos of all persons and pictures on several threads into PreparedPhotos.
    void PreparePhotos();
    /// The photos DrawItems cut before its loop, by item (empty outside it).
    std::unordered_map<const GF_DaneItem*, QImage> PreparedPhotos;
    /// One frame line of kind 1 (box), 2 (ellipse) or 3+ (outline of kind - 1) around (x, y, w, h).
    void DrawPhotoFrame(const GF_ParametryGraficzneGrupy& style, double x, double y, double w, double h,
        int colour, double width, int kind, bool outer, GFScallopCounts& counts);
    /// The outline of caption box kinds 3 (wavy sides) and 4 (concave sides) as the current path.
    void BuildCaptionBoxEdgePath(int kind, double x, double y, double w, double h, double r);
    /// A sign's glyph outline as the current path.
    void BuildShapePath(const GF_DaneItem& item);
    /// A sign: clips its linked persons and pictures, then its fill and edge.
    void DrawSignItem(GF_DaneItem& sign);
    /// The full path of the picture an item was made from.
    static QString SourcePicturePath(const GF_DaneItem& item);

    // ===== texts and lines (GfExportTekst.cpp) =====

    /// A text item: its markup run by run over an optional frame.
    void DrawTextItem(GF_DaneItem& item);
    /// An outline frame 1 to 11 around a text box.
    void DrawTextBackground(const GF_ParametryGraficzneGrupy& style, int id, double x, double y, double w,
        double h, int lineColour, int colour1, int colour2, bool filled, int fillKind, double lineWidth,
        int kind, bool outer);
    /// The line frames 12 to 15 around a text box.
    void DrawTextBackgroundLines(const GF_ParametryGraficzneGrupy& style, int id, double x, double y,
        double w, double h, int lineColour, int colour1, int colour2, bool filled, int fillKind,
        double lineWidth, int kind, bool outer);
    /// A line or block arrow.
    void DrawLineItem(const GF_DaneItem& item);
    /// 100 - LineTransparancy, taken into 0..80.
    static int LineTransparency(const GF_ParametryLinii& line);
};

/// Default width of a new photo, cm, used while the program setting holds no positive value.
inline constexpr double GF_DefaultPictureWidthCm = 3.0;

/// The program's one exporter.
extern GF_WachlarzDraw gWachlarzDraw;
