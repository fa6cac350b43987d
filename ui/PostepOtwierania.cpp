#include "ui/PostepOtwierania.h"

#include "model/Globalneunit.h"
#include "ui/Aplikacja.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScreen>

#include <algorithm>
#include <climits>

int PostepOtwierania::OpoznienieOkna = 500;
std::function<void(PostepOtwierania&, EtapOtwierania, double)> PostepOtwierania::Obserwator;

namespace {

// The part of the window's bar each stage takes: the read, the pictures, the first paint.
struct ZakresEtapu {
    int Od;
    int Do;
    const char16_t* Opis;
};

ZakresEtapu zakres(EtapOtwierania etap)
{
    switch (etap) {
    case EtapOtwierania::Odczyt:
        return { 0, 45, u"Wczytywanie projektu…" };
    case EtapOtwierania::Zdjecia:
        return { 45, 55, u"Wczytywanie zdjęć projektu…" };
    case EtapOtwierania::Rysowanie:
        break;
    }
    return { 55, 100, u"Rysowanie strony projektu…" };
}

// The events run at most this often (milliseconds): often enough for a click to be read at once,
// seldom enough to cost the open nothing.
constexpr qint64 kOdstepZdarzen = 15;

} // namespace

PostepOtwierania::PostepOtwierania(QWidget* parent)
    : Rodzic(parent)
{
    Zegar.start();
}

PostepOtwierania::~PostepOtwierania()
{
    delete Dialog.data();
}

QProgressDialog* PostepOtwierania::Okno() const
{
    return Dialog.data();
}

void PostepOtwierania::Anuluj()
{
    Anulowane = true;
}

void PostepOtwierania::Pokaz()
{
    const ZakresEtapu z = zakres(BiezacyEtap);
    Dialog = new QProgressDialog(QString::fromUtf16(z.Opis), QStringLiteral("Anuluj"), 0, 100, Rodzic);
    Dialog->setObjectName(QStringLiteral("PostepOtwierania"));
    // The bar without its text: drawing text waits on the fonts the paint threads are using.
    auto* bar = new QProgressBar(Dialog);
    bar->setTextVisible(false);
    Dialog->setBar(bar);
    Dialog->setWindowTitle(gTytulAplikacji);
    Dialog->setWindowModality(Qt::ApplicationModal);
    Dialog->setAutoClose(false);
    Dialog->setAutoReset(false);
    // The window shows when this object says so, not by the dialog's own estimate.
    Dialog->setMinimumDuration(INT_MAX);
    Dialog->setValue(std::max(0, Procent));
    // "Anuluj", Esc and the close button all end the open.
    QObject::connect(Dialog, &QProgressDialog::canceled, Dialog, [this] { Anuluj(); });
    QObject::connect(Dialog, &QDialog::rejected, Dialog, [this] { Anuluj(); });
    if (Rodzic && Rodzic->isVisible()) {
        Dialog->adjustSize(); // centred at the size it shows at
        const QScreen* screen = Rodzic->screen();
        if (Rodzic->isMaximized() && screen) {
            // A maximised window fills the screen's free area, wherever the window system has last
            // said the window is (at start-up it may not have said it yet).
            QRect rect(QPoint(0, 0), Dialog->size() + (Rodzic->frameGeometry().size() - Rodzic->size()));
            rect.moveCenter(screen->availableGeometry().center());
            Dialog->move(rect.topLeft());
        } else {
            WysrodkujOkno(Dialog, Rodzic);
        }
    }
    Dialog->show();
    Dialog->raise();
}

bool PostepOtwierania::Krok(EtapOtwierania etap, double czesc)
{
    if (Obserwator)
        Obserwator(*this, etap, czesc);
    if (Anulowane)
        return false;
    const ZakresEtapu z = zakres(etap);
    const int procent = z.Od + int(std::clamp(czesc, 0.0, 1.0) * (z.Do - z.Od));
    const bool nowyEtap = etap != BiezacyEtap;
    BiezacyEtap = etap;
    if (!Dialog && Zegar.elapsed() >= OpoznienieOkna)
        Pokaz();
    if (!Dialog)
        return true;
    if (nowyEtap)
        Dialog->setLabelText(QString::fromUtf16(z.Opis));
    if (procent > Procent) {
        Procent = procent;
        Dialog->setValue(procent);
    }
    const qint64 teraz = Zegar.elapsed();
    // The end of a stage always lets the events run: a cancel given in a short stage ends the open
    // before the next stage begins.
    if (czesc >= 1.0 || OstatnieZdarzenia < 0 || teraz - OstatnieZdarzenia >= kOdstepZdarzen) {
        QCoreApplication::processEvents();
        OstatnieZdarzenia = Zegar.elapsed();
    }
    return !Anulowane;
}
