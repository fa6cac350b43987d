#pragma once
// The one injectable set of platform hooks: every message box, file/folder/colour dialog, shell open,
// beep, clock, HTTP call and the wallpaper call of the user interface goes through hooks(), so that
// every command can be driven headless. Tests replace single members with a ScopedHooks.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <functional>
#include <optional>

class QFontMetrics;
class QWidget;

/// Answer of the "Uwaga" Yes/No/Cancel question. Closing the box counts as Cancel.
enum class Odpowiedz { Tak, Nie, Anuluj };

/// Result of a synchronous HTTP GET.
struct HttpReply {
    bool ok = false; ///< true only for a finished transfer with a 2xx status
    int status = 0; ///< HTTP status code, 0 when none arrived
    QByteArray body; ///< the reply body (also filled for an error status when the server sent one)
    QString error; ///< why it failed (empty when ok)
};

/// What a GET sends besides the URL.
struct HttpRequest {
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers; ///< extra raw headers
    int timeoutMs = 10000; ///< transfer timeout: no data for this long aborts the request
    int totalTimeoutMs = 0; ///< when above 0, the whole request is aborted after this long
    qint64 maxBytes = 0; ///< when above 0, a body announced or grown beyond this many bytes is refused
};

/// What a download asks for besides its URL.
struct DownloadRequest {
    QUrl url;
    QString path; ///< the file written; only a complete, successful download replaces it
    int timeoutMs = 30000; ///< no data for this long aborts the download
    int totalTimeoutMs = 0; ///< when above 0, the whole download is aborted after this long
    qint64 maxBytes = 0; ///< when above 0, a body announced or grown beyond this many bytes is refused
    /// When not empty: a progress dialog with this text and the button "Anuluj" shows while the
    /// download runs, above the window the user is looking at (OknoUzytkownika) and owned by it; every
    /// other input of the program stays blocked until it ends.
    QString progressLabel;
};

/// Why a download failed.
enum class DownloadFailure {
    None, ///< it did not fail, or a reason was not told (see error)
    Cancelled, ///< "Anuluj", Esc or the dialog closed
    Stalled, ///< no data for the request's timeoutMs
    TooSlow, ///< the whole download took longer than totalTimeoutMs
    TooLarge, ///< announced or grown beyond maxBytes
    BadAddress, ///< an address that is not downloaded (unknown scheme, malformed, unsafe redirect)
    Network, ///< no connection, or the server answered with an error status
    File, ///< the file could not be written
};

/// Result of a download into a file.
struct DownloadResult {
    bool ok = false;
    QString error;
    bool cancelled = false; ///< the user pressed "Anuluj"
    bool fileError = false; ///< the file could not be written; error gives the Polish reason
    DownloadFailure failure = DownloadFailure::None;
    int status = 0; ///< HTTP status code, 0 when none arrived
};

/// What the shell open gives back at once: whether the desktop took the address, or the opener still
/// running (`Proces`), whose exit status tells later whether anything opened it. A plain bool converts.
struct WynikOtwarcia {
    WynikOtwarcia(bool ok = false)
        : Ok(ok)
    {
    }
    bool Ok;
    QPointer<QProcess> Proces; ///< the opener, until it ends; a status other than 0 is a failure
};

/// The hooks. Every member has a default that uses the real Qt call (see defaultHooks()).
struct Hooks {
    // Message boxes: parent, caption, text. Buttons are Polish ("OK").
    std::function<void(QWidget*, const QString&, const QString&)> information;
    std::function<void(QWidget*, const QString&, const QString&)> warning;
    std::function<void(QWidget*, const QString&, const QString&)> error;
    /// The question with the buttons "Tak", "Nie", "Anuluj": parent, caption (usually "Uwaga"), text.
    std::function<Odpowiedz(QWidget*, const QString&, const QString&)> question;
    /// Task dialog with custom buttons (question icon): parent, window title, content, button texts in
    /// order. Returns the index of the button pressed, or -1 when the dialog was closed without one.
    std::function<int(QWidget*, const QString&, const QString&, const QStringList&)> taskDialog;

    /// Open dialog: parent, title, folder or start file, filter. Empty when cancelled.
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)> openFile;
    /// Multi-select open dialog: parent, title, folder, filter. Empty when cancelled.
    std::function<QStringList(QWidget*, const QString&, const QString&, const QString&)> openFiles;
    /// Save dialog: parent, title, start file (folder + proposed name), filter, default extension
    /// without the dot (added when the chosen name has none). Empty when cancelled.
    std::function<QString(QWidget*, const QString&, const QString&, const QString&, const QString&)> saveFile;
    /// Folder dialog: parent, title, start folder. Empty when cancelled.
    std::function<QString(QWidget*, const QString&, const QString&)> folder;
    /// Colour dialog: parent, start colour as a platform colour int (red in the lowest byte).
    /// Returns the chosen colour in the same form, nothing when cancelled.
    std::function<std::optional<int>(QWidget*, int)> colour;

    /// Shell "open" of a URL or local file (QUrl::fromLocalFile): false when the desktop refused it
    /// at once; the default runs `xdg-open` and hands back the running process.
    std::function<WynikOtwarcia(const QUrl&)> openUrl;
    /// The platform's beep.
    std::function<void()> beep;
    /// The clock: local date and time now.
    std::function<QDateTime()> now;

    /// Synchronous HTTP GET (runs a local event loop; never longer than the transfer timeout
    /// without data).
    std::function<HttpReply(const HttpRequest&)> httpGet;
    /// Downloads a URL into a file. The file is written only when the whole body arrived with a
    /// 2xx status within the request's limits; otherwise an existing file is left as it was.
    std::function<DownloadResult(const DownloadRequest&)> download;
    /// Makes the picture file the desktop wallpaper: path, out error text (Polish). True on success.
    std::function<bool(const QString&, QString*)> setWallpaper;
};

/// The hooks in force. Never null members: missing members of an override fall back to the defaults.
Hooks& hooks();

/// The default, real implementations.
Hooks defaultHooks();

/// Today's date by the clock hook.
inline QDate dzisiaj()
{
    return hooks().now().date();
}

/// Replaces some hooks for the lifetime of the object (tests): members left empty in the given set
/// keep their current implementation. Restores the previous set on destruction.
class ScopedHooks {
public:
    explicit ScopedHooks(const Hooks& replacement);
    ~ScopedHooks();
    ScopedHooks(const ScopedHooks&) = delete;
    ScopedHooks& operator=(const ScopedHooks&) = delete;

private:
    Hooks saved_;
};

/// The window the user is looking at: the top modal dialog, else the program's main window (else the
/// active window). Windows that show while some work runs take it as their parent, so they stay above it.
QWidget* OknoUzytkownika();

/// A long task that holds the rest of the program's input while it runs (a download with its progress
/// window, the load of a project), as a scope around it. Tasks nest. While one runs, a message that
/// arrives on its own (the opener of a link that fails late) waits: PokazPoZadaniu shows it from the
/// event loop once the last task has ended, so that no window opens under or inside the task.
class ZadanieModalne {
public:
    ZadanieModalne();
    ~ZadanieModalne();
    ZadanieModalne(const ZadanieModalne&) = delete;
    ZadanieModalne& operator=(const ZadanieModalne&) = delete;

    /// True while some task runs.
    static bool Trwa();
};

/// Runs `pokaz` (which shows a message) at once when no ZadanieModalne runs; otherwise when the last
/// one has ended, in the order the calls came.
void PokazPoZadaniu(std::function<void()> pokaz);

/// The text with every run of non-blank characters (an address, a path) wider than `szerokosc` pixels
/// in the font shortened in its middle with "…", so that a window never grows wider than the screen nor
/// cuts a name at its edge; the rest of the text is kept as it is, to be wrapped between words.
QString SkrocDlugieSlowa(const QString& tekst, const QFontMetrics& czcionka, int szerokosc);

/// A tooltip's text (a whole address or path) as rich text that wraps within the screen: the words
/// between blanks may break after the separators of a path or an address ("/", "\\", ".", "?", "&",
/// ...) and every 16 characters that have none, and lines break where the text has them.
QString PodpowiedzZawijana(const QString& tekst);

// The default implementations, callable directly (tests exercise them against a local server).
namespace hooksimpl {
HttpReply httpGet(const HttpRequest& request);
WynikOtwarcia openUrl(const QUrl& url);
DownloadResult download(const DownloadRequest& request);
}

/// Opens a URL or local file with the desktop's program for it (the openUrl hook), the one way every
/// link and file is opened. When the desktop cannot open it, tells the user in Polish, naming the file
/// or address and the reason (or gives `komunikat` when not empty): at once when it was refused (false
/// then), or when the opener ends with a failure, without holding the window up while it runs.
bool OtworzWPowloce(QWidget* parent, const QUrl& url, const QString& komunikat = {});

/// The Polish reason of an exception: "zabrakło pamięci" for a failed allocation, else "błąd wewnętrzny
/// programu"; never the exception's own (English, technical) name.
QString PowodWyjatku(std::exception_ptr error);

/// The Polish text of an error box for an exception that reached the top of the program: it says what
/// happened in the user's words (by PowodWyjatku) and never shows the exception's own name.
QString KomunikatWyjatku(std::exception_ptr error);
