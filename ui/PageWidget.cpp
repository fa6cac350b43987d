/*
 * Hosts the page canvas of the main window: an image that the page view paints into and that
 * paintEvent copies to the screen. Every mouse, wheel, key and resize event is passed straight to
 * the TFormManager given at construction, and the widget keeps no input state of its own. Only
 * WyczyscCanvas changes the canvas size. resizeEvent just notifies the manager, and until the
 * canvas is cleared again paintEvent fills any part it does not cover with white.
 */
#include "ui/PageWidget.h"

#include "ui/Managerunit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>

PageWidget::PageWidget(TFormManager* manager, QWidget* parent)
    : QWidget(parent)
    , manager_(manager)
{
    setObjectName(QStringLiteral("PaintBoxDraw"));
    setAttribute(Qt::WA_OpaquePaintEvent); // the canvas covers the whole widget
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(100, 100);
}

void PageWidget::WyczyscCanvas()
{
    // expandedTo keeps both sides at least 1, so a zero-sized widget still gets a valid, non-null
    // image.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    // The image is reallocated only when the size differs; otherwise the same buffer is refilled.
    if (Canvas.size() != size)
        Canvas = QImage(size, QImage::Format_ARGB32_Premultiplied);
    Canvas.fill(Qt::white);
}

void PageWidget::paintEvent(QPaintEvent* event)
{
    // Only the part asked for, copied without blending (the canvas is opaque); white where the canvas
    // does not reach.
    QPainter painter(this);
    // Source mode writes the canvas pixels as they are, alpha included, instead of blending them
    // over what was already on screen.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect area = event->rect();
    // Example: a 300x200 canvas in a widget grown to 400x200, with the whole widget asked for.
    // shown is the 300x200 rectangle at the origin, and the region difference below leaves the
    // 100-pixel strip on the right to be filled with white.
    const QRect shown = Canvas.isNull() ? QRect() : area & Canvas.rect();
    if (!shown.isEmpty())
        painter.drawImage(shown.topLeft(), Canvas, shown);
    // With a null canvas shown is empty, so this loop fills the whole requested area with white.
    for (const QRect& rest : QRegion(area) - QRegion(shown))
        painter.fillRect(rest, Qt::white);
}

void PageWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    manager_->PanelBackResize();
}

void PageWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    manager_->PaintBoxDrawMouseDown(event->button(), event->modifiers(), p.x(), p.y(), false);
}

void PageWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click carries the double-click flag.
    const QPoint p = event->position().toPoint();
    manager_->PaintBoxDrawMouseDown(event->button(), event->modifiers(), p.x(), p.y(), true);
}

void PageWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    manager_->PaintBoxDrawMouseMove(event->modifiers(), p.x(), p.y());
}

void PageWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    manager_->PaintBoxDrawMouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void PageWidget::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // A zero vertical delta, such as a purely horizontal scroll, never reaches the manager. An
    // ignored event propagates to the parent widget.
    if (delta != 0 && manager_->FormMouseWheel(event->modifiers(), delta, event->globalPosition().toPoint()))
        event->accept();
    else
        event->ignore();
}

void PageWidget::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts take priority: a key the manager handles as a shortcut is not also passed on as a
    // key-down.
    if (manager_->FormShortCut(event->key(), event->modifiers()))
        return;
    manager_->FormKeyDown(event->key(), event->modifiers());
}

void PageWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // With no menu set, a right click shows nothing.
    if (manager_->PopupMenuPodreczne)
        manager_->PopupMenuPodreczne->popup(event->globalPos());
}
