#pragma once
// Keeps the persons the wizard generates within the printable page and clear of each other, measured as
// they print: no photo, frame line or caption box comes closer than MarginesDruku to the page edge,
// covers a corner ornament's square or comes within OdstepTuszu of another person's ink. Persons that fit
// where the template puts them stay there at the template's caption sizes; only what would touch moves
// or shrinks. A row whose persons would touch is first spread about its mirror line over the room the
// page gives it, every distance from the line grown by one factor (so its gaps stay even and its halves
// mirror each other); where the print margin or a corner ornament stops the whole factor, each mirrored
// pair moves out as far as they let it and no nearer the pair outside it than the least distance between
// persons (in a generated group's rows, which keep their gaps even, the pairs inside the outermost then
// stand at one step from it, the largest any two neighbours need); only where that cannot clear it are the
// captions of a role set smaller together, down to NajmniejszyPodpis points. A generated group's members
// without a place of their own go to the room the others leave; a group whose own places cannot hold it
// even so is laid out afresh in rows inside its own area, mirrored about its middle, its photos scaled
// down as far as needed, in cells as wide as its widest member or, where those cannot hold it, each
// mirrored pair of cells as wide as its wider member.

#include <QRectF>
#include <QStringList>

#include <cstddef>
#include <limits>
#include <vector>

class GF_WachlarzProjekt;
struct GF_DaneItem;

/// The smallest caption font size (points) a generated person's caption is set in.
inline constexpr int NajmniejszyPodpis = 8;

/// The print margin (millimetres): no generated photo frame or caption comes nearer the page edge.
inline constexpr double MarginesDrukuMm = 5.0;

/// The least distance (millimetres) between the inks of two persons.
inline constexpr double OdstepTuszuMm = 1.0;

/// A person item's photo with its frame lines and its caption box on the page (page units), measured
/// as they print and as the page view draws them (the larger of the two); the caption box is empty when
/// the person shows no caption.
struct ObrysOsoby {
    QRectF Ramka;
    QRectF Podpis;
    /// The frame and the caption together.
    QRectF Calosc() const { return Podpis.isEmpty() ? Ramka : Ramka.united(Podpis); }
};
ObrysOsoby ZmierzOsobe(GF_DaneItem& item, GF_WachlarzProjekt& projekt);

/// The part of the page persons may take: the page less the print margin (page units).
QRectF ObszarDruku(const GF_WachlarzProjekt& projekt);

/// The squares of the page's visible corner ornaments (page units).
std::vector<QRectF> ObszaryNaroznikow(const GF_WachlarzProjekt& projekt);

/// A group of generated persons that may be laid out afresh: the list positions of its items, the free
/// area it may take, the x of the middle line its rows are centred on, the height the rows are filled
/// from (nearest first; by default the area's top), and the places kept for other roles (empty slots
/// of the template), which the group never takes. Its rows as the template lays them out (list
/// positions) spread about the middle line where their members would touch; the members the template
/// gives no place of their own (`BezMiejsca`) are laid out in the room the others leave.
struct GrupaDoUlozenia {
    std::vector<size_t> Elementy;
    QRectF Obszar;
    double Srodek = 0;
    double SrodekY = -1e9;
    std::vector<QRectF> Zastrzezone;
    std::vector<std::vector<size_t>> Rzedy;
    std::vector<size_t> BezMiejsca;
};

/// The place of a missing relative in the template: its slot, and what it keeps free for them (the slot
/// with room for a caption, or the photo's frame and, apart, the caption's box). It moves with its row.
struct PusteMiejsce {
    QRectF Slot;
    QRectF Zajmuje;
    /// The caption's box kept free apart from `Zajmuje` (empty: `Zajmuje` holds the caption's room).
    QRectF Podpis = QRectF();
    /// What it keeps free from a group laid out afresh in its own area, together with `Calosc()` (empty:
    /// `Calosc()` alone). A group at its own places needs room only for what would print there; laid out
    /// afresh, it takes no more of the page than it always did.
    QRectF OdNowa = QRectF();
    QRectF Calosc() const { return Podpis.isEmpty() ? Zajmuje : Zajmuje.united(Podpis); }
};

/// How the generated persons belong together.
struct UkladWygenerowanych {
    /// Persons whose captions are set in one size (list positions): the smallest that fits them all.
    /// A generated person in no role is a role of its own.
    std::vector<std::vector<size_t>> Role;
    /// The mirror line of the template's rows: the generated persons outside the group whose slots
    /// stand at one height form a row, which may be spread about this line. NaN: rows are not spread.
    double Srodek = std::numeric_limits<double>::quiet_NaN();
    /// The places of missing relatives, kept in their rows and from the group.
    std::vector<PusteMiejsce> Puste;
    /// The group that may be laid out afresh (null: none).
    const GrupaDoUlozenia* Grupa = nullptr;
};

/// What the fitting achieved.
struct WynikDopasowania {
    /// Every generated person lies within the print area, clear of the corner ornaments, of the places
    /// kept for other roles and of every other person.
    bool Miesci = true;
    /// When the group could not be laid out: how many persons of its size its area holds at the smallest
    /// size the fitting allows; -1 otherwise.
    int Pojemnosc = -1;
    /// How many persons the group has.
    int Grupa = 0;
    /// The names of the persons outside the group whose captions cannot be printed whole (clear of every
    /// other person, the print margin and the ornaments) even at the smallest size, or whose row the
    /// captions would spread beyond the page or onto an ornament.
    QStringList Niezmieszczeni;
    /// The names of the group's members longer than a name of ordinary length (`ZwyklaNazwa`) or with a
    /// word longer than an ordinary word (`ZwykleSlowo`).
    QStringList DlugieWGrupie;
};

/// The length (characters, forenames and surname) of the longest name counted as ordinary.
inline constexpr int ZwyklaNazwa = 30;

/// The length (letters) of the longest word of a name counted as ordinary: a caption breaks its lines
/// between words only.
inline constexpr int ZwykleSlowo = 15;

/// While alive, the fitting takes the name of every person it places as cut to `ZwyklaNazwa` characters,
/// each of its words to `ZwykleSlowo` letters: a trial of the family as it would be with names of
/// ordinary length, which tells whether a template cannot hold the number of persons or only their long
/// names.
class NazwyZwyklejDlugosci {
public:
    NazwyZwyklejDlugosci();
    ~NazwyZwyklejDlugosci();
    NazwyZwyklejDlugosci(const NazwyZwyklejDlugosci&) = delete;
    NazwyZwyklejDlugosci& operator=(const NazwyZwyklejDlugosci&) = delete;
    static bool Aktywne();

private:
    bool Poprzednio;
};

/// Mends the persons at list positions from `od` on (the ones just generated): when all of them already
/// fit nothing changes; otherwise the rows of persons in the template's places are spread and their
/// roles' captions set smaller until they fit, the group (when given and involved) is fitted at its own
/// places (its rows spread, its captions smaller, its members without a place in the room left) or else
/// laid out afresh in its own area, and persons in no row that reach beyond the print area are moved in
/// where that is free.
WynikDopasowania DopasujWygenerowane(
    GF_WachlarzProjekt& projekt, size_t od, const UkladWygenerowanych& uklad = UkladWygenerowanych());
