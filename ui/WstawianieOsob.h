#pragma once
// Persons of the genealogical store placed on the page as person items: one person at a point, a
// person's parents, partners and children, and a person put into a template placeholder's geometry.
//
// The functions work on the store gBazaWT and on the exporter's current project (gWachlarzDraw.Project,
// the global project while that is null); pictures are loaded through the page view gView into the
// exporter's working folder (gWachlarzDraw.MediaFolder). None of them marks the project modified or
// repaints: the callers do both.

#include "model/GfDaneItem.h"

#include <QString>

class QWidget;
class GF_WachlarzProjekt;
class GFView;
class WT_Baza;
struct WT_Osoba;
struct WT_Rodzina;

/// The project persons are placed into: gWachlarzDraw.Project, or the global project while it is null.
GF_WachlarzProjekt& ProjektWstawiania();

/// A real value as a whole page coordinate: the fraction dropped toward zero; NaN and infinity give 0
/// and values beyond ±1e9 are held there, so no undefined conversion can happen.
int Obetnij(double value);

/// The first family, in the store's order, that has the person among its children; null when none.
WT_Rodzina* ZnajdzRodzineDziecka(WT_Baza& baza, int idOsoby);
/// The partner of a person in a family: the wife for the husband, the husband for the wife; -1 for -1 and
/// for anybody else.
int Malzonek(const WT_Rodzina& rodzina, int idOsoby);

/// Writes the person's caption fields into a person item: first names (trimmed), surname, maiden name,
/// the death text (empty, a date, or "?" for a deceased person without one) and the birth date text.
void UstawDaneOsoby(GF_DaneItem& item, const WT_Osoba& osoba);

/// Loads the data file (empty: the configured gPlikWT) into gBazaWT with photos and the download folder.
/// On failure shows "Nie można wczytać danych z pliku [name]!" (parent for the message box) and returns
/// false.
bool WczytajDaneWT(const QString& plik, QWidget* parent = nullptr);

/// Places one person as a new item with its top-left corner at (x, y), its group from sex and age and
/// that group's style; width and height receive the item's final size. False (nothing placed) for null.
bool WstawOsobeWT(WT_Osoba* osoba, int x, int y, double& width, double& height);

/// Places a person into a placeholder's geometry: caption becomes the description ("##": none); group -1
/// takes the group from the person; with groupStyle set the project's style of the group is taken,
/// otherwise style. A size of 0 that no picture fills becomes the default photo size. False for null.
bool WstawOsobeWTZRola(WT_Osoba* osoba, const QString& caption, int x, int y, double width, double height,
    GF_ParametryGraficzneGrupy style, bool groupStyle, int group);

/// While one lives, persons are placed without their pictures: no photo is looked up, downloaded or
/// loaded (the wizard tries whether a template holds a family before it places anybody).
class BezZdjec {
public:
    BezZdjec();
    ~BezZdjec();
    BezZdjec(const BezZdjec&) = delete;
    BezZdjec& operator=(const BezZdjec&) = delete;
    static bool Aktywne();

private:
    bool Poprzednio;
};

/// Places the father at (x, y) and the mother one default photo width to the right. False when the person
/// is a child of no family or neither parent is in the store.
bool WstawRodzicow(int idOsoby, int x, int y);

/// Places the partners of every family of the person side by side from (x, y), and each family's children
/// in a cascade rising above them. Returns the number of partner families (0: the person is unknown).
int WstawRodzineOsoby(int idOsoby, int x, int y);

/// The page y below a person item where its parents go: its bottom edge plus 1.3 times the height of its
/// caption box as last drawn, that height taken from view pixels into page units at the view's zoom
/// (no caption box or no zoom: the bottom edge).
int PunktPodOsoba(const GF_DaneItem& osoba, const GFView& view);
