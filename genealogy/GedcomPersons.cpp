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

// Per-record state shared by the `otworz`, `linia` and `zamknij` lambdas of ParsujOsoby; `otworz`
// resets it when each INDI record opens, so nothing carries over from the previous person.
struct StanOsoby {
    RodzajNazwy rodzaj = RodzajNazwy::Brak;
    // Set by the first untyped NAME only, so every later untyped NAME of the same person is
    // classed as Inna and cannot overwrite the main name parts.
    bool maNazwe = false;
    // Label of the level-1 event being read; it is handed to each source citation read under that
    // event and cleared at every level-1 line.
    QString kontekst;
    // Date phrases of the first events that give one, converted when the record closes.
    QByteArrayView dataUrodzenia, dataChrztu, dataZgonu, dataPochowku;
};

// The text between the first and the second "/" (or to the end when there is no second one).
QString miedzyUkosnikami(const QString& nazwa, qsizetype p)
{
    // Example: "Jan /Kowalski/ Jr" with p = 4 finds the second slash at 13, so mid(5, 8) gives
    // "Kowalski".
    const qsizetype drugi = nazwa.indexOf(u'/', p + 1);
    return (drugi < 0 ? nazwa.mid(p + 1) : nazwa.mid(p + 1, drugi - p - 1)).trimmed();
}

} // namespace

// Called by `zamknij` after all of the record's lines are read, so GIVN and SURN values already
// stored take precedence over the NAME text.
void _Gedcom::PoprawImieNazwisko(_Osoba& o) const
{
    PoprawImieNazwisko(o.Nazwa, o.Imiona, o.Nazwisko, o.NazwiskoRodowe);
}

void _Gedcom::PoprawImieNazwisko(
    const QString& nazwa, QString& imiona, QString& nazwisko, QString& rodowe) const
{
    const qsizetype p = nazwa.indexOf(u'/');
    // The NAME text is split only when neither GIVN nor SURN filled a part: "Jan Maria /Nowak/"
    // gives given names "Jan Maria" and surname "Nowak".
    if (nazwisko.isEmpty() && imiona.isEmpty() && p >= 0) {
        QString przed = nazwa.left(p);
        // Only trailing blanks are removed here; leading blanks of the NAME value stay in the
        // given names.
        while (!przed.isEmpty() && przed.back().isSpace())
            przed.chop(1);
        imiona = przed;
        nazwisko = miedzyUkosnikami(nazwa, p);
    } else if (nazwisko.isEmpty() && imiona.isEmpty()) {
        // A name without a surname part ("Ludmiła", "Jan Maria") is all given names.
        imiona = nazwa.trimmed();
    }
    // Without a MAIDEN name or a SURN under it, the maiden name defaults to the surname.
    if (rodowe.isEmpty())
        rodowe = nazwisko;
    // When this reader flag is set, the NAME text overrides whatever was set above, including GIVN
    // and SURN parts and the default maiden name.
    if (JestAgelongTree) {
        // That program writes the maiden name in parentheses inside the surname part.
        if (p >= 0 && nazwa != u"//") {
            imiona = nazwa.left(p).trimmed();
            const QString reszta = miedzyUkosnikami(nazwa, p);
            const qsizetype nawias = reszta.indexOf(u'(');
            // Example: "Anna /Nowak (Kowalska)/" gives given names "Anna", surname "Nowak" and
            // maiden name "Kowalska"; an unclosed parenthesis leaves the maiden name empty.
            if (nawias >= 0) {
                nazwisko = reszta.left(nawias).trimmed();
                const qsizetype zamkniecie = reszta.indexOf(u')', nawias);
                rodowe
                    = zamkniecie < 0 ? QString() : reszta.mid(nawias + 1, zamkniecie - nawias - 1).trimmed();
            } else {
                // The maiden name copied from the surname above is dropped, as this format marks
                // it only by parentheses.
                rodowe.clear();
                nazwisko = reszta;
            }
        } else {
            // "//" names nobody; a name without "/" is all given names.
            imiona = p < 0 ? nazwa.trimmed() : QString();
            nazwisko.clear();
            rodowe.clear();
        }
    }
}

void _Gedcom::ParsujOsoby()
{
    // One state for the whole pass: the pass reads records one after another, and `otworz` resets
    // it before each record.
    StanOsoby stan;
    const QStringList& et = EtykietyOdwolan;
    auto otworz = [&stan](_Osoba&) { stan = StanOsoby {}; };
    auto linia = [&](_Osoba& o, int j) {
        const int L = Poziom(j);
        const quint64 T = Kod(j);
        auto V = [&] { return WartoscWspolna(j); };
        auto indeks
            = [&](const char* znacznik) { return ZnajdzLinieTagu(j + 1, QLatin1String(znacznik), 1); };
        auto w = [&](const char* znacznik) {
            const int i = indeks(znacznik);
            return i < 0 ? QString() : WartoscWspolna(i);
        };
        // Repeated events: the preferred one comes first; a later one fills only what it left empty.
        auto uzupelnij = [&](QString& pole, const char* znacznik) {
            if (pole.isEmpty())
                pole = w(znacznik);
        };
        // Only the raw bytes of the first DATE met are kept; they are converted once, by
        // DataWspolna, when the record closes.
        auto uzupelnijDate = [&](QByteArrayView& data) {
            if (data.isEmpty()) {
                const int i = indeks("DATE");
                if (i >= 0)
                    data = WartoscU8(i);
            }
        };
        auto uzupelnijNotatke = [&](QString& notatka) {
            if (notatka.isEmpty())
                notatka = CzytajNotatke(j + 1, 1, 2);
        };
        // Clearing here keeps a level-1 SOUR that follows an event from being labelled with that
        // event.
        if (L == 1)
            stan.kontekst.clear();
        // Brak counts as the main name, so name parts met before any NAME line still fill the
        // person's main name.
        const bool glowna = stan.rodzaj == RodzajNazwy::Brak || stan.rodzaj == RodzajNazwy::Glowna;
        const bool rodowa = stan.rodzaj == RodzajNazwy::Rodowa;

        if (L == 1 && T == kz("NAME")) {
            QString typ = w("TYPE").trimmed().toUpper();
            // TYPE BIRTH is read as an untyped name.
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
                // Slashes are removed from the maiden NAME value: "/Kowalska/" becomes "Kowalska".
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
            // Each MIDDLE value is appended to the given names with a single space.
            if (glowna)
                DolaczTekstGedcom(o.Imiona, QStringLiteral(" "), V());
        } else if (L == 2 && T == kz("SURN")) {
            // A SURN under a MAIDEN name replaces the maiden name taken from that NAME line.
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
            // The label at index 4 of EtykietyOdwolan becomes the context of citations under this
            // event; the other events use indexes 5 to 8 in the same way.
            stan.kontekst = et[4];
            uzupelnijDate(stan.dataUrodzenia);
            uzupelnij(o.MiejsceUrodzenia, "PLAC");
            uzupelnijNotatke(o.NotatkaUrodzenia);
        } else if (L == 1 && (T == kz("BAPM") || T == kz("BAPTISM") || T == kz("CHR"))) {
            stan.kontekst = et[5];
            uzupelnijDate(stan.dataChrztu);
            uzupelnij(o.MiejsceChrztu, "PLAC");
            // Godparents come from _GODP, else from GODFATHER and GODMOTHER joined by "; ",
            // leaving out the separator when either is empty.
            if (o.RodziceChrzestni.isEmpty()) {
                o.RodziceChrzestni = w("_GODP");
                if (o.RodziceChrzestni.isEmpty())
                    o.RodziceChrzestni
                        = PolaczTekstyGedcom(w("GODFATHER"), QStringLiteral("; "), w("GODMOTHER"));
            }
            uzupelnijNotatke(o.NotatkaChrztu);
        } else if (L == 1 && T == kz("DEAT")) {
            stan.kontekst = et[6];
            // A DEAT line alone marks the person dead, even without a date or place.
            o.Zmarla = true;
            uzupelnijDate(stan.dataZgonu);
            uzupelnij(o.MiejsceZgonu, "PLAC");
            uzupelnij(o.PrzyczynaZgonu, "CAUS");
            uzupelnijNotatke(o.NotatkaZgonu);
        } else if (L == 1 && T == kz("BURI")) {
            stan.kontekst = et[7];
            uzupelnijDate(stan.dataPochowku);
            uzupelnij(o.MiejscePochowku, "PLAC");
            uzupelnijNotatke(o.NotatkaPochowku);
        } else if (L == 1 && T == kz("OCCU")) {
            o.Zawod = V();
        } else if (L == 1 && T == kz("NATI")) {
            o.Narodowosc = V();
        } else if (L == 1 && T == kz("RELI")) {
            o.Wyznanie = V();
        } else if (L == 1 && T == kz("RESI")) {
            // CITY, STAE, POST, CTRY and ADR1 stand below the ADDR line in the standard.
            auto a = [&](const char* znacznik) {
                const int i = ZnajdzLinieTagu(j + 1, QLatin1String(znacznik), 1, 2);
                return i < 0 ? QString() : WartoscWspolna(i);
            };
            o.Adres.Miejscowosc = a("CITY");
            o.Adres.Ulica = w("ADDR");
            const QString adr1 = a("ADR1");
            // A non-empty ADR1 replaces the ADDR value as the street.
            if (!adr1.isEmpty())
                o.Adres.Ulica = adr1;
            o.Adres.Wojewodztwo = a("STAE");
            o.Adres.KodPocztowy = a("POST");
            o.Adres.Panstwo = a("CTRY");
            // The event's PLAC stands in for the city only when no CITY was found.
            if (o.Adres.Miejscowosc.isEmpty())
                o.Adres.Miejscowosc = w("PLAC");
        } else if (L == 1 && T == kz("ADOPT")) {
            stan.kontekst = et[8];
            o.RodzinaAdopcyjna = w("FAMC");
        } else if (L == 1 && T == kz("NOTE")) {
            // Each level-1 NOTE replaces the previous one, so the last one is kept.
            o.Notatka = CzytajNotatke(j, 1, 1);
        } else if (L == 1 && T == kz("OBJE")) {
            // Entries for which CzytajMultimedia returns no value are dropped.
            if (std::optional<_Multimedia> m = CzytajMultimedia(j))
                o.Media.push_back(std::move(*m));
        } else if (L == 1 && T == kz("PICTURES")) {
            o.ListaZdjec = Wartosc(j);
            // The scan stops at the first line of level 1 or less; CONC text is appended with no
            // separator, and the last PRIMARY line wins.
            for (int i = j + 1; i < LiczbaLinii(); ++i) {
                const int p = PoziomPorownywany(i);
                if (p <= 1)
                    break;
                if (Kod(i) == kz("CONC"))
                    o.ListaZdjec += Wartosc(i);
                else if (Kod(i) == kz("PRIMARY"))
                    o.ZdjecieGlowne = Wartosc(i);
            }
        } else if ((L == 1 || L == 2) && T == kz("SOUR")) {
            // Citations at level 1 or 2 carry the current event context, which is empty outside
            // the events that set one.
            o.Odwolania.push_back(CzytajOdwolanie(j, stan.kontekst));
        }
        // The event table holds none of the tags above.
        if (L == 1 && JestZdarzeniem(T))
            o.ZdarzeniaDodatkowe.push_back(CzytajZdarzenie(j));
    };
    // Name completion and date conversion wait until every line has been read, because later lines
    // may still set name parts or dates.
    auto zamknij = [&](_Osoba& o) {
        PoprawImieNazwisko(o);
        o.DataUrodzenia = DataWspolna(stan.dataUrodzenia);
        o.DataZgonu = DataWspolna(stan.dataZgonu);
        o.DataChrztu = DataWspolna(stan.dataChrztu);
        o.DataPochowku = DataWspolna(stan.dataPochowku);
    };
    // The message carries the name read so far, which may be empty when reading failed before the
    // NAME line, and the header's line number in the file.
    auto blad = [](const _Osoba& o, int wiersz) -> QString {
        return QStringLiteral("Error GEDCOM! ") + o.Nazwa + QStringLiteral(" line: ")
            + QString::number(wiersz);
    };
    PrzebiegRekordowGedcom(*this, u"INDI", Osoby, otworz, linia, zamknij, blad);
}
