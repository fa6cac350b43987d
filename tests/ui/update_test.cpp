// The new-version check with the HTTP, clock, question and browser hooks faked.
#include "ui/Aktualizacja.h"
#include "ui/Hooks.h"
#include "ui/IniFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrlQuery>

namespace {

struct UpdateTest : ::testing::Test {
    QTemporaryDir dir;
    QString ini;
    QDate today { 2026, 12, 12 };
    QByteArray reply = "OK:2.0.2.0";
    bool replyOk = true;
    Odpowiedz answer = Odpowiedz::Tak;
    QList<QUrl> requests, opened;
    QStringList questions;
    std::unique_ptr<ScopedHooks> scope;

    void SetUp() override
    {
        ini = dir.filePath("Tarnika.ini");
        Hooks fake;
        fake.now = [this] { return QDateTime(today, QTime(9, 0)); };
        fake.httpGet = [this](const HttpRequest& r) {
            requests << r.url;
            EXPECT_GT(r.timeoutMs, 0);
            EXPECT_GT(r.totalTimeoutMs, 0);
            HttpReply out;
            out.ok = replyOk;
            out.status = replyOk ? 200 : 0;
            out.body = reply;
            return out;
        };
        fake.question = [this](QWidget*, const QString& caption, const QString& text) {
            questions << caption + "|" + text;
            return answer;
        };
        fake.openUrl = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        fake.information = [this](QWidget*, const QString&, const QString& text) { questions << text; };
        scope = std::make_unique<ScopedHooks>(fake);
    }

    Aktualizacja check() { return Aktualizacja(ini, "2.0.2.0", "https://aktualizacje.example/tarnika"); }
    int day(const QDate& d) const { return Aktualizacja::NumerDnia(d); }
};

} // namespace

// Day numbers count from 30 December 1899, like the settings file's.
TEST_F(UpdateTest, DayNumbers)
{
    EXPECT_EQ(Aktualizacja::NumerDnia(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(Aktualizacja::NumerDnia(QDate(2000, 1, 1)), 36526);
}

// The request names the product and our version; the update page too.
TEST_F(UpdateTest, Addresses)
{
    const Aktualizacja a = check();
    EXPECT_EQ(a.adresSprawdzenia().toString(),
        QStringLiteral("https://aktualizacje.example/tarnika/akt.php?akc=check&id=TK&ver=2.0.2.0"));
    EXPECT_EQ(a.stronaAktualizacji().toString(),
        QStringLiteral("https://aktualizacje.example/tarnika/update.php?id=TK&ver=2.0.2.0"));
}

// Replies: only "OK:" plus a version other than ours is news; blanks and line ends around it do not count.
TEST_F(UpdateTest, ReplyParsing)
{
    const struct {
        const char* body;
        bool ok;
        bool news;
    } cases[] = {
        { "OK:2.0.2.0", true, false }, { "OK:2.0.2.0\r\n", true, false }, { "  OK: 2.0.2.0 \n", true, false },
        { "OK:2.0.3.0", true, true }, { "OK:", true, false }, { "OK:   ", true, false },
        { "ERR", true, false }, { "", true, false },
        { "OK:2.0.3.0", false, false }, // a failed request (error status, timeout) tells nothing
    };
    for (const auto& c : cases) {
        reply = c.body;
        replyOk = c.ok;
        Aktualizacja a = check();
        EXPECT_EQ(a.SprawdzNowaWersje(), c.news) << c.body;
        EXPECT_EQ(a.DzienSprawdzenia(), c.news ? day(today) + 7 : 0) << c.body;
        QFile::remove(ini);
    }
    EXPECT_EQ(Aktualizacja::OgloszonaWersja("OK:" + QByteArray(150, '9')).size(), 100);
}

// Clean settings on day D store D + 4 and ask nothing; D + 4 still asks nothing; D + 5 asks.
TEST_F(UpdateTest, DayArithmetic)
{
    const QDate d = today;
    check().SprawdzAutomatycznie(nullptr);
    EXPECT_EQ(check().DzienSprawdzenia(), day(d) + 4);
    today = d.addDays(4);
    check().SprawdzAutomatycznie(nullptr);
    EXPECT_TRUE(requests.isEmpty());
    today = d.addDays(5);
    check().SprawdzAutomatycznie(nullptr);
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(questions.isEmpty()); // our own version: no question, day unchanged
    EXPECT_EQ(check().DzienSprawdzenia(), day(d) + 4);
}

// News asks "Uwaga"; Yes opens the update page, No leaves the browser closed; both store today + 7.
TEST_F(UpdateTest, NewVersionQuestion)
{
    reply = "OK:2.0.3.0";
    IniFile file;
    file.writeInteger("Aktualizacja", "Sprawdz", day(today) - 1);
    file.writeString("Ogolne", "LastProject", "/p/a.tnk");
    ASSERT_TRUE(file.save(ini));

    answer = Odpowiedz::Nie;
    check().SprawdzAutomatycznie(nullptr);
    EXPECT_EQ(questions, QStringList { "Uwaga|Jest nowa wersja programu. Czy chcesz ją pobrać?" });
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(check().DzienSprawdzenia(), day(today) + 7);

    today = today.addDays(8);
    answer = Odpowiedz::Tak;
    check().SprawdzAutomatycznie(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), check().stronaAktualizacji());
    IniFile back;
    ASSERT_TRUE(back.load(ini));
    EXPECT_EQ(back.readString("Ogolne", "LastProject"), QStringLiteral("/p/a.tnk")); // other keys kept
}

// Without a service address nothing is requested; the menu command says the check is unavailable.
TEST_F(UpdateTest, NoServiceAsksNothing)
{
    Aktualizacja a(ini, "2.0.2.0");
    EXPECT_TRUE(a.serwis().isEmpty());
    IniFile file;
    file.writeInteger("Aktualizacja", "Sprawdz", day(today) - 10);
    ASSERT_TRUE(file.save(ini));
    a.SprawdzAutomatycznie(nullptr);
    EXPECT_FALSE(a.SprawdzNowaWersje());
    EXPECT_TRUE(requests.isEmpty());
    a.OtworzStroneAktualizacji(nullptr);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(
        questions.first().startsWith(QStringLiteral("Sprawdzanie nowej wersji programu jest niedostępne")));

    // A service named in the settings file is used.
    file.writeString("Aktualizacja", "Serwis", "http://serwer.example/");
    ASSERT_TRUE(file.save(ini));
    Aktualizacja configured(ini, "2.0.2.0");
    configured.OtworzStroneAktualizacji(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(
        opened.first().toString(), QStringLiteral("http://serwer.example/update.php?id=TK&ver=2.0.2.0"));
}
