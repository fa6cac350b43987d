#include "ui/DopasowanieUkladu.h"

#include "model/Gfprojektunit.h"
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
    ObrysOsoby Obrys;
};

class Strona {
public:
    Strona(GF_WachlarzProjekt& projekt, size_t od)
        : projekt_(projekt)
        , widok_(projekt)
        , kartka_(
              QRectF(0, 0, GF_WachlarzDraw::CmToPt(projekt.Width), GF_WachlarzDraw::CmToPt(projekt.Height))
                  .adjusted(-kTolerancja, -kTolerancja, kTolerancja, kTolerancja))
    {
        for (size_t i = 0; i < projekt.Dane.Elementy.size(); ++i) {
            GF_DaneItem& e = projekt.Dane.Elementy[i];
            if (e.TypeItem == GF_TypOsoba)
                osoby_.push_back({ i, i >= od, zmierzWWidoku(widok_.View, e) });
        }
    }

    GF_DaneItem& element(size_t n) { return projekt_.Dane.Elementy[osoby_[n].Indeks]; }
    size_t liczba() const { return osoby_.size(); }
    bool wygenerowana(size_t n) const { return osoby_[n].Wygenerowana; }
    const ObrysOsoby& obrys(size_t n) const { return osoby_[n].Obrys; }
    void zmierz(size_t n) { osoby_[n].Obrys = zmierzWWidoku(widok_.View, element(n)); }

    // The person at list position `indeks`, or liczba() when it is none.
    size_t osobaNaPozycji(size_t indeks) const
    {
        for (size_t n = 0; n < osoby_.size(); ++n)
            if (osoby_[n].Indeks == indeks)
                return n;
        return osoby_.size();
    }

    bool naStronie(const QRectF& r) const { return r.isEmpty() || kartka_.contains(r); }

    bool podpisKoliduje(size_t n) const
    {
        const QRectF& p = osoby_[n].Obrys.Podpis;
        if (p.isEmpty())
            return false;
        if (!naStronie(p))
            return true;
        for (size_t m = 0; m < osoby_.size(); ++m)
            if (m != n && (nakladaja(p, osoby_[m].Obrys.Podpis) || nakladaja(p, osoby_[m].Obrys.Ramka)))
                return true;
        return false;
    }

    bool koliduje(size_t n) const
    {
        if (podpisKoliduje(n))
            return true;
        const QRectF& r = osoby_[n].Obrys.Ramka;
        if (!naStronie(r))
            return true;
        for (size_t m = 0; m < osoby_.size(); ++m)
            if (m != n && (nakladaja(r, osoby_[m].Obrys.Ramka) || nakladaja(r, osoby_[m].Obrys.Podpis)))
                return true;
        return false;
    }

    // Captions of generated persons that cover a neighbour or leave the page: one point smaller per
    // round, down to the floor.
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

    bool ulozGrupe(const std::vector<size_t>& czlonkowie, const QRectF& obszar, double srodek, double srodekY,
        const std::vector<int>& czcionki, const std::vector<QSizeF>& rozmiary);

private:
    GF_WachlarzProjekt& projekt_;
    WidokPomiaru widok_;
    QRectF kartka_;
    std::vector<Osoba> osoby_;
};

// Cells of cw x ch in rows from the area's top, each row filled outward from the middle line,
// skipping cells that would cover an obstacle. Empty when the area cannot take n cells.
std::vector<QPointF> komorki(size_t n, double cw, double ch, const QRectF& obszar, double srodek,
    double srodekY, const std::vector<QRectF>& przeszkody, double odstep)
{
    std::vector<QPointF> wynik;
    if (n == 0 || !(cw > 0) || !(ch > 0))
        return wynik;
    const int naStrone = int(obszar.width() / cw) + 2;
    std::vector<double> wiersze;
    for (double gora = obszar.top(); gora + ch <= obszar.bottom() + kTolerancja; gora += ch)
        wiersze.push_back(gora);
    std::stable_sort(wiersze.begin(), wiersze.end(), [&](double a, double b) {
        return std::fabs(a + ch / 2 - srodekY) < std::fabs(b + ch / 2 - srodekY);
    });
    for (const double gora : wiersze) {
        if (wynik.size() >= n)
            break;
        const size_t reszta = n - wynik.size();
        const double start = reszta % 2 == 1 ? 0.0 : 0.5;
        for (int k = 0; k < 2 * naStrone && wynik.size() < n; ++k) {
            // 0, -1, +1, -2, +2 ... (odd rest) or -0.5, +0.5, -1.5, +1.5 ... (even rest)
            const double krok = start + k / 2;
            const double przesuniecie = (k % 2 == 0 ? -1 : 1) * krok;
            if (krok == 0 && k % 2 == 1)
                continue;
            const QRectF komorka(srodek + przesuniecie * cw - cw / 2, gora, cw, ch);
            if (!obszar.adjusted(-kTolerancja, -kTolerancja, kTolerancja, kTolerancja).contains(komorka))
                continue;
            const QRectF zajete = komorka.adjusted(odstep / 4, odstep / 4, -odstep / 4, -odstep / 4);
            if (std::any_of(przeszkody.begin(), przeszkody.end(),
                    [&](const QRectF& r) { return nakladaja(zajete, r); }))
                continue;
            wynik.push_back(komorka.topLeft());
        }
    }
    if (wynik.size() < n)
        wynik.clear();
    return wynik;
}

bool Strona::ulozGrupe(const std::vector<size_t>& czlonkowie, const QRectF& obszar, double srodek,
    double srodekY, const std::vector<int>& czcionki, const std::vector<QSizeF>& rozmiary)
{
    std::vector<QRectF> przeszkody;
    for (size_t m = 0; m < osoby_.size(); ++m) {
        if (std::find(czlonkowie.begin(), czlonkowie.end(), m) != czlonkowie.end())
            continue;
        przeszkody.push_back(osoby_[m].Obrys.Ramka);
        if (!osoby_[m].Obrys.Podpis.isEmpty())
            przeszkody.push_back(osoby_[m].Obrys.Podpis);
    }
    const double odstep = GF_WachlarzDraw::MmToPt(2);
    const int najwieksza = *std::max_element(czcionki.begin(), czcionki.end());
    for (const double skala : { 1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4 }) {
        for (int czcionka = najwieksza; czcionka >= std::min(NajmniejszyPodpis, najwieksza); --czcionka) {
            double cw = 0, ch = 0;
            for (size_t c = 0; c < czlonkowie.size(); ++c) {
                GF_DaneItem& e = element(czlonkowie[c]);
                e.X = 0;
                e.Y = 0;
                e.Width = rozmiary[c].width() * skala;
                e.Height = rozmiary[c].height() * skala;
                e.Style.SignatureFrameFontSize = std::min(czcionki[c], czcionka);
                zmierz(czlonkowie[c]);
                const ObrysOsoby& o = osoby_[czlonkowie[c]].Obrys;
                const QRectF calosc = o.Ramka.united(o.Podpis.isEmpty() ? o.Ramka : o.Podpis);
                cw = std::max(cw, calosc.width() + odstep);
                ch = std::max(ch, calosc.height() + odstep);
            }
            const std::vector<QPointF> miejsca
                = komorki(czlonkowie.size(), cw, ch, obszar, srodek, srodekY, przeszkody, odstep);
            if (miejsca.empty())
                continue;
            for (size_t c = 0; c < czlonkowie.size(); ++c) {
                const ObrysOsoby& o = osoby_[czlonkowie[c]].Obrys;
                const QRectF calosc = o.Ramka.united(o.Podpis.isEmpty() ? o.Ramka : o.Podpis);
                GF_DaneItem& e = element(czlonkowie[c]);
                e.X = std::trunc(miejsca[c].x() + cw / 2 - o.Ramka.center().x());
                e.Y = std::trunc(miejsca[c].y() + odstep / 2 - calosc.top());
                zmierz(czlonkowie[c]);
            }
            return true;
        }
    }
    return false;
}

} // namespace

ObrysOsoby ZmierzOsobe(GF_DaneItem& item, GF_WachlarzProjekt& projekt)
{
    WidokPomiaru widok(projekt);
    return zmierzWWidoku(widok.View, item);
}

void DopasujWygenerowane(GF_WachlarzProjekt& projekt, size_t od, const GrupaDoUlozenia* grupa)
{
    Strona strona(projekt, od);
    bool kolizja = false;
    for (size_t n = 0; n < strona.liczba() && !kolizja; ++n)
        kolizja = strona.wygenerowana(n) && strona.koliduje(n);
    if (!kolizja)
        return;

    std::vector<size_t> czlonkowie;
    std::vector<int> czcionki;
    std::vector<QSizeF> rozmiary;
    if (grupa) {
        for (const size_t indeks : grupa->Elementy) {
            const size_t n = strona.osobaNaPozycji(indeks);
            if (n == strona.liczba())
                continue;
            czlonkowie.push_back(n);
            czcionki.push_back(strona.element(n).Style.SignatureFrameFontSize);
            rozmiary.emplace_back(strona.element(n).Width, strona.element(n).Height);
        }
    }

    std::vector<int> pierwotne;
    for (size_t n = 0; n < strona.liczba(); ++n)
        pierwotne.push_back(strona.element(n).Style.SignatureFrameFontSize);
    strona.zmniejszPodpisy();
    const bool grupaKoliduje
        = std::any_of(czlonkowie.begin(), czlonkowie.end(), [&](size_t n) { return strona.koliduje(n); });
    if (grupaKoliduje) {
        // The group's own positions cannot hold it: afresh in the free area, from the original sizes.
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
        // Its own area first, then anywhere free on the page; failing both, the group keeps its places.
        const QRectF kartka(
            0, 0, GF_WachlarzDraw::CmToPt(projekt.Width), GF_WachlarzDraw::CmToPt(projekt.Height));
        if (!strona.ulozGrupe(czlonkowie, grupa->Obszar, grupa->Srodek, grupa->SrodekY, czcionki, rozmiary)
            && !strona.ulozGrupe(czlonkowie, kartka, grupa->Srodek, grupa->SrodekY, czcionki, rozmiary)) {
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
        strona.zmniejszPodpisy();
    }
}
