#pragma once
// Reading PDF files back with real readers in the render tests: poppler's command-line tools and
// libqpdf.

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace pdftools {

/// Runs a tool and returns its standard output; ok is false when it failed.
inline QByteArray run(const QString& program, const QStringList& args, bool* ok = nullptr)
{
    QProcess process;
    process.start(program, args);
    const bool finished = process.waitForFinished(120000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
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
