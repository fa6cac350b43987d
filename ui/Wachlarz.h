#pragma once
// The ancestor fan of templates of kind "04": the chosen person's ancestors over some generations in
// rows of person items joined by connecting lines, on a page sized to fit them.

#include <QString>

#include <vector>

struct WT_Osoba;

/// The fan's values as the template chooser's ancestor page holds them (texts of its edits, in cm).
struct ParametryWachlarza {
    QString Pokolenia = QStringLiteral("5"); ///< number of generations ("3" to "7")
    QString ZdjecieW = QStringLiteral("3"); ///< photo width
    QString ZdjecieH = QStringLiteral("4"); ///< photo height
    QString MarginLeft = QStringLiteral("3");
    QString MarginRight = QStringLiteral("3");
    QString MarginTop = QStringLiteral("5");
    QString MarginBottom = QStringLiteral("3");
    QString SpaceX = QStringLiteral("3"); ///< gap between persons
    QString SpaceY = QStringLiteral("3"); ///< gap between generations
    QString SpaceF = QStringLiteral("1"); ///< extra gap after each couple
    bool Mirror = false; ///< "Lustrzane odbicie": the oldest generation at the top
    bool HidePerson = false; ///< "Ukryj brakujących przodków"

    bool operator==(const ParametryWachlarza&) const = default;
};

/// The fan's values in whole page points, as the build uses them.
struct WymiaryWachlarza {
    int Pokolenia = 5; ///< n, held in 1..10
    int PW = 0, PH = 0; ///< photo size
    int ML = 0, MR = 0, MT = 0, MB = 0; ///< margins
    int SX = 0, SY = 0, SF = 0; ///< gaps

    bool operator==(const WymiaryWachlarza&) const = default;
};

/// Reads the values: each length "," or "." accepted, sign dropped, the fallback when unreadable, held in
/// 0..100 cm, times 10 taken as millimetres to points and truncated; the page margins at least 18 points
/// (the print margin and a frame's millimetre); the generations held in 1..10.
WymiaryWachlarza OdczytajWymiary(const ParametryWachlarza& p);

/// Fills the slots of the parents of slot s (father 2s, mother 2s + 1) and recursively theirs, up to
/// maxDepth generations. The table must hold 2^maxDepth + 1 entries.
void WypelnijPrzodkow(std::vector<WT_Osoba*>& sloty, int s, int idOsoby, int glebokosc, int maxGlebokosc);

/// Appends a line item from (x1, y1) to (x2, y2) with the project's default line style and the arrows
/// asked for.
void WstawLinieLaczace(int x1, int y1, int x2, int y2, bool strzalkaNaPoczatku, bool strzalkaNaKoncu);

/// Builds the fan for a person (-1: the empty chart) into the current project: sets its page size, adds
/// person and line items, fits the view to the new page and repaints. Existing items stay.
void WstawWachlarz(int idProbanta, const ParametryWachlarza& p);
