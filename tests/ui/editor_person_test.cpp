// The person editor dialog on a real main window: what "Zapisz" writes, the group style questions and
// defaults, the style clipboard, applying the style to other persons, filling from the genealogical data
// and the photo preview (with the picture editor's where both show a stored crop).

#include "commands_support.h"
#include "crop_support.h"
#include "genealogy/WtBaza.h"
#include "picture_support.h"
#include "render/Rotate.h"
#include "ui/DialogiProgramu.h"
#include "ui/EdycjaLiczby.h"
#include "ui/Edytory.h"
#include "ui/Listaosobpw.h"
#include "ui/Personedycjaobiektu.h"
#include "ui/Pictureedycjaobiektu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <sys/stat.h>

using namespace commandstest;

namespace {

class EditorPerson : public CommandsTest {
protected:
    int id = -1;
    QString savedPictures;

    void SetUp() override
    {
        savedPictures = gDokumentyPathMultimedia;
        CommandsTest::SetUp();
        id = addPerson(0, 72, 96);
        gBazaWT = WT_Baza();
    }
    void TearDown() override
    {
        gBazaWT = WT_Baza();
        CommandsTest::TearDown();
        gDokumentyPathMultimedia = savedPictures;
    }

    int addPerson(int group, double width, double height)
    {
        const int n = add(GF_TypOsoba, 100, 100, width, height);
        item(n).PersonGroup = group;
        return n;
    }

    TFormEdycjaPerson& open(int which = -1)
    {
        TFormEdycjaPerson& f = FormEdycjaPerson(*w);
        f.UstawObiekt(item(which < 0 ? id : which));
        f.show();
        return f;
    }
};

// The controls show the item; "Zapisz" writes texts, group and style, with the visibility clamped and an
// unreadable caption size read as 12; opening again resets "Zastosuj do".
TEST_F(EditorPerson, SaveWritesTextsAndStyle)
{
    item(id).PersonForename = QStringLiteral("Zofia");
    item(id).Style.SignatureFrameTransparancy = 250;
    TFormEdycjaPerson& f = open();
    EXPECT_EQ(f.AdvEditImie->text(), QStringLiteral("Zofia"));
    EXPECT_EQ(f.AdvEditTransparancy->text(), QStringLiteral("100"));
    f.AdvComboBoxUstawInne->setCurrentIndex(2);
    f.close();
    TFormEdycjaPerson& g = open();
    EXPECT_EQ(g.AdvComboBoxUstawInne->currentIndex(), 0);

    g.AdvEditNazwisko->setText(QStringLiteral("Żółkiewska"));
    g.AdvEditOpis->setText(QStringLiteral("babcia"));
    g.AdvEditDataUr->setText(QStringLiteral("1 V 1920"));
    g.ComboBoxTypRamki->setCurrentIndex(3);
    g.AdvComboBoxPodpisRamka->setCurrentIndex(2);
    g.AdvComboBoxFontSize->setText(QStringLiteral("duży"));
    g.AdvEditTransparancy->setText(QStringLiteral("55"));
    g.AdvComboBoxPolozeniePodpisu->setCurrentIndex(2);
    g.AdvOfficeCheckBoxObwodka->setChecked(false);
    w->UstawModyfikacje(false);
    g.AdvGlowButtonZastosuj->click();

    const GF_DaneItem& it = item(id);
    EXPECT_TRUE(g.Zastosowano);
    EXPECT_TRUE(w->Zmodyfikowany);
    EXPECT_EQ(it.PersonForename, QStringLiteral("Zofia"));
    EXPECT_EQ(it.PersonSurename, QStringLiteral("Żółkiewska"));
    EXPECT_EQ(it.PersonInfo, QStringLiteral("babcia"));
    EXPECT_EQ(it.PersonBirthDate, QStringLiteral("1 V 1920"));
    EXPECT_EQ(it.Style.FramePerson, 3);
    EXPECT_EQ(it.Style.SignatureFrameType, 2);
    EXPECT_EQ(it.Style.SignatureFrameFontSize, 12);
    EXPECT_EQ(it.Style.SignatureFrameTransparancy, 55);
    EXPECT_EQ(it.Style.SignatureFrameAlign, 2);
    EXPECT_FALSE(it.Style.FrameBorderOutShow);
    EXPECT_TRUE(g.PanelPersonFrameFill->isHidden());
    EXPECT_NEAR(it.Width, 72, 0.2);
    EXPECT_NEAR(it.Height, 96, 0.2);
    g.close();
}

// A group changed by hand asks about the group's defaults: No keeps the style controls (the group still
// changes on "Zapisz"), Yes loads the group's style.
TEST_F(EditorPerson, GroupChangeAsksForGroupDefaults)
{
    gProjekt.Grupy[1].FramePerson = 7;
    for (const Odpowiedz answer : { Odpowiedz::Nie, Odpowiedz::Tak }) {
        item(id).PersonGroup = 0;
        item(id).Style.FramePerson = 2;
        TFormEdycjaPerson& f = open();
        rec.questions.clear();
        rec.answers = { answer };
        f.ComboBoxTypOsoby->setCurrentIndex(1);
        f.ComboBoxTypOsobyChange();
        ASSERT_EQ(rec.questions.size(), 1);
        EXPECT_EQ(rec.questions[0],
            QStringLiteral(
                "Uwaga: Zmieniono wartość w polu Grupa na [Mężczyzna].\n\nCzy chcesz wczytać domyślne "
                "ustawienia parametrów graficznych dla tej grupy?"));
        f.AdvGlowButtonZastosuj->click();
        EXPECT_EQ(item(id).PersonGroup, 1);
        EXPECT_EQ(item(id).Style.FramePerson, answer == Odpowiedz::Tak ? 7 : 2);
        f.close();
    }
}

// "Zapisz" with "wszystkich osób z tej grupy" gives every other person of the edited person's new group
// its whole style; one undo restores those others.
TEST_F(EditorPerson, ApplyToGroupIsOneUndoStep)
{
    const int same1 = addPerson(1, 72, 96);
    const int same2 = addPerson(1, 72, 96);
    const int other = addPerson(0, 72, 96);
    const GF_ParametryGraficzneGrupy before = item(same1).Style;
    rec.answers = { Odpowiedz::Nie };
    TFormEdycjaPerson& f = open();
    f.ComboBoxTypOsoby->setCurrentIndex(1);
    f.ComboBoxTypOsobyChange();
    f.ComboBoxTypRamki->setCurrentIndex(8);
    f.AdvComboBoxUstawInne->setCurrentIndex(1);
    f.AdvGlowButtonZastosuj->click();
    f.close();

    EXPECT_EQ(item(id).Style.FramePerson, 8);
    EXPECT_EQ(item(same1).Style, item(id).Style);
    EXPECT_EQ(item(same2).Style, item(id).Style);
    EXPECT_EQ(item(other).Style, before);
    w->Cofnij1Click();
    EXPECT_EQ(item(same1).Style, before);
    EXPECT_EQ(item(same2).Style, before);
    EXPECT_EQ(item(id).Style.FramePerson, 8);
}

// The style clipboard: "Wklej" is disabled until "Kopiuj"; pasting shows the copied style. The group
// default is stored (marking the project modified) and restored; the menu names the group.
TEST_F(EditorPerson, ClipboardAndGroupDefaults)
{
    TFormEdycjaPerson& f = open();
    f.PopupMenuAkcjaPopup();
    EXPECT_FALSE(f.Wklej1->isEnabled());
    EXPECT_EQ(f.Ustawjakdomylnedlagrupu1->text(),
        QStringLiteral("Ustaw jak domyślne dla nowych obiektów z grupy [Kobieta]"));

    f.ComboBoxTypRamki->setCurrentIndex(4);
    f.Kopiuj1->trigger();
    f.ComboBoxTypRamki->setCurrentIndex(1);
    f.PopupMenuAkcjaPopup();
    ASSERT_TRUE(f.Wklej1->isEnabled());
    f.Wklej1->trigger();
    EXPECT_EQ(f.ComboBoxTypRamki->currentIndex(), 4);

    w->UstawModyfikacje(false);
    f.Ustawjakdomylnedlagrupu1->trigger();
    EXPECT_EQ(gProjekt.Grupy[0].FramePerson, 4);
    EXPECT_TRUE(w->Zmodyfikowany);
    EXPECT_EQ(item(id).Style.FramePerson, 2) << "existing persons keep their style";

    gProjekt.Grupy[0].FramePerson = 6;
    f.Przywrdomylneustawienia1->trigger();
    EXPECT_EQ(f.ComboBoxTypRamki->currentIndex(), 6);

    f.Edytujdo1->trigger();
    EXPECT_EQ(dialogs->settingsModes, QList<int> { 8 });
    f.close();
}

// "Pobierz z WT" fills names and dates from the chosen person, empties the description, takes the
// person's id and group (asking about the group's style) and the person's photo.
TEST_F(EditorPerson, FillFromGenealogicalData)
{
    const QString photo = png(QStringLiteral("jan.png"), 60, 80, Qt::blue);
    WT_Osoba jan;
    jan.Id = 17;
    jan.Imiona = QStringLiteral("  Jan Paweł ");
    jan.Nazwisko = QStringLiteral("Wiśniewski");
    jan.Plec = 1;
    jan.IdZdjecieDomyslne = 5;
    gBazaWT.DodajOsobe(jan);
    gBazaWT.DodajZdjecie(5, photo);
    dialogs->chosenPersons = { 17 };
    item(id).PersonInfo = QStringLiteral("stary opis");

    TFormEdycjaPerson& f = open();
    rec.questions.clear();
    rec.answers = { Odpowiedz::Nie };
    f.Button1->click();
    EXPECT_EQ(f.AdvEditImie->text(), QStringLiteral("Jan Paweł"));
    EXPECT_EQ(f.AdvEditNazwisko->text(), QStringLiteral("Wiśniewski"));
    EXPECT_TRUE(f.AdvEditOpis->text().isEmpty());
    EXPECT_EQ(f.ComboBoxTypOsoby->currentIndex(), 1);
    EXPECT_EQ(rec.questions.size(), 1);
    EXPECT_EQ(f.AdvFileNameEditFile->text(), photo);
    f.AdvGlowButtonZastosuj->click();
    EXPECT_EQ(item(id).GenoID, 17);
    EXPECT_EQ(item(id).ImgFileName, photo);
    EXPECT_EQ(item(id).PersonGroup, 1);
    f.close();

    // Cancelling the picker changes nothing.
    dialogs->chosenPersons.clear();
    TFormEdycjaPerson& g = open();
    g.AdvEditImie->setText(QStringLiteral("X"));
    g.Button1->click();
    EXPECT_EQ(g.AdvEditImie->text(), QStringLiteral("X"));
    g.close();
}

// Choosing a photo file: the pictures folder follows it, a size over 10 cm is held to 10 cm, the crop is
// reset, and the preview shows the photo at 100 per cent. Without a photo change the size is kept.
TEST_F(EditorPerson, PhotoChangeAndPreview)
{
    const double big = GF_WachlarzDraw::CmToPt(15);
    item(id).Width = big;
    item(id).Height = big;
    TFormEdycjaPerson& f = open();
    f.AdvGlowButtonZastosuj->click();
    EXPECT_NEAR(item(id).Width, big, 0.01);
    f.close();

    item(id).Crop.PI_Scale = 3.0;
    const QString photo = png(QStringLiteral("anna.png"), 60, 80, Qt::red);
    TFormEdycjaPerson& g = open();
    g.AdvFileNameEditFile->setText(photo);
    EXPECT_EQ(gDokumentyPathMultimedia, QFileInfo(photo).absolutePath());
    g.AdvGlowButtonZastosuj->click();
    EXPECT_NEAR(item(id).Width, GF_WachlarzDraw::CmToPt(10), 0.01);
    EXPECT_NEAR(item(id).Height, GF_WachlarzDraw::CmToPt(10), 0.01);
    EXPECT_NE(item(id).Crop.PI_Scale, 3.0);
    g.close();

    item(id).Width = 60;
    item(id).Height = 80;
    item(id).Style.FramePerson = 1;
    TFormEdycjaPerson& h = open();
    h.RysujPodglad();
    EXPECT_EQ(h.GroupBoxPodglad->title(), QStringLiteral("Skala: 100%"));
    const QImage& img = h.PaintBoxMotyw->Obraz();
    const QColor centre = img.pixelColor(img.width() / 2, img.height() / 2);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.blue(), 60);
    h.grab().save(QStringLiteral("/tmp/tarnika_editor_person.png"));
    h.close();
}

// The previews of the person and picture editors show the part of the photo a stored crop chose, the crop
// stored in the pixels of the picture shown, of one three times larger or smaller, or of another width;
// and, for a crop that frames nothing (reversed), the photo fitted in its frame, as the page shows it.
TEST_F(EditorPerson, PreviewShowsTheStoredCrop)
{
    // The previews' working picture is a third of the source: 180 x 240.
    const QString photo = dir.filePath(QStringLiteral("gradient.png"));
    ASSERT_TRUE(testsupport::gradientPhoto(540, 720).save(photo));
    const double width = GF_WachlarzDraw::CmToPt(3), height = GF_WachlarzDraw::CmToPt(4);
    struct Case {
        std::string name;
        GF_KadrZdjecia crop;
        QRectF part;
    };
    std::vector<Case> cases;
    for (const testsupport::StoredSize& stored : testsupport::kStoredSizes)
        cases.push_back({ stored.name, testsupport::storedCrop(stored.w, stored.h, width, height),
            QRectF(1.0 / 6, 0.25, 0.5, 0.5) });
    GF_KadrZdjecia reversed = testsupport::storedCrop(180, 240, width, height);
    std::swap(reversed.PI_X1, reversed.PI_X2);
    cases.push_back({ "a reversed crop", reversed, QRectF(0, 0, 1, 1) });
    for (bool picture : { false, true }) {
        for (const Case& c : cases) {
            const int n = add(picture ? GF_TypObraz : GF_TypOsoba, 100, 100, width, height);
            GF_DaneItem& it = item(n);
            it.UstawPlikZdjecia(photo);
            it.Style.Frame = 1;
            it.Style.FramePerson = 1;
            it.Crop = c.crop;
            QImage shown;
            if (picture) {
                TFormEdycjaPicture& g = FormEdycjaPicture(*w);
                g.UstawObiekt(it);
                g.show();
                g.RysujPodglad();
                shown = g.PaintBoxPicture->Obraz();
                g.close();
            } else {
                TFormEdycjaPerson& f = open(n);
                f.RysujPodglad();
                shown = f.PaintBoxMotyw->Obraz();
                f.close();
            }
            // Drawn at 100%, centred in the preview.
            const QRectF frame((shown.width() - width) / 2, (shown.height() - height) / 2, width, height);
            EXPECT_LE(
                testsupport::offThePart(shown.convertToFormat(QImage::Format_RGB32), 1.0, frame, c.part), 10)
                << (picture ? "picture, " : "person, ") << c.name;
        }
    }
}

// "Pobierz z WT" opens the real person picker.
struct PrawdziwyWybor : FakeDialogi {
    QList<int> WybierzOsoby(TFormManager& manager, const QString& plikWT, bool multi) override
    {
        return PokazWyborOsob(manager, plikWT, multi);
    }
};

// The picker that "Pobierz z WT" opens presets the sexes of the edited person's group, and keeps the
// preset when it loads the data file on its first showing: women for Kobieta, Dziewczynka, Mama and
// Babcia, men for Mężczyzna, Chłopiec, Tata and Dziadek, both for Osoba główna and Nieokreślona
// (deceased persons hidden by the grey box in every case).
TEST_F(EditorPerson, PickerPresetForEveryGroup)
{
    const QString dane = dir.filePath(QStringLiteral("rodzina.ged"));
    testsupport::writeAll(dane,
        "0 HEAD\n1 CHAR UTF-8\n"
        "0 @I1@ INDI\n1 NAME Anna /Nowak/\n1 SEX F\n1 BIRT\n2 DATE 1950\n"
        "0 @I2@ INDI\n1 NAME Maria /Nowak/\n1 SEX F\n1 BIRT\n2 DATE 1975\n"
        "0 @I3@ INDI\n1 NAME Jan /Nowak/\n1 SEX M\n1 BIRT\n2 DATE 1948\n"
        "0 @I4@ INDI\n1 NAME Piotr /Nowak/\n1 SEX M\n1 BIRT\n2 DATE 1972\n"
        "0 @I5@ INDI\n1 NAME Zofia /Nowak/\n1 SEX F\n1 BIRT\n2 DATE 1920\n1 DEAT\n2 DATE 1990\n"
        "0 @I6@ INDI\n1 NAME Adam /Kowalski/\n1 SEX M\n1 BIRT\n2 DATE 2001\n"
        "0 TRLR\n");
    const QString savedPlik = gPlikWT;
    gPlikWT = dane;
    UstawDialogi(std::make_unique<PrawdziwyWybor>());
    dialogs = nullptr;

    const struct {
        int grupa;
        bool kobiety, mezczyzni;
        int lista; // persons listed: living women 2, living men 3
    } wiersze[] = {
        { 0, true, false, 2 },
        { 1, false, true, 3 },
        { 2, true, false, 2 },
        { 3, false, true, 3 },
        { 4, true, true, 5 },
        { 5, true, false, 2 },
        { 6, false, true, 3 },
        { 7, true, false, 2 },
        { 8, false, true, 3 },
        { 9, true, true, 5 },
    };
    for (const bool pierwszeWczytanie : { true, false }) {
        for (const auto& r : wiersze) {
            SCOPED_TRACE(
                testing::Message() << "grupa " << r.grupa << (pierwszeWczytanie ? ", first load" : ""));
            if (pierwszeWczytanie) {
                gBazaWT = WT_Baza();
                FormListaOsobPW(w.get())->BiezacyPlik.clear();
            }
            item(id).PersonGroup = r.grupa;
            TFormEdycjaPerson& f = open();
            bool widziany = false, kobiety = false, mezczyzni = false;
            Qt::CheckState zmarle = Qt::Checked;
            int wiersze = -1;
            QString licznik;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                TFormListaOsobPW* picker = FormListaOsobPW(w.get());
                if (!picker->isVisible() || picker->Przygotowany)
                    return;
                widziany = true;
                kobiety = picker->CheckBoxKobiety->isChecked();
                mezczyzni = picker->CheckBoxMezczyzni->isChecked();
                zmarle = picker->CheckBoxZmarle->checkState();
                wiersze = picker->ListViewOsoby->topLevelItemCount();
                licznik = picker->LabelIlosc->text();
                poll.stop();
                picker->reject();
            });
            poll.start(10);
            {
                testsupport::HangGuard guard;
                f.Button1->click();
            }
            f.close();
            ASSERT_TRUE(widziany);
            EXPECT_EQ(kobiety, r.kobiety);
            EXPECT_EQ(mezczyzni, r.mezczyzni);
            EXPECT_EQ(zmarle, Qt::PartiallyChecked);
            EXPECT_EQ(wiersze, r.lista);
            EXPECT_EQ(licznik, QStringLiteral("Liczba osób spełniających kryteria: %1 z 6").arg(r.lista));
        }
    }
    // The preset was for those showings: "Wyczyść (F10)" ticks everyone.
    TFormListaOsobPW* picker = FormListaOsobPW(w.get());
    picker->UstawFiltrPlci(true, false);
    QTest::keyClick(picker, Qt::Key_F10);
    EXPECT_TRUE(picker->CheckBoxMezczyzni->isChecked());
    EXPECT_EQ(picker->CheckBoxZmarle->checkState(), Qt::Checked);
    EXPECT_EQ(picker->ListViewOsoby->topLevelItemCount(), 6);
    gPlikWT = savedPlik;
}

// A photo file that is not a readable picture (a FIFO, a text file named .jpg, a PNG whose header names
// 60000 × 60000 pixels) is refused on "Zapisz" with the picture editor's message: nothing is applied,
// the person keeps its photo, and the bad path never reaches the project.
TEST_F(EditorPerson, UnreadablePhotoIsRefused)
{
    const QString stare = png(QStringLiteral("stare.png"), 60, 80, Qt::blue);
    item(id).UstawPlikZdjecia(stare);
    item(id).PersonForename = QStringLiteral("Anna");
    gView.LoadItemImage(item(id), gWachlarzDraw.MediaFolder, true);
    ASSERT_TRUE(item(id).Image);
    const QString fifo = dir.filePath(QStringLiteral("kolejka.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString tekst = dir.filePath(QStringLiteral("tekst.jpg"));
    testsupport::writeAll(tekst, "to nie jest zdjęcie");
    const struct {
        QString plik;
        const char* powod;
    } pliki[] = {
        { fifo, "to nie jest zwykły plik" },
        { tekst, "plik nie zawiera obrazu w znanym formacie" },
        { picturetest::bombaPng(QDir(dir.path())), "obraz jest za duży (60000 × 60000 pikseli)" },
    };
    const int obraz = add(GF_TypObraz, 300, 100, 60, 80);
    item(obraz).UstawPlikZdjecia(stare);
    for (const auto& p : pliki) {
        SCOPED_TRACE(p.plik.toStdString());
        rec.errors.clear();
        TFormEdycjaPerson& f = open();
        {
            testsupport::HangGuard guard;
            f.AdvEditImie->setText(QStringLiteral("Zofia"));
            f.AdvFileNameEditFile->setText(p.plik);
            f.AdvGlowButtonZastosuj->click();
        }
        f.close();
        ASSERT_EQ(rec.errors.size(), 1);
        EXPECT_TRUE(
            rec.errors[0].startsWith(QStringLiteral("Nie można wczytać obrazu z pliku [%1]: ").arg(p.plik)))
            << rec.errors[0].toStdString();
        EXPECT_TRUE(rec.errors[0].contains(QString::fromUtf8(p.powod))) << rec.errors[0].toStdString();
        EXPECT_EQ(item(id).ImgFileName, stare);
        EXPECT_EQ(item(id).PersonForename, QStringLiteral("Anna"));
        EXPECT_TRUE(item(id).Image);

        // The picture editor says the same of the same file.
        TFormEdycjaPicture& g = FormEdycjaPicture(*w);
        g.UstawObiekt(item(obraz));
        g.show();
        {
            testsupport::HangGuard guard;
            g.AdvFileNameEditFile->setText(p.plik);
            g.AdvGlowButtonZastosuj->click();
        }
        g.close();
        ASSERT_EQ(rec.errors.size(), 2);
        EXPECT_EQ(rec.errors[1], rec.errors[0]);
    }
}

} // namespace
