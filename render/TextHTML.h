#pragma once
// The small line-oriented markup of text items (file key TextD) and its parsed form: one line per
// paragraph, each a list of runs that are plain, bold, italic or bold italic. The parser never fails:
// whatever it does not understand is shown as it stands.
//
// The markup: lines end with CR LF (or a lone LF or CR). "<div>", "</div>" and "<div align=...>"
// (center, right, left) are dropped. "<b><i>", "<b>" and "<i>" open a bold italic, bold or italic run;
// "</i></b>", "</b>" and "</i>" close the current run. Runs do not nest: an opening tag ends the run
// before it, and any closing tag returns to plain text. Matching is exact and case-sensitive. In a run's
// text "&nbsp;" and "<br>" show as a no-break space; "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" and
// numeric entities ("&#65;", "&#x41;") show as their characters; anything else shows literally.

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <functional>

/// One run of equally styled text.
struct TextFragment {
    bool Bold = false; ///< the run is bold
    bool Italic = false; ///< the run is italic
    double Width = 0; ///< measured width, written by the renderer
    double Height = 0; ///< measured height, written by the renderer
    QString Text; ///< the run's text as stored in the markup (entities not yet decoded); never empty
    bool operator==(const TextFragment&) const = default;
};

/// One line (paragraph) of a text.
struct TextLine {
    double Width = 0; ///< sum of the runs' widths, written by the renderer
    double Height = 0; ///< largest run height (an empty line: the plain font's line height)
    QVector<TextFragment> Fragments; ///< the runs, in order
    bool operator==(const TextLine&) const = default;
};

/// A parsed text: one entry per markup line.
struct TextHTML {
    QVector<TextLine> Lines;
    bool operator==(const TextHTML&) const = default;
};

/// Style of a run.
struct TextStyle {
    bool Bold = false;
    bool Italic = false;
    bool operator==(const TextStyle&) const = default;
};

/// Empties `text` and appends one line per markup line. Surrounding blanks and control characters
/// of the whole markup are ignored, so a final line break adds no empty line.
void ParseTextHtml(TextHTML& text, const QString& markup);

/// Parses one markup line (without its line break) and appends it to `text`.
void ParseHtmlLine(TextHTML& text, const QString& line);

/// Style of a run marker: 'A' bold italic, 'B' bold, 'C' italic, anything else plain.
TextStyle StyleFromMarker(QChar marker);

/// Appends a run of that text and style to the line; nothing when the text is empty.
void AddFragment(TextLine& line, const QString& text, TextStyle style);

/// The display text of a run's stored text: entities decoded, "&nbsp;" and "<br>" as U+00A0.
QString UnescapeHtml(const QString& run);

/// The stored form of a display text: "&", "<" and ">" as entities, U+00A0 as "&nbsp;", line breaks
/// inside the text as blanks. UnescapeHtml(EscapeHtml(s)) gives s back (line breaks aside).
QString EscapeHtml(const QString& displayText);

/// One run of display text for WriteTextHtml.
struct MarkupRun {
    QString Text; ///< display text (not escaped)
    TextStyle Style; ///< bold and italic
};

/// Writes paragraphs of runs as markup: one line per paragraph, joined by CR LF; styled runs wrapped in
/// "<b><i>"/"</i></b>", "<b>"/"</b>" or "<i>"/"</i>". Empty runs are left out. ParseTextHtml reads the
/// result back to the same runs (empty paragraphs at the very start or end excepted, which it drops).
QString WriteTextHtml(const QList<QList<MarkupRun>>& paragraphs);

/// Size of a display text in a style, in the caller's units.
using RunMeasure = std::function<QSizeF(const QString& displayText, bool bold, bool italic)>;

/// Measures every run (by its display text) and every line. A line without runs gets the height of
/// an empty plain run, so that an empty paragraph keeps its place. Sizes that are not finite count as 0.
void MeasureTextHTML(TextHTML& text, const RunMeasure& measure);

/// A measure that uses `plain` with its bold and italic variants (PainterRules::MeasureText).
RunMeasure MeasureWithFont(const QFont& plain);

/// Largest line width (0 for a text without lines); meaningful after measuring.
double TextWidth(const TextHTML& text);

/// Sum of the line heights; meaningful after measuring.
double TextHeight(const TextHTML& text);
