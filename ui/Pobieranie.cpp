#include "ui/Pobieranie.h"

#include "genealogy/Tmd5.h"
#include "genealogy/WtBaza.h"
#include "model/BezpiecznyPlik.h"
#include "ui/Hooks.h"
#include "ui/TWaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <QUrl>

namespace {

bool istnieje(const QString& plik)
{
    return !plik.isEmpty() && QFileInfo(plik).isFile();
}

// The downloaded body is a picture the program can read.
bool jestObrazem(const QString& plik)
{
    QImageReader reader(plik);
    reader.setDecideFormatFromContent(true);
    return reader.canRead() && !reader.read().isNull();
}

} // namespace

LimityPobierania& limityPobierania()
{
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
        QApplication::activeWindow(), QStringLiteral("Pobieranie zdjęć z internetu"), tresc, przyciski);
    if (indeks < 0 || indeks > 3)
        return PobierzNie;
    return PobierzTak + indeks;
}

bool PobierzPlik(const QString& url, const QString& plik, bool skipIfPresent)
{
    if (plik.isEmpty())
        return false;
    const bool byl = istnieje(plik);
    if (skipIfPresent && byl)
        return true;
    const QUrl adres(url);
    if (!adres.isValid())
        return false;
    QDir().mkpath(QFileInfo(plik).absolutePath());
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
        TWaitCursor kursor;
        wynik = hooks().download(zadanie);
    }
    if (wynik.fileError)
        hooks().warning(QApplication::activeWindow(), QStringLiteral("Pobieranie zdjęć z internetu"),
            QStringLiteral("Nie można zapisać pobranego zdjęcia. ") + wynik.error);
    // Neither a failed transfer nor a body that is not a picture may stay: later runs would take the
    // file for the photo.
    bool dobry = wynik.ok && istnieje(plik);
    if (dobry && !jestObrazem(plik)) {
        QFile::remove(plik);
        dobry = false;
    }
    if (!dobry && !byl && istnieje(plik))
        QFile::remove(plik);
    return dobry;
}

QString PlikZdjeciaZUrl(WT_Baza& baza, const QString& url)
{
    const QString lokalny = PlikWPamieciPodrecznej(baza.FolderPobierania, baza.PlikDanych, url);
    if (lokalny.isEmpty())
        return url;
    if (istnieje(lokalny))
        return lokalny;
    bool pobierz = baza.PobierajWszystkie;
    if (!pobierz) {
        const int odpowiedz = PytajOPobranie(baza, url);
        pobierz = odpowiedz == PobierzTak || odpowiedz == PobierzTakWszystkie;
        if (odpowiedz == PobierzTakWszystkie)
            baza.PobierajWszystkie = true;
        if (odpowiedz == PobierzNieWszystkie)
            baza.PobieranieWlaczone = false;
    }
    if (pobierz && PobierzPlik(url, lokalny, true))
        return lokalny;
    return url;
}

QString PobierzZdjecieZUrl(WT_Baza& baza, const QString& url)
{
    if (!IsRemoteUrl(url))
        return url;
    if (!baza.PobieranieWlaczone || baza.FolderPobierania.isEmpty())
        return {};
    const QString wynik = PlikZdjeciaZUrl(baza, url);
    return wynik == url ? QString() : wynik;
}

QString WT_Baza::PlikZdjecia(int idZdjecia, bool pobieranieDozwolone)
{
    const WT_Miltimedia* wpis = ZnajdzZdjecie(idZdjecia);
    if (!wpis)
        return {};
    const QString plik = wpis->Plik;
    if (!PobieranieWlaczone || !IsRemoteUrl(plik) || !pobieranieDozwolone || FolderPobierania.isEmpty())
        return plik;
    return PlikZdjeciaZUrl(*this, plik);
}
