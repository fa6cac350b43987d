// The person pass of the GEDCOM reader and the completion of name parts.
#include "genealogy/GedcomPass.h"
#include "genealogy/_gedcom.h"

namespace {

// Which NAME line the following GIVN, SURN, ... lines belong to.
enum class RodzajNazwy {
    Brak, // no NAME line yet
    Glowna, // the person's first untyped NAME
    Rodowa, // TYPE MAIDEN (or 3)
    Inna, // any other type, or a later untyped NAME
};

struct StanOsoby {
    RodzajNazwy rodzaj = RodzajNazwy::Brak;
    bool maNazwe = false;
    QString kontekst;
};

// The text between the first and the second "/" (or to the end when there is no second one).
QString miedzyUkosnikami(const QString& nazwa, qsizetype p)
{
    const qsizetype drugi = nazwa.indexOf(u'/', p + 1);
    return (drugi < 0 ? nazwa.mid(p + 1) : nazwa.mid(p + 1, drugi - p - 1)).trimmed();
}

} // namespace

void _Gedcom::PoprawImieNazwisko(_Osoba& o) const
{
    PoprawImieNazwisko(o.Nazwa, o.Imiona, o.Nazwisko, o.NazwiskoRodowe);
}

void _Gedcom::PoprawImieNazwisko(
    const QString& nazwa, QString& imiona, QString& nazwisko, QString& rodowe) const
{
    const qsizetype p = nazwa.indexOf(u'/');
    if (nazwisko.isEmpty() && imiona.isEmpty() && p >= 0) {
        QString przed = nazwa.left(p);
        while (!przed.isEmpty() && przed.back().isSpace())
            przed.chop(1);
        imiona = przed;
        nazwisko = miedzyUkosnikami(nazwa, p);
    }
    if (rodowe.isEmpty())
        rodowe = nazwisko;
    if (JestAgelongTree) {
        // That program writes the maiden name in parentheses inside the surname part.
        if (p >= 0 && nazwa != u"//") {
            imiona = nazwa.left(p).trimmed();
            const QString reszta = miedzyUkosnikami(nazwa, p);
            const qsizetype nawias = reszta.indexOf(u'(');
            if (nawias >= 0) {
                nazwisko = reszta.left(nawias).trimmed();
                const qsizetype zamkniecie = reszta.indexOf(u')', nawias);
                rodowe
                    = zamkniecie < 0 ? QString() : reszta.mid(nawias + 1, zamkniecie - nawias - 1).trimmed();
            } else {
                rodowe.clear();
                nazwisko = reszta;
            }
        } else {
            imiona.clear();
            nazwisko.clear();
            rodowe.clear();
        }
    }
}

void _Gedcom::ParsujOsoby()
{
    StanOsoby stan;
    const QStringList& et = EtykietyOdwolan;
    auto otworz = [&stan](_Osoba&) { stan = StanOsoby {}; };
    auto linia = [&](_Osoba& o, int j) {
        const int L = Poziom(j);
        const quint64 T = Kod(j);
        auto V = [&] { return Wartosc(j).toString(); };
        auto w = [&](QStringView znacznik) { return ZnajdzWartoscTagu(j + 1, znacznik, 1); };
        if (L == 1)
            stan.kontekst.clear();
        const bool glowna = stan.rodzaj == RodzajNazwy::Brak || stan.rodzaj == RodzajNazwy::Glowna;
        const bool rodowa = stan.rodzaj == RodzajNazwy::Rodowa;

        if (L == 1 && T == kz("NAME")) {
            QString typ = w(u"TYPE").trimmed().toUpper();
            if (typ == u"BIRTH")
                typ.clear();
            if (typ.isEmpty()) {
                // The first untyped NAME is the person's name; later ones are alternatives.
                if (stan.maNazwe) {
                    stan.rodzaj = RodzajNazwy::Inna;
                } else {
                    stan.maNazwe = true;
                    stan.rodzaj = RodzajNazwy::Glowna;
                    o.Nazwa = V();
                }
            } else if (typ == u"MAIDEN" || typ == u"3") {
                stan.rodzaj = RodzajNazwy::Rodowa;
                o.NazwiskoRodowe = V().remove(u'/').trimmed();
            } else {
                stan.rodzaj = RodzajNazwy::Inna;
            }
        } else if (L == 2 && T == kz("GIVN")) {
            if (glowna)
                o.Imiona = V();
        } else if (L == 2 && T == kz("NPFX")) {
            if (glowna)
                o.Przedrostek = V();
        } else if (L == 2 && T == kz("NSFX")) {
            if (glowna)
                o.Przyrostek = V();
        } else if (L == 2 && T == kz("MIDDLE")) {
            if (glowna)
                o.Imiona = PolaczTekstyGedcom(o.Imiona, QStringLiteral(" "), V());
        } else if (L == 2 && T == kz("SURN")) {
            if (rodowa)
                o.NazwiskoRodowe = V();
            else if (glowna)
                o.Nazwisko = V();
        } else if (L == 2 && (T == kz("_MARNM") || T == kz("_MAR"))) {
            if (glowna)
                o.NazwiskoPoSlubie = V();
        } else if (L == 1 && T == kz("SEX")) {
            o.Plec = V();
        } else if (L == 1 && T == kz("BIRT")) {
            stan.kontekst = et[4];
            o.DataUrodzenia = w(u"DATE");
            o.MiejsceUrodzenia = w(u"PLAC");
            o.NotatkaUrodzenia = CzytajNotatke(j + 1, 1, 2);
        } else if (L == 1 && (T == kz("BAPM") || T == kz("BAPTISM") || T == kz("CHR"))) {
            stan.kontekst = et[5];
            o.DataChrztu = w(u"DATE");
            o.MiejsceChrztu = w(u"PLAC");
            o.RodziceChrzestni = w(u"_GODP");
            if (o.RodziceChrzestni.isEmpty())
                o.RodziceChrzestni
                    = PolaczTekstyGedcom(w(u"GODFATHER"), QStringLiteral("; "), w(u"GODMOTHER"));
            o.NotatkaChrztu = CzytajNotatke(j + 1, 1, 2);
        } else if (L == 1 && T == kz("DEAT")) {
            stan.kontekst = et[6];
            o.Zmarla = true;
            o.DataZgonu = w(u"DATE");
            o.MiejsceZgonu = w(u"PLAC");
            o.PrzyczynaZgonu = w(u"CAUS");
            o.NotatkaZgonu = CzytajNotatke(j + 1, 1, 2);
        } else if (L == 1 && T == kz("BURI")) {
            stan.kontekst = et[7];
            o.DataPochowku = w(u"DATE");
            o.MiejscePochowku = w(u"PLAC");
            o.NotatkaPochowku = CzytajNotatke(j + 1, 1, 2);
        } else if (L == 1 && T == kz("OCCU")) {
            o.Zawod = V();
        } else if (L == 1 && T == kz("NATI")) {
            o.Narodowosc = V();
        } else if (L == 1 && T == kz("RELI")) {
            o.Wyznanie = V();
        } else if (L == 1 && T == kz("RESI")) {
            // CITY, STAE, POST, CTRY and ADR1 stand below the ADDR line in the standard.
            auto a = [&](QStringView znacznik) { return ZnajdzWartoscTagu(j + 1, znacznik, 1, 2); };
            o.Adres.Miejscowosc = a(u"CITY");
            o.Adres.Ulica = w(u"ADDR");
            const QString adr1 = a(u"ADR1");
            if (!adr1.isEmpty())
                o.Adres.Ulica = adr1;
            o.Adres.Wojewodztwo = a(u"STAE");
            o.Adres.KodPocztowy = a(u"POST");
            o.Adres.Panstwo = a(u"CTRY");
            if (o.Adres.Miejscowosc.isEmpty())
                o.Adres.Miejscowosc = w(u"PLAC");
        } else if (L == 1 && T == kz("ADOPT")) {
            stan.kontekst = et[8];
            o.RodzinaAdopcyjna = w(u"FAMC");
        } else if (L == 1 && T == kz("NOTE")) {
            o.Notatka = CzytajNotatke(j, 1, 1);
        } else if (L == 1 && T == kz("OBJE")) {
            o.Media.push_back(CzytajMultimedia(j));
        } else if (L == 1 && T == kz("PICTURES")) {
            o.ListaZdjec = V();
            for (int i = j + 1; i < LiczbaLinii(); ++i) {
                const int p = PoziomPorownywany(i);
                if (p <= 1)
                    break;
                if (Kod(i) == kz("CONC"))
                    o.ListaZdjec += Wartosc(i);
                else if (Kod(i) == kz("PRIMARY"))
                    o.ZdjecieGlowne = Wartosc(i).toString();
            }
        } else if ((L == 1 || L == 2) && T == kz("SOUR")) {
            o.Odwolania.push_back(CzytajOdwolanie(j, stan.kontekst));
        }
        // The event table holds none of the tags above.
        if (L == 1 && JestZdarzeniem(T))
            o.ZdarzeniaDodatkowe.push_back(CzytajZdarzenie(j));
    };
    auto zamknij = [this](_Osoba& o) {
        PoprawImieNazwisko(o);
        o.DataUrodzenia = KonwertujDate(o.DataUrodzenia);
        o.DataZgonu = KonwertujDate(o.DataZgonu);
        o.DataChrztu = KonwertujDate(o.DataChrztu);
        o.DataPochowku = KonwertujDate(o.DataPochowku);
    };
    auto blad = [](const _Osoba& o, int wiersz) -> QString {
        return QStringLiteral("Error GEDCOM! ") + o.Nazwa + QStringLiteral(" line: ")
            + QString::number(wiersz);
    };
    PrzebiegRekordowGedcom(*this, u"INDI", Osoby, otworz, linia, zamknij, blad);
}
