#pragma once
// The new-version check: at the first activation, once the stored next-check day has passed, the
// update service is asked whether a version other than ours exists, and the user may open the
// update page. The request is synchronous but bounded by a timeout; without a configured service
// address nothing is asked at all.

#include <QDate>
#include <QString>
#include <QUrl>

class QWidget;

/// Built-in address of the update service (scheme, host and folder). Empty: no service.
extern const char* const kSerwisAktualizacji;

class Aktualizacja {
public:
    /// plikIni: the settings file holding [Aktualizacja] Sprawdz; wersja: our version text.
    /// serwis: the service address; when empty, [Aktualizacja] Serwis of the settings file, else
    /// kSerwisAktualizacji.
    Aktualizacja(QString plikIni, QString wersja, QString serwis = QString());

    /// Product code sent with every request.
    static constexpr const char* kKodProduktu = "TK";
    /// Transfer timeout and overall limit of the check request, milliseconds.
    static constexpr int kLimitBezDanychMs = 4000;
    static constexpr int kLimitCalkowityMs = 8000;
    /// The longest reply read, in bytes: the service answers with a short line, so a longer reply is
    /// refused as soon as it grows past this.
    static constexpr qint64 kLimitOdpowiedzi = 64 * 1024;

    /// The service address in use (empty: no service).
    QString serwis() const { return serwis_; }
    /// "<service>/akt.php?akc=check&id=TK&ver=<version>"; empty without a service.
    QUrl adresSprawdzenia() const;
    /// "<service>/update.php?id=TK&ver=<version>"; empty without a service.
    QUrl stronaAktualizacji() const;

    /// Asks the service. True when it announces a version text other than ours; then the next
    /// check day becomes today + 7. False without a service, on any failure or on an uninformative reply.
    bool SprawdzNowaWersje();
    /// The automatic check of the first activation: first run stores today + 4; after the stored day
    /// (strictly) the service is asked, and on news the "Uwaga" question offers the update page. A check
    /// asked for while another one runs does nothing, so the user sees at most one question.
    void SprawdzAutomatycznie(QWidget* parent);
    /// The menu command: opens the update page in the browser (without a service: says so).
    void OtworzStroneAktualizacji(QWidget* parent);

    /// The version a reply announces: the reply trimmed, then "OK:" and at most 100 characters
    /// (trimmed again). Empty when the reply carries no information.
    static QString OgloszonaWersja(const QByteArray& reply);
    /// Whole days since 30 December 1899 (the settings file's day numbers).
    static int NumerDnia(const QDate& date);

    /// The stored next-check day (0: not set).
    int DzienSprawdzenia() const;

private:
    void ZapiszDzienSprawdzenia(int day) const;

    QString plikIni_;
    QString wersja_;
    QString serwis_;
};
