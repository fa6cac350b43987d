#include "ui/DopasowanieUkladu.h"

#include "model/Gfprojektunit.h"
#include "render/GfTloRysowanie.h"
#include "render/GfViewItems.h"
#include "render/Gfwachlarzdraw.h"
#include "render/ZasiegWydruku.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace {

constexpr double kTolerancja = 0.01;

double odstepTuszu()
{
    return GF_WachlarzDraw::MmToPt(OdstepTuszuMm);
}

// A view of its own at zoom 1 without scroll: its drawing geometry is the page's.
struct WidokPomiaru {
    explicit WidokPomiaru(GF_WachlarzProjekt& projekt)
    {
        View.Project = &projekt;
        View.Zoom = 1;
    }
    GFView View;
};

// The ink as the export prints it; the caption also as the page view draws it, so that what is kept
// apart touches neither on paper nor on screen.
ObrysOsoby zmierzWWidoku(GFView& view, GF_DaneItem& item, const GF_WachlarzProjekt& projekt)
{
    QRectF zdjecie(item.X, item.Y, item.Width, item.Height);
    if (item.Align == 1)
        zdjecie.translate(-item.Width / 2, 0);
    else if (item.Align == 2)
        zdjecie.translate(-item.Width, 0);
    const ZasiegWydruku druk = ZasiegNaWydruku(item, projekt);
    ObrysOsoby o;
    o.Ramka = druk.Ramka.isEmpty() ? zdjecie : druk.Ramka;
    const QRectF ekran = PersonCaptionBox(view, item, zdjecie);
    o.Podpis = druk.Podpis.isEmpty() ? ekran : ekran.isEmpty() ? druk.Podpis : druk.Podpis.united(ekran);
    return o;
}

bool nakladaja(const QRectF& a, const QRectF& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.intersects(b);
}

// Inks nearer each other than the least distance between persons.
bool blisko(const QRectF& a, const QRectF& b)
{
    const double g = odstepTuszu() - kTolerancja;
    return !a.isEmpty() && !b.isEmpty() && a.adjusted(-g, -g, g, g).intersects(b);
}

QString nazwaOsoby(const GF_DaneItem& e)
{
    const QString nazwa = QString(e.PersonForename + u' ' + e.PersonSurename).simplified();
    return nazwa.isEmpty() ? e.PersonInfo : nazwa;
}

struct Osoba {
    size_t Indeks;
    bool Wygenerowana;
    bool WGrupie;
    int Rola = -1;
    bool WRzedzie = false;
    int Rzad = -1; ///< the row it stands in
    QPointF Szablon; ///< the position the expansion gave it
    ObrysOsoby Obrys;
};

// A place of a row: a person, or the place kept for a missing relative.
struct Miejsce {
    int Osoba = -1;
    int Puste = -1;
    double X0 = 0; ///< the centre as the template puts it
};

class Strona {
public:
    Strona(GF_WachlarzProjekt& projekt, size_t od, const UkladWygenerowanych& uklad)
        : projekt_(projekt)
        , widok_(projekt)
        , obszar_(ObszarDruku(projekt).adjusted(-kTolerancja, -kTolerancja, kTolerancja, kTolerancja))
        , narozniki_(ObszaryNaroznikow(projekt))
        , puste_(uklad.Puste)
    {
        const GrupaDoUlozenia* grupa = uklad.Grupa;
        if (grupa)
            zastrzezone_ = grupa->Zastrzezone;
        std::map<size_t, size_t> poPozycji;
        for (size_t i = 0; i < projekt.Dane.Elementy.size(); ++i) {
            GF_DaneItem& e = projekt.Dane.Elementy[i];
            if (e.TypeItem != GF_TypOsoba)
                continue;
            const bool wGrupie = grupa
                && std::find(grupa->Elementy.begin(), grupa->Elementy.end(), i) != grupa->Elementy.end();
            poPozycji[i] = osoby_.size();
            osoby_.push_back({ i, i >= od, wGrupie, -1, false, -1, QPointF(e.X, e.Y),
                zmierzWWidoku(widok_.View, e, projekt_) });
        }
        for (const std::vector<size_t>& rola : uklad.Role) {
            const int r = int(czcionkiRol_.size());
            czcionkiRol_.push_back(0);
            for (const size_t i : rola)
                if (const auto it = poPozycji.find(i);
                    it != poPozycji.end() && osoby_[it->second].Wygenerowana)
                    osoby_[it->second].Rola = r;
        }
        // The group's members share one size, unless told otherwise.
        int rolaGrupy = -1;
        for (Osoba& o : osoby_)
            if (o.Wygenerowana && o.WGrupie && o.Rola < 0) {
                if (rolaGrupy < 0) {
                    rolaGrupy = int(czcionkiRol_.size());
                    czcionkiRol_.push_back(0);
                }
                o.Rola = rolaGrupy;
            }
        for (Osoba& o : osoby_)
            if (o.Wygenerowana && o.Rola < 0) {
                o.Rola = int(czcionkiRol_.size());
                czcionkiRol_.push_back(0);
            }
        for (Osoba& o : osoby_)
            if (o.Wygenerowana)
                czcionkiRol_[size_t(o.Rola)] = std::max(czcionkiRol_[size_t(o.Rola)],
                    projekt.Dane.Elementy[o.Indeks].Style.SignatureFrameFontSize);
        if (std::isfinite(uklad.Srodek))
            zbudujRzedy(uklad.Srodek);
    }

    GF_DaneItem& element(size_t n) { return projekt_.Dane.Elementy[osoby_[n].Indeks]; }
    size_t liczba() const { return osoby_.size(); }
    bool wygenerowana(size_t n) const { return osoby_[n].Wygenerowana; }
    bool wGrupie(size_t n) const { return osoby_[n].WGrupie; }
    bool stala(size_t n) const { return osoby_[n].Wygenerowana && !osoby_[n].WGrupie; }
    const ObrysOsoby& obrys(size_t n) const { return osoby_[n].Obrys; }
    void zmierz(size_t n) { osoby_[n].Obrys = zmierzWWidoku(widok_.View, element(n), projekt_); }

    // Within the print area and clear of the corner ornaments.
    bool naStronie(const QRectF& r) const
    {
        return r.isEmpty()
            || (obszar_.contains(r)
                && std::none_of(
                    narozniki_.begin(), narozniki_.end(), [&](const QRectF& c) { return nakladaja(r, c); }));
    }

    // The places kept for other roles: the template's and those of missing relatives.
    std::vector<QRectF> zastrzezone() const
    {
        std::vector<QRectF> wynik = zastrzezone_;
        for (const PusteMiejsce& p : puste_)
            wynik.push_back(p.Zajmuje);
        return wynik;
    }

    // A group member's box over a place kept for another role.
    bool naZastrzezonym(size_t n, const QRectF& r) const
    {
        if (!osoby_[n].WGrupie)
            return false;
        const std::vector<QRectF> z = zastrzezone();
        return std::any_of(z.begin(), z.end(), [&](const QRectF& q) { return blisko(r, q); });
    }

    // Whether a box comes near the frame or caption of any person but n (group members only when asked).
    bool nakrywaInnych(size_t n, const QRectF& r, bool zGrupa = true) const
    {
        for (size_t m = 0; m < osoby_.size(); ++m) {
            if (m == n || (!zGrupa && osoby_[m].WGrupie))
                continue;
            if (blisko(r, osoby_[m].Obrys.Ramka) || blisko(r, osoby_[m].Obrys.Podpis))
                return true;
        }
        return false;
    }

    bool podpisKoliduje(size_t n, bool zGrupa = true) const
    {
        const QRectF& p = osoby_[n].Obrys.Podpis;
        if (p.isEmpty())
            return false;
        return !naStronie(p) || naZastrzezonym(n, p) || nakrywaInnych(n, p, zGrupa);
    }

    bool ramkaKoliduje(size_t n, bool zGrupa = true) const
    {
        const QRectF& r = osoby_[n].Obrys.Ramka;
        return !naStronie(r) || naZastrzezonym(n, r) || nakrywaInnych(n, r, zGrupa);
    }

    bool koliduje(size_t n, bool zGrupa = true) const
    {
        return podpisKoliduje(n, zGrupa) || ramkaKoliduje(n, zGrupa);
    }

    bool kolizja() const
    {
        for (size_t n = 0; n < osoby_.size(); ++n)
            if (osoby_[n].Wygenerowana && koliduje(n))
                return true;
        return false;
    }

    // The persons in the template's places (generated, outside the group): their rows are spread about
    // the mirror line and the captions of their roles set smaller together, one point at a time, until
    // none of them comes near another person, the page's edge or an ornament. The group is not looked at.
    void dopasujStale()
    {
        for (;;) {
            for (size_t n = 0; n < osoby_.size(); ++n) {
                if (!stala(n))
                    continue;
                GF_DaneItem& e = element(n);
                if (osoby_[n].WRzedzie) {
                    e.X = osoby_[n].Szablon.x();
                    e.Y = osoby_[n].Szablon.y();
                }
                e.Style.SignatureFrameFontSize = czcionkiRol_[size_t(osoby_[n].Rola)];
                zmierz(n);
            }
            // The rows spread; a caption that still reaches a person of another row (a parent's caption
            // over the proband's photo below) moves out sideways, with its row, as far as clears it.
            najmniejOdSrodka_.clear();
            for (int proba = 0; proba < 6; ++proba) {
                for (size_t n = 0; n < osoby_.size(); ++n)
                    if (stala(n) && osoby_[n].WRzedzie && element(n).X != osoby_[n].Szablon.x()) {
                        element(n).X = osoby_[n].Szablon.x();
                        zmierz(n);
                    }
                przywrocPuste();
                rozsunRzedy();
                if (!odsunOdInnychRzedow())
                    break;
            }
            std::vector<int> doZmiany;
            for (size_t n = 0; n < osoby_.size(); ++n) {
                if (!stala(n))
                    continue;
                const bool przesunieta = element(n).X != osoby_[n].Szablon.x();
                if (podpisKoliduje(n, false) || (przesunieta && ramkaKoliduje(n, false)))
                    doZmiany.push_back(osoby_[n].Rola);
            }
            std::sort(doZmiany.begin(), doZmiany.end());
            doZmiany.erase(std::unique(doZmiany.begin(), doZmiany.end()), doZmiany.end());
            bool zmiana = false;
            for (const int r : doZmiany)
                if (czcionkiRol_[size_t(r)] > NajmniejszyPodpis) {
                    --czcionkiRol_[size_t(r)];
                    zmiana = true;
                }
            if (!zmiana)
                return;
        }
    }

    // For every row member whose caption comes near a person outside its row (the group aside), the
    // least distance from the mirror line that clears it; whether any was found.
    bool odsunOdInnychRzedow()
    {
        const double g = odstepTuszu();
        bool nowe = false;
        for (size_t n = 0; n < osoby_.size(); ++n) {
            if (!stala(n) || !osoby_[n].WRzedzie)
                continue;
            const QRectF& p = osoby_[n].Obrys.Podpis;
            const QRectF& r0 = osoby_[n].Obrys.Ramka;
            const double srodekOsoby = r0.center().x();
            const double d = srodekOsoby - srodek_;
            if (p.isEmpty() || std::fabs(d) < 0.5)
                continue;
            double potrzeba = 0;
            for (size_t m = 0; m < osoby_.size(); ++m) {
                if (m == n || osoby_[m].WGrupie || (osoby_[m].Rzad >= 0 && osoby_[m].Rzad == osoby_[n].Rzad))
                    continue;
                for (const QRectF& r : { osoby_[m].Obrys.Ramka, osoby_[m].Obrys.Podpis })
                    if (blisko(p, r))
                        potrzeba = std::max(
                            potrzeba, d > 0 ? r.right() + g - p.left() : p.right() - (r.left() - g));
            }
            if (potrzeba <= 0)
                continue;
            const double juz = najmniejOdSrodka_.count(n) ? najmniejOdSrodka_[n] : 0.0;
            najmniejOdSrodka_[n] = std::max(juz, std::fabs(d) + potrzeba);
            nowe = true;
        }
        return nowe;
    }

    // The group's captions at their own places: set smaller together, one point at a time, while any of
    // them comes near another person or leaves the print area.
    void zmniejszGrupe()
    {
        for (;;) {
            bool koliduje = false;
            int rola = -1;
            for (size_t n = 0; n < osoby_.size(); ++n)
                if (osoby_[n].WGrupie && osoby_[n].Wygenerowana) {
                    rola = osoby_[n].Rola;
                    koliduje = koliduje || podpisKoliduje(n);
                }
            if (!koliduje || rola < 0 || czcionkiRol_[size_t(rola)] <= NajmniejszyPodpis)
                return;
            --czcionkiRol_[size_t(rola)];
            for (size_t n = 0; n < osoby_.size(); ++n)
                if (osoby_[n].WGrupie && osoby_[n].Wygenerowana) {
                    element(n).Style.SignatureFrameFontSize = czcionkiRol_[size_t(rola)];
                    zmierz(n);
                }
        }
    }

    // Generated persons in no row and outside the group that reach beyond the print area (a long caption
    // under a photo near the edge) move in by as little as brings them inside, where that place is free.
    void przesunDoObszaru()
    {
        for (size_t n = 0; n < osoby_.size(); ++n) {
            if (!osoby_[n].Wygenerowana || osoby_[n].WGrupie || osoby_[n].WRzedzie)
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

    // The persons outside the group whose captions do not fit among the others outside it, or whose row
    // their neighbours' captions spread beyond what the page allows, by name.
    QStringList niezmieszczeni()
    {
        QStringList wynik;
        for (size_t n = 0; n < osoby_.size(); ++n)
            if (stala(n)
                && (podpisKoliduje(n, false)
                    || (element(n).X != osoby_[n].Szablon.x() && ramkaKoliduje(n, false))))
                wynik << nazwaOsoby(projekt_.Dane.Elementy[osoby_[n].Indeks]);
        wynik.removeDuplicates();
        return wynik;
    }

    bool ulozGrupe(const GrupaDoUlozenia& grupa, int* pojemnosc);

private:
    // The rows: the persons outside the group and the places of missing relatives whose slots stand at
    // one height.
    void zbudujRzedy(double srodek)
    {
        srodek_ = srodek;
        std::vector<std::pair<double, Miejsce>> miejsca;
        for (size_t n = 0; n < osoby_.size(); ++n) {
            if (!stala(n))
                continue;
            const GF_DaneItem& e = projekt_.Dane.Elementy[osoby_[n].Indeks];
            miejsca.push_back({ e.Y, { int(n), -1, e.X + e.Width / 2 } });
        }
        for (size_t p = 0; p < puste_.size(); ++p)
            miejsca.push_back({ puste_[p].Slot.top(), { -1, int(p), puste_[p].Slot.center().x() } });
        std::stable_sort(
            miejsca.begin(), miejsca.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < miejsca.size();) {
            std::vector<Miejsce> rzad;
            size_t j = i;
            for (; j < miejsca.size() && miejsca[j].first - miejsca[i].first < 1.0; ++j)
                rzad.push_back(miejsca[j].second);
            std::sort(
                rzad.begin(), rzad.end(), [](const Miejsce& a, const Miejsce& b) { return a.X0 < b.X0; });
            for (const Miejsce& m : rzad)
                if (m.Osoba >= 0) {
                    osoby_[size_t(m.Osoba)].WRzedzie = true;
                    osoby_[size_t(m.Osoba)].Rzad = int(rzedy_.size());
                }
            rzedy_.push_back(std::move(rzad));
            i = j;
        }
        pustePierwotne_ = puste_;
    }

    void przywrocPuste() { puste_ = pustePierwotne_; }

    // What a place takes left and right of its centre.
    std::pair<double, double> zasieg(const Miejsce& m) const
    {
        const QRectF r
            = m.Osoba >= 0 ? osoby_[size_t(m.Osoba)].Obrys.Calosc() : puste_[size_t(m.Puste)].Zajmuje;
        return { m.X0 - r.left(), r.right() - m.X0 };
    }

    // Each row's places move outward from the mirror line by as little as keeps their inks apart, inner
    // places first; a row the template made symmetric stays symmetric.
    void rozsunRzedy()
    {
        const double g = odstepTuszu();
        for (const std::vector<Miejsce>& rzad : rzedy_) {
            std::vector<const Miejsce*> srodkowe, lewe, prawe;
            for (const Miejsce& m : rzad) {
                const double d = m.X0 - srodek_;
                if (std::fabs(d) < 0.5)
                    srodkowe.push_back(&m);
                else if (d > 0)
                    prawe.push_back(&m);
                else
                    lewe.push_back(&m);
            }
            std::reverse(lewe.begin(), lewe.end()); // inner first
            // Distances from the mirror line, and what each place takes toward it and away from it.
            struct Strona1 {
                std::vector<double> d0, d, ku, od;
                // A place moves outward by whole points (its position stays whole), at least as far as asked.
                void ustaw(size_t k, double najmniej)
                {
                    if (najmniej > d[k] + 1e-6)
                        d[k] = d0[k] + std::ceil(najmniej - d0[k] - 1e-6);
                }
            };
            const auto przygotuj = [&](const std::vector<const Miejsce*>& strona, bool prawa) {
                Strona1 s;
                for (const Miejsce* m : strona) {
                    const auto [l, p] = zasieg(*m);
                    s.d0.push_back(std::fabs(m->X0 - srodek_));
                    s.ku.push_back(prawa ? l : p);
                    s.od.push_back(prawa ? p : l);
                }
                s.d = s.d0;
                for (size_t k = 0; k < strona.size(); ++k)
                    if (const int o = strona[k]->Osoba; o >= 0 && najmniejOdSrodka_.count(size_t(o)))
                        s.ustaw(k, najmniejOdSrodka_.at(size_t(o)));
                return s;
            };
            Strona1 L = przygotuj(lewe, false), P = przygotuj(prawe, true);
            double srodekL = 0, srodekP = 0;
            for (const Miejsce* m : srodkowe) {
                const auto [l, p] = zasieg(*m);
                srodekL = std::max(srodekL, l - (srodek_ - m->X0));
                srodekP = std::max(srodekP, p + (srodek_ - m->X0));
            }
            // The template's rows are symmetric up to the whole points its places were cut to.
            bool symetryczny = L.d.size() == P.d.size();
            for (size_t k = 0; symetryczny && k < L.d.size(); ++k)
                symetryczny = std::fabs(L.d0[k] - P.d0[k]) < 5.0;
            if (!symetryczny) {
                ulozRzadBezSymetrii(rzad);
                continue;
            }
            const auto przejdz = [&](Strona1& s, double odSrodka) {
                for (size_t k = 0; k < s.d.size(); ++k) {
                    if (k == 0 && !srodkowe.empty())
                        s.ustaw(k, odSrodka + g + s.ku[k]);
                    else if (k > 0)
                        s.ustaw(k, s.d[k - 1] + s.od[k - 1] + g + s.ku[k]);
                }
            };
            for (int runda = 0; runda < 8; ++runda) {
                const std::vector<double> przed = P.d;
                const std::vector<double> przedL = L.d;
                przejdz(P, srodekP);
                przejdz(L, srodekL);
                // Without a place on the mirror line the two inner places keep apart from each other.
                if (srodkowe.empty() && !L.d.empty() && !P.d.empty()) {
                    const double brak = L.ku[0] + P.ku[0] + g - (L.d[0] + P.d[0]);
                    if (brak > 1e-6) {
                        L.ustaw(0, L.d[0] + brak / 2);
                        P.ustaw(0, P.d[0] + brak / 2);
                    }
                }
                if (symetryczny)
                    for (size_t k = 0; k < L.d.size(); ++k) {
                        // Both places as far out as the farther one.
                        const double dalej = std::max(L.d[k] - L.d0[k], P.d[k] - P.d0[k]);
                        L.ustaw(k, L.d0[k] + dalej);
                        P.ustaw(k, P.d0[k] + dalej);
                    }
                if (przed == P.d && przedL == L.d)
                    break;
            }
            const auto przesun
                = [&](const std::vector<const Miejsce*>& strona, const Strona1& s, double znak) {
                      for (size_t k = 0; k < strona.size(); ++k) {
                          const Miejsce& m = *strona[k];
                          const double dx = znak * std::round(s.d[k] - s.d0[k]);
                          if (dx == 0)
                              continue;
                          if (m.Osoba >= 0) {
                              element(size_t(m.Osoba)).X += dx;
                              zmierz(size_t(m.Osoba));
                          } else {
                              puste_[size_t(m.Puste)].Zajmuje.translate(dx, 0);
                              puste_[size_t(m.Puste)].Slot.translate(dx, 0);
                          }
                      }
                  };
            przesun(lewe, L, -1);
            przesun(prawe, P, 1);
        }
    }

    // A row without a mirror: places whose inks come too near each other move apart as a block, about
    // the mean of where the template puts them, and the row is then held within the print area; the
    // order stays.
    void ulozRzadBezSymetrii(const std::vector<Miejsce>& rzad)
    {
        // Positions are whole points: a point more than the distance between persons.
        const double g = odstepTuszu() + 1;
        const size_t n = rzad.size();
        std::vector<double> c(n), L(n), R(n), od(n, 0.0);
        for (size_t i = 0; i < n; ++i) {
            c[i] = rzad[i].X0;
            std::tie(L[i], R[i]) = zasieg(rzad[i]);
            if (i > 0)
                od[i] = od[i - 1] + R[i - 1] + g + L[i];
        }
        struct Blok {
            size_t a, b;
            double start; ///< where place a stands
        };
        std::vector<Blok> bloki;
        for (size_t i = 0; i < n; ++i) {
            bloki.push_back({ i, i, c[i] });
            while (bloki.size() >= 2) {
                const Blok& poprzedni = bloki[bloki.size() - 2];
                const Blok& ten = bloki.back();
                const double koniec = poprzedni.start + od[poprzedni.b] - od[poprzedni.a];
                if (ten.start - koniec >= od[ten.a] - od[poprzedni.b] - 1e-9)
                    break;
                Blok razem { poprzedni.a, ten.b, 0.0 };
                for (size_t j = razem.a; j <= razem.b; ++j)
                    razem.start += c[j] - (od[j] - od[razem.a]);
                razem.start /= double(razem.b - razem.a + 1);
                bloki.pop_back();
                bloki.back() = razem;
            }
        }
        std::vector<double> x(n);
        for (const Blok& b : bloki)
            for (size_t j = b.a; j <= b.b; ++j)
                x[j] = b.start + od[j] - od[b.a];
        for (size_t j = 0; j < n; ++j)
            x[j] = std::max(x[j], j == 0 ? obszar_.left() + L[0] : x[j - 1] + R[j - 1] + g + L[j]);
        for (size_t j = n; j-- > 0;)
            x[j] = std::min(x[j], j + 1 == n ? obszar_.right() - R[j] : x[j + 1] - L[j + 1] - g - R[j]);
        for (size_t j = 0; j < n; ++j) {
            const double dx = std::round(x[j] - c[j]);
            if (dx == 0)
                continue;
            if (rzad[j].Osoba >= 0) {
                element(size_t(rzad[j].Osoba)).X += dx;
                zmierz(size_t(rzad[j].Osoba));
            } else {
                puste_[size_t(rzad[j].Puste)].Zajmuje.translate(dx, 0);
                puste_[size_t(rzad[j].Puste)].Slot.translate(dx, 0);
            }
        }
    }

    GF_WachlarzProjekt& projekt_;
    WidokPomiaru widok_;
    QRectF obszar_;
    std::vector<QRectF> narozniki_;
    std::vector<QRectF> zastrzezone_;
    std::vector<PusteMiejsce> puste_, pustePierwotne_;
    std::vector<Osoba> osoby_;
    std::vector<int> czcionkiRol_;
    std::vector<std::vector<Miejsce>> rzedy_;
    double srodek_ = 0;
    std::map<size_t, double> najmniejOdSrodka_; ///< row members kept this far from the mirror line
};

// Cells for inks of w x h (the cells' pitch is the ink and the least distance between persons) in rows of
// the area, the rows nearest srodekY first; in each row the stretches free of obstacles (kept at that
// distance) are packed with cells toward the middle line, and the cells nearest it are taken first; at
// most n of them. Gives the top-left corners of the cells' inks.
std::vector<QPointF> komorki(size_t n, double w, double h, const QRectF& obszar, double srodek,
    double srodekY, const std::vector<QRectF>& przeszkody)
{
    std::vector<QPointF> wynik;
    if (n == 0 || !(w > 0) || !(h > 0) || obszar.isEmpty())
        return wynik;
    const double g = odstepTuszu();
    const double cw = w + g, ch = h + g;
    std::vector<double> wiersze;
    for (double gora = obszar.top(); gora + h <= obszar.bottom() + kTolerancja; gora += ch)
        wiersze.push_back(gora);
    std::stable_sort(wiersze.begin(), wiersze.end(),
        [&](double a, double b) { return std::fabs(a + h / 2 - srodekY) < std::fabs(b + h / 2 - srodekY); });
    for (const double gora : wiersze) {
        if (wynik.size() >= n)
            break;
        // The row's free stretches: the area's width less what the obstacles, with the distance kept from
        // them, take of the row's band.
        std::vector<std::pair<double, double>> wolne { { obszar.left(), obszar.right() } };
        const QRectF pas(obszar.left(), gora, obszar.width(), h);
        for (const QRectF& r : przeszkody) {
            // An obstacle at exactly that distance from the band leaves it free.
            const double o = g - kTolerancja;
            const QRectF z = r.adjusted(-o, -o, o, o);
            if (!nakladaja(pas, z))
                continue;
            std::vector<std::pair<double, double>> reszta;
            for (const auto& [a, b] : wolne) {
                if (z.right() <= a || z.left() >= b) {
                    reszta.emplace_back(a, b);
                    continue;
                }
                if (z.left() > a)
                    reszta.emplace_back(a, z.left());
                if (z.right() < b)
                    reszta.emplace_back(z.right(), b);
            }
            wolne = std::move(reszta);
        }
        std::vector<double> lewe; // left edges of the row's inks
        for (const auto& [a, b] : wolne) {
            const int ile = int((b - a + g + kTolerancja) / cw);
            if (ile <= 0)
                continue;
            const double blok = ile * cw - g;
            double start;
            if (b <= srodek)
                start = b - blok;
            else if (a >= srodek)
                start = a;
            else
                start = std::clamp(srodek - blok / 2, a, b - blok);
            for (int i = 0; i < ile; ++i)
                lewe.push_back(start + i * cw);
        }
        std::stable_sort(lewe.begin(), lewe.end(), [&](double a, double b) {
            return std::fabs(a + w / 2 - srodek) < std::fabs(b + w / 2 - srodek);
        });
        for (size_t i = 0; i < lewe.size() && wynik.size() < n; ++i)
            wynik.emplace_back(lewe[i], gora);
    }
    return wynik;
}

bool Strona::ulozGrupe(const GrupaDoUlozenia& grupa, int* pojemnosc)
{
    std::vector<size_t> czlonkowie;
    std::vector<QSizeF> rozmiary;
    int najwieksza = NajmniejszyPodpis;
    for (size_t n = 0; n < osoby_.size(); ++n) {
        if (!osoby_[n].WGrupie)
            continue;
        czlonkowie.push_back(n);
        rozmiary.emplace_back(element(n).Width, element(n).Height);
        najwieksza = std::max(najwieksza, element(n).Style.SignatureFrameFontSize);
    }
    if (czlonkowie.empty())
        return true;
    std::vector<QRectF> przeszkody = narozniki_;
    for (const QRectF& z : zastrzezone())
        przeszkody.push_back(z);
    for (size_t m = 0; m < osoby_.size(); ++m) {
        if (osoby_[m].WGrupie)
            continue;
        przeszkody.push_back(osoby_[m].Obrys.Ramka);
        if (!osoby_[m].Obrys.Podpis.isEmpty())
            przeszkody.push_back(osoby_[m].Obrys.Podpis);
    }
    const QRectF obszar = grupa.Obszar.intersected(obszar_);
    // Persons are kept apart from the obstacles, not from the area's own edges.
    std::vector<QRectF> stare;
    std::vector<int> stareCzcionki;
    for (const size_t n : czlonkowie) {
        const GF_DaneItem& e = element(n);
        stare.emplace_back(e.X, e.Y, e.Width, e.Height);
        stareCzcionki.push_back(e.Style.SignatureFrameFontSize);
    }
    double w = 0, h = 0;
    for (const double skala : { 1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4 }) {
        for (int czcionka = najwieksza; czcionka >= NajmniejszyPodpis; --czcionka) {
            w = 0;
            h = 0;
            for (size_t c = 0; c < czlonkowie.size(); ++c) {
                GF_DaneItem& e = element(czlonkowie[c]);
                e.X = 0;
                e.Y = 0;
                e.Width = std::trunc(rozmiary[c].width() * skala);
                e.Height = std::trunc(rozmiary[c].height() * skala);
                e.Style.SignatureFrameFontSize = czcionka;
                zmierz(czlonkowie[c]);
                const QRectF calosc = osoby_[czlonkowie[c]].Obrys.Calosc();
                // Whole points on either side: the position is whole points.
                w = std::max(w, std::ceil(calosc.width()) + 1);
                h = std::max(h, std::ceil(calosc.height()) + 1);
            }
            const std::vector<QPointF> miejsca
                = komorki(czlonkowie.size(), w, h, obszar, grupa.Srodek, grupa.SrodekY, przeszkody);
            if (miejsca.size() < czlonkowie.size())
                continue;
            for (size_t c = 0; c < czlonkowie.size(); ++c) {
                const QRectF calosc = osoby_[czlonkowie[c]].Obrys.Calosc();
                GF_DaneItem& e = element(czlonkowie[c]);
                e.X = std::ceil(miejsca[c].x() + (w - calosc.width()) / 2 - calosc.left());
                e.Y = std::ceil(miejsca[c].y() - calosc.top());
                zmierz(czlonkowie[c]);
                if (osoby_[czlonkowie[c]].Wygenerowana)
                    czcionkiRol_[size_t(osoby_[czlonkowie[c]].Rola)] = czcionka;
            }
            return true;
        }
    }
    // At the smallest size: how many cells of the group's size the area has.
    if (pojemnosc)
        *pojemnosc
            = int(komorki(size_t(1) << 20, w, h, obszar, grupa.Srodek, grupa.SrodekY, przeszkody).size());
    // Failing its area, the group keeps its places and the page does not hold it.
    for (size_t c = 0; c < czlonkowie.size(); ++c) {
        GF_DaneItem& e = element(czlonkowie[c]);
        e.X = stare[c].x();
        e.Y = stare[c].y();
        e.Width = stare[c].width();
        e.Height = stare[c].height();
        e.Style.SignatureFrameFontSize = stareCzcionki[c];
        zmierz(czlonkowie[c]);
    }
    return false;
}

} // namespace

ObrysOsoby ZmierzOsobe(GF_DaneItem& item, GF_WachlarzProjekt& projekt)
{
    WidokPomiaru widok(projekt);
    return zmierzWWidoku(widok.View, item, projekt);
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

WynikDopasowania DopasujWygenerowane(GF_WachlarzProjekt& projekt, size_t od, const UkladWygenerowanych& uklad)
{
    Strona strona(projekt, od, uklad);
    WynikDopasowania wynik;
    const GrupaDoUlozenia* grupa = uklad.Grupa;
    if (grupa)
        wynik.Grupa = int(grupa->Elementy.size());
    if (!strona.kolizja())
        return wynik;

    strona.przesunDoObszaru();
    strona.dopasujStale();
    bool grupaKoliduje = false;
    for (size_t n = 0; n < strona.liczba(); ++n)
        grupaKoliduje = grupaKoliduje || (strona.wGrupie(n) && strona.koliduje(n));
    if (grupaKoliduje) {
        // At its own places with smaller captions, or else afresh in its own area from its own sizes.
        std::vector<std::pair<QRectF, int>> stare;
        for (size_t n = 0; n < strona.liczba(); ++n)
            if (strona.wGrupie(n))
                stare.emplace_back(QRectF(strona.element(n).X, strona.element(n).Y, strona.element(n).Width,
                                       strona.element(n).Height),
                    strona.element(n).Style.SignatureFrameFontSize);
        strona.zmniejszGrupe();
        bool nadal = false;
        for (size_t n = 0; n < strona.liczba(); ++n)
            nadal = nadal || (strona.wGrupie(n) && strona.koliduje(n));
        if (nadal && grupa) {
            size_t i = 0;
            for (size_t n = 0; n < strona.liczba(); ++n)
                if (strona.wGrupie(n)) {
                    strona.element(n).Style.SignatureFrameFontSize = stare[i++].second;
                    strona.zmierz(n);
                }
            strona.ulozGrupe(*grupa, &wynik.Pojemnosc);
        }
    }
    wynik.Miesci = !strona.kolizja();
    wynik.Niezmieszczeni = strona.niezmieszczeni();
    return wynik;
}
