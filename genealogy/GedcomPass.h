#pragma once
// The shared frame of the GEDCOM reader's record passes (internal to the reader's sources).

#include "genealogy/_gedcom.h"

/// Thrown inside a record pass when a record cannot be read; the pass skips that record.
struct BladRekorduGedcom { };

/// Joins two texts with a separator, leaving out the separator when either text is empty.
inline QString PolaczTekstyGedcom(const QString& a, const QString& separator, const QString& b)
{
    if (b.isEmpty())
        return a;
    if (a.isEmpty())
        return b;
    return a + separator + b;
}

// Walks the lines; a level-0 line whose value is `slowo` opens a record, the next level-0 line (or
// the end) closes it. `otworz(r)` starts a record, `linia(r, j)` reads its line j, `zamknij(r)`
// finishes it, `blad(r, numer)` gives the message of a record that failed (numer: its header's line
// in the file). A failing record is counted in `Bledy` and skipped; the pass goes on.
template <typename Rekord, typename Otworz, typename Linia, typename Zamknij, typename Blad>
void PrzebiegRekordowGedcom(_Gedcom& g, QStringView slowo, std::vector<Rekord>& wynik, Otworz otworz,
    Linia linia, Zamknij zamknij, Blad blad)
{
    const int n = g.LiczbaLinii();
    int i = 0;
    while (i < n) {
        if (g.Poziom(i) != 0 || g.Wartosc(i) != slowo) {
            ++i;
            continue;
        }
        Rekord r;
        r.Xref = g.Znacznik(i).toString();
        r.PierwszaLinia = i + 1;
        otworz(r);
        int j = i + 1;
        try {
            for (; j < n && g.Poziom(j) != 0; ++j) {
                if (g.Poziom(j) < 0)
                    throw BladRekorduGedcom {};
                linia(r, j);
            }
            r.OstatniaLinia = j - 1;
            zamknij(r);
            wynik.push_back(std::move(r));
        } catch (const BladRekorduGedcom&) {
            g.Bledy.append(blad(r, g.NumerWiersza(i)));
            while (j < n && g.Poziom(j) != 0)
                ++j;
        }
        i = j;
    }
}
