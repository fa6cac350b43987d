#include "model/GfKadrowanie.h"

#include "model/Gfprojektunit.h"

#include <cmath>

void PrzesunElement(GF_DaneItem& item, double dx, double dy, bool all, int selectedCount)
{
    if (all || item.HitPart == 1 || item.HitPart == 3) {
        if (TrybKadrowania(item) && selectedCount == 1) {
            const double s = item.Crop.PI_Scale;
            item.Crop.PI_X1 = dx * s + item.CropStart.PI_X1;
            item.Crop.PI_Y1 = dy * s + item.CropStart.PI_Y1;
            item.Crop.PI_X2 = dx * s + item.CropStart.PI_X2;
            item.Crop.PI_Y2 = dy * s + item.CropStart.PI_Y2;
            OgraniczKadr(item);
        } else {
            item.X += dx;
            item.Y += dy;
        }
    }
    if (all || item.HitPart == 2 || item.HitPart == 3) {
        item.XTO += dx;
        item.YTO += dy;
    }
}

void PrzesunElement(GF_DaneItem& item, double dx, double dy, bool all)
{
    PrzesunElement(item, dx, dy, all, gProjekt.Dane.LiczbaZaznaczonych());
}

void ZatwierdzZmianeRozmiaru(GF_DaneItem& item, double, double, const ViewServices& view)
{
    switch (item.TypeItem) {
    case GF_TypTekst:
        // A drag that never set a size leaves the text as it was.
        if (item.DragTextSize >= 1)
            item.TextSize = item.DragTextSize;
        break;
    case GF_TypZnak:
        if (item.DragCharScalaX > 0 && item.DragCharScalaY > 0 && std::isfinite(item.DragCharScalaX)
            && std::isfinite(item.DragCharScalaY)) {
            item.CharScalaX = item.DragCharScalaX;
            item.CharScalaY = item.DragCharScalaY;
        }
        item.Width = item.GlyphShape.MaxX * item.CharScalaX;
        item.Height = item.GlyphShape.MaxY * item.CharScalaY;
        break;
    case GF_TypOsoba:
    case GF_TypObraz: {
        if (!view.OrigToDraw || !view.DrawToOrig || !view.AdjustPhotoCrop)
            break;
        double x = view.OrigToDraw(item.X), y = view.OrigToDraw(item.Y);
        double w = view.OrigToDraw(item.Width), h = view.OrigToDraw(item.Height);
        view.AdjustPhotoCrop(item, x, y, w, h);
        const double nx = view.DrawToOrig(x), ny = view.DrawToOrig(y);
        const double nw = view.DrawToOrig(w), nh = view.DrawToOrig(h);
        // A view without a zoom gives no usable box: the item keeps its own.
        if (std::isfinite(nx) && std::isfinite(ny) && std::isfinite(nw) && std::isfinite(nh)) {
            item.X = nx;
            item.Y = ny;
            item.Width = nw;
            item.Height = nh;
        }
        break;
    }
    default:
        break;
    }
}

bool TrybKadrowania(const GF_DaneItem& item)
{
    return item.Selected && item.CropMode && (item.TypeItem == GF_TypOsoba || item.TypeItem == GF_TypObraz);
}

void OgraniczKadr(GF_DaneItem& item)
{
    GF_KadrZdjecia& c = item.Crop;
    const double w0 = item.CropStart.SzerokoscKadru();
    const double h0 = item.CropStart.WysokoscKadru();
    if (!(c.PI_X1 >= 0)) {
        c.PI_X1 = 0;
        c.PI_X2 = w0;
    }
    if (!(c.PI_Y1 >= 0)) {
        c.PI_Y1 = 0;
        c.PI_Y2 = h0;
    }
    const double a = item.CropStart.PI_ImgW * c.PI_ScaleInner;
    if (a < c.PI_X2) {
        c.PI_X2 = a;
        c.PI_X1 = a - w0;
    }
    const double b = item.CropStart.PI_ImgH * c.PI_ScaleInner;
    if (b < c.PI_Y2) {
        c.PI_Y2 = b;
        c.PI_Y1 = b - h0;
    }
}

bool CzyKadrBezZmian(const GF_KadrZdjecia& crop, double width, double height)
{
    return std::fabs(width - crop.PI_FrameW) < 1 && std::fabs(height - crop.PI_FrameH) < 1;
}

bool DopasujKadr(GF_KadrZdjecia& c, double width, double height)
{
    const bool unset = c.PI_FrameW == -1 || c.PI_ImgW == -1 || c.PI_Scale <= 0;
    if (!unset && CzyKadrBezZmian(c, width, height))
        return false;
    if (unset) {
        c.PI_FrameW = width;
        c.PI_FrameH = height;
    }
    if (c.PI_Scale > 0)
        return true;
    // Nothing to fit without a picture or a box: fitting would divide by zero.
    if (!(c.PI_ImgW > 0 && c.PI_ImgH > 0 && c.PI_FrameW > 0 && c.PI_FrameH > 0))
        return false;
    c.PI_Scale = std::min(c.PI_ImgW / c.PI_FrameW, c.PI_ImgH / c.PI_FrameH);
    const double w = c.PI_FrameW * c.PI_Scale;
    const double h = c.PI_FrameH * c.PI_Scale;
    c.PI_X1 = (c.PI_ImgW - w) / 2;
    c.PI_Y1 = (c.PI_ImgH - h) / 2;
    c.PI_X2 = c.PI_X1 + w;
    c.PI_Y2 = c.PI_Y1 + h;
    return w >= 0;
}

namespace {

bool dodatniaSkonczona(double v)
{
    return std::isfinite(v) && v > 0;
}

} // namespace

bool KadrBezUzytku(const GF_KadrZdjecia& c)
{
    const double k = c.PI_ScaleInner;
    if (!dodatniaSkonczona(k))
        return true;
    if (!(c.PI_Scale > 0))
        return false; // not fitted yet: the fit makes its rectangle
    if (!std::isfinite(c.PI_Scale) || !std::isfinite(c.PI_X1) || !std::isfinite(c.PI_Y1)
        || !std::isfinite(c.PI_X2) || !std::isfinite(c.PI_Y2))
        return true;
    // At least one pixel of the picture each way (crop units are the picture's pixels times k).
    if (!(c.PI_X2 - c.PI_X1 >= k) || !(c.PI_Y2 - c.PI_Y1 >= k))
        return true;
    // Half a pixel of slack takes in the rounding of a written crop and of a fit.
    const double slack = 0.5 * k;
    if (c.PI_X1 < -slack || c.PI_Y1 < -slack)
        return true;
    if (dodatniaSkonczona(c.PI_ImgW) && c.PI_X2 > c.PI_ImgW * k + slack)
        return true;
    if (dodatniaSkonczona(c.PI_ImgH) && c.PI_Y2 > c.PI_ImgH * k + slack)
        return true;
    return false;
}

bool OdrzucKadrBezUzytku(GF_KadrZdjecia& c)
{
    if (!KadrBezUzytku(c))
        return false;
    c = GF_KadrZdjecia();
    return true;
}

bool SkalaKadru(const GF_KadrZdjecia& c, double pictureW, double pictureH, double& sx, double& sy)
{
    sx = sy = 1.0;
    if (!dodatniaSkonczona(c.PI_ImgW) || !dodatniaSkonczona(c.PI_ImgH) || !dodatniaSkonczona(pictureW)
        || !dodatniaSkonczona(pictureH))
        return false;
    const double x = pictureW / c.PI_ImgW, y = pictureH / c.PI_ImgH;
    // Sizes far apart could give a ratio of 0 or infinity.
    if (!dodatniaSkonczona(x) || !dodatniaSkonczona(y))
        return false;
    sx = x;
    sy = y;
    return true;
}

bool KadrDoObrazu(GF_KadrZdjecia& c, double pictureW, double pictureH, double boxW, double boxH)
{
    if (!dodatniaSkonczona(pictureW) || !dodatniaSkonczona(pictureH))
        return false;
    bool scaled = false;
    double sx = 1.0, sy = 1.0;
    if ((c.PI_ImgW != pictureW || c.PI_ImgH != pictureH) && SkalaKadru(c, pictureW, pictureH, sx, sy)) {
        const double x1 = c.PI_X1 * sx, y1 = c.PI_Y1 * sy, x2 = c.PI_X2 * sx, y2 = c.PI_Y2 * sy;
        // One scale serves both sides: with sides of one ratio it takes that ratio; otherwise the crop
        // units per page unit of the new crop in the item's box (the mean of the two sides'), so that
        // the whole picture around the frame in the crop mode lines up with the framed part.
        double scale = c.PI_Scale * (sx == sy ? sx : std::sqrt(sx * sy));
        if (sx != sy && c.PI_Scale > 0) {
            const double across = (x2 - x1) / boxW, down = (y2 - y1) / boxH;
            if (dodatniaSkonczona(across) && dodatniaSkonczona(down))
                scale = std::sqrt(across * down);
        }
        // A crop that would not stay finite is kept as it stands.
        if (std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2)
            && std::isfinite(scale)) {
            c.PI_X1 = x1;
            c.PI_Y1 = y1;
            c.PI_X2 = x2;
            c.PI_Y2 = y2;
            c.PI_Scale = scale;
            scaled = true;
        }
    }
    c.PI_ImgW = pictureW;
    c.PI_ImgH = pictureH;
    // A crop that frames nothing usable of this picture is no crop: the photo fitted in its frame.
    if (OdrzucKadrBezUzytku(c)) {
        c.PI_ImgW = pictureW;
        c.PI_ImgH = pictureH;
        DopasujKadr(c, boxW, boxH);
        return true;
    }
    return scaled;
}

bool KadrDoObrazu(GF_DaneItem& item)
{
    if (!item.Image || item.Image->isNull())
        return false;
    return KadrDoObrazu(item.Crop, item.Image->width(), item.Image->height(), item.Width, item.Height);
}

bool PowiekszZdjecieWRamce(GF_KadrZdjecia& c, bool zoomIn)
{
    const double previous = c.PI_ScaleInner;
    c.PI_ScaleInner += zoomIn ? 0.05 : -0.05;
    if (c.PI_X2 <= c.PI_ImgW * c.PI_ScaleInner && c.PI_Y2 <= c.PI_ImgH * c.PI_ScaleInner)
        return true;
    c.PI_ScaleInner = previous;
    return false;
}
