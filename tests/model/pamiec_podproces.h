#pragma once
// Running a reader in a child process whose memory is capped, so that a test can tell a reader that
// stops in time from one that would take the machine's memory: the child may grow by a given number
// of megabytes over what it holds when it starts; an allocation beyond that fails there (and only
// there), and the child says so by its exit code.

#include "model/BezpiecznyPlik.h"

#include <QFile>
#include <QString>

#include <csignal>
#include <functional>
#include <new>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pamiectest {

/// Exit codes of the child besides the work's own (0 to 99).
inline constexpr int kBrakPamieci = 101; ///< an allocation failed: the reader ran out of its memory
inline constexpr int kWyjatek = 102; ///< another exception left the work
inline constexpr int kZawieszony = 103; ///< the work took longer than a minute
inline constexpr int kBladPodprocesu = 104; ///< the child could not be started or ended by a signal

/// The process's address space now, in bytes (VmSize), or -1.
inline qint64 PrzestrzenAdresowa()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linia : status.readAll().split('\n'))
        if (linia.startsWith("VmSize:"))
            return linia.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

/// Runs `praca` in a child process that may take at most `mb` megabytes of address space beyond what
/// it has when it starts, and at most as much heap before readers refuse a file (BezpiecznyPlik's
/// limit is set there to the heap in use plus `limitMb`, when that is above 0). Returns the exit code
/// of `praca` (0 to 99), or one of the codes above.
inline int WPodprocesie(qint64 mb, qint64 limitMb, const std::function<int()>& praca)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return kBladPodprocesu;
    if (pid == 0) {
        std::signal(SIGALRM, SIG_DFL);
        ::alarm(60);
        if (limitMb > 0)
            BezpiecznyPlik::UstawLimitPamieci(BezpiecznyPlik::ZajetaPamiec() + (limitMb << 20));
        const qint64 teraz = PrzestrzenAdresowa();
        if (teraz < 0)
            ::_exit(kBladPodprocesu);
        const rlimit limit { rlim_t(teraz + (mb << 20)), rlim_t(teraz + (mb << 20)) };
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(kBladPodprocesu);
        int wynik = kWyjatek;
        try {
            wynik = praca();
        } catch (const std::bad_alloc&) {
            wynik = kBrakPamieci;
        } catch (...) {
            wynik = kWyjatek;
        }
        ::_exit(wynik);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return kBladPodprocesu;
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? kZawieszony : kBladPodprocesu;
    return WIFEXITED(status) ? WEXITSTATUS(status) : kBladPodprocesu;
}

} // namespace pamiectest
