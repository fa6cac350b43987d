#pragma once
// Reading PDF files back with real readers in the render tests: poppler's command-line tools and
// libqpdf.

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pdftools {

/// Runs a tool and returns its standard output; ok is false when it failed or ran past two minutes.
/// The tool is started with a plain fork and exec, which the thread sanitizer follows: QProcess starts
/// programs in a way it does not, and from then on the sanitizer misreads the starting thread's locks
/// (everything that thread hands to the pool's threads later is reported as a race), so a test could
/// not read a PDF back between two paints.
inline QByteArray run(const QString& program, const QStringList& args, bool* ok = nullptr)
{
    if (ok)
        *ok = false;
    // Everything the child needs is made before the fork: after it, it only redirects and execs.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return {};
    std::vector<QByteArray> words { QFile::encodeName(path) };
    for (const QString& arg : args)
        words.push_back(QFile::encodeName(arg));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return {};
    }
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    QByteArray output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd waiting { out[0], POLLIN, 0 };
        const int ready = ::poll(&waiting, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char block[65536];
        const ssize_t got = ::read(out[0], block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        output.append(block, got);
    }
    ::close(out[0]);
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (ok)
        *ok = !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return output;
}

/// The page size that pdfinfo reports, in points.
inline QSizeF pageSize(const QString& pdf)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), { pdf }));
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("Page size:")))
            continue;
        const QStringList parts = line.mid(10).simplified().split(QLatin1Char(' '));
        if (parts.size() >= 3)
            return QSizeF(parts[0].toDouble(), parts[2].toDouble());
    }
    return QSizeF();
}

/// The text of the page as pdftotext extracts it.
inline QString text(const QString& pdf)
{
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") }));
}

/// The page rasterised by pdftoppm at dpi (PNG), or a null image.
inline QImage rasterise(const QString& pdf, int dpi)
{
    const QString prefix
        = QFileInfo(pdf).absolutePath() + QStringLiteral("/poppler_") + QFileInfo(pdf).baseName();
    bool ok = false;
    run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
            pdf, prefix },
        &ok);
    return ok ? QImage(prefix + QStringLiteral(".png")) : QImage();
}

/// Mean absolute difference of the colour channels of two pictures over their common area.
inline double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    const int w = std::min(x.width(), y.width());
    const int h = std::min(x.height(), y.height());
    double sum = 0.0;
    for (int row = 0; row < h; ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < w; ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return w > 0 && h > 0 ? sum / (3.0 * w * h) : 255.0;
}

/// The /O entry (owner key) of a PDF's encryption dictionary, empty when it has none.
inline std::string ownerEntry(const QString& pdf)
{
    QPDF doc;
    doc.processFile(QFile::encodeName(pdf).constData());
    QPDFObjectHandle encrypt = doc.getTrailer().getKey("/Encrypt");
    return encrypt.isDictionary() ? encrypt.getKey("/O").getStringValue() : std::string();
}

/// Names of the files in a folder.
inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace pdftools
