/*
 * Turns the project's background, snow, corner and theme records into plain geometry and brushes
 * that a QPainter or the PDF layer then draws, with no state kept between calls. Background fills
 * come from WypelnieniaTla, which cuts the area into one or two bands and asks OpiszGradient for
 * the brush of each. A vector theme is picked by MotywDoRysowania and fitted by UkladMotywu.
 * GrupyWypelnieniaMotywu then maps its outlines through ShapeToPage and colours them from a copy
 * of the palette seeded by ZiarnoWariantowLisci. RysujGrupyWypelnienia or DodajGrupyDoDokumentu
 * draws those groups. Corners and the picture rectangle use the same (value - scroll) x zoom
 * mapping; snow only scatters seeded positions.
 */
#include "render/GfTloRysowanie.h"

#include "render/GfExport.h"
#include "render/GfTlaSVG.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PainterRules.h"
#include "render/PdfLibrary.h"
#include "render/Rotate.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>

namespace {

bool isFin(double v)
{
    return std::isfinite(v);
}

double whole(double v, bool wholePixels)
{
    // Truncation goes toward zero, so a negative coordinate moves right: -2.7 becomes -2, while
    // 2.7 becomes 2.
    return wholePixels ? std::trunc(v) : v;
}

// A fast generator of uniform 64-bit numbers (splitmix64), seeded by one number: a zoom step makes
// thousands of snow particles on the page view's own thread.
class QuickRandom {
public:
    explicit QuickRandom(quint64 seed)
        : state_(seed)
    {
    }
    quint64 Next()
    {
        // The state advances by a fixed step on every call and the output is a mix of it, so one
        // seed always gives the same sequence.
        quint64 z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

private:
    quint64 state_;
};

// An integer in [lo, hi), or lo when the range is empty (the high 32 bits scaled to the range).
int drawIn(QuickRandom& gen, int lo, int hi)
{
    if (hi <= lo)
        return lo;
    // The range is taken in 64 bits so hi - lo cannot overflow int. Example lo 1, hi 5: range 4,
    // and (top32 x 4) >> 32 lies in 0..3, so the result is 1..4.
    const quint64 range = quint64(qint64(hi) - qint64(lo));
    return int(qint64(lo) + qint64(((gen.Next() >> 32) * range) >> 32));
}

// Whole points of a length in cm, as the ornaments are placed.
double wholePoints(double cm)
{
    const double pt = GF_WachlarzDraw::CmToPt(cm);
    // A non-finite conversion gives 0, so a broken length places ornaments at the margin origin
    // with size 0.
    return isFin(pt) ? std::trunc(pt) : 0.0;
}

} // namespace

// --- background ---

GFWypelnienieTla OpiszGradient(double x, double y, double w, double h, int kind, int colourA, int colourB)
{
    const QColor a = GdiplusColor(colourA, 255);
    const QColor b = GdiplusColor(colourB, 255);
    GFWypelnienieTla fill;
    fill.Rect = QRectF(x, y, w, h);
    switch (kind) {
    case GFGradientPoziomy:
    case GFGradientPionowy:
    case GFGradientUkosny: {
        QLinearGradient g;
        if (kind == GFGradientPoziomy) {
            // Example x 0, w 100: the gradient runs from -1 to 101, so A and B lie one unit beyond
            // the filled columns.
            g.setStart(x - 1.0, y);
            g.setFinalStop(x + w + 1.0, y);
        } else if (kind == GFGradientPionowy) {
            g.setStart(x, y - 1.0);
            g.setFinalStop(x, y + h + 1.0);
        } else {
            g.setStart(x, y);
            g.setFinalStop(x + w, y + h);
        }
        g.setColorAt(0.0, a);
        g.setColorAt(1.0, b);
        fill.Brush = QBrush(g);
        break;
    }
    case GFGradientRadialny: {
        // A zero, negative or NaN size would give a degenerate brush transform, so a solid brush
        // of A is used instead.
        if (!(w > 0.0) || !(h > 0.0)) {
            fill.Brush = QBrush(a);
            break;
        }
        // One elliptical gradient: a unit circle stretched to the half-axes w and h about the centre.
        QRadialGradient g(QPointF(0.0, 0.0), 1.0);
        g.setColorAt(0.0, a);
        g.setColorAt(1.0, b);
        QBrush brush(g);
        // The unit radius is scaled by w and h and its origin moved to the centre. Example area
        // (0,0,200,100): centre (100,50), and the right edge lies 100 units out against a radius
        // of 200, so it gets the colour at 0.5.
        brush.setTransform(QTransform(w, 0.0, 0.0, h, x + w * 0.5, y + h * 0.5));
        fill.Brush = brush;
        break;
    }
    default:
        fill.Brush = QBrush(a);
        break;
    }
    return fill;
}

QList<GFWypelnienieTla> WypelnieniaTla(
    int type, int pattern, int colourA, int colourB, const QRectF& area, bool wholePixels)
{
    QList<GFWypelnienieTla> fills;
    const double x = area.x(), y = area.y(), w = area.width(), h = area.height();
    // Only types 0, 1 and -1 produce fills; a texture background (2) or any other type returns an
    // empty list.
    if (type != 0 && type != 1 && type != -1)
        return fills;
    if (!isFin(x) || !isFin(y) || !isFin(w) || !isFin(h) || w <= 0.0 || h <= 0.0)
        return fills;
    // One colour is drawn as a gradient from A to A, so it takes the same band path as a gradient.
    if (type == 0)
        colourB = colourA;
    if (pattern < 0 || pattern > 9)
        pattern = 0;
    const auto add = [&](double fx, double fy, double fw, double fh, int kind, int ca, int cb) {
        // Each argument is truncated on its own, so x 0.5, w 10.7 becomes x 0, w 10; the right
        // edge moves from 11.2 to 10.
        fills.append(OpiszGradient(whole(fx, wholePixels), whole(fy, wholePixels), whole(fw, wholePixels),
            whole(fh, wholePixels), kind, ca, cb));
    };
    // Pattern 9 is radial for every accepted type, including one colour and the clearing call.
    if (pattern == 9) {
        add(x, y, w, h, GFGradientRadialny, colourA, colourB);
    } else if (type == -1 || pattern <= 2) {
        // Patterns 0..2 are used directly as the gradient kind because the enum values match them.
        // With type -1, patterns 3..8 fall back to a single horizontal gradient.
        add(x, y, w, h, type == -1 && pattern > 2 ? GFGradientPoziomy : pattern, colourA, colourB);
    } else if (pattern <= 5) {
        // Pattern 3, 4, 5 gives f 0.25, 0.5, 0.75. Example w 400, pattern 4: band one covers
        // 0..200, band two starts at 199 with width 201 and ends at 400.
        const double f = 0.25 * (pattern - 2);
        add(x, y, w * f, h, GFGradientPoziomy, colourA, colourB);
        // The second band starts one unit early; it is one unit wider so it still reaches the far edge.
        add(x + w * f - 1.0, y, w * (1.0 - f) + 1.0, h, GFGradientPoziomy, colourB, colourA);
    } else {
        // Pattern 6, 7, 8 gives f 0.25, 0.5, 0.75 of the height, with the same one-unit overlap as
        // the side-by-side bands.
        const double f = 0.25 * (pattern - 5);
        add(x, y, w, h * f, GFGradientPionowy, colourA, colourB);
        add(x, y + h * f - 1.0, w, h * (1.0 - f) + 1.0, GFGradientPionowy, colourB, colourA);
    }
    return fills;
}

void RysujWypelnieniaTla(QPainter& painter, const QList<GFWypelnienieTla>& fills)
{
    for (const GFWypelnienieTla& fill : fills)
        painter.fillRect(fill.Rect, fill.Brush);
}

QString PlikTekstury(const GF_Tlo& background, const QString& programFolder)
{
    if (background.Texture == 23)
        return background.TextureCustomFile;
    if (background.Texture < 0 || background.Texture > 22)
        return QString();
    // Texture numbers are 0-based and file names 1-based: Texture 0 names Texture1.jpg, Texture 22
    // names Texture23.jpg.
    return programFolder + QStringLiteral("/Texture/Texture") + QString::number(background.Texture + 1)
        + QStringLiteral(".jpg");
}

// --- snow ---

int LiczbaPlatkowSniegu(int density, double w, double h)
{
    if (density <= 0 || !isFin(w) || !isFin(h) || w <= 0.0 || h <= 0.0)
        return 0;
    // Example density 2 on 800 x 600: trunc(200 + 150) = 350 per density step, so 700 particles.
    const double perDensity = std::trunc(w * 0.25 + h * 0.25);
    const double count = density * perDensity;
    if (!(count > 0.0))
        return 0;
    // The cap is compared while the count is still a double, so a huge area cannot overflow the
    // int conversion.
    return count > GFMaksSniegu ? GFMaksSniegu : static_cast<int>(count);
}

QList<GFSnowItem> LosujSnieg(int count, double w, double h, quint32 seed)
{
    QList<GFSnowItem> snow;
    if (count <= 0 || !isFin(w) || !isFin(h))
        return snow;
    count = std::min(count, GFMaksSniegu);
    // Subtracting 3 keeps particles off the far edges, so w 100 gives x in [1, 97). The 1e9 cap
    // keeps the int cast in range.
    const double wl = std::min(std::trunc(w - 3.0), 1.0e9);
    const double hl = std::min(std::trunc(h - 3.0), 1.0e9);
    QuickRandom gen(seed);
    snow.reserve(count);
    for (int i = 0; i < count; ++i) {
        GFSnowItem p;
        // The draws are consumed in a fixed order; reordering them would change every scatter made
        // from an existing seed.
        p.Size = drawIn(gen, 1, 5);
        p.Y = drawIn(gen, 1, static_cast<int>(hl));
        p.X = drawIn(gen, 1, static_cast<int>(wl));
        p.Alpha = drawIn(gen, 0, 255);
        snow.append(p);
    }
    return snow;
}

// --- corner ornaments ---

GFUkladNaroznikow UkladNaroznikow(
    const GF_Narozniki& corners, double pageW, double pageH, double scrollX, double scrollY, double zoom)
{
    GFUkladNaroznikow layout;
    if (corners.Type == 0 || !isFin(pageW) || !isFin(pageH) || !isFin(scrollX) || !isFin(scrollY)
        || !isFin(zoom))
        return layout;
    const double s = wholePoints(corners.Width);
    const double mL = wholePoints(corners.MarginLeft);
    const double mR = wholePoints(corners.MarginRight);
    const double mT = wholePoints(corners.MarginTop);
    const double mB = wholePoints(corners.MarginBottom);
    // FontSize and Box are in drawing units, while each Square stays in page units so
    // NaroznikWPunkcie can test page points.
    layout.FontSize = s * zoom;
    layout.Box = 2.0 * s * zoom;
    const auto draw = [zoom](double v) { return v * zoom; };
    // These are the four margin lines after scroll and zoom, the anchors the mirrored transforms
    // hang the glyph from.
    const double left = draw(mL - scrollX);
    const double right = draw(pageW - mR - scrollX);
    const double top = draw(mT - scrollY);
    const double bottom = draw(pageH - mB - scrollY);
    if (corners.TopLeftVisible)
        layout.Corners.append({ 1, QTransform(1, 0, 0, 1, left, top), QRectF(mL, mT, s, s) });
    if (corners.TopRightVisible)
        layout.Corners.append({ 2, QTransform(-1, 0, 0, 1, right, top), QRectF(pageW - mR - s, mT, s, s) });
    if (corners.BottomLeftVisible)
        layout.Corners.append({ 4, QTransform(1, 0, 0, -1, left, bottom), QRectF(mL, pageH - mB - s, s, s) });
    if (corners.BottomRightVisible)
        layout.Corners.append(
            { 3, QTransform(-1, 0, 0, -1, right, bottom), QRectF(pageW - mR - s, pageH - mB - s, s, s) });
    return layout;
}

int NaroznikWPunkcie(const GFUkladNaroznikow& layout, double px, double py)
{
    // Squares are scanned by corner number rather than list order, so where squares overlap, the
    // lowest number wins.
    for (int corner = 1; corner <= 4; ++corner) {
        for (const GFNaroznik& c : layout.Corners) {
            if (c.Corner != corner)
                continue;
            const QRectF& r = c.Square;
            // The comparisons are strict, so a point lying exactly on a square's edge hits no
            // corner.
            if (r.left() < px && px < r.right() && r.top() < py && py < r.bottom())
                return corner;
        }
    }
    return 0;
}

bool RysujNarozniki(QPainter& painter, const GF_Narozniki& corners, const GFUkladNaroznikow& layout)
{
    if (layout.Corners.isEmpty() || corners.Char.isEmpty() || !(layout.FontSize > 0.0))
        return false;
    const QFont font = PainterRules::MakeFont(corners.CornersFont, layout.FontSize);
    const QColor colour = GdiplusColor(corners.Color, 255);
    for (const GFNaroznik& c : layout.Corners) {
        // Each ornament gets its own save and restore, and its transform is combined with the
        // painter's current one, so one ornament's mirroring never carries into the next.
        painter.save();
        painter.setTransform(c.Transform, true);
        PainterRules::DrawTextTop(painter, QPointF(0.0, 0.0), corners.Char, font, colour);
        painter.restore();
    }
    return true;
}

// --- vector theme ---

GFTloSVG* MotywDoRysowania(GFTlaSVG& catalog, GFTloSVG* current, const GF_Tlo& background, bool preview)
{
    if (preview) {
        if (current)
            return current;
        const QString name = GF_WachlarzDraw::GetThemeName(background, true);
        return name.isEmpty() ? nullptr : catalog.FindTheme(name);
    }
    // The page looks its theme up by name every time (a short list): a theme left over from a preview
    // or a tile never shows on the page, and a pointer kept across a catalog reload is never used.
    return background.Theme.isEmpty() ? nullptr : catalog.FindTheme(background.Theme);
}

GFUkladMotywu UkladMotywu(const GF_Tlo& background, const GFTloSVG& shape, double width, double height,
    double pageWidthPt, double pageHeightPt, bool marginsInPageUnits)
{
    GFThemeTransform t;
    GFUkladMotywu fit;
    // When the transform cannot be computed, the default fit with Valid false is returned.
    if (!ComputeThemeTransform(
            shape, background, width, height, marginsInPageUnits, pageWidthPt, pageHeightPt, t))
        return fit;
    fit.ScaleX = t.ScaleX;
    fit.ScaleY = t.ScaleY;
    fit.OffsetX = t.OffsetX;
    fit.OffsetY = t.OffsetY;
    // Margins wider than the area would mirror the shape: nothing is drawn then.
    fit.Valid = fit.ScaleX > 0.0 && fit.ScaleY > 0.0;
    return fit;
}

QPointF ShapeToPage(const GFUkladMotywu& fit, const QPointF& p, double scrollX, double scrollY, double zoom)
{
    // Example scale 2, offset 10, p.x 5, scroll 20, zoom 1.5: (10 + 10 - 20) x 1.5 = 0.
    return QPointF((p.x() * fit.ScaleX + fit.OffsetX - scrollX) * zoom,
        (p.y() * fit.ScaleY + fit.OffsetY - scrollY) * zoom);
}

quint32 ZiarnoWariantowLisci(const GF_Tlo& background, const QString& themeName, bool working)
{
    const QStringList& order
        = working ? background.PreviewColorLeafRandomVector : background.ThemeColorLeafRandomVector;
    // A separator byte between the name and the joined order keeps the name "ab" with order "c"
    // apart from "a" with "bc".
    const QByteArray bytes = themeName.toUtf8() + '\x1f' + order.join(QLatin1Char(',')).toUtf8();
    quint32 hash = 2166136261u; // FNV-1a
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

QList<int> KlasyWypelnienia(const GFTloSVG& shape, quint32 seed, int variants)
{
    QList<int> classes;
    classes.reserve(shape.Paths.size());
    // Draws are made only for variant outlines, in outline order, so the same seed and shape
    // always give the same classes.
    QRandomGenerator gen(seed);
    // A variant count below 1 is treated as 1, so bounded(1, 2) always yields class 1.
    const int n = variants >= 1 ? variants : 1;
    for (int i = 0; i < shape.Paths.size(); ++i) {
        if (shape.HasColourVariants && i > shape.VariantThreshold)
            classes.append(static_cast<int>(gen.bounded(1, n + 1)));
        else
            classes.append(shape.Paths.at(i).FillClass);
    }
    return classes;
}

QList<GFGrupaWypelnienia> GrupyWypelnieniaMotywu(const GFTloSVG& shape, const GFUkladMotywu& fit,
    const GF_Tlo& background, bool working, double scrollX, double scrollY, double zoom)
{
    QList<GFGrupaWypelnienia> groups;
    if (!fit.Valid)
        return groups;
    // The copy's random leaf order is rewound, so every call colours its groups the same way
    // without touching `background`.
    GF_Tlo palette = background; // the lookups move the palette's cursor; the project's stays
    palette.ResetLeafRandomIndex();
    const QList<int> classes = KlasyWypelnienia(
        shape, ZiarnoWariantowLisci(background, shape.Name, working), palette.LeafVariants);

    GFGrupaWypelnienia group;
    bool open = false;
    const auto flush = [&]() {
        if (open && !group.Path.isEmpty()) {
            // Colours are resolved only when a group is emitted, so palette lookups happen once
            // per group, in drawing order.
            group.Colour = group.FillClass == 0 ? palette.RootColor(working)
                                                : palette.LeafColor(group.FillClass, working);
            groups.append(group);
        }
        open = false;
    };
    const auto map = [&](const QPointF& p) { return ShapeToPage(fit, p, scrollX, scrollY, zoom); };

    for (int i = 0; i < shape.Paths.size(); ++i) {
        const GFSVGTloPath& outline = shape.Paths.at(i);
        if (outline.Segments.isEmpty())
            continue;
        const bool variant = shape.HasColourVariants && i > shape.VariantThreshold;
        // A sub-path that follows a skipped empty outline still joins the open group before it.
        if (!outline.IsSubpath || variant || !open) {
            flush();
            group = GFGrupaWypelnienia();
            group.FillClass = classes.at(i);
            // With odd-even filling, a sub-path lying inside an earlier figure of the same group
            // is left unfilled.
            group.Path.setFillRule(Qt::OddEvenFill);
            open = true;
        }
        group.Path.moveTo(map(outline.Segments.first().Start));
        for (const GFSVGTloItem& seg : outline.Segments) {
            if (seg.IsLine)
                group.Path.lineTo(map(seg.End));
            else
                group.Path.cubicTo(map(seg.Control1), map(seg.Control2), map(seg.End));
        }
        group.Path.closeSubpath();
    }
    flush();
    return groups;
}

void RysujGrupyWypelnienia(QPainter& painter, const QList<GFGrupaWypelnienia>& groups)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // A group wholly outside the clip changes no pixel.
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect().adjusted(-2, -2, 2, 2) : QRectF();
    for (const GFGrupaWypelnienia& g : groups) {
        if (!clip.isNull() && !g.Path.controlPointRect().intersects(clip))
            continue;
        painter.setBrush(GdiplusColor(g.Colour, 255));
        painter.drawPath(g.Path);
    }
    painter.restore();
}

void DodajGrupyDoDokumentu(PdfDocument& document, const QList<GFGrupaWypelnienia>& groups)
{
    for (const GFGrupaWypelnienia& g : groups) {
        const RGBColor c(g.Colour);
        // The 0..255 components are scaled to 0..1. The fill colour is set even for a group that
        // then writes no path.
        document.SetFillColor(c.R / 255.0, c.G / 255.0, c.B / 255.0);
        // An empty group, or one with a point that is not finite, writes nothing.
        if (UstawSciezke(document, g.Path))
            document.FillThemePath(1);
    }
}

// --- picture theme ---

QString PlikPodgladu(const QString& file)
{
    // Examples: "a/b.jpg" becomes "a/b.preview", "a/b" becomes "a/b.preview", and "a/b." becomes
    // "a/b.preview".
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.isEmpty())
        return file.endsWith(QLatin1Char('.')) ? file + QStringLiteral("preview")
                                               : file + QStringLiteral(".preview");
    return file.left(file.size() - suffix.size()) + QStringLiteral("preview");
}

QRectF ProstokatObrazuMotywu(
    bool tileFrame, int iw, int ih, double w, double h, double scrollX, double scrollY, double zoom)
{
    if (iw <= 0 || ih <= 0 || !(w > 0.0) || !(h > 0.0) || !isFin(w) || !isFin(h) || !isFin(scrollX)
        || !isFin(scrollY) || !isFin(zoom))
        return QRectF();
    double ox = 0.0, oy = 0.0;
    if (tileFrame) {
        const double kx = iw / w, ky = ih / h;
        // Example area 100 x 100, picture 200 x 100: s 2 and the fitted size is 100 x 50. Then ox
        // = (115 - 100) / 2 = 7.5, oy = (115 - 50) / 2 = 32.5, giving a rectangle of 85 x 35.
        const double s = std::max(kx, ky);
        ox = (w + 15.0 - iw / s) * 0.5;
        oy = (h + 15.0 - ih / s) * 0.5;
    }
    return QRectF(ox * zoom - scrollX * zoom, oy * zoom - scrollY * zoom, w * zoom - 2.0 * ox * zoom,
        h * zoom - 2.0 * oy * zoom);
}
