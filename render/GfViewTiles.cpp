// Page view: item tiles. The drawing of an unselected item on the page bitmap is a function of the item,
// the view and the pixels under it; while all three stay as they were, the pixels it left are copied in
// place of drawing it again (the frames of a drag redraw only what moves and what lies over it).

#include "render/Gfviewunit.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"

#include <cstring>

namespace {

// Pixels kept by all tiles together at most; past this new tiles are not kept.
constexpr qint64 kMaxTileBytes = qint64(128) * 1024 * 1024;

bool SamePixels(const QImage& page, const QRect& area, const QImage& under)
{
    if (area.isEmpty())
        return true;
    if (under.size() != area.size() || under.format() != page.format())
        return false;
    const size_t bytes = size_t(area.width()) * 4;
    const uchar* row = page.constBits() + size_t(area.top()) * page.bytesPerLine() + size_t(area.left()) * 4;
    const uchar* kept = under.constBits();
    for (int y = 0; y < area.height(); ++y, row += page.bytesPerLine(), kept += under.bytesPerLine())
        if (std::memcmp(row, kept, bytes) != 0)
            return false;
    return true;
}

// The page bitmap is being painted, so it is not shared: bits() does not copy it.
void PutPixels(QImage& page, const QRect& area, const QImage& over)
{
    const size_t bytes = size_t(area.width()) * 4;
    uchar* row = page.bits() + size_t(area.top()) * page.bytesPerLine() + size_t(area.left()) * 4;
    const uchar* kept = over.constBits();
    for (int y = 0; y < area.height(); ++y, row += page.bytesPerLine(), kept += over.bytesPerLine())
        std::memcpy(row, kept, bytes);
}

QImage Pixels(const QImage& page, const QRect& area)
{
    return area.isEmpty() ? QImage() : page.copy(area);
}

qint64 Bytes(const GFItemTile& tile)
{
    return tile.Under.sizeInBytes() + tile.Over.sizeInBytes();
}

} // namespace

void GFView::DrawItemTile(QPainter& painter, GFItemTile& tile, GF_DaneItem& item, bool moveWholeLine)
{
    // Only 32-bit bitmaps are compared and copied row by row.
    if (PageBitmap.depth() != 32) {
        DrawItem(painter, item, moveWholeLine);
        return;
    }
    const qint64 imageKey = item.Image ? item.Image->cacheKey() : 0;
    const QString caption = item.TypeItem == GF_TypOsoba ? TekstOpisu(item, CurrentProject()) : QString();
    const bool same
        = tile.Known && tile.ImageKey == imageKey && tile.Caption == caption && tile.Before == item;
    if (same && tile.Valid && SamePixels(PageBitmap, tile.Area, tile.Under)) {
        if (!tile.Area.isEmpty())
            PutPixels(PageBitmap, tile.Area, tile.Over);
        item = tile.After;
        ArrowPoints = tile.ArrowPoints;
        ArrowStartInset = tile.ArrowStartInset;
        ArrowEndInset = tile.ArrowEndInset;
        ScallopCountX = tile.ScallopCountX;
        ScallopCountY = tile.ScallopCountY;
        return;
    }

    const QImage under = same ? Pixels(PageBitmap, tile.Area) : QImage();
    const GF_DaneItem before = item;
    QRectF reach;
    PaintReach = &reach;
    DrawItem(painter, item, moveWholeLine);
    PaintReach = nullptr;
    const QRect area = reach.isEmpty() || !reach.isValid()
        ? QRect()
        : reach.toAlignedRect().adjusted(-2, -2, 2, 2) & PageBitmap.rect();

    ItemTiles.Bytes -= Bytes(tile);
    if (same && (area.isEmpty() || tile.Area.contains(area))
        && ItemTiles.Bytes + 2 * under.sizeInBytes() <= kMaxTileBytes) {
        // Drawn a second time the same way: keep what it did to the pixels under it.
        tile.Under = under;
        tile.Over = Pixels(PageBitmap, tile.Area);
        tile.After = item;
        tile.ArrowPoints = ArrowPoints;
        tile.ArrowStartInset = ArrowStartInset;
        tile.ArrowEndInset = ArrowEndInset;
        tile.ScallopCountX = ScallopCountX;
        tile.ScallopCountY = ScallopCountY;
        tile.Valid = true;
    } else {
        // First drawing of this item as it is now: its reach is known from here on.
        tile.Known = true;
        tile.Valid = false;
        tile.Before = before;
        tile.ImageKey = imageKey;
        tile.Caption = caption;
        tile.Area = area;
        tile.Under = QImage();
        tile.Over = QImage();
    }
    ItemTiles.Bytes += Bytes(tile);
}
