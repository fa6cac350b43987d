// The family, source and picture passes of the GEDCOM reader.
#include "genealogy/GedcomPass.h"
#include "genealogy/_gedcom.h"

namespace {

QString bladRekordu(int wiersz)
{
    // Each pass's error callback returns this message, naming the line of the record that failed.
    return QStringLiteral("Error GEDCOM! ") + QStringLiteral(" line: ") + QString::number(wiersz);
}

} // namespace

void _Gedcom::ParsujRodziny()
{
    // Label of the current level-1 event, passed to the SOUR citations below it and to a level-1
    // SOUR right after it.
    QString kontekst;
    // The date of the first MARR that gives one; converted when the record closes.
    QByteArrayView dataSlubu;
    // Entries 0 to 3 label MARR, ENGA, ANUL and DIV, so the list needs at least four.
    const QStringList& et = EtykietyOdwolan;
    // Clearing the per-record state keeps one family's context and marriage date from leaking into
    // the next.
    auto otworz = [&](_Fam&) {
        kontekst.clear();
        dataSlubu = {};
    };
    auto linia = [&](_Fam& f, int j) {
        const int L = Poziom(j);
        const quint64 T = Kod(j);
        auto w = [&](QLatin1String znacznik) {
            const int i = ZnajdzLinieTagu(j + 1, znacznik, 1);
            return i < 0 ? QString() : WartoscWspolna(i);
        };
        auto zdarzenie = [&](QString& data, QString& miejsce, QString& notatka) {
            data = w(QLatin1String("DATE"));
            miejsce = w(QLatin1String("PLAC"));
            notatka = CzytajNotatke(j + 1, 1, 2);
        };
        // A repeated HUSB or WIFE keeps the last value; CHIL lines collect in file order.
        if (L == 1 && T == kz("HUSB"))
            f.Maz = Wartosc(j);
        else if (L == 1 && T == kz("WIFE"))
            f.Zona = Wartosc(j);
        else if (L == 1 && T == kz("CHIL"))
            f.Dzieci.push_back(Wartosc(j));
        // Any other level-1 line ends the event context; the event branches below set it again.
        if (L == 1)
            kontekst.clear();
        if (L == 1 && T == kz("MARR")) {
            // The preferred marriage comes first; a later one fills only what the first left empty.
            f.Slub = 1;
            kontekst = et[0];
            if (dataSlubu.isEmpty()) {
                const int i = ZnajdzLinieTagu(j + 1, QLatin1String("DATE"), 1);
                if (i >= 0)
                    dataSlubu = WartoscU8(i);
            }
            if (f.MiejsceSlubu.isEmpty())
                f.MiejsceSlubu = w(QLatin1String("PLAC"));
            if (f.NotatkaSlubu.isEmpty())
                f.NotatkaSlubu = CzytajNotatke(j + 1, 1, 2);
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
            // A later level-1 NOTE replaces an earlier one.
            f.Notatka = CzytajNotatke(j, 1, 1);
        } else if (L == 1 && T == kz("OBJE")) {
            if (std::optional<_Multimedia> m = CzytajMultimedia(j))
                f.Media.push_back(std::move(*m));
        } else if ((L == 1 || L == 2) && T == kz("SOUR")) {
            f.Odwolania.push_back(CzytajOdwolanie(j, kontekst));
        }
    };
    auto zamknij = [&](_Fam& f) {
        // A phrase KonwertujDate cannot read leaves the engagement or end date empty.
        f.DataSlubu = DataWspolna(dataSlubu);
        f.DataZareczyn = KonwertujDate(f.DataZareczyn);
        f.DataKonca = KonwertujDate(f.DataKonca);
    };
    auto blad = [](const _Fam&, int wiersz) { return bladRekordu(wiersz); };
    // Runs open, each line, then close for every FAM record, collecting into Rodziny.
    PrzebiegRekordowGedcom(*this, u"FAM", Rodziny, otworz, linia, zamknij, blad);
}

void _Gedcom::ParsujZrodla()
{
    // True while CONC and CONT lines continue a level-1 TEXT; any line off level 2 ends the run,
    // so continuations of other tags are ignored here.
    bool ciagTekstu = false;
    auto otworz = [&ciagTekstu](_SOURCE&) { ciagTekstu = false; };
    auto linia = [&](_SOURCE& s, int j) {
        const int L = Poziom(j);
        const quint64 T = Kod(j);
        if (L != 2)
            ciagTekstu = false;
        if (L == 1 && T == kz("TITL"))
            s.Tytul = Wartosc(j);
        else if (L == 1 && T == kz("AUTH"))
            s.Autor = Wartosc(j);
        else if (L == 1 && T == kz("PUBL"))
            s.Wydawca = Wartosc(j);
        else if (L == 1 && T == kz("ABBR"))
            s.Skrot = Wartosc(j);
        else if (L == 1 && T == kz("REPO")) {
            // MEDI stands below CALN in the standard.
            const int caln = ZnajdzLinieTagu(j + 1, QLatin1String("CALN"), 1);
            const int medi = ZnajdzLinieTagu(j + 1, QLatin1String("MEDI"), 1, 2);
            s.Sygnatura = caln < 0 ? QString() : Wartosc(caln);
            s.Nosnik = medi < 0 ? QString() : WartoscWspolna(medi);
        } else if (L == 1 && T == kz("TEXT")) {
            s.Tekst = Wartosc(j);
            ciagTekstu = true;
        } else if (ciagTekstu && L == 2 && T == kz("CONC")) {
            s.Tekst += Wartosc(j);
        } else if (ciagTekstu && L == 2 && T == kz("CONT")) {
            // CONT starts a new line with CRLF, while CONC joins directly.
            DolaczTekstGedcom(s.Tekst, QStringLiteral("\r\n"), Wartosc(j));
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
        // Only level-1 lines are read; deeper lines are passed over.
        if (Poziom(j) != 1)
            return;
        const quint64 T = Kod(j);
        if (T == kz("PATH"))
            p.Sciezka = Wartosc(j);
        else if (T == kz("NAME"))
            p.Nazwa = Wartosc(j);
        else if (ZnacznikU8(j) == "DESCRIPTION")
            p.Opis = Wartosc(j);
    };
    auto zamknij = [](_PICTURE&) {};
    auto blad = [](const _PICTURE&, int wiersz) { return bladRekordu(wiersz); };
    PrzebiegRekordowGedcom(*this, u"Picture", Zdjecia, otworz, linia, zamknij, blad);
}

void _Gedcom::ParsujObiekty()
{
    // The first FILE is the record's file (GEDCOM 5.5.1 may list several, 5.5 has one). FORM and
    // TITL stand below it (5.5.1) or beside it (5.5); lines of programs' own (_PRIM, _TYPE) and of
    // a later FILE are passed over.
    int plik = -1; // the first FILE line
    bool podPlikiem = false; // the lines read are below the first FILE
    auto otworz = [&](_OBJE&) {
        plik = -1;
        podPlikiem = false;
    };
    auto linia = [&](_OBJE& o, int j) {
        const int L = Poziom(j);
        const quint64 T = Kod(j);
        // Any line at level 1 or above clears the flag, so a later FILE ends the first one's scope
        // without starting its own.
        if (L <= 1)
            podPlikiem = false;
        if (L == 1 && T == kz("FILE") && plik < 0) {
            plik = j;
            podPlikiem = true;
            // Only the first FILE sets the record's file; plik guards against later ones.
            o.Media.Plik = ZnajdzPlikMultimediow(Wartosc(j));
        } else if ((L == 1 || (L == 2 && podPlikiem)) && T == kz("FORM")) {
            // The first FORM, TITL and NOTE found win; later ones leave the value as it is.
            if (o.Media.Forma.isEmpty())
                o.Media.Forma = WartoscWspolna(j);
        } else if ((L == 1 || (L == 2 && podPlikiem)) && T == kz("TITL")) {
            if (o.Media.Tytul.isEmpty())
                o.Media.Tytul = Wartosc(j);
        } else if (L == 1 && T == kz("NOTE")) {
            if (o.Media.Notatka.isEmpty())
                o.Media.Notatka = CzytajNotatke(j, 1, 1);
        }
    };
    auto zamknij = [](_OBJE&) {};
    auto blad = [](const _OBJE&, int wiersz) { return bladRekordu(wiersz); };
    PrzebiegRekordowGedcom(*this, u"OBJE", Obiekty, otworz, linia, zamknij, blad);
}
