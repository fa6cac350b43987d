// Project files built to cost much: they are refused with their message, or read, within the memory a
// child process may take; "Anuluj" is read while the lines are loaded and split, and leaves the open
// project as it was; the lines a reader looks names up in give the same values by hash as by scan.
#include <gtest/gtest.h>

#include "model/BezpiecznyPlik.h"
#include "model/Gfprojektunit.h"
#include "pamiec_podproces.h"
#include "testsupport.h"

#include <QLocale>
#include <QTemporaryDir>

namespace {

// UTF-16LE with its mark, as the program writes projects.
QByteArray utf16(const QString& text)
{
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// The open project of a test: one line item in a named file.
GF_WachlarzProjekt otwarty()
{
    GF_WachlarzProjekt p;
    p.NazwaPliku = QStringLiteral("otwarty.tnk");
    p.Width = 42;
    GF_DaneItem linia;
    linia.TypeItem = GF_TypLinia;
    p.Dane.Dodaj(linia);
    return p;
}

bool bezZmian(const GF_WachlarzProjekt& p)
{
    return p.NazwaPliku == QStringLiteral("otwarty.tnk") && p.Width == 42 && p.Dane.LiczbaElementow() == 1;
}

struct Plik {
    QTemporaryDir dir;
    QString sciezka;
    explicit Plik(const QByteArray& dane)
        : sciezka(dir.filePath(QStringLiteral("duzy.tnk")))
    {
        EXPECT_TRUE(testsupport::writeAll(sciezka, dane));
    }
};

// A child process reads the file into the open project: 0 when the read gave `komunikat` and left the
// project as it was; 1 otherwise.
int czytajWPodprocesie(const Plik& plik, qint64 mb, qint64 limitMb, const QString& komunikat)
{
    return pamiectest::WPodprocesie(mb, limitMb, [&] {
        GF_WachlarzProjekt p = otwarty();
        QString blad;
        const bool ok = WczytajPlikProjektu(p, plik.sciezka, &blad);
        return !ok && blad == komunikat && bezZmian(p) ? 0 : 1;
    });
}

} // namespace

// A mark and 32 million line feeds (64 MB) cost the file's bytes and no more: no line is kept of it.
TEST(ProjectFileLimits, LineFeedsCostNothing)
{
    QByteArray dane("\xFF\xFE", 2);
    dane += QByteArray("\n\0", 2).repeated(32 << 20);
    const Plik plik(dane);
    dane.clear();
    EXPECT_EQ(czytajWPodprocesie(plik, 64 + 96, 0,
                  QStringLiteral("Plik [%1] nie jest plikiem projektu!").arg(plik.sciezka)),
        0);
}

// More lines than a project of the most items needs are refused before any of them is kept.
TEST(ProjectFileLimits, TooManyLines)
{
    const Plik plik(utf16(QStringLiteral("GF_Project_Width=29,7\r\n")
        + QStringLiteral("a=\r\n").repeated(MaksLiczbaWierszy)));
    EXPECT_EQ(czytajWPodprocesie(plik, 80 + 96, 0,
                  QStringLiteral("Plik projektu [%1] zawiera ponad %2 wierszy – tylu żaden plakat nie "
                                 "potrzebuje. Plik nie został otwarty.")
                      .arg(plik.sciezka, QLocale(QLocale::Polish).toString(MaksLiczbaWierszy))),
        0);
}

// Lines and items that would take the process past its memory are refused at once, with their message,
// however few: here the limit is set 24 MB above what the child holds, and the file's lines need more.
TEST(ProjectFileLimits, PastTheMemoryLimit)
{
    const Plik plik(utf16(QStringLiteral("GF_Project_Width=29,7\r\n")
        + QStringLiteral("GF_Item_1_X=1\r\n").repeated(2'000'000)));
    const QString komunikat = QStringLiteral("Plik projektu [%1] zawiera więcej danych, niż program pomieści "
                                             "w pamięci (ponad 2 GB). Plik nie został otwarty.")
                                  .arg(plik.sciezka);
    EXPECT_EQ(czytajWPodprocesie(plik, 60 + 24 + 64, 24, komunikat), 0);
    // Without the lowered limit the same file opens, as one item.
    GF_WachlarzProjekt p;
    QString blad;
    ASSERT_TRUE(WczytajPlikProjektu(p, plik.sciezka, &blad)) << blad.toStdString();
    EXPECT_EQ(p.Dane.LiczbaElementow(), 1);
}

// "Anuluj" while the lines are split, and at the very end of a file that holds no item, leaves the
// open project as it was and says so.
TEST(ProjectFileLimits, CancelWhileLinesAreLoaded)
{
    const Plik plik(utf16(QStringLiteral("GF_Project_Width=30\r\n") + QStringLiteral("\r\n").repeated(8 << 20)
        + QStringLiteral("GF_Background_Snow=2\r\n")));
    const QString przerwano
        = QStringLiteral("Wczytywanie projektu [%1] przerwano. Otwarty projekt pozostał bez zmian.").arg(plik.sciezka);
    struct Przypadek {
        int od, do_;
    } przypadki[] = { { 11, 19 }, { 100, 100 } };
    for (const Przypadek& c : przypadki) {
        GF_WachlarzProjekt p = otwarty();
        QList<int> kroki;
        QString blad;
        EXPECT_FALSE(WczytajPlikProjektu(p, plik.sciezka, &blad, [&](int procent) {
            kroki << procent;
            return procent < c.od || procent > c.do_;
        })) << c.od;
        EXPECT_EQ(blad, przerwano);
        EXPECT_TRUE(bezZmian(p));
        EXPECT_TRUE(std::is_sorted(kroki.begin(), kroki.end()));
        EXPECT_GE(kroki.last(), c.od);
    }
    // Left to run, it reads the file to its end.
    GF_WachlarzProjekt p = otwarty();
    QString blad;
    ASSERT_TRUE(WczytajPlikProjektu(p, plik.sciezka, &blad, [](int) { return true; })) << blad.toStdString();
    EXPECT_EQ(p.Width, 30);
    EXPECT_EQ(p.Tlo.Snow, 2);
    EXPECT_EQ(p.Dane.LiczbaElementow(), 0);
}

// The line number of a malformed item line counts the empty lines and every kind of line end before it.
TEST(ProjectFileLimits, LineNumbersCountEmptyLines)
{
    const Plik plik(utf16(QStringLiteral("GF_Project_Width=30\r\n\r\n\n\rGF_Item_1_X=1\r\n\r\nGF_Item_1_Y=1.5\r\n")));
    GF_WachlarzProjekt p = otwarty();
    QString blad;
    EXPECT_FALSE(WczytajPlikProjektu(p, plik.sciezka, &blad));
    EXPECT_TRUE(blad.contains(QStringLiteral("Błąd w wierszu 7:"))) << blad.toStdString();
    EXPECT_TRUE(bezZmian(p));
}
