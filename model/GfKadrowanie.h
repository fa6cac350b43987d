#pragma once
// Committing drags to items, and the photo crop inside the frame of a person or picture: pan, limit,
// first fit and wheel zoom.

#include "model/GfDane.h"

/// Commits a move of (dx, dy) page units to the item (all: more than one item is selected).
/// The start point moves when the body or the whole line was hit, the end point when the end or the
/// whole line was hit. In crop mode, with the item the only selected one (selectedCount 1), the photo is
/// panned inside its frame instead.
void PrzesunElement(GF_DaneItem& item, double dx, double dy, bool all, int selectedCount);
/// PrzesunElement with the number of selected items of the global project.
void PrzesunElement(GF_DaneItem& item, double dx, double dy, bool all);
/// Commits a resize drag: a text takes its drag font size, a sign its drag scales (and the size of its
/// outline at them), a person or picture the box the view's running resize gives (through view).
/// Lines do not change. The drag delta is not used.
void ZatwierdzZmianeRozmiaru(
    GF_DaneItem& item, double dx, double dy, const ViewServices& view = gViewServices);
/// The item is selected, in crop mode, and a person or a picture.
bool TrybKadrowania(const GF_DaneItem& item);
/// Keeps the crop rectangle inside the zoomed picture; the crop keeps the size it had at mouse down.
void OgraniczKadr(GF_DaneItem& item);
/// Width and height each differ from the fitted box by less than 1.
bool CzyKadrBezZmian(const GF_KadrZdjecia& crop, double width, double height);
/// Fits a crop to a box of the given size (page units): the first fit takes the largest centred rectangle
/// of the box's proportions; a fitted crop is kept. True when the caller must treat the crop as changed.
/// Without a picture or a box size there is nothing to fit: false.
bool DopasujKadr(GF_KadrZdjecia& crop, double width, double height);
/// The ratios (sx across, sy down) that take a crop stored for a picture of PI_ImgW × PI_ImgH pixels to
/// the pixels of a picture of pictureW × pictureH: each side by its own. False, with both 1, when either
/// size is not a positive finite number: the crop is then taken as it stands.
bool SkalaKadru(const GF_KadrZdjecia& crop, double pictureW, double pictureH, double& sx, double& sy);
/// True when a crop frames no usable part of its picture: its zoom inside the frame (PI_ScaleInner) is not
/// a positive finite number, or, fitted (PI_Scale above 0), its PI_Scale or a corner is not finite, its
/// rectangle is reversed or less than one picture pixel either way, or it reaches outside the zoomed
/// picture (PI_ImgW × PI_ImgH times PI_ScaleInner, when that size is known) by more than half a pixel.
/// A crop not fitted yet frames what the first fit gives it, so only its zoom counts. The crops the
/// program makes (fits, pans, drags, wheel zooms, a picture of another size) are never such.
bool KadrBezUzytku(const GF_KadrZdjecia& crop);
/// Replaces a crop that frames nothing usable by no crop (a new item's), so that the photo is fitted in
/// its frame as one without a crop. True when it was replaced.
bool OdrzucKadrBezUzytku(GF_KadrZdjecia& crop);
/// Takes a crop to the pixels of a picture of pictureW × pictureH, so that it frames the same part of the
/// photo: a crop stored for a picture of another size has its rectangle scaled by SkalaKadru's ratios and
/// PI_Scale by the same ratio when both agree; when they differ, PI_Scale becomes the geometric mean of the
/// new crop's extents over the item's box boxW × boxH (page units), or, without a usable box, is scaled by
/// the geometric mean of the ratios. Then PI_ImgW, PI_ImgH become the picture's size. A crop stored for
/// this size, or without a usable size, keeps its values bit for bit; without a usable picture size
/// nothing changes. A crop that then frames nothing usable of the picture (KadrBezUzytku) becomes no
/// crop, fitted at once to the box (DopasujKadr). True when the crop was scaled or replaced.
bool KadrDoObrazu(GF_KadrZdjecia& crop, double pictureW, double pictureH, double boxW, double boxH);
/// KadrDoObrazu of the item's crop for the picture the item holds, in the item's box (nothing without a
/// picture).
bool KadrDoObrazu(GF_DaneItem& item);
/// One wheel step of the zoom inside the frame (0.05); refused (false) when the crop would reach beyond
/// the zoomed picture.
bool PowiekszZdjecieWRamce(GF_KadrZdjecia& crop, bool zoomIn);
/// Stores two values into a pair of fields.
inline void UstawPare(double& first, double& second, double a, double b)
{
    first = a;
    second = b;
}
