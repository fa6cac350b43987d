// The person picker: search words and masks, filters, the 200-row cap, column sorting through the
// store, the chosen ids, the preview and the messages of a failed or partial load.

#include "genealogy/WtBaza.h"
#include "model/Globalneunit.h"
#include "ui/Hooks.h"
#include "ui/Listaosobpw.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "testsupport.h"

namespace {

struct PickerTest : ::testing::Test {
    std::unique_ptr<TFormListaOsobPW> form;
    std::unique_ptr<ScopedHooks> hooksGuard;
    QStringList komunikaty;

    static WT_Osoba osoba(int id, const QString& imiona, const QString& nazwisko, int plec, int zmarla,
        const QString& ident = {})
    {
        WT_Osoba o;
        o.Id = id;
        o.Imiona = imiona;
        o.Nazwisko = nazwisko;
        o.Plec = plec;
        o.Zmarla = zmarla;
        o.Identyfikator = ident;
        return o;
    }

    void SetUp() override
    {
        Hooks h;
        h.warning = [this](QWidget*, const QString&, const QString& t) { komunikaty << t; };
        h.information = [this](QWidget*, const QString&, const QString& t) { komunikaty << t; };
        hooksGuard = std::make_unique<ScopedHooks>(h);
        gBazaWT.Wyczysc();
        gBazaWT.OstatniPlik.clear();
        OstatniKluczSortowania = -1;
        OstatnioRosnaco = true;
        form = std::make_unique<TFormListaOsobPW>();
    }
    void TearDown() override
    {
        form.reset();
        gBazaWT.Wyczysc();
        gBazaWT.OstatniPlik.clear();
        OstatniKluczSortowania = -1;
        hooksGuard.reset();
    }

    void rodzina()
    {
        gBazaWT.DodajOsobe(
            osoba(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), 1, 0, QStringLiteral("A1")));
        gBazaWT.DodajOsobe(osoba(2, QStringLiteral("Anna"), QStringLiteral("Kowalska"), 0, 1));
        gBazaWT.DodajOsobe(osoba(3, QStringLiteral("Łucja"), QStringLiteral("Nowak"), 0, 0));
        gBazaWT.DodajOsobe(osoba(4, QStringLiteral("Piotr"), QStringLiteral("Wiśniewski"), 1, 1));
        gBazaWT.DodajOsobe(
            osoba(5, QStringLiteral("Jan"), QStringLiteral("Nowak"), 1, 0, QStringLiteral("B7")));
    }

    /// The ids listed, in row order.
    QList<int> lista() const
    {
        QList<int> ids;
        for (int i = 0; i < form->ListViewOsoby->topLevelItemCount(); ++i)
            ids << form->OsobaWiersza(i)->Id;
        return ids;
    }
    QString komorka(int wiersz, int kolumna) const
    {
        return form->ListViewOsoby->topLevelItem(wiersz)->text(kolumna);
    }
};

// Search words: each word, upper-cased, must start one of name, given names or identifier; a word
// may carry mask characters, and a lone bracket is taken literally without freezing the list.
TEST_F(PickerTest, SearchWordsAndMasks)
{
    rodzina();
    struct Case {
        const char* tekst;
        QList<int> ids;
    } cases[] = {
        { "", { 2, 1, 5, 3, 4 } },
        { "jan", { 1, 5 } },
        { "jan now", { 5 } },
        { "KOWALSK", { 2, 1 } },
        { "*ski", { 1, 4 } },
        { "b7", { 5 } },
        { "łu", { 3 } },
        { "?owa", { 2, 1, 5, 3 } },
        { "[kn]o", { 2, 1, 5, 3 } },
        { "[ko", {} },
        { "jan  ", { 1, 5 } },
    };
    form->WypelnijListe();
    for (const Case& c : cases) {
        form->EditSzukaj->setText(QString::fromUtf8(c.tekst));
        EXPECT_EQ(lista(), c.ids) << c.tekst;
    }
    EXPECT_EQ(form->LabelIlosc->text(), QStringLiteral("Liczba osób spełniających kryteria: 2 z 5"));
}

// Sex and life filters; the grey state of "Osoby zmarłe" left by UstawFiltrPlci counts as not ticked.
TEST_F(PickerTest, FiltersAndGreyState)
{
    rodzina();
    form->WypelnijListe();
    form->CheckBoxKobiety->click();
    EXPECT_EQ(lista(), (QList<int> { 1, 5, 4 }));
    form->CheckBoxZyjace->click();
    EXPECT_EQ(lista(), (QList<int> { 4 }));
    form->wyczyscfiltr();
    EXPECT_EQ(lista().size(), 5);

    form->UstawFiltrPlci(true, false);
    EXPECT_EQ(form->CheckBoxZmarle->checkState(), Qt::PartiallyChecked);
    form->FormShow();
    EXPECT_EQ(lista(), (QList<int> { 3 })); // women alive only
    form->CheckBoxZmarle->click(); // grey -> ticked
    EXPECT_EQ(lista(), (QList<int> { 2, 3 }));
}

// The 200-row cap: 5000 persons list 200 with the counter saying so; clearing the cap lists all.
TEST_F(PickerTest, CapOf200)
{
    for (int i = 1; i <= 5000; ++i)
        gBazaWT.DodajOsobe(osoba(
            i, QStringLiteral("Imię"), QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0')), i % 2, 0));
    form->WypelnijListe();
    EXPECT_EQ(form->ListViewOsoby->topLevelItemCount(), 200);
    EXPECT_EQ(form->LabelIlosc->text(), QStringLiteral("Liczba osób spełniających kryteria: 200 z 5000"));
    form->AdvOfficeCheckBoxShowOnyl200->click();
    EXPECT_EQ(form->ListViewOsoby->topLevelItemCount(), 5000);
    EXPECT_EQ(komorka(4999, 1), QStringLiteral("5000"));
}

// Column clicks sort through the store: "Data ur." ascending (13), again descending (12), then
// "Miejsce ur." ascending; "LP" does not sort.
TEST_F(PickerTest, ColumnSort)
{
    rodzina();
    const char* miejsca[] = { "Radom", "Kielce", "Opole", "Gdańsk", "Łódź" };
    for (int i = 0; i < 5; ++i) {
        gBazaWT.Osoby[size_t(i)].DataUrodzenia.Punkt1.Rok = 1950 + (i * 7) % 5;
        gBazaWT.Osoby[size_t(i)].MiejsceUrodzenia = QString::fromUtf8(miejsca[i]);
    }
    form->WypelnijListe();
    EXPECT_EQ(form->ObrazKolumny(2), 13);
    form->ListViewOsobyColumnClick(6);
    EXPECT_EQ(form->ObrazKolumny(6), 13);
    EXPECT_EQ(form->ObrazKolumny(2), -1);
    QList<int> lata;
    for (int i = 0; i < 5; ++i)
        lata << form->OsobaWiersza(i)->DataUrodzenia.Punkt1.Rok;
    EXPECT_TRUE(std::is_sorted(lata.begin(), lata.end()));
    form->ListViewOsobyColumnClick(6);
    EXPECT_EQ(form->ObrazKolumny(6), 12);
    EXPECT_EQ(form->OsobaWiersza(0)->DataUrodzenia.Punkt1.Rok, 1954);
    form->ListViewOsobyColumnClick(7);
    EXPECT_EQ(form->ObrazKolumny(7), 13);
    EXPECT_EQ(form->ObrazKolumny(6), -1);
    EXPECT_EQ(komorka(0, 7), QStringLiteral("Gdańsk"));
    EXPECT_EQ(OstatniKluczSortowania, 10);
    form->ListViewOsobyColumnClick(1);
    EXPECT_EQ(form->ObrazKolumny(7), -1);
    EXPECT_EQ(OstatniKluczSortowania, 10);
}

// Row texts: sex letters, "+" for a deceased person without death date, nothing for a living one
// even with a stored death date.
TEST_F(PickerTest, RowTexts)
{
    WT_Osoba zywa = osoba(1, QStringLiteral("Ewa"), QStringLiteral("Adamska"), 0, 0);
    zywa.DataZgonu.Punkt1.Rok = 2001;
    zywa.MiejsceZgonu = QStringLiteral("Kraków");
    WT_Osoba zmarly = osoba(2, QStringLiteral("Adam"), QStringLiteral("Bielski"), 1, 1);
    zmarly.MiejsceZgonu = QStringLiteral("Lublin");
    WT_Osoba inna = osoba(3, QStringLiteral("X"), QStringLiteral("Cichy"), 7, 0);
    gBazaWT.DodajOsobe(zywa);
    gBazaWT.DodajOsobe(zmarly);
    gBazaWT.DodajOsobe(inna);
    form->WypelnijListe();
    EXPECT_EQ(komorka(0, 4), QStringLiteral("K"));
    EXPECT_EQ(komorka(0, 8), QString());
    EXPECT_EQ(komorka(0, 9), QString());
    EXPECT_EQ(komorka(1, 4), QStringLiteral("M"));
    EXPECT_EQ(komorka(1, 8), QStringLiteral("+"));
    EXPECT_EQ(komorka(1, 9), QStringLiteral("Lublin"));
    EXPECT_EQ(komorka(2, 4), QStringLiteral("?"));
}

// Choosing returns the selected rows' ids in list order; nothing selected returns none; the preview
// shows the chosen person's names and a white placeholder box.
TEST_F(PickerTest, ChoosingAndPreview)
{
    rodzina();
    form->FormShow();
    form->wybierzOsobe();
    EXPECT_TRUE(form->WybraneId.isEmpty());

    form->FormShow();
    form->ListViewOsoby->topLevelItem(3)->setSelected(true);
    form->ListViewOsoby->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(form->TimerPokazZdjecie->isActive());
    form->TimerPokazZdjecieTimer();
    EXPECT_FALSE(form->TimerPokazZdjecie->isActive());
    EXPECT_TRUE(form->HTMLStaticText1->text().contains(QStringLiteral("Kowalski")));
    EXPECT_EQ(form->Podglad.size(), QSize(175, 188));
    form->wybierzOsobe();
    EXPECT_EQ(form->WybraneId, (QList<int> { 1, 3 }));
}

// Enter in the list chooses; Up in the search edit moves the focus to the list; F10 clears filters.
TEST_F(PickerTest, Keys)
{
    rodzina();
    form->show();
    form->activateWindow();
    QApplication::processEvents();
    form->EditSzukaj->setFocus();
    form->EditSzukaj->setText(QStringLiteral("jan"));
    QTest::keyClick(form->EditSzukaj, Qt::Key_Down);
    EXPECT_TRUE(form->ListViewOsoby->hasFocus() || QApplication::focusWidget() == form->ListViewOsoby);
    QTest::keyClick(form->EditSzukaj, Qt::Key_F10);
    EXPECT_EQ(form->EditSzukaj->text(), QString());
    EXPECT_EQ(lista().size(), 5);
    form->ListViewOsoby->setFocus();
    form->ListViewOsoby->topLevelItem(0)->setSelected(true);
    QTest::keyClick(form->ListViewOsoby, Qt::Key_Return);
    EXPECT_EQ(form->WybraneId, (QList<int> { 2 }));
    EXPECT_FALSE(form->isVisible());
}

// A data file that cannot be read is named with its reason; a GEDCOM file whose broken record was
// skipped loads and shows the import's summary; the same file is not loaded again, while a name that
// differs in case names another file.
TEST_F(PickerTest, LoadMessages)
{
    form->Przygotuj(QStringLiteral("/nonexistent/dane.wt8"), true, QString());
    form->FormActivate();
    EXPECT_EQ(komunikaty,
        QStringList { QStringLiteral(
            "Nie można wczytać danych z pliku [/nonexistent/dane.wt8]: plik lub folder nie istnieje!") });
    EXPECT_FALSE(form->Przygotowany);
    EXPECT_TRUE(form->BiezacyPlik.isEmpty());

    komunikaty.clear();
    const QString ged = testsupport::dataPath(QStringLiteral("gedcom/broken_record.ged"));
    form->Przygotuj(ged, true, QString());
    EXPECT_TRUE(form->WczytajPonownie);
    form->FormActivate();
    EXPECT_EQ(form->BiezacyPlik, ged);
    EXPECT_GT(form->ListViewOsoby->topLevelItemCount(), 0);
    ASSERT_EQ(komunikaty.size(), 1);
    EXPECT_EQ(komunikaty.front(), gBazaWT.OpisBledu);
    EXPECT_FALSE(komunikaty.front().isEmpty());

    komunikaty.clear();
    form->Przygotuj(ged, false, QString());
    EXPECT_FALSE(form->WczytajPonownie);
    form->Przygotuj(ged.toUpper(), false, QString());
    EXPECT_TRUE(form->WczytajPonownie);

    // Another command loads another file into the store: the picker's file is loaded again.
    ASSERT_TRUE(gBazaWT.Wczytaj(testsupport::dataPath(QStringLiteral("gedcom/utf8.ged"))));
    form->Przygotuj(ged, false, QString());
    EXPECT_TRUE(form->WczytajPonownie);
    form->FormActivate();
    EXPECT_EQ(gBazaWT.OstatniPlik, ged);

    // A failed load leaves the store with the former file, which is then not loaded again.
    const int wiersze = form->ListViewOsoby->topLevelItemCount();
    form->Przygotuj(QStringLiteral("/nonexistent/inne.wt8"), true, QString());
    form->FormActivate();
    EXPECT_EQ(form->BiezacyPlik, ged);
    EXPECT_EQ(gBazaWT.OstatniPlik, ged);
    EXPECT_EQ(form->ListViewOsoby->topLevelItemCount(), wiersze);
    form->Przygotuj(ged, true, QString());
    EXPECT_FALSE(form->WczytajPonownie);
}

// The file-mask rules on their own.
TEST(PickerMask, Rules)
{
    struct Case {
        const char* tekst;
        const char* maska;
        bool wynik;
    } cases[] = {
        { "KOWALSKI", "KOW*", true },
        { "KOWALSKI", "*SKI*", true },
        { "NOWAK", "*SKI*", false },
        { "NOWAK", "N?W*", true },
        { "NOWAK", "[A-M]*", false },
        { "NOWAK", "[!A-M]*", true },
        { "[X", "[X*", true },
        { "", "*", true },
        { "", "?*", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasujeDoMaski(QString::fromUtf8(c.tekst), QString::fromUtf8(c.maska)), c.wynik)
            << c.tekst << " " << c.maska;
}

} // namespace

// The preview's summary: one line under another (HTML line breaks), the maiden name with its prefix, and
// each date kept whole so that it never breaks at its hyphens.
TEST_F(PickerTest, SummaryLines)
{
    WT_Osoba o = osoba(7, QStringLiteral("Zofia"), QStringLiteral("Lis"), 0, 1);
    o.Rodowe = QStringLiteral("Kos");
    o.DataUrodzenia.ParsujTekst(QStringLiteral("12-03-1920"));
    o.DataZgonu.ParsujTekst(QStringLiteral("30-11-2001"));
    ASSERT_TRUE(o.DataUrodzenia.NaTekst(false, true).contains(QLatin1Char('-')));
    gBazaWT.DodajOsobe(o);
    form->FormShow();
    form->ListViewOsoby->topLevelItem(0)->setSelected(true);
    form->TimerPokazZdjecieTimer();
    const QString nowrap = QStringLiteral("<span style=\"white-space:nowrap\">");
    EXPECT_EQ(form->HTMLStaticText1->text(),
        QStringLiteral("<p align=\"center\">Zofia<br>Lis<br>z d. Kos<br>") + nowrap + QStringLiteral("*")
            + o.DataUrodzenia.NaTekst(false, true) + QStringLiteral("</span><br>") + nowrap
            + QStringLiteral("+") + o.DataZgonu.NaTekst(false, true) + QStringLiteral("</span></p>"));
}
