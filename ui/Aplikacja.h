#pragma once
// The application object of the program: every event goes through notify, which catches an exception
// that escapes a handler, so that no handler's failure ends the program. The user is told in Polish
// what failed and the open project stays as it was (modified flag included), ready to be saved.

#include <QApplication>

#include <exception>

class QWidget;

/// Places a top-level window centred on the free area of the screen another window (the main window) is
/// on, every time it opens: where the main window stands at that moment (at start-up the window manager
/// may not have placed it yet) does not move it.
void WysrodkujOkno(QWidget* okno, const QWidget* nad);

class Aplikacja : public QApplication {
public:
    Aplikacja(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    /// The user's message for an exception that escaped a handler.
    static QString KomunikatBledu(std::exception_ptr blad);

    /// Reports an exception that cannot be thrown on (caught in a destructor) as one that escaped a
    /// handler: the message shows from the event loop. Without the program's application object it is
    /// only logged.
    static void ZglosBlad(std::exception_ptr blad);

private:
    /// Shows the message once the handler has unwound; repeats while one is waiting are dropped.
    void zglosBlad(std::exception_ptr blad);

    bool komunikatCzeka_ = false;
};
