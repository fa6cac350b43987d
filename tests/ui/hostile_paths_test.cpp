// Paths from a project, a template or the user's choice that name a FIFO, a device, a folder or a file
// over the cap: every use answers at once, says why, and the open project stays as it was.
#include "picture_support.h"
#include "settings_dialog_support.h"

#include "model/BezpiecznyPlik.h"
#include "render/PdfLibrary.h"
#include "ui/Motywwybor.h"

#include <algorithm>
#include <QElapsedTimer>

#include <sys/stat.h>

using namespace commandstest;
using settingstest::SettingsDialogTest;

namespace {

using testsupport::HangGuard;

struct Hostile {
    QString path;
    QString reason;
};

class HostilePathsTest : public SettingsDialogTest {
protected:
    QList<Hostile> hostile;

    void SetUp() override
    {
        SettingsDialogTest::SetUp();
        // Over the largest cap.
        testsupport::HostilePaths paths;
        ASSERT_TRUE(testsupport::makeHostilePaths(QDir(dir.path()), QStringLiteral(".tnk"),
            std::max({ BezpiecznyPlik::LimitProjektu, BezpiecznyPlik::LimitObrazu, BezpiecznyPlik::LimitGedcom,
                BezpiecznyPlik::LimitDanychXml }),
            paths, QStringLiteral("fifo"), QStringLiteral("duzy")));
        hostile = {
            { paths.fifo, QStringLiteral("to nie jest zwykły plik") },
            { QStringLiteral("/dev/zero"), QStringLiteral("to nie jest zwykły plik") },
            { paths.folder, QStringLiteral("to jest folder, a nie plik") },
            { paths.huge, QStringLiteral("plik jest za duży") },
        };
        // A project with unsaved work in it.
        add(GF_TypObraz, 100, 100, 50, 50);
        w->UstawModyfikacje(true);
    }

    // The open project as the user sees it.
    struct Stan {
        qsizetype items;
        bool modified;
        QString file;
        QString texture;
        QString theme;
        bool operator==(const Stan&) const = default;
    };
    Stan stan() const
    {
        return { static_cast<qsizetype>(gProjekt.Dane.Elementy.size()), w->Zmodyfikowany, w->PlikProjektu,
            gProjekt.Tlo.TextureCustomFile, gProjekt.Tlo.Theme };
    }
};

// As a project to open and as a template for a new project: the error names the file and the reason.
TEST_F(HostilePathsTest, ProjectAndTemplateFiles)
{
    using Command = void (TFormManager::*)(QObject*);
    for (Command command : { static_cast<Command>(&TFormManager::Otwrz1Click),
             static_cast<Command>(&TFormManager::Nowyzszablonu1Click) }) {
        for (const Hostile& h : hostile) {
            SCOPED_TRACE(h.path.toStdString());
            const Stan before = stan();
            rec.errors.clear();
            rec.answers = { Odpowiedz::Nie }; // do not save the work first
            rec.openFileResult = h.path;
            QElapsedTimer timer;
            timer.start();
            {
                HangGuard guard;
                (w.get()->*command)(nullptr);
            }
            EXPECT_LT(timer.elapsed(), 1000);
            ASSERT_EQ(rec.errors.size(), 1);
            EXPECT_TRUE(rec.errors[0].contains(h.path)) << rec.errors[0].toStdString();
            EXPECT_TRUE(rec.errors[0].contains(h.reason)) << rec.errors[0].toStdString();
            EXPECT_EQ(stan(), before);
        }
    }
}

// As the project's own texture and as a picture theme: the page is painted without it, and the export
// is written without it and says why.
TEST_F(HostilePathsTest, TextureAndPictureTheme)
{
    const QList<GFTloSVG> catalog = gView.ThemeCatalog.Themes;
    const QString target = dir.filePath(QStringLiteral("strona.pdf"));
    for (const bool asTheme : { false, true }) {
        for (const Hostile& h : hostile) {
            SCOPED_TRACE(h.path.toStdString() + (asTheme ? " as a theme" : " as a texture"));
            gView.ThemeCatalog.Themes = catalog;
            if (asTheme) {
                GFTloSVG theme;
                theme.FilePath = h.path;
                theme.IsVector = false;
                theme.Name = QStringLiteral("OBRAZ_wrogi");
                theme.Category = QStringLiteral("OBRAZ");
                gView.ThemeCatalog.AddTheme(theme);
                gProjekt.Tlo.Theme = theme.Name;
            } else {
                gProjekt.Tlo.Theme.clear();
                gProjekt.Tlo.Type = 2;
                gProjekt.Tlo.Texture = 23;
                gProjekt.Tlo.TextureCustomFile = h.path;
            }
            gView.CurrentTheme = nullptr;
            const Stan before = stan();
            rec.warnings.clear();
            rec.errors.clear();
            rec.saveFileResult = target;
            QFile::remove(target);
            QElapsedTimer timer;
            timer.start();
            {
                HangGuard guard;
                gView.FreeThemeBitmaps(-1);
                gView.PaintView();
                withTag(1, &TFormManager::EksportdoPDF1Click);
            }
            EXPECT_LT(timer.elapsed(), 1000);
            EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(u'\n').toStdString();
            EXPECT_TRUE(QFileInfo(target).isFile());
            ASSERT_EQ(rec.warnings.size(), 1);
            const QString expected = asTheme ? QStringLiteral("Nie można wczytać obrazu motywu [")
                                             : QStringLiteral("Nie można wczytać tekstury [");
            EXPECT_TRUE(rec.warnings[0].startsWith(expected + h.path + QStringLiteral("]: ") + h.reason))
                << rec.warnings[0].toStdString();
            EXPECT_EQ(stan(), before);
        }
    }
    gView.ThemeCatalog.Themes = catalog;
    gView.CurrentTheme = nullptr;
}

using picturetest::bombaPng;

// Chosen as a picture or as photos of persons: refused at once with "Nie można wczytać obrazu z pliku
// [path]: <reason>!", a decompression bomb and a file that is no picture too; nothing is placed, and
// the persons' photos that cannot be read are told in one message.
TEST_F(HostilePathsTest, PicturesAtInsert)
{
    QList<Hostile> pictures = hostile;
    pictures.append({ bombaPng(QDir(dir.path())), QStringLiteral("obraz jest za duży (60000 × 60000 pikseli)") });
    const QString text = dir.filePath(QStringLiteral("tekst.png"));
    testsupport::writeAll(text, "to nie jest obraz");
    pictures.append({ text, QStringLiteral("plik nie zawiera obrazu w znanym formacie") });
    QStringList expected;
    for (const Hostile& h : pictures) {
        SCOPED_TRACE(h.path.toStdString());
        const Stan before = stan();
        rec.errors.clear();
        rec.openFileResult = h.path;
        {
            HangGuard guard;
            w->WstawZdjecieInne();
            click(client(150, 150));
        }
        ASSERT_EQ(rec.errors.size(), 1);
        const QString message = QStringLiteral("Nie można wczytać obrazu z pliku [%1]: ").arg(h.path) + h.reason;
        EXPECT_TRUE(rec.errors[0].startsWith(message) && rec.errors[0].endsWith(u'!'))
            << rec.errors[0].toStdString();
        expected << rec.errors[0];
        EXPECT_EQ(stan(), before);
    }
    QStringList files;
    for (const Hostile& h : pictures)
        files << h.path;
    rec.openFilesResult = files;
    rec.errors.clear();
    const Stan before = stan();
    {
        HangGuard guard;
        withTag(0, &TFormManager::inne1Click);
        click(client(100, 100));
    }
    ASSERT_EQ(rec.errors.size(), 1);
    EXPECT_EQ(rec.errors[0], expected.join(u'\n'));
    EXPECT_EQ(stan(), before);
}

// A texture that is a decompression bomb draws nothing in the export either: the export tells why once.
TEST_F(HostilePathsTest, BombTexture)
{
    const QString bomb = bombaPng(QDir(dir.path()));
    gProjekt.Tlo.Theme.clear();
    gProjekt.Tlo.Type = 2;
    gProjekt.Tlo.Texture = 23;
    gProjekt.Tlo.TextureCustomFile = bomb;
    PdfDocument doc;
    QString why;
    EXPECT_EQ(doc.AddImageFromFile(bomb, 0, &why), 0);
    EXPECT_EQ(why, QStringLiteral("obraz jest za duży (60000 × 60000 pikseli)"));
    const QString target = dir.filePath(QStringLiteral("strona.pdf"));
    rec.saveFileResult = target;
    {
        HangGuard guard;
        withTag(1, &TFormManager::EksportdoPDF1Click);
    }
    EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(u'\n').toStdString();
    ASSERT_EQ(rec.warnings.size(), 1);
    EXPECT_TRUE(rec.warnings[0].startsWith(
        QStringLiteral("Nie można wczytać tekstury [%1]: obraz jest za duży (60000 × 60000 pikseli).").arg(bomb)))
        << rec.warnings[0].toStdString();
}

// The PDF layer's picture reader refuses them with the reason and keeps no image.
TEST_F(HostilePathsTest, PdfImage)
{
    for (const Hostile& h : hostile) {
        SCOPED_TRACE(h.path.toStdString());
        PdfDocument doc;
        QString why;
        QElapsedTimer timer;
        timer.start();
        {
            HangGuard guard;
            EXPECT_EQ(doc.AddImageFromFile(h.path, 0, &why), 0);
        }
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_TRUE(why.startsWith(h.reason)) << why.toStdString();
        EXPECT_EQ(doc.SelectImage(1), 0);
    }
}

// Chosen by the user as the own texture or as a new theme picture: refused at once with the reason;
// the dialog keeps its texture, and no theme is added or copied.
TEST_F(HostilePathsTest, UserChoices)
{
    open(TrybMotyw);
    const QString texture = f->PlikTekstury;
    const QString motywy = dir.filePath(QStringLiteral("Motywy"));
    const QString savedMotywy = gPathMotywy;
    gPathMotywy = motywy + u'/';
    TFormMotywWybor chooser;
    const int themes = gView.ThemeCatalog.ThemeCount();
    for (const Hostile& h : hostile) {
        SCOPED_TRACE(h.path.toStdString());
        rec.openFileResult = h.path;
        rec.warnings.clear();
        QElapsedTimer timer;
        timer.start();
        {
            HangGuard guard;
            f->Button6->click();
            chooser.AdvGlowButton1Click();
        }
        EXPECT_LT(timer.elapsed(), 1000);
        ASSERT_EQ(rec.warnings.size(), 2);
        EXPECT_TRUE(rec.warnings[0].startsWith(
            QStringLiteral("Nie można wczytać pliku [") + h.path + QStringLiteral("]: ") + h.reason))
            << rec.warnings[0].toStdString();
        EXPECT_TRUE(rec.warnings[1].startsWith(QStringLiteral("Nie można skopiować pliku [") + h.path
            + QStringLiteral("] do folderu motywów (") + h.reason))
            << rec.warnings[1].toStdString();
        EXPECT_EQ(f->PlikTekstury, texture);
        EXPECT_EQ(gView.ThemeCatalog.ThemeCount(), themes);
        EXPECT_TRUE(QDir(motywy).entryList(QDir::Files).isEmpty());
    }
    gPathMotywy = savedMotywy;
}

} // namespace
