#pragma once
// Text layout shared by the measuring calls and the replay of the PDF layer, so that a text is
// measured and drawn with the same line breaks and glyph positions on every output.

#include <QFont>
#include <QString>
#include <QTextLayout>

class QPaintDevice;

namespace PdfText {

/// A device of 72 dpi: fonts sized in points on it are sized in page units.
QPaintDevice* MeasureDevice();

/// The text with "\r\n", "\r" and "\n" turned into line separators.
QString Normalised(const QString& text);

/// Lays a normalised text out: wrapped to width (no wrapping when width is not positive) and
/// aligned (0 left, 1 centred, 2 right). Lines stack from y 0 at their full line height.
/// Returns the height of all lines; widest receives the widest line's natural width.
double Layout(QTextLayout& layout, double width, int align, double* widest = nullptr);

} // namespace PdfText
