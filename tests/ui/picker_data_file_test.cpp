// The person picker over a data file that gives no person: its own message names the file, and the
// file is not taken as loaded, so the next showing reads it again.

#include "genealogy/WtBaza.h"
#include "model/Globalneunit.h"
#include "ui/Hooks.h"
#include "ui/Listaosobpw.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "testsupport.h"

TEST(PickerDataFile, FileWithoutPersons)
{
    QStringList komunikaty;
    Hooks h;
    h.warning = [&](QWidget*, const QString&, const QString& t) { komunikaty << t; };
    h.information = [&](QWidget*, const QString&, const QString& t) { komunikaty << t; };
    ScopedHooks hooksGuard(h);
    gBazaWT.Wyczysc();
    gBazaWT.OstatniPlik.clear();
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
    gBazaWT.Wyczysc();
    gBazaWT.OstatniPlik.clear();
}
