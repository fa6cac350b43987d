// The family, source and picture passes of the GEDCOM reader.
#include "genealogy/GedcomPass.h"
#include "genealogy/_gedcom.h"

namespace {

QString bladRekordu(int wiersz)
{
    return QStringLiteral("Error GEDCOM! ") + QStringLiteral(" line: ") + QString::number(wiersz);
}

} // namespace

void _Gedcom::ParsujRodziny()
{
    QString kontekst;
    const QStringList& et = EtykietyOdwolan;
    auto otworz = [&kontekst](_Fam&) { kontekst.clear(); };
    auto linia = [&](_Fam& f, int j) {
        const int L = Poziom(j);
        const quint64 T = Kod(j);
        auto w = [&](QStringView znacznik) { return ZnajdzWartoscTagu(j + 1, znacznik, 1); };
        auto zdarzenie = [&](QString& data, QString& miejsce, QString& notatka) {
            data = w(u"DATE");
            miejsce = w(u"PLAC");
            notatka = CzytajNotatke(j + 1, 1, 2);
        };
        if (L == 1 && T == kz("HUSB"))
            f.Maz = Wartosc(j).toString();
        else if (L == 1 && T == kz("WIFE"))
            f.Zona = Wartosc(j).toString();
        else if (L == 1 && T == kz("CHIL"))
            f.Dzieci.push_back(Wartosc(j).toString());
        if (L == 1)
            kontekst.clear();
        if (L == 1 && T == kz("MARR")) {
            f.Slub = 1;
            kontekst = et[0];
            zdarzenie(f.DataSlubu, f.MiejsceSlubu, f.NotatkaSlubu);
        } else if (L == 1 && T == kz("ENGA")) {
            f.Zareczyny = 1;
            kontekst = et[1];
            zdarzenie(f.DataZareczyn, f.MiejsceZareczyn, f.NotatkaZareczyn);
        } else if (L == 1 && T == kz("ANUL")) {
            f.Koniec = 1;
            kontekst = et[2];
            zdarzenie(f.DataKonca, f.MiejsceKonca, f.NotatkaKonca);
        } else if (L == 1 && T == kz("DIV")) {
            f.Koniec = 2;
            kontekst = et[3];
            zdarzenie(f.DataKonca, f.MiejsceKonca, f.NotatkaKonca);
        } else if (L == 1 && JestZdarzeniem(T)) {
            f.ZdarzeniaDodatkowe.push_back(CzytajZdarzenie(j));
        } else if (L == 1 && T == kz("NOTE")) {
            f.Notatka = CzytajNotatke(j, 1, 1);
        } else if (L == 1 && T == kz("OBJE")) {
            f.Media.push_back(CzytajMultimedia(j));
        } else if ((L == 1 || L == 2) && T == kz("SOUR")) {
            f.Odwolania.push_back(CzytajOdwolanie(j, kontekst));
        }
    };
    auto zamknij = [](_Fam& f) {
        f.DataSlubu = KonwertujDate(f.DataSlubu);
        f.DataZareczyn = KonwertujDate(f.DataZareczyn);
        f.DataKonca = KonwertujDate(f.DataKonca);
    };
    auto blad = [](const _Fam&, int wiersz) { return bladRekordu(wiersz); };
    PrzebiegRekordowGedcom(*this, u"FAM", Rodziny, otworz, linia, zamknij, blad);
}

void _Gedcom::ParsujZrodla()
{
    bool ciagTekstu = false;
    auto otworz = [&ciagTekstu](_SOURCE&) { ciagTekstu = false; };
    auto linia = [&](_SOURCE& s, int j) {
        const int L = Poziom(j);
        const quint64 T = Kod(j);
        if (L != 2)
            ciagTekstu = false;
        if (L == 1 && T == kz("TITL"))
            s.Tytul = Wartosc(j).toString();
        else if (L == 1 && T == kz("AUTH"))
            s.Autor = Wartosc(j).toString();
        else if (L == 1 && T == kz("PUBL"))
            s.Wydawca = Wartosc(j).toString();
        else if (L == 1 && T == kz("ABBR"))
            s.Skrot = Wartosc(j).toString();
        else if (L == 1 && T == kz("REPO")) {
            // MEDI stands below CALN in the standard.
            s.Sygnatura = ZnajdzWartoscTagu(j + 1, u"CALN", 1);
            s.Nosnik = ZnajdzWartoscTagu(j + 1, u"MEDI", 1, 2);
        } else if (L == 1 && T == kz("TEXT")) {
            s.Tekst = Wartosc(j).toString();
            ciagTekstu = true;
        } else if (ciagTekstu && L == 2 && T == kz("CONC")) {
            s.Tekst += Wartosc(j);
        } else if (ciagTekstu && L == 2 && T == kz("CONT")) {
            s.Tekst = PolaczTekstyGedcom(s.Tekst, QStringLiteral("\r\n"), Wartosc(j).toString());
        }
    };
    auto zamknij = [](_SOURCE&) {};
    auto blad = [](const _SOURCE&, int wiersz) { return bladRekordu(wiersz); };
    PrzebiegRekordowGedcom(*this, u"SOUR", Zrodla, otworz, linia, zamknij, blad);
}

void _Gedcom::ParsujZdjecia()
{
    auto otworz = [](_PICTURE&) {};
    auto linia = [&](_PICTURE& p, int j) {
        if (Poziom(j) != 1)
            return;
        const quint64 T = Kod(j);
        if (T == kz("PATH"))
            p.Sciezka = Wartosc(j).toString();
        else if (T == kz("NAME"))
            p.Nazwa = Wartosc(j).toString();
        else if (Znacznik(j) == u"DESCRIPTION")
            p.Opis = Wartosc(j).toString();
    };
    auto zamknij = [](_PICTURE&) {};
    auto blad = [](const _PICTURE&, int wiersz) { return bladRekordu(wiersz); };
    PrzebiegRekordowGedcom(*this, u"Picture", Zdjecia, otworz, linia, zamknij, blad);
}
