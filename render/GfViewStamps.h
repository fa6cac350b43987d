#pragma once
// Stamps: the page view's drawing of a small item, kept once per look and put down wherever that look
// recurs. A page of many items (GFView::StampsFrom) repeats a few looks thousands of times at the zoom
// that shows it whole: a person's empty photo in its frame, a caption or a text in bars, an arrow.
// Each look is drawn once per eighth of a pixel of its place, onto a stamp, and copied.

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QVarLengthArray>

#include <cmath>
#include <functional>
#include <vector>

/// What a small item's drawing depends on, less its place: the values its kind lists, in their order.
/// Items of one key drawn at the same fraction of a pixel put down the same pixels.
struct GFStampKey {
    QVarLengthArray<double, 48> Values;

    /// (A negative zero is kept as zero: equal keys hash alike.)
    void Add(double value) { Values.push_back(value + 0.0); }
    /// A length in pixels, to a 1024th of a pixel: lengths that differ by the rounding of the places
    /// they were worked out from give one look.
    void AddPixels(double value) { Add(std::round(value * 1024.0) / 1024.0); }
    bool operator==(const GFStampKey& other) const { return Values == other.Values; }
};
size_t qHash(const GFStampKey& key, size_t seed = 0) noexcept;

/// The stamps of one paint thread. Kept for one paint (cleared by the paint that hands them out).
class GFStamps {
public:
    /// Places are kept to this fraction of a pixel: an item moves by at most half of it.
    static constexpr int kPhases = 8;
    /// Items whose drawing is larger than this many pixels either way are drawn as they are.
    static constexpr double kLargest = 96.0;
    /// The pixels kept per paint thread; past them, the stamps made are let go and made anew.
    static constexpr qint64 kBudget = 8 * 1024 * 1024;
    /// Stamps are kept side by side on sheets of this many pixels square (a stamp is at most
    /// 100 × 100), and drawn on one scratch image as large: a paint of thousands of stamps makes a few
    /// images and one paint engine per thread.
    static constexpr int kSheetSide = 128;

    /// Draws through a stamp, on a painter that only translates, onto an image: `draw` draws the item
    /// with `anchor` (painter coordinates) at the point it is given (stamp coordinates); `extent` holds
    /// all that the drawing can touch, relative to the anchor, and follows from the key's values (one
    /// stamp serves every item of the key). False, having drawn nothing, where the item is drawn as it
    /// is.
    bool Put(QPainter& painter, GFStampKey key, const QPointF& anchor, const QRectF& extent,
        const std::function<void(QPainter&, const QPointF&)>& draw);
    void Clear();

private:
    struct Stamp {
        QImage Pixels; ///< its rows of a sheet; null: the look is drawn as it is
        QPoint Offset; ///< of the stamp's top-left pixel from the pixel the anchor falls in
    };
    bool MakeScratch();
    /// Where on the last sheet a stamp of `size` goes, a new sheet started when it is full; null for a
    /// stamp larger than a sheet, past the budget, or for a sheet that cannot be made.
    QRect Place(const QSize& size);

    QHash<GFStampKey, Stamp> Kept;
    std::vector<QImage> Sheets;
    QImage Scratch; ///< where each stamp is drawn, at its corner
    int ShelfX = 0; ///< where the shelf under way goes on, on the last sheet
    int ShelfY = 0;
    int ShelfHeight = 0;
};
