// Every shipped template expanded with generated families of real size: every photo frame and caption box,
// as the page view draws them, lies on the page; no caption box covers another caption box or another
// person's frame; no caption is set smaller than 8 pt.

#include "wizard_support.h"

#include "render/GfViewItems.h"
#include "testsupport.h"
#include "ui/Kreator.h"

#include <QDir>
#include <QPainter>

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

struct WizardShipped : WizardFixture {
    void SetUp() override
    {
        WizardFixture::SetUp();
        UstawFormatDaty(QStringLiteral("dd-MMM-yyyy"), true);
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

    // Kinds "02" and "03": the proband 1 with n siblings, parents 10, 11 and grandparents 20, 21, 30, 31.
    void rodzina(int n)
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
            dodajOsobe(id, id % 2 == 0 ? 1 : 0, 1925);
        dodajRodzine(placementtest::rodzina(100, 10, 11, dzieci));
        dodajRodzine(placementtest::rodzina(101, 20, 21, { 10 }));
        dodajRodzine(placementtest::rodzina(102, 30, 31, { 11 }));
    }

    // Kind "01": grandmother 50, grandfather 51, three children, n grandchildren spread over them.
    void wnuki(int n)
    {
        dodajOsobe(50, 0, 1940);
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

    static QDir katalog() { return QDir(testsupport::assetPath(QStringLiteral("Template"))); }

    // The three checks on the page as the view draws it at zoom 1.
    void sprawdzStrone()
    {
        GFView view;
        view.Project = &projekt;
        view.Zoom = 1;
        QImage obraz(4, 4, QImage::Format_ARGB32);
        QPainter painter(&obraz);
        const QRectF kartka
            = QRectF(0, 0, GF_WachlarzDraw::CmToPt(projekt.Width), GF_WachlarzDraw::CmToPt(projekt.Height))
                  .adjusted(-0.01, -0.01, 0.01, 0.01);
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

TEST_F(WizardShipped, EveryTemplateHoldsRealFamilies)
{
    const QStringList szablony = katalog().entryList({ QStringLiteral("*.stnk") }, QDir::Files, QDir::Name);
    ASSERT_GE(szablony.size(), 5);
    for (const QString& plik : szablony) {
        const QString nazwa = plik.chopped(5);
        const QString rodzaj = RodzajSzablonu(nazwa);
        // The A4 family template holds up to 6 siblings and the gallery 8 chosen persons; the others and
        // the large variants hold every family size.
        const bool duzy = nazwa.endsWith(QStringLiteral("duży format"));
        SCOPED_TRACE(nazwa.toStdString());
        if (rodzaj == QLatin1String("02") || rodzaj == QLatin1String("03")) {
            for (const int n : { 1, 2, 4, 6, 8 }) {
                if (n > 6 && !duzy && rodzaj == QLatin1String("02"))
                    break;
                SCOPED_TRACE("siblings " + std::to_string(n));
                gBazaWT = WT_Baza();
                rodzina(n);
                ASSERT_EQ(rozwin(nazwa, 1), 1);
                EXPECT_EQ(elementy(GF_TypOsoba).size(), size_t(7 + n));
                sprawdzStrone();
            }
        } else if (rodzaj == QLatin1String("01")) {
            for (const int n : { 1, 8, 20 }) {
                SCOPED_TRACE("grandchildren " + std::to_string(n));
                gBazaWT = WT_Baza();
                wnuki(n);
                ASSERT_EQ(rozwin(nazwa, 50), 1);
                EXPECT_EQ(elementy(GF_TypOsoba).size(), size_t(2 + n));
                sprawdzStrone();
            }
        } else if (rodzaj == QLatin1String("05")) {
            gBazaWT = WT_Baza();
            for (int id = 1; id <= 20; ++id)
                dodajOsobe(id, id % 2, 1930 + 3 * id);
            for (int n = 1; n <= (duzy ? 20 : 8); ++n) {
                SCOPED_TRACE("chosen " + std::to_string(n));
                QList<int> wybrane;
                for (int id = 1; id <= n; ++id)
                    wybrane << id;
                ASSERT_EQ(rozwin(nazwa, 1, wybrane), 1);
                sprawdzStrone();
            }
        } else if (rodzaj == QLatin1String("04")) {
            for (const bool luki : { false, true }) {
                gBazaWT = WT_Baza();
                przodkowie(luki);
                for (int g = 2; g <= 7; ++g) {
                    SCOPED_TRACE("generations " + std::to_string(g) + (luki ? " with gaps" : ""));
                    ASSERT_EQ(rozwin(nazwa, 1, {}, g, luki), 1);
                    sprawdzStrone();
                }
            }
        }
    }
}
