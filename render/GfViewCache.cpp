// Caches of the page view's paint: fonts and measured runs, parsed markup (the ground cache is a record
// filled by the paint pipeline).

#include "render/GfViewCache.h"

#include "render/PainterRules.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QSet>

#include <algorithm>
#include <bit>

namespace {

// Past these sizes the caches are emptied between paints (a long session of zooming and editing).
constexpr qsizetype kMaxFonts = 512;
constexpr qsizetype kMaxAdvances = 20000;
constexpr qsizetype kMaxMarkup = 2000;
// Stores of earlier rounds read by the helpers of a paint, before they are folded into one.
constexpr size_t kMaxStores = 64;

} // namespace

QSizeF GFCachedFont::Measure(const QString& text)
{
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

void GFCachedFont::DrawTop(
    QPainter& painter, const QPointF& topLeft, const QString& text, const QColor& colour) const
{
    painter.save();
    painter.setFont(Font);
    painter.setPen(colour);
    DrawTopAsSet(painter, topLeft, text);
    painter.restore();
}

size_t qHash(const GFTextCache::FontKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.Family, key.PixelSize, key.Bold, key.Italic);
}

GFCachedFont& GFTextCache::Font(const QString& family, double pixelSize, bool bold, bool italic)
{
    const FontKey key { family, std::bit_cast<quint64>(pixelSize), bold, italic };
    auto it = own_.Fonts.constFind(key);
    if (it != own_.Fonts.cend())
        return *it.value();
    auto font = std::make_shared<GFCachedFont>();
    if (shared_)
        for (const auto& store : *shared_) {
            const auto found = store->Fonts.constFind(key);
            if (found != store->Fonts.cend())
                font->Shared.push_back(found.value().get());
        }
    // A font of its own, not a copy of the shared one: the caches draw on several threads at once.
    font->Font = PainterRules::MakeFont(family, pixelSize, bold, italic);
    if (!font->Shared.empty()) {
        font->Ascent = font->Shared.front()->Ascent;
        font->LineHeight = font->Shared.front()->LineHeight;
    } else {
        const QFontMetricsF metrics(font->Font);
        font->Ascent = metrics.ascent();
        font->LineHeight = metrics.height();
    }
    return *own_.Fonts.insert(key, std::move(font)).value();
}

template <class Value, class Make>
Value GFTextCache::Kept(QHash<QString, Value> Store::*table, const QString& key, Make make)
{
    auto it = (own_.*table).constFind(key);
    if (it == (own_.*table).cend()) {
        if (shared_)
            for (const auto& store : *shared_) {
                const auto found = ((*store).*table).constFind(key);
                if (found != ((*store).*table).cend())
                    return found.value();
            }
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
    for (const auto& font : std::as_const(own_.Fonts))
        advances += font->Advances.size();
    if (shared_)
        for (const auto& store : *shared_) {
            fonts += store->Fonts.size();
            advances += store->Advances;
            markup += store->Markup.size();
            unescaped += store->Unescaped.size();
        }
    if (fonts > kMaxFonts || advances > kMaxAdvances || markup > kMaxMarkup || unescaped > kMaxAdvances)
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
    // The stores read so far, then what each cache holds of its own, as a store of its own (moved, not
    // copied).
    Stores stores;
    for (const GFTextCache* cache : caches)
        if (cache->shared_)
            for (const auto& store : *cache->shared_)
                if (std::find(stores.begin(), stores.end(), store) == stores.end())
                    stores.push_back(store);
    const size_t before = stores.size();
    bool fresh = false;
    for (const GFTextCache* cache : caches) {
        fresh = fresh || !cache->shared_ || cache->shared_->size() != before;
        fresh = fresh || !cache->own_.Markup.isEmpty() || !cache->own_.Unescaped.isEmpty();
        for (const auto& font : cache->own_.Fonts)
            fresh = fresh || !font->Advances.isEmpty();
    }
    if (!fresh)
        return; // nothing new: the caches go on reading the stores they read
    for (GFTextCache* cache : caches) {
        Store& own = cache->own_;
        if (own.Markup.isEmpty() && own.Unescaped.isEmpty()
            && std::none_of(own.Fonts.cbegin(), own.Fonts.cend(),
                [](const auto& font) { return !font->Advances.isEmpty(); })) {
            own.Fonts.clear();
            continue;
        }
        for (auto& font : own.Fonts) {
            font->Shared.clear();
            own.Advances += font->Advances.size();
        }
        stores.push_back(std::make_shared<const Store>(std::move(own)));
        own = Store();
    }
    // Many rounds of small paints: their stores are folded into one.
    if (stores.size() > kMaxStores) {
        auto one = std::make_shared<Store>();
        for (const auto& store : stores) {
            for (auto it = store->Markup.cbegin(); it != store->Markup.cend(); ++it)
                one->Markup.insert(it.key(), it.value());
            for (auto it = store->Unescaped.cbegin(); it != store->Unescaped.cend(); ++it)
                one->Unescaped.insert(it.key(), it.value());
            for (auto it = store->Fonts.cbegin(); it != store->Fonts.cend(); ++it) {
                std::shared_ptr<GFCachedFont>& font = one->Fonts[it.key()];
                if (!font) {
                    font = std::make_shared<GFCachedFont>();
                    font->Font = it.value()->Font;
                    font->Ascent = it.value()->Ascent;
                    font->LineHeight = it.value()->LineHeight;
                }
                for (auto run = it.value()->Advances.cbegin(); run != it.value()->Advances.cend(); ++run)
                    font->Advances.insert(run.key(), run.value());
            }
        }
        for (const auto& font : std::as_const(one->Fonts))
            one->Advances += font->Advances.size();
        stores.assign(1, std::move(one));
    }
    const auto shared = std::make_shared<const Stores>(std::move(stores));
    for (GFTextCache* cache : caches) {
        // Fonts are found again (with their twins in the stores) when next asked for.
        cache->own_ = Store();
        cache->shared_ = shared;
    }
}
