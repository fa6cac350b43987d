#pragma once
// The project document: page, person-group styles, background, corners, items and undo.

#include "model/GfDane.h"
#include "model/GfDaneItem.h"
#include "model/GfTlo.h"
#include "model/Gfsvgshape.h"
#include "model/Pp_settings.h"

#include <array>

/// The style clipboard of the person editor and the settings dialog's group page (not saved).
struct GF_SchowekStylu {
    GF_ParametryGraficzneGrupy Styl; ///< the held style
    bool Zawiera = false; ///< a style is held

    bool operator==(const GF_SchowekStylu&) const = default;
};

/// Labels of the ten person groups, in group order ("Kobieta" ... "Nieokreślona").
QString NazwaGrupy(int group);

/// The poster being edited.
class GF_WachlarzProjekt {
public:
    static constexpr int MaxGrup = 10; ///< number of person groups

    QString NazwaPliku; ///< path of the project file; empty for a new project
    int NextID = 1; ///< last clip-region number given to a sign
    GF_SchowekStylu SchowekStylu; ///< style clipboard
    GF_ParametryLinii DomyslnaLinia; ///< style given to new lines
    int LiczbaGrup = MaxGrup; ///< number of person groups
    std::array<GF_ParametryGraficzneGrupy, MaxGrup> Grupy; ///< style of each person group 0 to 9
    QList<GF_DisplayType> GF_DisplaysTypes; ///< caption-line choices of the menus (filled at start-up)
    double Width = 0.0; ///< page width, cm
    double Height = 0.0; ///< page height, cm
    double PoprzedniaSzerokosc = 0.0; ///< page size remembered before the settings dialog opens
    double PoprzedniaWysokosc = 0.0;
    GF_Tlo Tlo; ///< background and theme
    GF_Narozniki Narozniki; ///< corner ornaments
    GF_Dane Dane; ///< items and undo
    double PhotoAspect = 0.0; ///< width : height of a person's photo box (every read sets 0.75)
    bool ShowCaptions = true; ///< person captions are drawn and hit-tested
    int Line1Type = 1; ///< caption line codes of every person
    int Line2Type = 8;
    int Line3Type = 7;
    bool ShowPersons = true; ///< per-kind visibility (not saved)
    bool ShowPictures = true;
    bool ShowTexts = true;
    bool ShowLines = true;
    PP_Settings Settings; ///< line store used by the reader and the writer
    /// What the last read had to correct, for the user (a page size out of bounds); empty when nothing.
    QString UwagiOdczytu;

    /// The longest page side a project may have, cm (10 m).
    static constexpr double NajdluzszyBokStrony = 1000.0;

    /// Builds a project with the group defaults.
    GF_WachlarzProjekt();

    /// A copy of the style of a group; a group outside 0..9 gives group 9's.
    GF_ParametryGraficzneGrupy ParametryGrupy(int group) const;
    /// NextID + 1, stored and returned: the clip-region number of a new or pasted sign.
    int NoweClipID() { return ++NextID; }
    /// Remembers the page size.
    void ZapamietajRozmiarStrony()
    {
        PoprzedniaSzerokosc = Width;
        PoprzedniaWysokosc = Height;
    }
    /// True when the page size differs from the remembered one (exact comparison).
    bool ZmienionoRozmiarStrony() const
    {
        return Width != PoprzedniaSzerokosc || Height != PoprzedniaWysokosc;
    }
};

/// Writes the defaults of a person group into style (fields the group table does not name stay).
void DomyslneParametryGrupy(const GF_WachlarzProjekt* project, GF_ParametryGraficzneGrupy& style, int group);

/// The program's one project.
extern GF_WachlarzProjekt gProjekt;

#include "model/GfElementyPliku.h"
#include "model/GfKadrowanie.h"
#include "model/GfOperacje.h"
#include "model/GfPlikProjektu.h"
