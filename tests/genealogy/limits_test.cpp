// Data files built to cost much are refused with their message before the process passes its memory
// (read in a child process under a memory cap), or read within it; a load that is cancelled or fails
// leaves the data held as they were; every data file that fails says why; data replaced give their
// memory back.
#include <gtest/gtest.h>

#include "failed_loads.h"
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
#include <cstdio>

namespace {

QString zapisz(const QTemporaryDir& dir, const QString& nazwa, const QByteArray& dane)
{
    const QString sciezka = dir.filePath(nazwa);
    EXPECT_TRUE(testsupport::writeAll(sciezka, dane));
    return sciezka;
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
    const QString duzy = zapisz(dir, QStringLiteral("puste.ged"), testsupport::emptyGedcomPersons(400000));
    const QString maly = zapisz(dir, QStringLiteral("male.ged"), testsupport::emptyGedcomPersons(10000));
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
// that cannot be opened names its reason in the sentence, a missing file too.
TEST(DataFileLimits, ReasonsOfFailedLoads)
{
    QTemporaryDir dir;
    const QString petla = dir.filePath(QStringLiteral("petla.wt8"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("druga.wt8")), petla));
    ASSERT_TRUE(QFile::link(petla, dir.filePath(QStringLiteral("druga.wt8"))));
    const QString petlaGed = dir.filePath(QStringLiteral("petla.ged"));
    ASSERT_TRUE(QFile::link(petlaGed, petlaGed));
    testsupport::HostilePaths obce;
    ASSERT_TRUE(testsupport::makeHostilePaths(
        QDir(dir.path()), QStringLiteral(".wt8"), BezpiecznyPlik::LimitDanychXml, obce));
    const auto zdanie = [](const QString& p) -> QString {
        return QStringLiteral("Nie można wczytać danych z pliku [") + p + u']';
    };
    struct Przypadek {
        QString plik;
        QString komunikat;
    };
    const QString niedomkniety = zapisz(dir, QStringLiteral("niedomkniety.wt8"), "<BazaWT8><Osoby>");
    const QString zera = zapisz(dir, QStringLiteral("zera.wt8"), QByteArray(1000, '\0'));
    const QString obcy = zapisz(dir, QStringLiteral("obcy.wt8"), "<Baza/>");
    const QString litera
        = zapisz(dir, QStringLiteral("litera.wt8"), "<BazaWT8><Osoby>\n<Osoba ID=\"x\"/></Osoby></BazaWT8>");
    const Przypadek przypadki[] = {
        { niedomkniety,
            zdanie(niedomkniety)
                + QStringLiteral("!\nBłąd XML w wierszu 1, kolumna 17: Przedwczesny koniec dokumentu.") },
        { zera,
            zdanie(zera)
                + QStringLiteral("!\nBłąd XML w wierszu 1, kolumna 1: Tekst poza elementem głównym.") },
        { obcy,
            zdanie(obcy)
                + QStringLiteral("!\nPlik nie zawiera danych programu genealogicznego (brak elementu BazaWT8 "
                                 "ani BazaWTGeno).") },
        { litera,
            zdanie(litera)
                + QStringLiteral("!\nWartość \"x\" atrybutu ID nie jest liczbą całkowitą (wiersz 2).") },
        { petla, zdanie(petla) + QStringLiteral(": ścieżka zawiera zapętlone dowiązania symboliczne!") },
        { petlaGed,
            zdanie(petlaGed) + QStringLiteral(": ścieżka zawiera zapętlone dowiązania symboliczne!") },
        { obce.huge, zdanie(obce.huge) + QStringLiteral(": plik jest za duży (więcej niż 256 MB)!") },
        { dir.filePath(QStringLiteral("brak.wt8")),
            zdanie(dir.filePath(QStringLiteral("brak.wt8")))
                + QStringLiteral(": plik lub folder nie istnieje!") },
    };
    for (const Przypadek& p : przypadki) {
        WT_Baza baza;
        EXPECT_FALSE(baza.Wczytaj(p.plik)) << qPrintable(p.plik);
        EXPECT_EQ(baza.KomunikatWczytania, p.komunikat) << qPrintable(p.plik);
        EXPECT_TRUE(baza.OstatniPlik.isEmpty());
    }
}

namespace {

// `n` persons with names, a birth date and place, every two of them a couple with the next person as
// their child: in the XML data file and in GEDCOM.
QByteArray osobyXml(int n)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BazaWT8><Osoby>\n";
    for (int i = 1; i <= n; ++i)
        x += "<Osoba ID=\"" + QByteArray::number(i) + "\" ImiePierwsze=\"Imię" + QByteArray::number(i)
            + "\" Nazwisko=\"Nazwisko" + QByteArray::number(i % 1000) + "\" Dataur=\"#1010119"
            + QByteArray::number(10 + i % 90) + "\" Miejsceur=\"Miejscowość " + QByteArray::number(i % 500)
            + "\" Plec=\"" + QByteArray::number(i % 2) + "\" ROD=\"1\" ROD_1=\""
            + QByteArray::number((i + 1) / 2) + "\"/>\n";
    x += "</Osoby><Rodziny>\n";
    for (int k = 1; 2 * k <= n; ++k)
        x += "<Rodzina ID=\"" + QByteArray::number(k) + "\" Maz=\"" + QByteArray::number(2 * k - 1)
            + "\" Zona=\"" + QByteArray::number(2 * k) + "\" DZI=\"1\" DZI_1=\""
            + QByteArray::number(2 * k + 1) + "\"/>\n";
    return x + "</Rodziny></BazaWT8>\n";
}

QByteArray osobyGedcom(int n)
{
    QByteArray t = "0 HEAD\n1 CHAR UTF-8\n";
    for (int i = 1; i <= n; ++i)
        t += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Imię" + QByteArray::number(i) + " /Nazwisko"
            + QByteArray::number(i % 1000) + "/\n1 SEX " + (i % 2 ? "M" : "F") + "\n1 BIRT\n2 DATE 1 JAN 19"
            + QByteArray::number(10 + i % 90) + "\n2 PLAC Miejscowość " + QByteArray::number(i % 500) + "\n";
    for (int k = 1; 2 * k <= n; ++k)
        t += "0 @F" + QByteArray::number(k) + "@ FAM\n1 HUSB @I" + QByteArray::number(2 * k - 1)
            + "@\n1 WIFE @I" + QByteArray::number(2 * k) + "@\n1 CHIL @I" + QByteArray::number(2 * k + 1)
            + "@\n";
    return t + "0 TRLR\n";
}

// Whether the program's GEDCOM reader answers for the persons of the store.
bool czytnikOdpowiada(const WT_Baza& baza)
{
    for (const WT_Osoba& o : baza.Osoby) {
        int plec = -1;
        if (ZnajdzOsobeGedcom(o.Klucz, plec) != o.Id || plec != (o.Plec == 0 || o.Plec == 1 ? o.Plec : 2))
            return false;
    }
    return true;
}

} // namespace

// Every load that fails, with the progress of the picker's path or without it, leaves the data held
// as a cancel does: the persons, families and photos, the file they came from, their ids and the
// GEDCOM reader's records; the message keeps its reason, and the progress stays within 0 to 100. The
// file past the memory is read here with the limit 64 MB above what the process holds; the file read
// when the system gives no more memory is read in a child process whose address space may grow by
// 192 MB, with the memory watch left at its own limit, so that an allocation fails first.
TEST(DataFileLimits, FailedLoadsLeaveTheDataHeld)
{
    QTemporaryDir dir;
    const std::vector<testsupport::FailedLoad> przypadki = testsupport::failedLoads(dir);
    const QString dobry = testsupport::dataPath(QStringLiteral("gedcom/utf8.ged"));
    for (const bool zPostepem : { false, true }) {
        for (const auto& p : przypadki) {
            SCOPED_TRACE(qPrintable(p.File + (zPostepem ? QStringLiteral(" z postępem") : QString())));
            WT_Baza baza;
            ASSERT_TRUE(baza.Wczytaj(dobry));
            const WT_Baza przed = baza;
            ASSERT_TRUE(czytnikOdpowiada(baza));
            bool postepWZakresie = true;
            const auto wczytaj = [&] {
                return zPostepem ? baza.Wczytaj(p.File, true, QString(),
                           [&postepWZakresie](int procent) {
                               postepWZakresie = postepWZakresie && procent >= 0 && procent <= 100;
                               return true;
                           })
                                 : baza.Wczytaj(p.File);
            };
            // Whether the load failed with the message and left the data held.
            const auto zostaly = [&] {
                return baza.KomunikatWczytania == p.Message && !baza.WczytywaniePrzerwane
                    && baza.Osoby == przed.Osoby && baza.Rodziny == przed.Rodziny
                    && baza.Zdjecia == przed.Zdjecia && baza.OstatniPlik == dobry
                    && baza.OstatnieId == przed.OstatnieId && baza.PlikDanych == przed.PlikDanych
                    && gGedcom.NazwaPliku == dobry && czytnikOdpowiada(baza) && postepWZakresie;
            };
            if (p.OutOfMemory) {
                EXPECT_EQ(pamiectest::WPodprocesie(192, 0,
                              [&] {
                                  if (wczytaj())
                                      return 1;
                                  if (!zostaly()) {
                                      std::fprintf(stderr, "%s\n", qPrintable(baza.KomunikatWczytania));
                                      return 2;
                                  }
                                  return 0;
                              }),
                    0);
                continue;
            }
            const qint64 limit
                = BezpiecznyPlik::UstawLimitPamieci(BezpiecznyPlik::ZajetaPamiec() + (64 << 20));
            const bool wynik = wczytaj();
            BezpiecznyPlik::UstawLimitPamieci(limit);
            EXPECT_FALSE(wynik);
            EXPECT_EQ(baza.KomunikatWczytania.toStdString(), p.Message.toStdString());
            EXPECT_TRUE(postepWZakresie);
            EXPECT_TRUE(zostaly());
        }
    }
}

// A failed allocation anywhere on the load's way (here: at every measurement of the memory) ends the
// load as a failed one, for both readers, and the data held stay.
TEST(DataFileLimits, FailedAllocationLeavesTheDataHeld)
{
    const QString dobry = testsupport::dataPath(QStringLiteral("gedcom/utf8.ged"));
    for (const QString& plik : { testsupport::dataPath(QStringLiteral("gedcom/online_style.ged")),
             testsupport::dataPath(QStringLiteral("xml/rodzina_utf8.wt8")) }) {
        SCOPED_TRACE(qPrintable(plik));
        WT_Baza baza;
        ASSERT_TRUE(baza.Wczytaj(dobry));
        const std::vector<WT_Osoba> osoby = baza.Osoby;
        BezpiecznyPlik::StraznikPamieci::UstawBrakPrzydzialu(true);
        const bool wynik = baza.Wczytaj(plik);
        BezpiecznyPlik::StraznikPamieci::UstawBrakPrzydzialu(false);
        EXPECT_FALSE(wynik);
        EXPECT_EQ(baza.KomunikatWczytania,
            QStringLiteral("Nie można wczytać danych z pliku [") + plik
                + QStringLiteral("]: zabrakło pamięci do wczytania jego danych!"));
        EXPECT_EQ(baza.Osoby, osoby);
        EXPECT_EQ(baza.OstatniPlik, dobry);
        EXPECT_TRUE(czytnikOdpowiada(baza));
        // The same file loads once the memory is there.
        EXPECT_TRUE(baza.Wczytaj(plik));
        EXPECT_NE(baza.Osoby, osoby);
    }
}

// Data replaced by smaller ones give their memory back: after a large data file, a small one leaves
// the process holding what the small one alone holds, within a few MB (the resident memory of a child
// process), for both readers; the data moved into memory of their own are the small file's, and the
// GEDCOM reader answers for them.
TEST(DataFileLimits, ReplacedDataGiveTheirMemoryBack)
{
    QTemporaryDir dir;
    for (const bool ged : { false, true }) {
        const QString rozszerzenie = ged ? QStringLiteral(".ged") : QStringLiteral(".wt8");
        SCOPED_TRACE(qPrintable(rozszerzenie));
        const QString duzy
            = zapisz(dir, QStringLiteral("duzy") + rozszerzenie, ged ? osobyGedcom(50000) : osobyXml(50000));
        const QByteArray male = ged ? osobyGedcom(10000) : osobyXml(10000);
        const QString maly = zapisz(dir, QStringLiteral("maly") + rozszerzenie, male);
        const QString drugi = zapisz(dir, QStringLiteral("drugi") + rozszerzenie, male);
        EXPECT_EQ(pamiectest::WPodprocesie(1024, 0,
                      [&] {
                          WT_Baza baza;
                          if (!baza.Wczytaj(maly))
                              return 1;
                          const qint64 sam = BezpiecznyPlik::ZajetaPamiec();
                          if (!baza.Wczytaj(duzy) || baza.LiczbaOsob() != 50000)
                              return 2;
                          if (!baza.Wczytaj(drugi))
                              return 3;
                          const qint64 poDuzym = BezpiecznyPlik::ZajetaPamiec();
                          if (poDuzym - sam > (8 << 20)) {
                              std::fprintf(stderr, "%lld MB więcej\n", (poDuzym - sam) >> 20);
                              return 4;
                          }
                          if (ged && !czytnikOdpowiada(baza))
                              return 5;
                          WT_Baza wzor;
                          if (!wzor.Wczytaj(maly))
                              return 6;
                          return baza.Osoby == wzor.Osoby && baza.Rodziny == wzor.Rodziny
                                  && baza.Zdjecia == wzor.Zdjecia && baza.LiczbaRodzin() > 0
                              ? 0
                              : 7;
                      }),
            0);
    }
}

// The one exception: a file refused for memory while the data held take a good part of the room it
// had is read once more after they were let go. A file that fits in the room they leave replaces them;
// one that fits not even then leaves the store empty, and its message says that the data held were let
// go. The limit is set 40 MB above what the child holds with 150,000 persons.
TEST(DataFileLimits, DataHeldLetGoToMakeRoom)
{
    QTemporaryDir dir;
    const QString duzy = zapisz(dir, QStringLiteral("duzy.ged"), osobyGedcom(150000));
    const QString sredni = zapisz(dir, QStringLiteral("sredni.ged"), osobyGedcom(90000));
    const QString zaDuzy = zapisz(dir, QStringLiteral("puste.ged"), testsupport::emptyGedcomPersons(400000));
    EXPECT_EQ(
        pamiectest::WPodprocesie(1024, 0,
            [&] {
                WT_Baza baza;
                if (!baza.Wczytaj(duzy))
                    return 1;
                BezpiecznyPlik::UstawLimitPamieci(BezpiecznyPlik::ZajetaPamiec() + (40 << 20));
                if (!baza.Wczytaj(sredni) || baza.LiczbaOsob() != 90000 || baza.OstatniPlik != sredni
                    || !baza.KomunikatWczytania.isEmpty())
                    return 2;
                if (baza.Wczytaj(zaDuzy))
                    return 3;
                if (baza.KomunikatWczytania
                    != brakPamieci(zaDuzy)
                        + QStringLiteral(
                            "\nAby zrobić miejsce w pamięci, zwolniono dane wczytane wcześniej z pliku [")
                        + sredni + QStringLiteral("]."))
                    return 4;
                return baza.LiczbaOsob() == 0 && baza.LiczbaRodzin() == 0 && baza.OstatniPlik.isEmpty() ? 0
                                                                                                        : 5;
            }),
        0);
}
