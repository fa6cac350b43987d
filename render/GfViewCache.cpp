// Caches of the page view's paint: fonts and measured runs, parsed markup (the ground cache is a record
// filled by the paint pipeline).

#include "render/GfViewCache.h"

#include "render/PainterRules.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QSet>
#include <QTextLayout>
#include <QThread>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Past these sizes the caches are emptied between paints (a long session of zooming and editing). A
// page of many thousands of texts and captions keeps what it measured at a zoom for its pans and drags.
constexpr qsizetype kMaxFonts = 512;
constexpr qsizetype kMaxAdvances = 300000;
constexpr qsizetype kMaxMarkup = 120000;
// Runs kept shaped (a few hundred bytes each): those of a page of 100,000 texts and captions at two
// zoom levels.
constexpr qsizetype kMaxShaped = 250000;

// Adds a value under a key not in the table yet; true when it was added.
template <class Key, class Value>
bool AddNew(QHash<Key, Value>& table, const Key& key, const Value& value)
{
    if (table.contains(key))
        return false;
    table.insert(key, value);
    return true;
}

// The whole pixels of a font's size, as PainterRules::MakeFont gives the font: runs measured at two
// sizes of the same whole pixels have the same advances.
int FontPixels(double pixelSize)
{
    return std::isfinite(pixelSize) ? std::max(1, int(std::lround(std::clamp(pixelSize, 1.0, 1.0e5)))) : 1;
}

} // namespace

QSizeF GFCachedFont::Measure(const QString& text)
{
    if (Greeked)
        return Estimate(text);
    auto it = Advances.constFind(text);
    if (it == Advances.cend()) {
        for (const GFCachedFont* shared : Shared) {
            const auto found = shared->Advances.constFind(text);
            if (found != shared->Advances.cend())
                return QSizeF(found.value(), LineHeight);
        }
        it = Advances.insert(text, QFontMetricsF(Font).horizontalAdvance(text));
    }
    return QSizeF(it.value(), LineHeight);
}

QSizeF GFCachedFont::Estimate(const QString& text) const
{
    double width = 0;
    std::optional<QFontMetricsF> metrics;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c
            = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
            ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
            : char32_t(text.at(i).unicode());
        const qsizetype length = c > 0xFFFF ? 2 : 1;
        auto it = CharAdvances.constFind(c);
        if (it == CharAdvances.cend()) {
            std::optional<double> shared;
            for (const GFCachedFont* other : Shared)
                if (const auto found = other->CharAdvances.constFind(c);
                    found != other->CharAdvances.cend()) {
                    shared = found.value();
                    break;
                }
            if (!shared) {
                if (!metrics)
                    metrics.emplace(Font);
                shared = metrics->horizontalAdvance(text.mid(i, length));
            }
            it = CharAdvances.insert(c, std::isfinite(*shared) ? *shared : 0.0);
        }
        width += it.value();
        i += length;
    }
    return QSizeF(width, LineHeight);
}

namespace {

// Whether a run reads left to right whatever the paragraph's direction: none of its characters is of
// a right-to-left script or a direction mark.
bool LeftToRightOnly(const QString& text)
{
    for (const QChar c : text)
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return false;
        default:
            break;
        }
    return true;
}

} // namespace

const GFShapedRun& GFCachedFont::Shape(const QString& text) const
{
    if (const auto it = Shaped.constFind(text); it != Shaped.cend())
        return *it.value();
    for (const GFCachedFont* shared : Shared)
        if (const auto found = shared->Shaped.constFind(text); found != shared->Shaped.cend())
            return *found.value();
    auto run = std::make_shared<GFShapedRun>();
    if (LeftToRightOnly(text)) {
        QTextLayout layout(text, Font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        const QRawFont own = QRawFont::fromFont(Font);
        bool usable = line.isValid() && own.isValid();
        const double ascent = usable ? line.ascent() : 0.0;
        const QList<QGlyphRun> glyphs = usable ? line.glyphRuns() : QList<QGlyphRun>();
        for (const QGlyphRun& part : glyphs) {
            if (!usable)
                break;
            // Only glyphs of the font's own face, placed on whole 64ths of a pixel, as Qt places them.
            usable = part.rawFont() == own && !part.isRightToLeft();
            const QList<quint32> indexes = part.glyphIndexes();
            const QList<QPointF> places = part.positions();
            for (qsizetype i = 0; usable && i < indexes.size() && i < places.size(); ++i) {
                const double x = places[i].x() * 64.0;
                const double y = (places[i].y() - ascent) * 64.0;
                const double rx = std::round(x);
                const double ry = std::round(y);
                usable = std::abs(x - rx) < 1e-6 && std::abs(y - ry) < 1e-6 && std::abs(rx) < 1e8
                    && std::abs(ry) < 1e8;
                run->Glyphs.push_back(indexes[i]);
                run->Places.emplace_back(int(rx), int(ry));
                run->Ink |= own.boundingRect(indexes[i]).translated(rx / 64.0, ry / 64.0);
            }
            usable = usable && indexes.size() == places.size();
        }
        run->Usable = usable && !glyphs.isEmpty();
    }
    if (!run->Usable) {
        run->Glyphs.clear();
        run->Places.clear();
    }
    return *Shaped.insert(text, std::move(run)).value();
}

QRectF GFCachedFont::InkBound(const QPointF& topLeft, const QString& text) const
{
    if (Greeked) {
        // The bar lies within the line box.
        const double width = Estimate(text).width();
        return QRectF(topLeft.x(), topLeft.y(), std::max(0.0, width), LineHeight).adjusted(-1, -1, 1, 1);
    }
    if (text.isEmpty() || Font.pixelSize() >= 48)
        return QRectF();
    const GFShapedRun& run = Shape(text);
    if (!run.Usable || !run.Ink.isValid() || !std::isfinite(run.Ink.width())
        || !std::isfinite(run.Ink.height()))
        return QRectF();
    // The glyphs' pictures cover their boxes, each placed to a pixel and a fraction of one, and
    // antialiased: two pixels around them hold whatever they touch.
    return run.Ink.translated(topLeft.x(), topLeft.y() + Ascent).adjusted(-2, -2, 2, 2);
}

bool GFCachedFont::DrawShaped(QPainter& painter, const QPointF& baseline, const QString& text) const
{
    // Qt draws glyphs of 64 pixels and more as outlines, and places them otherwise.
    const QTransform& transform = painter.transform();
    if (Greeked || text.isEmpty() || transform.type() > QTransform::TxTranslate || Font.pixelSize() >= 48
        || painter.layoutDirection() == Qt::RightToLeft || painter.pen().style() == Qt::NoPen)
        return false;
    // drawText places the run's origin at its x cut to a 64th of a pixel, then the glyphs at the
    // device origin, cut to a 64th, plus their places.
    const auto cut = [](double v) { return qint64(v * 64.0); };
    const double originX = transform.dx() + double(cut(baseline.x())) / 64.0;
    const double originY = transform.dy() + baseline.y();
    if (!(std::abs(originX) < 1e6 && std::abs(originY) < 1e6))
        return false;
    const GFShapedRun& run = Shape(text);
    if (!run.Usable)
        return false;
    if (RawThread != QThread::currentThread() || !Raw.isValid()) {
        Raw = QRawFont::fromFont(Font);
        RawThread = QThread::currentThread();
    }
    if (!Raw.isValid())
        return false;
    const qint64 x0 = cut(originX);
    const qint64 y0 = cut(originY);
    // Each glyph given at the middle of its 64th, less the translation the painter adds back, so that
    // Qt's cut of the sum lands on the 64th drawText gives it.
    QVarLengthArray<QPointF, 64> places(qsizetype(run.Places.size()));
    for (size_t i = 0; i < run.Places.size(); ++i) {
        const qint64 x = x0 + run.Places[i].x();
        const qint64 y = y0 + run.Places[i].y();
        places[qsizetype(i)] = QPointF((double(x) + (x >= 0 ? 0.5 : -0.5)) / 64.0 - transform.dx(),
            (double(y) + (y >= 0 ? 0.5 : -0.5)) / 64.0 - transform.dy());
    }
    QGlyphRun glyphs;
    glyphs.setRawFont(Raw);
    glyphs.setRawData(run.Glyphs.data(), places.constData(), int(run.Glyphs.size()));
    painter.drawGlyphRun(QPointF(0, 0), glyphs);
    return true;
}

void GFCachedFont::DrawTop(
    QPainter& painter, const QPointF& topLeft, const QString& text, const QColor& colour) const
{
    painter.save();
    painter.setFont(Font);
    painter.setPen(colour);
    DrawTopAsSet(painter, topLeft, text);
    painter.restore();
}

void GFCachedFont::DrawGreeked(
    QPainter& painter, const QPointF& topLeft, const QString& text, double measured) const
{
    const double width = measured >= 0 ? measured : Estimate(text).width();
    if (!(width > 0) || !(XHeight > 0))
        return;
    QColor colour = painter.pen().color();
    colour.setAlphaF(colour.alphaF() * 0.5);
    painter.fillRect(QRectF(topLeft.x(), topLeft.y() + Ascent - XHeight, width, XHeight), colour);
}

size_t qHash(const GFTextCache::FontKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.Family, key.PixelSize, key.Bold, key.Italic, key.Greeked);
}

GFCachedFont& GFTextCache::Font(const QString& family, double pixelSize, bool bold, bool italic)
{
    const int pixels = FontPixels(pixelSize);
    const FontKey key { family, pixels, bold, italic, GreekBelow > 0 && pixels < GreekBelow };
    auto it = own_.Fonts.constFind(key);
    if (it != own_.Fonts.cend())
        return *it.value();
    auto font = std::make_shared<GFCachedFont>();
    if (shared_)
        if (const auto found = shared_->Fonts.constFind(key); found != shared_->Fonts.cend())
            font->Shared.push_back(found.value().get());
    // A font of its own, not a copy of the shared one: the caches draw on several threads at once.
    font->Font = PainterRules::MakeFont(family, pixelSize, bold, italic);
    font->Greeked = key.Greeked;
    if (!font->Shared.empty()) {
        font->Ascent = font->Shared.front()->Ascent;
        font->LineHeight = font->Shared.front()->LineHeight;
        font->XHeight = font->Shared.front()->XHeight;
    } else {
        const QFontMetricsF metrics(font->Font);
        font->Ascent = metrics.ascent();
        font->LineHeight = metrics.height();
        font->XHeight = metrics.xHeight();
    }
    return *own_.Fonts.insert(key, std::move(font)).value();
}

template <class Value, class Make>
Value GFTextCache::Kept(QHash<QString, Value> Store::*table, const QString& key, Make make)
{
    auto it = (own_.*table).constFind(key);
    if (it == (own_.*table).cend()) {
        if (shared_)
            if (const auto found = ((*shared_).*table).constFind(key); found != ((*shared_).*table).cend())
                return found.value();
        it = (own_.*table).insert(key, make());
    }
    return it.value();
}

TextHTML GFTextCache::Markup(const QString& markup)
{
    return Kept(&Store::Markup, markup, [&] {
        TextHTML text;
        ParseTextHtml(text, markup);
        return text;
    });
}

QString GFTextCache::Unescaped(const QString& run)
{
    return Kept(&Store::Unescaped, run, [&] { return UnescapeHtml(run); });
}

bool GFTextCache::Trim()
{
    // Counts the changes of the font database (fonts added to the application or the system).
    static int generation = 0;
    static bool watching = false;
    if (!watching && qGuiApp) {
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { ++generation; });
        watching = true;
    }
    const bool fontsChanged = fontGeneration_ != -1 && fontGeneration_ != generation;
    fontGeneration_ = generation;
    if (fontsChanged) {
        Clear();
        return true;
    }

    qsizetype fonts = own_.Fonts.size();
    qsizetype advances = 0;
    qsizetype markup = own_.Markup.size();
    qsizetype unescaped = own_.Unescaped.size();
    qsizetype shaped = 0;
    for (const auto& font : std::as_const(own_.Fonts)) {
        advances += font->Advances.size();
        shaped += font->Shaped.size();
    }
    if (shared_) {
        fonts += shared_->Fonts.size();
        advances += shared_->Advances;
        shaped += shared_->Shaped;
        markup += shared_->Markup.size();
        unescaped += shared_->Unescaped.size();
    }
    if (fonts > kMaxFonts || advances > kMaxAdvances || markup > kMaxMarkup || unescaped > kMaxAdvances
        || shaped > kMaxShaped)
        Clear();
    return false;
}

void GFTextCache::Clear()
{
    own_ = Store();
    shared_.reset();
}

void GFTextCache::Share(const std::vector<GFTextCache*>& caches)
{
    // One store for all: the first one a cache reads, the others' folded into it.
    std::shared_ptr<Store> common;
    for (const GFTextCache* cache : caches)
        if (cache->shared_) {
            common = cache->shared_;
            break;
        }
    if (!common)
        common = std::make_shared<Store>();
    const auto add = [&common](Store&& from) {
        for (auto it = from.Markup.cbegin(); it != from.Markup.cend(); ++it)
            AddNew(common->Markup, it.key(), it.value());
        for (auto it = from.Unescaped.cbegin(); it != from.Unescaped.cend(); ++it)
            AddNew(common->Unescaped, it.key(), it.value());
        for (auto it = from.Fonts.begin(); it != from.Fonts.end(); ++it) {
            std::shared_ptr<GFCachedFont>& font = common->Fonts[it.key()];
            if (!font) {
                // Taken over whole: its runs are the store's from now on.
                font = std::move(it.value());
                font->Shared.clear();
                common->Advances += font->Advances.size();
                common->Shaped += font->Shaped.size();
                continue;
            }
            for (auto run = it.value()->Advances.cbegin(); run != it.value()->Advances.cend(); ++run)
                if (AddNew(font->Advances, run.key(), run.value()))
                    ++common->Advances;
            for (auto c = it.value()->CharAdvances.cbegin(); c != it.value()->CharAdvances.cend(); ++c)
                AddNew(font->CharAdvances, c.key(), c.value());
            for (auto run = it.value()->Shaped.cbegin(); run != it.value()->Shaped.cend(); ++run)
                if (AddNew(font->Shaped, run.key(), run.value()))
                    ++common->Shaped;
        }
    };
    for (GFTextCache* cache : caches) {
        if (cache->shared_ && cache->shared_ != common) {
            add(std::move(*cache->shared_));
            cache->shared_.reset();
        }
        add(std::move(cache->own_));
        // Fonts are found again (with their twins in the store) when next asked for.
        cache->own_ = Store();
        cache->shared_ = common;
    }
}
