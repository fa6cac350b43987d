// What a zoom step or a pan repaints in the shown window: the page is painted once and only the drawing
// surface (and, after a zoom, the zoom label) reaches the screen again.
#include "commands_support.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <map>
#include <ostream>
#include <string>

using namespace commandstest;

namespace {

enum class Input { Wheel, ZoomButton, ArrowKey };

struct UpdateCase {
    Input input;
    const char* name;
    bool labelChanges; ///< the zoom label shows a new zoom
};

void PrintTo(const UpdateCase& c, std::ostream* os)
{
    *os << c.name;
}

/// Counts the paint events of every widget and gathers, in the window's coordinates, what they painted.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window)
        : window_(window)
    {
    }
    std::map<std::string, int> Painted;
    QRegion Area;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() != QEvent::Paint || !widget)
            return false;
        ++Painted[widget->objectName().isEmpty() ? std::string(widget->metaObject()->className())
                                                 : widget->objectName().toStdString()];
        const QRect rect = static_cast<QPaintEvent*>(event)->rect();
        Area += QRect(widget->mapTo(window_, rect.topLeft()), rect.size());
        return false;
    }

private:
    QWidget* window_;
};

QRect inWindow(QWidget* widget, QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

class ViewUpdatesTest : public CommandsTest, public ::testing::WithParamInterface<UpdateCase> { };

} // namespace

TEST_P(ViewUpdatesTest, PaintsThePageOnceAndRepaintsOnlyTheSurface)
{
    const UpdateCase& c = GetParam();
    add(GF_TypObraz, 100, 100, 150, 150);
    w->resize(1000, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // From a zoom with room to pan and to zoom either way.
    gView.RestoreViewState(1.3, -1, -1, 0, 0);
    ASSERT_GT(gView.Zoom, gView.FitZoom + 0.1);
    w->PokazSkale(false, 0, 0, true);
    gView.PaintView();
    QApplication::processEvents();
    QTest::qWait(20);

    int pages = 0;
    const std::function<void()> shown = gView.CanvasPainted;
    gView.CanvasPainted = [&] {
        ++pages;
        shown();
    };
    PaintCounter counter(w.get());
    qApp->installEventFilter(&counter);
    const double zoom = gView.Zoom;
    const double scroll = gView.ScrollY;
    QWidget* surface = w->PaintBoxDraw;
    switch (c.input) {
    case Input::Wheel: {
        const QPointF at(surface->width() / 2.0, surface->height() / 2.0);
        QWheelEvent wheel(at, surface->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(surface, &wheel);
        break;
    }
    case Input::ZoomButton:
        QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
        break;
    case Input::ArrowKey:
        QTest::keyClick(surface, Qt::Key_Down);
        break;
    }
    QApplication::processEvents();
    QTest::qWait(20);
    qApp->removeEventFilter(&counter);
    gView.CanvasPainted = shown;

    if (c.input == Input::ArrowKey)
        EXPECT_GT(gView.ScrollY, scroll);
    else
        EXPECT_GT(gView.Zoom, zoom);
    // One paint of the page, shown once; besides the surface only the zoom label and what lies under
    // it (and the button pressed) are painted again.
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(counter.Painted["PaintBoxDraw"], 1);
    QRegion allowed = inWindow(surface, w.get());
    if (c.labelChanges)
        allowed += inWindow(w->LabelSkala, w.get());
    else
        EXPECT_EQ(counter.Painted.count("LabelSkala"), 0u);
    QToolButton* button = w->findChild<QToolButton*>(QStringLiteral("SpeedButton3"));
    if (c.input == Input::ZoomButton)
        allowed += inWindow(button, w.get());
    const QRect outside = (counter.Area - allowed).boundingRect();
    EXPECT_TRUE(outside.isEmpty()) << "painted outside at " << outside.x() << "," << outside.y() << ", "
                                   << outside.width() << "x" << outside.height();
}

INSTANTIATE_TEST_SUITE_P(Inputs, ViewUpdatesTest,
    ::testing::Values(UpdateCase { Input::Wheel, "Wheel", true },
        UpdateCase { Input::ZoomButton, "ZoomButton", true },
        UpdateCase { Input::ArrowKey, "ArrowKey", false }),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });
