#include "ui/UkladyRodzin.h"

#include "genealogy/WtBaza.h"
#include "model/Gfprojektunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/DopasowanieUkladu.h"
#include "ui/WstawianieOsob.h"

#include <algorithm>
#include <cmath>

namespace {

// A person into a slot's caption, size and style with a fixed group at a given point.
void doSlotu(WT_Osoba* osoba, const GF_DaneItem& slot, int x, int y, int grupa)
{
    WstawOsobeWTZRola(osoba, slot.PersonInfo, x, y, slot.Width, slot.Height, slot.Style, false, grupa);
}

// The two grandparents of one side: the parents of the given parent's birth family. sign -1 puts them
// left of the proband's centre, +1 right of it.
void dziadkowie(const RoleSzablonu& r, const WT_Osoba* rodzic, double znak)
{
    if (!rodzic)
        return;
    const WT_Rodzina* rodzina = ZnajdzRodzineDziecka(gBazaWT, rodzic->Id);
    if (!rodzina)
        return;
    const int idDziadka = rodzina->Maz;
    const int idBabci = rodzina->Zona;
    const GF_DaneItem& d = r.Dziadek;
    const GF_DaneItem& b = r.Babcia;
    const int dD = Obetnij(std::fabs(d.X + d.Width * 0.5 - r.JaC));
    const int dB = Obetnij(std::fabs(b.X + b.Width * 0.5 - r.JaC));
    if (WT_Osoba* dziadek = gBazaWT.ZnajdzOsobe(idDziadka))
        doSlotu(dziadek, d, Obetnij(r.JaC + znak * dD - d.Width * 0.5), Obetnij(d.Y), 8);
    if (WT_Osoba* babcia = gBazaWT.ZnajdzOsobe(idBabci))
        doSlotu(babcia, b, Obetnij(r.JaC + znak * dB - b.Width * 0.5), Obetnij(b.Y), 7);
}

} // namespace

namespace {

void rozwin(const QString& rodzaj, const RoleSzablonu& r, WT_Osoba& proband, GrupaDoUlozenia& grupa)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const int idProbanta = proband.Id;
    doSlotu(&proband, r.Ja, Obetnij(r.Ja.X), Obetnij(r.Ja.Y), 4);

    const WT_Rodzina* rodzina = ZnajdzRodzineDziecka(gBazaWT, idProbanta);
    if (!rodzina)
        return;
    const std::vector<int> dzieci = rodzina->IdDzieci;
    const int idOjca = rodzina->Maz;
    const int idMatki = rodzina->Zona;

    const GF_DaneItem& ja = r.Ja;
    const GF_DaneItem& brat = r.Brat;
    const GF_DaneItem& siostra = r.Siostra;
    const int nSib = int(dzieci.size()) - 1;
    const bool parzyste = nSib % 2 == 0;
    const int halfW = parzyste ? Obetnij(brat.Width * 0.5) : 0;
    int k = 0, L = 1, R = 1, LX = 0, RX = 0;
    const bool rodzaj02 = rodzaj == QLatin1String("02");
    const int dy = nSib > 4 ? Obetnij(brat.Height * 0.3) : 0;
    const int yRow = Obetnij(ja.Y + 1.5 * ja.Height);

    for (const int id : dzieci) {
        if (id == idProbanta)
            continue;
        WT_Osoba* rodzenstwo = gBazaWT.ZnajdzOsobe(id);
        if (!rodzenstwo)
            continue;
        ++k;
        const GF_DaneItem& wzor = rodzenstwo->JestKobieta() ? siostra : brat;
        int x = 0, y = 0;
        const GF_DaneItem* rozmiar = &brat;
        if (rodzaj02) {
            if (k == 1) {
                x = Obetnij(brat.X);
                y = Obetnij(brat.Y + dy);
            } else if (k == 2) {
                x = Obetnij(siostra.X);
                y = Obetnij(siostra.Y + dy);
                rozmiar = &siostra;
            } else if (k == 3) {
                x = Obetnij(brat.X - brat.Width - 0.5 * brat.Width);
                y = Obetnij(brat.Y + dy);
            } else if (k == 4) {
                x = Obetnij(siostra.X + siostra.Width + 0.5 * siostra.Width);
                y = Obetnij(siostra.Y + dy);
                rozmiar = &siostra;
            } else if (L == R) {
                x = Obetnij(ja.X - Obetnij(L * brat.Width * 1.3));
                y = Obetnij(brat.Y - brat.Height - Obetnij(brat.Height * 0.3));
                ++L;
            } else {
                x = Obetnij(ja.X + ja.Width + Obetnij(R * brat.Width * 0.3 + (R - 1) * brat.Width));
                y = Obetnij(siostra.Y - brat.Height - Obetnij(siostra.Height * 0.3));
                rozmiar = &siostra;
                ++R;
            }
        } else {
            y = yRow;
            if (!parzyste && k == 1) {
                x = Obetnij(ja.X + Obetnij((ja.Width - brat.Width) * 0.5));
                LX = x;
                RX = Obetnij(LX + brat.Width);
            } else if (parzyste && k == 1) {
                x = Obetnij(ja.X - brat.Width + halfW);
                LX = x;
            } else if (parzyste && k == 2) {
                x = Obetnij(ja.X + ja.Width - halfW);
                RX = Obetnij(ja.X + ja.Width - halfW + brat.Width);
            } else if (L == R) {
                x = Obetnij(LX - 1.5 * brat.Width * L);
                y = yRow - Obetnij(L * brat.Height * 0.2);
                ++L;
            } else {
                x = Obetnij(RX + (R - 1) * brat.Width + R * 0.5 * brat.Width);
                y = yRow - Obetnij(R * brat.Height * 0.2);
                ++R;
            }
        }
        if (WstawOsobeWTZRola(
                rodzenstwo, wzor.PersonInfo, x, y, rozmiar->Width, rozmiar->Height, wzor.Style, false, -1))
            grupa.Elementy.push_back(projekt.Dane.Elementy.size() - 1);
    }

    WT_Osoba* ojciec = gBazaWT.ZnajdzOsobe(idOjca);
    WT_Osoba* matka = gBazaWT.ZnajdzOsobe(idMatki);
    if (ojciec)
        doSlotu(ojciec, r.Tata, Obetnij(r.Tata.X), Obetnij(r.Tata.Y), 6);
    if (matka)
        doSlotu(matka, r.Mama, Obetnij(r.Mama.X), Obetnij(r.Mama.Y), 5);
    dziadkowie(r, ojciec, -1.0);
    dziadkowie(r, matka, 1.0);
}

} // namespace

void RozwinUkladRodziny(const QString& rodzaj, const RoleSzablonu& r, WT_Osoba& proband)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const size_t od = projekt.Dane.Elementy.size();
    // Siblings that their rows cannot hold go into rows around the proband's middle line: for "02" from
    // the row above the sibling slots down, for "03" below the proband.
    GrupaDoUlozenia grupa;
    const double wysokosc = GF_WachlarzDraw::CmToPt(projekt.Height);
    const double gora = rodzaj == QLatin1String("02") ? std::min(r.Brat.Y, r.Siostra.Y) - 1.3 * r.Brat.Height
                                                      : r.Ja.Y + r.Ja.Height;
    grupa.Obszar = QRectF(0, std::max(0.0, gora), GF_WachlarzDraw::CmToPt(projekt.Width),
        std::max(0.0, wysokosc - std::max(0.0, gora)));
    grupa.Srodek = r.Ja.X + r.Ja.Width * 0.5;
    if (rodzaj == QLatin1String("02"))
        grupa.SrodekY = r.Brat.Y + r.Brat.Height * 0.5;
    rozwin(rodzaj, r, proband, grupa);
    DopasujWygenerowane(projekt, od, &grupa);
}
