// Page view: geometry, zoom, scrolling, drags and the automatic placement of items.

#include "render/Gfviewunit.h"

#include "model/Gfprojektunit.h"
#include "model/ViewServices.h"
#include "render/Gfwachlarzdraw.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

// GFView keeps the page size in points, a zoom factor held between FitZoom and MaxZoom, and an
// anchor that pairs a point in the view with a point on the page. SetCanvas, ZoomStep and
// RestoreViewState each run ClampZoom, then CenterPage, then CreateBuffers in that order, and
// ClampScroll later turns the anchor or a pan drag into scroll values. SetDragMode opens a drag by
// saving the scroll and the crops of the selected items, and it closes a move or resize drag by
// applying the final delta and pushing undo snapshots. AutoPlacement maps an item's alignment
// codes to page positions. The free functions at the end fit a theme shape into a rectangle,
// keeping its margins.
Q_LOGGING_CATEGORY(lcView, "tarnika.view")

GFView gView;

namespace {

// Added to or taken from Zoom on each ZoomStep, so a zoom of 0.80 becomes 0.85 or 0.75 before
// clamping.
constexpr double kZoomStep = 0.05;
// Copied into MaxZoom by SetCanvas; ClampZoom lets FitZoom override it.
constexpr double kMaxZoom = 1.5;

} // namespace

// Falls back in a fixed order: the view's own project, then the draw unit's project, then the
// global gProjekt, so a reference is returned in every case.
GF_WachlarzProjekt& GFView::CurrentProject() const
{
    if (Project)
        return *Project;
    if (gWachlarzDraw.Project)
        return *gWachlarzDraw.Project;
    return gProjekt;
}

// A size that is negative or not finite becomes 0, and SetCanvas then returns early until a usable
// size is set. ResetView drops the zoom and anchors, which belonged to the old page.
void GFView::SetPageSize(double widthCm, double heightCm)
{
    PageWidth = GF_WachlarzDraw::CmToPt(widthCm);
    PageHeight = GF_WachlarzDraw::CmToPt(heightCm);
    if (!std::isfinite(PageWidth) || PageWidth < 0)
        PageWidth = 0;
    if (!std::isfinite(PageHeight) || PageHeight < 0)
        PageHeight = 0;
    ResetView();
}

void GFView::ResetView()
{
    // -1 marks "no anchor", which ClampScroll tests; a Zoom of 0 makes DrawToOrig warn and return
    // 0 until SetCanvas sets a zoom.
    AnchorViewX = -1;
    AnchorViewY = -1;
    AnchorPageX = PageWidth / 2;
    AnchorPageY = PageHeight / 2;
    ScrollX = 0;
    ScrollY = 0;
    Zoom = 0;
    FitZoom = 0;
    MaxZoom = 0;
    ViewportWidth = 0;
    ViewportHeight = 0;
    PageAreaWidth = 0;
    PageAreaHeight = 0;
    PageOffsetX = 0;
    PageOffsetY = 0;
}

void GFView::SetCanvas(bool fitPage, QImage* canvas, double width, double height)
{
    // Returning here, before any division, keeps FitZoom finite.
    if (PageWidth == 0 || PageHeight == 0)
        return;
    TargetCanvas = canvas;
    ShadowShown = QRect(); // a surface handed over anew is cleared by its owner
    // The program's view serves the model's hooks from the moment it has a surface (after static
    // initialisation, before any edit).
    if (this == &gView && !gViewServices.LoadItemImage)
        InstallServices(gViewServices);
    ViewportWidth = std::max(0.0, width - 2 * Margin);
    ViewportHeight = std::max(0.0, height - 2 * Margin);
    // A tiny zoom is raised to FitZoom by ClampZoom.
    if (fitPage)
        Zoom = 0.0001;
    // The zoom at which the whole page fits; e.g. a viewport of 800x600 and a page of 595x842 pt
    // give min(1.344, 0.713) = 0.713.
    FitZoom = std::min(ViewportWidth / PageWidth, ViewportHeight / PageHeight);
    MaxZoom = kMaxZoom;
    ClampZoom();
    CenterPage();
    CreateBuffers(true);
}

// FitZoom is tested last, so when the page fits only above MaxZoom, FitZoom wins; e.g. with
// FitZoom 2.0 and MaxZoom 1.5 the zoom becomes 2.0.
void GFView::ClampZoom()
{
    if (Zoom > MaxZoom)
        Zoom = MaxZoom;
    if (Zoom < FitZoom)
        Zoom = FitZoom;
}

// Half of any free space becomes the page offset, and the page area shrinks to the scaled page;
// e.g. a viewport width of 800 and a page of 424 px give an offset of 188 and an area width of
// 424.
void GFView::CenterPage()
{
    const double freeW = ViewportWidth - PageWidth * Zoom;
    const double freeH = ViewportHeight - PageHeight * Zoom;
    PageOffsetX = freeW > 0 ? freeW / 2 : 0;
    PageOffsetY = freeH > 0 ? freeH / 2 : 0;
    PageAreaWidth = ViewportWidth - 2 * PageOffsetX;
    PageAreaHeight = ViewportHeight - 2 * PageOffsetY;
}

// An image is rebuilt only when its size changes, and a zero size gives a null image. Resetting
// the anchors pins the page centre to the centre of the page area.
void GFView::CreateBuffers(bool resetAnchors)
{
    const int pw = std::max(0, int(PageAreaWidth));
    const int ph = std::max(0, int(PageAreaHeight));
    const int bw = std::max(0, int(ViewportWidth));
    const int bh = std::max(0, int(ViewportHeight));
    if (PageBitmap.width() != pw || PageBitmap.height() != ph)
        PageBitmap = (pw > 0 && ph > 0) ? QImage(pw, ph, QImage::Format_ARGB32_Premultiplied) : QImage();
    if (BackBuffer.width() != bw || BackBuffer.height() != bh)
        BackBuffer = (bw > 0 && bh > 0) ? QImage(bw, bh, QImage::Format_ARGB32_Premultiplied) : QImage();
    if (resetAnchors) {
        AnchorViewX = PageAreaWidth / 2;
        AnchorViewY = PageAreaHeight / 2;
        AnchorPageX = PageWidth / 2;
        AnchorPageY = PageHeight / 2;
    }
}

// (-2, -2) means the centre of the page area, and -1 means no point. A real point becomes the
// anchor, and its page position is taken at the old zoom, so that point stays under the cursor.
// For example, at zoom 1.0 with ScrollX 100 and x 200, AnchorPageX is 300; after zooming to 1.05,
// ClampScroll gives 300 - 200/1.05 ≈ 109.5.
void GFView::ZoomStep(bool zoomIn, double x, double y)
{
    bool reset = true;
    if (x == -2 && y == -2) {
        x = PageAreaWidth / 2;
        y = PageAreaHeight / 2;
    }
    if (x > -1 && y > -1) {
        AnchorViewX = x;
        AnchorViewY = y;
        AnchorPageX = DrawToOrig(x) + ScrollX;
        AnchorPageY = DrawToOrig(y) + ScrollY;
        reset = false;
    }
    Zoom += zoomIn ? kZoomStep : -kZoomStep;
    ClampZoom();
    CenterPage();
    CreateBuffers(reset);
}

// Zoom 0 is clamped up to FitZoom, and the step down is clamped back to it. Passing -1 resets the
// anchors to the centres.
void GFView::ZoomToPage()
{
    Zoom = 0;
    ClampZoom();
    ZoomStep(false, -1, -1);
}

// The stored zoom is clamped to the current canvas limits, and the anchors are kept as given.
void GFView::RestoreViewState(
    double zoom, double anchorViewX, double anchorViewY, double anchorPageX, double anchorPageY)
{
    Zoom = zoom;
    AnchorViewX = anchorViewX;
    AnchorViewY = anchorViewY;
    AnchorPageX = anchorPageX;
    AnchorPageY = anchorPageY;
    ClampZoom();
    CenterPage();
    CreateBuffers(false);
}

double GFView::DrawToOrig(double length) const
{
    if (Zoom == 0 || !std::isfinite(Zoom)) {
        // Reached only by a call before the view has a zoom; the caller gets a harmless 0.
        qCWarning(lcView) << "DrawToOrig ERROR: the view has no zoom";
        return 0;
    }
    return length / Zoom;
}

// Scroll is set first: during a pan drag it is the start scroll minus the delta, otherwise the
// anchor places AnchorPage at AnchorView. A move or resize drag leaves it as it is. At FitZoom
// scroll is forced to 0. The visible window is then kept inside the page, and the last checks
// catch a negative value left by a window wider than the page, and any value that is not finite.
void GFView::ClampScroll()
{
    const bool anchored = AnchorViewX != -1;
    double cx = 0, cy = 0;
    if (anchored && Zoom != 0) {
        cx = AnchorPageX - DrawToOrig(AnchorViewX);
        cy = AnchorPageY - DrawToOrig(AnchorViewY);
    }
    if (ButtonDown) {
        if (DragMode == GFDragPan) {
            // For example, a start scroll of 120 and a delta of 30 give 90.
            ScrollX = DragStartScrollX - DragDeltaX;
            ScrollY = DragStartScrollY - DragDeltaY;
        }
    } else if (anchored) {
        ScrollX = cx;
        ScrollY = cy;
    }
    if (Zoom == FitZoom || ScrollX < 0)
        ScrollX = 0;
    if (Zoom == FitZoom || ScrollY < 0)
        ScrollY = 0;
    if (Zoom != 0) {
        const double visibleW = DrawToOrig(PageAreaWidth);
        const double visibleH = DrawToOrig(PageAreaHeight);
        // For example, with PageWidth 595, a visible width of 400 and ScrollX 300, ScrollX becomes
        // 195.
        if (ScrollX + visibleW > PageWidth)
            ScrollX = PageWidth - visibleW;
        if (ScrollY + visibleH > PageHeight)
            ScrollY = PageHeight - visibleH;
    }
    if (ScrollX < 0 || !std::isfinite(ScrollX))
        ScrollX = 0;
    if (ScrollY < 0 || !std::isfinite(ScrollY))
        ScrollY = 0;
}

void GFView::SetMouseDownPos(double x, double y)
{
    MouseDownX = x;
    MouseDownY = y;
}

void GFView::SetMousePos(double x, double y)
{
    MouseX = x;
    MouseY = y;
}

// The two DragStartScroll terms cancel, so the delta is the pointer's travel since the press in
// page points; e.g. at zoom 2, a press at 100 and the pointer at 160 give 30.
void GFView::UpdateDragDelta()
{
    if (Zoom == 0) {
        DragDeltaX = DragDeltaY = 0;
        return;
    }
    DragDeltaX = (DrawToOrig(MouseX) + DragStartScrollX) - (DrawToOrig(MouseDownX) + DragStartScrollX);
    DragDeltaY = (DrawToOrig(MouseY) + DragStartScrollY) - (DrawToOrig(MouseDownY) + DragStartScrollY);
}

// Always returns true.
bool GFView::SetDragMode(int mode, bool buttonDown)
{
    DragModeChanged = true;
    GF_WachlarzProjekt& project = CurrentProject();
    GF_Dane& list = project.Dane;
    const int n = list.LiczbaZaznaczonych();
    const auto withPhoto = [](const GF_DaneItem& item) {
        return item.TypeItem == GF_TypOsoba || item.TypeItem == GF_TypObraz;
    };
    if (buttonDown && (mode == GFDragMove || mode == GFDragResize)) {
        // The crops as the button goes down: every paint of the drag works from them, and undo of
        // the drag gives them back.
        for (GF_DaneItem& item : list.Elementy)
            if (item.Selected && withPhoto(item)) {
                KadrDoObrazu(item); // the drag works in the pixels of the picture shown
                item.CropStart = item.Crop;
            }
    }
    // The old DragMode is tested, so releasing the button commits the drag that was under way;
    // this must run before DragMode is overwritten below.
    if (!buttonDown && (DragMode == GFDragMove || DragMode == GFDragResize)) {
        ViewServices services;
        InstallServices(services);
        // Taken once from the final delta and used for every selected item.
        const bool enough = IsMovedEnough();
        for (GF_DaneItem& item : list.Elementy) {
            if (!item.Selected || item.TypeItem == GF_TypPusty)
                continue;
            // The paints of the drag have already changed the live crop: the snapshot takes the crop
            // from before the drag.
            GF_DaneItem before = item;
            if (withPhoto(item))
                before.Crop = item.CropStart;
            if (DragMode == GFDragMove) {
                PrzesunElement(item, DragDeltaX, DragDeltaY, n > 1, n);
                // A short move pushes no snapshot, but a crop it changed must still come back.
                if (enough || (withPhoto(item) && item.Crop != before.Crop))
                    ZapamietajCofniecie(list, -1, GF_CofnijPrzesuniecie, before);
            } else {
                // The snapshot is pushed before the resize commit, so it holds the state from
                // before the drag. Unlike a move, a resize always pushes one.
                ZapamietajCofniecie(list, -1, GF_CofnijRozmiar, before);
                ZatwierdzZmianeRozmiaru(item, DragDeltaX, DragDeltaY, services);
                double vx = 0, vy = 0;
                // The view coordinates are discarded; only the item's new position after the size
                // change matters.
                ApplyAutoPlacement(item, vx, vy, item.Width, item.Height);
                item.Crop.PI_FrameW = item.Width;
                item.Crop.PI_FrameH = item.Height;
            }
        }
    }
    DragMode = mode;
    ButtonDown = buttonDown;
    DragDeltaX = 0;
    DragDeltaY = 0;
    // ClampScroll and UpdateDragDelta measure the next drag from this scroll.
    DragStartScrollX = ScrollX;
    DragStartScrollY = ScrollY;
    return true;
}

// True only while the button is down in this mode and the pointer has moved.
bool GFView::IsMoving() const
{
    return ButtonDown && DragMode == GFDragMove && (DragDeltaX != 0 || DragDeltaY != 0);
}

bool GFView::IsResizing() const
{
    return ButtonDown && DragMode == GFDragResize && (DragDeltaX != 0 || DragDeltaY != 0);
}

bool GFView::IsPanning() const
{
    return ButtonDown && DragMode == GFDragPan && (DragDeltaX != 0 || DragDeltaY != 0);
}

// The threshold is more than one page point on either axis; e.g. (0.8, 1.2) counts, but (1, 1)
// does not.
bool GFView::IsMovedEnough() const
{
    return std::fabs(DragDeltaX) > 1 || std::fabs(DragDeltaY) > 1;
}

// The width argument is unused. An axis without an alignment code leaves both the item and the out
// value unchanged.
void GFView::ApplyAutoPlacement(GF_DaneItem& item, double& outViewX, double& outViewY, double, double height)
{
    const AutoPlace place = AutoPlacement(item, height);
    if (place.PlacedX) {
        item.X = place.X;
        outViewX = OrigToDraw(item.X - ScrollX);
    }
    if (place.PlacedY) {
        item.Y = place.Y;
        outViewY = OrigToDraw(item.Y - ScrollY);
    }
}

// Gives the same view coordinates as ApplyAutoPlacement without changing the item.
void GFView::AutoPlacedView(const GF_DaneItem& item, double& outViewX, double& outViewY, double height) const
{
    const AutoPlace place = AutoPlacement(item, height);
    if (place.PlacedX)
        outViewX = OrigToDraw(place.X - ScrollX);
    if (place.PlacedY)
        outViewY = OrigToDraw(place.Y - ScrollY);
}

// Codes 1 and 5 measure a margin in cm from the near or far edge, codes 2 to 4 use quarter lines,
// and any other code leaves that axis unplaced. Vertically, half the height is subtracted; e.g. a
// page height of 842, a height of 100 and code 3 give Y = 371.
GFView::AutoPlace GFView::AutoPlacement(const GF_DaneItem& item, double height) const
{
    AutoPlace place;
    const double mH = GF_WachlarzDraw::CmToPt(item.CenterHMargin);
    const double mV = GF_WachlarzDraw::CmToPt(item.CenterVMargin);
    place.PlacedX = true;
    switch (item.CenterH) {
    case 1:
        place.X = mH;
        break;
    case 2:
        place.X = PageWidth * 0.25;
        break;
    case 3:
        place.X = PageWidth * 0.5;
        break;
    case 4:
        place.X = PageWidth * 0.75;
        break;
    case 5:
        place.X = PageWidth - mH;
        break;
    default:
        place.PlacedX = false;
        break;
    }
    place.PlacedY = true;
    switch (item.CenterV) {
    case 1:
        place.Y = mV;
        break;
    case 2:
        place.Y = PageHeight * 0.25 - height / 2;
        break;
    case 3:
        place.Y = PageHeight * 0.5 - height / 2;
        break;
    case 4:
        place.Y = PageHeight * 0.75 - height / 2;
        break;
    case 5:
        place.Y = PageHeight - mV - height;
        break;
    default:
        place.PlacedY = false;
        break;
    }
    return place;
}

void GFView::ClampItemToPage(GF_DaneItem& item) const
{
    if (item.TypeItem == GF_TypPusty)
        return;
    // A negative coordinate jumps to m, not to 0, and one past the far edge is set to the page
    // size minus m. A line clamps both of its ends.
    const double m = GF_WachlarzDraw::MmToPt(item.TypeItem == GF_TypTekst ? 10 : 5);
    auto clamp = [&](double& x, double& y) {
        if (x < 0)
            x = m;
        if (y < 0)
            y = m;
        if (x + m > PageWidth)
            x = PageWidth - m;
        if (y + m > PageHeight)
            y = PageHeight - m;
    };
    clamp(item.X, item.Y);
    if (item.TypeItem == GF_TypLinia)
        clamp(item.XTO, item.YTO);
}

// Call this after PageWidth and PageHeight hold the new size. Only positions are scaled; e.g. a
// width going from 595 to 842 moves an X of 100 to about 141.5.
void GFView::ScaleItemsToPage(double oldWidth, double oldHeight)
{
    // A page without a former size cannot give a factor; positions are kept rather than made infinite.
    if (!(oldWidth > 0) || !(oldHeight > 0) || !std::isfinite(oldWidth) || !std::isfinite(oldHeight))
        return;
    const double fx = PageWidth / oldWidth;
    const double fy = PageHeight / oldHeight;
    for (GF_DaneItem& item : CurrentProject().Dane.Elementy) {
        if (item.TypeItem == GF_TypPusty)
            continue;
        item.X *= fx;
        item.Y *= fy;
        if (item.TypeItem == GF_TypLinia) {
            item.XTO *= fx;
            item.YTO *= fy;
        }
    }
}

// One millimetre on the page, in view pixels at the given zoom.
double FrameMillimetre(double zoom)
{
    return GF_WachlarzDraw::MmToPt(1) * zoom;
}

// Maps the shape's extent (0 to MaxX, 0 to MaxY) into the rectangle less its margins. The leftover
// space is split by the left or top share of the margins; e.g. L=1 and R=3 put a quarter on the
// left, and zero margins centre the shape. A result that is not finite resets out and returns
// false.
bool ComputeThemeTransform(const GFTloSVG& shape, const GF_Tlo& bg, double width, double height,
    bool marginsInPageUnits, double pageWidth, double pageHeight, GFThemeTransform& out)
{
    out = {};
    if (!ShapeHasExtent(shape) || !(width > 0) || !(height > 0))
        return false;
    const double L = bg.ThemeMarginLeft, R = bg.ThemeMarginRight;
    const double T = bg.ThemeMarginTop, B = bg.ThemeMarginBottom;
    double mW = GF_WachlarzDraw::CmToPt(L + R);
    double mH = GF_WachlarzDraw::CmToPt(T + B);
    if (!marginsInPageUnits) {
        if (!(pageWidth > 0) || !(pageHeight > 0))
            return false;
        // Margins are in page points, so a preview 200 wide of a page 595 wide scales them by
        // 200/595.
        mW = mW / pageWidth * width;
        mH = mH / pageHeight * height;
    }
    const double fx = (L + R) != 0 ? L / (L + R) : 0.5;
    const double fy = (T + B) != 0 ? T / (T + B) : 0.5;
    out.ScaleX = (width - mW) / shape.MaxX;
    out.ScaleY = (height - mH) / shape.MaxY;
    // When proportional, ScaleX is lowered to ScaleY if it is the larger one.
    if (bg.ThemeProportional && out.ScaleX > out.ScaleY)
        out.ScaleX = out.ScaleY;
    out.OffsetX = (width - shape.MaxX * out.ScaleX) * fx;
    out.OffsetY = (height - shape.MaxY * out.ScaleY) * fy;
    if (!std::isfinite(out.ScaleX) || !std::isfinite(out.ScaleY) || !std::isfinite(out.OffsetX)
        || !std::isfinite(out.OffsetY)) {
        out = {};
        return false;
    }
    return true;
}

// The rectangle is the page itself, so the margins need no scaling.
bool PageThemeTransform(const GFTloSVG& shape, const GF_WachlarzProjekt& project, GFThemeTransform& out)
{
    const double w = GF_WachlarzDraw::CmToPt(project.Width);
    const double h = GF_WachlarzDraw::CmToPt(project.Height);
    return ComputeThemeTransform(shape, project.Tlo, w, h, true, w, h, out);
}
