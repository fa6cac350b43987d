#include "ui/Hooks.h"

#include "model/Globalneunit.h"
#include "ui/Wallpaper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

#include <new>

namespace {

// A message box whose standard buttons carry Polish texts.
QMessageBox::StandardButton pokazKomunikat(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
    const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } polskie[] = {
        { QMessageBox::Yes, "Tak" },
        { QMessageBox::No, "Nie" },
        { QMessageBox::Cancel, "Anuluj" },
        { QMessageBox::Ok, "OK" },
    };
    for (const auto& p : polskie)
        if (QAbstractButton* b = box.button(p.button))
            b->setText(QString::fromUtf8(p.text));
    if (def != QMessageBox::NoButton)
        box.setDefaultButton(def);
    const int result = box.exec();
    return static_cast<QMessageBox::StandardButton>(result);
}

int pokazZadanie(QWidget* parent, const QString& title, const QString& content, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::Question, title, content, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> added;
    for (const QString& text : buttons)
        added.append(box.addButton(text, QMessageBox::ActionRole));
    if (!added.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
    box.exec();
    return added.indexOf(box.clickedButton());
}

QString zapiszPlik(QWidget* parent, const QString& title, const QString& start, const QString& filter,
    const QString& defaultSuffix)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    const QFileInfo info(start);
    if (info.isDir()) {
        dialog.setDirectory(start);
    } else {
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

std::optional<int> wybierzKolor(QWidget* parent, int colour)
{
    const QColor start(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
}

QString tekstBleduSieci(QNetworkReply* reply)
{
    switch (reply->error()) {
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return QStringLiteral("Przekroczono czas oczekiwania na odpowiedź serwera.");
    default:
        return reply->errorString();
    }
}

// Sends a GET and runs a local event loop (no user input) until it finishes. Calls sink for every
// chunk of the body as it arrives. Fills status and error; returns true for a 2xx (or non-HTTP) success.
bool wykonajGet(const HttpRequest& request, int& status, QString& error,
    const std::function<void(const QByteArray&)>& sink)
{
    status = 0;
    if (!request.url.isValid() || request.url.isRelative()) {
        error = QStringLiteral("Nieprawidłowy adres: ") + request.url.toString();
        return false;
    }
    QNetworkAccessManager manager;
    QNetworkRequest req(request.url);
    for (const auto& header : request.headers)
        req.setRawHeader(header.first, header.second);
    req.setTransferTimeout(qMax(1, request.timeoutMs));
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkReply* reply = manager.get(req);
    QEventLoop loop;
    QTimer deadline;
    if (request.totalTimeoutMs > 0) {
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
        deadline.start(request.totalTimeoutMs);
    }
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (reply->isOpen())
            sink(reply->readAll());
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->isOpen())
        sink(reply->readAll());

    status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok = reply->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status < 300));
    if (!ok)
        error = reply->error() != QNetworkReply::NoError
            ? tekstBleduSieci(reply)
            : QStringLiteral("Serwer odpowiedział kodem %1.").arg(status);
    delete reply;
    return ok;
}

} // namespace

HttpReply hooksimpl::httpGet(const HttpRequest& request)
{
    HttpReply out;
    out.ok = wykonajGet(request, out.status, out.error, [&](const QByteArray& chunk) { out.body += chunk; });
    return out;
}

DownloadResult hooksimpl::download(const QUrl& url, const QString& path, int timeoutMs)
{
    DownloadResult out;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        out.error
            = QStringLiteral("Nie można zapisać pliku ") + path + QStringLiteral(": ") + file.errorString();
        return out;
    }
    bool writeFailed = false;
    HttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    int status = 0;
    const bool ok = wykonajGet(request, status, out.error, [&](const QByteArray& chunk) {
        if (!chunk.isEmpty() && file.write(chunk) != chunk.size())
            writeFailed = true;
    });
    if (!ok || writeFailed) {
        if (ok)
            out.error = QStringLiteral("Nie można zapisać pliku ") + path + QStringLiteral(": ")
                + file.errorString();
        file.cancelWriting();
        return out;
    }
    if (!file.commit()) {
        out.error
            = QStringLiteral("Nie można zapisać pliku ") + path + QStringLiteral(": ") + file.errorString();
        return out;
    }
    out.ok = true;
    return out;
}

Hooks defaultHooks()
{
    Hooks h;
    h.information = [](QWidget* p, const QString& c, const QString& t) {
        pokazKomunikat(p, QMessageBox::Information, c, t, QMessageBox::Ok, QMessageBox::Ok);
    };
    h.warning = [](QWidget* p, const QString& c, const QString& t) {
        pokazKomunikat(p, QMessageBox::Warning, c, t, QMessageBox::Ok, QMessageBox::Ok);
    };
    h.error = [](QWidget* p, const QString& c, const QString& t) {
        pokazKomunikat(p, QMessageBox::Critical, c, t, QMessageBox::Ok, QMessageBox::Ok);
    };
    h.question = [](QWidget* p, const QString& c, const QString& t) {
        switch (pokazKomunikat(p, QMessageBox::Question, c, t,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return Odpowiedz::Tak;
        case QMessageBox::No:
            return Odpowiedz::Nie;
        default:
            return Odpowiedz::Anuluj;
        }
    };
    h.taskDialog = pokazZadanie;
    h.openFile = [](QWidget* p, const QString& title, const QString& dir, const QString& filter) {
        return QFileDialog::getOpenFileName(p, title, dir, filter);
    };
    h.openFiles = [](QWidget* p, const QString& title, const QString& dir, const QString& filter) {
        return QFileDialog::getOpenFileNames(p, title, dir, filter);
    };
    h.saveFile = zapiszPlik;
    h.folder = [](QWidget* p, const QString& title, const QString& dir) {
        return QFileDialog::getExistingDirectory(p, title, dir);
    };
    h.colour = wybierzKolor;
    h.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    h.beep = [] { QApplication::beep(); };
    h.now = [] { return QDateTime::currentDateTime(); };
    h.httpGet = hooksimpl::httpGet;
    h.download = hooksimpl::download;
    h.setWallpaper = [](const QString& path, QString* error) { return UstawTapetePulpitu(path, error); };
    return h;
}

Hooks& hooks()
{
    static Hooks current = defaultHooks();
    return current;
}

namespace {

// Copies every non-empty member of from into to.
void nadpisz(Hooks& to, const Hooks& from)
{
    auto take = [](auto& dst, const auto& src) {
        if (src)
            dst = src;
    };
    take(to.information, from.information);
    take(to.warning, from.warning);
    take(to.error, from.error);
    take(to.question, from.question);
    take(to.taskDialog, from.taskDialog);
    take(to.openFile, from.openFile);
    take(to.openFiles, from.openFiles);
    take(to.saveFile, from.saveFile);
    take(to.folder, from.folder);
    take(to.colour, from.colour);
    take(to.openUrl, from.openUrl);
    take(to.beep, from.beep);
    take(to.now, from.now);
    take(to.httpGet, from.httpGet);
    take(to.download, from.download);
    take(to.setWallpaper, from.setWallpaper);
}

} // namespace

ScopedHooks::ScopedHooks(const Hooks& replacement)
    : saved_(hooks())
{
    nadpisz(hooks(), replacement);
}

ScopedHooks::~ScopedHooks()
{
    hooks() = saved_;
}

bool OtworzWPowloce(QWidget* parent, const QUrl& url)
{
    if (hooks().openUrl(url))
        return true;
    QString text;
    if (url.isLocalFile()) {
        const QString file = QDir::toNativeSeparators(url.toLocalFile());
        text = QStringLiteral("Nie można otworzyć pliku [%1]!\nPowód: %2.")
                   .arg(file,
                       QFileInfo::exists(url.toLocalFile())
                           ? QStringLiteral("w systemie nie ma programu do otwierania takich plików")
                           : QStringLiteral("plik nie istnieje"));
    } else {
        text = QStringLiteral("Nie można otworzyć adresu [%1]!\nPowód: w systemie nie ma przeglądarki "
                              "internetowej ani programu do otwierania takich adresów.")
                   .arg(url.toDisplayString());
    }
    hooks().warning(parent, gTytulAplikacji, text);
    return false;
}

QString KomunikatWyjatku(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Zabrakło pamięci, więc program nie mógł dokończyć tej czynności.\n"
                              "Zamknij inne programy i spróbuj ponownie.");
    } catch (...) {
    }
    return QStringLiteral("Wystąpił nieoczekiwany błąd programu, więc nie mógł on dokończyć tej czynności.");
}
