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

int OsobaZGedcomDoBazy(WT_Baza& baza, const _Gedcom& czytnik, int indeks)
{
    const _Osoba& r = czytnik.Osoby[size_t(indeks)];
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

void KonwertujGedcomDoBazy(WT_Baza& baza, _Gedcom& czytnik)
{
    baza.OstatnieId = 0;
    size_t media = 0;
    for (const _Osoba& o : czytnik.Osoby)
        media += o.Media.size() + (o.ListaZdjec.isEmpty() ? 0 : size_t(o.ListaZdjec.count(u',') + 1));
    for (const _Fam& f : czytnik.Rodziny)
        media += f.Media.size();
    czytnik.Zarezerwuj(qint64(czytnik.Osoby.size()) * qint64(sizeof(WT_Osoba))
        + qint64(czytnik.Rodziny.size()) * qint64(sizeof(WT_Rodzina)) + qint64(media) * qint64(sizeof(WT_Miltimedia)));
    baza.Osoby.reserve(baza.Osoby.size() + czytnik.Osoby.size());
    baza.Rodziny.reserve(baza.Rodziny.size() + czytnik.Rodziny.size());
    baza.Zdjecia.reserve(baza.Zdjecia.size() + media);
    // Store positions of the converted persons, so that partners are reached without a search.
    // Ids are small and ascending, so a vector indexed by id holds the position of each person.
    // The ids of the records are kept beside them too, so that references find them at once.
    std::vector<int> pozycje;
    std::vector<int> idRekordow(czytnik.Osoby.size(), -1);
    const size_t liczbaOsob = czytnik.Osoby.size();
    for (int i = 0; i < int(liczbaOsob); ++i) {
        // The persons take the progress from 82 to 95, the families the rest.
        czytnik.Zbudowano(qint64(sizeof(WT_Osoba)) + 64);
        if ((i & 0xFFF) == 0xFFF)
            czytnik.ZglosPostep(82, 95, i, qint64(liczbaOsob));
        const int id = OsobaZGedcomDoBazy(baza, czytnik, i);
        czytnik.Osoby[size_t(i)].Id = id;
        idRekordow[size_t(i)] = id;
        if (id < 0)
            continue;
        if (size_t(id) >= pozycje.size())
            pozycje.resize(size_t(id) + 1, -1);
        pozycje[size_t(id)] = baza.LiczbaOsob() - 1;
    }
    auto idOsoby = [&](const QString& odwolanie) {
        const int i = czytnik.ZnajdzIndeksOsoby(odwolanie);
        return i < 0 ? -1 : idRekordow[size_t(i)];
    };
    auto dodajRodzineOsobie = [&](int idOsoby, int idRodziny) {
        if (idOsoby >= 0 && size_t(idOsoby) < pozycje.size() && pozycje[size_t(idOsoby)] >= 0)
            baza.PobierzOsobe(pozycje[size_t(idOsoby)]).DodajRodzine(idRodziny);
    };
    for (size_t k = 0; k < czytnik.Rodziny.size(); ++k) {
        const _Fam& f = czytnik.Rodziny[k];
        czytnik.Zbudowano(qint64(sizeof(WT_Rodzina)) + 64 + qint64(f.Dzieci.size()) * 8);
        if ((k & 0xFFF) == 0xFFF)
            czytnik.ZglosPostep(95, 100, qint64(k), qint64(czytnik.Rodziny.size()));
        WT_Rodzina r;
        const int maz = idOsoby(f.Maz);
        const int zona = idOsoby(f.Zona);
        r.Id = baza.NoweId();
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
        zdjeciaObje(baza, f.Media, r.IdZdjecieDomyslne, r.IdZdjec);
        baza.DodajRodzine(std::move(r));
    }
    czytnik.ZglosPostep(95, 100, 1, 1);
}

namespace {

// Parses what the reader has read and converts it. A file that gives no person is refused with a
// message naming it: it holds no persons, or it is no GEDCOM file at all.
bool parsujIKonwertuj(WT_Baza& baza, _Gedcom& czytnik, const QString& plik, QString* komunikat)
{
    czytnik.ParsujGedcom();
    const bool gedcom = czytnik.JestGedcomem();
    // The records are all the conversion needs: the text and its lines go before the store grows.
    czytnik.ZwolnijLinie();
    KonwertujGedcomDoBazy(baza, czytnik);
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
    try {
        const bool wynik = kroki();
        czytnik.Straznik = nullptr;
        return wynik;
    } catch (const PrzerwanieGedcom& p) {
        czytnik.Straznik = nullptr;
        czytnik.WyczyscGedcom();
        czytnik.ZwolnijLinie();
        baza.Wyczysc();
        czytnik.Przerwano = !p.BrakPamieci;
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
    OpisBledu.clear();
    return ImportujGedcomDoBazy(*this, gGedcom, plik, &OpisBledu);
}

int WT_Baza::OsobaZGedcom(int indeks)
{
    return OsobaZGedcomDoBazy(*this, gGedcom, indeks);
}
