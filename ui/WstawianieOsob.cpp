/*
 * Places persons from the genealogical store gBazaWT as person items in the project that
 * ProjektWstawiania returns. Each placement builds its item through nowaOsoba (caption fields,
 * group, position, style, picture source and working name), lets gView load the picture, falls
 * back to the default photo size when the result has no positive size, and appends the item to the
 * project's data. WstawRodzicow and WstawRodzineOsoby look families up in the store and call
 * WstawOsobeWT for each person they find. The file-wide flag gBezZdjec, raised for a BezZdjec's
 * lifetime, keeps picture files from being looked up.
 */
#include "ui/WstawianieOsob.h"

#include "genealogy/Osobatekst.h"
#include "genealogy/WtBaza.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/Hooks.h"

#include <cmath>

namespace {

// Shared by every BezZdjec; while true, nowaOsoba leaves ImgFileName empty and WstawOsobeWTZRola
// skips loading the picture.
bool gBezZdjec = false;

// NaN and infinities fail as well as zero and negatives, so a size that comes back non-finite
// still gets the default size.
bool dodatni(double v)
{
    return std::isfinite(v) && v > 0;
}

// Steps shared by both placements: the item up to its picture source (steps 1 to 7).
GF_DaneItem nowaOsoba(const WT_Osoba& osoba, const QString& opis, int grupa, int x, int y,
    const GF_ParametryGraficzneGrupy& styl)
{
    GF_DaneItem item;
    item.PersonInfo = opis;
    UstawDaneOsoby(item, osoba);
    item.PersonGroup = grupa;
    item.GenoID = osoba.Id;
    item.X = x;
    item.Y = y;
    item.TypeItem = GF_TypOsoba;
    item.Style = styl;
    if (!gBezZdjec)
        item.ImgFileName = gBazaWT.PlikZdjecia(osoba.IdZdjecieDomyslne, true);
    // The working name is derived from whatever ImgFileName holds, including the empty name left
    // when pictures are off.
    item.ImgFileNameMD5 = GFView::NewWorkingName(item.ImgFileName);
    return item;
}

int grupaOsoby(const WT_Osoba& osoba)
{
    // The group is computed against today's date.
    return GrupaOsoby(osoba, dzisiaj());
}

} // namespace

// The previous value is kept so that nested objects each restore the state they found; they must
// be destroyed in reverse order of creation.
BezZdjec::BezZdjec()
    : Poprzednio(gBezZdjec)
{
    gBezZdjec = true;
}

BezZdjec::~BezZdjec()
{
    gBezZdjec = Poprzednio;
}

bool BezZdjec::Aktywne()
{
    return gBezZdjec;
}

GF_WachlarzProjekt& ProjektWstawiania()
{
    return gWachlarzDraw.Project ? *gWachlarzDraw.Project : gProjekt;
}

int Obetnij(double value)
{
    // Example: 2.5e9 is held at 1e9 and gives 1000000000, which fits an int; -3.7 gives -3.
    if (!std::isfinite(value))
        return 0;
    constexpr double granica = 1e9;
    if (value > granica)
        value = granica;
    if (value < -granica)
        value = -granica;
    return int(value);
}

WT_Rodzina* ZnajdzRodzineDziecka(WT_Baza& baza, int idOsoby)
{
    // Linear scan in the store's order; when a person is a child in several families, the first
    // one wins.
    for (WT_Rodzina& rodzina : baza.Rodziny)
        if (rodzina.MaDziecko(idOsoby))
            return &rodzina;
    return nullptr;
}

int Malzonek(const WT_Rodzina& rodzina, int idOsoby)
{
    // Checked first: a family whose husband is stored as -1 would otherwise pair -1 with the wife.
    if (idOsoby == -1)
        return -1;
    if (idOsoby == rodzina.Maz)
        return rodzina.Zona;
    if (idOsoby == rodzina.Zona)
        return rodzina.Maz;
    return -1;
}

void UstawDaneOsoby(GF_DaneItem& item, const WT_Osoba& osoba)
{
    item.PersonForename = osoba.Imiona.trimmed();
    item.PersonSurename = osoba.Nazwisko;
    item.PersonFamilyname = osoba.Rodowe;
    item.PersonDeathDate = FormatujZgon(osoba, QString(), QString(), QString(), false, true);
    item.PersonBirthDate = FormatujUrodzenie(osoba, QString(), QString(), QString(), false, false);
}

bool WczytajDaneWT(const QString& plik, QWidget* parent)
{
    const QString nazwa = plik.isEmpty() ? gPlikWT : plik;
    if (gBazaWT.Wczytaj(nazwa, true, gPathDownload))
        return true;
    // The store's own reason takes precedence; the generic text with the file name is used only
    // when it gave none.
    const QString& powod = gBazaWT.KomunikatWczytania;
    hooks().warning(parent, gTytulAplikacji,
        powod.isEmpty() ? QStringLiteral("Nie można wczytać danych z pliku [") + nazwa + QStringLiteral("]!")
                        : powod);
    return false;
}

bool WstawOsobeWT(WT_Osoba* osoba, int x, int y, double& width, double& height)
{
    if (!osoba)
        return false;
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    const int grupa = grupaOsoby(*osoba);
    GF_DaneItem item = nowaOsoba(*osoba, QString(), grupa, x, y, projekt.ParametryGrupy(grupa));
    item.Width = GF_WachlarzDraw::DefaultPhotoWidth();
    item.Height = 0;
    gView.LoadItemImage(item, gWachlarzDraw.MediaFolder, true);
    // Either dimension non-positive or non-finite after the load resets both to the default photo
    // size.
    if (!dodatni(item.Width) || !dodatni(item.Height)) {
        item.Width = GF_WachlarzDraw::DefaultPhotoWidth();
        item.Height = gWachlarzDraw.DefaultPhotoHeight();
    }
    width = item.Width;
    height = item.Height;
    projekt.Dane.Dodaj(item);
    return true;
}

bool WstawOsobeWTZRola(WT_Osoba* osoba, const QString& caption, int x, int y, double width, double height,
    GF_ParametryGraficzneGrupy style, bool groupStyle, int group)
{
    if (!osoba)
        return false;
    GF_WachlarzProjekt& projekt = ProjektWstawiania();
    int grupa = group == -1 ? grupaOsoby(*osoba) : group;
    // Any value outside 0..MaxGrup-1 (for example 99, or -2) is clamped to the last group.
    if (grupa < 0 || grupa >= GF_WachlarzProjekt::MaxGrup)
        grupa = GF_WachlarzProjekt::MaxGrup - 1;
    const QString opis = caption == QLatin1String("##") ? QString() : caption;
    GF_DaneItem item
        = nowaOsoba(*osoba, opis, grupa, x, y, groupStyle ? projekt.ParametryGrupy(grupa) : style);
    // Negative sizes are taken as positive and non-finite ones as 0, which the check below turns
    // into the default size.
    item.Width = std::isfinite(width) ? std::fabs(width) : 0.0;
    item.Height = std::isfinite(height) ? std::fabs(height) : 0.0;
    if (!gBezZdjec)
        gView.LoadItemImage(item, gWachlarzDraw.MediaFolder, true);
    // A placeholder of no size and no picture would leave an invisible item that cannot be clicked.
    if (!dodatni(item.Width) || !dodatni(item.Height)) {
        item.Width = GF_WachlarzDraw::DefaultPhotoWidth();
        item.Height = gWachlarzDraw.DefaultPhotoHeight();
    }
    projekt.Dane.Dodaj(item);
    return true;
}

bool WstawRodzicow(int idOsoby, int x, int y)
{
    const WT_Rodzina* rodzina = ZnajdzRodzineDziecka(gBazaWT, idOsoby);
    if (!rodzina)
        return false;
    // The mother goes at x plus this width; Obetnij keeps x + w within int even when x is near its
    // limit.
    const double w = GF_WachlarzDraw::DefaultPhotoWidth();
    const int idMeza = rodzina->Maz;
    const int idZony = rodzina->Zona;
    bool wstawiono = false;
    // The sizes the calls report are not needed here.
    double sw = 0, sh = 0;
    if (WT_Osoba* maz = gBazaWT.ZnajdzOsobe(idMeza))
        wstawiono = WstawOsobeWT(maz, x, y, sw, sh) || wstawiono;
    if (WT_Osoba* zona = gBazaWT.ZnajdzOsobe(idZony))
        wstawiono = WstawOsobeWT(zona, Obetnij(x + w), y, sw, sh) || wstawiono;
    return wstawiono;
}

int WstawRodzineOsoby(int idOsoby, int x, int y)
{
    const WT_Osoba* osoba = gBazaWT.ZnajdzOsobe(idOsoby);
    if (!osoba)
        return 0;
    const double w = GF_WachlarzDraw::DefaultPhotoWidth();
    // Example with w = 100: r = 120, child 0 goes to (x+20, y-144), child 1 to (x+40, y-168); each
    // further child steps 0.2w right and 0.2r up.
    const double r = 1.2 * w;
    // Copies: placing persons may download photos but never changes the store's records, yet the ids
    // are taken first so nothing depends on the records staying where they are.
    const std::vector<int> rodziny = osoba->IdRodzin;
    const int id = osoba->Id;
    double sw = 0, sh = 0;
    for (size_t i = 0; i < rodziny.size(); ++i) {
        const WT_Rodzina* rodzina = gBazaWT.ZnajdzRodzine(rodziny[i]);
        if (!rodzina)
            continue;
        const int idPartnera = Malzonek(*rodzina, id);
        const std::vector<int> dzieci = rodzina->IdDzieci;
        if (WT_Osoba* partner = gBazaWT.ZnajdzOsobe(idPartnera))
            WstawOsobeWT(partner, Obetnij(x + double(i) * w), y, sw, sh);
        for (size_t j = 0; j < dzieci.size(); ++j) {
            WT_Osoba* dziecko = gBazaWT.ZnajdzOsobe(dzieci[j]);
            if (!dziecko)
                continue;
            WstawOsobeWT(dziecko, Obetnij(x + 0.2 * w * double(j + 1)),
                Obetnij(y - r - 0.2 * r * double(j + 1)), sw, sh);
        }
    }
    // Counts every family id of the person, including ids the store could not find and skipped
    // above.
    return int(rodziny.size());
}

int PunktPodOsoba(const GF_DaneItem& osoba, const GFView& view)
{
    // Example: Y = 100, Height = 200, a caption box 30 px high at zoom 2 is 15 page units, so y =
    // 300 + 19.5 = 319.5 and 319 is returned.
    const double dol = osoba.Y + osoba.Height;
    double podpis = 0.0;
    if (osoba.HasCaptionBox && std::isfinite(view.Zoom) && view.Zoom > 0)
        podpis = osoba.CaptionBox.height() / view.Zoom;
    const double y = dol + 1.3 * podpis;
    return Obetnij(std::isfinite(y) ? y : dol);
}
