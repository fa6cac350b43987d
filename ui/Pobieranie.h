#pragma once
// Photos of the genealogical store given as URLs: the download question, the download itself and the
// local cache named by the MD5 digest of the data file's name and the URL. `WT_Baza::PlikZdjecia`
// (declared with the store) is defined here.

#include <QString>

class WT_Baza;

/// Answer codes of the download question.
enum OdpowiedzPobierania : int {
    PobierzTak = 100, ///< "Tak"
    PobierzTakWszystkie = 101, ///< "Tak na wszystkie"
    PobierzNie = 102, ///< "Nie" (also a dialog closed without a button)
    PobierzNieWszystkie = 103, ///< "Nie na wszystkie"
};

/// True when the path begins, in any letter case, with "HTTP://", "FTP://", "HTTPS://" or "FTPS://".
bool IsRemoteUrl(const QString& path);

/// The extension under which a URL's photo is cached: "." followed by three or four ASCII letters or
/// digits taken from the URL's last dot on (letter case kept); empty when the URL has no such extension
/// (no dot, a query after it, a path separator, a colon or any other character in it). Such URLs are
/// never cached.
QString RozszerzenieUrl(const QString& url);

/// The cache file of a URL for a data file: folder + SkrotMD5(data file + URL) + extension. Empty when
/// the folder is empty or the URL has no usable extension.
QString PlikWPamieciPodrecznej(const QString& folder, const QString& plikDanych, const QString& url);

/// The question "Czy chcesz pobrać zdjęcie z internetu?" with the four answers; returns the answer code
/// (PobierzNie when the dialog was closed without one). The store is the one the answer is for.
int PytajOPobranie(WT_Baza& baza, const QString& url);

/// The limits of a photo download.
struct LimityPobierania {
    qint64 Rozmiar; ///< the largest body taken, in bytes (announced or received)
    int BezDanychMs; ///< no data for this long ends a download
    int CalkowityMs; ///< the longest a download may take
};

/// The limits in force (a picture's read cap, 30 s without data, 5 minutes in all); tests shorten them.
LimityPobierania& limityPobierania();

/// Downloads url into the file, showing a progress dialog with "Anuluj" while it runs (the rest of the
/// program takes no input meanwhile). With skipIfPresent an existing file is kept and true returned at
/// once. The file is written only by a complete download within the limits whose body decodes as a
/// picture; a failed, cancelled or oversize download, or one that is not a picture, leaves no file
/// behind (nor a partial one). A file that cannot be written (a full disk, say) is reported in Polish.
/// Returns whether the file holds the download.
bool PobierzPlik(const QString& url, const QString& plik, bool skipIfPresent);

/// Steps of the cache for one remote URL: the cached file when present (no question); otherwise asks
/// (unless "Tak na wszystkie" was answered), downloads and returns the new file. Returns the URL itself
/// when the URL is not cached, the answer was no, or the download failed. Honours and sets the store's
/// switches `PobierajWszystkie` and `PobieranieWlaczone`.
QString PlikZdjeciaZUrl(WT_Baza& baza, const QString& url);

/// The same for a caller that wants only a local file: a local path comes back unchanged; for a remote
/// URL the cached or downloaded file, or empty when downloads are off, the photo was declined, the URL
/// is not cached or the download failed.
QString PobierzZdjecieZUrl(WT_Baza& baza, const QString& url);
