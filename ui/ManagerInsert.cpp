// Main window: the insert modes (text, line, picture, persons from picture files, single person) and the
// insert dispatcher that creates the new item at the pressed point.
#include "ui/Managerunit.h"

#include "genealogy/Unitdata.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/Rotate.h"
#include "ui/Dialogi.h"
#include "ui/Hooks.h"
#include "ui/Pobieranie.h"
#include "ui/WczytywanieZdjec.h"

#include <QFileInfo>
#include <QToolButton>

namespace {

const QString kFiltrObrazow = QStringLiteral("Pliki graficzne (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff)");

/// Page point (points) of a page-area point (view pixels) of the press.
double naStroneX(int x)
{
    // Converts a view-pixel offset on the page area to page points: DrawToOrig undoes the zoom,
    // then the scroll offset is added. For example, if DrawToOrig maps 100 pixels to 50 points and
    // ScrollX is 40, a press at x = 100 lands at page x = 90.
    return gView.DrawToOrig(x) + gView.ScrollX;
}

// Same conversion for the vertical axis, using ScrollY.
double naStroneY(int y)
{
    return gView.DrawToOrig(y) + gView.ScrollY;
}

/// Context-menu Tags of the page's inserts.
enum : int {
    // These values must match the Tags that UtworzPopupy gives the page's context menu: "Wstaw
    // tekst" 1, "Wstaw obraz" 3, "Wstaw osobę z pliku WT" 4, "Wstaw linię" 5, and the "Wstaw
    // osobę" submenu 100 plus the kOsoby group.
    kMenuTekst = 1,
    kMenuObraz = 3,
    kMenuOsobaWT = 4,
    kMenuLinia = 5,
    kMenuOsobaGrupy = 100, // 100 to 108: the person groups 0 to 8
};

/// GrupaWstawiania of the persons chosen from the genealogical data.
constexpr int kGrupaZDanych = 100;

} // namespace

// True while any of the five insert flags is set.
bool TFormManager::JestTrybWstawiania() const
{
    return TrybTekst || TrybLinia || TrybObraz || TrybOsobyZPlikow || TrybOsoba;
}

// Repaints and refreshes the selection buttons only when something was selected, so arming a mode
// with nothing selected costs no repaint.
void TFormManager::ZakonczZaznaczenie()
{
    if (Projekt->Dane.LiczbaZaznaczonych() > 0) {
        Projekt->Dane.OdznaczWszystkie();
        UstawPrzyciskiZaznaczenia();
        gView.PaintView();
    }
}

// TextD is cleared so that WstawWPunkcie can recognise a new text the user left empty and drop it.
void TFormManager::UstawDomyslnyTekst(GF_DaneItem& item)
{
    item.TextD.clear();
    item.TextFont = QStringLiteral("Tahoma");
    item.TextSize = 24;
    item.Align = 1;
    item.TextColor = 0;
    item.CenterH = 0;
    item.CenterHMargin = 1.0;
    item.CenterV = 0;
    item.CenterVMargin = 1.0;
    item.TextShadow = 1;
    item.TextShadowColor = 0xFFFFFF;
}

// The flag is read before the other modes are switched off. A second click on an armed text tool
// therefore disarms it and resets the cursor to 0 instead of arming it again.
void TFormManager::WstawTekst(QObject*)
{
    ZakonczZaznaczenie();
    const bool arm = !TrybTekst;
    WylaczTrybyWstawiania();
    TrybTekst = arm;
    UstawKursor(arm ? KursorTekst : 0);
}

// The same toggle for the picture tool.
void TFormManager::WstawZdjecieInne(QObject*)
{
    ZakonczZaznaczenie();
    const bool arm = !TrybObraz;
    WylaczTrybyWstawiania();
    TrybObraz = arm;
    UstawKursor(arm ? KursorObraz : 0);
}

// The same toggle for the line tool. On arming, LiniaZMenu is cleared so the press starts a
// zero-length line that is dragged out, not the fixed-size line of the context menu.
void TFormManager::WstawLinie(QObject*)
{
    ZakonczZaznaczenie();
    const bool arm = !TrybLinia;
    WylaczTrybyWstawiania();
    TrybLinia = arm;
    if (arm)
        LiniaZMenu = false;
    UstawKursor(arm ? KursorLinia : 0);
}

// Arms no mode. It only clears the modes and the group; a mode is armed later by WstawSinglePerson
// from the pop-up entries.
void TFormManager::WstawZdjecie(QObject* sender)
{
    WylaczTrybyWstawiania();
    GrupaWstawiania = -1;
    // The menu "Wstaw" > "Osobę" runs this too when it opens; only the tool button shows the pop-up.
    if (sender && sender == SpeedButtonWstawSinglePerson)
        PokazPopupPodPrzyciskiem(PopupMenuWstawPersonSingle, SpeedButtonWstawSinglePerson);
}

// The Tag is the person group 0 to 8 from kOsoby, or 100 (kGrupaZDanych) for persons taken from
// the genealogical data.
void TFormManager::WstawSinglePerson(QObject* sender)
{
    ZakonczZaznaczenie();
    WylaczTrybyWstawiania();
    TrybOsoba = true;
    GrupaWstawiania = Tag(sender);
    UstawKursor(KursorOsoba);
}

// Opens PopupMenuWstawMulti, whose entries call inne1Click with their group Tag.
void TFormManager::SpeedButtonWstawPersonClick(QObject*)
{
    WylaczTrybyWstawiania();
    GrupaWstawiania = -1;
    PokazPopupPodPrzyciskiem(PopupMenuWstawMulti, SpeedButtonWstawPerson);
}

// The Tag is 0 to 3 or 9. Any value outside 0 to MaxGrup-1 becomes group 4 in WstawZPliku.
void TFormManager::inne1Click(QObject* sender)
{
    ZakonczZaznaczenie();
    WylaczTrybyWstawiania();
    TrybOsobyZPlikow = true;
    GrupaWstawiania = Tag(sender);
    UstawKursor(KursorOsoby);
}

// Runs only when the context menu was opened by the right button. It arms exactly the mode named
// by the Tag, replays a left press at the stored PunktMyszy, and then clears every flag. That way
// nothing stays armed even when the press inserted nothing.
void TFormManager::Wstawtekst2Click(QObject* sender)
{
    if (!PrawyPrzycisk)
        return;
    Projekt->Dane.OdznaczWszystkie();
    WylaczTrybyWstawiania();
    const int tag = Tag(sender);
    if (tag == kMenuTekst) {
        TrybTekst = true;
    } else if (tag == kMenuObraz) {
        TrybObraz = true;
    } else if (tag == kMenuOsobaWT) {
        TrybOsoba = true;
        GrupaWstawiania = kGrupaZDanych;
    } else if (tag == kMenuLinia) {
        LiniaZMenu = true;
        TrybLinia = true;
    } else if (tag >= kMenuOsobaGrupy && tag <= kMenuOsobaGrupy + 8) {
        TrybOsoba = true;
        GrupaWstawiania = tag - kMenuOsobaGrupy;
    }
    // Replaying the press sends the insert through the same path as a tool click, so WstawWPunkcie
    // places the item at the point where the menu was opened.
    PaintBoxDrawMouseDown(Qt::LeftButton, Qt::NoModifier, PunktMyszy.x(), PunktMyszy.y());
    LiniaZMenu = false;
    TrybLinia = false;
    TrybOsoba = false;
    TrybTekst = false;
    TrybObraz = false;
}

// Checks the armed flags in a fixed order: text, line, picture, persons from files, single person.
// Returns true when a mode consumed the press. WstawianieTrwa is set only for a call made during a
// press and is cleared on every return.
bool TFormManager::WstawWPunkcie(int x, int y, bool duringPress)
{
    if (duringPress)
        WstawianieTrwa = true;
    GF_Dane& list = Projekt->Dane;

    if (TrybTekst) {
        GF_DaneItem item;
        // The ID is taken before Dodaj and kept in id, so the item can be found again after the
        // editor closes.
        item.ItemID = list.NoweID();
        UstawDomyslnyTekst(item);
        item.X = naStroneX(x);
        item.Y = naStroneY(y);
        item.TypeItem = GF_TypTekst;
        // Only the new item is selected, so EdytujObiekt(true) works on it.
        list.OdznaczWszystkie();
        item.Selected = true;
        const int id = item.ItemID;
        list.Dodaj(item);
        UstawModyfikacje(true);
        EdytujObiekt(true);
        // Closed without any text: the item goes again.
        if (const GF_DaneItem* added = list.ZnajdzPoID(id, false); added && added->TextD.isEmpty())
            list.UsunPoID(id);
        UstawPrzyciskiZaznaczenia();
        gView.PaintView();
        TrybTekst = false;
        WstawianieTrwa = false;
        return true;
    }

    if (TrybLinia) {
        GF_DaneItem item;
        item.ItemID = list.NoweID();
        item.X = naStroneX(x);
        item.Y = naStroneY(y);
        if (LiniaZMenu) {
            // A context-menu line ends 30 view pixels right of and below its start. Both ends are
            // converted separately, so its length in page points depends on the zoom.
            item.XTO = naStroneX(x + 30);
            item.YTO = naStroneY(y + 30);
        } else {
            // A tool-bar line starts with zero length at the press point.
            item.XTO = item.X;
            item.YTO = item.Y;
        }
        item.TypeItem = GF_TypLinia;
        item.LineParams = Projekt->DomyslnaLinia;
        list.OdznaczWszystkie();
        item.Selected = true;
        list.Dodaj(item);
        UstawModyfikacje(true);
        TrybLinia = false;
        UstawPrzyciskiZaznaczenia();
        // A tool-bar line does not return here. It falls through and, with no other mode armed,
        // reaches the final return false.
        if (LiniaZMenu) {
            gView.PaintView();
            WstawianieTrwa = false;
            return true;
        }
        // A tool-bar line: the press goes on as a press on its start point, which the drag then moves.
    }

    if (TrybObraz) {
        // The flag is cleared before the dialog, so cancelling the dialog also disarms the mode.
        TrybObraz = false;
        const QString file = hooks().openFile(
            this, QStringLiteral("Wybierz obraz"), gDokumentyPathMultimedia, kFiltrObrazow);
        double w = 0, h = 0;
        QString error;
        // A cancelled dialog (empty file name) is silent. Only a chosen file that WstawZPliku
        // refuses shows its error.
        if (!file.isEmpty() && WstawZPliku(true, file, naStroneX(x), naStroneY(y), w, h, true, &error)) {
            UstawModyfikacje(true);
            UstawPrzyciskiZaznaczenia();
            gView.PaintView();
        } else if (!file.isEmpty()) {
            hooks().error(this, gTytulAplikacji, error);
        }
        UstawKursor(0);
        WstawianieTrwa = false;
        return true;
    }

    if (TrybOsobyZPlikow) {
        // Cleared first for the same reason as the picture mode: a cancelled dialog disarms it.
        TrybOsobyZPlikow = false;
        const QStringList files = hooks().openFiles(
            this, QStringLiteral("Wybierz zdjęcia osób"), gDokumentyPathMultimedia, kFiltrObrazow);
        if (!files.isEmpty()) {
            double dx = 0, dy = 0;
            // Each placed photo shifts the next one by half its own size. For example, with 100 by
            // 120 photos, three files land at offsets (0,0), (50,60) and (100,120). A refused file
            // does not advance the offset.
            const double px = naStroneX(x), py = naStroneY(y);
            QStringList errors;
            for (const QString& file : files) {
                double w = 0, h = 0;
                QString error;
                if (!WstawZPliku(false, file, px + dx, py + dy, w, h, false, &error)) {
                    errors << error;
                    continue;
                }
                dx += w * 0.5;
                dy += h * 0.5;
            }
            // The project is marked modified only if at least one file was placed, that is, when
            // there are fewer errors than files.
            if (errors.size() < files.size()) {
                UstawModyfikacje(true);
                gView.PaintView();
            }
            GrupaWstawiania = -1;
            // The photos that could not be read, in one message.
            if (!errors.isEmpty())
                hooks().error(this, gTytulAplikacji, errors.join(u'\n'));
        }
        UstawKursor(0);
        WstawianieTrwa = false;
        return true;
    }

    if (TrybOsoba) {
        TrybOsoba = false;
        UstawKursor(0);
        double X = naStroneX(x);
        double Y = naStroneY(y);
        // Any group other than kGrupaZDanych inserts one empty person at the press point and opens
        // its editor.
        if (GrupaWstawiania != kGrupaZDanych) {
            GF_DaneItem item;
            item.ItemID = list.NoweID();
            item.X = X;
            item.Y = Y;
            item.Width = GF_WachlarzDraw::DefaultPhotoWidth();
            item.Height = gWachlarzDraw.DefaultPhotoHeight();
            item.TypeItem = GF_TypOsoba;
            // The person gets a fresh working image name with a new GUID and .png.
            item.ImgFileNameMD5 = NowyGuid() + QStringLiteral(".png");
            // Out-of-range groups fall back to the last group. For example, -1, left by
            // WstawZdjecie, gives MaxGrup-1.
            item.PersonGroup = GrupaWstawiania >= 0 && GrupaWstawiania < GF_WachlarzProjekt::MaxGrup
                ? GrupaWstawiania
                : GF_WachlarzProjekt::MaxGrup - 1;
            item.Style = Projekt->ParametryGrupy(item.PersonGroup);
            list.OdznaczWszystkie();
            item.Selected = true;
            const int id = item.ItemID;
            list.Dodaj(item);
            EdytujObiekt(true);
            const GF_DaneItem* added = list.ZnajdzPoID(id, false);
            // The person is removed again if the editor left it with no description text and no
            // image. Otherwise the project is marked modified.
            if (added && TekstOpisu(*added, *Projekt).isEmpty() && !added->Image) {
                list.UsunPoID(id);
                gView.PaintView();
            } else {
                UstawModyfikacje(true);
                gView.PaintView();
            }
            UstawPrzyciskiZaznaczenia();
        } else {
            // The date format is set before the person dialog opens.
            UstawFormatDaty(FormatDatyGlobal, FormatDatyAddSuffixR);
            const QList<int> ids = dialogi().WybierzOsoby(*this, gPlikWT, true);
            int placed = 0;
            // Photos that could not be downloaded are told once, after the persons are on the page.
            PartiaPobierania pobrania(this);
            WczytywanieZdjec zdjecia(this);
            for (const int id : ids) {
                double w = 0, h = 0;
                // WstawOsobeWT takes whole-number coordinates and reports the placed size. Each
                // placed person shifts the next by a quarter of that size; for example, 100 by 120
                // shifts by 25 and 30.
                if (!dialogi().WstawOsobeWT(*this, id, int(X), int(Y), w, h))
                    continue;
                ++placed;
                X += w * 0.25;
                Y += h * 0.25;
            }
            // Zakoncz is called only after every chosen person has been placed.
            zdjecia.Zakoncz();
            if (placed > 0) {
                UstawModyfikacje(true);
                gView.PaintView();
            }
        }
        WstawianieTrwa = false;
        return true;
    }

    // Reached with no mode armed, or by a tool-bar line. False lets the caller handle the press as
    // an ordinary one.
    WstawianieTrwa = false;
    return false;
}

bool TFormManager::WstawZPliku(bool asPicture, const QString& fileName, double pageX, double pageY,
    double& width, double& height, bool select, QString* error)
{
    // The file's folder becomes the next start folder of the dialogs even when the file is then
    // refused.
    gDokumentyPathMultimedia = QFileInfo(fileName).absolutePath();
    // The error pointer may be null; then a refusal only returns false.
    const auto refuse = [&](const QString& why) {
        if (error)
            *error = CannotRead(fileName, why);
        return false;
    };
    // A FIFO, a device, a folder, a file over the cap, an unreadable one or a picture too large to
    // decode is refused before anything is placed.
    QString why;
    if (!ObrazDoOdczytu(fileName, &why))
        return refuse(why);
    const QString working = GFView::NewWorkingName(fileName);

    GF_DaneItem item;
    // A picture gets group 0, no frame and no person info. A person gets its group's style and, as
    // its info, the file name without the last extension: "photo.2.jpg" gives "photo.2".
    if (asPicture) {
        item.PersonGroup = 0;
        item.Style.Frame = 0;
        item.TypeItem = GF_TypObraz;
        item.PersonInfo.clear();
    } else {
        item.PersonGroup
            = GrupaWstawiania >= 0 && GrupaWstawiania < GF_WachlarzProjekt::MaxGrup ? GrupaWstawiania : 4;
        item.PersonSex = 0;
        item.TypeItem = GF_TypOsoba;
        item.PersonInfo = QFileInfo(fileName).completeBaseName();
        item.Style = Projekt->ParametryGrupy(item.PersonGroup);
    }
    // The item records the chosen file and, in ImgFileNameMD5, the working name taken from
    // NewWorkingName.
    item.UstawPlikZdjecia(fileName);
    item.ImgFileNameMD5 = working;
    item.X = pageX;
    item.Y = pageY;
    gView.LoadItemImage(item, gPathTemp, false);
    if (!item.Image) // never inside a picture batch, which would make the picture later
        return refuse(QStringLiteral("nie można odczytać danych obrazu"));
    // The default size is written back through width and height, which WstawWPunkcie uses to
    // offset the next photo.
    item.Width = GF_WachlarzDraw::DefaultPhotoWidth();
    item.Height = gWachlarzDraw.DefaultPhotoHeight();
    width = item.Width;
    height = item.Height;
    // Only the picture insert asks for selection: the item is selected with handle 0.
    if (select) {
        item.UstawZaznaczenie(true);
        item.UstawUchwyt(0);
    }
    // The item is added only after every check passed, so a refused file leaves the list
    // unchanged.
    Projekt->Dane.Dodaj(item);
    return true;
}
