#include "genealogy/_gedcom.h"

#include "genealogy/GedcomPass.h"
#include "genealogy/GedcomText.h"
#include "genealogy/WtBaza.h"
#include "model/BezpiecznyPlik.h"
#include "model/DlugoscTekstu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <limits>

_Gedcom gGedcom;

namespace {

bool jestCyfra(char c)
{
    return c >= '0' && c <= '9';
}

// A byte-order mark (U+FEFF in UTF-8) at z, within n bytes.
bool jestZnacznikiemBom(const char* z, qsizetype n)
{
    return n >= 3 && z[0] == '\xEF' && z[1] == '\xBB' && z[2] == '\xBF';
}

// The integer a level text stands for, or -1.
int poziomZTekstu(QByteArrayView s)
{
    if (s.isEmpty() || s.size() > 6)
        return -1;
    int wynik = 0;
    for (char c : s) {
        if (!jestCyfra(c))
            return -1;
        wynik = wynik * 10 + (c - '0');
    }
    return wynik;
}

// The integer a text begins with (blanks, a sign, digits); 0 when no digit comes first.
int liczbaNaPoczatku(QByteArrayView s)
{
    s = s.trimmed();
    bool minus = false;
    if (!s.isEmpty() && (s[0] == '-' || s[0] == '+')) {
        minus = s[0] == '-';
        s = s.sliced(1);
    }
    long long wynik = 0;
    for (char c : s) {
        if (!jestCyfra(c) || wynik > 100000000)
            break;
        wynik = wynik * 10 + (c - '0');
    }
    return int(minus ? -wynik : wynik);
}

bool jestZnakiemZnacznika(char c)
{
    return jestCyfra(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A line that splits into level 0 and the trailer's tag: "TRLR" alone, or followed at once by what
// can be no part of a tag (bytes that stood after the trailer on its line: markup, "?" for a
// control character, a stray byte). Only the line's first bytes are looked at.
bool jestLiniaZakonczenia(QByteArrayView l)
{
    qsizetype p = 0;
    while (p < l.size() && p < 8 && l[p] != ' ')
        ++p;
    if (p == l.size() || l[p] != ' ' || poziomZTekstu(l.first(p)) != 0)
        return false;
    while (p < l.size() && p < 64 && l[p] == ' ')
        ++p;
    return JestZakonczeniemGedcom(l.sliced(p));
}

QString zUtf8(QByteArrayView tekst)
{
    return QString::fromUtf8(tekst);
}

QString dataZUtf8(QByteArrayView fraza)
{
    return KonwertujDate(QString::fromUtf8(fraza));
}

} // namespace

bool JestZakonczeniemGedcom(QByteArrayView znacznik)
{
    return znacznik.startsWith("TRLR") && (znacznik.size() == 4 || !jestZnakiemZnacznika(znacznik[4]));
}

quint64 KodZnacznikaGedcom(QByteArrayView znacznik)
{
    if (znacznik.size() > 8)
        return 0;
    quint64 kod = 0;
    for (char c : znacznik) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 128 || b == 0)
            return 0;
        kod = kod << 8 | b;
    }
    return kod;
}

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
    // Fresh vectors: the records of a large file leave no room held for the next, smaller one.
    Osoby = std::vector<_Osoba>();
    Rodziny = std::vector<_Fam>();
    Zrodla = std::vector<_SOURCE>();
    Zdjecia = std::vector<_PICTURE>();
    Obiekty = std::vector<_OBJE>();
    JestAgelongTree = false;
    Bledy.clear();
    IndeksOsob.wyczysc();
    OsobyPrzekazane = std::vector<OsobaPrzekazana>();
    IndeksOsobPrzekazanych.wyczysc();
    IndeksZdjec.wyczysc();
    IndeksObiektow.wyczysc();
    PlikiFolderow.clear();
    LiczbaOstatnich = 0;
}

void _Gedcom::DlaTekstow(const std::function<void(QString&)>& f)
{
    const auto media = [&](_Multimedia& m) {
        for (QString* t : { &m.Forma, &m.Plik, &m.Tytul, &m.Notatka })
            f(*t);
    };
    for (OsobaPrzekazana& o : OsobyPrzekazane)
        f(o.Xref);
    for (_SOURCE& z : Zrodla)
        for (QString* t :
            { &z.Xref, &z.Tytul, &z.Wydawca, &z.Autor, &z.Skrot, &z.Sygnatura, &z.Nosnik, &z.Tekst })
            f(*t);
    for (_PICTURE& z : Zdjecia)
        for (QString* t : { &z.Xref, &z.Sciezka, &z.Nazwa, &z.Opis })
            f(*t);
    for (_OBJE& o : Obiekty) {
        f(o.Xref);
        media(o.Media);
    }
    for (QString& b : Bledy)
        f(b);
    f(NazwaPliku);
    f(Kodowanie);
}

bool _Gedcom::WczytajPlikGedcom(const QString& sciezka, QString* blad)
{
    NazwaPliku = sciezka;
    Przerwano = false;
    PlikZmienilSie = false;
    // Only a regular file within the cap is read: a FIFO, a device or a folder is refused at once.
    // The reading takes the progress to 10.
    QByteArray bajty;
    QString powod;
    const auto postep = Postep ? std::function<bool(qint64, qint64)>([this](qint64 czesc, qint64 calosc) {
        return Postep(int(czesc * 10 / std::max<qint64>(calosc, 1)));
    })
                               : nullptr;
    if (!BezpiecznyPlik::Czytaj(
            sciezka, BezpiecznyPlik::LimitGedcom, bajty, &powod, postep, &PlikZmienilSie)) {
        ZwolnijLinie();
        if (powod.isEmpty())
            throw PrzerwanieGedcom {};
        if (blad)
            *blad = QStringLiteral("Nie można otworzyć pliku [") + sciezka + QStringLiteral("]: ") + powod
                + u'!';
        return false;
    }
    return wczytajBajty(std::move(bajty), blad);
}

bool _Gedcom::WczytajGedcom(QIODevice& urzadzenie, QString* blad)
{
    PlikZmienilSie = false;
    if (!urzadzenie.isOpen())
        urzadzenie.open(QIODevice::ReadOnly);
    if (!urzadzenie.isReadable()) {
        if (blad)
            *blad = QStringLiteral("Nie można odczytać pliku [") + NazwaPliku + QStringLiteral("]!");
        return false;
    }
    // Read no further than the cap.
    QByteArray bajty;
    if (!CzytajZUrzadzenia(urzadzenie, BezpiecznyPlik::LimitGedcom, bajty)) {
        ZwolnijLinie();
        if (blad)
            *blad = QStringLiteral("Plik [") + NazwaPliku + QStringLiteral("] jest zbyt duży!");
        return false;
    }
    return wczytajBajty(std::move(bajty), blad);
}

bool _Gedcom::wczytajBajty(QByteArray bajty, QString* blad)
{
    if (WczytajBajtyGedcom(std::move(bajty)))
        return true;
    if (blad)
        *blad = BladTekstu.isEmpty()
            ? QString(QStringLiteral("Plik [") + NazwaPliku + QStringLiteral("] jest zbyt duży!"))
            : QString(QStringLiteral("Nie można wczytać danych z pliku [") + NazwaPliku
                + QStringLiteral("]: ") + BladTekstu + u'!');
    return false;
}

void _Gedcom::ZwolnijLinie()
{
    Tekst = QByteArray();
    Linie = std::vector<_gedcom_linia>();
    IndeksyNaglowkow = std::vector<Naglowek>();
    Wspolne.wyczysc();
    Daty.wyczysc();
}

bool _Gedcom::WczytajBajtyGedcom(QByteArray bajty)
{
    ZwolnijLinie();
    JestAgelongTree = false;
    OstatniWiersz = 0;
    OstatniaLinia.clear();
    BladTekstu.clear();
    // The decoded text is kept as UTF-8; lines are ranges of it. Only a wrapped line is moved, to
    // join the line it continues.
    Tekst = DekodujPlikGedcomUtf8(std::move(bajty), &Kodowanie, &BladTekstu);
    if (!BladTekstu.isEmpty()) {
        ZwolnijLinie();
        return false;
    }
    ZglosPostep(10, 30, 0, 1);
    // Positions are kept as int.
    if (Tekst.size() >= std::numeric_limits<int>::max() - 16) {
        ZwolnijLinie();
        return false;
    }
    // Room for the shortest lines; pages of the reserve that no line reaches are never touched.
    Zarezerwuj(qint64(Tekst.size() / 6 + 16) * qint64(sizeof(_gedcom_linia)));
    Linie.reserve(size_t(Tekst.size()) / 6 + 16);
    Zbudowano(Tekst.size());

    char* z = Tekst.data();
    const qsizetype n = Tekst.size();
    qsizetype i = 0;
    int wiersz = 0;
    // The line being gathered: a wrapped line that follows is joined to it before it is split.
    int start = -1, dlugosc = 0, wierszLinii = 0;
    int ostatniStart = -1, ostatniaDlugosc = 0;
    auto zamknijLinie = [&] {
        if (start < 0)
            return;
        ostatniStart = start;
        ostatniaDlugosc = dlugosc;
        OstatniWiersz = wierszLinii;
        _gedcom_linia linia;
        PodzielLinie(linia, start, dlugosc);
        if (linia.Poziom == 0)
            IndeksyNaglowkow.push_back({ int(Linie.size()), 0, wierszLinii });
        Linie.push_back(linia);
        start = -1;
        // Every 65,536 lines: the memory they took is told, and how far the text is split.
        if ((Linie.size() & 0xFFFF) == 0) {
            Zbudowano(qint64(0x10000) * qint64(sizeof(_gedcom_linia) + sizeof(Naglowek)));
            ZglosPostep(10, 30, i, n);
        }
    };
    while (i < n) {
        // One line: up to CR, LF, CR LF or LF CR.
        qsizetype koniec = i;
        bool sterujace = false;
        // Eight bytes at a time while none of them is below 0x20 (the common case), then by byte.
        for (; koniec + 8 <= n; koniec += 8) {
            quint64 x;
            std::memcpy(&x, z + koniec, 8);
            if ((x - 0x2020202020202020ULL) & ~x & 0x8080808080808080ULL)
                break;
        }
        for (; koniec < n; ++koniec) {
            const auto c = static_cast<unsigned char>(z[koniec]);
            if (c < 0x20) {
                if (c == '\r' || c == '\n')
                    break;
                sterujace = true;
            }
        }
        ++wiersz;
        const qsizetype poczatek = i;
        qsizetype a = i, b = koniec;
        if (koniec < n) {
            const char drugi = z[koniec] == '\r' ? '\n' : '\r';
            i = koniec + 1 < n && z[koniec + 1] == drugi ? koniec + 2 : koniec + 1;
        } else {
            i = n;
        }
        // Blanks, control characters and byte-order marks at the start go; at the end blanks stay:
        // they may belong to a CONC or CONT value.
        for (;;) {
            if (a < b && static_cast<unsigned char>(z[a]) <= 0x20)
                ++a;
            else if (jestZnacznikiemBom(z + a, b - a))
                a += 3;
            else
                break;
        }
        for (;;) {
            if (b > a && static_cast<unsigned char>(z[b - 1]) < 0x20 && z[b - 1] != '\t')
                --b;
            else if (b - a >= 3 && jestZnacznikiemBom(z + b - 3, 3))
                b -= 3;
            else
                break;
        }
        if (a == b)
            continue;
        // A line that does not begin with a level continues the value of the line before it (a
        // value wrapped by an editor), keeping the blanks the wrap left at its start; the first
        // line of a file always stands alone.
        qsizetype cel = a;
        if (!jestCyfra(z[a]) && start >= 0) {
            // The trailer takes no value: what follows it and begins with no level (a web page's
            // closing tags, a mail signature, padding, stray bytes) is no line of the file.
            if (jestLiniaZakonczenia(QByteArrayView(z + start, dlugosc)))
                continue;
            a = poczatek;
            for (;;) {
                if (z[a] != ' ' && z[a] != '\t' && static_cast<unsigned char>(z[a]) < 0x20)
                    ++a;
                else if (jestZnacznikiemBom(z + a, b - a))
                    a += 3;
                else
                    break;
            }
            cel = start + dlugosc;
            std::memmove(z + cel, z + a, size_t(b - a));
        } else {
            zamknijLinie();
            start = int(a);
            dlugosc = 0;
            wierszLinii = wiersz;
        }
        for (qsizetype k = cel; sterujace && k < cel + (b - a); ++k) {
            if (static_cast<unsigned char>(z[k]) < 0x20)
                z[k] = z[k] == '\t' ? ' ' : '?';
        }
        dlugosc += int(b - a);
    }
    zamknijLinie();
    if (ostatniStart >= 0)
        OstatniaLinia = QString::fromUtf8(
            QByteArrayView(Tekst).sliced(ostatniStart, std::min(ostatniaDlugosc, 400))); // enough to tell
    for (Naglowek& h : IndeksyNaglowkow)
        h.KodWartosci = KodZnacznikaGedcom(WartoscU8(h.Linia));
    return true;
}

void _Gedcom::PodzielLinie(_gedcom_linia& linia, int start, int dlugosc)
{
    const QByteArrayView l = QByteArrayView(Tekst).sliced(start, dlugosc);
    const qsizetype p = l.indexOf(' ');
    auto poziom = [](int p) { return qint16(qMin(p, 32767)); };
    if (p < 0) {
        linia.Poziom = poziom(poziomZTekstu(l));
        linia.StartZnacznika = linia.StartWartosci = start + dlugosc;
        linia.DlugoscZnacznika = linia.DlugoscWartosci = 0;
        return;
    }
    linia.Poziom = poziom(poziomZTekstu(l.first(p)));
    qsizetype s = p;
    while (s < l.size() && l[s] == ' ')
        ++s;
    qsizetype q = s;
    while (q < l.size() && l[q] != ' ')
        ++q;
    linia.StartZnacznika = start + int(s);
    linia.DlugoscZnacznika = quint16(qMin<qsizetype>(q - s, 65535));
    // CONC and CONT values keep their blanks (after the one blank that ends the tag), so words split
    // across lines do not run together; other values are trimmed.
    linia.Kod = KodZnacznikaGedcom(l.sliced(s, q - s));
    qsizetype koniecWartosci = l.size();
    if (linia.Kod == kz("CONC") || linia.Kod == kz("CONT")) {
        if (q < l.size())
            ++q;
    } else {
        while (q < l.size() && l[q] == ' ')
            ++q;
        while (koniecWartosci > q && l[koniecWartosci - 1] == ' ')
            --koniecWartosci;
    }
    linia.StartWartosci = start + int(q);
    linia.DlugoscWartosci = int(koniecWartosci - q);
    if (linia.Kod == kz("SOUR") && l.sliced(q, koniecWartosci - q) == "AgelongTree")
        JestAgelongTree = true;
}

void _Gedcom::PodzielLinieGedcom(const QString& linia, QString& poziom, QString& znacznik, QString& wartosc)
{
    // The same rules as the reader's own splitting: CONC and CONT values keep their blanks.
    _Gedcom g;
    g.Tekst = linia.trimmed().toUtf8();
    g.Linie.push_back({});
    g.PodzielLinie(g.Linie[0], 0, int(g.Tekst.size()));
    const QByteArrayView l(g.Tekst);
    const qsizetype p = l.indexOf(' ');
    poziom = QString::fromUtf8(p < 0 ? l : l.first(p));
    znacznik = g.Znacznik(0);
    wartosc = g.Wartosc(0);
}

void _Gedcom::ZglosPostep(int od, int do_, qint64 czesc, qint64 calosc)
{
    if (Postep && !Postep(od + int((do_ - od) * czesc / std::max<qint64>(calosc, 1)))) {
        Przerwano = true;
        throw PrzerwanieGedcom {};
    }
}

void _Gedcom::Zbudowano(qint64 koszt)
{
    if (Straznik && !Straznik->Dodaj(koszt))
        throw PrzerwanieGedcom { true };
}

void _Gedcom::Zarezerwuj(qint64 bajty)
{
    if (Straznik && !Straznik->Zmiesci(bajty))
        throw PrzerwanieGedcom { true };
}

void _Gedcom::ZbudowanoRekord(size_t k, size_t n, qint64 koszt)
{
    Zbudowano(koszt);
    if ((k & 0xFFF) == 0xFFF)
        ZglosPostep(PostepOd, PostepDo, qint64(k), qint64(n));
}

int _Gedcom::PoziomPorownywany(int i) const
{
    const int p = Linie[i].Poziom;
    if (p < 0)
        throw BladRekorduGedcom {};
    return p;
}

int _Gedcom::ZnajdzLinieTagu(int start, QLatin1String znacznik, int limit, int glebokosc) const
{
    const QByteArrayView z(znacznik.data(), znacznik.size());
    const quint64 kod = KodZnacznikaGedcom(z);
    const int n = LiczbaLinii();
    for (int i = start; i < n; ++i) {
        const int p = PoziomPorownywany(i);
        if (p <= limit)
            return -1;
        if (p <= limit + glebokosc && (kod ? Kod(i) == kod : ZnacznikU8(i) == z))
            return i;
    }
    return -1;
}

QString _Gedcom::ZnajdzWartoscTagu(int start, QStringView znacznik, int limit, int glebokosc) const
{
    const QByteArray z = znacznik.toLatin1();
    const int i = ZnajdzLinieTagu(start, QLatin1String(z), limit, glebokosc);
    return i < 0 ? QString() : Wartosc(i);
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
    QString notatka = Wartosc(i);
    for (++i; i < n; ++i) {
        const int p = PoziomPorownywany(i);
        if (p != poziomNotatki + 1)
            break;
        if (notatka.size() > MaksDlugoscTekstu)
            continue; // the rest of a note no poster can show is not joined
        if (Kod(i) == kz("CONC"))
            notatka += Wartosc(i);
        else if (Kod(i) == kz("CONT"))
            DolaczTekstGedcom(notatka, QStringLiteral("\r\n"), Wartosc(i));
        else
            break;
    }
    return PrzytnijTekst(notatka);
}

_event _Gedcom::CzytajZdarzenie(int j)
{
    auto w = [&](QLatin1String znacznik) {
        const int i = ZnajdzLinieTagu(j + 1, znacznik, 1);
        return i < 0 ? QString() : WartoscWspolna(i);
    };
    _event e;
    e.Znacznik = Wspolny(ZnacznikU8(j));
    e.Typ = w(QLatin1String("TYPE"));
    e.Data = w(QLatin1String("DATE"));
    e.Miejsce = w(QLatin1String("PLAC"));
    e.Nazwa = e.Znacznik == u"EVEN" && !e.Typ.isEmpty() ? e.Typ : EtykietaZdarzenia(e.Znacznik);
    e.Notatka = CzytajNotatke(j + 1, 1, 2);
    return e;
}

std::optional<_Multimedia> _Gedcom::CzytajMultimedia(int j)
{
    // A pointer to a multimedia record (the way many programs write every photo) gives that
    // record's file; a pointer to no record gives no photo.
    const QByteArrayView v = WartoscU8(j);
    if (v.size() > 2 && v.front() == '@' && v.back() == '@') {
        const _OBJE* rekord = ZnajdzObiektGedcom(QString::fromUtf8(v));
        if (!rekord)
            return std::nullopt;
        return rekord->Media;
    }
    // FORM and TITL stand beside FILE (GEDCOM 5.5) or below it (5.5.1). The lines below the OBJE
    // are read once; the first of each kind counts.
    int forma = -1, tytul = -1, plik = -1, notatka = -1;
    for (int i = j + 1; i < LiczbaLinii(); ++i) {
        const int p = PoziomPorownywany(i);
        if (p <= 1)
            break;
        const quint64 t = Kod(i);
        if (p <= 3 && t == kz("FORM") && forma < 0)
            forma = i;
        else if (p <= 3 && t == kz("TITL") && tytul < 0)
            tytul = i;
        else if (p == 2 && t == kz("FILE") && plik < 0)
            plik = i;
        else if (p == 2 && t == kz("NOTE") && notatka < 0)
            notatka = i;
    }
    _Multimedia m;
    if (forma >= 0)
        m.Forma = WartoscWspolna(forma);
    if (tytul >= 0)
        m.Tytul = WartoscWspolna(tytul);
    if (plik >= 0)
        m.Plik = ZnajdzPlikMultimediow(Wartosc(plik));
    if (notatka >= 0)
        m.Notatka = CzytajNotatke(notatka, 1, 2);
    return m;
}

_ODWOLANIE _Gedcom::CzytajOdwolanie(int j, const QString& kontekst)
{
    _ODWOLANIE o;
    const int n = PoziomPorownywany(j);
    o.Zrodlo = WartoscWspolna(j);
    if (n == 2)
        o.Kontekst = kontekst;
    for (int i = j + 1; i < LiczbaLinii(); ++i) {
        const int p = PoziomPorownywany(i);
        if (p <= n)
            break;
        const quint64 z = Kod(i);
        if (p == n + 1 && z == kz("PAGE"))
            o.Strona = Wartosc(i);
        else if (p == n + 1 && z == kz("EVEN"))
            o.Kontekst = WartoscWspolna(i);
        else if (p == n + 2 && z == kz("DATE"))
            o.Data = DataWspolna(WartoscU8(i));
        else if (p == n + 2 && z == kz("TEXT"))
            o.Tekst = Wartosc(i);
        else if ((p == n + 3 || p == n + 1) && z == kz("CONC"))
            o.Tekst += Wartosc(i);
        else if ((p == n + 3 || p == n + 1) && z == kz("CONT"))
            DolaczTekstGedcom(o.Tekst, QStringLiteral("\r\n"), Wartosc(i));
        else if (p == n + 1 && z == kz("QUAY"))
            o.Jakosc = liczbaNaPoczatku(WartoscU8(i));
    }
    return o;
}

QString _Gedcom::Wspolny(QByteArrayView tekst)
{
    return Wspolne.znajdz(tekst, zUtf8);
}

QString _Gedcom::DataWspolna(QByteArrayView fraza)
{
    return Daty.znajdz(fraza, dataZUtf8);
}

QString _Gedcom::TabelaTekstow::znajdz(QByteArrayView klucz, QString (*utworz)(QByteArrayView))
{
    if (klucz.isEmpty())
        return {};
    // Long texts (notes, paths) seldom repeat: they are made each time, not kept.
    if (klucz.size() > NajdluzszyKlucz)
        return utworz(klucz);
    if (zajete * 2 >= sloty.size()) {
        std::vector<Slot> stare = std::move(sloty);
        sloty.assign(qMax<size_t>(256, stare.size() * 2), Slot {});
        const size_t maska = sloty.size() - 1;
        for (Slot& st : stare) {
            if (st.dlugosc < 0)
                continue;
            size_t k = st.hash & maska;
            while (sloty[k].dlugosc >= 0)
                k = (k + 1) & maska;
            sloty[k] = std::move(st);
        }
    }
    // FNV-1a: the keys are short.
    uint h = 2166136261u;
    for (char c : klucz)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    const size_t maska = sloty.size() - 1;
    size_t k = h & maska;
    for (; sloty[k].dlugosc >= 0; k = (k + 1) & maska) {
        const Slot& st = sloty[k];
        if (st.hash == h && st.dlugosc == klucz.size()
            && std::memcmp(st.klucz, klucz.data(), size_t(klucz.size())) == 0)
            return st.tekst;
    }
    Slot& nowy = sloty[k];
    std::memcpy(nowy.klucz, klucz.data(), size_t(klucz.size()));
    nowy.dlugosc = int(klucz.size());
    nowy.hash = h;
    nowy.tekst = utworz(klucz);
    ++zajete;
    return nowy.tekst;
}

void _Gedcom::TabelaTekstow::wyczysc()
{
    sloty = std::vector<Slot>();
    zajete = 0;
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

const _OBJE* _Gedcom::ZnajdzObiektGedcom(const QString& odwolanie) const
{
    const int i = IndeksObiektow.znajdz(Obiekty, odwolanie);
    return i < 0 ? nullptr : &Obiekty[size_t(i)];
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
    // Each pass takes its part of the progress, from 30 to 82.
    const auto przebieg = [this](int od, int do_, void (_Gedcom::*parsuj)()) {
        PostepOd = od;
        PostepDo = do_;
        (this->*parsuj)();
        ZglosPostep(od, do_, 1, 1);
    };
    // OBJE pointers of persons and families name records that mostly stand after them.
    przebieg(30, 32, &_Gedcom::ParsujObiekty);
    IndeksObiektow.buduj(Obiekty);
    if (!PrzyOsobie) {
        przebieg(32, 65, &_Gedcom::ParsujOsoby);
        przebieg(65, 78, &_Gedcom::ParsujRodziny);
        przebieg(78, 80, &_Gedcom::ParsujZrodla);
        przebieg(80, 82, &_Gedcom::ParsujZdjecia);
        // Look-ups by reference: the first record with a reference wins.
        IndeksOsob.buduj(Osoby);
        IndeksZdjec.buduj(Zdjecia);
        return;
    }
    // Persons handed over as they are read want the picture records their PICTURES lists name, and
    // families the persons: the picture pass comes first here, and what it says of failed records
    // still follows the others'.
    const qsizetype przed = Bledy.size();
    przebieg(32, 34, &_Gedcom::ParsujZdjecia);
    IndeksZdjec.buduj(Zdjecia);
    const QStringList bledyZdjec = Bledy.mid(przed);
    Bledy.resize(przed);
    przebieg(34, 70, &_Gedcom::ParsujOsoby);
    IndeksOsobPrzekazanych.buduj(OsobyPrzekazane);
    przebieg(70, 80, &_Gedcom::ParsujRodziny);
    przebieg(80, 82, &_Gedcom::ParsujZrodla);
    Bledy += bledyZdjec;
    IndeksOsob.buduj(Osoby);
}

int _Gedcom::ZnajdzOsobePrzekazana(const QString& odwolanie) const
{
    return IndeksOsobPrzekazanych.znajdz(OsobyPrzekazane, odwolanie);
}

bool _Gedcom::JestGedcomem() const
{
    for (const Naglowek& h : IndeksyNaglowkow) {
        const QByteArrayView z = ZnacznikU8(h.Linia);
        if (z == "HEAD" || JestZakonczeniemGedcom(z) || (z.size() > 2 && z.front() == '@' && z.back() == '@'))
            return true;
    }
    return false;
}

bool _Gedcom::MaZakonczenie() const
{
    // Looked for from the end, where it stands in almost every file.
    return std::any_of(IndeksyNaglowkow.rbegin(), IndeksyNaglowkow.rend(),
        [this](const Naglowek& n) { return JestZakonczeniemGedcom(ZnacznikU8(n.Linia)); });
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
