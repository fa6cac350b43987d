#pragma once
// The A1 benchmark poster, built once and shared by the paint and export benchmarks so that both
// measure the same page: 100 persons with camera-sized photos (each holding its own loaded working
// picture, as after the view's reload), 20 texts, 20 lines, 5 signs each clipping one person, the
// vector theme KLAS_dr4 from the catalog over a radial gradient with snow.

#include "model/Gfprojektunit.h"

#include <QString>
#include <QTemporaryDir>

class GFTlaSVG;

struct BenchPoster {
    QTemporaryDir Dir; ///< photos, working pictures and the theme catalog's folders
    GF_WachlarzProjekt Project;
    QString WorkFolder; ///< the working pictures
    QString Error; ///< why the poster could not be built (empty: it was)

    /// Loads the catalog's themes (KLAS_dr4) into catalog; false when the theme is not found.
    bool LoadThemes(GFTlaSVG& catalog) const;
};

/// The poster, built on first use.
const BenchPoster& A1BenchPoster();
