// Project files: the golden file byte for byte, tolerant reading, malformed files that leave the
// project untouched, and the values a file must not be able to break.
#include <gtest/gtest.h>

#include "crop_support.h"
#include "model/GfKadrowanie.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>

namespace {

struct LocaleScope {
    QLocale saved;
    explicit LocaleScope(const QLocale& l) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(saved); }
};

const QString kGolden = QStringLiteral("project/golden.tnk");

// One project with one item of each kind.
GF_WachlarzProjekt zlotyProjekt()
{
    GF_WachlarzProjekt p;
    p.Width = 42;
    p.Height = 29.7;
    p.NextID = 3;
    p.Line1Type = 2;
    p.DomyslnaLinia.LineWidth = 2.25;
    p.Grupy[3].SignatureFrameTransparancy = 65;
    p.Tlo.Theme = "KLAS_dr4";
    p.Tlo.ThemeColorLeafRandomVector.clear();
    for (int i = 0; i < 100; ++i)
        p.Tlo.ThemeColorLeafRandomVector.append(QString::number(i % 3 + 1));
    p.Tlo.ThemeMarginTop = 4.5;
    p.Tlo.Snow = 2;
    p.Narozniki.CornersFont = "TarnikaFont";
    p.Narozniki.Char = "D";
    p.Narozniki.Type = 1;
    p.Narozniki.Width = 3.5;
    p.Narozniki.TopLeftVisible = true;

    GF_DaneItem person;
    person.TypeItem = GF_TypOsoba;
    person.PersonForename = QString::fromUtf8("Zofia");
    person.PersonSurename = QString::fromUtf8("Łęcka");
    person.PersonFamilyname = QString::fromUtf8("Żak");
    person.PersonBirthDate = "01-sty-1900";
    person.PersonDeathDate = "1980";
    person.PersonInfo = "babcia\r\nz Krakowa\nlubi koty";
    person.PersonGroup = 7;
    person.PersonSex = 0;
    person.GenoID = 17;
    person.ImgFileName = "[#]/foto/zofia.jpg";
    person.ImgFileNameMD5 = "{0F8FAD5B-D9CB-469F-A165-70867728950E}.jpg";
    person.Style = p.Grupy[7];
    person.Crop.PI_ImgW = 400;
    person.Crop.PI_ImgH = 300;
    person.Crop.PI_Scale = 3.14159265;
    person.Crop.PI_X1 = 50;
    person.Crop.PI_Y1 = 0;
    person.Crop.PI_X2 = 350.5;
    person.Crop.PI_Y2 = 300;
    person.ClipItemID = 3;
    person.X = 100.9;
    person.Y = 50;
    person.Width = 120;
    person.Height = 160;
    p.Dane.Dodaj(person);

    GF_DaneItem text;
    text.TypeItem = GF_TypTekst;
    text.TextR = "{\\rtf1 Drzewo\\par\r\nrodziny}";
    text.TextD = "<p>Drzewo</p>\r\n<p>rodziny</p>";
    text.TextFont = "DejaVu Sans";
    text.TextSize = 36;
    text.TextColor = 0x203040;
    text.TextShadow = 1;
    text.Align = 1;
    text.CenterH = 3;
    text.CenterVMargin = 1.5;
    text.X = 595.3;
    text.Y = 20;
    text.Width = 300;
    text.Height = 80;
    text.XTO = 9; // not a line: written as nothing, and reset to 0 by the writer
    p.Dane.Dodaj(text);

    GF_DaneItem picture;
    picture.TypeItem = GF_TypObraz;
    picture.ImgFileName = "/home/u/Obrazy/dom.png";
    picture.ImgFileNameMD5 = "{11111111-2222-3333-4444-555555555555}.png";
    picture.Style.Frame = 2;
    picture.Crop.PI_ImgW = 640;
    picture.Crop.PI_ImgH = 480;
    picture.Crop.PI_Scale = 2.4;
    picture.Crop.PI_ScaleInner = 1.15;
    picture.Crop.PI_X1 = 0;
    picture.Crop.PI_Y1 = 60;
    picture.Crop.PI_X2 = 480.25;
    picture.Crop.PI_Y2 = 420;
    picture.Align = 2;
    picture.X = -3.7;
    picture.Y = 700;
    picture.Width = 200.125;
    picture.Height = 150;
    p.Dane.Dodaj(picture);

    GF_DaneItem line;
    line.TypeItem = GF_TypLinia;
    line.LineParams.LineColor = 0xFF;
    line.LineParams.LineWidth = 3.5;
    line.LineParams.LineEnd = 2;
    line.X = 10;
    line.Y = 20;
    line.XTO = 310.99;
    line.YTO = 220;
    p.Dane.Dodaj(line);

    GF_DaneItem sign;
    sign.TypeItem = GF_TypZnak;
    DomyslnyStylZnaku(sign);
    sign.CharFont = "DejaVu Sans";
    sign.CharLitera = "A";
    sign.ClipID = 3;
    sign.CharScalaX = 0.123456789;
    sign.CharScalaY = 0.2;
    sign.X = 400;
    sign.Y = 300;
    sign.Width = 90;
    sign.Height = 95;
    p.Dane.Dodaj(sign);
    return p;
}

QByteArray zapisz(GF_WachlarzProjekt& p, bool withoutPhotos = false)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    EXPECT_TRUE(ZapiszProjekt(p, buffer, withoutPhotos, &error)) << error.toStdString();
    return buffer.data();
}

bool wczytaj(GF_WachlarzProjekt& p, const QByteArray& bytes, QString* error = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return WczytajProjekt(p, buffer, "test.tnk", error);
}

QByteArray utf16(const QString& text)
{
    QByteArray out("\xFF\xFE", 2);
    out.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return out;
}

QStringList liniePliku(const QByteArray& bytes)
{
    return PP_Settings::DekodujLinie(bytes);
}

} // namespace

// The golden file: written byte for byte as fixed, read back and written again identically.
TEST(ProjectFile, GoldenFileRoundTrip)
{
    LocaleScope scope { QLocale(QLocale::C) };
    GF_WachlarzProjekt p = zlotyProjekt();
    const QByteArray written = zapisz(p);
    if (qEnvironmentVariableIsSet("TARNIKA_WRITE_GOLDEN")) {
        QFile f(testsupport::dataPath(kGolden));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(written);
    }
    const QByteArray golden = testsupport::readAll(testsupport::dataPath(kGolden));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(written, golden);
    EXPECT_EQ(zapisz(p), written); // writing twice gives the same file
    EXPECT_EQ(p.Dane.Elementy[1].XTO, 0.0);

    GF_WachlarzProjekt back;
    QString error;
    ASSERT_TRUE(wczytaj(back, golden, &error)) << error.toStdString();
    EXPECT_EQ(liniePliku(zapisz(back)), liniePliku(golden));
    EXPECT_EQ(zapisz(back), golden);

    ASSERT_EQ(back.Dane.LiczbaElementow(), 5);
    const int ids[] = { 1, 2, 3, 4, 5 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(back.Dane.Elementy[size_t(i)].ItemID, ids[i]);
    EXPECT_EQ(back.Dane.OstatnieID, 5);
    EXPECT_EQ(back.NazwaPliku, "test.tnk");
    EXPECT_EQ(back.PhotoAspect, 0.75);
    EXPECT_EQ(back.Width, 42);
    EXPECT_EQ(back.Height, 29.7);
    p.Tlo.PreviewColorLeafRandomVector = p.Tlo.ThemeColorLeafRandomVector;
    EXPECT_EQ(back.Tlo, p.Tlo);
    EXPECT_EQ(back.Narozniki, p.Narozniki);
    EXPECT_EQ(back.Grupy, p.Grupy);
    EXPECT_EQ(back.DomyslnaLinia, p.DomyslnaLinia);

    const GF_DaneItem& person = back.Dane.Elementy[0];
    EXPECT_EQ(person.PersonInfo, "babcia\r\nz Krakowa\r\nlubi koty");
    EXPECT_EQ(person.PersonSurename, QString::fromUtf8("Łęcka"));
    EXPECT_EQ(person.X, 100);
    EXPECT_EQ(person.Crop.PI_Scale, 3.14159265);
    EXPECT_EQ(person.ClipItemID, 3);
    EXPECT_EQ(person.Style, p.Dane.Elementy[0].Style);
    const GF_DaneItem& text = back.Dane.Elementy[1];
    EXPECT_EQ(text.TextR, p.Dane.Elementy[1].TextR);
    EXPECT_EQ(text.TextD, p.Dane.Elementy[1].TextD);
    EXPECT_EQ(back.Dane.Elementy[2].X, -3);
    EXPECT_EQ(back.Dane.Elementy[2].Width, 200.13);
    EXPECT_EQ(back.Dane.Elementy[3].XTO, 310);
    const GF_DaneItem& sign = back.Dane.Elementy[4];
    EXPECT_EQ(sign.CharScalaX, 0.123456789);
    EXPECT_FALSE(sign.GlyphShape.Paths.isEmpty());
    EXPECT_GT(sign.GlyphShape.MaxY, 0);
}

// The file is UTF-16LE with a mark and CR LF, keys in the fixed order per kind.
TEST(ProjectFile, GoldenFileForm)
{
    const QByteArray golden = testsupport::readAll(testsupport::dataPath(kGolden));
    ASSERT_TRUE(golden.startsWith("\xFF\xFE"));
    EXPECT_EQ(golden.count(QByteArray("\r\0\n\0", 4)), liniePliku(golden).size());
    const QStringList lines = liniePliku(golden);
    EXPECT_EQ(lines.first(), "GF_Project_Width=42");
    EXPECT_TRUE(lines.contains("GF_Project_SFrameTransparent_3=65"));
    EXPECT_TRUE(lines.contains("GF_Item_1_PersonInfo=babcia#@#z Krakowa#@#lubi koty"));
    EXPECT_TRUE(lines.contains("GF_Item_4_XTO=310"));
    EXPECT_TRUE(lines.filter("GF_Item_2_XTO").isEmpty());
    EXPECT_TRUE(lines.filter("GF_Item_6_").isEmpty());
    const QStringList pictureKeys = lines.filter("GF_Item_3_");
    EXPECT_EQ(pictureKeys.first(), "GF_Item_3_ImgFileName=/home/u/Obrazy/dom.png");
    EXPECT_EQ(pictureKeys.last(), "GF_Item_3_Y=700");
}

// A template save leaves out the picture sources but keeps the working copies' names.
TEST(ProjectFile, TemplateWithoutPhotos)
{
    GF_WachlarzProjekt p = zlotyProjekt();
    const QStringList lines = liniePliku(zapisz(p, true));
    EXPECT_TRUE(lines.filter("_ImgFileName=").isEmpty());
    EXPECT_EQ(lines.filter("_ImgFileNameMD5=").size(), 5);
}

// A cleared slot between two items leaves a gap in the numbers; read back, the numbers are the ids.
TEST(ProjectFile, ClearedSlotLeavesNumberGap)
{
    GF_WachlarzProjekt p;
    GF_DaneItem line;
    line.TypeItem = GF_TypLinia;
    p.Dane.Dodaj(line);
    p.Dane.Dodaj(line)->Wyczysc();
    p.Dane.Dodaj(line);
    const QByteArray bytes = zapisz(p);
    EXPECT_TRUE(liniePliku(bytes).filter("GF_Item_2_").isEmpty());
    GF_WachlarzProjekt back;
    ASSERT_TRUE(wczytaj(back, bytes));
    ASSERT_EQ(back.Dane.LiczbaElementow(), 2);
    EXPECT_EQ(back.Dane.Elementy[0].ItemID, 1);
    EXPECT_EQ(back.Dane.Elementy[1].ItemID, 3);
    EXPECT_EQ(back.Dane.OstatnieID, 3);
}

// Reading takes a file without a mark, with LF or CR alone, and either decimal mark.
TEST(ProjectFile, TolerantReading)
{
    const QString body = QStringLiteral("GF_Project_Width=50,5|GF_Project_Height=30.25|"
                                        "GF_Item_1_TypeItem=2|GF_Item_1_Width=12,5|GF_Item_1_Height=7.5|"
                                        "GF_Item_1_X=3");
    for (const QString& eol : { QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\r\n") }) {
        QString text = body;
        text.replace(u'|', eol);
        for (const QByteArray& bytes : { utf16(text).mid(2), utf16(text), text.toUtf8() }) {
            GF_WachlarzProjekt p;
            QString error;
            ASSERT_TRUE(wczytaj(p, bytes, &error)) << error.toStdString();
            EXPECT_EQ(p.Width, 50.5);
            EXPECT_EQ(p.Height, 30.25);
            ASSERT_EQ(p.Dane.LiczbaElementow(), 1);
            EXPECT_EQ(p.Dane.Elementy[0].Width, 12.5);
            EXPECT_EQ(p.Dane.Elementy[0].Height, 7.5);
            EXPECT_EQ(p.Dane.Elementy[0].X, 3);
        }
    }
}

// A project written under a decimal comma reads back under a decimal point.
TEST(ProjectFile, DecimalCommaToDecimalPoint)
{
    QByteArray bytes;
    GF_WachlarzProjekt p = zlotyProjekt();
    {
        LocaleScope scope { QLocale(QLocale::Polish, QLocale::Poland) };
        bytes = zapisz(p);
    }
    EXPECT_TRUE(liniePliku(bytes).contains("GF_Project_Height=29,7"));
    LocaleScope scope { QLocale(QLocale::C) };
    GF_WachlarzProjekt back;
    ASSERT_TRUE(wczytaj(back, bytes));
    EXPECT_EQ(back.Height, 29.7);
    EXPECT_EQ(back.Tlo.ThemeMarginTop, 4.5);
    EXPECT_EQ(back.Narozniki.Width, 3.5);
    EXPECT_EQ(back.Dane.Elementy[0].Crop.PI_Scale, 3.14159265);
    EXPECT_EQ(back.Dane.Elementy[4].CharScalaX, 0.123456789);
    EXPECT_EQ(back.Dane.Elementy[2].Crop.PI_X2, 480.25);
}

// A file without sections gives the documented defaults.
TEST(ProjectFile, AbsentSectionsTakeDefaults)
{
    GF_WachlarzProjekt p;
    p.Tlo.ThemeColorRoot = 0x010203;
    ASSERT_TRUE(wczytaj(p, utf16("GF_Item_1_TypeItem=5")));
    EXPECT_EQ(p.Narozniki.CornersFont, "TarnikaFont");
    EXPECT_EQ(p.Narozniki.Char, "D");
    EXPECT_EQ(p.Narozniki.Color, 24158);
    EXPECT_EQ(p.Narozniki.Width, 4);
    EXPECT_EQ(p.Narozniki.MarginLeft, 1);
    EXPECT_EQ(p.Narozniki.MarginTop, 0);
    EXPECT_TRUE(p.Narozniki.BottomRightVisible);
    EXPECT_EQ(p.Tlo.ColorFrom, 0xFFFFFF);
    EXPECT_EQ(p.Tlo.ColorTo, 0x8080);
    EXPECT_EQ(p.Tlo.GradientType, 9);
    EXPECT_EQ(p.Tlo.Snow, 1);
    EXPECT_EQ(p.Tlo.Theme, "KLAS_dr4");
    EXPECT_EQ(p.Tlo.ThemeColorRoot, 0x010203);
    EXPECT_EQ(p.Tlo.ThemeMarginTop, 5);
    EXPECT_EQ(p.Width, 29.7);
    EXPECT_EQ(p.Height, 21);
    EXPECT_TRUE(PoprawnaKolejnoscLisci(p.Tlo, p.Tlo.ThemeColorLeafRandomVector));
    EXPECT_EQ(p.Tlo.ThemeColorLeafRandomVector, p.Tlo.PreviewColorLeafRandomVector);
    EXPECT_EQ(p.Dane.Elementy[0].LineParams.LineWidth, 1.5);
    EXPECT_EQ(p.Grupy[0].SignatureFrameTransparancy, 80);
}

// Malformed or unreadable files leave the project, its name and its undo as they were, with a message.
TEST(ProjectFile, MalformedFilesLeaveProjectIntact)
{
    const char* const cases[] = {
        "GF_Item_x_TypeItem=1",
        "GF_Item_1TypeItem=1",
        "GF_Item_1_TypeItem=abc",
        "GF_Item_1_X=12.5",
        "GF_Item_1_TypeItem=",
        "GF_Item_2_TypeItem=0\nGF_Item_1_PersonGroup=1e3",
        "hello\nworld",
        "",
        "\x01\x02\x03\xff\xfe\x00",
    };
    GF_WachlarzProjekt p = zlotyProjekt();
    p.NazwaPliku = "stary.tnk";
    ZapamietajCofniecie(p.Dane, -1, GF_CofnijPrzesuniecie, p.Dane.Elementy[0]);
    const auto items = p.Dane.Elementy;
    for (const char* c : cases) {
        const QByteArray bytes
            = QByteArray(c).contains('\x01') ? QByteArray(c, 7) : utf16(QString::fromUtf8(c));
        QString error;
        EXPECT_FALSE(wczytaj(p, bytes, &error)) << c;
        EXPECT_FALSE(error.isEmpty()) << c;
        EXPECT_EQ(p.NazwaPliku, "stary.tnk");
        EXPECT_EQ(p.Dane.Elementy, items);
        EXPECT_EQ(p.Dane.Cofania.size(), 1u);
        EXPECT_EQ(p.Width, 42);
    }
    QString error;
    EXPECT_FALSE(WczytajPlikProjektu(p, QDir::temp().filePath("no-such-project-123.tnk"), &error));
    EXPECT_TRUE(error.contains("no-such-project-123.tnk"));
    EXPECT_EQ(p.NazwaPliku, "stary.tnk");
    EXPECT_EQ(p.Dane.Elementy, items);
}

// Values a file must not break: item numbers below 1, unknown kinds and groups, signs without a
// character or outline, a page of size 0, clips to missing signs, a broken leaf order, a working-picture
// name that is a path.
TEST(ProjectFile, SaneValuesFromBadFiles)
{
    const QString text = QStringLiteral(
        "GF_Project_Width=0\nGF_Project_Height=-0\nGF_Project_NextID=1\n"
        "GF_Background_ThemeColorLeafRandomVector=1,2,7\n"
        "GF_Item_0_TypeItem=0\nGF_Item_0_PersonGroup=12\nGF_Item_0_ClipItemID=8\n"
        "GF_Item_-4_TypeItem=9\n"
        "GF_Item_3_TypeItem=6\nGF_Item_3_CharFont=DejaVu Sans\nGF_Item_3_ClipID=5\n"
        "GF_Item_4_TypeItem=6\nGF_Item_4_CharLitera= \nGF_Item_4_CharFont=DejaVu Sans\nGF_Item_4_ClipID=2\n"
        "GF_Item_5_TypeItem=2\nGF_Item_5_ClipItemID=5\nGF_Item_5_Width=nan\n"
        "GF_Item_5_ImgFileNameMD5=../../etc/passwd\n");
    GF_WachlarzProjekt p;
    QString error;
    ASSERT_TRUE(wczytaj(p, utf16(text), &error)) << error.toStdString();
    EXPECT_EQ(p.Width, 29.7);
    EXPECT_EQ(p.Height, 21);
    EXPECT_EQ(p.NextID, 5);
    EXPECT_TRUE(PoprawnaKolejnoscLisci(p.Tlo, p.Tlo.ThemeColorLeafRandomVector));
    ASSERT_EQ(p.Dane.LiczbaElementow(), 5);
    const GF_DaneItem& person = p.Dane.Elementy[0];
    EXPECT_GT(person.ItemID, 5);
    EXPECT_EQ(person.PersonGroup, 9);
    EXPECT_EQ(person.ClipItemID, -1);
    EXPECT_GT(p.Dane.Elementy[1].ItemID, 5);
    EXPECT_NE(p.Dane.Elementy[1].ItemID, person.ItemID);
    EXPECT_EQ(p.Dane.Elementy[1].TypeItem, GF_TypPusty);
    for (int i : { 2, 3 }) {
        const GF_DaneItem& sign = p.Dane.Elementy[size_t(i)];
        EXPECT_TRUE(sign.GlyphShape.Paths.isEmpty());
        EXPECT_EQ(sign.GlyphShape.MaxX, 0);
        EXPECT_EQ(sign.GlyphShape.MaxY, 0);
    }
    EXPECT_EQ(p.Dane.Elementy[4].ClipItemID, 5);
    EXPECT_EQ(p.Dane.Elementy[4].Width, 50);
    EXPECT_TRUE(p.Dane.Elementy[4].ImgFileNameMD5.isEmpty());
    for (const GF_DaneItem& item : p.Dane.Elementy) {
        EXPECT_TRUE(std::isfinite(item.Width));
        EXPECT_TRUE(std::isfinite(item.Height));
    }
    // The new sign number passes every number of the file.
    EXPECT_EQ(p.NoweClipID(), 6);
}

// A page side that is not a finite number above 0 (a negative one too) reads as the default, one above
// 10 m as 10 m; both
// leave one note for the user naming the file. A missing side or a sound one leaves no note.
TEST(ProjectFile, AbsurdPageSizes)
{
    const struct {
        const char* width;
        const char* height;
        double w, h;
        bool noted;
    } cases[] = {
        { "1e308", "21", 1000, 21, true },
        { "-1e308", "21", 29.7, 21, true },
        { "-5", "-0,5", 29.7, 21, true },
        { "1e309", "21", 29.7, 21, true },
        { "inf", "nan", 29.7, 21, true },
        { "0", "0,0", 29.7, 21, true },
        { "abc", "42", 29.7, 42, true },
        { "59,4", "1000,01", 59.4, 1000, true },
        { "59,4", "84.1", 59.4, 84.1, false },
        { "1000", "1000", 1000, 1000, false },
        { nullptr, nullptr, 29.7, 21, false },
    };
    for (const auto& c : cases) {
        QString text = QStringLiteral("GF_Project_NextID=1\n");
        if (c.width)
            text += QStringLiteral("GF_Project_Width=%1\nGF_Project_Height=%2\n")
                        .arg(QLatin1String(c.width), QLatin1String(c.height));
        GF_WachlarzProjekt p;
        QString error;
        ASSERT_TRUE(WczytajProjektZLinii(
            p, PP_Settings::DekodujLinie(text.toUtf8()), QStringLiteral("/projekty/duzy.tnk"), &error))
            << error.toStdString();
        const std::string row = c.width ? std::string(c.width) + " x " + c.height : "no size";
        EXPECT_DOUBLE_EQ(p.Width, c.w) << row;
        EXPECT_DOUBLE_EQ(p.Height, c.h) << row;
        EXPECT_EQ(!p.UwagiOdczytu.isEmpty(), c.noted) << row;
        if (c.noted) {
            EXPECT_TRUE(p.UwagiOdczytu.startsWith(
                QStringLiteral("Rozmiar strony w pliku [/projekty/duzy.tnk] był nieprawidłowy.")))
                << p.UwagiOdczytu.toStdString();
        }
    }
    // A later read of a sound file forgets the earlier note.
    GF_WachlarzProjekt p;
    ASSERT_TRUE(
        WczytajProjektZLinii(p, { QStringLiteral("GF_Project_Width=1e400") }, QStringLiteral("a.tnk")));
    EXPECT_FALSE(p.UwagiOdczytu.isEmpty());
    ASSERT_TRUE(WczytajProjektZLinii(p, { QStringLiteral("GF_Project_Width=30") }, QStringLiteral("b.tnk")));
    EXPECT_TRUE(p.UwagiOdczytu.isEmpty());
}

// A text from an older file that carries only Text is drawn from it and written at the next save.
TEST(ProjectFile, LegacyTextIsKept)
{
    GF_WachlarzProjekt p;
    ASSERT_TRUE(wczytaj(p, utf16("GF_Item_1_TypeItem=1\nGF_Item_1_Text=stary#X$X#tekst")));
    EXPECT_EQ(p.Dane.Elementy[0].TextD, "stary\r\ntekst");
    const QStringList lines = liniePliku(zapisz(p));
    EXPECT_TRUE(lines.contains("GF_Item_1_TextD=stary#X$X#tekst"));
    GF_WachlarzProjekt again;
    ASSERT_TRUE(wczytaj(again, zapisz(p)));
    EXPECT_EQ(again.Dane.LiczbaElementow(), 1);

    // A text with neither rich nor drawn text is still not written.
    GF_WachlarzProjekt empty;
    GF_DaneItem blank;
    blank.TypeItem = GF_TypTekst;
    empty.Dane.Dodaj(blank);
    EXPECT_TRUE(liniePliku(zapisz(empty)).filter("GF_Item_").isEmpty());
}

// A lone CR or LF in any value cannot split a file line.
TEST(ProjectFile, LoneLineBreaksAreEncoded)
{
    GF_WachlarzProjekt p;
    GF_DaneItem text;
    text.TypeItem = GF_TypTekst;
    text.TextR = "a\rb\nc\r\nd";
    text.TextD = "x\ny";
    text.TextFont = "Font\nName";
    p.Dane.Dodaj(text);
    GF_DaneItem person;
    person.TypeItem = GF_TypOsoba;
    person.PersonInfo = "p\rq";
    person.PersonForename = "Jan\r\nMaria";
    p.Dane.Dodaj(person);
    const QByteArray bytes = zapisz(p);
    const QStringList lines = liniePliku(bytes);
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith("GF_")) << line.toStdString();
    GF_WachlarzProjekt back;
    ASSERT_TRUE(wczytaj(back, bytes));
    ASSERT_EQ(back.Dane.LiczbaElementow(), 2);
    EXPECT_EQ(back.Dane.Elementy[0].TextR, "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(back.Dane.Elementy[0].TextD, "x\r\ny");
    EXPECT_EQ(back.Dane.Elementy[1].PersonInfo, "p\r\nq");
    EXPECT_EQ(back.Dane.Elementy[1].PersonForename, "Jan Maria");
}

// Reading keeps what the file does not hold: display choices, show switches, pending theme.
TEST(ProjectFile, ReadKeepsWorkingState)
{
    GF_WachlarzProjekt p;
    WypelnijTypyWyswietlania(p.GF_DisplaysTypes);
    p.ShowTexts = false;
    p.Tlo.ThemePending = "pending";
    p.Tlo.PreviewColorRoot = 0x55;
    GF_WachlarzProjekt golden = zlotyProjekt();
    ASSERT_TRUE(wczytaj(p, zapisz(golden)));
    EXPECT_EQ(p.GF_DisplaysTypes.size(), 10);
    EXPECT_FALSE(p.ShowTexts);
    EXPECT_EQ(p.Tlo.ThemePending, "pending");
    EXPECT_EQ(p.Tlo.PreviewColorRoot, 0x55);
}

// Files on disk: a save replaces the file whole; a failed save says so and leaves what was there.
TEST(ProjectFile, SaveAndOpenFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rodzina.tnk");
    GF_WachlarzProjekt p = zlotyProjekt();
    QString error;
    ASSERT_TRUE(ZapiszPlikProjektu(p, path, false, &error)) << error.toStdString();
    GF_WachlarzProjekt small;
    ASSERT_TRUE(ZapiszPlikProjektu(small, path, false, &error));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({ "rodzina.tnk" }));
    GF_WachlarzProjekt back;
    ASSERT_TRUE(WczytajPlikProjektu(back, path, &error)) << error.toStdString();
    EXPECT_EQ(back.NazwaPliku, path);
    EXPECT_EQ(back.Dane.LiczbaElementow(), 0);

    // The target is a folder: nothing can replace it.
    const QString folder = dir.filePath("folder.tnk");
    QDir().mkpath(folder + "/inside");
    EXPECT_FALSE(ZapiszPlikProjektu(p, folder, false, &error));
    EXPECT_TRUE(error.contains("folder.tnk"));
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
}

// Lines of one item need not be adjacent; a key given twice takes the last value; unknown keys and
// keys in the wrong letter case are ignored.
TEST(ProjectFile, ItemLinesInAnyOrder)
{
    GF_WachlarzProjekt p;
    ASSERT_TRUE(wczytaj(p,
        utf16("GF_Item_7_TypeItem=2\nGF_Item_3_TypeItem=5\nGF_Item_7_X=5\n"
              "GF_Item_7_X=9\nGF_Item_7_Unknown=1\nGF_Item_7_y=40\ngf_item_3_X=4")));
    ASSERT_EQ(p.Dane.LiczbaElementow(), 2);
    EXPECT_EQ(p.Dane.Elementy[0].ItemID, 7);
    EXPECT_EQ(p.Dane.Elementy[0].X, 9);
    EXPECT_EQ(p.Dane.Elementy[0].Y, 0);
    EXPECT_EQ(p.Dane.Elementy[1].ItemID, 3);
    EXPECT_EQ(p.Dane.Elementy[1].X, 0);
    EXPECT_EQ(p.Dane.OstatnieID, 7);
}

// A crop that frames nothing usable of the picture it was stored for (here reversed across, with a zero
// zoom, reaching far past the picture) is not kept, even while its photo cannot be shown: the item holds
// no crop and a save writes none. A crop the program made is kept and written back as it was read.
TEST(ProjectFile, CropsThatFrameNothingAreNotKept)
{
    const QString made = QStringLiteral("_PI_X1=0\n_PI_Y1=52.5\n_PI_X2=180\n_PI_Y2=187.5\n_PI_Scale=1.5\n_PI_"
                                        "ScaleInner=1\n_PI_ImgW=180\n_PI_ImgH=240\n");
    const QString bad[] = {
        QStringLiteral(
            "_PI_X1=120\n_PI_Y1=60\n_PI_X2=30\n_PI_Y2=180\n_PI_Scale=1.5\n_PI_ImgW=180\n_PI_ImgH=240\n"),
        QStringLiteral("_PI_X1=0\n_PI_Y1=52.5\n_PI_X2=180\n_PI_Y2=187.5\n_PI_Scale=1.5\n_PI_ScaleInner=0\n"),
        QStringLiteral(
            "_PI_X1=30\n_PI_Y1=60\n_PI_X2=1e308\n_PI_Y2=180\n_PI_Scale=1.5\n_PI_ImgW=540\n_PI_ImgH=720\n"),
    };
    QString text;
    const auto item = [&](int n, const QString& crop) {
        const QString head = QStringLiteral("GF_Item_%1").arg(n);
        text += head + QStringLiteral("_TypeItem=0\n") + head
            + QStringLiteral("_ImgFileName=/brak/zdjecie.jpg\n");
        for (const QString& line : crop.split(u'\n', Qt::SkipEmptyParts))
            text += head + line + u'\n';
    };
    item(1, made);
    for (int i = 0; i < 3; ++i)
        item(i + 2, bad[i]);
    GF_WachlarzProjekt p;
    QString error;
    ASSERT_TRUE(wczytaj(p, utf16(text), &error)) << error.toStdString();
    ASSERT_EQ(p.Dane.LiczbaElementow(), 4);
    const GF_KadrZdjecia kept = p.Dane.Elementy[0].Crop;
    EXPECT_EQ(kept.PI_Y1, 52.5);
    EXPECT_EQ(kept.PI_Scale, 1.5);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(p.Dane.Elementy[i].Crop, GF_KadrZdjecia()) << i;

    QTemporaryDir dir;
    const QString path = dir.filePath("rodzina.tnk");
    ASSERT_TRUE(ZapiszPlikProjektu(p, path, false, &error)) << error.toStdString();
    GF_WachlarzProjekt back;
    ASSERT_TRUE(WczytajPlikProjektu(back, path, &error)) << error.toStdString();
    EXPECT_EQ(back.Dane.Elementy[0].Crop, kept);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_FALSE(KadrBezUzytku(back.Dane.Elementy[i].Crop)) << i;
    const QStringList lines = testsupport::cropLines(path);
    for (const QString& line : made.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(lines.contains(QStringLiteral("GF_Item_1") + line)) << line.toStdString();
}
