// Data files built to cost much are refused with their message before the process passes its memory
// (read in a child process under a memory cap), or read within it; a cancelled load leaves the data
// held as they were; every data file that fails says why.
#include <gtest/gtest.h>

#include "genealogy/GedcomImport.h"
#include "genealogy/WtBaza.h"
#include "genealogy/_gedcom.h"
#include "model/BezpiecznyPlik.h"
#include "model/pamiec_podproces.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

QString zapisz(const QTemporaryDir& dir, const QString& nazwa, const QByteArray& dane)
{
    const QString sciezka = dir.filePath(nazwa);
    EXPECT_TRUE(testsupport::writeAll(sciezka, dane));
    return sciezka;
}

// `n` persons with nothing but their header line.
QByteArray pusteOsobyGedcom(int n)
{
    QByteArray t = "0 HEAD\n1 CHAR UTF-8\n";
    for (int i = 1; i <= n; ++i)
        t += "0 @I" + QByteArray::number(i) + "@ INDI\n";
    return t + "0 TRLR\n";
}

QByteArray pusteOsobyXml(int n)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BazaWT8><Osoby>\n";
    for (int i = 1; i <= n; ++i)
        x += "<Osoba ID=\"" + QByteArray::number(i) + "\"/>\n";
    return x + "</Osoby></BazaWT8>\n";
}

QString brakPamieci(const QString& sciezka)
{
    return QStringLiteral("Nie można wczytać danych z pliku [") + sciezka
        + QStringLiteral("]: zawiera więcej danych, niż program pomieści w pamięci (ponad 2 GB)!");
}

} // namespace

// 400,000 empty persons would take some 600 MB: with the limit set 64 MB above what the child holds,
// the GEDCOM import refuses them with its message and lets go what it read; 10,000 of them open within
// the same limit.
TEST(DataFileLimits, EmptyGedcomPersonsPastTheLimit)
{
    QTemporaryDir dir;
    const QString duzy = zapisz(dir, QStringLiteral("puste.ged"), pusteOsobyGedcom(400000));
    const QString maly = zapisz(dir, QStringLiteral("male.ged"), pusteOsobyGedcom(10000));
    EXPECT_EQ(pamiectest::WPodprocesie(6 + 64 + 128, 64,
                  [&] {
                      WT_Baza baza;
                      _Gedcom czytnik;
                      QString komunikat;
                      if (ImportujGedcomDoBazy(baza, czytnik, duzy, &komunikat))
                          return 1;
                      if (komunikat != brakPamieci(duzy) || baza.LiczbaOsob() != 0 || !czytnik.Osoby.empty()
                          || czytnik.LiczbaLinii() != 0)
                          return 2;
                      // The store's loading entry says the same and remembers no file.
                      if (baza.Wczytaj(duzy) || baza.KomunikatWczytania != brakPamieci(duzy)
                          || !baza.OstatniPlik.isEmpty())
                          return 3;
                      return baza.Wczytaj(maly) && baza.LiczbaOsob() == 10000 ? 0 : 4;
                  }),
        0);
}

// The same for the XML data file: 400,000 empty persons would take some 220 MB.
TEST(DataFileLimits, EmptyXmlPersonsPastTheLimit)
{
    QTemporaryDir dir;
    const QString duzy = zapisz(dir, QStringLiteral("puste.wt8"), pusteOsobyXml(400000));
    const QString maly = zapisz(dir, QStringLiteral("male.wt8"), pusteOsobyXml(10000));
    EXPECT_EQ(pamiectest::WPodprocesie(8 + 64 + 128, 64,
                  [&] {
                      WT_Baza baza;
                      if (baza.Wczytaj(duzy))
                          return 1;
                      if (baza.KomunikatWczytania
                              != QStringLiteral("Nie można wczytać danych z pliku [") + duzy
                                  + QStringLiteral("]!\nPlik zawiera więcej danych, niż program pomieści w "
                                                   "pamięci (ponad 2 GB).")
                          || baza.LiczbaOsob() != 0 || !baza.OstatniPlik.isEmpty())
                          return 2;
                      return baza.Wczytaj(maly) && baza.LiczbaOsob() == 10000 ? 0 : 3;
                  }),
        0);
}

// "Anuluj" during a load leaves the data held as they were, the file they came from included, and is
// told as a cancel; left to run, the load replaces them and its progress only grows.
TEST(DataFileLimits, CancelLeavesTheDataHeld)
{
    const QString gedcom = testsupport::dataPath(QStringLiteral("gedcom/utf8.ged"));
    const QString xml = testsupport::dataPath(QStringLiteral("xml/rodzina_utf8.wt8"));
    const QString online = testsupport::dataPath(QStringLiteral("gedcom/online_style.ged"));
    for (const auto& [wczesniej, nowy] : { std::pair { gedcom, xml }, std::pair { xml, online } }) {
        WT_Baza baza;
        ASSERT_TRUE(baza.Wczytaj(wczesniej));
        const std::vector<WT_Osoba> osoby = baza.Osoby;
        const std::vector<WT_Rodzina> rodziny = baza.Rodziny;
        for (int przy : { 0, 15, 25, 100 }) {
            EXPECT_FALSE(baza.Wczytaj(nowy, true, QString(), [przy](int procent) { return procent < przy; }))
                << qPrintable(nowy) << przy;
            EXPECT_TRUE(baza.WczytywaniePrzerwane);
            EXPECT_EQ(baza.KomunikatWczytania,
                QStringLiteral("Wczytywanie danych z pliku [%1] przerwano.").arg(nowy));
            EXPECT_EQ(baza.Osoby, osoby);
            EXPECT_EQ(baza.Rodziny, rodziny);
            EXPECT_EQ(baza.OstatniPlik, wczesniej);
        }
        QList<int> kroki;
        ASSERT_TRUE(baza.Wczytaj(nowy, true, QString(), [&kroki](int procent) {
            kroki << procent;
            return true;
        }));
        EXPECT_FALSE(baza.WczytywaniePrzerwane);
        EXPECT_EQ(baza.OstatniPlik, nowy);
        EXPECT_NE(baza.Osoby, osoby);
        EXPECT_FALSE(kroki.isEmpty());
        EXPECT_TRUE(std::is_sorted(kroki.begin(), kroki.end()));
        // The same file read without progress gives the same store.
        WT_Baza wzor;
        ASSERT_TRUE(wzor.Wczytaj(nowy));
        EXPECT_EQ(baza.Osoby, wzor.Osoby);
        EXPECT_EQ(baza.Rodziny, wzor.Rodziny);
        EXPECT_EQ(baza.Zdjecia, wzor.Zdjecia);
    }
}

// Every data file that fails says why: the callers' sentence for XML, and the reason after it; a path
// that cannot be opened names its reason in the sentence; only a missing file is left to the caller.
TEST(DataFileLimits, ReasonsOfFailedLoads)
{
    QTemporaryDir dir;
    const QString petla = dir.filePath(QStringLiteral("petla.wt8"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("druga.wt8")), petla));
    ASSERT_TRUE(QFile::link(petla, dir.filePath(QStringLiteral("druga.wt8"))));
    const QString petlaGed = dir.filePath(QStringLiteral("petla.ged"));
    ASSERT_TRUE(QFile::link(petlaGed, petlaGed));
    testsupport::HostilePaths obce;
    ASSERT_TRUE(testsupport::makeHostilePaths(QDir(dir.path()), QStringLiteral(".wt8"), BezpiecznyPlik::LimitDanychXml, obce));
    const auto zdanie
        = [](const QString& p) -> QString { return QStringLiteral("Nie można wczytać danych z pliku [") + p + u']'; };
    struct Przypadek {
        QString plik;
        QString komunikat;
    };
    const QString niedomkniety = zapisz(dir, QStringLiteral("niedomkniety.wt8"), "<BazaWT8><Osoby>");
    const QString zera = zapisz(dir, QStringLiteral("zera.wt8"), QByteArray(1000, '\0'));
    const QString obcy = zapisz(dir, QStringLiteral("obcy.wt8"), "<Baza/>");
    const QString litera = zapisz(dir, QStringLiteral("litera.wt8"), "<BazaWT8><Osoby>\n<Osoba ID=\"x\"/></Osoby></BazaWT8>");
    const Przypadek przypadki[] = {
        { niedomkniety, zdanie(niedomkniety) + QStringLiteral("!\nBłąd XML w wierszu 1, kolumna 17: Przedwczesny koniec dokumentu.") },
        { zera, zdanie(zera) + QStringLiteral("!\nBłąd XML w wierszu 1, kolumna 1: Tekst poza elementem głównym.") },
        { obcy, zdanie(obcy) + QStringLiteral("!\nPlik nie zawiera danych programu genealogicznego (brak elementu BazaWT8 ani BazaWTGeno).") },
        { litera, zdanie(litera) + QStringLiteral("!\nWartość \"x\" atrybutu ID nie jest liczbą całkowitą (wiersz 2).") },
        { petla, zdanie(petla) + QStringLiteral(": ścieżka zawiera zapętlone dowiązania symboliczne!") },
        { petlaGed, zdanie(petlaGed) + QStringLiteral(": ścieżka zawiera zapętlone dowiązania symboliczne!") },
        { obce.huge, zdanie(obce.huge) + QStringLiteral(": plik jest za duży (więcej niż 256 MB)!") },
        { dir.filePath(QStringLiteral("brak.wt8")), QString() },
    };
    for (const Przypadek& p : przypadki) {
        WT_Baza baza;
        EXPECT_FALSE(baza.Wczytaj(p.plik)) << qPrintable(p.plik);
        EXPECT_EQ(baza.KomunikatWczytania, p.komunikat) << qPrintable(p.plik);
        EXPECT_TRUE(baza.OstatniPlik.isEmpty());
    }
}
