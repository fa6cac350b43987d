/*
 * Sets the desktop background picture by running the configuration command of the current desktop
 * environment. UstawTapetePulpitu checks the file, picks the environment from an
 * XDG_CURRENT_DESKTOP-style string with rozpoznajPulpit, and issues one or more commands through a
 * UruchomProces runner; the two-argument overload supplies the real environment variable and
 * uruchomProces, while the other lets a caller substitute both. wykonaj turns each run into true
 * or false with a Polish message: required steps stop at their first failure, optional ones ignore
 * theirs. The error text is written only on failure and only when a pointer is given.
 */
#include "ui/Wallpaper.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

// Waits up to 5 s for the start and 20 s for the finish; a process that hangs is killed and the
// result returned as default-constructed.
WynikProcesu uruchomProces(const QString& program, const QStringList& arguments)
{
    WynikProcesu out;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000))
        return out;
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(1000);
        return out;
    }
    // A crash counts as not run, so wykonaj reports that the program could not be started rather
    // than an exit code.
    out.uruchomiony = process.exitStatus() == QProcess::NormalExit;
    out.kodWyjscia = process.exitCode();
    out.wyjscie = process.readAllStandardOutput();
    out.bledy = process.readAllStandardError();
    return out;
}

Pulpit rozpoznajPulpit(const QString& xdgCurrentDesktop)
{
    // The variable may list several names, e.g. "ubuntu:GNOME": "UBUNTU" matches nothing and
    // "GNOME" then gives Pulpit::Gnome; the first recognised name wins, compared in upper case.
    const QStringList names = xdgCurrentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& raw : names) {
        const QString name = raw.trimmed().toUpper();
        if (name == QLatin1String("GNOME") || name.startsWith(QLatin1String("GNOME-"))
            || name == QLatin1String("UNITY") || name == QLatin1String("BUDGIE")
            || name == QLatin1String("PANTHEON"))
            return Pulpit::Gnome;
        if (name == QLatin1String("X-CINNAMON") || name == QLatin1String("CINNAMON"))
            return Pulpit::Cinnamon;
        if (name == QLatin1String("MATE"))
            return Pulpit::Mate;
        if (name == QLatin1String("XFCE"))
            return Pulpit::Xfce;
        if (name == QLatin1String("KDE"))
            return Pulpit::Kde;
    }
    return Pulpit::Nieznany;
}

namespace {

// A text as a GVariant string literal for gsettings.
QString gvariantTekst(const QString& text)
{
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslash added before each quote. Example: it's becomes 'it\'s'.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// Runs one command; on failure fills error and returns false.
bool wykonaj(const UruchomProces& run, const QString& program, const QStringList& args, QString* error,
    WynikProcesu* result = nullptr)
{
    // The result is handed back before it is judged, so ustawXfce gets the listing even when the
    // call failed.
    const WynikProcesu r = run(program, args);
    if (result)
        *result = r;
    if (!r.uruchomiony) {
        if (error)
            *error = QStringLiteral("Nie udało się ustawić tła pulpitu: nie można uruchomić programu ")
                + program + QStringLiteral(".");
        return false;
    }
    if (r.kodWyjscia != 0) {
        if (error) {
            *error = QStringLiteral("Nie udało się ustawić tła pulpitu: polecenie ") + program
                + QStringLiteral(" zakończyło się błędem (kod %1).").arg(r.kodWyjscia);
            // Standard error is appended on its own line only when it has text.
            const QString details = QString::fromLocal8Bit(r.bledy).trimmed();
            if (!details.isEmpty())
                *error += QLatin1Char('\n') + details;
        }
        return false;
    }
    return true;
}

// gsettings: the picture key is required, the others (dark variant, fit mode) only tried.
bool ustawGsettings(const UruchomProces& run, const QString& schema, const QString& pictureKey,
    const QString& value, const QStringList& optionalKeys, QString* error)
{
    const QString program = QStringLiteral("gsettings");
    // Only this call can fail the function; the optional keys receive the same value (for Gnome
    // the dark key gets the same URI) and, with the fit mode, have their failures ignored.
    if (!wykonaj(run, program, { QStringLiteral("set"), schema, pictureKey, gvariantTekst(value) }, error))
        return false;
    for (const QString& key : optionalKeys)
        wykonaj(run, program, { QStringLiteral("set"), schema, key, gvariantTekst(value) }, nullptr);
    wykonaj(run, program,
        { QStringLiteral("set"), schema, QStringLiteral("picture-options"),
            gvariantTekst(QStringLiteral("scaled")) },
        nullptr);
    return true;
}

// Xfce keeps one "last-image" property per monitor and workspace: set them all.
bool ustawXfce(const UruchomProces& run, const QString& path, QString* error)
{
    const QString program = QStringLiteral("xfconf-query");
    const QString channel = QStringLiteral("xfce4-desktop");
    WynikProcesu list;
    // -l prints one property path per line; it is parsed below.
    if (!wykonaj(run, program, { QStringLiteral("-c"), channel, QStringLiteral("-l") }, error, &list))
        return false;
    QStringList images, styles;
    for (const QString& line : QString::fromLocal8Bit(list.wyjscie).split(QLatin1Char('\n'))) {
        const QString property = line.trimmed();
        if (property.endsWith(QLatin1String("/last-image")))
            images << property;
        else if (property.endsWith(QLatin1String("/image-style")))
            styles << property;
    }
    // With no last-image property yet, one is created for the first monitor and workspace; no
    // image style is set in that case.
    if (images.isEmpty()) {
        return wykonaj(run, program,
            { QStringLiteral("-c"), channel, QStringLiteral("-p"),
                QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image"), QStringLiteral("-n"),
                QStringLiteral("-t"), QStringLiteral("string"), QStringLiteral("-s"), path },
            error);
    }
    // A failure stops the loop, leaving the properties before it already changed.
    for (const QString& property : images)
        if (!wykonaj(run, program,
                { QStringLiteral("-c"), channel, QStringLiteral("-p"), property, QStringLiteral("-s"), path },
                error))
            return false;
    // 4 is "scaled": the picture is already the screen's size.
    for (const QString& property : styles)
        wykonaj(run, program,
            { QStringLiteral("-c"), channel, QStringLiteral("-p"), property, QStringLiteral("-s"),
                QStringLiteral("4") },
            nullptr);
    return true;
}

} // namespace

bool UstawTapetePulpitu(
    const QString& path, QString* error, const QString& xdgCurrentDesktop, const UruchomProces& run)
{
    const QFileInfo info(path);
    // A directory or any other non-file is rejected as well as an empty path.
    if (path.isEmpty() || !info.isFile()) {
        if (error)
            *error = QStringLiteral("Nie znaleziono pliku tapety [") + path + QStringLiteral("].");
        return false;
    }
    const QString file = info.absoluteFilePath();
    const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    switch (rozpoznajPulpit(xdgCurrentDesktop)) {
    case Pulpit::Gnome:
        return ustawGsettings(run, QStringLiteral("org.gnome.desktop.background"),
            QStringLiteral("picture-uri"), uri, { QStringLiteral("picture-uri-dark") }, error);
    case Pulpit::Cinnamon:
        return ustawGsettings(run, QStringLiteral("org.cinnamon.desktop.background"),
            QStringLiteral("picture-uri"), uri, {}, error);
    case Pulpit::Mate:
        return ustawGsettings(
            run, QStringLiteral("org.mate.background"), QStringLiteral("picture-filename"), file, {}, error);
    case Pulpit::Xfce:
        return ustawXfce(run, file, error);
    case Pulpit::Kde:
        return wykonaj(run, QStringLiteral("plasma-apply-wallpaperimage"), { file }, error);
    case Pulpit::Nieznany:
        break;
    }
    // Unrecognised environments, an empty variable included, end here with the file named so the
    // user can set it by hand.
    if (error) {
        const QString name = xdgCurrentDesktop.isEmpty() ? QStringLiteral("nieznane") : xdgCurrentDesktop;
        *error = QStringLiteral("Nie można automatycznie ustawić tła pulpitu w tym środowisku graficznym (")
            + name + QStringLiteral("). Ustaw plik [") + file + QStringLiteral("] jako tło pulpitu ręcznie.");
    }
    return false;
}

bool UstawTapetePulpitu(const QString& path, QString* error)
{
    return UstawTapetePulpitu(
        path, error, QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")), UruchomProces(uruchomProces));
}
