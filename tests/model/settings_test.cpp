// The line store: value forms, lookups, filters and the UTF-16 file form.
#include <gtest/gtest.h>

#include "model/Pp_settings.h"

#include <QBuffer>
#include <QLocale>
#include <QTemporaryDir>

namespace {

struct LocaleScope {
    QLocale saved;
    explicit LocaleScope(const QLocale& l) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(saved); }
};

PP_Settings store(const QStringList& lines)
{
    PP_Settings s;
    s.UstawLinie(lines);
    return s;
}

} // namespace

// A real is written with "#" and read back under either decimal mark; the other mark gives the default.
TEST(LineStore, RealForms)
{
    PP_Settings s;
    double quarter = 0.25;
    s.ValueReal(false, "S", " K ", 0, quarter);
    EXPECT_EQ(s.Lines().last(), "S_K=0#25");
    const PP_Settings in = store({ "S_A=0#25", "S_B=0,25", "S_C=0.25", "S_D=inf" });
    {
        LocaleScope scope { QLocale(QLocale::Polish, QLocale::Poland) };
        EXPECT_EQ(in.ReadReal("S", "A", 9), 0.25);
        EXPECT_EQ(in.ReadReal("S", "B", 9), 0.25);
        EXPECT_EQ(in.ReadReal("S", "C", 9), 9);
    }
    {
        LocaleScope scope { QLocale(QLocale::C) };
        EXPECT_EQ(in.ReadReal("S", "A", 9), 0.25);
        EXPECT_EQ(in.ReadReal("S", "B", 9), 9);
        EXPECT_EQ(in.ReadReal("S", "C", 9), 0.25);
        EXPECT_EQ(in.ReadReal("S", "D", 9), 9);
    }
    EXPECT_EQ(PP_Settings::RealNaTekst(1.5), "1#5");
    EXPECT_EQ(PP_Settings::RealNaTekst(4), "4");
}

// Integers, booleans and strings: defaults for anything that does not convert; the first line wins.
TEST(LineStore, IntBoolStringForms)
{
    const PP_Settings s = store({ "S_A=12x", "S_B=", "S_C=abc", "S_D= 12", "S_E=$1F", "S_F=0", "S_G=true",
        "S_H=first", "S_H=second", "S_I=a=b", "no equals sign" });
    EXPECT_EQ(s.ReadInt("S", "A", 5), 5);
    EXPECT_EQ(s.ReadInt("S", "B", 5), 5);
    EXPECT_EQ(s.ReadInt("S", "C", 5), 5);
    EXPECT_EQ(s.ReadInt("S", "D", 5), 12);
    EXPECT_EQ(s.ReadInt("S", "E", 5), 31);
    EXPECT_FALSE(s.ReadBool("S", "F", true));
    EXPECT_FALSE(s.ReadBool("S", "G", true));
    EXPECT_TRUE(s.ReadBool("S", "missing", true));
    EXPECT_EQ(s.ReadString("S", "H", ""), "first");
    EXPECT_EQ(s.ReadString("S", "I", ""), "a=b");
    EXPECT_EQ(s.ReadString("no equals", "sign", "d"), "d");

    PP_Settings w;
    bool flag = false;
    int number = -3;
    QString text = "x\r\ny\nz";
    w.ValueBool(false, "S", "B", true, flag);
    w.ValueInt(false, "S", "I", 0, number);
    w.ValueString(false, "S", "T", "", text);
    EXPECT_EQ(w.Lines(), QStringList({ "S_B=0", "S_I=-3", "S_T=x y z" }));
}

// Lookups ignore letter case; a filter narrows them, and an empty filter result searches all lines.
TEST(LineStore, CaseAndFilter)
{
    PP_Settings s = store({ "GF_Project_Type=5", "gf_corners_type=2" });
    EXPECT_EQ(s.ReadInt("GF_Corners", "Type", 0), 2);
    s.SetFilter("GF_Project");
    EXPECT_EQ(s.FilteredLines().size(), 1);
    EXPECT_EQ(s.ReadInt("GF_Corners", "Type", 0), 0);
    s.SetFilter("GF_Nothing");
    EXPECT_EQ(s.ReadInt("GF_Corners", "Type", 0), 2);
    s.ClearFilter();
    EXPECT_TRUE(s.FilteredLines().isEmpty());
}

// Files are UTF-16LE with a mark and CR LF; reading also takes no mark, UTF-8, CR or LF alone.
TEST(LineStore, FileEncodings)
{
    const QStringList lines = { QString::fromUtf8("A_x=Żółć"), "A_y=2" };
    const QByteArray bytes = PP_Settings::ZakodujLinie(lines);
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_EQ(bytes.mid(bytes.size() - 4), QByteArray("\r\0\n\0", 4));
    EXPECT_EQ(PP_Settings::DekodujLinie(bytes), lines);
    EXPECT_EQ(PP_Settings::DekodujLinie(bytes.mid(2)), lines);
    EXPECT_EQ(PP_Settings::DekodujLinie(QString::fromUtf8("A_x=Żółć\rA_y=2").toUtf8()), lines);
    EXPECT_EQ(
        PP_Settings::DekodujLinie("\xEF\xBB\xBF" + QString::fromUtf8("A_x=Żółć\nA_y=2\n").toUtf8()), lines);
    // Lines that share the decoded text split it as the copies do, empty lines and a last line included.
    const QString text = QString::fromUtf8("A_x=Żółć\r\n\rA_y=2\n\nB_z=3");
    EXPECT_EQ(PP_Settings::WidokiLinii(text), PP_Settings::DekodujLinie(text.toUtf8()));
    EXPECT_EQ(PP_Settings::WidokiLinii(text).size(), 5);
    // The text taken from the bytes without a copy is the decoded text: plain UTF-16LE, an unpaired
    // surrogate, a second mark and an odd last byte alike.
    const QByteArray le = PP_Settings::ZakodujLinie(lines);
    QByteArray longText = le;
    for (int i = 0; i < 10000; ++i)
        longText += QByteArray("A\0", 2);
    const QByteArray cases[] = { le,
        le
            + QByteArray("\x00\xD8"
                         "A\0",
                4),
        le + QByteArray("\x00\xDC", 2), QByteArray("\xFF\xFE") + le, le + QByteArray("B", 1), le.left(2),
        longText
            + QByteArray("\x00\xD8"
                         "A\0",
                4),
        longText + QByteArray("\x3D\xD8\x00\xDE", 4) + longText };
    for (const QByteArray& c : cases) {
        QByteArray bytes = c;
        EXPECT_EQ(PP_Settings::TekstWBajtach(bytes), PP_Settings::DekodujTekst(c)) << c.toHex().toStdString();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("s.tnk");
    PP_Settings s = store(lines);
    ASSERT_TRUE(s.SaveToFile(path));
    PP_Settings back = store({ "old" });
    QString error;
    EXPECT_FALSE(back.LoadFromFile(dir.filePath("missing.tnk"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(back.Lines(), QStringList({ "old" }));
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.Lines(), lines);
    // A save into a folder that does not exist fails and says so.
    EXPECT_FALSE(s.SaveToFile(dir.filePath("no/such/folder/s.tnk"), &error));
}

// Keys a store lacks cost a scan each until the names are hashed; the hashed look-ups answer as the
// scans do: the first line of a name wins, letter case is ignored, lines without "=" name nothing, a
// filter narrows them, and a line added later is found.
TEST(LineStore, HashedLookupsAnswerAsScans)
{
    QStringList lines;
    for (int i = 0; i < 500; ++i)
        lines << QStringLiteral("GF_Item_%1_X=%1").arg(i);
    lines << "S_A=first" << "s_a=second" << "S_B" << "S_Ż=ż" << "S_C=a=b" << "T_A=t";
    PP_Settings s = store(lines);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(s.ReadString("S", QStringLiteral("missing%1").arg(i), "d"), "d");
    EXPECT_EQ(s.ReadString("s", " A ", ""), "first");
    EXPECT_EQ(s.ReadString("S", "B", "d"), "d");
    EXPECT_EQ(s.ReadString("S", "ż", ""), "ż");
    EXPECT_EQ(s.ReadString("S", "C", ""), "a=b");
    EXPECT_EQ(s.ReadString("S", "C=a", "d"), "a=b"); // a name that holds "=" is looked for line by line
    EXPECT_EQ(s.ReadInt("GF_Item_499", "X", 0), 499);
    s.SetFilter("T_");
    EXPECT_EQ(s.ReadString("S", "A", "d"), "d");
    EXPECT_EQ(s.ReadString("T", "A", "d"), "t");
    s.ClearFilter();
    s.DodajLinie("S_D=later");
    EXPECT_EQ(s.ReadString("S", "D", ""), "later");
    EXPECT_EQ(s.ReadString("S", "A", ""), "first");
}

// File bytes become their non-empty lines, which share the store's copy of the text; a line's number
// in the file counts the empty lines before it. Too many lines, or "Anuluj", leave the store empty.
TEST(LineStore, LinesOfFileBytes)
{
    const QString text = QString::fromUtf8("A_x=Żółć\r\n\r\rA_y=2\n\nB_z=3\r\n");
    for (const QByteArray& bytes : { PP_Settings::ZakodujLinie({ text.chopped(2) }), text.toUtf8() }) {
        PP_Settings s;
        ASSERT_EQ(s.WczytajBajty(bytes, 3), PP_Settings::WynikWczytania::Wczytano);
        EXPECT_EQ(s.Lines(), QStringList({ QString::fromUtf8("A_x=Żółć"), "A_y=2", "B_z=3" }));
        EXPECT_EQ(s.NumerWiersza(0), 1);
        EXPECT_EQ(s.NumerWiersza(1), 4);
        EXPECT_EQ(s.NumerWiersza(2), 6);
        EXPECT_EQ(s.ReadInt("B", "z", 0), 3);
        EXPECT_EQ(s.WczytajBajty(bytes, 2), PP_Settings::WynikWczytania::ZaDuzoLinii);
        EXPECT_TRUE(s.Lines().isEmpty());
    }
    PP_Settings s;
    const QByteArray duzy = PP_Settings::ZakodujLinie(QStringList(500000, QStringLiteral("A_x=12345678901234")));
    QList<int> kroki;
    EXPECT_EQ(s.WczytajBajty(duzy, 1 << 20,
                  [&kroki](int p) {
                      kroki << p;
                      return p < 50;
                  }),
        PP_Settings::WynikWczytania::Przerwano);
    EXPECT_TRUE(s.Lines().isEmpty());
    EXPECT_GE(kroki.size(), 2);
    EXPECT_GE(kroki.last(), 50);
}
