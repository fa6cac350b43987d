#pragma once
// Keeps the persons the wizard generates within the printable page and clear of each other: no photo
// frame or caption comes closer than MarginesDruku to the page edge or covers a corner ornament's
// square; captions that cannot be held by the template's spacing are set smaller (not below
// NajmniejszyPodpis points), a person the template puts too near the edge is moved in, and a generated
// group whose own positions do not fit is laid out afresh in rows inside its own area, its photos scaled
// down as far as needed. Pages whose persons fit are left unchanged.

#include <QRectF>

#include <cstddef>
#include <vector>

class GF_WachlarzProjekt;
struct GF_DaneItem;

/// The smallest caption font size (points) a generated person's caption is set in.
inline constexpr int NajmniejszyPodpis = 8;

/// The print margin (millimetres): no generated photo frame or caption comes nearer the page edge.
inline constexpr double MarginesDrukuMm = 5.0;

/// A person item's photo frame and caption box on the page (page units), measured as the page view
/// draws them; the caption box is empty when the person shows no caption.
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
/// of the template), which the group never takes.
struct GrupaDoUlozenia {
    std::vector<size_t> Elementy;
    QRectF Obszar;
    double Srodek = 0;
    double SrodekY = -1e9;
    std::vector<QRectF> Zastrzezone;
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
};

/// Mends the persons at list positions from `od` on (the ones just generated): when all of them already
/// fit nothing changes; otherwise the group (when given and involved) is laid out in its own area,
/// persons outside the print area are moved in where that is free, and the captions that still cover a
/// neighbour or leave the print area are set smaller, one point at a time, down to NajmniejszyPodpis.
WynikDopasowania DopasujWygenerowane(
    GF_WachlarzProjekt& projekt, size_t od, const GrupaDoUlozenia* grupa = nullptr);
