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

/// Downloads url into the file under the hour-glass cursor. With skipIfPresent an existing file is kept
/// and true returned at once. The file is written only by a complete, successful download; a failed
/// download leaves no file behind (nor a partial one). Returns whether the file holds the download.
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
