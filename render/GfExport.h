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
/// zoomed pixels of the picture it was stored for (PI_ImgW × PI_ImgH), so it is divided by PI_ScaleInner
/// (a zero or invalid zoom counts as 1) and scaled to the picture each side by its own ratio (SkalaKadru;
/// by `fallbackScale` while that size is unknown). Clipped to the picture; the whole picture when the
/// crop is not set or empty.
QRect ProstokatKadru(const GF_DaneItem& item, int pictureW, int pictureH, double fallbackScale);

/// The photo of a person or picture for a box printed widthPt × heightPt, scaled down to at most
/// GF_ExportPhotoDpi of the printed size, all in memory: the crop of the working copy (the item's
/// loaded picture, or `workingPath`) when it already has that many pixels, else the crop cut from the
/// source picture (`sourcePath`), else, when the source is gone or unreadable, the working copy's crop.
/// A null picture when none can be read; `from` receives which one was used.
QImage ZdjecieDoEksportu(const GF_DaneItem& item, const QString& sourcePath, const QString& workingPath,
    double widthPt, double heightPt, GF_ZrodloZdjecia* from = nullptr);
