// Page view: item tiles. The drawing of an unselected item on the page bitmap is a function of the item,
// the view and the pixels under it; while all three stay as they were, the pixels it left are copied in
// place of drawing it again (the frames of a drag redraw only what moves and what lies over it).

#include "render/Gfviewunit.h"

#include "model/Gfprojektunit.h"
#include "render/PaintJobs.h"

#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Pixels kept by all tiles together at most; past this new tiles are not kept.
constexpr qint64 kMaxTileBytes = GFViewBudget::ItemTiles;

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

// The pixels of the window a drawing within `reach` (painter coordinates) can change.
QRect ReachArea(const QRectF& reach, const QTransform& transform, const QRect& window)
{
    return reach.isEmpty() || !reach.isValid()
        ? QRect()
        : transform.mapRect(reach).toAlignedRect().adjusted(-2, -2, 2, 2) & window;
}

// The slots of the persons and pictures a sign clips (those its drawing draws).
std::vector<size_t> LinkedSlots(const std::vector<GF_DaneItem>& list, const GF_DaneItem& sign)
{
    std::vector<size_t> linked;
    if (sign.TypeItem != GF_TypZnak || sign.ClipID == -1)
        return linked;
    for (size_t i = 0; i < list.size(); ++i) {
        const GF_DaneItem& other = list[i];
        if (other.ClipItemID == sign.ClipID && &other != &sign
            && (other.TypeItem == GF_TypOsoba || other.TypeItem == GF_TypObraz))
            linked.push_back(i);
    }
    return linked;
}

} // namespace

void GFItemTiles::Forget()
{
    constexpr size_t kTilesPerJob = 2048;
    RunPaintJobs(int((Tiles.size() + kTilesPerJob - 1) / kTilesPerJob), [this](int job) {
        const size_t end = std::min(Tiles.size(), (size_t(job) + 1) * kTilesPerJob);
        for (size_t i = size_t(job) * kTilesPerJob; i < end; ++i) {
            GFItemTile& tile = Tiles[i];
            tile.Known = false;
            tile.Valid = false;
            tile.HasReach = false;
            tile.Under = QImage();
            tile.Over = QImage();
        }
    });
    Bytes = 0;
}

bool GFView::SignTileFits(const GF_DaneItem& sign) const
{
    // A selected clipped item is seen whole and marked: its sign is drawn every time.
    const std::vector<GF_DaneItem>& list = CurrentProject().Dane.Elementy;
    for (const size_t i : LinkedSlots(list, sign))
        if (list[i].Selected)
            return false;
    return true;
}

void GFView::KeepItemBefore(GFItemTile& tile, const GF_DaneItem& item) const
{
    const qint64 imageKey = item.Image ? item.Image->cacheKey() : 0;
    // The same item drawn over the same pixels leaves the same pixels: what the tile holds stays true.
    // (A person's caption is a function of the item and of the tiles' view.)
    if (tile.Known && tile.ImageKey == imageKey && tile.Before == item)
        return;
    tile.Known = false;
    tile.Valid = false;
    PrzepiszElement(tile.Before, item);
    tile.ImageKey = imageKey;
}

qint64 GFView::KeepItemReach(GFItemTile& tile, const QRectF& reach, const QTransform& transform) const
{
    tile.HasReach = true;
    tile.Reach = reach.normalized().adjusted(-3, -3, 3, 3);
    if (tile.Known)
        return 0;
    const qint64 let = Bytes(tile);
    tile.Known = true;
    tile.Valid = false;
    tile.Area = ReachArea(reach, transform, PaintWindow);
    tile.Under = QImage();
    tile.Over = QImage();
    return -let;
}

void GFView::DrawItemTile(QPainter& painter, GFItemTile& tile, GF_DaneItem& item, bool moveWholeLine)
{
    // Only 32-bit bitmaps are compared and copied row by row.
    QImage& page = PageCanvas.Image;
    if (page.depth() != 32) {
        DrawItem(painter, item, moveWholeLine);
        return;
    }
    const qint64 imageKey = item.Image ? item.Image->cacheKey() : 0;
    // A sign's drawing is a function of the items it clips too.
    std::vector<GF_DaneItem>& list = CurrentProject().Dane.Elementy;
    const std::vector<size_t> linked = LinkedSlots(list, item);
    std::vector<GF_DaneItem> linkedBefore;
    std::vector<qint64> linkedLook; // their pictures' contents (their captions follow from them and the view)
    for (const size_t i : linked) {
        const GF_DaneItem& other = list[i];
        linkedBefore.push_back(other);
        linkedLook.push_back(other.Image ? other.Image->cacheKey() : 0);
    }
    const bool same = tile.Known && tile.ImageKey == imageKey && tile.Before == item
        && tile.LinkedBefore == linkedBefore && tile.LinkedLook == linkedLook;
    if (same && tile.Valid && SamePixels(page, tile.Area, tile.Under)) {
        if (!tile.Area.isEmpty())
            PutPixels(page, tile.Area, tile.Over);
        item = tile.After;
        for (size_t j = 0; j < linked.size() && j < tile.LinkedAfter.size(); ++j)
            list[linked[j]] = tile.LinkedAfter[j];
        ArrowPoints = tile.ArrowPoints;
        ArrowStartInset = tile.ArrowStartInset;
        ArrowEndInset = tile.ArrowEndInset;
        ScallopCountX = tile.ScallopCountX;
        ScallopCountY = tile.ScallopCountY;
        return;
    }

    const QImage under = same ? Pixels(page, tile.Area) : QImage();
    const GF_DaneItem before = item;
    QRectF reach;
    {
        PassScope pass(*this);
        pass->PaintReach = &reach;
        DrawItem(painter, item, moveWholeLine);
    }
    tile.HasReach = true;
    tile.Reach = reach.normalized().adjusted(-3, -3, 3, 3);
    const QRect area = ReachArea(reach, painter.transform(), PaintWindow);

    ItemTiles.Bytes -= Bytes(tile);
    if (same && (area.isEmpty() || tile.Area.contains(area))
        && ItemTiles.Bytes + 2 * under.sizeInBytes() <= kMaxTileBytes) {
        // Drawn a second time the same way: keep what it did to the pixels under it.
        tile.Under = under;
        tile.Over = Pixels(page, tile.Area);
        tile.After = item;
        tile.LinkedAfter.clear();
        for (const size_t i : linked)
            tile.LinkedAfter.push_back(list[i]);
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
        tile.LinkedBefore = std::move(linkedBefore);
        tile.LinkedLook = std::move(linkedLook);
        tile.Area = area;
        tile.Under = QImage();
        tile.Over = QImage();
    }
    ItemTiles.Bytes += Bytes(tile);
}

// ===== item pictures at their shown size =====

namespace {

// Zoom levels whose pictures are kept (a zoom back to one of them scales nothing again: a sweep from the
// fit zoom to the largest and back on most pages), and the bytes kept at most; past either the pictures
// of the zoom used longest ago go first.
constexpr size_t kKeptZooms = 32;
constexpr qint64 kMaxScaledBytes = GFViewBudget::ScaledPictures;
// Above this size a picture is drawn scaled directly rather than kept.
constexpr qint64 kMaxScaledPicturePixels = qint64(8) * 1024 * 1024;

/// Lets go of the pictures of zoom levels no longer kept. Under kept.Mutex.
void DropUnkeptZooms(GFScaledPictures& kept)
{
    for (auto it = kept.Entries.begin(); it != kept.Entries.end();) {
        if (std::find(kept.Zooms.begin(), kept.Zooms.end(), it->second->Zoom) == kept.Zooms.end()) {
            kept.Bytes -= it->second->Bytes;
            it = kept.Entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

void GFView::DrawPicture(QPainter& painter, const QRectF& target, const QImage& picture, const QRectF& source)
{
    const QPaintDevice* device = painter.device();
    const QTransform transform = painter.transform();
    const QSize size(qRound(target.width()), qRound(target.height()));
    if (!device || device->devType() != QInternal::Image || transform.type() > QTransform::TxTranslate
        || size.width() < 1 || size.height() < 1
        || qint64(size.width()) * size.height() > kMaxScaledPicturePixels || !std::isfinite(target.x())
        || !std::isfinite(target.y())) {
        if (!Pass().ScaleAheadArea)
            painter.drawImage(target, picture, source);
        return;
    }
    // A helper view painting for another view draws through the other's pictures.
    GFScaledPictures& kept = PaintOwner ? PaintOwner->ScaledPictures : ScaledPictures;
    const GFScaledPictures::Key key { picture.cacheKey(), source.x(), source.y(), source.width(),
        source.height(), size.width(), size.height() };
    std::shared_ptr<GFScaledPictures::Entry> entry;
    {
        const std::lock_guard lock(kept.Mutex);
        if (kept.Zooms.empty() || kept.Zooms.back() != Zoom) {
            std::erase(kept.Zooms, Zoom);
            kept.Zooms.push_back(Zoom);
            if (kept.Zooms.size() > kKeptZooms)
                kept.Zooms.erase(kept.Zooms.begin());
            DropUnkeptZooms(kept);
        }
        auto it = kept.Entries.find(key);
        if (it == kept.Entries.end())
            it = kept.Entries.emplace(key, std::make_shared<GFScaledPictures::Entry>()).first;
        entry = it->second;
        entry->Zoom = Zoom;
    }
    const auto scale = [&] {
        QImage scaled(size, QImage::Format_ARGB32_Premultiplied);
        if (scaled.isNull())
            return scaled;
        scaled.fill(Qt::transparent);
        {
            QPainter p(&scaled);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), picture, source);
        }
        return scaled;
    };
    // A thread outside Qt's pool (the view's own, taking paint jobs) scales before it takes the entry:
    // from such a thread Qt scales a large picture on the pool's threads and waits for them, and those
    // threads may all be waiting for this very entry. A thread of the pool scales on its own thread.
    QImage early;
    if (!entry->Ready.load(std::memory_order_acquire)
        && !QThreadPool::globalInstance()->contains(QThread::currentThread()))
        early = scale();
    // Kept outside the lock, once; other threads that need the same picture wait for it.
    std::call_once(entry->Made, [&] {
        QImage scaled = early.isNull() ? scale() : std::move(early);
        const auto ready = qScopeGuard([&] { entry->Ready.store(true, std::memory_order_release); });
        if (scaled.isNull())
            return;
        entry->Picture = std::move(scaled);
        const std::lock_guard lock(kept.Mutex);
        const auto it = kept.Entries.find(key);
        if (it == kept.Entries.end() || it->second != entry)
            return; // let go meanwhile
        // Over the budget the zoom levels used longest ago go first, then every other picture.
        while (kept.Bytes + entry->Picture.sizeInBytes() > kMaxScaledBytes && kept.Zooms.size() > 1) {
            kept.Zooms.erase(kept.Zooms.begin());
            DropUnkeptZooms(kept);
        }
        if (kept.Bytes + entry->Picture.sizeInBytes() > kMaxScaledBytes) {
            kept.Entries.clear();
            kept.Bytes = 0;
            kept.Entries.emplace(key, entry);
        }
        entry->Bytes = entry->Picture.sizeInBytes();
        kept.Bytes += entry->Bytes;
    });
    if (Pass().ScaleAheadArea)
        return;
    if (entry->Picture.isNull()) {
        painter.drawImage(target, picture, source);
        return;
    }
    // Copied to the whole pixel nearest to the target's corner, without resampling.
    const QPointF at = transform.map(target.topLeft());
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPoint(int(std::lround(at.x())), int(std::lround(at.y()))), entry->Picture);
    painter.restore();
}
