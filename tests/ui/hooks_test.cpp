// The platform hooks: scoped overrides, Polish buttons of the real boxes, the real HTTP calls against
// a local server, and the wait cursor.
#include "genealogy/WtBaza.h"
#include "ui/Hooks.h"
#include "ui/Pobieranie.h"
#include "ui/TWaitCursor.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <functional>

#include "testsupport.h"

namespace {

// A one-thread HTTP server: "/ok" answers 200 with a body, "/brak" 404, "/cisza" never answers,
// "/kropla" trickles its body.
class LocalServer {
public:
    LocalServer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray request = socket->readAll();
                    const QByteArray path = request.split(' ').value(1);
                    if (path.startsWith("/cisza"))
                        return;
                    if (path.startsWith("/kropla")) { // one byte every 50 ms, never finishing in time
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
                        auto* timer = new QTimer(socket);
                        QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
                        timer->start(50);
                        return;
                    }
                    const bool ok = path.startsWith("/ok");
                    const QByteArray body = ok ? QByteArray("OK:2.0.3.0") : QByteArray("nie ma");
                    socket->write((ok ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                        + QByteArray("Content-Length: ") + QByteArray::number(body.size())
                        + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QUrl url(const char* path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
    }
    QTcpServer server;
};

DownloadRequest zadanie(const QUrl& url, const QString& path, int timeoutMs)
{
    DownloadRequest request;
    request.url = url;
    request.path = path;
    request.timeoutMs = timeoutMs;
    return request;
}

// Clicks the button with the given text of the next modal box, recording every button text seen.
void kliknijWOknie(const QString& text, QStringList* seen)
{
    QTimer::singleShot(0, [text, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            *seen << b->text();
            if (b->text() == text)
                target = b;
        }
        if (target)
            target->click();
        else
            box->reject();
    });
}

} // namespace

// A scoped override replaces only the members it sets and restores them at the end of the scope.
TEST(Hooks, ScopedOverrideRestores)
{
    int beeps = 0;
    const auto originalNow = hooks().now().date();
    {
        Hooks fake;
        fake.beep = [&] { ++beeps; };
        fake.now = [] { return QDateTime(QDate(2030, 1, 2), QTime(8, 0)); };
        ScopedHooks scope(fake);
        hooks().beep();
        EXPECT_EQ(dzisiaj(), QDate(2030, 1, 2));
        EXPECT_TRUE(bool(hooks().question)); // untouched members stay callable
    }
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(hooks().now().date(), originalNow);
}

// The real question box shows "Tak", "Nie", "Anuluj" and maps the button pressed to the answer.
TEST(Hooks, QuestionBoxHasPolishButtons)
{
    QStringList seen;
    kliknijWOknie(QStringLiteral("Nie"), &seen);
    EXPECT_EQ(defaultHooks().question(nullptr, "Uwaga", "Czy?"), Odpowiedz::Nie);
    seen.sort();
    EXPECT_EQ(seen, (QStringList { "Anuluj", "Nie", "Tak" }));

    QStringList taskButtons;
    kliknijWOknie(QStringLiteral("Tak na wszystkie"), &taskButtons);
    const QStringList buttons { "Tak", "Tak na wszystkie", "Nie", "Nie na wszystkie" };
    EXPECT_EQ(defaultHooks().taskDialog(nullptr, "Pobieranie", "Czy?", buttons), 1);

    QStringList okButtons;
    kliknijWOknie(QStringLiteral("OK"), &okButtons);
    defaultHooks().information(nullptr, "Tarnika", "Gotowe");
    EXPECT_EQ(okButtons, (QStringList { "OK" }));
}

// The real GET returns the body of a 200, fails on a 404, and gives up after its timeouts.
TEST(Hooks, HttpGetAgainstLocalServer)
{
    LocalServer server;
    ASSERT_TRUE(server.server.isListening());

    const HttpReply ok = hooksimpl::httpGet({ server.url("/ok"), {}, 5000 });
    EXPECT_TRUE(ok.ok) << ok.error.toStdString();
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, QByteArray("OK:2.0.3.0"));

    const HttpReply missing = hooksimpl::httpGet({ server.url("/brak"), {}, 5000 });
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);

    const HttpReply silent = hooksimpl::httpGet({ server.url("/cisza"), {}, 300 });
    EXPECT_FALSE(silent.ok);
    EXPECT_EQ(silent.error, QStringLiteral("Przekroczono czas oczekiwania na odpowiedź serwera."));

    const HttpReply trickle = hooksimpl::httpGet({ server.url("/kropla"), {}, 1000, 400 });
    EXPECT_FALSE(trickle.ok); // data keeps coming, but the overall limit ends it
    EXPECT_EQ(trickle.error, QStringLiteral("Przekroczono czas oczekiwania na odpowiedź serwera."));

    EXPECT_FALSE(hooksimpl::httpGet({ QUrl("akt.php"), {}, 300 }).ok); // no host: refused at once
}

// A download keeps the file only on success; a failed one leaves the file already there.
TEST(Hooks, DownloadWritesOnlyOnSuccess)
{
    LocalServer server;
    QTemporaryDir dir;
    const QString path = dir.filePath("zdjecie.jpg");

    const DownloadResult done = hooksimpl::download(zadanie(server.url("/ok"), path, 5000));
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    EXPECT_EQ(testsupport::readAll(path), QByteArray("OK:2.0.3.0"));

    EXPECT_FALSE(hooksimpl::download(zadanie(server.url("/brak"), path, 5000)).ok);
    EXPECT_FALSE(hooksimpl::download(zadanie(server.url("/cisza"), path, 300)).ok);
    EXPECT_EQ(testsupport::readAll(path), QByteArray("OK:2.0.3.0"));

    EXPECT_FALSE(hooksimpl::download(zadanie(server.url("/brak"), dir.filePath("nowy.jpg"), 5000)).ok);
    EXPECT_FALSE(QFile::exists(dir.filePath("nowy.jpg")));
}

// The download question closes as "Nie" by Esc and by its window's close button; Enter takes "Tak", and
// each button gives its own answer.
TEST(Hooks, DownloadQuestionAnswersEscAndClose)
{
    Hooks real;
    real.taskDialog = defaultHooks().taskDialog;
    ScopedHooks scope(real);
    WT_Baza baza;
    const QString url = QStringLiteral("http://zdjecia.example.pl/anna.jpg");
    const struct {
        const char* nazwa;
        std::function<void(QMessageBox*)> odpowiedz;
        int wynik;
    } przypadki[] = {
        { "Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, PobierzNie },
        { "Close", [](QMessageBox* box) { box->close(); }, PobierzNie },
        { "Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, PobierzTak },
        { "NieNaWszystkie",
            [](QMessageBox* box) {
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("Nie na wszystkie"))
                        QTest::mouseClick(b, Qt::LeftButton);
            },
            PobierzNieWszystkie },
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        bool widziany = false, zamkniety = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            widziany = true;
            p.odpowiedz(box);
            zamkniety = !box->isVisible();
        });
        const testsupport::HangGuard guard;
        EXPECT_EQ(PytajOPobranie(baza, url), p.wynik);
        EXPECT_TRUE(widziany);
        EXPECT_TRUE(zamkniety);
    }
}

// A long address (283 characters) is shortened in its middle in the question, in a message and in the
// progress window, which keep within the screen; the whole text stays in the tooltip.
TEST(Hooks, LongAddressesAreShortenedInTheMiddle)
{
    LocalServer server;
    const QString poczatek = server.url("/kropla/archiwum-rodzinne/skany/zdjecie-slubne-dziadkow-").toString();
    const QString nazwa = QStringLiteral("zdjecie-slubne-dziadkow-") + QString(283 - poczatek.size() - 4, u'x');
    const QUrl adres(poczatek + QString(283 - poczatek.size() - 4, u'x') + QStringLiteral(".jpg"));
    const QString url = adres.toString();
    ASSERT_EQ(url.size(), 283);
    const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();

    // The text itself: only the run too wide is shortened, keeping its beginning and its end.
    const QFontMetrics metryka(QApplication::font());
    const QString tekst = QStringLiteral("Nie pobrano zdjęcia z internetu:\n\n") + url + QStringLiteral(" – pobieranie przerwano.");
    const QString krotki = SkrocDlugieSlowa(tekst, metryka, 300);
    EXPECT_TRUE(krotki.startsWith(QStringLiteral("Nie pobrano zdjęcia z internetu:\n\nhttp://127.0.0.1")));
    EXPECT_TRUE(krotki.endsWith(QStringLiteral("x.jpg – pobieranie przerwano.")));
    EXPECT_TRUE(krotki.contains(QChar(0x2026)));
    for (const QString& slowo : krotki.split(QRegularExpression(QStringLiteral("\\s+"))))
        EXPECT_LE(metryka.horizontalAdvance(slowo), 300) << slowo.toStdString();
    EXPECT_EQ(SkrocDlugieSlowa(QStringLiteral("Krótki tekst\nw dwóch liniach"), metryka, 300),
        QStringLiteral("Krótki tekst\nw dwóch liniach"));

    // The real question and message: within the screen, shortened, the whole text in the tooltip.
    const auto sprawdzOkno = [&](const char* okno) {
        QTimer::singleShot(0, [&, okno] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << okno;
            EXPECT_LE(box->frameGeometry().width(), ekran.width()) << okno;
            EXPECT_TRUE(box->text().contains(QChar(0x2026))) << okno;
            auto* etykieta = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(etykieta, nullptr);
            EXPECT_TRUE(etykieta->toolTip().contains(nazwa)) << okno;
            EXPECT_LE(etykieta->width(), ekran.width()) << okno;
            box->reject();
            box->close();
        });
    };
    {
        Hooks real;
        real.taskDialog = defaultHooks().taskDialog;
        real.warning = defaultHooks().warning;
        ScopedHooks scope(real);
        WT_Baza baza;
        sprawdzOkno("pytanie");
        PytajOPobranie(baza, url);
        sprawdzOkno("komunikat");
        hooks().warning(nullptr, QStringLiteral("Pobieranie zdjęć z internetu"), tekst);
    }

    // The progress window of a download of that address.
    QTemporaryDir dir;
    DownloadRequest request = zadanie(adres, dir.filePath(QStringLiteral("4F2A.jpg")), 10000);
    request.progressLabel = QStringLiteral("Pobieranie zdjęcia z internetu:\n") + url;
    bool widziany = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* postep = qobject_cast<QProgressDialog*>(w);
            if (!postep || !postep->isVisible())
                continue;
            widziany = true;
            EXPECT_LE(postep->frameGeometry().width(), ekran.width());
            bool etykieta = false;
            for (QLabel* l : postep->findChildren<QLabel*>())
                if (l->toolTip() == request.progressLabel) {
                    etykieta = true;
                    EXPECT_TRUE(l->text().contains(QChar(0x2026)));
                    EXPECT_TRUE(l->text().endsWith(QStringLiteral("x.jpg")));
                }
            EXPECT_TRUE(etykieta);
            poll.stop();
            for (QAbstractButton* b : postep->findChildren<QAbstractButton*>())
                if (b->text() == QStringLiteral("Anuluj"))
                    QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    poll.start(20);
    {
        const testsupport::HangGuard guard;
        EXPECT_TRUE(hooksimpl::download(request).cancelled);
    }
    EXPECT_TRUE(widziany);
}

// The tooltip that carries a whole address of 1,000 characters wraps within the screen, and shows the
// whole address; the label's tooltip is still the whole text.
TEST(Hooks, TooltipOfALongAddressWrapsWithinTheScreen)
{
    QString adres = QStringLiteral("https://archiwum.example.org/rodzina/skany/");
    while (adres.size() < 996)
        adres += QStringLiteral("zdjecieslubnedziadkow");
    adres = adres.left(996) + QStringLiteral(".jpg");
    ASSERT_EQ(adres.size(), 1000);
    const QString tekst = QStringLiteral("Nie pobrano zdjęcia z internetu:\n\n") + adres;
    const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();
    Hooks real;
    real.warning = defaultHooks().warning;
    ScopedHooks scope(real);
    bool widziany = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        auto* etykieta = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(etykieta, nullptr);
        EXPECT_EQ(etykieta->toolTip(), tekst);
        const QPoint srodek = etykieta->rect().center();
        QHelpEvent pytanie(QEvent::ToolTip, srodek, etykieta->mapToGlobal(srodek));
        QApplication::sendEvent(etykieta, &pytanie);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* podpowiedz = qobject_cast<QLabel*>(w);
            if (!podpowiedz || w->objectName() != QStringLiteral("qtooltip_label") || !w->isVisible())
                continue;
            widziany = true;
            EXPECT_TRUE(ekran.contains(podpowiedz->frameGeometry())) << podpowiedz->width();
            EXPECT_GT(podpowiedz->height(), 4 * podpowiedz->fontMetrics().height()); // it wraps
            QTextDocument dokument;
            dokument.setHtml(podpowiedz->text());
            EXPECT_TRUE(dokument.toPlainText().remove(QChar(0x200B)).contains(adres));
        }
        box->reject();
    });
    const testsupport::HangGuard guard;
    hooks().warning(nullptr, QStringLiteral("Pobieranie zdjęć z internetu"), tekst);
    EXPECT_TRUE(widziany);
}

// The save dialog's question about a file that exists shows its title (the dialog's) whole: the box is
// wide enough for the title in bold beside the window's icon and three buttons (some 30 px each).
// "Tak" takes the file.
TEST(Hooks, OverwriteQuestionShowsItsWholeTitle)
{
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("strona.pdf"));
    ASSERT_TRUE(testsupport::writeAll(plik, "%PDF"));
    const QString tytul = QStringLiteral("Zapisz do pliku PDF");
    bool zapytano = false;
    QTimer zegar;
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        QWidget* okno = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(okno); box && box->isVisible()) {
            zegar.stop();
            zapytano = true;
            EXPECT_EQ(box->windowTitle(), tytul);
            QFont pogrubiona = box->font();
            pogrubiona.setBold(true);
            EXPECT_GE(box->width(), QFontMetrics(pogrubiona).horizontalAdvance(tytul) + 4 * 30);
            QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Yes)->click(); });
        } else if (auto* dialog = qobject_cast<QFileDialog*>(okno); dialog && dialog->isVisible()) {
            QTimer::singleShot(
                0, dialog, [dialog] { QTest::keyClick(dialog->focusWidget(), Qt::Key_Return); });
        }
    });
    zegar.start(20);
    const testsupport::HangGuard guard;
    EXPECT_EQ(
        defaultHooks().saveFile(nullptr, tytul, plik, QStringLiteral("Pliki (*.pdf)"), QStringLiteral("pdf")),
        plik);
    EXPECT_TRUE(zapytano);
}

// The open dialog's own word about a name that does not exist shows its title (the dialog's) whole too.
TEST(Hooks, OpenDialogMessageShowsItsWholeTitle)
{
    QTemporaryDir dir;
    const QString tytul = QStringLiteral("Wybierz plik z danymi genealogicznymi");
    bool pokazano = false;
    QTimer zegar;
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        QWidget* okno = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(okno); box && box->isVisible()) {
            pokazano = true;
            EXPECT_EQ(box->windowTitle(), tytul);
            QFont pogrubiona = box->font();
            pogrubiona.setBold(true);
            EXPECT_GE(box->width(), QFontMetrics(pogrubiona).horizontalAdvance(tytul) + 4 * 30);
            QTimer::singleShot(0, box, [box] { box->accept(); });
        } else if (auto* dialog = qobject_cast<QFileDialog*>(okno); dialog && dialog->isVisible()) {
            if (pokazano) {
                zegar.stop();
                QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
                return;
            }
            auto* nazwa = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nazwa, nullptr);
            QTimer::singleShot(0, dialog, [nazwa] {
                nazwa->setText(QStringLiteral("brak.ged"));
                QTest::keyClick(nazwa, Qt::Key_Return);
            });
        }
    });
    zegar.start(20);
    const testsupport::HangGuard guard;
    EXPECT_EQ(
        defaultHooks().openFile(nullptr, tytul, dir.path(), QStringLiteral("Pliki (*.ged)")), QString());
    EXPECT_TRUE(pokazano);
}

// The wait cursor shows the hour-glass for its scope and nests.
TEST(TWaitCursorTest, RestoresOnExit)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        TWaitCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            TWaitCursor inner;
        }
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
