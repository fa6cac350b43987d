/*
 * Computes the page rectangle that a person or picture item inks in export, by rebuilding the
 * export's geometry: the truncated and aligned photo box, the frame outlines stroked at their
 * widths, and the caption box with its border. ZasiegNaWydruku takes the photo box from
 * PudelkoZdjeciaNaWydruku and the frame lines from LinieRamkiNaWydruku. It bounds each stroked
 * outline with zasiegLinii, and it sizes the caption through miaraPodpisu, whose per-thread cache
 * avoids building a PDF font for every repeated measure.
 */
#include "render/ZasiegWydruku.h"

#include "model/GfDaneItem.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/GfRamki.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PdfLibrary.h"

#include <QHash>
#include <QPainterPathStroker>

#include <cmath>

namespace {

// The exporter's pen: flat caps, mitred joins held at five widths (its replay's limit).
constexpr double kLimitUkosu = 5.0;

QRectF zasiegLinii(const QPainterPath& ksztalt, double szerokosc)
{
    if (ksztalt.isEmpty())
        return QRectF();
    QPainterPathStroker pioro;
    pioro.setWidth(szerokosc);
    pioro.setCapStyle(Qt::FlatCap);
    pioro.setJoinStyle(Qt::MiterJoin);
    pioro.setMiterLimit(kLimitUkosu);
    // The stroke's bounds give half the line width outside the outline, plus any mitred corner up
    // to the limit. Uniting them with the shape's own bounds also covers parts that the stroke
    // does not reach.
    return pioro.createStroke(ksztalt).boundingRect().united(ksztalt.boundingRect());
}

// The caption's measure as the export takes it: the widest line and the height of the lines wrapped
// to that width, in the caption's face and size. Kept per thread, as the same captions are measured
// again and again while a page is fitted.
QSizeF miaraPodpisu(const QString& kroj, double rozmiar, const QString& podpis)
{
    thread_local QHash<QString, QSizeF> pamiec;
    // The NUL separators keep "ab"+"c" and "a"+"bc" from making one key. Seventeen significant
    // digits keep sizes that differ only slightly on separate keys.
    const QString klucz = kroj + QChar(0) + QString::number(rozmiar, 'g', 17) + QChar(0) + podpis;
    if (const auto it = pamiec.constFind(klucz); it != pamiec.cend())
        return *it;
    PdfDocument dokument;
    dokument.SelectFont(dokument.AddTrueTypeFontSubset(kroj, podpis, 0));
    dokument.SetTextSize(rozmiar);
    const double tw = dokument.TextWidth(podpis);
    // Lines are wrapped at one point more than the widest line, so that line is not broken again
    // at its own width.
    const QSizeF miara(tw, dokument.WrappedTextHeight(tw + 1.0, podpis));
    // The whole cache is dropped once it passes 4096 entries, which bounds its memory per thread.
    if (pamiec.size() > 4096)
        pamiec.clear();
    pamiec.insert(klucz, miara);
    return miara;
}

} // namespace

std::optional<QRectF> PudelkoZdjeciaNaWydruku(const GF_DaneItem& item)
{
    if (!std::isfinite(item.X) || !std::isfinite(item.Y) || !std::isfinite(item.Width)
        || !std::isfinite(item.Height))
        return std::nullopt;
    // Values are truncated toward zero. Example: X 10.7, Width 51.9 and Align 1 give x 10 and w
    // 51; x then drops by trunc(25.5) = 25 to -15.
    double x = std::trunc(item.X);
    const double y = std::trunc(item.Y);
    const double w = std::trunc(item.Width), h = std::trunc(item.Height);
    if (item.Align == 1)
        x -= std::trunc(w / 2);
    else if (item.Align == 2)
        x -= w;
    return QRectF(x, y, w, h);
}

std::vector<LiniaRamkiNaWydruku> LinieRamkiNaWydruku(
    const GF_ParametryGraficzneGrupy& styl, const QRectF& zdjecie)
{
    const double x = zdjecie.x(), y = zdjecie.y(), w = zdjecie.width(), h = zdjecie.height();
    if (!styl.FrameBorderOutShow)
        return { { zdjecie, GF_WachlarzDraw::CmToPt(0.04), false, styl.FrameBorderIn } };
    const double t = GF_WachlarzDraw::CmToPt(0.06);
    // The outer line's box is larger by its width on every side, and the middle line's box by half
    // of it.
    return { { zdjecie, t, false, styl.FrameBorderIn },
        { QRectF(x - t, y - t, w + 2 * t, h + 2 * t), t, true, styl.FrameBorderOut },
        { QRectF(x - t / 2, y - t / 2, w + t, h + t), t, true, styl.FrameColor } };
}

ZasiegWydruku ZasiegNaWydruku(const GF_DaneItem& item, const QString& podpis)
{
    ZasiegWydruku wynik;
    const std::optional<QRectF> pudelkoZdjecia = PudelkoZdjeciaNaWydruku(item);
    if (!pudelkoZdjecia)
        return wynik;
    const GF_ParametryGraficzneGrupy& styl = item.Style;
    const double mm = GF_WachlarzDraw::MmToPt(1.0);
    const QRectF zdjecie = *pudelkoZdjecia;
    const double x = zdjecie.x(), y = zdjecie.y(), w = zdjecie.width(), h = zdjecie.height();

    // The photo (or its placeholder) inside its clip, then the frame lines over it.
    const int f = item.TypeItem == GF_TypOsoba ? styl.FramePerson : styl.Frame;
    GFScallopCounts liczby;
    if (f < 2) {
        wynik.Ramka = zdjecie;
    } else {
        // The same liczby goes to the clip and then to each line, in this order. This way, outer
        // outlines can keep the counts the inner one got.
        const QPainterPath klip = PhotoFrameShape(f - 1, x, y, w, h, mm, liczby, false);
        if (!klip.isEmpty()) {
            // Only frame kind 8 lets the clip reach one millimetre past the photo box; every other
            // kind is held to the box itself.
            const double e = f == 8 ? mm : 0.0;
            wynik.Ramka = klip.boundingRect().intersected(zdjecie.adjusted(-e, -e, e, e));
        }
    }
    if (f != 0) {
        for (const LiniaRamkiNaWydruku& linia : LinieRamkiNaWydruku(styl, zdjecie)) {
            const QRectF& b = linia.Pudelko;
            const QRectF r = zasiegLinii(
                PhotoFrameShape(f - 1, b.x(), b.y(), b.width(), b.height(), mm, liczby, linia.Zewnetrzna),
                linia.Grubosc);
            // An outline that builds no shape adds nothing. The first outline that does replaces
            // an empty frame rectangle.
            if (!r.isEmpty())
                wynik.Ramka = wynik.Ramka.isEmpty() ? r : wynik.Ramka.united(r);
        }
    }

    if (podpis.isEmpty())
        return wynik;
    const QSizeF tekst = miaraPodpisu(styl.SignatureFrameFontName, styl.SignatureFrameFontSize, podpis);
    const double p = GF_WachlarzDraw::MmToPt(2.2);
    const QRectF pudelko
        = CaptionBoxRect(zdjecie, tekst, p, GF_WachlarzDraw::CmToPt(0.3), styl.SignatureFrameAlign);
    const double t = GF_WachlarzDraw::CmToPt(0.05);
    // Type 1 borders the box with a plain rectangle, and types 2 and above use the shaped border.
    // Any other type leaves the path empty, so zasiegLinii adds nothing and the caption is the box
    // alone.
    const int rodzaj = styl.SignatureFrameType;
    QPainterPath brzeg;
    if (rodzaj == 1)
        brzeg.addRect(pudelko);
    else if (rodzaj >= 2)
        brzeg = CaptionBoxPath(rodzaj, pudelko.x(), pudelko.y(), pudelko.width(), pudelko.height(), p);
    // The text itself lies within the box (its margins hold it even without a border).
    wynik.Podpis = pudelko.united(zasiegLinii(brzeg, t));
    return wynik;
}

ZasiegWydruku ZasiegNaWydruku(const GF_DaneItem& item, const GF_WachlarzProjekt& projekt)
{
    // TekstOpisu builds the caption text from the project's caption lines.
    return ZasiegNaWydruku(item, TekstOpisu(item, projekt));
}
