#include "ui/DopasowanieUkladu.h"

#include "model/Gfprojektunit.h"
#include "render/GfTloRysowanie.h"
#include "render/GfViewItems.h"
#include "render/Gfwachlarzdraw.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTolerancja = 0.01;

// A view of its own at zoom 1 without scroll: its drawing geometry is the page's.
struct WidokPomiaru {
    explicit WidokPomiaru(GF_WachlarzProjekt& projekt)
    {
        View.Project = &projekt;
        View.Zoom = 1;
    }
    GFView View;
};

ObrysOsoby zmierzWWidoku(GFView& view, GF_DaneItem& item)
{
    QRectF zdjecie(item.X, item.Y, item.Width, item.Height);
    if (item.Align == 1)
        zdjecie.translate(-item.Width / 2, 0);
    else if (item.Align == 2)
        zdjecie.translate(-item.Width, 0);
    ObrysOsoby o;
    // A scalloped frame's photo and the outer frame line reach up to a millimetre beyond the box.
    const double mm = GF_WachlarzDraw::MmToPt(1);
    o.Ramka = zdjecie.adjusted(-mm, -mm, mm, mm);
    o.Podpis = PersonCaptionBox(view, item, zdjecie);
    return o;
}

bool nakladaja(const QRectF& a, const QRectF& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.intersects(b);
}

struct Osoba {
    size_t Indeks;
    bool Wygenerowana;
    bool WGrupie;
    ObrysOsoby Obrys;
};

class Strona {
public:
    Strona(GF_WachlarzProjekt& projekt, size_t od, const GrupaDoUlozenia* grupa)
        : projekt_(projekt)
        , widok_(projekt)
        , obszar_(ObszarDruku(projekt).adjusted(-kTolerancja, -kTolerancja, kTolerancja, kTolerancja))
        , narozniki_(ObszaryNaroznikow(projekt))
    {
        if (grupa)
            zastrzezone_ = grupa->Zastrzezone;
        for (size_t i = 0; i < projekt.Dane.Elementy.size(); ++i) {
            GF_DaneItem& e = projekt.Dane.Elementy[i];
            if (e.TypeItem != GF_TypOsoba)
                continue;
            const bool wGrupie = grupa
                && std::find(grupa->Elementy.begin(), grupa->Elementy.end(), i) != grupa->Elementy.end();
            osoby_.push_back({ i, i >= od, wGrupie, zmierzWWidoku(widok_.View, e) });
        }
    }

    GF_DaneItem& element(size_t n) { return projekt_.Dane.Elementy[osoby_[n].Indeks]; }
    size_t liczba() const { return osoby_.size(); }
    bool wygenerowana(size_t n) const { return osoby_[n].Wygenerowana; }
    bool wGrupie(size_t n) const { return osoby_[n].WGrupie; }
    const ObrysOsoby& obrys(size_t n) const { return osoby_[n].Obrys; }
    void zmierz(size_t n) { osoby_[n].Obrys = zmierzWWidoku(widok_.View, element(n)); }
    const QRectF& obszar() const { return obszar_; }
    const std::vector<QRectF>& narozniki() const { return narozniki_; }
    const std::vector<QRectF>& zastrzezone() const { return zastrzezone_; }

    // Within the print area and clear of the corner ornaments.
    bool naStronie(const QRectF& r) const
    {
        return r.isEmpty()
            || (obszar_.contains(r)
                && std::none_of(
                    narozniki_.begin(), narozniki_.end(), [&](const QRectF& c) { return nakladaja(r, c); }));
    }

    // A group member's box over a place kept for another role.
    bool naZastrzezonym(size_t n, const QRectF& r) const
    {
        return osoby_[n].WGrupie
            && std::any_of(
                zastrzezone_.begin(), zastrzezone_.end(), [&](const QRectF& z) { return nakladaja(r, z); });
    }

    // Whether a box covers the frame or caption of any person but n.
    bool nakrywaInnych(size_t n, const QRectF& r) const
    {
        for (size_t m = 0; m < osoby_.size(); ++m)
            if (m != n && (nakladaja(r, osoby_[m].Obrys.Ramka) || nakladaja(r, osoby_[m].Obrys.Podpis)))
                return true;
        return false;
    }

    bool podpisKoliduje(size_t n) const
    {
        const QRectF& p = osoby_[n].Obrys.Podpis;
        if (p.isEmpty())
            return false;
        return !naStronie(p) || naZastrzezonym(n, p) || nakrywaInnych(n, p);
    }

    bool koliduje(size_t n) const
    {
        if (podpisKoliduje(n))
            return true;
        const QRectF& r = osoby_[n].Obrys.Ramka;
        return !naStronie(r) || naZastrzezonym(n, r) || nakrywaInnych(n, r);
    }

    // Captions of generated persons that cover a neighbour or leave the print area: one point smaller
    // per round, down to the floor.
    void zmniejszPodpisy()
    {
        for (;;) {
            std::vector<size_t> doZmiany;
            for (size_t n = 0; n < osoby_.size(); ++n)
                if (osoby_[n].Wygenerowana && element(n).Style.SignatureFrameFontSize > NajmniejszyPodpis
                    && podpisKoliduje(n))
                    doZmiany.push_back(n);
            if (doZmiany.empty())
                return;
            for (const size_t n : doZmiany) {
                --element(n).Style.SignatureFrameFontSize;
                zmierz(n);
            }
        }
    }

    // Generated persons outside the group that reach beyond the print area (a long caption under a
    // photo near the edge) move in by as little as brings them inside, where that place is free.
    void przesunDoObszaru()
    {
        for (size_t n = 0; n < osoby_.size(); ++n) {
            if (!osoby_[n].Wygenerowana || osoby_[n].WGrupie)
                continue;
            const QRectF c = osoby_[n].Obrys.Calosc();
            if (obszar_.contains(c) || c.width() > obszar_.width() || c.height() > obszar_.height())
                continue;
            double dx = 0, dy = 0;
            if (c.left() < obszar_.left())
                dx = std::ceil(obszar_.left() - c.left());
            else if (c.right() > obszar_.right())
                dx = std::floor(obszar_.right() - c.right());
            if (c.top() < obszar_.top())
                dy = std::ceil(obszar_.top() - c.top());
            else if (c.bottom() > obszar_.bottom())
                dy = std::floor(obszar_.bottom() - c.bottom());
            const ObrysOsoby stary = osoby_[n].Obrys;
            const ObrysOsoby nowy { stary.Ramka.translated(dx, dy), stary.Podpis.translated(dx, dy) };
            if (!naStronie(nowy.Ramka) || !naStronie(nowy.Podpis) || nakrywaInnych(n, nowy.Ramka)
                || nakrywaInnych(n, nowy.Podpis))
                continue;
            element(n).X += dx;
            element(n).Y += dy;
            zmierz(n);
        }
    }

    bool ulozGrupe(const std::vector<size_t>& czlonkowie, const GrupaDoUlozenia& grupa,
        const std::vector<int>& czcionki, const std::vector<QSizeF>& rozmiary, int* pojemnosc);

private:
    GF_WachlarzProjekt& projekt_;
    WidokPomiaru widok_;
    QRectF obszar_;
    std::vector<QRectF> narozniki_;
    std::vector<QRectF> zastrzezone_;
    std::vector<Osoba> osoby_;
};

// Cells of cw x ch in rows of the area, the rows nearest srodekY first; in each row the stretches free
// of obstacles are packed with cells toward the middle line, and the cells nearest it are taken first;
// at most n of them.
std::vector<QPointF> komorki(size_t n, double cw, double ch, const QRectF& obszar, double srodek,
    double srodekY, const std::vector<QRectF>& przeszkody, double odstep)
{
    std::vector<QPointF> wynik;
    if (n == 0 || !(cw > 0) || !(ch > 0) || obszar.isEmpty())
        return wynik;
    std::vector<double> wiersze;
    for (double gora = obszar.top(); gora + ch <= obszar.bottom() + kTolerancja; gora += ch)
        wiersze.push_back(gora);
    std::stable_sort(wiersze.begin(), wiersze.end(), [&](double a, double b) {
        return std::fabs(a + ch / 2 - srodekY) < std::fabs(b + ch / 2 - srodekY);
    });
    const double luz = odstep / 4;
    for (const double gora : wiersze) {
        if (wynik.size() >= n)
            break;
        // The row's free stretches: the area's width less what the obstacles take of the row's band.
        std::vector<std::pair<double, double>> wolne { { obszar.left(), obszar.right() } };
        const QRectF pas(obszar.left(), gora + luz, obszar.width(), ch - 2 * luz);
        for (const QRectF& r : przeszkody) {
            if (!nakladaja(pas, r))
                continue;
            const double lewa = r.left() - luz, prawa = r.right() + luz;
            std::vector<std::pair<double, double>> reszta;
            for (const auto& [a, b] : wolne) {
                if (prawa <= a || lewa >= b) {
                    reszta.emplace_back(a, b);
                    continue;
                }
                if (lewa > a)
                    reszta.emplace_back(a, lewa);
                if (prawa < b)
                    reszta.emplace_back(prawa, b);
            }
            wolne = std::move(reszta);
        }
        std::vector<double> lewe; // left edges of the row's cells
        for (const auto& [a, b] : wolne) {
            const int ile = int((b - a + kTolerancja) / cw);
            if (ile <= 0)
                continue;
            double start;
            if (b <= srodek)
                start = b - ile * cw;
            else if (a >= srodek)
                start = a;
            else
                start = std::clamp(srodek - ile * cw / 2, a, b - ile * cw);
            for (int i = 0; i < ile; ++i)
                lewe.push_back(start + i * cw);
        }
        std::stable_sort(lewe.begin(), lewe.end(), [&](double a, double b) {
            return std::fabs(a + cw / 2 - srodek) < std::fabs(b + cw / 2 - srodek);
        });
        for (size_t i = 0; i < lewe.size() && wynik.size() < n; ++i)
            wynik.emplace_back(lewe[i], gora);
    }
    return wynik;
}

bool Strona::ulozGrupe(const std::vector<size_t>& czlonkowie, const GrupaDoUlozenia& grupa,
    const std::vector<int>& czcionki, const std::vector<QSizeF>& rozmiary, int* pojemnosc)
{
    std::vector<QRectF> przeszkody = narozniki_;
    przeszkody.insert(przeszkody.end(), zastrzezone_.begin(), zastrzezone_.end());
    for (size_t m = 0; m < osoby_.size(); ++m) {
        if (std::find(czlonkowie.begin(), czlonkowie.end(), m) != czlonkowie.end())
            continue;
        przeszkody.push_back(osoby_[m].Obrys.Ramka);
        if (!osoby_[m].Obrys.Podpis.isEmpty())
            przeszkody.push_back(osoby_[m].Obrys.Podpis);
    }
    // The cells' spacing lies inside the area: a cell may reach the print margin with its gap.
    const double odstep = GF_WachlarzDraw::MmToPt(2);
    const QRectF obszar
        = grupa.Obszar.intersected(obszar_).adjusted(-odstep / 2, -odstep / 2, odstep / 2, odstep / 2);
    const int najwieksza = *std::max_element(czcionki.begin(), czcionki.end());
    double cw = 0, ch = 0;
    for (const double skala : { 1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4 }) {
        for (int czcionka = najwieksza; czcionka >= std::min(NajmniejszyPodpis, najwieksza); --czcionka) {
            cw = 0;
            ch = 0;
            for (size_t c = 0; c < czlonkowie.size(); ++c) {
                GF_DaneItem& e = element(czlonkowie[c]);
                e.X = 0;
                e.Y = 0;
                e.Width = rozmiary[c].width() * skala;
                e.Height = rozmiary[c].height() * skala;
                e.Style.SignatureFrameFontSize = std::min(czcionki[c], czcionka);
                zmierz(czlonkowie[c]);
                const QRectF calosc = osoby_[czlonkowie[c]].Obrys.Calosc();
                cw = std::max(cw, calosc.width() + odstep);
                ch = std::max(ch, calosc.height() + odstep);
            }
            const std::vector<QPointF> miejsca
                = komorki(czlonkowie.size(), cw, ch, obszar, grupa.Srodek, grupa.SrodekY, przeszkody, odstep);
            if (miejsca.size() < czlonkowie.size())
                continue;
            for (size_t c = 0; c < czlonkowie.size(); ++c) {
                const ObrysOsoby& o = osoby_[czlonkowie[c]].Obrys;
                const QRectF calosc = o.Calosc();
                GF_DaneItem& e = element(czlonkowie[c]);
                e.X = std::trunc(miejsca[c].x() + cw / 2 - o.Ramka.center().x());
                e.Y = std::trunc(miejsca[c].y() + odstep / 2 - calosc.top());
                zmierz(czlonkowie[c]);
            }
            return true;
        }
    }
    // At the smallest size: how many cells of the group's size the area has.
    if (pojemnosc)
        *pojemnosc = int(
            komorki(size_t(1) << 20, cw, ch, obszar, grupa.Srodek, grupa.SrodekY, przeszkody, odstep).size());
    return false;
}

} // namespace

ObrysOsoby ZmierzOsobe(GF_DaneItem& item, GF_WachlarzProjekt& projekt)
{
    WidokPomiaru widok(projekt);
    return zmierzWWidoku(widok.View, item);
}

QRectF ObszarDruku(const GF_WachlarzProjekt& projekt)
{
    const double m = GF_WachlarzDraw::MmToPt(MarginesDrukuMm);
    const QRectF kartka(
        0, 0, GF_WachlarzDraw::CmToPt(projekt.Width), GF_WachlarzDraw::CmToPt(projekt.Height));
    return kartka.adjusted(m, m, -m, -m);
}

std::vector<QRectF> ObszaryNaroznikow(const GF_WachlarzProjekt& projekt)
{
    std::vector<QRectF> wynik;
    const GFUkladNaroznikow uklad = UkladNaroznikow(projekt.Narozniki, GF_WachlarzDraw::CmToPt(projekt.Width),
        GF_WachlarzDraw::CmToPt(projekt.Height), 0, 0, 1);
    if (projekt.Narozniki.Char.isEmpty())
        return wynik;
    for (const GFNaroznik& c : uklad.Corners)
        wynik.push_back(c.Square);
    return wynik;
}

WynikDopasowania DopasujWygenerowane(GF_WachlarzProjekt& projekt, size_t od, const GrupaDoUlozenia* grupa)
{
    Strona strona(projekt, od, grupa);
    const auto kolizja = [&] {
        for (size_t n = 0; n < strona.liczba(); ++n)
            if (strona.wygenerowana(n) && strona.koliduje(n))
                return true;
        return false;
    };
    WynikDopasowania wynik;
    if (grupa)
        wynik.Grupa = int(grupa->Elementy.size());
    if (!kolizja())
        return wynik;

    std::vector<size_t> czlonkowie;
    std::vector<int> czcionki;
    std::vector<QSizeF> rozmiary;
    for (size_t n = 0; n < strona.liczba(); ++n) {
        if (!strona.wGrupie(n))
            continue;
        czlonkowie.push_back(n);
        czcionki.push_back(strona.element(n).Style.SignatureFrameFontSize);
        rozmiary.emplace_back(strona.element(n).Width, strona.element(n).Height);
    }

    std::vector<int> pierwotne;
    for (size_t n = 0; n < strona.liczba(); ++n)
        pierwotne.push_back(strona.element(n).Style.SignatureFrameFontSize);
    strona.przesunDoObszaru();
    strona.zmniejszPodpisy();
    const bool grupaKoliduje
        = std::any_of(czlonkowie.begin(), czlonkowie.end(), [&](size_t n) { return strona.koliduje(n); });
    if (grupaKoliduje) {
        // The group's own positions cannot hold it: afresh in its own area, from the original sizes.
        std::vector<QRectF> stare;
        for (const size_t n : czlonkowie) {
            const GF_DaneItem& e = strona.element(n);
            stare.emplace_back(e.X, e.Y, e.Width, e.Height);
        }
        std::vector<int> zmniejszone;
        for (const size_t n : czlonkowie)
            zmniejszone.push_back(strona.element(n).Style.SignatureFrameFontSize);
        // The others' captions were set smaller for the group's old places: back to their own size.
        for (size_t n = 0; n < strona.liczba(); ++n) {
            if (std::find(czlonkowie.begin(), czlonkowie.end(), n) == czlonkowie.end()
                && strona.element(n).Style.SignatureFrameFontSize != pierwotne[n]) {
                strona.element(n).Style.SignatureFrameFontSize = pierwotne[n];
                strona.zmierz(n);
            }
        }
        // Failing its area, the group keeps its places and the page does not hold it.
        if (!strona.ulozGrupe(czlonkowie, *grupa, czcionki, rozmiary, &wynik.Pojemnosc)) {
            for (size_t c = 0; c < czlonkowie.size(); ++c) {
                GF_DaneItem& e = strona.element(czlonkowie[c]);
                e.X = stare[c].x();
                e.Y = stare[c].y();
                e.Width = stare[c].width();
                e.Height = stare[c].height();
                e.Style.SignatureFrameFontSize = zmniejszone[c];
                strona.zmierz(czlonkowie[c]);
            }
        }
        strona.przesunDoObszaru();
        strona.zmniejszPodpisy();
    }
    wynik.Miesci = !kolizja();
    return wynik;
}
