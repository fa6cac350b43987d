/*
 * Provides helpers for the item record: a check of the known kinds, resetting an item to a cleared
 * slot, the sign style defaults, and a field-by-field copy. The copy, PrzepiszElement, sends each
 * field through a Przepisz overload. That overload writes the target only when it differs from the
 * source, or, for strings, when it does not already share the source's text. A static size check
 * ties the list of copied fields to the record's layout.
 */
#include "model/GfDaneItem.h"

namespace {

// Records and Qt's containers compare a shared text by its place first: alike, they are not written.
template <typename T>
void Przepisz(T& to, const T& from)
{
    // For the shared picture, == compares the pointers, so the same picture is not assigned again.
    // For the embedded records, the defaulted == compares them member by member.
    if (!(to == from))
        to = from;
}

// A string is assigned unless it shares the text already (also when the texts are alike: from then on
// they are shared, and the next time costs a comparison of places).
void Przepisz(QString& to, const QString& from)
{
    // isSharedWith is true only when both strings use the same storage. Equal texts held in
    // separate storage are still assigned.
    if (!to.isSharedWith(from))
        to = from;
}

} // namespace

bool CzyZnanyTyp(int kind)
{
    // GF_TypWszystkie (4) is missing on purpose: it only selects all kinds when counting or
    // deleting.
    switch (kind) {
    case GF_TypOsoba:
    case GF_TypTekst:
    case GF_TypObraz:
    case GF_TypPusty:
    case GF_TypLinia:
    case GF_TypZnak:
        return true;
    default:
        return false;
    }
}

void DomyslneParametryLinii(GF_ParametryLinii& line)
{
    // Assigning a default-constructed record restores every member initializer at once.
    line = GF_ParametryLinii();
}

void GF_DaneItem::Wyczysc()
{
    // ItemID is kept, so ZnajdzPoID with skipCleared treats the slot as absent, while UsunPoID and
    // a lookup without skipCleared still find it.
    Width = Height = XTO = YTO = X = Y = 0.0;
    ClipItemID = -1;
    ClipID = -1;
    TypeItem = GF_TypPusty;
    Image.reset();
    ImgFileName.clear();
    ImgFileNameMD5.clear();
    PersonForename.clear();
    PersonSurename.clear();
    PersonFamilyname.clear();
    PersonBirthDate.clear();
    PersonDeathDate.clear();
    PersonInfo.clear();
    PersonGroup = 0;
    // These values repeat the record's member initializers, so the cleared fields read as in a
    // newly made item.
    PersonSex = 2;
    GenoID = -1;
    Style.UstawDomyslne();
    DomyslneParametryLinii(LineParams);
    TextR.clear();
    TextD.clear();
    TextFont = QStringLiteral("Tahoma");
    TextSize = 24;
    TextColor = 0;
    Align = CenterV = CenterH = 0;
    CenterVMargin = CenterHMargin = 1.0;
    TextShadow = 0;
    TextShadowColor = 0x808080;
    TextAlign = 1;
    Selected = false;
    CropMode = false;
}

void DomyslnyStylZnaku(GF_DaneItem& item)
{
    // Only a sign's style is changed; an item of any other kind returns untouched.
    if (item.TypeItem != GF_TypZnak)
        return;
    GF_ParametryGraficzneGrupy& s = item.Style;
    // Fields not set here, such as Frame, FrameText and the text frame colours, keep their current
    // values.
    s.FramePerson = 1;
    s.FrameBorderIn = 0x808080;
    s.FrameBorderOut = 0x808080;
    s.FrameColor = 0xFFFFFF;
    s.FrameBorderOutShow = false;
    s.FrameSize = 0.5;
    s.SignatureFrameTransparancy = 10;
    s.SignatureFrameFill = 128;
    s.SignatureFrameType = 1;
}

void PrzepiszElement(GF_DaneItem& to, const GF_DaneItem& from)
{
    // Every field, in the order of the record: a field added there is added here too.
    static_assert(sizeof(GF_DaneItem) == 1064, "PrzepiszElement: every field of GF_DaneItem is assigned");
    // The fields are copied in the order the record declares them, which makes a missing one easy
    // to spot.
    Przepisz(to.Selected, from.Selected);
    Przepisz(to.GripCode, from.GripCode);
    Przepisz(to.CropMode, from.CropMode);
    Przepisz(to.ClipItemID, from.ClipItemID);
    Przepisz(to.ClipID, from.ClipID);
    Przepisz(to.GlyphShape, from.GlyphShape);
    Przepisz(to.CharScalaX, from.CharScalaX);
    Przepisz(to.CharScalaY, from.CharScalaY);
    Przepisz(to.DragCharScalaX, from.DragCharScalaX);
    Przepisz(to.DragCharScalaY, from.DragCharScalaY);
    Przepisz(to.CharLitera, from.CharLitera);
    Przepisz(to.CharFont, from.CharFont);
    Przepisz(to.Crop, from.Crop);
    Przepisz(to.CropStart, from.CropStart);
    Przepisz(to.KodCofniecia, from.KodCofniecia);
    Przepisz(to.GrupaCofania, from.GrupaCofania);
    Przepisz(to.ItemID, from.ItemID);
    Przepisz(to.HitPart, from.HitPart);
    Przepisz(to.PersonForename, from.PersonForename);
    Przepisz(to.PersonSurename, from.PersonSurename);
    Przepisz(to.PersonFamilyname, from.PersonFamilyname);
    Przepisz(to.PersonBirthDate, from.PersonBirthDate);
    Przepisz(to.PersonDeathDate, from.PersonDeathDate);
    Przepisz(to.PersonInfo, from.PersonInfo);
    Przepisz(to.ImgFileName, from.ImgFileName);
    Przepisz(to.ImgFileNameMD5, from.ImgFileNameMD5);
    Przepisz(to.GenoID, from.GenoID);
    Przepisz(to.PersonGroup, from.PersonGroup);
    Przepisz(to.PersonSex, from.PersonSex);
    Przepisz(to.Style, from.Style);
    Przepisz(to.LineParams, from.LineParams);
    Przepisz(to.HasCaptionBox, from.HasCaptionBox);
    Przepisz(to.CaptionBox, from.CaptionBox);
    Przepisz(to.Width, from.Width);
    Przepisz(to.Height, from.Height);
    // When the pictures differ, to takes a share of from's picture instead of a copy of the image.
    Przepisz(to.Image, from.Image);
    Przepisz(to.TypeItem, from.TypeItem);
    Przepisz(to.TextR, from.TextR);
    Przepisz(to.Text, from.Text);
    Przepisz(to.TextD, from.TextD);
    Przepisz(to.TextFont, from.TextFont);
    Przepisz(to.TextSize, from.TextSize);
    Przepisz(to.DragTextSize, from.DragTextSize);
    Przepisz(to.TextColor, from.TextColor);
    Przepisz(to.Align, from.Align);
    Przepisz(to.CenterV, from.CenterV);
    Przepisz(to.CenterH, from.CenterH);
    Przepisz(to.CenterVMargin, from.CenterVMargin);
    Przepisz(to.CenterHMargin, from.CenterHMargin);
    Przepisz(to.TextShadow, from.TextShadow);
    Przepisz(to.TextShadowColor, from.TextShadowColor);
    Przepisz(to.TextAlign, from.TextAlign);
    Przepisz(to.X, from.X);
    Przepisz(to.Y, from.Y);
    Przepisz(to.XTO, from.XTO);
    Przepisz(to.YTO, from.YTO);
}
