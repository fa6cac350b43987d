#pragma once
// The shared frame of the GEDCOM reader's record passes (internal to the reader's sources).

#include "genealogy/_gedcom.h"

#include <type_traits>

/// A tag packed at compile time.
consteval quint64 kz(const char* znacznik)
{
    return KodZnacznikaGedcom(znacznik);
}

/// Thrown inside a record pass when a record cannot be read; the pass skips that record.
struct BladRekorduGedcom { };

/// Hands a complete record over when the reader hands records of its kind over (persons and
/// families, see _Gedcom::PrzyOsobie); true when it did, and the record is then let go.
inline bool PrzekazRekordGedcom(_Gedcom& g, _Osoba& r)
{
    if (!g.PrzyOsobie)
        return false;
    g.PrzyOsobie(r);
    return true;
}
inline bool PrzekazRekordGedcom(_Gedcom& g, _Fam& r)
{
    if (!g.PrzyRodzinie)
        return false;
    g.PrzyRodzinie(r);
    return true;
}
template <typename Rekord>
bool PrzekazRekordGedcom(_Gedcom&, Rekord&)
{
    return false;
}

/// Records of this kind are handed over rather than kept.
template <typename Rekord>
bool PrzekazywaneGedcom(const _Gedcom& g)
{
    if constexpr (std::is_same_v<Rekord, _Osoba>)
        return bool(g.PrzyOsobie);
    else if constexpr (std::is_same_v<Rekord, _Fam>)
        return bool(g.PrzyRodzinie);
    else
        return false;
}

/// Joins two texts with a separator, leaving out the separator when either text is empty.
inline QString PolaczTekstyGedcom(const QString& a, const QString& separator, const QString& b)
{
    if (b.isEmpty())
        return a;
    if (a.isEmpty())
        return b;
    return a + separator + b;
}

// As a = PolaczTekstyGedcom(a, separator, b), but a grows in place: a text of many CONT lines is
// joined in time proportional to its length.
inline void DolaczTekstGedcom(QString& a, const QString& separator, const QString& b)
{
    if (b.isEmpty())
        return;
    if (!a.isEmpty())
        a += separator;
    a += b;
}

// Walks the lines; a level-0 line whose value is `slowo` opens a record, the next level-0 line (or
// the end) closes it. `otworz(r)` starts a record, `linia(r, j)` reads its line j, `zamknij(r)`
// finishes it, `blad(r, numer)` gives the message of a record that failed (numer: its header's line
// in the file). A failing record is counted in `Bledy` and skipped; the pass goes on.
template <typename Rekord, typename Otworz, typename Linia, typename Zamknij, typename Blad>
void PrzebiegRekordowGedcom(_Gedcom& g, QStringView slowo, std::vector<Rekord>& wynik, Otworz otworz,
    Linia linia, Zamknij zamknij, Blad blad)
{
    // Only the level-0 lines are visited to find the records; a record's lines run to the next one.
    const std::vector<_Gedcom::Naglowek>& naglowki = g.Naglowki();
    const quint64 kod = KodZnacznikaGedcom(slowo);
    auto otwiera = [&](const _Gedcom::Naglowek& h) {
        return kod ? h.KodWartosci == kod : g.Wartosc(h.Linia) == slowo;
    };
    size_t rekordy = 0;
    for (const auto& h : naglowki)
        if (otwiera(h))
            ++rekordy;
    if (!PrzekazywaneGedcom<Rekord>(g)) {
        g.Zarezerwuj(qint64(rekordy) * qint64(sizeof(Rekord)));
        wynik.reserve(wynik.size() + rekordy);
    }
    const int n = g.LiczbaLinii();
    for (size_t k = 0; k < naglowki.size(); ++k) {
        if (!otwiera(naglowki[k]))
            continue;
        const int i = naglowki[k].Linia;
        const int koniec = k + 1 < naglowki.size() ? naglowki[k + 1].Linia : n;
        // The record is built in place and taken back when it fails.
        Rekord& r = wynik.emplace_back();
        r.Xref = g.Znacznik(i);
        r.PierwszaLinia = i + 1;
        otworz(r);
        bool przeczytany = true;
        try {
            for (int j = i + 1; j < koniec; ++j) {
                if (g.Poziom(j) < 0)
                    throw BladRekorduGedcom {};
                linia(r, j);
            }
            r.OstatniaLinia = koniec - 1;
            zamknij(r);
        } catch (const BladRekorduGedcom&) {
            g.Bledy.append(blad(r, naglowki[k].Wiersz));
            wynik.pop_back();
            przeczytany = false;
        }
        if (przeczytany && PrzekazRekordGedcom(g, r))
            wynik.pop_back();
        // A record takes its own size, and each of its lines at most a sub-record or a text.
        g.ZbudowanoRekord(k, naglowki.size(), qint64(sizeof(Rekord)) + qint64(koniec - i) * 128);
    }
}
