// The template chooser (wizard): pages by template kind, the button captions, the checks before
// finishing, the data file and person choice, the 20-person limit and what the expansion receives.

#include "genealogy/WtBaza.h"
#include "model/GfPlikProjektu.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "ui/EdycjaLiczby.h"
#include "ui/Hooks.h"
#include "ui/KafelkiLista.h"
#include "ui/Szablonwybor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "testsupport.h"

namespace {

// Drives the template chooser wizard without real dialogs. The fixture writes three solid-colour
// previews and one kind description into a temporary Template folder, loads them into a fresh
// global theme catalog, fills the global genealogy base with 25 persons, and sends warnings,
// information and file opening through ScopedHooks into the fixture's own fields. The form's
// person picker is replaced by a lambda that records each request and returns odpowiedzPickera.
// Each test then calls the button handlers in order and checks the page shown, the captions, the
// messages and the WyborKreatora result; TearDown restores every global it changed.
struct TemplateChooserTest : ::testing::Test {
    QTemporaryDir dir;
    // Copy of gView.ThemeCatalog taken before SetUp replaces it, put back in TearDown so later
    // suites see the program's catalog.
    GFTlaSVG savedCatalog;
    QString savedPlikWT;
    // Held by pointer so TearDown can end it only after the form is destroyed, while the form may
    // still call the hooks.
    std::unique_ptr<ScopedHooks> hooksGuard;
    std::unique_ptr<TFormSzablonWybor> form;
    // Texts of every warning and information, in order; tests compare the whole list, so an extra
    // message fails them.
    QStringList komunikaty;
    // What the openFile hook returns; empty until a test sets it.
    QString plikDoOtwarcia;
    // Ids the replaced picker returns; an empty list stands for a picker closed without a choice.
    QList<int> odpowiedzPickera;
    // Each picker call's data file and whether several persons were allowed.
    QList<std::pair<QString, bool>> pytaniaPickera;

    void SetUp() override
    {
        const QString folder = dir.filePath(QStringLiteral("Template/"));
        QDir().mkpath(folder);
        // The name prefixes give the kinds 01, 04 and 05 that the tests below expect.
        const char* nazwy[] = { "pl_01_rodzina", "pl_04_przodkowie", "pl_05_galeria" };
        QColor kolory[] = { QColor(200, 30, 30), QColor(30, 160, 30), QColor(30, 30, 200) };
        for (int i = 0; i < 3; ++i) {
            // Solid colours let TilesAndScreenshots tell tile 0 (red) from the others by one
            // pixel.
            QImage im(300, 212, QImage::Format_RGB32);
            im.fill(kolory[i]);
            ASSERT_TRUE(im.save(folder + QString::fromLatin1(nazwy[i]) + QStringLiteral(".jpg"), "JPG"));
        }
        // The description file is named by the first five characters, so it belongs to the whole
        // kind "01"; kind 04 has none and shows an empty description.
        QFile opis(folder + QStringLiteral("pl_01.txt"));
        ASSERT_TRUE(opis.open(QIODevice::WriteOnly));
        opis.write(QStringLiteral("Rodzina: osoba główna z rodzicami.").toUtf8());
        opis.close();
        // The catalog is cleared before loading, so it holds exactly these three templates.
        savedCatalog = gView.ThemeCatalog;
        gView.ThemeCatalog = GFTlaSVG();
        gView.ThemeCatalog.LoadTemplatePreviews(folder);
        savedPlikWT = gPlikWT;
        // The chooser shows this path as the data file, passes it to the picker, and compares it
        // again at the next FormActivate.
        gPlikWT = QStringLiteral("/dane/rodzina.wt8");
        gBazaWT.Wyczysc();
        // Ids 1 to 25 all exist, so the 21 ids of TwentyPersonsAtMost resolve to names like
        // "Osoba21 Nowak".
        for (int id = 1; id <= 25; ++id) {
            WT_Osoba o;
            o.Id = id;
            o.Imiona = QStringLiteral("Osoba%1").arg(id);
            o.Nazwisko = QStringLiteral("Nowak");
            gBazaWT.DodajOsobe(o);
        }

        Hooks h;
        h.warning = [this](QWidget*, const QString&, const QString& t) { komunikaty << t; };
        h.information = [this](QWidget*, const QString&, const QString& t) { komunikaty << t; };
        h.openFile
            = [this](QWidget*, const QString&, const QString&, const QString&) { return plikDoOtwarcia; };
        hooksGuard = std::make_unique<ScopedHooks>(h);
        form = std::make_unique<TFormSzablonWybor>();
        // Set after construction and before FormActivate, so no call reaches the real picker.
        form->WyborOsob = [this](QWidget*, const QString& plik, bool wiele) {
            pytaniaPickera.append({ plik, wiele });
            return odpowiedzPickera;
        };
        // Starts each test on the template page with nothing selected.
        form->FormActivate();
    }
    void TearDown() override
    {
        // The form goes first, while the hooks it may call are still installed.
        form.reset();
        hooksGuard.reset();
        gView.ThemeCatalog = savedCatalog;
        gPlikWT = savedPlikWT;
        // Empties the base; the persons were added only for this fixture.
        gBazaWT.Wyczysc();
    }

    // Selects every tile whose caption matches; the names here are unique, so one tile ends up
    // selected.
    void wybierz(const QString& nazwa)
    {
        for (int i = 0; i < form->ListViewMotywy->LiczbaKafelkow(); ++i)
            if (form->ListViewMotywy->KafelekNr(i).Tekst == nazwa)
                form->ListViewMotywy->Zaznacz(i);
    }
    QWidget* strona() const { return form->AdvPageControlTabs->currentWidget(); }
    // Number of tabs still visible; the first test expects one on the settings page.
    int widoczneZakladki() const
    {
        int n = 0;
        for (int i = 0; i < form->AdvPageControlTabs->count(); ++i)
            n += form->AdvPageControlTabs->isTabVisible(i) ? 1 : 0;
        return n;
    }
};

// A kind "01" template finishes on the second page whose button reads "Zakończ"; the title and the
// description shared by the kind are shown; without the check box the proband stays -1.
TEST_F(TemplateChooserTest, KindWithTwoPages)
{
    EXPECT_EQ(form->ListViewMotywy->LiczbaKafelkow(), 3);
    // With nothing selected the button is disabled, but the handler is called directly to check
    // its own guard.
    EXPECT_FALSE(form->AdvGlowButtonZastosuj->isEnabled());
    EXPECT_FALSE(form->AdvGlowButtonWstecz->isEnabled());
    form->AdvGlowButtonZastosujClick();
    EXPECT_EQ(komunikaty, QStringList { QStringLiteral("Wybierz szablon!") });
    EXPECT_EQ(strona(), form->AdvTabSheetSzablony);

    wybierz(QStringLiteral("pl_01_rodzina"));
    EXPECT_TRUE(form->AdvGlowButtonZastosuj->isEnabled());
    // The caption holds four spaces before the arrows; the comparison is exact.
    EXPECT_EQ(form->AdvGlowButtonZastosuj->text(), QStringLiteral("Dalej    >>"));
    form->AdvGlowButtonZastosujClick();
    EXPECT_EQ(strona(), form->AdvTabSheetUstawienia);
    EXPECT_EQ(widoczneZakladki(), 1);
    EXPECT_EQ(form->PanelNazwaSzablonu->text(), QStringLiteral("Rodzina"));
    EXPECT_EQ(form->LabelOpis->text(), QStringLiteral("Rodzina: osoba główna z rodzicami."));
    EXPECT_EQ(form->AdvGlowButtonZastosuj->text(), QStringLiteral("Zakończ"));
    EXPECT_TRUE(form->AdvGlowButtonWstecz->isEnabled());
    // isVisibleTo is used because the form is never shown in this test; the import group stays
    // hidden until the check box is ticked.
    EXPECT_FALSE(form->AdvGroupBoxUstawieniaImportuDanych->isVisibleTo(form.get()));
    // On the last page the same handler accepts the dialog.
    form->AdvGlowButtonZastosujClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const WyborKreatora w = form->Wybor();
    EXPECT_EQ(w.NazwaSzablonu, QStringLiteral("pl_01_rodzina"));
    // No person is chosen while the import check box is off.
    EXPECT_EQ(w.Proband, -1);
    // Finishing does not touch the global data-file setting.
    EXPECT_EQ(gPlikWT, QStringLiteral("/dane/rodzina.wt8"));
}

// A kind "04" template needs three pages; "Wstecz" walks back; the fan's values reach the choice;
// "Ukryj brakujących przodków" is enabled only with a chosen person.
TEST_F(TemplateChooserTest, AncestorFanThreePages)
{
    wybierz(QStringLiteral("pl_04_przodkowie"));
    form->AdvGlowButtonZastosujClick();
    EXPECT_EQ(form->AdvGlowButtonZastosuj->text(), QStringLiteral("Dalej    >>"));
    // No "pl_04.txt" exists, so the description label is empty.
    EXPECT_TRUE(form->LabelOpis->text().isEmpty());
    form->AdvGlowButtonZastosujClick();
    EXPECT_EQ(strona(), form->AdvTabSheetUstawieniaPrzodkow);
    EXPECT_EQ(form->AdvGlowButtonZastosuj->text(), QStringLiteral("Zakończ"));
    // Hiding missing ancestors needs a person, and none is chosen yet.
    EXPECT_FALSE(form->ParamHidePerson->isEnabled());
    EXPECT_EQ(form->ParamSpaceX->Sufiks(), QStringLiteral(" cm"));
    form->AdvGlowButtonWsteczClick();
    EXPECT_EQ(strona(), form->AdvTabSheetUstawienia);
    // click() toggles the box and emits its signal, which shows the import group.
    form->AdvOfficeCheckBoxWczytajDane->click();
    EXPECT_TRUE(form->AdvGroupBoxUstawieniaImportuDanych->isVisibleTo(form.get()));
    // With the box ticked and no person, finishing stays on the settings page and warns.
    form->AdvGlowButtonZastosujClick();
    EXPECT_EQ(komunikaty.last(), QStringLiteral("Wybierz osobę, dla której mają być wczytane dane!"));
    odpowiedzPickera = { 7 };
    form->WybierzOsobyClick();
    ASSERT_EQ(pytaniaPickera.size(), 1);
    // Kind 04 asks for one person (false), from the file named by gPlikWT.
    EXPECT_EQ(pytaniaPickera[0], std::make_pair(QStringLiteral("/dane/rodzina.wt8"), false));
    EXPECT_EQ(form->AdvEditProbant->text(), QStringLiteral("Osoba7 Nowak"));
    // Now that a person is chosen, the same click moves on to the fan page.
    form->AdvGlowButtonZastosujClick();
    EXPECT_EQ(strona(), form->AdvTabSheetUstawieniaPrzodkow);
    EXPECT_TRUE(form->ParamHidePerson->isEnabled());
    form->ParamPokolenia->setCurrentText(QStringLiteral("6"));
    // The spacing is kept as text, decimal comma included.
    form->ParamSpaceX->setText(QStringLiteral("2,5"));
    form->ParamMirror->setChecked(true);
    form->AdvGlowButtonZastosujClick();
    const WyborKreatora w = form->Wybor();
    EXPECT_EQ(w.NazwaSzablonu, QStringLiteral("pl_04_przodkowie"));
    EXPECT_EQ(w.Proband, 7);
    // The fan's values are checked as the strings typed into the widgets.
    EXPECT_EQ(w.Wachlarz.Pokolenia, QStringLiteral("6"));
    EXPECT_EQ(w.Wachlarz.SpaceX, QStringLiteral("2,5"));
    EXPECT_TRUE(w.Wachlarz.Mirror);
}

// Kind "05" asks for several persons: 21 chosen keep the first 20 with the message; the names are
// joined with ";"; the first is the proband.
TEST_F(TemplateChooserTest, TwentyPersonsAtMost)
{
    wybierz(QStringLiteral("pl_05_galeria"));
    form->AdvGlowButtonZastosujClick();
    form->AdvOfficeCheckBoxWczytajDane->click();
    // Returns 21 ids, from 21 down to 1; the chooser keeps the first 20, 21 to 2, and drops id 1
    // with one message.
    for (int id = 21; id >= 1; --id)
        odpowiedzPickera.append(id);
    form->WybierzOsobyClick();
    // Kind 05 asks the picker for several persons.
    EXPECT_TRUE(pytaniaPickera[0].second);
    EXPECT_EQ(komunikaty, QStringList { QStringLiteral("Nie można wstawić więcej niż 20 osób!") });
    EXPECT_EQ(form->WybraneId.size(), 20);
    EXPECT_EQ(form->WybraneId.front(), 21);
    EXPECT_EQ(form->WybraneId.back(), 2);
    // The proband is the first id returned, not the lowest.
    EXPECT_EQ(form->ProbandId, 21);
    EXPECT_TRUE(form->AdvEditProbant->text().startsWith(QStringLiteral("Osoba21 Nowak;Osoba20 Nowak;")));
    form->AdvGlowButtonZastosujClick();
    EXPECT_EQ(form->Wybor().WybraneOsoby.size(), 20);
    // A picker closed without a choice changes nothing.
    odpowiedzPickera.clear();
    form->WybierzOsobyClick();
    EXPECT_EQ(form->ProbandId, 21);
}

// Another data file or a changed program setting clears the chosen person; clearing the check box too;
// closing on any page leaves no template chosen.
TEST_F(TemplateChooserTest, DataFileAndPersonClearing)
{
    wybierz(QStringLiteral("pl_01_rodzina"));
    form->AdvGlowButtonZastosujClick();
    form->AdvOfficeCheckBoxWczytajDane->click();
    odpowiedzPickera = { 3 };
    form->WybierzOsobyClick();
    EXPECT_EQ(form->ProbandId, 3);
    // The open hook now returns another file; choosing it clears the person chosen from the old
    // one.
    plikDoOtwarcia = QStringLiteral("/dane/inne.ged");
    form->ZmienPlikClick();
    EXPECT_EQ(form->AdvEditPlikDG->text(), QStringLiteral("/dane/inne.ged"));
    EXPECT_EQ(form->ProbandId, -1);
    EXPECT_TRUE(form->AdvEditProbant->text().isEmpty());

    // odpowiedzPickera still holds {3}, so the picker chooses person 3 again.
    form->WybierzOsobyClick();
    EXPECT_EQ(form->ProbandId, 3);
    // Closing without finishing leaves no template name.
    form->reject();
    EXPECT_TRUE(form->NazwaSzablonu().isEmpty());
    // The same setting (other case) keeps the person at the next showing; a different one clears it.
    gPlikWT = QStringLiteral("/DANE/INNE.GED");
    form->FormActivate();
    EXPECT_EQ(strona(), form->AdvTabSheetSzablony);
    EXPECT_EQ(form->ProbandId, 3);
    // A truly different setting clears the person and resets the data-file edit to gPlikWT.
    gPlikWT = QStringLiteral("/dane/rodzina.wt8");
    form->FormActivate();
    EXPECT_EQ(form->ProbandId, -1);
    EXPECT_EQ(form->AdvEditPlikDG->text(), gPlikWT);

    wybierz(QStringLiteral("pl_01_rodzina"));
    form->AdvGlowButtonZastosujClick();
    odpowiedzPickera = { 4 };
    form->WybierzOsobyClick();
    // setChecked emits no clicked signal, unlike click(), so the handler is called by hand.
    form->AdvOfficeCheckBoxWczytajDane->setChecked(false);
    form->WczytajDaneClick();
    EXPECT_EQ(form->ProbandId, -1);
}

// The tiles show the preview pictures with their titles; screenshots of the pages go to /tmp.
TEST_F(TemplateChooserTest, TilesAndScreenshots)
{
    // The form is shown at a fixed size so the tiles have a layout and can be grabbed.
    form->resize(800, 560);
    form->show();
    QApplication::processEvents();
    wybierz(QStringLiteral("pl_05_galeria"));
    QApplication::processEvents();
    const QImage ekran = form->ListViewMotywy->viewport()->grab().toImage();
    const QRect r0 = form->ListViewMotywy->ProstokatKafelka(0);
    ASSERT_FALSE(r0.isEmpty());
    // 80 pixels below tile 0's top lies the red preview of pl_01_rodzina; the selection sits on
    // another tile, so no tint changes it.
    const QColor c = ekran.pixelColor(r0.center().x(), r0.top() + 80);
    EXPECT_GT(c.red(), 150);
    EXPECT_LT(c.blue(), 80);
    // Screenshots are saved for a look only; nothing checks them.
    form->grab().save(QStringLiteral("/tmp/chooser_template_1.png"));
    wybierz(QStringLiteral("pl_04_przodkowie"));
    form->AdvGlowButtonZastosujClick();
    form->AdvOfficeCheckBoxWczytajDane->click();
    QApplication::processEvents();
    odpowiedzPickera = { 1 };
    form->WybierzOsobyClick();
    form->grab().save(QStringLiteral("/tmp/chooser_template_2.png"));
    form->AdvGlowButtonZastosujClick();
    QApplication::processEvents();
    form->grab().save(QStringLiteral("/tmp/chooser_template_3.png"));
    form->hide();
}

// The shipped templates: every kind, each template with its preview, its kind's description (a larger
// variant also with its own) and the placeholders its expansion looks for.
TEST(ShippedTemplates, KindsPreviewsAndPlaceholders)
{
    // Uses no fixture: its own catalog is loaded from the shipped assets folder.
    GFTlaSVG katalog;
    katalog.LoadTemplatePreviews(testsupport::assetPath(QStringLiteral("Template")));
    QStringList rodzaje;
    for (const GFTloSVG& t : katalog.Templates) {
        const QString rodzaj = RodzajSzablonu(t.Name);
        rodzaje << rodzaj;
        EXPECT_GE(QImage(t.FilePath).width(), 300) << t.Name.toStdString();
        const QFileInfo info(t.FilePath);
        // Every template needs the kind description named by its first five characters.
        EXPECT_TRUE(QFileInfo::exists(info.dir().filePath(t.Name.left(5) + QStringLiteral(".txt"))));
        if (t.Name.endsWith(QStringLiteral("duży format"))) {
            EXPECT_TRUE(QFileInfo::exists(info.dir().filePath(t.Name + QStringLiteral(".txt"))));
        }
        GF_WachlarzProjekt p;
        QString blad;
        // Each template's project file sits beside its preview and must load; a failure prints the
        // loader's message.
        ASSERT_TRUE(WczytajPlikProjektu(p, info.dir().filePath(t.Name + QStringLiteral(".stnk")), &blad))
            << blad.toStdString();
        // Placeholder roles looked up by kind; kind 04 has none to check.
        QStringList role;
        if (rodzaj == QLatin1String("01"))
            role = { QStringLiteral("Babcia"), QStringLiteral("Dziadek"), QStringLiteral("Wnuczek") };
        else if (rodzaj == QLatin1String("02") || rodzaj == QLatin1String("03"))
            role = { QStringLiteral("Ja"), QStringLiteral("Brat"), QStringLiteral("Siostra"),
                QStringLiteral("Mama"), QStringLiteral("Tata"), QStringLiteral("Babcia"),
                QStringLiteral("Dziadek") };
        else if (rodzaj == QLatin1String("05"))
            for (int i = 1; i <= 8; ++i)
                role << QString::number(i);
        for (const QString& rola : role) {
            const GF_DaneItem e = ZnajdzElementSzablonu(p.Dane, rola);
            EXPECT_GT(e.Width, 0) << t.Name.toStdString() << " " << rola.toStdString();
            // p.Height / 2.54 * 72 turns centimetres into points: a Height of 21 gives about
            // 595.3, and the element's bottom must not pass it.
            EXPECT_LE(e.Y + e.Height, p.Height / 2.54 * 72)
                << t.Name.toStdString() << " " << rola.toStdString();
        }
    }
    // A look at the chooser over them.
    const GFTlaSVG zapisany = gView.ThemeCatalog;
    // The chooser reads the global catalog, so the shipped one is put in and restored at the end.
    gView.ThemeCatalog = katalog;
    {
        TFormSzablonWybor form;
        form.resize(800, 560);
        form.show();
        QApplication::processEvents();
        form.ListViewMotywy->Zaznacz(1);
        QApplication::processEvents();
        form.grab().save(QStringLiteral("/tmp/chooser_template_shipped.png"));
        form.AdvGlowButtonZastosujClick();
        EXPECT_FALSE(form.LabelOpis->text().isEmpty());
        form.grab().save(QStringLiteral("/tmp/chooser_template_shipped_2.png"));
        // A larger variant shows its own description.
        form.AdvGlowButtonWsteczClick();
        // Each matching tile is selected in turn, so the last large-format tile stays selected.
        for (int i = 0; i < form.ListViewMotywy->LiczbaKafelkow(); ++i)
            if (form.ListViewMotywy->KafelekNr(i).Tekst.endsWith(QStringLiteral("duży format")))
                form.ListViewMotywy->Zaznacz(i);
        form.AdvGlowButtonZastosujClick();
        // Reads the selected tile's name to find its own description file, which is compared after
        // trimming.
        const QString nazwa = form.ListViewMotywy->KafelekNr(form.ListViewMotywy->Zaznaczony()).Tekst;
        QFile opis(testsupport::assetPath(QStringLiteral("Template/")) + nazwa + QStringLiteral(".txt"));
        ASSERT_TRUE(opis.open(QIODevice::ReadOnly)) << nazwa.toStdString();
        EXPECT_EQ(form.LabelOpis->text(), QString::fromUtf8(opis.readAll()).trimmed());
    }
    gView.ThemeCatalog = zapisany;
    // Sorted and deduplicated, the kinds must be exactly 01 to 05.
    rodzaje.sort();
    rodzaje.removeDuplicates();
    EXPECT_EQ(rodzaje,
        (QStringList { QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
            QStringLiteral("05") }));
}

// The data-file step names both kinds of data file: its label, its hint and the open dialog's title
// and filter, whose first choice shows WT and GEDCOM files together.
TEST_F(TemplateChooserTest, DataFileStepNamesWtAndGedcom)
{
    QString tytul, filtr;
    Hooks h;
    // This hook replaces the fixture's open hook for the rest of this test; returning an empty
    // path leaves the data file as it is.
    h.openFile = [&](QWidget*, const QString& title, const QString&, const QString& filter) {
        tytul = title;
        filtr = filter;
        return QString();
    };
    ScopedHooks guard(h);
    form->ZmienPlikClick();
    EXPECT_EQ(tytul, QStringLiteral("Wskaż plik z danymi genealogicznymi"));
    // Only the first ";;"-separated choice of the filter must list both *.wt and *.ged.
    const QString pierwszy = filtr.section(QStringLiteral(";;"), 0, 0);
    EXPECT_TRUE(pierwszy.contains(QStringLiteral("*.wt")) && pierwszy.contains(QStringLiteral("*.ged")))
        << filtr.toStdString();
    QStringList etykiety;
    for (const QLabel* l : form->AdvGroupBoxUstawieniaImportuDanych->findChildren<QLabel*>())
        etykiety << l->text();
    EXPECT_TRUE(etykiety.contains(QStringLiteral("Plik WT lub GEDCOM (*.wt, *.wt8, *.ged)")))
        << etykiety.join(u'|').toStdString();
    EXPECT_TRUE(form->AdvEditPlikDG->toolTip().contains(QStringLiteral("*.ged")));
}

} // namespace
