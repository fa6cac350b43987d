// Photo retrieval: local paths, the download cache named by MD5, the download question and its four
// answers, failed downloads.

#include "placement_support.h"

#include "genealogy/Tmd5.h"
#include "ui/Pobieranie.h"
#include "ui/WstawianieOsob.h"

using namespace placementtest;

namespace {

const QString kUrl = QStringLiteral("http://zdjecia.example.pl/rodzina/anna.jpeg");
const QString kUrl2 = QStringLiteral("https://zdjecia.example.pl/rodzina/jan.png");

struct PlacementPhoto : Fixture {
    void SetUp() override
    {
        Fixture::SetUp();
        gBazaWT.DodajZdjecie(1, kUrl);
        gBazaWT.DodajZdjecie(2, kUrl2);
        gBazaWT.DodajZdjecie(3, QStringLiteral("/dom/zdjęcia/ala.jpg"));
    }
    QString wPamieci(const QString& url) const
    {
        return gPathDownload + SkrotMD5(gBazaWT.PlikDanych + url) + url.mid(url.lastIndexOf(u'.'));
    }
};

} // namespace

// A local path comes back unchanged, also with downloads allowed; an unknown photo id gives empty.
TEST_F(PlacementPhoto, LocalPathUnchanged)
{
    EXPECT_EQ(gBazaWT.PlikZdjecia(3, true), QStringLiteral("/dom/zdjęcia/ala.jpg"));
    EXPECT_EQ(gBazaWT.PlikZdjecia(3, false), QStringLiteral("/dom/zdjęcia/ala.jpg"));
    EXPECT_TRUE(gBazaWT.PlikZdjecia(99, true).isEmpty());
    EXPECT_TRUE(pytania.isEmpty());
    EXPECT_TRUE(pobrania.empty());
}

// Remote schemes are recognised in any letter case; other schemes and bare addresses are not.
TEST_F(PlacementPhoto, RemoteSchemes)
{
    for (const char* tak : { "http://a.pl/x.jpg", "HtTpS://a.pl/x.jpg", "ftp://a/x.jpg", "FTPS://a/x.jpg" })
        EXPECT_TRUE(IsRemoteUrl(QString::fromLatin1(tak))) << tak;
    for (const char* nie : { "file:///a/x.jpg", "www.a.pl/x.jpg", "/http://x.jpg", "", "C:\\x.jpg" })
        EXPECT_FALSE(IsRemoteUrl(QString::fromLatin1(nie))) << nie;
}

// The first use asks, downloads into the cache (32 hex digits + the URL's extension) and the next
// use takes the cached file without asking or downloading again.
TEST_F(PlacementPhoto, CachedUrlReusedWithoutAsking)
{
    odpowiedz = 0; // "Tak"
    const QString plik = gBazaWT.PlikZdjecia(1, true);
    EXPECT_EQ(plik, wPamieci(kUrl));
    EXPECT_TRUE(QFileInfo(plik).isFile());
    const QString nazwa = QFileInfo(plik).fileName();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}\\.jpeg$")).match(nazwa).hasMatch())
        << nazwa.toStdString();
    ASSERT_EQ(pytania.size(), 1);
    EXPECT_EQ(pytania[0],
        QStringLiteral("Czy chcesz pobrać zdjęcie z internetu?\r\n\r\n"
                       "http://zdjecia.example.pl / rodzina / anna.jpeg"));
    EXPECT_EQ(pobrania, std::vector<QString> { kUrl });

    EXPECT_EQ(gBazaWT.PlikZdjecia(1, true), plik);
    EXPECT_EQ(pytania.size(), 1);
    EXPECT_EQ(pobrania.size(), 1u);
    // Not allowed (the picker's list column): the URL itself, no question.
    EXPECT_EQ(gBazaWT.PlikZdjecia(2, false), kUrl2);
    EXPECT_EQ(pytania.size(), 1);
}

// The cache name depends on the data file too; without a download folder nothing is cached.
TEST_F(PlacementPhoto, CacheNameByDataFileAndFolder)
{
    const QString a = PlikWPamieciPodrecznej(gPathDownload, QStringLiteral("/dane/a.wt"), kUrl);
    const QString b = PlikWPamieciPodrecznej(gPathDownload, QStringLiteral("/dane/b.wt"), kUrl);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, gPathDownload + SkrotMD5(QStringLiteral("/dane/a.wt") + kUrl) + QStringLiteral(".jpeg"));
    // A folder without a closing separator still gets one.
    EXPECT_EQ(PlikWPamieciPodrecznej(QStringLiteral("/tmp/pobrane"), QStringLiteral("/dane/a.wt"), kUrl),
        QStringLiteral("/tmp/pobrane/") + SkrotMD5(QStringLiteral("/dane/a.wt") + kUrl)
            + QStringLiteral(".jpeg"));

    gBazaWT.FolderPobierania.clear();
    EXPECT_EQ(gBazaWT.PlikZdjecia(1, true), kUrl);
    EXPECT_TRUE(pytania.isEmpty());
}

// Only an extension of three or four letters or digits names a cache file: a query after it, no
// extension, or one that would reach into another folder leaves the URL uncached and unasked.
TEST_F(PlacementPhoto, UnusableExtensionsAreNeverCached)
{
    const char* adresy[] = {
        "http://a.pl/zdjecie.jpg?size=2", // query after the extension
        "http://host.pl/a", // ".pl/a": would be a sub-folder of the cache
        "http://host.pl/..", // too short
        "http://host.pl/x.j/g", // separator in the extension
        "http://host.pl/x.j\\g", "http://host.pl/x.j:g", "http://host.pl/x.j g", "http://host.pl/x.ję",
        "http://host.pl/x.jpegx", // too long
    };
    int id = 100;
    for (const char* a : adresy) {
        const QString url = QString::fromUtf8(a);
        EXPECT_TRUE(RozszerzenieUrl(url).isEmpty()) << a;
        gBazaWT.DodajZdjecie(id, url);
        EXPECT_EQ(gBazaWT.PlikZdjecia(id, true), url) << a;
        ++id;
    }
    EXPECT_EQ(RozszerzenieUrl(QStringLiteral("http://a.pl/x.JPG")), QStringLiteral(".JPG"));
    EXPECT_EQ(RozszerzenieUrl(QStringLiteral("http://a.pl/x.webp")), QStringLiteral(".webp"));
    EXPECT_TRUE(pytania.isEmpty());
    EXPECT_TRUE(pobrania.empty());
    EXPECT_TRUE(QDir(gPathDownload).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The four answers (and a dialog closed without one) for a first and a second photo.
TEST_F(PlacementPhoto, FourAnswers)
{
    struct Przypadek {
        int przycisk; // index of the button pressed, -1 closed
        bool pierwszyPobrany;
        bool drugiePytanie; // the second photo asks again
        bool drugiPobrany;
    } przypadki[] = {
        { 0, true, true, true }, // "Tak": asked again next time
        { 1, true, false, true }, // "Tak na wszystkie": every later photo without a question
        { 2, false, true, false }, // "Nie": asked again next time (which answers "Nie" again)
        { 3, false, false, false }, // "Nie na wszystkie": every later photo stays its URL
        { -1, false, true, false }, // closed: like "Nie"
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.przycisk);
        gBazaWT.PobierajWszystkie = false;
        gBazaWT.PobieranieWlaczone = true;
        QDir(gPathDownload).removeRecursively();
        pytania.clear();
        pobrania.clear();
        odpowiedz = p.przycisk;

        const QString pierwszy = gBazaWT.PlikZdjecia(1, true);
        EXPECT_EQ(pierwszy, p.pierwszyPobrany ? wPamieci(kUrl) : kUrl);
        EXPECT_EQ(pytania.size(), 1);
        const QString drugi = gBazaWT.PlikZdjecia(2, true);
        EXPECT_EQ(drugi, p.drugiPobrany ? wPamieci(kUrl2) : kUrl2);
        EXPECT_EQ(pytania.size(), p.drugiePytanie ? 2 : 1);
        EXPECT_EQ(int(pobrania.size()), int(p.pierwszyPobrany) + int(p.drugiPobrany));
        EXPECT_EQ(gBazaWT.PobierajWszystkie, p.przycisk == 1);
        EXPECT_EQ(gBazaWT.PobieranieWlaczone, p.przycisk != 3);
    }
    EXPECT_EQ(PytajOPobranie(gBazaWT, kUrl), PobierzNie);
}

// After "Nie na wszystkie" even a photo already in the cache comes back as its URL.
TEST_F(PlacementPhoto, DownloadsOffIgnoreTheCache)
{
    odpowiedz = 0;
    const QString plik = gBazaWT.PlikZdjecia(1, true);
    ASSERT_TRUE(QFileInfo(plik).isFile());
    odpowiedz = 3;
    EXPECT_EQ(gBazaWT.PlikZdjecia(2, true), kUrl2);
    EXPECT_EQ(gBazaWT.PlikZdjecia(1, true), kUrl);
    EXPECT_EQ(pytania.size(), 2);
}

// A failed download returns the URL, leaves no file (not even the part that arrived) and asks again
// at the next use.
TEST_F(PlacementPhoto, FailedDownload)
{
    odpowiedz = 0;
    pobierz = [](const QUrl&, const QString& path) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("\x89PNG partial");
        return DownloadResult { false, QStringLiteral("HTTP 404") };
    };
    EXPECT_EQ(gBazaWT.PlikZdjecia(1, true), kUrl);
    EXPECT_FALSE(QFileInfo::exists(wPamieci(kUrl)));
    EXPECT_EQ(gBazaWT.PlikZdjecia(1, true), kUrl);
    EXPECT_EQ(pytania.size(), 2);
    EXPECT_EQ(pobrania.size(), 2u);
    EXPECT_FALSE(PobierzPlik(kUrl, wPamieci(kUrl), true));
    EXPECT_TRUE(PobierzZdjecieZUrl(gBazaWT, kUrl).isEmpty());
    EXPECT_EQ(PobierzZdjecieZUrl(gBazaWT, QStringLiteral("/dom/a.jpg")), QStringLiteral("/dom/a.jpg"));
}

// A placed person whose photo is a URL gets the downloaded file as its picture.
TEST_F(PlacementPhoto, PlacedPersonWithDownloadedPhoto)
{
    odpowiedz = 0;
    gBazaWT.DodajOsobe(osoba(5, QStringLiteral("Anna"), QStringLiteral("Lis"), 0, 1980, 1));
    double w = 0, h = 0;
    ASSERT_TRUE(WstawOsobeWT(gBazaWT.ZnajdzOsobe(5), 0, 0, w, h));
    const GF_DaneItem& e = projekt.Dane.Elementy[0];
    EXPECT_EQ(e.ImgFileName, wPamieci(kUrl));
    ASSERT_TRUE(e.Image);
    EXPECT_DOUBLE_EQ(h, w * 2); // the downloaded picture is 40 × 80

    // Refused: the item keeps the URL, has no picture and gets the default size.
    gBazaWT.DodajOsobe(osoba(6, QStringLiteral("Jan"), QStringLiteral("Lis"), 1, 1980, 2));
    odpowiedz = 2;
    ASSERT_TRUE(WstawOsobeWT(gBazaWT.ZnajdzOsobe(6), 0, 0, w, h));
    EXPECT_EQ(projekt.Dane.Elementy[1].ImgFileName, kUrl2);
    EXPECT_FALSE(projekt.Dane.Elementy[1].Image);
    EXPECT_DOUBLE_EQ(w, szerokoscDomyslna());
    EXPECT_DOUBLE_EQ(h, wysokoscDomyslna());
}
