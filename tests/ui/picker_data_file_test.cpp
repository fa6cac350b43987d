// The person picker over a data file that gives no person: its own message names the file, and the
// file is not taken as loaded, so the next showing reads it again; a load that fails or is cancelled
// leaves the persons loaded before and the list as they were.

#include "genealogy/WtBaza.h"
#include "model/BezpiecznyPlik.h"
#include "model/Globalneunit.h"
#include "ui/Hooks.h"
#include "ui/Listaosobpw.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "failed_loads.h"
#include "testsupport.h"

#include <memory>

namespace {

// The messages the picker shows (warnings and information alike), over an empty store that is emptied
// again at the end.
struct Komunikaty {
    QStringList lista;
    std::unique_ptr<ScopedHooks> hooksGuard;

    Komunikaty()
    {
        Hooks h;
        h.warning = [this](QWidget*, const QString&, const QString& t) { lista << t; };
        h.information = [this](QWidget*, const QString&, const QString& t) { lista << t; };
        hooksGuard = std::make_unique<ScopedHooks>(h);
        gBazaWT.Wyczysc();
        gBazaWT.OstatniPlik.clear();
    }
    ~Komunikaty()
    {
        gBazaWT.Wyczysc();
        gBazaWT.OstatniPlik.clear();
    }
};

} // namespace

TEST(PickerDataFile, FileWithoutPersons)
{
    Komunikaty zebrane;
    QStringList& komunikaty = zebrane.lista;
    TFormListaOsobPW form;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plik = dir.filePath(QStringLiteral("drzewo.ged"));
    ASSERT_TRUE(QFile::copy(testsupport::dataPath(QStringLiteral("gedcom/no_persons.ged")), plik));
    form.Przygotuj(plik, true, QString());
    form.FormActivate();
    EXPECT_EQ(komunikaty,
        QStringList { QStringLiteral("Plik [") + plik + QStringLiteral("] nie zawiera żadnej osoby!") });
    EXPECT_TRUE(form.BiezacyPlik.isEmpty());
    EXPECT_EQ(form.ListViewOsoby->topLevelItemCount(), 0);

    // The user puts persons into the file: the next showing reads it and lists them.
    ASSERT_TRUE(QFile::remove(plik));
    ASSERT_TRUE(QFile::copy(testsupport::dataPath(QStringLiteral("gedcom/utf8.ged")), plik));
    komunikaty.clear();
    form.Przygotuj(plik, true, QString());
    EXPECT_TRUE(form.WczytajPonownie);
    form.FormActivate();
    EXPECT_TRUE(komunikaty.isEmpty());
    EXPECT_EQ(form.BiezacyPlik, plik);
    EXPECT_EQ(form.ListViewOsoby->topLevelItemCount(), 2);

    // A data file that is a folder is refused at once with its reason.
    komunikaty.clear();
    form.Przygotuj(dir.path(), true, QString());
    form.FormActivate();
    EXPECT_EQ(komunikaty,
        QStringList { QStringLiteral("Nie można wczytać danych z pliku [") + dir.path()
            + QStringLiteral("]: to jest folder, a nie plik!") });
}

// Loading a data file shows its progress with "Anuluj" (here at once); "Anuluj" keeps the data loaded
// before, in the store and in the list, and says it was a cancel. Loaded to its end, the new file
// replaces them. An XML data file that fails says why.
TEST(PickerDataFile, ProgressAndCancel)
{
    QStringList informacje, ostrzezenia;
    Hooks h;
    h.warning = [&](QWidget*, const QString&, const QString& t) { ostrzezenia << t; };
    h.information = [&](QWidget*, const QString&, const QString& t) { informacje << t; };
    ScopedHooks hooksGuard(h);
    gBazaWT.Wyczysc();
    gBazaWT.OstatniPlik.clear();
    TFormListaOsobPW form;
    form.OpoznieniePostepu = 0;

    const QString pierwszy = testsupport::dataPath(QStringLiteral("gedcom/utf8.ged"));
    form.Przygotuj(pierwszy, true, QString());
    form.FormActivate();
    ASSERT_EQ(form.BiezacyPlik, pierwszy);
    ASSERT_EQ(form.ListViewOsoby->topLevelItemCount(), 2);

    // "Anuluj" pressed in the progress window as soon as it shows.
    const QString drugi = testsupport::dataPath(QStringLiteral("gedcom/online_style.ged"));
    int pokazane = 0;
    QTimer klik;
    QObject::connect(&klik, &QTimer::timeout, [&] {
        for (QProgressDialog* d : form.findChildren<QProgressDialog*>())
            if (d->isVisible()) {
                ++pokazane;
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Anuluj"))
                        b->click();
            }
    });
    klik.start(0);
    form.Przygotuj(drugi, true, QString());
    form.FormActivate();
    klik.stop();
    EXPECT_GT(pokazane, 0);
    EXPECT_EQ(informacje,
        QStringList {
            QStringLiteral("Wczytywanie danych z pliku [") + drugi + QStringLiteral("] przerwano.") });
    EXPECT_TRUE(ostrzezenia.isEmpty());
    EXPECT_EQ(form.BiezacyPlik, pierwszy);
    EXPECT_EQ(gBazaWT.OstatniPlik, pierwszy);
    EXPECT_EQ(gBazaWT.LiczbaOsob(), 2);
    EXPECT_EQ(form.ListViewOsoby->topLevelItemCount(), 2);

    // Not cancelled, the second file is loaded and listed.
    informacje.clear();
    form.Przygotuj(drugi, true, QString());
    form.FormActivate();
    EXPECT_TRUE(informacje.isEmpty());
    EXPECT_EQ(form.BiezacyPlik, drugi);
    EXPECT_EQ(form.ListViewOsoby->topLevelItemCount(), 3);

    // A data file that is not XML of the genealogy program: the sentence and the reason.
    QTemporaryDir dir;
    const QString zly = dir.filePath(QStringLiteral("dane.wt8"));
    ASSERT_TRUE(testsupport::writeAll(zly, "<BazaWT8><Osoby>"));
    form.Przygotuj(zly, true, QString());
    form.FormActivate();
    EXPECT_EQ(ostrzezenia,
        QStringList { QStringLiteral("Nie można wczytać danych z pliku [") + zly
            + QStringLiteral("]!\nBłąd XML w wierszu 1, kolumna 17: Przedwczesny koniec dokumentu.") });
    gBazaWT.Wyczysc();
    gBazaWT.OstatniPlik.clear();
}

// Every load that fails after a good one, whatever the reason, keeps the persons held in the store and
// the picker's list with its search as they were, and says why; the file held stays the picker's and
// is not loaded again. The file past the memory is read with the limit 64 MB above what the process
// holds; the file read when the system gives no more memory with every measurement of the memory
// failing as an allocation would.
TEST(PickerDataFile, FailedLoadsLeaveTheList)
{
    QStringList ostrzezenia;
    Hooks h;
    h.warning = [&](QWidget*, const QString&, const QString& t) { ostrzezenia << t; };
    h.information = [&](QWidget*, const QString&, const QString& t) { ostrzezenia << t; };
    ScopedHooks hooksGuard(h);
    gBazaWT.Wyczysc();
    gBazaWT.OstatniPlik.clear();
    TFormListaOsobPW form;
    form.OpoznieniePostepu = 0;
    const QString dobry = testsupport::dataPath(QStringLiteral("gedcom/utf8.ged"));
    form.Przygotuj(dobry, true, QString());
    form.FormActivate();
    ASSERT_EQ(form.ListViewOsoby->topLevelItemCount(), 2);
    form.EditSzukaj->setText(QStringLiteral("Ć"));
    ASSERT_EQ(form.ListViewOsoby->topLevelItemCount(), 1);

    QTemporaryDir dir;
    const std::vector<testsupport::FailedLoad> przypadki = testsupport::failedLoads(dir);
    const std::vector<WT_Osoba> osoby = gBazaWT.Osoby;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(qPrintable(p.File));
        ostrzezenia.clear();
        const qint64 limit = BezpiecznyPlik::UstawLimitPamieci(BezpiecznyPlik::ZajetaPamiec() + (64 << 20));
        BezpiecznyPlik::StraznikPamieci::UstawBrakPrzydzialu(p.OutOfMemory);
        form.Przygotuj(p.File, true, QString());
        form.FormActivate();
        BezpiecznyPlik::StraznikPamieci::UstawBrakPrzydzialu(false);
        BezpiecznyPlik::UstawLimitPamieci(limit);
        EXPECT_EQ(ostrzezenia, QStringList { p.Message });
        EXPECT_EQ(gBazaWT.Osoby, osoby);
        EXPECT_EQ(gBazaWT.OstatniPlik, dobry);
        EXPECT_EQ(form.BiezacyPlik, dobry);
        EXPECT_EQ(form.EditSzukaj->text(), QStringLiteral("Ć"));
        ASSERT_EQ(form.ListViewOsoby->topLevelItemCount(), 1);
        EXPECT_EQ(form.OsobaWiersza(0)->Nazwisko, QStringLiteral("Ćwiąkała"));
        form.Przygotuj(dobry, true, QString());
        EXPECT_FALSE(form.WczytajPonownie);
    }
    gBazaWT.Wyczysc();
    gBazaWT.OstatniPlik.clear();
}

// Two data files whose names differ only in case are two files: the picker loads the second after the
// first and lists its persons.
TEST(PickerDataFile, NamesDifferingInCaseAreTwoFiles)
{
    Komunikaty zebrane;
    QTemporaryDir dir;
    const QString maly = dir.filePath(QStringLiteral("x10k.wt8"));
    const QString duzy = dir.filePath(QStringLiteral("X10K.wt8"));
    ASSERT_TRUE(QFile::copy(testsupport::dataPath(QStringLiteral("xml/rodzina_utf8.wt8")), maly));
    ASSERT_TRUE(testsupport::writeAll(duzy,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BazaWT8><Osoby>\n<Osoba ID=\"1\" ImiePierwsze=\"Jan\" "
        "Nazwisko=\"Wielki\"/>\n</Osoby></BazaWT8>\n"));
    TFormListaOsobPW form;
    form.OpoznieniePostepu = 0;
    form.Przygotuj(maly, true, QString());
    form.FormActivate();
    ASSERT_EQ(form.BiezacyPlik, maly);
    const int wMalym = form.ListViewOsoby->topLevelItemCount();
    ASSERT_GT(wMalym, 1);

    form.Przygotuj(duzy, true, QString());
    EXPECT_TRUE(form.WczytajPonownie);
    form.FormActivate();
    EXPECT_TRUE(zebrane.lista.isEmpty());
    EXPECT_EQ(form.BiezacyPlik, duzy);
    EXPECT_EQ(gBazaWT.OstatniPlik, duzy);
    ASSERT_EQ(form.ListViewOsoby->topLevelItemCount(), 1);
    EXPECT_EQ(form.OsobaWiersza(0)->Nazwisko, QStringLiteral("Wielki"));

    // And back to the first.
    form.Przygotuj(maly, true, QString());
    EXPECT_TRUE(form.WczytajPonownie);
    form.FormActivate();
    EXPECT_EQ(form.ListViewOsoby->topLevelItemCount(), wMalym);
}
