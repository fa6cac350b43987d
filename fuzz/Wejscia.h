#pragma once
// The readers of outside input driven as the program drives them: one function per fuzz harness. The
// ordinary tests replay the inputs that once failed (tests/data/fuzz/<reader>/) through the same
// functions. Each takes the input's bytes and a working folder it may write into.

#include "genealogy/Osobatekst.h"
#include "genealogy/WtBaza.h"
#include "model/GfPlikProjektu.h"
#include "model/Gfprojektunit.h"
#include "render/Cryptograph.h"
#include "render/GfTlaSVG.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/PainterRules.h"
#include "render/Rotate.h"
#include "render/TextHTML.h"
#include "ui/IniFile.h"
#include "ui/Rtf.h"
#include "ui/Ustawienia.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextDocument>

#include <cstdlib>

namespace fuzz {

/// Writes the input into the folder under `name` and returns the file's path.
inline QString ZapiszWejscie(const QByteArray& bytes, const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
    return path;
}

/// Project and template reader: the input read as a project file into `project`, refreshed into the
/// page view on a small drawing surface and painted as opening a project does, then exported (a PDF
/// for an input of even length, else a small PNG), since every value read reaches the renderers.
/// Item pictures go to the working folder `folder`/Temp/.
inline void Projekt(GF_WachlarzProjekt& project, const QByteArray& bytes, const QString& folder)
{
    const QString path = ZapiszWejscie(bytes, folder, QStringLiteral("projekt.tnk"));
    gView.CurrentTheme = nullptr;
    QString error;
    if (!WczytajPlikProjektu(project, path, &error))
        return;
    const QString media = folder + QStringLiteral("/Temp/");
    QDir().mkpath(media);
    static QImage canvas(160, 120, QImage::Format_ARGB32_Premultiplied);
    gView.Project = &project;
    gView.FreeThemeBitmaps(-1);
    gWachlarzDraw.Project = &project;
    gWachlarzDraw.MediaFolder = media;
    gView.SetPageSize(project.Width, project.Height);
    gView.ReloadItemImages(media);
    gView.SetCanvas(true, &canvas, canvas.width(), canvas.height());
    gView.PaintView();
    if (bytes.size() % 2 == 0)
        gWachlarzDraw.Export(
            &project, folder + QStringLiteral("/strona.pdf"), GF_ExportPdf, 144, media, &error);
    else
        gWachlarzDraw.Export(
            &project, folder + QStringLiteral("/strona.png"), GF_ExportPng, 20, media, &error);
    gView.Project = nullptr;
    gWachlarzDraw.Project = nullptr;
}

/// The input with a GEDCOM trailer record after it, in the encoding the reader takes the input for
/// (UTF-16 by a byte-order mark or by a zero byte beside the first character, else 8-bit).
inline QByteArray ZZakonczeniemGedcom(const QByteArray& bytes)
{
    const QByteArray trailer = "\r\n0 TRLR\r\n";
    const bool le = bytes.startsWith("\xFF\xFE") || (bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0);
    const bool be = bytes.startsWith("\xFE\xFF") || (bytes.size() >= 2 && bytes[0] == 0 && bytes[1] != 0);
    if (!le && !be)
        return bytes + trailer;
    QByteArray wide = bytes.size() % 2 ? bytes.left(bytes.size() - 1) : bytes;
    for (char c : trailer) {
        const char pair[2] = { le ? c : '\0', le ? '\0' : c };
        wide.append(pair, 2);
    }
    return wide;
}

/// GEDCOM or XML data-file reader (by the file name's extension) through the store's loading entry, as
/// the person picker calls it, then the caption texts and group of every person as placing builds them.
/// A GEDCOM input that the store refuses (most often for want of its trailer record, which a file cut
/// short lacks) is read once more with a trailer after it, so that the records' passes see it too.
inline void Dane(const QByteArray& bytes, const QString& folder, const QString& name)
{
    QString path = ZapiszWejscie(bytes, folder, name);
    WT_Baza baza;
    bool wczytano = baza.Wczytaj(path, true, folder);
    if (!wczytano && name.endsWith(QLatin1String(".ged"))) {
        path = ZapiszWejscie(ZZakonczeniemGedcom(bytes), folder, QStringLiteral("z_zakonczeniem.ged"));
        wczytano = baza.Wczytaj(path, true, folder);
    }
    if (!wczytano)
        return;
    for (const WT_Osoba& osoba : baza.Osoby) {
        for (int tryb : { 0, 1, 2, 3, 4 })
            FormatujNazweOsoby(osoba, tryb, true);
        FormatujNazwiskoRodowe(osoba);
        FormatujUrodzenie(osoba, QString(), QStringLiteral(" "), QStringLiteral("*"), true, true);
        FormatujZgon(osoba, QString(), QStringLiteral(" "), QStringLiteral("\u2020"), true, true);
        GrupaOsoby(osoba);
    }
}

/// RTF reader of the text editor: loaded as the editor loads a text item's rich text (every byte one
/// character, falling back to markup when the RTF cannot be read), written back as "Zapisz" does.
inline void Rtf(const QByteArray& bytes)
{
    QTextDocument doc;
    if (!WczytajRtf(doc, QString::fromLatin1(bytes)))
        DokumentZeZnacznikow(doc, QStringLiteral("<P>tekst</P>"), 0);
    ZapiszRtf(doc);
    ZnacznikiZDokumentu(doc);
}

/// Text markup reader: the first byte picks the alignment, the rest is a text item's markup, parsed and
/// measured as the page and the export draw it, and read into the editor as the text dialog does.
inline void Znaczniki(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const int align = static_cast<unsigned char>(bytes[0]) % 4;
    const QString markup = QString::fromUtf8(bytes.mid(1));
    TextHTML text;
    ParseTextHtml(text, markup.trimmed());
    MeasureTextHTML(text, MeasureWithFont(PainterRules::MakeFont(QStringLiteral("Arial"), 12)));
    TextWidth(text);
    TextHeight(text);
    QTextDocument doc;
    DokumentZeZnacznikow(doc, markup, align);
    ZnacznikiZDokumentu(doc);
}

/// Shape-source reader with the cipher: an even first byte makes the rest a shape source, enciphered
/// into a shape file and read back as the catalog does at start-up; an odd one makes it an enciphered
/// shape file as found in the catalog folder.
inline void Ksztalt(const QByteArray& bytes, const QString& folder)
{
    if (bytes.isEmpty())
        return;
    static const QByteArray password = GFTlaSVG().AssetPassword;
    GFTloSVG shape;
    if (static_cast<unsigned char>(bytes[0]) % 2 == 0) {
        const QString source = ZapiszWejscie(bytes.mid(1), folder, QStringLiteral("PODST_fuzz.svg_clean"));
        shape.FilePath = folder + QStringLiteral("/PODST_fuzz.shp");
        if (!EncryptFileToFile(source, shape.FilePath, password))
            return;
    } else {
        shape.FilePath = ZapiszWejscie(bytes.mid(1), folder, QStringLiteral("PODST_fuzz.shp"));
    }
    if (LoadShapeFile(shape, true, password))
        ShapeHasExtent(shape);
}

/// INI reader: the settings file read into the preferences as at start-up, then written back into the
/// same file's lines as the close-time save does.
inline void Ini(const QByteArray& bytes, const QString& folder)
{
    const QString path = ZapiszWejscie(bytes, folder, QStringLiteral("Tarnika.ini"));
    IniFile ini;
    if (!ini.load(path))
        return;
    PiszUstawienia(ini, CzytajUstawienia(ini, UstawieniaProgramu()));
    ini.text();
}

/// Record of a working copy: the input lies beside a working copy as the record of what the copy was
/// made from, and the copy is judged by it as the export judges it and as a load does (which renews a
/// record whose source changed in its identity only).
inline void Kopia(const QByteArray& bytes, const QString& folder)
{
    const QString media = folder + QStringLiteral("/Temp/");
    QDir().mkpath(media);
    const QString source = folder + QStringLiteral("/zrodlo.png");
    const QString working = media + QStringLiteral("kopia.png");
    if (!QFile::exists(source)) {
        QImage picture(30, 24, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        picture.save(source);
    }
    if (!QFile::exists(working))
        ScaleImageToFile(source, working, -1, -1, nullptr);
    QFile::remove(WorkingCopyRecordPath(working));
    ZapiszWejscie(bytes, media, QFileInfo(WorkingCopyRecordPath(working)).fileName());
    WorkingCopyOutOfDate(source, working);
    WorkingCopyOutOfDate(source, working, QDateTime(), true);
}

} // namespace fuzz
