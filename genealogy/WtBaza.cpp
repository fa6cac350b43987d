#include "genealogy/WtBaza.h"

#include "genealogy/Osobatekst.h"
#include "genealogy/_gedcom.h"
#include "model/BezpiecznyPlik.h"

#include <QDate>

#include <algorithm>
#include <new>

WT_Baza gBazaWT;
QString gPrefiksRodowe = QStringLiteral("z d. ");
int OstatniKluczSortowania = -1;
bool OstatnioRosnaco = true;

namespace {

// Extends a first-match index over records appended since the last lookup; rebuilds it when the vector
// shrank. Returns the position of the first record with the value, or -1.
template <typename T, typename Rec, typename Pole>
int szukaj(QHash<T, int>& pozycje, size_t& zaindeksowane, const std::vector<Rec>& rekordy, const T& wartosc,
    Pole pole)
{
    for (int proba = 0; proba < 2; ++proba) {
        if (zaindeksowane > rekordy.size()) {
            pozycje.clear();
            zaindeksowane = 0;
        }
        if (zaindeksowane < rekordy.size()) {
            pozycje.reserve(qsizetype(rekordy.size()));
            for (size_t i = zaindeksowane; i < rekordy.size(); ++i) {
                const T& klucz = pole(rekordy[i]);
                if (!pozycje.contains(klucz))
                    pozycje.insert(klucz, int(i));
            }
            zaindeksowane = rekordy.size();
        }
        const auto it = pozycje.constFind(wartosc);
        if (it == pozycje.cend())
            return -1;
        if (pole(rekordy[size_t(it.value())]) == wartosc)
            return it.value();
        // A record changed in place since it was indexed: index everything again.
        pozycje.clear();
        zaindeksowane = 0;
    }
    return -1;
}

// Integer value of a text as the platform's lenient reader takes it: blanks, a sign, decimal digits or
// hexadecimal after "$" or "0x"; reading stops at the first other character.
int liczbaZPoczatku(const QString& tekst)
{
    qsizetype i = 0;
    const qsizetype n = tekst.size();
    while (i < n && tekst.at(i) == QLatin1Char(' '))
        ++i;
    bool minus = false;
    if (i < n && (tekst.at(i) == QLatin1Char('-') || tekst.at(i) == QLatin1Char('+'))) {
        minus = tekst.at(i) == QLatin1Char('-');
        ++i;
    }
    int podstawa = 10;
    if (i < n && tekst.at(i) == QLatin1Char('$')) {
        podstawa = 16;
        ++i;
    } else if (i + 1 < n && tekst.at(i) == QLatin1Char('0')
        && (tekst.at(i + 1) == QLatin1Char('x') || tekst.at(i + 1) == QLatin1Char('X'))) {
        podstawa = 16;
        i += 2;
    }
    qint64 wynik = 0;
    const auto wartoscCyfry = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    };
    for (; i < n; ++i) {
        const int cyfra = wartoscCyfry(tekst.at(i));
        if (cyfra < 0 || cyfra >= podstawa)
            break;
        wynik = wynik * podstawa + cyfra;
        if (wynik > 0x7FFFFFFFLL)
            wynik = 0x7FFFFFFFLL; // saturate instead of overflowing
    }
    return int(minus ? -wynik : wynik);
}

int porownajTeksty(const QString& a, const QString& b)
{
    return QString::localeAwareCompare(a, b);
}

template <typename T>
int trojdrozne(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

QString plikZdjeciaBezPobierania(WT_Baza& baza, int idZdjecia)
{
    const WT_Miltimedia* z = baza.ZnajdzZdjecie(idZdjecia);
    return z ? z->Plik : QString();
}

} // namespace

void WT_Osoba::DodajAtrybut(const QString& nazwa, const QString& wartosc)
{
    if (nazwa == QLatin1String("Dataimienin") && wartosc.trimmed() == QLatin1String("-"))
        return;
    if (wartosc.isEmpty())
        return;
    Atrybuty.push_back({ nazwa, wartosc });
}

bool WT_Rodzina::MaDziecko(int idOsoby) const
{
    return std::find(IdDzieci.begin(), IdDzieci.end(), idOsoby) != IdDzieci.end();
}

WT_Baza::WT_Baza()
    : NazwyAtrybutow({ QStringLiteral("ID"), QStringLiteral("Identyfikator"), QStringLiteral("Tytul"),
        QStringLiteral("Sufiks"), QStringLiteral("Miejscowosc"), QStringLiteral("Telefon"),
        QStringLiteral("Dataimienin"), QStringLiteral("Email"), QStringLiteral("WWW"),
        QStringLiteral("Zawodwyuczony"), QStringLiteral("Zawodwykonywany"), QStringLiteral("Obecnystatus"),
        QStringLiteral("Wyksztalcenie"), QStringLiteral("GrupaKrwi"), QStringLiteral("Zainteresowania"),
        QStringLiteral("Pole1"), QStringLiteral("Pole2"), QStringLiteral("Pole3"), QStringLiteral("Pole4"),
        QStringLiteral("Notatki"), QStringLiteral("OpisWidok"), QStringLiteral("Nar") })
{
}

void WT_Baza::Wyczysc()
{
    // Fresh vectors: a clear would keep the room of all the records for good.
    Rodziny = std::vector<WT_Rodzina>();
    Osoby = std::vector<WT_Osoba>();
    Zdjecia = std::vector<WT_Miltimedia>();
    Przeindeksuj();
    BezpiecznyPlik::OddajPamiec();
}

WT_Baza WT_Baza::nowaNaDane() const
{
    WT_Baza nowa;
    nowa.NazwyAtrybutow = NazwyAtrybutow;
    nowa.PlikDanych = PlikDanych;
    nowa.FolderPobierania = FolderPobierania;
    nowa.PobierajWszystkie = PobierajWszystkie;
    nowa.PobieranieWlaczone = PobieranieWlaczone;
    return nowa;
}

namespace {

// What the records of a store hold in memory of their own (texts, lists), copied out of them into a
// few large blocks, and given back to them once the memory around has been let go: the new texts and
// lists then lie side by side. Texts that shared their characters share them again. The copying is
// the only step that may fail for memory, and it leaves the records as they were; emptying them takes
// no memory.
class Przeprowadzka {
public:
    // Copying.
    void wez(QString& t)
    {
        if (t.isNull()) {
            mKolejnosc.push_back(-1);
            return;
        }
        int& numer = mNumery[t.constData()];
        if (numer == 0) {
            mZakresy.push_back({ qsizetype(mZnaki.size()), t.size() });
            mZnaki.insert(mZnaki.end(), t.utf16(), t.utf16() + t.size());
            numer = int(mZakresy.size());
        }
        mKolejnosc.push_back(numer - 1);
    }
    void wez(std::vector<int>& v)
    {
        mLiczby.push_back(int(v.size()));
        mLiczby.insert(mLiczby.end(), v.begin(), v.end());
    }
    void wez(std::vector<WT_PersonAtrValue>& v)
    {
        mLiczby.push_back(int(v.size()));
        for (WT_PersonAtrValue& a : v) {
            wez(a.Nazwa);
            wez(a.Wartosc);
        }
    }
    // After copying: the index of the texts goes, and the room for the texts given back is taken.
    void podniesiono()
    {
        mNumery = QHash<const QChar*, int>();
        mTeksty.resize(mZakresy.size());
    }
    // Emptying, once all is copied.
    static void oproznij(QString& t) { t = QString(); }
    template <typename T>
    static void oproznij(std::vector<T>& v)
    {
        v = std::vector<T>();
    }
    // Giving back, in the order of lifting.
    void oddaj(QString& t)
    {
        const int numer = mKolejnosc[mTekst++];
        if (numer < 0)
            return;
        QString& tekst = mTeksty[size_t(numer)];
        if (tekst.isNull()) {
            const auto [od, dlugosc] = mZakresy[size_t(numer)];
            tekst = QString(reinterpret_cast<const QChar*>(mZnaki.data() + od), dlugosc);
        }
        t = tekst;
    }
    void oddaj(std::vector<int>& v)
    {
        const size_t n = size_t(mLiczby[mLiczba++]);
        v.assign(mLiczby.begin() + qsizetype(mLiczba), mLiczby.begin() + qsizetype(mLiczba + n));
        mLiczba += n;
    }
    void oddaj(std::vector<WT_PersonAtrValue>& v)
    {
        v.resize(size_t(mLiczby[mLiczba++]));
        for (WT_PersonAtrValue& a : v) {
            oddaj(a.Nazwa);
            oddaj(a.Wartosc);
        }
    }

private:
    QHash<const QChar*, int> mNumery; // a text's characters -> its number + 1
    std::vector<std::pair<qsizetype, qsizetype>> mZakresy; // each text's place in mZnaki
    std::vector<char16_t> mZnaki;
    std::vector<int> mKolejnosc; // the text of each field lifted, -1 for a null text
    std::vector<int> mLiczby; // each list's length, then its items
    std::vector<QString> mTeksty;
    size_t mTekst = 0, mLiczba = 0;
};

// Visits every text and list of the records, always in the same order.
template <typename F>
void dlaPamieciRekordow(WT_Baza& baza, F&& f)
{
    for (WT_Osoba& o : baza.Osoby) {
        for (QString* t : { &o.Klucz, &o.Imiona, &o.Nazwisko, &o.Rodowe, &o.MiejsceUrodzenia, &o.MiejsceZgonu,
                 &o.MiejscePochowku, &o.Identyfikator })
            f(*t);
        f(o.Atrybuty);
        f(o.IdRodzin);
        f(o.IdZdjec);
    }
    for (WT_Rodzina& r : baza.Rodziny) {
        for (QString* t : { &r.MiejsceSlubu, &r.Nazwa, &r.MiejsceKonca })
            f(*t);
        f(r.IdDzieci);
        f(r.IdZdjec);
    }
    for (WT_Miltimedia& z : baza.Zdjecia)
        f(z.Plik);
}

} // namespace

void WT_Baza::przejmijDane(WT_Baza& nowa, _Gedcom* czytnik)
{
    const bool mniejsze = nowa.pamiecDanych() < pamiecDanych();
    if (czytnik)
        gGedcom = std::move(*czytnik);
    // The vectors' buffers change hands; the records held before go with the store that read the new
    // ones, and their memory goes back to the system.
    std::swap(Osoby, nowa.Osoby);
    std::swap(Rodziny, nowa.Rodziny);
    std::swap(Zdjecia, nowa.Zdjecia);
    OstatnieId = nowa.OstatnieId;
    PlikDanych = nowa.PlikDanych;
    Przeindeksuj();
    if (!mniejsze) {
        nowa.Wyczysc();
        return;
    }
    // The new records were made beside larger data, in the gaps that the reading of those had left
    // among them: every page of the data replaced that holds a text or a list of theirs would stay
    // held. Their texts and lists are lifted out into a few blocks, the memory of the data replaced
    // and of the records' old texts goes back, and then they are made again, side by side.
    {
        Przeprowadzka przeprowadzka;
        try {
            const auto wez = [&przeprowadzka](auto& pole) { przeprowadzka.wez(pole); };
            dlaPamieciRekordow(*this, wez);
            if (czytnik)
                gGedcom.DlaTekstow(wez);
            przeprowadzka.podniesiono();
        } catch (const std::bad_alloc&) {
            // No room for the copies: the records stay where they are, whole.
            nowa.Wyczysc();
            BezpiecznyPlik::OddajPamiec();
            return;
        }
        const auto oproznij = [](auto& pole) { Przeprowadzka::oproznij(pole); };
        dlaPamieciRekordow(*this, oproznij);
        if (czytnik)
            gGedcom.DlaTekstow(oproznij);
        // The records' texts and lists are made again in the memory of the data replaced, which is
        // larger than theirs.
        nowa.Wyczysc();
        const auto oddaj = [&przeprowadzka](auto& pole) { przeprowadzka.oddaj(pole); };
        dlaPamieciRekordow(*this, oddaj);
        if (czytnik)
            gGedcom.DlaTekstow(oddaj);
    }
    BezpiecznyPlik::OddajPamiec();
}

qint64 WT_Baza::pamiecDanych() const
{
    // Texts are counted as if each were its own (the GEDCOM reader shares equal ones): an upper bound.
    constexpr qint64 naglowek = 32; // a heap block's own bytes
    const auto tekst = [](const QString& t) { return t.isNull() ? 0 : naglowek + 2 * qint64(t.capacity()); };
    const auto lista = [](const auto& v) {
        return v.capacity() == 0 ? 0 : naglowek + qint64(v.capacity() * sizeof(v[0]));
    };
    qint64 bajty = lista(Osoby) + lista(Rodziny) + lista(Zdjecia);
    for (const WT_Osoba& o : Osoby) {
        bajty += tekst(o.Klucz) + tekst(o.Imiona) + tekst(o.Nazwisko) + tekst(o.Rodowe)
            + tekst(o.MiejsceUrodzenia) + tekst(o.MiejsceZgonu) + tekst(o.MiejscePochowku)
            + tekst(o.Identyfikator) + lista(o.Atrybuty) + lista(o.IdRodzin) + lista(o.IdZdjec);
        for (const WT_PersonAtrValue& a : o.Atrybuty)
            bajty += tekst(a.Nazwa) + tekst(a.Wartosc);
    }
    for (const WT_Rodzina& r : Rodziny)
        bajty += tekst(r.MiejsceSlubu) + tekst(r.Nazwa) + tekst(r.MiejsceKonca) + lista(r.IdDzieci)
            + lista(r.IdZdjec);
    for (const WT_Miltimedia& z : Zdjecia)
        bajty += tekst(z.Plik);
    // The lookup indexes: a few words per record.
    return bajty + 3 * naglowek * qint64(Osoby.size() + Rodziny.size() + Zdjecia.size());
}

void WT_Baza::Przeindeksuj()
{
    mIndeksOsob.wyczysc();
    mIndeksKluczy.wyczysc();
    mIndeksRodzin.wyczysc();
    mIndeksZdjec.wyczysc();
}

void WT_Baza::DodajOsobe(const WT_Osoba& osoba)
{
    Osoby.push_back(osoba);
}
void WT_Baza::DodajOsobe(WT_Osoba&& osoba)
{
    Osoby.push_back(std::move(osoba));
}
void WT_Baza::DodajRodzine(const WT_Rodzina& rodzina)
{
    Rodziny.push_back(rodzina);
}
void WT_Baza::DodajRodzine(WT_Rodzina&& rodzina)
{
    Rodziny.push_back(std::move(rodzina));
}
void WT_Baza::DodajZdjecie(int id, const QString& sciezka)
{
    Zdjecia.push_back({ id, sciezka });
}

void WT_Baza::ZarejestrujZdjecie(int id)
{
    if (id != -1)
        Zdjecia.push_back({ id, QString() });
}

bool CzytajZUrzadzenia(QIODevice& urzadzenie, qint64 limit, QByteArray& dane)
{
    dane.clear();
    if (!urzadzenie.isSequential()) {
        const qint64 zostalo = urzadzenie.size() - urzadzenie.pos();
        if (zostalo > limit)
            return false;
        dane = urzadzenie.read(qMax<qint64>(zostalo, 0));
    }
    // A sequential device (or one that grew) is read in pieces up to one byte past the cap.
    constexpr qint64 kawalek = 1 << 20;
    while (dane.size() <= limit) {
        const QByteArray czesc = urzadzenie.read(qMin(kawalek, limit + 1 - dane.size()));
        if (czesc.isEmpty())
            break;
        dane += czesc;
    }
    if (dane.size() > limit) {
        dane.clear();
        return false;
    }
    return true;
}

WT_Osoba* WT_Baza::ZnajdzOsobe(int id, const QString& klucz)
{
    if (id == -1)
        return nullptr;
    int poz;
    if (klucz.isEmpty()) {
        poz = szukaj(mIndeksOsob.pozycje, mIndeksOsob.zaindeksowane, Osoby, id,
            [](const WT_Osoba& o) { return o.Id; });
    } else {
        poz = szukaj(mIndeksKluczy.pozycje, mIndeksKluczy.zaindeksowane, Osoby, klucz,
            [](const WT_Osoba& o) -> const QString& { return o.Klucz; });
    }
    return poz < 0 ? nullptr : &Osoby[size_t(poz)];
}

WT_Rodzina* WT_Baza::ZnajdzRodzine(int id)
{
    if (id == -1)
        return nullptr;
    const int poz = szukaj(mIndeksRodzin.pozycje, mIndeksRodzin.zaindeksowane, Rodziny, id,
        [](const WT_Rodzina& r) { return r.Id; });
    return poz < 0 ? nullptr : &Rodziny[size_t(poz)];
}

WT_Miltimedia* WT_Baza::ZnajdzZdjecie(int id)
{
    if (id == -1)
        return nullptr;
    const int poz = szukaj(mIndeksZdjec.pozycje, mIndeksZdjec.zaindeksowane, Zdjecia, id,
        [](const WT_Miltimedia& z) { return z.Id; });
    return poz < 0 ? nullptr : &Zdjecia[size_t(poz)];
}

QString WT_Baza::SciezkaZdjecia(const QString& sciezka) const
{
    if (!sciezka.startsWith(QLatin1String("[#]")))
        return sciezka;
    const qsizetype separator
        = std::max(OstatniPlik.lastIndexOf(QLatin1Char('/')), OstatniPlik.lastIndexOf(QLatin1Char('\\')));
    QString nazwa = sciezka.mid(4);
    nazwa.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return OstatniPlik.left(separator + 1) + QStringLiteral("multimedia/") + nazwa;
}

void WT_Baza::Sortuj(int klucz, bool rosnaco)
{
    OstatniKluczSortowania = klucz;
    OstatnioRosnaco = rosnaco;
    // Keys computed once per person, so a sort of many persons does not rebuild texts per comparison.
    struct Wpis {
        QString tekst;
        double liczba = 0;
        size_t indeks = 0;
    };
    std::vector<Wpis> wpisy(Osoby.size());
    for (size_t i = 0; i < Osoby.size(); ++i) {
        const WT_Osoba& o = Osoby[i];
        Wpis& w = wpisy[i];
        w.indeks = i;
        switch (klucz) {
        case KluczSortowaniaOsob::Zdjecie:
            w.tekst = plikZdjeciaBezPobierania(*this, o.IdZdjecieDomyslne);
            break;
        case KluczSortowaniaOsob::Nazwa:
            w.tekst = FormatujNazweOsoby(o, TrybNazwyOsoby::NazwiskoImieRodowe, false);
            break;
        case KluczSortowaniaOsob::DataUrodzenia:
            w.liczba = o.DataUrodzenia.WartoscSortowania();
            break;
        case KluczSortowaniaOsob::DataZgonu:
            w.liczba = double(qint64(o.DataZgonu.WartoscSortowania()) - (o.Zmarla == 0 ? 10 : 0));
            break;
        case KluczSortowaniaOsob::Identyfikator:
            w.liczba = liczbaZPoczatku(o.Identyfikator);
            break;
        case KluczSortowaniaOsob::Plec:
            w.liczba = o.Plec;
            break;
        case KluczSortowaniaOsob::MiejsceUrodzenia:
            w.tekst = o.MiejsceUrodzenia;
            break;
        case KluczSortowaniaOsob::MiejsceZgonu:
            w.tekst = o.MiejsceZgonu;
            break;
        case KluczSortowaniaOsob::Rodowe:
            w.tekst = o.Rodowe;
            break;
        default:
            break;
        }
    }
    const bool tekstowy = klucz == KluczSortowaniaOsob::Zdjecie || klucz == KluczSortowaniaOsob::Nazwa
        || klucz == KluczSortowaniaOsob::MiejsceUrodzenia || klucz == KluczSortowaniaOsob::MiejsceZgonu
        || klucz == KluczSortowaniaOsob::Rodowe;
    std::sort(wpisy.begin(), wpisy.end(), [&](const Wpis& a, const Wpis& b) {
        const int c = tekstowy ? porownajTeksty(a.tekst, b.tekst) : trojdrozne(a.liczba, b.liczba);
        return rosnaco ? c < 0 : c > 0;
    });
    std::vector<WT_Osoba> posortowane;
    posortowane.reserve(Osoby.size());
    for (const Wpis& w : wpisy)
        posortowane.push_back(std::move(Osoby[w.indeks]));
    Osoby = std::move(posortowane);
    mIndeksOsob.wyczysc();
    mIndeksKluczy.wyczysc();
}

bool PorownajOsoby(const WT_Osoba& a, const WT_Osoba& b, int klucz, bool rosnaco, WT_Baza& baza)
{
    int c = 0;
    switch (klucz) {
    case KluczSortowaniaOsob::Zdjecie:
        c = porownajTeksty(plikZdjeciaBezPobierania(baza, a.IdZdjecieDomyslne),
            plikZdjeciaBezPobierania(baza, b.IdZdjecieDomyslne));
        break;
    case KluczSortowaniaOsob::Nazwa:
        c = porownajTeksty(FormatujNazweOsoby(a, TrybNazwyOsoby::NazwiskoImieRodowe, false),
            FormatujNazweOsoby(b, TrybNazwyOsoby::NazwiskoImieRodowe, false));
        break;
    case KluczSortowaniaOsob::DataUrodzenia:
        c = trojdrozne(a.DataUrodzenia.WartoscSortowania(), b.DataUrodzenia.WartoscSortowania());
        break;
    case KluczSortowaniaOsob::DataZgonu:
        c = trojdrozne(qint64(a.DataZgonu.WartoscSortowania()) - (a.Zmarla == 0 ? 10 : 0),
            qint64(b.DataZgonu.WartoscSortowania()) - (b.Zmarla == 0 ? 10 : 0));
        break;
    case KluczSortowaniaOsob::Identyfikator:
        c = trojdrozne(liczbaZPoczatku(a.Identyfikator), liczbaZPoczatku(b.Identyfikator));
        break;
    case KluczSortowaniaOsob::Plec:
        c = trojdrozne(a.Plec, b.Plec);
        break;
    case KluczSortowaniaOsob::MiejsceUrodzenia:
        c = porownajTeksty(a.MiejsceUrodzenia, b.MiejsceUrodzenia);
        break;
    case KluczSortowaniaOsob::MiejsceZgonu:
        c = porownajTeksty(a.MiejsceZgonu, b.MiejsceZgonu);
        break;
    case KluczSortowaniaOsob::Rodowe:
        c = porownajTeksty(a.Rodowe, b.Rodowe);
        break;
    default:
        break;
    }
    return rosnaco ? c < 0 : c > 0;
}

int WiekOsoby(const WT_Osoba& osoba, const QDate& dzisiaj)
{
    if (osoba.DataUrodzenia.JestPusta())
        return -1;
    TDateTime od = 0, doDnia = 0;
    if (!osoba.DataUrodzenia.NajwczesniejszaData(od))
        return -1;
    if (osoba.Zmarla == 0) {
        doDnia = TDateTimeZDaty(dzisiaj);
    } else {
        if (osoba.DataZgonu.JestPusta() || !osoba.DataZgonu.NajpozniejszaData(doDnia))
            return -1;
    }
    // A death (or a "today") before the birth gives no age at all rather than the age 0.
    if (doDnia < od)
        return -1;
    int lata = 0, miesiace = 0, dni = 0;
    if (!RoznicaDat(od, doDnia, lata, miesiace, dni))
        return -1;
    return lata;
}

int WiekOsoby(const WT_Osoba& osoba)
{
    return WiekOsoby(osoba, QDate::currentDate());
}

bool JestDzieckiem(const WT_Osoba& osoba, const QDate& dzisiaj)
{
    const int wiek = WiekOsoby(osoba, dzisiaj);
    return wiek >= 0 && wiek <= 17;
}

bool JestDzieckiem(const WT_Osoba& osoba)
{
    return JestDzieckiem(osoba, QDate::currentDate());
}

int GrupaOsoby(const WT_Osoba& osoba, const QDate& dzisiaj)
{
    return (JestDzieckiem(osoba, dzisiaj) ? 2 : 0) + (osoba.JestKobieta() ? 0 : 1);
}

int GrupaOsoby(const WT_Osoba& osoba)
{
    return GrupaOsoby(osoba, QDate::currentDate());
}
