// An http address typed into the person editor's "Plik ze zdjęciem": "Zapisz" downloads it as the
// picker does, with the same question, or refuses it with a message; a photo that was not downloaded
// leaves the person's photo as it was. "Pobierz z WT" whose photo download is cancelled or fails
// changes nothing of the person.

#include "commands_support.h"
#include "genealogy/Tmd5.h"
#include "genealogy/WtBaza.h"
#include "render/Gfviewunit.h"
#include "ui/Edytory.h"
#include "ui/Personedycjaobiektu.h"
#include "ui/Pobieranie.h"

#include <QPushButton>

#include <ostream>

using namespace commandstest;

namespace {

struct Wpisany {
    const char* nazwa;
    const char* adres;
    int przycisk; ///< the answer to the download question (index of "Tak", "Tak na wszystkie", …)
    bool serwerOdpowiada; ///< the fake download succeeds; otherwise the server answers 404
    bool pytanie; ///< the download question is shown
    const char* powod; ///< the reason the message gives; nullptr: no message
    bool pobrane;
};

void PrintTo(const Wpisany& p, std::ostream* os)
{
    *os << p.nazwa;
}

// The main window with an old photo file, and the questions and downloads seen.
class EditorDownload : public CommandsTest {
protected:
    QStringList pytania;
    QStringList pobrania;
    QString stare;

    void SetUp() override
    {
        CommandsTest::SetUp();
        gBazaWT = WT_Baza();
        stare = dir.filePath(QStringLiteral("babcia.png"));
        QImage obraz(30, 40, QImage::Format_RGB32);
        obraz.fill(Qt::blue);
        ASSERT_TRUE(obraz.save(stare, "PNG"));
    }
    void TearDown() override
    {
        gBazaWT = WT_Baza();
        CommandsTest::TearDown();
    }

    /// The one message of a photo not downloaded, with its reason; none when `powod` is null.
    void komunikat(const QString& adres, const char* powod)
    {
        if (!powod) {
            EXPECT_TRUE(rec.warnings.isEmpty()) << rec.warnings.join(u'\n').toStdString();
            return;
        }
        ASSERT_EQ(rec.warnings.size(), 1);
        EXPECT_EQ(rec.warnings[0],
            QStringLiteral("Nie pobrano zdjęcia z internetu:\n\n") + adres + QStringLiteral(" – ")
                + QString::fromUtf8(powod) + u'.');
    }

    /// Hooks whose download question answers with the button `przycisk` and whose download writes a
    /// picture, or fails with `niepowodzenie` (404 for the network), recording both.
    Hooks falszywe(int przycisk, DownloadFailure niepowodzenie)
    {
        Hooks h;
        h.taskDialog = [this, przycisk](QWidget*, const QString&, const QString& tresc, const QStringList&) {
            pytania << tresc;
            return przycisk;
        };
        h.download = [this, niepowodzenie](const DownloadRequest& r) {
            pobrania << r.url.toString();
            DownloadResult wynik;
            if (niepowodzenie == DownloadFailure::None) {
                QImage obraz(40, 80, QImage::Format_RGB32);
                obraz.fill(Qt::green);
                wynik.ok = obraz.save(r.path, "PNG");
            } else {
                wynik.failure = niepowodzenie;
                wynik.cancelled = niepowodzenie == DownloadFailure::Cancelled;
                wynik.status = niepowodzenie == DownloadFailure::Network ? 404 : 0;
            }
            return wynik;
        };
        return h;
    }
};

class EditorTypedAddress : public EditorDownload, public ::testing::WithParamInterface<Wpisany> { };

} // namespace

TEST_P(EditorTypedAddress, SaveDownloadsOrRefuses)
{
    const Wpisany& p = GetParam();
    ScopedHooks pobieranie(falszywe(p.przycisk, p.serwerOdpowiada ? DownloadFailure::None : DownloadFailure::Network));

    const int id = add(GF_TypOsoba, 100, 100, 72, 96);
    item(id).UstawPlikZdjecia(stare);
    TFormEdycjaPerson& f = FormEdycjaPerson(*w);
    f.UstawObiekt(item(id));
    f.show();
    const QString adres = QString::fromLatin1(p.adres);
    f.AdvFileNameEditFile->setText(adres);
    f.AdvGlowButtonZastosuj->click();

    const QString wPamieci = gPathDownload + SkrotMD5(gBazaWT.PlikDanych + adres) + QStringLiteral(".jpg");
    EXPECT_EQ(pytania.size(), p.pytanie ? 1 : 0);
    if (p.pytanie) {
        QString pokazany = adres;
        pokazany.replace(QLatin1String("/"), QLatin1String(" / ")).replace(QLatin1String(" /  / "), QLatin1String("//"));
        EXPECT_EQ(pytania.value(0), QStringLiteral("Czy chcesz pobrać zdjęcie z internetu?\r\n\r\n") + pokazany);
    }
    const QString oczekiwany = p.pobrane ? wPamieci : stare;
    EXPECT_EQ(item(id).ImgFileName, oczekiwany);
    EXPECT_EQ(f.AdvFileNameEditFile->text(), oczekiwany);
    EXPECT_EQ(bool(item(id).Image), true);
    komunikat(adres, p.powod);
    EXPECT_EQ(QFileInfo::exists(wPamieci), p.pobrane);
    f.close();
}

INSTANTIATE_TEST_SUITE_P(Download, EditorTypedAddress,
    ::testing::Values(
        Wpisany { "Tak", "http://zdjecia.example.pl/anna.jpg", 0, true, true, nullptr, true },
        Wpisany { "Nie", "http://zdjecia.example.pl/anna.jpg", 2, true, true, nullptr, false },
        Wpisany { "Serwer404", "https://zdjecia.example.pl/anna.jpg", 0, false, true,
            "serwer odpowiedział kodem 404", false },
        Wpisany { "Ftp", "ftp://zdjecia.example.pl/anna.jpg", 0, true, false,
            "pobierane są tylko adresy http i https", false },
        Wpisany { "BezRozszerzenia", "http://zdjecia.example.pl/zdjecie?id=4", 0, true, false,
            "adres nie wskazuje pliku zdjęcia (np. .jpg lub .png)", false }),
    [](const ::testing::TestParamInfo<Wpisany>& info) { return std::string(info.param.nazwa); });

namespace {

struct Pobranie {
    const char* nazwa;
    int przycisk; ///< the answer to the download question
    DownloadFailure niepowodzenie; ///< None: the download succeeds
    bool zmiana; ///< the person is taken from the data
    const char* powod; ///< the reason of the message; nullptr: no message
};

void PrintTo(const Pobranie& p, std::ostream* os)
{
    *os << p.nazwa;
}

class EditorFetch : public EditorDownload, public ::testing::WithParamInterface<Pobranie> { };

} // namespace

// "Pobierz z WT" for a person whose photo is an address: a cancelled or failed download changes nothing
// (name, dates, id and photo stay together, also after "Zapisz"); a declined one takes the person with
// the address as the photo, as person placement does, and "Zapisz" does not ask again; a downloaded one
// takes the person with the photo.
TEST_P(EditorFetch, CancelledOrFailedChangesNothing)
{
    const Pobranie& p = GetParam();
    const QString adres = QStringLiteral("http://zdjecia.example.pl/jan.jpg");
    ScopedHooks pobieranie(falszywe(p.przycisk, p.niepowodzenie));
    WT_Osoba jan;
    jan.Id = 17;
    jan.Imiona = QStringLiteral("Jan");
    jan.Nazwisko = QStringLiteral("Wiśniewski");
    jan.Plec = 1;
    jan.IdZdjecieDomyslne = 5;
    gBazaWT.DodajOsobe(jan);
    gBazaWT.DodajZdjecie(5, adres);
    gBazaWT.FolderPobierania = gPathDownload;
    dialogs->chosenPersons = { 17 };

    const int id = add(GF_TypOsoba, 100, 100, 72, 96);
    GF_DaneItem& osoba = item(id);
    osoba.PersonForename = QStringLiteral("Zofia");
    osoba.PersonSurename = QStringLiteral("Nowak");
    osoba.PersonBirthDate = QStringLiteral("1920");
    osoba.UstawPlikZdjecia(stare);
    gView.LoadItemImage(osoba, gWachlarzDraw.MediaFolder, true);
    const GF_DaneItem przed = osoba;

    TFormEdycjaPerson& f = FormEdycjaPerson(*w);
    f.UstawObiekt(osoba);
    f.show();
    rec.answers = { Odpowiedz::Nie }; // the group's style question
    f.Button1->click();
    f.AdvGlowButtonZastosuj->click();
    f.close();

    const QString wPamieci = gPathDownload + SkrotMD5(gBazaWT.PlikDanych + adres) + QStringLiteral(".jpg");
    EXPECT_EQ(pytania.size(), 1); // asked once, not again on "Zapisz"
    if (p.zmiana) {
        EXPECT_EQ(item(id).PersonForename, QStringLiteral("Jan"));
        EXPECT_EQ(item(id).PersonSurename, QStringLiteral("Wiśniewski"));
        EXPECT_TRUE(item(id).PersonBirthDate.isEmpty());
        EXPECT_EQ(item(id).GenoID, 17);
        const bool pobrane = p.niepowodzenie == DownloadFailure::None && (p.przycisk == 0 || p.przycisk == 1);
        EXPECT_EQ(item(id).ImgFileName, pobrane ? wPamieci : adres);
        EXPECT_EQ(bool(item(id).Image), pobrane); // never the former person's photo
    } else {
        EXPECT_EQ(item(id).PersonForename, przed.PersonForename);
        EXPECT_EQ(item(id).PersonSurename, przed.PersonSurename);
        EXPECT_EQ(item(id).PersonBirthDate, przed.PersonBirthDate);
        EXPECT_EQ(item(id).GenoID, przed.GenoID);
        EXPECT_EQ(item(id).ImgFileName, stare);
        EXPECT_TRUE(item(id).Image);
    }
    komunikat(adres, p.powod);
}

INSTANTIATE_TEST_SUITE_P(Download, EditorFetch,
    ::testing::Values(Pobranie { "Cancelled", 0, DownloadFailure::Cancelled, false, "pobieranie przerwano" },
        Pobranie { "Server404", 0, DownloadFailure::Network, false, "serwer odpowiedział kodem 404" },
        Pobranie { "Stalled", 1, DownloadFailure::Stalled, false, "serwer przestał przysyłać dane" },
        Pobranie { "Declined", 2, DownloadFailure::None, true, nullptr },
        Pobranie { "Closed", -1, DownloadFailure::None, true, nullptr },
        Pobranie { "Downloaded", 0, DownloadFailure::None, true, nullptr }),
    [](const ::testing::TestParamInfo<Pobranie>& info) { return std::string(info.param.nazwa); });
