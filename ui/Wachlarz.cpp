#include "ui/Wachlarz.h"

#include "genealogy/WtBaza.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/ZasiegWydruku.h"
#include "ui/DopasowanieUkladu.h"
#include "ui/WstawianieOsob.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr int kMaxPokolen = 10;
constexpr double kMaxDlugoscCm = 100.0;

// A length edit: its number in cm (the unit suffix tolerated) as whole points.
int dlugosc(const QString& tekst, double rezerwaCm)
{
    QString t = tekst.trimmed();
    if (t.endsWith(QLatin1String("cm"), Qt::CaseInsensitive))
        t = t.chopped(2).trimmed();
    const double cm = std::clamp(TekstNaDouble(t, rezerwaCm, true), 0.0, kMaxDlugoscCm);
    return Obetnij(GF_WachlarzDraw::MmToPt(cm * 10.0));
}

} // namespace

WymiaryWachlarza OdczytajWymiary(const ParametryWachlarza& p)
{
    WymiaryWachlarza w;
    w.Pokolenia = TekstNaInt(p.Pokolenia.trimmed(), 5, true, true, 1, kMaxPokolen);
    w.Pokolenia = std::clamp(w.Pokolenia, 1, kMaxPokolen);
    w.PW = dlugosc(p.ZdjecieW, 2);
    w.PH = dlugosc(p.ZdjecieH, 3);
    // The page margins keep every photo frame (a millimetre beyond its box) off the print margin.
    const int najmniejszy = Obetnij(GF_WachlarzDraw::MmToPt(MarginesDrukuMm + 1)) + 1;
    w.ML = std::max(dlugosc(p.MarginLeft, 3), najmniejszy);
    w.MR = std::max(dlugosc(p.MarginRight, 3), najmniejszy);
    w.MT = std::max(dlugosc(p.MarginTop, 5), najmniejszy);
    w.MB = std::max(dlugosc(p.MarginBottom, 3), najmniejszy);
    w.SX = dlugosc(p.SpaceX, 2);
    w.SY = dlugosc(p.SpaceY, 3);
    w.SF = dlugosc(p.SpaceF, 1);
    return w;
}

void WypelnijPrzodkow(std::vector<WT_Osoba*>& sloty, int s, int idOsoby, int glebokosc, int maxGlebokosc)
{
    ++glebokosc;
    if (glebokosc > maxGlebokosc)
        return;
    const WT_Rodzina* rodzina = ZnajdzRodzineDziecka(gBazaWT, idOsoby);
    if (!rodzina)
        return;
    const size_t ojciec = size_t(2 * s);
    if (ojciec + 1 >= sloty.size())
        return;
    sloty[ojciec] = gBazaWT.ZnajdzOsobe(rodzina->Maz);
    sloty[ojciec + 1] = gBazaWT.ZnajdzOsobe(rodzina->Zona);
    if (sloty[ojciec])
        WypelnijPrzodkow(sloty, 2 * s, sloty[ojciec]->Id, glebokosc, maxGlebokosc);
    if (sloty[ojciec + 1])
        WypelnijPrzodkow(sloty, 2 * s + 1, sloty[ojciec + 1]->Id, glebokosc, maxGlebokosc);
}

void WstawLinieLaczace(int x1, int y1, int x2, int y2, bool strzalkaNaPoczatku, bool strzalkaNaKoncu)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    GF_DaneItem linia;
    linia.ItemID = projekt.Dane.NoweID();
    linia.X = x1;
    linia.Y = y1;
    linia.XTO = x2;
    linia.YTO = y2;
    linia.TypeItem = GF_TypLinia;
    linia.LineParams = projekt.DomyslnaLinia;
    linia.LineParams.LineBegin = strzalkaNaPoczatku ? 1 : 0;
    linia.LineParams.LineEnd = strzalkaNaKoncu ? 1 : 0;
    projekt.Dane.Dodaj(linia);
}

namespace {

// A slot of the fan: its item before it is placed, whether it is placed, and its ink as it prints with
// the photo's top-left corner at (0, 0): the whole, and the frame alone.
struct MiejsceWachlarza {
    GF_DaneItem Item;
    bool Dodany = false;
    QRectF Tusz;
    QRectF Ramka;
};

} // namespace

void WstawWachlarz(int idProbanta, const ParametryWachlarza& p)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const WymiaryWachlarza m = OdczytajWymiary(p);
    const int n = m.Pokolenia;
    const int F = 1 << (n - 1);
    const bool notMirror = !p.Mirror;
    const bool showMissing = !p.HidePerson || idProbanta == -1;

    std::vector<WT_Osoba*> sloty(size_t(1 << n) + 1, nullptr);
    sloty[1] = gBazaWT.ZnajdzOsobe(idProbanta);
    if (sloty[1])
        WypelnijPrzodkow(sloty, 1, idProbanta, 1, n);

    const int PW = m.PW, PH = m.PH, SX = m.SX, SF = m.SF;
    const int mm = Obetnij(GF_WachlarzDraw::MmToPt(1));
    const double odstep = GF_WachlarzDraw::MmToPt(OdstepTuszuMm);

    // Every slot's item as it will be placed, measured as it prints.
    std::vector<MiejsceWachlarza> miejsca(size_t(1 << n));
    for (int s = 1; s < (1 << n); ++s) {
        MiejsceWachlarza& mw = miejsca[size_t(s)];
        GF_DaneItem& item = mw.Item;
        item.TypeItem = GF_TypOsoba;
        const int grupa = s == 1 ? 4 : s == 2 ? 6 : s == 3 ? 5 : s % 2 == 0 ? 8 : 7;
        item.PersonGroup = grupa;
        if (const WT_Osoba* osoba = sloty[size_t(s)])
            UstawDaneOsoby(item, *osoba);
        item.PersonInfo.clear();
        item.Style = projekt.ParametryGrupy(grupa);
        item.Width = PW;
        item.Height = PH;
        const int z = s - (1 << (std::bit_width(unsigned(s)) - 1));
        const size_t partner = size_t(z % 2 == 1 ? s - 1 : s + 1);
        const bool partnerJest = s > 1 && partner < sloty.size() && sloty[partner];
        mw.Dodany = showMissing || sloty[size_t(s)] || partnerJest;
        const ZasiegWydruku zasieg = ZasiegNaWydruku(item, projekt);
        mw.Ramka = zasieg.Ramka.isEmpty() ? QRectF(0, 0, PW, PH) : zasieg.Ramka;
        mw.Tusz = zasieg.Podpis.isEmpty() ? mw.Ramka : mw.Ramka.united(zasieg.Podpis);
    }
    // Whether the lines lead from slot s (a child) up to its parents.
    const auto linie = [&](int s) {
        return 2 * s + 1 < int(sloty.size())
            && (showMissing || sloty[size_t(2 * s)] || sloty[size_t(2 * s + 1)]);
    };

    // The connectors: half the width of a line with its arrowhead, and a little for its outline.
    const double polowaLinii = 1.5 * GF_WachlarzDraw::MmToPt(projekt.DomyslnaLinia.LineWidth) + 1.0;

    // Generations far enough apart for their captions: a caption keeps the distance between persons from
    // the frames of the next row and, with the oldest generation at the foot, from the arrow that leads
    // up to its person from 4 mm above the parents.
    double podPodpisem = 0, nadRamka = 0;
    for (const MiejsceWachlarza& mw : miejsca)
        if (mw.Dodany) {
            podPodpisem = std::max(podPodpisem, mw.Tusz.bottom() - PH);
            nadRamka = std::max(nadRamka, -mw.Tusz.top());
        }
    double potrzeba = podPodpisem + odstep + nadRamka;
    if (notMirror)
        potrzeba = std::max(potrzeba, podPodpisem + odstep + 4 * mm);
    const int SY = std::max(m.SY, int(std::ceil(potrzeba)));

    // The oldest row from the left margin; each other generation centred over its parents. Where two
    // neighbours' inks would come nearer than the distance between persons, or (mirrored) a couple's
    // captions would reach the line between them, the oldest row gets more room between their ancestors.
    std::vector<int> dodatek(size_t(F), 0);
    std::vector<int> lewe(size_t(1 << n), 0);
    int ML = m.ML, MR = m.MR, MT = m.MT, MB = m.MB;
    const auto uloz = [&] {
        int x = ML;
        for (int z = 0; z < F; ++z) {
            lewe[size_t(F + z)] = x;
            x += PW + SX + (z % 2 == 1 ? SF : 0) + dodatek[size_t(z)];
        }
        for (int g = n - 1; g >= 1; --g) {
            const int c = 1 << (g - 1);
            for (int z = 0; z < c; ++z) {
                const int s = c + z;
                const int xF = lewe[size_t(2 * s)], xM = lewe[size_t(2 * s + 1)];
                lewe[size_t(s)] = xF + (xM - xF) / 2;
            }
        }
    };
    // The last slot of the oldest row descended from slot s of generation g.
    const auto granica = [&](int s, int g) { return (s - (1 << (g - 1)) + 1) * (1 << (n - g)) - 1; };
    for (int runda = 0; runda < 8 * F + 8; ++runda) {
        uloz();
        bool zmiana = false;
        for (int g = n; g >= 1 && !zmiana; --g) {
            const int c = 1 << (g - 1);
            int poprzedni = -1;
            for (int z = 0; z < c; ++z) {
                const int s = c + z;
                if (!miejsca[size_t(s)].Dodany)
                    continue;
                if (poprzedni >= 0) {
                    const double brak = lewe[size_t(poprzedni)] + miejsca[size_t(poprzedni)].Tusz.right()
                        + odstep - (lewe[size_t(s)] + miejsca[size_t(s)].Tusz.left());
                    if (brak > 0.01) {
                        dodatek[size_t(granica(poprzedni, g))] += int(std::ceil(brak));
                        zmiana = true;
                    }
                }
                poprzedni = s;
            }
            // The line down to a couple's child runs between them: clear of their frames, and mirrored,
            // where it crosses the band of their captions, clear of those too.
            if (g >= 2 && !zmiana)
                for (int z = 0; z + 1 < c; z += 2) {
                    const int s = c + z, dziecko = s / 2;
                    if (!linie(dziecko))
                        continue;
                    const double cx = lewe[size_t(dziecko)] + PW / 2;
                    double brak = 0;
                    const auto zasieg = [&](int k) {
                        return notMirror ? miejsca[size_t(k)].Ramka : miejsca[size_t(k)].Tusz;
                    };
                    if (miejsca[size_t(s)].Dodany)
                        brak
                            = std::max(brak, lewe[size_t(s)] + zasieg(s).right() + odstep + polowaLinii - cx);
                    if (miejsca[size_t(s + 1)].Dodany)
                        brak = std::max(
                            brak, cx + polowaLinii + odstep - (lewe[size_t(s + 1)] + zasieg(s + 1).left()));
                    if (brak > 0.01) {
                        dodatek[size_t(granica(s, g))] += int(std::ceil(2 * brak));
                        zmiana = true;
                    }
                }
        }
        if (!zmiana)
            break;
    }

    // The page: every ink within the print margin and clear of the corner ornaments, the margins grown
    // where they are not.
    const auto gora = [&](int g) { return notMirror ? MT + (g - 1) * (PH + SY) : MT + (n - g) * (PH + SY); };
    int szerokosc = 0, wysokosc = 0;
    for (int runda = 0; runda < 64; ++runda) {
        szerokosc = lewe[size_t(2 * F - 1)] + PW + MR;
        wysokosc = n * PH + n * SY + MT + MB;
        projekt.Width = GF_WachlarzDraw::PtToCm(szerokosc);
        projekt.Height = GF_WachlarzDraw::PtToCm(wysokosc);
        const QRectF druk = ObszarDruku(projekt);
        const std::vector<QRectF> narozniki = ObszaryNaroznikow(projekt);
        int dL = 0, dR = 0, dT = 0, dB = 0;
        for (int g = 1; g <= n; ++g)
            for (int s = 1 << (g - 1); s < (1 << g); ++s) {
                if (!miejsca[size_t(s)].Dodany)
                    continue;
                const QRectF t = miejsca[size_t(s)].Tusz.translated(lewe[size_t(s)], gora(g));
                dL = std::max(dL, int(std::ceil(druk.left() - t.left())));
                dR = std::max(dR, int(std::ceil(t.right() - druk.right())));
                dT = std::max(dT, int(std::ceil(druk.top() - t.top())));
                dB = std::max(dB, int(std::ceil(t.bottom() - druk.bottom())));
                for (const QRectF& r : narozniki) {
                    if (!t.adjusted(-odstep, -odstep, odstep, odstep).intersects(r))
                        continue;
                    // The smaller of moving the ink sideways or up or down clear of the ornament.
                    const bool lewy = r.center().x() < szerokosc / 2.0,
                               gorny = r.center().y() < wysokosc / 2.0;
                    const int bok = int(
                        std::ceil(lewy ? r.right() + odstep - t.left() : t.right() + odstep - r.left()));
                    const int pion = int(
                        std::ceil(gorny ? r.bottom() + odstep - t.top() : t.bottom() + odstep - r.top()));
                    if (bok <= pion)
                        (lewy ? dL : dR) = std::max(lewy ? dL : dR, bok);
                    else
                        (gorny ? dT : dB) = std::max(gorny ? dT : dB, pion);
                }
            }
        if (dL + dR + dT + dB == 0)
            break;
        ML += dL;
        MR += dR;
        MT += dT;
        MB += dB;
        uloz();
    }
    // A page of no size (every length typed as 0) would leave the view nothing to fit.
    const double najmniej = GF_WachlarzDraw::CmToPt(1.0);
    projekt.Width = GF_WachlarzDraw::PtToCm(std::max<double>(szerokosc, najmniej));
    projekt.Height = GF_WachlarzDraw::PtToCm(std::max<double>(wysokosc, najmniej));

    // The view takes the new page and is fitted again to the surface it had.
    if (gView.Project == nullptr || gView.Project == &projekt) {
        QImage* powierzchnia = gView.TargetCanvas;
        const double w = gView.ViewportWidth + 2 * gView.Margin;
        const double h = gView.ViewportHeight + 2 * gView.Margin;
        gView.SetPageSize(projekt.Width, projekt.Height);
        if (powierzchnia)
            gView.SetCanvas(true, powierzchnia, w, h);
    }

    const size_t od = projekt.Dane.Elementy.size();
    int V = notMirror ? wysokosc - MB : MT;
    for (int g = n; g >= 1; --g) {
        const int c = 1 << (g - 1);
        for (int z = 0; z < c; ++z) {
            const int s = c + z;
            MiejsceWachlarza& mw = miejsca[size_t(s)];
            GF_DaneItem item = mw.Item;
            const WT_Osoba* osoba = sloty[size_t(s)];
            const int px = lewe[size_t(s)];
            if (g < n && linie(s)) {
                const int xF = lewe[size_t(2 * s)];
                const int xM = lewe[size_t(2 * s + 1)];
                const int cx = px + PW / 2;
                const int yMid = notMirror ? V + PH / 2 : V - (PH / 2 + SY);
                WstawLinieLaczace(cx, V - 4 * mm, cx, notMirror ? yMid - 3 * mm : yMid + 3 * mm, true, false);
                WstawLinieLaczace(xF + PW + 4 * mm, yMid, xM - 4 * mm, yMid, false, false);
            }
            item.X = px;
            item.Y = notMirror ? V - (PH + SY) : V;
            if (osoba)
                item.ImgFileName = gBazaWT.PlikZdjecia(osoba->IdZdjecieDomyslne, true);
            item.ImgFileNameMD5 = GFView::NewWorkingName(item.ImgFileName);
            if (mw.Dodany) {
                gView.LoadItemImage(item, gWachlarzDraw.MediaFolder, true);
                projekt.Dane.Dodaj(item);
            }
        }
        V += notMirror ? -(PH + SY) : PH + SY;
    }
    DopasujWygenerowane(projekt, od);
    gView.PaintView();
}
