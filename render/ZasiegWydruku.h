#pragma once
// Where a person or picture item leaves ink on the printed page: its photo and the lines of its frame,
// and its caption box with the border, measured from the geometry and the font metrics the exporter
// draws them with (page points). Nothing here reads the view or the project: the item, its style and
// its caption text decide everything.

#include <QRectF>
#include <QString>

struct GF_DaneItem;
class GF_WachlarzProjekt;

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
