#pragma once
// Creating the folders the program writes into, with the true reason when it cannot.

#include <QString>

/// Creates the folder and every missing folder above it (nothing when it exists). False with the Polish
/// reason alone in `powod` (when given) otherwise, as the system tells it: "brak uprawnień do tego
/// miejsca", "dysk jest tylko do odczytu", "folder nie istnieje" when a file stands where a folder
/// should be, ...
bool UtworzFolder(const QString& folder, QString* powod = nullptr);
