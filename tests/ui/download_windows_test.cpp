// Windows over a task that holds the program's input: a message that arrives while a photo downloads or
// a project loads is never left where it cannot be answered. The opener of a link that fails late is
// told once the task has ended; a message raised during a download shows above its progress window (or
// the progress window waits below it) and is answered there; afterwards "Anuluj" ends the download and
// the task returns. Each message is answered by Esc, by Enter on its button, by a click on the button
// and by its window's close button.

#include "commands_support.h"
#include "download_support.h"
#include "model/Pp_settings.h"
#include "ui/Pobieranie.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <ostream>

using namespace commandstest;
using downloadtest::Serwer;
using downloadtest::visibleProgress;

namespace {

enum class Zadanie {
    PoznyOtwieraczPobieranie, ///< an opener of a link fails while a photo downloads
    KomunikatPodczasPobierania, ///< a message raised while the progress window shows
    KomunikatPrzedPostepem, ///< a message raised before the progress window would show
    PoznyOtwieraczWczytywanie, ///< an opener of a link fails while a project loads
};

enum class Odpowiedzi { Esc, Enter, Klik, Zamkniecie };

struct Przypadek {
    const char* nazwa;
    Zadanie zadanie;
    Odpowiedzi odpowiedz;
};

void PrintTo(const Przypadek& p, std::ostream* os)
{
    *os << p.nazwa;
}

// The visible message box on top, else null.
QMessageBox* komunikat()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

void odpowiedz(QMessageBox* box, Odpowiedzi jak)
{
    switch (jak) {
    case Odpowiedzi::Esc:
        QTest::keyClick(box, Qt::Key_Escape);
        return;
    case Odpowiedzi::Enter:
        QTest::keyClick(box, Qt::Key_Return);
        return;
    case Odpowiedzi::Klik:
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK"))
                QTest::mouseClick(b, Qt::LeftButton);
        return;
    case Odpowiedzi::Zamkniecie:
        box->close();
        return;
    }
}

void anuluj(QProgressDialog* dialog)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Anuluj"))
            QTest::mouseClick(b, Qt::LeftButton);
}

constexpr int kElementy = 90000; // a project near the largest one the program opens
const QString kAdres = QStringLiteral("https://tarnika.example.pl/pomoc");

class WindowsOverATask : public CommandsTest, public ::testing::WithParamInterface<Przypadek> {
protected:
    Serwer serwer;
    LimityPobierania saved = limityPobierania();
    std::unique_ptr<ScopedHooks> prawdziwe;
    QPointer<QProcess> otwieracz;

    void SetUp() override
    {
        CommandsTest::SetUp();
        ASSERT_TRUE(serwer.server.isListening());
        limityPobierania() = { 256 * 1024, 20000, 20000 }; // only the cancel ends the downloads
        // The real message boxes; the opener of a link waits for a line on its input, then fails.
        Hooks h = defaultHooks();
        h.openUrl = [this](const QUrl&) {
            auto* process = new QProcess;
            QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
            process->start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("read x; exit 3") });
            if (!process->waitForStarted()) {
                delete process;
                return WynikOtwarcia(false);
            }
            otwieracz = process;
            WynikOtwarcia wynik(true);
            wynik.Proces = process;
            return wynik;
        };
        prawdziwe = std::make_unique<ScopedHooks>(h);
    }
    void TearDown() override
    {
        if (otwieracz) {
            otwieracz->kill();
            otwieracz->waitForFinished();
        }
        prawdziwe.reset();
        limityPobierania() = saved;
        CommandsTest::TearDown();
    }

    /// Makes the opener fail now, and waits until its end has been read.
    void otwieraczZawodzi()
    {
        ASSERT_TRUE(otwieracz);
        otwieracz->write("\n");
        otwieracz->waitForFinished(3000);
    }

    /// A project file whose load takes long enough to show its progress window.
    QString duzyProjekt()
    {
        QStringList linie { QStringLiteral("GF_Project_Width=29,7"), QStringLiteral("GF_Project_Height=21") };
        for (int i = 1; i <= kElementy; ++i)
            for (const char* klucz : { "TypeItem=3", "X=10", "Y=20", "Width=30", "Height=40", "Color=255",
                     "LineWidth=2", "Align=1", "CenterH=0", "CenterV=0" })
                linie << QStringLiteral("GF_Item_%1_").arg(i) + QLatin1String(klucz);
        const QString plik = dir.filePath(QStringLiteral("duzy.tnk"));
        QFile f(plik);
        const QByteArray dane = PP_Settings::ZakodujLinie(linie);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(dane) == dane.size());
        return plik;
    }
};

} // namespace

TEST_P(WindowsOverATask, MessageIsAnsweredAndTheTaskReturns)
{
    const Przypadek& p = GetParam();
    const bool pobieranie = p.zadanie != Zadanie::PoznyOtwieraczWczytywanie;
    const bool pozny = p.zadanie == Zadanie::PoznyOtwieraczPobieranie || p.zadanie == Zadanie::PoznyOtwieraczWczytywanie;
    if (pozny) {
        ASSERT_TRUE(OtworzWPowloce(w.get(), QUrl(kAdres)));
    }

    // What was seen: the message, with what lay under it, and what it said.
    bool podczasZadania = false; // a message seen while the task ran
    bool postepWidocznyPod = false, postepNaWierzchu = false;
    QWidget* rodzic = nullptr;
    bool rodzicPostep = false; // the message's parent was the progress window
    QString tekst;
    bool odpowiedziano = false, zamkniety = false;
    bool zadanieTrwa = true, podniesiono = false, anulowano = false;
    QElapsedTimer zegar;
    zegar.start();
    qint64 widzianyOd = -1;

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QMessageBox* box = komunikat(); box && box->isVisible() && !odpowiedziano) {
            if (widzianyOd < 0) {
                widzianyOd = zegar.elapsed();
                podczasZadania = zadanieTrwa;
                rodzic = box->parentWidget();
                rodzicPostep = qobject_cast<QProgressDialog*>(rodzic) != nullptr;
                tekst = box->text();
                postepWidocznyPod = visibleProgress() != nullptr;
            }
            // A message that came before the progress window would show stays on top for a while:
            // the progress window waits below it.
            if (p.zadanie == Zadanie::KomunikatPrzedPostepem && zegar.elapsed() - widzianyOd < 600)
                return;
            postepNaWierzchu = QApplication::activeModalWidget() != box;
            odpowiedz(box, p.odpowiedz);
            odpowiedziano = true;
            zamkniety = !box->isVisible();
            return;
        }
        QProgressDialog* postep = visibleProgress();
        switch (p.zadanie) {
        case Zadanie::PoznyOtwieraczPobieranie:
            if (postep && !podniesiono) {
                podniesiono = true;
                otwieraczZawodzi();
            } else if (postep && podniesiono && !anulowano && zegar.elapsed() > 800) {
                anulowano = true; // the failure has been read meanwhile: its message waits
                anuluj(postep);
            }
            break;
        case Zadanie::KomunikatPodczasPobierania:
        case Zadanie::KomunikatPrzedPostepem:
            if (!podniesiono && (postep || p.zadanie == Zadanie::KomunikatPrzedPostepem)) {
                podniesiono = true;
                // As a failed handler's report comes: from the event loop, with the active window.
                QTimer::singleShot(0, [] {
                    hooks().error(QApplication::activeWindow(), gTytulAplikacji, QStringLiteral("Błąd próbny."));
                });
            } else if (postep && odpowiedziano && !anulowano) {
                anulowano = true;
                anuluj(postep);
            }
            break;
        case Zadanie::PoznyOtwieraczWczytywanie:
            if (!podniesiono && QApplication::activeModalWidget()) { // the load's progress window
                podniesiono = true;
                otwieraczZawodzi();
            }
            break;
        }
    });
    poll.start(20);

    bool wynik = false;
    QString blad;
    const QString plik = pobieranie ? QString() : duzyProjekt();
    zegar.restart();
    if (pobieranie)
        wynik = PobierzPlik(serwer.url("/kropla.jpg"), dir.filePath(QStringLiteral("Download/1.jpg")), true);
    else
        wynik = w->OtworzProjekt(plik, false, false, &blad);
    zadanieTrwa = false;
    const qint64 czasZadania = zegar.elapsed();
    // A message held for the end of the task shows from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return odpowiedziano; }, 5000)) << "no message";
    poll.stop();

    EXPECT_TRUE(podniesiono);
    EXPECT_TRUE(zamkniety);
    EXPECT_FALSE(postepNaWierzchu);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    if (pozny) {
        EXPECT_FALSE(podczasZadania); // told after the task, not inside it
        EXPECT_EQ(rodzic, w.get());
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Nie można otworzyć adresu [") + kAdres)) << tekst.toStdString();
    } else {
        EXPECT_TRUE(podczasZadania);
        EXPECT_EQ(tekst, QStringLiteral("Błąd próbny."));
        if (p.zadanie == Zadanie::KomunikatPodczasPobierania) {
            // Above the progress window, which stays under it.
            EXPECT_TRUE(postepWidocznyPod);
            EXPECT_TRUE(rodzicPostep);
        } else {
            EXPECT_FALSE(postepWidocznyPod);
        }
    }
    if (pobieranie) {
        EXPECT_FALSE(wynik); // cancelled
        EXPECT_TRUE(anulowano);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Download/1.jpg"))));
    } else {
        EXPECT_TRUE(wynik) << blad.toStdString();
        EXPECT_GE(gProjekt.Dane.LiczbaElementow(), kElementy);
        EXPECT_GT(czasZadania, 500); // long enough for the progress window and the failure within it
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WindowsOverATask,
    ::testing::Values(Przypadek { "LateOpenerDuringDownload_Esc", Zadanie::PoznyOtwieraczPobieranie, Odpowiedzi::Esc },
        Przypadek { "LateOpenerDuringDownload_Enter", Zadanie::PoznyOtwieraczPobieranie, Odpowiedzi::Enter },
        Przypadek { "LateOpenerDuringDownload_Click", Zadanie::PoznyOtwieraczPobieranie, Odpowiedzi::Klik },
        Przypadek { "LateOpenerDuringDownload_Close", Zadanie::PoznyOtwieraczPobieranie, Odpowiedzi::Zamkniecie },
        Przypadek { "MessageOverProgress_Esc", Zadanie::KomunikatPodczasPobierania, Odpowiedzi::Esc },
        Przypadek { "MessageOverProgress_Enter", Zadanie::KomunikatPodczasPobierania, Odpowiedzi::Enter },
        Przypadek { "MessageOverProgress_Click", Zadanie::KomunikatPodczasPobierania, Odpowiedzi::Klik },
        Przypadek { "MessageOverProgress_Close", Zadanie::KomunikatPodczasPobierania, Odpowiedzi::Zamkniecie },
        Przypadek { "MessageBeforeProgress_Esc", Zadanie::KomunikatPrzedPostepem, Odpowiedzi::Esc },
        Przypadek { "MessageBeforeProgress_Click", Zadanie::KomunikatPrzedPostepem, Odpowiedzi::Klik },
        Przypadek { "LateOpenerDuringProjectLoad_Esc", Zadanie::PoznyOtwieraczWczytywanie, Odpowiedzi::Esc },
        Przypadek { "LateOpenerDuringProjectLoad_Enter", Zadanie::PoznyOtwieraczWczytywanie, Odpowiedzi::Enter },
        Przypadek { "LateOpenerDuringProjectLoad_Click", Zadanie::PoznyOtwieraczWczytywanie, Odpowiedzi::Klik },
        Przypadek { "LateOpenerDuringProjectLoad_Close", Zadanie::PoznyOtwieraczWczytywanie, Odpowiedzi::Zamkniecie }),
    [](const ::testing::TestParamInfo<Przypadek>& info) { return std::string(info.param.nazwa); });
