#pragma once
// A one-thread HTTP server on 127.0.0.1 for the download tests, serving its cases by path, and the
// progress dialog a download shows.

#include <QApplication>
#include <QBuffer>
#include <QByteArrayList>
#include <QImage>
#include <QProgressDialog>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace downloadtest {

inline QByteArray pngBytes()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// A picture of noise (256 × 192): its PNG file takes about 150 KB.
inline QImage szum()
{
    QImage image(256, 192, QImage::Format_RGB32);
    quint32 los = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            los = los * 1664525u + 1013904223u;
            image.setPixel(x, y, los >> 8);
        }
    return image;
}

inline QByteArray szumPng()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    szum().save(&buffer, "PNG");
    return bytes;
}

/// The server. Paths: "/zdjecie.png" a picture; "/szum.png" a picture of about 150 KB; "/tekst.jpg" an HTML page; "/bez-konca.jpg" an endless
/// body without a length; "/za-duzy.jpg" 2 GB announced; "/cisza.jpg" a few bytes, then nothing;
/// "/kropla…" (any path so beginning) a byte every 20 ms, never finishing; "/brak…" status 404;
/// "/akt.php…" an endless reply beginning "OK:2.0.3.0".
class Serwer {
public:
    Serwer()
    {
        server.listen(QHostAddress(QStringLiteral("127.0.0.1")));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { odpowiedz(socket); });
        });
    }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(QLatin1String(path));
    }
    QTcpServer server;
    QByteArrayList sciezki; ///< the paths asked for, in order

private:
    static void kapanie(QTcpSocket* socket, int everyMs)
    {
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
        timer->start(everyMs);
    }

    static void bezKonca(QTcpSocket* socket, const QByteArray& head)
    {
        socket->write(head);
        const QByteArray chunk(64 * 1024, 'x');
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
            if (socket->bytesToWrite() < chunk.size())
                socket->write(chunk);
        });
        socket->write(chunk);
    }

    static void cala(QTcpSocket* socket, const QByteArray& status, const QByteArray& body)
    {
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    void odpowiedz(QTcpSocket* socket)
    {
        if (socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        const QByteArray path = socket->readAll().split(' ').value(1);
        sciezki << path;
        if (path == "/zdjecie.png") {
            cala(socket, "200 OK", pngBytes());
        } else if (path == "/szum.png") {
            cala(socket, "200 OK", szumPng());
        } else if (path == "/tekst.jpg") {
            cala(socket, "200 OK", QByteArray("<html>To nie jest zdjęcie</html>").repeated(100));
        } else if (path == "/bez-konca.jpg") {
            bezKonca(socket, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        } else if (path.startsWith("/akt.php")) {
            bezKonca(socket, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nOK:2.0.3.0\r\n");
        } else if (path == "/za-duzy.jpg") {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2000000000\r\n\r\n");
            kapanie(socket, 50);
        } else if (path == "/cisza.jpg") {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0123456789");
        } else if (path.startsWith("/kropla")) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
            kapanie(socket, 20);
        } else if (path.startsWith("/brak")) {
            cala(socket, "404 Not Found", "nie ma");
        }
    }
};

/// The download's progress dialog while it is shown, else null.
inline QProgressDialog* visibleProgress()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace downloadtest
