#pragma once
// Geometry and colours of the page ground: background fills (one colour, the ten gradient patterns),
// snow particles, corner ornament placement, the vector theme's fit onto the page, its fill groups and
// the leaf variant classes, and the placement of a picture theme. Everything here is a function of the
// page and the project's records, so the screen, the previews and the export draw the same ground.

#include "model/GfTlo.h"
#include "model/Gfsvgshape.h"
#include "render/GfViewRecords.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

class GFTlaSVG;
class QPainter;
class PdfDocument;

// --- background ---

/// Gradient kinds of one fill rectangle.
enum GFRodzajGradientu : int {
    GFGradientPoziomy = 0, ///< left to right
    GFGradientPionowy = 1, ///< top to bottom
    GFGradientUkosny = 2, ///< top-left to bottom-right
    GFGradientRadialny = 9, ///< from the centre outwards
};

/// One rectangle of a background fill and the brush that fills it.
struct GFWypelnienieTla {
    QRectF Rect; ///< the rectangle filled, in the units of the call
    QBrush Brush; ///< opaque gradient (or solid) brush; colours already resolved

    bool operator==(const GFWypelnienieTla&) const = default;
};

/// The brush of one gradient rectangle (x, y, w, h) of a kind 0, 1, 2 or 9 from colour A to colour B
/// (platform colours: system colours resolved, -1 white). Linear kinds run from just outside the left
/// (top) edge to just outside the right (bottom) edge, the diagonal from corner to corner; the radial
/// kind is one elliptical gradient about the rectangle's centre reaching twice its size, so the page
/// corners show the colour at 1/sqrt(2) of the way out. Another kind gives a solid brush of A.
GFWypelnienieTla OpiszGradient(double x, double y, double w, double h, int kind, int colourA, int colourB);

/// The fills of a background of `type` (0 one colour, 1 gradient, -1 the previews' clearing call) and
/// gradient pattern 0..9 over `area`. Type 0 is a gradient from A to A. Patterns 3..5 are two bands
/// side by side meeting at 25, 50, 75 % of the width (A to B, then B back to A, the second band starting
/// one unit early); 6..8 the same across the height. With `wholePixels` every rectangle argument is
/// truncated to an integer first (screen pixels). Texture backgrounds (type 2) and an empty or
/// non-finite area give no fills; an unknown pattern is drawn as pattern 0.
QList<GFWypelnienieTla> WypelnieniaTla(
    int type, int pattern, int colourA, int colourB, const QRectF& area, bool wholePixels = true);

/// Paints the fills of WypelnieniaTla (FillGradientRect of the view paints one of them).
void RysujWypelnieniaTla(QPainter& painter, const QList<GFWypelnienieTla>& fills);

/// The texture picture of a background: `programFolder` + "/Texture/Texture" + (Texture + 1) + ".jpg"
/// for textures 0..22, TextureCustomFile for 23, an empty text for any other number.
QString PlikTekstury(const GF_Tlo& background, const QString& programFolder);

// --- snow ---

/// Number of particles for a density 0..3 on an area w x h: density * trunc(w / 4 + h / 4). No snow for
/// a density of 0 or less, or an empty or non-finite area; at most GFMaksSniegu.
int LiczbaPlatkowSniegu(int density, double w, double h);
/// The most particles one scatter holds.
inline constexpr int GFMaksSniegu = 1000000;

/// A scatter of `count` particles over an area w x h, reproducible from `seed`: each particle draws its
/// size in [1, 5), y in [1, trunc(h - 3)), x in [1, trunc(w - 3)) and alpha in [0, 255), in this order
/// (a range that is empty on a tiny area gives its lower bound).
QList<GFSnowItem> LosujSnieg(int count, double w, double h, quint32 seed);

// --- corner ornaments ---

/// One visible corner ornament.
struct GFNaroznik {
    int Corner = 0; ///< 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left
    QTransform Transform; ///< maps the ornament's own box (origin top left, y down) onto the drawing
    QRectF Square; ///< the s x s square the ornament occupies, in page units

    bool operator==(const GFNaroznik&) const = default;
};

/// Placement of the corner ornaments.
struct GFUkladNaroznikow {
    double FontSize = 0.0; ///< em size of the ornament glyph in drawing units (s x zoom)
    double Box = 0.0; ///< side of the text's layout box in drawing units (2 s x zoom)
    QList<GFNaroznik> Corners; ///< the visible ornaments, in drawing order TL, TR, BL, BR

    bool operator==(const GFUkladNaroznikow&) const = default;
};

/// Where the ornaments go on a page pageW x pageH (points) shown from (scrollX, scrollY) at `zoom`
/// drawing units per point. s and the margins are whole points (cm converted, truncated). The top-left
/// ornament is drawn as it is; top-right is mirrored left to right with its outer edge on the right
/// margin line, the bottom ones mirrored top to bottom onto the bottom margin line. Empty when the
/// corners' Type is 0. The export asks with zoom 1 and no scroll.
GFUkladNaroznikow UkladNaroznikow(
    const GF_Narozniki& corners, double pageW, double pageH, double scrollX, double scrollY, double zoom);

/// The corner (1 TL, 2 TR, 3 BR, 4 BL, 0 none) whose square holds the page point (px, py); tested in
/// the order 1, 2, 3, 4 with strict comparisons.
int NaroznikWPunkcie(const GFUkladNaroznikow& layout, double px, double py);

/// Paints the ornaments: the text `Char` in the face `CornersFont` at FontSize, colour `Color` (opaque),
/// from the top-left of each ornament's box under its transform. Returns false when there is nothing
/// to draw.
bool RysujNarozniki(QPainter& painter, const GF_Narozniki& corners, const GFUkladNaroznikow& layout);

// --- vector theme ---

/// The theme a drawing shows. The page (preview false) shows the catalog's entry of the applied
/// `Theme`, whatever `current` holds. Previews (preview true) keep `current` when set (the theme
/// chooser sets it per tile), else take the catalog's entry of `ThemePending`, or of `Theme` while
/// nothing is pending. Null when the name is empty or not in the catalog.
GFTloSVG* MotywDoRysowania(GFTlaSVG& catalog, GFTloSVG* current, const GF_Tlo& background, bool preview);

/// The shape-to-page transform of a vector theme (page = shape x Scale + Offset), with its validity.
struct GFUkladMotywu {
    double ScaleX = 0.0;
    double ScaleY = 0.0;
    double OffsetX = 0.0;
    double OffsetY = 0.0;
    bool Valid = false; ///< false when the shape cannot be placed (no extent, no room inside the margins)

    bool operator==(const GFUkladMotywu&) const = default;
};

/// Fits a shape into an area width x height inside the theme margins of `background` (the rules of
/// ComputeThemeTransform; not valid either when no room is left inside the margins). With
/// `marginsInPageUnits` the area is the page in points and the margins apply unscaled; otherwise the
/// margins are scaled by width / pageWidthPt and height / pageHeightPt. The shape spans the height
/// between the top and bottom margins; with ThemeProportional a larger horizontal scale is lowered to
/// the vertical one and the free width is shared in the ratio of the left and right margins (half and
/// half when both are 0). The page paint and the export call it with the page size in points.
GFUkladMotywu UkladMotywu(const GF_Tlo& background, const GFTloSVG& shape, double width, double height,
    double pageWidthPt, double pageHeightPt, bool marginsInPageUnits);

/// A shape point on the drawing: (p x Scale + Offset - scroll) x zoom.
QPointF ShapeToPage(const GFUkladMotywu& fit, const QPointF& p, double scrollX, double scrollY, double zoom);

/// The seed of the leaf variant classes of a theme drawn with one palette: made from the theme's name
/// and the palette's random leaf order (the saved one, or the working one when `working`), so it stays
/// the same on every paint and in the export, and changes when the user draws a new leaf order.
quint32 ZiarnoWariantowLisci(const GF_Tlo& background, const QString& themeName, bool working);

/// The fill class of every outline of the shape: its own FillClass, or, for the outlines after
/// VariantThreshold of a shape with colour variants, a leaf class 1..variants drawn from `seed`.
QList<int> KlasyWypelnienia(const GFTloSVG& shape, quint32 seed, int variants);

/// One fill of a vector theme: an even-odd path and its palette colour.
struct GFGrupaWypelnienia {
    int FillClass = 0; ///< 0 the trunk colour, 1..3 a leaf colour
    int Colour = 0; ///< platform colour from the palette (system colours not yet resolved)
    QPainterPath Path; ///< drawing coordinates, fill rule odd-even

    bool operator==(const GFGrupaWypelnienia&) const = default;
};

/// The fills of a vector theme, in drawing order (later ones cover earlier ones). An outline that is
/// not a sub-path, or a variant outline, starts a new group in its class; further sub-paths join the
/// group before them as new figures, so one inside another cuts a hole. Outlines without segments are
/// skipped. Colours come from the palette (working or saved), the random leaf order starting from its
/// first entry; `background` is not changed. Empty when the fit is not valid.
QList<GFGrupaWypelnienia> GrupyWypelnieniaMotywu(const GFTloSVG& shape, const GFUkladMotywu& fit,
    const GF_Tlo& background, bool working, double scrollX = 0.0, double scrollY = 0.0, double zoom = 1.0);

/// Paints the groups with opaque solid brushes of their resolved colours, no outline.
void RysujGrupyWypelnienia(QPainter& painter, const QList<GFGrupaWypelnienia>& groups);

/// Adds the groups to a document of the PDF layer as theme paths (page units), one filled path each.
void DodajGrupyDoDokumentu(PdfDocument& document, const QList<GFGrupaWypelnienia>& groups);

// --- picture theme ---

/// The reduced copy of a picture: the same name with its extension replaced by ".preview".
QString PlikPodgladu(const QString& file);

/// Where a picture iw x ih goes on an area w x h shown from (scrollX, scrollY) at `zoom`: stretched
/// over the whole area, or with `tileFrame` fitted with its aspect ratio, centred, and 15 units smaller
/// in each direction. Empty for an empty picture or area.
QRectF ProstokatObrazuMotywu(
    bool tileFrame, int iw, int ih, double w, double h, double scrollX, double scrollY, double zoom);
