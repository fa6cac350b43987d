#pragma once
// The page item record and the three small records it embeds: graphic style, line style, photo crop.

#include "model/Gfsvgshape.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>

/// Item kinds (`GF_DaneItem::TypeItem`).
enum GF_TypElementu : int {
    GF_TypOsoba = 0, ///< person: photo in a frame with a caption box
    GF_TypTekst = 1, ///< text
    GF_TypObraz = 2, ///< picture
    GF_TypPusty = 3, ///< cleared slot (a deleted item, or a new one before its kind is set)
    GF_TypWszystkie = 4, ///< not a kind: "every kind" for counting and deleting by kind
    GF_TypLinia = 5, ///< line or arrow
    GF_TypZnak = 6, ///< sign: glyph-shaped region that clips other items
};

/// True for the kinds an item may have in a list (0, 1, 2, 3, 5, 6).
bool CzyZnanyTyp(int kind);

/// A photo's crop: picture size, fitted box size, scale, zoom inside the frame, crop rectangle.
struct GF_KadrZdjecia {
    double PI_ImgW = -1.0; ///< width of the loaded picture in pixels (-1 = no picture)
    double PI_ImgH = -1.0; ///< height of the loaded picture in pixels
    double PI_FrameW = -1.0; ///< box width (page units) the crop was last fitted for
    double PI_FrameH = -1.0; ///< box height (page units) the crop was last fitted for
    double PI_Scale = 0.0; ///< picture pixels per page unit of the fitted crop; <= 0 = not fitted yet
    double PI_ScaleInner = 1.0; ///< zoom of the photo inside its frame
    double PI_X1 = -1.0; ///< crop rectangle, left (zoomed picture pixels)
    double PI_Y1 = -1.0; ///< crop rectangle, top
    double PI_X2 = -1.0; ///< crop rectangle, right
    double PI_Y2 = -1.0; ///< crop rectangle, bottom

    /// Height of the crop rectangle (PI_Y2 - PI_Y1).
    double WysokoscKadru() const { return PI_Y2 - PI_Y1; }
    /// Width of the crop rectangle (PI_X2 - PI_X1).
    double SzerokoscKadru() const { return PI_X2 - PI_X1; }

    bool operator==(const GF_KadrZdjecia&) const = default;
};

/// The graphic style of an item or of a person group. Colours are platform colour ints (0x00BBGGRR).
struct GF_ParametryGraficzneGrupy {
    int FramePerson = 2; ///< photo frame of a person: 0 none, 1 rectangle, 2 ellipse, 3+ shaped outlines
    int Frame = 1; ///< frame of a picture, same codes
    int FrameText = 0; ///< frame of a text item: 0 none, 1+ text outlines
    int FrameBorderOut = 0; ///< outer edge colour of the frame
    int FrameBorderIn = 0x808080; ///< inner edge colour of the frame
    int FrameColor = 0xFFFFFF; ///< fill colour of the frame
    double FrameSize = 1.0; ///< edge width of a sign, mm
    bool FrameBorderOutShow = true; ///< outer and middle lines of a frame are drawn
    int FrameColorBack1 = 0xFFFFFF; ///< first background colour of a text frame
    int FrameColorBack2
        = int(0xFF000018); ///< second background colour of a text frame (system colour clInfoBk)
    int FrameColorTransparent = 100; ///< visibility of the frame fill, percent
    int FrameColorTloType = 2; ///< fill of a text frame: 0 none, 1 one colour, 2-5 gradients
    bool FrameLineCurve = true; ///< first switch of the line-variant text outlines
    bool FrameLineDown = true; ///< second switch of the line-variant text outlines
    int SignatureFrameFill = 0x4E4E9A; ///< fill colour of the caption box
    int SignatureFrameAlign = 1; ///< caption box under the photo: 0 left, 1 centred, 2 right
    int SignatureFrameBorder = 64; ///< border colour of the caption box
    int SignatureFrameType = 1; ///< caption box: 0 none, 1 rectangle, 2 rounded, 3 wavy, 4 concave
    int SignatureFrameFontColor = 0xFFFFFF; ///< caption text colour
    int SignatureFrameTransparancy = 80; ///< visibility of the caption box fill, percent
    QString SignatureFrameFontName = QStringLiteral("Tahoma"); ///< caption font face
    int SignatureFrameFontSize = 12; ///< caption font size

    GF_ParametryGraficzneGrupy() = default;
    /// Sets every field to the style defaults.
    void UstawDomyslne() { *this = GF_ParametryGraficzneGrupy(); }

    bool operator==(const GF_ParametryGraficzneGrupy&) const = default;
};

/// A line style; also the project's default style for new lines.
struct GF_ParametryLinii {
    int LineColor = 128; ///< line colour
    int LineBrushStyle = 1; ///< 0 plain line, 1 filled block arrow
    int LineBrushFrom = 128; ///< first gradient colour of a block arrow
    int LineBrushTo = 0xFFFFFF; ///< second gradient colour of a block arrow
    int LineStyle = 0; ///< dash style
    double LineWidth = 1.5; ///< width
    int LineTransparancy = 100; ///< visibility percent, 10 to 100
    int LineBegin = 1; ///< end shape at the start point
    int LineEnd = 0; ///< end shape at the end point

    bool operator==(const GF_ParametryLinii&) const = default;
};

/// Sets a line style to the line defaults.
void DomyslneParametryLinii(GF_ParametryLinii& line);

/// The loaded picture of a person or picture item; copies of an item share it.
using GF_Obraz = std::shared_ptr<QImage>;

/// One page item; one record for all kinds, `TypeItem` says which fields matter.
/// A value type: copies are member-wise and share the loaded picture.
struct GF_DaneItem {
    bool Selected = false; ///< selected on the page
    int GripCode = 0; ///< grip of the last hit test: 0 body, 1-8 resize handles
    bool CropMode = false; ///< crop mode of a person or picture
    int ClipItemID = -1; ///< ClipID of the sign that clips this item; -1 none
    int ClipID = -1; ///< clip-region number of a sign; -1 for other items
    GFTloSVG GlyphShape; ///< the sign's glyph outline (not saved, rebuilt from CharFont and CharLitera)
    double CharScalaX = 0.0; ///< horizontal scale of a sign's outline
    double CharScalaY = 0.0; ///< vertical scale of a sign's outline
    double DragCharScalaX = 0.0; ///< scales while a resize drag runs
    double DragCharScalaY = 0.0; ///< scales while a resize drag runs
    QString CharLitera; ///< the sign's character
    QString CharFont; ///< font face of the sign's character
    GF_KadrZdjecia Crop; ///< live photo crop
    GF_KadrZdjecia CropStart; ///< crop when the mouse button went down
    int KodCofniecia = 0; ///< operation code of an undo snapshot
    int GrupaCofania = 0; ///< undo group of an undo snapshot
    int ItemID = -1; ///< identity within the project; -1 = not yet in a list
    int HitPart = 0; ///< part hit when a drag started: 1 body/start, 2 end point, 3 whole line
    QString PersonForename; ///< first name
    QString PersonSurename; ///< surname
    QString PersonFamilyname; ///< family (maiden) name
    QString PersonBirthDate; ///< birth date text
    QString PersonDeathDate; ///< death date text
    QString PersonInfo; ///< description; may hold line breaks
    QString ImgFileName; ///< source path of the picture; may begin with "[#]"
    QString ImgFileNameMD5; ///< file name of the working copy in the working picture folder
    int GenoID = -1; ///< id of the person in the genealogical data; -1 none
    int PersonGroup = 0; ///< person group 0 to 9
    int PersonSex = 2; ///< sex code
    GF_ParametryGraficzneGrupy Style; ///< frame, fill and caption style
    GF_ParametryLinii LineParams; ///< line style of a line item
    bool HasCaptionBox = false; ///< a caption box was drawn at the last paint
    QRectF CaptionBox; ///< that box in view pixels (used by hit testing)
    double Width = 0.0; ///< box width, page units
    double Height = 0.0; ///< box height, page units
    GF_Obraz Image; ///< loaded picture, shared by copies
    int TypeItem = GF_TypPusty; ///< kind, see GF_TypElementu
    QString TextR; ///< rich text as edited (RTF)
    QString Text; ///< plain text of older files; only read
    QString TextD; ///< the text as drawn, in the text markup
    QString TextFont = QStringLiteral("Tahoma"); ///< font face of a text item
    int TextSize = 24; ///< font size of a text item
    int DragTextSize = 0; ///< font size while a resize drag runs
    int TextColor = 0; ///< text colour
    int Align = 0; ///< what X marks: 0 left edge, 1 centre, 2 right edge
    int CenterV = 0; ///< automatic vertical placement 0-5
    int CenterH = 0; ///< automatic horizontal placement 0-5
    double CenterVMargin = 1.0; ///< margin of CenterV 1 and 5, cm
    double CenterHMargin = 1.0; ///< margin of CenterH 1 and 5, cm
    int TextShadow = 0; ///< shadow on (non-zero) or off
    int TextShadowColor = 0x808080; ///< shadow colour
    int TextAlign = 1; ///< line alignment within the block: 0 left, 1 centre, 2 right
    double X = 0.0; ///< position (page units): of a line its start point
    double Y = 0.0; ///< top edge (page units)
    double XTO = 0.0; ///< end point of a line
    double YTO = 0.0; ///< end point of a line

    /// Turns the item into a cleared slot; keeps ItemID, Text, the sign fields, the crops and caption box.
    void Wyczysc();
    /// Sets Selected.
    void UstawZaznaczenie(bool selected) { Selected = selected; }
    /// Returns Selected.
    bool Zaznaczony() const { return Selected; }
    /// Sets ImgFileName.
    void UstawPlikZdjecia(const QString& path) { ImgFileName = path; }
    /// Sets GripCode.
    void UstawUchwyt(int grip) { GripCode = grip; }

    bool operator==(const GF_DaneItem&) const = default;
};

/// Makes `to` equal to `from`, assigning only the fields that differ. A string that already shares its
/// text with `from`'s is left as it is: a plain copy would write the shared count of every string's text,
/// which costs much over a page of many items kept from one paint to the next.
void PrzepiszElement(GF_DaneItem& to, const GF_DaneItem& from);

/// For a sign only: overwrites part of its style with the sign defaults. Other kinds are left unchanged.
void DomyslnyStylZnaku(GF_DaneItem& item);
