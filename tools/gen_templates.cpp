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

void opis(const QString& rodzaj, const QString& tekst)
{
    QFile f(gOut + QStringLiteral("/pl_") + rodzaj + QStringLiteral(".txt"));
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
    gView.ThemeCatalog.Load(gAssets + QStringLiteral("/Background/"), tmp.filePath(QStringLiteral("Motywy")),
        QString(), tmp.path());

    const double W = 842, H = 595; // A4 landscape in points
    const double cx = W / 2;
    std::vector<Szablon> szablony;

    // Kind 01: the grandparents in the middle, the grandchildren around them.
    szablony.push_back({ QStringLiteral("pl_01_dziadkowie i wnuki"), QStringLiteral("KORZ_dr2"),
        {
            { QStringLiteral("Babcia"), cx - PW - 8, 300, PW, PH, 7 },
            { QStringLiteral("Dziadek"), cx + 8, 300, PW, PH, 8 },
            { QStringLiteral("Wnuczek"), cx - MW / 2, 110, MW, MH, 3 },
        },
        { { QStringLiteral("Dziadkowie i wnuki"), cx - 150, 30, 28, 0x1E3987 } } });

    // Kind 02: the chosen person low in the middle, siblings beside, parents and grandparents above.
    szablony.push_back({ QStringLiteral("pl_02_rodzina z rodzeństwem"), QStringLiteral("KLAS_dr4"),
        {
            { QStringLiteral("Ja"), cx - PW / 2, 390, PW, PH, 4 },
            // Centres far enough apart that captions with both dates do not touch.
            { QStringLiteral("Brat"), cx - PW / 2 - MW - 100, 450, MW, MH, 1 },
            { QStringLiteral("Siostra"), cx + PW / 2 + 100, 450, MW, MH, 0 },
            { QStringLiteral("Tata"), cx - PW - 60, 270, PW, PH, 6 },
            { QStringLiteral("Mama"), cx + 60, 270, PW, PH, 5 },
            { QStringLiteral("Dziadek"), cx - 290 - PW / 2, 100, PW, PH, 8 },
            { QStringLiteral("Babcia"), cx - 100 - PW / 2, 100, PW, PH, 7 },
        },
        {} });

    // Kind 03: the siblings in a row under the chosen person.
    szablony.push_back({ QStringLiteral("pl_03_rodzina w rzędzie"), QStringLiteral("PODST_dr15"),
        {
            { QStringLiteral("Ja"), cx - PW / 2, 250, PW, PH, 4 },
            { QStringLiteral("Brat"), cx - MW / 2, 420, MW, MH, 1 },
            { QStringLiteral("Siostra"), cx + MW, 420, MW, MH, 0 },
            { QStringLiteral("Tata"), cx - PW - 50, 90, PW, PH, 6 },
            { QStringLiteral("Mama"), cx + 50, 90, PW, PH, 5 },
            { QStringLiteral("Dziadek"), 40, 40, PW, PH, 8 },
            { QStringLiteral("Babcia"), 40 + PW + 20, 40, PW, PH, 7 },
        },
        {} });

    // Kind 04: the ancestor fan is built on an empty page.
    Szablon fan { QStringLiteral("pl_04_wachlarz przodków"), QStringLiteral("OBRAZ_pergamin"), {}, {} };
    fan.wachlarz = true;
    szablony.push_back(fan);

    // Kind 05: eight numbered slots in two rows.
    Szablon galeria { QStringLiteral("pl_05_galeria ośmiu osób"), QStringLiteral("GALE_dr1"), {},
        { { QStringLiteral("Nasza rodzina"), cx - 140, 24, 28, 0x233D55 } } };
    for (int i = 0; i < 8; ++i) {
        const int wiersz = i / 4, kolumna = i % 4;
        galeria.sloty.push_back(
            { QString::number(i + 1), 120 + kolumna * 160.0, 110 + wiersz * 220.0, PW, PH, 9 });
    }
    szablony.push_back(galeria);

    int bledy = 0;
    for (const Szablon& s : szablony) {
        if (!zapisz(s, tmp.path()))
            ++bledy;
        else
            std::printf("%s\n", qPrintable(s.nazwa));
    }

    opis(QStringLiteral("01"),
        QStringLiteral("Dziadkowie i ich wnuki.\n\nWybierz babcię lub dziadka: kreator umieści wybraną osobę "
                       "i jej współmałżonka pośrodku strony, a wokół nich wszystkie wnuki (do 20 osób)."));
    opis(QStringLiteral("02"),
        QStringLiteral(
            "Rodzina wybranej osoby: rodzeństwo, rodzice oraz dziadkowie ze strony ojca i matki.\n\n"
            "Wybierz osobę główną: kreator wstawi ją na dole strony, obok niej braci i siostry, "
            "nad nią rodziców, a najwyżej obie pary dziadków."));
    opis(QStringLiteral("03"),
        QStringLiteral(
            "Rodzina wybranej osoby z rodzeństwem w jednym rzędzie.\n\nWybierz osobę główną: "
            "kreator wstawi nad nią rodziców i dziadków, a braci i siostry w łagodnie wznoszącym się "
            "rzędzie pod nią."));
    opis(QStringLiteral("04"),
        QStringLiteral(
            "Wachlarz przodków: kolejne pokolenia przodków wybranej osoby.\n\nNa następnej stronie "
            "ustaw liczbę pokoleń, wymiary zdjęć, marginesy i odstępy. Bez wybranej osoby powstanie "
            "pusty wachlarz do samodzielnego wypełnienia."));
    opis(QStringLiteral("05"),
        QStringLiteral("Dowolnie wybrane osoby.\n\nWybierz do 20 osób: pierwsze osiem zajmie ponumerowane "
                       "miejsca szablonu, kolejne zostaną ułożone kaskadowo na stronie."));
    return bledy == 0 ? 0 : 1;
}
