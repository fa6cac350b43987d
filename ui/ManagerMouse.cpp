// Main window: mouse, wheel and keyboard editing on the page (selection, move, resize, pan, zoom) and the
// zoom commands. Geometry, hit tests and drag bookkeeping belong to the page view; this file decides when
// each is called and what the window does around it (cursors, buttons, modified mark, repaint).
#include "ui/Managerunit.h"

#include "model/Gfprojektunit.h"
#include "render/Gfviewunit.h"
#include "ui/Dialogi.h"
#include "ui/Hooks.h"
#include "ui/PageWidget.h"

#include <QAction>
#include <QToolButton>

#include <cmath>

namespace {

bool jestUchwytem(int code)
{
    return code >= 1 && code <= 8;
}

/// The stock cursor of a resize handle, as a cursor number of the window.
int kursorUchwytu(int code)
{
    switch (code) {
    case 1:
    case 2:
        return TFormManager::KursorStandardowy(Qt::SizeHorCursor);
    case 3:
    case 4:
        return TFormManager::KursorStandardowy(Qt::SizeVerCursor);
    case 5:
    case 8:
        return TFormManager::KursorStandardowy(Qt::SizeFDiagCursor);
    case 6:
    case 7:
        return TFormManager::KursorStandardowy(Qt::SizeBDiagCursor);
    default:
        return 0;
    }
}

bool jestZObrazem(const GF_DaneItem* item)
{
    return item && (item->TypeItem == GF_TypOsoba || item->TypeItem == GF_TypObraz);
}

} // namespace

bool TFormManager::PunktNaStronie(int X, int Y, int& x, int& y) const
{
    // Truncated toward zero, as every client-to-page conversion of the window.
    x = int(X - gView.PageOffsetX - gView.Margin);
    y = int(Y - gView.PageOffsetY - gView.Margin);
    if (!(gView.Zoom > 0) || gView.PageAreaWidth <= 0 || gView.PageAreaHeight <= 0)
        return false;
    return 0 <= x && x <= gView.PageAreaWidth && 0 <= y && y <= gView.PageAreaHeight;
}

void TFormManager::UstawPrzyciskiZaznaczenia()
{
    const int n = Projekt->Dane.LiczbaZaznaczonych();
    if (SpeedButtonUsun)
        SpeedButtonUsun->setEnabled(n >= 1);
    if (SpeedButtonEdytuj)
        SpeedButtonEdytuj->setEnabled(n == 1);
    if (Usu2)
        Usu2->setEnabled(n >= 1);
    if (Edytuj2)
        Edytuj2->setEnabled(n == 1);
}

void TFormManager::PaintBoxDrawMouseDown(
    Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y, bool doubleClick)
{
    WstawianieTrwa = false;
    PodwojneKlikniecie = false;
    PrawyPrzycisk = false;
    PunktMyszy = QPoint(X, Y);
    if (button == Qt::RightButton) {
        // The context menu opens by itself; its inserts use the remembered point.
        PrawyPrzycisk = true;
        return;
    }

    gView.AnchorViewX = -1;
    DodajLog(QStringLiteral("MouseDown"), QStringLiteral("Start"));
    int x = 0, y = 0;
    if (!PunktNaStronie(X, Y, x, y))
        return;
    if (WstawWPunkcie(x, y, true)) {
        // The press made an item: its release must not select or drag anything.
        WstawianieTrwa = true;
        return;
    }

    GF_Dane& list = Projekt->Dane;
    const bool signsOnly = shift.testFlag(Qt::ShiftModifier);
    UstawKursor(0);
    const int code = gView.HitTestItems(x, y, true, false, false, signsOnly);
    UstawPrzyciskiZaznaczenia();
    const int n = list.LiczbaZaznaczonych();
    if (code == -1) {
        gView.SetDragMode(GFDragPan, true);
        UstawKursor(KursorPrzesun);
    } else {
        const int mode = (jestUchwytem(code) && n < 2) ? GFDragResize : GFDragMove;
        if (mode == GFDragMove)
            UstawKursor(KursorPrzesun);
        gView.SetDragMode(mode, true);
        if (jestUchwytem(code))
            UstawKursor(kursorUchwytu(code));
    }
    gView.SetMouseDownPos(x, y);
    gView.SetMousePos(x, y);

    if (doubleClick) {
        PodwojneKlikniecie = true;
        DodajLog(QStringLiteral("MouseDown"), QStringLiteral("Double"));
        gView.SetDragMode(GFDragNone, false);
        gView.AnchorViewX = -1;
        if (EdytujObiekt(true) == 0 && list.LiczbaZaznaczonych() == 0)
            OtworzUstawienia(gView.HitTestCorner(x, y) != 0 ? TrybElementyDekoracyjne : TrybMotyw);
    }
}

void TFormManager::PaintBoxDrawMouseMove(Qt::KeyboardModifiers shift, int X, int Y)
{
    int x = 0, y = 0;
    if (!PunktNaStronie(X, Y, x, y)) {
        UstawKursor(0);
        return;
    }
    const bool signsOnly = shift.testFlag(Qt::ShiftModifier);
    GF_Dane& list = Projekt->Dane;

    if (!gView.IsButtonDown() && !JestTrybWstawiania()) {
        const int code = gView.HitTestItems(x, y, true, false, false, signsOnly);
        if (code == -1)
            UstawKursor(0);
        else if (code == 0 || list.LiczbaZaznaczonych() >= 2)
            UstawKursor(KursorPrzesun);
        else
            UstawKursor(kursorUchwytu(code));
    }

    // The armed insert mode shows its cursor (only one is armed at a time).
    if (TrybTekst)
        UstawKursor(KursorTekst);
    if (TrybObraz)
        UstawKursor(KursorObraz);
    if (TrybOsoba)
        UstawKursor(KursorOsoba);
    if (TrybOsobyZPlikow)
        UstawKursor(KursorOsoby);
    if (TrybLinia)
        UstawKursor(KursorLinia);

    // The first move after a press on an empty spot: an item under the pointer turns the pan into a move.
    if (gView.IsButtonDown() && gView.DragModeChanged && gView.DragMode == GFDragPan) {
        if (gView.HitTestItems(x, y, false, false, false, signsOnly) != -1) {
            gView.HitTestItems(x, y, false, true, false, signsOnly);
            gView.SetDragMode(GFDragMove, true);
            DodajLog(QStringLiteral("MouseMove"), QStringLiteral(" - zmiana na move item"));
        }
        gView.DragModeChanged = false;
    }

    if (gView.IsButtonDown()) {
        DodajLog(
            QStringLiteral("MouseMove"), QStringLiteral("Move & Draw: ") + QString::number(gView.DragDeltaY));
        gView.SetMousePos(x, y);
        gView.UpdateDragDelta();
        gView.PaintView();
    }
}

void TFormManager::PaintBoxDrawMouseUp(Qt::MouseButton, Qt::KeyboardModifiers shift, int X, int Y)
{
    DodajLog(QStringLiteral("MouseUP"), QString());
    if (PodwojneKlikniecie) {
        DodajLog(QStringLiteral("MouseUP"), QStringLiteral("after double click"));
        return;
    }
    if (WstawianieTrwa || PrawyPrzycisk)
        return;

    UstawKursor(0);
    bool repaint = false;
    const bool draggedItems = gView.IsMoving() || gView.IsResizing();
    const bool panned = gView.IsPanning();
    if (draggedItems)
        UstawModyfikacje(true);
    if (gView.IsResizing()) {
        gView.SetDragMode(GFDragNone, false);
        repaint = gView.ReloadSelectedItemImage();
    }
    if (gView.IsMoving()) {
        gView.SetDragMode(GFDragNone, false);
        repaint = gView.IsImageItemSelected();
    }
    gView.SetDragMode(GFDragNone, false);

    // A click (no motion), also on an already selected item: select what lies under the pointer.
    int x = 0, y = 0;
    if (!draggedItems && !panned && PunktNaStronie(X, Y, x, y)) {
        GF_Dane& list = Projekt->Dane;
        const int before = list.LiczbaZaznaczonych();
        const int code = gView.HitTestItems(
            x, y, false, true, shift.testFlag(Qt::ControlModifier), shift.testFlag(Qt::ShiftModifier));
        if (code == -1)
            repaint = list.LiczbaZaznaczonych() != before;
        else
            repaint = true;
    }
    UstawPrzyciskiZaznaczenia();
    if (repaint)
        gView.PaintView();
}

void TFormManager::PaintBoxDrawDblClick() { }

bool TFormManager::FormMouseWheel(Qt::KeyboardModifiers, int wheelDelta, const QPoint& screenPos)
{
    if (!PaintBoxDraw)
        return true;
    const QPoint client = PaintBoxDraw->mapFromGlobal(screenPos);
    int x = 0, y = 0;
    if (!PunktNaStronie(client.x(), client.y(), x, y))
        return true;
    GF_Dane& list = Projekt->Dane;
    GF_DaneItem* first = list.PierwszyZaznaczony();
    if (list.LiczbaZaznaczonych() == 1 && jestZObrazem(first)) {
        // The photo zooms inside its frame: that changes the project, and undo takes it back. The
        // zoom's limit is the picture shown, in whose pixels the crop is taken.
        KadrDoObrazu(*first);
        const GF_DaneItem before = *first;
        if (PowiekszZdjecieWRamce(first->Crop, wheelDelta > 0)) {
            ZapamietajCofniecie(list, -1, GF_CofnijRozmiar, before);
            UstawModyfikacje(true);
        }
        gView.PaintView();
        return true;
    }
    PokazSkale(wheelDelta > 0, x, y, false);
    DodajLog(QStringLiteral("MouseWheel"), QStringLiteral("Draw"));
    gView.PaintView();
    return true;
}

void TFormManager::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    const bool arrow
        = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;

    if (arrow && !ctrl) {
        // A pan of 90 page units without a pointer; a zoom anchor left from a zoom would undo it. The
        // step is the whole number of pixels nearest to 90 units, so that the page moves by whole pixels
        // as under the mouse and the view paints only the rows that come into view.
        gView.AnchorViewX = -1;
        gView.SetDragMode(GFDragPan, true);
        gView.DragDeltaX = 0;
        gView.DragDeltaY = 0;
        const double pixels = std::round(90 * gView.Zoom);
        const double step = gView.Zoom > 0 && pixels >= 1 && std::isfinite(pixels) ? pixels / gView.Zoom : 90;
        if (key == Qt::Key_Up)
            gView.DragDeltaY = step;
        else if (key == Qt::Key_Down)
            gView.DragDeltaY = -step;
        else if (key == Qt::Key_Left)
            gView.DragDeltaX = step;
        else
            gView.DragDeltaX = -step;
        gView.PaintView();
        gView.SetDragMode(GFDragNone, false);
    }
    if (shift.testFlag(Qt::KeypadModifier) && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        PokazSkale(key == Qt::Key_Plus, -2, -2, false);
        gView.PaintView();
    }
    if (ctrl && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        PokazSkale(key == Qt::Key_Up, -2, -2, false);
        gView.PaintView();
    }
    if (ctrl && key == Qt::Key_C)
        Kopiuj1Click();
    if (ctrl && key == Qt::Key_X)
        UsunZaznaczone();
    if (ctrl && key == Qt::Key_V) {
        if (BuforKopii == -1)
            hooks().beep();
        else
            Wklej1Click();
    }
}

bool TFormManager::FormShortCut(int key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape && JestTrybWstawiania()) {
        WylaczTrybyWstawiania();
        UstawKursor(0);
        return false;
    }
    if (key == Qt::Key_Delete)
        return UsunZaznaczone() != 0;
    if (key == Qt::Key_Z && shift.testFlag(Qt::ControlModifier)) {
        Cofnij1Click();
        return true;
    }
    return false;
}

void TFormManager::Powieksz(QObject*)
{
    PokazSkale(true, -2, -2, false);
    gView.PaintView();
}

void TFormManager::Pomiejsz(QObject*)
{
    PokazSkale(false, -2, -2, false);
    gView.PaintView();
}

void TFormManager::PowiekszDoStrony(QObject*)
{
    gView.ZoomToPage();
    PokazSkale(false, 0, 0, true);
    gView.PaintView();
}

void TFormManager::Skala100procent(QObject*)
{
    gView.RestoreViewState(1.0, 0, 0, 0, 0);
    PokazSkale(false, 0, 0, true);
    gView.PaintView();
}
