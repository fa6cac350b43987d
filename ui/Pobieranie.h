#pragma once
// Photos of the genealogical store given as URLs: the download question, the download itself and the
// local cache named by the MD5 digest of the data file's name and the URL. `WT_Baza::PlikZdjecia`
// (declared with the store) is defined here.

#include <QString>
#include <QStringList>

class QWidget;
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

/// Why a photo was not downloaded.
enum class BrakZdjecia {
    Przerwano, ///< the user cancelled ("Anuluj", Esc), this photo or the batch
    Zastoj, ///< the server stopped sending
    ZbytDlugo, ///< the download took longer than the limit
    ZaDuzy, ///< larger than the limit
    NieObraz, ///< the body is not a picture
    Adres, ///< an address that is not downloaded
    Siec, ///< no connection, or the server answered with an error
    Zapis, ///< the file could not be written
};

/// The photo downloads of one user command (placing persons, the wizard, a relative command, the
/// person editor, a preview in the picker), opened as a scope around it; nested batches belong to the
/// outermost one. "Anuluj" in any download ends the whole batch: the later photos of the batch are not
/// asked about nor downloaded. When the batch ends, one message lists the photos that were not
/// downloaded, each with its reason. A batch the user did not ask for (naZyczenie false: a preview)
/// says nothing about network failures and refused addresses of photos nobody was asked about.
class PartiaPobierania {
public:
    explicit PartiaPobierania(QWidget* parent = nullptr, bool naZyczenie = true);
    ~PartiaPobierania();
    PartiaPobierania(const PartiaPobierania&) = delete;
    PartiaPobierania& operator=(const PartiaPobierania&) = delete;

    /// Ends the batch: the outermost one shows its message (parent: the batch's window, else the one the
    /// user is looking at). Called by the destructor when not done before.
    void Zakoncz();

    /// The outermost batch in force, or null.
    static PartiaPobierania* Biezaca();
    /// True when the user cancelled a download of the batch.
    bool Przerwana() const { return mPrzerwana; }
    /// How many downloads of the batch were cancelled or failed so far (an address that is never
    /// downloaded does not count): a caller compares it before and after a photo.
    int Niepowodzenia() const { return mNiepowodzenia; }
    /// Records a photo that was not downloaded, and why (tekst: a detail such as the size limit or the
    /// write error; empty for the reason's own words). A cancel ends the batch.
    void Dodaj(const QString& url, BrakZdjecia powod, const QString& tekst = QString());
    /// Records that the user answered the download question with yes.
    void Zgoda() { mZgoda = true; }
    /// The answer "Tak na wszystkie": the store's `PobierajWszystkie` is set until the outermost batch
    /// ends (the end of the command), cancelled or not; the next command asks again.
    void TakNaWszystkie(WT_Baza& baza);
    /// The message as it stands (empty when nothing is to be told).
    QString Komunikat() const;

private:
    struct Brak {
        QString url;
        BrakZdjecia powod;
        QString tekst;
    };
    void zakonczTakNaWszystkie();

    QWidget* mRodzic;
    bool mNaZyczenie;
    bool mZakonczona = false;
    bool mPrzerwana = false;
    bool mZgoda = false;
    int mNiepowodzenia = 0;
    QList<Brak> mBraki;
    QList<WT_Baza*> mBazy; ///< the stores whose "Tak na wszystkie" ends with this batch
};

/// The Polish reason of a photo that was not downloaded, for the batch's message.
QString OpisBrakuZdjecia(BrakZdjecia powod, const QString& tekst = QString());

/// Downloads url into the file, showing a progress dialog with "Anuluj" while it runs (the rest of the
/// program takes no input meanwhile). With skipIfPresent an existing file is kept and true returned at
/// once. The file is written only by a complete download within the limits whose body decodes as a
/// picture; a failed, cancelled or oversize download, or one that is not a picture, leaves no file
/// behind (nor a partial one). Within a batch the failure goes to the batch's list (and a cancel ends
/// the batch); outside one, only a file that cannot be written (a full disk, say) is reported, in
/// Polish. Returns whether the file holds the download.
bool PobierzPlik(const QString& url, const QString& plik, bool skipIfPresent);

/// Steps of the cache for one remote URL: the cached file when present (no question); otherwise asks
/// (unless "Tak na wszystkie" was answered), downloads and returns the new file. Returns the URL itself
/// when the URL is not cached, the answer was no, the batch was cancelled or the download failed.
/// Honours and sets the store's switches `PobierajWszystkie` and `PobieranieWlaczone`. Runs within the
/// batch in force, or as a batch of its own that tells its failures at once. Only http and https
/// addresses are downloaded; others are refused without a question.
QString PlikZdjeciaZUrl(WT_Baza& baza, const QString& url);

/// A photo address typed by the user (the person editor's "Plik ze zdjęciem"): downloaded into the
/// store's download folder (gPathDownload while no data file set one) as in the picker, with the same
/// question, as a batch of its own. Returns the local file; empty when the answer was no, or the address
/// was refused or failed (the user has then been told why).
QString PobierzWpisaneZdjecie(QWidget* parent, WT_Baza& baza, const QString& url);

/// The same for a caller that wants only a local file: a local path comes back unchanged; for a remote
/// URL the cached or downloaded file, or empty when downloads are off, the photo was declined, the URL
/// is not cached or the download failed.
QString PobierzZdjecieZUrl(WT_Baza& baza, const QString& url);
