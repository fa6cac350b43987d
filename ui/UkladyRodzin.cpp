#include "ui/UkladyRodzin.h"

#include "genealogy/WtBaza.h"
#include "model/Gfprojektunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/DopasowanieUkladu.h"
#include "ui/WstawianieOsob.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The places of the roles that are not siblings, where the persons went: the item's position in the list,
// or none when the role's person is missing.
struct MiejsceRoli {
    QRectF Slot;
    std::optional<size_t> Pozycja;
    int Rola = 0; ///< 0 the proband, 1 the parents, 2 the grandparents
};
using MiejscaRol = std::vector<MiejsceRoli>;

// A person into a slot's caption, size and style with a fixed group at a given point; the place is kept
// whether or not the person is there.
void doSlotu(WT_Osoba* osoba, const GF_DaneItem& slot, int x, int y, int grupa, MiejscaRol& miejsca)
{
    const int rola = grupa == 4 ? 0 : grupa == 5 || grupa == 6 ? 1 : 2;
    MiejsceRoli m { QRectF(x, y, slot.Width, slot.Height), std::nullopt, rola };
    if (osoba
        && WstawOsobeWTZRola(osoba, slot.PersonInfo, x, y, slot.Width, slot.Height, slot.Style, false, grupa))
        m.Pozycja = ProjektWstawiania().Dane.Elementy.size() - 1;
    miejsca.push_back(m);
}

// The two grandparents of one side: the parents of the given parent's birth family. sign -1 puts them
// left of the proband's centre, +1 right of it.
void dziadkowie(const RoleSzablonu& r, const WT_Osoba* rodzic, double znak, MiejscaRol& miejsca)
{
    const WT_Rodzina* rodzina = rodzic ? ZnajdzRodzineDziecka(gBazaWT, rodzic->Id) : nullptr;
    const int idDziadka = rodzina ? rodzina->Maz : -1;
    const int idBabci = rodzina ? rodzina->Zona : -1;
    const GF_DaneItem& d = r.Dziadek;
    const GF_DaneItem& b = r.Babcia;
    const int dD = Obetnij(std::fabs(d.X + d.Width * 0.5 - r.JaC));
    const int dB = Obetnij(std::fabs(b.X + b.Width * 0.5 - r.JaC));
    doSlotu(gBazaWT.ZnajdzOsobe(idDziadka), d, Obetnij(r.JaC + znak * dD - d.Width * 0.5), Obetnij(d.Y), 8,
        miejsca);
    doSlotu(gBazaWT.ZnajdzOsobe(idBabci), b, Obetnij(r.JaC + znak * dB - b.Width * 0.5), Obetnij(b.Y), 7,
        miejsca);
}

} // namespace

namespace {

void rozwin(const QString& rodzaj, const RoleSzablonu& r, WT_Osoba& proband, int rodzenstwa,
    GrupaDoUlozenia& grupa, MiejscaRol& miejsca)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const int idProbanta = proband.Id;
    doSlotu(&proband, r.Ja, Obetnij(r.Ja.X), Obetnij(r.Ja.Y), 4, miejsca);

    const WT_Rodzina* rodzina = ZnajdzRodzineDziecka(gBazaWT, idProbanta);
    if (!rodzina) {
        // The parents' and grandparents' places stay empty.
        for (const GF_DaneItem* slot : { &r.Tata, &r.Mama })
            miejsca.push_back({ QRectF(slot->X, slot->Y, slot->Width, slot->Height), std::nullopt, 1 });
        dziadkowie(r, nullptr, -1.0, miejsca);
        dziadkowie(r, nullptr, 1.0, miejsca);
        return;
    }
    std::vector<int> dzieci = rodzina->IdDzieci;
    if (rodzenstwa >= 0) {
        // The proband and the first siblings.
        std::vector<int> pierwsze;
        int ile = 0;
        for (const int id : dzieci)
            if (id == idProbanta || ile++ < rodzenstwa)
                pierwsze.push_back(id);
        dzieci = std::move(pierwsze);
    }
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
                rodzenstwo, wzor.PersonInfo, x, y, rozmiar->Width, rozmiar->Height, wzor.Style, false, -1)) {
            grupa.Elementy.push_back(projekt.Dane.Elementy.size() - 1);
            // "02": the sibling slots' row and the row above it; "03": one row.
            const size_t rzad = rodzaj02 && k > 4 ? 1 : 0;
            if (grupa.Rzedy.size() <= rzad)
                grupa.Rzedy.resize(rzad + 1);
            grupa.Rzedy[rzad].push_back(projekt.Dane.Elementy.size() - 1);
        }
    }

    WT_Osoba* ojciec = gBazaWT.ZnajdzOsobe(idOjca);
    WT_Osoba* matka = gBazaWT.ZnajdzOsobe(idMatki);
    doSlotu(ojciec, r.Tata, Obetnij(r.Tata.X), Obetnij(r.Tata.Y), 6, miejsca);
    doSlotu(matka, r.Mama, Obetnij(r.Mama.X), Obetnij(r.Mama.Y), 5, miejsca);
    dziadkowie(r, ojciec, -1.0, miejsca);
    dziadkowie(r, matka, 1.0, miejsca);
}

} // namespace

WynikDopasowania RozwinUkladRodziny(
    const QString& rodzaj, const RoleSzablonu& r, WT_Osoba& proband, int rodzenstwa)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const size_t od = projekt.Dane.Elementy.size();
    GrupaDoUlozenia grupa;
    MiejscaRol miejsca;
    rozwin(rodzaj, r, proband, rodzenstwa, grupa, miejsca);

    // The places of missing relatives are kept for them: the slot with room below it for a caption as
    // tall as the tallest of the persons placed.
    double podpisH = 0;
    for (const MiejsceRoli& m : miejsca) {
        if (!m.Pozycja)
            continue;
        const ObrysOsoby o = ZmierzOsobe(projekt.Dane.Elementy[*m.Pozycja], projekt);
        podpisH = std::max(podpisH, o.Calosc().bottom() - o.Ramka.bottom());
    }
    const double mm = GF_WachlarzDraw::MmToPt(1);
    const auto zajmuje = [&](const MiejsceRoli& m) {
        if (m.Pozycja)
            return ZmierzOsobe(projekt.Dane.Elementy[*m.Pozycja], projekt).Calosc();
        return QRectF(m.Slot.left(), m.Slot.top(), m.Slot.width(), m.Slot.height() + podpisH)
            .adjusted(-mm, -mm, mm, mm);
    };
    // The siblings' own area: the rows below every role whose photo ends above the sibling slots (for
    // "02" the parents and grandparents, for "03" the proband's row too), down to the page's foot.
    const double rzadRodzenstwa = std::min(r.Brat.Y, r.Siostra.Y);
    double gora = 0;
    UkladWygenerowanych uklad;
    uklad.Role.resize(3);
    for (const MiejsceRoli& m : miejsca) {
        const QRectF z = zajmuje(m);
        if (m.Pozycja)
            uklad.Role[size_t(m.Rola)].push_back(*m.Pozycja);
        else
            uklad.Puste.push_back({ m.Slot, z });
        if (m.Slot.bottom() <= rzadRodzenstwa)
            gora = std::max(gora, z.bottom() + GF_WachlarzDraw::MmToPt(OdstepTuszuMm));
    }
    const double wysokosc = GF_WachlarzDraw::CmToPt(projekt.Height);
    grupa.Obszar = QRectF(0, gora, GF_WachlarzDraw::CmToPt(projekt.Width), std::max(0.0, wysokosc - gora));
    grupa.Srodek = r.Ja.X + r.Ja.Width * 0.5;
    grupa.SrodekY = rzadRodzenstwa + r.Brat.Height * 0.5;
    uklad.Srodek = grupa.Srodek;
    uklad.Grupa = &grupa;
    return DopasujWygenerowane(projekt, od, uklad);
}
