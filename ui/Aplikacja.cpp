#include "ui/Aplikacja.h"

#include "model/Globalneunit.h"
#include "ui/Hooks.h"
#include "ui/Rtf.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcAplikacja, "tarnika.aplikacja")

// The exception's own text, for the log only (the user gets a Polish message).
void zaloguj(std::exception_ptr blad, const char* skad)
{
    try {
        if (blad)
            std::rethrow_exception(blad);
    } catch (const std::exception& e) {
        qCWarning(lcAplikacja) << "exception" << skad << ":" << e.what();
    } catch (...) {
        qCWarning(lcAplikacja) << "unknown exception" << skad;
    }
}

} // namespace

Aplikacja::Aplikacja(int& argc, char** argv)
    : QApplication(argc, argv)
{
    UstawZnacznikiZRtfModelu();
}

bool Aplikacja::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        zglosBlad(std::current_exception());
    }
    return false;
}

QString Aplikacja::KomunikatBledu(std::exception_ptr blad)
{
    return QStringLiteral(
        "Nie udało się wykonać tej operacji (%1). Projekt pozostał otwarty i można go zapisać.")
        .arg(PowodWyjatku(blad));
}

void Aplikacja::ZglosBlad(std::exception_ptr blad)
{
    if (auto* aplikacja = dynamic_cast<Aplikacja*>(QCoreApplication::instance()))
        aplikacja->zglosBlad(blad);
    else
        zaloguj(blad, "caught in a destructor");
}

void Aplikacja::zglosBlad(std::exception_ptr blad)
{
    zaloguj(blad, "from an event handler");
    // Shown from the event loop, not inside the failed handler (a paint, a drag) itself; a handler that
    // fails on every event gives one message, not a flood.
    if (komunikatCzeka_)
        return;
    komunikatCzeka_ = true;
    const QString tekst = KomunikatBledu(blad);
    QMetaObject::invokeMethod(
        this,
        [this, tekst] {
            hooks().error(activeWindow(), gTytulAplikacji, tekst);
            komunikatCzeka_ = false;
        },
        Qt::QueuedConnection);
}

void WysrodkujOkno(QWidget* okno, const QWidget* nad)
{
    if (!okno || !nad)
        return;
    // The size the window will show at: one not shown yet takes its size hint when it has not been given
    // one, and gets a frame like the other window's.
    QSize size = okno->frameGeometry().size();
    if (!okno->isVisible()) {
        if (!okno->testAttribute(Qt::WA_Resized))
            size = okno->sizeHint().expandedTo(okno->minimumSize()).boundedTo(okno->maximumSize());
        size += nad->frameGeometry().size() - nad->geometry().size();
    }
    // Centred on the screen the other window is on, not on that window: at start-up the window manager
    // may not have placed (maximised) the main window yet, and its first place can be anywhere.
    const QScreen* screen = nad->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(free.center());
    rect.moveLeft(std::max(free.left(), std::min(rect.left(), free.right() + 1 - rect.width())));
    rect.moveTop(std::max(free.top(), std::min(rect.top(), free.bottom() + 1 - rect.height())));
    okno->move(rect.topLeft());
}
