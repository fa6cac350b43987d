#include "ui/Kreator.h"

#include "genealogy/Osobatekst.h"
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

#include <QDir>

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

// The strip of the page below every person already on it, at the least distance between persons: the
// persons beyond the numbered slots go there and nowhere else (it may hold none).
QRectF wolnyPasDolny(GF_WachlarzProjekt& projekt, size_t doPozycji)
{
    const double w = GF_WachlarzDraw::CmToPt(projekt.Width);
    const double h = GF_WachlarzDraw::CmToPt(projekt.Height);
    double dol = 0;
    for (size_t i = 0; i < doPozycji && i < projekt.Dane.Elementy.size(); ++i) {
        GF_DaneItem& e = projekt.Dane.Elementy[i];
        if (e.TypeItem == GF_TypOsoba)
            dol = std::max(dol, ZmierzOsobe(e, projekt).Calosc().bottom());
    }
    dol += GF_WachlarzDraw::MmToPt(OdstepTuszuMm);
    return QRectF(0, dol, w, std::max(0.0, h - dol));
}

// What an expansion placed, for the question whether the template holds the choice.
struct Rozwiniecie {
    WynikDopasowania Dopasowanie;
    int Miejsca = 0; ///< the template's own places of the kind's persons beside the group (kind "05")
    int Wnukow = 0; ///< kind "01": how many grandchildren the chosen person has, also beyond the limit
    int Wybranych = 0; ///< kind "05": how many persons were chosen, also beyond the limit
};

Rozwiniecie wybraneOsoby(QWidget* parent, const QList<int>& ids, bool komunikaty)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const size_t od = projekt.Dane.Elementy.size();
    Rozwiniecie wynik;
    wynik.Wybranych = int(ids.size());
    for (int i = 0; i < 8; ++i)
        if (ZnajdzElementSzablonu(projekt.Dane, QString::number(i + 1)).ItemID != -1)
            ++wynik.Miejsca;
    // The persons beyond the numbered slots: their cascade, or rows in the free strip below the slots
    // when it overlaps. The persons in the numbered slots share one caption size.
    GrupaDoUlozenia grupa;
    UkladWygenerowanych uklad;
    uklad.Role.resize(1);
    size_t poczatekKaskady = projekt.Dane.Elementy.size();
    Kaskada kaskada;
    int w = 0, h = 0;
    for (int i = 0; i < ids.size(); ++i) {
        if (i >= kMaxOsob) {
            if (komunikaty)
                hooks().information(
                    parent, gTytulAplikacji, QStringLiteral("Nie można wstawić więcej niż 20 osób."));
            break;
        }
        WT_Osoba* osoba = gBazaWT.ZnajdzOsobe(ids[i]);
        if (i < 8) {
            const GF_DaneItem slot = ZnajdzElementSzablonu(projekt.Dane, QString::number(i + 1));
            if (!osoba)
                continue;
            if (GF_DaneItem* zywy = projekt.Dane.ZnajdzPoID(slot.ItemID, false))
                zywy->Wyczysc();
            if (WstawOsobeWTZRola(osoba, QString(), Obetnij(slot.X), Obetnij(slot.Y), slot.Width, slot.Height,
                    GF_ParametryGraficzneGrupy(), true, -1))
                uklad.Role.front().push_back(projekt.Dane.Elementy.size() - 1);
            w = Obetnij(slot.Width);
            h = Obetnij(slot.Height);
        } else {
            if (i == 8)
                poczatekKaskady = projekt.Dane.Elementy.size();
            if (WstawOsobeWTZRola(osoba, QString(), kaskada.x(), kaskada.y(), w, h,
                    GF_ParametryGraficzneGrupy(), true, -1)) {
                grupa.Elementy.push_back(projekt.Dane.Elementy.size() - 1);
                grupa.BezMiejsca.push_back(projekt.Dane.Elementy.size() - 1);
            }
            kaskada.dalej();
        }
    }
    grupa.Obszar = wolnyPasDolny(projekt, poczatekKaskady);
    grupa.Srodek = GF_WachlarzDraw::CmToPt(projekt.Width) / 2;
    uklad.Srodek = grupa.Srodek;
    uklad.Grupa = &grupa;
    wynik.Dopasowanie = DopasujWygenerowane(projekt, od, uklad);
    return wynik;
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

// Places the grandparents and their grandchildren (only the first `najwiecej` of them unless -1); returns
// how many grandchildren there are (also those beyond the limit, who are left out).
int wnukiDziadkow(QWidget* parent, const RoleSzablonu& r, WT_Osoba& proband, GrupaDoUlozenia& grupa,
    UkladWygenerowanych& uklad, bool komunikaty, int najwiecej)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const bool kobieta = proband.JestKobieta();
    const GF_DaneItem& slotProbanta = kobieta ? r.Babcia : r.Dziadek;
    const GF_DaneItem& slotPartnera = kobieta ? r.Dziadek : r.Babcia;
    const int idProbanta = proband.Id;
    const std::vector<int> rodzinyProbanta = proband.IdRodzin;
    uklad.Role.resize(1);
    uklad.Srodek = Obetnij(r.Babcia.X + (r.Dziadek.X + r.Dziadek.Width - r.Babcia.X) * 0.5);
    if (WstawOsobeWTZRola(&proband, slotProbanta.PersonInfo, Obetnij(slotProbanta.X), Obetnij(slotProbanta.Y),
            slotProbanta.Width, slotProbanta.Height, slotProbanta.Style, false, kobieta ? 7 : 8))
        uklad.Role.front().push_back(projekt.Dane.Elementy.size() - 1);

    if (rodzinyProbanta.empty())
        return 0;
    const WT_Rodzina* rodzina = gBazaWT.ZnajdzRodzine(rodzinyProbanta.front());
    if (!rodzina)
        return 0;
    const int idPartnera = rodzina->Maz == idProbanta ? rodzina->Zona : rodzina->Maz;
    const std::vector<int> dzieci = rodzina->IdDzieci;
    if (WT_Osoba* partner = gBazaWT.ZnajdzOsobe(idPartnera)) {
        if (WstawOsobeWTZRola(partner, slotPartnera.PersonInfo, Obetnij(slotPartnera.X),
                Obetnij(slotPartnera.Y), slotPartnera.Width, slotPartnera.Height, slotPartnera.Style, false,
                kobieta ? 8 : 7))
            uklad.Role.front().push_back(projekt.Dane.Elementy.size() - 1);
    }
    const bool bezPartnera = !gBazaWT.ZnajdzOsobe(idPartnera);
    // The proband as the template's caption lines set them: the room the partner's place keeps free from
    // grandchildren laid out afresh in rows, as large as it always was, so that the room the place leaves
    // them there does not go to larger photos at the price of smaller captions.
    const QRectF wLiniachSzablonu = bezPartnera && !uklad.Role.front().empty()
        ? ZmierzOsobe(projekt.Dane.Elementy[uklad.Role.front().front()], projekt).Calosc()
        : QRectF();

    std::vector<int> wnuki;
    for (const int idDziecka : dzieci) {
        const WT_Osoba* dziecko = gBazaWT.ZnajdzOsobe(idDziecka);
        if (!dziecko)
            continue;
        for (const int idRodziny : dziecko->IdRodzin)
            if (const WT_Rodzina* rodzinaDziecka = gBazaWT.ZnajdzRodzine(idRodziny))
                wnuki.insert(wnuki.end(), rodzinaDziecka->IdDzieci.begin(), rodzinaDziecka->IdDzieci.end());
    }
    if (najwiecej >= 0 && wnuki.size() > size_t(najwiecej))
        wnuki.resize(size_t(najwiecej));
    const int wszystkich = int(wnuki.size());
    if (wnuki.empty())
        return 0;
    if (wszystkich > kMaxOsob) {
        // Those left out are named.
        if (komunikaty) {
            QStringList pominieci;
            for (size_t i = kMaxOsob; i < wnuki.size(); ++i)
                if (const WT_Osoba* wnuk = gBazaWT.ZnajdzOsobe(wnuki[i]))
                    pominieci << FormatujNazweOsoby(*wnuk, TrybNazwyOsoby::ImieNazwisko, false);
            QString tekst = QStringLiteral("Maksymalnie można wstawić 20 wnuków!");
            if (!pominieci.isEmpty())
                tekst += (pominieci.size() == 1 ? QStringLiteral(" Pominięto wnuka: ")
                                                : QStringLiteral(" Pominięto wnuki: "))
                    + pominieci.join(QStringLiteral(", ")) + u'.';
            hooks().information(parent, gTytulAplikacji, tekst);
        }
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
    const auto wstaw = [&](int id, int x, int y, bool bezMiejsca) {
        if (WT_Osoba* wnuk = gBazaWT.ZnajdzOsobe(id))
            if (WstawOsobeWTZRola(
                    wnuk, QStringLiteral("##"), x, y, u, v, GF_ParametryGraficzneGrupy(), true, -1)) {
                grupa.Elementy.push_back(projekt.Dane.Elementy.size() - 1);
                if (bezMiejsca)
                    grupa.BezMiejsca.push_back(projekt.Dane.Elementy.size() - 1);
            }
    };

    // Grandchildren beyond the first ten have no place in the table: their cascade is laid out afresh.
    Kaskada kaskada;
    for (int i = 10; i < n; ++i) {
        wstaw(wnuki[size_t(i)], kaskada.x(), kaskada.y(), true);
        kaskada.dalej();
    }
    const std::vector<Pozycja>& wiersz = pozycjeWnukow()[size_t(std::min(n, 10) - 1)];
    for (int i = 0; i < std::min(n, 10); ++i) {
        const Pozycja p = wiersz[size_t(i)];
        const int x = p.x == kPolowa ? o - u / 2 : Obetnij(o + p.x * u);
        const int y = Obetnij(m + p.y * v);
        wstaw(wnuki[size_t(i)], x, y, false);
    }
    projekt.Line1Type = 8;
    projekt.Line2Type = 0;
    projekt.Line3Type = -1;
    // The missing partner's place stays free, as large as the proband's: the photo with its frame and,
    // below it, the box of a caption as the proband's (measured in the caption lines just set), which
    // the grandchildren at the ring's places keep clear of; from grandchildren laid out afresh, also the
    // room measured above.
    if (bezPartnera && !uklad.Role.front().empty()) {
        const ObrysOsoby obrys = ZmierzOsobe(projekt.Dane.Elementy[uklad.Role.front().front()], projekt);
        const QPointF doPartnera(slotPartnera.X - slotProbanta.X, slotPartnera.Y - slotProbanta.Y);
        uklad.Puste.push_back({ QRectF(Obetnij(slotPartnera.X), Obetnij(slotPartnera.Y), slotPartnera.Width,
                                    slotPartnera.Height),
            obrys.Ramka.translated(doPartnera), obrys.Podpis.translated(doPartnera),
            wLiniachSzablonu.translated(doPartnera) });
    }
    return wszystkich;
}

// Grandchildren that the ring around the grandparents cannot hold go into rows on the free page, below
// the texts (a title) that stand above the grandparents.
Rozwiniecie dziadkowieIWnuki(
    QWidget* parent, const RoleSzablonu& r, WT_Osoba& proband, bool komunikaty, int najwiecej)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const size_t od = projekt.Dane.Elementy.size();
    double gora = 0;
    for (const GF_DaneItem& e : projekt.Dane.Elementy)
        if (e.TypeItem == GF_TypTekst && e.Y < std::min(r.Babcia.Y, r.Dziadek.Y))
            gora = std::max(gora, e.Y + 1.6 * e.TextSize);
    const double wysokosc = GF_WachlarzDraw::CmToPt(projekt.Height);
    GrupaDoUlozenia grupa;
    grupa.Obszar = QRectF(
        0, std::min(gora, wysokosc), GF_WachlarzDraw::CmToPt(projekt.Width), std::max(0.0, wysokosc - gora));
    UkladWygenerowanych uklad;
    Rozwiniecie wynik;
    wynik.Wnukow = wnukiDziadkow(parent, r, proband, grupa, uklad, komunikaty, najwiecej);
    uklad.Grupa = &grupa;
    wynik.Dopasowanie = DopasujWygenerowane(projekt, od, uklad);
    return wynik;
}

RoleSzablonu roleSzablonu(const GF_Dane& dane)
{
    RoleSzablonu r;
    r.Ja = ZnajdzElementSzablonu(dane, QStringLiteral("Ja"));
    r.Brat = ZnajdzElementSzablonu(dane, QStringLiteral("Brat"));
    r.Siostra = ZnajdzElementSzablonu(dane, QStringLiteral("Siostra"));
    r.Mama = ZnajdzElementSzablonu(dane, QStringLiteral("Mama"));
    r.Tata = ZnajdzElementSzablonu(dane, QStringLiteral("Tata"));
    r.Babcia = ZnajdzElementSzablonu(dane, QStringLiteral("Babcia"));
    r.Dziadek = ZnajdzElementSzablonu(dane, QStringLiteral("Dziadek"));
    r.Wnuczek = ZnajdzElementSzablonu(dane, QStringLiteral("Wnuczek"));
    r.JaC = Obetnij(r.Ja.X + r.Ja.Width * 0.5);
    return r;
}

bool rodzajZOsobami(const QString& rodzaj)
{
    return rodzaj == QLatin1String("01") || rodzaj == QLatin1String("02") || rodzaj == QLatin1String("03")
        || rodzaj == QLatin1String("05");
}

// The expansion of the kinds that place persons into slots ("01", "02", "03", "05") in the project
// persons are placed into; for all but "05" the template's persons and lines are removed first, and a
// proband the store lacks places nobody. Limit messages only when asked for. `najwiecej`: only the first
// that many of the group (siblings, grandchildren, chosen persons) are placed (-1: all).
Rozwiniecie rozwinOsoby(QWidget* parent, const WyborKreatora& wybor, bool komunikaty, int najwiecej = -1)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const QString rodzaj = RodzajSzablonu(wybor.NazwaSzablonu);
    if (rodzaj == QLatin1String("05"))
        return wybraneOsoby(
            parent, najwiecej >= 0 ? wybor.WybraneOsoby.mid(0, najwiecej) : wybor.WybraneOsoby, komunikaty);
    const RoleSzablonu r = roleSzablonu(projekt.Dane);
    projekt.Dane.UsunTyp(GF_TypOsoba);
    projekt.Dane.UsunTyp(GF_TypLinia);
    Rozwiniecie wynik;
    WT_Osoba* proband = gBazaWT.ZnajdzOsobe(wybor.Proband);
    if (!proband)
        return wynik;
    if (rodzaj == QLatin1String("01"))
        wynik = dziadkowieIWnuki(parent, r, *proband, komunikaty, najwiecej);
    else
        wynik.Dopasowanie = RozwinUkladRodziny(rodzaj, r, *proband, najwiecej);
    return wynik;
}

// The expansion tried on a copy of the template, without pictures and messages.
Rozwiniecie sprobuj(const GF_WachlarzProjekt& szablon, const WyborKreatora& wybor, int najwiecej = -1)
{
    struct NaKopii {
        GF_WachlarzProjekt Proba;
        GF_WachlarzProjekt* Poprzedni = gWachlarzDraw.Project;
        explicit NaKopii(const GF_WachlarzProjekt& p)
            : Proba(p)
        {
            gWachlarzDraw.Project = &Proba;
        }
        ~NaKopii() { gWachlarzDraw.Project = Poprzedni; }
    } kopia(szablon);
    BezZdjec bezZdjec;
    return rozwinOsoby(nullptr, wybor, false, najwiecej);
}

// Whether the page holds the family whole: no grandchild or chosen person left out (when they are
// counted), the group found room, and every name outside the group prints whole.
bool miesci(const Rozwiniecie& r, bool liczWnuki = true)
{
    return (!liczWnuki || (r.Wnukow <= kMaxOsob && r.Wybranych <= kMaxOsob)) && r.Dopasowanie.Pojemnosc < 0
        && r.Dopasowanie.Niezmieszczeni.isEmpty();
}

// How many of the group (siblings, grandchildren, chosen persons; of `grupa`, which the page does not hold)
// the template holds with names of ordinary length: the most found by halving whose trial with the
// family's first ones, their names cut to the ordinary length, holds them whole.
int pojemnoscZwykla(const GF_WachlarzProjekt& szablon, const WyborKreatora& wybor, int grupa)
{
    NazwyZwyklejDlugosci zwykle;
    int miesciSie = 0, nie = grupa;
    while (nie - miesciSie > 1) {
        const int k = (miesciSie + nie) / 2;
        const Rozwiniecie r = sprobuj(szablon, wybor, k);
        (miesci(r, false) ? miesciSie : nie) = k;
    }
    return miesciSie;
}

// "1 osobę", "3 osoby", "5 osób": the noun's form for the number.
QString liczebnik(int n, const QString& jeden, const QString& kilka, const QString& wiele)
{
    const int j = n % 10, d = n % 100;
    const QString& forma = n == 1 ? jeden : (j >= 2 && j <= 4 && (d < 12 || d > 14)) ? kilka : wiele;
    return QString::number(n) + u' ' + forma;
}

QString tytulSzablonu(const QString& nazwa)
{
    return PierwszaWielka(nazwa.mid(6));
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

namespace {

// The refusal of a choice the template cannot hold (empty: it holds it). Grandchildren beyond the limit
// are counted when asked (the chooser); the expansion itself places the first ones and names the others.
QString odmowa(
    const GF_WachlarzProjekt& szablon, const WyborKreatora& wybor, const QString& folder, bool liczWnuki)
{
    const QString rodzaj = RodzajSzablonu(wybor.NazwaSzablonu);
    if (!rodzajZOsobami(rodzaj) || wybor.Proband == -1
        || (rodzaj != QLatin1String("05") && !gBazaWT.ZnajdzOsobe(wybor.Proband)))
        return QString();
    const Rozwiniecie proba = sprobuj(szablon, wybor);
    if (miesci(proba, liczWnuki))
        return QString();

    QString tekst = QStringLiteral("Szablon „") + tytulSzablonu(wybor.NazwaSzablonu) + QStringLiteral("” ");
    QStringList nazwy = proba.Dopasowanie.Niezmieszczeni;
    const auto listaNazw = [&]() -> QString {
        return (nazwy.size() == 1 ? QStringLiteral("podpisu osoby: ") : QStringLiteral("podpisów osób: "))
            + nazwy.join(QStringLiteral(", ")) + u'.';
    };
    // Grandchildren or chosen persons beyond the limit (when counted): the count is the cause.
    const bool wLimicie = !liczWnuki || (proba.Wnukow <= kMaxOsob && proba.Wybranych <= kMaxOsob);
    bool zaDlugie = wLimicie && proba.Dopasowanie.Pojemnosc < 0;
    // A group the page cannot hold: when it holds as many persons with names of ordinary length, the
    // count is not the cause and the persons whose long names it cannot print whole are named.
    if (!zaDlugie && wLimicie && !proba.Dopasowanie.DlugieWGrupie.isEmpty()) {
        NazwyZwyklejDlugosci zwykle;
        if (sprobuj(szablon, wybor).Dopasowanie.Pojemnosc < 0) {
            zaDlugie = true;
            nazwy = proba.Dopasowanie.DlugieWGrupie + nazwy;
            nazwy.removeDuplicates();
        }
    }
    if (zaDlugie) {
        tekst += QStringLiteral("nie pomieści w całości ") + listaNazw();
    } else {
        // The count is one the template holds with names of ordinary length.
        tekst += QStringLiteral("mieści najwyżej ");
        const int grupa = proba.Dopasowanie.Grupa;
        if (rodzaj == QLatin1String("05"))
            tekst += liczebnik(pojemnoscZwykla(
                                   szablon, wybor, std::min<int>(wybor.WybraneOsoby.size(), kMaxOsob + 1)),
                         QStringLiteral("osobę"), QStringLiteral("osoby"), QStringLiteral("osób"))
                + QStringLiteral(", a wybrano ") + QString::number(wybor.WybraneOsoby.size()) + u'.';
        else if (rodzaj == QLatin1String("01"))
            tekst += liczebnik(proba.Dopasowanie.Pojemnosc < 0
                             ? kMaxOsob
                             : pojemnoscZwykla(szablon, wybor, std::min(proba.Wnukow, kMaxOsob + 1)),
                         QStringLiteral("wnuka"), QStringLiteral("wnuki"), QStringLiteral("wnuków"))
                + QStringLiteral(", a wybrana osoba ma ich ") + QString::number(std::max(proba.Wnukow, grupa))
                + u'.';
        else
            tekst += liczebnik(pojemnoscZwykla(szablon, wybor, grupa), QStringLiteral("osobę rodzeństwa"),
                         QStringLiteral("osoby rodzeństwa"), QStringLiteral("osób rodzeństwa"))
                + QStringLiteral(", a wybrana osoba ma ich ") + QString::number(grupa) + u'.';
        // Names too long for the page are told as well.
        if (!nazwy.isEmpty())
            tekst += QStringLiteral(" Nie pomieści też w całości ") + listaNazw();
    }

    // The larger templates of the same language and kind, the first that holds the choice.
    const QDir katalog(folder);
    const QString przedrostek = wybor.NazwaSzablonu.left(6);
    const QStringList pliki
        = katalog.entryList({ przedrostek + QStringLiteral("*") + DuzyFormat + QStringLiteral(".stnk") },
            QDir::Files, QDir::Name);
    for (const QString& plik : pliki) {
        WyborKreatora inny = wybor;
        inny.NazwaSzablonu = plik.chopped(5);
        if (inny.NazwaSzablonu == wybor.NazwaSzablonu)
            continue;
        GF_WachlarzProjekt wiekszy;
        QString blad;
        if (!WczytajPlikProjektu(wiekszy, katalog.filePath(plik), &blad))
            continue;
        if (const Rozwiniecie r = sprobuj(wiekszy, inny); miesci(r, liczWnuki) && r.Wybranych <= kMaxOsob)
            return tekst + QStringLiteral(" Wybierz szablon „") + tytulSzablonu(inny.NazwaSzablonu)
                + QStringLiteral("”.");
    }
    if (zaDlugie)
        return tekst + QStringLiteral(" Nie pomieści ich w całości żaden szablon tego rodzaju.");
    return tekst + QStringLiteral(" Nie pomieści ich żaden szablon tego rodzaju.")
        + (rodzaj == QLatin1String("05") ? QStringLiteral(" Wybierz mniej osób.") : QString());
}

} // namespace

QString SzablonNieMiesci(const GF_WachlarzProjekt& szablon, const WyborKreatora& wybor, const QString& folder)
{
    return odmowa(szablon, wybor, folder, true);
}

QString SzablonNieMiesci(const WyborKreatora& wybor, const QString& folder)
{
    if (!rodzajZOsobami(RodzajSzablonu(wybor.NazwaSzablonu)))
        return QString();
    GF_WachlarzProjekt szablon;
    QString blad;
    if (!WczytajPlikProjektu(
            szablon, QDir(folder).filePath(wybor.NazwaSzablonu + QStringLiteral(".stnk")), &blad))
        return QString();
    return SzablonNieMiesci(szablon, wybor, folder);
}

int RozwinSzablon(QWidget* parent, const WyborKreatora& wybor)
{
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const QString rodzaj = RodzajSzablonu(wybor.NazwaSzablonu);
    if (wybor.Proband == -1 && rodzaj != QLatin1String("04"))
        return 0;
    // A choice the template cannot hold is refused before anything is placed.
    const QString nieMiesci = odmowa(projekt, wybor, gPathTemplate, false);
    if (!nieMiesci.isEmpty()) {
        hooks().information(parent, gTytulAplikacji, nieMiesci);
        return 0;
    }

    // Photos that could not be downloaded are told once, at the very end.
    PartiaPobierania pobrania(parent);
    // The photos of every person placed are made together at the end.
    WczytywanieZdjec zdjecia(parent);
    if (rodzaj == QLatin1String("04")) {
        projekt.Dane.UsunTyp(GF_TypOsoba);
        projekt.Dane.UsunTyp(GF_TypLinia);
        WyczyscCofanie(projekt.Dane);
        WstawWachlarz(wybor.Proband, wybor.Wachlarz);
        return 1;
    }
    if (rodzajZOsobami(rodzaj)) {
        rozwinOsoby(parent, wybor, true);
    } else {
        projekt.Dane.UsunTyp(GF_TypOsoba);
        projekt.Dane.UsunTyp(GF_TypLinia);
    }
    WyczyscCofanie(projekt.Dane);
    if (rodzaj != QLatin1String("05") && !gBazaWT.ZnajdzOsobe(wybor.Proband))
        return 0;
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

bool DialogiWstawiania::WstawOsobeWT(
    TFormManager& manager, int id, int x, int y, double& width, double& height)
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
