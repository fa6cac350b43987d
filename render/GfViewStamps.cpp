#include "render/GfViewStamps.h"

#include "render/PainterRules.h"

#include <QPaintDevice>
#include <QSize>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Looks kept per paint thread at once.
constexpr qsizetype kMostLooks = 8192;

bool Finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height());
}

} // namespace

size_t qHash(const GFStampKey& key, size_t seed) noexcept
{
    // By the values' bits: keys compare them with ==, which for the values a key holds (finite, no
    // negative zero) is the same.
    size_t h = seed;
    for (const double v : key.Values) {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        h = qHashMulti(h, bits);
    }
    return h;
}

bool GFStamps::Put(QPainter& painter, GFStampKey key, const QPointF& anchor, const QRectF& extent,
    const std::function<void(QPainter&, const QPointF&)>& draw)
{
    const QRectF bound = extent.normalized(); // a rectangle of negative sizes still bounds its drawing
    const QTransform transform = painter.transform();
    const QPaintDevice* device = painter.device();
    if (transform.type() > QTransform::TxTranslate || !device || device->devType() != QInternal::Image
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return false;
    if (!Finite(bound) || !(bound.width() > 0 && bound.height() > 0)
        || !(bound.width() <= kLargest && bound.height() <= kLargest)
        || !(std::abs(bound.left()) <= kLargest && std::abs(bound.top()) <= kLargest))
        return false;
    for (const double v : key.Values)
        if (!std::isfinite(v))
            return false;
    const QPointF at = transform.map(anchor);
    if (!(std::abs(at.x()) < 1e7 && std::abs(at.y()) < 1e7))
        return false;
    // The pixel the anchor falls in, and the eighth of a pixel within it (rounded: at most a sixteenth
    // of a pixel from where the item lies).
    double pixelX = std::floor(at.x());
    double pixelY = std::floor(at.y());
    int phaseX = int(std::lround((at.x() - pixelX) * kPhases));
    int phaseY = int(std::lround((at.y() - pixelY) * kPhases));
    if (phaseX == kPhases) {
        phaseX = 0;
        pixelX += 1;
    }
    if (phaseY == kPhases) {
        phaseY = 0;
        pixelY += 1;
    }
    key.Add(phaseX);
    key.Add(phaseY);

    auto it = Kept.find(key);
    if (it == Kept.end()) {
        Stamp stamp;
        const QPointF phase(double(phaseX) / kPhases, double(phaseY) / kPhases);
        // All the extent and a pixel of antialiasing around it, from the anchor's pixel.
        const int left = int(std::floor(phase.x() + bound.left())) - 1;
        const int top = int(std::floor(phase.y() + bound.top())) - 1;
        const int right = int(std::ceil(phase.x() + bound.right())) + 1;
        const int bottom = int(std::ceil(phase.y() + bound.bottom())) + 1;
        const QSize size(right - left, bottom - top);
        // Full, the stamps are let go and made again as they are asked for: every item of a look is
        // put down from a stamp, whichever thread drew which looks before it.
        QRect place = Kept.size() < kMostLooks ? Place(size) : QRect();
        if (place.isNull()) {
            Clear();
            place = Place(size);
        }
        if (!place.isNull() && (!Scratch.isNull() || MakeScratch())) {
            // Drawn at the scratch image's corner (always there: where a drawing lands within a pixel
            // moves by the rounding of its coordinates), then copied to its part of the sheet.
            {
                QPainter p(&Scratch);
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.fillRect(QRect(QPoint(0, 0), size), Qt::transparent);
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                PainterRules::ApplyRenderHints(p);
                draw(p, phase - QPointF(left, top));
            }
            QImage& sheet = Sheets.back();
            uchar* const corner = sheet.bits() + qsizetype(place.y()) * sheet.bytesPerLine() + place.x() * 4;
            for (int row = 0; row < size.height(); ++row)
                std::memcpy(corner + qsizetype(row) * sheet.bytesPerLine(), Scratch.constScanLine(row),
                    size_t(size.width()) * 4);
            stamp.Pixels = QImage(static_cast<const uchar*>(corner), size.width(), size.height(),
                sheet.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
            stamp.Offset = QPoint(left, top);
        }
        it = Kept.insert(std::move(key), std::move(stamp));
    }
    if (it->Pixels.isNull())
        return false;
    painter.setTransform(QTransform());
    painter.drawImage(QPoint(int(pixelX) + it->Offset.x(), int(pixelY) + it->Offset.y()), it->Pixels);
    painter.setTransform(transform);
    return true;
}

bool GFStamps::MakeScratch()
{
    Scratch = QImage(kSheetSide, kSheetSide, QImage::Format_ARGB32_Premultiplied);
    return !Scratch.isNull();
}

QRect GFStamps::Place(const QSize& size)
{
    if (size.width() > kSheetSide || size.height() > kSheetSide || size.isEmpty())
        return QRect();
    // Shelves of stamps across a sheet, one under another.
    if (!Sheets.empty() && ShelfX + size.width() > kSheetSide) {
        ShelfY += ShelfHeight;
        ShelfX = 0;
        ShelfHeight = 0;
    }
    if (Sheets.empty() || ShelfY + size.height() > kSheetSide) {
        if (qint64(Sheets.size() + 1) * kSheetSide * kSheetSide * 4 > kBudget)
            return QRect();
        QImage sheet(kSheetSide, kSheetSide, QImage::Format_ARGB32_Premultiplied);
        if (sheet.isNull())
            return QRect();
        Sheets.push_back(std::move(sheet));
        ShelfX = 0;
        ShelfY = 0;
        ShelfHeight = 0;
    }
    const QRect place(QPoint(ShelfX, ShelfY), size);
    ShelfX += size.width();
    ShelfHeight = std::max(ShelfHeight, size.height());
    return place;
}

void GFStamps::Clear()
{
    Kept.clear();
    Sheets.clear();
    Scratch = QImage();
    ShelfX = 0;
    ShelfY = 0;
    ShelfHeight = 0;
}
