/*
 * Turns the line-oriented text markup into lines of styled runs and writes runs back as markup,
 * decodes and escapes run text, and measures the parsed text. ParseTextHtml cuts the trimmed
 * markup at line breaks and hands each line to ParseHtmlLine, which strips the div wrappers and
 * splits the line at run tags into fragments through AddFragment. Fragments keep their stored
 * text, so UnescapeHtml runs only when MeasureTextHTML passes each run's display text to a
 * RunMeasure. MeasureTextHTML writes the Width and Height fields that TextWidth and TextHeight
 * then sum, so it must run before them.
 */
#include "render/TextHTML.h"

#include "render/PainterRules.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr QChar kNoBreakSpace(0x00A0);

bool Blank(QChar c)
{
    // Besides whitespace, characters of the control category also count as blank, so stray control
    // bytes at either end of the markup add no line.
    return c.isSpace() || c.category() == QChar::Other_Control;
}

// The markup without surrounding blanks and control characters.
QString TrimMarkup(const QString& markup)
{
    qsizetype first = 0;
    qsizetype last = markup.size();
    while (first < last && Blank(markup[first]))
        ++first;
    while (last > first && Blank(markup[last - 1]))
        --last;
    return markup.mid(first, last - first);
}

// Run tags, longest first where one begins another. Marker 'A', 'B', 'C' opens a run, '|' closes it.
struct Tag {
    QLatin1StringView text;
    char marker;
};
// Each tag is tried in this order at every '<', so "<b><i>" matches before "<b>" and opens one
// bold italic run rather than a bold run that the following "<i>" would end.
constexpr Tag kTags[] = {
    { QLatin1StringView("<b><i>"), 'A' },
    { QLatin1StringView("</i></b>"), '|' },
    { QLatin1StringView("<b>"), 'B' },
    { QLatin1StringView("</b>"), '|' },
    { QLatin1StringView("<i>"), 'C' },
    { QLatin1StringView("</i>"), '|' },
};

// Value of a decimal or hexadecimal digit, -1 for any other character.
int DigitValue(QChar c, int base)
{
    // Example: 'c' in base 16 gives 12; in base 10 it gives -1, which ends the digits of a decimal
    // entity.
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (base == 16 && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (base == 16 && u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Decodes the entity that starts at `pos` (at a '&'); returns its length, 0 when it is none.
qsizetype DecodeEntity(const QString& s, qsizetype pos, QString& out)
{
    struct Named {
        QLatin1StringView name;
        QChar ch;
    };
    static const Named named[] = {
        { QLatin1StringView("&nbsp;"), kNoBreakSpace },
        { QLatin1StringView("&amp;"), QChar('&') },
        { QLatin1StringView("&lt;"), QChar('<') },
        { QLatin1StringView("&gt;"), QChar('>') },
        { QLatin1StringView("&quot;"), QChar('"') },
        { QLatin1StringView("&apos;"), QChar('\'') },
    };
    // Named entities are tried before numeric ones; a '&' followed by anything else falls through
    // to the "&#" test below.
    for (const Named& n : named)
        if (QStringView(s).mid(pos).startsWith(n.name)) {
            out += n.ch;
            return n.name.size();
        }
    if (pos + 1 >= s.size() || s[pos + 1] != QChar('#'))
        return 0;
    qsizetype i = pos + 2;
    const bool hex = i < s.size() && (s[i] == QChar('x') || s[i] == QChar('X'));
    if (hex)
        ++i;
    const qsizetype digitsStart = i;
    char32_t value = 0;
    // At most eight digits are read, so value stays below 2^32 in either base. A ninth digit
    // leaves a digit where ';' is required, and the entity is refused.
    while (i < s.size() && i - digitsStart < 8) {
        const int d = DigitValue(s[i], hex ? 16 : 10);
        if (d < 0)
            break;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
        ++i;
    }
    // An entity needs at least one digit and a closing ';'. "&#;" and "&#65" (no ';') return 0, so
    // their characters are shown literally.
    if (i == digitsStart || i >= s.size() || s[i] != QChar(';'))
        return 0;
    // Only characters a text can hold: no NUL or other C0 controls but tab, no surrogates.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)
        || (value < 0x20 && value != 9))
        return 0;
    out += QString::fromUcs4(&value, 1);
    // The length counts from '&' through ';': "&#x41;" gives 6 and appends 'A'.
    return i + 1 - pos;
}

double Finite(double v)
{
    // Sizes that are NaN or infinite become 0, so line widths and the text's height stay finite
    // when they are summed.
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

TextStyle StyleFromMarker(QChar marker)
{
    switch (marker.unicode()) {
    case 'A':
        return { true, true };
    case 'B':
        return { true, false };
    case 'C':
        return { false, true };
    default:
        // Any other marker is plain. This includes '-', the marker ParseHtmlLine uses for text
        // outside or after a run.
        return {};
    }
}

void AddFragment(TextLine& line, const QString& text, TextStyle style)
{
    // Skipping empty text keeps the rule that a fragment's text is never empty, for example
    // between two adjacent tags.
    if (text.isEmpty())
        return;
    TextFragment fragment;
    fragment.Bold = style.Bold;
    fragment.Italic = style.Italic;
    fragment.Text = text;
    line.Fragments.append(fragment);
}

void ParseHtmlLine(TextHTML& text, const QString& markupLine)
{
    // Wrappers are removed before tags are scanned. A "<div>" between run tags therefore never
    // splits a run.
    QString line = markupLine;
    for (const char* wrapper :
        { "<div>", "</div>", "<div align=center>", "<div align=right>", "<div align=left>" })
        line.replace(QLatin1StringView(wrapper), QString());

    TextLine result;
    // Example: "a<b>x</b>y" gives the runs "a" plain, "x" bold and "y" plain. A '<' that begins no
    // tag is kept as text.
    QChar marker('-');
    QString current;
    qsizetype i = 0;
    while (i < line.size()) {
        const Tag* found = nullptr;
        if (line[i] == QChar('<'))
            for (const Tag& tag : kTags)
                if (QStringView(line).mid(i).startsWith(tag.text)) {
                    found = &tag;
                    break;
                }
        if (!found) {
            current += line[i];
            ++i;
            continue;
        }
        AddFragment(result, current, StyleFromMarker(marker));
        current.clear();
        // Any closing tag returns to plain, whatever run it closes.
        marker = found->marker == '|' ? QChar('-') : QChar(found->marker);
        i += found->text.size();
    }
    AddFragment(result, current, StyleFromMarker(marker));
    // A line is appended even when it has no fragments, so an empty markup line stays an empty
    // paragraph.
    text.Lines.append(result);
}

void ParseTextHtml(TextHTML& text, const QString& markup)
{
    text.Lines.clear();
    const QString trimmed = TrimMarkup(markup);
    // Markup that is empty or all blank leaves Lines empty rather than holding one empty line.
    if (trimmed.isEmpty())
        return;
    qsizetype start = 0;
    qsizetype i = 0;
    // The loop goes one past the end so that the last line, which has no break after it, is parsed
    // as well.
    while (i <= trimmed.size()) {
        if (i == trimmed.size()) {
            ParseHtmlLine(text, trimmed.mid(start, i - start));
            break;
        }
        const QChar c = trimmed[i];
        if (c == QChar('\r') || c == QChar('\n')) {
            ParseHtmlLine(text, trimmed.mid(start, i - start));
            // CR LF counts as one break. Example: "a\r\n\r\nb" gives the lines "a", "" and "b".
            if (c == QChar('\r') && i + 1 < trimmed.size() && trimmed[i + 1] == QChar('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
}

QString UnescapeHtml(const QString& run)
{
    QString out;
    out.reserve(run.size());
    qsizetype i = 0;
    while (i < run.size()) {
        const QChar c = run[i];
        // A '&' that DecodeEntity does not accept falls through and is copied as it stands.
        if (c == QChar('&')) {
            const qsizetype used = DecodeEntity(run, i, out);
            if (used > 0) {
                i += used;
                continue;
            }
        } else if (c == QChar('<') && QStringView(run).mid(i).startsWith(QLatin1StringView("<br>"))) {
            out += kNoBreakSpace;
            i += 4;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString EscapeHtml(const QString& displayText)
{
    QString out;
    out.reserve(displayText.size());
    for (const QChar c : displayText) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1StringView("&amp;");
            break;
        // '<' is escaped so that no text can form a run tag or "<br>" when the markup is parsed
        // again.
        case '<':
            out += QLatin1StringView("&lt;");
            break;
        case '>':
            out += QLatin1StringView("&gt;");
            break;
        case 0x00A0:
            out += QLatin1StringView("&nbsp;");
            break;
        // A line break inside a run would start a new paragraph when the markup is read back, so
        // it is written as a blank.
        case '\r':
        case '\n':
        case 0x2028:
        case 0x2029:
            out += QLatin1Char(' ');
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString WriteTextHtml(const QList<QList<MarkupRun>>& paragraphs)
{
    QStringList lines;
    for (const QList<MarkupRun>& runs : paragraphs) {
        QString line;
        for (const MarkupRun& run : runs) {
            // Empty runs are skipped because AddFragment would drop them on reading anyway.
            if (run.Text.isEmpty())
                continue;
            const QString text = EscapeHtml(run.Text);
            if (run.Style.Bold && run.Style.Italic)
                line += QLatin1StringView("<b><i>") + text + QLatin1StringView("</i></b>");
            else if (run.Style.Bold)
                line += QLatin1StringView("<b>") + text + QLatin1StringView("</b>");
            else if (run.Style.Italic)
                line += QLatin1StringView("<i>") + text + QLatin1StringView("</i>");
            else
                line += text;
        }
        lines.append(line);
    }
    return lines.join(QLatin1StringView("\r\n"));
}

void MeasureTextHTML(TextHTML& text, const RunMeasure& measure)
{
    for (TextLine& line : text.Lines) {
        line.Width = 0;
        line.Height = 0;
        for (TextFragment& fragment : line.Fragments) {
            // The measure gets the decoded text: "&amp;" is measured as the one character '&'.
            const QSizeF size = measure(UnescapeHtml(fragment.Text), fragment.Bold, fragment.Italic);
            fragment.Width = Finite(size.width());
            fragment.Height = Finite(size.height());
            line.Width += fragment.Width;
            line.Height = std::max(line.Height, fragment.Height);
        }
        // An empty paragraph takes the height of an empty plain run, so TextHeight still counts
        // its space.
        if (line.Fragments.isEmpty())
            line.Height = Finite(measure(QString(), false, false).height());
    }
}

RunMeasure MeasureWithFont(const QFont& plain)
{
    // The font is captured by value and copied on each call, so the bold and italic settings never
    // carry over to later calls.
    return [plain](const QString& displayText, bool bold, bool italic) {
        QFont font = plain;
        font.setBold(bold);
        font.setItalic(italic);
        return PainterRules::MeasureText(font, displayText);
    };
}

double TextWidth(const TextHTML& text)
{
    double width = 0;
    for (const TextLine& line : text.Lines)
        width = std::max(width, line.Width);
    return width;
}

double TextHeight(const TextHTML& text)
{
    double height = 0;
    for (const TextLine& line : text.Lines)
        height += line.Height;
    return height;
}
