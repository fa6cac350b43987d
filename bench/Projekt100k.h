#pragma once
// The project of 100,000 items on an A0 page that the open and paint benchmarks share: persons without
// photos, texts and lines in turn, packed over the top of the page, each text stored with its rich text
// alone (as the editor's RTF), so that opening makes its drawn markup.

#include <QString>

class GF_WachlarzProjekt;

/// Writes the project to `path`; false when it cannot be written.
bool ZapiszProjekt100k(const QString& path);

/// The project as opened from its file (made once, in a folder of its own), or null when it cannot be
/// made or read.
const GF_WachlarzProjekt* Projekt100k();
