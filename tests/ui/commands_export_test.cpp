// Export and wallpaper commands: each command writes its file and opens it; failures say so and open
// nothing; the wallpaper is a real JPEG and success is reported only when the desktop took it.
#include "commands_support.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

using namespace commandstest;

namespace {

using ExportTest = CommandsTest;

} // namespace

// Every export command writes its kind at its resolution and opens it; only the tool-bar PDF skips the
// dialog.
TEST_F(ExportTest, EveryExportCommandWritesAndOpensItsFile)
{
    add(GF_TypObraz, 100, 100, 50, 50);
    const double pageW = gView.PageWidth;
    const struct {
        int tag;
        const char* folder;
        const char* ext;
        const char* format; // what QImageReader sees, "" for PDF
        int dpi;
    } cases[] = {
        { 10, "PDF", "pdf", "", 144 },
        { 1, "PDF", "pdf", "", 144 },
        { 2, "PNG", "png", "png", 144 },
        { 3, "JPEG", "jpeg", "jpeg", 144 },
        { 22, "PNG", "png", "png", 300 },
        { 33, "JPEG", "jpeg", "jpeg", 300 },
    };
    for (const auto& c : cases) {
        const QString ext = QString::fromLatin1(c.ext);
        const QString target = c.tag == 10
            ? gDokumentyPathE + QStringLiteral("/PDF/nowy projekt.pdf")
            : dir.filePath(QStringLiteral("eksport_%1.%2").arg(c.tag).arg(ext));
        QFile::remove(target);
        rec.saveDialogs.clear();
        rec.opened.clear();
        rec.saveFileResult = target;
        withTag(c.tag, &TFormManager::EksportdoPDF1Click);

        if (c.tag == 10) {
            EXPECT_TRUE(rec.saveDialogs.isEmpty());
        } else {
            ASSERT_EQ(rec.saveDialogs.size(), 1) << c.tag;
            const Recorder::Dialog& d = rec.saveDialogs[0];
            EXPECT_EQ(d.title, QStringLiteral("Zapisz do pliku ") + ext.toUpper());
            EXPECT_EQ(d.start,
                gDokumentyPathE + QLatin1Char('/') + QString::fromLatin1(c.folder)
                    + QStringLiteral("/nowy projekt.") + ext);
            EXPECT_EQ(d.ext, ext);
        }
        ASSERT_TRUE(QFileInfo(target).isFile()) << c.tag;
        ASSERT_EQ(rec.opened.size(), 1) << c.tag;
        EXPECT_EQ(rec.opened[0], QUrl::fromLocalFile(target));
        EXPECT_TRUE(rec.errors.isEmpty()) << rec.errors.join(' ').toStdString();
        if (*c.format) {
            QImageReader reader(target);
            EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.tag;
            EXPECT_NEAR(reader.size().width(), pageW * c.dpi / 72.0, 2) << c.tag;
        } else {
            EXPECT_TRUE(testsupport::readAll(target).startsWith("%PDF")) << c.tag;
        }
    }
}

// A cancelled dialog exports nothing; a target that cannot be written is reported, nothing is opened and
// an old file there stays.
TEST_F(ExportTest, FailureIsReportedAndNothingOpened)
{
    rec.saveFileResult.clear();
    withTag(2, &TFormManager::EksportdoPDF1Click);
    EXPECT_TRUE(rec.opened.isEmpty());
    EXPECT_TRUE(rec.errors.isEmpty());

    const QString blocker = dir.filePath(QStringLiteral("plik"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("stary");
    f.close();
    rec.saveFileResult = blocker + QStringLiteral("/strona.png"); // its folder is a file
    withTag(2, &TFormManager::EksportdoPDF1Click);
    ASSERT_EQ(rec.errors.size(), 1);
    EXPECT_TRUE(rec.errors[0].contains(QStringLiteral("strona.png")));
    EXPECT_TRUE(rec.opened.isEmpty());
    EXPECT_EQ(testsupport::readAll(blocker), QByteArray("stary"));
}

// The wallpaper: a screen-sized real JPEG, handed to the desktop, and the success message only then.
TEST_F(ExportTest, WallpaperSuccess)
{
    rec.answers = { Odpowiedz::Tak };
    w->UstawjakotapetnaPulpicie1Click();
    EXPECT_EQ(
        rec.questions.last(), QStringLiteral("Uwaga: Czy chcesz ustawić widok projektu jako tło pulpitu?"));
    const QString wallpaper = gDokumentyPathE + QStringLiteral("/JPEG/Tapeta.jpg");
    ASSERT_EQ(rec.wallpapers, QStringList({ wallpaper }));
    QImageReader reader(wallpaper);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QGuiApplication::primaryScreen()->size());
    EXPECT_TRUE(QFileInfo(gDokumentyPathE + QStringLiteral("/JPEG/Tapeta_in.jpg")).isFile());
    const QImage picture = reader.read();
    EXPECT_LT(qGray(picture.pixel(5, 5)), 20); // black around the page
    EXPECT_EQ(rec.infos, QStringList({ QStringLiteral("Tło pulpitu zostało zmienione.") }));
    EXPECT_TRUE(rec.opened.isEmpty());
}

// A desktop that refuses the wallpaper: its message is shown instead of the success message; "Nie" to
// the question does nothing.
TEST_F(ExportTest, WallpaperFailure)
{
    rec.answers = { Odpowiedz::Nie };
    w->UstawjakotapetnaPulpicie1Click();
    EXPECT_TRUE(rec.wallpapers.isEmpty());

    rec.wallpaperOk = false;
    rec.wallpaperError = QStringLiteral("Nie można ustawić tła pulpitu w tym środowisku.");
    w->UstawjakotapetnaPulpicie1Click();
    EXPECT_EQ(rec.wallpapers.size(), 1);
    EXPECT_TRUE(rec.infos.isEmpty());
    EXPECT_EQ(rec.warnings, QStringList({ rec.wallpaperError }));
}
