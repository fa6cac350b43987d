// The measure of a person as it prints: for every frame kind, with and without the outer frame lines,
// for every caption box kind and alignment, the ink of the exported page lies within the measure, and
// the measure reaches no more than a point beyond the ink.

#include "ink_support.h"

#include "model/Gfprojektunit.h"
#include "render/ZasiegWydruku.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Przypadek {
    int ramka;
    bool zewnetrzne;
    int podpis;
    int wyrownanie;
    int rozmiar;
};

void PrintTo(const Przypadek& p, std::ostream* os)
{
    *os << "frame " << p.ramka << (p.zewnetrzne ? " with outer lines" : "") << ", caption box " << p.podpis
        << " aligned " << p.wyrownanie << " at " << p.rozmiar << " pt";
}

std::vector<Przypadek> przypadki()
{
    std::vector<Przypadek> wynik;
    for (int ramka = 0; ramka <= 9; ++ramka)
        for (const bool zewnetrzne : { false, true })
            wynik.push_back({ ramka, zewnetrzne, ramka % 6, ramka % 3, ramka % 2 ? 8 : 13 });
    return wynik;
}

struct PrintReach : ::testing::TestWithParam<Przypadek> { };

} // namespace

TEST_P(PrintReach, HoldsTheInkOfTheExportedPage)
{
    const Przypadek& p = GetParam();
    GF_WachlarzProjekt strona;
    strona.Width = 29.7;
    strona.Height = 21.0;
    GF_DaneItem e;
    e.TypeItem = GF_TypOsoba;
    e.X = 200.6;
    e.Y = 100.2;
    e.Width = 85.4;
    e.Height = 113.9;
    e.PersonForename = QStringLiteral("Grzegorz Władysław Żółkiewski-Brzęczyszczykiewicz");
    e.PersonInfo = QStringLiteral("Dziadek");
    e.PersonBirthDate = QStringLiteral("15-mar-1925 r.");
    e.Style.FramePerson = p.ramka;
    e.Style.FrameBorderOutShow = p.zewnetrzne;
    e.Style.SignatureFrameType = p.podpis;
    e.Style.SignatureFrameAlign = p.wyrownanie;
    e.Style.SignatureFrameFontSize = p.rozmiar;
    strona.Line1Type = 1;
    strona.Line2Type = 8;
    strona.Line3Type = 5;

    const ZasiegWydruku miara = ZasiegNaWydruku(e, strona);
    // Four pixels to a point: the measure is checked to a quarter of a point.
    inktest::Eksport eksport(QString(), 4);
    // The frame and photo alone, then the whole person.
    GF_DaneItem bezPodpisu = e;
    bezPodpisu.PersonForename.clear();
    bezPodpisu.PersonInfo.clear();
    bezPodpisu.PersonBirthDate.clear();
    const QRectF ramka = eksport.osoby(strona, bezPodpisu).wPunktach();
    const QRectF calosc = eksport.osoby(strona, e).wPunktach();
    const double piksel = 0.25;
    if (p.ramka >= 9) {
        EXPECT_TRUE(miara.Ramka.isEmpty());
        EXPECT_TRUE(ramka.isEmpty());
    } else {
        ASSERT_FALSE(ramka.isEmpty());
        EXPECT_TRUE(miara.Ramka.adjusted(-piksel, -piksel, piksel, piksel).contains(ramka))
            << "ink " << ramka.x() << ' ' << ramka.y() << ' ' << ramka.right() << ' ' << ramka.bottom()
            << " measure " << miara.Ramka.x() << ' ' << miara.Ramka.y() << ' ' << miara.Ramka.right() << ' '
            << miara.Ramka.bottom();
        EXPECT_TRUE(ramka.adjusted(-1, -1, 1, 1).contains(miara.Ramka))
            << "ink " << ramka.x() << ' ' << ramka.y() << ' ' << ramka.right() << ' ' << ramka.bottom()
            << " measure " << miara.Ramka.x() << ' ' << miara.Ramka.y() << ' ' << miara.Ramka.right() << ' '
            << miara.Ramka.bottom();
    }
    ASSERT_FALSE(miara.Podpis.isEmpty());
    const QRectF razem = miara.Calosc();
    EXPECT_TRUE(razem.adjusted(-piksel, -piksel, piksel, piksel).contains(calosc))
        << "ink " << calosc.x() << ' ' << calosc.y() << ' ' << calosc.right() << ' ' << calosc.bottom()
        << " measure " << razem.x() << ' ' << razem.y() << ' ' << razem.right() << ' ' << razem.bottom();
    // Without a box the caption's ink is its text, which the box's margins hold.
    if (p.podpis >= 1 && p.podpis <= 4) {
        EXPECT_TRUE(calosc.adjusted(-1, -1, 1, 1).contains(razem))
            << "ink " << calosc.x() << ' ' << calosc.y() << ' ' << calosc.right() << ' ' << calosc.bottom()
            << " measure " << razem.x() << ' ' << razem.y() << ' ' << razem.right() << ' ' << razem.bottom();
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, PrintReach, ::testing::ValuesIn(przypadki()));
