#include "ui/WczytywanieZdjec.h"

#include "render/PaintJobs.h"
#include "ui/Aplikacja.h"
#include "ui/Hooks.h"
#include "ui/TWaitCursor.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <thread>

int WczytywanieZdjec::OpoznienieOkna = 500;

WczytywanieZdjec::WczytywanieZdjec(QWidget* parent)
    : Rodzic(parent)
{
    gView.BeginPictureBatch();
}

WczytywanieZdjec::WczytywanieZdjec(Postep postep)
    : PostepZewnetrzny(std::move(postep))
    , WyjatkiNaStarcie(std::uncaught_exceptions())
{
    gView.BeginPictureBatch();
}

WczytywanieZdjec::~WczytywanieZdjec()
{
    if (PostepZewnetrzny && std::uncaught_exceptions() > WyjatkiNaStarcie) {
        Porzuc();
        return;
    }
    // A destructor throws nothing: a picture that failed (no memory for it) is reported as a failed
    // handler is, and the items without a finished picture keep their placeholders.
    try {
        Zakoncz();
    } catch (...) {
        Aplikacja::ZglosBlad(std::current_exception());
    }
}

bool WczytywanieZdjec::Zakoncz()
{
    if (Zakonczone)
        return true;
    Zakonczone = true;
    bool dokonczone = true;
    gView.EndPictureBatch([this, &dokonczone](std::vector<GFView::PictureJob>& zadania) {
        dokonczone = PostepZewnetrzny ? Uruchom(zadania, PostepZewnetrzny) : Uruchom(zadania, Rodzic);
    });
    return dokonczone;
}

void WczytywanieZdjec::Porzuc()
{
    if (Zakonczone)
        return;
    Zakonczone = true;
    gView.EndPictureBatch([](std::vector<GFView::PictureJob>&) {});
}

bool WczytywanieZdjec::Uruchom(std::vector<GFView::PictureJob>& zadania, const Postep& postep)
{
    if (zadania.empty())
        return true;
    TWaitCursor wait;
    const int n = int(zadania.size());
    PaintJobBatch zdjecia(
        n, [&zadania](int i) { GFView::MakePicture(zadania[size_t(i)]); },
        std::max(1, PaintJobThreads() - 1));
    bool dalej = true;
    while (!zdjecia.Idle()) {
        dalej = postep(zdjecia.Finished(), n);
        if (!dalej) {
            zdjecia.Stop();
            break;
        }
        if (!zdjecia.TakeOneIfNoneRuns())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Every picture started has been made; a picture that failed fails the batch here.
    zdjecia.Wait();
    return dalej && postep(n, n);
}

bool WczytywanieZdjec::Uruchom(std::vector<GFView::PictureJob>& zadania, QWidget* parent)
{
    if (zadania.empty())
        return true;
    TWaitCursor wait;
    const ZadanieModalne zadanie; // messages that arrive on their own wait for the pictures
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

    // The pictures are made on the paint threads but one, so that a paint meanwhile (the window
    // uncovered by the dialog) finds a thread free.
    PaintJobBatch zdjecia(
        n, [&zadania](int i) { GFView::MakePicture(zadania[size_t(i)]); }, std::max(1, PaintJobThreads() - 1));
    bool anulowano = false;
    QEventLoop petla;
    // The count of pictures made, and the end of the batch, looked at a few times a second.
    QTimer postep;
    postep.setInterval(20);
    QObject::connect(&postep, &QTimer::timeout, &petla, [&] {
        if (zdjecia.Idle()) {
            petla.quit();
            return;
        }
        if (anulowano)
            return;
        zdjecia.TakeOneIfNoneRuns(); // no task of the pool has come for the pictures
        const int gotowe = zdjecia.Finished();
        okno.setLabelText(opis(gotowe));
        okno.setValue(gotowe);
    });
    QObject::connect(&okno, &QProgressDialog::canceled, &okno, [&] {
        anulowano = true;
        okno.setLabelText(QStringLiteral("Przerywanie wczytywania zdjęć…"));
        zdjecia.Stop();
    });
    postep.start();

    // First a short wait without user input; only a longer run shows the dialog, which then keeps the
    // input away from the rest of the program until the run ends.
    if (!zdjecia.Idle() && OpoznienieOkna > 0) {
        QTimer czas;
        czas.setSingleShot(true);
        QObject::connect(&czas, &QTimer::timeout, &petla, &QEventLoop::quit);
        czas.start(OpoznienieOkna);
        petla.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!zdjecia.Idle()) {
        okno.show();
        petla.exec();
    }
    // Every picture started has been made; a picture that failed fails the batch here.
    zdjecia.Wait();
    return !anulowano;
}
