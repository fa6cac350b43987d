// An http address typed into the person editor's "Plik ze zdjęciem": "Zapisz" downloads it as the
// picker does, with the same question, or refuses it with a message; a photo that was not downloaded
// leaves the person's photo as it was.

#include "commands_support.h"
#include "genealogy/Tmd5.h"
#include "genealogy/WtBaza.h"
#include "ui/Edytory.h"
#include "ui/Personedycjaobiektu.h"
#include "ui/Pobieranie.h"

#include <QPushButton>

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

class EditorTypedAddress : public CommandsTest, public ::testing::WithParamInterface<Wpisany> {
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
};

} // namespace

TEST_P(EditorTypedAddress, SaveDownloadsOrRefuses)
{
    const Wpisany& p = GetParam();
    Hooks h;
    h.taskDialog = [&](QWidget*, const QString&, const QString& tresc, const QStringList&) {
        pytania << tresc;
        return p.przycisk;
    };
    h.download = [&](const DownloadRequest& r) {
        pobrania << r.url.toString();
        DownloadResult wynik;
        if (p.serwerOdpowiada) {
            QImage obraz(40, 80, QImage::Format_RGB32);
            obraz.fill(Qt::green);
            wynik.ok = obraz.save(r.path, "PNG");
        } else {
            wynik.failure = DownloadFailure::Network;
            wynik.status = 404;
        }
        return wynik;
    };
    ScopedHooks pobieranie(h);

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
    if (p.powod) {
        ASSERT_EQ(rec.warnings.size(), 1);
        EXPECT_EQ(rec.warnings[0],
            QStringLiteral("Nie pobrano zdjęcia z internetu:\n\n") + adres + QStringLiteral(" – ")
                + QString::fromUtf8(p.powod) + u'.');
    } else {
        EXPECT_TRUE(rec.warnings.isEmpty()) << rec.warnings.join(u'\n').toStdString();
    }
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
