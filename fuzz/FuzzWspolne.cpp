#include "fuzz/FuzzWspolne.h"

#include "genealogy/Osobatekst.h"
#include "genealogy/WtBaza.h"
#include "model/Globalneunit.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace fuzz {

namespace {

    QTemporaryDir* working()
    {
        static QTemporaryDir* dir
            = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tarnika-fuzz-XXXXXX"));
        return dir;
    }

} // namespace

void Przygotuj()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tarnika-fuzz";
    static char* argv[] = { name, nullptr };
    new QGuiApplication(argc, argv);
    const QString folder = Folder();
    gPathProgram = QStringLiteral(TARNIKA_FUZZ_PROGRAM);
    gPathTemp = folder + QStringLiteral("/Temp/");
    gPathTemplate = gPathProgram + QStringLiteral("/Template/");
    QDir().mkpath(gPathTemp);
}

QString Folder()
{
    return working()->path();
}

QString Zapisz(const std::uint8_t* data, std::size_t size, const QString& name)
{
    const QString path = Folder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    return path;
}

void TekstyOsob(const WT_Baza& baza)
{
    for (const WT_Osoba& osoba : baza.Osoby) {
        for (int tryb : { 0, 1, 2, 3, 4 })
            FormatujNazweOsoby(osoba, tryb, true);
        FormatujNazwiskoRodowe(osoba);
        FormatujUrodzenie(osoba, QString(), QStringLiteral(" "), QStringLiteral("*"), true, true);
        FormatujZgon(osoba, QString(), QStringLiteral(" "), QStringLiteral("\u2020"), true, true);
        GrupaOsoby(osoba);
    }
}

} // namespace fuzz
