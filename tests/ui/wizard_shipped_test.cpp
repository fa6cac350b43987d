// Every shipped template expanded with generated families of real size, judged as the page prints: every
// person, connecting line and text is exported alone and its ink measured on the exported pixels. No
// person's ink touches another person's, a line, a text or a corner ornament's ink, and none comes within
// 5 mm of the page's edge, so every name prints whole; no caption is set smaller than 8 pt and the persons
// of one role share one size; each relative stays in their own role's place. Names of 40 to 55
// characters with Polish letters go into every role. A family or a choice of persons that a template
// cannot hold gets one message, naming what it holds or whose names it cannot print whole, and the larger
// template only when that one holds them; nothing is placed then: the count only where the count is
// the cause, otherwise the persons whose names it cannot print whole (a word too long to break
// included). A count a refusal gives is one the template holds: that many relatives of ordinary names are
// then built whole on it.
//
// Families of ordinary names (10 to 20 characters) that the template's own places hold keep those
// places and the template's caption sizes; a row the fitting spreads stays symmetric about its middle
// with even gaps, also when one caption is much wider than the others. Families of one size with other
// ordinary names (10 to 22 characters) get one answer: nine and ten siblings are built whole on every
// family template, whatever the family's longest name.
//
// With TARNIKA_WIZARD_PNG set to a folder, every page is also exported there as a PNG to look at.

#include "wizard_support.h"

#include "ink_support.h"
#include "model/Globalneunit.h"
#include "testsupport.h"
#include "ui/DopasowanieUkladu.h"
#include "ui/Kreator.h"
#include "ui/Ustawienia.h"

#include <QDir>
#include <QFontDatabase>
#include <QRegularExpression>

#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <tuple>

using namespace placementtest;

namespace {

// Forenames and surnames of ordinary length: full names of up to 30 characters.
const QStringList kImiona { QStringLiteral("Krzysztof Grzegorz"), QStringLiteral("Małgorzata"),
    QStringLiteral("Jan"), QStringLiteral("Zofia Maria"), QStringLiteral("Przemysław"),
    QStringLiteral("Agnieszka Joanna"), QStringLiteral("Bożena"), QStringLiteral("Władysław"),
    QStringLiteral("Ewa"), QStringLiteral("Stanisław Józef") };
const QStringList kNazwiska { QStringLiteral("Wiśniewski"), QStringLiteral("Brzęczyszczykiewicz"),
    QStringLiteral("Nowak"), QStringLiteral("Grzybowska-Żak"), QStringLiteral("Lis"),
    QStringLiteral("Szczepańska"), QStringLiteral("Kowalczyk"), QStringLiteral("Dąbrowski") };
// Names of up to 12 characters.
const QStringList kKrotkieImiona { QStringLiteral("Jan"), QStringLiteral("Ewa"), QStringLiteral("Olaf"),
    QStringLiteral("Łucja"), QStringLiteral("Zoja"), QStringLiteral("Ida") };
// Names of 10 to 20 characters.
const QStringList kZwykleImiona { QStringLiteral("Anna"), QStringLiteral("Tomasz"),
    QStringLiteral("Katarzyna"), QStringLiteral("Piotr"), QStringLiteral("Magdalena"),
    QStringLiteral("Paweł"), QStringLiteral("Zofia"), QStringLiteral("Krzysztof"),
    QStringLiteral("Agnieszka"), QStringLiteral("Michał") };
const QStringList kZwykleNazwiska { QStringLiteral("Nowak"), QStringLiteral("Kowalska"),
    QStringLiteral("Wiśniewski"), QStringLiteral("Wójcik"), QStringLiteral("Kamińska"),
    QStringLiteral("Lewandowski"), QStringLiteral("Zielińska"), QStringLiteral("Szymański"),
    QStringLiteral("Woźniak"), QStringLiteral("Dąbrowska") };
// Other families of ordinary names: 10 to 22 characters.
const QStringList kInneImiona { QStringLiteral("Bartosz"), QStringLiteral("Joanna"),
    QStringLiteral("Grzegorz"), QStringLiteral("Aleksandra"), QStringLiteral("Wojciech"),
    QStringLiteral("Dorota"), QStringLiteral("Jakub"), QStringLiteral("Barbara"), QStringLiteral("Marcin"),
    QStringLiteral("Elżbieta"), QStringLiteral("Sebastian"), QStringLiteral("Weronika"),
    QStringLiteral("Łukasz"), QStringLiteral("Monika Anna"), QStringLiteral("Jan Paweł") };
const QStringList kInneNazwiska { QStringLiteral("Kaczmarek"), QStringLiteral("Mazur"),
    QStringLiteral("Krawczyk"), QStringLiteral("Piotrowska"), QStringLiteral("Grabowski"),
    QStringLiteral("Pawłowska"), QStringLiteral("Michalski"), QStringLiteral("Jabłońska"),
    QStringLiteral("Wróbel"), QStringLiteral("Zając"), QStringLiteral("Król"), QStringLiteral("Wieczorek"),
    QStringLiteral("Jankowska"), QStringLiteral("Majewski"), QStringLiteral("Olszewska"),
    QStringLiteral("Stępień"), QStringLiteral("Malinowski"), QStringLiteral("Górecka") };
// Two forenames and a double surname: 40 to 55 characters, ordinary in Polish families.
const QStringList kDlugieImiona { QStringLiteral("Krzysztof Grzegorz"), QStringLiteral("Małgorzata Bożena"),
    QStringLiteral("Przemysław Józef"), QStringLiteral("Agnieszka Żaneta"),
    QStringLiteral("Władysław Ignacy"), QStringLiteral("Zuzanna Łucja"),
    QStringLiteral("Stanisław Bartłomiej"), QStringLiteral("Jadwiga Ścisława") };
const QStringList kDlugieNazwiska { QStringLiteral("Brzęczyszczykiewicz-Wiśniewski"),
    QStringLiteral("Źdźbłowska-Grzegorzewska"), QStringLiteral("Szczepańczyk-Dąbrowski"),
    QStringLiteral("Żółtowska-Łęczycka"), QStringLiteral("Chrząszczewski-Kołłątaj") };

// One template with one generated family: siblings (kinds "02", "03"), grandchildren ("01"), chosen
// persons ("05") or generations of ancestors ("04"). `bezDziadkow`: the maternal grandparents are missing
// (for grandchildren: the grandfather); `luki`: ancestor lines die out early; `dlugie`: every name is
// 40 to 55 characters long; `lustro`, `ciasno`: the fan mirrored, at margins typed as 0 and the least
// gaps. `wynik`: whether the template holds the family, or says what it holds, or whose names it cannot
// print whole.
enum class Rodzina { Rodzenstwo, Wnuki, Wybrane, Przodkowie };
enum class Wynik { Miesci, Mniej, Nazwy };
struct Przypadek {
    QString szablon;
    Rodzina rodzina;
    int n;
    Wynik wynik = Wynik::Miesci;
    bool dlugie = false; ///< names of 40 to 55 characters (false: up to 30)
    bool bezDziadkow = false;
    bool luki = false;
    bool lustro = false;
    bool ciasno = false;
    bool krotkie = false; ///< names of up to 12 characters
    bool zwykle = false; ///< names of 10 to 20 characters
    bool wlasne = false; ///< the template's own places and caption sizes are kept
    bool szeroki = false; ///< one sibling or grandchild has a name of 30 characters
    bool symetria = false; ///< the siblings or grandchildren stand symmetric about their middle, gaps even
    int podpis = 0; ///< the least caption size of the siblings (0: any)
    bool bardzoDlugie = false; ///< names of 50 to 57 characters
    /// The paternal grandfather's forenames and surname ("forenames|surname"); the parents and the other
    /// grandparents then have names of up to 30 characters (empty: as the other relatives).
    QString dziadek = QString();
    bool dlugieSlowo = false; ///< the fourth sibling has a surname of one 35-letter word
    int podpisDziadkow = 0; ///< the least caption size of the grandparents (0: any)
    /// With `zwykle`: another family of ordinary names (10 to 22 characters), from other lists (0: the
    /// usual one).
    int odmiana = 0;
    bool dziadekMatki = false; ///< `dziadek` is the maternal grandfather
    int podpisWnukow = 0; ///< the least caption size of the grandchildren (0: any)
};

Przypadek zwykla(const QString& szablon, Rodzina rodzina, int n)
{
    Przypadek p { szablon, rodzina, n };
    p.zwykle = true;
    return p;
}

bool duzy(const QString& szablon)
{
    return szablon.endsWith(DuzyFormat);
}

std::string nazwaPrzypadku(const Przypadek& p)
{
    QString t
        = QStringLiteral("%1_%2_n%3")
              .arg(RodzajSzablonu(p.szablon), duzy(p.szablon) ? QStringLiteral("A3") : QStringLiteral("A4"))
              .arg(p.n);
    if (RodzajSzablonu(p.szablon) == QLatin1String("05") && p.szablon.contains(QStringLiteral("dwudziestu")))
        t += QStringLiteral("_20");
    for (const auto& [jest, przyrostek] :
        { std::pair { p.dlugie, "_dlugie" }, { p.krotkie, "_krotkie" }, { p.bardzoDlugie, "_bardzo_dlugie" },
            { p.zwykle, "_zwykle" }, { p.szeroki, "_szeroki" }, { !p.dziadek.isEmpty(), "_dziadek" },
            { p.dlugieSlowo, "_dlugie_slowo" }, { p.bezDziadkow, "_bez_dziadkow" }, { p.luki, "_luki" },
            { p.lustro, "_lustro" }, { p.ciasno, "_ciasno" } })
        if (jest)
            t += QLatin1String(przyrostek);
    if (!p.dziadek.isEmpty())
        t += QString::number(p.dziadek.size()) + p.dziadek.at(0).toLower()
            + (p.dziadekMatki ? QStringLiteral("_matki") : QString());
    if (p.odmiana > 0)
        t += QStringLiteral("_rodzina%1").arg(p.odmiana);
    return t.toStdString();
}

void PrintTo(const Przypadek& p, std::ostream* os)
{
    *os << p.szablon.toStdString() << ' ' << nazwaPrzypadku(p)
        << (p.wynik == Wynik::Miesci         ? ""
                   : p.wynik == Wynik::Mniej ? " (holds fewer)"
                                             : " (names too long)");
}

QDir katalogSzablonow()
{
    return QDir(testsupport::assetPath(QStringLiteral("Template")));
}

std::vector<Przypadek> przypadki()
{
    std::vector<Przypadek> wynik;
    const QStringList szablony
        = katalogSzablonow().entryList({ QStringLiteral("*.stnk") }, QDir::Files, QDir::Name);
    for (const QString& plik : szablony) {
        const QString nazwa = plik.chopped(5);
        const QString rodzaj = RodzajSzablonu(nazwa);
        const bool a3 = duzy(nazwa);
        if (rodzaj == QLatin1String("02") || rodzaj == QLatin1String("03")) {
            // With names of ordinary length the A4 pages hold 6 siblings beside the proband, or 8 in the
            // row below; the A3 pages 16 and 20, as their descriptions say.
            const bool r02 = rodzaj == QLatin1String("02");
            const int najwiecej = a3 ? (r02 ? 16 : 20) : (r02 ? 6 : 8);
            for (const int n : { 1, 2, 4, 6, 8, 12, 16, 20 })
                if (n <= najwiecej) {
                    Przypadek p { nazwa, Rodzina::Rodzenstwo, n };
                    p.podpisDziadkow = 9;
                    // Four siblings in the row of the proband's place: on "02" the outer pair stops at the
                    // page's margin and the inner pair stands one even step inside it.
                    if (n == 4 && !a3)
                        p.podpis = r02 ? 12 : 9;
                    wynik.push_back(p);
                }
            wynik.push_back({ nazwa, Rodzina::Rodzenstwo, 6, Wynik::Miesci, false, true });
            wynik.push_back({ nazwa, Rodzina::Rodzenstwo, a3 ? 60 : 16, Wynik::Mniej });
            // Long names: the A4 pages cannot print the four grandparents' names whole, the A3 pages can;
            // the large page with siblings beside the proband cannot print twelve long names whole, though
            // it holds more siblings of ordinary names.
            wynik.push_back({ nazwa, Rodzina::Rodzenstwo, 2, a3 ? Wynik::Miesci : Wynik::Nazwy, true });
            wynik.push_back({ nazwa, Rodzina::Rodzenstwo, a3 ? 12 : najwiecej,
                a3 && !r02 ? Wynik::Miesci : Wynik::Nazwy, true });
            wynik.push_back({ nazwa, Rodzina::Rodzenstwo, 4, a3 ? Wynik::Miesci : Wynik::Nazwy, true, true });
            // Ordinary names: the large page with the siblings in a row holds six to eight at its own
            // places; the other pages spread the siblings' rows, symmetric, before their captions are set
            // smaller (the large one keeps its caption size).
            for (const int n : { 6, 7, 8 }) {
                if (n == 7 && r02)
                    continue;
                if (n > najwiecej)
                    break;
                Przypadek p = zwykla(nazwa, Rodzina::Rodzenstwo, n);
                p.wlasne = a3 && !r02;
                p.symetria = true;
                p.podpis = a3 ? 12 : n == 6 ? (r02 ? 9 : 11) : n == 7 ? 10 : 8;
                p.podpisDziadkow = 9;
                wynik.push_back(p);
            }
            if (!a3) {
                // A family without maternal grandparents: the siblings' row uses the page.
                Przypadek p = zwykla(nazwa, Rodzina::Rodzenstwo, 4);
                p.bezDziadkow = true;
                p.symetria = true;
                p.podpis = 12;
                wynik.push_back(p);
                // One wide caption: the spread row stays symmetric, each half as the wider one needs.
                Przypadek s = zwykla(nazwa, Rodzina::Rodzenstwo, 6);
                s.szeroki = true;
                s.symetria = true;
                wynik.push_back(s);
                // Eight siblings of ordinary names and a grandfather of 37 or 40 characters (a surname of
                // 30 letters that does not break), the other grandparents' names up to 30 characters long:
                // all printed whole, the grandparents' row spread as far as the page and the corner
                // ornaments let it. A grandfather of 30 characters: the outer pair cannot move out at all,
                // and with the signs before the dates the grandparents keep 8 pt, as before.
                for (const QString& dziadek : { QStringLiteral("Bartłomiej Konstanty|Wierzbicki-Nowak"),
                         QStringLiteral("Konstanty|Wierzbicki-Brzęczyszczykiewicz"),
                         QStringLiteral("Przemysław|Brzęczyszczykiewicz") }) {
                    Przypadek d = zwykla(nazwa, Rodzina::Rodzenstwo, 8);
                    d.dziadek = dziadek;
                    d.podpisDziadkow = dziadek.size() <= 30 ? 8 : 0;
                    wynik.push_back(d);
                }
                // A sibling whose surname is one word of 35 letters: among eight siblings laid out in cells
                // of their own widths it prints whole; among twelve ("02") or fourteen ("03") it does not,
                // and as the page holds that many siblings of ordinary names, that sibling is named, not a
                // count.
                for (const int n : { 8, r02 ? 12 : 14 }) {
                    Przypadek w = zwykla(nazwa, Rodzina::Rodzenstwo, n);
                    w.dlugieSlowo = true;
                    w.wynik = n == 8 ? Wynik::Miesci : Wynik::Nazwy;
                    wynik.push_back(w);
                }
            }
            // Families of nine and of ten siblings with other ordinary names (10 to 22 characters): each
            // built whole, whatever its longest name; a few long names widen only their own cells.
            for (const int n : { 9, 10 })
                for (int odmiana = 0; odmiana <= 5; ++odmiana) {
                    Przypadek p = zwykla(nazwa, Rodzina::Rodzenstwo, n);
                    p.odmiana = odmiana;
                    wynik.push_back(p);
                }
            // A grandfather of 37 characters on either side, the other grandparents' names up to 30
            // characters long, eight siblings of other ordinary names: printed whole.
            if (!a3)
                for (const QString& dziadek : { QStringLiteral("Maksymilian Władysław|Grzybowski-Król"),
                         QStringLiteral("Krzysztof Jan|Szczepańczyk-Wiśniewski") })
                    for (const bool matki : { false, true }) {
                        Przypadek d = zwykla(nazwa, Rodzina::Rodzenstwo, 8);
                        d.dziadek = dziadek;
                        d.dziadekMatki = matki;
                        d.odmiana = matki ? 2 : 1;
                        wynik.push_back(d);
                    }
        } else if (rodzaj == QLatin1String("01")) {
            for (const int n : { 1, 8, 20 })
                wynik.push_back({ nazwa, Rodzina::Wnuki, n });
            // The grandfather missing, fourteen or twenty grandchildren: their captions are no smaller
            // than the previous version printed them, the template's own size (A4 10 pt, A3 12 pt).
            for (const int n : { 14, 20 }) {
                Przypadek p { nazwa, Rodzina::Wnuki, n, Wynik::Miesci, false, true };
                p.podpisWnukow = a3 ? 12 : 10;
                wynik.push_back(p);
            }
            wynik.push_back({ nazwa, Rodzina::Wnuki, 23, Wynik::Mniej });
            for (const int n : { 4, 20 })
                wynik.push_back({ nazwa, Rodzina::Wnuki, n, Wynik::Miesci, true });
            // Ordinary names: the first ten in the template's ring of places at its caption size, the
            // others in the room left beside it.
            for (const int n : { 8, 14 }) {
                Przypadek p = zwykla(nazwa, Rodzina::Wnuki, n);
                p.wlasne = true;
                p.symetria = n > 10;
                wynik.push_back(p);
            }
            // The grandfather missing: the grandchildren keep the ring's places.
            Przypadek bez = zwykla(nazwa, Rodzina::Wnuki, 8);
            bez.wlasne = true;
            bez.bezDziadkow = true;
            wynik.push_back(bez);
            // Laid out afresh in rows, one wide caption among them: the rows stay symmetric.
            Przypadek s = zwykla(nazwa, Rodzina::Wnuki, 20);
            s.szeroki = true;
            s.symetria = true;
            wynik.push_back(s);
        } else if (rodzaj == QLatin1String("05")) {
            if (a3) {
                for (const int n : { 1, 8, 12, 20 })
                    wynik.push_back({ nazwa, Rodzina::Wybrane, n });
                wynik.push_back({ nazwa, Rodzina::Wybrane, 20, Wynik::Miesci, true });
                // Twenty names of 50 to 57 characters: it holds twenty, but not these names whole.
                Przypadek p { nazwa, Rodzina::Wybrane, 20, Wynik::Nazwy };
                p.bardzoDlugie = true;
                wynik.push_back(p);
            } else {
                for (const int n : { 1, 8, 11 })
                    wynik.push_back({ nazwa, Rodzina::Wybrane, n });
                // The gallery of eight holds a few more below its slots.
                for (const int n : { 9, 10, 11, 12 }) {
                    Przypadek krotkie { nazwa, Rodzina::Wybrane, n };
                    krotkie.krotkie = true;
                    wynik.push_back(krotkie);
                }
                for (const int n : { 20, 21 })
                    wynik.push_back({ nazwa, Rodzina::Wybrane, n, Wynik::Mniej });
                wynik.push_back({ nazwa, Rodzina::Wybrane, 8, Wynik::Nazwy, true });
            }
        } else if (rodzaj == QLatin1String("04")) {
            for (const bool luki : { false, true })
                for (int g = 2; g <= 7; ++g)
                    wynik.push_back({ nazwa, Rodzina::Przodkowie, g, Wynik::Miesci, false, false, luki });
            for (const bool lustro : { false, true })
                for (const bool ciasno : { false, true })
                    for (const bool dlugie : { false, true })
                        if (lustro || ciasno || dlugie)
                            wynik.push_back({ nazwa, Rodzina::Przodkowie, 4, Wynik::Miesci, dlugie, false,
                                false, lustro, ciasno });
            wynik.push_back({ nazwa, Rodzina::Przodkowie, 5, Wynik::Miesci, true, false, true, true, true });
        }
    }
    return wynik;
}

std::string nazwaTestu(const ::testing::TestParamInfo<Przypadek>& info)
{
    return nazwaPrzypadku(info.param);
}

struct WizardShipped : WizardFixture, ::testing::WithParamInterface<Przypadek> {
    QString savedPathTemplate;
    std::pair<QString, QString> savedPrefixes;
    /// The family built instead of the case's (the check of a refusal's count).
    std::optional<Przypadek> zamiast;

    const Przypadek& przypadek() const { return zamiast ? *zamiast : GetParam(); }

    void SetUp() override
    {
        WizardFixture::SetUp();
        UstawFormatDaty(QStringLiteral("dd-MMM-yyyy"), true);
        // The signs before the dates, as the program sets them from its settings by default.
        savedPrefixes = { FormatPrefiksDataUrGlobal, FormatPrefiksDataZgGlobal };
        FormatPrefiksDataUrGlobal = UstawieniaProgramu().FormatPrefiksDataUrGlobal;
        FormatPrefiksDataZgGlobal = UstawieniaProgramu().FormatPrefiksDataZgGlobal;
        savedPathTemplate = gPathTemplate;
        gPathTemplate = katalogSzablonow().path() + QLatin1Char('/');
        // The corner ornaments' face, as the program registers it at start-up.
        static const int czcionka
            = QFontDatabase::addApplicationFont(testsupport::assetPath(QStringLiteral("TarnikaFont.ttf")));
        (void)czcionka;
    }
    void TearDown() override
    {
        gPathTemplate = savedPathTemplate;
        std::tie(FormatPrefiksDataUrGlobal, FormatPrefiksDataZgGlobal) = savedPrefixes;
        WizardFixture::TearDown();
    }

    // A name of up to 30 characters.
    static std::pair<QString, QString> nazwaZwyklejDlugosci(int id)
    {
        QString imie = kImiona[id % kImiona.size()];
        const QString nazwisko = kNazwiska[(id * 7 / 3) % kNazwiska.size()];
        if (imie.size() + 1 + nazwisko.size() > 30)
            imie = imie.section(QLatin1Char(' '), 0, 0);
        return { imie, nazwisko };
    }

    // A person born on 15 March and, before 1950, died in 2001; a name of up to 30 characters, or of 40
    // to 55 when the case asks for long names.
    void dodajOsobe(int id, int plec, int rok)
    {
        QString imie, nazwisko;
        const Przypadek& p = przypadek();
        if (p.bardzoDlugie) {
            imie = kDlugieImiona[id % kDlugieImiona.size()];
            nazwisko = kDlugieNazwiska[(id * 7 / 3) % kDlugieNazwiska.size()];
            while (imie.size() + 1 + nazwisko.size() < 50)
                nazwisko += imie.size() + 1 + nazwisko.size() + 10 <= 57 ? QStringLiteral("-Kołodziej")
                                                                         : QStringLiteral("-Lis");
        } else if (p.zwykle && p.odmiana > 0) {
            imie = kInneImiona[(id * 3 + 5 * p.odmiana) % kInneImiona.size()];
            for (int k = 0; k < kInneNazwiska.size(); ++k) {
                nazwisko = kInneNazwiska[(id * 7 / 3 + 3 * p.odmiana + k) % kInneNazwiska.size()];
                if (imie.size() + 1 + nazwisko.size() >= 10 && imie.size() + 1 + nazwisko.size() <= 22)
                    break;
            }
        } else if (p.zwykle) {
            imie = kZwykleImiona[id % kZwykleImiona.size()];
            for (int k = 0; k < kZwykleNazwiska.size(); ++k) {
                nazwisko = kZwykleNazwiska[(id * 7 / 3 + k) % kZwykleNazwiska.size()];
                if (imie.size() + 1 + nazwisko.size() <= 20)
                    break;
            }
            // The wide one: the third sibling, the fourth grandchild.
            if (p.szeroki && (id == 202 || id == 1003))
                imie = QStringLiteral("Maksymilian Bartłomiej");
        } else if (przypadek().dlugie) {
            imie = kDlugieImiona[id % kDlugieImiona.size()];
            nazwisko = kDlugieNazwiska[(id * 7 / 3) % kDlugieNazwiska.size()];
            while (imie.size() + 1 + nazwisko.size() < 40)
                nazwisko += QStringLiteral("-Kołodziej");
            if (imie.size() + 1 + nazwisko.size() > 55)
                nazwisko = nazwisko.section(u'-', 0, 0) + QStringLiteral("-Lis");
        } else if (przypadek().krotkie) {
            imie = kKrotkieImiona[id % kKrotkieImiona.size()];
            nazwisko = kNazwiska[(id * 7 / 3) % kNazwiska.size()].left(12 - imie.size() - 1);
        } else {
            std::tie(imie, nazwisko) = nazwaZwyklejDlugosci(id);
        }
        if (!p.dziadek.isEmpty() && id < 200)
            std::tie(imie, nazwisko) = nazwaZwyklejDlugosci(id);
        if (!p.dziadek.isEmpty() && id == (p.dziadekMatki ? 30 : 20)) {
            imie = p.dziadek.section(u'|', 0, 0);
            nazwisko = p.dziadek.section(u'|', 1, 1);
        }
        if (p.dlugieSlowo && id == 203)
            nazwisko = QStringLiteral("Konstantynopolitańczykowianeczkówna");
        WT_Osoba o = osoba(id, imie, nazwisko, plec, rok);
        if (rok < 1950) {
            o.Zmarla = 1;
            o.DataZgonu.Punkt1.Dzien = 30;
            o.DataZgonu.Punkt1.Miesiac = 11;
            o.DataZgonu.Punkt1.Rok = 2001;
            o.DataZgonu.Punkt1.Data = TDateTimeZDaty(QDate(2001, 11, 30));
        }
        gBazaWT.DodajOsobe(o);
    }

    // Kinds "02" and "03": the proband 1 with n siblings 200.., parents 10, 11 and grandparents 20, 21,
    // 30, 31 (the last two missing when asked).
    void rodzina(int n, bool bezDziadkow)
    {
        dodajOsobe(1, 1, 1980);
        std::vector<int> dzieci { 1 };
        for (int i = 0; i < n; ++i) {
            dodajOsobe(200 + i, i % 2, 1975 + i);
            dzieci.push_back(200 + i);
        }
        dodajOsobe(10, 1, 1950);
        dodajOsobe(11, 0, 1952);
        for (int id : { 20, 21, 30, 31 })
            if (!bezDziadkow || id < 30)
                dodajOsobe(id, id % 2 == 0 ? 1 : 0, 1925);
        dodajRodzine(placementtest::rodzina(100, 10, 11, dzieci));
        dodajRodzine(placementtest::rodzina(101, 20, 21, { 10 }));
        if (!bezDziadkow)
            dodajRodzine(placementtest::rodzina(102, 30, 31, { 11 }));
    }

    // Kind "01": grandmother 50, grandfather 51 (unless missing), three children, n grandchildren spread
    // over them.
    void wnuki(int n, bool bezDziadka)
    {
        dodajOsobe(50, 0, 1940);
        if (!bezDziadka)
            dodajOsobe(51, 1, 1938);
        std::vector<int> rodziny[3];
        for (int i = 0; i < n; ++i) {
            dodajOsobe(1000 + i, i % 2, 1995 + i % 15);
            rodziny[i % 3].push_back(1000 + i);
        }
        for (int c = 0; c < 3; ++c) {
            dodajOsobe(60 + c, c % 2, 1965 + c);
            dodajRodzine(placementtest::rodzina(
                600 + c, c % 2 ? 60 + c : 70 + c, c % 2 ? 70 + c : 60 + c, rodziny[c]));
        }
        dodajRodzine(placementtest::rodzina(500, 51, 50, { 60, 61, 62 }));
    }

    // Kind "04": the ancestors of slot 1 over 7 generations, ids the slot numbers; with gaps, some lines
    // die out early.
    void przodkowie(bool luki)
    {
        for (int s = 1; s < 128; ++s)
            if (!luki || s < 4 || (s % 5 != 0 && (s / 2) % 5 != 0 && (s / 4) % 5 != 0))
                dodajOsobe(s, s % 2 == 0 ? 1 : 0, 1990 - 25 * int(std::log2(s)));
        for (int s = 1; s < 64; ++s)
            if (gBazaWT.ZnajdzOsobe(s))
                dodajRodzine(placementtest::rodzina(1000 + s, 2 * s, 2 * s + 1, { s }));
    }

    GF_WachlarzProjekt szablon() const
    {
        GF_WachlarzProjekt s;
        QString blad;
        EXPECT_TRUE(
            WczytajPlikProjektu(s, katalog().filePath(przypadek().szablon + QStringLiteral(".stnk")), &blad));
        return s;
    }

    // Each relative in their own place: no sibling covers the place the template gives another role (the
    // grandparents' on either side), every sibling lies below the rows above the sibling rows, and the
    // grandparents stay in their row.
    void sprawdzRole()
    {
        const GF_WachlarzProjekt wzor = szablon();
        const auto slot = [&](const char* rola) {
            const GF_DaneItem e = ZnajdzElementSzablonu(wzor.Dane, QString::fromLatin1(rola));
            return QRectF(e.X, e.Y, e.Width, e.Height);
        };
        const QRectF ja = slot("Ja");
        std::vector<QRectF> inne { ja, slot("Tata"), slot("Mama") };
        for (const char* rola : { "Dziadek", "Babcia" }) {
            const QRectF r = slot(rola);
            inne.push_back(r);
            inne.push_back(r.translated(2 * (ja.center().x() - r.center().x()), 0));
        }
        // "02" gives the fifth and later siblings a row of their own above the sibling slots.
        const double rzad = std::min(slot("Brat").top(), slot("Siostra").top())
            - (RodzajSzablonu(przypadek().szablon) == QLatin1String("02")
                    ? slot("Brat").height() + std::trunc(slot("Brat").height() * 0.3)
                    : 0.0);
        double powyzej = 0;
        for (const QRectF& r : inne)
            if (r.bottom() <= rzad)
                powyzej = std::max(powyzej, r.bottom());
        for (const GF_DaneItem& e : elementy(GF_TypOsoba)) {
            const QRectF ramka(e.X, e.Y, e.Width, e.Height);
            if (e.GenoID >= 200) {
                EXPECT_GT(ramka.top(), powyzej) << "sibling " << e.GenoID << " above the sibling rows";
                for (const QRectF& r : inne)
                    EXPECT_FALSE(ramka.intersects(r)) << "sibling " << e.GenoID << " in another role's place";
            } else if (e.GenoID >= 20 && e.GenoID < 40) {
                EXPECT_EQ(e.Y, slot(e.GenoID % 2 == 0 ? "Dziadek" : "Babcia").top()) << e.GenoID;
            }
        }
        // The paternal grandparents left of the proband's middle, the maternal ones right of it, in the
        // template's order.
        const double srodek = ja.center().x();
        std::map<int, double> x;
        for (const GF_DaneItem& e : elementy(GF_TypOsoba))
            x[e.GenoID] = e.X + e.Width / 2;
        if (x.count(20) && x.count(21)) {
            EXPECT_LT(x[20], srodek);
            EXPECT_LT(x[21], srodek);
            EXPECT_EQ(x[20] < x[21], slot("Dziadek").center().x() < slot("Babcia").center().x());
        }
        if (x.count(30) && x.count(20)) {
            EXPECT_NEAR(x[30] - srodek, srodek - x[20], 4.0) << "the two sides mirror each other";
        }
    }

    // The grandparents in their own row; no grandchild in the place of a missing grandfather.
    void sprawdzDziadkow()
    {
        const GF_WachlarzProjekt wzor = szablon();
        const GF_DaneItem babcia = ZnajdzElementSzablonu(wzor.Dane, QStringLiteral("Babcia"));
        const GF_DaneItem dziadek = ZnajdzElementSzablonu(wzor.Dane, QStringLiteral("Dziadek"));
        const QRectF miejsceDziadka(dziadek.X, dziadek.Y, dziadek.Width, dziadek.Height);
        const GF_DaneItem ona = osobaNaStronie(50);
        EXPECT_EQ(ona.Y, babcia.Y);
        EXPECT_LE(ona.X, babcia.X);
        for (const GF_DaneItem& e : elementy(GF_TypOsoba))
            if (e.GenoID >= 1000) {
                EXPECT_FALSE(QRectF(e.X, e.Y, e.Width, e.Height).intersects(miejsceDziadka))
                    << "grandchild " << e.GenoID << " in the grandfather's place";
            }
    }

    // One caption size per role: the persons of each role share their caption's size.
    void sprawdzRozmiary()
    {
        const auto rola = [&](int id) {
            switch (przypadek().rodzina) {
            case Rodzina::Rodzenstwo:
                return id == 1 ? 0 : id >= 200 ? 1 : id < 20 ? 2 : 3;
            case Rodzina::Wnuki:
                return id >= 1000 ? 1 : 0;
            case Rodzina::Wybrane:
                return id <= 8 ? 0 : 1;
            case Rodzina::Przodkowie:
                return -1;
            }
            return -1;
        };
        std::map<int, int> rozmiar;
        for (const GF_DaneItem& e : elementy(GF_TypOsoba)) {
            EXPECT_GE(e.Style.SignatureFrameFontSize, NajmniejszyPodpis) << e.GenoID;
            const int r = rola(e.GenoID);
            if (r < 0)
                continue;
            if (!rozmiar.count(r))
                rozmiar[r] = e.Style.SignatureFrameFontSize;
            EXPECT_EQ(e.Style.SignatureFrameFontSize, rozmiar[r])
                << "person " << e.GenoID << " of role " << r;
        }
    }

    static GF_DaneItem slotWzoru(const GF_WachlarzProjekt& wzor, const char* rola)
    {
        return ZnajdzElementSzablonu(wzor.Dane, QString::fromLatin1(rola));
    }

    // Where the template's own places put each relative: the wizard's placement of the Part for the
    // template's slots (no fitting), as (x, y, width, height) by person.
    std::map<int, QRectF> miejscaWlasne() const
    {
        const GF_WachlarzProjekt wzor = szablon();
        const Przypadek& p = przypadek();
        std::map<int, QRectF> wynik;
        const auto t = [](double v) { return std::trunc(v); };
        if (p.rodzina == Rodzina::Wnuki) {
            const GF_DaneItem b = slotWzoru(wzor, "Babcia"), d = slotWzoru(wzor, "Dziadek"),
                              w = slotWzoru(wzor, "Wnuczek");
            wynik[50] = QRectF(t(b.X), t(b.Y), b.Width, b.Height);
            wynik[51] = QRectF(t(d.X), t(d.Y), d.Width, d.Height);
            const int o = int(t(b.X + (d.X + d.Width - b.X) * 0.5)), m = int(t(b.Y - b.Height * 0.5));
            int u = int(t(w.Width)), v = int(t(w.Height));
            if (p.n >= 8) {
                u = int(t(u * 0.9));
                v = int(t(v * 0.9));
            }
            // The Part's table for eight and for ten or more (x in u, y in v; P: o - u/2).
            constexpr double P = 1e9;
            const std::vector<std::pair<double, double>> osiem { { P, -1 }, { -2, -0.9 }, { 1, -0.9 },
                { -2.9, 0.4 }, { 1.9, 0.4 }, { -2.2, 1.8 }, { 1.2, 1.8 }, { P, 2.2 } };
            const std::vector<std::pair<double, double>> dziesiec { { P, -1.3 }, { -2, -1.1 }, { 1, -1.1 },
                { -3.5, -1 }, { 2.5, -1 }, { -3.2, 0.4 }, { 2.2, 0.4 }, { -2.3, 1.8 }, { 1.3, 1.8 },
                { P, 2.2 } };
            EXPECT_TRUE(p.n == 8 || p.n >= 10) << "no table here for " << p.n;
            const auto& tabela = p.n == 8 ? osiem : dziesiec;
            // The grandchildren in the order the wizard lists them: by child, then by birth.
            std::vector<int> lista;
            for (int c = 0; c < 3; ++c)
                for (int i = c; i < p.n; i += 3)
                    lista.push_back(1000 + i);
            for (size_t i = 0; i < tabela.size() && i < lista.size(); ++i) {
                const auto [px, py] = tabela[i];
                wynik[lista[i]] = QRectF(px == P ? o - u / 2 : t(o + px * u), t(m + py * v), u, v);
            }
            return wynik;
        }
        const GF_DaneItem ja = slotWzoru(wzor, "Ja"), brat = slotWzoru(wzor, "Brat"),
                          siostra = slotWzoru(wzor, "Siostra");
        wynik[1] = QRectF(t(ja.X), t(ja.Y), ja.Width, ja.Height);
        for (const auto& [id, rola] : { std::pair { 10, "Tata" }, { 11, "Mama" } }) {
            const GF_DaneItem r = slotWzoru(wzor, rola);
            wynik[id] = QRectF(t(r.X), t(r.Y), r.Width, r.Height);
        }
        const double jaC = t(ja.X + ja.Width * 0.5);
        for (const auto& [id, rola, znak] : { std::tuple { 20, "Dziadek", -1.0 }, { 21, "Babcia", -1.0 },
                 { 30, "Dziadek", 1.0 }, { 31, "Babcia", 1.0 } }) {
            const GF_DaneItem r = slotWzoru(wzor, rola);
            const double dd = t(std::fabs(r.X + r.Width * 0.5 - jaC));
            if (!p.bezDziadkow || id < 30)
                wynik[id] = QRectF(t(jaC + znak * dd - r.Width * 0.5), t(r.Y), r.Width, r.Height);
        }
        const bool r02 = RodzajSzablonu(p.szablon) == QLatin1String("02");
        const bool parzyste = p.n % 2 == 0;
        const double halfW = parzyste ? t(brat.Width * 0.5) : 0;
        const double dy = p.n > 4 ? t(brat.Height * 0.3) : 0;
        const double yRow = t(ja.Y + 1.5 * ja.Height);
        int L = 1, R = 1;
        double LX = 0, RX = 0;
        for (int k = 1; k <= p.n; ++k) {
            double x = 0, y = yRow;
            const GF_DaneItem* rozmiar = &brat;
            if (r02) {
                if (k <= 4) {
                    const bool lewy = k % 2 == 1;
                    const GF_DaneItem& slot = lewy ? brat : siostra;
                    x = k <= 2 ? t(slot.X)
                        : lewy ? t(brat.X - brat.Width - 0.5 * brat.Width)
                               : t(siostra.X + siostra.Width + 0.5 * siostra.Width);
                    y = t(slot.Y + dy);
                    rozmiar = &slot;
                } else if (L == R) {
                    x = t(ja.X - t(L * brat.Width * 1.3));
                    y = t(brat.Y - brat.Height - t(brat.Height * 0.3));
                    ++L;
                } else {
                    x = t(ja.X + ja.Width + t(R * brat.Width * 0.3 + (R - 1) * brat.Width));
                    y = t(siostra.Y - brat.Height - t(siostra.Height * 0.3));
                    rozmiar = &siostra;
                    ++R;
                }
            } else if (!parzyste && k == 1) {
                x = t(ja.X + t((ja.Width - brat.Width) * 0.5));
                LX = x;
                RX = t(LX + brat.Width);
            } else if (parzyste && k == 1) {
                x = t(ja.X - brat.Width + halfW);
                LX = x;
            } else if (parzyste && k == 2) {
                x = t(ja.X + ja.Width - halfW);
                RX = t(ja.X + ja.Width - halfW + brat.Width);
            } else if (L == R) {
                x = t(LX - 1.5 * brat.Width * L);
                y = yRow - t(L * brat.Height * 0.2);
                ++L;
            } else {
                x = t(RX + (R - 1) * brat.Width + R * 0.5 * brat.Width);
                y = yRow - t(R * brat.Height * 0.2);
                ++R;
            }
            wynik[200 + k - 1] = QRectF(x, y, rozmiar->Width, rozmiar->Height);
        }
        return wynik;
    }

    // The caption size the template gives a person: its slot's, or its group's for the persons the
    // wizard places in the style of their group (grandchildren).
    int podpisWlasny(const GF_DaneItem& e) const
    {
        const GF_WachlarzProjekt wzor = szablon();
        if (e.GenoID >= 1000)
            return wzor.Grupy[size_t(e.PersonGroup)].SignatureFrameFontSize;
        const char* rola = e.GenoID == 1 ? "Ja"
            : e.GenoID == 10             ? "Tata"
            : e.GenoID == 11             ? "Mama"
            : e.GenoID == 50             ? "Babcia"
            : e.GenoID == 51             ? "Dziadek"
            : e.GenoID >= 200            ? (gBazaWT.ZnajdzOsobe(e.GenoID)->JestKobieta() ? "Siostra" : "Brat")
            : e.GenoID % 2 == 0          ? "Dziadek"
                                         : "Babcia";
        return slotWzoru(wzor, rola).Style.SignatureFrameFontSize;
    }

    // A family the template's own places hold keeps them, at the template's caption sizes; persons the
    // template gives no place (grandchildren beyond ten) keep the template's sizes too.
    void sprawdzWlasne()
    {
        const std::map<int, QRectF> miejsca = miejscaWlasne();
        int bezMiejsca = 0;
        for (const GF_DaneItem& e : elementy(GF_TypOsoba)) {
            EXPECT_EQ(e.Style.SignatureFrameFontSize, podpisWlasny(e)) << "caption size of " << e.GenoID;
            const auto it = miejsca.find(e.GenoID);
            if (it == miejsca.end()) {
                ++bezMiejsca;
                continue;
            }
            const QRectF r(e.X, e.Y, e.Width, e.Height);
            EXPECT_EQ(r, it->second) << "place of " << e.GenoID << ": " << r.x() << ' ' << r.y() << ' '
                                     << r.width() << ' ' << r.height() << " instead of " << it->second.x()
                                     << ' ' << it->second.y() << ' ' << it->second.width() << ' '
                                     << it->second.height();
        }
        EXPECT_EQ(bezMiejsca, przypadek().rodzina == Rodzina::Wnuki ? std::max(0, przypadek().n - 10) : 0);
    }

    // The siblings or grandchildren stand symmetric about their middle (the proband's or the
    // grandparents' middle): each one off the middle has a partner at the mirrored place at its height (up
    // to the whole points the template's places are cut to); and the siblings' places on either side
    // stand at even distances.
    void sprawdzSymetrie()
    {
        const GF_WachlarzProjekt wzor = szablon();
        const bool wnuki = przypadek().rodzina == Rodzina::Wnuki;
        double srodek;
        if (wnuki) {
            const GF_DaneItem b = slotWzoru(wzor, "Babcia"), d = slotWzoru(wzor, "Dziadek");
            srodek = std::trunc(b.X + (d.X + d.Width - b.X) * 0.5);
        } else {
            const GF_DaneItem ja = slotWzoru(wzor, "Ja");
            srodek = ja.X + ja.Width / 2;
        }
        std::vector<QPointF> miejsca; // centre's distance from the middle, top
        for (const GF_DaneItem& e : elementy(GF_TypOsoba))
            if (e.GenoID >= (wnuki ? 1000 : 200))
                miejsca.emplace_back(e.X + e.Width / 2 - srodek, e.Y);
        for (const QPointF& a : miejsca) {
            if (std::fabs(a.x()) < 4)
                continue;
            const bool para = std::any_of(miejsca.begin(), miejsca.end(), [&](const QPointF& b) {
                return std::fabs(a.x() + b.x()) <= 4 && std::fabs(a.y() - b.y()) <= 1;
            });
            EXPECT_TRUE(para) << "no mirrored place for the one at " << a.x() << ", " << a.y();
        }
        if (wnuki)
            return;
        // "03": one row rising outward; "02": rows at one height each.
        const bool jedenRzad = RodzajSzablonu(przypadek().szablon) == QLatin1String("03");
        std::map<int, std::vector<double>> prawe;
        for (const QPointF& a : miejsca)
            if (a.x() >= 4)
                prawe[jedenRzad ? 0 : int(a.y())].push_back(a.x());
        for (auto& [y, rzad] : prawe) {
            std::sort(rzad.begin(), rzad.end());
            for (size_t i = 2; i < rzad.size(); ++i) {
                EXPECT_NEAR(rzad[i] - rzad[i - 1], rzad[1] - rzad[0], 4.0)
                    << "uneven gaps in the row at " << y;
            }
        }
    }

    int rozwin(const QString& nazwa, int proband, const QList<int>& wybrane = {})
    {
        QString blad;
        EXPECT_TRUE(WczytajPlikProjektu(projekt, katalog().filePath(nazwa + QStringLiteral(".stnk")), &blad))
            << blad.toStdString();
        WyborKreatora w;
        w.NazwaSzablonu = nazwa;
        w.Proband = proband;
        w.WybraneOsoby = wybrane;
        const Przypadek& p = przypadek();
        if (p.rodzina == Rodzina::Przodkowie) {
            w.Wachlarz.Pokolenia = QString::number(p.n);
            w.Wachlarz.HidePerson = p.luki;
            w.Wachlarz.Mirror = p.lustro;
            if (p.ciasno) {
                for (QString* t : { &w.Wachlarz.MarginLeft, &w.Wachlarz.MarginRight, &w.Wachlarz.MarginTop,
                         &w.Wachlarz.MarginBottom })
                    *t = QStringLiteral("0");
                for (QString* t : { &w.Wachlarz.SpaceX, &w.Wachlarz.SpaceY, &w.Wachlarz.SpaceF })
                    *t = QStringLiteral("1");
            }
        }
        // The chooser's refusal is the one the expansion gives (and the chooser counts every grandchild).
        odmowaWybieraka = SzablonNieMiesci(w, katalog().path());
        return RozwinSzablon(nullptr, w);
    }

    static QDir katalog() { return katalogSzablonow(); }

    // The page as it prints: every person, line and text exported alone and measured on the pixels.
    void sprawdzTusz()
    {
        if (const QString folder = qEnvironmentVariable("TARNIKA_WIZARD_PNG"); !folder.isEmpty()) {
            QString blad;
            gWachlarzDraw.Export(&projekt,
                folder + u'/' + QString::fromStdString(nazwaPrzypadku(GetParam()))
                    + (zamiast ? QStringLiteral("_najwyzej_%1").arg(zamiast->n) : QString())
                    + QStringLiteral(".png"),
                GF_ExportPng, 72, gWachlarzDraw.MediaFolder, &blad);
        }
        inktest::Eksport eksport(gWachlarzDraw.MediaFolder);
        const double m = GF_WachlarzDraw::MmToPt(MarginesDrukuMm) - 0.5;
        const QRectF druk
            = QRectF(0, 0, GF_WachlarzDraw::CmToPt(projekt.Width), GF_WachlarzDraw::CmToPt(projekt.Height))
                  .adjusted(m, m, -m, -m);
        const std::vector<inktest::Tusz> narozniki = eksport.naroznikow(projekt);
        const inktest::Tusz teksty = eksport.tekstow(projekt);
        std::vector<inktest::Tusz> linie;
        for (const GF_DaneItem& e : projekt.Dane.Elementy)
            if (e.TypeItem == GF_TypLinia)
                linie.push_back(eksport.linii(projekt, e));
        std::vector<inktest::Tusz> osoby;
        std::vector<std::string> kto;
        for (const GF_DaneItem& e : projekt.Dane.Elementy) {
            if (e.TypeItem != GF_TypOsoba)
                continue;
            osoby.push_back(eksport.osoby(projekt, e));
            kto.push_back(
                QString(QString::number(e.GenoID) + u' ' + e.PersonForename + u' ' + e.PersonSurename)
                    .toStdString());
            EXPECT_FALSE(osoby.back().pusty()) << kto.back();
        }
        ASSERT_FALSE(osoby.empty());
        int styki = 0;
        for (size_t i = 0; i < osoby.size(); ++i) {
            const inktest::Tusz& t = osoby[i];
            const QRectF r = t.wPunktach();
            EXPECT_TRUE(druk.contains(r)) << kto[i] << " within 5 mm of the page's edge: " << r.left() << ' '
                                          << r.top() << ' ' << r.right() << ' ' << r.bottom();
            EXPECT_FALSE(inktest::stykaja(t, narozniki)) << kto[i] << " on a corner ornament";
            EXPECT_FALSE(inktest::stykaja(t, teksty)) << kto[i] << " on a text";
            for (const inktest::Tusz& l : linie)
                EXPECT_FALSE(inktest::stykaja(t, l)) << kto[i] << " crossed by a line";
            for (size_t j = i + 1; j < osoby.size(); ++j)
                if (inktest::stykaja(t, osoby[j])) {
                    ++styki;
                    ADD_FAILURE() << kto[i] << " touches " << kto[j];
                }
        }
        // The caption sizes by role: siblings or grandchildren, grandparents.
        int grupa = 0, dziadkowie = 0;
        for (const GF_DaneItem& e : elementy(GF_TypOsoba)) {
            if (e.GenoID >= 200)
                grupa = e.Style.SignatureFrameFontSize;
            else if (e.GenoID >= 20 && e.GenoID < 40)
                dziadkowie = e.Style.SignatureFrameFontSize;
        }
        std::cout << "[ink] " << nazwaPrzypadku(przypadek()) << (zamiast ? " (the count refused)" : "")
                  << ": " << osoby.size() << " persons, " << styki << " touching pairs; captions " << grupa
                  << " pt, grandparents " << dziadkowie << " pt\n";
    }

    // The case's family built and expanded on its template.
    int rozwinRodzine()
    {
        const Przypadek& p = przypadek();
        int proband = 1;
        QList<int> wybrane;
        switch (p.rodzina) {
        case Rodzina::Rodzenstwo:
            rodzina(p.n, p.bezDziadkow);
            break;
        case Rodzina::Wnuki:
            wnuki(p.n, p.bezDziadkow);
            proband = 50;
            break;
        case Rodzina::Wybrane:
            for (int id = 1; id <= p.n; ++id) {
                dodajOsobe(id, id % 2, 1930 + 3 * id);
                wybrane << id;
            }
            break;
        case Rodzina::Przodkowie:
            przodkowie(p.luki);
            break;
        }
        return rozwin(p.szablon, proband, wybrane);
    }

    // The count a refusal gives is one the template holds: a family of that many with ordinary names (10
    // to 20 characters) is built whole on it.
    void sprawdzNajwyzej(const QString& odmowa)
    {
        static const QRegularExpression liczba(QStringLiteral("mieści najwyżej (\\d+) "));
        const QRegularExpressionMatch m = liczba.match(odmowa);
        ASSERT_TRUE(m.hasMatch()) << odmowa.toStdString();
        const int najwyzej = m.captured(1).toInt();
        ASSERT_GT(najwyzej, 0) << odmowa.toStdString();
        zamiast = zwykla(GetParam().szablon, GetParam().rodzina, najwyzej);
        gBazaWT = WT_Baza();
        gBazaWT.FolderPobierania = gPathDownload;
        gBazaWT.PlikDanych = QStringLiteral("/dane/rodzina.wt");
        komunikaty.clear();
        ASSERT_EQ(rozwinRodzine(), 1) << "the count refused: " << najwyzej;
        EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'\n').toStdString();
        EXPECT_TRUE(odmowaWybieraka.isEmpty()) << odmowaWybieraka.toStdString();
        EXPECT_EQ(elementy(GF_TypOsoba).size(),
            size_t(najwyzej + (GetParam().rodzina == Rodzina::Rodzenstwo ? 7 : 0)));
        sprawdzTusz();
    }

    QString odmowaWybieraka;
};

} // namespace

TEST_P(WizardShipped, PrintsEveryNameWholeOrSaysSo)
{
    const Przypadek& p = GetParam();
    const int wynik = rozwinRodzine();
    if (p.rodzina == Rodzina::Wnuki && p.n > 20) {
        // The chooser refuses more grandchildren than any template takes; the expansion called without it
        // places the first 20 and names those left out.
        EXPECT_TRUE(odmowaWybieraka.contains(QStringLiteral("mieści najwyżej")))
            << odmowaWybieraka.toStdString();
        EXPECT_TRUE(odmowaWybieraka.contains(QStringLiteral("a wybrana osoba ma ich %1.").arg(p.n)))
            << odmowaWybieraka.toStdString();
        EXPECT_TRUE(odmowaWybieraka.endsWith(QStringLiteral(" Nie pomieści ich żaden szablon tego rodzaju.")))
            << odmowaWybieraka.toStdString();
        std::cout << "[refusal] " << nazwaPrzypadku(p) << ": " << odmowaWybieraka.toStdString() << '\n';
        ASSERT_EQ(wynik, 1);
        ASSERT_EQ(komunikaty.size(), 1);
        EXPECT_TRUE(komunikaty[0].startsWith(
            QStringLiteral("Maksymalnie można wstawić 20 wnuków! Pominięto wnuki: ")))
            << komunikaty[0].toStdString();
        EXPECT_EQ(elementy(GF_TypOsoba).size(), size_t(22));
        sprawdzTusz();
        return;
    }
    if (p.wynik != Wynik::Miesci) {
        // One message naming the template and what it holds or whose names it cannot print whole, nothing
        // placed: the template as it was opened.
        EXPECT_EQ(wynik, 0);
        ASSERT_EQ(komunikaty.size(), 1);
        const QString& tekst = komunikaty[0];
        std::cout << "[refusal] " << nazwaPrzypadku(p) << ": " << tekst.toStdString() << '\n';
        EXPECT_EQ(tekst, odmowaWybieraka);
        EXPECT_TRUE(tekst.startsWith(QStringLiteral("Szablon „") + PierwszaWielka(p.szablon.mid(6)) + u'”'))
            << tekst.toStdString();
        if (p.wynik == Wynik::Mniej) {
            // The count, and the true one.
            EXPECT_TRUE(tekst.contains(QStringLiteral("mieści najwyżej"))) << tekst.toStdString();
            EXPECT_TRUE(tekst.contains(p.rodzina == Rodzina::Wybrane
                    ? QStringLiteral(", a wybrano %1.").arg(p.n)
                    : QStringLiteral(", a wybrana osoba ma ich %1.").arg(p.n)))
                << tekst.toStdString();
        } else {
            EXPECT_TRUE(tekst.contains(QStringLiteral("pomieści w całości podpis"))
                || tekst.contains(QStringLiteral("pomieści też w całości podpis")))
                << tekst.toStdString();
        }
        // Where the page holds as many persons of ordinary names, the long names are the cause: no count,
        // and every one of the group whose long name it cannot print whole is named.
        const bool liczbaWZakresie = (p.rodzina == Rodzina::Rodzenstwo && p.n <= 16)
            || (p.rodzina == Rodzina::Wybrane && (duzy(p.szablon) ? p.n <= 20 : p.n <= 11));
        if (p.wynik == Wynik::Nazwy && (p.dlugie || p.bardzoDlugie) && liczbaWZakresie) {
            EXPECT_FALSE(tekst.contains(QStringLiteral("mieści najwyżej"))) << tekst.toStdString();
            const int pierwszy = p.rodzina == Rodzina::Rodzenstwo ? 200 : 9;
            const int ostatni = p.rodzina == Rodzina::Rodzenstwo ? 200 + p.n - 1 : p.n;
            for (int id = pierwszy; id <= ostatni && (duzy(p.szablon) || p.rodzina == Rodzina::Wybrane);
                 ++id) {
                const WT_Osoba* o = gBazaWT.ZnajdzOsobe(id);
                ASSERT_NE(o, nullptr);
                EXPECT_TRUE(tekst.contains(o->Imiona + u' ' + o->Nazwisko))
                    << "not named: " << id << ' ' << tekst.toStdString();
            }
        }
        // One sibling's surname is a word too long to break: that sibling is named, no count.
        if (p.dlugieSlowo) {
            EXPECT_FALSE(tekst.contains(QStringLiteral("mieści najwyżej"))) << tekst.toStdString();
            EXPECT_TRUE(tekst.contains(QStringLiteral("Konstantynopolitańczykowianeczkówna")))
                << tekst.toStdString();
        }
        if (p.rodzina == Rodzina::Wybrane && p.n > 20) {
            // No gallery holds more than twenty.
            EXPECT_TRUE(tekst.contains(QStringLiteral(" Nie pomieści ich żaden szablon tego rodzaju.")))
                << tekst.toStdString();
            EXPECT_FALSE(tekst.contains(QStringLiteral("Wybierz szablon"))) << tekst.toStdString();
        } else if (!duzy(p.szablon)) {
            EXPECT_TRUE(tekst.endsWith(DuzyFormat + QStringLiteral("”."))) << tekst.toStdString();
        }
        const GF_WachlarzProjekt wzor = szablon();
        ASSERT_EQ(projekt.Dane.Elementy.size(), wzor.Dane.Elementy.size());
        for (size_t i = 0; i < wzor.Dane.Elementy.size(); ++i) {
            EXPECT_EQ(projekt.Dane.Elementy[i].GenoID, -1);
            EXPECT_EQ(projekt.Dane.Elementy[i].PersonInfo, wzor.Dane.Elementy[i].PersonInfo);
            EXPECT_EQ(projekt.Dane.Elementy[i].X, wzor.Dane.Elementy[i].X);
        }
        if (p.wynik == Wynik::Mniej)
            sprawdzNajwyzej(tekst);
        return;
    }
    ASSERT_EQ(wynik, 1) << komunikaty.join(u'\n').toStdString();
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'\n').toStdString();
    EXPECT_TRUE(odmowaWybieraka.isEmpty()) << odmowaWybieraka.toStdString();
    if (p.rodzina == Rodzina::Rodzenstwo) {
        EXPECT_EQ(elementy(GF_TypOsoba).size(), size_t((p.bezDziadkow ? 5 : 7) + p.n));
    } else if (p.rodzina == Rodzina::Wnuki) {
        EXPECT_EQ(elementy(GF_TypOsoba).size(), size_t((p.bezDziadkow ? 1 : 2) + p.n));
    } else if (p.rodzina == Rodzina::Wybrane) {
        EXPECT_GE(elementy(GF_TypOsoba).size(), size_t(p.n));
    }
    sprawdzRozmiary();
    if (p.rodzina == Rodzina::Rodzenstwo)
        sprawdzRole();
    if (p.rodzina == Rodzina::Wnuki)
        sprawdzDziadkow();
    if (p.wlasne)
        sprawdzWlasne();
    if (p.symetria)
        sprawdzSymetrie();
    for (const GF_DaneItem& e : elementy(GF_TypOsoba))
        if (e.GenoID >= 200 && e.GenoID < 1000) {
            EXPECT_GE(e.Style.SignatureFrameFontSize, p.podpis) << "sibling " << e.GenoID;
        } else if (e.GenoID >= 20 && e.GenoID < 40) {
            EXPECT_GE(e.Style.SignatureFrameFontSize, p.podpisDziadkow) << "grandparent " << e.GenoID;
        } else if (e.GenoID >= 1000) {
            EXPECT_GE(e.Style.SignatureFrameFontSize, p.podpisWnukow) << "grandchild " << e.GenoID;
        }
    sprawdzTusz();
}

INSTANTIATE_TEST_SUITE_P(Shipped, WizardShipped, ::testing::ValuesIn(przypadki()), nazwaTestu);
