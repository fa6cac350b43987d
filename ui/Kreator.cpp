#include "ui/Kreator.h"

#include "genealogy/WtBaza.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/DopasowanieUkladu.h"
#include "ui/Hooks.h"
#include "ui/Managerunit.h"
#include "ui/Pobieranie.h"
#include "ui/UkladyRodzin.h"
#include "ui/WczytywanieZdjec.h"
#include "ui/WstawianieOsob.h"

namespace {

constexpr int kMaxOsob = 20;

// The cascade of persons beyond the template's slots: 2 mm right and 3 mm down per person, starting a
// quarter of the page height down.
struct Kaskada {
    int sx = Obetnij(GF_WachlarzDraw::MmToPt(2));
    int sy = Obetnij(GF_WachlarzDraw::MmToPt(3));
    int ax = sx;
    int ay = sy;
    int ph = Obetnij(GF_WachlarzDraw::CmToPt(ProjektWstawiania().Height));

    int x() const { return ax; }
    int y() const { return Obetnij(ph * 0.25 + ay); }
    void dalej()
    {
        ax += sx;
        ay += sy;
    }
};

// The strip of the page below every person already on it, or the whole page when that strip is lower
// than a quarter of the page.
QRectF wolnyPasDolny(GF_WachlarzProjekt& projekt, size_t doPozycji)
{
    const double w = GF_WachlarzDraw::CmToPt(projekt.Width);
    const double h = GF_WachlarzDraw::CmToPt(projekt.Height);
    double dol = 0;
    for (size_t i = 0; i < doPozycji && i < projekt.Dane.Elementy.size(); ++i) {
        GF_DaneItem& e = projekt.Dane.Elementy[i];
        if (e.TypeItem != GF_TypOsoba)
            continue;
        const ObrysOsoby o = ZmierzOsobe(e, projekt);
        dol = std::max(dol, o.Ramka.united(o.Podpis.isEmpty() ? o.Ramka : o.Podpis).bottom());
    }
    if (h - dol < 0.25 * h)
        return QRectF(0, 0, w, h);
    return QRectF(0, dol, w, h - dol);
}

void wybraneOsoby(QWidget* parent, const QList<int>& ids)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const size_t od = projekt.Dane.Elementy.size();
    // The persons beyond the numbered slots: their cascade, or rows in the free area when it overlaps.
    GrupaDoUlozenia grupa;
    size_t poczatekKaskady = projekt.Dane.Elementy.size();
    Kaskada kaskada;
    int w = 0, h = 0;
    for (int i = 0; i < ids.size(); ++i) {
        if (i >= kMaxOsob) {
            hooks().information(
                parent, gTytulAplikacji, QStringLiteral("Nie można wstawić więc niż 20 osób."));
            break;
        }
        WT_Osoba* osoba = gBazaWT.ZnajdzOsobe(ids[i]);
        if (i < 8) {
            const GF_DaneItem slot = ZnajdzElementSzablonu(projekt.Dane, QString::number(i + 1));
            if (!osoba)
                continue;
            if (GF_DaneItem* zywy = projekt.Dane.ZnajdzPoID(slot.ItemID, false))
                zywy->Wyczysc();
            WstawOsobeWTZRola(osoba, QString(), Obetnij(slot.X), Obetnij(slot.Y), slot.Width, slot.Height,
                GF_ParametryGraficzneGrupy(), true, -1);
            w = Obetnij(slot.Width);
            h = Obetnij(slot.Height);
        } else {
            if (i == 8)
                poczatekKaskady = projekt.Dane.Elementy.size();
            if (WstawOsobeWTZRola(
                    osoba, QString(), kaskada.x(), kaskada.y(), w, h, GF_ParametryGraficzneGrupy(), true, -1))
                grupa.Elementy.push_back(projekt.Dane.Elementy.size() - 1);
            kaskada.dalej();
        }
    }
    grupa.Obszar = wolnyPasDolny(projekt, poczatekKaskady);
    grupa.Srodek = GF_WachlarzDraw::CmToPt(projekt.Width) / 2;
    DopasujWygenerowane(projekt, od, &grupa);
}

// Grandchild positions for the first ten of a list of n: x as a multiple of u (kPolowa: o - u/2 in whole
// numbers), y as a multiple of v, both from the centre point (o, m).
constexpr double kPolowa = -1000.0;
struct Pozycja {
    double x, y;
};
const std::vector<std::vector<Pozycja>>& pozycjeWnukow()
{
    static const std::vector<std::vector<Pozycja>> tabela {
        { { kPolowa, -1 } },
        { { -1.3, -0.9 }, { 0.3, -0.9 } },
        { { kPolowa, -1 }, { -2, -0.7 }, { 1, -0.7 } },
        { { -1.3, -0.9 }, { 0.3, -0.9 }, { -2.5, 0.3 }, { 1.5, 0.3 } },
        { { kPolowa, -1 }, { -2, -0.7 }, { 1, -0.7 }, { -2.5, 0.7 }, { 1.5, 0.7 } },
        { { -1.3, -0.9 }, { 0.3, -0.9 }, { -2.5, 0.3 }, { 1.5, 0.3 }, { -2.2, 1.7 }, { 1.2, 1.7 } },
        { { kPolowa, -1 }, { -2, -0.9 }, { 1, -0.9 }, { -2.9, 0.4 }, { 1.9, 0.4 }, { -2.2, 1.8 },
            { 1.2, 1.8 } },
        { { kPolowa, -1 }, { -2, -0.9 }, { 1, -0.9 }, { -2.9, 0.4 }, { 1.9, 0.4 }, { -2.2, 1.8 },
            { 1.2, 1.8 }, { kPolowa, 2.2 } },
        { { -1.2, -1.3 }, { 0.2, -1.3 }, { -2.7, -1 }, { 1.7, -1 }, { -3.2, 0.4 }, { 2.2, 0.4 },
            { -2.3, 1.8 }, { 1.3, 1.8 }, { kPolowa, 2.2 } },
        { { kPolowa, -1.3 }, { -2, -1.1 }, { 1, -1.1 }, { -3.5, -1 }, { 2.5, -1 }, { -3.2, 0.4 },
            { 2.2, 0.4 }, { -2.3, 1.8 }, { 1.3, 1.8 }, { kPolowa, 2.2 } },
    };
    return tabela;
}

void wnukiDziadkow(QWidget* parent, const RoleSzablonu& r, WT_Osoba& proband, GrupaDoUlozenia& grupa)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const bool kobieta = proband.JestKobieta();
    const GF_DaneItem& slotProbanta = kobieta ? r.Babcia : r.Dziadek;
    const GF_DaneItem& slotPartnera = kobieta ? r.Dziadek : r.Babcia;
    const int idProbanta = proband.Id;
    const std::vector<int> rodzinyProbanta = proband.IdRodzin;
    WstawOsobeWTZRola(&proband, slotProbanta.PersonInfo, Obetnij(slotProbanta.X), Obetnij(slotProbanta.Y),
        slotProbanta.Width, slotProbanta.Height, slotProbanta.Style, false, kobieta ? 7 : 8);

    if (rodzinyProbanta.empty())
        return;
    const WT_Rodzina* rodzina = gBazaWT.ZnajdzRodzine(rodzinyProbanta.front());
    if (!rodzina)
        return;
    const int idPartnera = rodzina->Maz == idProbanta ? rodzina->Zona : rodzina->Maz;
    const std::vector<int> dzieci = rodzina->IdDzieci;
    if (WT_Osoba* partner = gBazaWT.ZnajdzOsobe(idPartnera))
        WstawOsobeWTZRola(partner, slotPartnera.PersonInfo, Obetnij(slotPartnera.X), Obetnij(slotPartnera.Y),
            slotPartnera.Width, slotPartnera.Height, slotPartnera.Style, false, kobieta ? 8 : 7);

    std::vector<int> wnuki;
    for (const int idDziecka : dzieci) {
        const WT_Osoba* dziecko = gBazaWT.ZnajdzOsobe(idDziecka);
        if (!dziecko)
            continue;
        for (const int idRodziny : dziecko->IdRodzin)
            if (const WT_Rodzina* rodzinaDziecka = gBazaWT.ZnajdzRodzine(idRodziny))
                wnuki.insert(wnuki.end(), rodzinaDziecka->IdDzieci.begin(), rodzinaDziecka->IdDzieci.end());
    }
    if (wnuki.empty())
        return;
    if (int(wnuki.size()) > kMaxOsob) {
        hooks().information(parent, gTytulAplikacji, QStringLiteral("Maksymalnie można wstawić 20 wnuków!"));
        wnuki.resize(kMaxOsob);
    }

    const GF_DaneItem& b = r.Babcia;
    const GF_DaneItem& d = r.Dziadek;
    const int n = int(wnuki.size());
    const int o = Obetnij(b.X + (d.X + d.Width - b.X) * 0.5);
    const int m = Obetnij(b.Y - b.Height * 0.5);
    int u = Obetnij(r.Wnuczek.Width);
    int v = Obetnij(r.Wnuczek.Height);
    if (n >= 8) {
        u = Obetnij(u * 0.9);
        v = Obetnij(v * 0.9);
    }
    grupa.Srodek = o;
    grupa.SrodekY = b.Y + b.Height * 0.5;
    const auto wstaw = [&](int id, int x, int y) {
        if (WT_Osoba* wnuk = gBazaWT.ZnajdzOsobe(id))
            if (WstawOsobeWTZRola(
                    wnuk, QStringLiteral("##"), x, y, u, v, GF_ParametryGraficzneGrupy(), true, -1))
                grupa.Elementy.push_back(projekt.Dane.Elementy.size() - 1);
    };

    Kaskada kaskada;
    for (int i = 10; i < n; ++i) {
        wstaw(wnuki[size_t(i)], kaskada.x(), kaskada.y());
        kaskada.dalej();
    }
    const std::vector<Pozycja>& wiersz = pozycjeWnukow()[size_t(std::min(n, 10) - 1)];
    for (int i = 0; i < std::min(n, 10); ++i) {
        const Pozycja p = wiersz[size_t(i)];
        const int x = p.x == kPolowa ? o - u / 2 : Obetnij(o + p.x * u);
        const int y = Obetnij(m + p.y * v);
        wstaw(wnuki[size_t(i)], x, y);
    }
    projekt.Line1Type = 8;
    projekt.Line2Type = 0;
    projekt.Line3Type = -1;
}

// Grandchildren that the ring around the grandparents cannot hold go into rows on the free page, below
// the texts (a title) that stand above the grandparents.
void dziadkowieIWnuki(QWidget* parent, const RoleSzablonu& r, WT_Osoba& proband)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const size_t od = projekt.Dane.Elementy.size();
    double gora = 0;
    for (const GF_DaneItem& e : projekt.Dane.Elementy)
        if (e.TypeItem == GF_TypTekst && e.Y < std::min(r.Babcia.Y, r.Dziadek.Y))
            gora = std::max(gora, e.Y + 1.6 * e.TextSize);
    const double wysokosc = GF_WachlarzDraw::CmToPt(projekt.Height);
    GrupaDoUlozenia grupa;
    grupa.Obszar = QRectF(0, std::min(gora, wysokosc), GF_WachlarzDraw::CmToPt(projekt.Width),
        std::max(0.0, wysokosc - gora));
    wnukiDziadkow(parent, r, proband, grupa);
    DopasujWygenerowane(projekt, od, &grupa);
}

} // namespace

QString RodzajSzablonu(const QString& nazwa)
{
    return nazwa.mid(3, 2);
}

GF_DaneItem ZnajdzElementSzablonu(const GF_Dane& lista, const QString& tekst)
{
    for (const GF_DaneItem& item : lista.Elementy) {
        if (item.TypeItem == GF_TypOsoba && item.PersonInfo == tekst) {
            GF_DaneItem kopia = item;
            kopia.Image.reset();
            return kopia;
        }
    }
    GF_DaneItem pusty;
    pusty.Wyczysc();
    pusty.ItemID = -1;
    return pusty;
}

int RozwinSzablon(QWidget* parent, const WyborKreatora& wybor)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    // Photos that could not be downloaded are told once, at the very end.
    PartiaPobierania pobrania(parent);
    // The photos of every person placed are made together at the end.
    WczytywanieZdjec zdjecia(parent);
    const QString rodzaj = RodzajSzablonu(wybor.NazwaSzablonu);
    if (wybor.Proband == -1 && rodzaj != QLatin1String("04"))
        return 0;

    RoleSzablonu r;
    r.Ja = ZnajdzElementSzablonu(projekt.Dane, QStringLiteral("Ja"));
    r.Brat = ZnajdzElementSzablonu(projekt.Dane, QStringLiteral("Brat"));
    r.Siostra = ZnajdzElementSzablonu(projekt.Dane, QStringLiteral("Siostra"));
    r.Mama = ZnajdzElementSzablonu(projekt.Dane, QStringLiteral("Mama"));
    r.Tata = ZnajdzElementSzablonu(projekt.Dane, QStringLiteral("Tata"));
    r.Babcia = ZnajdzElementSzablonu(projekt.Dane, QStringLiteral("Babcia"));
    r.Dziadek = ZnajdzElementSzablonu(projekt.Dane, QStringLiteral("Dziadek"));
    r.Wnuczek = ZnajdzElementSzablonu(projekt.Dane, QStringLiteral("Wnuczek"));
    r.JaC = Obetnij(r.Ja.X + r.Ja.Width * 0.5);
    WT_Osoba* proband = gBazaWT.ZnajdzOsobe(wybor.Proband);

    if (rodzaj == QLatin1String("05")) {
        wybraneOsoby(parent, wybor.WybraneOsoby);
        WyczyscCofanie(projekt.Dane);
        return 1;
    }
    projekt.Dane.UsunTyp(GF_TypOsoba);
    projekt.Dane.UsunTyp(GF_TypLinia);
    WyczyscCofanie(projekt.Dane);
    if (rodzaj == QLatin1String("04")) {
        WstawWachlarz(wybor.Proband, wybor.Wachlarz);
        return 1;
    }
    if (!proband)
        return 0;
    if (rodzaj == QLatin1String("01"))
        dziadkowieIWnuki(parent, r, *proband);
    else if (rodzaj == QLatin1String("02") || rodzaj == QLatin1String("03"))
        RozwinUkladRodziny(rodzaj, r, *proband);
    return 1;
}

int DialogiWstawiania::RozwinSzablon(TFormManager& manager, const QString& nazwaSzablonu, int proband)
{
    WyborKreatora wybor = Wybor;
    wybor.NazwaSzablonu = nazwaSzablonu;
    wybor.Proband = proband;
    return ::RozwinSzablon(&manager, wybor);
}

bool DialogiWstawiania::WczytajDaneWT(TFormManager& manager, const QString& plik)
{
    return ::WczytajDaneWT(plik, &manager);
}

bool DialogiWstawiania::WstawOsobeWT(TFormManager& manager, int id, int x, int y, double& width, double& height)
{
    width = 0;
    height = 0;
    // Within the caller's batch when it has one (several persons placed together).
    PartiaPobierania pobrania(&manager);
    return ::WstawOsobeWT(gBazaWT.ZnajdzOsobe(id), x, y, width, height);
}

bool DialogiWstawiania::WstawRodzicow(TFormManager& manager, int genoId, int x, int y)
{
    PartiaPobierania pobrania(&manager);
    WczytywanieZdjec zdjecia(&manager);
    return ::WstawRodzicow(genoId, x, y);
}

bool DialogiWstawiania::WstawRodzineOsoby(TFormManager& manager, int genoId, int x, int y)
{
    PartiaPobierania pobrania(&manager);
    WczytywanieZdjec zdjecia(&manager);
    return ::WstawRodzineOsoby(genoId, x, y) > 0;
}

QString DialogiWstawiania::PobierzZdjecie(QWidget* parent, const QString& url)
{
    PartiaPobierania pobrania(parent);
    return PobierzZdjecieZUrl(gBazaWT, url);
}
