// Recording half of the PDF layer: page set-up, state, shapes, paths, text measuring and the
// document registry. The replay and the output files live in PdfOutput.cpp.

#include "render/PdfLibrary.h"

#include "render/PdfText.h"
#include "render/Rotate.h"

#include "model/BezpiecznyPlik.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace {

// True only when every value is finite; an empty list gives true. Each recording method uses it to
// drop a call with a NaN or infinite argument before anything changes.
bool finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Clamps a colour channel into [0, 1]. NaN and infinities become 0 before they reach std::clamp,
// which would pass NaN through unchanged. For example, 1.2 gives 1 and -0.3 gives 0.
double unit(double v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

// Splits " [Bold]" and " [Italic]" off a face name.
void parseFace(QString face, QString& family, bool& bold, bool& italic)
{
    bold = false;
    italic = false;
    // Loops until a pass strips nothing, so the tags may come in either order. "Arial
    // [Bold][Italic]" loses "[Italic]" first, then "[Bold]", and leaves "Arial". Matching ignores
    // case, and trimming on each pass drops the space before each tag.
    for (bool found = true; found;) {
        found = false;
        face = face.trimmed();
        if (face.endsWith(QLatin1String("[Bold]"), Qt::CaseInsensitive)) {
            bold = true;
            // 6 and 8 are the lengths of "[Bold]" and "[Italic]", the tags just matched.
            face.chop(6);
            found = true;
        } else if (face.endsWith(QLatin1String("[Italic]"), Qt::CaseInsensitive)) {
            italic = true;
            face.chop(8);
            found = true;
        }
    }
    // What is left may be empty, as for a face of only "[Bold]". AddTrueTypeFont refuses that,
    // while AddTrueTypeFontSubset keeps it.
    family = face;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Colours

PdfColor PdfColor::FromPlatform(int colour)
{
    // Reads the int's bytes as 0x00BBGGRR: red is the lowest byte and blue the third, and the top
    // byte is ignored. For example, 0x0000FF80 gives R 128/255, G 1 and B 0.
    const quint32 c = quint32(colour);
    return { (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0 };
}

int PdfColor::Red8() const
{
    // The channel goes through unit first, so an out-of-range or NaN value still yields 0..255.
    // lround sends halves away from zero, so 0.5 × 255 = 127.5 becomes 128.
    return int(std::lround(unit(R) * 255.0));
}
int PdfColor::Green8() const
{
    return int(std::lround(unit(G) * 255.0));
}
int PdfColor::Blue8() const
{
    return int(std::lround(unit(B) * 255.0));
}

// ---------------------------------------------------------------------------------------------
// Text layout

namespace PdfText {

QPaintDevice* MeasureDevice()
{
    // A function-local static is built once, on first use. All measuring then shares this 1×1
    // image, so a font set in points measures in the same numbers as page units.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(2835); // 72 dpi
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

QString Normalised(const QString& text)
{
    // Order matters. "\r\n" is replaced first so that it becomes one break rather than two; then a
    // lone "\r" is replaced. Last, every "\n" becomes the Unicode line separator, which
    // QTextLayout breaks at within one paragraph.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return t;
}

double Layout(QTextLayout& layout, double width, int align, double* widest)
{
    QTextOption option;
    option.setUseDesignMetrics(true);
    // A width that is zero, negative, NaN or infinite means no wrapping. Alignment is then forced
    // left, since centring or right-aligning within the 1e7 line width below would move the text
    // by millions of points.
    const bool wrap = width > 0.0 && std::isfinite(width);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setAlignment(!wrap ? Qt::AlignLeft
            : align == 1      ? Qt::AlignHCenter
            : align == 2      ? Qt::AlignRight
                              : Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    double y = 0.0;
    double wide = 0.0;
    layout.beginLayout();
    // Lines are stacked from y 0, each placed at the sum of the heights before it, with leading
    // included. Three lines of 14 pt return 42. The widest natural line width goes to *widest when
    // it is given.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        // Unwrapped lines get a width far beyond any page, so only line separators break them.
        line.setLineWidth(wrap ? width : 1.0e7);
        line.setPosition(QPointF(0.0, y));
        y += line.height();
        wide = std::max(wide, line.naturalTextWidth());
    }
    layout.endLayout();
    if (widest)
        *widest = wide;
    return y;
}

} // namespace PdfText

// ---------------------------------------------------------------------------------------------
// Document

PdfDocument::PdfDocument() = default;
PdfDocument::~PdfDocument() = default;

// Every op stores a full copy of the current state, so replay can draw any op alone without
// walking the setters before it. Setters therefore change m_state before recording, so their op
// holds the new value.
void PdfDocument::record(PdfOp op)
{
    op.State = m_state;
    m_ops.push_back(std::move(op));
}

void PdfDocument::recordSetter(PdfOpKind kind, int option)
{
    PdfOp op;
    op.Kind = kind;
    op.Option = option;
    record(std::move(op));
}

void PdfDocument::recordDraw(PdfOpKind kind, const QRectF& rect, int option)
{
    PdfOp op;
    op.Kind = kind;
    op.Rect = rect;
    op.Option = option;
    record(std::move(op));
}

// The path is copied into the op, then reset and marked closed. LineTo, BezierTo and ClosePath are
// then ignored until StartPath or MoveTo opens a new one. An empty path is still recorded.
void PdfDocument::recordPath(PdfOpKind kind, int option)
{
    PdfOp op;
    op.Kind = kind;
    op.Path = m_path;
    op.Option = option;
    record(std::move(op));
    m_path = QPainterPath();
    m_pathOpen = false;
}

// Returns copies of the matching ops, in the order they were recorded.
std::vector<PdfOp> PdfDocument::OpsOf(PdfOpKind kind) const
{
    std::vector<PdfOp> out;
    std::copy_if(m_ops.begin(), m_ops.end(), std::back_inserter(out),
        [kind](const PdfOp& op) { return op.Kind == kind; });
    return out;
}

// The value is discarded and nothing is recorded; drawing always uses points.
void PdfDocument::SetMeasurementUnits(int) { }

void PdfDocument::SetPageSize(double width, double height)
{
    // A NaN, infinite, zero or negative size keeps the previous size (595 × 842 until first set).
    if (!finite({ width, height }) || width <= 0.0 || height <= 0.0)
        return;
    m_pageWidth = width;
    m_pageHeight = height;
}

void PdfDocument::SetOrigin(int) { }

void PdfDocument::SetDocumentOption(int option, int value)
{
    PdfOp op;
    op.Kind = PdfOpKind::SetDocumentOption;
    op.Option = option;
    op.Value = value;
    record(std::move(op));
}

// --- images ---

int PdfDocument::AddImageFromFile(const QString& fileName, int option, QString* error)
{
    // The picture is not decoded here. Only its size is asked of QImageReader through a buffer
    // over the bytes, and the encoded bytes stay in Bytes for replay.
    Image image;
    // Only a regular file within the picture cap: a FIFO, a device or an endless file is refused.
    if (!BezpiecznyPlik::Czytaj(fileName, BezpiecznyPlik::LimitObrazu, image.Bytes, error))
        return 0;
    QBuffer buffer(&image.Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    image.Size = reader.size();
    // canRead fails for an unknown format; an empty size also refuses a reader that reports no
    // size.
    if (!reader.canRead() || image.Size.isEmpty()) {
        if (error)
            *error = QStringLiteral("plik nie zawiera obrazu w znanym formacie");
        return 0;
    }
    // A picture too large to decode is refused here, so that it draws nothing, as on the screen.
    if (const QString tooLarge = PowodRozmiaruObrazu(image.Size); !tooLarge.isEmpty()) {
        if (error)
            *error = tooLarge;
        return 0;
    }
    m_images.push_back(std::move(image));
    // The handle is the new element's index plus one, which leaves 0 free to signal failure.
    return int(m_images.size());
}

int PdfDocument::AddImage(const QImage& picture)
{
    if (picture.isNull())
        return 0;
    Image image;
    image.Picture = picture;
    image.Size = picture.size();
    m_images.push_back(std::move(image));
    return int(m_images.size());
}

int PdfDocument::SelectImage(int handle)
{
    // Checks the 1-based handle range. A bad handle leaves the selection as it was and records
    // nothing.
    if (handle < 1 || handle > int(m_images.size()))
        return 0;
    m_state.Image = handle;
    recordSetter(PdfOpKind::SelectImage, handle);
    return 1;
}

void PdfDocument::DrawImage(double left, double top, double width, double height)
{
    // Nothing is drawn before an image is selected. A negative width or height is still recorded
    // as given.
    if (m_state.Image == 0 || !finite({ left, top, width, height }))
        return;
    recordDraw(PdfOpKind::DrawImage, QRectF(left, top, width, height), 0);
}

// --- state ---

void PdfDocument::SetTransparency(int transparency)
{
    // The percentage is clamped to 0..100, and the op's Option carries the clamped value.
    m_state.Transparency = std::clamp(transparency, 0, 100);
    recordSetter(PdfOpKind::SetTransparency, m_state.Transparency);
}

void PdfDocument::SetFillColor(double r, double g, double b)
{
    m_state.Fill = { unit(r), unit(g), unit(b) };
    // A plain colour ends any shading set by FillWithShading, so later fills use this colour.
    m_state.Shading.reset();
    recordSetter(PdfOpKind::SetFillColor);
}

void PdfDocument::SetLineColor(double r, double g, double b)
{
    m_state.Line = { unit(r), unit(g), unit(b) };
    recordSetter(PdfOpKind::SetLineColor);
}

void PdfDocument::SetTextColor(double r, double g, double b)
{
    m_state.Text = { unit(r), unit(g), unit(b) };
    recordSetter(PdfOpKind::SetTextColor);
}

void PdfDocument::SetLineWidth(double width)
{
    // A width of zero is accepted; a negative or non-finite width keeps the previous one.
    if (!finite({ width }) || width < 0.0)
        return;
    m_state.LineWidth = width;
    recordSetter(PdfOpKind::SetLineWidth);
}

void PdfDocument::SetLineCap(int cap)
{
    // Out-of-range styles are clamped, so 5 becomes 2 and -1 becomes 0. The same holds for joins
    // below.
    m_state.LineCap = std::clamp(cap, 0, 2);
    recordSetter(PdfOpKind::SetLineCap, m_state.LineCap);
}

void PdfDocument::SetLineJoin(int join)
{
    m_state.LineJoin = std::clamp(join, 0, 2);
    recordSetter(PdfOpKind::SetLineJoin, m_state.LineJoin);
}

void PdfDocument::SetLineDash(double dash, double gap)
{
    // Any invalid length resets both lengths to a solid line rather than keeping the previous
    // dash.
    if (!finite({ dash, gap }) || dash < 0.0 || gap < 0.0)
        dash = gap = 0.0;
    m_state.DashLength = dash;
    m_state.GapLength = gap;
    recordSetter(PdfOpKind::SetLineDash);
}

void PdfDocument::SaveState()
{
    // The whole state is pushed, including the selected font, image and shading. The current path
    // is not part of it.
    m_stateStack.push_back(m_state);
    recordSetter(PdfOpKind::SaveState);
}

void PdfDocument::RestoreState()
{
    // An unmatched restore is ignored and not recorded, so recorded restores never outnumber
    // recorded saves.
    if (m_stateStack.empty())
        return;
    m_state = m_stateStack.back();
    m_stateStack.pop_back();
    recordSetter(PdfOpKind::RestoreState);
}

// --- shapes ---

void PdfDocument::DrawBox(double left, double top, double width, double height, int option)
{
    if (finite({ left, top, width, height }))
        recordDraw(PdfOpKind::DrawBox, QRectF(left, top, width, height), option);
}

void PdfDocument::DrawRoundedBox(
    double left, double top, double width, double height, double radius, int option)
{
    if (!finite({ left, top, width, height, radius }))
        return;
    PdfOp op;
    op.Kind = PdfOpKind::DrawRoundedBox;
    op.Rect = QRectF(left, top, width, height);
    // A negative radius is stored as 0. Width and height are not checked for sign.
    op.Radius = std::max(0.0, radius);
    op.Option = option;
    record(std::move(op));
}

void PdfDocument::DrawCircle(double cx, double cy, double radius, int option)
{
    // The circle is stored as its bounding square: centre (10, 20) with radius 5 gives the rect
    // (5, 15, 10, 10). A negative radius is dropped.
    if (finite({ cx, cy, radius }) && radius >= 0.0)
        recordDraw(PdfOpKind::DrawCircle, QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius), option);
}

void PdfDocument::DrawEllipse(double cx, double cy, double width, double height, int option)
{
    // Width and height are full sizes, halved to find the top left corner: centre (10, 10) with 8
    // × 4 gives (6, 8, 8, 4).
    if (finite({ cx, cy, width, height }))
        recordDraw(PdfOpKind::DrawEllipse, QRectF(cx - width / 2, cy - height / 2, width, height), option);
}

void PdfDocument::DrawLine(double x1, double y1, double x2, double y2)
{
    if (!finite({ x1, y1, x2, y2 }))
        return;
    PdfOp op;
    op.Kind = PdfOpKind::DrawLine;
    op.Line = QLineF(x1, y1, x2, y2);
    record(std::move(op));
}

// --- paths ---

void PdfDocument::StartPath(double x, double y)
{
    // Any path not yet drawn is dropped. A non-finite start leaves the path closed, so later
    // LineTo and BezierTo calls do nothing until a MoveTo to a finite point.
    m_path = QPainterPath();
    m_path.setFillRule(Qt::OddEvenFill);
    m_pathOpen = finite({ x, y });
    if (m_pathOpen)
        m_path.moveTo(x, y);
}

void PdfDocument::MoveTo(double x, double y)
{
    if (finite({ x, y })) {
        // This opens the path even without StartPath, and starts a new subpath within the current
        // path.
        m_path.moveTo(x, y);
        m_pathOpen = true;
    }
}

void PdfDocument::LineTo(double x, double y)
{
    // A non-finite point is skipped alone; the rest of the path stays intact.
    if (m_pathOpen && finite({ x, y }))
        m_path.lineTo(x, y);
}

void PdfDocument::BezierTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    if (m_pathOpen && finite({ c1x, c1y, c2x, c2y, x, y }))
        m_path.cubicTo(c1x, c1y, c2x, c2y, x, y);
}

void PdfDocument::ClosePath()
{
    if (m_pathOpen)
        m_path.closeSubpath();
}

void PdfDocument::DrawPath(int option)
{
    recordPath(PdfOpKind::DrawPath, option);
}

void PdfDocument::FillThemePath(int option)
{
    recordPath(PdfOpKind::FillThemePath, option);
}

void PdfDocument::ClipToPath()
{
    recordPath(PdfOpKind::ClipToPath);
}

// --- shadings ---

void PdfDocument::DefineLinearShading(const QString& name, double x1, double y1, const PdfColor& c1,
    double x2, double y2, const PdfColor& c2, int extend)
{
    if (!finite({ x1, y1, x2, y2 }))
        return;
    // Redefining a name replaces the shading. A state already holding the old shading keeps its
    // own copy. Colours are not checked here.
    m_shadings[name] = PdfShading { name, QPointF(x1, y1), c1, QPointF(x2, y2), c2, extend };
}

void PdfDocument::DefineRadialShading(
    const QString& name, double cx, double cy, double rx, double ry, const PdfColor& c1, const PdfColor& c2)
{
    if (!finite({ cx, cy, rx, ry }) || rx <= 0.0 || ry <= 0.0)
        return;
    // Both ends are set to the centre; the half-axes are held apart, and a half-axis of zero or
    // less is refused.
    PdfShading shading { name, QPointF(cx, cy), c1, QPointF(cx, cy), c2, 0 };
    shading.Radial = true;
    shading.RadiusX = rx;
    shading.RadiusY = ry;
    m_shadings[name] = shading;
}

void PdfDocument::FillWithShading(const QString& name)
{
    const auto it = m_shadings.find(name);
    if (it == m_shadings.end())
        return;
    // The shading is copied into the state, so redefining the name later does not change fills
    // already set.
    m_state.Shading = it->second;
    recordSetter(PdfOpKind::FillWithShading);
}

// --- text ---

int PdfDocument::AddTrueTypeFontSubset(const QString& face, const QString&, int)
{
    Font font;
    // The family is not checked against the system. An unknown face still gets a handle, and QFont
    // falls back to a substitute when the font is used.
    parseFace(face, font.Family, font.Bold, font.Italic);
    m_fonts.push_back(font);
    return int(m_fonts.size());
}

int PdfDocument::AddTrueTypeFont(const QString& face, int)
{
    Font font;
    parseFace(face, font.Family, font.Bold, font.Italic);
    // Unlike the subset variant, this refuses an empty or absent family with 0. The option is not
    // used.
    if (font.Family.isEmpty() || !QFontDatabase::hasFamily(font.Family))
        return 0;
    m_fonts.push_back(font);
    return int(m_fonts.size());
}

void PdfDocument::SelectFont(int handle)
{
    if (handle < 1 || handle > int(m_fonts.size()))
        return;
    m_state.Font = handle;
    recordSetter(PdfOpKind::SelectFont, handle);
}

void PdfDocument::SetTextSize(double size)
{
    if (!finite({ size }) || size <= 0.0)
        return;
    // The size is capped at 10000 points; zero, negative or NaN sizes keep the previous one.
    m_state.TextSize = std::min(size, 10000.0);
    recordSetter(PdfOpKind::SetTextSize);
}

QFont PdfDocument::FontFor(int handle, double size) const
{
    QFont font;
    // An unknown handle, including 0, keeps QFont's default family but still takes the size. A bad
    // size falls back to 12.
    if (handle >= 1 && handle <= int(m_fonts.size())) {
        const Font& f = m_fonts[size_t(handle - 1)];
        font.setFamily(f.Family);
        font.setBold(f.Bold);
        font.setItalic(f.Italic);
    }
    font.setPointSizeF(size > 0.0 && std::isfinite(size) ? size : 12.0);
    // With hinting off, advances scale with the size rather than snapping to device pixels, so
    // measuring here and painting at another resolution agree.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

double PdfDocument::TextWidth(const QString& text) const
{
    QTextLayout layout(
        PdfText::Normalised(text), FontFor(m_state.Font, m_state.TextSize), PdfText::MeasureDevice());
    double widest = 0.0;
    // A width of 0 disables wrapping, so the result is the longest line between separators; empty
    // text gives 0.
    PdfText::Layout(layout, 0.0, 0, &widest);
    return widest;
}

double PdfDocument::TextMetric(int which) const
{
    const QFont font = FontFor(m_state.Font, m_state.TextSize);
    const QFontMetricsF metrics(font, PdfText::MeasureDevice());
    switch (which) {
    case 1:
        return metrics.ascent();
    case 2: {
        // This lays out one "X" and returns that line's height with leading included, the step
        // between lines of a text box.
        QTextLayout layout(QStringLiteral("X"), font, PdfText::MeasureDevice());
        return PdfText::Layout(layout, 0.0, 0);
    }
    case 3:
        return metrics.capHeight();
    case 4:
        return metrics.descent();
    case 5:
        return metrics.xHeight();
    case 6:
        return metrics.leading();
    default:
        return 0.0;
    }
}

double PdfDocument::WrappedTextHeight(double width, const QString& text) const
{
    // A non-positive width lays the text out unwrapped, so the height counts only explicit line
    // breaks.
    if (!finite({ width }))
        return 0.0;
    QTextLayout layout(
        PdfText::Normalised(text), FontFor(m_state.Font, m_state.TextSize), PdfText::MeasureDevice());
    return PdfText::Layout(layout, width, m_state.TextAlign);
}

void PdfDocument::SetTextAlignment(int align)
{
    m_state.TextAlign = std::clamp(align, 0, 2);
    recordSetter(PdfOpKind::SetTextAlignment, m_state.TextAlign);
}

void PdfDocument::ResetTextOption(int option)
{
    // The option is recorded without changing the state.
    recordSetter(PdfOpKind::ResetTextOption, option);
}

void PdfDocument::DrawTextBox(
    double left, double top, double width, double height, const QString& text, int option)
{
    if (!finite({ left, top, width, height }))
        return;
    PdfOp op;
    op.Kind = PdfOpKind::DrawTextBox;
    op.Rect = QRectF(left, top, width, height);
    op.Text = text;
    op.Option = option;
    record(std::move(op));
}

void PdfDocument::DrawTextBoxMatrix(double width, double height, const QString& text, int option, double a,
    double b, double c, double d, double e, double f)
{
    // The box stays at the origin, and the matrix places it. Only finiteness is checked, so a
    // singular matrix is recorded too.
    if (!finite({ width, height, a, b, c, d, e, f }) || width <= 0.0 || height <= 0.0)
        return;
    PdfOp op;
    op.Kind = PdfOpKind::DrawTextBoxMatrix;
    op.Rect = QRectF(0.0, 0.0, width, height);
    op.Text = text;
    op.Option = option;
    op.Matrix = QTransform(a, b, c, d, e, f);
    record(std::move(op));
}

// --- protection ---

int PdfDocument::MakePermissions(bool print, bool modify, bool copy, bool annotate, bool fillForms,
    bool accessibility, bool assemble, bool printHighRes)
{
    // Each true flag ORs in one bit: print and copy alone give 4 | 16 = 20.
    return (print ? PdfAllowPrint : 0) | (modify ? PdfAllowModify : 0) | (copy ? PdfAllowCopy : 0)
        | (annotate ? PdfAllowAnnotate : 0) | (fillForms ? PdfAllowFillForms : 0)
        | (accessibility ? PdfAllowAccessibility : 0) | (assemble ? PdfAllowAssemble : 0)
        | (printHighRes ? PdfAllowPrintHighRes : 0);
}

void PdfDocument::Encrypt(const QString& ownerPassword, const QString& userPassword, int, int permissions)
{
    // Only stored for the save. The strength is ignored, and a second call replaces the passwords
    // and permissions.
    m_encrypt = true;
    m_ownerPassword = ownerPassword;
    m_userPassword = userPassword;
    m_permissions = permissions;
}

// ---------------------------------------------------------------------------------------------
// Library

namespace {
// Handles start at 1 and only grow, so a released handle is not handed out again while the counter
// lasts, and a stale handle finds nothing.
struct Registry {
    std::map<int, std::unique_ptr<PdfDocument>> Documents;
    int Next = 1;
};
Registry& registry()
{
    // Built on first use; the map owns each document until ReleaseDocument or program exit.
    static Registry r;
    return r;
}
} // namespace

int PdfLibrary::CreateDocument()
{
    Registry& r = registry();
    const int handle = r.Next++;
    r.Documents[handle] = std::make_unique<PdfDocument>();
    return handle;
}

void PdfLibrary::ReleaseDocument(int handle)
{
    // Erasing destroys the document, so pointers earlier returned by Document for it no longer
    // refer to a live object.
    registry().Documents.erase(handle);
}

PdfDocument* PdfLibrary::Document(int handle)
{
    const auto it = registry().Documents.find(handle);
    return it == registry().Documents.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------------------------------------
// Strokes in a PDF

namespace PdfStroke {

namespace {

    bool WritesPdf(const QPainter& painter)
    {
        const QPaintEngine* engine = painter.paintEngine();
        // Only Qt's PDF engine counts; a painter with no engine gives false.
        return engine && engine->type() == QPaintEngine::Pdf;
    }

    // The Qt limit a PDF limit of MiterLimit stands for.
    double QtMiterLimit(double pdfLimit)
    {
        // The inverse of MiterLimit, solving p = sqrt(1 + 4q²) for q. A PDF limit of 10 gives
        // sqrt(99) / 2 ≈ 4.975. Limits of 1 or less map to 0.
        return pdfLimit > 1.0 ? std::sqrt(pdfLimit * pdfLimit - 1.0) / 2.0 : 0.0;
    }

    // Whether Qt strokes every join of `path` with `pen` (a Qt miter pen) as a PDF reader keeps it whole,
    // with a tenth of the limit to spare. Qt's stroker makes a whole miter of two points, a square cut of
    // three and a bevel of one: the outline Qt strokes and the one of PDF's rule at nine tenths of the
    // limit (Qt's SVG miter join) have as many elements exactly when every join is whole in both.
    bool JoinsWhole(const QPainterPath& path, const QPen& pen)
    {
        // Both strokers take the same path. The second checks joins at nine tenths of the
        // PDF-equivalent limit. A Qt limit of 2 maps to a PDF limit of about 4.123, checked at
        // about 3.711.
        QPainterPathStroker qt(pen);
        QPen pdf = pen;
        pdf.setJoinStyle(Qt::SvgMiterJoin);
        pdf.setMiterLimit(0.9 * MiterLimit(pen.miterLimit()));
        QPainterPathStroker reader(pdf);
        return qt.createStroke(path).elementCount() == reader.createStroke(path).elementCount();
    }

} // namespace

double MiterLimit(double qtLimit)
{
    // A Qt limit of 2 gives sqrt(17) ≈ 4.123, and QtMiterLimit turns that back into sqrt(16) / 2 =
    // 2.
    return std::sqrt(1.0 + 4.0 * qtLimit * qtLimit);
}

QPen ForDevice(const QPainter& painter, QPen pen)
{
    // Applying this to a pen already converted converts its limit a second time.
    if (pen.joinStyle() == Qt::MiterJoin && WritesPdf(painter))
        pen.setMiterLimit(MiterLimit(pen.miterLimit()));
    return pen;
}

void DrawPath(QPainter& painter, const QPainterPath& path)
{
    const QPen pen = painter.pen();
    // Any pen but a solid, non-cosmetic miter pen on a PDF painter is drawn by Qt as it stands.
    if (!WritesPdf(painter) || pen.style() != Qt::SolidLine || pen.joinStyle() != Qt::MiterJoin
        || pen.isCosmetic()) {
        painter.drawPath(path);
        return;
    }
    // The pen's limit is read as a PDF limit and turned back into Qt's before the joins are
    // compared and stroked.
    QPen qt = pen;
    qt.setMiterLimit(QtMiterLimit(pen.miterLimit()));
    if (JoinsWhole(path, qt)) {
        painter.drawPath(path);
        return;
    }
    // The brush fills the path first and the outline is filled over it, matching the order of a
    // plain drawPath. save and restore put back the pen and brush changed below.
    painter.save();
    painter.setPen(Qt::NoPen);
    if (painter.brush().style() != Qt::NoBrush)
        painter.drawPath(path);
    painter.setBrush(pen.brush());
    QPainterPathStroker stroker(qt);
    // Curves cut as finely as a raster page of 300 dpi cuts them (the stroker's default is in points).
    stroker.setCurveThreshold(0.25 * 72.0 / 300.0);
    painter.drawPath(stroker.createStroke(path));
    painter.restore();
}

} // namespace PdfStroke
