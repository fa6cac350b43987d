/*
 * Holds the program's single project and the per-group style defaults. The constructor resets each
 * of the ten group styles and overlays that group's row from a fixed table, and ParametryGrupy
 * hands out copies, folding any group outside the range onto the last one.
 */
#include "model/Gfprojektunit.h"

GF_WachlarzProjekt gProjekt;

QString NazwaGrupy(int group)
{
    // Indexed by group number, so this order must match the rows table in DomyslneParametryGrupy.
    static const char16_t* const names[GF_WachlarzProjekt::MaxGrup] = {
        u"Kobieta",
        u"Mężczyzna",
        u"Dziewczynka",
        u"Chłopiec",
        u"Osoba główna [wyróżniona]",
        u"Mama",
        u"Tata",
        u"Babcia",
        u"Dziadek",
        u"Nieokreślona",
    };
    if (group < 0 || group >= GF_WachlarzProjekt::MaxGrup)
        return QString();
    return QString::fromUtf16(names[group]);
}

GF_WachlarzProjekt::GF_WachlarzProjekt()
{
    for (int i = 0; i < MaxGrup; ++i) {
        // Reset first, so the fields the group table does not set start from the style's own
        // defaults.
        Grupy[size_t(i)].UstawDomyslne();
        DomyslneParametryGrupy(this, Grupy[size_t(i)], i);
    }
}

GF_ParametryGraficzneGrupy GF_WachlarzProjekt::ParametryGrupy(int group) const
{
    // Example: group -1 or 12 returns a copy of group 9's style, the one labelled "Nieokreślona".
    if (group < 0 || group >= MaxGrup)
        group = MaxGrup - 1;
    return Grupy[size_t(group)];
}

void DomyslneParametryGrupy(const GF_WachlarzProjekt*, GF_ParametryGraficzneGrupy& style, int group)
{
    struct Row {
        int framePerson, borderIn, borderOut, color, fill, border, type, fontColor;
    };
    static const Row woman { 2, 0x4040, 0x6262, 0xCCCC, 0x9D9D, 0x404080, 1, 0xFFFFFF };
    static const Row man { 2, 0x313164, 0x42, 0x6D6DB6, 0x4E4E9A, 0x40, 1, 0xFFFFFF };
    static const Row girl { 2, 0x747474, 0x8A8A, 0xEFDFFF, 0xECD9FD, 0x404080, 2, 0 };
    static const Row boy { 2, 0x888888, 0x275050, 0xFFF4EA, 0xFF9B40, 0x40, 2, 0 };
    static const Row main { 8, 0x888888, 0x275050, 0xFFF4EA, 0xFF9B40, 0x40, 2, 0 };
    static const Row unknown { 1, 0x3F7C7C, 0x3A7474, 0xB7DBDB, 0x8BC5C5, 0x3A7676, 3, 0x4848 };
    // Groups 5 to 8 reuse the woman and man rows alternately, and the main-person row differs from
    // the boy row only in FramePerson.
    static const Row* const rows[GF_WachlarzProjekt::MaxGrup]
        = { &woman, &man, &girl, &boy, &main, &woman, &man, &woman, &man, &unknown };

    // These signature-frame settings are written for every group, even one outside the table,
    // which then gets nothing more.
    style.SignatureFrameFontName = QStringLiteral("Tahoma");
    style.SignatureFrameFontSize = 12;
    style.SignatureFrameTransparancy = 80;
    style.SignatureFrameAlign = 1;
    style.FrameBorderOutShow = true;
    if (group < 0 || group >= GF_WachlarzProjekt::MaxGrup)
        return;
    const Row& r = *rows[group];
    style.FramePerson = r.framePerson;
    style.FrameBorderIn = r.borderIn;
    style.FrameBorderOut = r.borderOut;
    style.FrameColor = r.color;
    style.SignatureFrameFill = r.fill;
    style.SignatureFrameBorder = r.border;
    style.SignatureFrameType = r.type;
    style.SignatureFrameFontColor = r.fontColor;
}
