// Caches of the page view's paint: fonts and measured runs, parsed markup (the ground cache is a record
// filled by the paint pipeline).

#include "render/GfViewCache.h"

#include "render/PainterRules.h"

#include <QFontMetricsF>
#include <QGuiApplication>

namespace {

// Past these sizes the caches are emptied between paints (a long session of zooming and editing).
constexpr qsizetype kMaxFonts = 512;
constexpr qsizetype kMaxAdvances = 20000;
constexpr qsizetype kMaxMarkup = 2000;

} // namespace

QSizeF GFCachedFont::Measure(const QString& text)
{
    auto it = Advances.constFind(text);
    if (it == Advances.cend())
        it = Advances.insert(text, QFontMetricsF(Font).horizontalAdvance(text));
    return QSizeF(it.value(), LineHeight);
}

void GFCachedFont::DrawTop(
    QPainter& painter, const QPointF& topLeft, const QString& text, const QColor& colour) const
{
    painter.save();
    painter.setFont(Font);
    painter.setPen(colour);
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + Ascent), text);
    painter.restore();
}

GFCachedFont& GFTextCache::Font(const QString& family, double pixelSize, bool bold, bool italic)
{
    QString key = family;
    key += QChar(u'\x1f');
    key += QString::number(pixelSize, 'g', 17);
    key += QChar(bold ? u'B' : u'-');
    key += QChar(italic ? u'I' : u'-');
    auto it = fonts_.constFind(key);
    if (it != fonts_.cend())
        return *it.value();
    auto font = std::make_shared<GFCachedFont>();
    font->Font = PainterRules::MakeFont(family, pixelSize, bold, italic);
    const QFontMetricsF metrics(font->Font);
    font->Ascent = metrics.ascent();
    font->LineHeight = metrics.height();
    return *fonts_.insert(key, std::move(font)).value();
}

TextHTML GFTextCache::Markup(const QString& markup)
{
    auto it = markup_.constFind(markup);
    if (it == markup_.cend()) {
        TextHTML text;
        ParseTextHtml(text, markup);
        it = markup_.insert(markup, std::move(text));
    }
    return it.value();
}

QString GFTextCache::Unescaped(const QString& run)
{
    auto it = unescaped_.constFind(run);
    if (it == unescaped_.cend())
        it = unescaped_.insert(run, UnescapeHtml(run));
    return it.value();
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

    qsizetype advances = 0;
    for (const auto& font : std::as_const(fonts_))
        advances += font->Advances.size();
    if (fonts_.size() > kMaxFonts || advances > kMaxAdvances || markup_.size() > kMaxMarkup
        || unescaped_.size() > kMaxAdvances)
        Clear();
    return false;
}

void GFTextCache::Clear()
{
    fonts_.clear();
    markup_.clear();
    unescaped_.clear();
}
