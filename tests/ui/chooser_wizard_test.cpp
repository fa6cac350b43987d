// The wizard from the main window: "Nowy z kreatora ..." shows the real template chooser over the shipped
// templates, opens the chosen template and expands it with the persons chosen in the wizard.

#include "genealogy/WtBaza.h"
#include "ui/DialogiProgramu.h"
#include "ui/KafelkiLista.h"
#include "ui/Listaosobpw.h"
#include "ui/Szablonwybor.h"

#include "mainwin_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

struct WizardFromWindowTest : mainwin::MainWinTest {
    void SetUp() override
    {
        MainWinTest::SetUp();
        const QDir szablony(testsupport::assetPath(QStringLiteral("Template")));
        for (const QString& f : szablony.entryList(QDir::Files))
            mainwin::kopiuj(szablony.filePath(f), programDir + QStringLiteral("/Template/") + f);
        gBazaWT.Wyczysc();
        dodajOsoby(1, 3);
    }
    // The persons "OsobaN Nowak" with the ids from..to, women and men by turns.
    static void dodajOsoby(int od, int doId)
    {
        for (int id = od; id <= doId; ++id) {
            WT_Osoba o;
            o.Id = id;
            o.Imiona = QStringLiteral("Osoba%1").arg(id);
            o.Nazwisko = QStringLiteral("Nowak");
            o.Plec = id % 2;
            gBazaWT.DodajOsobe(o);
        }
    }
    void TearDown() override
    {
        gBazaWT.Wyczysc();
        MainWinTest::TearDown();
    }
    // "Nowy z kreatora ..." with a template and the persons chosen for it, finished and then cancelled:
    // whether the chooser was still open after "Zakończ" (it refused the choice).
    bool odmowaWybieraka(const QString& szablon, const QList<int>& ids)
    {
        startAndActivate();
        UstawDialogi(std::make_unique<DialogiProgramu>());
        bool otwarty = false;
        QTimer::singleShot(0, [&] {
            TFormSzablonWybor* form = FormSzablonWybor();
            KafelkiLista* lista = form->ListViewMotywy;
            for (int i = 0; i < lista->LiczbaKafelkow(); ++i)
                if (lista->KafelekNr(i).Tekst == szablon)
                    lista->Zaznacz(i);
            form->AdvGlowButtonZastosuj->click();
            form->AdvOfficeCheckBoxWczytajDane->click();
            form->WyborOsob = [&](QWidget*, const QString&, bool) { return ids; };
            form->WybierzOsobyClick();
            form->AdvGlowButtonZastosuj->click();
            otwarty = form->isVisible();
            form->AdvGlowButtonAnuluj->click();
        });
        window->NowyZKreatora1Click();
        return otwarty;
    }
};

// Kind "05" with three persons: the numbered slots 1 to 3 take them, the slots 4 to 8 stay.
TEST_F(WizardFromWindowTest, GalleryWithThreePersons)
{
    startAndActivate();
    UstawDialogi(std::make_unique<DialogiProgramu>());
    bool pokazany = false;
    QTimer::singleShot(0, [&] {
        TFormSzablonWybor* form = FormSzablonWybor();
        pokazany = form->isVisible();
        KafelkiLista* lista = form->ListViewMotywy;
        for (int i = 0; i < lista->LiczbaKafelkow(); ++i)
            if (lista->KafelekNr(i).Tekst.startsWith(QStringLiteral("pl_05")))
                lista->Zaznacz(i);
        form->AdvGlowButtonZastosuj->click();
        form->AdvOfficeCheckBoxWczytajDane->click();
        form->WyborOsob = [](QWidget*, const QString&, bool wiele) {
            return wiele ? QList<int> { 3, 1, 2 } : QList<int>();
        };
        form->WybierzOsobyClick();
        form->AdvGlowButtonZastosuj->click();
    });
    window->NowyZKreatora1Click();
    EXPECT_TRUE(pokazany);
    QList<int> wstawione;
    QStringList wolne;
    for (const GF_DaneItem& e : gProjekt.Dane.Elementy) {
        if (e.TypeItem != GF_TypOsoba)
            continue;
        if (e.GenoID > 0)
            wstawione << e.GenoID;
        else
            wolne << e.PersonInfo;
    }
    EXPECT_EQ(wstawione, (QList<int> { 3, 1, 2 }));
    EXPECT_EQ(wolne,
        (QStringList { QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
            QStringLiteral("8") }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Kind "05" with more persons than the gallery of eight holds: the chooser says so, naming the larger
// gallery, and stays open; nothing is placed.
TEST_F(WizardFromWindowTest, GalleryRefusesMorePersonsThanItHolds)
{
    dodajOsoby(4, 20);
    QList<int> ids;
    for (int id = 1; id <= 20; ++id)
        ids << id;
    EXPECT_TRUE(odmowaWybieraka(QStringLiteral("pl_05_galeria ośmiu osób"), ids));
    ASSERT_EQ(infos.size(), 1);
    EXPECT_TRUE(infos[0].startsWith(QStringLiteral("Szablon „Galeria ośmiu osób” mieści najwyżej ")))
        << infos[0].toStdString();
    EXPECT_TRUE(infos[0].contains(QStringLiteral(", a wybrano 20.")));
    EXPECT_TRUE(infos[0].endsWith(QStringLiteral(" Wybierz szablon „Galeria dwudziestu osób, duży format”.")))
        << infos[0].toStdString();
    for (const GF_DaneItem& e : gProjekt.Dane.Elementy)
        EXPECT_FALSE(e.TypeItem == GF_TypOsoba && e.GenoID > 0) << e.GenoID;
}

// Kind "01" for a grandmother with 21 grandchildren: the chooser counts them all before it closes, says
// that no template of the kind takes them and stays open; nothing is placed.
TEST_F(WizardFromWindowTest, GrandchildrenBeyondTheLimitRefusedByTheChooser)
{
    gBazaWT.Wyczysc();
    dodajOsoby(1, 3); // the grandmother 1 (a woman), her husband 2 and their son 3
    dodajOsoby(100, 120); // 21 grandchildren
    dodajOsoby(4, 4); // the son's wife
    WT_Rodzina dziadkowie;
    dziadkowie.Id = 500;
    dziadkowie.Maz = 2;
    dziadkowie.Zona = 1;
    dziadkowie.IdDzieci = { 3 };
    WT_Rodzina syna;
    syna.Id = 501;
    syna.Maz = 3;
    syna.Zona = 4;
    for (int id = 100; id <= 120; ++id)
        syna.IdDzieci.push_back(id);
    gBazaWT.DodajRodzine(dziadkowie);
    gBazaWT.DodajRodzine(syna);
    for (WT_Osoba& o : gBazaWT.Osoby) {
        if (o.Id == 1 || o.Id == 2)
            o.DodajRodzine(500);
        if (o.Id == 3 || o.Id == 4)
            o.DodajRodzine(501);
    }
    EXPECT_TRUE(odmowaWybieraka(QStringLiteral("pl_01_dziadkowie i wnuki"), { 1 }));
    EXPECT_EQ(infos,
        QStringList {
            QStringLiteral("Szablon „Dziadkowie i wnuki” mieści najwyżej 20 wnuków, a wybrana osoba "
                           "ma ich 21. Nie pomieści ich żaden szablon tego rodzaju.") });
    for (const GF_DaneItem& e : gProjekt.Dane.Elementy)
        EXPECT_FALSE(e.TypeItem == GF_TypOsoba && e.GenoID > 0) << e.GenoID;
}

// "Anuluj" leaves the project as it was.
TEST_F(WizardFromWindowTest, CancelChangesNothing)
{
    startAndActivate();
    const auto przed = gProjekt.Dane.Elementy.size();
    UstawDialogi(std::make_unique<DialogiProgramu>());
    QTimer::singleShot(0, [] { FormSzablonWybor()->AdvGlowButtonAnuluj->click(); });
    window->NowyZKreatora1Click();
    EXPECT_EQ(gProjekt.Dane.Elementy.size(), przed);
}

} // namespace

namespace {

// The hidden command "Kreator ..." opens the real person picker over a data file: the picker loads the
// file, lists its persons and the chosen one's name is shown.
TEST_F(WizardFromWindowTest, PickerLoadsTheDataFile)
{
    startAndActivate();
    gBazaWT.Wyczysc();
    gBazaWT.OstatniPlik.clear();
    gPlikWT = testsupport::dataPath(QStringLiteral("xml/rodzina_utf8.wt8"));
    UstawDialogi(std::make_unique<DialogiProgramu>());
    int wiersze = 0;
    QTimer::singleShot(0, [&] {
        TFormListaOsobPW* form = FormListaOsobPW();
        form->FormActivate();
        wiersze = form->ListViewOsoby->topLevelItemCount();
        form->EditSzukaj->setText(QStringLiteral("józef"));
        if (form->ListViewOsoby->topLevelItemCount() > 0)
            form->ListViewOsoby->topLevelItem(0)->setSelected(true);
        form->TimerPokazZdjecieTimer();
        form->grab().save(QStringLiteral("/tmp/picker.png"));
        form->wybierzOsobe();
    });
    window->Kreator1Click();
    EXPECT_EQ(wiersze, 4);
    EXPECT_EQ(infos, QStringList { QStringLiteral("Józef Wąsowicz") });
    gPlikWT.clear();
}

} // namespace
