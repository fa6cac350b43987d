#include "ui/Hooks.h"

#include "model/BezpiecznyPlik.h"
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
#include <QFontMetrics>
#include <QGridLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <memory>

#include <new>
#include <stdexcept>

namespace {

// A message opens above the modal window on top (a progress window, the picker), so that it is seen and
// answered there and not hidden under it; a parent inside that window is kept.
QWidget* rodzicKomunikatu(QWidget* parent)
{
    QWidget* top = QApplication::activeModalWidget();
    if (!top || (parent && (parent->window() == top || top->isAncestorOf(parent))))
        return parent;
    return top;
}

// Shows the tooltip of a widget that carries a whole address or path wrapped within the screen: Qt
// shows a plain text on one line, however long (thousands of pixels for a long address). The widget's
// own tooltip text stays as it is.
class ZawijanaPodpowiedz : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::ToolTip || !widget || widget->toolTip().isEmpty())
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), PodpowiedzZawijana(widget->toolTip()), widget, QRect(),
            widget->toolTipDuration());
        return true;
    }
};

void ustawPodpowiedz(QWidget* widget, const QString& text)
{
    widget->setToolTip(text);
    if (!widget->property("tarnika_podpowiedz").toBool()) {
        widget->setProperty("tarnika_podpowiedz", true);
        widget->installEventFilter(new ZawijanaPodpowiedz(widget));
    }
}

// The width a window needs for the window manager to show its title whole beside its buttons: the
// title in a bold face of the program's font, a little larger, as title bars draw it, and room for
// the window's icon and three buttons. Never wider than the screen's free area.
int szerokoscTytulu(const QWidget& window)
{
    QFont font = QApplication::font();
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.1);
    int width = QFontMetrics(font).horizontalAdvance(window.windowTitle()) + 4 * 32;
    if (const QScreen* screen = window.screen())
        width = std::min(width, screen->availableGeometry().width() - 40);
    return width;
}

// A message box is as narrow as its text and buttons allow, and its title (a dialog's name, "Zapisz do
// pliku PDF") is then cut by the window manager: the box is made wide enough for the title.
void zmiescTytul(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || box.property("tarnika_tytul").toBool())
        return;
    box.setProperty("tarnika_tytul", true);
    const QMargins margins = grid->contentsMargins();
    const int width = szerokoscTytulu(box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(std::max(0, width), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
        grid->rowCount(), 0, 1, grid->columnCount());
}

// While a file dialog runs: its own messages (the save dialog's question about a file that exists, the
// open dialog's word about a name that does not) are message boxes too, made wide enough for their
// title (the dialog's) before they show.
class TytulPytania : public QObject {
public:
    explicit TytulPytania(QWidget* dialog)
        : dialog_(dialog)
    {
        qApp->installEventFilter(this);
    }
    ~TytulPytania() override { qApp->removeEventFilter(this); }
    TytulPytania(const TytulPytania&) = delete;
    TytulPytania& operator=(const TytulPytania&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && box->parentWidget() == dialog_)
                zmiescTytul(*box);
        return false;
    }

private:
    QWidget* dialog_;
};

// The box's text with long addresses and paths shortened in their middle: the box then keeps the width
// it takes for ordinary text and wraps between words. The whole text is the label's tooltip.
void ustawTekst(QMessageBox& box, const QString& text)
{
    if (Qt::mightBeRichText(text)) {
        box.setText(text);
        return;
    }
    QLabel* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics metrics(label ? label->font() : box.font());
    int width = 500;
    if (const QScreen* screen = box.screen())
        width = std::min(screen->availableGeometry().width() / 2, width);
    const QString shown = SkrocDlugieSlowa(text, metrics, std::max(120, width - 40));
    box.setText(shown);
    if (shown != text)
        ustawPodpowiedz(label ? static_cast<QWidget*>(label) : &box, text);
}

// A message box whose standard buttons carry Polish texts.
QMessageBox::StandardButton pokazKomunikat(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
    const QString& text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def)
{
    QMessageBox box(icon, caption, QString(), buttons, rodzicKomunikatu(parent));
    ustawTekst(box, text);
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
    zmiescTytul(box);
    const int result = box.exec();
    return static_cast<QMessageBox::StandardButton>(result);
}

// The task dialog: only its own buttons answer, but Esc and the window's close button close it without
// one (the caller's "none chosen").
class OknoZadania : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    // A message box without an escape button refuses to close; this one closes as rejected.
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }
};

int pokazZadanie(QWidget* parent, const QString& title, const QString& content, const QStringList& buttons)
{
    OknoZadania box(QMessageBox::Question, title, QString(), QMessageBox::NoButton, rodzicKomunikatu(parent));
    ustawTekst(box, content);
    QList<QAbstractButton*> added;
    for (const QString& text : buttons)
        added.append(box.addButton(text, QMessageBox::ActionRole));
    if (!added.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
    zmiescTytul(box);
    box.exec();
    return added.indexOf(box.clickedButton());
}

// A file dialog opened at `start` (a folder, or a file to select in its folder) with its filter. While
// it runs, its own message boxes (a file that exists, a name that does not) show their whole titles.
QStringList wybierzWDialogu(QWidget* parent, const QString& title, const QString& start,
    const QString& filter, QFileDialog::FileMode mode, const QString& defaultSuffix = QString())
{
    QFileDialog dialog(parent, title);
    if (mode == QFileDialog::AnyFile)
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    else
        dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    const QFileInfo info(start);
    if (start.isEmpty() || info.isDir()) {
        if (!start.isEmpty())
            dialog.setDirectory(start);
    } else {
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    const TytulPytania pytanie(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    return dialog.selectedFiles();
}

QString zapiszPlik(QWidget* parent, const QString& title, const QString& start, const QString& filter,
    const QString& defaultSuffix)
{
    return wybierzWDialogu(parent, title, start, filter, QFileDialog::AnyFile, defaultSuffix).value(0);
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

// While a download shows its progress dialog, the windows that were open when it began (the main window,
// a modal picker) answer no click, key, shortcut or close until the download ends. The dialog takes
// input, and so does any window that opens while the download runs (a message): it shows above the
// dialog and is answered there.
class TylkoDialog : public QObject {
public:
    explicit TylkoDialog(QWidget* dialog)
        : dialog_(dialog)
    {
        // A window that closes during the download is forgotten: its address may be a new window's.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != dialog && w->isVisible()) {
                widgets_.insert(w);
                connect(w, &QObject::destroyed, this, [this, w] { widgets_.remove(w); });
            }
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible() && (!dialog || w != dialog->windowHandle())) {
                windows_.insert(w);
                connect(w, &QObject::destroyed, this, [this, w] { windows_.remove(w); });
            }
        qApp->installEventFilter(this);
    }
    ~TylkoDialog() override { qApp->removeEventFilter(this); }
    TylkoDialog(const TylkoDialog&) = delete;
    TylkoDialog& operator=(const TylkoDialog&) = delete;

    /// The top modal window when it opened after the download began (the dialog must not cover it).
    QWidget* nowyNaWierzchu() const
    {
        QWidget* top = QApplication::activeModalWidget();
        if (!top || top == dialog_ || widgets_.contains(top))
            return nullptr;
        return top;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::DragEnter:
        case QEvent::Drop:
            break;
        case QEvent::Close: // the user closing a window; the program's own closes go through
            if (!event->spontaneous())
                return false;
            break;
        default:
            return false;
        }
        if (!zablokowany(watched))
            return false;
        event->ignore(); // a close request refused stays refused
        return true;
    }

private:
    // Whether the object belongs to a window that was open when the download began.
    bool zablokowany(QObject* watched) const
    {
        if (auto* window = qobject_cast<QWindow*>(watched))
            return windows_.contains(window);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        QWidget* window = widget->window();
        if (dialog_ && (window == dialog_ || dialog_->isAncestorOf(widget)))
            return false;
        return widgets_.contains(window);
    }

    QPointer<QWidget> dialog_;
    QSet<QWidget*> widgets_; ///< the windows open when the download began
    QSet<QWindow*> windows_;
};

// Milliseconds before a download's progress dialog shows: a quick download shows none.
constexpr int kPokazPostepuMs = 300;
constexpr int kSzerokoscPostepu = 460;

// Kilobytes for a progress bar (whose values are ints).
int kilobajty(qint64 bytes)
{
    return int(std::min<qint64>(bytes / 1024, std::numeric_limits<int>::max()));
}

// Why a finished reply with a network error failed: an address we do not fetch, or the network.
DownloadFailure rodzajBledu(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return DownloadFailure::BadAddress;
    case QNetworkReply::OperationCanceledError: // the transfer timeout aborts the reply
    case QNetworkReply::TimeoutError:
        return DownloadFailure::Stalled;
    default:
        return DownloadFailure::Network;
    }
}

// Sends a GET and runs a local event loop until it finishes. Calls sink for every chunk of the body as
// it arrives; a sink that returns false stops the transfer (the caller says why). A body that is
// announced or grows beyond the request's maxBytes stops it too. Without a progress dialog the loop
// takes no user input; with one, its "Anuluj" stops the transfer (the failure is then Cancelled). Fills
// status, error and why; returns true for a complete 2xx (or non-HTTP) success.
bool wykonajGet(const HttpRequest& request, int& status, QString& error, DownloadFailure& why,
    const std::function<bool(const QByteArray&)>& sink, QProgressDialog* progress = nullptr)
{
    status = 0;
    why = DownloadFailure::None;
    if (!request.url.isValid() || request.url.isRelative()) {
        error = QStringLiteral("Nieprawidłowy adres: ") + request.url.toString();
        why = DownloadFailure::BadAddress;
        return false;
    }
    QNetworkAccessManager manager;
    QNetworkRequest req(request.url);
    for (const auto& header : request.headers)
        req.setRawHeader(header.first, header.second);
    req.setTransferTimeout(qMax(1, request.timeoutMs));
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkReply* reply = manager.get(req);
    // The body is taken as it arrives: never more than this waits in memory.
    reply->setReadBufferSize(1024 * 1024);
    QEventLoop loop;
    QTimer deadline;
    qint64 received = 0;
    bool tooLarge = false, stopped = false, userCancelled = false, tooSlow = false;
    const auto stop = [&](bool& reason) {
        if (!tooLarge && !stopped && !userCancelled && !tooSlow)
            reason = true;
        reply->abort();
    };
    if (request.totalTimeoutMs > 0) {
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, reply, [&] { stop(tooSlow); });
        deadline.start(request.totalTimeoutMs);
    }
    const auto fits = [&](qint64 bytes) { return request.maxBytes <= 0 || bytes <= request.maxBytes; };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && !fits(length.toLongLong()))
            stop(tooLarge);
        else if (progress && length.isValid())
            progress->setMaximum(std::max(1, kilobajty(length.toLongLong())));
    });
    const auto take = [&] {
        if (!reply->isOpen() || tooLarge || stopped || userCancelled || tooSlow)
            return;
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (!fits(received))
            stop(tooLarge);
        else if (!sink(chunk))
            stop(stopped);
        else if (progress && progress->maximum() > 0)
            progress->setValue(std::min(progress->maximum(), kilobajty(received)));
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (progress) {
        // "Anuluj", Esc and closing the dialog all end the download.
        QObject::connect(progress, &QProgressDialog::canceled, reply, [&] { stop(userCancelled); });
        QObject::connect(progress, &QDialog::rejected, reply, [&] { stop(userCancelled); });
    }
    if (!reply->isFinished())
        loop.exec(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    take();

    status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !tooLarge && !stopped && !userCancelled && !tooSlow
        && reply->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status < 300));
    if (userCancelled) {
        error = QStringLiteral("Pobieranie przerwano.");
        why = DownloadFailure::Cancelled;
    } else if (tooLarge) {
        error = QStringLiteral("Plik jest większy niż %1 MB.")
                    .arg((request.maxBytes + 1024 * 1024 - 1) / (1024 * 1024));
        why = DownloadFailure::TooLarge;
    } else if (tooSlow) {
        error = QStringLiteral("Przekroczono czas oczekiwania na odpowiedź serwera.");
        why = DownloadFailure::TooSlow;
    } else if (!ok && !stopped) {
        error = reply->error() != QNetworkReply::NoError
            ? tekstBleduSieci(reply)
            : QStringLiteral("Serwer odpowiedział kodem %1.").arg(status);
        why = reply->error() != QNetworkReply::NoError ? rodzajBledu(reply->error()) : DownloadFailure::Network;
    }
    delete reply;
    return ok;
}

// A downloaded file is named after its address's digest, which tells the user nothing: the message
// names the folder it goes to.
QString bladZapisu(const QString& path, const QFileDevice& file)
{
    return QStringLiteral("Nie można zapisać pobranego pliku w folderze [")
        + QDir::toNativeSeparators(QFileInfo(path).absolutePath()) + QStringLiteral("]: ")
        + BezpiecznyPlik::Powod(file) + u'.';
}

// The progress dialog's text with a long address shortened in its middle, the whole text as its
// tooltip; the dialog never grows wider than the screen's free area.
void ustawOpisPostepu(QProgressDialog& progress, const QString& text)
{
    auto* label = new QLabel(&progress);
    const QScreen* screen = progress.screen();
    const int free = screen ? screen->availableGeometry().width() : 1024;
    const int width = std::min(kSzerokoscPostepu, free) - 40;
    const QString shown = SkrocDlugieSlowa(text, QFontMetrics(label->font()), std::max(120, width));
    label->setText(shown);
    if (shown != text)
        ustawPodpowiedz(label, text);
    progress.setLabel(label);
    progress.setMinimumWidth(std::min(kSzerokoscPostepu, free)); // the title reads whole
    progress.setMaximumWidth(free);
}

} // namespace

HttpReply hooksimpl::httpGet(const HttpRequest& request)
{
    HttpReply out;
    DownloadFailure why = DownloadFailure::None;
    out.ok = wykonajGet(request, out.status, out.error, why, [&](const QByteArray& chunk) {
        out.body += chunk;
        return true;
    });
    return out;
}

DownloadResult hooksimpl::download(const DownloadRequest& request)
{
    DownloadResult out;
    // Messages that arrive on their own wait until the download ends.
    const ZadanieModalne zadanie;
    QSaveFile file(request.path);
    // Unbuffered: a write that fails (a full disk, say) fails at once, with the system's reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        out.fileError = true;
        out.failure = DownloadFailure::File;
        out.error = bladZapisu(request.path, file);
        return out;
    }
    std::unique_ptr<QProgressDialog> progress;
    std::unique_ptr<TylkoDialog> onlyDialog;
    QTimer showProgress;
    if (!request.progressLabel.isEmpty()) {
        // Owned by the window the user is looking at (a modal picker too): it stays above that window,
        // and its "Anuluj" and Esc are not blocked by it.
        progress = std::make_unique<QProgressDialog>(
            QString(), QStringLiteral("Anuluj"), 0, 0, OknoUzytkownika());
        progress->setWindowTitle(QStringLiteral("Pobieranie zdjęć z internetu"));
        ustawOpisPostepu(*progress, request.progressLabel);
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        // Shown only by the timer below, never by the dialog's own clock.
        progress->setMinimumDuration(std::numeric_limits<int>::max());
        onlyDialog = std::make_unique<TylkoDialog>(progress.get());
        // Shown on top, with the focus, so that Esc reaches it; but not over a window that opened
        // meanwhile (a message): the dialog waits until that one is answered.
        showProgress.setSingleShot(true);
        QObject::connect(&showProgress, &QTimer::timeout, progress.get(),
            [p = progress.get(), only = onlyDialog.get(), timer = &showProgress] {
                if (only->nowyNaWierzchu()) {
                    timer->start(100);
                    return;
                }
                p->show();
                p->raise();
                p->activateWindow();
            });
        showProgress.start(kPokazPostepuMs);
    }
    HttpRequest get;
    get.url = request.url;
    get.timeoutMs = request.timeoutMs;
    get.totalTimeoutMs = request.totalTimeoutMs;
    get.maxBytes = request.maxBytes;
    int status = 0;
    bool writeFailed = false;
    const bool ok = wykonajGet(
        get, status, out.error, out.failure,
        [&](const QByteArray& chunk) {
            for (qint64 done = 0; done < chunk.size();) {
                const qint64 n = file.write(chunk.constData() + done, chunk.size() - done);
                if (n <= 0) {
                    writeFailed = true;
                    return false;
                }
                done += n;
            }
            return true;
        },
        progress.get());
    showProgress.stop();
    onlyDialog.reset();
    progress.reset();
    out.status = status;
    out.cancelled = out.failure == DownloadFailure::Cancelled;
    if (!ok || writeFailed) {
        if (writeFailed) {
            out.fileError = true;
            out.failure = DownloadFailure::File;
            out.error = bladZapisu(request.path, file);
        }
        file.cancelWriting();
        return out;
    }
    if (!file.commit()) {
        out.fileError = true;
        out.failure = DownloadFailure::File;
        out.error = bladZapisu(request.path, file);
        return out;
    }
    out.ok = true;
    return out;
}

QWidget* OknoUzytkownika()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return QApplication::activeWindow();
}

namespace {

int gZadania = 0; // tasks running
QList<std::function<void()>>& czekajace()
{
    static QList<std::function<void()>> lista;
    return lista;
}

} // namespace

ZadanieModalne::ZadanieModalne()
{
    ++gZadania;
}

ZadanieModalne::~ZadanieModalne()
{
    if (--gZadania > 0 || czekajace().isEmpty())
        return;
    // Shown from the event loop, after the task has unwound, one after another.
    QTimer::singleShot(0, qApp, [] {
        while (gZadania == 0 && !czekajace().isEmpty())
            czekajace().takeFirst()();
    });
}

bool ZadanieModalne::Trwa()
{
    return gZadania > 0;
}

void PokazPoZadaniu(std::function<void()> pokaz)
{
    if (!pokaz)
        return;
    if (gZadania == 0)
        pokaz();
    else
        czekajace().append(std::move(pokaz));
}

QString SkrocDlugieSlowa(const QString& tekst, const QFontMetrics& czcionka, int szerokosc)
{
    QString wynik;
    wynik.reserve(tekst.size());
    qsizetype i = 0;
    while (i < tekst.size()) {
        if (tekst.at(i).isSpace()) {
            wynik += tekst.at(i++);
            continue;
        }
        qsizetype j = i;
        while (j < tekst.size() && !tekst.at(j).isSpace())
            ++j;
        const QString slowo = tekst.mid(i, j - i);
        wynik += czcionka.horizontalAdvance(slowo) > szerokosc
            ? czcionka.elidedText(slowo, Qt::ElideMiddle, szerokosc)
            : slowo;
        i = j;
    }
    return wynik;
}

QString PodpowiedzZawijana(const QString& tekst)
{
    // Zero-width spaces are the break opportunities: they show nothing.
    constexpr char16_t przerwa = 0x200B;
    static const QString separatory = QStringLiteral("/\\.,;:?&=#@+-_~%|");
    QString wynik;
    wynik.reserve(tekst.size() + tekst.size() / 8);
    int bezPrzerwy = 0;
    for (const QChar c : tekst) {
        wynik += c;
        if (c.isSpace()) {
            bezPrzerwy = 0;
        } else if (!c.isHighSurrogate() && (separatory.contains(c) || ++bezPrzerwy >= 16)) {
            wynik += QChar(przerwa);
            bezPrzerwy = 0;
        }
    }
    return Qt::convertFromPlainText(wynik, Qt::WhiteSpaceNormal);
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
        return wybierzWDialogu(p, title, dir, filter, QFileDialog::ExistingFile).value(0);
    };
    h.openFiles = [](QWidget* p, const QString& title, const QString& dir, const QString& filter) {
        return wybierzWDialogu(p, title, dir, filter, QFileDialog::ExistingFiles);
    };
    h.saveFile = zapiszPlik;
    h.folder = [](QWidget* p, const QString& title, const QString& dir) {
        return wybierzWDialogu(p, title, dir, QString(), QFileDialog::Directory).value(0);
    };
    h.colour = wybierzKolor;
    h.openUrl = hooksimpl::openUrl;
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

WynikOtwarcia hooksimpl::openUrl(const QUrl& url)
{
    // Qt's own open reports success as soon as the opener starts: run it here, so that its exit
    // status tells whether anything opened the address.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // Not owned by anything: a program that stays in the opener's process (a browser) is not killed
    // when this program ends; the object goes once the opener ends.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({ url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded) });
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    WynikOtwarcia result(true);
    result.Proces = process;
    return result;
}

namespace {

void zglosNieotwarte(QWidget* parent, const QUrl& url, const QString& komunikat)
{
    QString text = komunikat;
    if (text.isEmpty() && url.isLocalFile()) {
        const QString file = QDir::toNativeSeparators(url.toLocalFile());
        text = QStringLiteral("Nie można otworzyć pliku [%1]!\nPowód: %2.")
                   .arg(file,
                       QFileInfo::exists(url.toLocalFile())
                           ? QStringLiteral("w systemie nie ma programu do otwierania takich plików")
                           : QStringLiteral("plik nie istnieje"));
    } else if (text.isEmpty()) {
        text = QStringLiteral("Nie można otworzyć adresu [%1]!\nPowód: w systemie nie ma przeglądarki "
                              "internetowej ani programu do otwierania takich adresów.")
                   .arg(url.toDisplayString());
    }
    hooks().warning(parent, gTytulAplikacji, text);
}

} // namespace

bool OtworzWPowloce(QWidget* parent, const QUrl& url, const QString& komunikat)
{
    const WynikOtwarcia result = hooks().openUrl(url);
    if (result.Proces) {
        // Told when the opener ends with a failure; the window goes on meanwhile.
        // A failure that comes while a download or a load runs waits until it ends.
        QObject::connect(result.Proces, &QProcess::finished, result.Proces,
            [window = QPointer<QWidget>(parent), url, komunikat](int code, QProcess::ExitStatus status) {
                if (status != QProcess::NormalExit || code != 0)
                    PokazPoZadaniu([window, url, komunikat] {
                        zglosNieotwarte(window ? window.data() : OknoUzytkownika(), url, komunikat);
                    });
            });
        return true;
    }
    if (result.Ok)
        return true;
    zglosNieotwarte(parent, url, komunikat);
    return false;
}

namespace {

// A failed allocation, or a container asked for more than can be had.
bool brakPamieci(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (const std::length_error&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

QString PowodWyjatku(std::exception_ptr error)
{
    return brakPamieci(error) ? QStringLiteral("zabrakło pamięci") : QStringLiteral("błąd wewnętrzny programu");
}

QString KomunikatWyjatku(std::exception_ptr error)
{
    if (brakPamieci(error))
        return QStringLiteral("Zabrakło pamięci, więc program nie mógł dokończyć tej czynności.\n"
                              "Zamknij inne programy i spróbuj ponownie.");
    return QStringLiteral("Wystąpił nieoczekiwany błąd programu, więc nie mógł on dokończyć tej czynności.");
}
