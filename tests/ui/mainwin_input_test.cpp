// The main window gets its input back after every way of leaving every dialog: the wizard, the person
// picker (also from inside the wizard, with a photo preview still pending), the theme chooser, the
// settings dialog and an item editor, each left by its buttons, Esc and the window's close button.
// Afterwards no modal window or pop-up is left, nothing of a closed dialog runs on, and a click on the
// page, sent through the window system as a user's click is, selects the item under it.

#include "genealogy/WtBaza.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "ui/DialogiProgramu.h"
#include "ui/KafelkiLista.h"
#include "ui/Listaosobpw.h"
#include "ui/PageWidget.h"
#include "ui/Szablonwybor.h"

#include "item_support.h"
#include "mainwin_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <functional>
#include <vector>

namespace {

/// How a step leaves (or drives) the dialog on top.
enum class Sposob { Przycisk, Esc, Zamkniecie };

/// One step on the modal dialog on top: wait until a dialog whose object name is `okno` is on top,
/// then act on it.
struct Krok {
    QString okno;
    std::function<void(QDialog&)> akcja;
};

Krok przycisk(const QString& okno, const QString& tekst)
{
    return { okno, [tekst](QDialog& d) {
                for (QPushButton* b : d.findChildren<QPushButton*>())
                    if (b->isVisible() && b->isEnabled() && b->text().trimmed() == tekst) {
                        b->click();
                        return;
                    }
                ADD_FAILURE() << "no button " << tekst.toStdString() << " in "
                              << d.objectName().toStdString();
                d.reject();
            } };
}

Krok esc(const QString& okno)
{
    return { okno, [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); } };
}

Krok zamkniecie(const QString& okno)
{
    return { okno, [](QDialog& d) { d.close(); } };
}

Krok wyjdz(const QString& okno, Sposob sposob, const QString& tekstPrzycisku)
{
    switch (sposob) {
    case Sposob::Przycisk:
        return przycisk(okno, tekstPrzycisku);
    case Sposob::Esc:
        return esc(okno);
    case Sposob::Zamkniecie:
        break;
    }
    return zamkniecie(okno);
}

const char* nazwa(Sposob s)
{
    return s == Sposob::Przycisk ? "button" : s == Sposob::Esc ? "Esc" : "close button";
}

struct InputTest : mainwin::MainWinTest {
    int pytaniaOPobranie = 0;
    std::unique_ptr<ScopedHooks> zadania;

    void SetUp() override
    {
        MainWinTest::SetUp();
        const QDir szablony(testsupport::assetPath(QStringLiteral("Template")));
        for (const QString& f : szablony.entryList(QDir::Files))
            mainwin::kopiuj(szablony.filePath(f), programDir + QStringLiteral("/Template/") + f);
        ustawienie(QStringLiteral("Ogolne"), QStringLiteral("PokazOknoStart"), QStringLiteral("0"));
        // The data file's second person has a photo given as an address: its preview asks to download.
        ustawienie(QStringLiteral("Baza"), QStringLiteral("gPlikWT"),
            testsupport::dataPath(QStringLiteral("xml/rodzina_utf8.wt8")));
        Hooks h;
        h.taskDialog = [this](QWidget*, const QString&, const QString&, const QStringList&) {
            ++pytaniaOPobranie;
            return -1;
        };
        zadania = std::make_unique<ScopedHooks>(h);
        gBazaWT.Wyczysc();
        gBazaWT.OstatniPlik.clear();
        gBazaWT.PobieranieWlaczone = true;
        gBazaWT.PobierajWszystkie = false;
        startAndActivate();
        UstawDialogi(std::make_unique<DialogiProgramu>());
    }

    void TearDown() override
    {
        // The picker and the wizard are made once per program: they go with this window.
        delete FormListaOsobPW();
        delete FormSzablonWybor();
        zadania.reset();
        gBazaWT.Wyczysc();
        gBazaWT.OstatniPlik.clear();
        gPlikWT.clear();
        MainWinTest::TearDown();
    }

    /// Runs the command while the steps act on the dialogs it opens, one after another. A step that
    /// does not find its dialog within a few seconds fails the test and closes what is open.
    void przejdz(const std::function<void()>& komenda, std::vector<Krok> kroki)
    {
        std::size_t nastepny = 0;
        QElapsedTimer zegar;
        zegar.start();
        QTimer pilot;
        pilot.setInterval(5);
        QObject::connect(&pilot, &QTimer::timeout, [&] {
            if (nastepny >= kroki.size()) {
                pilot.stop();
                return;
            }
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (d && d->isVisible() && d->objectName() == kroki[nastepny].okno) {
                // The step runs on its own, not inside this timer's slot: a dialog it opens runs a
                // nested loop, in which this timer must go on firing.
                QPointer<QDialog> okno(d);
                QTimer::singleShot(0, [krok = kroki[nastepny++], okno] {
                    if (okno)
                        krok.akcja(*okno);
                });
                zegar.restart();
                return;
            }
            if (zegar.elapsed() > 5000) {
                ADD_FAILURE() << "dialog " << kroki[nastepny].okno.toStdString() << " did not come up";
                nastepny = kroki.size();
                while (QWidget* m = QApplication::activeModalWidget())
                    m->close();
            }
        });
        pilot.start();
        komenda();
        pilot.stop();
        EXPECT_EQ(nastepny, kroki.size()) << "the command ended before its dialogs were left";
        pump();
    }

    /// Nothing modal is left and nothing of a closed dialog runs on; the page takes a click again.
    void sprawdzWejscie(const std::string& droga)
    {
        SCOPED_TRACE(droga);
        pump();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window.get() && top->isVisible())
                ADD_FAILURE() << "still shown: " << top->objectName().toStdString();
        EXPECT_FALSE(FormListaOsobPW()->TimerPokazZdjecie->isActive()) << "the picker's preview runs on";
        pytaniaOPobranie = 0;
        for (int i = 0; i < 3; ++i) // a preview left pending would ask now
            QTest::qWait(100);
        EXPECT_EQ(pytaniaOPobranie, 0) << "a closed picker asked about a photo";

        // A click through the window system on a picture in the middle of the page selects it.
        gProjekt.Dane.OdznaczWszystkie();
        GF_DaneItem* obraz = gProjekt.Dane.Dodaj(testsupport::item(GF_TypObraz, 300, 200, 120, 120));
        const int id = obraz->ItemID;
        gView.PaintView();
        const QPoint naPowierzchni(int(gView.Margin + gView.PageOffsetX + (360 - gView.ScrollX) * gView.Zoom),
            int(gView.Margin + gView.PageOffsetY + (260 - gView.ScrollY) * gView.Zoom));
        QWindow* okno = window->windowHandle();
        ASSERT_NE(okno, nullptr);
        const QPoint wOknie = window->PaintBoxDraw->mapTo(window.get(), naPowierzchni);
        QTest::mouseClick(okno, Qt::LeftButton, Qt::NoModifier, wOknie);
        pump();
        const GF_DaneItem* kliknięty = gProjekt.Dane.ZnajdzPoID(id, false);
        ASSERT_NE(kliknięty, nullptr);
        EXPECT_TRUE(kliknięty->Selected) << "the click on the page did not select";
        gProjekt.Dane.OdznaczWszystkie();
    }

    /// Selects the person with a photo address in the picker on top, so its preview is pending.
    static Krok zaznaczOsobeZeZdjeciem()
    {
        return { QStringLiteral("FormListaOsobPW"), [](QDialog& d) {
                    auto& picker = static_cast<TFormListaOsobPW&>(d);
                    picker.FormActivate();
                    QTreeWidget* lista = picker.ListViewOsoby;
                    for (int i = 0; i < lista->topLevelItemCount(); ++i)
                        if (lista->topLevelItem(i)->text(2).contains(QStringLiteral("Grzegorz")))
                            lista->setCurrentItem(lista->topLevelItem(i));
                    EXPECT_TRUE(picker.TimerPokazZdjecie->isActive());
                } };
    }
};

const Sposob kSposoby[] = { Sposob::Przycisk, Sposob::Esc, Sposob::Zamkniecie };

// The wizard left by "Anuluj", Esc, the close button, and finished by "Zakończ".
TEST_F(InputTest, AfterTheWizard)
{
    const QString wizard = QStringLiteral("FormSzablonWybor");
    for (Sposob s : kSposoby) {
        przejdz([&] { window->NowyZKreatora1Click(); }, { wyjdz(wizard, s, QStringLiteral("Anuluj")) });
        sprawdzWejscie(std::string("wizard, ") + nazwa(s));
    }
    const Krok szablon { wizard, [](QDialog& d) {
                            auto& w = static_cast<TFormSzablonWybor&>(d);
                            w.ListViewMotywy->Zaznacz(0);
                            w.AdvGlowButtonZastosuj->click();
                        } };
    przejdz([&] { window->NowyZKreatora1Click(); }, { szablon, przycisk(wizard, QStringLiteral("Zakończ")) });
    EXPECT_FALSE(gProjekt.Dane.Elementy.empty());
    sprawdzWejscie("wizard, Zakończ");
}

// The picker opened from the wizard, with a photo preview pending, left by "Zamknij", Esc, the close
// button and "Wybierz"; then the wizard is left by "Anuluj" and by "Zakończ".
TEST_F(InputTest, AfterThePickerInTheWizard)
{
    const QString wizard = QStringLiteral("FormSzablonWybor");
    const QString picker = QStringLiteral("FormListaOsobPW");
    const Krok doOsoby { wizard, [](QDialog& d) {
                            auto& w = static_cast<TFormSzablonWybor&>(d);
                            w.ListViewMotywy->Zaznacz(0);
                            w.AdvGlowButtonZastosuj->click();
                            w.AdvOfficeCheckBoxWczytajDane->click();
                            w.findChild<QPushButton*>(QStringLiteral("AdvGlowButtonWybierz"))->click();
                        } };
    for (Sposob s : kSposoby) {
        przejdz([&] { window->NowyZKreatora1Click(); },
            { doOsoby, zaznaczOsobeZeZdjeciem(), wyjdz(picker, s, QStringLiteral("Zamknij")),
                przycisk(wizard, QStringLiteral("Anuluj")) });
        sprawdzWejscie(std::string("picker in the wizard, ") + nazwa(s));
    }
    przejdz([&] { window->NowyZKreatora1Click(); },
        { doOsoby, zaznaczOsobeZeZdjeciem(), przycisk(picker, QStringLiteral("Wybierz")),
            przycisk(wizard, QStringLiteral("Zakończ")) });
    sprawdzWejscie("picker in the wizard, Wybierz, Zakończ");
}

// The picker on its own (the hidden person check), the theme chooser, the settings dialog and the text
// editor, each left by every way out.
TEST_F(InputTest, AfterThePickerChoosersAndEditors)
{
    const QString picker = QStringLiteral("FormListaOsobPW");
    for (Sposob s : kSposoby) {
        przejdz([&] { window->Kreator1Click(); },
            { zaznaczOsobeZeZdjeciem(), wyjdz(picker, s, QStringLiteral("Zamknij")) });
        sprawdzWejscie(std::string("picker, ") + nazwa(s));
    }

    for (Sposob s : kSposoby) {
        przejdz([&] { dialogi().WybierzMotyw(window.get(), QString()); },
            { wyjdz(QStringLiteral("FormMotywWybor"), s, QStringLiteral("Zamknij")) });
        sprawdzWejscie(std::string("theme chooser, ") + nazwa(s));
    }

    for (Sposob s : kSposoby) {
        przejdz([&] { window->OtworzUstawienia(TrybMotyw); },
            { wyjdz(QStringLiteral("FormUstawienia"), s, QStringLiteral("Zamknij")) });
        sprawdzWejscie(std::string("settings, ") + nazwa(s));
    }
    przejdz([&] { window->OtworzUstawienia(TrybUkladStrony); },
        { przycisk(QStringLiteral("FormUstawienia"), QStringLiteral("OK")) });
    sprawdzWejscie("settings, OK");

    // The picture editor: "Zapisz" then "Zamknij", and each way out without saving.
    const QString edytor = QStringLiteral("FormEdycjaPicture");
    std::vector<std::vector<Krok>> drogi { { przycisk(edytor, QStringLiteral("Zapisz")),
        przycisk(edytor, QStringLiteral("Zamknij")) } };
    for (Sposob s : kSposoby)
        drogi.push_back({ wyjdz(edytor, s, QStringLiteral("Zamknij")) });
    for (const auto& kroki : drogi) {
        gProjekt.Dane.OdznaczWszystkie();
        gProjekt.Dane.Dodaj(testsupport::item(GF_TypObraz, 50, 50, 100, 100))->Selected = true;
        przejdz([&] { window->EdytujObiekt(true); }, kroki);
        sprawdzWejscie("picture editor, " + std::to_string(kroki.size()) + " steps");
    }
}

} // namespace
