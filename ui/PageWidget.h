#pragma once
// The drawing surface of the main window ("PaintBoxDraw"): it owns the canvas image the page view
// paints into, shows it, and forwards mouse, wheel, key and resize events to the main window's handlers.

#include <QImage>
#include <QWidget>

class TFormManager;

class PageWidget : public QWidget {
    Q_OBJECT

public:
    PageWidget(TFormManager* manager, QWidget* parent);

    /// The image the view paints on (the widget's size; white where nothing was painted).
    QImage Canvas;
    /// Makes the canvas as large as the widget and fills it with white.
    void WyczyscCanvas();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TFormManager* manager_;
};
