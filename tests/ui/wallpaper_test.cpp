// The wallpaper command: the right command line for each desktop, and failures reported truthfully.
#include "ui/Wallpaper.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

struct FakeRunner {
    QStringList calls; // "program arg1 arg2 ..."
    WynikProcesu result { true, 0, {}, {} };
    QByteArray listing; // standard output of "xfconf-query -l"

    UruchomProces runner()
    {
        return [this](const QString& program, const QStringList& args) {
            calls << (QStringList { program } + args).join(QLatin1Char(' '));
            WynikProcesu r = result;
            if (args.contains(QStringLiteral("-l")))
                r.wyjscie = listing;
            return r;
        };
    }
};

struct WallpaperTest : ::testing::Test {
    QTemporaryDir dir;
    QString picture;
    void SetUp() override
    {
        picture = dir.filePath("O'Brien tapeta.jpg");
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpeg");
    }
};

} // namespace

// Each desktop gets its own command; the first command is the one that sets the picture.
TEST_F(WallpaperTest, CommandPerDesktop)
{
    const QString uri = QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded).replace("'", "\\'");
    const QString quotedPath = QString(picture).replace("'", "\\'");
    const struct {
        const char* desktop;
        QString firstCall;
    } cases[] = {
        { "ubuntu:GNOME", "gsettings set org.gnome.desktop.background picture-uri '" + uri + "'" },
        { "Budgie:GNOME", "gsettings set org.gnome.desktop.background picture-uri '" + uri + "'" },
        { "X-Cinnamon", "gsettings set org.cinnamon.desktop.background picture-uri '" + uri + "'" },
        { "MATE", "gsettings set org.mate.background picture-filename '" + quotedPath + "'" },
        { "KDE", "plasma-apply-wallpaperimage " + picture },
        { "XFCE", "xfconf-query -c xfce4-desktop -l" },
    };
    for (const auto& c : cases) {
        FakeRunner fake;
        QString error;
        EXPECT_TRUE(UstawTapetePulpitu(picture, &error, c.desktop, fake.runner())) << c.desktop;
        ASSERT_FALSE(fake.calls.isEmpty()) << c.desktop;
        EXPECT_EQ(fake.calls.first(), c.firstCall) << c.desktop;
        EXPECT_TRUE(error.isEmpty());
    }
}

// Xfce: every monitor's and workspace's image property is set to the picture.
TEST_F(WallpaperTest, XfceSetsEveryBackdrop)
{
    FakeRunner fake;
    fake.listing = "/backdrop/screen0/monitor0/workspace0/last-image\n"
                   "/backdrop/screen0/monitor0/workspace0/image-style\n"
                   "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n";
    ASSERT_TRUE(UstawTapetePulpitu(picture, nullptr, "XFCE", fake.runner()));
    EXPECT_TRUE(fake.calls.contains(
        "xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitor0/workspace0/last-image -s " + picture));
    EXPECT_TRUE(fake.calls.contains(
        "xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorHDMI-1/workspace0/last-image -s "
        + picture));
}

// A failing or missing command, an unknown desktop and a missing picture all report false with a reason.
TEST_F(WallpaperTest, FailuresAreReported)
{
    FakeRunner failing;
    failing.result = { true, 1, {}, "No such schema" };
    QString error;
    EXPECT_FALSE(UstawTapetePulpitu(picture, &error, "GNOME", failing.runner()));
    EXPECT_TRUE(error.contains("gsettings")) << error.toStdString();
    EXPECT_TRUE(error.contains("No such schema"));
    EXPECT_EQ(failing.calls.size(), 1); // nothing more is tried after the picture key failed

    FakeRunner absent;
    absent.result = { false, -1, {}, {} };
    EXPECT_FALSE(UstawTapetePulpitu(picture, &error, "KDE", absent.runner()));
    EXPECT_TRUE(error.contains("nie można uruchomić programu plasma-apply-wallpaperimage"));

    FakeRunner unused;
    EXPECT_FALSE(UstawTapetePulpitu(picture, &error, "LXQt", unused.runner()));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Nie można automatycznie ustawić tła pulpitu")));
    EXPECT_TRUE(error.contains("LXQt"));
    EXPECT_FALSE(UstawTapetePulpitu(dir.filePath("brak.jpg"), &error, "GNOME", unused.runner()));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Nie znaleziono pliku tapety")));
    EXPECT_TRUE(unused.calls.isEmpty());
}
