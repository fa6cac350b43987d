// Project commands: the save question, save and reopen, templates, failed open and save, close.
#include "commands_support.h"
#include "crop_support.h"
#include "otwieranie_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "model/GfPlikProjektu.h"
#include "model/Globalneunit.h"
#include "model/Pp_settings.h"
#include "render/Gfviewunit.h"

#include <cstdlib>
#include <new>
#include <ostream>
#include <string>

using namespace commandstest;

namespace {

class ProjectTest : public CommandsTest {
protected:
    /// A modified project with one picture, saved nowhere yet.
    void changeSomething()
    {
        add(GF_TypObraz, 120, 80, 100, 60);
        w->UstawModyfikacje(true);
    }
};

} // namespace

// Closing with unsaved changes asks; Tak saves (and closes only when saved), Nie closes, Anuluj stays.
TEST_F(ProjectTest, SaveQuestionOnClose)
{
    const QString target = dir.filePath(QStringLiteral("zamkniecie.tnk"));
    const struct {
        Odpowiedz answer;
        QString dialogResult;
        bool closes;
        bool saved;
    } cases[] = {
        { Odpowiedz::Tak, target, true, true },
        { Odpowiedz::Tak, QString(), false, false }, // the save dialog cancelled
        { Odpowiedz::Nie, QString(), true, false },
        { Odpowiedz::Anuluj, QString(), false, false },
    };
    for (const auto& c : cases) {
        QFile::remove(target);
        w->PlikProjektu.clear();
        changeSomething();
        rec.questions.clear();
        rec.answers = { c.answer };
        rec.saveFileResult = c.dialogResult;
        EXPECT_EQ(w->FormClose(), c.closes);
        ASSERT_EQ(rec.questions.size(), 1);
        EXPECT_EQ(
            rec.questions[0], QStringLiteral("Uwaga: Projekt został zmodyfikowany.\n\nCzy zapisać zmiany?"));
        EXPECT_EQ(QFileInfo(target).isFile(), c.saved);
        EXPECT_EQ(w->Zmodyfikowany, !c.saved);
    }
    // Nothing to save: no question.
    rec.questions.clear();
    w->UstawModyfikacje(false);
    EXPECT_TRUE(w->FormClose());
    EXPECT_TRUE(rec.questions.isEmpty());
}

// "Zapisz jako..." then "Otwórz..." and "Zapisz" writes the same bytes; the caption shows the path.
TEST_F(ProjectTest, SaveAndReopenByteIdentical)
{
    const int id = add(GF_TypObraz, 120, 80, 100, 60);
    item(id).ImgFileName = png(QStringLiteral("zdjecie.png"));
    gView.LoadItemImage(item(id), gPathTemp, true);
    ASSERT_TRUE(item(id).Image);
    item(id).Crop.PI_ImgW = item(id).Image->width();
    item(id).Crop.PI_ImgH = item(id).Image->height();
    DopasujKadr(item(id).Crop, 100, 60);
    w->UstawModyfikacje(true);
    const QString first = dir.filePath(QStringLiteral("rodzina.tnk"));
    rec.saveFileResult = first;
    w->Zapiszjako1Click();
    EXPECT_EQ(rec.saveDialogs.last().title, QStringLiteral("Zapisz projekt do pliku"));
    EXPECT_EQ(rec.saveDialogs.last().ext, QStringLiteral("tnk"));
    EXPECT_EQ(w->PlikProjektu, first);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tarnika v. 2.0.2.0 | ") + first);

    rec.openFileResult = first;
    w->Otwrz1Click();
    EXPECT_EQ(rec.openDialogs.last().title, QStringLiteral("Wybierz plik z projektem"));
    EXPECT_EQ(list().LiczbaTypu(GF_TypObraz), 1);
    const QByteArray before = testsupport::readAll(first);
    ASSERT_FALSE(before.isEmpty());
    w->UstawModyfikacje(true);
    w->Zapisz1Click();
    EXPECT_FALSE(w->Zmodyfikowany);
    const QByteArray after = testsupport::readAll(first);
    EXPECT_EQ(after, before);
}

// A template save writes the file but keeps the project's path, undo and modified mark: the project
// itself is still unsaved. Without photos no ImgFileName key is written.
TEST_F(ProjectTest, TemplateSaveKeepsTheProjectUnsaved)
{
    const QString project = dir.filePath(QStringLiteral("rodzina.tnk"));
    rec.saveFileResult = project;
    w->Zapiszjako1Click();
    const int id = add(GF_TypObraz, 10, 10, 50, 50);
    item(id).ImgFileName = QStringLiteral("/tmp/zdjecie.png");
    ZapamietajCofniecie(list(), -1, GF_CofnijPrzesuniecie, item(id));
    w->UstawModyfikacje(true);

    const QString tmpl = dir.filePath(QStringLiteral("rodzina.stnk"));
    rec.saveFileResult = tmpl;
    w->Zapiszjakoszablonbezzdj1Click();
    const Recorder::Dialog& d = rec.saveDialogs.last();
    EXPECT_EQ(d.title, QStringLiteral("Zapisz projekt jako szablon [bez zdjęć]"));
    EXPECT_EQ(QFileInfo(d.start).fileName(), QStringLiteral("rodzina.stnk"));
    EXPECT_EQ(
        QFileInfo(d.start).absolutePath(), QFileInfo(gDokumentyPathS + QStringLiteral("/x")).absolutePath());
    ASSERT_TRUE(QFileInfo(tmpl).isFile());
    EXPECT_FALSE(QString::fromUtf16(reinterpret_cast<const char16_t*>(testsupport::readAll(tmpl).constData()))
                     .contains(QStringLiteral("_ImgFileName=")));
    EXPECT_EQ(w->PlikProjektu, project);
    EXPECT_EQ(gProjekt.NazwaPliku, project);
    EXPECT_EQ(list().Cofania.size(), 1u);
    EXPECT_TRUE(w->Zmodyfikowany);
    EXPECT_TRUE(modifiedCaption());
}

// An unnamed project proposes "nowy projekt.stnk" as its template name.
TEST_F(ProjectTest, TemplateNameOfAnUnnamedProject)
{
    rec.saveFileResult.clear();
    w->Zapiszjakoszablon1Click();
    EXPECT_EQ(QFileInfo(rec.saveDialogs.last().start).fileName(), QStringLiteral("nowy projekt.stnk"));
    EXPECT_EQ(rec.saveDialogs.last().title, QStringLiteral("Zapisz projekt jako szablon"));
}

// A file that cannot be read leaves the project, its path, undo and caption as they were, with a message
// that names the file.
TEST_F(ProjectTest, FailedOpenChangesNothing)
{
    const QString good = dir.filePath(QStringLiteral("dobry.tnk"));
    rec.saveFileResult = good;
    changeSomething();
    w->Zapiszjako1Click();
    const int id = list().Elementy[0].ItemID;
    ZapamietajCofniecie(list(), -1, GF_CofnijPrzesuniecie, item(id));
    w->UstawModyfikacje(true);
    const QString caption = w->windowTitle();

    const QString bad = dir.filePath(QStringLiteral("zepsuty.tnk"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xFF\xFEG\0F\0_\0I\0t\0e\0m\0_\0x\0_\0X\0=\0"
            "1\0\r\0\n\0",
        32);
    f.close();
    rec.answers = { Odpowiedz::Nie };
    rec.openFileResult = bad;
    w->Otwrz1Click();
    ASSERT_EQ(rec.errors.size(), 1);
    EXPECT_TRUE(rec.errors[0].contains(bad)) << rec.errors[0].toStdString();
    EXPECT_EQ(w->PlikProjektu, good);
    EXPECT_EQ(list().LiczbaTypu(GF_TypObraz), 1);
    EXPECT_EQ(list().Cofania.size(), 1u);
    EXPECT_EQ(w->windowTitle(), caption);
}

// A project whose page is absurdly wide opens with a 10 m page that the view can fit, and the user is
// told once, after the opening, naming the file; opening a sound project after it tells nothing.
TEST_F(ProjectTest, AbsurdPageSizeOpensAndIsToldOnce)
{
    const QString path = dir.filePath(QStringLiteral("szeroki.tnk"));
    PP_Settings lines;
    lines.UstawLinie({ QStringLiteral("GF_Project_Width=1e308"), QStringLiteral("GF_Project_Height=21") });
    ASSERT_TRUE(lines.SaveToFile(path));
    rec.openFileResult = path;
    w->Otwrz1Click();
    EXPECT_TRUE(rec.warnings.isEmpty()) << "told after the opening, not inside it";
    QCoreApplication::processEvents();
    ASSERT_EQ(rec.warnings.size(), 1);
    EXPECT_TRUE(rec.warnings[0].contains(path)) << rec.warnings[0].toStdString();
    EXPECT_TRUE(rec.warnings[0].contains(QStringLiteral("Szerokość strony przekracza 1000 cm")))
        << rec.warnings[0].toStdString();
    EXPECT_EQ(w->PlikProjektu, path);
    EXPECT_DOUBLE_EQ(gProjekt.Width, 1000.0);
    EXPECT_GT(gView.Zoom, 0.0);
    EXPECT_NE(w->LabelSkala->text(), QStringLiteral("1:0"));

    QCoreApplication::processEvents();
    rec.saveFileResult = dir.filePath(QStringLiteral("zwykly.tnk"));
    gProjekt.Width = 42;
    w->Zapiszjako1Click();
    rec.openFileResult = rec.saveFileResult;
    w->Otwrz1Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.warnings.size(), 1);
    EXPECT_DOUBLE_EQ(gProjekt.Width, 42.0);
}

// A working folder that cannot be written (here a file stands where it should be): the project opens
// with its photo made in memory, and the user is told once for each open, after it, which folder cannot
// be written and why.
TEST_F(ProjectTest, WorkingFolderNotWritableIsToldOncePerOpen)
{
    const QString photo = png(QStringLiteral("zdjecie.png"), 120, 90);
    GF_DaneItem& person = item(add(GF_TypOsoba, 40, 60, 60, 80));
    person.UstawPlikZdjecia(photo);
    person.ImgFileNameMD5 = QStringLiteral("kopia.png");
    const QString path = dir.filePath(QStringLiteral("zdjecia.tnk"));
    ASSERT_TRUE(ZapiszPlikProjektu(gProjekt, path, false));
    const QString folder = dir.filePath(QStringLiteral("Temp"));
    ASSERT_TRUE(testsupport::writeAll(folder, "x"));
    struct Restore {
        QString saved = gPathTemp;
        ~Restore() { gPathTemp = saved; }
    } restore;
    gPathTemp = folder + u'/';
    for (int open = 1; open <= 2; ++open) {
        rec.openFileResult = path;
        w->Otwrz1Click();
        QCoreApplication::processEvents();
        ASSERT_EQ(rec.warnings.size(), open);
        const QString& told = rec.warnings.back();
        EXPECT_TRUE(told.startsWith(QStringLiteral("Nie można zapisać kopii roboczych zdjęć w folderze [")
            + QDir::toNativeSeparators(folder) + QStringLiteral("]: to jest plik, a nie folder.\n")))
            << told.toStdString();
        ASSERT_EQ(gProjekt.Dane.Elementy.size(), 1u);
        EXPECT_TRUE(gProjekt.Dane.Elementy.front().Image);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.warnings.size(), 2);
}

// A save that cannot be written keeps path, undo and modified mark, and names the file.
TEST_F(ProjectTest, FailedSaveChangesNothing)
{
    changeSomething();
    const QString blocker = dir.filePath(QStringLiteral("plik"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString impossible = blocker + QStringLiteral("/projekt.tnk"); // a folder that is a file
    rec.saveFileResult = impossible;
    w->Zapisz1Click();
    ASSERT_EQ(rec.errors.size(), 1);
    EXPECT_TRUE(rec.errors[0].contains(impossible));
    EXPECT_TRUE(w->PlikProjektu.isEmpty());
    EXPECT_TRUE(w->Zmodyfikowany);
}

// "Nowy" on a modified project: Anuluj keeps it; Nie opens the empty template unnamed and unmodified.
TEST_F(ProjectTest, NewProject)
{
    changeSomething();
    rec.answers = { Odpowiedz::Anuluj };
    w->NowyProjekt();
    EXPECT_EQ(list().LiczbaTypu(GF_TypObraz), 1);
    rec.answers = { Odpowiedz::Nie };
    w->NowyProjekt();
    EXPECT_EQ(list().LiczbaTypu(GF_TypObraz), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tarnika v. 2.0.2.0 | Nowy projekt"));
}

// "Nowy z własnego szablonu ..." opens the template unnamed, so "Zapisz" asks for a file.
TEST_F(ProjectTest, NewFromOwnTemplateIsUnnamed)
{
    const QString tmpl = dir.filePath(QStringLiteral("moj.stnk"));
    changeSomething();
    rec.saveFileResult = tmpl;
    w->Zapiszjakoszablon1Click();
    rec.answers = { Odpowiedz::Nie };
    rec.openFileResult = tmpl;
    w->Nowyzszablonu1Click();
    EXPECT_EQ(rec.openDialogs.last().title, QStringLiteral("Wybierz szablon dla nowego projektu"));
    EXPECT_EQ(list().LiczbaTypu(GF_TypObraz), 1);
    EXPECT_TRUE(w->PlikProjektu.isEmpty());
    const int saves = rec.saveDialogs.size();
    rec.saveFileResult.clear();
    w->Zapisz1Click();
    EXPECT_EQ(rec.saveDialogs.size(), saves + 1);
}

// A batch of photos cancelled before their working copies were made: the persons keep their
// placeholders and every value they had, so the page painted and saved again writes them as read.
TEST_F(ProjectTest, CancelledPhotoBatchChangesNothing)
{
    const QString photo = png(QStringLiteral("zdjecie.png"), 120, 90);
    for (int i = 0; i < 3; ++i) {
        GF_DaneItem& person = item(add(GF_TypOsoba, 40 + 90 * i, 60, 60, 80));
        person.UstawPlikZdjecia(photo);
        person.ImgFileNameMD5 = QStringLiteral("kopia%1.jpg").arg(i); // no working copy yet
        person.Crop.PI_ImgW = 40;
        person.Crop.PI_ImgH = 30;
        person.Crop.PI_Scale = 0.5;
        person.Crop.PI_ScaleInner = 1.25;
        person.Crop.PI_X1 = 2;
        person.Crop.PI_Y1 = 3;
        person.Crop.PI_X2 = 38;
        person.Crop.PI_Y2 = 27;
    }
    const QString read = dir.filePath(QStringLiteral("odczytany.tnk"));
    ASSERT_TRUE(ZapiszPlikProjektu(gProjekt, read, false));
    ASSERT_TRUE(WczytajPlikProjektu(gProjekt, read));

    // The batch ends with the copies cancelled: none was made.
    gView.BeginPictureBatch();
    gView.ReloadItemImages(gPathTemp);
    gView.EndPictureBatch([](std::vector<GFView::PictureJob>&) {});
    for (const GF_DaneItem& person : gProjekt.Dane.Elementy)
        EXPECT_FALSE(person.Image);
    gView.PaintView();

    const QString saved = dir.filePath(QStringLiteral("zapisany.tnk"));
    ASSERT_TRUE(ZapiszPlikProjektu(gProjekt, saved, false));
    const QStringList before = testsupport::cropLines(read);
    EXPECT_EQ(before.size(), 3 * 8);
    EXPECT_EQ(testsupport::cropLines(saved), before);
}

namespace {

struct AnulowaneOtwarcie {
    const char* nazwa;
    EtapOtwierania etap;
    double czesc; ///< from how far into the stage
    otwieranie::Sposob sposob;
};

void PrintTo(const AnulowaneOtwarcie& c, std::ostream* os)
{
    *os << c.nazwa;
}

/// The pixels of two images of one size whose channels differ by more than `tolerance`.
int differingPixels(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++n;
        }
    return n;
}

class CancelledOpen : public ProjectTest, public ::testing::WithParamInterface<AnulowaneOtwarcie> { };

} // namespace

// Opening a large project is cancelled (or fails for want of memory) at each of its stages: the read,
// the pictures, the first paint (its start, and its bands). The open stops at that stage, and the
// project, its path, undo, copy buffer, caption and the page on the screen are as they were; a cancel
// is told as information, with no error.
TEST_P(CancelledOpen, LeavesEverythingAsItWas)
{
    const AnulowaneOtwarcie& c = GetParam();
    const QString photo = png(QStringLiteral("zdjecie.png"), 90, 120, Qt::blue);
    const QString large
        = otwieranie::zapiszDuzyProjekt(dir.filePath(QStringLiteral("duzy.tnk")), 6000, photo);

    // The open project: saved, then changed (an undo step, the modified mark), zoomed in and copied from.
    const QString own = dir.filePath(QStringLiteral("wlasny.tnk"));
    rec.saveFileResult = own;
    const int id = add(GF_TypObraz, 120, 80, 100, 60);
    item(id).ImgFileName = png(QStringLiteral("obraz.png"));
    gView.LoadItemImage(item(id), gPathTemp, true);
    w->Zapiszjako1Click();
    ZapamietajCofniecie(list(), -1, GF_CofnijPrzesuniecie, item(id));
    item(id).X = 150;
    w->UstawModyfikacje(true);
    w->BuforKopii = id;
    gView.RestoreViewState(1.2, -1, -1, 0, 0);
    gView.PaintView();
    const QImage screen = w->PaintBoxDraw->Canvas.copy();
    const QString caption = w->windowTitle();
    const double zoom = gView.Zoom, scrollX = gView.ScrollX, scrollY = gView.ScrollY;

    otwieranie::Anulowanie cancel(c.etap, c.czesc, c.sposob);
    rec.answers = { Odpowiedz::Nie };
    rec.openFileResult = large;
    if (c.sposob == otwieranie::Sposob::BrakPamieci) {
        EXPECT_THROW(w->Otwrz1Click(), std::bad_alloc);
        EXPECT_TRUE(rec.infos.isEmpty());
    } else {
        w->Otwrz1Click();
        ASSERT_EQ(rec.infos.size(), 1);
        EXPECT_EQ(rec.infos[0],
            QStringLiteral("Wczytywanie projektu [%1] przerwano. Otwarty projekt pozostał bez zmian.")
                .arg(large));
    }
    ASSERT_TRUE(cancel.wyslane);
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(u'\n').toStdString();
    // Read at the stage it was given in: no later stage ran.
    EXPECT_EQ(cancel.ostatniEtap, c.etap);

    EXPECT_EQ(w->PlikProjektu, own);
    EXPECT_EQ(gProjekt.NazwaPliku, own);
    ASSERT_EQ(list().LiczbaElementow(), 1);
    EXPECT_EQ(list().Elementy[0].X, 150);
    EXPECT_TRUE(list().Elementy[0].Image);
    EXPECT_EQ(list().Cofania.size(), 1u);
    EXPECT_EQ(w->BuforKopii, id);
    EXPECT_TRUE(w->Zmodyfikowany);
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_DOUBLE_EQ(gView.Zoom, zoom);
    EXPECT_DOUBLE_EQ(gView.ScrollX, scrollX);
    EXPECT_DOUBLE_EQ(gView.ScrollY, scrollY);
    // As painted before: the same page at the same place (the edges of the corner glyph may be shaded a
    // few levels apart, as the view's kept layers differ from one paint to another).
    EXPECT_EQ(differingPixels(w->PaintBoxDraw->Canvas, screen, 8), 0) << "the page on the screen differs";
    EXPECT_FALSE(w->Otwieranie);
    EXPECT_EQ(gView.Progress, nullptr);

    // Left to run, the same open replaces the project.
    PostepOtwierania::Obserwator = nullptr;
    rec.answers = { Odpowiedz::Nie };
    w->Otwrz1Click();
    EXPECT_EQ(w->PlikProjektu, large);
    EXPECT_EQ(list().LiczbaElementow(), 6000);
    EXPECT_TRUE(list().Cofania.empty());
}

INSTANTIATE_TEST_SUITE_P(Etapy, CancelledOpen,
    ::testing::Values(
        AnulowaneOtwarcie { "OdczytPrzycisk", EtapOtwierania::Odczyt, 0.3, otwieranie::Sposob::Przycisk },
        AnulowaneOtwarcie { "ZdjeciaEsc", EtapOtwierania::Zdjecia, 0.0, otwieranie::Sposob::Esc },
        AnulowaneOtwarcie {
            "RysowaniePrzycisk", EtapOtwierania::Rysowanie, 0.0, otwieranie::Sposob::Przycisk },
        AnulowaneOtwarcie {
            "PasyZamkniecie", EtapOtwierania::Rysowanie, 0.5, otwieranie::Sposob::Zamkniecie },
        AnulowaneOtwarcie {
            "RysowanieBrakPamieci", EtapOtwierania::Rysowanie, 0.2, otwieranie::Sposob::BrakPamieci }),
    [](const ::testing::TestParamInfo<AnulowaneOtwarcie>& info) { return std::string(info.param.nazwa); });
