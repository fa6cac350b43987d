#pragma once
// Templates of the kinds "02" and "03": the chosen person with siblings, parents and both pairs of
// grandparents, placed into the geometry of the template's role placeholders.

#include "model/GfDaneItem.h"
#include "ui/DopasowanieUkladu.h"

#include <QString>

struct WT_Osoba;

/// Copies of a template's role placeholders (a missing one is a cleared item of position and size 0).
struct RoleSzablonu {
    GF_DaneItem Ja, Brat, Siostra, Mama, Tata, Babcia, Dziadek, Wnuczek;
    int JaC = 0; ///< horizontal centre of "Ja": trunc(Ja.X + Ja.Width × 0.5)
};

/// Places the proband into "Ja", the siblings by the kind's rule ("02": the "Brat" and "Siostra" slots and
/// rows above them; "03": one rising row below the proband), the parents into "Tata" and "Mama", and the
/// grandparents at the template's distances from the proband's centre, paternal left and maternal right.
/// The places of missing relatives stay empty; siblings that their places cannot hold are laid out in rows
/// below the rows above the sibling slots. Returns whether the page holds the family. `rodzenstwa`: only
/// the first that many siblings are placed (-1: all).
WynikDopasowania RozwinUkladRodziny(
    const QString& rodzaj, const RoleSzablonu& role, WT_Osoba& proband, int rodzenstwa = -1);
