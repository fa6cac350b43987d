// Page view: the items of a paint on the page canvas drawn on several threads.
//
// First every item is drawn by a helper view on a painter that nothing reaches, with the view
// collecting what its drawing would reach: that gives each item's reach, the item as its drawing leaves
// it, and the state of the view it leaves, at the cost of the geometry alone. Then the rows painted are
// shared out in bands of a fixed grid of canvas rows: each band draws, in list order, the items that
// reach it, through an image of its own rows. A canvas row is always painted through the same band
// image with the same transform, so its pixels do not depend on which other rows are painted with it.

#include "render/Gfviewunit.h"

#include "render/GfViewItems.h"
#include "render/Gfwachlarzdraw.h"

#include "model/Gfprojektunit.h"
#include "render/PaintJobs.h"
#include "render/PainterRules.h"

#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numeric>
#include <utility>

namespace {

// Canvas rows per band, the grid of the ground's bands: a pan's strip of rows is shared among
// several threads, and a row of persons across the page among more bands.
constexpr int kBandRows = 64;
// On a page of many items, the bands are cut to the rows the items lie over, between these heights.
constexpr int kManyItemsBandRowsLeast = 16;
constexpr int kManyItemsBandRowsMost = 64;
// Items of the first pass one job draws, but for the persons and pictures on the painted rows: at least
// this many, more on a page of very many items (so many jobs would cost more than they share out).
constexpr size_t kLightItemsPerJob = 4;
// Jobs of such items per paint thread, about, on a page of very many items.
constexpr size_t kLightJobsPerThread = 16;
// Items one job passes over, where a pass over every item drawn is shared among the paint threads.
constexpr size_t kItemsPerRange = 4096;

// What drawing one item leaves besides the item itself.
struct ItemTrace {
    QRectF Reach; ///< the bounds it asked about, painter coordinates
    bool Scallops = false; ///< it set the view's scallop counts
    int ScallopCountX = 0;
    int ScallopCountY = 0;
    std::vector<GFFrameLayer> FrameLayers; ///< its frames, drawn once for the bands
    /// What the bands draw it from: texts and persons only (signs draw other items).
    std::unique_ptr<GFItemPrepared> Prepared;
};

bool Finite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height());
}

// Helper views handed to one job at a time. There is one for every job that can run at once; should a
// job find none free all the same, it waits for one to be given back rather than take from nothing.
class Helpers {
public:
    explicit Helpers(std::vector<std::unique_ptr<GFView>>& views)
    {
        for (auto& view : views)
            idle_.push_back(view.get());
    }
    GFView* Take()
    {
        std::unique_lock lock(mutex_);
        given_.wait(lock, [this] { return !idle_.empty(); });
        GFView* view = idle_.back();
        idle_.pop_back();
        return view;
    }
    void Give(GFView* view)
    {
        {
            const std::lock_guard lock(mutex_);
            idle_.push_back(view);
        }
        given_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable given_;
    std::vector<GFView*> idle_;
};

// A helper view taken for one job, given back at its end (also when the job throws).
class HelperOfJob {
public:
    explicit HelperOfJob(Helpers& helpers)
        : helpers_(helpers)
        , view_(helpers.Take())
    {
    }
    ~HelperOfJob() { helpers_.Give(view_); }
    HelperOfJob(const HelperOfJob&) = delete;
    HelperOfJob& operator=(const HelperOfJob&) = delete;
    GFView& operator*() const { return *view_; }
    GFView* operator->() const { return view_; }

private:
    Helpers& helpers_;
    GFView* view_;
};

// Runs job(0) … job(count - 1) on the paint threads; while the view's Progress is set, it is told the
// part done (from `from` to `to` over the jobs) as they run, and may stop the paint.
void RunToldJobs(const GFView& view, double from, double to, int count, const std::function<void(int)>& job)
{
    if (!view.Progress) {
        RunPoolPaintJobs(count, job);
        return;
    }
    if (!RunWatchedPaintJobs(count, job,
            [&](int done) { return view.Progress(from + (to - from) * done / std::max(1, count)); }))
        throw GFViewStopped();
}

} // namespace

bool GFView::ItemBandsFit(const QPainter& painter, std::vector<int> clips) const
{
    if (painter.device() != &PageCanvas.Image || PageCanvas.Image.depth() != 32 || !painter.hasClipping()
        || painter.transform().type() > QTransform::TxTranslate)
        return false;
    if (ButtonDown && (DragMode == GFDragMove || DragMode == GFDragResize))
        return false;
    // Each sign draws the items it clips; two signs drawing the same items pass them on.
    std::sort(clips.begin(), clips.end());
    return std::adjacent_find(clips.begin(), clips.end()) == clips.end();
}

void GFView::ManyItemsBands(const QTransform& transform, int canvasRows, double itemsTop, double itemsBottom,
    int& bandRows, int& gridOffset) const
{
    // The items often lie over part of the canvas's rows only: the bands are cut so that those rows (or
    // the canvas's, when they are more) make a round of bands for each paint thread the machine has, or
    // two, or more, each band no higher than the most. The grid begins at the items' top row, so it is a
    // function of the items and the zoom alone (not of the rows a paint paints, nor of a scroll by
    // whole pixels): a page row is always painted through the same band, with the same rows.
    const double top = transform.map(QPointF(0, OrigToDraw(itemsTop - ScrollY))).y();
    const double bottom = transform.map(QPointF(0, OrigToDraw(itemsBottom - ScrollY))).y();
    bandRows = kManyItemsBandRowsMost;
    gridOffset = 0;
    if (!std::isfinite(top) || !std::isfinite(bottom) || !(bottom > top) || canvasRows <= 0)
        return;
    const double span = std::min(double(canvasRows), std::ceil(bottom) - std::floor(top) + 1);
    const int threads = std::max(1, QThread::idealThreadCount());
    for (int rounds = 1;; ++rounds) {
        const double rowsPerBand = std::ceil(span / (double(rounds) * threads));
        if (rowsPerBand <= kManyItemsBandRowsMost) {
            bandRows = std::max(kManyItemsBandRowsLeast, int(rowsPerBand));
            break;
        }
    }
    // Bands begin at the items' top row: the canvas row of a band's top plus the offset is a multiple
    // of the band's rows.
    const double topRow = std::floor(top);
    if (std::abs(topRow) < 1e9)
        gridOffset = int(((-qint64(topRow)) % bandRows + bandRows) % bandRows);
}

void GFView::PaintItemBands(QPainter& painter, const std::vector<size_t>& drawn, bool moveWholeLine,
    bool tiles, double itemsTop, double itemsBottom)
{
    GF_WachlarzProjekt& project = CurrentProject();
    std::vector<GF_DaneItem>& items = project.Dane.Elementy;
    QImage& canvas = PageCanvas.Image;
    const QTransform transform = painter.transform();
    const QRect rows = CanvasClip(painter);

    // What the last paint left is let go before the helpers draw again.
    WaitItemLeftovers();
    // One helper view for every job that can run at once (the calling thread may take jobs too).
    const size_t helpers = size_t(PaintJobThreads()) + 1;
    while (ItemPainters.size() < helpers)
        ItemPainters.push_back(std::make_unique<GFView>());
    for (const auto& helper : ItemPainters) {
        GFView& h = *helper;
        h.PaintOwner = this;
        h.Project = &project;
        h.PageWidth = PageWidth;
        h.PageHeight = PageHeight;
        h.Zoom = Zoom;
        h.FitZoom = FitZoom;
        h.MaxZoom = MaxZoom;
        h.ScrollX = ScrollX;
        h.ScrollY = ScrollY;
        h.MouseDownX = MouseDownX;
        h.MouseDownY = MouseDownY;
        h.MouseX = MouseX;
        h.MouseY = MouseY;
        h.DragDeltaX = DragDeltaX;
        h.DragDeltaY = DragDeltaY;
        h.ButtonDown = ButtonDown;
        h.DragMode = DragMode;
        h.FastThemeBlit = FastThemeBlit;
        h.TextCache.GreekBelow = TextCache.GreekBelow;
        h.TextCache.Trim();
    }
    // The stamps serve this paint only: their pixels are let go after it, with what else it leaves
    // (below), or here when it throws.
    auto stampsGone = qScopeGuard([this] {
        for (const auto& helper : ItemPainters)
            helper->Stamps.Clear();
    });
    Helpers pool(ItemPainters);
    const bool pageView = Pass().PageView;
    const bool stamping = pageView && StampsFrom > 0 && project.Dane.LiczbaElementow() >= StampsFrom;
    // The grid of the bands: of kBandRows rows from the canvas's top (the canvas's origin lies on a grid
    // those rows divide), or on a page of many items, cut to the rows the items lie over.
    int bandRows = kBandRows;
    int gridOffset = 0;
    if (stamping)
        ManyItemsBands(transform, canvas.height(), itemsTop, itemsBottom, bandRows, gridOffset);
    // The band of a canvas row (of a row above the canvas too).
    const auto bandOf = [&](int row) {
        const int shifted = row + gridOffset;
        return shifted >= 0 ? shifted / bandRows : -((-shifted + bandRows - 1) / bandRows);
    };

    // The first pass: reaches, the items as drawn, the view state left. It draws the project's items
    // themselves, as the drawing one by one leaves them; the bands draw copies of each item as it was
    // before, taken by the first pass: its tile's (which keeps it for the next paints in any case), or
    // one of its own.
    const size_t count = drawn.size();
    const bool keepReach = tiles;
    std::vector<const GF_DaneItem*> before(count);
    std::vector<std::unique_ptr<GF_DaneItem>> copies(count);
    std::vector<ItemTrace> traces(count);
    // The view's arrow state is the last line's (in list order).
    size_t lastLine = count;
    for (size_t k = count; k-- > 0;)
        if (items[drawn[k]].TypeItem == GF_TypLinia) {
            lastLine = k;
            break;
        }
    GFArrowGeometry lastArrow;
    // A sign draws (and leaves its marks on) the persons and pictures it clips: each drawing of it
    // gets copies of them as they are before the paint (by the sign's index among `signs`).
    std::vector<int> signOf(count, -1);
    struct Sign {
        std::vector<size_t> Slots;
        std::vector<GF_DaneItem> Before;
        std::vector<GF_DaneItem> After;
    };
    std::vector<Sign> signs;
    const QRectF shownArea = rows.isEmpty() ? QRectF() : transform.inverted().mapRect(QRectF(rows));
    // Persons and pictures on the painted rows with a photo to scale or a frame to draw on a layer
    // first, one a job: they cost the most, and one of them started last would keep every other thread
    // waiting for it. The other items go four or more to a job, so that fewer threads load their fonts
    // at a new zoom (and a page of many small items does not pay for a job each).
    const auto heavy = [&](const GF_DaneItem& item) {
        if (item.TypeItem != GF_TypOsoba && item.TypeItem != GF_TypObraz)
            return false;
        // A frame goes through a layer when its pen is wider than a pixel (GFView::DrawItemFrame).
        const bool layered = PhotoFrameCode(item) != 0 && FramePenWidth(*this, item.Style) > 1.0;
        if (!item.Image && !layered)
            return false;
        const QRectF box(OrigToDraw(item.X - ScrollX), OrigToDraw(item.Y - ScrollY), OrigToDraw(item.Width),
            OrigToDraw(item.Height));
        const double margin = box.height() + 20; // captions, frames
        return box.adjusted(-margin, -margin, margin, margin).intersects(shownArea);
    };
    // One pass over the items drawn, shared among the paint threads: which are drawn in every band
    // (selection marks are drawn without asking), which go first, which are signs.
    std::vector<char> everywhere(count);
    std::vector<char> heavyOf(count);
    std::vector<std::vector<size_t>> signsOfRange((count + kItemsPerRange - 1) / kItemsPerRange);
    RunRangeJobs(count, kItemsPerRange, [&](size_t first, size_t end) {
        for (size_t k = first; k < end; ++k) {
            const GF_DaneItem& item = items[drawn[k]];
            everywhere[k] = item.Selected;
            heavyOf[k] = heavy(item);
            if (item.TypeItem == GF_TypZnak && item.ClipID != -1)
                signsOfRange[first / kItemsPerRange].push_back(k);
        }
    });
    for (const std::vector<size_t>& range : signsOfRange) {
        for (const size_t k : range) {
            const GF_DaneItem& item = items[drawn[k]];
            Sign sign;
            for (size_t i = 0; i < items.size(); ++i) {
                const GF_DaneItem& other = items[i];
                if (other.ClipItemID == item.ClipID && i != drawn[k]
                    && (other.TypeItem == GF_TypOsoba || other.TypeItem == GF_TypObraz)) {
                    sign.Slots.push_back(i);
                    sign.Before.push_back(other);
                    everywhere[k] = everywhere[k] || other.Selected;
                }
            }
            sign.After = sign.Before;
            signOf[k] = int(signs.size());
            signs.push_back(std::move(sign));
        }
    }
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    const size_t heavyCount = size_t(std::stable_partition(order.begin(), order.end(), [&](size_t k) {
        return heavyOf[k] != 0;
    }) - order.begin());
    TellProgress(0.0);
    const size_t lightPerJob
        = std::max(kLightItemsPerJob, (count - heavyCount) / (kLightJobsPerThread * helpers));
    std::vector<std::pair<size_t, size_t>> jobs; // ranges of `order`
    for (size_t k = 0; k < count;) {
        const size_t end = k < heavyCount ? k + 1 : std::min(count, k + lightPerJob);
        jobs.emplace_back(k, end);
        k = end;
    }
    std::vector<qint64> tileBytes(jobs.size(), 0);
    const auto bytesKept = qScopeGuard([&] {
        for (const qint64 bytes : tileBytes)
            ItemTiles.Bytes += bytes;
    });
    // A paint stopped (or failed) leaves the items as they were.
    auto putBack = qScopeGuard([&] {
        for (size_t k = 0; k < count; ++k)
            if (before[k])
                items[drawn[k]] = *before[k];
    });
    RunToldJobs(*this, 0.0, 0.5, int(jobs.size()), [&](int job) {
        const HelperOfJob helper(pool);
        // Nothing reaches an empty clip: every Reaches records its bound and says no.
        QImage nowhere(1, 1, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&nowhere);
            PainterRules::ApplyRenderHints(p);
            p.setClipRect(QRect());
            p.setTransform(transform);
            // The pictures of the photos the bands will show are scaled here, shared among the jobs,
            // rather than by the bands, which would wait for one another.
            GFView::PassScope pass(*helper);
            pass->PageView = pageView;
            pass->ScaleAheadArea = &shownArea;
            pass->FrameLayerArea = &rows;
            for (size_t j = jobs[size_t(job)].first; j < jobs[size_t(job)].second; ++j) {
                const size_t k = order[j];
                ItemTrace& trace = traces[k];
                pass->PaintReach = &trace.Reach;
                pass->FrameLayersOut = &trace.FrameLayers;
                const int kind = items[drawn[k]].TypeItem;
                if (signOf[k] < 0 && (kind == GF_TypTekst || kind == GF_TypOsoba))
                    trace.Prepared = std::make_unique<GFItemPrepared>();
                pass->PreparedOut = trace.Prepared.get();
                pass->SignItems = signOf[k] < 0 ? nullptr : &signs[size_t(signOf[k])].After;
                helper->ScallopCountX = INT_MIN;
                helper->ScallopCountY = INT_MIN;
                GF_DaneItem& item = items[drawn[k]];
                GFItemTile* tile = nullptr;
                if (keepReach) {
                    tile = &ItemTiles.Tiles[drawn[k]];
                    if (!item.Selected
                        && (kind == GF_TypTekst || kind == GF_TypLinia || kind == GF_TypOsoba
                            || kind == GF_TypObraz)) {
                        KeepItemBefore(*tile, item);
                        before[k] = &tile->Before;
                    } else {
                        tile->HasReach = false; // drawn without its tile: its reach is not known
                        tile = nullptr;
                    }
                }
                if (!before[k]) {
                    copies[k] = std::make_unique<GF_DaneItem>(item);
                    before[k] = copies[k].get();
                }
                helper->DrawItem(p, item, moveWholeLine);
                if (tile)
                    tileBytes[size_t(job)] += KeepItemReach(*tile, trace.Reach, transform);
                if (k == lastLine)
                    lastArrow = { helper->ArrowPoints, helper->ArrowStartInset, helper->ArrowEndInset };
                trace.Scallops = helper->ScallopCountX != INT_MIN || helper->ScallopCountY != INT_MIN;
                trace.ScallopCountX = helper->ScallopCountX;
                trace.ScallopCountY = helper->ScallopCountY;
            }
        }
    });

    // The frames' layers the first pass made are kept for the next paints at this zoom.
    std::vector<const GFFrameLayer*> frames;
    for (const ItemTrace& trace : traces)
        for (const GFFrameLayer& layer : trace.FrameLayers)
            frames.push_back(&layer);
    KeptFrames.Renew(frames);

    TellProgress(0.5);
    // What the first pass measured and parsed serves every band, whichever helper draws it.
    std::vector<GFTextCache*> textCaches;
    for (const auto& helper : ItemPainters)
        textCaches.push_back(&helper->TextCache);
    GFTextCache::Share(textCaches);

    // The items of each band, in list order: those whose reach meets its rows (a reach that is no
    // number reaches anywhere), with where they reach on the canvas.
    const int firstBand = rows.isEmpty() ? 0 : bandOf(rows.top());
    const int bandCount = rows.isEmpty() ? 0 : bandOf(rows.bottom()) - firstBand + 1;
    // Listed by ranges of items on the paint threads, then joined band by band.
    std::vector<QRectF> onCanvas(count); // empty: everywhere
    using BandLists = std::vector<std::vector<size_t>>;
    std::vector<BandLists> ofRange((count + kItemsPerRange - 1) / kItemsPerRange);
    RunRangeJobs(count, kItemsPerRange, [&](size_t first, size_t end) {
        BandLists& lists = ofRange[first / kItemsPerRange];
        lists.resize(size_t(std::max(0, bandCount)));
        for (size_t k = first; k < end; ++k) {
            const QRectF& reach = traces[k].Reach;
            int from = 0;
            int to = bandCount - 1;
            if (!everywhere[k] && Finite(reach)) {
                if (reach.isNull())
                    continue;
                onCanvas[k] = transform.mapRect(reach).adjusted(-4, -4, 4, 4);
                if (!onCanvas[k].intersects(QRectF(rows)))
                    continue;
                // (Its rows beyond the painted ones count as the nearest one beyond them.)
                const double above = rows.top() - 1.0;
                const double below = rows.bottom() + 1.0;
                from = std::max(
                    from, bandOf(int(std::clamp(std::floor(onCanvas[k].top()), above, below))) - firstBand);
                to = std::min(
                    to, bandOf(int(std::clamp(std::ceil(onCanvas[k].bottom()), above, below))) - firstBand);
            }
            for (int b = from; b <= to; ++b)
                lists[size_t(b)].push_back(k);
        }
    });
    BandLists bandItems(size_t(std::max(0, bandCount)));
    for (size_t b = 0; b < bandItems.size(); ++b)
        for (const BandLists& lists : ofRange)
            if (b < lists.size())
                bandItems[b].insert(bandItems[b].end(), lists[b].begin(), lists[b].end());

    // The second pass: the bands of rows, each drawing the items that reach it.
    // Once Progress has stopped the paint, the bands under way leave their other items undrawn.
    std::atomic<bool> stopped { false };
    const auto band = [&](QPainter& p, const QRect& part) {
        const QRectF band(part);
        const HelperOfJob helper(pool);
        GFView::PassScope pass(*helper);
        pass->PageView = pageView;
        pass->Stamps = stamping ? &helper->Stamps : nullptr;
        const int b = bandOf(part.top()) - firstBand;
        if (b < 0 || b >= bandCount)
            return;
        GF_DaneItem item; // the others drawn from a copy of each as it was before the paint
        for (const size_t k : bandItems[size_t(b)]) {
            if (stopped.load(std::memory_order_relaxed))
                return;
            if (!onCanvas[k].isNull() && !onCanvas[k].intersects(band))
                continue;
            pass->FrameLayers = &traces[k].FrameLayers;
            pass->Prepared = traces[k].Prepared.get();
            // Lines, and texts, persons and pictures that are not selected, are drawn from the item kept
            // as it is, not from a copy.
            const GF_DaneItem& kept = *before[k];
            if (signOf[k] < 0) {
                pass->SignItems = nullptr;
                if (kept.TypeItem == GF_TypLinia) {
                    helper->DrawLineItem(p, kept, moveWholeLine);
                    continue;
                }
                if (!kept.Selected && kept.TypeItem == GF_TypTekst) {
                    helper->DrawTextAsIs(p, kept);
                    continue;
                }
                if (!kept.Selected && (kept.TypeItem == GF_TypOsoba || kept.TypeItem == GF_TypObraz)) {
                    DrawPhotoAsIs(*helper, p, kept);
                    continue;
                }
            }
            item = *before[k];
            std::vector<GF_DaneItem> linked;
            if (signOf[k] >= 0)
                linked = signs[size_t(signOf[k])].Before;
            pass->SignItems = signOf[k] < 0 ? nullptr : &linked;
            helper->DrawItem(p, item, moveWholeLine);
        }
    };
    if (!Progress) {
        PaintCanvasRows(canvas, rows, bandRows, transform, band, {}, gridOffset);
    } else if (!PaintCanvasRows(
                   canvas, rows, bandRows, transform, band,
                   [&](int done, int bands) {
                       const bool going = Progress(0.5 + 0.5 * done / std::max(1, bands));
                       stopped.store(!going, std::memory_order_relaxed);
                       return going;
                   },
                   gridOffset)) {
        throw GFViewStopped();
    }

    TellProgress(1.0);
    putBack.dismiss();
    for (Sign& sign : signs)
        for (size_t j = 0; j < sign.Slots.size(); ++j)
            items[sign.Slots[j]] = std::move(sign.After[j]);
    if (lastLine < count) {
        ArrowPoints = lastArrow.Points;
        ArrowStartInset = lastArrow.StartInset;
        ArrowEndInset = lastArrow.EndInset;
    }
    for (size_t k = 0; k < count; ++k) {
        const ItemTrace& trace = traces[k];
        if (trace.Scallops) {
            ScallopCountX = trace.ScallopCountX;
            ScallopCountY = trace.ScallopCountY;
        }
    }

    // What only the paint needed, and the stamps, are let go on the paint threads once the paint is
    // done (ReleaseItemLeftovers): item after item on the calling thread it would cost milliseconds.
    struct Leftovers {
        std::vector<std::unique_ptr<GF_DaneItem>> Copies;
        std::vector<ItemTrace> Traces;
    };
    const auto left = std::make_shared<Leftovers>(Leftovers { std::move(copies), std::move(traces) });
    constexpr size_t kItemsPerJob = 1024;
    const int itemJobs = int((count + kItemsPerJob - 1) / kItemsPerJob);
    std::vector<GFView*> stamped;
    for (const auto& helper : ItemPainters)
        stamped.push_back(helper.get());
    ItemLeftovers.Release = [left, itemJobs, count, stamped](int job) {
        if (job >= itemJobs) {
            stamped[size_t(job - itemJobs)]->Stamps.Clear();
            return;
        }
        const size_t end = std::min(count, (size_t(job) + 1) * kItemsPerJob);
        for (size_t k = size_t(job) * kItemsPerJob; k < end; ++k) {
            left->Copies[k].reset();
            left->Traces[k] = {};
        }
    };
    ItemLeftovers.Jobs = itemJobs + int(stamped.size());
    stampsGone.dismiss();
}

void GFView::ReleaseItemLeftovers()
{
    if (ItemLeftovers.Jobs <= 0)
        return;
    if (const std::shared_ptr<PaintJobBatch> earlier = std::move(ItemLeftovers.Batch))
        earlier->Wait(); // should an earlier batch still run
    const int jobs = std::exchange(ItemLeftovers.Jobs, 0);
    std::function<void(int)> release = std::move(ItemLeftovers.Release);
    ItemLeftovers.Release = nullptr;
    try {
        ItemLeftovers.Batch
            = std::make_shared<PaintJobBatch>(jobs, release, std::max(1, PaintJobThreads() / 2));
    } catch (...) {
        // No jobs in the background (no memory for them, or the pool would not take them): let go here.
        // A job that ran before the failure runs again and finds nothing left to let go.
        for (int job = 0; job < jobs; ++job)
            release(job);
    }
}

void GFView::WaitItemLeftovers()
{
    if (const std::shared_ptr<PaintJobBatch> batch = std::move(ItemLeftovers.Batch))
        batch->Wait();
    const int jobs = std::exchange(ItemLeftovers.Jobs, 0);
    const std::function<void(int)> release = std::move(ItemLeftovers.Release);
    ItemLeftovers.Release = nullptr;
    for (int job = 0; job < jobs; ++job)
        release(job);
}
