// Photo retrieval: local paths, the download cache named by MD5, the download question and its four
// answers, failed downloads; camera photos placed by the wizard (JPEG working copies made together) and a
// cancel while they are made.

#include "wizard_support.h"

#include "../render/image_support.h"
#include "genealogy/Tmd5.h"
#include "model/BezpiecznyPlik.h"
#include "model/GfPlikProjektu.h"
#include "testsupport.h"
#include "ui/Kreator.h"
#include "ui/Pobieranie.h"
#include "ui/WczytywanieZdjec.h"
#include "ui/WstawianieOsob.h"

#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>

#include <sys/stat.h>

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

// The four answers (and a dialog closed without one) for a first and a second photo of one command.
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

        {
            PartiaPobierania polecenie; // both photos belong to one command
            const QString pierwszy = gBazaWT.PlikZdjecia(1, true);
            EXPECT_EQ(pierwszy, p.pierwszyPobrany ? wPamieci(kUrl) : kUrl);
            EXPECT_EQ(pytania.size(), 1);
            const QString drugi = gBazaWT.PlikZdjecia(2, true);
            EXPECT_EQ(drugi, p.drugiPobrany ? wPamieci(kUrl2) : kUrl2);
            EXPECT_EQ(pytania.size(), p.drugiePytanie ? 2 : 1);
            EXPECT_EQ(int(pobrania.size()), int(p.pierwszyPobrany) + int(p.drugiPobrany));
            EXPECT_EQ(gBazaWT.PobierajWszystkie, p.przycisk == 1);
        }
        // "Tak na wszystkie" ends with its command; "Nie na wszystkie" lasts while the program runs.
        EXPECT_FALSE(gBazaWT.PobierajWszystkie);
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

// A photo path in the data file that is no regular file (a FIFO, a device, a folder, a file over the
// cap) is refused at once: the person is placed with its placeholder and the default size, no working
// copy is made and nothing is asked or reported.
TEST_F(PlacementPhoto, HostilePhotoPathsRefusedAtOnce)
{
    testsupport::HostilePaths paths;
    ASSERT_TRUE(testsupport::makeHostilePaths(
        QDir(tmp.path()), QStringLiteral(".jpg"), BezpiecznyPlik::LimitObrazu, paths));
    const QString &fifo = paths.fifo, &folder = paths.folder, &huge = paths.huge;
    int id = 40;
    for (const QString& sciezka : { fifo, QStringLiteral("/dev/zero"), folder, huge }) {
        SCOPED_TRACE(sciezka.toStdString());
        projekt.Dane.Elementy.clear();
        gBazaWT.DodajZdjecie(id, sciezka);
        gBazaWT.DodajOsobe(osoba(id, QStringLiteral("Ewa"), QStringLiteral("Lis"), 0, 1970, id));
        double w = 0, h = 0;
        {
            const testsupport::HangGuard guard;
            EXPECT_TRUE(WstawOsobeWT(gBazaWT.ZnajdzOsobe(id), 10, 20, w, h));
        }
        ASSERT_EQ(projekt.Dane.Elementy.size(), 1u);
        const GF_DaneItem& e = projekt.Dane.Elementy.front();
        EXPECT_EQ(e.ImgFileName, sciezka);
        EXPECT_FALSE(e.Image);
        EXPECT_DOUBLE_EQ(w, szerokoscDomyslna());
        EXPECT_DOUBLE_EQ(h, wysokoscDomyslna());
        EXPECT_TRUE(QDir(gWachlarzDraw.MediaFolder).entryList(QDir::Files).isEmpty());
        ++id;
    }
    EXPECT_TRUE(komunikaty.isEmpty());
    EXPECT_TRUE(pytania.isEmpty());
}

namespace {

// A camera-like JPEG photo: a gradient with a bright disc, so that scaling and orientation show.
QByteArray kameraJpeg(int w, int h, int odcien, quint16 orientacja)
{
    QImage obraz(w, h, QImage::Format_RGB32);
    QPainter p(&obraz);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor::fromHsv(odcien, 200, 240));
    g.setColorAt(1, QColor::fromHsv((odcien + 150) % 360, 220, 60));
    p.fillRect(obraz.rect(), g);
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(w / 8, h / 8, w / 4, h / 4));
    p.end();
    return imagetest::jpegWithOrientation(obraz, orientacja);
}

struct WizardPhotos : WizardFixture {
    WyborKreatora wybor;
    std::vector<QString> zrodla;

    /// Eight persons with JPEG photos of different shapes (the third turned by its EXIF orientation), or
    /// all with one photo, and a gallery template whose odd slots have no height, so the photo gives it.
    void przygotuj(int w, int h, bool jednoZdjecie = false)
    {
        std::vector<Slot> sloty;
        for (int i = 1; i <= 8; ++i)
            sloty.push_back({ QString::number(i), 60.0 * i, 100, 50, i % 2 ? 0.0 : 70.0 });
        wybor.NazwaSzablonu = QStringLiteral("pl_05_Galeria");
        for (int i = 0; i < 8; ++i) {
            const bool pionowe = i % 4 == 1 && !jednoZdjecie;
            const QString plik = tmp.filePath(QStringLiteral("zdjecie%1.jpg").arg(jednoZdjecie ? 0 : i));
            if (i == 0 || !jednoZdjecie) {
                EXPECT_TRUE(testsupport::writeAll(
                    plik, kameraJpeg(pionowe ? h : w, pionowe ? w : h, i * 40, i == 2 ? 6 : 1)));
            }
            zrodla.push_back(plik);
            gBazaWT.DodajZdjecie(300 + i, plik);
            gBazaWT.DodajOsobe(osoba(201 + i, QStringLiteral("Osoba%1").arg(i), QStringLiteral("Nowak"),
                i % 2, 1950 + i, 300 + i));
            wybor.WybraneOsoby << 201 + i;
        }
        wybor.Proband = 201;
        otworzSzablon(wybor.NazwaSzablonu, sloty);
        // Slots 60 points apart hold no printed caption: the page shows photos only.
        projekt.Line1Type = projekt.Line2Type = projekt.Line3Type = -1;
    }

    /// The picture every earlier version showed: the whole photo decoded upright and scaled to a third.
    static QImage dawnyObraz(const QString& plik)
    {
        QImageReader czytnik(plik);
        czytnik.setAutoTransform(true);
        const QImage caly = czytnik.read();
        return caly.scaled(
            caly.width() / 3, caly.height() / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
};

} // namespace

// The gallery with camera photos: every person in its slot, a side of 0 taken from the upright photo, a JPEG
// working copy of a third of the photo, and the picture of earlier versions within JPEG tolerance.
TEST_F(WizardPhotos, GalleryWithJpegPhotos)
{
    przygotuj(1200, 900);
    ASSERT_EQ(RozwinSzablon(nullptr, wybor), 1);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const GF_DaneItem e = osobaNaStronie(201 + i);
        const QImage dawny = dawnyObraz(zrodla[size_t(i)]);
        EXPECT_EQ(e.X, 60.0 * (i + 1));
        EXPECT_EQ(e.Y, 100);
        EXPECT_EQ(e.Width, 50);
        EXPECT_DOUBLE_EQ(e.Height, i % 2 ? 70.0 : 50.0 * dawny.height() / dawny.width());
        EXPECT_TRUE(e.ImgFileNameMD5.endsWith(QLatin1String(".jpg")));
        const QString kopia = QDir(gWachlarzDraw.MediaFolder).filePath(e.ImgFileNameMD5);
        QImageReader czytnik(kopia);
        EXPECT_EQ(czytnik.format(), QByteArray("jpeg"));
        ASSERT_TRUE(e.Image);
        ASSERT_EQ(e.Image->size(), dawny.size());
        EXPECT_EQ(QImage(kopia).size(), dawny.size());
        for (int y = 5; y < dawny.height(); y += 37)
            for (int x = 5; x < dawny.width(); x += 41)
                EXPECT_TRUE(imagetest::near(e.Image->pixelColor(x, y), dawny.pixelColor(x, y), 16))
                    << x << "," << y;
    }
    EXPECT_EQ(elementy(GF_TypOsoba).size(), 8u);
    EXPECT_TRUE(komunikaty.isEmpty());
}

// A cancel while the photos are made: the placed persons stay, those without a finished photo with their
// placeholder and a usable size; the project saves, opens again and then gets every photo. The worker
// threads are kept busy until the cancel, so no copy is made before it.
TEST_F(WizardPhotos, CancelLeavesConsistentProject)
{
    przygotuj(1200, 900);
    const int opoznienie = WczytywanieZdjec::OpoznienieOkna;
    WczytywanieZdjec::OpoznienieOkna = 0;
    QThreadPool& pula = *QThreadPool::globalInstance();
    const int watki = pula.maxThreadCount();
    QSemaphore zajete;
    for (int i = 0; i < watki; ++i)
        pula.start([&zajete] { zajete.acquire(); });
    int anulowane = 0;
    QTimer anuluj;
    QObject::connect(&anuluj, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* okno = qobject_cast<QProgressDialog*>(w); okno && okno->isVisible() && !anulowane) {
                EXPECT_EQ(okno->labelText(), QStringLiteral("Wczytywanie zdjęć… (0 z 8)"));
                ++anulowane;
                if (auto* przycisk = okno->findChild<QPushButton*>())
                    przycisk->click();
                zajete.release(watki);
            }
    });
    anuluj.start(1);
    QTimer::singleShot(5000, [&] {
        if (!anulowane) {
            ADD_FAILURE() << "no progress dialog";
            ++anulowane;
            zajete.release(watki);
        }
    });
    const int wynik = RozwinSzablon(nullptr, wybor);
    anuluj.stop();
    WczytywanieZdjec::OpoznienieOkna = opoznienie;
    pula.waitForDone();
    ASSERT_EQ(wynik, 1);
    EXPECT_EQ(anulowane, 1);

    int zObrazem = 0;
    for (const GF_DaneItem& e : elementy(GF_TypOsoba)) {
        zObrazem += e.Image ? 1 : 0;
        EXPECT_GT(e.Width, 0);
        EXPECT_GT(e.Height, 0);
        EXPECT_FALSE(e.ImgFileNameMD5.isEmpty());
    }
    EXPECT_EQ(elementy(GF_TypOsoba).size(), 8u);
    EXPECT_EQ(zObrazem, 0);

    const QString plik = tmp.filePath(QStringLiteral("po_anulowaniu.stnk"));
    QString blad;
    ASSERT_TRUE(ZapiszPlikProjektu(projekt, plik, false, &blad)) << blad.toStdString();
    const std::vector<GF_DaneItem> zapisane = elementy(GF_TypOsoba);
    projekt = GF_WachlarzProjekt();
    ASSERT_TRUE(WczytajPlikProjektu(projekt, plik, &blad)) << blad.toStdString();
    gView.ReloadItemImages(gWachlarzDraw.MediaFolder);
    const std::vector<GF_DaneItem> otwarte = elementy(GF_TypOsoba);
    ASSERT_EQ(otwarte.size(), zapisane.size());
    for (size_t i = 0; i < otwarte.size(); ++i) {
        EXPECT_EQ(otwarte[i].ImgFileNameMD5, zapisane[i].ImgFileNameMD5);
        EXPECT_NEAR(otwarte[i].Width, zapisane[i].Width, 0.01);
        EXPECT_NEAR(otwarte[i].Height, zapisane[i].Height, 0.01);
        EXPECT_TRUE(otwarte[i].Image) << i;
    }
}
