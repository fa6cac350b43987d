#pragma once
// What every fuzz harness shares: the application object (fonts, text documents and painting need
// one), a private working folder, and the input written to a file there, since the readers take a
// path as the program gives them one.

#include <QString>

class WT_Baza;

#include <cstddef>
#include <cstdint>

namespace fuzz {

/// Starts the offscreen application once and sets the program-wide folders to private copies:
/// the program folder (assets) and a working folder that the harness may write into.
void Przygotuj();

/// The private working folder, ending without "/".
QString Folder();

/// Writes the input to a file of the working folder under `name` and returns its path.
QString Zapisz(const std::uint8_t* data, std::size_t size, const QString& name);

/// The caption texts and the group of every person of the store, as placing a person builds them.
void TekstyOsob(const WT_Baza& baza);

} // namespace fuzz
