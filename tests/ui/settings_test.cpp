// The program settings file: defaults, the keys read and written, the genealogy program's data file,
// and the folders made for the export.
#include "ui/IniFile.h"
#include "ui/Ustawienia.h"

#include "model/Globalneunit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "testsupport.h"

namespace {

void zapisz(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct SettingsTest : ::testing::Test {
    QTemporaryDir dir;
    QString ini, iniWT;
    UstawieniaProgramu defaults;
    void SetUp() override
    {
        ini = dir.filePath("norvena/Tarnika/Tarnika.ini");
        iniWT = dir.filePath("norvena/wt/wt8.ini");
        defaults.gDokumentyPathS = dir.filePath("Tarnika/Szablony");
        defaults.gDokumentyPathP = dir.filePath("Tarnika/Projekty");
        defaults.gDokumentyPathE = dir.filePath("Tarnika/Eksport");
        defaults.gDokumentyPathMultimedia = dir.filePath("Obrazy");
    }
};

} // namespace

// Without a settings file every switch is on, the formats and photo width have their defaults, and
// the data file comes from the genealogy program's settings.
TEST_F(SettingsTest, NoFileGivesDefaults)
{
    zapisz(iniWT, "[Dane]\nBaza=/dane/rodzina.wt\n");
    const UstawieniaProgramu s = WczytajUstawieniaProgramu(ini, iniWT, defaults);
    UstawieniaProgramu expected = defaults;
    expected.gPlikWT = QStringLiteral("/dane/rodzina.wt");
    EXPECT_EQ(s, expected);
    EXPECT_TRUE(s.SprawdzNowaWersja && s.PokazOknoStart && s.ProtectPDF && s.PictureTloShow);
    EXPECT_EQ(s.FormatDatyGlobal, QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(s.FormatPrefiksDataZgGlobal, QStringLiteral("†"));
    EXPECT_EQ(s.DefaultPictureWidth, 3.0);
    EXPECT_EQ(s.PictureTloColor, 0xDCF2F8);
}

// Every key written at close is read back the same at the next start, and other sections stay.
TEST_F(SettingsTest, SaveAndLoadRoundTrip)
{
    zapisz(ini, "[Aktualizacja]\nSprawdz=46000\n");
    const QString project = dir.filePath("Tarnika/Projekty/Rodzina.tnk");
    zapisz(project, "x");
    UstawieniaProgramu s;
    s.gDokumentyPathS = dir.filePath("inne/S");
    s.gDokumentyPathP = dir.filePath("inne/P");
    s.gDokumentyPathE = dir.filePath("inne/E");
    s.gDokumentyPathMultimedia = dir.filePath("inne/Zdjęcia");
    s.ProtectPDF = false;
    s.SprawdzNowaWersja = false;
    s.gPlikWT = QStringLiteral("/dane/Kowalscy.ged");
    s.PokazOknoStart = false;
    s.LastProject = project;
    s.PictureTloShow = false;
    s.PictureTloColor = 0x123456;
    s.PictureTloTransparent = 75;
    s.FormatDatyGlobal = QStringLiteral("yyyy-MM-dd");
    s.FormatDatyAddSuffixR = false;
    s.FormatPrefiksDataUrGlobal = QStringLiteral("ur.");
    s.FormatPrefiksDataZgGlobal = QStringLiteral("zm.");
    s.DefaultPictureWidth = 4.25;
    QString error;
    ASSERT_TRUE(ZapiszUstawieniaProgramu(ini, s, &error)) << error.toStdString();

    EXPECT_EQ(WczytajUstawieniaProgramu(ini, iniWT, defaults), s);
    IniFile file;
    ASSERT_TRUE(file.load(ini));
    EXPECT_EQ(file.readInteger("Aktualizacja", "Sprawdz", 0), 46000);
    EXPECT_EQ(file.readString("Ogolne", "SprawdzNowaWersja"), QStringLiteral("0"));
    EXPECT_EQ(file.sections(), (QStringList { "Aktualizacja", "Foldery", "Ogolne", "Baza", "Domyslne" }));
}

// Values as a user or another locale may have left them: either decimal mark, a sign, junk.
TEST_F(SettingsTest, TolerantValues)
{
    const struct {
        const char* line;
        double width;
    } widths[] = { { "DefaultPictureWidth=2,5", 2.5 }, { "DefaultPictureWidth=2.5", 2.5 },
        { "DefaultPictureWidth=-4", 4.0 }, { "DefaultPictureWidth=abc", 3.0 },
        { "DefaultPictureWidth=", 3.0 }, { "DefaultPictureWidth=0", 3.0 }, { "DefaultPictureWidth=nan", 3.0 },
        { "DefaultPictureWidth=inf", 3.0 } };
    for (const auto& w : widths) {
        IniFile file;
        file.setText(QStringLiteral("[Domyslne]\n") + QString::fromUtf8(w.line));
        EXPECT_EQ(CzytajUstawienia(file, defaults).DefaultPictureWidth, w.width) << w.line;
    }
    IniFile file;
    file.setText("[Ogolne]\nPokazOknoStart=tak\nSprawdzNowaWersja=0\n[Baza]\nPictureTloTransparent=x\n"
                 "[Foldery]\ngDokumentyPathE=\n");
    const UstawieniaProgramu s = CzytajUstawienia(file, defaults);
    EXPECT_TRUE(s.PokazOknoStart); // not a number: the default
    EXPECT_FALSE(s.SprawdzNowaWersja);
    EXPECT_EQ(s.PictureTloTransparent, 50);
    EXPECT_EQ(s.gDokumentyPathE, defaults.gDokumentyPathE); // an empty folder keeps the start-up folder
}

// A remembered project that is gone is forgotten; a data file in the settings wins over the
// genealogy program's; export folders named in the settings are created.
TEST_F(SettingsTest, StartUpCorrections)
{
    const QString eksport = dir.filePath("gdzie indziej/Eksport");
    zapisz(ini,
        ("[Foldery]\ngDokumentyPathE=" + eksport + "\n[Ogolne]\nLastProject=" + dir.filePath("usuniety.tnk")
            + "\n[Baza]\ngPlikWT=/moje/dane.wt\n")
            .toUtf8());
    zapisz(iniWT, "[Dane]\nBaza=/inne/dane.wt\n");
    const UstawieniaProgramu s = WczytajUstawieniaProgramu(ini, iniWT, defaults);
    EXPECT_TRUE(s.LastProject.isEmpty());
    EXPECT_EQ(s.gPlikWT, QStringLiteral("/moje/dane.wt"));
    for (const char* sub : { "PDF", "PNG", "JPEG" })
        EXPECT_TRUE(QFileInfo(eksport + "/" + sub).isDir()) << sub;

    // The next close writes an empty LastProject for the unnamed project.
    ASSERT_TRUE(ZapiszUstawieniaProgramu(ini, s));
    IniFile file;
    ASSERT_TRUE(file.load(ini));
    EXPECT_TRUE(file.contains("Ogolne", "LastProject"));
    EXPECT_EQ(file.readString("Ogolne", "LastProject", "x"), QString());
}

// The start-up and close steps move the settings through the program-wide variables.
TEST_F(SettingsTest, GlobalsFollowTheFile)
{
    gPlikIni = ini;
    gPlikIniWT = iniWT;
    gDokumentyPathS = defaults.gDokumentyPathS;
    gDokumentyPathP = defaults.gDokumentyPathP;
    gDokumentyPathE = defaults.gDokumentyPathE;
    gDokumentyPathMultimedia = defaults.gDokumentyPathMultimedia;
    gPlikWT.clear();
    zapisz(ini,
        "[Domyslne]\nDefaultPictureWidth=2,75\nFormatDatyGlobal=dd.MM.yyyy\n[Ogolne]\nPokazOknoStart=0\n");

    EXPECT_TRUE(WczytajUstawieniaDoGlobalnych().isEmpty());
    EXPECT_EQ(DefaultPictureWidth, 2.75);
    EXPECT_EQ(FormatDatyGlobal, QStringLiteral("dd.MM.yyyy"));
    EXPECT_FALSE(PokazOknoStart);
    EXPECT_TRUE(SprawdzNowaWersja);

    FormatPrefiksDataUrGlobal = QStringLiteral("ur. ");
    ASSERT_TRUE(ZapiszUstawieniaZGlobalnych(QString()));
    IniFile file;
    ASSERT_TRUE(file.load(ini));
    EXPECT_EQ(file.readString("Domyslne", "FormatPrefiksDataUrGlobal"),
        QStringLiteral("ur. ")); // trailing blank kept
    EXPECT_EQ(TekstNaDouble(file.readString("Domyslne", "DefaultPictureWidth"), 0), 2.75);
}
