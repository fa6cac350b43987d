#pragma once
// Small helpers of the exporter's drawing: colours for the PDF layer, painter paths turned into the
// layer's current path, and the photo of a person or picture cut from its picture in memory.

#include "render/PdfRecord.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class PdfDocument;
struct GF_DaneItem;

/// The finest resolution photos are put into an export at, dots per inch of their printed size.
inline constexpr double GF_ExportPhotoDpi = 300.0;

/// The PDF layer colour of a platform colour: system colours resolved, -1 white.
PdfColor KolorPdf(int colour);

/// Makes `path` the document's current path (start path, move to, line to, Bezier to; every figure
/// closed). Returns false, adding nothing, when the path is empty or holds a point that is not finite.
bool UstawSciezke(PdfDocument& document, const QPainterPath& path);

/// Where the photo of an export came from.
enum GF_ZrodloZdjecia : int {
    GF_ZdjecieBrak = 0, ///< no picture could be read
    GF_ZdjecieZrodlo = 1, ///< the source picture the item was made from
    GF_ZdjecieKopia = 2, ///< the working copy (fine enough for the print, or the source is gone)
};

/// The crop rectangle of an item in pixels of a picture pictureW × pictureH: the crop block is kept in
/// zoomed pixels of the picture it was stored for (PI_ImgW × PI_ImgH), so it is taken to the picture each
/// side by its own ratio (KadrDoObrazu; by `fallbackScale` while that size is unknown) and divided by
/// PI_ScaleInner. A crop that frames nothing usable of the picture, or one not fitted yet, gives the part
/// the first fit to the item's box takes, as on screen. Clipped to the picture; the whole picture when
/// not even a fitted crop holds a pixel of it.
QRect ProstokatKadru(const GF_DaneItem& item, int pictureW, int pictureH, double fallbackScale);

/// The photo of a person or picture for a box printed widthPt × heightPt, scaled down to at most
/// GF_ExportPhotoDpi of the printed size, all in memory: the crop of the working copy (the item's
/// loaded picture, or `workingPath` when it was made from the source as it is now) when it already has
/// that many pixels, else the crop cut from the source picture (`sourcePath`), else, when the source is
/// gone or unreadable, the working copy's crop.
/// A null picture when none can be read; `from` receives which one was used.
QImage ZdjecieDoEksportu(const GF_DaneItem& item, const QString& sourcePath, const QString& workingPath,
    double widthPt, double heightPt, GF_ZrodloZdjecia* from = nullptr);
