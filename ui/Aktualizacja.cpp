/*
 * Builds the update service's request and page addresses from the service address, the version
 * text and a fixed product code, reading the service address and the next-check day from the
 * settings file. SprawdzAutomatycznie reads the stored day and asks the service once it has
 * passed. On an announced version it stores today + 7 and may open the update page. Every settings
 * access loads the file again, so no state is cached besides the three strings.
 */
#include "ui/Aktualizacja.h"

#include "ui/Hooks.h"
#include "ui/IniFile.h"

#include <QUrlQuery>

const char* const kSerwisAktualizacji = "";

namespace {

const QString kSekcja = QStringLiteral("Aktualizacja");
const QString kKluczDnia = QStringLiteral("Sprawdz");
const QString kKluczSerwisu = QStringLiteral("Serwis");

// An empty service gives an empty URL, which callers test with isEmpty. A missing final slash is
// added, so plik always becomes a path segment under the service folder.
QUrl adres(const QString& serwis, const QString& plik, const QList<QPair<QString, QString>>& items)
{
    if (serwis.isEmpty())
        return QUrl();
    QString base = serwis;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QUrl url(base + plik);
    QUrlQuery query;
    query.setQueryItems(items);
    url.setQuery(query);
    return url;
}

} // namespace

Aktualizacja::Aktualizacja(QString plikIni, QString wersja, QString serwis)
    : plikIni_(std::move(plikIni))
    , wersja_(std::move(wersja))
    , serwis_(std::move(serwis).trimmed())
{
    // Only an empty argument falls back to the settings file, whose value defaults to
    // kSerwisAktualizacji and is trimmed like the argument.
    if (serwis_.isEmpty()) {
        IniFile ini;
        ini.load(plikIni_);
        serwis_ = ini.readString(kSekcja, kKluczSerwisu, QString::fromUtf8(kSerwisAktualizacji)).trimmed();
    }
}

QUrl Aktualizacja::adresSprawdzenia() const
{
    return adres(serwis_, QStringLiteral("akt.php"),
        { { QStringLiteral("akc"), QStringLiteral("check") },
            { QStringLiteral("id"), QString::fromLatin1(kKodProduktu) },
            { QStringLiteral("ver"), wersja_ } });
}

QUrl Aktualizacja::stronaAktualizacji() const
{
    return adres(serwis_, QStringLiteral("update.php"),
        { { QStringLiteral("id"), QString::fromLatin1(kKodProduktu) }, { QStringLiteral("ver"), wersja_ } });
}

QString Aktualizacja::OgloszonaWersja(const QByteArray& reply)
{
    const QString text = QString::fromUtf8(reply).trimmed();
    // Example: "OK: 2.1\n" is trimmed to "OK: 2.1" and yields "2.1". A bare "OK:" has size 3 and
    // yields empty.
    if (text.size() <= 3 || !text.startsWith(QLatin1String("OK:")))
        return QString();
    return text.mid(3, 100).trimmed();
}

int Aktualizacja::NumerDnia(const QDate& date)
{
    // Example: 1900-01-01 is day 2, since 1899-12-31 is day 1.
    return int(QDate(1899, 12, 30).daysTo(date));
}

int Aktualizacja::DzienSprawdzenia() const
{
    IniFile ini;
    ini.load(plikIni_);
    return ini.readInteger(kSekcja, kKluczDnia, 0);
}

void Aktualizacja::ZapiszDzienSprawdzenia(int day) const
{
    IniFile ini;
    if (!ini.load(plikIni_))
        return; // never overwrite a settings file we could not read
    ini.writeInteger(kSekcja, kKluczDnia, day);
    ini.save(plikIni_); // a failure only means the question may come again sooner
}

bool Aktualizacja::SprawdzNowaWersje()
{
    const QUrl url = adresSprawdzenia();
    if (url.isEmpty())
        return false;
    HttpRequest request;
    request.url = url;
    request.headers
        = { { "Accept", "text/html, */*" }, { "User-Agent", QByteArray("Tarnika/") + wersja_.toUtf8() } };
    request.timeoutMs = kLimitBezDanychMs;
    request.totalTimeoutMs = kLimitCalkowityMs;
    request.maxBytes = kLimitOdpowiedzi;
    const HttpReply reply = hooks().httpGet(request);
    if (!reply.ok)
        return false;
    const QString announced = OgloszonaWersja(reply.body);
    // Any differing text counts, whether it names a newer or an older version.
    if (announced.isEmpty() || announced == wersja_)
        return false;
    ZapiszDzienSprawdzenia(NumerDnia(dzisiaj()) + 7);
    return true;
}

void Aktualizacja::SprawdzAutomatycznie(QWidget* parent)
{
    // The request runs a local event loop: an activation meanwhile must not start a second check.
    static bool trwa = false;
    if (trwa)
        return;
    trwa = true;
    // The destructor clears the flag on every exit, including an exception thrown from the request
    // or the question.
    const struct Koniec {
        ~Koniec() { trwa = false; }
    } koniec;
    const int today = NumerDnia(dzisiaj());
    int day = DzienSprawdzenia();
    // With the first run on day T, day T + 4 is stored, and since the test is strict the service
    // is first asked on day T + 5.
    if (day == 0) {
        day = today + 4;
        ZapiszDzienSprawdzenia(day);
    }
    // A false check leaves the stored day unchanged, so the next activation asks again. The
    // question is shown only after a true check, because && stops at the first false operand.
    if (day < today && SprawdzNowaWersje()
        && hooks().question(parent, QStringLiteral("Uwaga"),
               QStringLiteral("Jest nowa wersja programu. Czy chcesz ją pobrać?"))
            == Odpowiedz::Tak)
        OtworzWPowloce(parent, stronaAktualizacji());
}

void Aktualizacja::OtworzStroneAktualizacji(QWidget* parent)
{
    const QUrl page = stronaAktualizacji();
    if (page.isEmpty()) {
        hooks().information(parent, QStringLiteral("Tarnika"),
            QStringLiteral("Sprawdzanie nowej wersji programu jest niedostępne: nie podano adresu serwisu "
                           "aktualizacji."));
        return;
    }
    OtworzWPowloce(parent, page);
}
