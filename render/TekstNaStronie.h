#pragma once
// What of a text item the page can show. A text keeps all of its markup, but drawing, measuring and
// embedding its characters need only the lines and characters that can fit on the page, so a text of
// megabytes costs no more at every paint and export than a page full of text.

struct TextHTML;
class QString;

/// The most characters of one text that are drawn, however large the page and small the font.
inline constexpr int MaksZnakowNaStronie = 100000;

/// Cuts `text` to what a page of pageWidth × pageHeight can show in a font of fontSize (all in the
/// same units): at most as many lines as fit its height at half a font size each, in each line at
/// most as many characters as fit its width at a tenth of a font size each, and MaksZnakowNaStronie
/// characters in all. Entities and tags inside a run are never split. False when nothing was cut.
bool PrzytnijDoStrony(TextHTML& text, double pageWidth, double pageHeight, double fontSize);

/// The characters of the markup that a text cut by PrzytnijDoStrony can show: the markup itself when
/// it is short, else the text of the cut runs.
QString ZnakiTekstu(const TextHTML& text);
