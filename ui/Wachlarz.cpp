#include "ui/Wachlarz.h"

#include "genealogy/WtBaza.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/DopasowanieUkladu.h"
#include "ui/WstawianieOsob.h"

#include <algorithm>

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
    std::vector<int> lewe(size_t(1 << n), 0);

    const int PW = m.PW, PH = m.PH, SX = m.SX, SY = m.SY, SF = m.SF;
    const int szerokosc = F * PW + (F - 1) * SX + m.ML + m.MR + (F / 2 - 1) * SF;
    const int wysokosc = n * PH + n * SY + m.MT + m.MB;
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
    const int mm = Obetnij(GF_WachlarzDraw::MmToPt(1));
    int x = m.ML;
    int V = notMirror ? wysokosc - m.MB : m.MT;
    for (int g = n; g >= 1; --g) {
        const int c = 1 << (g - 1);
        for (int z = 0; z < c; ++z) {
            const int s = c + z;
            GF_DaneItem item;
            item.TypeItem = GF_TypOsoba;
            int grupa = 0;
            if (s == 1)
                grupa = 4;
            else if (s == 2)
                grupa = 6;
            else if (s == 3)
                grupa = 5;
            else
                grupa = s % 2 == 0 ? 8 : 7;
            item.PersonGroup = grupa;
            const WT_Osoba* osoba = sloty[size_t(s)];
            if (osoba)
                UstawDaneOsoby(item, *osoba);
            item.PersonInfo.clear();

            int px = x;
            if (g < n) {
                const int xF = lewe[size_t(2 * s)];
                const int xM = lewe[size_t(2 * s + 1)];
                px = xF + (xM - xF) / 2;
                const bool rodzice = sloty[size_t(2 * s)] || sloty[size_t(2 * s + 1)];
                if (showMissing || rodzice) {
                    const int cx = px + PW / 2;
                    const int yMid = notMirror ? V + PH / 2 : V - (PH / 2 + SY);
                    WstawLinieLaczace(
                        cx, V - 4 * mm, cx, notMirror ? yMid - 3 * mm : yMid + 3 * mm, true, false);
                    WstawLinieLaczace(xF + PW + 4 * mm, yMid, xM - 4 * mm, yMid, false, false);
                }
            }
            item.X = px;
            item.Y = notMirror ? V - (PH + SY) : V;
            lewe[size_t(s)] = px;

            item.Style = projekt.ParametryGrupy(grupa);
            if (osoba)
                item.ImgFileName = gBazaWT.PlikZdjecia(osoba->IdZdjecieDomyslne, true);
            item.ImgFileNameMD5 = GFView::NewWorkingName(item.ImgFileName);
            item.Width = PW;
            item.Height = PH;

            const size_t partner = size_t(z % 2 == 1 ? s - 1 : s + 1);
            const bool partnerJest = partner < sloty.size() && sloty[partner];
            if (showMissing || osoba || partnerJest) {
                gView.LoadItemImage(item, gWachlarzDraw.MediaFolder, true);
                projekt.Dane.Dodaj(item);
            }
            if (g == n) {
                x += PW + SX;
                if (z % 2 == 1)
                    x += SF;
            }
        }
        V += notMirror ? -(PH + SY) : PH + SY;
    }
    DopasujWygenerowane(projekt, od);
    gView.PaintView();
}
