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
    return pioro.createStroke(ksztalt).boundingRect().united(ksztalt.boundingRect());
}

// The caption's measure as the export takes it: the widest line and the height of the lines wrapped
// to that width, in the caption's face and size. Kept per thread, as the same captions are measured
// again and again while a page is fitted.
QSizeF miaraPodpisu(const QString& kroj, double rozmiar, const QString& podpis)
{
    thread_local QHash<QString, QSizeF> pamiec;
    const QString klucz = kroj + QChar(0) + QString::number(rozmiar, 'g', 17) + QChar(0) + podpis;
    if (const auto it = pamiec.constFind(klucz); it != pamiec.cend())
        return *it;
    PdfDocument dokument;
    dokument.SelectFont(dokument.AddTrueTypeFontSubset(kroj, podpis, 0));
    dokument.SetTextSize(rozmiar);
    const double tw = dokument.TextWidth(podpis);
    const QSizeF miara(tw, dokument.WrappedTextHeight(tw + 1.0, podpis));
    if (pamiec.size() > 4096)
        pamiec.clear();
    pamiec.insert(klucz, miara);
    return miara;
}

} // namespace

ZasiegWydruku ZasiegNaWydruku(const GF_DaneItem& item, const QString& podpis)
{
    ZasiegWydruku wynik;
    if (!std::isfinite(item.X) || !std::isfinite(item.Y) || !std::isfinite(item.Width)
        || !std::isfinite(item.Height))
        return wynik;
    const GF_ParametryGraficzneGrupy& styl = item.Style;
    const double mm = GF_WachlarzDraw::MmToPt(1.0);
    double x = std::trunc(item.X);
    const double y = std::trunc(item.Y);
    const double w = std::trunc(item.Width), h = std::trunc(item.Height);
    if (item.Align == 1)
        x -= std::trunc(w / 2);
    else if (item.Align == 2)
        x -= w;
    const QRectF zdjecie(x, y, w, h);

    // The photo (or its placeholder) inside its clip, then the frame lines over it.
    const int f = item.TypeItem == GF_TypOsoba ? styl.FramePerson : styl.Frame;
    GFScallopCounts liczby;
    if (f < 2) {
        wynik.Ramka = zdjecie;
    } else {
        const QPainterPath klip = PhotoFrameShape(f - 1, x, y, w, h, mm, liczby, false);
        if (!klip.isEmpty()) {
            const double e = f == 8 ? mm : 0.0;
            wynik.Ramka = klip.boundingRect().intersected(zdjecie.adjusted(-e, -e, e, e));
        }
    }
    if (f != 0) {
        const auto linia = [&](double lx, double ly, double lw, double lh, double t, bool zewnetrzna) {
            const QRectF r = zasiegLinii(PhotoFrameShape(f - 1, lx, ly, lw, lh, mm, liczby, zewnetrzna), t);
            if (!r.isEmpty())
                wynik.Ramka = wynik.Ramka.isEmpty() ? r : wynik.Ramka.united(r);
        };
        if (styl.FrameBorderOutShow) {
            const double t = GF_WachlarzDraw::CmToPt(0.06);
            linia(x, y, w, h, t, false);
            linia(x - t, y - t, w + 2 * t, h + 2 * t, t, true);
            linia(x - t / 2, y - t / 2, w + t, h + t, t, true);
        } else {
            linia(x, y, w, h, GF_WachlarzDraw::CmToPt(0.04), false);
        }
    }

    if (podpis.isEmpty())
        return wynik;
    const QSizeF tekst = miaraPodpisu(styl.SignatureFrameFontName, styl.SignatureFrameFontSize, podpis);
    const double p = GF_WachlarzDraw::MmToPt(2.2);
    const QRectF pudelko
        = CaptionBoxRect(zdjecie, tekst, p, GF_WachlarzDraw::CmToPt(0.3), styl.SignatureFrameAlign);
    const double t = GF_WachlarzDraw::CmToPt(0.05);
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
    return ZasiegNaWydruku(item, TekstOpisu(item, projekt));
}
