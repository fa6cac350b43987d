#include "genealogy/_gedcom.h"

#include "genealogy/GedcomPass.h"
#include "genealogy/GedcomText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

_Gedcom gGedcom;

namespace {

bool jestBialy(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0xFEFF;
}

bool jestCyfra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The integer a level text stands for, or -1.
int poziomZTekstu(QStringView s)
{
    if (s.isEmpty() || s.size() > 6)
        return -1;
    int wynik = 0;
    for (QChar c : s) {
        if (!jestCyfra(c))
            return -1;
        wynik = wynik * 10 + (c.unicode() - u'0');
    }
    return wynik;
}

// The integer a text begins with (blanks, a sign, digits); 0 when no digit comes first.
int liczbaNaPoczatku(QStringView s)
{
    s = s.trimmed();
    bool minus = false;
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
        minus = s[0] == u'-';
        s = s.mid(1);
    }
    long long wynik = 0;
    for (QChar c : s) {
        if (!jestCyfra(c) || wynik > 100000000)
            break;
        wynik = wynik * 10 + (c.unicode() - u'0');
    }
    return int(minus ? -wynik : wynik);
}

} // namespace

quint64 KodZnacznikaGedcom(QStringView znacznik)
{
    if (znacznik.size() > 8)
        return 0;
    quint64 kod = 0;
    for (QChar c : znacznik) {
        if (c.unicode() >= 128 || c.unicode() == 0)
            return 0;
        kod = kod << 8 | c.unicode();
    }
    return kod;
}

_Gedcom::_Gedcom()
{
    const char* const tabela[][2] = {
        { "ADOP", "Adopcja" },
        { "BARM", "Bar micwa" },
        { "BASM", "Bat micwa" },
        { "BLES", "Błogosławieństwo" },
        { "CENS", "Spis ludności" },
        { "CONF", "Bierzmowanie" },
        { "EVEN", "Zadarzenie" },
        { "EMIG", "Emigracja" },
        { "GRAD", "Ukończenie szkoły" },
        { "IMMI", "Imigracja" },
        { "NATU", "Naturalizacja" },
        { "ORDN", "Wyświęcenie" },
        { "RETI", "Przejście na emeryturę" },
        { "PROB", "Zatwierdzenie testamentu" },
        { "WILL", "Testament" },
        { "MARB", "Zapowiedzi" },
        { "MARC", "Umowa małżeńska" },
        { "MARL", "MARR LICENSE" },
        { "MARS", "Intercyza" },
    };
    for (const auto& wiersz : tabela) {
        Zdarzenia.push_back({ QString::fromLatin1(wiersz[0]), QString::fromUtf8(wiersz[1]) });
        KodyZdarzen.push_back(KodZnacznikaGedcom(wiersz[0]));
    }
    EtykietyOdwolan = {
        QStringLiteral("dot. małżeństwa"),
        QStringLiteral("dot. zaręczyn"),
        QStringLiteral("dot. anulowania związku"),
        QStringLiteral("dot. rozwodu"),
        QStringLiteral("dot. urodzenia"),
        QStringLiteral("dot. chrztu"),
        QStringLiteral("dot. zgonu"),
        QStringLiteral("dot. pochówku"),
        QStringLiteral("dot. adopcji"),
    };
}

void _Gedcom::WyczyscGedcom()
{
    Osoby.clear();
    Rodziny.clear();
    Zrodla.clear();
    Zdjecia.clear();
    JestAgelongTree = false;
    Bledy.clear();
    IndeksOsob.wyczysc();
    IndeksZdjec.wyczysc();
    PlikiFolderow.clear();
    LiczbaOstatnich = 0;
}

bool _Gedcom::WczytajPlikGedcom(const QString& sciezka, QString* blad)
{
    NazwaPliku = sciezka;
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly)) {
        Tekst.clear();
        Linie.clear();
        if (blad)
            *blad = QStringLiteral("Nie można otworzyć pliku [") + sciezka + QStringLiteral("]!");
        return false;
    }
    return WczytajGedcom(plik, blad);
}

bool _Gedcom::WczytajGedcom(QIODevice& urzadzenie, QString* blad)
{
    if (!urzadzenie.isOpen())
        urzadzenie.open(QIODevice::ReadOnly);
    if (!urzadzenie.isReadable()) {
        if (blad)
            *blad = QStringLiteral("Nie można odczytać pliku [") + NazwaPliku + QStringLiteral("]!");
        return false;
    }
    // Line positions are kept as int: a file beyond what they can reach is refused.
    constexpr qint64 najwiekszy = 1000000000;
    if (urzadzenie.size() > najwiekszy) {
        if (blad)
            *blad = QStringLiteral("Plik [") + NazwaPliku + QStringLiteral("] jest zbyt duży!");
        return false;
    }
    const QByteArray bajty = urzadzenie.readAll();
    WczytajBajtyGedcom(bajty);
    return true;
}

void _Gedcom::WczytajBajtyGedcom(const QByteArray& bajty)
{
    // The decoded text is kept as it is; lines are ranges of it. Only a wrapped line is moved, to
    // join the line it continues.
    Tekst = DekodujPlikGedcom(bajty, &Kodowanie);
    Linie.clear();
    // Room for the shortest lines; pages of the reserve that no line reaches are never touched.
    Linie.reserve(size_t(Tekst.size()) / 6 + 16);
    JestAgelongTree = false;

    QChar* z = Tekst.data();
    const qsizetype n = Tekst.size();
    qsizetype i = 0;
    int wiersz = 0;
    while (i < n) {
        // One line: up to CR, LF, CR LF or LF CR.
        qsizetype koniec = i;
        bool sterujace = false;
        for (; koniec < n; ++koniec) {
            const char16_t c = z[koniec].unicode();
            if (c < 0x20) {
                if (c == u'\r' || c == u'\n')
                    break;
                sterujace = true;
            }
        }
        ++wiersz;
        const qsizetype poczatek = i;
        qsizetype a = i, b = koniec;
        if (koniec < n) {
            const QChar drugi = z[koniec] == u'\r' ? QChar(u'\n') : QChar(u'\r');
            i = koniec + 1 < n && z[koniec + 1] == drugi ? koniec + 2 : koniec + 1;
        } else {
            i = n;
        }
        // Blanks at the end stay: they may belong to a CONC or CONT value.
        while (a < b && jestBialy(z[a]))
            ++a;
        while (b > a && jestBialy(z[b - 1]) && z[b - 1] != u' ' && z[b - 1] != u'\t')
            --b;
        if (a == b)
            continue;
        // A line that does not begin with a level continues the value of the line before it (a
        // value wrapped by an editor), keeping the blanks the wrap left at its start; the first
        // line of a file always stands alone.
        qsizetype cel = a;
        if (!jestCyfra(z[a]) && !Linie.empty()) {
            a = poczatek;
            while (z[a] != u' ' && z[a] != u'\t' && jestBialy(z[a]))
                ++a;
            cel = Linie.back().Start + Linie.back().Dlugosc;
            std::memmove(static_cast<void*>(z + cel), z + a, size_t(b - a) * sizeof(QChar));
        } else {
            Linie.push_back({});
            Linie.back().Start = int(a);
            Linie.back().Wiersz = wiersz;
        }
        for (qsizetype k = cel; sterujace && k < cel + (b - a); ++k) {
            if (z[k].unicode() < 0x20)
                z[k] = z[k] == u'\t' ? QChar(u' ') : QChar(u'?');
        }
        Linie.back().Dlugosc += int(b - a);
    }
    IndeksyNaglowkow.clear();
    for (int i = 0; i < int(Linie.size()); ++i) {
        PodzielLinie(Linie[size_t(i)]);
        if (Linie[size_t(i)].Poziom == 0)
            IndeksyNaglowkow.push_back({ i, KodZnacznikaGedcom(Wartosc(i)) });
    }
}

void _Gedcom::PodzielLinie(_gedcom_linia& linia)
{
    const QStringView l = QStringView(Tekst).mid(linia.Start, linia.Dlugosc);
    const qsizetype p = l.indexOf(u' ');
    if (p < 0) {
        linia.Poziom = poziomZTekstu(l);
        linia.StartZnacznika = linia.StartWartosci = linia.Start + linia.Dlugosc;
        linia.DlugoscZnacznika = linia.DlugoscWartosci = 0;
        return;
    }
    linia.Poziom = poziomZTekstu(l.left(p));
    qsizetype s = p;
    while (s < l.size() && l[s] == u' ')
        ++s;
    qsizetype q = s;
    while (q < l.size() && l[q] != u' ')
        ++q;
    linia.StartZnacznika = linia.Start + int(s);
    linia.DlugoscZnacznika = int(q - s);
    // CONC and CONT values keep their blanks (after the one blank that ends the tag), so words split
    // across lines do not run together; other values are trimmed.
    linia.Kod = KodZnacznikaGedcom(l.mid(s, q - s));
    qsizetype koniecWartosci = l.size();
    if (linia.Kod == kz("CONC") || linia.Kod == kz("CONT")) {
        if (q < l.size())
            ++q;
    } else {
        while (q < l.size() && l[q] == u' ')
            ++q;
        while (koniecWartosci > q && l[koniecWartosci - 1] == u' ')
            --koniecWartosci;
    }
    linia.StartWartosci = linia.Start + int(q);
    linia.DlugoscWartosci = int(koniecWartosci - q);
    if (linia.DlugoscWartosci == 11 && linia.DlugoscZnacznika == 4
        && QStringView(Tekst).mid(linia.StartZnacznika, 4) == u"SOUR"
        && QStringView(Tekst).mid(linia.StartWartosci, 11) == u"AgelongTree")
        JestAgelongTree = true;
}

void _Gedcom::PodzielLinieGedcom(const QString& linia, QString& poziom, QString& znacznik, QString& wartosc)
{
    // The same rules as the reader's own splitting: CONC and CONT values keep their blanks.
    _Gedcom g;
    g.Tekst = linia.trimmed();
    g.Linie.push_back({});
    g.Linie[0].Dlugosc = int(g.Tekst.size());
    g.PodzielLinie(g.Linie[0]);
    const QStringView l(g.Tekst);
    const qsizetype p = l.indexOf(u' ');
    poziom = (p < 0 ? l : l.left(p)).toString();
    znacznik = g.Znacznik(0).toString();
    wartosc = g.Wartosc(0).toString();
}

int _Gedcom::PoziomPorownywany(int i) const
{
    const int p = Linie[i].Poziom;
    if (p < 0)
        throw BladRekorduGedcom {};
    return p;
}

QString _Gedcom::ZnajdzWartoscTagu(int start, QStringView znacznik, int limit, int glebokosc) const
{
    const int n = LiczbaLinii();
    const quint64 kod = KodZnacznikaGedcom(znacznik);
    for (int i = start; i < n; ++i) {
        const int p = PoziomPorownywany(i);
        if (p <= limit)
            return {};
        if (p <= limit + glebokosc && (kod ? Kod(i) == kod : Znacznik(i) == znacznik))
            return Wartosc(i).toString();
    }
    return {};
}

QString _Gedcom::CzytajNotatke(int start, int limit, int poziomNotatki) const
{
    const int n = LiczbaLinii();
    int i = start;
    for (; i < n; ++i) {
        const int p = PoziomPorownywany(i);
        if (p == poziomNotatki && Kod(i) == kz("NOTE"))
            break;
        if (p <= limit)
            return {};
    }
    if (i >= n)
        return {};
    QString notatka = Wartosc(i).toString();
    for (++i; i < n; ++i) {
        const int p = PoziomPorownywany(i);
        if (p != poziomNotatki + 1)
            break;
        if (Kod(i) == kz("CONC"))
            notatka += Wartosc(i);
        else if (Kod(i) == kz("CONT"))
            notatka = PolaczTekstyGedcom(notatka, QStringLiteral("\r\n"), Wartosc(i).toString());
        else
            break;
    }
    return notatka;
}

_event _Gedcom::CzytajZdarzenie(int j)
{
    _event e;
    e.Znacznik = Znacznik(j).toString();
    e.Typ = ZnajdzWartoscTagu(j + 1, u"TYPE", 1);
    e.Data = ZnajdzWartoscTagu(j + 1, u"DATE", 1);
    e.Miejsce = ZnajdzWartoscTagu(j + 1, u"PLAC", 1);
    e.Nazwa = e.Znacznik == u"EVEN" && !e.Typ.isEmpty() ? e.Typ : EtykietaZdarzenia(e.Znacznik);
    e.Notatka = CzytajNotatke(j + 1, 1, 2);
    return e;
}

_Multimedia _Gedcom::CzytajMultimedia(int j)
{
    // FORM and TITL stand beside FILE (GEDCOM 5.5) or below it (5.5.1).
    _Multimedia m;
    m.Forma = ZnajdzWartoscTagu(j + 1, u"FORM", 1, 2);
    m.Tytul = ZnajdzWartoscTagu(j + 1, u"TITL", 1, 2);
    m.Plik = ZnajdzPlikMultimediow(ZnajdzWartoscTagu(j + 1, u"FILE", 1));
    m.Notatka = CzytajNotatke(j + 1, 1, 2);
    return m;
}

_ODWOLANIE _Gedcom::CzytajOdwolanie(int j, const QString& kontekst) const
{
    _ODWOLANIE o;
    const int n = PoziomPorownywany(j);
    o.Zrodlo = Wartosc(j).toString();
    if (n == 2)
        o.Kontekst = kontekst;
    for (int i = j + 1; i < LiczbaLinii(); ++i) {
        const int p = PoziomPorownywany(i);
        if (p <= n)
            break;
        const quint64 z = Kod(i);
        if (p == n + 1 && z == kz("PAGE"))
            o.Strona = Wartosc(i).toString();
        else if (p == n + 1 && z == kz("EVEN"))
            o.Kontekst = Wartosc(i).toString();
        else if (p == n + 2 && z == kz("DATE"))
            o.Data = KonwertujDate(Wartosc(i).toString());
        else if (p == n + 2 && z == kz("TEXT"))
            o.Tekst = Wartosc(i).toString();
        else if ((p == n + 3 || p == n + 1) && z == kz("CONC"))
            o.Tekst += Wartosc(i);
        else if ((p == n + 3 || p == n + 1) && z == kz("CONT"))
            o.Tekst = PolaczTekstyGedcom(o.Tekst, QStringLiteral("\r\n"), Wartosc(i).toString());
        else if (p == n + 1 && z == kz("QUAY"))
            o.Jakosc = liczbaNaPoczatku(Wartosc(i));
    }
    return o;
}

bool _Gedcom::PlikIstnieje(QStringView folder, QStringView podfolder, QStringView nazwa)
{
    // Folders are listed once; the two looked at last are kept at hand, since the media of one
    // record after another mostly share their folders.
    auto ten = [&](const QString& f) {
        const QStringView w(f);
        return w.size() == folder.size() + podfolder.size() && w.startsWith(folder)
            && w.sliced(folder.size()) == podfolder;
    };
    int k = 0;
    while (k < LiczbaOstatnich && !ten(OstatnieFoldery[k].folder))
        ++k;
    if (k == LiczbaOstatnich) {
        ListaFolderu nowy;
        nowy.folder = folder + podfolder;
        const QString doListy = nowy.folder.isEmpty() ? QStringLiteral(".") : nowy.folder;
        auto it = PlikiFolderow.find(doListy);
        if (it == PlikiFolderow.end()) {
            QSet<QString> pliki;
            const QStringList lista = QDir(doListy).entryList(QDir::Files | QDir::Hidden | QDir::System);
            for (const QString& n : lista)
                pliki.insert(n);
            it = PlikiFolderow.insert(doListy, pliki);
        }
        nowy.pliki = *it;
        k = qMin(LiczbaOstatnich, 1);
        if (LiczbaOstatnich < 2)
            ++LiczbaOstatnich;
        OstatnieFoldery[k] = std::move(nowy);
    }
    if (k > 0)
        std::swap(OstatnieFoldery[0], OstatnieFoldery[k]);
    const QSet<QString>& pliki = OstatnieFoldery[0].pliki;
    return !nazwa.isEmpty() && !pliki.isEmpty() && pliki.contains(nazwa.toString());
}

QString _Gedcom::ZnajdzPlikMultimediow(const QString& sciezka)
{
    if (sciezka.isEmpty())
        return {};
    QString p = sciezka;
    if (p.contains(u'\\'))
        p.replace(u'\\', u'/');
    const qsizetype ukosnik = p.lastIndexOf(u'/');
    const QStringView podfolder = QStringView(p).left(ukosnik + 1);
    const QStringView nazwa = QStringView(p).sliced(ukosnik + 1);
    const bool bezwzgledna = QDir::isAbsolutePath(p);
    if (bezwzgledna && PlikIstnieje(podfolder, {}, nazwa))
        return sciezka;
    if (NazwaPliku.isEmpty())
        return sciezka;
    if (FolderDla != NazwaPliku) {
        FolderDla = NazwaPliku;
        Folder = QFileInfo(NazwaPliku).absolutePath() + u'/';
    }
    // A relative path is taken from the GEDCOM file's folder; a path of another machine (a drive
    // letter, another home) is looked for by its file name in that folder.
    if (!bezwzgledna && !p.contains(u':') && PlikIstnieje(Folder, podfolder, nazwa))
        return Folder + p;
    if (PlikIstnieje(Folder, {}, nazwa))
        return Folder + nazwa;
    return sciezka;
}

const _PICTURE* _Gedcom::ZnajdzZdjecieGedcom(const QString& odwolanie) const
{
    const int i = IndeksZdjec.znajdz(Zdjecia, odwolanie);
    return i < 0 ? nullptr : &Zdjecia[size_t(i)];
}

int _Gedcom::ZnajdzIndeksOsoby(const QString& odwolanie) const
{
    return IndeksOsob.znajdz(Osoby, odwolanie);
}

bool _Gedcom::JestZdarzeniem(quint64 kod) const
{
    if (kod == 0)
        return false;
    for (quint64 k : KodyZdarzen)
        if (k == kod)
            return true;
    return false;
}

bool _Gedcom::JestZdarzeniem(QStringView znacznik) const
{
    for (const auto& z : Zdarzenia)
        if (z.Znacznik == znacznik)
            return true;
    return false;
}

QString _Gedcom::EtykietaZdarzenia(QStringView znacznik) const
{
    for (const auto& z : Zdarzenia)
        if (z.Znacznik == znacznik)
            return z.Etykieta;
    return {};
}

void _Gedcom::ParsujGedcom()
{
    Bledy.clear();
    ParsujOsoby();
    ParsujRodziny();
    ParsujZrodla();
    ParsujZdjecia();
    // Look-ups by reference: the first record with a reference wins.
    IndeksOsob.buduj(Osoby);
    IndeksZdjec.buduj(Zdjecia);
}

QString _Gedcom::PodsumowanieBledow() const
{
    if (Bledy.isEmpty())
        return {};
    const QString prefiks = QStringLiteral("Error GEDCOM! ");
    QString wynik = prefiks + QStringLiteral("Pominięte błędne rekordy: ") + QString::number(Bledy.size());
    const int pokazane = qMin<int>(int(Bledy.size()), 10);
    for (int i = 0; i < pokazane; ++i) {
        QString b = Bledy[i];
        if (b.startsWith(prefiks))
            b.remove(0, prefiks.size());
        wynik += u'\n' + b.trimmed();
    }
    if (Bledy.size() > pokazane)
        wynik += QStringLiteral("\n… i %1 innych").arg(Bledy.size() - pokazane);
    return wynik;
}
