#pragma once
// The item list of a project with its undo stack of item snapshots.

#include "model/GfDaneItem.h"
#include "model/ViewServices.h"

#include <deque>
#include <vector>

/// Operation codes of undo snapshots (`GF_DaneItem::KodCofniecia`).
enum GF_KodCofniecia : int {
    GF_CofnijPrzesuniecie = 0, ///< move: restores position and size
    GF_CofnijRozmiar = 1, ///< resize: as move
    GF_CofnijWyrownanie = 2, ///< align: as move
    GF_CofnijUsuniecie = 3, ///< delete: the whole item is added again as a new item
    GF_CofnijZawartosc = 4, ///< content: the whole item, then its picture is reloaded
    GF_CofnijStyl = 5, ///< style: Style only
};

/// A project's items held by value in drawing order, the id counter and the undo stack.
class GF_Dane {
public:
    std::vector<GF_DaneItem> Elementy; ///< the items; a later one is drawn over an earlier one
    std::deque<GF_DaneItem> Cofania; ///< undo snapshots; the newest is at the back
    int LicznikGrup = 0; ///< last undo group number handed out
    int OstatnieID = 1; ///< last item number handed out

    /// Number of slots, cleared slots included.
    int LiczbaElementow() const { return int(Elementy.size()); }
    /// The slot at index, or null outside 0 .. count - 1.
    GF_DaneItem* Element(int index);
    /// OstatnieID + 1, stored and returned (the first number handed out is 2).
    int NoweID();
    /// Appends a copy of the item (drawn on top). An item numbered -1 gets NoweID(); a larger number
    /// raises the counter. Returns the appended slot.
    GF_DaneItem* Dodaj(GF_DaneItem item);
    /// The first slot with the number, or null (also for -1, and when that first slot is cleared
    /// and skipCleared is set).
    GF_DaneItem* ZnajdzPoID(int number, bool skipCleared);
    /// Erases the first slot with the number (cleared slots included); true when found.
    bool UsunPoID(int number);
    /// Clears Selected on every slot.
    void OdznaczWszystkie();
    /// Selected items that are not cleared slots.
    int LiczbaZaznaczonych() const;
    /// The first selected slot in list order, or null.
    GF_DaneItem* PierwszyZaznaczony();
    /// Slots of the kind; kind 4 counts every slot, cleared ones included.
    int LiczbaTypu(int kind) const;
    /// LicznikGrup + 1, stored and returned.
    int NowaGrupaCofania();
    /// Removes every slot; the undo stack is untouched.
    void Wyczysc() { Elementy.clear(); }

    /// Deletes the selected items (they become cleared slots); returns how many. A deleted sign first
    /// releases the items it clipped and pushes no snapshot; other items push a delete snapshot.
    int UsunZaznaczone();
    /// Deletes every item of the kind (4: every slot); returns how many slots it reset. Only signs push
    /// a delete snapshot.
    int UsunTyp(int kind);
};

/// Pushes a copy of the item as an undo snapshot with the code and group; the copy is not selected.
void ZapamietajCofniecie(GF_Dane& list, int group, int code, const GF_DaneItem& item);
/// True when the undo stack is empty.
bool BrakCofniec(const GF_Dane& list);
/// Undoes one step: one stand-alone snapshot, or the run of snapshots on top that share a group.
/// A content undo reloads the item's picture through view.
void Cofnij(GF_Dane& list, const ViewServices& view = gViewServices);
/// Empties the undo stack and sets LicznikGrup to 0.
void WyczyscCofanie(GF_Dane& list);
/// Sets ClipItemID to -1 on every item whose ClipItemID names no live sign of the list.
/// Returns how many items were released.
int ZwolnijNieistniejaceZnaki(GF_Dane& list);
