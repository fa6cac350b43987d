#pragma once
// Where a person or picture item leaves ink on the printed page: its photo and the lines of its frame,
// and its caption box with the border, measured from the geometry and the font metrics the exporter
// draws them with (page points). Nothing here reads the view or the project: the item, its style and
// its caption text decide everything.

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

struct GF_DaneItem;
struct GF_ParametryGraficzneGrupy;
class GF_WachlarzProjekt;

/// The photo box of a person or picture item on the printed page (page points), where the export
/// draws it: its position and size cut to whole points, moved left by half its width (align 1) or by
/// all of it (align 2). None when a value is no number (the export draws nothing of the item).
std::optional<QRectF> PudelkoZdjeciaNaWydruku(const GF_DaneItem& item);

/// One line of a photo's frame as the export draws it.
struct LiniaRamkiNaWydruku {
    QRectF Pudelko; ///< the box its outline is built on
    double Grubosc = 0.0; ///< its width, points
    bool Zewnetrzna = false; ///< an outer outline (a scalloped one keeps the inner line's counts)
    int Kolor = 0; ///< the style's colour of the line
};

/// The lines of a frame on the photo box, in the order they are drawn: the inner line alone, or with
/// the outer lines shown the inner, the outer and the middle one.
std::vector<LiniaRamkiNaWydruku> LinieRamkiNaWydruku(
    const GF_ParametryGraficzneGrupy& styl, const QRectF& zdjecie);

/// The ink of one person or picture item on the printed page (page points).
struct ZasiegWydruku {
    QRectF Ramka; ///< the photo clipped to its frame and every frame line with its width
    QRectF Podpis; ///< the caption box with the outer half of its border (empty: no caption)

    /// The frame and the caption together.
    QRectF Calosc() const { return Podpis.isEmpty() ? Ramka : Ramka.united(Podpis); }
};

/// The ink of an item whose caption reads `podpis` (the caption lines joined by line breaks; empty:
/// none): the photo box as the export truncates and aligns it, grown by what its frame kind reaches
/// (the scallops' bulge, the outer and middle lines of a three-line frame, half the line width with its
/// mitred corners), and the caption box the export sizes from the caption font's measure, grown by half
/// its border line. Items whose frame kind has no outline show neither photo nor frame.
ZasiegWydruku ZasiegNaWydruku(const GF_DaneItem& item, const QString& podpis);

/// The same with the caption the project's caption lines give the item.
ZasiegWydruku ZasiegNaWydruku(const GF_DaneItem& item, const GF_WachlarzProjekt& projekt);
