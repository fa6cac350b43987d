// Template expansion: role placeholders (kinds "01", "02", "03") and numbered placeholders (kind "05").

#include "wizard_support.h"

#include "ui/Kreator.h"

using namespace placementtest;

namespace {

using Osoby = std::vector<std::array<int, 3>>;

const Slot kJa { QStringLiteral("Ja"), 300, 300, 80, 100 };
const Slot kBrat { QStringLiteral("Brat"), 150, 320, 60, 80 };
const Slot kSiostra { QStringLiteral("Siostra"), 500, 320, 64, 84 };
const Slot kTata { QStringLiteral("Tata"), 200, 150, 70, 90 };
const Slot kMama { QStringLiteral("Mama"), 400, 150, 70, 90 };
const Slot kDziadek { QStringLiteral("Dziadek"), 100, 20, 50, 70 };
const Slot kBabcia { QStringLiteral("Babcia"), 220, 20, 50, 70 };

struct WizardTemplate : WizardFixture {
    // The proband 1 with siblings, parents 10 and 11, paternal grandparents 20 and 21, maternal 30 and 31.
    void rodzinaProbanta(const std::vector<int>& rodzenstwo)
    {
        gBazaWT.DodajOsobe(osoba(1, QStringLiteral("Jan"), QStringLiteral("Kos"), 1, 1990));
        std::vector<int> dzieci { 1 };
        for (size_t i = 0; i < rodzenstwo.size(); ++i) {
            const int id = rodzenstwo[i];
            // Persons 2, 4, 6 are sisters; the others brothers.
            gBazaWT.DodajOsobe(
                osoba(id, QStringLiteral("R%1").arg(id), QStringLiteral("Kos"), id % 2, 1991 + id));
            dzieci.push_back(id);
        }
        gBazaWT.DodajOsobe(osoba(10, QStringLiteral("Adam"), QStringLiteral("Kos"), 1, 1960));
        gBazaWT.DodajOsobe(osoba(11, QStringLiteral("Ewa"), QStringLiteral("Kos"), 0, 1962));
        gBazaWT.DodajOsobe(osoba(20, QStringLiteral("Józef"), QStringLiteral("Kos"), 1, 1930));
        gBazaWT.DodajOsobe(osoba(21, QStringLiteral("Maria"), QStringLiteral("Kos"), 0, 1932));
        gBazaWT.DodajOsobe(osoba(30, QStringLiteral("Karol"), QStringLiteral("Lis"), 1, 1934));
        gBazaWT.DodajOsobe(osoba(31, QStringLiteral("Zofia"), QStringLiteral("Lis"), 0, 1936));
        dodajRodzine(rodzina(100, 10, 11, dzieci));
        dodajRodzine(rodzina(101, 20, 21, { 10 }));
        dodajRodzine(rodzina(102, 30, 31, { 11 }));
    }

    int rozwin(const QString& nazwa, int proband)
    {
        WyborKreatora w;
        w.NazwaSzablonu = nazwa;
        w.Proband = proband;
        return RozwinSzablon(nullptr, w);
    }

    // The export prints captions even while the view hides them: a test that looks at the places alone
    // gives the page no caption lines.
    void bezPodpisow() { projekt.Line1Type = projekt.Line2Type = projekt.Line3Type = -1; }

    void bezOsobILiniiSzablonu()
    {
        EXPECT_TRUE(elementy(GF_TypLinia).empty());
        EXPECT_EQ(elementy(GF_TypTekst).size(), 1u);
        for (const GF_DaneItem& e : elementy(GF_TypOsoba))
            EXPECT_NE(e.GenoID, -1) << "a placeholder is left: " << e.PersonInfo.toStdString();
        EXPECT_TRUE(projekt.Dane.Cofania.empty());
    }
};

} // namespace

// Kind "02" with two siblings: the first sibling takes the "Brat" slot's place, the second the
// "Siostra" slot's; captions and styles follow sex; parents and grandparents by the template.
// The grandparents' side in the template does not matter: mirrored slots give the same page.
TEST_F(WizardTemplate, Kind02FamilyAroundTheProband)
{
    const Slot dziadekPrawy { QStringLiteral("Dziadek"), 530, 20, 50, 70 };
    const Slot babciaPrawa { QStringLiteral("Babcia"), 410, 20, 50, 70 };
    for (const bool lustro : { false, true }) {
        SCOPED_TRACE(lustro);
        gBazaWT = WT_Baza();
        rodzinaProbanta({ 2, 3 });
        otworzSzablon(QStringLiteral("pl_02_Rodzina"),
            { kJa, kBrat, kSiostra, kTata, kMama, lustro ? dziadekPrawy : kDziadek,
                lustro ? babciaPrawa : kBabcia });
        bezPodpisow();
        ASSERT_EQ(rozwin(QStringLiteral("pl_02_Rodzina"), 1), 1);
        EXPECT_EQ(osoby(),
            (Osoby { { 1, 300, 300 }, { 2, 150, 320 }, { 3, 500, 320 }, { 10, 200, 150 }, { 11, 400, 150 },
                { 20, 100, 20 }, { 21, 220, 20 }, { 30, 530, 20 }, { 31, 410, 20 } }));
        bezOsobILiniiSzablonu();

        const GF_DaneItem ja = osobaNaStronie(1);
        EXPECT_EQ(ja.PersonInfo, QStringLiteral("Ja"));
        EXPECT_EQ(ja.PersonGroup, 4);
        EXPECT_EQ(ja.Style, stylSlotu(QStringLiteral("Ja")));
        EXPECT_EQ(ja.Width, 80);
        EXPECT_EQ(ja.Height, 100);
        const GF_DaneItem siostra = osobaNaStronie(2); // a sister in the "Brat" place
        EXPECT_EQ(siostra.PersonInfo, QStringLiteral("Siostra"));
        EXPECT_EQ(siostra.Style, stylSlotu(QStringLiteral("Siostra")));
        EXPECT_EQ(siostra.PersonGroup, 0);
        EXPECT_EQ(siostra.Width, 60);
        EXPECT_EQ(siostra.Height, 80);
        const GF_DaneItem brat = osobaNaStronie(3);
        EXPECT_EQ(brat.PersonInfo, QStringLiteral("Brat"));
        EXPECT_EQ(brat.Width, 64);
        struct Rola {
            int id, grupa;
            QString rola;
        } role[] = { { 10, 6, QStringLiteral("Tata") }, { 11, 5, QStringLiteral("Mama") },
            { 20, 8, QStringLiteral("Dziadek") }, { 21, 7, QStringLiteral("Babcia") },
            { 30, 8, QStringLiteral("Dziadek") }, { 31, 7, QStringLiteral("Babcia") } };
        for (const Rola& r : role) {
            const GF_DaneItem e = osobaNaStronie(r.id);
            EXPECT_EQ(e.PersonGroup, r.grupa) << r.id;
            EXPECT_EQ(e.PersonInfo, r.rola) << r.id;
            EXPECT_EQ(e.Style, stylSlotu(r.rola)) << r.id;
        }
    }
}

// Kind "02" with six siblings: the slots move down by 0.3 × Brat.H and the fifth and sixth go into
// the row above, left and right of the proband.
TEST_F(WizardTemplate, Kind02ManySiblings)
{
    rodzinaProbanta({ 2, 3, 4, 5, 6, 7 });
    // Parents high enough that the row above the sibling slots stays clear of them, and no captions:
    // the family fits, so the rule's positions hold.
    Slot tata = kTata, mama = kMama;
    tata.y = mama.y = 100;
    otworzSzablon(QStringLiteral("pl_02_Rodzina"), { kJa, kBrat, kSiostra, tata, mama, kDziadek, kBabcia });
    bezPodpisow();
    ASSERT_EQ(rozwin(QStringLiteral("pl_02_Rodzina"), 1), 1);
    const Osoby wszystkie = osoby();
    const Osoby rodzenstwo(wszystkie.begin() + 1, wszystkie.begin() + 7);
    EXPECT_EQ(rodzenstwo,
        (Osoby { { 2, 150, 344 }, { 3, 500, 344 }, { 4, 60, 344 }, { 5, 596, 344 }, { 6, 222, 216 },
            { 7, 398, 215 } }));
    // Sizes by rank: Brat, Siostra, Brat, Siostra, Brat (left), Siostra (right).
    const int szerokosci[] = { 60, 64, 60, 64, 60, 64 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(osobaNaStronie(2 + i).Width, szerokosci[i]) << i;
}

// Kind "03": the siblings in one row 1.5 × Ja.H below the proband's top, centred under it, and further
// ones alternating left and right, each step 0.2 × Brat.H higher; all of the "Brat" size.
TEST_F(WizardTemplate, Kind03SiblingRow)
{
    struct Przypadek {
        std::vector<int> rodzenstwo;
        Osoby oczekiwane;
    } przypadki[] = {
        { { 3 }, { { 3, 310, 450 } } },
        { { 2, 3 }, { { 2, 270, 450 }, { 3, 350, 450 } } },
        { { 2, 3, 4 }, { { 2, 310, 450 }, { 3, 220, 434 }, { 4, 400, 434 } } },
        { { 2, 3, 4, 5 }, { { 2, 270, 450 }, { 3, 350, 450 }, { 4, 180, 434 }, { 5, 440, 434 } } },
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.rodzenstwo.size());
        gBazaWT = WT_Baza();
        rodzinaProbanta(p.rodzenstwo);
        otworzSzablon(
            QStringLiteral("pl_03_Rodzina"), { kJa, kBrat, kSiostra, kTata, kMama, kDziadek, kBabcia });
        bezPodpisow();
        ASSERT_EQ(rozwin(QStringLiteral("pl_03_Rodzina"), 1), 1);
        const Osoby wszystkie = osoby();
        EXPECT_EQ(
            Osoby(wszystkie.begin() + 1, wszystkie.begin() + 1 + long(p.rodzenstwo.size())), p.oczekiwane);
        for (const int id : p.rodzenstwo) {
            EXPECT_EQ(osobaNaStronie(id).Width, 60);
            EXPECT_EQ(osobaNaStronie(id).Height, 80);
        }
    }
}

// A proband who is nobody's child fills only "Ja"; a mother without a father still brings her parents.
TEST_F(WizardTemplate, MissingRelatives)
{
    gBazaWT.DodajOsobe(osoba(1, QStringLiteral("Jan"), QStringLiteral("Kos"), 1, 1990));
    otworzSzablon(QStringLiteral("pl_02_Rodzina"), { kJa, kBrat, kSiostra, kTata, kMama, kDziadek, kBabcia });
    ASSERT_EQ(rozwin(QStringLiteral("pl_02_Rodzina"), 1), 1);
    EXPECT_EQ(osoby(), (Osoby { { 1, 300, 300 } }));

    gBazaWT = WT_Baza();
    gBazaWT.DodajOsobe(osoba(1, QStringLiteral("Jan"), QStringLiteral("Kos"), 1, 1990));
    gBazaWT.DodajOsobe(osoba(11, QStringLiteral("Ewa"), QStringLiteral("Kos"), 0, 1962));
    gBazaWT.DodajOsobe(osoba(30, QStringLiteral("Karol"), QStringLiteral("Lis"), 1, 1934));
    gBazaWT.DodajOsobe(osoba(31, QStringLiteral("Zofia"), QStringLiteral("Lis"), 0, 1936));
    dodajRodzine(rodzina(100, -1, 11, { 1 }));
    dodajRodzine(rodzina(102, 30, 31, { 11 }));
    otworzSzablon(QStringLiteral("pl_03_Rodzina"), { kJa, kBrat, kSiostra, kTata, kMama, kDziadek, kBabcia });
    bezPodpisow();
    ASSERT_EQ(rozwin(QStringLiteral("pl_03_Rodzina"), 1), 1);
    EXPECT_EQ(osoby(), (Osoby { { 1, 300, 300 }, { 11, 400, 150 }, { 30, 530, 20 }, { 31, 410, 20 } }));
}

// Without a chosen person every kind but "04" leaves the template as it was; a chosen person the
// store lacks removes the template's persons and lines and gives 0.
TEST_F(WizardTemplate, NoProband)
{
    otworzSzablon(QStringLiteral("pl_02_Rodzina"), { kJa, kBrat, kSiostra });
    for (const char* nazwa : { "pl_01_Dziadkowie", "pl_02_Rodzina", "pl_03_Rodzina", "pl_05_Wybrane" }) {
        EXPECT_EQ(rozwin(QString::fromLatin1(nazwa), -1), 0) << nazwa;
        EXPECT_EQ(projekt.Dane.Elementy, wzorzec) << nazwa;
    }
    EXPECT_EQ(rozwin(QStringLiteral("pl_01_Dziadkowie"), 4242), 0);
    EXPECT_TRUE(elementy(GF_TypOsoba).empty());
    EXPECT_TRUE(elementy(GF_TypLinia).empty());
    EXPECT_EQ(elementy(GF_TypTekst).size(), 1u);
    EXPECT_TRUE(projekt.Dane.Cofania.empty());
}

// Placeholders are found by their exact description only; a missing one is a cleared item.
TEST_F(WizardTemplate, PlaceholderLookup)
{
    otworzSzablon(QStringLiteral("pl_02_Rodzina"), { kJa, kBrat });
    const GF_DaneItem ja = ZnajdzElementSzablonu(projekt.Dane, QStringLiteral("Ja"));
    EXPECT_EQ(ja.X, 300);
    EXPECT_EQ(ja.ItemID, wzorzec[0].ItemID);
    const GF_DaneItem brak = ZnajdzElementSzablonu(projekt.Dane, QStringLiteral("ja"));
    EXPECT_EQ(brak.TypeItem, GF_TypPusty);
    EXPECT_EQ(brak.ItemID, -1);
    EXPECT_EQ(brak.Width, 0);
    EXPECT_EQ(RodzajSzablonu(QStringLiteral("pl_04_Przodkowie")), QStringLiteral("04"));
}

namespace {

const Slot kBabcia01 { QStringLiteral("Babcia"), 160, 300, 76, 100 };
const Slot kDziadek01 { QStringLiteral("Dziadek"), 244, 300, 76, 100 };
const Slot kWnuczek { QStringLiteral("Wnuczek"), 0, 0, 60, 70 };

struct WizardGrandchildren : WizardTemplate {
    // Grandmother 50 and grandfather 51 with children 60 and 61; n grandchildren 1000.. spread over
    // the children's families.
    void dziadkowie(int n)
    {
        gBazaWT = WT_Baza();
        gBazaWT.DodajOsobe(osoba(50, QStringLiteral("Maria"), QStringLiteral("Kos"), 0, 1940));
        gBazaWT.DodajOsobe(osoba(51, QStringLiteral("Józef"), QStringLiteral("Kos"), 1, 1938));
        gBazaWT.DodajOsobe(osoba(60, QStringLiteral("Adam"), QStringLiteral("Kos"), 1, 1965));
        gBazaWT.DodajOsobe(osoba(61, QStringLiteral("Ewa"), QStringLiteral("Lis"), 0, 1968));
        gBazaWT.DodajOsobe(osoba(62, QStringLiteral("Ola"), QStringLiteral("Kos"), 0, 1966));
        std::vector<int> a, b;
        for (int i = 0; i < n; ++i) {
            gBazaWT.DodajOsobe(
                osoba(1000 + i, QStringLiteral("W%1").arg(i), QStringLiteral("Kos"), i % 2, 2012));
            (i < 3 ? a : b).push_back(1000 + i);
        }
        dodajRodzine(rodzina(500, 51, 50, { 60, 61 }));
        dodajRodzine(rodzina(600, 60, 62, a));
        dodajRodzine(rodzina(601, 63, 61, b));
        otworzSzablon(QStringLiteral("pl_01_Dziadkowie"), { kBabcia01, kDziadek01, kWnuczek });
    }
};

} // namespace

// Kind "01": the grandmother into "Babcia", her partner into "Dziadek", the grandchildren around the
// middle by the table for their number (checked where the family fits the page: the table's places
// for more grandchildren cover the grandparents here, and the cascade covers itself, so those are laid
// out afresh); eight or more shrink to 0.9; more than 20 give one message.
TEST_F(WizardGrandchildren, Kind01)
{
    struct Przypadek {
        int n;
        int u, v;
        Osoby pierwsze; // the first placed grandchildren, in placing order
        int komunikatow;
    } przypadki[] = {
        { 4, 60, 70, { { 1000, 162, 187 }, { 1001, 258, 187 }, { 1002, 90, 271 }, { 1003, 330, 271 } }, 0 },
        { 7, 60, 70, {}, 0 },
        { 8, 54, 63, {}, 0 },
        { 21, 54, 63, {}, 1 },
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.n);
        komunikaty.clear();
        dziadkowie(p.n);
        ASSERT_EQ(rozwin(QStringLiteral("pl_01_Dziadkowie"), 50), 1);
        const Osoby wszystkie = osoby();
        ASSERT_EQ(int(wszystkie.size()), 2 + std::min(p.n, 20));
        EXPECT_EQ(wszystkie[0], (std::array<int, 3> { 50, 160, 300 }));
        EXPECT_EQ(wszystkie[1], (std::array<int, 3> { 51, 244, 300 }));
        EXPECT_EQ(Osoby(wszystkie.begin() + 2, wszystkie.begin() + 2 + long(p.pierwsze.size())), p.pierwsze);
        EXPECT_EQ(osobaNaStronie(50).PersonGroup, 7);
        EXPECT_EQ(osobaNaStronie(50).PersonInfo, QStringLiteral("Babcia"));
        EXPECT_EQ(osobaNaStronie(51).PersonGroup, 8);
        const GF_DaneItem wnuk = osobaNaStronie(1001);
        EXPECT_EQ(wnuk.Width, p.u);
        EXPECT_EQ(wnuk.Height, p.v);
        EXPECT_TRUE(wnuk.PersonInfo.isEmpty());
        EXPECT_EQ(wnuk.PersonGroup, 3);
        EXPECT_EQ(wnuk.Style, projekt.Grupy[3]);
        EXPECT_EQ(komunikaty.size(), p.komunikatow);
        if (p.komunikatow) { // the one left out is named
            EXPECT_EQ(komunikaty[0],
                QStringLiteral("Maksymalnie można wstawić 20 wnuków! Pominięto wnuka: W20 Kos."));
        }
        EXPECT_EQ(projekt.Line1Type, 8);
        EXPECT_EQ(projekt.Line2Type, 0);
        EXPECT_EQ(projekt.Line3Type, -1);
    }
}

// Kind "01" with a proband without a partner family: only the proband is placed.
TEST_F(WizardGrandchildren, Kind01Alone)
{
    gBazaWT.DodajOsobe(osoba(51, QStringLiteral("Józef"), QStringLiteral("Kos"), 1, 1938));
    otworzSzablon(QStringLiteral("pl_01_Dziadkowie"), { kBabcia01, kDziadek01, kWnuczek });
    ASSERT_EQ(rozwin(QStringLiteral("pl_01_Dziadkowie"), 51), 1);
    EXPECT_EQ(osoby(), (Osoby { { 51, 244, 300 } }));
    EXPECT_EQ(projekt.Line1Type, 1);
}

// Kind "05": chosen persons fill the numbered slots 1 to 8 in the slots' geometry; a person the store
// lacks leaves its slot; the 9th and later take the last slot's size, and since their cascade covers
// itself they are laid out clear of each other on the page; the template's other items stay; more
// than 20 persons give one message.
TEST_F(WizardTemplate, Kind05ChosenPersons)
{
    std::vector<Slot> sloty;
    for (int i = 1; i <= 8; ++i)
        sloty.push_back({ QString::number(i), 50.0 * i, 100, i == 8 ? 44.0 : 40.0, i == 8 ? 55.0 : 50.0 });
    WyborKreatora w;
    w.NazwaSzablonu = QStringLiteral("pl_05_Wybrane");
    for (int i = 0; i < 22; ++i) {
        if (i != 2)
            gBazaWT.DodajOsobe(osoba(101 + i, QStringLiteral("O%1").arg(i), QStringLiteral("Kos"), 0, 1980));
        w.WybraneOsoby << 101 + i;
    }
    w.Proband = 101;
    otworzSzablon(w.NazwaSzablonu, sloty);
    bezPodpisow();
    ASSERT_EQ(RozwinSzablon(nullptr, w), 1);

    const GF_DaneItem pierwsza = osobaNaStronie(101);
    EXPECT_EQ(pierwsza.X, 50);
    EXPECT_EQ(pierwsza.Y, 100);
    EXPECT_EQ(pierwsza.Width, 40);
    EXPECT_TRUE(pierwsza.PersonInfo.isEmpty());
    EXPECT_EQ(pierwsza.PersonGroup, 0);
    EXPECT_EQ(pierwsza.Style, projekt.Grupy[0]);
    // Slot "3" (its person is missing) stays; the others became cleared slots.
    EXPECT_EQ(ZnajdzElementSzablonu(projekt.Dane, QStringLiteral("3")).ItemID, wzorzec[2].ItemID);
    for (const char* n : { "1", "2", "4", "8" })
        EXPECT_EQ(ZnajdzElementSzablonu(projekt.Dane, QString::fromLatin1(n)).ItemID, -1) << n;
    EXPECT_EQ(osobaNaStronie(109).Width, 44);
    EXPECT_EQ(osobaNaStronie(109).Height, 55);
    for (int a = 109; a <= 120; ++a) {
        const GF_DaneItem pa = osobaNaStronie(a);
        EXPECT_TRUE(QRectF(0, 0, 842, 596).contains(QRectF(pa.X, pa.Y, pa.Width, pa.Height))) << a;
        for (int b = 101; b < a; ++b) {
            if (b == 103)
                continue; // the missing person
            const GF_DaneItem pb = osobaNaStronie(b);
            EXPECT_FALSE(
                QRectF(pa.X, pa.Y, pa.Width, pa.Height).intersects(QRectF(pb.X, pb.Y, pb.Width, pb.Height)))
                << a << " " << b;
        }
    }
    EXPECT_EQ(elementy(GF_TypOsoba).size(), 1u + 19u); // slot "3" and 19 persons (the 3rd is missing)
    EXPECT_EQ(elementy(GF_TypLinia).size(), 1u);
    EXPECT_EQ(elementy(GF_TypTekst).size(), 1u);
    EXPECT_EQ(komunikaty, QStringList { QStringLiteral("Nie można wstawić więcej niż 20 osób.") });
    EXPECT_TRUE(projekt.Dane.Cofania.empty());
}
