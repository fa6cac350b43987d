// Person placement: one person at a point, parents, partners and children, placeholders, data loading.

#include "placement_support.h"

#include "render/Gfviewunit.h"
#include "ui/WstawianieOsob.h"

#include <QTextStream>

#include <cmath>

using namespace placementtest;

namespace {

struct PlacementPerson : Fixture {
    void SetUp() override
    {
        Fixture::SetUp();
        // Every group gets a style of its own, so the copied style shows which group was used.
        for (int g = 0; g < GF_WachlarzProjekt::MaxGrup; ++g) {
            projekt.Grupy[size_t(g)].SignatureFrameFill = 0x010101 * (g + 1);
            projekt.Grupy[size_t(g)].FramePerson = g;
        }
    }
};

} // namespace

// One person becomes a person item with its caption texts, id, group style and the default size.
TEST_F(PlacementPerson, OnePersonCaptionsGroupStyleAndDefaultSize)
{
    WT_Osoba o = osoba(7, QStringLiteral("  Anna Maria "), QStringLiteral("Nowak"), 0, 1950);
    o.Rodowe = QStringLiteral("Wiśniewska");
    o.Zmarla = 1;
    gBazaWT.DodajOsobe(o);

    double w = -1, h = -1;
    ASSERT_TRUE(WstawOsobeWT(gBazaWT.ZnajdzOsobe(7), 120, 340, w, h));
    ASSERT_EQ(projekt.Dane.LiczbaElementow(), 1);
    const GF_DaneItem& e = projekt.Dane.Elementy[0];
    EXPECT_EQ(e.TypeItem, GF_TypOsoba);
    EXPECT_EQ(e.PersonForename, QStringLiteral("Anna Maria"));
    EXPECT_EQ(e.PersonSurename, QStringLiteral("Nowak"));
    EXPECT_EQ(e.PersonFamilyname, QStringLiteral("Wiśniewska"));
    EXPECT_EQ(e.PersonBirthDate, QStringLiteral("15-03-1950"));
    EXPECT_EQ(e.PersonDeathDate, QStringLiteral("?")); // deceased without a date
    EXPECT_TRUE(e.PersonInfo.isEmpty());
    EXPECT_EQ(e.GenoID, 7);
    EXPECT_EQ(e.PersonGroup, 0);
    EXPECT_EQ(e.Style, projekt.Grupy[0]);
    EXPECT_EQ(e.PersonSex, GF_DaneItem().PersonSex); // never taken from the person
    EXPECT_EQ(e.X, 120);
    EXPECT_EQ(e.Y, 340);
    EXPECT_TRUE(e.ImgFileNameMD5.endsWith(QLatin1String(".png")));
    EXPECT_FALSE(e.ImgFileNameMD5.contains(u'/'));
    EXPECT_TRUE(e.ImgFileName.isEmpty());
    EXPECT_NE(e.ItemID, -1);
    // No photo: exactly the default width and the default height (width / aspect 0.75).
    EXPECT_DOUBLE_EQ(e.Width, szerokoscDomyslna());
    EXPECT_DOUBLE_EQ(e.Height, szerokoscDomyslna() / 0.75);
    EXPECT_DOUBLE_EQ(w, e.Width);
    EXPECT_DOUBLE_EQ(h, e.Height);
    EXPECT_FALSE(WstawOsobeWT(nullptr, 0, 0, w, h));
    EXPECT_EQ(projekt.Dane.LiczbaElementow(), 1);
}

// The group follows from sex and age on the clock's day (1 January 2026): children are 0 to 17 years old;
// an unstated sex counts as male.
TEST_F(PlacementPerson, GroupFromSexAndAge)
{
    struct Przypadek {
        int plec, rok, grupa;
    } przypadki[] = {
        { 0, 1980, 0 }, { 1, 1980, 1 }, { 0, 2015, 2 }, { 1, 2015, 3 }, { 2, 1980, 1 }, { 2, 2015, 3 },
        { 1, 2008, 3 }, // 17 years old
        { 1, 2007, 1 }, // 18 years old
    };
    int id = 1;
    for (const Przypadek& p : przypadki) {
        gBazaWT.DodajOsobe(osoba(id, QStringLiteral("X"), QStringLiteral("Y"), p.plec, p.rok));
        double w = 0, h = 0;
        ASSERT_TRUE(WstawOsobeWT(gBazaWT.ZnajdzOsobe(id), 0, 0, w, h));
        const GF_DaneItem& e = projekt.Dane.Elementy.back();
        EXPECT_EQ(e.PersonGroup, p.grupa) << "sex " << p.plec << " born " << p.rok;
        EXPECT_EQ(e.Style, projekt.Grupy[size_t(p.grupa)]);
        ++id;
    }
}

// A local photo is loaded through a working copy; the item keeps the default width and takes the
// photo's proportional height.
TEST_F(PlacementPerson, PhotoFromLocalFile)
{
    gBazaWT.DodajZdjecie(300, zdjecie(QStringLiteral("portret.png"), 60, 90));
    gBazaWT.DodajOsobe(osoba(1, QStringLiteral("Jan"), QStringLiteral("Kos"), 1, 1970, 300));
    double w = 0, h = 0;
    ASSERT_TRUE(WstawOsobeWT(gBazaWT.ZnajdzOsobe(1), 10, 20, w, h));
    const GF_DaneItem& e = projekt.Dane.Elementy[0];
    EXPECT_EQ(e.ImgFileName, tmp.filePath(QStringLiteral("portret.png")));
    ASSERT_TRUE(e.Image);
    EXPECT_EQ(e.Image->height() * 2, e.Image->width() * 3); // the working copy keeps the proportions
    EXPECT_TRUE(QFileInfo(QDir(gWachlarzDraw.MediaFolder).filePath(e.ImgFileNameMD5)).isFile());
    EXPECT_DOUBLE_EQ(w, szerokoscDomyslna());
    EXPECT_DOUBLE_EQ(h, szerokoscDomyslna() * 1.5);
    EXPECT_TRUE(pytania.isEmpty());
}

// Parents: the father at the point, the mother one default width to the right (page units).
TEST_F(PlacementPerson, ParentsSideBySide)
{
    gBazaWT.DodajOsobe(osoba(1, QStringLiteral("Jan"), QStringLiteral("Kos"), 1, 1990));
    gBazaWT.DodajOsobe(osoba(2, QStringLiteral("Adam"), QStringLiteral("Kos"), 1, 1960));
    gBazaWT.DodajOsobe(osoba(3, QStringLiteral("Ewa"), QStringLiteral("Kos"), 0, 1962));
    gBazaWT.DodajOsobe(osoba(4, QStringLiteral("Obcy"), QStringLiteral("Ktoś"), 1, 1960));
    dodajRodzine(rodzina(50, 2, 3, { 1 }));
    dodajRodzine(rodzina(51, 4, 3, { 1 })); // a second family with the child: never used

    ASSERT_TRUE(WstawRodzicow(1, 100, 400));
    ASSERT_EQ(elementy(GF_TypOsoba).size(), 2u);
    const GF_DaneItem ojciec = osobaNaStronie(2);
    const GF_DaneItem matka = osobaNaStronie(3);
    EXPECT_EQ(ojciec.X, 100);
    EXPECT_EQ(ojciec.Y, 400);
    EXPECT_EQ(matka.X, int(100 + szerokoscDomyslna()));
    EXPECT_EQ(matka.Y, 400);
    EXPECT_EQ(ojciec.PersonGroup, 1);
    EXPECT_EQ(matka.PersonGroup, 0);

    // No family with the child, or a family whose partners both miss the store: nothing, false.
    EXPECT_FALSE(WstawRodzicow(2, 0, 0));
    gBazaWT.DodajOsobe(osoba(9, QStringLiteral("Sierota"), QStringLiteral("Nowa"), 0, 2000));
    dodajRodzine(rodzina(52, 90, 91, { 9 }));
    EXPECT_FALSE(WstawRodzicow(9, 0, 0));
    EXPECT_EQ(elementy(GF_TypOsoba).size(), 2u);
}

// Partners side by side one default width apart; each family's children on the same rising cascade.
TEST_F(PlacementPerson, PartnersAndChildrenCascade)
{
    gBazaWT.DodajOsobe(osoba(1, QStringLiteral("Jan"), QStringLiteral("Kos"), 1, 1950));
    gBazaWT.DodajOsobe(osoba(2, QStringLiteral("Ewa"), QStringLiteral("Kos"), 0, 1952));
    gBazaWT.DodajOsobe(osoba(3, QStringLiteral("Ola"), QStringLiteral("Lis"), 0, 1960));
    gBazaWT.DodajOsobe(osoba(11, QStringLiteral("Piotr"), QStringLiteral("Kos"), 1, 1975));
    gBazaWT.DodajOsobe(osoba(12, QStringLiteral("Iza"), QStringLiteral("Kos"), 0, 1978));
    gBazaWT.DodajOsobe(osoba(13, QStringLiteral("Kuba"), QStringLiteral("Kos"), 1, 1985));
    dodajRodzine(rodzina(50, 1, 2, { 11, 99, 12 })); // 99 is unknown: skipped, its place kept
    dodajRodzine(rodzina(51, 1, 3, { 13 }));

    const int x = 200, y = 500;
    EXPECT_EQ(WstawRodzineOsoby(1, x, y), 2);
    const double W = szerokoscDomyslna();
    const double R = 1.2 * W;
    EXPECT_EQ(osobaNaStronie(2).X, x);
    EXPECT_EQ(osobaNaStronie(3).X, int(x + W));
    EXPECT_EQ(osobaNaStronie(3).Y, y);
    struct Oczekiwane {
        int id, j;
    } dzieci[] = { { 11, 0 }, { 12, 2 }, { 13, 0 } };
    for (const Oczekiwane& d : dzieci) {
        const GF_DaneItem e = osobaNaStronie(d.id);
        EXPECT_EQ(e.X, int(x + 0.2 * W * (d.j + 1))) << d.id;
        EXPECT_EQ(e.Y, int(y - R - 0.2 * R * (d.j + 1))) << d.id;
    }
    EXPECT_EQ(elementy(GF_TypOsoba).size(), 5u);
    EXPECT_EQ(WstawRodzineOsoby(777, x, y), 0);
}

// The point under a person for its parents is in page units: the caption box, kept in view pixels,
// is divided by the zoom before it is added.
TEST_F(PlacementPerson, ParentsGoBelowCaptionInPageUnits)
{
    GF_DaneItem e;
    e.TypeItem = GF_TypOsoba;
    e.Y = 100;
    e.Height = 120;
    e.HasCaptionBox = true;
    e.CaptionBox = QRectF(0, 0, 90, 40); // 40 view pixels
    GFView view;
    view.Zoom = 2.0;
    EXPECT_EQ(PunktPodOsoba(e, view), 246); // 100 + 120 + 1.3 × 20
    view.Zoom = 0.5;
    EXPECT_EQ(PunktPodOsoba(e, view), 324); // 100 + 120 + 1.3 × 80
    view.Zoom = 0.0; // no zoom yet: just the bottom edge
    EXPECT_EQ(PunktPodOsoba(e, view), 220);
    e.HasCaptionBox = false;
    view.Zoom = 2.0;
    EXPECT_EQ(PunktPodOsoba(e, view), 220);
}

// A placeholder placement: caption "##" means none, group -1 follows the person, the flag picks the
// project's style over the given one; a size of 0 without a picture becomes the default size.
TEST_F(PlacementPerson, IntoPlaceholder)
{
    gBazaWT.DodajOsobe(osoba(1, QStringLiteral("Jan"), QStringLiteral("Kos"), 1, 1990));
    GF_ParametryGraficzneGrupy styl;
    styl.SignatureFrameFill = 0xABCDEF;
    struct Przypadek {
        QString podpis, opis;
        bool stylGrupy;
        int grupa, oczekiwanaGrupa;
        double w, h;
    } przypadki[] = {
        { QStringLiteral("##"), QString(), false, 4, 4, 70, 90 },
        { QString(), QString(), false, -1, 1, 70, 90 },
        { QStringLiteral("Tata"), QStringLiteral("Tata"), true, 6, 6, 70, 90 },
        { QStringLiteral("Ja"), QStringLiteral("Ja"), false, 4, 4, 0, 0 },
        { QStringLiteral("Ja"), QStringLiteral("Ja"), false, 4, 4, std::nan(""), 90 },
    };
    for (const Przypadek& p : przypadki) {
        ASSERT_TRUE(WstawOsobeWTZRola(
            gBazaWT.ZnajdzOsobe(1), p.podpis, 33, 44, p.w, p.h, styl, p.stylGrupy, p.grupa));
        const GF_DaneItem& e = projekt.Dane.Elementy.back();
        EXPECT_EQ(e.PersonInfo, p.opis);
        EXPECT_EQ(e.PersonGroup, p.oczekiwanaGrupa);
        EXPECT_EQ(e.Style, p.stylGrupy ? projekt.Grupy[size_t(p.oczekiwanaGrupa)] : styl);
        EXPECT_EQ(e.X, 33);
        EXPECT_EQ(e.Y, 44);
        if (p.w > 0 && p.h > 0) {
            EXPECT_DOUBLE_EQ(e.Width, p.w);
            EXPECT_DOUBLE_EQ(e.Height, p.h);
        } else {
            EXPECT_DOUBLE_EQ(e.Width, szerokoscDomyslna());
            EXPECT_DOUBLE_EQ(e.Height, wysokoscDomyslna());
        }
    }
    EXPECT_FALSE(WstawOsobeWTZRola(nullptr, QString(), 0, 0, 10, 10, styl, false, 4));
}

// Loading the data file: a GEDCOM file loads and its persons can be placed; a file that cannot be read
// gives the message with the name actually used (the configured one for an empty name).
TEST_F(PlacementPerson, LoadDataFile)
{
    const QString ged = tmp.filePath(QStringLiteral("rodzina.ged"));
    {
        QFile f(ged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF"
                "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Jan /Kowalski/\r\n1 SEX M\r\n"
                "1 BIRT\r\n2 DATE 15 MAR 1950\r\n0 TRLR\r\n");
    }
    ASSERT_TRUE(WczytajDaneWT(ged));
    EXPECT_TRUE(komunikaty.isEmpty());
    EXPECT_EQ(gBazaWT.FolderPobierania, gPathDownload);
    ASSERT_EQ(gBazaWT.LiczbaOsob(), 1);
    double w = 0, h = 0;
    ASSERT_TRUE(WstawOsobeWT(&gBazaWT.PobierzOsobe(0), 0, 0, w, h));
    EXPECT_EQ(projekt.Dane.Elementy[0].PersonSurename, QStringLiteral("Kowalski"));
    EXPECT_EQ(projekt.Dane.Elementy[0].PersonGroup, 1);

    gPlikWT.clear();
    gBazaWT = WT_Baza();
    EXPECT_FALSE(WczytajDaneWT(QString()));
    EXPECT_EQ(komunikaty, QStringList { QStringLiteral("Nie można wczytać danych z pliku []!") });
    gPlikWT = tmp.filePath(QStringLiteral("brak.wt"));
    EXPECT_FALSE(WczytajDaneWT(QString()));
    EXPECT_EQ(komunikaty.last(),
        QStringLiteral("Nie można wczytać danych z pliku [") + gPlikWT
            + QStringLiteral("]: plik lub folder nie istnieje!"));
}
