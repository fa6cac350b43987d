// Photo downloads as the user meets them, against a local server on 127.0.0.1: over the modal person
// picker the progress window belongs to the picker and "Anuluj" and Esc end it; "Anuluj" ends a whole
// batch of photos; one message lists the photos not downloaded, each with its reason.

#include "download_support.h"
#include "testsupport.h"
#include "ui/Hooks.h"
#include "ui/Kreator.h"
#include "ui/Listaosobpw.h"
#include "ui/Pobieranie.h"
#include "wizard_support.h"

#include <QDialog>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace placementtest;
using downloadtest::Serwer;
using downloadtest::visibleProgress;

namespace {

struct Ostrzezenie {
    QWidget* rodzic;
    QString tekst;
};

// The placement fixture with the real download against the test's server; the download question
// answers with `odpowiedz`, every warning is kept with its parent window.
struct PhotoDownload : WizardFixture {
    Serwer serwer;
    LimityPobierania saved = limityPobierania();
    std::unique_ptr<ScopedHooks> prawdziwe;
    QList<Ostrzezenie> ostrzezenia;

    void SetUp() override
    {
        WizardFixture::SetUp();
        ASSERT_TRUE(serwer.server.isListening());
        // Long enough that only the user's cancel ends the slow downloads.
        limityPobierania() = { 256 * 1024, 60000, 120000 };
        Hooks h;
        h.download = hooksimpl::download;
        h.warning = [this](QWidget* parent, const QString&, const QString& text) {
            ostrzezenia.append({ parent, text });
        };
        prawdziwe = std::make_unique<ScopedHooks>(h);
    }
    void TearDown() override
    {
        prawdziwe.reset();
        limityPobierania() = saved;
        WizardFixture::TearDown();
    }

    /// A person whose photo is the server's path (photo id = person id).
    void osobaZeZdjeciem(int id, const char* path)
    {
        gBazaWT.DodajZdjecie(id, serwer.url(path));
        gBazaWT.DodajOsobe(osoba(id, QStringLiteral("Osoba%1").arg(id), QStringLiteral("Nowak"), id % 2, 1950, id));
    }

    /// Presses the progress dialog's "Anuluj", or Esc in it.
    static void anuluj(QProgressDialog* dialog, bool escape)
    {
        if (escape) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Anuluj"))
                QTest::mouseClick(b, Qt::LeftButton);
    }
};

struct PickerCancel : PhotoDownload, ::testing::WithParamInterface<bool> { };

} // namespace

// The user picks a person whose photo is a slow download in the modal picker and answers "Tak": the
// progress window is the picker's own, shown above it; "Anuluj" (or Esc) ends the download while the
// picker stays open, and one message over the picker says the photo was not downloaded.
TEST_P(PickerCancel, ProgressOverTheModalPickerObeys)
{
    const bool escape = GetParam();
    osobaZeZdjeciem(7, "/kropla.jpg");
    odpowiedz = 0; // "Tak"
    TFormListaOsobPW picker;
    QProgressDialog* widziany = nullptr;
    QWidget* rodzicPostepu = nullptr;
    QWidget* modalnyPostep = nullptr;
    bool widoczny = false, pickerOtwartyPo = false;
    int krok = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (krok == 0 && picker.isVisible() && picker.ListViewOsoby->topLevelItemCount() == 1) {
            picker.ListViewOsoby->topLevelItem(0)->setSelected(true);
            krok = 1;
        } else if (krok == 1) {
            if (QProgressDialog* dialog = visibleProgress()) {
                widziany = dialog;
                rodzicPostepu = dialog->parentWidget();
                widoczny = dialog->isVisible();
                modalnyPostep = QApplication::activeModalWidget();
                anuluj(dialog, escape);
                krok = 2;
            }
        } else if (krok == 2 && !visibleProgress() && !ostrzezenia.isEmpty()) {
            pickerOtwartyPo = picker.isVisible();
            poll.stop();
            picker.reject();
        }
    });
    poll.start(20);
    {
        const testsupport::HangGuard guard; // a cancel that does not work would wait for the limits
        picker.exec();
    }
    ASSERT_TRUE(widziany) << "no progress window";
    EXPECT_EQ(rodzicPostepu, &picker);
    EXPECT_TRUE(widoczny);
    EXPECT_EQ(modalnyPostep, widziany); // above the picker, taking the input
    EXPECT_TRUE(pickerOtwartyPo);
    ASSERT_EQ(ostrzezenia.size(), 1);
    EXPECT_EQ(ostrzezenia[0].rodzic, &picker);
    EXPECT_EQ(ostrzezenia[0].tekst,
        QStringLiteral("Nie pobrano zdjęcia z internetu:\n\n") + serwer.url("/kropla.jpg")
            + QStringLiteral(" – pobieranie przerwano."));
    EXPECT_EQ(serwer.sciezki, QByteArrayList { "/kropla.jpg" });
    EXPECT_TRUE(QDir(gPathDownload).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Download, PickerCancel, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Esc" : "Anuluj"; });

// The wizard places three persons whose photos are slow downloads after "Tak na wszystkie": one
// "Anuluj" ends the batch, no other photo is asked about or fetched, every person is placed, and one
// message lists the three photos.
TEST_F(PhotoDownload, OneCancelEndsTheBatch)
{
    std::vector<Slot> sloty;
    for (int i = 1; i <= 3; ++i)
        sloty.push_back({ QString::number(i), 60.0 * i, 100, 50, 70 });
    otworzSzablon(QStringLiteral("pl_05_Galeria"), sloty);
    WyborKreatora wybor;
    wybor.NazwaSzablonu = QStringLiteral("pl_05_Galeria");
    const char* sciezki[] = { "/kropla-1.jpg", "/kropla-2.jpg", "/kropla-3.jpg" };
    for (int i = 0; i < 3; ++i) {
        osobaZeZdjeciem(11 + i, sciezki[i]);
        wybor.WybraneOsoby << 11 + i;
    }
    wybor.Proband = 11;
    odpowiedz = 1; // "Tak na wszystkie"
    int anulowania = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QProgressDialog* dialog = visibleProgress()) {
            ++anulowania;
            anuluj(dialog, false);
        }
    });
    poll.start(20);
    {
        const testsupport::HangGuard guard;
        EXPECT_EQ(RozwinSzablon(nullptr, wybor), 1);
    }
    poll.stop();
    EXPECT_EQ(anulowania, 1);
    EXPECT_EQ(pytania.size(), 1);
    EXPECT_EQ(serwer.sciezki, QByteArrayList { "/kropla-1.jpg" });
    EXPECT_EQ(elementy(GF_TypOsoba).size(), 3u);
    for (const GF_DaneItem& e : elementy(GF_TypOsoba))
        EXPECT_FALSE(e.Image) << e.GenoID;
    ASSERT_EQ(ostrzezenia.size(), 1);
    QString lista = QStringLiteral("Nie pobrano zdjęć z internetu (3):\n");
    for (const char* s : sciezki)
        lista += u'\n' + serwer.url(s) + QStringLiteral(" – pobieranie przerwano");
    EXPECT_EQ(ostrzezenia[0].tekst, lista);
}

// Every reason a photo of a batch is not downloaded, named in the one message; the photo that arrived
// is not listed. The address with a query and the ftp address are refused without a question.
TEST_F(PhotoDownload, OneMessageListsEveryReason)
{
    limityPobierania() = { 256 * 1024, 400, 1500 };
    const struct {
        QString url;
        const char* powod; // nullptr: downloaded
    } przypadki[] = {
        { serwer.url("/cisza.jpg"), "serwer przestał przysyłać dane" },
        { serwer.url("/kropla.jpg"), "pobieranie trwało zbyt długo" },
        { serwer.url("/za-duzy.jpg"), "plik jest większy niż 1 MB" },
        { serwer.url("/tekst.jpg"), "pobrany plik nie jest zdjęciem" },
        { serwer.url("/brak.jpg"), "serwer odpowiedział kodem 404" },
        { QStringLiteral("http://127.0.0.1:1/nikt.jpg"), "nie można połączyć się z serwerem" },
        { QStringLiteral("ftp://127.0.0.1/zdjecie.jpg"), "pobierane są tylko adresy http i https" },
        { serwer.url("/zdjecie.php?id=4"), "adres nie wskazuje pliku zdjęcia (np. .jpg lub .png)" },
        { serwer.url("/zdjecie.png"), nullptr },
    };
    odpowiedz = 1;
    {
        const testsupport::HangGuard guard;
        PartiaPobierania partia;
        int id = 50;
        for (const auto& p : przypadki) {
            gBazaWT.DodajZdjecie(id, p.url);
            const QString plik = gBazaWT.PlikZdjecia(id++, true);
            EXPECT_EQ(plik != p.url, p.powod == nullptr) << p.url.toStdString();
        }
    }
    EXPECT_EQ(pytania.size(), 1);
    ASSERT_EQ(ostrzezenia.size(), 1);
    QStringList linie;
    for (const auto& p : przypadki)
        if (p.powod)
            linie << p.url + QStringLiteral(" – ") + QString::fromUtf8(p.powod);
    EXPECT_EQ(ostrzezenia[0].tekst, QStringLiteral("Nie pobrano zdjęć z internetu (8):\n\n") + linie.join(u'\n'));
}

// A preview the user did not ask for stays silent about a server that fails after "Tak na wszystkie",
// but tells a body that is not a picture; one the user said "Tak" to tells the failure.
TEST_F(PhotoDownload, UnaskedPreviewIsSilentAboutTheNetwork)
{
    gBazaWT.DodajZdjecie(1, serwer.url("/brak-1.jpg"));
    gBazaWT.DodajZdjecie(2, serwer.url("/tekst.jpg"));
    gBazaWT.DodajZdjecie(3, serwer.url("/brak-3.jpg"));
    gBazaWT.PobierajWszystkie = true;
    for (int id : { 1, 2 }) {
        PartiaPobierania podglad(nullptr, false);
        gBazaWT.PlikZdjecia(id, true);
    }
    ASSERT_EQ(ostrzezenia.size(), 1);
    EXPECT_TRUE(ostrzezenia[0].tekst.endsWith(QStringLiteral("tekst.jpg – pobrany plik nie jest zdjęciem.")))
        << ostrzezenia[0].tekst.toStdString();
    gBazaWT.PobierajWszystkie = false;
    odpowiedz = 0;
    {
        PartiaPobierania podglad(nullptr, false);
        gBazaWT.PlikZdjecia(3, true);
    }
    ASSERT_EQ(ostrzezenia.size(), 2);
    EXPECT_TRUE(ostrzezenia[1].tekst.endsWith(QStringLiteral("brak-3.jpg – serwer odpowiedział kodem 404.")))
        << ostrzezenia[1].tekst.toStdString();
}

// "Tak na wszystkie" holds for the command it was given in: after a batch whose download was cancelled,
// a click on a person in the picker asks again, and so does "Zapisz" of an address in the person editor.
TEST_F(PhotoDownload, TakNaWszystkieEndsWithItsCommand)
{
    osobaZeZdjeciem(31, "/kropla-31.jpg");
    osobaZeZdjeciem(32, "/zdjecie.png");
    odpowiedz = 1; // "Tak na wszystkie"
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QProgressDialog* dialog = visibleProgress())
            anuluj(dialog, false);
    });
    poll.start(20);
    {
        const testsupport::HangGuard guard;
        PartiaPobierania polecenie; // placing a person, say
        EXPECT_EQ(gBazaWT.PlikZdjecia(31, true), serwer.url("/kropla-31.jpg"));
        EXPECT_TRUE(gBazaWT.PobierajWszystkie);
    }
    poll.stop();
    EXPECT_EQ(pytania.size(), 1);
    EXPECT_FALSE(gBazaWT.PobierajWszystkie);
    ASSERT_EQ(ostrzezenia.size(), 1); // the cancelled photo

    // A click on a person in the picker: the preview asks before it downloads.
    odpowiedz = 2; // "Nie"
    TFormListaOsobPW picker;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!picker.isVisible() || picker.ListViewOsoby->topLevelItemCount() == 0)
            return;
        for (int i = 0; i < picker.ListViewOsoby->topLevelItemCount(); ++i)
            if (picker.OsobaWiersza(i)->Id == 32 && !picker.ListViewOsoby->topLevelItem(i)->isSelected())
                picker.ListViewOsoby->topLevelItem(i)->setSelected(true);
        if (pytania.size() == 2)
            picker.reject();
    });
    poll.start(20);
    {
        const testsupport::HangGuard guard;
        picker.exec();
    }
    poll.stop();
    EXPECT_EQ(pytania.size(), 2);

    // "Zapisz" of an address in the person editor asks too.
    EXPECT_TRUE(PobierzWpisaneZdjecie(nullptr, gBazaWT, serwer.url("/zdjecie.png")).isEmpty());
    EXPECT_EQ(pytania.size(), 3);
    EXPECT_EQ(serwer.sciezki, QByteArrayList { "/kropla-31.jpg" });
}

// Without a modal dialog the progress window and the messages belong to the main window, also when no
// window is active (just after a question closed); a modal dialog above it takes them over.
TEST(DownloadParent, TopModalDialogElseMainWindow)
{
    QMainWindow main;
    main.show();
    QWidget other;
    other.show();
    EXPECT_EQ(OknoUzytkownika(), &main);
    QDialog dialog(&main);
    QWidget* wewnatrz = nullptr;
    QTimer::singleShot(0, &dialog, [&] {
        wewnatrz = OknoUzytkownika();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(wewnatrz, &dialog);
    EXPECT_EQ(OknoUzytkownika(), &main);
}
