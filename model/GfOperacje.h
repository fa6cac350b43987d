#pragma once
// Operations on many items at once: select by kind, align, reorder, photo sizes, inserting signs.
// (Deleting is GF_Dane::UsunZaznaczone and GF_Dane::UsunTyp.)

#include "model/GfDane.h"

class GF_WachlarzProjekt;

/// Alignment modes of WyrownajElementy.
enum GF_TrybWyrownania : int {
    GF_WyrownajLewo = 1, ///< left edges to the smallest left edge
    GF_WyrownajGora = 2, ///< top edges to the smallest top edge
    GF_WyrownajSrodekPoziomo = 3, ///< horizontal centres to the largest centre
    GF_WyrownajSrodekPionowo = 4, ///< vertical middles to the largest middle
    GF_WyrownajPrawo = 5, ///< right edges to the largest right edge
    GF_WyrownajDol = 6, ///< bottom edges to the largest bottom edge
};

/// Sets Selected := select on every item of the kind whose flag differs; returns how many changed.
int ZaznaczTyp(GF_Dane& list, int kind, bool select);
/// True for the kinds aligning moves: persons, texts, pictures.
bool MoznaWyrownac(int kind);
/// Aligns the selected persons, texts and pictures (one undo group); returns how many were moved.
int WyrownajElementy(GF_Dane& list, int mode);
/// Moves the item to the end (where 0, drawn on top) or the start (where 1) of the list; false for null.
/// Pointers into the list are not valid afterwards.
bool ZmienKolejnosc(GF_Dane& list, int where, GF_DaneItem* item);
/// Sets the box size of the items of a kind (only the selected ones when asked); a size not above 0 is not
/// given. The missing side follows the picture (reloaded through view) or photoAspect. One undo group.
int UstawRozmiarZdjec(GF_Dane& list, bool onlySelected, int kind, double width, double height,
    double photoAspect, const ViewServices& view = gViewServices);
/// Adds one sign per character of text at (x, y), each height page units tall; deselects everything first.
void WstawZnaki(GF_WachlarzProjekt& project, const QString& fontName, const QString& text, double x, double y,
    double height);
/// Builds a sign's outline from CharFont and the first character of CharLitera and normalises it; an empty
/// CharLitera gives an empty outline.
void ZbudujKsztaltZnaku(GF_DaneItem& item);
