#pragma once
// The ink a poster puts on paper, measured on the exported page: every person, line and text is exported
// alone, as the exporter draws it, over a plain ground of a colour no item uses, and its ink is the
// pixels that differ from the ground. A page is judged by these inks, never by the geometry of the code
// that laid it out: whether two persons' inks touch, whether an ink reaches the print margin or a corner
// ornament's ink.
//
// An item is exported in a window of the page around it, shifted by whole points (the export truncates
// item positions to whole points, and a point is a whole number of pixels), so each pixel is the one the
// whole page gets; a window whose border the ink reaches is made larger until the ink lies inside.

#include "model/Gfprojektunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/ZasiegWydruku.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace inktest {

/// Pixels to a point of the measured inks, by default: a pixel to a point (72 dpi), a third of the least
/// distance the wizard keeps between persons.
inline constexpr int PxNaPt = 1;

/// The ground the items are exported over: a magenta no style of the program draws.
inline const QColor Tlo(255, 0, 255);

/// The ink of one thing on the page: its pixels in page pixels.
struct Tusz {
    int Skala = PxNaPt; ///< pixels to a point
    QRect Obszar; ///< the pixels' bounding box (empty: no ink)
    std::vector<uint8_t> Maska; ///< one byte per pixel of Obszar, row by row

    bool pusty() const { return Obszar.isEmpty(); }
    bool at(int x, int y) const
    {
        const int dx = x - Obszar.left(), dy = y - Obszar.top();
        return dx >= 0 && dy >= 0 && dx < Obszar.width() && dy < Obszar.height()
            && Maska[size_t(dy) * size_t(Obszar.width()) + size_t(dx)] != 0;
    }
    /// The bounding box in page points.
    QRectF wPunktach() const
    {
        return pusty() ? QRectF()
                       : QRectF(double(Obszar.left()) / Skala, double(Obszar.top()) / Skala,
                           double(Obszar.width()) / Skala, double(Obszar.height()) / Skala);
    }
};

/// Whether two inks overlap or lie side by side (a pixel of one next to a pixel of the other, diagonals
/// included): on paper they touch.
inline bool stykaja(const Tusz& a, const Tusz& b)
{
    if (a.pusty() || b.pusty())
        return false;
    const QRect wspolny = a.Obszar.adjusted(-1, -1, 1, 1) & b.Obszar;
    if (wspolny.isEmpty())
        return false;
    for (int y = wspolny.top(); y <= wspolny.bottom(); ++y)
        for (int x = wspolny.left(); x <= wspolny.right(); ++x) {
            if (!b.at(x, y))
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (a.at(x + dx, y + dy))
                        return true;
        }
    return false;
}

/// Whether an ink touches any of several.
inline bool stykaja(const Tusz& a, const std::vector<Tusz>& inne)
{
    return std::any_of(inne.begin(), inne.end(), [&](const Tusz& b) { return stykaja(a, b); });
}

/// The smallest distance (points) between two inks' bounding boxes' pixels, 0 when they touch.
inline double odstep(const Tusz& a, const Tusz& b)
{
    if (stykaja(a, b))
        return 0;
    const QRect ra = a.Obszar, rb = b.Obszar;
    const int dx = std::max({ 0, rb.left() - ra.right() - 1, ra.left() - rb.right() - 1 });
    const int dy = std::max({ 0, rb.top() - ra.bottom() - 1, ra.top() - rb.bottom() - 1 });
    return std::hypot(dx, dy) / a.Skala;
}

/// Exports windows of pages.
class Eksport {
public:
    explicit Eksport(QString media = QString(), int skala = PxNaPt)
        : skala_(skala)
        , media_(std::move(media))
        , tmp_(folderRoboczy())
    {
    }

    /// The ink of the items drawn alone in a window of the page (page points, whole numbers) with the
    /// page's caption lines. With `narozniki` the page's corner ornaments are drawn too (the window is
    /// then the page itself).
    Tusz wOknie(const GF_WachlarzProjekt& strona, QRect okno, const std::vector<GF_DaneItem>& elementy,
        bool narozniki = false, QSizeF rozmiar = QSizeF())
    {
        if (!rozmiar.isValid())
            rozmiar = okno.size();
        GF_WachlarzProjekt p;
        p.Line1Type = strona.Line1Type;
        p.Line2Type = strona.Line2Type;
        p.Line3Type = strona.Line3Type;
        p.DomyslnaLinia = strona.DomyslnaLinia;
        p.Narozniki = strona.Narozniki;
        if (!narozniki)
            p.Narozniki.Type = 0;
        p.Tlo.Theme.clear();
        p.Tlo.ThemePending.clear();
        p.Width = GF_WachlarzDraw::PtToCm(rozmiar.width());
        p.Height = GF_WachlarzDraw::PtToCm(rozmiar.height());
        for (GF_DaneItem e : elementy) {
            // The export truncates a person's or picture's position toward zero: truncated first, the
            // position moves by whole points whatever side of the window's corner it lies.
            if (e.TypeItem == GF_TypOsoba || e.TypeItem == GF_TypObraz) {
                e.X = std::trunc(e.X);
                e.Y = std::trunc(e.Y);
            }
            e.X -= okno.left();
            e.Y -= okno.top();
            if (e.TypeItem == GF_TypLinia) {
                e.XTO -= okno.left();
                e.YTO -= okno.top();
            }
            p.Dane.Elementy.push_back(std::move(e));
        }
        GF_WachlarzDraw draw;
        draw.Source.FindTheme = [](const QString&) { return GF_ExportTheme(); };
        draw.Source.DrawGround = [](GF_WachlarzDraw& d) {
            d.Document()->SetFillColor(Tlo.redF(), Tlo.greenF(), Tlo.blueF());
            d.Document()->DrawBox(0, 0, d.PageWidthPt, d.PageHeightPt, 1);
        };
        if (!narozniki)
            draw.Source.DrawCorners = [](GF_WachlarzDraw&) {};
        // The exporter's drawing helpers read the global exporter's project.
        GF_WachlarzProjekt* poprzedni = gWachlarzDraw.Project;
        const QString plik = tmp_.filePath(QStringLiteral("okno.png"));
        QString blad;
        const bool ok = draw.Export(&p, plik, GF_ExportPng, 72 * skala_, media_, &blad);
        gWachlarzDraw.Project = poprzedni;
        Tusz t;
        t.Skala = skala_;
        if (!ok)
            return t;
        const QImage obraz = QImage(plik).convertToFormat(QImage::Format_RGB32);
        const int W = obraz.width(), H = obraz.height();
        const int tr = Tlo.red(), tg = Tlo.green(), tb = Tlo.blue();
        std::vector<uint8_t> wszystko(size_t(W) * size_t(H), 0);
        int x0 = W, y0 = H, x1 = -1, y1 = -1;
        for (int y = 0; y < H; ++y) {
            const QRgb* w = reinterpret_cast<const QRgb*>(obraz.constScanLine(y));
            uint8_t* m = wszystko.data() + size_t(y) * size_t(W);
            for (int x = 0; x < W; ++x) {
                const QRgb c = w[x];
                const int d = std::max({ std::abs(int(qRed(c)) - tr), std::abs(int(qGreen(c)) - tg),
                    std::abs(int(qBlue(c)) - tb) });
                if (d < 40)
                    continue;
                m[x] = 1;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        if (x1 < 0)
            return t;
        t.Obszar = QRect(QPoint(x0, y0), QPoint(x1, y1));
        t.Maska.resize(size_t(t.Obszar.width()) * size_t(t.Obszar.height()));
        for (int y = y0; y <= y1; ++y)
            std::copy_n(wszystko.data() + size_t(y) * size_t(W) + size_t(x0), size_t(t.Obszar.width()),
                t.Maska.data() + size_t(y - y0) * size_t(t.Obszar.width()));
        t.Obszar.translate(okno.left() * skala_, okno.top() * skala_);
        okno_ = QRect(okno.topLeft() * skala_, okno.size() * skala_);
        return t;
    }

    /// The ink of one item: exported in a window around `start` (page points), made larger on every side
    /// the ink reaches.
    Tusz elementu(const GF_WachlarzProjekt& strona, const GF_DaneItem& e, QRectF start)
    {
        QRect okno = start.toAlignedRect();
        for (int proba = 0;; ++proba) {
            const Tusz t = wOknie(strona, okno, { e });
            if (t.pusty() || proba == 6)
                return t;
            const QRect r = t.Obszar;
            const int l = r.left() <= okno_.left() ? okno.width() : 0;
            const int p = r.right() >= okno_.right() ? okno.width() : 0;
            const int g = r.top() <= okno_.top() ? okno.height() : 0;
            const int d = r.bottom() >= okno_.bottom() ? okno.height() : 0;
            if (l + p + g + d == 0)
                return t;
            okno.adjust(-l, -g, p, d);
        }
    }

    /// A person or picture: a window a little larger than the print measure gives (the window grows where
    /// the ink reaches its border, so the measure only saves work).
    Tusz osoby(const GF_WachlarzProjekt& strona, const GF_DaneItem& e)
    {
        QRectF start = ZasiegNaWydruku(e, strona).Calosc();
        if (start.isEmpty())
            start = QRectF(e.X, e.Y, e.Width, e.Height);
        return elementu(strona, e, start.adjusted(-12, -12, 12, 12));
    }

    /// A line with its arrowheads.
    Tusz linii(const GF_WachlarzProjekt& strona, const GF_DaneItem& e)
    {
        return elementu(strona, e,
            QRectF(QPointF(e.X, e.Y), QPointF(e.XTO, e.YTO)).normalized().adjusted(-20, -20, 20, 20));
    }

    /// The inks of the page's corner ornaments, one for each corner. Each ornament keeps its place from its
    /// own two edges of the page, so they are drawn on a page no larger than they need, whose far halves
    /// are then moved by whole pixels to the page's far edges.
    std::vector<Tusz> naroznikow(const GF_WachlarzProjekt& strona)
    {
        const QSizeF kartka(GF_WachlarzDraw::CmToPt(strona.Width), GF_WachlarzDraw::CmToPt(strona.Height));
        const GF_Narozniki& n = strona.Narozniki;
        if (n.Type == 0 || n.Char.isEmpty())
            return {};
        const double potrzeba = 2
                * GF_WachlarzDraw::CmToPt(
                    n.Width + std::max({ n.MarginLeft, n.MarginRight, n.MarginTop, n.MarginBottom }))
            + 40;
        // The far edges move by whole pixels: the small page is the page less whole pixels.
        const auto bok = [&](double cala) {
            if (cala <= potrzeba + 1)
                return cala;
            return cala - std::floor((cala - potrzeba) * skala_) / skala_;
        };
        const double w = bok(kartka.width()), h = bok(kartka.height());
        GF_WachlarzProjekt maly = strona;
        maly.Dane.Elementy.clear();
        maly.Width = GF_WachlarzDraw::PtToCm(w);
        maly.Height = GF_WachlarzDraw::PtToCm(h);
        const Tusz t
            = wOknie(maly, QRect(0, 0, int(std::ceil(w)), int(std::ceil(h))), {}, true, QSizeF(w, h));
        if (t.pusty())
            return {};
        const int dx = int(std::lround((kartka.width() - w) * skala_));
        const int dy = int(std::lround((kartka.height() - h) * skala_));
        const int pw = int(std::lround(w * skala_ / 2)), ph = int(std::lround(h * skala_ / 2));
        std::vector<Tusz> wynik;
        for (int cw = 0; cw < 4; ++cw) {
            constexpr int daleko = 1 << 24;
            const QRect cwiartka(QPoint((cw % 2) ? pw : 0, (cw / 2) ? ph : 0),
                QPoint((cw % 2) ? daleko : pw - 1, (cw / 2) ? daleko : ph - 1));
            const QRect r = t.Obszar & cwiartka;
            if (r.isEmpty())
                continue;
            Tusz czesc;
            czesc.Skala = skala_;
            czesc.Obszar = r;
            czesc.Maska.assign(size_t(r.width()) * size_t(r.height()), 0);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    czesc.Maska[size_t((y - r.top()) * r.width() + (x - r.left()))] = t.at(x, y) ? 1 : 0;
            czesc.Obszar.translate((cw % 2) ? dx : 0, (cw / 2) ? dy : 0);
            wynik.push_back(std::move(czesc));
        }
        return wynik;
    }

    /// The ink of the whole page's texts and pictures together (no persons, lines or signs).
    Tusz tekstow(const GF_WachlarzProjekt& strona)
    {
        std::vector<GF_DaneItem> teksty;
        for (const GF_DaneItem& e : strona.Dane.Elementy)
            if (e.TypeItem == GF_TypTekst)
                teksty.push_back(e);
        if (teksty.empty())
            return Tusz();
        const QRect okno(0, 0, int(std::ceil(GF_WachlarzDraw::CmToPt(strona.Width))),
            int(std::ceil(GF_WachlarzDraw::CmToPt(strona.Height))));
        return wOknie(strona, okno, teksty);
    }

private:
    // The windows are written and read again many times: in memory where the system has such a folder.
    static QString folderRoboczy()
    {
        const QString pamiec = QStringLiteral("/dev/shm");
        const QString wzor = QStringLiteral("/tarnika-ink-XXXXXX");
        return QFileInfo(pamiec).isDir() && QFileInfo(pamiec).isWritable() ? pamiec + wzor
                                                                           : QDir::tempPath() + wzor;
    }

    int skala_;
    QString media_;
    QTemporaryDir tmp_;
    QRect okno_; ///< the last window in page pixels
};

} // namespace inktest
