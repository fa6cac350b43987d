// The platform hooks: scoped overrides, Polish buttons of the real boxes, the real HTTP calls against
// a local server, and the wait cursor.
#include "ui/Hooks.h"
#include "ui/TWaitCursor.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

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
