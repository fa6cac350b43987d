#pragma once
// Keeps the persons the wizard generates on the page and clear of each other: captions that cannot be
// held by the template's spacing are set smaller (not below NajmniejszyPodpis points), and a generated
// group whose own positions leave the page or cover other persons is laid out afresh in rows inside
// the free area, its photos scaled down as far as needed. Pages whose persons fit are left unchanged.

#include <QRectF>

#include <cstddef>
#include <vector>

class GF_WachlarzProjekt;
struct GF_DaneItem;

/// The smallest caption font size (points) a generated person's caption is set in.
inline constexpr int NajmniejszyPodpis = 8;

/// A person item's photo frame and caption box on the page (page units), measured as the page view
/// draws them; the caption box is empty when the person shows no caption.
struct ObrysOsoby {
    QRectF Ramka;
    QRectF Podpis;
};
ObrysOsoby ZmierzOsobe(GF_DaneItem& item, GF_WachlarzProjekt& projekt);

/// A group of generated persons that may be laid out afresh: the list positions of its items, the free
/// area it may take, the x of the middle line its rows are centred on, and the height the rows are
/// filled from (nearest first; by default the area's top).
struct GrupaDoUlozenia {
    std::vector<size_t> Elementy;
    QRectF Obszar;
    double Srodek = 0;
    double SrodekY = -1e9;
};

/// Mends the persons at list positions from `od` on (the ones just generated): when all persons of
/// the page already lie on it and clear of each other nothing changes; otherwise the group (when
/// given and involved) is laid out in its area, and the captions that still cover a neighbour or
/// leave the page are set smaller, one point at a time, down to NajmniejszyPodpis.
void DopasujWygenerowane(GF_WachlarzProjekt& projekt, size_t od, const GrupaDoUlozenia* grupa = nullptr);
