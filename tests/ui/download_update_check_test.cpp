// The new-version check against a local server on 127.0.0.1: an endless reply is cut at 64 KB and tells
// nothing, and a check asked for while one runs shows no second question.

#include "download_support.h"
#include "testsupport.h"
#include "ui/Aktualizacja.h"
#include "ui/Hooks.h"
#include "ui/IniFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

struct UpdateCheckServer : ::testing::Test {
    QTemporaryDir dir;
    downloadtest::Serwer serwer;
    QString ini;
    QDate today { 2026, 12, 12 };
    QStringList pytania;
    std::unique_ptr<ScopedHooks> scope;

    void SetUp() override
    {
        ASSERT_TRUE(serwer.server.isListening());
        ini = dir.filePath(QStringLiteral("Tarnika.ini"));
        IniFile file;
        file.writeInteger(QStringLiteral("Aktualizacja"), QStringLiteral("Sprawdz"),
            Aktualizacja::NumerDnia(today) - 1);
        ASSERT_TRUE(file.save(ini));
        Hooks h;
        h.now = [this] { return QDateTime(today, QTime(9, 0)); };
        h.question = [this](QWidget*, const QString&, const QString& text) {
            pytania << text;
            return Odpowiedz::Nie;
        };
        const auto komunikat = [this](QWidget*, const QString&, const QString& text) { pytania << text; };
        h.information = komunikat;
        h.warning = komunikat;
        h.error = komunikat;
        scope = std::make_unique<ScopedHooks>(h);
    }

    Aktualizacja check() { return Aktualizacja(ini, QStringLiteral("2.0.2.0"), serwer.url("/")); }
};

} // namespace

// The service answers without end: the check reads no more than 64 KB, ends at once and tells nothing.
TEST_F(UpdateCheckServer, EndlessReplyIsCut)
{
    qint64 limit = 0, przeczytano = -1;
    Hooks h;
    h.httpGet = [&](const HttpRequest& r) {
        limit = r.maxBytes;
        HttpReply reply = hooksimpl::httpGet(r);
        przeczytano = reply.body.size();
        return reply;
    };
    ScopedHooks liczenie(h);
    {
        const testsupport::HangGuard guard;
        check().SprawdzAutomatycznie(nullptr);
    }
    EXPECT_EQ(limit, 64 * 1024);
    EXPECT_GE(przeczytano, 0);
    EXPECT_LE(przeczytano, 64 * 1024);
    EXPECT_TRUE(pytania.isEmpty()) << pytania.join(u'\n').toStdString();
    ASSERT_EQ(serwer.sciezki.size(), 1);
    EXPECT_TRUE(serwer.sciezki[0].startsWith("/akt.php?akc=check&id=TK&ver=2.0.2.0"));
}

// While the request runs, the window is activated again and asks for the check once more: the second
// asks nothing, and the user sees one question.
TEST_F(UpdateCheckServer, OneQuestionWhileACheckRuns)
{
    int zapytania = 0;
    Hooks h;
    h.httpGet = [&](const HttpRequest&) {
        ++zapytania;
        check().SprawdzAutomatycznie(nullptr);
        HttpReply reply;
        reply.ok = true;
        reply.status = 200;
        reply.body = "OK:2.0.3.0";
        return reply;
    };
    ScopedHooks ponowne(h);
    check().SprawdzAutomatycznie(nullptr);
    EXPECT_EQ(zapytania, 1);
    EXPECT_EQ(pytania, QStringList { QStringLiteral("Jest nowa wersja programu. Czy chcesz ją pobrać?") });
}
