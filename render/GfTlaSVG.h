#pragma once
// The theme catalog: vector tree shapes read from enciphered shape files, picture themes of the
// catalog folder, the user's own pictures, and the template preview pictures.
//
// Folders: the catalog folder is the program folder's "Background/" (shape sources "*.svg_clean" and
// picture themes "*.jpg"). The enciphered shape files "*.shp" are written beside the sources when that
// folder is writable, else under the user's data folder ($XDG_DATA_HOME/norvena/Tarnika/Background/).
// Every folder is a parameter, so tests point the catalog at temporary folders.

#include "model/Gfsvgshape.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

/// The catalog of themes the program can offer.
class GFTlaSVG {
public:
    /// Empty folders and lists, the asset password set.
    GFTlaSVG();

    QString Folder; ///< catalog folder (shape sources, picture themes), ending with "/"
    QString ShapeFolder; ///< folder of the enciphered shape files, ending with "/"
    QByteArray AssetPassword; ///< password from which the shape-file key is made
    QStringList Categories; ///< distinct theme categories, sorted without regard to case
    QList<GFTloSVG> Themes; ///< every theme, in the order added
    QList<GFTloSVG> Templates; ///< the template preview pictures

    /// Sets the catalog folder and picks the shape-file folder for it (see ShapeFolderFor).
    /// `dataRoot` is the user's data root; empty: the platform's ($XDG_DATA_HOME).
    void SetFolder(const QString& folder, const QString& dataRoot = QString());

    /// The folder for enciphered shape files: the catalog folder when it exists and is writable,
    /// else dataRoot + "/norvena/Tarnika/Background/" (dataRoot empty: the platform's data root).
    static QString ShapeFolderFor(const QString& catalogFolder, const QString& dataRoot = QString());

    /// Enciphers every "*.svg_clean" source of Folder into ShapeFolder under the same name with the
    /// extension ".shp", replacing older ones. Returns false when a source could not be enciphered;
    /// `error` then names the files (the others are done all the same).
    bool EncodeShapeFiles(QString* error = nullptr);

    /// Adds the vector shapes of ShapeFolder's "*.shp" files. A file that cannot be read, whose path
    /// data is broken, or whose shape has no extent is skipped.
    void LoadShapeThemes();
    /// Adds the picture themes ("*.jpg") of Folder.
    void LoadImageThemes();
    /// Adds the user's own pictures ("*.jpg") of `userFolder` (the "Motywy" folder).
    void LoadUserThemes(const QString& userFolder);
    /// Fills Templates with the preview pictures ("*.jpg") of `templateFolder`.
    void LoadTemplatePreviews(const QString& templateFolder);

    /// The start-up sequence: folder, encipher the sources, then shapes, pictures, user pictures and
    /// template previews, in this order. False, with `error` set, when a source could not be enciphered
    /// (everything else is loaded all the same).
    bool Load(const QString& folder, const QString& userFolder, const QString& templateFolder,
        const QString& dataRoot = QString(), QString* error = nullptr);

    /// Adds the theme's category (once) and appends a copy of the theme.
    void AddTheme(const GFTloSVG& theme);
    /// The first theme whose Name equals `name` exactly (case-sensitive), or nullptr.
    const GFTloSVG* FindTheme(const QString& name) const;
    GFTloSVG* FindTheme(const QString& name);
    /// Number of themes.
    int ThemeCount() const { return static_cast<int>(Themes.size()); }
    /// The theme at an index (0 <= index < ThemeCount()).
    const GFTloSVG& Theme(int index) const { return Themes.at(index); }
    /// Empties Categories and Themes (templates stay), before the chooser reloads the catalog.
    void Wyczysc();
};

/// Makes `shape` the picture theme of its FilePath: not a vector, no source lines, Name the file name
/// without extension, Category its first two characters. False when the name is empty.
bool ParseThemeName(GFTloSVG& shape);

/// Sets Name, Category and the colour-variant flags of a vector shape from its FilePath.
void SetShapeName(GFTloSVG& shape);

/// Reads the shape file named by the shape's FilePath (deciphered with `password` when `enciphered`)
/// into SourceLines and its outlines. False, with the outlines emptied and `error` set, when the file
/// cannot be read or its path data is broken.
bool LoadShapeFile(GFTloSVG& shape, bool enciphered, const QByteArray& password, QString* error = nullptr);

/// Decodes shape-file bytes into lines (a byte-order mark decides UTF-8/UTF-16; else UTF-8 when valid,
/// else Latin-1) and parses them into the shape as ParseShapeLines does.
bool ReadShapeSource(GFTloSVG& shape, const QByteArray& bytes, QString* error = nullptr);

/// Parses the shape's SourceLines into Paths, MaxX and MaxY (the SVG subset of the shape files:
/// one "<path class=...>" element per line, commands M m L l H h V v C c z). False, with the outlines
/// emptied and `error` set, when path data ends before a command has all its numbers.
bool ParseShapeLines(GFTloSVG& shape, QString* error = nullptr);

/// True when the shape has a finite extent greater than zero in both directions, so that it can be
/// scaled onto a page without dividing by zero.
bool ShapeHasExtent(const GFTloSVG& shape);
