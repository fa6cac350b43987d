#pragma once
// Picture files that must be refused: a PNG whose header names a picture far too large to decode.

#include "testsupport.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QString>

#include <zlib.h>

namespace picturetest {

/// A PNG whose header names a picture of 60000 × 60000 pixels (a "decompression bomb": its header and
/// a first bit of data, which is all a reader needs to refuse it).
inline QString bombaPng(const QDir& dir)
{
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray body = QByteArray(type, 4) + data;
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        s << quint32(data.size());
        out += body;
        QDataStream t(&out, QIODevice::Append);
        t << quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
        return out;
    };
    QByteArray header;
    QDataStream h(&header, QIODevice::WriteOnly);
    h << quint32(60000) << quint32(60000) << quint8(8) << quint8(2) << quint8(0) << quint8(0) << quint8(0);
    const QString path = dir.filePath(QStringLiteral("bomba.png"));
    // The reader looks for the first data chunk before it tells the size: a few compressed bytes.
    const QByteArray data = qCompress(QByteArray(64, '\0')).mid(4);
    testsupport::writeAll(path,
        QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", data)
            + chunk("IEND", QByteArray()));
    return path;
}

} // namespace picturetest
