// Large but well-formed inputs: each is read (and, where it reaches the page, placed and exported)
// within a short hang guard, and what the user gets is bounded.
#include "placement_support.h"
#include "render/pdf_tools.h"

#include "genealogy/GedcomImport.h"
#include "genealogy/_gedcom.h"
#include "model/DlugoscTekstu.h"
#include "model/GfElementyPliku.h"
#include "model/GfPlikProjektu.h"
#include "render/TekstNaStronie.h"
#include "testsupport.h"
#include "ui/Rtf.h"
#include "ui/WstawianieOsob.h"

#include <QFile>

#include <algorithm>
#include <functional>

namespace {

// Eighteen characters, nine of them Polish letters outside ASCII, with a trailing space so copies
// stay separate words; repeating it 100 000 times gives 1 800 000 characters.
const QString kPolski = QStringLiteral("Zażółć gęślą jaźń ");

// One parameter case: the name labels the test and its printed parameter, and the check runs
// against the fixture of that case.
struct DuzeWejscie {
    const char* nazwa;
    std::function<void(placementtest::Fixture&)> sprawdz;
};

// GoogleTest finds this overload by argument-dependent lookup, so failure messages show the case
// name instead of the raw bytes of the struct.
void PrintTo(const DuzeWejscie& w, std::ostream* os)
{
    *os << w.nazwa;
}

// True only if the file opens and every byte is written; a short write counts as a failure.
bool zapiszPlik(const QString& path, const QByteArray& dane)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(dane) == dane.size();
}

// A project file (UTF-16 with its mark, CR LF) of the given lines.
QByteArray plikProjektu(const QStringList& linie)
{
    return PP_Settings::ZakodujLinie(linie);
}

// The smallest header that loads: page width and height, written with a decimal comma.
QStringList naglowekProjektu()
{
    return { QStringLiteral("GF_Project_Width=29,7"), QStringLiteral("GF_Project_Height=21") };
}

// The page of the fixture's project exported as PDF, as text.
QString tekstPdf(placementtest::Fixture& f)
{
    const QString pdf = f.tmp.filePath(QStringLiteral("strona.pdf"));
    GF_WachlarzDraw draw;
    QString error;
    // EXPECT rather than ASSERT, so a failed export is reported with its error and the text of
    // whatever file exists is still returned.
    EXPECT_TRUE(draw.Export(&f.projekt, pdf, GF_ExportPdf, 144, f.tmp.filePath(QStringLiteral("Temp")), &error))
        << error.toStdString();
    return pdftools::text(pdf);
}

void dlugiAkapitRtf(placementtest::Fixture&)
{
    // About 10 MB of RTF: every Polish letter a "\uN" escape, as the editor writes it.
    RtfDokument dok;
    RtfFragment run;
    run.Tekst = kPolski.repeated(100000);
    dok.Akapity.append(RtfAkapit { 1, { run } });
    const QString rtf = PiszRtf(dok);
    // The escapes must swell the 1 800 000 characters past five million, so the reader really
    // meets a multi-megabyte input.
    ASSERT_GT(rtf.size(), 5'000'000);
    RtfDokument wynik;
    ASSERT_TRUE(CzytajRtf(rtf, wynik));
    ASSERT_EQ(wynik.Akapity.size(), 1);
    ASSERT_EQ(wynik.Akapity[0].Fragmenty.size(), 1);
    // The round trip must give back every character of the run, not a cut copy.
    EXPECT_EQ(wynik.Akapity[0].Fragmenty[0].Tekst, run.Tekst);
    EXPECT_EQ(wynik.Akapity[0].Wyrownanie, 1);
}

void nazwiskoGedcom10MB(placementtest::Fixture& f)
{
    // "Wąsowicz" is 9 bytes in UTF-8, because ą takes two, so 10 485 760 / 9 gives 1 165 084
    // copies, or 10 485 756 bytes.
    const QByteArray nazwisko = QByteArray("Wąsowicz").repeated(10 * 1024 * 1024 / 9);
    const QString plik = f.tmp.filePath(QStringLiteral("dlugie.ged"));
    // The same huge value is both the surname and the birth place, so two fields must be cut
    // during one import.
    ASSERT_TRUE(zapiszPlik(plik,
        "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Jan /" + nazwisko + "/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC "
            + nazwisko + "\n0 TRLR\n"));
    WT_Baza baza;
    _Gedcom czytnik;
    QString komunikat;
    ASSERT_TRUE(ImportujGedcomDoBazy(baza, czytnik, plik, &komunikat)) << komunikat.toStdString();
    ASSERT_EQ(baza.LiczbaOsob(), 1);
    WT_Osoba& o = baza.PobierzOsobe(0);
    // Each field is cut to exactly the text cap, and the last character is the ellipsis U+2026.
    EXPECT_EQ(o.Nazwisko.size(), MaksDlugoscTekstu);
    EXPECT_TRUE(o.Nazwisko.startsWith(QStringLiteral("WąsowiczWąsowicz")));
    EXPECT_TRUE(o.Nazwisko.endsWith(QChar(0x2026)));
    EXPECT_EQ(o.MiejsceUrodzenia.size(), MaksDlugoscTekstu);

    double w = 0, h = 0;
    ASSERT_TRUE(WstawOsobeWT(&o, 20, 20, w, h));
    ASSERT_EQ(f.projekt.Dane.LiczbaElementow(), 1);
    const GF_DaneItem& e = f.projekt.Dane.Elementy[0];
    // Placing may shorten the surname further, so only the upper bound and the ellipsis are
    // checked.
    EXPECT_LE(e.PersonSurename.size(), MaksDlugoscTekstu);
    EXPECT_TRUE(e.PersonSurename.endsWith(QChar(0x2026)));
    const QString pdf = tekstPdf(f);
    // The caption shows the cut name and the birth date, and nothing like 10 MB of text.
    EXPECT_TRUE(pdf.contains(QStringLiteral("WąsowiczWąsowicz"))) << pdf.left(300).toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("01-01-1900"))) << pdf.left(300).toStdString();
    // Four times the cap leaves room for the caption and date while still proving that megabytes
    // of text never reach the PDF.
    EXPECT_LT(pdf.size(), 4 * MaksDlugoscTekstu);
}

void zaDuzoElementow(placementtest::Fixture& f)
{
    QStringList linie = naglowekProjektu();
    // One item over the cap, each item only a type line, so the count alone causes the refusal.
    for (int i = 1; i <= MaksLiczbaElementow + 1; ++i)
        linie << QStringLiteral("GF_Item_%1_TypeItem=3").arg(i);
    const QString plik = f.tmp.filePath(QStringLiteral("duzo.tnk"));
    ASSERT_TRUE(zapiszPlik(plik, plikProjektu(linie)));

    // A file name and one item that were there before, so the test can see that the refused load
    // touched neither.
    f.projekt.NazwaPliku = QStringLiteral("poprzedni.tnk");
    GF_DaneItem jeden;
    jeden.TypeItem = GF_TypLinia;
    f.projekt.Dane.Dodaj(jeden);
    QString blad;
    EXPECT_FALSE(WczytajPlikProjektu(f.projekt, plik, &blad));
    EXPECT_EQ(blad.toStdString(),
        QStringLiteral("Plik projektu [%1] zawiera ponad 100\u00A0000 elementów – tylu żaden plakat nie pomieści. "
                       "Plik nie został otwarty.")
            .arg(plik)
            .toStdString());
    // The open project stays as it was.
    EXPECT_EQ(f.projekt.NazwaPliku, QStringLiteral("poprzedni.tnk"));
    EXPECT_EQ(f.projekt.Dane.LiczbaElementow(), 1);

    // At the cap it opens.
    linie.removeLast();
    ASSERT_TRUE(zapiszPlik(plik, plikProjektu(linie)));
    EXPECT_TRUE(WczytajPlikProjektu(f.projekt, plik, &blad)) << blad.toStdString();
    // A successful load replaces the earlier single item instead of adding to it.
    EXPECT_EQ(f.projekt.Dane.LiczbaElementow(), MaksLiczbaElementow);
}

void tekstTylkoJakoRtf(placementtest::Fixture& f)
{
    // The editor's RTF of a bold Polish word, with no TextD and no Text.
    RtfDokument dok;
    RtfFragment run;
    run.Tekst = QStringLiteral("Żółw");
    run.Pogrubienie = true;
    run.Rozmiar = 24;
    dok.Akapity.append(RtfAkapit { 0, { run } });
    QString rtf = PiszRtf(dok);
    // The project file ends its lines with CR LF, so the RTF's own line breaks are swapped for the
    // text newline code; otherwise the TextR value would end at the first break.
    rtf.replace(QStringLiteral("\r\n"), QString::fromUtf16(KodNowejLiniiTekstu));
    const QString plik = f.tmp.filePath(QStringLiteral("rtf.tnk"));
    ASSERT_TRUE(zapiszPlik(plik,
        plikProjektu(naglowekProjektu()
            << QStringLiteral("GF_Item_1_TypeItem=1") << QStringLiteral("GF_Item_1_X=100")
            << QStringLiteral("GF_Item_1_Y=100") << QStringLiteral("GF_Item_1_TextSize=24")
            << QStringLiteral("GF_Item_1_TextR=") + rtf)));
    QString blad;
    ASSERT_TRUE(WczytajPlikProjektu(f.projekt, plik, &blad)) << blad.toStdString();
    ASSERT_EQ(f.projekt.Dane.LiczbaElementow(), 1);
    const GF_DaneItem& e = f.projekt.Dane.Elementy[0];
    // With no TextD in the file, it is built from the RTF, and bold becomes <b>.
    EXPECT_EQ(e.TextD, QStringLiteral("<b>Żółw</b>"));
    EXPECT_TRUE(tekstPdf(f).contains(QStringLiteral("Żółw")));
}

void dlugiTekstNaStronie(placementtest::Fixture& f)
{
    // A text item of 10 MB of markup on an A4 page: it keeps its text, and the view and the PDF
    // draw what the page can show of it.
    GF_DaneItem e;
    e.TypeItem = GF_TypTekst;
    e.X = 20;
    e.Y = 20;
    e.TextSize = 12;
    e.TextFont = QStringLiteral("DejaVu Sans");
    // 18 × 300 000 + 16 = 5 400 016 characters of markup on one item.
    e.TextD = QStringLiteral("<b>Początek</b> ") + kPolski.repeated(300000);
    f.projekt.Dane.Dodaj(e);

    GFView view;
    view.Project = &f.projekt;
    view.SetPageSize(f.projekt.Width, f.projekt.Height);
    QImage canvas(800, 600, QImage::Format_ARGB32_Premultiplied);
    view.SetCanvas(true, &canvas, canvas.width(), canvas.height());
    view.PaintView();
    const GF_DaneItem& narysowany = f.projekt.Dane.Elementy[0];
    // Painting may draw only part of the text, but the stored text must keep its full length.
    EXPECT_EQ(narysowany.TextD.size(), e.TextD.size());
    EXPECT_GT(narysowany.Width, 0);

    const QString pdf = tekstPdf(f);
    EXPECT_TRUE(pdf.startsWith(QStringLiteral("Początek Zażółć"))) << pdf.left(100).toStdString();
    // What reaches the PDF is bounded by what one page can hold, not by the size of the item.
    EXPECT_LT(pdf.size(), 2 * MaksZnakowNaStronie);
}

void przerwaneWczytywanie(placementtest::Fixture& f)
{
    QStringList linie = naglowekProjektu();
    // Two lines per item, its type and an X equal to its index, so the read has many lines to
    // report progress over.
    for (int i = 1; i <= MaksLiczbaElementow; ++i)
        linie << QStringLiteral("GF_Item_%1_TypeItem=3").arg(i) << QStringLiteral("GF_Item_%1_X=%1").arg(i);
    const QString plik = f.tmp.filePath(QStringLiteral("dlugi.tnk"));
    ASSERT_TRUE(zapiszPlik(plik, plikProjektu(linie)));
    f.projekt.NazwaPliku = QStringLiteral("poprzedni.tnk");

    // The progress grows; "Anuluj" half-way stops the read and leaves the open project as it was.
    QList<int> kroki;
    QString blad;
    // The callback receives a percentage, and returning false cancels; here the first report at or
    // above 50 stops the read.
    EXPECT_FALSE(WczytajPlikProjektu(f.projekt, plik, &blad, [&kroki](int p) {
        kroki << p;
        return p < 50;
    }));
    EXPECT_EQ(blad.toStdString(),
        QStringLiteral("Wczytywanie projektu [%1] przerwano. Otwarty projekt pozostał bez zmian.")
            .arg(plik)
            .toStdString());
    EXPECT_EQ(f.projekt.NazwaPliku, QStringLiteral("poprzedni.tnk"));
    // The project had no items before, and the cancelled read must add none.
    EXPECT_EQ(f.projekt.Dane.LiczbaElementow(), 0);
    ASSERT_GE(kroki.size(), 3);
    EXPECT_EQ(kroki.first(), 10);
    EXPECT_TRUE(std::is_sorted(kroki.begin(), kroki.end()));
    // The last report is the one that cancelled, so it is at least 50 and never the finishing 100.
    EXPECT_GE(kroki.last(), 50);
    EXPECT_LT(kroki.last(), 100);

    // Left to run, it ends at 100 with every item read.
    kroki.clear();
    EXPECT_TRUE(WczytajPlikProjektu(f.projekt, plik, &blad, [&kroki](int p) {
        kroki << p;
        return true;
    })) << blad.toStdString();
    EXPECT_EQ(f.projekt.Dane.LiczbaElementow(), MaksLiczbaElementow);
    // Only above 90 is checked, so the final report need not be exactly 100.
    EXPECT_GT(kroki.last(), 90);
}

const DuzeWejscie kDuzeWejscia[] = {
    { "DlugiAkapitRtf", dlugiAkapitRtf },
    { "NazwiskoGedcom10MB", nazwiskoGedcom10MB },
    { "ZaDuzoElementow", zaDuzoElementow },
    { "TekstTylkoJakoRtf", tekstTylkoJakoRtf },
    { "DlugiTekstNaStronie", dlugiTekstNaStronie },
    { "PrzerwaneWczytywanie", przerwaneWczytywanie },
};

// The fixture supplies the project and temporary folder, and the parameter supplies the check.
class LargeInputs : public placementtest::Fixture, public ::testing::WithParamInterface<DuzeWejscie> { };

} // namespace

TEST_P(LargeInputs, ReadWithinTheGuard)
{
    // The guard spans the whole check, so writing the input files also counts against its time.
    testsupport::HangGuard guard;
    GetParam().sprawdz(*this);
}

// Each case name becomes the test name suffix, so names must be plain letters and digits, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Duze, LargeInputs, ::testing::ValuesIn(kDuzeWejscia),
    [](const ::testing::TestParamInfo<DuzeWejscie>& info) { return std::string(info.param.nazwa); });
