#include "model/GfDaneItem.h"

bool CzyZnanyTyp(int kind)
{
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
    line = GF_ParametryLinii();
}

void GF_DaneItem::Wyczysc()
{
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
    if (item.TypeItem != GF_TypZnak)
        return;
    GF_ParametryGraficzneGrupy& s = item.Style;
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
