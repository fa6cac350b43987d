/*
 * Picks leaf colours for theme drawing from the saved or the working palette, optionally following
 * a stored random order of classes walked by LeafRandomIndex, and makes and checks such orders. It
 * also fills the caption-line choices whose codes TekstLiniiOpisu reads. ResetLeafRandomIndex has
 * to come before each drawing so that every drawing walks the order from its start.
 */
#include "model/GfTlo.h"

#include <QRandomGenerator>

int GF_Tlo::LeafColor(int leafClass, bool working)
{
    int r = leafClass;
    if (ThemeColorLeafRandom || PreviewColorLeafRandom) {
        // The order comes from the palette named by working, but the cursor below advances on
        // every call when either palette has random leaves, even if the chosen palette then
        // ignores the order.
        const QStringList& order = working ? PreviewColorLeafRandomVector : ThemeColorLeafRandomVector;
        bool ok = false;
        const int v = (LeafRandomIndex >= 0 && LeafRandomIndex < order.size())
            ? order.at(LeafRandomIndex).toInt(&ok)
            : 0;
        // An order that is too short or holds a stray value keeps the outline's own class.
        r = (ok && v >= 1 && v <= 3) ? v : leafClass;
        // Wraps after 100 calls: index 99 is followed by 0.
        if (++LeafRandomIndex >= 100)
            LeafRandomIndex = 0;
    }
    const bool random = working ? PreviewColorLeafRandom : ThemeColorLeafRandom;
    const int k = random ? r : leafClass;
    const int palette[3] = {
        working ? PreviewColorLeafGroup_1 : ThemeColorLeafGroup_1,
        working ? PreviewColorLeafGroup_2 : ThemeColorLeafGroup_2,
        working ? PreviewColorLeafGroup_3 : ThemeColorLeafGroup_3,
    };
    // Example: class 2 in the working palette gives PreviewColorLeafGroup_2, while class 0 or 7
    // falls back to the first leaf colour.
    if (k >= 1 && k <= 3)
        return palette[k - 1];
    return palette[0];
}

void LosujKoloryLisci(GF_Tlo& background)
{
    background.PreviewColorLeafRandomVector.clear();
    // LeafVariants below 1 counts as 1, so bounded never gets 0 and every entry is then "1".
    const int variants = background.LeafVariants >= 1 ? background.LeafVariants : 1;
    // A LeafRandomLength of 0 or less leaves the order empty.
    for (int i = 0; i < background.LeafRandomLength; ++i)
        background.PreviewColorLeafRandomVector.append(
            QString::number(QRandomGenerator::global()->bounded(variants) + 1));
}

bool PoprawnaKolejnoscLisci(const GF_Tlo& background, const QStringList& order)
{
    // A length mismatch fails first; an empty order passes only when LeafRandomLength is 0.
    if (order.size() != background.LeafRandomLength)
        return false;
    for (const QString& entry : order) {
        bool ok = false;
        const int v = entry.toInt(&ok);
        if (!ok || v < 1 || v > background.LeafVariants)
            return false;
    }
    return true;
}

void DodajTypWyswietlania(QList<GF_DisplayType>& list, int code, const QString& label)
{
    list.append(GF_DisplayType(code, label));
}

void WypelnijTypyWyswietlania(QList<GF_DisplayType>& list)
{
    // Cleared first, so a second call does not duplicate the choices; a choice's list position is
    // not its code, since -1 comes first.
    list.clear();
    DodajTypWyswietlania(list, -1, QStringLiteral("Nic nie wyświetlaj"));
    DodajTypWyswietlania(list, 0, QStringLiteral("Imię"));
    DodajTypWyswietlania(list, 1, QStringLiteral("Imię i Nazwisko"));
    DodajTypWyswietlania(list, 2, QStringLiteral("Imię i Nazwisko rodowe"));
    DodajTypWyswietlania(list, 3, QStringLiteral("Nazwisko"));
    DodajTypWyswietlania(list, 4, QStringLiteral("Nazwisko rodowe"));
    DodajTypWyswietlania(list, 5, QStringLiteral("Data urodzenia"));
    DodajTypWyswietlania(list, 6, QStringLiteral("Data zgonu"));
    DodajTypWyswietlania(list, 7, QStringLiteral("Data urodzenia i Data zgonu"));
    DodajTypWyswietlania(list, 8, QStringLiteral("Opis"));
}
