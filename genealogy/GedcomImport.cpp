#include "genealogy/GedcomImport.h"

#include "model/BezpiecznyPlik.h"
#include "model/DlugoscTekstu.h"

#include <QFile>
#include <QIODevice>

namespace {

// The OBJE rule: every entry takes an id; the entries up to and including the first image are
// registered and listed, the first image becomes the default photo.
void zdjeciaObje(WT_Baza& baza, const std::vector<_Multimedia>& media, int& domyslne, std::vector<int>& lista)
{
    for (const _Multimedia& m : media) {
        const int id = baza.NoweId();
        if (domyslne != -1)
            continue;
        if (JestObrazemGedcom(m))
            domyslne = id;
        baza.DodajZdjecie(id, m.Plik);
        lista.push_back(id);
    }
}

// Items of a PICTURES list: commas and blanks separate, double quotes group; empty items are left out.
QStringList elementyListy(const QString& lista)
{
    QStringList wynik;
    QString biezacy;
    bool wCudzyslowie = false;
    for (QChar c : lista) {
        if (c == u'"') {
            wCudzyslowie = !wCudzyslowie;
        } else if (!wCudzyslowie && (c == u',' || c.unicode() <= 0x20)) {
            if (!biezacy.isEmpty())
                wynik.append(biezacy);
            biezacy.clear();
        } else {
            biezacy.append(c);
        }
    }
    if (!biezacy.isEmpty())
        wynik.append(biezacy);
    return wynik;
}

// Given names trimmed, the blanks after the first name shrunk to one, the rest cut at 200 characters.
QString imiona(const QString& tekst)
{
    // Names that are already so keep their text (the reader shares it among equal names).
    const qsizetype pierwszy = tekst.indexOf(u' ');
    if (!tekst.isEmpty() && !tekst.front().isSpace() && !tekst.back().isSpace()
        && (pierwszy < 0 || (!tekst.at(pierwszy + 1).isSpace() && tekst.size() - pierwszy <= 200)))
        return tekst;
    const QString t = tekst.trimmed();
    const qsizetype p = t.indexOf(u' ');
    if (p < 0)
        return t;
    return t.left(p) + u' ' + t.mid(p, 200).trimmed();
}

} // namespace

int PlecZGedcom(const QString& plec)
{
    const QString p = plec.trimmed();
    if (p.compare(u"F", Qt::CaseInsensitive) == 0)
        return 0;
    if (p.compare(u"M", Qt::CaseInsensitive) == 0)
        return 1;
    return 2;
}

bool JestObrazemGedcom(const _Multimedia& media)
{
    static const char* const rozszerzenia[] = { ".JPG", ".JPEG", ".PNG", ".GIF", ".BMP" };
    const qsizetype kropka = media.Plik.lastIndexOf(u'.');
    const qsizetype ukosnik = qMax(media.Plik.lastIndexOf(u'/'), media.Plik.lastIndexOf(u'\\'));
    if (kropka > ukosnik) {
        const QString rozszerzenie = media.Plik.mid(kropka).toUpper();
        for (const char* r : rozszerzenia)
            if (rozszerzenie == QLatin1String(r))
                return true;
    }
    return media.Forma == u"image/jpeg" || media.Forma == u"image/png";
}

int ZnajdzOsobeGedcom(const _Gedcom& czytnik, const QString& odwolanie, int& plec)
{
    // The records themselves, or, after an import that converted them as they came, what it kept.
    if (czytnik.Osoby.empty()) {
        const int i = czytnik.ZnajdzOsobePrzekazana(odwolanie);
        if (i < 0)
            return -1;
        plec = czytnik.OsobyPrzekazane[size_t(i)].Plec;
        return czytnik.OsobyPrzekazane[size_t(i)].Id;
    }
    const int i = czytnik.ZnajdzIndeksOsoby(odwolanie);
    if (i < 0)
        return -1;
    const _Osoba& o = czytnik.Osoby[size_t(i)];
    plec = PlecZGedcom(o.Plec);
    return o.Id;
}

int ZnajdzOsobeGedcom(const QString& odwolanie, int& plec)
{
    return ZnajdzOsobeGedcom(gGedcom, odwolanie, plec);
}

namespace {

// Converts one person record; the new person id, or -1 for a record without reference.
int osobaDoBazy(WT_Baza& baza, const _Gedcom& czytnik, const _Osoba& r)
{
    if (r.Xref.isEmpty())
        return -1;
    // The name parts are completed once more, on a copy of them.
    QString imionaRekordu = r.Imiona, nazwisko = r.Nazwisko, rodowe = r.NazwiskoRodowe;
    czytnik.PoprawImieNazwisko(r.Nazwa, imionaRekordu, nazwisko, rodowe);

    WT_Osoba o;
    o.Id = baza.NoweId();
    o.Klucz = r.Xref;
    // What reaches the page is cut at a length a poster can use.
    o.Nazwisko = PrzytnijTekst(r.NazwiskoPoSlubie.isEmpty() ? nazwisko : r.NazwiskoPoSlubie);
    o.Rodowe = PrzytnijTekst(rodowe);
    o.Imiona = PrzytnijTekst(imiona(imionaRekordu));
    o.DataUrodzenia.ParsujTekst(PrzytnijTekst(r.DataUrodzenia));
    o.DataZgonu.ParsujTekst(PrzytnijTekst(r.DataZgonu));
    o.Zmarla = r.Zmarla ? 1 : 0;
    o.MiejsceUrodzenia = PrzytnijTekst(r.MiejsceUrodzenia);
    o.MiejsceZgonu = PrzytnijTekst(r.MiejsceZgonu);
    o.MiejscePochowku = PrzytnijTekst(r.MiejscePochowku);
    o.IdZdjecieDomyslne = -1;
    o.Plec = PlecZGedcom(r.Plec);
    zdjeciaObje(baza, r.Media, o.IdZdjecieDomyslne, o.IdZdjec);

    if (!r.ListaZdjec.isEmpty()) {
        for (const QString& element : elementyListy(r.ListaZdjec)) {
            const _PICTURE* zdjecie = czytnik.ZnajdzZdjecieGedcom(element);
            if (!zdjecie)
                continue;
            const int id = baza.NoweId();
            baza.DodajZdjecie(id, zdjecie->Sciezka);
            o.IdZdjec.push_back(id);
            if (zdjecie->Xref == r.ZdjecieGlowne)
                o.IdZdjecieDomyslne = id;
        }
    }
    const int id = o.Id;
    baza.DodajOsobe(std::move(o));
    return id;
}

// The conversion's steps, shared by the conversion of kept records and by the import that converts
// the records as the reader hands them over: persons, each with the store position of its id, so
// that partners are reached without a search (ids are small and ascending), then families.
class Konwersja {
public:
    Konwersja(WT_Baza& baza, _Gedcom& czytnik)
        : mBaza(baza)
        , mCzytnik(czytnik)
    {
    }

    int osoba(const _Osoba& r)
    {
        mCzytnik.Zbudowano(qint64(sizeof(WT_Osoba)) + 64);
        const int id = osobaDoBazy(mBaza, mCzytnik, r);
        if (id >= 0) {
            if (size_t(id) >= mPozycje.size())
                mPozycje.resize(size_t(id) + 1, -1);
            mPozycje[size_t(id)] = mBaza.LiczbaOsob() - 1;
        }
        return id;
    }

    // idOsoby(reference) gives the store id of a person the family names, or -1.
    template <typename IdOsoby>
    void rodzina(const _Fam& f, IdOsoby idOsoby)
    {
        mCzytnik.Zbudowano(qint64(sizeof(WT_Rodzina)) + 64 + qint64(f.Dzieci.size()) * 8);
        WT_Rodzina r;
        const int maz = idOsoby(f.Maz);
        const int zona = idOsoby(f.Zona);
        r.Id = mBaza.NoweId();
        dodajRodzineOsobie(maz, r.Id);
        dodajRodzineOsobie(zona, r.Id);
        r.Maz = maz;
        r.Zona = zona;
        r.Nazwa = f.Slub != 0 ? QStringLiteral("Ślub") : QString();
        r.Typ = f.Slub == 1 ? 1 : 0;
        r.DataSlubu.ParsujTekst(PrzytnijTekst(f.DataSlubu));
        r.MiejsceSlubu = PrzytnijTekst(f.MiejsceSlubu);
        r.Koniec = f.Koniec;
        r.DataKonca.ParsujTekst(PrzytnijTekst(f.DataKonca));
        r.MiejsceKonca = PrzytnijTekst(f.MiejsceKonca);
        for (const QString& dziecko : f.Dzieci) {
            const int id = idOsoby(dziecko);
            if (id != -1)
                r.DodajDziecko(id);
        }
        zdjeciaObje(mBaza, f.Media, r.IdZdjecieDomyslne, r.IdZdjec);
        mBaza.DodajRodzine(std::move(r));
    }

private:
    void dodajRodzineOsobie(int idOsoby, int idRodziny)
    {
        if (idOsoby >= 0 && size_t(idOsoby) < mPozycje.size() && mPozycje[size_t(idOsoby)] >= 0)
            mBaza.PobierzOsobe(mPozycje[size_t(idOsoby)]).DodajRodzine(idRodziny);
    }

    WT_Baza& mBaza;
    _Gedcom& mCzytnik;
    std::vector<int> mPozycje;
};

// Room in the store for `osoby` persons and `rodziny` families at once, when the memory allows.
void zarezerwujMiejsce(WT_Baza& baza, _Gedcom& czytnik, size_t osoby, size_t rodziny, size_t media)
{
    czytnik.Zarezerwuj(qint64(osoby) * qint64(sizeof(WT_Osoba)) + qint64(rodziny) * qint64(sizeof(WT_Rodzina))
        + qint64(media) * qint64(sizeof(WT_Miltimedia)));
    baza.Osoby.reserve(baza.Osoby.size() + osoby);
    baza.Rodziny.reserve(baza.Rodziny.size() + rodziny);
    baza.Zdjecia.reserve(baza.Zdjecia.size() + media);
}

} // namespace

int OsobaZGedcomDoBazy(WT_Baza& baza, const _Gedcom& czytnik, int indeks)
{
    return osobaDoBazy(baza, czytnik, czytnik.Osoby[size_t(indeks)]);
}

void KonwertujGedcomDoBazy(WT_Baza& baza, _Gedcom& czytnik)
{
    baza.OstatnieId = 0;
    size_t media = 0;
    for (const _Osoba& o : czytnik.Osoby)
        media += o.Media.size() + (o.ListaZdjec.isEmpty() ? 0 : size_t(o.ListaZdjec.count(u',') + 1));
    for (const _Fam& f : czytnik.Rodziny)
        media += f.Media.size();
    zarezerwujMiejsce(baza, czytnik, czytnik.Osoby.size(), czytnik.Rodziny.size(), media);
    Konwersja konwersja(baza, czytnik);
    // The ids of the records are kept beside them, so that references find them at once.
    std::vector<int> idRekordow(czytnik.Osoby.size(), -1);
    const size_t liczbaOsob = czytnik.Osoby.size();
    for (size_t i = 0; i < liczbaOsob; ++i) {
        // The persons take the progress from 82 to 95, the families the rest.
        if ((i & 0xFFF) == 0xFFF)
            czytnik.ZglosPostep(82, 95, qint64(i), qint64(liczbaOsob));
        const int id = konwersja.osoba(czytnik.Osoby[i]);
        czytnik.Osoby[i].Id = id;
        idRekordow[i] = id;
    }
    const auto idOsoby = [&](const QString& odwolanie) {
        const int i = czytnik.ZnajdzIndeksOsoby(odwolanie);
        return i < 0 ? -1 : idRekordow[size_t(i)];
    };
    for (size_t k = 0; k < czytnik.Rodziny.size(); ++k) {
        if ((k & 0xFFF) == 0xFFF)
            czytnik.ZglosPostep(95, 100, qint64(k), qint64(czytnik.Rodziny.size()));
        konwersja.rodzina(czytnik.Rodziny[k], idOsoby);
    }
    czytnik.ZglosPostep(95, 100, 1, 1);
}

namespace {

// A file that ends before its trailer record (cut, or not yet written whole) or that changed while it
// was read: its records may lack their end, or the records after them. The last line read tells how far
// it reached.
QString komunikatNiekompletnego(const _Gedcom& czytnik, const QString& plik)
{
    QString komunikat = QStringLiteral("Nie można wczytać danych z pliku [") + plik
        + (czytnik.PlikZmienilSie
                ? QStringLiteral("]: plik zmienił się podczas odczytu, jego dane są niekompletne!")
                : QStringLiteral("]: plik jest niekompletny, kończy się przed rekordem końcowym (0 TRLR)!"));
    if (czytnik.OstatniWiersz == 0)
        return komunikat + QStringLiteral("\nNie odczytano żadnego wiersza.");
    constexpr qsizetype najwyzej = 80;
    QString linia = czytnik.OstatniaLinia;
    if (linia.size() > najwyzej)
        linia = linia.left(najwyzej) + u'…';
    return komunikat
        + QStringLiteral("\nOstatni odczytany wiersz %1: „%2”.").arg(czytnik.OstatniWiersz).arg(linia);
}

// Parses what the reader has read and converts it. A file that is incomplete or gives no person is
// refused with a message naming it: it ends before its trailer or changed while it was read, it holds no
// persons, or it is no GEDCOM file at all.
bool parsujIKonwertuj(WT_Baza& baza, _Gedcom& czytnik, const QString& plik, QString* komunikat)
{
    // A file that is no GEDCOM at all is told as such below; one that is, without its trailer, is
    // incomplete.
    if (czytnik.PlikZmienilSie || (czytnik.JestGedcomem() && !czytnik.MaZakonczenie())) {
        if (komunikat)
            *komunikat = komunikatNiekompletnego(czytnik, plik);
        return false;
    }
    // Persons and families are converted as the reader hands them over, and only their references
    // and ids are kept of them: a file never needs all its records and all the store's at once. The
    // ids come out as the conversion of kept records gives them: persons in file order, then families.
    baza.OstatnieId = 0;
    size_t osoby = 0, rodziny = 0;
    for (const _Gedcom::Naglowek& h : czytnik.Naglowki()) {
        osoby += h.KodWartosci == KodZnacznikaGedcom("INDI") ? 1 : 0;
        rodziny += h.KodWartosci == KodZnacznikaGedcom("FAM") ? 1 : 0;
    }
    zarezerwujMiejsce(baza, czytnik, osoby, rodziny, 0);
    czytnik.OsobyPrzekazane.reserve(osoby);
    Konwersja konwersja(baza, czytnik);
    const auto idOsoby = [&czytnik](const QString& odwolanie) {
        const int i = czytnik.ZnajdzOsobePrzekazana(odwolanie);
        return i < 0 ? -1 : czytnik.OsobyPrzekazane[size_t(i)].Id;
    };
    czytnik.PrzyOsobie = [&](_Osoba& o) {
        const int id = konwersja.osoba(o);
        czytnik.OsobyPrzekazane.push_back({ o.Xref, id, PlecZGedcom(o.Plec) });
    };
    czytnik.PrzyRodzinie = [&](_Fam& f) { konwersja.rodzina(f, idOsoby); };
    struct Odlacz {
        _Gedcom& c;
        ~Odlacz()
        {
            c.PrzyOsobie = nullptr;
            c.PrzyRodzinie = nullptr;
        }
    } odlacz { czytnik };
    czytnik.ParsujGedcom();
    czytnik.ZglosPostep(95, 100, 1, 1);
    const bool gedcom = czytnik.JestGedcomem();
    czytnik.ZwolnijLinie();
    const QString bledy = czytnik.PodsumowanieBledow();
    if (baza.LiczbaOsob() == 0) {
        if (komunikat) {
            *komunikat = QStringLiteral("Plik [") + plik
                + (gedcom ? QStringLiteral("] nie zawiera żadnej osoby!")
                          : QStringLiteral("] nie jest plikiem GEDCOM!"));
            if (gedcom && !bledy.isEmpty())
                *komunikat += u'\n' + bledy;
        }
        return false;
    }
    if (komunikat)
        *komunikat = bledy;
    return true;
}

} // namespace

namespace {

// Runs the import's steps with the memory watched. A reading that stops before its end (cancelled,
// or past the process's memory) lets go at once what it had read and says so.
template <typename Kroki>
bool podStraznikiem(WT_Baza& baza, _Gedcom& czytnik, const QString& plik, QString* komunikat, Kroki kroki)
{
    BezpiecznyPlik::StraznikPamieci straznik;
    czytnik.Straznik = &straznik;
    czytnik.Przerwano = false;
    czytnik.BrakPamieci = false;
    // The watch is the reader's only while the steps run, whatever leaves them (a failed allocation
    // goes on to the caller).
    struct Odlacz {
        _Gedcom& c;
        ~Odlacz() { c.Straznik = nullptr; }
    } odlacz { czytnik };
    try {
        return kroki();
    } catch (const PrzerwanieGedcom& p) {
        czytnik.WyczyscGedcom();
        czytnik.ZwolnijLinie();
        baza.Wyczysc();
        czytnik.Przerwano = !p.BrakPamieci;
        czytnik.BrakPamieci = p.BrakPamieci;
        if (komunikat && p.BrakPamieci)
            *komunikat = QStringLiteral("Nie można wczytać danych z pliku [%1]: %2!")
                             .arg(plik, BezpiecznyPlik::PowodPamieci());
        else if (komunikat)
            *komunikat = QStringLiteral("Wczytywanie danych z pliku [%1] przerwano.").arg(plik);
        return false;
    }
}

} // namespace

bool ImportujGedcomDoBazy(WT_Baza& baza, _Gedcom& czytnik, QIODevice& urzadzenie, QString* komunikat)
{
    czytnik.WyczyscGedcom();
    const auto* plik = qobject_cast<const QFile*>(&urzadzenie);
    czytnik.NazwaPliku = plik ? plik->fileName() : QString();
    return podStraznikiem(baza, czytnik, czytnik.NazwaPliku, komunikat, [&] {
        return czytnik.WczytajGedcom(urzadzenie, komunikat)
            && parsujIKonwertuj(baza, czytnik, czytnik.NazwaPliku, komunikat);
    });
}

bool ImportujGedcomDoBazy(WT_Baza& baza, _Gedcom& czytnik, const QString& plik, QString* komunikat)
{
    czytnik.WyczyscGedcom();
    return podStraznikiem(baza, czytnik, plik, komunikat, [&] {
        return czytnik.WczytajPlikGedcom(plik, komunikat) && parsujIKonwertuj(baza, czytnik, plik, komunikat);
    });
}

bool WT_Baza::ImportujGedcom(const QString& plik)
{
    // A file that cannot be read gives false with its message; skipped records leave their summary.
    // The file is read into a store and a reader of their own, which replace the data held and the
    // program's reader only once the import is complete.
    WT_Baza nowa = nowaNaDane();
    _Gedcom czytnik;
    const bool wynik = nowa.wczytajPlik(plik, true, true, czytnik);
    OpisBledu = nowa.OpisBledu;
    if (wynik)
        przejmijDane(nowa, &czytnik);
    return wynik;
}

int WT_Baza::OsobaZGedcom(int indeks)
{
    return OsobaZGedcomDoBazy(*this, gGedcom, indeks);
}
