// The ancestor fan: page size, rows of persons, connecting lines, mirror and hidden missing ancestors.

#include "wizard_support.h"

#include "ui/DopasowanieUkladu.h"
#include "ui/Kreator.h"
#include "ui/Wachlarz.h"

#include <cmath>

using namespace placementtest;

namespace {

// The default values in whole points: 3 cm = 85, 4 cm = 113, 5 cm = 141, 1 cm = 28; one mm = 2.
constexpr int PW = 85, PH = 113, ML = 85, MR = 85, MT = 141, MB = 85, SX = 85, SY = 85, SF = 28, MM = 2;

struct WizardFan : Fixture {
    // The proband 1, parents 10 and 11, paternal grandparents 20 and 21 (the maternal ones unknown).
    void przodkowie()
    {
        gBazaWT.DodajZdjecie(7, zdjecie(QStringLiteral("szeroki.png"), 90, 30));
        gBazaWT.DodajOsobe(osoba(1, QStringLiteral("Jan"), QStringLiteral("Kos"), 1, 1990));
        gBazaWT.DodajOsobe(osoba(10, QStringLiteral("Adam"), QStringLiteral("Kos"), 1, 1960));
        gBazaWT.DodajOsobe(osoba(11, QStringLiteral("Ewa"), QStringLiteral("Kos"), 0, 1962));
        gBazaWT.DodajOsobe(osoba(20, QStringLiteral("Józef"), QStringLiteral("Kos"), 1, 1930, 7));
        gBazaWT.DodajOsobe(osoba(21, QStringLiteral("Maria"), QStringLiteral("Kos"), 0, 1932));
        dodajRodzine(rodzina(100, 10, 11, { 1 }));
        dodajRodzine(rodzina(101, 20, 21, { 10 }));
    }

    // Person items as (group, X, Y) in list order.
    std::vector<std::array<int, 3>> osoby() const
    {
        std::vector<std::array<int, 3>> wynik;
        for (const GF_DaneItem& e : elementy(GF_TypOsoba))
            wynik.push_back({ e.PersonGroup, int(e.X), int(e.Y) });
        return wynik;
    }
};

} // namespace

// The values read from the dialog's texts: either decimal mark, the sign dropped, the fallback for an
// unreadable text, a unit suffix tolerated; generations held in 1..10, lengths in 0..100 cm.
TEST_F(WizardFan, ReadingTheValues)
{
    ParametryWachlarza p;
    EXPECT_EQ(OdczytajWymiary(p), (WymiaryWachlarza { 5, PW, PH, ML, MR, MT, MB, SX, SY, SF }));
    p.ZdjecieW = QStringLiteral("2,5");
    p.ZdjecieH = QStringLiteral("-4.5 cm");
    p.MarginLeft = QStringLiteral("abc"); // fallback 3 cm
    p.SpaceX = QString(); // fallback 2 cm
    p.SpaceY = QStringLiteral("1e300");
    p.Pokolenia = QStringLiteral("99");
    const WymiaryWachlarza w = OdczytajWymiary(p);
    EXPECT_EQ(w.PW, 70);
    EXPECT_EQ(w.PH, 127);
    EXPECT_EQ(w.ML, 85);
    EXPECT_EQ(w.SX, 56);
    EXPECT_EQ(w.SY, 2834); // held at 100 cm
    EXPECT_EQ(w.Pokolenia, 10);
    p.Pokolenia = QStringLiteral("0");
    EXPECT_EQ(OdczytajWymiary(p).Pokolenia, 1);

    // Every length 0: the page still gets a size, at least that of the margins held at 18 points each,
    // and the frames of no size are kept apart, each within the print margin.
    ParametryWachlarza zera;
    for (QString* t : { &zera.ZdjecieW, &zera.ZdjecieH, &zera.MarginLeft, &zera.MarginRight, &zera.MarginTop,
             &zera.MarginBottom, &zera.SpaceX, &zera.SpaceY, &zera.SpaceF })
        *t = QStringLiteral("0");
    WstawWachlarz(-1, zera);
    EXPECT_GE(projekt.Width, GF_WachlarzDraw::PtToCm(36));
    EXPECT_GE(projekt.Height, GF_WachlarzDraw::PtToCm(36));
    std::vector<GF_DaneItem> osoby = elementy(GF_TypOsoba);
    EXPECT_EQ(osoby.size(), 31u);
    const QRectF druk = ObszarDruku(projekt);
    for (size_t i = 0; i < osoby.size(); ++i) {
        const QRectF a = ZmierzOsobe(osoby[i], projekt).Calosc();
        EXPECT_TRUE(a.isEmpty() || druk.contains(a)) << i; // a scalloped frame of no size prints nothing
        for (size_t j = i + 1; j < osoby.size(); ++j)
            EXPECT_FALSE(a.intersects(ZmierzOsobe(osoby[j], projekt).Calosc())) << i << " " << j;
    }
}

// Page margins below the print margin are held where no photo frame comes within 5 mm of the page edge.
TEST_F(WizardFan, MarginsKeepThePrintMargin)
{
    ParametryWachlarza p;
    p.MarginLeft = QStringLiteral("0");
    p.MarginRight = QStringLiteral("0,2");
    p.MarginTop = QStringLiteral("0.5");
    p.MarginBottom = QStringLiteral("0,7");
    const WymiaryWachlarza w = OdczytajWymiary(p);
    EXPECT_EQ(w.ML, 18);
    EXPECT_EQ(w.MR, 18);
    EXPECT_EQ(w.MT, 18);
    EXPECT_EQ(w.MB, 19); // 0.7 cm stays
    WstawWachlarz(-1, p);
    const QRectF druk
        = QRectF(0, 0, GF_WachlarzDraw::CmToPt(projekt.Width), GF_WachlarzDraw::CmToPt(projekt.Height))
              .adjusted(14.17, 14.17, -14.17, -14.17);
    const double mm = GF_WachlarzDraw::MmToPt(1);
    for (const GF_DaneItem& e : elementy(GF_TypOsoba))
        EXPECT_TRUE(druk.contains(QRectF(e.X, e.Y, e.Width, e.Height).adjusted(-mm, -mm, mm, mm)))
            << e.X << ", " << e.Y;
}

// The empty chart (no person) of 3 and 4 generations: the page fits F photos with their gaps, every
// slot has an item and every child two connecting lines.
TEST_F(WizardFan, EmptyChartSizesThePage)
{
    struct Przypadek {
        int n, szerokosc, wysokosc;
    } przypadki[] = {
        { 3, 4 * PW + 3 * SX + ML + MR + 1 * SF, 3 * (PH + SY) + MT + MB },
        { 4, 8 * PW + 7 * SX + ML + MR + 3 * SF, 4 * (PH + SY) + MT + MB },
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.n);
        projekt.Dane.Wyczysc();
        ParametryWachlarza par;
        par.Pokolenia = QString::number(p.n);
        par.HidePerson = true; // forced off without a person
        WstawWachlarz(-1, par);
        EXPECT_NEAR(projekt.Width, p.szerokosc * 2.54 / 72, 1e-9);
        EXPECT_NEAR(projekt.Height, p.wysokosc * 2.54 / 72, 1e-9);
        EXPECT_EQ(int(elementy(GF_TypOsoba).size()), (1 << p.n) - 1);
        EXPECT_EQ(int(elementy(GF_TypLinia).size()), 2 * ((1 << (p.n - 1)) - 1));
        for (const GF_DaneItem& e : elementy(GF_TypOsoba)) {
            EXPECT_EQ(e.Width, PW);
            EXPECT_EQ(e.Height, PH);
            EXPECT_EQ(e.GenoID, -1);
            EXPECT_TRUE(e.PersonForename.isEmpty());
        }
        const GF_DaneItem proband = elementy(GF_TypOsoba).back();
        EXPECT_EQ(proband.Y, MT);
        EXPECT_EQ(proband.PersonGroup, 4);
    }
}

// Three generations with the persons of the store: positions, groups, lines and texts by the slot
// rules; every photo gets the chart's size whatever its proportions.
TEST_F(WizardFan, ThreeGenerations)
{
    przodkowie();
    ParametryWachlarza par;
    par.Pokolenia = QStringLiteral("3");
    WstawWachlarz(1, par);
    const int wys = 3 * (PH + SY) + MT + MB; // 820
    const int yStary = wys - MB - (PH + SY); // 537
    const int yRodzice = yStary - (PH + SY); // 339
    // Oldest row: x grows by PW + SX and by SF after each couple.
    const int x4 = ML, x5 = x4 + PW + SX, x6 = x5 + PW + SX + SF, x7 = x6 + PW + SX;
    const int x2 = x4 + (x5 - x4) / 2, x3 = x6 + (x7 - x6) / 2, x1 = x2 + (x3 - x2) / 2;
    EXPECT_EQ(osoby(),
        (std::vector<std::array<int, 3>> { { 8, x4, yStary }, { 7, x5, yStary }, { 8, x6, yStary },
            { 7, x7, yStary }, { 6, x2, yRodzice }, { 5, x3, yRodzice }, { 4, x1, MT } }));
    const std::vector<GF_DaneItem> o = elementy(GF_TypOsoba);
    EXPECT_EQ(o[0].PersonForename, QStringLiteral("Józef"));
    EXPECT_EQ(o[0].PersonBirthDate, QStringLiteral("15-03-1930"));
    EXPECT_EQ(o[0].Style, projekt.Grupy[8]);
    ASSERT_TRUE(o[0].Image); // a wide photo still fills PW × PH
    EXPECT_EQ(o[0].Width, PW);
    EXPECT_EQ(o[0].Height, PH);
    EXPECT_EQ(o[0].GenoID, -1);
    EXPECT_EQ(o[0].PersonSex, GF_DaneItem().PersonSex);
    EXPECT_TRUE(o[2].PersonForename.isEmpty()); // the unknown maternal grandfather: an empty frame
    EXPECT_EQ(o[6].PersonForename, QStringLiteral("Jan"));

    // The first two lines join the father to his parents: from 4 mm above their top edge to 3 mm above
    // their middle, with an arrow at the start, and across between the couple.
    const std::vector<GF_DaneItem> linie = elementy(GF_TypLinia);
    ASSERT_EQ(linie.size(), 6u);
    const int cx = x2 + PW / 2, yMid = yStary + PH / 2;
    EXPECT_EQ(linie[0].X, cx);
    EXPECT_EQ(linie[0].Y, yStary - 4 * MM);
    EXPECT_EQ(linie[0].XTO, cx);
    EXPECT_EQ(linie[0].YTO, yMid - 3 * MM);
    EXPECT_EQ(linie[0].LineParams.LineBegin, 1);
    EXPECT_EQ(linie[0].LineParams.LineEnd, 0);
    EXPECT_EQ(linie[1].X, x4 + PW + 4 * MM);
    EXPECT_EQ(linie[1].Y, yMid);
    EXPECT_EQ(linie[1].XTO, x5 - 4 * MM);
    EXPECT_EQ(linie[1].YTO, yMid);
    EXPECT_EQ(linie[1].LineParams.LineBegin, 0);
    EXPECT_EQ(linie[1].LineParams.LineColor, projekt.DomyslnaLinia.LineColor);
    // Lines come before the person they lead to.
    EXPECT_EQ(projekt.Dane.Elementy[4].TypeItem, GF_TypLinia);
    EXPECT_EQ(projekt.Dane.Elementy[6].TypeItem, GF_TypOsoba);
}

// Mirrored: the oldest row at the top margin and the proband's row ending SY above the bottom margin;
// connectors run from 4 mm above the child up to 3 mm below the parents' middle.
TEST_F(WizardFan, Mirrored)
{
    przodkowie();
    ParametryWachlarza par;
    par.Pokolenia = QStringLiteral("3");
    par.Mirror = true;
    WstawWachlarz(1, par);
    const int wys = 3 * (PH + SY) + MT + MB;
    const std::vector<GF_DaneItem> o = elementy(GF_TypOsoba);
    EXPECT_EQ(o.front().Y, MT);
    EXPECT_EQ(o.back().Y + PH, wys - MB - SY);
    const GF_DaneItem& pion = elementy(GF_TypLinia)[0];
    const int yOjca = MT + PH + SY;
    EXPECT_EQ(pion.Y, yOjca - 4 * MM);
    EXPECT_EQ(pion.YTO, yOjca - (PH / 2 + SY) + 3 * MM);
}

// Hiding missing ancestors: a missing person whose partner is known keeps its frame, a missing couple
// leaves a gap and no lines lead down from it.
TEST_F(WizardFan, HideMissingAncestors)
{
    przodkowie();
    ParametryWachlarza par;
    par.Pokolenia = QStringLiteral("3");
    par.HidePerson = true;
    WstawWachlarz(1, par);
    std::vector<int> grupy;
    for (const GF_DaneItem& e : elementy(GF_TypOsoba))
        grupy.push_back(e.PersonGroup);
    EXPECT_EQ(grupy, (std::vector<int> { 8, 7, 6, 5, 4 })); // slots 4, 5, 2, 3, 1
    EXPECT_EQ(elementy(GF_TypLinia).size(), 4u); // to the father and to the proband only

    // A missing father beside a known mother is still placed as an empty frame.
    gBazaWT = WT_Baza();
    gBazaWT.DodajOsobe(osoba(1, QStringLiteral("Jan"), QStringLiteral("Kos"), 1, 1990));
    gBazaWT.DodajOsobe(osoba(11, QStringLiteral("Ewa"), QStringLiteral("Kos"), 0, 1962));
    dodajRodzine(rodzina(100, -1, 11, { 1 }));
    projekt.Dane.Wyczysc();
    WstawWachlarz(1, par);
    grupy.clear();
    for (const GF_DaneItem& e : elementy(GF_TypOsoba))
        grupy.push_back(e.PersonGroup);
    EXPECT_EQ(grupy, (std::vector<int> { 6, 5, 4 }));
}

// Through the wizard, kind "04" removes the template's persons and lines first and builds the chart,
// also without a chosen person.
TEST_F(WizardFan, Kind04ThroughTheWizard)
{
    GF_WachlarzProjekt t;
    t.Width = 29.7;
    t.Height = 21;
    GF_DaneItem ja = WizardFixture::placeholder({ QStringLiteral("Ja"), 1, 2, 3, 4 }, 0);
    t.Dane.Dodaj(ja);
    GF_DaneItem linia;
    linia.TypeItem = GF_TypLinia;
    t.Dane.Dodaj(linia);
    const QString path = tmp.filePath(QStringLiteral("pl_04_Przodkowie.stnk"));
    ASSERT_TRUE(ZapiszPlikProjektu(t, path, false));
    ASSERT_TRUE(WczytajPlikProjektu(projekt, path));

    WyborKreatora w;
    w.NazwaSzablonu = QStringLiteral("pl_04_Przodkowie");
    w.Wachlarz.Pokolenia = QStringLiteral("3");
    EXPECT_EQ(RozwinSzablon(nullptr, w), 1);
    EXPECT_EQ(elementy(GF_TypOsoba).size(), 7u);
    EXPECT_EQ(elementy(GF_TypLinia).size(), 6u);
    for (const GF_DaneItem& e : elementy(GF_TypOsoba))
        EXPECT_NE(e.PersonInfo, QStringLiteral("Ja"));
    EXPECT_TRUE(projekt.Dane.Cofania.empty());
    EXPECT_GT(projekt.Width, 0);
}

// The view takes the chart's page and is fitted again to the surface it had.
TEST_F(WizardFan, FitsTheViewToTheNewPage)
{
    QImage powierzchnia(820, 620, QImage::Format_ARGB32_Premultiplied);
    GF_WachlarzProjekt* poprzedni = gView.Project;
    gView.Project = &projekt;
    gView.SetPageSize(29.7, 21.0);
    gView.SetCanvas(true, &powierzchnia, 820, 620);
    ParametryWachlarza par;
    par.Pokolenia = QStringLiteral("3");
    WstawWachlarz(-1, par);
    EXPECT_NEAR(gView.PageWidth, 793, 1e-6);
    EXPECT_NEAR(gView.PageHeight, 820, 1e-6);
    EXPECT_EQ(gView.TargetCanvas, &powierzchnia);
    EXPECT_NEAR(gView.ViewportWidth, 800, 1e-9);
    EXPECT_NEAR(gView.Zoom, std::min(800.0 / 793, 600.0 / 820), 1e-9);
    gView.TargetCanvas = nullptr;
    gView.Project = poprzedni;
}
