#pragma once
// The PDF layer of the exporter: a document that records drawing operations in page units (points,
// origin top left, y downwards) and replays them with one QPainter either into a PDF file (vector
// output, fonts embedded as subsets, optionally encrypted) or into a PNG/JPEG picture at a dpi.

#include "render/PdfRecord.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QIODevice;
class QPainter;

/// Picture format numbers of PdfDocument::RenderPageToFile.
enum PdfRenderFormat : int {
    PdfRenderJpeg = 1,
    PdfRenderPng = 5,
};

/// Permission flags of PdfDocument::MakePermissions, as PDF permission bits.
enum PdfPermissionBit : int {
    PdfAllowPrint = 1 << 2,
    PdfAllowModify = 1 << 3,
    PdfAllowCopy = 1 << 4,
    PdfAllowAnnotate = 1 << 5,
    PdfAllowFillForms = 1 << 8,
    PdfAllowAccessibility = 1 << 9,
    PdfAllowAssemble = 1 << 10,
    PdfAllowPrintHighRes = 1 << 11,
};

/// A raster page larger than this many bytes is refused rather than allocated.
inline constexpr qint64 PdfMaxRasterBytes = qint64(1536) * 1024 * 1024;

/// One document of the PDF layer: a single page and its display list.
class PdfDocument {
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // --- page set-up ---
    /// Measurement units: only 0 (points) is supported; other values are recorded and ignored.
    void SetMeasurementUnits(int units);
    /// Page size in points; non-finite or non-positive sizes are refused (the size stays).
    void SetPageSize(double width, double height);
    /// Origin: 1 top left with y downwards (the only origin the drawing uses).
    void SetOrigin(int origin);
    /// Document options; recorded only.
    void SetDocumentOption(int option, int value);
    /// The page size in points.
    double PageWidth() const { return m_pageWidth; }
    double PageHeight() const { return m_pageHeight; }

    // --- images ---
    /// Reads a picture file; returns an image handle (from 1), 0 when the file cannot be used (only a
    /// regular file of at most BezpiecznyPlik::LimitObrazu is read; error receives the Polish reason).
    /// The file's bytes are kept, so the file may be overwritten afterwards. The option is recorded.
    int AddImageFromFile(const QString& fileName, int option = 0, QString* error = nullptr);
    /// Adds a picture held in memory; 0 when it is null.
    int AddImage(const QImage& image);
    /// Selects an image for DrawImage; 1 when the handle is valid, else 0.
    int SelectImage(int handle);
    /// Draws the selected image stretched into the rectangle. Pictures are stored no finer than
    /// 300 dpi of this rectangle in a PDF, and at the output resolution in a raster page.
    void DrawImage(double left, double top, double width, double height);

    // --- state ---
    void SetTransparency(int transparency);
    void SetFillColor(double r, double g, double b);
    void SetLineColor(double r, double g, double b);
    void SetTextColor(double r, double g, double b);
    void SetFillColor(const PdfColor& c) { SetFillColor(c.R, c.G, c.B); }
    void SetLineColor(const PdfColor& c) { SetLineColor(c.R, c.G, c.B); }
    void SetTextColor(const PdfColor& c) { SetTextColor(c.R, c.G, c.B); }
    void SetLineWidth(double width);
    void SetLineCap(int cap);
    void SetLineJoin(int join);
    /// Dash and gap lengths in page units; (0, 0) for a solid line.
    void SetLineDash(double dash, double gap);
    void SaveState();
    void RestoreState();

    // --- shapes (option 0 outline, 1 fill, 2 fill and outline) ---
    void DrawBox(double left, double top, double width, double height, int option);
    void DrawRoundedBox(double left, double top, double width, double height, double radius, int option);
    void DrawCircle(double cx, double cy, double radius, int option);
    /// An ellipse of the given full width and height about a centre.
    void DrawEllipse(double cx, double cy, double width, double height, int option);
    void DrawLine(double x1, double y1, double x2, double y2);

    // --- paths (filled even-odd) ---
    void StartPath(double x, double y);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void BezierTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void ClosePath();
    /// Paints the current path and ends it.
    void DrawPath(int option);
    /// Fills the current path with the fill colour or shading, without outline, and ends it.
    void FillThemePath(int option);
    /// Limits later drawing to the current path (until RestoreState) and ends the path.
    void ClipToPath();

    // --- shadings ---
    void DefineLinearShading(const QString& name, double x1, double y1, const PdfColor& c1, double x2,
        double y2, const PdfColor& c2, int extend = 0);
    /// A named radial shading: c1 at the centre (cx, cy), c2 on the ellipse of half-axes rx, ry.
    void DefineRadialShading(
        const QString& name, double cx, double cy, double rx, double ry, const PdfColor& c1, const PdfColor& c2);
    /// The named shading becomes the fill until the next SetFillColor; unknown names are ignored.
    void FillWithShading(const QString& name);

    // --- text ---
    /// Adds a font to be embedded as a subset; the face may end with " [Bold]", " [Italic]" or
    /// " [Bold][Italic]". A face the system lacks is replaced by its substitute. Returns a handle.
    int AddTrueTypeFontSubset(const QString& face, const QString& characters, int option = 0);
    /// Adds a font; 0 when the system has no font of that face.
    int AddTrueTypeFont(const QString& face, int option = 1);
    /// Selects a font handle; 0 or an unknown handle leaves the current font.
    void SelectFont(int handle);
    void SetTextSize(double size);
    /// Width of a text in the current font and size (the widest line when it holds line breaks).
    double TextWidth(const QString& text) const;
    /// A size of the current font: 1 ascent, 2 height of a line, 3 cap height, 4 descent,
    /// 5 x-height, 6 leading; 0 for other numbers.
    double TextMetric(int which) const;
    /// Height of a text wrapped to a width, in the current font and size.
    double WrappedTextHeight(double width, const QString& text) const;
    /// 0 left, 1 centred, 2 right: the alignment of the text boxes drawn next.
    void SetTextAlignment(int align);
    /// Recorded only.
    void ResetTextOption(int option);
    /// Draws a text from the box's top left corner, wrapped to its width, not clipped.
    void DrawTextBox(double left, double top, double width, double height, const QString& text, int option);
    /// Draws a text box of the size under the matrix (a, b, c, d, e, f), which maps the box's unit
    /// square (u right, v up) into the page's bottom-up coordinates.
    void DrawTextBoxMatrix(double width, double height, const QString& text, int option, double a, double b,
        double c, double d, double e, double f);

    // --- protection and output ---
    /// Eight flags: print, modify, copy, annotate, fill forms, accessibility, assemble, print in
    /// high quality. Returns the permission bits (PdfPermissionBit).
    static int MakePermissions(bool print, bool modify, bool copy, bool annotate, bool fillForms,
        bool accessibility, bool assemble, bool printHighRes);
    /// Protects the saved file with AES-256 (every strength gives AES-256).
    void Encrypt(const QString& ownerPassword, const QString& userPassword, int strength, int permissions);
    /// Writes the PDF file; the previous file is replaced only when the new one is complete.
    bool Save(const QString& fileName, QString* error = nullptr) const;
    /// The PDF file's bytes.
    QByteArray SaveToMemory(QString* error = nullptr) const;
    /// Renders the page at dpi into a picture file (format PdfRenderPng or PdfRenderJpeg). The page is
    /// painted in bands on the paint threads; a band that fails (no memory) fails the file with the
    /// reason, and the previous file stays.
    bool RenderPageToFile(
        double dpi, int page, int format, const QString& fileName, QString* error = nullptr) const;
    /// When set, called on a band's thread before the band is painted (tests make a band fail with it).
    inline static std::function<void(int band)> BandStarted;
    /// When set, asked on a band's thread before the band takes its pixel buffer: false fails the
    /// allocation as memory that cannot be had does (tests run out of memory with it).
    inline static std::function<bool(int band)> BandAllocates;
    /// When set, called on the exporting thread before the file's head (-1), before each band is
    /// written (0, 1, …) and before the file's end (the number of bands) (tests make it throw).
    inline static std::function<void(int step)> BandWriting;
    /// Renders the page at dpi; a null image and an error text when it cannot be made.
    QImage RenderPage(double dpi, QString* error = nullptr) const;
    /// Pixel size of the page rendered at dpi.
    QSize RasterSize(double dpi) const;
    /// Pixel size of a page of this size in points rendered at dpi.
    static QSize RasterSize(double widthPt, double heightPt, double dpi);
    /// Whether a page of this size can be rendered at dpi (its picture fits PdfMaxRasterBytes);
    /// error receives a message for the user when it cannot.
    static bool CanRender(double widthPt, double heightPt, double dpi, QString* error = nullptr);

    // --- the display list ---
    const std::vector<PdfOp>& Ops() const { return m_ops; }
    /// The operations of one kind, in order.
    std::vector<PdfOp> OpsOf(PdfOpKind kind) const;
    /// The QFont of a font handle at a size (page units on a 72 dpi device).
    QFont FontFor(int handle, double size) const;
    /// Whether encryption is set, and its passwords and permissions.
    bool IsEncrypted() const { return m_encrypt; }
    QString OwnerPassword() const { return m_ownerPassword; }
    int Permissions() const { return m_permissions; }
    /// Replays the page with a painter whose coordinates are page units. pixelsPerPoint is the
    /// finest resolution pictures are decoded at.
    void Replay(QPainter& painter, double pixelsPerPoint) const;

    /// The pictures a replay draws, decoded at the size each drawing needs (see PdfOutput.cpp).
    class PictureSource;

private:
    struct Font {
        QString Family;
        bool Bold = false;
        bool Italic = false;
    };
    struct Image {
        QByteArray Bytes; // encoded picture, or
        QImage Picture; // a picture held in memory
        QSize Size;
    };

    void record(PdfOp op);
    void recordSetter(PdfOpKind kind, int option = 0);
    void recordDraw(PdfOpKind kind, const QRectF& rect, int option);
    // Records the current path with the operation and ends it (nothing open afterwards).
    void recordPath(PdfOpKind kind, int option = 0);
    QImage decodeImage(int handle, const QSizeF& targetPixels) const;
    // Replays the operations that can reach `visible` (device pixels; null: all of them), taking
    // the pictures from `pictures` (null: decoded per drawing). `band` numbers the part of the
    // page being painted, for the picture source.
    void replay(QPainter& painter, double pixelsPerPoint, const QRectF* visible, PictureSource* pictures,
        int band) const;
    // Renders the page at dpi in bands of rows on several threads and hands each band's rows, in
    // order, to the encoder of the format.
    bool renderBands(double dpi, int format, QIODevice& out, QString* error) const;

    double m_pageWidth = 595.0;
    double m_pageHeight = 842.0;
    PdfState m_state;
    std::vector<PdfState> m_stateStack;
    QPainterPath m_path;
    bool m_pathOpen = false;
    std::map<QString, PdfShading> m_shadings;
    std::vector<Font> m_fonts;
    std::vector<Image> m_images;
    std::vector<PdfOp> m_ops;
    bool m_encrypt = false;
    QString m_ownerPassword;
    QString m_userPassword;
    int m_permissions = 0;
};

/// Strokes written into a PDF so that a PDF reader draws them where Qt's raster engine does (the PNG
/// and JPEG pages and the screen are drawn by it).
namespace PdfStroke {

/// The PDF miter limit for a Qt miter limit. Qt keeps a miter join whole while its corner lies within
/// `limit` pen widths of the end of the outer edge, that is while cot(a / 2) <= 2 limit for lines meeting
/// at the angle a, and beyond cuts it square at that distance; PDF keeps it while the miter's length
/// over the line width, 1 / sin(a / 2), is within its limit, and beyond bevels it. Both keep the same
/// joins whole when the PDF's limit is sqrt(1 + 4 limit²).
double MiterLimit(double qtLimit);

/// The pen to set on `painter`: on a painter that writes a PDF, a miter pen carries the PDF's limit
/// for its own (Qt's PDF engine writes the pen's limit as it stands); any other pen, or painter, keeps it.
QPen ForDevice(const QPainter& painter, QPen pen);

/// Draws a path with the painter's pen and brush. On a painter that writes a PDF, the stroke of a path
/// with a join that Qt cuts square, or one that comes within a tenth of the limit, is written as the
/// outline Qt strokes, filled: a PDF reader would bevel it instead (or, that near the limit, might).
void DrawPath(QPainter& painter, const QPainterPath& path);

} // namespace PdfStroke

/// The library: documents by handle, as the exporter keeps them (LibraryInstance).
class PdfLibrary {
public:
    /// Creates a document; returns its handle (from 1).
    static int CreateDocument();
    /// Discards a document; unknown handles are ignored.
    static void ReleaseDocument(int handle);
    /// The document of a handle, or nullptr.
    static PdfDocument* Document(int handle);
};
