// The INI file: Windows lookup rules, integer and boolean reads, writes that keep the rest of the file.
#include "ui/IniFile.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include "testsupport.h"

namespace {

const char* const kPlik = "klucz=przed sekcją\n"
                          "[Ogolne]\n"
                          "; komentarz=nie\n"
                          "  Wartosc  =   z odstępami   \n"
                          "Podwojny=pierwszy\n"
                          "podwojny=drugi\n"
                          "Cytat=\"  w cudzysłowie  \"\n"
                          "Pusty=\n"
                          "\n"
                          "[ foldery ]\n"
                          "Sciezka=/home/ąę/Tarnika\n"
                          "[OGOLNE]\n"
                          "Druga=sekcja o tej samej nazwie\n";

IniFile z(const char* text)
{
    IniFile ini;
    ini.setText(QString::fromUtf8(text));
    return ini;
}

} // namespace

// Section and key names ignore case and blanks, the first occurrence wins, values are trimmed and unquoted.
TEST(IniFile, LookupFollowsWindowsRules)
{
    const IniFile ini = z(kPlik);
    const struct {
        const char *section, *key, *expected;
    } cases[] = {
        { "ogolne", "WARTOSC", "z odstępami" }, { "Ogolne", "podwojny", "pierwszy" },
        { "Ogolne", "Cytat", "  w cudzysłowie  " }, { "Ogolne", "Pusty", "" },
        { "Foldery", "sciezka", "/home/ąę/Tarnika" },
        { "Ogolne", "Druga", "<brak>" }, // only the first section of a name is read
        { "Ogolne", "; komentarz", "<brak>" },
        { "", "klucz", "<brak>" }, // keys before any section are not in a section
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<brak>")),
            QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    EXPECT_EQ(ini.sections(), (QStringList { "Ogolne", "foldery" }));
    EXPECT_EQ(ini.keys("OGOLNE"), (QStringList { "Wartosc", "Podwojny", "Cytat", "Pusty" }));
}

// Integers are decimal or hexadecimal; anything else, and a value out of range, gives the default.
TEST(IniFile, IntegersAndBooleans)
{
    const struct {
        const char* value;
        int expected;
    } cases[] = { { "12", 12 }, { " -7 ", -7 }, { "$1F", 31 }, { "0x10", 16 }, { "+3", 3 }, { "abc", 99 },
        { "", 99 }, { "1.5", 99 }, { "99999999999", 99 }, { "--1", 99 }, { "12abc", 99 } };
    for (const auto& c : cases) {
        IniFile ini;
        ini.writeString("A", "k", QString::fromUtf8(c.value));
        EXPECT_EQ(ini.readInteger("a", "K", 99), c.expected) << c.value;
    }
    IniFile ini = z("[B]\non=1\noff=0\ntwo=2\ntext=tak\n");
    EXPECT_TRUE(ini.readBool("B", "on", false));
    EXPECT_FALSE(ini.readBool("B", "off", true));
    EXPECT_TRUE(ini.readBool("B", "two", false));
    EXPECT_TRUE(ini.readBool("B", "text", true));
    EXPECT_FALSE(ini.readBool("B", "text", false));
    EXPECT_FALSE(ini.readBool("B", "missing", false));
}

// Writing replaces the first line of a key, adds new keys at the end of their section and new
// sections at the end of the file, and leaves every other line (comments included) alone.
TEST(IniFile, WritingKeepsTheRestOfTheFile)
{
    IniFile ini = z("[Ogolne]\n; uwaga\nA=1\na=2\n\n[Baza]\nX=y\n");
    ini.writeString("OGOLNE", "a", "nowa");
    ini.writeInteger("Ogolne", "B", 5);
    ini.writeBool("Aktualizacja", "Flaga", true);
    ini.writeString("Baza", "Linie", "raz\ndwa");
    EXPECT_EQ(ini.text(),
        QStringLiteral("[Ogolne]\n; uwaga\na=nowa\na=2\nB=5\n\n[Baza]\nX=y\nLinie=raz dwa\n"
                       "[Aktualizacja]\nFlaga=1\n"));
    for (const char* value : { "ur. ", "  oba  ", "\"cytat\"", "'x'", "\"", "zwykła" }) {
        ini.writeString("Domyslne", "Wartosc", QString::fromUtf8(value));
        EXPECT_EQ(ini.readString("domyslne", "wartosc"), QString::fromUtf8(value)) << value;
    }
    ini.removeKey("ogolne", "A");
    EXPECT_FALSE(ini.contains("Ogolne", "a"));
    EXPECT_TRUE(ini.contains("Ogolne", "B"));
}

// A saved file is UTF-8 on disk and reads back the same; a BOM and CR LF line ends are accepted.
TEST(IniFile, SavesAndLoadsUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/folder/Tarnika.ini");
    IniFile ini;
    ini.writeString("Domyslne", "FormatPrefiksDataZgGlobal", QStringLiteral("†"));
    ini.writeString("Foldery", "gDokumentyPathP", QStringLiteral("/home/żółw/Projekty"));
    QString error;
    ASSERT_TRUE(ini.save(path, &error)) << error.toStdString();
    EXPECT_TRUE(testsupport::readAll(path).contains("FormatPrefiksDataZgGlobal=\xE2\x80\xA0\n"));

    IniFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.readString("foldery", "gdokumentypathp"), QStringLiteral("/home/żółw/Projekty"));

    QByteArray bytes = "\xEF\xBB\xBF[Dane]\r\nBaza=/dane/rodzina.wt\r\n";
    QBuffer buffer(&bytes);
    IniFile withBom;
    ASSERT_TRUE(withBom.load(buffer));
    EXPECT_EQ(withBom.readString("Dane", "Baza"), QStringLiteral("/dane/rodzina.wt"));

    IniFile missing;
    EXPECT_TRUE(missing.load(dir.filePath("brak.ini")));
    EXPECT_TRUE(missing.sections().isEmpty());
}

// A file that cannot be written is reported and the file already there keeps its contents.
TEST(IniFile, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath("plik");
    IniFile ini;
    ini.writeString("A", "b", "c");
    ASSERT_TRUE(ini.save(blocker));
    QString error;
    EXPECT_FALSE(ini.save(blocker + "/Tarnika.ini", &error)); // its folder is a file
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testsupport::readAll(blocker), QByteArray("[A]\nb=c\n"));
}
