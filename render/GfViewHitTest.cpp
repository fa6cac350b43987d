// Page view: what lies under the pointer (items, their resize handles, line segments, corner ornaments).

#include "render/Gfviewunit.h"

#include "model/Gfprojektunit.h"
#include "render/Gfwachlarzdraw.h"

#include <algorithm>
#include <cmath>

namespace {

// Side in pixels of each corner square and edge strip that HitTestHandle tests. For example, a
// 100×40 box has 5×5 corners and strips 5 pixels thick.
constexpr int kHandle = 5; // side of a resize zone in pixels

// The test is half-open: the left and top edges count but the right and bottom do not. A width or
// height of zero or less never hits.
bool inside(int rx, int ry, int rw, int rh, int x, int y)
{
    return rx <= x && x < rx + rw && ry <= y && y < ry + rh;
}

} // namespace

// Kinds not listed here, such as signs or empty items, always count as visible.
bool GFView::IsKindVisible(const GF_WachlarzProjekt& project, int kind)
{
    switch (kind) {
    case GF_TypOsoba:
        return project.ShowPersons;
    case GF_TypTekst:
        return project.ShowTexts;
    case GF_TypObraz:
        return project.ShowPictures;
    case GF_TypLinia:
        return project.ShowLines;
    default:
        return true;
    }
}

// Items are walked from last to first, so the one drawn on top wins. It returns the handle code of
// the first item hit, 0 for a caption box, or -1 when nothing is hit.
int GFView::HitTestItems(double x, double y, bool onlySelected, bool select, bool keepOthers, bool signsOnly)
{
    GF_WachlarzProjekt& project = CurrentProject();
    GF_Dane& list = project.Dane;
    const GF_DaneItem* first = list.PierwszyZaznaczony();
    // The previous first selection is read before any deselecting below would clear it, because
    // the crop-mode decision needs it.
    const int prevId = first ? first->ItemID : -1;
    const bool hadPrev = first != nullptr;
    const bool prevCropMode = first && TrybKadrowania(*first);
    // In signs-only mode the selection is cleared even when keepOthers is set.
    if ((select && !keepOthers) || (select && signsOnly))
        list.OdznaczWszystkie();

    const int px = int(x), py = int(y);
    for (int i = list.LiczbaElementow() - 1; i >= 0; --i) {
        GF_DaneItem& item = list.Elementy[size_t(i)];
        if (item.TypeItem == GF_TypPusty || !IsKindVisible(project, item.TypeItem))
            continue;
        if (onlySelected && !item.Selected)
            continue;
        const bool isSign = item.TypeItem == GF_TypZnak;
        // With signsOnly set only signs are tested; without it signs are skipped.
        if (signsOnly != isSign)
            continue;

        int rx, ry, rw, rh;
        bool hit = false;
        if (item.TypeItem == GF_TypLinia) {
            // Each end of a line gets a grab square 20 original units wide, centred on that end
            // and scaled to drawing size.
            const double s = OrigToDraw(20);
            const double ax = OrigToDraw(item.X - ScrollX), ay = OrigToDraw(item.Y - ScrollY);
            const double bx = OrigToDraw(item.XTO - ScrollX), by = OrigToDraw(item.YTO - ScrollY);
            rx = int(ax - s / 2);
            ry = int(ay - s / 2);
            rw = int(s);
            rh = int(s);
            if (inside(rx, ry, rw, rh, px, py)) {
                hit = true;
                item.HitPart = 1;
            } else if (inside(int(bx - s / 2), int(by - s / 2), rw, rh, px, py)) {
                hit = true;
                item.HitPart = 2;
                rx = int(bx - s / 2);
                ry = int(by - s / 2);
            } else if (HitTestSegment(float(ax), float(ay), float(bx), float(by), float(x), float(y))) {
                hit = true;
                item.HitPart = 3;
            }
        } else {
            double fx = OrigToDraw(item.X - ScrollX);
            const double fw = OrigToDraw(item.Width);
            if (item.TypeItem == GF_TypTekst || item.TypeItem == GF_TypObraz) {
                // Align 1 centres the box on X and Align 2 puts X at its right edge. For example,
                // X drawn at 100 with width 40 and Align 1 gives a box from 80 to 120.
                if (item.Align == 1)
                    fx -= fw / 2;
                else if (item.Align == 2)
                    fx -= fw;
            }
            rx = int(fx);
            ry = int(OrigToDraw(item.Y - ScrollY));
            rw = int(fw);
            rh = int(OrigToDraw(item.Height));
            hit = inside(rx, ry, rw, rh, px, py);
            if (hit)
                item.HitPart = 1;
        }

        if (hit) {
            if (select) {
                item.Selected = true;
                // Crop mode turns on only when, without keepOthers, the same item that was first
                // selected is clicked again and it was not already in crop mode. So repeated
                // clicks alternate it on and off.
                item.CropMode = hadPrev && prevId == item.ItemID && !keepOthers && !prevCropMode;
            }
            const int grip = HitTestHandle(item, rx, ry, rw, rh, px, py);
            item.UstawUchwyt(grip);
            return grip;
        }
        // The caption box is tried only when the item's own box missed. Its coordinates are used
        // as they stand, with no scroll or zoom applied.
        if (item.TypeItem == GF_TypOsoba && item.HasCaptionBox && project.ShowCaptions) {
            const QRectF& b = item.CaptionBox;
            if (inside(int(b.x()), int(b.y()), int(b.width()), int(b.height()), px, py)) {
                if (select)
                    item.Selected = true;
                return 0;
            }
        }
    }
    return -1;
}

// Corners are tested before edges, so a corner point gives 5 or 8 rather than an edge code. In a
// 0,0,100,40 box, (2,2) gives 5, (2,20) gives 1 and (50,38) gives 4. The other two corners fall to
// the left or right edge codes.
int GFView::HitTestHandle(const GF_DaneItem& item, int x0, int y0, int w, int h, int px, int py) const
{
    if (item.TypeItem == GF_TypLinia)
        return 0;
    if (item.TypeItem == GF_TypTekst)
        return inside(x0, y0 + h - kHandle, w, kHandle, px, py) ? 4 : 0;
    if (inside(x0, y0, kHandle, kHandle, px, py))
        return 5;
    if (inside(x0 + w - kHandle, y0 + h - kHandle, kHandle, kHandle, px, py))
        return 8;
    if (inside(x0, y0, kHandle, h, px, py))
        return 1;
    if (inside(x0 + w - kHandle, y0, kHandle, h, px, py))
        return 2;
    if (inside(x0, y0, w, kHandle, px, py))
        return 3;
    if (inside(x0, y0 + h - kHandle, w, kHandle, px, py))
        return 4;
    return 0;
}

// A nudge keeps the slope finite. Points outside the bounding box widened by 2 are rejected.
// Otherwise the perpendicular distance is |py − y1 − k(px − x1)| / √(k²+1). For (0,0)–(10,10) and
// point (5,6) this gives about 0.71, a hit.
bool GFView::HitTestSegment(float x1, float y1, float x2, float y2, float px, float py)
{
    if (std::fabs(x2 - x1) < 0.001f)
        x2 += 0.001f;
    if (std::fabs(y2 - y1) < 0.001f)
        y2 += 0.001f;
    if (px < std::min(x1, x2) - 2 || px > std::max(x1, x2) + 2)
        return false;
    if (py < std::min(y1, y2) - 2 || py > std::max(y1, y2) + 2)
        return false;
    const float k = (y2 - y1) / (x2 - x1);
    const float distance = std::fabs(py - px * k - y1 + x1 * k) / std::sqrt(k * k + 1);
    return distance < 2;
}

// The pointer is mapped to page coordinates and checked against squares of side Width, inset by
// the margins. It returns 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left or 0.
int GFView::HitTestCorner(double x, double y) const
{
    const GF_Narozniki& c = CurrentProject().Narozniki;
    if (c.Type == 0 || Zoom == 0)
        return 0;
    const int s = int(GF_WachlarzDraw::CmToPt(c.Width));
    const int mL = int(GF_WachlarzDraw::CmToPt(c.MarginLeft));
    const int mR = int(GF_WachlarzDraw::CmToPt(c.MarginRight));
    const int mT = int(GF_WachlarzDraw::CmToPt(c.MarginTop));
    const int mB = int(GF_WachlarzDraw::CmToPt(c.MarginBottom));
    const float px = float(DrawToOrig(x) + ScrollX);
    const float py = float(DrawToOrig(y) + ScrollY);
    const float W = float(PageWidth), H = float(PageHeight);
    // The comparisons are strict, so points exactly on a square's border miss.
    const bool left = mL < px && px < mL + s;
    const bool right = W - mR - s < px && px < W - mR;
    const bool top = mT < py && py < mT + s;
    const bool bottom = H - mB - s < py && py < H - mB;
    if (c.TopLeftVisible && left && top)
        return 1;
    if (c.TopRightVisible && right && top)
        return 2;
    if (c.BottomRightVisible && right && bottom)
        return 3;
    if (c.BottomLeftVisible && left && bottom)
        return 4;
    return 0;
}
