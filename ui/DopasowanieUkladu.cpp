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

bool gNazwyZwyklejDlugosci = false;

// The words of a text (parts between spaces and hyphens) cut to the ordinary word's length.
QString skrocSlowa(const QString& tekst)
{
    QString wynik;
    int litery = 0;
    for (const QChar c : tekst) {
        if (c.isSpace() || c == u'-') {
            litery = 0;
            wynik += c;
        } else if (++litery <= ZwykleSlowo) {
            wynik += c;
        }
    }
    return wynik;
}

// A name longer than an ordinary one, or with a word longer than an ordinary word.
bool dlugaNazwa(const QString& nazwa)
{
    return nazwa.size() > ZwyklaNazwa || skrocSlowa(nazwa).size() < nazwa.size();
}

// The person's name cut to the ordinary length, its words to the ordinary word's: the surname first,
// then the forenames.
void skrocNazwe(GF_DaneItem& e)
{
    e.PersonForename = skrocSlowa(e.PersonForename);
    e.PersonSurename = skrocSlowa(e.PersonSurename);
    const qsizetype imiona = e.PersonForename.size();
    if (imiona + 1 + e.PersonSurename.size() <= ZwyklaNazwa)
        return;
    e.PersonSurename.truncate(std::max<qsizetype>(0, ZwyklaNazwa - imiona - 1));
    e.PersonForename.truncate(ZwyklaNazwa);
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
    bool BezMiejsca = false; ///< a group member the template gives no place (laid out in free room)
};

// The widths of the cells a group is laid out in: all as wide as the widest member, or each pair as
// wide as its wider member, the members taking the cells widest or narrowest first.
enum class Szerokosci { Rowne, SzerszeNajpierw, WezszeNajpierw };

// Whose inks a person is kept apart from: everybody, everybody outside the group, or everybody but the
// group members without a place of their own (they are laid out after the others).
enum class Inni { Wszyscy, BezGrupy, BezKaskady };

// A row spread about its mirror line by one factor: how far each place moves when every distance `d`
// from the line (signed, left negative) grows by `skala`, by whole points outward, the mirrored places
// of `pary` (left, right) alike, each as far out as the farther needs. Places on the line stay.
std::vector<double> rozsuniecie(
    const std::vector<double>& d, double skala, const std::vector<std::pair<size_t, size_t>>& pary)
{
    std::vector<double> dx(d.size(), 0.0);
    for (size_t i = 0; i < d.size(); ++i)
        dx[i] = std::fabs(d[i]) < 0.5 ? 0.0 : std::ceil(std::fabs(d[i]) * (skala - 1) - 1e-6);
    for (const auto& [l, p] : pary)
        dx[l] = dx[p] = std::max(dx[l], dx[p]);
    for (size_t i = 0; i < d.size(); ++i)
        if (d[i] < 0)
            dx[i] = -dx[i];
    return dx;
}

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
            if (gNazwyZwyklejDlugosci && i >= od)
                skrocNazwe(e);
            const bool bezMiejsca = wGrupie
                && std::find(grupa->BezMiejsca.begin(), grupa->BezMiejsca.end(), i)
                    != grupa->BezMiejsca.end();
            osoby_.push_back({ i, i >= od, wGrupie, -1, false, -1, QPointF(e.X, e.Y),
                zmierzWWidoku(widok_.View, e, projekt_), bezMiejsca });
        }
        if (grupa)
            for (const std::vector<size_t>& rzad : grupa->Rzedy) {
                std::vector<size_t> czlonkowie;
                for (const size_t i : rzad)
                    if (const auto it = poPozycji.find(i);
                        it != poPozycji.end() && osoby_[it->second].WGrupie)
                        czlonkowie.push_back(it->second);
                if (!czlonkowie.empty())
                    rzedyGrupy_.push_back(std::move(czlonkowie));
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

    // The places kept for other roles: the template's and those of missing relatives (while the group is
    // laid out afresh, as they keep them from it).
    std::vector<QRectF> zastrzezone() const
    {
        std::vector<QRectF> wynik = zastrzezone_;
        for (const PusteMiejsce& p : puste_) {
            if (grupaOdNowa_ && !p.OdNowa.isEmpty()) {
                wynik.push_back(p.OdNowa.united(p.Calosc()));
                continue;
            }
            wynik.push_back(p.Zajmuje);
            if (!p.Podpis.isEmpty())
                wynik.push_back(p.Podpis);
        }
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

    // Whether a box comes near the frame or caption of any person but n, of those asked for.
    bool nakrywaInnych(size_t n, const QRectF& r, Inni inni = Inni::Wszyscy) const
    {
        for (size_t m = 0; m < osoby_.size(); ++m) {
            if (m == n || (inni == Inni::BezGrupy && osoby_[m].WGrupie)
                || (inni == Inni::BezKaskady && osoby_[m].BezMiejsca))
                continue;
            if (blisko(r, osoby_[m].Obrys.Ramka) || blisko(r, osoby_[m].Obrys.Podpis))
                return true;
        }
        return false;
    }

    bool podpisKoliduje(size_t n, Inni inni = Inni::Wszyscy) const
    {
        const QRectF& p = osoby_[n].Obrys.Podpis;
        if (p.isEmpty())
            return false;
        return !naStronie(p) || naZastrzezonym(n, p) || nakrywaInnych(n, p, inni);
    }

    bool ramkaKoliduje(size_t n, Inni inni = Inni::Wszyscy) const
    {
        const QRectF& r = osoby_[n].Obrys.Ramka;
        return !naStronie(r) || naZastrzezonym(n, r) || nakrywaInnych(n, r, inni);
    }

    bool koliduje(size_t n, Inni inni = Inni::Wszyscy) const
    {
        return podpisKoliduje(n, inni) || ramkaKoliduje(n, inni);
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
                if (podpisKoliduje(n, Inni::BezGrupy) || (przesunieta && ramkaKoliduje(n, Inni::BezGrupy)))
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

    // The group at the template's places: its rows spread about the mirror line, and its captions set
    // smaller together one point at a time only while that cannot clear them, until every member with a
    // place of its own is clear of everybody; then the members without a place are laid out in the room
    // left. Members that fit where the template puts them stay there. Whether the group fits so; when it
    // does not, it is back as it was.
    bool dopasujGrupe(const GrupaDoUlozenia& grupa)
    {
        std::vector<size_t> czlonkowie, bezMiejsca;
        int rola = -1;
        int najwieksza = NajmniejszyPodpis;
        std::vector<std::pair<QPointF, int>> stare;
        for (size_t n = 0; n < osoby_.size(); ++n) {
            if (!osoby_[n].WGrupie)
                continue;
            czlonkowie.push_back(n);
            if (osoby_[n].BezMiejsca)
                bezMiejsca.push_back(n);
            if (osoby_[n].Wygenerowana)
                rola = osoby_[n].Rola;
            const GF_DaneItem& e = element(n);
            stare.emplace_back(QPointF(e.X, e.Y), e.Style.SignatureFrameFontSize);
            najwieksza = std::max(najwieksza, e.Style.SignatureFrameFontSize);
        }
        if (czlonkowie.empty())
            return true;
        const auto zMiejscemKoliduje
            = [&](size_t n) { return !osoby_[n].BezMiejsca && koliduje(n, Inni::BezKaskady); };
        // The group at the given caption size, its rows spread by their whole factors, or also as far as
        // the page and the ornaments let them; whether it is clear.
        const auto uloz = [&](int czcionka, bool czesciowo) {
            for (const size_t n : czlonkowie) {
                GF_DaneItem& e = element(n);
                e.X = osoby_[n].Szablon.x();
                e.Y = osoby_[n].Szablon.y();
                e.Style.SignatureFrameFontSize = czcionka;
                zmierz(n);
            }
            // A row spread may clear the way for another: twice over.
            for (int runda = 0; runda < 2; ++runda)
                for (const std::vector<size_t>& rzad : rzedyGrupy_)
                    if (std::any_of(rzad.begin(), rzad.end(), zMiejscemKoliduje))
                        rozsunRzadGrupy(rzad, grupa.Srodek, czesciowo);
            if (std::any_of(czlonkowie.begin(), czlonkowie.end(), zMiejscemKoliduje))
                return false;
            if (!bezMiejsca.empty()) {
                std::vector<QSizeF> rozmiary;
                for (const size_t n : bezMiejsca)
                    rozmiary.emplace_back(element(n).Width, element(n).Height);
                if (!ulozWKomorkach(bezMiejsca, rozmiary, czcionka, grupa, nullptr))
                    return false;
            }
            if (rola >= 0)
                czcionkiRol_[size_t(rola)] = czcionka;
            return true;
        };
        // The group keeps its places where its rows spread by their whole factors clear it at some size;
        // from there up, a row the page or an ornament stops spreads as far as they let it, and the
        // captions are as large as that clears.
        int najmniejsza = NajmniejszyPodpis - 1;
        for (int czcionka = najwieksza; czcionka >= NajmniejszyPodpis; --czcionka)
            if (uloz(czcionka, false)) {
                najmniejsza = czcionka;
                break;
            }
        if (najmniejsza >= NajmniejszyPodpis) {
            for (int czcionka = najwieksza; czcionka > najmniejsza; --czcionka)
                if (uloz(czcionka, true))
                    return true;
            return uloz(najmniejsza, false);
        }
        for (size_t c = 0; c < czlonkowie.size(); ++c) {
            GF_DaneItem& e = element(czlonkowie[c]);
            e.X = stare[c].first.x();
            e.Y = stare[c].first.y();
            e.Style.SignatureFrameFontSize = stare[c].second;
            zmierz(czlonkowie[c]);
        }
        return false;
    }

    // A row of the group spread about the mirror line: every member's distance from the line grows by one
    // factor, the least that keeps the members' inks apart and clear of everybody with a place, as far as
    // the print area reaches; so the template's even gaps stay even and its symmetric halves mirror each
    // other (each as far out as the wider one needs). Where the page stops that factor and `czesciowo`, the
    // row spreads as far as the page and the ornaments let it, as a row of the template's places does, its
    // gaps kept even. Whether the row came clear; when not, it stands at the template's places.
    bool rozsunRzadGrupy(std::vector<size_t> rzad, double srodek, bool czesciowo)
    {
        const auto srodekSzablonu
            = [&](size_t n) { return osoby_[n].Szablon.x() + element(n).Width / 2 - srodek; };
        std::sort(rzad.begin(), rzad.end(),
            [&](size_t a, size_t b) { return srodekSzablonu(a) < srodekSzablonu(b); });
        std::vector<double> d;
        std::vector<ObrysOsoby> baza;
        double najdalej = 0;
        for (const size_t n : rzad) {
            GF_DaneItem& e = element(n);
            e.X = osoby_[n].Szablon.x();
            zmierz(n);
            d.push_back(srodekSzablonu(n));
            baza.push_back(osoby_[n].Obrys);
            najdalej = std::max(najdalej, std::fabs(d.back()));
        }
        const auto ustaw = [&](const std::vector<double>& dx) {
            for (size_t i = 0; i < rzad.size(); ++i) {
                element(rzad[i]).X = osoby_[rzad[i]].Szablon.x() + dx[i];
                osoby_[rzad[i]].Obrys
                    = { baza[i].Ramka.translated(dx[i], 0), baza[i].Podpis.translated(dx[i], 0) };
            }
        };
        if (najdalej < 0.5)
            return !std::any_of(
                rzad.begin(), rzad.end(), [&](size_t n) { return koliduje(n, Inni::BezKaskady); });
        const double g = odstepTuszu();
        double skala = 1;
        for (size_t i = 0; i + 1 < rzad.size(); ++i) {
            const QRectF a = baza[i].Calosc(), b = baza[i + 1].Calosc();
            const double rozstaw = d[i + 1] - d[i];
            if (rozstaw < 0.5 || a.bottom() + g < b.top() || b.bottom() + g < a.top())
                continue;
            skala = std::max(
                skala, ((a.right() - (srodek + d[i])) + g + ((srodek + d[i + 1]) - b.left())) / rozstaw);
        }
        // The k-th members from the line on either side, when the template mirrors them.
        std::vector<std::pair<size_t, size_t>> pary;
        size_t lewych = 0;
        while (lewych < d.size() && d[lewych] <= -0.5)
            ++lewych;
        size_t prawy = lewych;
        while (prawy < d.size() && d[prawy] < 0.5)
            ++prawy;
        for (size_t k = 0; k < lewych && prawy + k < d.size(); ++k)
            if (std::fabs(-d[lewych - 1 - k] - d[prawy + k]) < 5.0)
                pary.emplace_back(lewych - 1 - k, prawy + k);
        const auto wolny = [&]() {
            return !std::any_of(
                rzad.begin(), rzad.end(), [&](size_t n) { return koliduje(n, Inni::BezKaskady); });
        };
        for (int proba = 0; proba < 1000; ++proba, skala += 1 / najdalej) {
            ustaw(rozsuniecie(d, skala, pary));
            if (wolny())
                return true;
            const bool poza = std::any_of(rzad.begin(), rzad.end(), [&](size_t n) {
                const QRectF c = osoby_[n].Obrys.Calosc();
                return c.left() < obszar_.left() || c.right() > obszar_.right();
            });
            if (poza) {
                // As far as the page and the ornaments let it, as a row of the template's places, its
                // even gaps kept.
                if (czesciowo) {
                    ustaw(rozsuniecieCzesciowe(baza, d, rozsuniecie(d, skala, pary), pary, true));
                    if (wolny())
                        return true;
                }
                break;
            }
        }
        ustaw(std::vector<double>(rzad.size(), 0.0));
        return false;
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
                && (podpisKoliduje(n, Inni::BezGrupy)
                    || (element(n).X != osoby_[n].Szablon.x() && ramkaKoliduje(n, Inni::BezGrupy))))
                wynik << nazwaOsoby(projekt_.Dane.Elementy[osoby_[n].Indeks]);
        wynik.removeDuplicates();
        return wynik;
    }

    // The group's members whose names or words are longer than the ordinary ones, by name.
    QStringList dlugieWGrupie() const
    {
        QStringList wynik;
        for (const Osoba& o : osoby_) {
            const GF_DaneItem& e = projekt_.Dane.Elementy[o.Indeks];
            if (o.Wygenerowana && o.WGrupie && dlugaNazwa(nazwaOsoby(e)))
                wynik << nazwaOsoby(e);
        }
        wynik.removeDuplicates();
        return wynik;
    }

    bool ulozGrupe(const GrupaDoUlozenia& grupa, int* pojemnosc);
    bool ulozWKomorkach(const std::vector<size_t>& czlonkowie, const std::vector<QSizeF>& rozmiary,
        int czcionka, const GrupaDoUlozenia& grupa, int* pojemnosc,
        Szerokosci szerokosci = Szerokosci::Rowne);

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
        const QRectF r = obszarMiejsca(m);
        return { m.X0 - r.left(), r.right() - m.X0 };
    }

    // A row whose places come too near each other spreads about the mirror line: every place's distance
    // from the line grows by one factor, the least that keeps the inks apart (and a caption clear of the
    // rows it reached), so the gaps the template made even stay even. The two halves of a row the template
    // made symmetric move alike, each as the wider one needs.
    void rozsunRzedy()
    {
        for (const std::vector<Miejsce>& rzad : rzedy_) {
            std::vector<double> d; // signed distances from the mirror line
            std::vector<std::pair<double, double>> zasiegi;
            size_t lewych = 0, prawych = 0;
            for (const Miejsce& m : rzad) {
                d.push_back(m.X0 - srodek_);
                zasiegi.push_back(zasieg(m));
                if (d.back() <= -0.5)
                    ++lewych;
                else if (d.back() >= 0.5)
                    ++prawych;
            }
            // The template's rows are symmetric up to the whole points its places were cut to.
            bool symetryczny = lewych == prawych;
            for (size_t k = 0; symetryczny && k < lewych; ++k)
                symetryczny = std::fabs(std::fabs(d[lewych - 1 - k]) - d[rzad.size() - prawych + k]) < 5.0;
            if (!symetryczny) {
                ulozRzadBezSymetrii(rzad);
                continue;
            }
            const double g = odstepTuszu();
            double skala = 1;
            double najdalej = 0;
            for (size_t i = 0; i < rzad.size(); ++i)
                najdalej = std::max(najdalej, std::fabs(d[i]));
            for (size_t i = 0; i + 1 < rzad.size(); ++i) {
                const double rozstaw = d[i + 1] - d[i];
                if (rozstaw > 0.5 && blisko(obszarMiejsca(rzad[i]), obszarMiejsca(rzad[i + 1])))
                    skala = std::max(skala, (zasiegi[i].second + g + zasiegi[i + 1].first) / rozstaw);
            }
            for (size_t i = 0; i < rzad.size(); ++i)
                if (const int o = rzad[i].Osoba;
                    o >= 0 && najmniejOdSrodka_.count(size_t(o)) && std::fabs(d[i]) >= 0.5)
                    skala = std::max(skala, najmniejOdSrodka_.at(size_t(o)) / std::fabs(d[i]));
            if (skala <= 1 || najdalej < 0.5)
                continue;
            // The k-th places from the line on either side move alike. Rounded to whole points,
            // neighbours may still come near: a little further then.
            std::vector<std::pair<size_t, size_t>> pary;
            for (size_t k = 0; k < lewych; ++k)
                pary.emplace_back(lewych - 1 - k, rzad.size() - prawych + k);
            std::vector<double> juz(rzad.size(), 0.0);
            const auto ustaw = [&](double s) {
                const std::vector<double> dx = rozsuniecie(d, s, pary);
                for (size_t i = 0; i < rzad.size(); ++i) {
                    przesunMiejsce(rzad[i], dx[i] - juz[i]);
                    juz[i] = dx[i];
                }
            };
            // What of a place may not reach the page's edge or an ornament: a person's frame and caption,
            // or what is kept for a missing relative.
            const auto czesci = [&](const Miejsce& m) -> ObrysOsoby {
                if (m.Osoba >= 0)
                    return osoby_[size_t(m.Osoba)].Obrys;
                return { puste_[size_t(m.Puste)].Zajmuje, puste_[size_t(m.Puste)].Podpis };
            };
            ustaw(1);
            std::vector<ObrysOsoby> baza;
            for (const Miejsce& m : rzad)
                baza.push_back(czesci(m));
            bool rozsuniety = false;
            for (int proba = 0; proba < 1000; ++proba, skala += 1 / najdalej) {
                ustaw(skala);
                bool naStronieRzad = true;
                for (size_t i = 0; i < rzad.size() && naStronieRzad; ++i)
                    naStronieRzad = naStronieMiejsce(baza[i], czesci(rzad[i]));
                if (!naStronieRzad)
                    break;
                bool blisko1 = false;
                for (size_t i = 0; i + 1 < rzad.size(); ++i)
                    blisko1 = blisko1 || blisko(obszarMiejsca(rzad[i]), obszarMiejsca(rzad[i + 1]));
                if (!blisko1) {
                    rozsuniety = true;
                    break;
                }
            }
            if (rozsuniety)
                continue;
            // The whole factor would take the row off the page: it spreads as far as the page and the
            // ornaments let it, and the captions are set smaller from there.
            const std::vector<double> dx
                = rozsuniecieCzesciowe(baza, d, rozsuniecie(d, skala, pary), pary, false);
            ustaw(1);
            for (size_t i = 0; i < rzad.size(); ++i)
                przesunMiejsce(rzad[i], dx[i]);
        }
    }

    // Whether a place's parts (frame and caption) moved from where the template puts them (`baza`) stay
    // within the print area's width and off the corner ornaments; an ornament a part already covers where
    // the template puts it is its own business.
    bool naStronieMiejsce(const ObrysOsoby& baza, const ObrysOsoby& teraz) const
    {
        const QRectF r = teraz.Calosc();
        if (r.left() < obszar_.left() || r.right() > obszar_.right())
            return false;
        for (const QRectF& n : narozniki_)
            if ((!nakladaja(baza.Ramka, n) && nakladaja(teraz.Ramka, n))
                || (!nakladaja(baza.Podpis, n) && nakladaja(teraz.Podpis, n)))
                return false;
        return true;
    }

    // A mirrored row that its whole factor would take off the page or onto an ornament: each place moves
    // out towards where that factor puts it (`cel`, signed), the mirrored places of `pary` (left, right)
    // alike, as far as the print area and the ornaments let it and, from the outside in, no nearer the
    // place outside it on its side than the least distance between persons. `baza`: each place's frame and
    // caption where the template puts it, the places in the order of their distances `d` from the mirror
    // line (signed, left negative); places on the line stay. With `rowneOdstepy` the row keeps even gaps
    // (see below). Gives each place's move, by whole points.
    std::vector<double> rozsuniecieCzesciowe(const std::vector<ObrysOsoby>& baza,
        const std::vector<double>& d, const std::vector<double>& cel,
        const std::vector<std::pair<size_t, size_t>>& pary, bool rowneOdstepy) const
    {
        const size_t n = baza.size();
        const auto przesuniete = [&](size_t i, double dx) {
            return ObrysOsoby { baza[i].Ramka.translated(dx, 0), baza[i].Podpis.translated(dx, 0) };
        };
        // The places that move alike, outermost first: the mirrored pairs, and the places without a
        // mirror on their own (none: n).
        std::vector<std::pair<size_t, size_t>> grupy;
        std::vector<bool> wParze(n, false);
        for (const auto& [l, p] : pary) {
            grupy.emplace_back(l, p);
            wParze[l] = wParze[p] = true;
        }
        for (size_t i = 0; i < n; ++i)
            if (!wParze[i] && std::fabs(d[i]) >= 0.5)
                grupy.emplace_back(d[i] < 0 ? i : n, d[i] < 0 ? n : i);
        const auto odLinii = [&](const std::pair<size_t, size_t>& g) {
            return std::max(g.first < n ? -d[g.first] : 0.0, g.second < n ? d[g.second] : 0.0);
        };
        std::stable_sort(grupy.begin(), grupy.end(),
            [&](const auto& a, const auto& b) { return odLinii(a) > odLinii(b); });
        std::vector<double> v(n, 0.0); // how far each place moves out
        for (const auto& para : grupy) {
            // Plain names, not a structured binding, as the lambdas below take them.
            const size_t l = para.first, p = para.second;
            double w = std::max(l < n ? std::fabs(cel[l]) : 0.0, p < n ? std::fabs(cel[p]) : 0.0);
            const auto moze = [&](double o) {
                return (l >= n || naStronieMiejsce(baza[l], przesuniete(l, -o)))
                    && (p >= n || naStronieMiejsce(baza[p], przesuniete(p, o)));
            };
            // The place outside it on its side, where it went.
            const auto blizej = [&](double o) {
                return (l < n && l > 0 && d[l - 1] <= -0.5
                           && blisko(przesuniete(l, -o).Calosc(), przesuniete(l - 1, -v[l - 1]).Calosc()))
                    || (p < n && p + 1 < n && d[p + 1] >= 0.5
                        && blisko(przesuniete(p, o).Calosc(), przesuniete(p + 1, v[p + 1]).Calosc()));
            };
            while (w > 0 && !moze(w))
                w -= 1;
            while (w > 0 && blizej(w))
                w -= 1;
            w = std::max(0.0, w);
            if (l < n)
                v[l] = w;
            if (p < n)
                v[p] = w;
        }
        // Even gaps kept (a row whose places all mirror each other): from the outermost pair in, the pairs
        // stand at one step, the largest that keeps any two neighbours on a side apart (and no less than
        // the template's); without a mirror for every place, the row stays.
        if (rowneOdstepy && grupy.size() >= 2) {
            if (!std::all_of(
                    grupy.begin(), grupy.end(), [&](const auto& g) { return g.first < n && g.second < n; }))
                return std::vector<double>(n, 0.0);
            const double g = odstepTuszu();
            // How far apart the centres of two places on one side (inner a, outer b) must stand.
            const auto potrzeba = [&](size_t a, size_t b) {
                const QRectF ra = baza[a].Calosc(), rb = baza[b].Calosc();
                if (ra.bottom() + g < rb.top() || rb.bottom() + g < ra.top())
                    return 0.0;
                const double teraz = std::fabs(d[b] - d[a]);
                const double przerwa = d[b] > 0 ? rb.left() - ra.right() : ra.left() - rb.right();
                return teraz + g - przerwa;
            };
            double krok = 0;
            for (size_t k = 0; k + 1 < grupy.size(); ++k) {
                const auto [lz, pz] = grupy[k];
                const auto [lw, pw] = grupy[k + 1];
                krok = std::max(
                    { krok, odLinii(grupy[k]) - odLinii(grupy[k + 1]), potrzeba(lw, lz), potrzeba(pw, pz) });
            }
            krok = std::ceil(krok);
            const double skraj = odLinii(grupy.front()) + v[grupy.front().first];
            for (size_t k = 1; k < grupy.size(); ++k)
                v[grupy[k].first] = v[grupy[k].second]
                    = std::round(skraj - double(k) * krok - odLinii(grupy[k]));
        }
        for (size_t i = 0; i < n; ++i)
            if (d[i] < 0)
                v[i] = -v[i];
        return v;
    }

    // What a place of a row takes: its person's ink, or what is kept for a missing relative.
    QRectF obszarMiejsca(const Miejsce& m) const
    {
        return m.Osoba >= 0 ? osoby_[size_t(m.Osoba)].Obrys.Calosc() : puste_[size_t(m.Puste)].Calosc();
    }

    void przesunMiejsce(const Miejsce& m, double dx)
    {
        if (dx == 0)
            return;
        if (m.Osoba >= 0) {
            element(size_t(m.Osoba)).X += dx;
            zmierz(size_t(m.Osoba));
        } else {
            puste_[size_t(m.Puste)].Zajmuje.translate(dx, 0);
            puste_[size_t(m.Puste)].Podpis.translate(dx, 0);
            puste_[size_t(m.Puste)].Slot.translate(dx, 0);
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
        for (size_t j = 0; j < n; ++j)
            przesunMiejsce(rzad[j], std::round(x[j] - c[j]));
    }

    GF_WachlarzProjekt& projekt_;
    WidokPomiaru widok_;
    QRectF obszar_;
    std::vector<QRectF> narozniki_;
    std::vector<QRectF> zastrzezone_;
    std::vector<PusteMiejsce> puste_, pustePierwotne_;
    bool grupaOdNowa_ = false; ///< the group is being laid out afresh in its own area
    std::vector<Osoba> osoby_;
    std::vector<int> czcionkiRol_;
    std::vector<std::vector<Miejsce>> rzedy_;
    std::vector<std::vector<size_t>> rzedyGrupy_; ///< the group's rows as the template lays them out
    double srodek_ = 0;
    std::map<size_t, double> najmniejOdSrodka_; ///< row members kept this far from the mirror line
};

// Cells for inks of height h in rows of the area, the rows nearest srodekY first, each cell as wide as
// `szerokosci` gives for the member that takes it (members take the cells in order; the last width for
// any beyond), with the least distance between persons between the cells. In each row the cells stand in
// pairs mirrored about the middle line, inner pairs first, each pair as wide as its wider member and as
// far out as the side with the nearer obstacles needs (obstacles are kept at that distance), with a cell
// on the line itself when the row is to take an odd number and the line is free; at most n of them. Gives
// the cells' inks, in the order the members take them.
std::vector<QRectF> komorki(size_t n, const std::vector<double>& szerokosci, double h, const QRectF& obszar,
    double srodek, double srodekY, const std::vector<QRectF>& przeszkody)
{
    std::vector<QRectF> wynik;
    if (n == 0 || szerokosci.empty() || !(h > 0) || obszar.isEmpty())
        return wynik;
    const auto szer = [&](size_t j) { return szerokosci[std::min(j, szerokosci.size() - 1)]; };
    if (!std::all_of(szerokosci.begin(), szerokosci.end(), [](double w) { return w > 0; }))
        return wynik;
    const double g = odstepTuszu();
    const double ch = h + g;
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
        const auto wolna = [&](double lewa, double w) {
            return std::any_of(wolne.begin(), wolne.end(), [&](const std::pair<double, double>& p) {
                return lewa >= p.first - kTolerancja && lewa + w <= p.second + kTolerancja;
            });
        };
        // The row's cells (left edges and widths, in the order the members take them), with or without a
        // cell on the middle line.
        const size_t pierwszy = wynik.size();
        const auto uloz = [&](bool naSrodku) {
            std::vector<std::pair<double, double>> lewe;
            size_t j = pierwszy;
            // t: the distance of the pair's inner edges from the line, by whole points.
            double t = g / 2;
            if (naSrodku) {
                lewe.emplace_back(srodek - szer(j) / 2, szer(j));
                t = szer(j) / 2 + g;
                ++j;
            }
            for (double w = std::max(szer(j), szer(j + 1)); srodek + t + w <= obszar.right() + kTolerancja
                 && srodek - t - w >= obszar.left() - kTolerancja;
                 w = std::max(szer(j), szer(j + 1))) {
                if (wolna(srodek + t, w) && wolna(srodek - t - w, w)) {
                    lewe.emplace_back(srodek - t - w, w);
                    lewe.emplace_back(srodek + t, w);
                    t += w + g;
                    j += 2;
                } else {
                    t += 1;
                }
            }
            return lewe;
        };
        const size_t zostalo = n - wynik.size();
        const std::vector<std::pair<double, double>> bez = uloz(false);
        std::vector<std::pair<double, double>> lewe = bez;
        if (wolna(srodek - szer(pierwszy) / 2, szer(pierwszy))) {
            const std::vector<std::pair<double, double>> z = uloz(true);
            const bool wszystkie = zostalo >= std::max(z.size(), bez.size());
            if ((wszystkie && z.size() > bez.size())
                || (!wszystkie && z.size() >= zostalo && (zostalo % 2 == 1 || bez.size() < zostalo)))
                lewe = z;
        }
        for (size_t i = 0; i < lewe.size() && wynik.size() < n; ++i)
            wynik.emplace_back(lewe[i].first, gora, lewe[i].second, h);
    }
    return wynik;
}

bool Strona::ulozWKomorkach(const std::vector<size_t>& czlonkowie, const std::vector<QSizeF>& rozmiary,
    int czcionka, const GrupaDoUlozenia& grupa, int* pojemnosc, Szerokosci szerokosciKomorek)
{
    std::vector<QRectF> przeszkody = narozniki_;
    for (const QRectF& z : zastrzezone())
        przeszkody.push_back(z);
    for (size_t m = 0; m < osoby_.size(); ++m) {
        if (std::find(czlonkowie.begin(), czlonkowie.end(), m) != czlonkowie.end())
            continue;
        przeszkody.push_back(osoby_[m].Obrys.Ramka);
        if (!osoby_[m].Obrys.Podpis.isEmpty())
            przeszkody.push_back(osoby_[m].Obrys.Podpis);
    }
    // Persons are kept apart from the obstacles, not from the area's own edges.
    const QRectF obszar = grupa.Obszar.intersected(obszar_);
    double w = 0, h = 0;
    std::vector<double> szerokosci;
    for (size_t c = 0; c < czlonkowie.size(); ++c) {
        GF_DaneItem& e = element(czlonkowie[c]);
        e.X = 0;
        e.Y = 0;
        e.Width = rozmiary[c].width();
        e.Height = rozmiary[c].height();
        e.Style.SignatureFrameFontSize = czcionka;
        zmierz(czlonkowie[c]);
        const QRectF calosc = osoby_[czlonkowie[c]].Obrys.Calosc();
        // Whole points on either side: the position is whole points.
        szerokosci.push_back(std::ceil(calosc.width()) + 1);
        w = std::max(w, szerokosci.back());
        h = std::max(h, std::ceil(calosc.height()) + 1);
    }
    // The order the members take the cells: as they come, or, with cells of their own widths, by width
    // (so that a pair of cells takes two of like widths).
    std::vector<size_t> kolejnosc(czlonkowie.size());
    for (size_t c = 0; c < kolejnosc.size(); ++c)
        kolejnosc[c] = c;
    if (szerokosciKomorek != Szerokosci::Rowne) {
        std::stable_sort(kolejnosc.begin(), kolejnosc.end(), [&](size_t a, size_t b) {
            return szerokosciKomorek == Szerokosci::WezszeNajpierw ? szerokosci[a] < szerokosci[b]
                                                                   : szerokosci[a] > szerokosci[b];
        });
        std::vector<double> poKolei;
        for (const size_t c : kolejnosc)
            poKolei.push_back(szerokosci[c]);
        szerokosci = std::move(poKolei);
    } else {
        szerokosci = { w };
    }
    if (pojemnosc)
        *pojemnosc = int(
            komorki(size_t(1) << 20, szerokosci, h, obszar, grupa.Srodek, grupa.SrodekY, przeszkody).size());
    const std::vector<QRectF> miejsca
        = komorki(czlonkowie.size(), szerokosci, h, obszar, grupa.Srodek, grupa.SrodekY, przeszkody);
    if (miejsca.size() < czlonkowie.size())
        return false;
    for (size_t k = 0; k < czlonkowie.size(); ++k) {
        const size_t n = czlonkowie[kolejnosc[k]];
        const QRectF calosc = osoby_[n].Obrys.Calosc();
        GF_DaneItem& e = element(n);
        e.X = std::ceil(miejsca[k].x() + (miejsca[k].width() - calosc.width()) / 2 - calosc.left());
        e.Y = std::ceil(miejsca[k].y() - calosc.top());
        zmierz(n);
    }
    return true;
}

bool Strona::ulozGrupe(const GrupaDoUlozenia& grupa, int* pojemnosc)
{
    std::vector<size_t> czlonkowie;
    std::vector<QSizeF> rozmiary;
    std::vector<QRectF> stare;
    std::vector<int> stareCzcionki;
    int najwieksza = NajmniejszyPodpis;
    int rola = -1;
    for (size_t n = 0; n < osoby_.size(); ++n) {
        if (!osoby_[n].WGrupie)
            continue;
        const GF_DaneItem& e = element(n);
        czlonkowie.push_back(n);
        rozmiary.emplace_back(e.Width, e.Height);
        stare.emplace_back(e.X, e.Y, e.Width, e.Height);
        stareCzcionki.push_back(e.Style.SignatureFrameFontSize);
        najwieksza = std::max(najwieksza, e.Style.SignatureFrameFontSize);
        if (osoby_[n].Wygenerowana)
            rola = osoby_[n].Rola;
    }
    if (czlonkowie.empty())
        return true;
    const auto wRozmiarze = [&](double skala) {
        std::vector<QSizeF> r;
        for (const QSizeF& z : rozmiary)
            r.emplace_back(std::trunc(z.width() * skala), std::trunc(z.height() * skala));
        return r;
    };
    // Missing relatives' places keep from the group laid out afresh what they keep from such a group.
    grupaOdNowa_ = true;
    const struct Koniec {
        bool& Flaga;
        ~Koniec() { Flaga = false; }
    } koniec { grupaOdNowa_ };
    // Cells as wide as the widest member; where no size lets them hold the group, each pair of cells as
    // wide as its wider member, so that a few long names do not widen every cell: the wider ones nearest
    // the middle, or else the narrower ones.
    for (const Szerokosci szerokosci :
        { Szerokosci::Rowne, Szerokosci::SzerszeNajpierw, Szerokosci::WezszeNajpierw })
        for (const double skala : { 1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4 })
            for (int czcionka = najwieksza; czcionka >= NajmniejszyPodpis; --czcionka)
                if (ulozWKomorkach(czlonkowie, wRozmiarze(skala), czcionka, grupa, nullptr, szerokosci)) {
                    if (rola >= 0)
                        czcionkiRol_[size_t(rola)] = czcionka;
                    return true;
                }
    // At the smallest size: how many cells of the group's size the area has.
    ulozWKomorkach(czlonkowie, wRozmiarze(0.4), NajmniejszyPodpis, grupa, pojemnosc);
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
    // At its own places, its rows spread and its captions smaller, or else afresh in its own area.
    if (grupaKoliduje && grupa && !strona.dopasujGrupe(*grupa))
        strona.ulozGrupe(*grupa, &wynik.Pojemnosc);
    wynik.Miesci = !strona.kolizja();
    wynik.Niezmieszczeni = strona.niezmieszczeni();
    wynik.DlugieWGrupie = strona.dlugieWGrupie();
    return wynik;
}

NazwyZwyklejDlugosci::NazwyZwyklejDlugosci()
    : Poprzednio(gNazwyZwyklejDlugosci)
{
    gNazwyZwyklejDlugosci = true;
}

NazwyZwyklejDlugosci::~NazwyZwyklejDlugosci()
{
    gNazwyZwyklejDlugosci = Poprzednio;
}

bool NazwyZwyklejDlugosci::Aktywne()
{
    return gNazwyZwyklejDlugosci;
}
