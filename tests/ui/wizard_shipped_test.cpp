// Every shipped template expanded with generated families of real size: every photo frame and caption box,
// as the page view draws them, lies on the page at least 5 mm from its edge and clear of the corner
// ornaments; no caption box covers another caption box or another person's frame; no caption is set
// smaller than 8 pt; each relative stays in their own role's place; a family or a choice of persons
// that a template cannot hold gets a message naming the larger template, and nothing is placed.
//
// With TARNIKA_WIZARD_PNG set to a folder, every page is also exported there as a PNG to look at.

#include "wizard_support.h"

#include "model/Globalneunit.h"
#include "render/GfTloRysowanie.h"
#include "render/GfViewItems.h"
#include "testsupport.h"
#include "ui/DopasowanieUkladu.h"
#include "ui/Kreator.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainter>

#include <cmath>
#include <ostream>

using namespace placementtest;

namespace {

// Forenames and surnames that make full names of up to 30 characters.
const QStringList kImiona { QStringLiteral("Krzysztof Grzegorz"), QStringLiteral("Małgorzata"),
    QStringLiteral("Jan"), QStringLiteral("Zofia Maria"), QStringLiteral("Przemysław"),
    QStringLiteral("Agnieszka Joanna"), QStringLiteral("Bożena"), QStringLiteral("Władysław"),
    QStringLiteral("Ewa"), QStringLiteral("Stanisław Józef") };
const QStringList kNazwiska { QStringLiteral("Wiśniewski"), QStringLiteral("Brzęczyszczykiewicz"),
    QStringLiteral("Nowak"), QStringLiteral("Grzybowska-Żak"), QStringLiteral("Lis"),
    QStringLiteral("Szczepańska"), QStringLiteral("Kowalczyk"), QStringLiteral("Dąbrowski") };

// One template with one generated family: siblings (kinds "02", "03"), grandchildren ("01"), chosen
// persons ("05") or generations of ancestors ("04"). `bezDziadkow`: the maternal grandparents are missing
// (for grandchildren: the grandfather);
// `luki`: ancestor lines die out early. `miesci`: whether the template holds the family.
enum class Rodzina { Rodzenstwo, Wnuki, Wybrane, Przodkowie };
struct Przypadek {
    QString szablon;
    Rodzina rodzina;
    int n;
    bool miesci = true;
    bool bezDziadkow = false;
    bool luki = false;
};

void PrintTo(const Przypadek& p, std::ostream* os)
{
    *os << p.szablon.toStdString() << " n=" << p.n << (p.bezDziadkow ? " without maternal grandparents" : "")
        << (p.luki ? " with gaps" : "") << (p.miesci ? "" : " (does not fit)");
}

QDir katalogSzablonow()
{
    return QDir(testsupport::assetPath(QStringLiteral("Template")));
}

std::vector<Przypadek> przypadki()
{
    std::vector<Przypadek> wynik;
    const QStringList szablony
        = katalogSzablonow().entryList({ QStringLiteral("*.stnk") }, QDir::Files, QDir::Name);
    for (const QString& plik : szablony) {
        const QString nazwa = plik.chopped(5);
        const QString rodzaj = RodzajSzablonu(nazwa);
        const bool duzy = nazwa.endsWith(DuzyFormat);
        if (rodzaj == QLatin1String("02") || rodzaj == QLatin1String("03")) {
            // The A4 pages hold 6 siblings beside the proband, or 8 in the row below; the A3 pages 12.
            const int najwiecej = duzy ? 12 : rodzaj == QLatin1String("02") ? 6 : 8;
            for (const int n : { 1, 2, 4, 6, 8, 12 })
                if (n <= najwiecej)
                    wynik.push_back({ nazwa, Rodzina::Rodzenstwo, n });
            wynik.push_back({ nazwa, Rodzina::Rodzenstwo, 6, true, true });
            wynik.push_back({ nazwa, Rodzina::Rodzenstwo, duzy ? 60 : najwiecej + 2, false });
        } else if (rodzaj == QLatin1String("01")) {
            for (const int n : { 1, 8, 20 })
                wynik.push_back({ nazwa, Rodzina::Wnuki, n });
            wynik.push_back({ nazwa, Rodzina::Wnuki, 20, true, true });
        } else if (rodzaj == QLatin1String("05")) {
            for (const int n : { 1, 8, 12, 20 })
                wynik.push_back({ nazwa, Rodzina::Wybrane, n, duzy || n <= 8 });
        } else if (rodzaj == QLatin1String("04")) {
            for (const bool luki : { false, true })
                for (int g = 2; g <= 7; ++g)
                    wynik.push_back({ nazwa, Rodzina::Przodkowie, g, true, false, luki });
        }
    }
    return wynik;
}

std::string nazwaPrzypadku(const ::testing::TestParamInfo<Przypadek>& info)
{
    const Przypadek& p = info.param;
    QString t = QStringLiteral("%1_%2_n%3%4%5")
                    .arg(RodzajSzablonu(p.szablon),
                        p.szablon.endsWith(DuzyFormat) ? QStringLiteral("A3") : QStringLiteral("A4"))
                    .arg(p.n)
                    .arg(p.bezDziadkow ? QStringLiteral("_bez_dziadkow") : QString(),
                        p.luki ? QStringLiteral("_luki") : QString());
    if (RodzajSzablonu(p.szablon) == QLatin1String("05") && p.szablon.contains(QStringLiteral("dwudziestu")))
        t += QStringLiteral("_20");
    return t.toStdString();
}

struct WizardShipped : WizardFixture, ::testing::WithParamInterface<Przypadek> {
    QString savedPathTemplate;

    void SetUp() override
    {
        WizardFixture::SetUp();
        UstawFormatDaty(QStringLiteral("dd-MMM-yyyy"), true);
        savedPathTemplate = gPathTemplate;
        gPathTemplate = katalogSzablonow().path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        gPathTemplate = savedPathTemplate;
        WizardFixture::TearDown();
    }

    // A person with a name of up to 30 characters, born on 15 March and, before 1950, died in 2001.
    void dodajOsobe(int id, int plec, int rok)
    {
        QString imie = kImiona[id % kImiona.size()];
        const QString nazwisko = kNazwiska[(id * 7 / 3) % kNazwiska.size()];
        if (imie.size() + 1 + nazwisko.size() > 30)
            imie = imie.section(QLatin1Char(' '), 0, 0);
        WT_Osoba o = osoba(id, imie, nazwisko, plec, rok);
        if (rok < 1950) {
            o.Zmarla = 1;
            o.DataZgonu.Punkt1.Dzien = 30;
            o.DataZgonu.Punkt1.Miesiac = 11;
            o.DataZgonu.Punkt1.Rok = 2001;
            o.DataZgonu.Punkt1.Data = TDateTimeZDaty(QDate(2001, 11, 30));
        }
        gBazaWT.DodajOsobe(o);
    }

    // Kinds "02" and "03": the proband 1 with n siblings, parents 10, 11 and grandparents 20, 21, 30, 31
    // (the last two missing when asked).
    void rodzina(int n, bool bezDziadkow)
    {
        dodajOsobe(1, 1, 1980);
        std::vector<int> dzieci { 1 };
        for (int i = 0; i < n; ++i) {
            dodajOsobe(2 + i, i % 2, 1975 + i);
            dzieci.push_back(2 + i);
        }
        dodajOsobe(10, 1, 1950);
        dodajOsobe(11, 0, 1952);
        for (int id : { 20, 21, 30, 31 })
            if (!bezDziadkow || id < 30)
                dodajOsobe(id, id % 2 == 0 ? 1 : 0, 1925);
        dodajRodzine(placementtest::rodzina(100, 10, 11, dzieci));
        dodajRodzine(placementtest::rodzina(101, 20, 21, { 10 }));
        if (!bezDziadkow)
            dodajRodzine(placementtest::rodzina(102, 30, 31, { 11 }));
    }

    // Kind "01": grandmother 50, grandfather 51 (unless missing), three children, n grandchildren spread
    // over them.
    void wnuki(int n, bool bezDziadka)
    {
        dodajOsobe(50, 0, 1940);
        if (!bezDziadka)
            dodajOsobe(51, 1, 1938);
        std::vector<int> rodziny[3];
        for (int i = 0; i < n; ++i) {
            dodajOsobe(1000 + i, i % 2, 1995 + i % 15);
            rodziny[i % 3].push_back(1000 + i);
        }
        for (int c = 0; c < 3; ++c) {
            dodajOsobe(60 + c, c % 2, 1965 + c);
            dodajRodzine(placementtest::rodzina(
                600 + c, c % 2 ? 60 + c : 70 + c, c % 2 ? 70 + c : 60 + c, rodziny[c]));
        }
        dodajRodzine(placementtest::rodzina(500, 51, 50, { 60, 61, 62 }));
    }

    // Kind "04": the ancestors of slot 1 over 7 generations, ids the slot numbers; with gaps, some lines
    // die out early.
    void przodkowie(bool luki)
    {
        for (int s = 1; s < 128; ++s)
            if (!luki || s < 4 || (s % 5 != 0 && (s / 2) % 5 != 0 && (s / 4) % 5 != 0))
                dodajOsobe(s, s % 2 == 0 ? 1 : 0, 1990 - 25 * int(std::log2(s)));
        for (int s = 1; s < 64; ++s)
            if (gBazaWT.ZnajdzOsobe(s))
                dodajRodzine(placementtest::rodzina(1000 + s, 2 * s, 2 * s + 1, { s }));
    }

    // Each relative in their own place: no sibling covers the place the template gives another role (the
    // grandparents' on either side), every sibling lies below the rows above the sibling slots, and the
    // grandparents stay in their row.
    void sprawdzRole()
    {
        GF_WachlarzProjekt szablon;
        QString blad;
        ASSERT_TRUE(WczytajPlikProjektu(
            szablon, katalog().filePath(GetParam().szablon + QStringLiteral(".stnk")), &blad));
        const auto slot = [&](const char* rola) {
            const GF_DaneItem e = ZnajdzElementSzablonu(szablon.Dane, QString::fromLatin1(rola));
            return QRectF(e.X, e.Y, e.Width, e.Height);
        };
        const QRectF ja = slot("Ja");
        std::vector<QRectF> inne { ja, slot("Tata"), slot("Mama") };
        for (const char* rola : { "Dziadek", "Babcia" }) {
            const QRectF r = slot(rola);
            inne.push_back(r);
            inne.push_back(r.translated(2 * (ja.center().x() - r.center().x()), 0));
        }
        const double rzad = std::min(slot("Brat").top(), slot("Siostra").top());
        double powyzej = 0;
        for (const QRectF& r : inne)
            if (r.bottom() <= rzad)
                powyzej = std::max(powyzej, r.bottom());
        for (const GF_DaneItem& e : elementy(GF_TypOsoba)) {
            const QRectF ramka(e.X, e.Y, e.Width, e.Height);
            if (e.GenoID >= 2 && e.GenoID < 10) {
                EXPECT_GT(ramka.top(), powyzej) << "sibling " << e.GenoID << " above the sibling rows";
                for (const QRectF& r : inne)
                    EXPECT_FALSE(ramka.intersects(r)) << "sibling " << e.GenoID << " in another role's place";
            } else if (e.GenoID >= 20) {
                EXPECT_EQ(e.Y, slot(e.GenoID % 2 == 0 ? "Dziadek" : "Babcia").top()) << e.GenoID;
            }
        }
    }

    // The grandparents in their own slots; no grandchild in the place of a missing grandfather.
    void sprawdzDziadkow()
    {
        GF_WachlarzProjekt szablon;
        QString blad;
        ASSERT_TRUE(WczytajPlikProjektu(
            szablon, katalog().filePath(GetParam().szablon + QStringLiteral(".stnk")), &blad));
        const GF_DaneItem babcia = ZnajdzElementSzablonu(szablon.Dane, QStringLiteral("Babcia"));
        const GF_DaneItem dziadek = ZnajdzElementSzablonu(szablon.Dane, QStringLiteral("Dziadek"));
        const QRectF miejsceDziadka(dziadek.X, dziadek.Y, dziadek.Width, dziadek.Height);
        const GF_DaneItem ona = osobaNaStronie(50);
        EXPECT_EQ(QPointF(ona.X, ona.Y), QPointF(babcia.X, babcia.Y));
        for (const GF_DaneItem& e : elementy(GF_TypOsoba))
            if (e.GenoID >= 1000)
                EXPECT_FALSE(QRectF(e.X, e.Y, e.Width, e.Height).intersects(miejsceDziadka))
                    << "grandchild " << e.GenoID << " in the grandfather's place";
    }

    int rozwin(const QString& nazwa, int proband, const QList<int>& wybrane = {}, int pokolenia = 0,
        bool ukryj = false)
    {
        QString blad;
        EXPECT_TRUE(WczytajPlikProjektu(projekt, katalog().filePath(nazwa + QStringLiteral(".stnk")), &blad))
            << blad.toStdString();
        WyborKreatora w;
        w.NazwaSzablonu = nazwa;
        w.Proband = proband;
        w.WybraneOsoby = wybrane;
        if (pokolenia > 0)
            w.Wachlarz.Pokolenia = QString::number(pokolenia);
        w.Wachlarz.HidePerson = ukryj;
        return RozwinSzablon(nullptr, w);
    }

    static QDir katalog() { return katalogSzablonow(); }

    // The checks on the page as the view draws it at zoom 1.
    void sprawdzStrone()
    {
        if (const QString folder = qEnvironmentVariable("TARNIKA_WIZARD_PNG"); !folder.isEmpty()) {
            static const int czcionka = QFontDatabase::addApplicationFont(
                testsupport::assetPath(QStringLiteral("TarnikaFont.ttf")));
            (void)czcionka;
            QString blad;
            const std::string nazwa = nazwaPrzypadku({ GetParam(), 0 });
            gWachlarzDraw.Export(&projekt,
                folder + u'/' + QString::fromStdString(nazwa) + QStringLiteral(".png"), GF_ExportPng, 72,
                gWachlarzDraw.MediaFolder, &blad);
        }
        GFView view;
        view.Project = &projekt;
        view.Zoom = 1;
        QImage obraz(4, 4, QImage::Format_ARGB32);
        QPainter painter(&obraz);
        const double margines = GF_WachlarzDraw::MmToPt(5);
        const QRectF kartka
            = QRectF(0, 0, GF_WachlarzDraw::CmToPt(projekt.Width), GF_WachlarzDraw::CmToPt(projekt.Height))
                  .adjusted(margines - 0.01, margines - 0.01, 0.01 - margines, 0.01 - margines);
        std::vector<QRectF> narozniki;
        for (const GFNaroznik& c : UkladNaroznikow(projekt.Narozniki, GF_WachlarzDraw::CmToPt(projekt.Width),
                 GF_WachlarzDraw::CmToPt(projekt.Height), 0, 0, 1)
                                       .Corners)
            narozniki.push_back(c.Square);
        // A scalloped photo and the outer frame line reach a millimetre beyond the item's box.
        const double mm = GF_WachlarzDraw::MmToPt(1);
        std::vector<QRectF> ramki, podpisy;
        std::vector<QString> nazwy;
        int osob = 0;
        for (GF_DaneItem e : projekt.Dane.Elementy) {
            if (e.TypeItem != GF_TypOsoba)
                continue;
            ++osob;
            view.DrawPersonItem(painter, e);
            ramki.push_back(QRectF(e.X, e.Y, e.Width, e.Height).adjusted(-mm, -mm, mm, mm));
            podpisy.push_back(e.HasCaptionBox ? e.CaptionBox : QRectF());
            nazwy.push_back(e.PersonForename + u' ' + e.PersonSurename + u' ' + e.PersonInfo);
            if (e.HasCaptionBox)
                EXPECT_GE(e.Style.SignatureFrameFontSize, 8) << nazwy.back().toStdString();
        }
        EXPECT_GT(osob, 0);
        for (size_t i = 0; i < ramki.size(); ++i) {
            const std::string kto = nazwy[i].toStdString();
            EXPECT_TRUE(kartka.contains(ramki[i])) << kto;
            for (const QRectF& c : narozniki) {
                EXPECT_FALSE(ramki[i].intersects(c)) << kto << " over a corner ornament";
                EXPECT_FALSE(podpisy[i].intersects(c)) << kto << "'s caption over a corner ornament";
            }
            if (podpisy[i].isEmpty())
                continue;
            EXPECT_TRUE(kartka.contains(podpisy[i])) << kto;
            for (size_t j = 0; j < ramki.size(); ++j) {
                if (j == i)
                    continue;
                EXPECT_FALSE(podpisy[i].intersects(ramki[j])) << kto << " | " << nazwy[j].toStdString();
                if (j > i && !podpisy[j].isEmpty())
                    EXPECT_FALSE(podpisy[i].intersects(podpisy[j])) << kto << " | " << nazwy[j].toStdString();
            }
        }
    }
};

} // namespace

TEST_P(WizardShipped, HoldsTheFamilyOrSaysSo)
{
    const Przypadek& p = GetParam();
    const QString rodzaj = RodzajSzablonu(p.szablon);
    int proband = 1;
    QList<int> wybrane;
    switch (p.rodzina) {
    case Rodzina::Rodzenstwo:
        rodzina(p.n, p.bezDziadkow);
        break;
    case Rodzina::Wnuki:
        wnuki(p.n, p.bezDziadkow);
        proband = 50;
        break;
    case Rodzina::Wybrane:
        for (int id = 1; id <= p.n; ++id) {
            dodajOsobe(id, id % 2, 1930 + 3 * id);
            wybrane << id;
        }
        break;
    case Rodzina::Przodkowie:
        przodkowie(p.luki);
        break;
    }
    const int wynik = rozwin(p.szablon, proband, wybrane, p.rodzina == Rodzina::Przodkowie ? p.n : 0, p.luki);
    if (!p.miesci) {
        // One message naming the template and what it holds, nothing placed: the template as it was opened.
        EXPECT_EQ(wynik, 0);
        ASSERT_EQ(komunikaty.size(), 1);
        EXPECT_TRUE(komunikaty[0].contains(u'„' + PierwszaWielka(p.szablon.mid(6)) + u'”'))
            << komunikaty[0].toStdString();
        EXPECT_TRUE(komunikaty[0].contains(QStringLiteral("mieści najwyżej"))) << komunikaty[0].toStdString();
        if (!p.szablon.endsWith(DuzyFormat))
            EXPECT_TRUE(komunikaty[0].contains(DuzyFormat + QStringLiteral("”.")))
                << komunikaty[0].toStdString();
        GF_WachlarzProjekt szablon;
        QString blad;
        ASSERT_TRUE(
            WczytajPlikProjektu(szablon, katalog().filePath(p.szablon + QStringLiteral(".stnk")), &blad));
        ASSERT_EQ(projekt.Dane.Elementy.size(), szablon.Dane.Elementy.size());
        for (size_t i = 0; i < szablon.Dane.Elementy.size(); ++i) {
            EXPECT_EQ(projekt.Dane.Elementy[i].GenoID, -1);
            EXPECT_EQ(projekt.Dane.Elementy[i].PersonInfo, szablon.Dane.Elementy[i].PersonInfo);
            EXPECT_EQ(projekt.Dane.Elementy[i].X, szablon.Dane.Elementy[i].X);
        }
        return;
    }
    ASSERT_EQ(wynik, 1);
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'\n').toStdString();
    if (p.rodzina == Rodzina::Rodzenstwo)
        EXPECT_EQ(elementy(GF_TypOsoba).size(), size_t((p.bezDziadkow ? 5 : 7) + p.n));
    else if (p.rodzina == Rodzina::Wnuki)
        EXPECT_EQ(elementy(GF_TypOsoba).size(), size_t((p.bezDziadkow ? 1 : 2) + p.n));
    sprawdzStrone();
    if (p.rodzina == Rodzina::Rodzenstwo)
        sprawdzRole();
    if (p.rodzina == Rodzina::Wnuki)
        sprawdzDziadkow();
}

INSTANTIATE_TEST_SUITE_P(Shipped, WizardShipped, ::testing::ValuesIn(przypadki()), nazwaPrzypadku);
