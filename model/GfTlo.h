#pragma once
// Background and theme settings, corner ornaments and the caption-line choices of a project.

#include <QList>
#include <QString>
#include <QStringList>

/// A project's background and theme (file section GF_Background), with the working palette of previews.
struct GF_Tlo {
    int ColorFrom = 0; ///< first background colour
    int ColorTo = 0; ///< second colour of a gradient
    int GradientType = 0; ///< gradient pattern 0 to 9
    int Type = 0; ///< 0 one colour, 1 gradient, 2 texture
    int Texture = 0; ///< texture number; 23 = the user's own file
    QString TextureCustomFile; ///< path of the user's own texture
    int Snow = 0; ///< snow density 0 to 3
    int SnowColor = 0; ///< snow colour
    bool ThemeShow = true; ///< the theme is drawn
    QString Theme; ///< name of the theme in the catalog
    QString ThemePending; ///< theme chosen but not applied yet (not saved)
    int ThemeColorRoot = 0x2A384D; ///< trunk colour of a vector theme
    int ThemeColorLeafGroup_1 = 0x2BA780; ///< first leaf colour
    int ThemeColorLeafGroup_2 = 0x44873C; ///< second leaf colour
    int ThemeColorLeafGroup_3 = 0x295018; ///< third leaf colour
    bool ThemeColorLeafRandom = true; ///< leaves take colours in the order of ThemeColorLeafRandomVector
    int PreviewColorRoot = 0; ///< trunk colour of the working palette
    int PreviewColorLeafGroup_1 = 0; ///< leaf colours of the working palette
    int PreviewColorLeafGroup_2 = 0;
    int PreviewColorLeafGroup_3 = 0;
    int LeafVariants = 3; ///< number of leaf colours the random order chooses from
    bool PreviewColorLeafRandom = false; ///< the working palette uses the random order
    int LeafRandomLength = 100; ///< length of a random leaf order
    int LeafRandomIndex = 0; ///< cursor into the random order while a theme is drawn
    QStringList ThemeColorLeafRandomVector; ///< saved random leaf order: numbers 1 to LeafVariants
    QStringList PreviewColorLeafRandomVector; ///< working random leaf order
    double ThemeMarginBottom = 0.0; ///< theme margins on the page, cm
    double ThemeMarginLeft = 0.0;
    double ThemeMarginRight = 0.0;
    double ThemeMarginTop = 0.0;
    bool ThemeProportional = false; ///< the theme keeps its proportions

    /// The trunk colour: of the working palette when working is set, else the saved one.
    int RootColor(bool working) const { return working ? PreviewColorRoot : ThemeColorRoot; }
    /// The colour of leaf class 1 to 3; with random leaf colours the next entry of the random order.
    int LeafColor(int leafClass, bool working);
    /// Restarts the random order; done at the start of every drawing of the theme outlines.
    void ResetLeafRandomIndex() { LeafRandomIndex = 0; }

    bool operator==(const GF_Tlo&) const = default;
};

/// Fills PreviewColorLeafRandomVector with LeafRandomLength random numbers 1 to LeafVariants.
void LosujKoloryLisci(GF_Tlo& background);
/// True when order has LeafRandomLength entries, each a number 1 to LeafVariants.
bool PoprawnaKolejnoscLisci(const GF_Tlo& background, const QStringList& order);

/// A project's corner ornaments (file section GF_Corners).
struct GF_Narozniki {
    QString CornersFont; ///< font of the ornament glyph
    QString Char; ///< the text drawn in each corner
    int Type = 0; ///< 0 no ornaments, 1 ornaments
    int Color = 0; ///< ornament colour
    double Width = 0.0; ///< ornament size, cm
    double Height = 0.0; ///< saved, not used for drawing
    double MarginLeft = 0.0; ///< distances from the page edges, cm
    double MarginRight = 0.0;
    double MarginTop = 0.0;
    double MarginBottom = 0.0;
    bool TopLeftVisible = false; ///< which corners show the ornament
    bool TopRightVisible = false;
    bool BottomLeftVisible = false;
    bool BottomRightVisible = false;

    bool operator==(const GF_Narozniki&) const = default;
};

/// One caption-line choice: a code and its label.
struct GF_DisplayType {
    int Kod = -1; ///< code, see TekstLiniiOpisu
    QString Nazwa; ///< label shown in menus

    GF_DisplayType() = default;
    GF_DisplayType(int code, const QString& label)
        : Kod(code)
        , Nazwa(label)
    {
    }
    bool operator==(const GF_DisplayType&) const = default;
};

/// Appends one caption-line choice.
void DodajTypWyswietlania(QList<GF_DisplayType>& list, int code, const QString& label);
/// Fills the list with the ten standard caption-line choices (-1 "Nic nie wyświetlaj" ... 8 "Opis").
void WypelnijTypyWyswietlania(QList<GF_DisplayType>& list);
