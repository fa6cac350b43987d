// The help file's screenshots: starts the main window headless (offscreen) in a private home, builds a
// small sample project with generated placeholder photos, and saves PNG pictures of the window, its
// menus, the export result and every dialog a command opens. Modal dialogs are caught by a timer that
// grabs the active modal window and closes it.
//
//   help_shots <program folder (build/bin)> <output folder>
#include "genealogy/WtBaza.h"
#include "model/GfOperacje.h"
#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "ui/DialogiProgramu.h"
#include "ui/Hooks.h"
#include "ui/KafelkiLista.h"
#include "ui/Listaosobpw.h"
#include "ui/Managerunit.h"
#include "ui/Oprogramieunit.h"
#include "ui/PageWidget.h"
#include "ui/Startformunit.h"
#include "ui/Szablonwybor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLinearGradient>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Set once in main to an absolute path; save() writes each picture there as the given name plus
// ".png".
QString gOut; // output folder
// main points this at the private home's Obrazy folder: the generated portraits, the landscape and
// the exported poster all land here.
QString gScratch; // generated photos and exports
// Empty means the catcher names the picture "dialog_" followed by the dialog's objectName. The
// catcher clears it after every catch, and dialogShot reads a non-empty value after its command as
// "no dialog appeared".
QString gShotName; // name for the next modal dialog caught
// Like gShotName, this serves only one dialog: the catcher resets it to nullptr after each catch.
std::function<bool(QWidget*)> gPrepare; // readies the caught dialog; false: not worth a picture
// Names of the pictures the modal catcher saved, printed at the end of main.
QStringList gCaught;

// Each round handles pending events for at most 10 ms, so layouts, paints and due timers (the
// modal catcher among them) run before a grab. Without it a grab can show a window that is not yet
// drawn.
void pump(int rounds = 20)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A failed write is only reported on stderr and the run goes on. A successful one prints the path
// and the pixel size.
void save(const QImage& image, const QString& name)
{
    const QString path = gOut + u'/' + name + QStringLiteral(".png");
    if (!image.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
}

// Converting to RGB32 drops any alpha channel, so every saved picture is opaque.
QImage grab(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// Every 150 ms: a modal window that is up is grabbed under gShotName and closed.
void watchModals()
{
    // The timer is parented to the application and never stopped. Because timers also fire inside
    // a dialog's own nested event loop, a dialog that blocks the command that opened it is still
    // caught.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // A few rounds let the freshly shown dialog finish its layout before it is prepared.
        pump(5);
        const QString name
            = gShotName.isEmpty() ? QStringLiteral("dialog_") + modal->objectName() : gShotName;
        // With no preparation every dialog counts as worth a picture. A preparation may change the
        // dialog, save its own pictures, or close it.
        const bool worth = !gPrepare || gPrepare(modal);
        // Lets the preparation's changes repaint before the grab.
        pump(10);
        if (worth) {
            save(grab(modal), name);
            gCaught << name;
        } else if (modal->isVisible()) {
            std::printf("left out: %s\n", qPrintable(name));
        }
        // Clearing both makes the catch one-shot and tells dialogShot that its dialog was seen.
        gShotName.clear();
        gPrepare = nullptr;
        if (!modal->isVisible())
            return; // the preparation finished the dialog itself
        // reject() ends a QDialog's exec with Rejected, so the command that opened it returns.
        // Other modal widgets are just closed.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer->start(150);
}

/// Runs a command that may open a modal dialog; the dialog is saved as name.
void dialogShot(const QString& name, const std::function<void()>& command,
    const std::function<bool(QWidget*)>& prepare = nullptr)
{
    // Both are set before the command runs, because the catch happens inside the command while its
    // dialog's event loop is running.
    gShotName = name;
    gPrepare = prepare;
    command();
    // Gives the catcher a chance at a dialog that was shown without a blocking loop of its own.
    pump();
    // A name still set means the catcher never ran. Resetting it keeps a later, unrelated modal
    // from being saved under this name.
    if (!gShotName.isEmpty()) {
        std::printf("no dialog for %s\n", qPrintable(name));
        gShotName.clear();
        gPrepare = nullptr;
    }
}

/// The wizard's template list: worth a picture only when the program folder has templates.
bool szablonyWidoczne(QWidget* dialog)
{
    // findChildren searches the whole widget tree. Any list holding at least one tile is enough.
    // main uses this for the wizard that may open when the window first appears; an empty list
    // gives false, and the dialog is reported as left out.
    const auto lists = dialog->findChildren<KafelkiLista*>();
    for (const KafelkiLista* list : lists)
        if (list->LiczbaKafelkow() > 0)
            return true;
    return false;
}

/// Runs the wizard's pages for the template whose title is `title`, filled for the person
/// `proband`: saves the settings page (and the fan page) under `prefix` and finishes the wizard.
std::function<bool(QWidget*)> kreator(const QString& title, int proband, const QString& prefix)
{
    // Captures by value, since the returned function is called long after kreator returns, from
    // the modal catcher.
    return [title, proband, prefix](QWidget* modal) {
        auto* wizard = qobject_cast<TFormSzablonWybor*>(modal);
        // Any other dialog is pictured as it is.
        if (!wizard)
            return true;
        int tile = -1;
        // Compares each tile's text from its seventh character on, ignoring case. The loop does
        // not break, so when several tiles match, the last one wins.
        for (int i = 0; i < wizard->ListViewMotywy->LiczbaKafelkow(); ++i)
            if (wizard->ListViewMotywy->KafelekNr(i).Tekst.mid(6).compare(title, Qt::CaseInsensitive) == 0)
                tile = i;
        // Returning false while the wizard is still up makes the catcher print "left out" and
        // reject it.
        if (tile < 0) {
            std::printf("no template %s\n", qPrintable(title));
            return false;
        }
        // The order matters: the tile is selected before the first apply moves to the settings
        // page, and the checkbox is ticked before its click handler runs.
        wizard->ListViewMotywy->Zaznacz(tile);
        wizard->AdvGlowButtonZastosujClick(); // to the settings page
        wizard->AdvOfficeCheckBoxWczytajDane->setChecked(true);
        wizard->WczytajDaneClick();
        // Replaces the person choice with a function that returns just the proband's id, so no
        // picker dialog opens inside the wizard.
        wizard->WyborOsob = [proband](QWidget*, const QString&, bool) { return QList<int> { proband }; };
        wizard->WybierzOsobyClick();
        pump(10);
        save(grab(wizard), prefix + QStringLiteral("_ustawienia"));
        // Only the kind "04" gets the extra page, where the generation count is set to 4 before
        // the second picture.
        if (wizard->Rodzaj() == QLatin1String("04")) {
            wizard->AdvGlowButtonZastosujClick(); // to the fan page
            wizard->ParamPokolenia->setCurrentText(QStringLiteral("4"));
            pump(10);
            save(grab(wizard), prefix + QStringLiteral("_wachlarz"));
        }
        wizard->AdvGlowButtonZastosujClick(); // "Zakończ"
        // False because the pages were already saved here. If the last apply finished the wizard,
        // the catcher sees it hidden and returns without closing anything.
        return false;
    };
}

/// The theme chooser a little larger, with the category of the default theme open.
bool motywyRozwiniete(QWidget* dialog)
{
    dialog->resize(900, 640);
    // Opens every group whose header starts with "KL", the same prefix as the theme name main
    // passes to this chooser.
    for (KafelkiLista* list : dialog->findChildren<KafelkiLista*>())
        for (const KafelkiLista::Grupa& group : list->Grupy())
            if (group.Naglowek.startsWith(QLatin1String("KL")))
                list->ZwinGrupy(group.Id, false);
    // Always true: the prepared chooser is always pictured.
    return true;
}

/// A neutral placeholder portrait: a silhouette on a soft coloured ground.
QString portrait(const QString& name, QColor ground, QColor figure, bool longHair)
{
    // A 300 × 400 picture with a vertical gradient from the ground colour lightened to 125 % at
    // the top to darkened to 110 % at the bottom.
    QImage image(300, 400, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 400);
    g.setColorAt(0, ground.lighter(125));
    g.setColorAt(1, ground.darker(110));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(figure);
    // The hair is drawn first, so the head and body painted afterwards cover it and only its edges
    // show.
    if (longHair) {
        QPainterPath hair;
        hair.addRoundedRect(QRectF(88, 70, 124, 190), 60, 60);
        p.drawPath(hair);
    }
    // Shoulders: two cubic curves from the bottom-left corner (40, 400) up to the top of the
    // shoulders at (150, 265) and back down to (260, 400).
    QPainterPath body;
    body.moveTo(40, 400);
    body.cubicTo(40, 300, 90, 265, 150, 265);
    body.cubicTo(210, 265, 260, 300, 260, 400);
    body.closeSubpath();
    p.drawPath(body);
    // The neck bridges the shoulders and the head. The head is drawn last, 15 % lighter, so it
    // sits on top.
    p.drawRect(QRectF(130, 220, 40, 60));
    p.setBrush(figure.lighter(115));
    p.drawEllipse(QRectF(100, 85, 100, 130));
    p.end();
    // The result of save is not checked; the path is returned either way and used as the photo
    // file.
    const QString path = gScratch + u'/' + name + QStringLiteral(".png");
    image.save(path, "PNG");
    return path;
}

/// A placeholder landscape for the picture inside the sign.
QString landscape()
{
    QImage image(600, 400, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The sky gradient ends at y 260, so the lowest part of the picture takes the last colour,
    // under the hills.
    QLinearGradient sky(0, 0, 0, 260);
    sky.setColorAt(0, QColor(90, 150, 215));
    sky.setColorAt(1, QColor(215, 235, 250));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 220, 120));
    p.drawEllipse(QPointF(450, 90), 45, 45);
    const QColor hills[3] = { QColor(120, 170, 100), QColor(80, 140, 70), QColor(50, 105, 50) };
    // Three hill layers, drawn from back to front, each 55 px lower and darker than the one
    // before.
    for (int i = 0; i < 3; ++i) {
        QPainterPath path;
        path.moveTo(0, 400);
        const double base = 230 + i * 55;
        path.lineTo(0, base);
        for (int x = 0; x <= 600; x += 50)
            path.quadTo(x + 25, base - 40 + ((x / 50 + i) % 3) * 25, x + 50, base);
        path.lineTo(600, 400);
        p.setBrush(hills[i]);
        p.drawPath(path);
    }
    p.end();
    // A fixed name: each call overwrites the same file.
    const QString path = gScratch + QStringLiteral("/krajobraz.png");
    image.save(path, "PNG");
    return path;
}

/// A small GEDCOM file of the sample family over four generations, photos as local files; returns its path.
QString gedcom()
{
    struct Record {
        const char* id;
        const char* name;
        char sex;
        const char* birth;
        const char* death;
        QColor ground, figure;
        bool longHair;
    };
    // Twelve people over four generations. Dates are GEDCOM date strings; an empty string leaves
    // out that BIRT or DEAT record.
    const Record records[] = {
        { "I1", "Ola /Nowak/", 'F', "14 JUN 1995", "", QColor(235, 215, 160), QColor(130, 95, 50), true },
        { "I2", "Piotr /Nowak/", 'M', "21 APR 1966", "", QColor(175, 200, 225), QColor(60, 80, 110), false },
        { "I3", "Anna /Kowalska/", 'F', "8 SEP 1968", "", QColor(230, 200, 170), QColor(120, 85, 60), true },
        { "I4", "Jan /Nowak/", 'M', "2 NOV 1938", "20 JAN 2011", QColor(170, 190, 210), QColor(70, 80, 95),
            false },
        { "I5", "Zofia /Wiśniewska/", 'F', "12 MAR 1941", "", QColor(214, 190, 160), QColor(95, 80, 70),
            true },
        { "I6", "Stanisław /Kowalski/", 'M', "15 MAY 1940", "", QColor(180, 205, 175), QColor(70, 90, 70),
            false },
        { "I7", "Helena /Zielińska/", 'F', "30 JUL 1944", "", QColor(200, 175, 200), QColor(90, 70, 90),
            true },
        { "I8", "Józef /Nowak/", 'M', "1905", "1970", QColor(200, 190, 170), QColor(80, 72, 60), false },
        { "I9", "Maria /Lis/", 'F', "1910", "1988", QColor(205, 195, 175), QColor(85, 75, 62), true },
        { "I10", "Franciszek /Kowalski/", 'M', "1912", "1979", QColor(195, 188, 172), QColor(78, 70, 58),
            false },
        { "I11", "Jadwiga /Mazur/", 'F', "1915", "1990", QColor(208, 198, 180), QColor(88, 78, 64), true },
        { "I12", "Tomasz /Nowak/", 'M', "3 FEB 1998", "", QColor(190, 215, 235), QColor(50, 85, 120), false },
    };
    // Each person's FAMS and FAMC links are derived from this table, and so are the FAM records.
    // As a result the links agree in both directions.
    const struct {
        const char *id, *husband, *wife;
        QStringList children;
    } families[] = {
        { "F1", "I2", "I3", { "I1", "I12" } },
        { "F2", "I4", "I5", { "I2" } },
        { "F3", "I6", "I7", { "I3" } },
        { "F4", "I8", "I9", { "I4" } },
        { "F5", "I10", "I11", { "I6" } },
    };
    // Declares GEDCOM 5.5.1 in UTF-8, matching the toUtf8 write below.
    QString text = QStringLiteral("0 HEAD\n1 SOUR TARNIKA\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n");
    for (const Record& r : records) {
        const QString id = QString::fromLatin1(r.id);
        // The first arg fills %1 and %2; the second call fills the remaining %3 with the sex
        // letter.
        text += QStringLiteral("0 @%1@ INDI\n1 NAME %2\n1 SEX %3\n")
                    .arg(id, QString::fromUtf8(r.name))
                    .arg(QChar(r.sex));
        if (*r.birth)
            text += QStringLiteral("1 BIRT\n2 DATE %1\n").arg(QString::fromLatin1(r.birth));
        if (*r.death)
            text += QStringLiteral("1 DEAT\n2 DATE %1\n").arg(QString::fromLatin1(r.death));
        // Each person's portrait is generated now, as "ged_" plus the id, and linked as a local
        // PNG file.
        text += QStringLiteral("1 OBJE\n2 FILE %1\n2 FORM png\n")
                    .arg(portrait(QStringLiteral("ged_") + id, r.ground, r.figure, r.longHair));
        // For example, I2 is the husband in F1 and the child in F2, so it gets "FAMS @F1@" and
        // "FAMC @F2@".
        for (const auto& f : families) {
            if (id == QLatin1String(f.husband) || id == QLatin1String(f.wife))
                text += QStringLiteral("1 FAMS @%1@\n").arg(QString::fromLatin1(f.id));
            if (f.children.contains(id))
                text += QStringLiteral("1 FAMC @%1@\n").arg(QString::fromLatin1(f.id));
        }
    }
    // The FAM records follow all INDI records, each listing its children in table order.
    for (const auto& f : families) {
        text += QStringLiteral("0 @%1@ FAM\n1 HUSB @%2@\n1 WIFE @%3@\n")
                    .arg(QString::fromLatin1(f.id), QString::fromLatin1(f.husband),
                        QString::fromLatin1(f.wife));
        for (const QString& c : f.children)
            text += QStringLiteral("1 CHIL @%1@\n").arg(c);
    }
    text += QStringLiteral("0 TRLR\n");
    // Written into the private home's Dokumenty folder. Opening is not checked, the file is closed
    // when it goes out of scope, and the path is returned either way.
    const QString path = QDir::homePath() + QStringLiteral("/Dokumenty/rodzina.ged");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    return path;
}

/// Selects the first item of a kind (and nothing else); false when there is none.
bool zaznaczPierwszy(TFormManager& w, int kind)
{
    // Clearing first keeps the selection to exactly one item.
    w.Projekt->Dane.OdznaczWszystkie();
    for (GF_DaneItem& item : w.Projekt->Dane.Elementy)
        if (item.TypeItem == kind) {
            item.Selected = true;
            item.GripCode = 0;
            // Called after the selection change, as buildProject does, before the edit command is
            // run on the selection.
            w.UstawPrzyciskiZaznaczenia();
            return true;
        }
    return false;
}

// One photo of the sample page. group is handed to the window as GrupaWstawiania before insertion
// and also decides PersonSex; x and y are multiplied by the page size.
struct Person {
    const char* file;
    const char* forename;
    const char* surname;
    const char* family;
    const char* birth;
    const char* death;
    int group;
    double x, y; // fractions of the page
    QColor ground, figure;
    bool longHair;
};

/// The sample page: three generations, a title, connecting lines and a sign with a picture inside.
void buildProject(TFormManager& w)
{
    GF_WachlarzProjekt& project = *w.Projekt;
    // All positions below are fractions of these page dimensions.
    const double pw = gView.PageWidth, ph = gView.PageHeight;
    const Person people[] = {
        { "babcia_a", "Zofia", "Nowak", "Wiśniewska", "12.03.1941", "", 7, 0.07, 0.09, QColor(214, 190, 160),
            QColor(95, 80, 70), true },
        { "dziadek_a", "Jan", "Nowak", "", "02.11.1938", "20.01.2011", 8, 0.24, 0.09, QColor(170, 190, 210),
            QColor(70, 80, 95), false },
        { "babcia_b", "Helena", "Kowalska", "Zielińska", "30.07.1944", "", 7, 0.60, 0.09,
            QColor(200, 175, 200), QColor(90, 70, 90), true },
        { "dziadek_b", "Stanisław", "Kowalski", "", "15.05.1940", "", 8, 0.77, 0.09, QColor(180, 205, 175),
            QColor(70, 90, 70), false },
        { "mama", "Anna", "Nowak", "Kowalska", "08.09.1968", "", 5, 0.56, 0.39, QColor(230, 200, 170),
            QColor(120, 85, 60), true },
        { "tata", "Piotr", "Nowak", "", "21.04.1966", "", 6, 0.33, 0.39, QColor(175, 200, 225),
            QColor(60, 80, 110), false },
        { "osoba", "Ola", "Nowak", "", "14.06.1995", "", 4, 0.445, 0.69, QColor(235, 215, 160),
            QColor(130, 95, 50), true },
    };
    // The ItemIDs of the inserted photos, in table order: 0–3 grandparents, 4 mama, 5 tata, 6
    // osoba. The lines and the final selection refer to these indices.
    QList<int> ids;
    for (const Person& person : people) {
        const QString file
            = portrait(QString::fromUtf8(person.file), person.ground, person.figure, person.longHair);
        w.GrupaWstawiania = person.group;
        double width = 0, height = 0;
        // For example, x 0.07 places the photo at 7 % of the page width. The new item is taken as
        // the last element of the list.
        w.WstawZPliku(false, file, person.x * pw, person.y * ph, width, height, false);
        GF_DaneItem& item = project.Dane.Elementy.back();
        // Each photo is shrunk to 85 % of the size the insertion gave it.
        item.Width *= 0.85;
        item.Height *= 0.85;
        item.PersonForename = QString::fromUtf8(person.forename);
        item.PersonSurename = QString::fromUtf8(person.surname);
        item.PersonFamilyname = QString::fromUtf8(person.family);
        item.PersonBirthDate = QString::fromUtf8(person.birth);
        item.PersonDeathDate = QString::fromUtf8(person.death);
        item.PersonInfo.clear();
        // Groups 7 and 5 give 0; every other group gives 1.
        item.PersonSex = person.group == 7 || person.group == 5 ? 0 : 1;
        ids << item.ItemID;
    }
    // Reset so later insertions use no preset group.
    w.GrupaWstawiania = -1;

    // Lines from under each couple's captions down to their child's photo.
    auto item = [&](int i) -> const GF_DaneItem& { return *project.Dane.ZnajdzPoID(ids[i], false); };
    // A line starts at the centre of the parent's photo, 7 % of the page height below the photo's
    // bottom, under its captions. It ends 0.5 % of the page height above the child's photo. The
    // end is moved 0.2 of the child's width away from the child's centre: to the left when the
    // line starts left of the child's left edge, to the right otherwise.
    auto line = [&](int parent, int child) {
        GF_DaneItem l;
        l.TypeItem = GF_TypLinia;
        // The project's default line style is copied first; then only the ends and the width are
        // overridden.
        l.LineParams = project.DomyslnaLinia;
        l.LineParams.LineBegin = 0;
        l.LineParams.LineEnd = 1;
        l.LineParams.LineWidth = 2.5;
        const GF_DaneItem &p = item(parent), &c = item(child);
        l.X = p.X + p.Width / 2;
        l.Y = p.Y + p.Height + 0.07 * ph;
        l.XTO = c.X + c.Width / 2 + (l.X < c.X ? -0.2 : 0.2) * c.Width;
        l.YTO = c.Y - 0.005 * ph;
        project.Dane.Dodaj(l);
    };
    // Each couple's two lines run to their child: grandparents 0 and 1 to tata, 2 and 3 to mama,
    // then both parents to osoba.
    line(0, 5);
    line(1, 5);
    line(2, 4);
    line(3, 4);
    line(5, 6);
    line(4, 6);

    GF_DaneItem title;
    title.TypeItem = GF_TypTekst;
    // Defaults are applied first, so only the fields set afterwards differ from a new text item.
    w.UstawDomyslnyTekst(title);
    title.TextD = QStringLiteral("<b>Rodzina Nowaków</b>");
    title.TextFont = QStringLiteral("DejaVu Serif");
    title.TextSize = 30;
    title.TextColor = 0x2A384D; // platform colour: red in the lowest byte
    title.X = 0.5 * pw;
    title.Y = 0.02 * ph;
    project.Dane.Dodaj(title);

    // A sign "3" (three generations) with a picture cut to its shape.
    WstawZnaki(project, QStringLiteral("Tarnika Sign"), QStringLiteral("3"), 0.80 * pw, 0.50 * ph, 0.36 * ph);
    // A copy rather than a reference, so its values stay usable after the next insertion appends
    // to the same list.
    const GF_DaneItem sign = project.Dane.Elementy.back();
    std::printf("sign %g %g %g %g\n", sign.X, sign.Y, sign.Width, sign.Height);
    double width = 0, height = 0;
    // The landscape is placed at the sign's position and given its size. ClipItemID set to the
    // sign's ClipID cuts the picture to the sign's shape.
    w.WstawZPliku(true, landscape(), sign.X, sign.Y, width, height, false);
    GF_DaneItem& picture = project.Dane.Elementy.back();
    picture.Width = sign.Width;
    picture.Height = sign.Height;
    picture.ClipItemID = sign.ClipID;

    // Only osoba ends up selected, so the edit commands in the menus and the context menu are
    // enabled.
    project.Dane.OdznaczWszystkie();
    if (GF_DaneItem* main = project.Dane.ZnajdzPoID(ids[6], false)) {
        main->Selected = true;
        main->GripCode = 0;
    }
    // main clears this flag again before the window is destroyed.
    w.UstawModyfikacje(true);
    w.UstawPrzyciskiZaznaczenia();
    gView.PaintView();
}

/// The window with one of its menus open (and optionally a submenu), cropped to the menu.
void menuShot(TFormManager& w, QMenu* menu, const QString& name, QMenu* sub = nullptr)
{
    // Popup menus are separate windows, so grabbing the main window does not include them. Each
    // menu is grabbed on its own and painted onto the window picture at its window-relative
    // position, with a grey border.
    QMenuBar* bar = w.menuBar();
    const QRect item = bar->actionGeometry(menu->menuAction());
    const QPoint at = bar->mapTo(&w, item.bottomLeft());
    menu->popup(w.mapToGlobal(at));
    pump();
    QImage shot = grab(&w);
    QPainter p(&shot);
    // The open title as the menu bar draws it.
    p.fillRect(QRect(bar->mapTo(&w, item.topLeft()), item.size()), QColor(48, 140, 198, 60));
    const QPoint menuPos = w.mapFromGlobal(menu->pos());
    p.drawImage(menuPos, grab(menu));
    p.setPen(QColor(150, 150, 150));
    p.drawRect(QRect(menuPos, menu->size()).adjusted(0, 0, -1, -1));
    // The crop keeps up to 150 px left of the menu (never less than 0) and 12 px beyond its right
    // and bottom edges, from the window's top. For example, a menu at x 60 gives left 0.
    const int left = std::max(0, menuPos.x() - 150);
    QRect crop(left, 0, menuPos.x() + menu->width() + 12 - left, menuPos.y() + menu->height() + 12);
    if (sub) {
        const QRect subItem = menu->actionGeometry(sub->menuAction());
        // The submenu opens 4 px inside the menu's right edge, level with its item. Its item gets
        // the same translucent highlight, and the crop grows to cover it.
        sub->popup(menu->mapToGlobal(QPoint(menu->width() - 4, subItem.top())));
        pump();
        const QPoint subPos = w.mapFromGlobal(sub->pos());
        p.fillRect(QRect(menuPos + subItem.topLeft(), subItem.size()), QColor(48, 140, 198, 60));
        p.drawImage(subPos, grab(sub));
        p.drawRect(QRect(subPos, sub->size()).adjusted(0, 0, -1, -1));
        crop = crop.united(
            QRect(left, 0, subPos.x() + sub->width() + 12 - left, subPos.y() + sub->height() + 12));
        // Both popups are hidden, and events are pumped, so the next grab does not show them.
        sub->hide();
    }
    p.end();
    menu->hide();
    pump();
    save(shot.copy(crop), name);
}

/// A pop-up menu over the page at a client point of the drawing surface.
void popupShot(TFormManager& w, QMenu* menu, QPoint client, const QString& name)
{
    // client is in the drawing surface's coordinates. It becomes a global point for popup and is
    // mapped back to window coordinates for painting.
    const QPoint global = w.PaintBoxDraw->mapToGlobal(client);
    menu->popup(global);
    pump();
    QImage shot = grab(&w);
    QPainter p(&shot);
    const QPoint pos = w.mapFromGlobal(menu->pos());
    p.drawImage(pos, grab(menu));
    p.setPen(QColor(150, 150, 150));
    p.drawRect(QRect(pos, menu->size()).adjusted(0, 0, -1, -1));
    p.end();
    menu->hide();
    pump();
    // Keeps 160 px left of and 120 px above the menu, and 40 px beyond it on the right and 20 px
    // at the bottom, clipped to the window picture.
    const QRect crop = QRect(pos - QPoint(160, 120), menu->size() + QSize(200, 140)).intersected(shot.rect());
    save(shot.copy(crop), name);
}

// The tag is stored both as the dynamic property "Tag" and as the action's data. main hands such
// actions to Ustawienia. The owner parents the action, so it is deleted with the owner.
QAction* akcja(QObject* owner, int tag)
{
    auto* a = new QAction(owner);
    a->setProperty("Tag", tag);
    a->setData(tag);
    return a;
}

} // namespace

int main(int argc, char** argv)
{
    // Both folders are required; otherwise the program exits with code 2.
    if (argc < 3) {
        std::fprintf(stderr, "usage: help_shots <program folder> <output folder>\n");
        return 2;
    }
    // A private home of a user "jan" with Polish folder names: the paths the dialogs show look ordinary.
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/home-XXXXXX"));
    // The home lives in a temporary folder that is removed when root goes out of scope at the end
    // of main.
    const QString homePath = root.path() + QStringLiteral("/jan");
    QDir().mkpath(homePath + QStringLiteral("/.config"));
    QDir().mkpath(homePath + QStringLiteral("/Dokumenty"));
    QDir().mkpath(homePath + QStringLiteral("/Obrazy"));
    {
        // In the xdg-user-dirs format, this points the documents and pictures folders at Dokumenty
        // and Obrazy.
        QFile dirs(homePath + QStringLiteral("/.config/user-dirs.dirs"));
        dirs.open(QIODevice::WriteOnly);
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\nXDG_PICTURES_DIR=\"$HOME/Obrazy\"\n");
    }
    // Set before QApplication is built, so every path Qt looks up lies inside the private home.
    qputenv("HOME", homePath.toUtf8());
    qputenv("XDG_CONFIG_HOME", (homePath + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (homePath + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (homePath + QStringLiteral("/.cache")).toUtf8());
    // Offscreen, on a screen large enough for the window (the default offscreen screen is 800 x 800).
    const QString screenConfig = homePath + QStringLiteral("/screen.json");
    {
        QFile config(screenConfig);
        config.open(QIODevice::WriteOnly);
        // One 1240 × 800 screen at 96 DPI and a device pixel ratio of 1: one widget pixel is one
        // picture pixel, and the 1200 × 760 window fits.
        config.write(R"({"screens": [{"name": "help", "x": 0, "y": 0, "width": 1240, "height": 800,
                         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    // Only when the caller has not chosen a platform; a set QT_QPA_PLATFORM is kept as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenConfig).toUtf8());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnika"));
    QApplication::setOrganizationName(QStringLiteral("norvena"));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QTranslator qtTranslator;
    // Qt's own Polish strings are loaded if that file exists in Qt's translations folder;
    // otherwise they stay untranslated.
    if (qtTranslator.load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    // DejaVu Sans 9 pt for every widget, whatever the system's font settings.
    QFont ui(QStringLiteral("DejaVu Sans"));
    ui.setPointSizeF(9);
    QApplication::setFont(ui);

    // Both folders are made absolute from the current directory.
    const QString program = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    gOut = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(gOut);
    gScratch = homePath + QStringLiteral("/Obrazy");
    QDir().mkpath(gScratch);
    // Every .ttf in the program folder is registered. A request for "Rockwell Extra Bold" then
    // falls back to "Tarnika Sign".
    for (const QString& f : QDir(program).entryList({ QStringLiteral("*.ttf") }, QDir::Files))
        QFontDatabase::addApplicationFont(program + u'/' + f);
    QFont::insertSubstitution(QStringLiteral("Rockwell Extra Bold"), QStringLiteral("Tarnika Sign"));
    TFormManager::FolderProgramu = program;

    // Empty until the export step. The saveFile hook returns it by reference, so a save dialog
    // before then yields an empty path.
    QString exportTarget;
    Hooks h;
    // These hooks replace every message box, file chooser, network call and system action.
    // Messages are printed, questions get Nie, task dialogs -1, and choosers empty results, so
    // none of them opens a modal window.
    h.information
        = [](QWidget*, const QString&, const QString& t) { std::printf("info: %s\n", qPrintable(t)); };
    h.warning
        = [](QWidget*, const QString&, const QString& t) { std::printf("warning: %s\n", qPrintable(t)); };
    h.error = [](QWidget*, const QString&, const QString& t) { std::printf("error: %s\n", qPrintable(t)); };
    h.question = [](QWidget*, const QString&, const QString& t) {
        std::printf("question: %s\n", qPrintable(t));
        return Odpowiedz::Nie;
    };
    h.taskDialog = [](QWidget*, const QString&, const QString&, const QStringList&) { return -1; };
    h.openFile = [](QWidget*, const QString&, const QString&, const QString&) { return QString(); };
    h.openFiles = [](QWidget*, const QString&, const QString&, const QString&) { return QStringList(); };
    h.saveFile = [&exportTarget](QWidget*, const QString&, const QString&, const QString&, const QString&) {
        return exportTarget;
    };
    h.openUrl = [](const QUrl& url) {
        std::printf("open: %s\n", qPrintable(url.toString()));
        return true;
    };
    h.beep = [] {};
    h.httpGet = [](const HttpRequest&) { return HttpReply {}; };
    h.download = [](const QUrl&, const QString&, int) { return DownloadResult {}; };
    h.setWallpaper = [](const QString& path, QString*) {
        std::printf("wallpaper: %s\n", qPrintable(path));
        return true;
    };
    // The hooks stay installed until main returns.
    ScopedHooks scoped(h);
    UstawDialogi(std::make_unique<DialogiProgramu>());
    // Started before the window exists, so a dialog opened while the window first appears is
    // caught too.
    watchModals();

    auto w = std::make_unique<TFormManager>();
    FormStartProgram = new TFormStartProgram(w.get());
    FormOProgramie = new TFormOProgramie(w.get());
    w->resize(1200, 760);
    // Any modal that appears when the window is first shown is saved as dlg_kreator, provided
    // szablonyWidoczne finds templates.
    gShotName = QStringLiteral("dlg_kreator");
    gPrepare = szablonyWidoczne;
    w->show();
    w->FormActivate();
    // A longer pump for the first show and activation.
    pump(40);
    w->PowiekszDoStrony();
    pump();
    save(grab(w.get()), QStringLiteral("main_default"));

    buildProject(*w);
    pump();
    save(grab(w.get()), QStringLiteral("main_project"));

    // The menus over the sample page, its person selected (so that the edit commands are enabled).
    menuShot(*w, w->Plik1, QStringLiteral("menu_plik"), w->Eksportujjako1);
    menuShot(*w, w->Edycja1, QStringLiteral("menu_edycja"), w->Usuzprojektu1);
    menuShot(*w, w->Wstaw1, QStringLiteral("menu_wstaw"), w->Osobe1);
    menuShot(*w, w->Widok1, QStringLiteral("menu_pokaz"));
    menuShot(*w, w->Ustawienia1, QStringLiteral("menu_ustawienia"));
    menuShot(*w, w->Pomoc1, QStringLiteral("menu_pomoc"));

    // The page's context menu over the selected person.
    const GF_DaneItem* main = w->Projekt->Dane.PierwszyZaznaczony();
    if (main) {
        // Page to surface: Margin + PageOffset + (page coordinate − scroll) × Zoom, taken at the
        // photo's right edge and vertical middle. For example, X + Width 100, ScrollX 0, Zoom 2,
        // Margin 10 and PageOffsetX 20 give x 230.
        const QPoint client(
            int(gView.Margin + gView.PageOffsetX + (main->X + main->Width - gView.ScrollX) * gView.Zoom),
            int(gView.Margin + gView.PageOffsetY
                + (main->Y + main->Height / 2 - gView.ScrollY) * gView.Zoom));
        // The flag is set only for the duration of this popup.
        w->PrawyPrzycisk = true;
        popupShot(*w, w->PopupMenuPodreczne, client, QStringLiteral("menu_podreczne"));
        w->PrawyPrzycisk = false;
    }

    // The export result.
    exportTarget = gScratch + QStringLiteral("/plakat.png");
    // The saveFile hook hands exportTarget to the export. The poster is scaled smoothly to 1100 px
    // wide before saving.
    if (w->EksportujDoPliku(2, 144, exportTarget)) {
        QImage poster(exportTarget);
        save(poster.scaledToWidth(1100, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32),
            QStringLiteral("export_png"));
    } else {
        std::printf("export failed\n");
    }

    // Dialogs (those not built yet answer at once and are left out).
    const QString ged = gedcom();
    // The GEDCOM path is stored in gPlikWT before the dialogs below run.
    gPlikWT = ged;
    // Edits the selected item, osoba, so the person dialog appears.
    dialogShot(QStringLiteral("dlg_osoba"), [&] { w->EdytujElement(); });
    // Each item kind is selected in turn and edited. A kind the project lacks is skipped without a
    // message.
    for (const auto& [kind, name] :
        { std::pair { int(GF_TypTekst), "dlg_tekst" }, std::pair { int(GF_TypLinia), "dlg_linia" },
            std::pair { int(GF_TypObraz), "dlg_obraz" }, std::pair { int(GF_TypZnak), "dlg_znak" } })
        if (zaznaczPierwszy(*w, kind))
            dialogShot(QString::fromLatin1(name), [&] { w->EdytujElement(); });
    // Nothing stays selected while the settings dialogs are shown.
    w->Projekt->Dane.OdznaczWszystkie();
    for (const auto& [tryb, name] :
        { std::pair { 2, "dlg_uklad_strony" }, std::pair { 3, "dlg_motyw" }, std::pair { 4, "dlg_elementy" },
            std::pair { 6, "dlg_preferencje" }, std::pair { 7, "dlg_domyslne" } })
        dialogShot(QString::fromLatin1(name), [&, tryb = tryb] { w->Ustawienia(akcja(w.get(), tryb)); });
    dialogShot(
        QStringLiteral("dlg_wybor_motywu"),
        [&] { dialogi().WybierzMotyw(w.get(), QStringLiteral("KLAS_dr4")); }, motywyRozwiniete);
    dialogShot(QStringLiteral("dlg_oprogramie"), [&] { w->Oprogramie1Click(); });
    // The picker with a person selected: the preview shows the summary.
    dialogShot(
        QStringLiteral("dlg_wybor_osob"), [&] { dialogi().WybierzOsoby(*w, ged, true); },
        [](QWidget* dialog) {
            auto* picker = qobject_cast<TFormListaOsobPW*>(dialog);
            if (!picker || picker->ListViewOsoby->topLevelItemCount() <= 5)
                return picker == nullptr;
            picker->ListViewOsoby->topLevelItem(5)->setSelected(true);
            picker->TimerPokazZdjecieTimer();
            return true;
        });
    // The start form is not modal, so it is grabbed directly instead of by the catcher.
    FormStartProgram->show();
    pump();
    save(grab(FormStartProgram), QStringLiteral("dlg_szybki_start"));
    FormStartProgram->hide();

    // The wizard over the GEDCOM file: a family template, then the ancestor fan of four generations.
    if (dialogi().WczytajDaneWT(*w, ged)) {
        int proband = -1;
        for (const WT_Osoba& o : gBazaWT.Osoby)
            if (o.Imiona == QLatin1String("Ola"))
                proband = o.Id;
        const struct {
            const char* title;
            const char* prefix;
            const char* page;
        } runs[] = { { "Rodzina z rodzeństwem", "dlg_kreator_rodzina", "main_kreator" },
            { "Wachlarz przodków", "dlg_kreator_fan", "main_wachlarz" } };
        for (const auto& run : runs) {
            // The catcher's name is set so a wizard that does not open is not saved under a
            // default name; the preparation saves the pages itself and returns false.
            gShotName = QString::fromLatin1(run.prefix); // its pages are saved by the preparation
            gPrepare = kreator(QString::fromUtf8(run.title), proband, QString::fromLatin1(run.prefix));
            w->NowyZKreatora1Click();
            pump(20);
            // Cleared in case the wizard never opened. The new project is then shown deselected
            // and fitted to the page, and saved as the run's page picture.
            gShotName.clear();
            w->Projekt->Dane.OdznaczWszystkie();
            w->PowiekszDoStrony();
            pump();
            save(grab(w.get()), QString::fromLatin1(run.page));
        }
    } else {
        std::printf("the GEDCOM file did not load\n");
    }

    w->Projekt->Dane.OdznaczWszystkie();
    // Clears the modified flag set by buildProject.
    w->UstawModyfikacje(false);
    std::printf("caught: %s\n", qPrintable(gCaught.join(u' ')));
    // The window is destroyed here, while the application and the hooks are still alive.
    w.reset();
    return 0;
}
