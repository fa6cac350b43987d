/*
 * Reads and writes a project as key=value lines held by PP_Settings. One serializer per part
 * (project, groups, background, corners) does both directions, chosen by the reading flag, and on
 * reading it takes a default for a missing key. Loading runs file bytes, capped by BezpiecznyPlik,
 * through WczytajBajty into lines and then into wczytajZLinii. That step reads everything into a
 * fresh copy and moves the copy into the open project only after the last check. A refusal,
 * damage, lack of memory or cancellation therefore leaves the open project unchanged and puts a
 * Polish message into *error when error is given. Progress runs 0–10 for the file read, 10–20 for
 * splitting lines, 21–22 for the header parts, 22–95 for the item lines and 95–100 for the
 * fix-ups. Saving clears Settings, writes the project, background, corners and items in that
 * order, and then saves the lines to a device or a file.
 */
#include "model/GfPlikProjektu.h"

#include "model/BezpiecznyPlik.h"
#include "model/Gfprojektunit.h"
#include "model/GfElementyPliku.h"
#include "model/Globalneunit.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// These are the section names given to every PP_Settings call. Page width and height are written
// by hand as GF_Project_ lines instead.
const QString kProject = QStringLiteral("GF_Project");
const QString kBackground = QStringLiteral("GF_Background");
const QString kCorners = QStringLiteral("GF_Corners");

// A string list as delimited text: entries joined by commas, quoted only when they need it.
QString listaNaTekst(const QStringList& list)
{
    // An entry is quoted only when it holds a space, comma or quote, and inner quotes are doubled.
    // For example, the entries x and y z give x,"y z".
    QStringList parts;
    parts.reserve(list.size());
    for (const QString& entry : list) {
        if (entry.contains(u' ') || entry.contains(u',') || entry.contains(u'"')) {
            QString q = entry;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            parts.append(u'"' + q + u'"');
        } else {
            parts.append(entry);
        }
    }
    return parts.join(u',');
}

// This is the inverse of listaNaTekst. Blank text gives an empty list rather than one empty entry.
QStringList tekstNaListe(const QString& text)
{
    QStringList list;
    if (text.trimmed().isEmpty())
        return list;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, a doubled quote is a literal quote and a single one ends the
                // quoted part.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    current += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            // Each entry is trimmed, so spaces next to commas are dropped. For example, x , "y z"
            // gives x and y z.
            list.append(current.trimmed());
            current.clear();
        } else {
            current += c;
        }
    }
    // The last entry is always appended, so text ending in a comma yields a trailing empty entry.
    list.append(current.trimmed());
    return list;
}

void serializujGrupy(GF_WachlarzProjekt& project, PP_Settings& st, bool reading)
{
    // Only the groups in use are handled, and never more than the Grupy array holds. Keys carry
    // the group index, such as FramePerson_0.
    for (int i = 0; i < project.LiczbaGrup && i < GF_WachlarzProjekt::MaxGrup; ++i) {
        GF_ParametryGraficzneGrupy& g = project.Grupy[size_t(i)];
        const QString n = QString::number(i);
        // The group's current value serves as the default, so a missing key keeps what the group
        // already had.
        st.ValueInt(reading, kProject, QStringLiteral("FramePerson_") + n, g.FramePerson, g.FramePerson);
        st.ValueColor(
            reading, kProject, QStringLiteral("FrameBorderOut_") + n, g.FrameBorderOut, g.FrameBorderOut);
        st.ValueColor(
            reading, kProject, QStringLiteral("FrameBorderIn_") + n, g.FrameBorderIn, g.FrameBorderIn);
        st.ValueColor(reading, kProject, QStringLiteral("FrameColor_") + n, g.FrameColor, g.FrameColor);
        st.ValueInt(
            reading, kProject, QStringLiteral("SFrameType_") + n, g.SignatureFrameType, g.SignatureFrameType);
        st.ValueColor(
            reading, kProject, QStringLiteral("SFrameFill_") + n, g.SignatureFrameFill, g.SignatureFrameFill);
        st.ValueInt(reading, kProject, QStringLiteral("SFrameAlign_") + n, g.SignatureFrameAlign,
            g.SignatureFrameAlign);
        st.ValueColor(reading, kProject, QStringLiteral("SFrameBorder_") + n, g.SignatureFrameBorder,
            g.SignatureFrameBorder);
        st.ValueColor(reading, kProject, QStringLiteral("SFrameFontColor_") + n, g.SignatureFrameFontColor,
            g.SignatureFrameFontColor);
        st.ValueString(reading, kProject, QStringLiteral("SFrameFontName_") + n, g.SignatureFrameFontName,
            g.SignatureFrameFontName);
        st.ValueInt(reading, kProject, QStringLiteral("SFrameFontSize_") + n, g.SignatureFrameFontSize,
            g.SignatureFrameFontSize);
        // The caption visibility is read, so it is written too.
        st.ValueInt(reading, kProject, QStringLiteral("SFrameTransparent_") + n, g.SignatureFrameTransparancy,
            g.SignatureFrameTransparancy);
        // Read values are brought into range: transparency to 0–100, an alignment outside 0–2 to
        // 1, and a font size to at least 1.
        if (reading) {
            g.SignatureFrameTransparancy = std::clamp(g.SignatureFrameTransparancy, 0, 100);
            if (g.SignatureFrameAlign < 0 || g.SignatureFrameAlign > 2)
                g.SignatureFrameAlign = 1;
            g.SignatureFrameFontSize = std::max(g.SignatureFrameFontSize, 1);
        }
    }
}

// An empty path is a project not saved yet, and messages name it that way.
QString nazwaDoKomunikatu(const QString& path)
{
    return path.isEmpty() ? QStringLiteral("nowy projekt") : path;
}

QString przerwano(const QString& path)
{
    return QStringLiteral("Wczytywanie projektu [%1] przerwano. Otwarty projekt pozostał bez zmian.")
        .arg(nazwaDoKomunikatu(path));
}

/// One side of the page as the file gives it, in cm. A missing key takes the default quietly. A value
/// that is not a finite number above 0 takes the default, and one longer than the longest side is
/// brought down to it; both are noted for the user.
double bokStrony(
    const PP_Settings& st, const QString& key, double def, const QString& nazwa, QStringList& notes)
{
    // A missing or blank key takes the default without a note.
    const QString text = st.ReadString(kProject, key, QString()).trimmed();
    if (text.isEmpty())
        return def;
    // The sign is kept: a negative side is as unusable as 0.
    const double value = TekstNaDouble(text, qQNaN(), false);
    // For example, Width "-5" gives a note and returns 29.7.
    if (!std::isfinite(value) || value <= 0) {
        notes << QStringLiteral("%1 „%2” jest nieprawidłowa, przyjęto %3 cm.")
                     .arg(nazwa, text.left(40), RozmiarNaTekst(def));
        return def;
    }
    // A side above NajdluzszyBokStrony is brought down to it and noted.
    if (value > GF_WachlarzProjekt::NajdluzszyBokStrony) {
        notes << QStringLiteral("%1 przekracza %2 cm, przyjęto %2 cm.")
                     .arg(nazwa, RozmiarNaTekst(GF_WachlarzProjekt::NajdluzszyBokStrony));
        return GF_WachlarzProjekt::NajdluzszyBokStrony;
    }
    return value;
}

void serializujProjekt(GF_WachlarzProjekt& project, PP_Settings& st, bool reading)
{
    if (reading) {
        // A page without a usable size cannot be drawn: it takes the default, or the longest side.
        QStringList notes;
        project.Width
            = bokStrony(st, QStringLiteral("Width"), 29.7, QStringLiteral("Szerokość strony"), notes);
        project.Height
            = bokStrony(st, QStringLiteral("Height"), 21.0, QStringLiteral("Wysokość strony"), notes);
        // The notes go under one heading that names the file, in UwagiOdczytu.
        if (!notes.isEmpty())
            project.UwagiOdczytu = QStringLiteral("Rozmiar strony w pliku [%1] był nieprawidłowy.\n")
                                       .arg(nazwaDoKomunikatu(project.NazwaPliku))
                + notes.join(u'\n');
    } else {
        // Width and height are written directly, since reading goes through bokStrony rather than
        // ValueReal.
        st.DodajLinie(kProject + QStringLiteral("_Width=") + RozmiarNaTekst(project.Width));
        st.DodajLinie(kProject + QStringLiteral("_Height=") + RozmiarNaTekst(project.Height));
    }
    st.ValueInt(reading, kProject, QStringLiteral("NextID"), project.NextID, project.NextID);
    // PhotoAspect is not stored in the file. Each read resets it to 0.75.
    if (reading)
        project.PhotoAspect = 0.75;
    st.ValueInt(reading, kProject, QStringLiteral("Line1Type"), 1, project.Line1Type);
    st.ValueInt(reading, kProject, QStringLiteral("Line2Type"), 8, project.Line2Type);
    st.ValueInt(reading, kProject, QStringLiteral("Line3Type"), 7, project.Line3Type);
    GF_ParametryLinii& l = project.DomyslnaLinia;
    st.ValueColor(reading, kProject, QStringLiteral("Default_LineColor"), 128, l.LineColor);
    st.ValueInt(reading, kProject, QStringLiteral("Default_LineStyle"), 0, l.LineStyle);
    st.ValueReal(reading, kProject, QStringLiteral("Default_LineWidth"), 1.5, l.LineWidth);
    st.ValueInt(reading, kProject, QStringLiteral("Default_LineTransparancy"), 100, l.LineTransparancy);
    st.ValueColor(reading, kProject, QStringLiteral("Default_LineBrushFrom"), 128, l.LineBrushFrom);
    st.ValueColor(reading, kProject, QStringLiteral("Default_LineBrushTo"), 0xFFFFFF, l.LineBrushTo);
    st.ValueInt(reading, kProject, QStringLiteral("Default_LineBrushStyle"), 1, l.LineBrushStyle);
    st.ValueInt(reading, kProject, QStringLiteral("Default_LineBegin"), 1, l.LineBegin);
    st.ValueInt(reading, kProject, QStringLiteral("Default_LineEnd"), 0, l.LineEnd);
    // Line transparency read from the file is kept within 10–100.
    if (reading)
        l.LineTransparancy = std::clamp(l.LineTransparancy, 10, 100);
    serializujGrupy(project, st, reading);
}

// One line starting with GF_, in any case, is enough to treat the lines as a project.
bool maLinieGF(const QStringList& lines)
{
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("GF_"), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

void SerializujTlo(GF_Tlo& t, PP_Settings& st, bool reading)
{
    st.ValueColor(reading, kBackground, QStringLiteral("ColorFrom"), 0xFFFFFF, t.ColorFrom);
    st.ValueColor(reading, kBackground, QStringLiteral("ColorTo"), 0x8080, t.ColorTo);
    st.ValueInt(reading, kBackground, QStringLiteral("GradientType"), 9, t.GradientType);
    st.ValueInt(reading, kBackground, QStringLiteral("Type"), 1, t.Type);
    st.ValueInt(reading, kBackground, QStringLiteral("Texture"), 0, t.Texture);
    st.ValueString(reading, kBackground, QStringLiteral("TextureCustomFile"), QString(), t.TextureCustomFile);
    st.ValueInt(reading, kBackground, QStringLiteral("Snow"), 1, t.Snow);
    st.ValueColor(reading, kBackground, QStringLiteral("SnowColor"), 0xFFFFFF, t.SnowColor);
    st.ValueString(reading, kBackground, QStringLiteral("Theme"), QStringLiteral("KLAS_dr4"), t.Theme);
    st.ValueBool(reading, kBackground, QStringLiteral("ThemeProportional"), true, t.ThemeProportional);
    st.ValueColor(reading, kBackground, QStringLiteral("ThemeColorRoot"), t.ThemeColorRoot, t.ThemeColorRoot);
    st.ValueBool(reading, kBackground, QStringLiteral("ThemeShow"), t.ThemeShow, t.ThemeShow);
    // The order is turned into text first, so the same ValueString call writes it. On reading, the
    // file's text replaces it, empty when the key is missing.
    QString order = listaNaTekst(t.ThemeColorLeafRandomVector);
    st.ValueString(reading, kBackground, QStringLiteral("ThemeColorLeafRandomVector"), QString(), order);
    if (reading) {
        t.ThemeColorLeafRandomVector = tekstNaListe(order);
        // The preview takes the same order, so both start equal after a read.
        t.PreviewColorLeafRandomVector = t.ThemeColorLeafRandomVector;
        // The drawing walks the order entry by entry: a short, long or stray order is made anew.
        if (!PoprawnaKolejnoscLisci(t, t.ThemeColorLeafRandomVector)) {
            LosujKoloryLisci(t);
            // The order drawn anew is copied from PreviewColorLeafRandomVector into the stored
            // order.
            t.ThemeColorLeafRandomVector = t.PreviewColorLeafRandomVector;
        }
    }
    st.ValueColor(reading, kBackground, QStringLiteral("ThemeColorLeafGroup_1"), t.ThemeColorLeafGroup_1,
        t.ThemeColorLeafGroup_1);
    st.ValueColor(reading, kBackground, QStringLiteral("ThemeColorLeafGroup_2"), t.ThemeColorLeafGroup_2,
        t.ThemeColorLeafGroup_2);
    st.ValueColor(reading, kBackground, QStringLiteral("ThemeColorLeafGroup_3"), t.ThemeColorLeafGroup_3,
        t.ThemeColorLeafGroup_3);
    st.ValueReal(reading, kBackground, QStringLiteral("ThemeMarginBottom"), 0, t.ThemeMarginBottom);
    st.ValueReal(reading, kBackground, QStringLiteral("ThemeMarginLeft"), 1, t.ThemeMarginLeft);
    st.ValueReal(reading, kBackground, QStringLiteral("ThemeMarginRight"), 1, t.ThemeMarginRight);
    st.ValueReal(reading, kBackground, QStringLiteral("ThemeMarginTop"), 5, t.ThemeMarginTop);
}

void SerializujNarozniki(GF_Narozniki& c, PP_Settings& st, bool reading)
{
    // The filter is set only for reading and cleared at the end, so reads after this function are
    // not under it.
    if (reading)
        st.SetFilter(kCorners);
    st.ValueString(
        reading, kCorners, QStringLiteral("CornersFont"), QStringLiteral("TarnikaFont"), c.CornersFont);
    st.ValueString(reading, kCorners, QStringLiteral("Char"), QStringLiteral("D"), c.Char);
    st.ValueInt(reading, kCorners, QStringLiteral("Type"), 1, c.Type);
    st.ValueColor(reading, kCorners, QStringLiteral("Color"), 24158, c.Color);
    st.ValueReal(reading, kCorners, QStringLiteral("Width"), 4, c.Width);
    st.ValueReal(reading, kCorners, QStringLiteral("Height"), 4, c.Height);
    st.ValueReal(reading, kCorners, QStringLiteral("MarginLeft"), 1, c.MarginLeft);
    st.ValueReal(reading, kCorners, QStringLiteral("MarginRight"), 1, c.MarginRight);
    st.ValueReal(reading, kCorners, QStringLiteral("MarginTop"), 0, c.MarginTop);
    st.ValueReal(reading, kCorners, QStringLiteral("MarginBottom"), 0, c.MarginBottom);
    st.ValueBool(reading, kCorners, QStringLiteral("TopLeftVisible"), true, c.TopLeftVisible);
    st.ValueBool(reading, kCorners, QStringLiteral("TopRightVisible"), true, c.TopRightVisible);
    st.ValueBool(reading, kCorners, QStringLiteral("BottomLeftVisible"), true, c.BottomLeftVisible);
    st.ValueBool(reading, kCorners, QStringLiteral("BottomRightVisible"), true, c.BottomRightVisible);
    if (reading)
        st.ClearFilter();
}

namespace {

// The reason text comes from BezpiecznyPlik.
QString zaDuzoPamieci(const QString& nazwaPliku)
{
    return QStringLiteral("Plik projektu [%1] %2. Plik nie został otwarty.")
        .arg(nazwaDoKomunikatu(nazwaPliku), BezpiecznyPlik::PowodPamieci());
}

QString zaDuzoWierszy(const QString& nazwaPliku)
{
    // The line cap is printed with Polish digit grouping.
    return QStringLiteral("Plik projektu [%1] zawiera ponad %2 wierszy – tylu żaden plakat nie potrzebuje. "
                          "Plik nie został otwarty.")
        .arg(nazwaDoKomunikatu(nazwaPliku), QLocale(QLocale::Polish).toString(MaksLiczbaWierszy));
}

// The project read from the lines of a store, which the reader takes (and lets go as soon as the items
// are built). The progress runs from 20 to 100.
bool wczytajZLinii(GF_WachlarzProjekt& project, PP_Settings store, const QString& nazwaPliku, QString* error,
    const PostepOdczytu& postep, BezpiecznyPlik::StraznikPamieci& straznik)
{
    // Without a callback the read always goes on. A callback returning false cancels it.
    const auto dalej = [&postep](int procent) { return !postep || postep(procent); };
    const auto przerwij = [&] {
        if (error)
            *error = przerwano(nazwaPliku);
        return false;
    };
    // Both checks come before the project is copied, so a foreign file or one with too many items
    // costs no copy.
    if (!maLinieGF(store.Lines())) {
        if (error)
            *error
                = QStringLiteral("Plik [%1] nie jest plikiem projektu!").arg(nazwaDoKomunikatu(nazwaPliku));
        return false;
    }
    if (LiczbaElementowWLiniach(store.Lines(), MaksLiczbaElementow) > MaksLiczbaElementow) {
        if (error)
            *error = QStringLiteral("Plik projektu [%1] zawiera ponad %2 elementów – tylu żaden plakat nie "
                                    "pomieści. Plik nie został otwarty.")
                         .arg(nazwaDoKomunikatu(nazwaPliku), QLocale(QLocale::Polish).toString(MaksLiczbaElementow));
        return false;
    }
    if (!dalej(21))
        return przerwij();
    // The file is read into a copy; the project changes only when the whole file has been read. The
    // copy does not take the items of the open project (the reader would only delete them).
    GF_WachlarzProjekt fresh;
    {
        // The open project's items are moved out for the copy and put back at once. If the copy
        // throws, they are restored before the exception goes on, so the project keeps its items
        // either way.
        std::vector<GF_DaneItem> items = std::move(project.Dane.Elementy);
        project.Dane.Elementy.clear();
        try {
            fresh = project;
        } catch (...) {
            project.Dane.Elementy = std::move(items);
            throw;
        }
        project.Dane.Elementy = std::move(items);
    }
    // The copy starts from the open project's settings but drops its file name, notes and lines,
    // and it takes the default line before the file overrides it.
    fresh.NazwaPliku = nazwaPliku;
    fresh.UwagiOdczytu.clear();
    fresh.Settings = std::move(store);
    DomyslneParametryLinii(fresh.DomyslnaLinia);
    fresh.Dane.OstatnieID = 1;
    // Background, corners and project fields are read before the items. serializujProjekt also
    // fills NextID, which the sign check below raises.
    SerializujTlo(fresh.Tlo, fresh.Settings, true);
    SerializujNarozniki(fresh.Narozniki, fresh.Settings, true);
    serializujProjekt(fresh, fresh.Settings, true);
    if (!dalej(22))
        return przerwij();
    QString why;
    // The item lines are the most of a large file: they take the progress to 95, the fix-ups after
    // them the rest.
    const PostepOdczytu postepLinii
        = postep ? PostepOdczytu([&postep](int p) { return postep(22 + p * 73 / 100); }) : PostepOdczytu();
    const auto brakPamieci = [&] {
        if (error)
            *error = zaDuzoPamieci(nazwaPliku);
        return false;
    };
    // A failure is reported as lack of memory when the guard tripped, as a cancellation when no
    // reason came back, and otherwise as a damaged file with the reason.
    if (!WczytajLinieElementow(fresh.Dane, fresh.Settings, &why, postepLinii, &straznik)) {
        if (straznik.Przekroczono())
            return brakPamieci();
        if (why.isEmpty())
            return przerwij();
        if (error)
            *error = QStringLiteral("Plik projektu [%1] jest uszkodzony. %2")
                         .arg(nazwaDoKomunikatu(nazwaPliku), why);
        return false;
    }
    // The lines were needed only to build the items (the writer makes them anew): they go before the
    // fix-ups make the drawn text of the items.
    fresh.Settings.Clear();
    const PostepOdczytu postepReszty
        = postep ? PostepOdczytu([&postep](int p) { return postep(95 + p / 20); }) : PostepOdczytu();
    if (!UzupelnijElementy(fresh.Dane, postepReszty, &straznik))
        return straznik.Przekroczono() ? brakPamieci() : przerwij();
    // New signs must not share a clip-region number with a sign of the file.
    for (const GF_DaneItem& item : fresh.Dane.Elementy)
        if (item.TypeItem == GF_TypZnak && item.ClipID > fresh.NextID)
            fresh.NextID = item.ClipID;
    // "Anuluj" pressed at the very end still leaves the open project as it was.
    if (!dalej(100))
        return przerwij();
    // This is the only place the open project changes during a load.
    project = std::move(fresh);
    return true;
}

// The project read from file bytes (the progress from 10 on).
bool wczytajZBajtow(GF_WachlarzProjekt& project, QByteArray bytes, const QString& nazwaPliku, QString* error,
    const PostepOdczytu& postep)
{
    // The same guard is passed on to wczytajZLinii, so memory is watched through both steps.
    BezpiecznyPlik::StraznikPamieci straznik;
    PP_Settings store;
    const auto postepLinii
        = postep ? std::function<bool(int)>([&postep](int p) { return postep(10 + p / 10); }) : nullptr;
    switch (store.WczytajBajty(std::move(bytes), MaksLiczbaWierszy, postepLinii, &straznik)) {
    case PP_Settings::WynikWczytania::Wczytano:
        break;
    case PP_Settings::WynikWczytania::ZaDuzoLinii:
        if (error)
            *error = zaDuzoWierszy(nazwaPliku);
        return false;
    case PP_Settings::WynikWczytania::BrakPamieci:
        if (error)
            *error = zaDuzoPamieci(nazwaPliku);
        return false;
    case PP_Settings::WynikWczytania::Przerwano:
        if (error)
            *error = przerwano(nazwaPliku);
        return false;
    }
    return wczytajZLinii(project, std::move(store), nazwaPliku, error, postep, straznik);
}

} // namespace

bool WczytajProjektZLinii(GF_WachlarzProjekt& project, const QStringList& lines, const QString& nazwaPliku,
    QString* error, const PostepOdczytu& postep)
{
    // Lines already in memory skip the byte reading but meet the same line cap.
    if (lines.size() > MaksLiczbaWierszy) {
        if (error)
            *error = zaDuzoWierszy(nazwaPliku);
        return false;
    }
    PP_Settings store;
    store.UstawLinie(lines);
    BezpiecznyPlik::StraznikPamieci straznik;
    return wczytajZLinii(project, std::move(store), nazwaPliku, error, postep, straznik);
}

bool WczytajProjekt(GF_WachlarzProjekt& project, QIODevice& device, const QString& nazwaPliku, QString* error)
{
    // An unreadable device is refused before anything is read, and the whole device is then read
    // with no progress.
    if (!device.isReadable()) {
        if (error)
            *error = QStringLiteral("Nie można odczytać pliku projektu [%1]!")
                         .arg(nazwaDoKomunikatu(nazwaPliku));
        return false;
    }
    return wczytajZBajtow(project, device.readAll(), nazwaPliku, error, {});
}

bool WczytajPlikProjektu(
    GF_WachlarzProjekt& project, const QString& path, QString* error, const PostepOdczytu& postep)
{
    // Only a regular file within the cap: a FIFO, a device or a folder is refused without blocking. The
    // reading takes the progress to 10.
    QByteArray bytes;
    QString why;
    // Read progress maps bytes done to 0–10. max(size, 1) keeps an empty file from dividing by
    // zero.
    const auto postepCzytania = postep
        ? std::function<bool(qint64, qint64)>(
              [&postep](qint64 done, qint64 size) { return postep(int(done * 10 / std::max<qint64>(size, 1))); })
        : nullptr;
    // An empty reason means the reading was cancelled through the callback.
    if (!BezpiecznyPlik::Czytaj(path, BezpiecznyPlik::LimitProjektu, bytes, &why, postepCzytania)) {
        if (error)
            *error = why.isEmpty() ? przerwano(path)
                                   : QStringLiteral("Nie można odczytać pliku projektu [%1]: %2.").arg(path, why);
        return false;
    }
    // A cancellation right after the file is read still leaves the project unchanged.
    if (postep && !postep(10)) {
        if (error)
            *error = przerwano(path);
        return false;
    }
    return wczytajZBajtow(project, std::move(bytes), path, error, postep);
}

void ZbudujLinieProjektu(GF_WachlarzProjekt& project, bool withoutPhotos)
{
    PP_Settings& st = project.Settings;
    // Settings is cleared before writing, so no lines from an earlier read or save remain.
    st.Clear();
    serializujProjekt(project, st, false);
    SerializujTlo(project.Tlo, st, false);
    SerializujNarozniki(project.Narozniki, st, false);
    // withoutPhotos is passed on to the item writer only.
    SerializujElementy(project.Dane, st, false, withoutPhotos);
}

bool ZapiszProjekt(GF_WachlarzProjekt& project, QIODevice& device, bool withoutPhotos, QString* error)
{
    ZbudujLinieProjektu(project, withoutPhotos);
    QString why;
    if (project.Settings.SaveToDevice(device, nullptr, &why))
        return true;
    if (error) {
        // The message names the file when the device is a QFileDevice with a name.
        const auto* file = qobject_cast<const QFileDevice*>(&device);
        *error = file && !file->fileName().isEmpty()
            ? QStringLiteral("Nie można zapisać projektu do pliku [%1]!\nPowód: %2.")
                  .arg(file->fileName(), why)
            : QStringLiteral("Nie można zapisać projektu!\nPowód: %1.").arg(why);
    }
    return false;
}

bool ZapiszPlikProjektu(
    GF_WachlarzProjekt& project, const QString& path, bool withoutPhotos, QString* error, QString* powod)
{
    ZbudujLinieProjektu(project, withoutPhotos);
    QString why;
    if (!project.Settings.SaveToFile(path, nullptr, &why)) {
        if (error)
            *error = QStringLiteral("Nie można zapisać projektu do pliku [%1]!\nPowód: %2.").arg(path, why);
        // powod takes the bare reason, apart from the full message in error.
        if (powod)
            *powod = why;
        return false;
    }
    return true;
}
