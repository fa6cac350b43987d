// The exporter's page ground: background (texture, one colour or gradient pattern), snow, the vector
// theme's outlines and the corner ornaments, drawn into the document of the PDF layer with the same
// geometry the screen uses (GfTloRysowanie), at the page's own scale.

#include "render/GfExport.h"
#include "render/GfTloRysowanie.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/Rotate.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

PdfColor fromQColor(const QColor& c)
{
    return { c.redF(), c.greenF(), c.blueF() };
}

// First and last stop colours of a gradient brush.
void gradientColours(const QGradient& g, PdfColor& a, PdfColor& b)
{
    const QGradientStops stops = g.stops();
    a = stops.isEmpty() ? PdfColor {} : fromQColor(stops.first().second);
    b = stops.isEmpty() ? PdfColor {} : fromQColor(stops.last().second);
}

// One background rectangle: a linear or radial shading, or a plain colour. Filled only: the page is
// not outlined.
void fillBackgroundRect(PdfDocument& doc, const GFWypelnienieTla& fill, int index)
{
    const QString name = QStringLiteral("Test%1").arg(index + 1);
    const QBrush& brush = fill.Brush;
    PdfColor a, b;
    if (brush.style() == Qt::LinearGradientPattern && brush.gradient()) {
        const auto* g = static_cast<const QLinearGradient*>(brush.gradient());
        gradientColours(*g, a, b);
        doc.DefineLinearShading(
            name, g->start().x(), g->start().y(), a, g->finalStop().x(), g->finalStop().y(), b, 0);
        doc.FillWithShading(name);
    } else if (brush.style() == Qt::RadialGradientPattern && brush.gradient()) {
        gradientColours(*brush.gradient(), a, b);
        const QTransform& t = brush.transform();
        doc.DefineRadialShading(name, t.dx(), t.dy(), t.m11(), t.m22(), a, b);
        doc.FillWithShading(name);
    } else {
        doc.SetFillColor(fromQColor(brush.color()));
    }
    const QRectF& r = fill.Rect;
    doc.DrawBox(r.x(), r.y(), r.width(), r.height(), 1);
}

} // namespace

GF_ExportTheme GF_WachlarzDraw::FindExportTheme(const QString& name) const
{
    GF_ExportTheme theme;
    GFTloSVG* shape = name.isEmpty() ? nullptr : gView.ThemeCatalog.FindTheme(name);
    gView.CurrentTheme = shape;
    if (!shape)
        return theme;
    theme.Found = true;
    theme.IsPicture = !shape->IsVector;
    theme.FilePath = shape->FilePath;
    theme.Shape = shape->IsVector ? shape : nullptr;
    return theme;
}

void GF_WachlarzDraw::DrawGround(const GFTloSVG* theme)
{
    if (!Project || !Document())
        return;
    DrawBackground();
    DrawSnowDots();
    if (theme && theme->IsVector && Project->Tlo.ThemeShow)
        DrawThemePaths(*theme);
}

void GF_WachlarzDraw::DrawBackground()
{
    PdfDocument* doc = Document();
    if (!Project || !doc)
        return;
    const GF_Tlo& bg = Project->Tlo;
    const double W = PageWidthPt, H = PageHeightPt;
    if (bg.Type == 2) {
        const QString file = PlikTekstury(bg, gPathProgram);
        QString why;
        const int image = file.isEmpty() ? 0 : doc->AddImageFromFile(file, 0, &why);
        if (image != 0 && doc->SelectImage(image) == 1)
            doc->DrawImage(0.0, 0.0, W, H);
        else if (!file.isEmpty())
            DodajKomunikat(QStringLiteral("Nie można wczytać tekstury [%1]: %2.").arg(file, why));
        return;
    }
    // Colours resolved (system colours, -1 white) by the shared description of the fills.
    const QList<GFWypelnienieTla> fills
        = WypelnieniaTla(bg.Type, bg.GradientType, bg.ColorFrom, bg.ColorTo, QRectF(0.0, 0.0, W, H), false);
    for (int i = 0; i < fills.size(); ++i)
        fillBackgroundRect(*doc, fills[i], i);
    doc->SetFillColor(0.0, 0.0, 0.0);
}

void GF_WachlarzDraw::DrawSnowDots()
{
    PdfDocument* doc = Document();
    if (!Project || !doc)
        return;
    const GF_Tlo& bg = Project->Tlo;
    const int count = LiczbaPlatkowSniegu(bg.Snow, PageWidthPt, PageHeightPt);
    if (count <= 0)
        return;
    const quint32 seed = SnowSeed != 0 ? SnowSeed : QRandomGenerator::global()->generate();
    const PdfColor colour = KolorPdf(bg.SnowColor);
    doc->SetFillColor(colour);
    for (const GFSnowItem& s : LosujSnieg(count, PageWidthPt, PageHeightPt, seed)) {
        // The particle's alpha (0..254) as the layer's transparency (100 invisible).
        doc->SetTransparency(std::clamp(100 - int(s.Alpha * 100 / 255), 0, 100));
        doc->DrawEllipse(s.X + s.Size * 0.5, s.Y + s.Size * 0.5, s.Size, s.Size, 1);
    }
    doc->SetTransparency(0);
}

void GF_WachlarzDraw::DrawThemePaths(const GFTloSVG& shape)
{
    PdfDocument* doc = Document();
    if (!Project || !doc || !shape.IsVector)
        return;
    GF_Tlo& bg = Project->Tlo;
    // Fitted from the page itself, not from whatever the last screen paint left in the view.
    const GFUkladMotywu fit
        = UkladMotywu(bg, shape, PageWidthPt, PageHeightPt, PageWidthPt, PageHeightPt, true);
    if (!fit.Valid)
        return;
    ThemeScaleX = fit.ScaleX;
    ThemeScaleY = fit.ScaleY;
    ThemeOffsetX = fit.OffsetX;
    ThemeOffsetY = fit.OffsetY;
    bg.ResetLeafRandomIndex();
    doc->SetTransparency(0);
    DodajGrupyDoDokumentu(*doc, GrupyWypelnieniaMotywu(shape, fit, bg, false));
}

void GF_WachlarzDraw::DrawCorners()
{
    PdfDocument* doc = Document();
    if (!Project || !doc)
        return;
    const GF_Narozniki& corners = Project->Narozniki;
    const GFUkladNaroznikow layout = UkladNaroznikow(corners, PageWidthPt, PageHeightPt, 0.0, 0.0, 1.0);
    if (layout.Corners.isEmpty() || corners.Char.isEmpty() || !(layout.FontSize > 0.0))
        return;
    const int font = doc->AddTrueTypeFont(corners.CornersFont, 1);
    if (font == 0) {
        DodajKomunikat(QStringLiteral("Nie można dodać do dokumentu fontu: ") + corners.CornersFont);
        return;
    }
    doc->SelectFont(font);
    doc->SetTextSize(layout.FontSize);
    doc->SetTextColor(KolorPdf(corners.Color));
    doc->SetTextAlignment(0);
    doc->ResetTextOption(0);
    const double box = layout.Box;
    // The layer maps the box's unit square (v up) through the matrix into the page's bottom-up space;
    // the ornament's own transform maps the box (top-down) onto the page (top-down).
    const QTransform fromUnit(box, 0.0, 0.0, -box, 0.0, box);
    const QTransform bottomUp(1.0, 0.0, 0.0, -1.0, 0.0, PageHeightPt);
    for (const GFNaroznik& c : layout.Corners) {
        const QTransform m = fromUnit * c.Transform * bottomUp;
        doc->DrawTextBoxMatrix(box, box, corners.Char, 1, m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy());
    }
}
