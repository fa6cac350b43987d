// Main window: the export commands (PDF, PNG, JPEG at 144 or 300 dpi) and the desktop wallpaper.
#include "ui/Managerunit.h"

#include "model/Gfprojektunit.h"
#include "model/Globalneunit.h"
#include "render/Gfviewunit.h"
#include "render/Gfwachlarzdraw.h"
#include "render/Rotate.h"
#include "ui/Foldery.h"
#include "ui/Hooks.h"
#include "ui/TWaitCursor.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QUrl>

namespace {

constexpr int kDpiEkranu = 144;
constexpr int kDpiDruku = 300;

/// Folder of the exported pictures of one kind ("PDF", "PNG", "JPEG") under the export folder.
QString folderEksportu(const QString& kind)
{
    return QDir(gDokumentyPathE).filePath(kind);
}

QString tapetaWejsciowa()
{
    return QDir(folderEksportu(QStringLiteral("JPEG"))).filePath(QStringLiteral("Tapeta_in.jpg"));
}

QString tapeta()
{
    return QDir(folderEksportu(QStringLiteral("JPEG"))).filePath(QStringLiteral("Tapeta.jpg"));
}

/// Makes the folder of an export target when it is one of the export folder's own kind folders ("PDF",
/// "PNG", "JPEG") and is missing, as the program makes its folders at start-up. The export folder
/// itself is the user's choice in the settings (a drive that is not there must not get a new tree of
/// folders), and so is any other folder: those are never made, and the export says the folder does not
/// exist. False, with the explanation for the message, when the kind folder cannot be made.
bool utworzFolderRodzaju(const QString& target, QString* explanation)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (QFileInfo(folder).isDir() || !QFileInfo(gDokumentyPathE).isDir())
        return true;
    for (const char* kind : { "PDF", "PNG", "JPEG" }) {
        if (QDir::cleanPath(folder) != QDir::cleanPath(QFileInfo(folderEksportu(QLatin1String(kind))).absoluteFilePath()))
            continue;
        QString powod;
        if (UtworzFolder(folder, &powod))
            return true;
        *explanation = QStringLiteral("Nie można utworzyć folderu [%1]: %2.").arg(QDir::toNativeSeparators(folder), powod);
        return false;
    }
    return true;
}

/// A failure's headline with the exporter's explanation under it (the explanation gives the reason).
QString zPowodem(const QString& headline, const QString& explanation)
{
    const QString why = explanation.trimmed();
    if (why.isEmpty())
        return headline + QStringLiteral("\nPowód: nieznany błąd.");
    return headline + u'\n' + why;
}

} // namespace

void TFormManager::EksportdoPDF1Click(QObject* sender)
{
    gView.PaintView();
    int dpi = kDpiEkranu;
    int kind = Tag(sender);
    if (kind == 22) {
        kind = GF_ExportPng;
        dpi = kDpiDruku;
    } else if (kind == 33) {
        kind = GF_ExportJpeg;
        dpi = kDpiDruku;
    }
    EksportujDoPliku(kind, dpi, QString());
}

bool TFormManager::EksportujDoPliku(int kind, int dpi, const QString& fileName)
{
    QString ext = QStringLiteral("pdf");
    if (kind == GF_ExportPng)
        ext = QStringLiteral("png");
    else if (kind == GF_ExportJpeg)
        ext = QStringLiteral("jpeg");

    if (kind == kEksportTapeta) {
        TWaitCursor wait;
        QString error;
        if (utworzFolderRodzaju(fileName, &error)
            && gWachlarzDraw.Export(Projekt, fileName, GF_ExportJpeg, dpi, gPathTemp, &error))
            return true;
        hooks().error(this, gTytulAplikacji,
            zPowodem(QStringLiteral("Nie można zapisać obrazu strony do pliku [%1]!").arg(fileName), error));
        return false;
    }
    if (kind != GF_ExportPdf && kind != GF_ExportPng && kind != GF_ExportJpeg && kind != GF_ExportPdfFolder)
        return false;

    const QString safeName = BezpiecznaNazwaPliku(NazwaProjektu(Projekt->NazwaPliku));
    const QString folder = folderEksportu(ext.toUpper());
    QString target;
    QString error;
    if (kind == GF_ExportPdfFolder) {
        target = QDir(folder).filePath(safeName + QLatin1Char('.') + ext);
    } else {
        // The dialog opens in the kind's folder, made first when it is missing.
        utworzFolderRodzaju(QDir(folder).filePath(safeName + QLatin1Char('.') + ext), &error);
        error.clear();
        target = hooks().saveFile(this, QStringLiteral("Zapisz do pliku ") + ext.toUpper(),
            QDir(folder).filePath(safeName + QLatin1Char('.') + ext),
            QStringLiteral("Pliki (*.") + ext + QLatin1Char(')'), ext);
        if (target.isEmpty())
            return false;
    }

    bool ok = false;
    {
        TWaitCursor wait;
        // The exporter replaces the target only by a complete new file: an old file stays when it fails.
        ok = utworzFolderRodzaju(target, &error) && gWachlarzDraw.Export(Projekt, target, kind, dpi, gPathTemp, &error);
    }
    if (!ok) {
        hooks().error(this, gTytulAplikacji,
            zPowodem(QStringLiteral("Nie można wyeksportować projektu do pliku [%1]!").arg(target), error));
        return false;
    }
    if (!gWachlarzDraw.Messages.isEmpty())
        hooks().warning(this, gTytulAplikacji, gWachlarzDraw.Messages.join(QLatin1Char('\n')));
    OtworzWPowloce(this, QUrl::fromLocalFile(target),
        QStringLiteral("Projekt został wyeksportowany do pliku [%1], ale nie można go otworzyć.\n"
                       "Powód: w systemie nie ma programu do otwierania takich plików.")
            .arg(QDir::toNativeSeparators(target)));
    return true;
}

void TFormManager::UstawjakotapetnaPulpicie1Click(QObject*)
{
    if (hooks().question(this, QStringLiteral("Uwaga"),
            QStringLiteral("Czy chcesz ustawić widok projektu jako tło pulpitu?"))
        != Odpowiedz::Tak)
        return;
    const QString in = tapetaWejsciowa();
    if (!EksportujDoPliku(kEksportTapeta, kDpiEkranu, in))
        return;

    QSize screen(1920, 1080);
    if (const QScreen* s = QGuiApplication::primaryScreen(); s && !s->size().isEmpty())
        screen = s->size();
    QImage bitmap(screen, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    {
        QPainter painter(&bitmap);
        DrawPhotoInBox(painter, QRect(QPoint(0, 0), screen), 50, true, in, 0, true, nullptr, nullptr, nullptr,
            false, true, true);
    }
    const QString out = tapeta();
    QString error;
    if (!WriteImage(bitmap, out, &error)) {
        // The message names the file and the reason.
        hooks().error(this, gTytulAplikacji, error);
        return;
    }
    if (!UstawTapete(out, &error)) {
        hooks().warning(this, gTytulAplikacji,
            error.isEmpty() ? QStringLiteral("Nie udało się ustawić tła pulpitu.") : error);
        return;
    }
    hooks().information(this, gTytulAplikacji, QStringLiteral("Tło pulpitu zostało zmienione."));
}

bool TFormManager::UstawTapete(const QString& path, QString* error)
{
    return hooks().setWallpaper(path, error);
}

void TFormManager::ustawtapete1Click(QObject*)
{
    UstawTapete(QString());
}
