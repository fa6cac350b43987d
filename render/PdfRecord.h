#pragma once
// The display list of a PDF layer document: every drawing call is kept as one operation with a
// copy of the graphics state it is drawn with, so that one replay can paint it on any device and
// a test can read back exactly what was asked for.

#include <QLineF>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <optional>

/// A colour of the PDF layer: red, green and blue from 0 to 1.
struct PdfColor {
    double R = 0.0;
    double G = 0.0;
    double B = 0.0;

    /// The colour of a platform colour int (red in the lowest byte), each channel divided by 255.
    static PdfColor FromPlatform(int colour);
    /// The colour as 8-bit channels (rounded, clamped to 0..255).
    int Red8() const;
    int Green8() const;
    int Blue8() const;

    bool operator==(const PdfColor&) const = default;
};

/// A named two-colour linear shading along a segment (page units, origin top left).
struct PdfShading {
    QString Name;
    QPointF From;
    PdfColor FromColor;
    QPointF To;
    PdfColor ToColor;
    int Extend = 0;
    /// A radial shading: FromColor at the centre From, ToColor on the ellipse of half-axes RadiusX
    /// and RadiusY about it (To is then not used); colours beyond the ellipse keep ToColor.
    bool Radial = false;
    double RadiusX = 0.0;
    double RadiusY = 0.0;

    bool operator==(const PdfShading&) const = default;
};

/// The graphics state a drawing operation is painted with.
struct PdfState {
    PdfColor Fill;
    PdfColor Line;
    PdfColor Text;
    double LineWidth = 1.0;
    int LineCap = 0; ///< 0 butt, 1 round, 2 square
    int LineJoin = 0; ///< 0 miter, 1 round, 2 bevel
    double DashLength = 0.0; ///< 0 with GapLength 0: a solid line
    double GapLength = 0.0;
    int Transparency = 0; ///< 0 opaque .. 100 invisible
    std::optional<PdfShading> Shading; ///< when set, fills use this shading instead of Fill
    int Font = 0; ///< font handle, 0 none selected
    double TextSize = 12.0;
    int TextAlign = 0; ///< 0 left, 1 centred, 2 right
    int Image = 0; ///< selected image handle, 0 none

    bool operator==(const PdfState&) const = default;
};

/// Kinds of recorded operations. State setters are folded into the state copies of the drawing
/// operations; they are still recorded so that a test can see the call order.
enum class PdfOpKind {
    SetFillColor,
    SetLineColor,
    SetTextColor,
    SetTransparency,
    SetLineWidth,
    SetLineCap,
    SetLineJoin,
    SetLineDash,
    FillWithShading,
    SelectFont,
    SetTextSize,
    SetTextAlignment,
    ResetTextOption,
    SetDocumentOption,
    SelectImage,
    SaveState,
    RestoreState,
    ClipToPath,
    DrawImage,
    DrawBox,
    DrawRoundedBox,
    DrawCircle,
    DrawEllipse,
    DrawLine,
    DrawPath,
    FillThemePath,
    DrawTextBox,
    DrawTextBoxMatrix,
};

/// One recorded operation.
struct PdfOp {
    PdfOpKind Kind = PdfOpKind::DrawBox;
    /// State in effect for the operation (after a setter: the state it produced).
    PdfState State;
    /// Box, circle, ellipse, image or text box rectangle (page units, top left origin); for a
    /// text box with matrix: the box size at (0, 0).
    QRectF Rect;
    /// Corner radius of a rounded box.
    double Radius = 0.0;
    /// Segment of a line.
    QLineF Line;
    /// Path of DrawPath, FillThemePath and ClipToPath.
    QPainterPath Path;
    /// Text of a text box.
    QString Text;
    /// Drawing option (0 outline, 1 fill, 2 fill and outline), text box option, or the
    /// numeric argument of a setter (option number of SetDocumentOption).
    int Option = 0;
    /// Second numeric argument (value of SetDocumentOption).
    int Value = 0;
    /// Matrix (a, b, c, d, e, f) of a text box with matrix, in the page's bottom-up coordinates.
    QTransform Matrix;

    bool operator==(const PdfOp&) const = default;
};
