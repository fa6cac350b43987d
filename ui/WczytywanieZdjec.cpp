#include "ui/WczytywanieZdjec.h"

#include "ui/TWaitCursor.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>

#include <limits>

int WczytywanieZdjec::OpoznienieOkna = 500;

WczytywanieZdjec::WczytywanieZdjec(QWidget* parent)
    : Rodzic(parent)
{
    gView.BeginPictureBatch();
}

WczytywanieZdjec::~WczytywanieZdjec()
{
    Zakoncz();
}

void WczytywanieZdjec::Zakoncz()
{
    if (Zakonczone)
        return;
    Zakonczone = true;
    gView.EndPictureBatch([this](std::vector<GFView::PictureJob>& zadania) { Uruchom(zadania, Rodzic); });
}

bool WczytywanieZdjec::Uruchom(std::vector<GFView::PictureJob>& zadania, QWidget* parent)
{
    if (zadania.empty())
        return true;
    TWaitCursor wait;
    const int n = int(zadania.size());
    const auto opis
        = [n](int gotowe) { return QStringLiteral("Wczytywanie zdjęć… (%1 z %2)").arg(gotowe).arg(n); };
    QProgressDialog okno(opis(0), QStringLiteral("Anuluj"), 0, n, parent);
    okno.setWindowTitle(QStringLiteral("Wczytywanie zdjęć"));
    okno.setWindowModality(Qt::ApplicationModal);
    okno.setAutoClose(false);
    okno.setAutoReset(false);
    // The dialog shows when this function says so, not by its own estimate.
    okno.setMinimumDuration(std::numeric_limits<int>::max());

    bool anulowano = false;
    QFutureWatcher<void> obserwator;
    QEventLoop petla;
    QObject::connect(&obserwator, &QFutureWatcherBase::finished, &petla, &QEventLoop::quit);
    QObject::connect(&obserwator, &QFutureWatcherBase::progressValueChanged, &okno, [&](int gotowe) {
        if (anulowano)
            return;
        okno.setLabelText(opis(gotowe));
        okno.setValue(gotowe);
    });
    QObject::connect(&okno, &QProgressDialog::canceled, &okno, [&] {
        anulowano = true;
        okno.setLabelText(QStringLiteral("Przerywanie wczytywania zdjęć…"));
        obserwator.cancel();
    });
    obserwator.setFuture(QtConcurrent::map(&GFView::PicturePool(), zadania, &GFView::MakePicture));

    // First a short wait without user input; only a longer run shows the dialog, which then keeps the
    // input away from the rest of the program until the run ends.
    if (!obserwator.isFinished() && OpoznienieOkna > 0) {
        QTimer czas;
        czas.setSingleShot(true);
        QObject::connect(&czas, &QTimer::timeout, &petla, &QEventLoop::quit);
        czas.start(OpoznienieOkna);
        petla.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!obserwator.isFinished()) {
        okno.show();
        petla.exec();
    }
    obserwator.waitForFinished();
    return !anulowano;
}
