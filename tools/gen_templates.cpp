// Writes the program folder's wizard templates (assets/Template/): one project file per template with
// its placeholder persons, a preview picture drawn by the program's own exporter, and one description
// file per kind. Built and run on demand by tools/gen_templates.sh; the output is committed.
//
// Kinds: "01" grandparents with their grandchildren, "02" the chosen person with siblings, parents and
// grandparents, "03" the same with the siblings in one row below, "04" the ancestor fan, "05" chosen
// persons in numbered slots "1" to "8".

#include "model/GfPlikProjektu.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/Wachlarz.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

QString gAssets;
QString gOut;

struct Slot {
    QString rola;
    double x, y, w, h;
    int grupa;
};

struct Tekst {
    QString tekst;
    double x, y;
    int rozmiar;
    int kolor;
};

struct Szablon {
    QString nazwa;
    QString motyw;
    std::vector<Slot> sloty;
    std::vector<Tekst> teksty;
    bool wachlarz = false;
    double szerokoscCm = 29.7, wysokoscCm = 21.0; // the page
    /// The caption size of the groups of persons placed without a slot's style (0: as is).
    int podpisOsob = 0;
};

// A photo of 3 x 4 cm in points, and a smaller one for grandchildren and siblings.
constexpr double PW = 85, PH = 113;
constexpr double MW = 68, MH = 91;

GF_DaneItem osoba(const GF_WachlarzProjekt& p, const Slot& s)
{
    GF_DaneItem e;
    e.TypeItem = GF_TypOsoba;
    e.PersonInfo = s.rola;
    e.X = s.x;
    e.Y = s.y;
    e.Width = s.w;
    e.Height = s.h;
    e.PersonGroup = s.grupa;
    e.Style = p.ParametryGrupy(s.grupa);
    return e;
}

GF_DaneItem tekst(const Tekst& t)
{
    GF_DaneItem e;
    e.TypeItem = GF_TypTekst;
    e.TextFont = QStringLiteral("DejaVu Serif");
    e.TextSize = t.rozmiar;
    e.TextColor = t.kolor;
    e.TextD = t.tekst;
    e.TextR = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Serif;}}\\qc\\f0\\fs")
        + QString::number(t.rozmiar * 2) + QStringLiteral(" ") + t.tekst + QStringLiteral("\\par}");
    e.TextAlign = 1;
    e.X = t.x;
    e.Y = t.y;
    return e;
}

bool zapisz(const Szablon& s, const QString& media)
{
    GF_WachlarzProjekt p;
    QString blad;
    if (!WczytajPlikProjektu(p, gAssets + QStringLiteral("/pl_empty.stnk"), &blad)) {
        std::fprintf(stderr, "%s\n", qPrintable(blad));
        return false;
    }
    p.Tlo.Theme = s.motyw;
    p.Width = s.szerokoscCm;
    p.Height = s.wysokoscCm;
    // The groups a person falls in by sex and age (women, men, girls, boys).
    if (s.podpisOsob > 0)
        for (int g = 0; g < 4; ++g)
            p.Grupy[g].SignatureFrameFontSize = s.podpisOsob;
    for (const Slot& slot : s.sloty)
        p.Dane.Dodaj(osoba(p, slot));
    for (const Tekst& t : s.teksty)
        p.Dane.Dodaj(tekst(t));
    const QString plik = gOut + QLatin1Char('/') + s.nazwa;
    if (!ZapiszPlikProjektu(p, plik + QStringLiteral(".stnk"), true, &blad)) {
        std::fprintf(stderr, "%s\n", qPrintable(blad));
        return false;
    }
    // The preview shows what the wizard makes of the template: for the fan, the empty chart.
    GF_WachlarzProjekt podglad;
    WczytajPlikProjektu(podglad, plik + QStringLiteral(".stnk"), &blad);
    gWachlarzDraw.Project = &podglad;
    if (s.wachlarz) {
        ParametryWachlarza parametry;
        parametry.Pokolenia = QStringLiteral("4");
        WstawWachlarz(-1, parametry);
    }
    const QString tymczasowy = media + QStringLiteral("/podglad.png");
    const double dpi = 400.0 / (podglad.Width / 2.54);
    if (!gWachlarzDraw.Export(&podglad, tymczasowy, GF_ExportPng, int(dpi), media, &blad)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(s.nazwa), qPrintable(blad));
        gWachlarzDraw.Project = nullptr;
        return false;
    }
    gWachlarzDraw.Project = nullptr;
    QImage obraz(tymczasowy);
    obraz = obraz.scaledToWidth(400, Qt::SmoothTransformation);
    return obraz.save(plik + QStringLiteral(".jpg"), "JPG", 88);
}

// The description of a kind ("01": pl_01.txt) or of one template (its full name).
void opis(const QString& rodzaj, const QString& tekst)
{
    const QString nazwa = rodzaj.size() == 2 ? QStringLiteral("pl_") + rodzaj : rodzaj;
    QFile f(gOut + QLatin1Char('/') + nazwa + QStringLiteral(".txt"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(tekst.toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    gAssets = root + QStringLiteral("/assets");
    gOut = gAssets + QStringLiteral("/Template");
    QDir().mkpath(gOut);
    QTemporaryDir tmp;
    gPathProgram = gAssets;
    // The corner ornaments' face, as the program registers it at start-up, so the previews show them.
    QFontDatabase::addApplicationFont(gAssets + QStringLiteral("/TarnikaFont.ttf"));
    gView.ThemeCatalog.Load(gAssets + QStringLiteral("/Background/"), tmp.filePath(QStringLiteral("Motywy")),
        QString(), tmp.path());

    // A4 landscape, and A3 landscape for the larger variants: k scales positions and photo sizes alike, so
    // the large format is the small one enlarged, with bigger photos and its rows over the whole page.
    constexpr double A4W = 842;
    constexpr double k3 = 1.4142;
    std::vector<Szablon> szablony;
    const auto duzy = [&](Szablon s, const QString& nazwa) {
        s.nazwa = nazwa;
        s.szerokoscCm = 42.0;
        s.wysokoscCm = 29.7;
        return s;
    };

    // Kind 01: the grandparents in the middle, the grandchildren around them in the wizard's ring of places
    // (up to ten; the ring's unit is the "Wnuczek" photo, nine tenths of it from eight grandchildren on).
    // The grandparents are as small and as near each other as lets the ring hold them with their
    // captions: its places stand clear of them, of the title and of the corner ornaments, with captions of
    // ordinary first names at the template's size (10 points on the small page).
    const auto rodzaj01 = [&](double k) {
        const double cx = A4W * k / 2;
        const double bw = 72 * k, bh = 96 * k, ww = 87 * k, wh = 120 * k;
        Szablon s { QString(), QStringLiteral("KORZ_dr2"),
            {
                { QStringLiteral("Babcia"), cx - 50 * k - bw / 2, 248 * k, bw, bh, 7 },
                { QStringLiteral("Dziadek"), cx + 50 * k - bw / 2, 248 * k, bw, bh, 8 },
                { QStringLiteral("Wnuczek"), cx - ww / 2, 248 * k - bh / 2 - wh, ww, wh, 3 },
            },
            { { QStringLiteral("Dziadkowie i wnuki"), cx - 150, 16, 24, 0x1E3987 } } };
        s.podpisOsob = k > 1 ? 0 : 10;
        return s;
    };
    Szablon s01 = rodzaj01(1);
    s01.nazwa = QStringLiteral("pl_01_dziadkowie i wnuki");
    szablony.push_back(s01);
    szablony.push_back(duzy(rodzaj01(k3), QStringLiteral("pl_01_dziadkowie i wnuki, duży format")));

    // Every photo frame and caption keeps 5 mm from the page edge, and no photo reaches into the corner
    // ornaments' squares (4 cm from 1 cm off the side edges): the grandparents' photos stand between the
    // top ornaments, their captions below the ornaments' band.
    //
    // Kind 02: the chosen person low in the middle, siblings beside, parents and grandparents above.
    // Rows: grandparents, parents, the chosen person with the sibling slots; each row leaves room below
    // its photos for captions of three lines; grandparent centres 150 points apart (A4).
    // The parents' photos are a little smaller and the sibling slots a little higher than the chosen
    // person, so that the siblings' captions end above the lower ornaments and below the parents'.
    const auto rodzaj02 = [&](double k) {
        const double cx = A4W * k / 2;
        const double pw = PW * k, ph = PH * k, mw = MW * k, mh = MH * k;
        const double rw = 70 * k, rh = 93 * k;
        return Szablon { QString(), QStringLiteral("KLAS_dr4"),
            {
                { QStringLiteral("Ja"), cx - pw / 2, 340 * k, pw, ph, 4 },
                { QStringLiteral("Brat"), cx - pw / 2 - mw - 110 * k, 330 * k, mw, mh, 1 },
                { QStringLiteral("Siostra"), cx + pw / 2 + 110 * k, 330 * k, mw, mh, 0 },
                { QStringLiteral("Tata"), cx - rw - 50 * k, 172 * k, rw, rh, 6 },
                { QStringLiteral("Mama"), cx + 50 * k, 172 * k, rw, rh, 5 },
                { QStringLiteral("Dziadek"), cx - 225 * k - mw / 2, 18 * k, mw, mh, 8 },
                { QStringLiteral("Babcia"), cx - 75 * k - mw / 2, 18 * k, mw, mh, 7 },
            },
            {} };
    };
    Szablon s02 = rodzaj02(1);
    s02.nazwa = QStringLiteral("pl_02_rodzina z rodzeństwem");
    szablony.push_back(s02);
    szablony.push_back(duzy(rodzaj02(k3), QStringLiteral("pl_02_rodzina z rodzeństwem, duży format")));

    // Kind 03: grandparents on top; the parents beside the chosen person; the siblings in a row below
    // (1.5 photo heights below the chosen person's top, so a tall photo leaves room for its caption). The
    // row rises outward under the parents: their photos are a little smaller, so their captions end above
    // its outer places, and the row's places spread over the page stay clear of the lower ornaments.
    const auto rodzaj03 = [&](double k) {
        const double cx = A4W * k / 2;
        const double mw = MW * k, mh = MH * k;
        const double jw = 96 * k, jh = 130 * k, rw = 70 * k, rh = 93 * k;
        return Szablon { QString(), QStringLiteral("PODST_dr15"),
            {
                { QStringLiteral("Ja"), cx - jw / 2, 174 * k, jw, jh, 4 },
                { QStringLiteral("Brat"), cx - mw / 2, 369 * k, mw, mh, 1 },
                { QStringLiteral("Siostra"), cx + mw, 369 * k, mw, mh, 0 },
                { QStringLiteral("Tata"), cx - 200 * k - rw / 2, 174 * k, rw, rh, 6 },
                { QStringLiteral("Mama"), cx + 200 * k - rw / 2, 174 * k, rw, rh, 5 },
                { QStringLiteral("Dziadek"), cx - 225 * k - mw / 2, 17 * k, mw, mh, 8 },
                { QStringLiteral("Babcia"), cx - 75 * k - mw / 2, 17 * k, mw, mh, 7 },
            },
            {} };
    };
    Szablon s03 = rodzaj03(1);
    s03.nazwa = QStringLiteral("pl_03_rodzina w rzędzie");
    szablony.push_back(s03);
    szablony.push_back(duzy(rodzaj03(k3), QStringLiteral("pl_03_rodzina w rzędzie, duży format")));

    // Kind 04: the ancestor fan is built on an empty page.
    Szablon fan { QStringLiteral("pl_04_wachlarz przodków"), QStringLiteral("OBRAZ_pergamin"), {}, {} };
    fan.wachlarz = true;
    szablony.push_back(fan);

    // Kind 05: eight numbered slots in two rows, the first below the top ornaments' band; the larger page
    // keeps its lower half free for the persons beyond the eighth.
    const auto rodzaj05 = [&](double k, double gora, double krokX, double krokY, double skala) {
        const double cx = A4W * k / 2;
        const double pw = PW * skala, ph = PH * skala;
        Szablon s { QString(), QStringLiteral("GALE_dr1"), {},
            { { QStringLiteral("Nasza rodzina"), cx - 140, 16, 24, 0x233D55 } } };
        for (int i = 0; i < 8; ++i) {
            const int wiersz = i / 4, kolumna = i % 4;
            s.sloty.push_back({ QString::number(i + 1), cx + (kolumna - 1.5) * krokX - pw / 2,
                gora + wiersz * krokY, pw, ph, 9 });
        }
        return s;
    };
    Szablon s05 = rodzaj05(1, 118, 190, 180, 1);
    s05.nazwa = QStringLiteral("pl_05_galeria ośmiu osób");
    szablony.push_back(s05);
    szablony.push_back(
        duzy(rodzaj05(k3, 80, 250, 225, 1.2), QStringLiteral("pl_05_galeria dwudziestu osób, duży format")));

    int bledy = 0;
    for (const Szablon& s : szablony) {
        if (!zapisz(s, tmp.path()))
            ++bledy;
        else
            std::printf("%s\n", qPrintable(s.nazwa));
    }

    opis(QStringLiteral("01"),
        QStringLiteral("Dziadkowie i ich wnuki.\n\nWybierz babcię lub dziadka: kreator umieści wybraną osobę "
                       "i jej współmałżonka pośrodku strony, a wokół nich wszystkie wnuki (do 20 osób). Przy "
                       "wielu wnukach ich zdjęcia będą mniejsze; większe zmieszczą się na szablonie w dużym "
                       "formacie."));
    opis(QStringLiteral("pl_01_dziadkowie i wnuki, duży format"),
        QStringLiteral("Dziadkowie i ich wnuki na stronie A3.\n\nWybierz babcię lub dziadka: kreator umieści "
                       "wybraną osobę i jej współmałżonka pośrodku strony, a wokół nich wszystkie wnuki "
                       "(do 20 osób)."));
    opis(QStringLiteral("02"),
        QStringLiteral(
            "Rodzina wybranej osoby: rodzeństwo, rodzice oraz dziadkowie ze strony ojca i matki.\n\n"
            "Wybierz osobę główną: kreator wstawi ją na dole strony, obok niej braci i siostry, "
            "nad nią rodziców, a najwyżej obie pary dziadków. Na stronie A4 mieści się do 6 rodzeństwa; "
            "przy większej liczbie, a także przy długich imionach i nazwiskach, wybierz szablon w dużym "
            "formacie."));
    opis(QStringLiteral("pl_02_rodzina z rodzeństwem, duży format"),
        QStringLiteral(
            "Rodzina wybranej osoby na stronie A3: rodzeństwo, rodzice oraz dziadkowie ze strony ojca "
            "i matki.\n\nWybierz osobę główną: kreator wstawi ją na dole strony, obok niej braci i siostry "
            "(do 16 osób), nad nią rodziców, a najwyżej obie pary dziadków. Zdjęcia są większe niż na "
            "stronie "
            "A4 i jest więcej miejsca na długie imiona i nazwiska."));
    opis(QStringLiteral("03"),
        QStringLiteral(
            "Rodzina wybranej osoby z rodzeństwem w jednym rzędzie.\n\nWybierz osobę główną: "
            "kreator wstawi obok niej rodziców, nad nimi dziadków, a braci i siostry w rzędzie pod nią. "
            "Na stronie A4 mieści się do 8 rodzeństwa, przy licznym rodzeństwie zdjęcia będą mniejsze; "
            "przy większej liczbie, a także przy długich imionach i nazwiskach, wybierz szablon w dużym "
            "formacie."));
    opis(QStringLiteral("pl_03_rodzina w rzędzie, duży format"),
        QStringLiteral(
            "Rodzina wybranej osoby z rodzeństwem w jednym rzędzie, na stronie A3.\n\nWybierz osobę "
            "główną: kreator wstawi obok niej rodziców, nad nimi dziadków, a braci i siostry (do 20 osób) "
            "w rzędach pod nią. Zdjęcia są większe niż na stronie A4 i jest więcej miejsca "
            "na długie imiona i nazwiska."));
    opis(QStringLiteral("04"),
        QStringLiteral(
            "Wachlarz przodków: kolejne pokolenia przodków wybranej osoby.\n\nNa następnej stronie "
            "ustaw liczbę pokoleń, wymiary zdjęć, marginesy i odstępy. Bez wybranej osoby powstanie "
            "pusty wachlarz do samodzielnego wypełnienia."));
    opis(QStringLiteral("05"),
        QStringLiteral(
            "Dowolnie wybrane osoby.\n\nWybierz do 8 osób: zajmą one ponumerowane miejsca "
            "szablonu. Kolejne trzy (przy krótkich imionach i nazwiskach cztery) zostaną ułożone pod "
            "nimi, z mniejszymi zdjęciami. Przy większej liczbie wybierz galerię dwudziestu osób."));
    opis(QStringLiteral("pl_05_galeria dwudziestu osób, duży format"),
        QStringLiteral("Dowolnie wybrane osoby na stronie A3.\n\nWybierz do 20 osób: pierwsze osiem zajmie "
                       "ponumerowane miejsca szablonu, kolejne zostaną ułożone w rzędach w dolnej części "
                       "strony."));
    return bledy == 0 ? 0 : 1;
}
