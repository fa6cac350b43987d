/*
 * Downloads the remote photos named in the genealogical data into a local cache folder and gathers
 * the failures of one command into a single message. A PartiaPobierania is a batch. The first one
 * made while none is current becomes current, and nested ones defer to it. When the outermost
 * batch ends, it clears the "Tak na wszystkie" answers and shows the failures it collected. Every
 * lookup goes through zdjecieZUrl, which names the cache file, reuses it when present, asks the
 * user and calls PobierzPlik. PobierzPlik runs the download through hooks within limityPobierania
 * and deletes a body that is not a readable picture.
 */
#include "ui/Pobieranie.h"

#include "genealogy/Tmd5.h"
#include "genealogy/WtBaza.h"
#include "model/BezpiecznyPlik.h"
#include "model/Globalneunit.h"
#include "ui/Foldery.h"
#include "ui/Hooks.h"
#include "ui/TWaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <utility>

namespace {

bool istnieje(const QString& plik)
{
    // An empty name is false without asking the file system, and a folder is not a file.
    return !plik.isEmpty() && QFileInfo(plik).isFile();
}

// The downloaded body is a picture the program can read.
bool jestObrazem(const QString& plik)
{
    // The format is judged from the bytes rather than the extension. read() decodes the whole
    // image, so a body whose header looks right but does not decode is still rejected.
    QImageReader reader(plik);
    reader.setDecideFormatFromContent(true);
    return reader.canRead() && !reader.read().isNull();
}

const QString kTytul = QStringLiteral("Pobieranie zdjęć z internetu");

// Only these are fetched; the other remote schemes are recognised but refused.
bool pobieralny(const QString& url)
{
    // The scheme is compared in lower case. ftp and ftps pass IsRemoteUrl but are refused here.
    const QString schemat = QUrl(url).scheme().toLower();
    return schemat == QLatin1String("http") || schemat == QLatin1String("https");
}

// A Polish sentence as a part of a longer one: first letter small, no closing full stop.
QString wTresci(QString zdanie)
{
    // For example, "Brak miejsca na dysku." becomes "brak miejsca na dysku". Only the first letter
    // is lowered.
    zdanie = zdanie.trimmed();
    if (zdanie.endsWith(QLatin1Char('.')))
        zdanie.chop(1);
    if (!zdanie.isEmpty())
        zdanie[0] = zdanie[0].toLower();
    return zdanie;
}

// The batch's record of a download that failed, by the download's own reason.
void zapiszNiepowodzenie(PartiaPobierania& partia, const QString& url, const DownloadResult& wynik)
{
    // The kinds of failure named here each map to their own reason. Network and None fall through
    // to the checks on the result's flags below.
    switch (wynik.failure) {
    case DownloadFailure::Cancelled:
        partia.Dodaj(url, BrakZdjecia::Przerwano);
        return;
    case DownloadFailure::Stalled:
        partia.Dodaj(url, BrakZdjecia::Zastoj);
        return;
    case DownloadFailure::TooSlow:
        partia.Dodaj(url, BrakZdjecia::ZbytDlugo);
        return;
    case DownloadFailure::TooLarge:
        partia.Dodaj(url, BrakZdjecia::ZaDuzy,
            QStringLiteral("plik jest większy niż %1 MB")
                .arg((limityPobierania().Rozmiar + 1024 * 1024 - 1) / (1024 * 1024)));
        return;
    case DownloadFailure::BadAddress:
        partia.Dodaj(url, BrakZdjecia::Adres);
        return;
    case DownloadFailure::File:
        partia.Dodaj(url, BrakZdjecia::Zapis, wTresci(wynik.error));
        return;
    case DownloadFailure::Network:
    case DownloadFailure::None:
        break;
    }
    // Fallback order: a file error, then a cancel, then an HTTP status of 300 or above reported
    // with its code, and otherwise a plain network failure.
    if (wynik.fileError)
        partia.Dodaj(url, BrakZdjecia::Zapis, wTresci(wynik.error));
    else if (wynik.cancelled)
        partia.Dodaj(url, BrakZdjecia::Przerwano);
    else if (wynik.status >= 300)
        partia.Dodaj(url, BrakZdjecia::Siec, QStringLiteral("serwer odpowiedział kodem %1").arg(wynik.status));
    else
        partia.Dodaj(url, BrakZdjecia::Siec);
}

// The outermost live batch, or null when there is none; every Dodaj made through Biezaca lands
// here.
PartiaPobierania* gPartia = nullptr;

} // namespace

PartiaPobierania::PartiaPobierania(QWidget* parent, bool naZyczenie)
    : mRodzic(parent)
    , mNaZyczenie(naZyczenie)
{
    // A batch made while another is current stays inner. Callers that record through Biezaca then
    // write into the outer batch.
    if (!gPartia)
        gPartia = this;
}

PartiaPobierania::~PartiaPobierania()
{
    // While the stack unwinds, no message is shown. The outermost batch still clears its "Tak na
    // wszystkie" answers and stops being current.
    if (std::uncaught_exceptions() > 0) {
        // The command is being abandoned: its handler tells the user; no message box meanwhile.
        if (gPartia == this) {
            gPartia = nullptr;
            zakonczTakNaWszystkie();
        }
        mZakonczona = true;
        return;
    }
    // A destructor is noexcept by default, so an exception leaving it would call std::terminate.
    try {
        Zakoncz();
    } catch (...) {
        // A message that could not be shown must not end the program.
    }
}

PartiaPobierania* PartiaPobierania::Biezaca()
{
    return gPartia;
}

void PartiaPobierania::Dodaj(const QString& url, BrakZdjecia powod, const QString& tekst)
{
    // A cancel marks the batch as interrupted, and PobierzPlik and zdjecieZUrl then stop fetching
    // for the rest of it.
    if (powod == BrakZdjecia::Przerwano)
        mPrzerwana = true;
    // The failure count grows even for a repeated URL, because it is taken before the duplicate
    // check; Adres is never counted.
    if (powod != BrakZdjecia::Adres)
        ++mNiepowodzenia;
    for (const Brak& b : mBraki)
        if (b.url == url)
            return; // one photo is named once, with its first reason
    mBraki.append({ url, powod, tekst });
}

QString OpisBrakuZdjecia(BrakZdjecia powod, const QString& tekst)
{
    // A text given by the caller replaces the stock description.
    if (!tekst.isEmpty())
        return tekst;
    switch (powod) {
    case BrakZdjecia::Przerwano:
        return QStringLiteral("pobieranie przerwano");
    case BrakZdjecia::Zastoj:
        return QStringLiteral("serwer przestał przysyłać dane");
    case BrakZdjecia::ZbytDlugo:
        return QStringLiteral("pobieranie trwało zbyt długo");
    case BrakZdjecia::ZaDuzy:
        return QStringLiteral("plik jest za duży");
    case BrakZdjecia::NieObraz:
        return QStringLiteral("pobrany plik nie jest zdjęciem");
    case BrakZdjecia::Adres:
        return QStringLiteral("tego adresu nie można pobrać");
    case BrakZdjecia::Siec:
        return QStringLiteral("nie można połączyć się z serwerem");
    case BrakZdjecia::Zapis:
        return QStringLiteral("nie można zapisać pliku");
    }
    return {};
}

QString PartiaPobierania::Komunikat() const
{
    QStringList linie;
    for (const Brak& b : mBraki) {
        // A photo nobody asked about whose server could not be reached (or whose address is not
        // downloaded) is not worth a message in a batch the user did not start.
        const bool cichy = b.powod == BrakZdjecia::Siec || b.powod == BrakZdjecia::Zastoj
            || b.powod == BrakZdjecia::ZbytDlugo || b.powod == BrakZdjecia::Adres;
        // Quiet reasons are shown only for a batch the user asked for or after the user agreed to
        // a download.
        if (cichy && !mNaZyczenie && !mZgoda)
            continue;
        linie.append(b.url + QStringLiteral(" – ") + OpisBrakuZdjecia(b.powod, b.tekst));
    }
    if (linie.isEmpty())
        return {};
    // One line gets a singular heading with a full stop. For more, the heading counts all of them
    // while the list is cut: 20 failures give 15 lines plus "… i jeszcze 5" under "(20)".
    if (linie.size() == 1)
        return QStringLiteral("Nie pobrano zdjęcia z internetu:\n\n") + linie.first() + u'.';
    const qsizetype ile = linie.size();
    constexpr qsizetype kMaksLinii = 15;
    if (ile > kMaksLinii) {
        linie = linie.mid(0, kMaksLinii);
        linie.append(QStringLiteral("… i jeszcze %1").arg(ile - kMaksLinii));
    }
    return QStringLiteral("Nie pobrano zdjęć z internetu (%1):\n\n").arg(ile) + linie.join(u'\n');
}

void PartiaPobierania::TakNaWszystkie(WT_Baza& baza)
{
    // The base is registered on the outermost batch, once, so that its flag is cleared when the
    // command ends.
    baza.PobierajWszystkie = true;
    PartiaPobierania* zewnetrzna = gPartia ? gPartia : this;
    if (!zewnetrzna->mBazy.contains(&baza))
        zewnetrzna->mBazy.append(&baza);
}

void PartiaPobierania::zakonczTakNaWszystkie()
{
    // std::exchange empties the list before the flags are cleared, so a second call does nothing.
    for (WT_Baza* baza : std::exchange(mBazy, {}))
        baza->PobierajWszystkie = false;
}

void PartiaPobierania::Zakoncz()
{
    // Repeat calls return at once, so the destructor after an explicit Zakoncz adds nothing.
    if (mZakonczona)
        return;
    mZakonczona = true;
    if (gPartia != this)
        return; // an inner batch: the outermost one tells
    gPartia = nullptr;
    // "Tak na wszystkie" was an answer for this command only: the next one asks again.
    zakonczTakNaWszystkie();
    const QString tekst = Komunikat();
    if (!tekst.isEmpty())
        hooks().warning(mRodzic ? mRodzic : OknoUzytkownika(), kTytul, tekst);
}

LimityPobierania& limityPobierania()
{
    // A function-local static, made on the first call and shared by reference. Changes made
    // through the returned reference hold for all later downloads. 5 * 60 * 1000 is five minutes
    // in milliseconds.
    static LimityPobierania limity { BezpiecznyPlik::LimitObrazu, 30000, 5 * 60 * 1000 };
    return limity;
}

bool IsRemoteUrl(const QString& path)
{
    const QString duze = path.toUpper();
    for (const char* schemat : { "HTTP://", "FTP://", "HTTPS://", "FTPS://" })
        if (duze.startsWith(QLatin1String(schemat)))
            return true;
    return false;
}

QString RozszerzenieUrl(const QString& url)
{
    // The extension is the text from the last dot, dot included, with 3 or 4 letters or digits
    // after it. ".jpg" and ".jpeg" pass, while "a.jpg?s=1" gives ".jpg?s=1" and so returns empty.
    const qsizetype kropka = url.lastIndexOf(QLatin1Char('.'));
    if (kropka < 0)
        return {};
    const QString ext = url.mid(kropka);
    if (ext.size() != 4 && ext.size() != 5)
        return {};
    // Only letters and digits: the extension becomes part of a local file name, so nothing in it may
    // lead elsewhere (separators, "..", a drive colon) or carry a query.
    for (qsizetype i = 1; i < ext.size(); ++i) {
        const char16_t c = ext.at(i).unicode();
        const bool zwykly = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!zwykly)
            return {};
    }
    return ext;
}

QString PlikWPamieciPodrecznej(const QString& folder, const QString& plikDanych, const QString& url)
{
    if (folder.isEmpty())
        return {};
    const QString ext = RozszerzenieUrl(url);
    if (ext.isEmpty())
        return {};
    QString wynik = folder;
    if (!wynik.endsWith(QLatin1Char('/')) && !wynik.endsWith(QLatin1Char('\\')))
        wynik += QLatin1Char('/');
    // The same URL from two data files gets two cache names, because the data file's path is
    // hashed with it.
    return wynik + SkrotMD5(plikDanych + url) + ext;
}

int PytajOPobranie(WT_Baza&, const QString& url)
{
    QString pokazany = url;
    pokazany.replace(QLatin1String("/"), QLatin1String(" / "));
    pokazany.replace(QLatin1String(" /  / "), QLatin1String("//"));
    const QString tresc = QStringLiteral("Czy chcesz pobrać zdjęcie z internetu?\r\n\r\n") + pokazany;
    const QStringList przyciski { QStringLiteral("Tak"), QStringLiteral("Tak na wszystkie"),
        QStringLiteral("Nie"), QStringLiteral("Nie na wszystkie") };
    const int indeks = hooks().taskDialog(
        OknoUzytkownika(), QStringLiteral("Pobieranie zdjęć z internetu"), tresc, przyciski);
    // Button i becomes PobierzTak + i, and any index outside 0–3 counts as PobierzNie.
    if (indeks < 0 || indeks > 3)
        return PobierzNie;
    return PobierzTak + indeks;
}

bool PobierzPlik(const QString& url, const QString& plik, bool skipIfPresent)
{
    if (plik.isEmpty())
        return false;
    const bool byl = istnieje(plik);
    // With skipIfPresent set, a file already on disk counts as success without any network access.
    if (skipIfPresent && byl)
        return true;
    PartiaPobierania* partia = PartiaPobierania::Biezaca();
    // Once a batch is interrupted, each later URL is only recorded as Przerwano.
    if (partia && partia->Przerwana()) {
        partia->Dodaj(url, BrakZdjecia::Przerwano);
        return false;
    }
    const QUrl adres(url);
    if (!adres.isValid()) {
        if (partia)
            partia->Dodaj(url, BrakZdjecia::Adres);
        return false;
    }
    // The download folder is the program's own: made when missing, and when it cannot be, the user is
    // told why, naming it.
    const QString folder = QFileInfo(plik).absolutePath();
    QString powodFolderu;
    if (!UtworzFolder(folder, &powodFolderu)) {
        const QString blad = QStringLiteral("Nie można zapisać pobranego pliku w folderze [%1]: %2.")
                                 .arg(QDir::toNativeSeparators(folder), powodFolderu);
        // Inside a batch the reason is collected for the final message; without one the user is
        // warned at once.
        if (partia)
            partia->Dodaj(url, BrakZdjecia::Zapis, wTresci(blad));
        else
            hooks().warning(OknoUzytkownika(), kTytul, blad);
        return false;
    }
    const LimityPobierania& limity = limityPobierania();
    DownloadRequest zadanie;
    zadanie.url = adres;
    zadanie.path = plik;
    zadanie.timeoutMs = limity.BezDanychMs;
    zadanie.totalTimeoutMs = limity.CalkowityMs;
    zadanie.maxBytes = limity.Rozmiar;
    zadanie.progressLabel = QStringLiteral("Pobieranie zdjęcia z internetu:\n") + url;
    DownloadResult wynik;
    {
        // The wait cursor lasts only for the download call.
        TWaitCursor kursor;
        wynik = hooks().download(zadanie);
    }
    // With a batch, a file error is reported through zapiszNiepowodzenie instead.
    if (wynik.fileError && !partia)
        hooks().warning(OknoUzytkownika(), kTytul, wynik.error);
    // Neither a failed transfer nor a body that is not a picture may stay: later runs would take the
    // file for the photo.
    bool dobry = wynik.ok && istnieje(plik);
    if (dobry && !jestObrazem(plik)) {
        QFile::remove(plik);
        dobry = false;
        if (partia)
            partia->Dodaj(url, BrakZdjecia::NieObraz);
    } else if (!dobry && partia) {
        zapiszNiepowodzenie(*partia, url, wynik);
    }
    // Only a file this call created is removed after a failure; one that was there before is kept.
    if (!dobry && !byl && istnieje(plik))
        QFile::remove(plik);
    return dobry;
}

namespace {

// The cache steps for a remote URL with the given download folder, within the batch in force.
QString zdjecieZUrl(WT_Baza& baza, const QString& url, const QString& folder)
{
    // A batch must be current. Each caller in this file makes its own before calling.
    PartiaPobierania& partia = *PartiaPobierania::Biezaca();
    const QString lokalny = PlikWPamieciPodrecznej(folder, baza.PlikDanych, url);
    if (lokalny.isEmpty()) {
        // Without a folder, the missing cache name is not reported.
        if (!folder.isEmpty())
            partia.Dodaj(url, BrakZdjecia::Adres,
                QStringLiteral("adres nie wskazuje pliku zdjęcia (np. .jpg lub .png)"));
        return url;
    }
    // A cached file is reused without asking and without checking the batch state.
    if (istnieje(lokalny))
        return lokalny;
    if (!pobieralny(url)) {
        partia.Dodaj(url, BrakZdjecia::Adres, QStringLiteral("pobierane są tylko adresy http i https"));
        return url;
    }
    if (partia.Przerwana()) {
        partia.Dodaj(url, BrakZdjecia::Przerwano);
        return url;
    }
    bool pobierz = baza.PobierajWszystkie;
    if (!pobierz) {
        const int odpowiedz = PytajOPobranie(baza, url);
        pobierz = odpowiedz == PobierzTak || odpowiedz == PobierzTakWszystkie;
        if (odpowiedz == PobierzTakWszystkie)
            partia.TakNaWszystkie(baza);
        // "Nie na wszystkie" turns downloads off for the base, and ending a batch does not turn
        // them back on.
        if (odpowiedz == PobierzNieWszystkie)
            baza.PobieranieWlaczone = false;
        if (pobierz)
            partia.Zgoda();
    }
    if (pobierz && PobierzPlik(url, lokalny, true))
        return lokalny;
    return url;
}

} // namespace

QString PlikZdjeciaZUrl(WT_Baza& baza, const QString& url)
{
    // If a batch is already current, this one is inner and its failures go to that batch.
    // Otherwise they are shown when the function returns.
    PartiaPobierania partia;
    return zdjecieZUrl(baza, url, baza.FolderPobierania);
}

QString PobierzZdjecieZUrl(WT_Baza& baza, const QString& url)
{
    if (!IsRemoteUrl(url))
        return url;
    // A remote URL with downloads off or no folder gives an empty string, not the URL.
    if (!baza.PobieranieWlaczone || baza.FolderPobierania.isEmpty())
        return {};
    const QString wynik = PlikZdjeciaZUrl(baza, url);
    // The URL coming back unchanged means no local file, which is reported as empty.
    return wynik == url ? QString() : wynik;
}

QString PobierzWpisaneZdjecie(QWidget* parent, WT_Baza& baza, const QString& url)
{
    PartiaPobierania wlasna(parent);
    PartiaPobierania& partia = *PartiaPobierania::Biezaca();
    if (!baza.PobieranieWlaczone) {
        partia.Dodaj(url, BrakZdjecia::Adres,
            QStringLiteral("pobieranie zdjęć z internetu wyłączono odpowiedzią „Nie na wszystkie”"));
        return {};
    }
    // A base without its own folder falls back to the global download folder.
    const QString folder = baza.FolderPobierania.isEmpty() ? gPathDownload : baza.FolderPobierania;
    if (folder.isEmpty()) {
        partia.Dodaj(url, BrakZdjecia::Adres, QStringLiteral("nie ma folderu na pobrane zdjęcia"));
        return {};
    }
    const QString wynik = zdjecieZUrl(baza, url, folder);
    return wynik == url ? QString() : wynik;
}

QString WT_Baza::PlikZdjecia(int idZdjecia, bool pobieranieDozwolone)
{
    const WT_Miltimedia* wpis = ZnajdzZdjecie(idZdjecia);
    if (!wpis)
        return {};
    const QString plik = wpis->Plik;
    // An unknown photo id gives an empty string. With downloads off or not allowed, no folder, or
    // a local path, the stored path is returned unchanged.
    if (!PobieranieWlaczone || !IsRemoteUrl(plik) || !pobieranieDozwolone || FolderPobierania.isEmpty())
        return plik;
    return PlikZdjeciaZUrl(*this, plik);
}
