// Photo downloads against a local server on 127.0.0.1: an endless body, an oversize length, a stall, a
// trickle past the deadline, a body that is not a picture and a cancel all leave no file, the program
// answers at once afterwards, and while a download runs only its progress dialog takes input.
#include "download_support.h"
#include "ui/Hooks.h"
#include "ui/Pobieranie.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using downloadtest::Serwer;

namespace {

class DownloadLimits : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Serwer serwer;
    LimityPobierania saved = limityPobierania();
    QStringList warnings;
    std::unique_ptr<ScopedHooks> scoped;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(serwer.server.isListening());
        limityPobierania() = { 256 * 1024, 400, 1500 };
        Hooks h;
        h.warning = [this](QWidget*, const QString&, const QString& text) { warnings << text; };
        scoped = std::make_unique<ScopedHooks>(h);
    }
    void TearDown() override
    {
        scoped.reset();
        limityPobierania() = saved;
    }

    QString target() const { return dir.filePath(QStringLiteral("pobrane/4F2A.jpg")); }

    /// Downloads with a hang guard; afterwards the program must answer at once: no dialog left, and a
    /// posted call runs on the next turn of the event loop.
    bool pobierz(const char* path)
    {
        QElapsedTimer clock;
        clock.start();
        const bool ok = PobierzPlik(serwer.url(path), target(), true);
        EXPECT_LT(clock.elapsed(), 15000) << path; // hang guard
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << path;
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QProgressDialog*>(w) && w->isVisible()) << path;
        bool answered = false;
        QTimer::singleShot(0, [&] { answered = true; });
        QCoreApplication::processEvents();
        EXPECT_TRUE(answered) << path;
        return ok;
    }

    /// No file in the download folder, not even a partial or temporary one.
    bool pusto() const
    {
        return QDir(QFileInfo(target()).absolutePath())
            .entryList(QDir::Files | QDir::Hidden | QDir::System)
            .isEmpty();
    }
};

} // namespace

// A picture downloads into the cache; every broken or hostile answer leaves nothing there.
TEST_F(DownloadLimits, OnlyAWholePictureWithinTheLimitsStays)
{
    const struct {
        const char* path;
        bool kept;
    } cases[] = {
        { "/bez-konca.jpg", false }, // endless body: stopped at the size cap
        { "/za-duzy.jpg", false }, // announced 2 GB: refused at once
        { "/cisza.jpg", false }, // stall: the no-data timeout
        { "/kropla.jpg", false }, // a trickle: the overall deadline
        { "/tekst.jpg", false }, // not a picture
        { "/zdjecie.png", true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pobierz(c.path), c.kept) << c.path;
        EXPECT_EQ(QFileInfo::exists(target()), c.kept) << c.path;
        if (!c.kept) {
            EXPECT_TRUE(pusto()) << c.path;
        }
        QFile::remove(target());
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// While a download runs, its progress dialog shows with "Anuluj" and the rest of the program takes no
// input; "Anuluj" (or Esc in the dialog) ends the download at once and leaves no file.
TEST_F(DownloadLimits, CancelFromTheProgressDialog)
{
    limityPobierania().CalkowityMs = 20000; // only the cancel ends it (past the hang guard)
    QWidget window;
    QPushButton button(QStringLiteral("Inne polecenie"), &window);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();

    for (bool escape : { false, true }) {
        bool sawDialog = false, sawCancel = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QProgressDialog* dialog = downloadtest::visibleProgress();
            if (!dialog)
                return;
            poll.stop();
            sawDialog = true;
            QTest::mouseClick(&button, Qt::LeftButton); // blocked
            QTest::keyClick(&window, Qt::Key_Space);
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Anuluj")) {
                    sawCancel = true;
                    if (escape)
                        QTest::keyClick(dialog, Qt::Key_Escape);
                    else
                        QTest::mouseClick(b, Qt::LeftButton);
                }
        });
        poll.start(50);
        EXPECT_FALSE(pobierz("/kropla.jpg")) << escape;
        EXPECT_TRUE(sawDialog) << escape;
        EXPECT_TRUE(sawCancel) << escape;
        EXPECT_EQ(clicks, 0) << escape;
        EXPECT_TRUE(pusto()) << escape;
    }

    // Once the download has ended, the program takes input again.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// A file that cannot be written is reported in Polish, with the reason; nothing is left behind.
TEST_F(DownloadLimits, FileErrorsAreReportedInPolish)
{
    // The real download into a folder that cannot exist (a file stands where it should be).
    QFile blocker(dir.filePath(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DownloadRequest request;
    request.url = QUrl(serwer.url("/zdjecie.png"));
    request.path = dir.filePath(QStringLiteral("plik/4F2A.jpg"));
    const DownloadResult result = hooksimpl::download(request);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.fileError);
    // The message names the folder; the file's digest name tells the user nothing.
    EXPECT_EQ(result.error,
        QStringLiteral("Nie można zapisać pobranego pliku w folderze [%1]: folder nie istnieje.")
            .arg(dir.filePath(QStringLiteral("plik"))))
        << result.error.toStdString();

    // A full disk as the download reports it: the user is told, and no file stays.
    Hooks h;
    h.download = [](const DownloadRequest& r) {
        QFile partial(r.path);
        if (partial.open(QIODevice::WriteOnly))
            partial.write("\x89PNG");
        return DownloadResult { false,
            QStringLiteral("Nie można zapisać pliku „4F2A.jpg”: brak miejsca na dysku."), false, true };
    };
    ScopedHooks full(h);
    EXPECT_FALSE(pobierz("/zdjecie.png"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("brak miejsca na dysku"))) << warnings[0].toStdString();
    EXPECT_TRUE(pusto());
}
