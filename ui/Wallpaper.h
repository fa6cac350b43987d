#pragma once
// The desktop wallpaper through the desktop's own command, chosen by XDG_CURRENT_DESKTOP:
// gsettings (GNOME, Cinnamon, MATE), xfconf-query (Xfce), plasma-apply-wallpaperimage (KDE).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

/// What a finished (or failed) external command gave back.
struct WynikProcesu {
    bool uruchomiony = false; ///< the program could be started and finished in time
    int kodWyjscia = -1; ///< exit code (0 is success)
    QByteArray wyjscie; ///< standard output
    QByteArray bledy; ///< standard error
};

/// Runs program with an argument list (no shell) and waits for it.
using UruchomProces = std::function<WynikProcesu(const QString& program, const QStringList& arguments)>;

/// The real runner: QProcess, at most 20 s per command.
WynikProcesu uruchomProces(const QString& program, const QStringList& arguments);

/// Desktops we know how to drive.
enum class Pulpit { Gnome, Cinnamon, Mate, Xfce, Kde, Nieznany };

/// The desktop named by a XDG_CURRENT_DESKTOP value (colon-separated list, first known name wins).
Pulpit rozpoznajPulpit(const QString& xdgCurrentDesktop);

/// Makes the picture file path the desktop wallpaper on the given desktop, running commands through
/// run. Returns true only when the desktop's command succeeded; otherwise error receives a Polish
/// message saying why (unknown desktop, missing file, command missing or failing).
bool UstawTapetePulpitu(
    const QString& path, QString* error, const QString& xdgCurrentDesktop, const UruchomProces& run);

/// The same for the running session: XDG_CURRENT_DESKTOP and the real runner.
bool UstawTapetePulpitu(const QString& path, QString* error);
