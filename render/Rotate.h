#pragma once
// Colour and picture helpers shared by the renderers, the exporter and the dialogs:
// platform colours broken into channels, reading pictures (by content, turned upright by their
// EXIF orientation), cropping and scaling pictures into files, a photo fitted into a box and
// the rounded tiles of the theme, template and corner lists.

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

/// Platform colour of the system colour with index `index` (0..30): negative, as system colours are.
constexpr int SystemColour(int index)
{
    return static_cast<int>(0xFF000000u | static_cast<unsigned>(index));
}

/// System colours by their usual names (values as the platform colour ints that files store).
namespace SysColor {
inline constexpr int ScrollBar = SystemColour(0);
inline constexpr int Background = SystemColour(1);
inline constexpr int ActiveCaption = SystemColour(2);
inline constexpr int InactiveCaption = SystemColour(3);
inline constexpr int Menu = SystemColour(4);
inline constexpr int Window = SystemColour(5);
inline constexpr int WindowFrame = SystemColour(6);
inline constexpr int MenuText = SystemColour(7);
inline constexpr int WindowText = SystemColour(8);
inline constexpr int CaptionText = SystemColour(9);
inline constexpr int ActiveBorder = SystemColour(10);
inline constexpr int InactiveBorder = SystemColour(11);
inline constexpr int AppWorkSpace = SystemColour(12);
inline constexpr int Highlight = SystemColour(13);
inline constexpr int HighlightText = SystemColour(14);
inline constexpr int BtnFace = SystemColour(15);
inline constexpr int BtnShadow = SystemColour(16);
inline constexpr int GrayText = SystemColour(17);
inline constexpr int BtnText = SystemColour(18);
inline constexpr int InactiveCaptionText = SystemColour(19);
inline constexpr int BtnHighlight = SystemColour(20);
inline constexpr int DkShadow3D = SystemColour(21);
inline constexpr int Light3D = SystemColour(22);
inline constexpr int InfoText = SystemColour(23);
inline constexpr int InfoBk = SystemColour(24);
inline constexpr int HotLight = SystemColour(26);
inline constexpr int GradientActiveCaption = SystemColour(27);
inline constexpr int GradientInactiveCaption = SystemColour(28);
inline constexpr int MenuHighlight = SystemColour(29);
inline constexpr int MenuBar = SystemColour(30);
} // namespace SysColor

/// The plain colour (0x00BBGGRR, red in the lowest byte) of a platform colour: non-negative
/// colours unchanged (only their low 24 bits), known system colours resolved to their current
/// value (the application palette where it has a matching role, else the classic defaults),
/// any other negative value (such as -1, "no colour") to white. Off the GUI thread the system colours
/// are those PrepareSystemColours last read (the classic defaults before it ran).
int ResolveColour(int colour);

/// A platform colour broken into its channels.
struct RGBColor {
    int R = 255; ///< red 0..255, after system colours are resolved
    int G = 255; ///< green 0..255
    int B = 255; ///< blue 0..255
    int Color = -1; ///< the platform colour passed in

    RGBColor() = default;
    /// Breaks `colour` into channels; -1 gives white.
    explicit RGBColor(int colour);
    bool operator==(const RGBColor&) const = default;
};

/// Reads the system colours from the application's palette (on the GUI thread; elsewhere it does
/// nothing), for ResolveColour on other threads, which never touch the palette. Called before work is
/// handed to the paint threads (RunPaintJobs).
void PrepareSystemColours();

/// The drawing colour of a platform colour with the given alpha (taken into 0..255).
QColor GdiplusColor(int colour, int alpha);

/// Reads a picture: the format is decided by the content, not the name, and the picture is
/// turned upright by its EXIF orientation. Only a regular file within the picture cap is read
/// (a FIFO, device or folder is refused at once). A null image when it cannot be read, with
/// `error` (when given) set to a message for the user.
QImage ReadImage(const QString& file, QString* error = nullptr);

/// Writes a picture in the format its name says ("png", "jpg"/"jpeg", "bmp", ...; PNG when
/// the name says no format Qt writes), replacing the file only once the new one is complete.
/// `quality` is the JPEG quality (-1: Qt's default).
bool WriteImage(const QImage& image, const QString& file, QString* error = nullptr, int quality = -1);

/// Pixel size of a picture. True when it is readable and both sides are non-zero; then
/// width, height and aspect = width / height are set; otherwise they are left untouched.
bool GetImageSize(const QString& file, int& width, int& height, double& aspect);

/// Cuts the rectangle (x, y, w, h) of the source picture into a w x h picture written to
/// `target`, or to folder + "tempfile.jpg" when `target` is empty. Returns the path written,
/// or an empty text when the source is unreadable, the rectangle empty or the write fails.
QString CropImageToFile(
    const QString& folder, const QString& source, const QString& target, int x, int y, int w, int h);

/// Scales the source into `target` keeping its aspect: the largest size within width x height;
/// width -1 leaves the width free, height -1 the height, both -1 give a third of each side.
/// `aspect` (when given) is set to 0 first, then to the source's width / height. Returns the
/// target, or an empty text on failure. Written as WriteScaledImage writes.
QString ScaleImageToFile(const QString& source, const QString& target, int width, int height, double* aspect);

/// The picture ScaleImageToFile writes, read upright with the source decoded only once: a JPEG
/// is decoded straight at a reduced size (1/2, 1/4 or 1/8) and then brought to the exact size.
/// Safe to call from any thread. A null image when the source cannot be read.
QImage ScaleImage(const QString& source, int width, int height, double* aspect, QString* error = nullptr);

/// Writes a scaled copy: a JPEG name gives a JPEG of high quality, a PNG name a PNG with fast
/// compression (transparency kept), any other name as WriteImage writes it. `reason` (when given) receives
/// the Polish reason alone of a failed write.
bool WriteScaledImage(
    const QImage& image, const QString& file, QString* error = nullptr, QString* reason = nullptr);

/// True when the file is a readable JPEG picture (by content).
bool IsJpegFile(const QString& file);

/// The upright pixel size that the picture's header gives, without decoding it; an invalid size
/// when the file is unreadable or its format does not tell the size.
QSize ImageHeaderSize(const QString& file);

/// The size of the working copy of a picture of the given size: a third of each side, at least 1.
QSize WorkingCopySize(const QSize& source);

/// What a working copy is made from: the identity of its source file as it is now (the path, every
/// link on the way with its own times, the file's device, inode, size and times of write and change) and
/// the digest of the source's bytes. Empty when the source is not a readable regular file.
struct WorkingCopySource {
    QByteArray Identity;
    QByteArray Content;
    bool IsValid() const { return !Identity.isEmpty() && !Content.isEmpty(); }
};

/// The source as it is now; its bytes are read only when a source of this identity was not read before.
WorkingCopySource ReadWorkingCopySource(const QString& source);

/// True when the source still has the identity it had when `from` was read.
bool SameWorkingCopySource(const QString& source, const WorkingCopySource& from);

/// Records beside the working copy `working`, just written, what it was made from (a hidden file in the
/// same folder), so that later loads know it current without reading either picture. False with the
/// Polish reason in `why` when the record cannot be written (the copy then counts as not recorded).
bool RecordWorkingCopy(const QString& working, const WorkingCopySource& from, QString* why = nullptr);

/// Marks a picture made in memory from the source `from` (no working copy holds it), so that a picture
/// of the source as it was is told from the source as it is now (MadeFromSourceAsItIs).
void MarkMadeFrom(QImage& picture, const WorkingCopySource& from);

/// False when the picture was marked as made in memory from a source whose identity has moved since.
bool MadeFromSourceAsItIs(const QImage& picture, const QString& source);

/// The hidden file beside a working copy that records what the copy was made from.
QString WorkingCopyRecordPath(const QString& working);

/// True when the working copy `working` was not made from the picture `source` as it is now. A copy with
/// a record (RecordWorkingCopy) is judged by it: current while the source keeps the identity recorded or,
/// when only its identity moved (rights, owner, times, a backup put back, a link pointed at a file with
/// the same bytes), while its bytes are those recorded; with `renew` the record then takes the new
/// identity. A copy without a record: out of date when it was written after `savedAt` (when valid: the
/// time the project was saved, so that a copy made for changes not saved is made again), when the source
/// or a link on its way changed after the copy was written, or when the copy is not of the size a copy
/// of the source has (WorkingCopySize) or cannot be read. False when either file is not there, when both
/// are one file, and when the source's header does not tell its size: the copy is then kept.
bool WorkingCopyOutOfDate(const QString& source, const QString& working,
    const QDateTime& savedAt = QDateTime(), bool renew = false);

/// "Nie można zapisać kopii roboczych zdjęć w folderze [folder]: <reason>. ..." for the user, told once
/// when the pictures of a project are shown without the working copies they should have.
QString WorkingFolderNotWritable(const QString& folder, const QString& reason);

/// The most pixels a picture may have (the 1024 MB its decoder may take at four bytes a pixel): one
/// with more is refused by its header before it is decoded (a "decompression bomb").
inline constexpr qint64 kNajwiecejPikseliObrazu = 256LL * 1024 * 1024;

/// The Polish reason why a picture of this header size cannot be read ("obraz jest za duży ..."), or
/// an empty text when it is within kNajwiecejPikseliObrazu.
QString PowodRozmiaruObrazu(const QSize& size);

/// "Nie można wczytać obrazu z pliku [file]: <why>!" (without the reason when it is empty).
QString CannotRead(const QString& file, const QString& why = QString());

/// Whether a picture file can be read: a regular file within the picture cap whose content names a
/// picture of a known format and of at most kNajwiecejPikseliObrazu pixels. False with the Polish
/// reason alone in `why` (for "Nie można wczytać obrazu z pliku [...]: <reason>!") otherwise.
bool ObrazDoOdczytu(const QString& file, QString* why = nullptr);

/// Draws a picture fitted into `box` (inside `margin`), on a fill colour (-1: none), with a
/// drop shadow (`shadow`) and a white border (`border`), optionally dimmed and kept at the top.
/// An unreadable picture draws a white placeholder with a grey halo and returns false.
/// outSize receives (0, 0, picture width, picture height), outScale the scale, outPos the
/// picture's offset inside the box.
bool DrawPhotoInBox(QPainter& painter, const QRect& box, int margin, bool shadow, const QImage& picture,
    int fill, bool full, QRect* outSize, double* outScale, QPoint* outPos, bool dimmed, bool keepTop,
    bool border);

/// The same, reading the picture from a file first.
bool DrawPhotoInBox(QPainter& painter, const QRect& box, int margin, bool shadow, const QString& file,
    int fill, bool full, QRect* outSize, double* outScale, QPoint* outPos, bool dimmed, bool keepTop,
    bool border);

/// One rounded tile: `box` inset by 2 pixels, corner radius `radius`, filled with `fill` at
/// `alpha` (a vertical gradient to `fill2` when fill2 is neither -1 nor fill) and outlined with
/// `border` at `penWidth`. A negative alpha draws only the outline, in the fill colour.
void DrawRoundTile(QPainter& painter, const QRectF& box, int fill, int alpha, int border, double penWidth,
    double radius, int fill2);
