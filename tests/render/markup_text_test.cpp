// The text markup of text items: lines of bold/italic runs, entities, and the measures of a text.
#include <gtest/gtest.h>

#include "render/PainterRules.h"
#include "render/TextHTML.h"

namespace {

// One run as a test expects it: display text and style.
struct ExpectedRun {
    QString text;
    bool bold;
    bool italic;
};

std::vector<ExpectedRun> Runs(const TextLine& line)
{
    std::vector<ExpectedRun> runs;
    for (const TextFragment& f : line.Fragments)
        runs.push_back({ UnescapeHtml(f.Text), f.Bold, f.Italic });
    return runs;
}

TextHTML Parse(const QString& markup)
{
    TextHTML text;
    ParseTextHtml(text, markup);
    return text;
}

// A measure where every character is 10 wide, plain runs 12 high, bold 14, italic 13.
QSizeF FakeMeasure(const QString& s, bool bold, bool italic)
{
    return QSizeF(10.0 * s.size(), bold ? 14 : italic ? 13 : 12);
}

} // namespace

// Each markup line becomes runs with the right styles; tags do not nest and wrappers vanish.
TEST(Markup, RunsAndStyles)
{
    struct Case {
        const char* markup;
        std::vector<ExpectedRun> runs;
    };
    const QString nbsp(QChar(0x00A0));
    const Case cases[] = {
        { "<div align=center><b>Anna</b></div>", { { "Anna", true, false } } },
        { "Ala <b>ma</b> kota",
            { { "Ala ", false, false }, { "ma", true, false }, { " kota", false, false } } },
        { "<b>x<i>y</i>z</b>", { { "x", true, false }, { "y", false, true }, { "z", false, false } } },
        { "<i><b>x</b></i>", { { "x", true, false } } },
        { "<b><i>x</i></b>", { { "x", true, true } } },
        { "A|B", { { "A|B", false, false } } },
        { "<B>x</B><U>u</U>", { { "<B>x</B><U>u</U>", false, false } } },
        { "a&nbsp;b<br>c", { { "a" + nbsp + "b" + nbsp + "c", false, false } } },
        { "<b>Ćma &amp; Żuk</b>", { { QStringLiteral("Ćma & Żuk"), true, false } } },
        { "<div>", {} },
    };
    for (const Case& c : cases) {
        const TextHTML text = Parse(QString::fromUtf8(c.markup));
        ASSERT_EQ(text.Lines.size(), 1) << c.markup;
        const std::vector<ExpectedRun> runs = Runs(text.Lines[0]);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.markup;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.markup;
            EXPECT_EQ(runs[i].italic, c.runs[i].italic) << c.markup;
        }
    }
}

// Entities show as their characters: named ones, decimal and hexadecimal; broken ones stay literal.
TEST(Markup, EntitiesTable)
{
    struct Case {
        const char* stored;
        QString shown;
    };
    const Case cases[] = {
        { "&amp;", "&" },
        { "&lt;u&gt;", "<u>" },
        { "&quot;x&quot; &apos;y&apos;", "\"x\" 'y'" },
        { "&#65;&#66;&#67;&#124;", "ABC|" },
        { "&#x141;&#X142;&#xAB;", QStringLiteral("Łł«") },
        { "&#128512;", QString::fromUcs4(U"\U0001F600") },
        { "&amp;lt;", "&lt;" }, // decoded once, not twice
        { "&unknown; &#; &#x; &#12 &#0; &#xD800;", "&unknown; &#; &#x; &#12 &#0; &#xD800;" },
        { "a & b", "a & b" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnescapeHtml(QString::fromUtf8(c.stored)), c.shown) << c.stored;

    // Through the parser, the letters A, B, C and | in entities are not taken for tags.
    const TextHTML text = Parse("<b>&#xAB;&#65;</b>");
    ASSERT_EQ(text.Lines.size(), 1);
    EXPECT_EQ(Runs(text.Lines[0])[0].text, QStringLiteral("«A"));
}

// Lines break at CR LF, LF or CR; a final break and surrounding blanks add nothing; an empty markup has no
// lines.
TEST(Markup, LineBreaks)
{
    EXPECT_EQ(Parse("a\r\nb\nc\rd").Lines.size(), 4);
    EXPECT_EQ(Parse("a\r\nb\r\n").Lines.size(), 2);
    EXPECT_EQ(Parse("  \r\n a \t\r\n").Lines.size(), 1);
    EXPECT_TRUE(Parse("").Lines.isEmpty());
    EXPECT_TRUE(Parse(" \r\n ").Lines.isEmpty());

    const TextHTML text = Parse("a\r\n\r\nb");
    ASSERT_EQ(text.Lines.size(), 3);
    EXPECT_TRUE(text.Lines[1].Fragments.isEmpty());

    TextHTML reused = text;
    ParseTextHtml(reused, "x");
    EXPECT_EQ(reused.Lines.size(), 1); // parsing empties the text first
}

// Measuring sums run widths per line, takes the tallest run, and keeps an empty line's height.
TEST(Markup, MeasuresAndEmptyLineHeight)
{
    TextHTML text = Parse("ab<b>cd</b>\r\n\r\n<i>xyz</i>");
    MeasureTextHTML(text, FakeMeasure);
    ASSERT_EQ(text.Lines.size(), 3);
    EXPECT_EQ(text.Lines[0].Width, 40);
    EXPECT_EQ(text.Lines[0].Height, 14);
    EXPECT_EQ(text.Lines[0].Fragments[1].Width, 20);
    EXPECT_EQ(text.Lines[1].Width, 0);
    EXPECT_EQ(text.Lines[1].Height, 12); // an empty paragraph keeps its place
    EXPECT_EQ(text.Lines[2].Height, 13);
    EXPECT_EQ(TextWidth(text), 40);
    EXPECT_EQ(TextHeight(text), 14 + 12 + 13);

    // Entities are measured as the characters they show.
    TextHTML entity = Parse("&amp;&#65;");
    MeasureTextHTML(entity, FakeMeasure);
    EXPECT_EQ(TextWidth(entity), 20);

    const TextHTML empty = Parse("");
    EXPECT_EQ(TextWidth(empty), 0);
    EXPECT_EQ(TextHeight(empty), 0);
}

// A measure that returns nonsense never puts NaN into the text's size.
TEST(Markup, NonFiniteMeasuresCountAsZero)
{
    TextHTML text = Parse("a\r\n\r\nb");
    MeasureTextHTML(text, [](const QString&, bool, bool) { return QSizeF(qQNaN(), qInf()); });
    EXPECT_EQ(TextWidth(text), 0);
    EXPECT_EQ(TextHeight(text), 0);
}

// With a real font, bold runs measure wider than plain ones and every line is as high as the font.
TEST(Markup, MeasureWithFont)
{
    const QFont font = PainterRules::MakeFont(QStringLiteral("DejaVu Sans"), 20);
    TextHTML text = Parse("Www\r\n<b>Www</b>\r\n");
    MeasureTextHTML(text, MeasureWithFont(font));
    ASSERT_EQ(text.Lines.size(), 2);
    EXPECT_GT(text.Lines[1].Width, text.Lines[0].Width);
    EXPECT_GE(text.Lines[0].Height, 20);
    EXPECT_EQ(TextWidth(text), text.Lines[1].Width);
}

// Written markup reads back to the same runs, whatever characters the texts hold.
TEST(Markup, WriteReadsBack)
{
    const TextStyle plain, bold { true, false }, italic { false, true }, both { true, true };
    const QList<QList<MarkupRun>> paragraphs = {
        { { "Ala ", plain }, { "ma", bold }, { " kota", plain } },
        {},
        { { "<b>nie tag</b> & A|B|C", italic }, { QStringLiteral("Żółć\u00A0&nbsp;"), both } },
        { { "x", bold }, { "y", italic } },
    };
    const QString markup = WriteTextHtml(paragraphs);
    const TextHTML text = Parse(markup);
    ASSERT_EQ(text.Lines.size(), paragraphs.size()) << markup.toStdString();
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const std::vector<ExpectedRun> runs = Runs(text.Lines[i]);
        ASSERT_EQ(runs.size(), size_t(paragraphs[i].size())) << i;
        for (size_t j = 0; j < runs.size(); ++j) {
            EXPECT_EQ(runs[j].text, paragraphs[i][j].Text);
            EXPECT_EQ(runs[j].bold, paragraphs[i][j].Style.Bold);
            EXPECT_EQ(runs[j].italic, paragraphs[i][j].Style.Italic);
        }
    }
    EXPECT_EQ(EscapeHtml("a\r\nb"), "a  b"); // a run never breaks its line
}
