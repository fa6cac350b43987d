#pragma once
// What every fuzz harness shares: the application object (fonts, text documents and painting need
// one), program-wide folders pointing at private copies, and a private working folder.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

/// Starts the offscreen application once and sets the program-wide folders: the program folder to
/// the build's copy of the assets, the picture working folder into the private folder.
void Przygotuj();

/// The private working folder (without a trailing "/").
QString Folder();

/// The input as bytes (not copied).
inline QByteArray Bajty(const std::uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace fuzz
