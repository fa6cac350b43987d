/*
 * Loads background themes: vector shapes from enciphered .shp files, and picture themes named
 * after .jpg files in the catalog, user and template folders. Load runs the steps in order:
 * SetFolder picks the folder shapes are written to, EncodeShapeFiles enciphers each .svg_clean
 * source of the catalog folder into a .shp there, then the shape files are deciphered, split into
 * text lines and parsed into outlines, and JPEG names become themes. AddTheme keeps Categories
 * sorted and unique without regard to case, while Themes keep load order. Parsing reads only lines
 * holding "<path class" and only the path commands listed in kCommands.
 */
#include "render/GfTlaSVG.h"

#include "model/BezpiecznyPlik.h"
#include "render/Cryptograph.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The password of the shape files this program ships: 22 printable ASCII characters.
constexpr char kAssetPassword[] = "Tarnika:Drzewo#2.0-Kx7";
static_assert(sizeof(kAssetPassword) - 1 == 22);

// Command letters of the path data. "Z" is read as "z".
const QString kCommands = QStringLiteral("cClLmMzZvVhH");

QString WithSlash(const QString& folder)
{
    // An empty folder stays empty rather than becoming "/", which would name the file-system root.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

// Entries of a folder matching a pattern (case-insensitive), sorted by name; none when it does not exist.
QStringList ListFiles(const QString& folder, const QString& pattern)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    return dir.entryList({ pattern }, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}

// A number of the path data: "12.5" (or "12,5"); anything unreadable, infinite or NaN is 0.
double ReadNumber(QStringView token)
{
    // Plain ASCII numbers, nearly all of them, take the fast road.
    char buffer[64];
    // Tokens of 64 or more characters skip the fast road and go straight to the Qt readers.
    if (token.size() < qsizetype(sizeof buffer)) {
        qsizetype n = 0;
        // std::from_chars rejects a leading '+', so it is skipped here.
        qsizetype i = token.startsWith(QLatin1Char('+')) ? 1 : 0;
        // Copying stops at the first non-ASCII character; i then falls short of the token size and
        // the slow road is taken.
        for (; i < token.size() && token[i].unicode() < 128; ++i)
            buffer[n++] = static_cast<char>(token[i].unicode());
        double v = 0;
        const auto [end, ec] = std::from_chars(buffer, buffer + n, v);
        // The whole token must be consumed: "12x" stops early and falls through. Out-of-range
        // values such as "1e400" fail with an error code and also fall through.
        if (i == token.size() && ec == std::errc() && end == buffer + n)
            return std::isfinite(v) ? v : 0.0;
    }
    bool ok = false;
    double v = token.toDouble(&ok);
    if (!ok)
        v = QLocale::system().toDouble(token, &ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

bool IsCommand(QStringView token)
{
    return token.size() == 1 && kCommands.contains(token[0]);
}

bool IsSeparator(QChar c)
{
    // '/' and '>' separate so that a trailing "/>" of an element never sticks to the last number.
    return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char('/') || c == QLatin1Char('>');
}

// Tokens of the path data (views into `data`): command letters stand alone; blanks, commas, slashes
// and ">" separate.
QList<QStringView> Tokenise(QStringView data)
{
    QList<QStringView> tokens;
    qsizetype start = -1;
    // The loop runs one step past the end so the last token is flushed.
    for (qsizetype i = 0; i <= data.size(); ++i) {
        const bool end = i == data.size();
        // A command letter ends the running token and becomes its own, so "10c5" gives "10", "c",
        // "5".
        const bool command = !end && kCommands.contains(data[i]);
        if (end || command || IsSeparator(data[i])) {
            if (start >= 0)
                tokens.append(data.mid(start, i - start));
            start = -1;
            if (command)
                tokens.append(data.mid(i, 1));
        } else if (start < 0) {
            start = i;
        }
    }
    return tokens;
}

// Reads one "<path class=..." line into the shape. False when a command runs out of numbers.
bool ParsePathElement(const QString& line, GFTloSVG& shape, int& strokeClass)
{
    // Without any fil0 to fil3 class the outline keeps class 3; the lowest matching k wins.
    int fillClass = 3;
    bool isStroke = false;
    for (int k = 0; k <= 3; ++k) {
        if (line.contains(QStringLiteral("class=\"fil") + QChar(u'0' + k))) {
            fillClass = k;
            // In a shape with colour variants every classed path counts as a stroke, whatever its
            // style.
            isStroke = shape.HasColourVariants || line.contains(QLatin1StringView(" str"));
            if (isStroke)
                strokeClass = k;
            break;
        }
    }

    // Only path data that starts with an absolute M is read; any other path element adds nothing.
    const qsizetype at = line.indexOf(QLatin1StringView("d=\"M"));
    if (at < 0)
        return true; // no path data of the subset: nothing to draw
    // The offset of 4 skips the `d="M` prefix, so the data begins at the start point's x.
    QStringView data = QStringView(line).mid(at + 4);
    const qsizetype quote = data.indexOf(QLatin1Char('"'));
    if (quote >= 0)
        data.truncate(quote); // the data ends at its closing quote; the element's tail is not data
    const QList<QStringView> tokens = Tokenise(data);
    const qsizetype n = tokens.size();
    // The first two tokens must be the numbers of the start point.
    if (n < 2 || IsCommand(tokens[0]) || IsCommand(tokens[1]))
        return false;

    QPointF cur(ReadNumber(tokens[0]), ReadNumber(tokens[1]));
    // mx and my hold running maxima, updated from segment start points and reset on each move.
    double mx = cur.x();
    double my = cur.y();
    GFSVGTloPath outline;
    outline.FillClass = fillClass;
    outline.IsStroke = isStroke;

    qsizetype i = 2;
    QChar command;
    double v[6];
    // Takes the next k numbers; false when the data ends first or a command stands in their place.
    const auto take = [&](int k) {
        // Fails when fewer than k tokens remain.
        if (i + k > n)
            return false;
        for (int j = 0; j < k; ++j) {
            if (IsCommand(tokens[i + j]))
                return false;
            v[j] = ReadNumber(tokens[i + j]);
        }
        i += k;
        return true;
    };
    const auto addSegment = [&](const GFSVGTloItem& segment) {
        outline.Segments.append(segment);
        mx = std::max(mx, segment.Start.x());
        my = std::max(my, segment.Start.y());
        // Each segment ends where the next begins, so relative commands measure from here.
        cur = segment.End;
    };
    const auto lineTo = [&](const QPointF& end) {
        GFSVGTloItem segment;
        segment.Start = cur;
        segment.End = end;
        segment.IsLine = true;
        addSegment(segment);
    };

    while (i < n) {
        if (IsCommand(tokens[i])) {
            command = tokens[i][0];
            ++i;
        } else if (command.isNull() || command == QLatin1Char('z') || command == QLatin1Char('Z')) {
            break; // numbers where no command takes them: the rest of the line is not read
        }
        switch (command.unicode()) {
        case 'c':
        case 'C': {
            if (!take(6))
                return false;
            // For a relative curve all three points are offsets from the point where the segment
            // starts, e.g. cur (10, 10) and "c 1 0 2 0 3 0" ends at (13, 10).
            const QPointF base = command == QLatin1Char('c') ? cur : QPointF(0, 0);
            GFSVGTloItem segment;
            segment.Start = cur;
            segment.Control1 = base + QPointF(v[0], v[1]);
            segment.Control2 = base + QPointF(v[2], v[3]);
            segment.End = base + QPointF(v[4], v[5]);
            segment.IsLine = false;
            addSegment(segment);
            break;
        }
        case 'l':
        case 'L':
            if (!take(2))
                return false;
            lineTo(command == QLatin1Char('l') ? cur + QPointF(v[0], v[1]) : QPointF(v[0], v[1]));
            break;
        case 'h':
        case 'H':
            if (!take(1))
                return false;
            lineTo(QPointF(command == QLatin1Char('h') ? cur.x() + v[0] : v[0], cur.y()));
            break;
        case 'v':
        case 'V':
            if (!take(1))
                return false;
            lineTo(QPointF(cur.x(), command == QLatin1Char('v') ? cur.y() + v[0] : v[0]));
            break;
        case 'm':
        case 'M':
            if (!take(2))
                return false;
            // The maxima restart from the point before the move, not from its target.
            mx = cur.x();
            my = cur.y();
            cur = command == QLatin1Char('m') ? cur + QPointF(v[0], v[1]) : QPointF(v[0], v[1]);
            outline.IsSubpath = true;
            break;
        // Only 'z' and 'Z' reach here, since every other letter of kCommands has its own case.
        default: // 'z', 'Z': the outline is closed and kept; the current point stays
            outline.MaxX = mx;
            outline.MaxY = my;
            shape.Paths.append(outline);
            shape.MaxX = std::max(shape.MaxX, mx);
            shape.MaxY = std::max(shape.MaxY, my);
            // mx and my are not reset, so each later outline's maxima also cover the earlier
            // outlines.
            outline.Clear();
            break;
        }
    }
    // An outline not closed by z is never appended, so trailing data without a close is dropped.
    return true;
}

QString ReadError(const QString& path)
{
    return QStringLiteral("Nie można odczytać pliku kształtu [") + path + QStringLiteral("]!");
}

} // namespace

GFTlaSVG::GFTlaSVG()
    : AssetPassword(kAssetPassword)
{
}

void GFTlaSVG::SetFolder(const QString& folder, const QString& dataRoot)
{
    // The trailing slash lets file names be appended directly.
    Folder = WithSlash(folder);
    ShapeFolder = ShapeFolderFor(Folder, dataRoot);
}

QString GFTlaSVG::ShapeFolderFor(const QString& catalogFolder, const QString& dataRoot)
{
    const QFileInfo info(catalogFolder);
    // The catalog folder is used when it is a writable directory; otherwise dataRoot, or the
    // per-user data location when dataRoot is empty, plus a fixed subfolder.
    if (!catalogFolder.isEmpty() && info.isDir() && info.isWritable())
        return WithSlash(catalogFolder);
    const QString root = dataRoot.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        : dataRoot;
    return WithSlash(root) + QStringLiteral("norvena/Tarnika/Background/");
}

bool GFTlaSVG::EncodeShapeFiles(QString* error)
{
    const QStringList sources = ListFiles(Folder, QStringLiteral("*.svg_clean"));
    // No sources counts as success.
    if (sources.isEmpty())
        return true;
    QStringList failed;
    if (!QDir().mkpath(ShapeFolder)) {
        // When the target folder cannot be created, every source counts as failed.
        failed = sources;
    } else {
        for (const QString& name : sources) {
            // completeBaseName keeps all but the last suffix: "a.b.svg_clean" becomes "a.b.shp".
            const QString target = ShapeFolder + QFileInfo(name).completeBaseName() + QStringLiteral(".shp");
            if (!EncryptFileToFile(Folder + name, target, AssetPassword))
                failed.append(name);
        }
    }
    if (!failed.isEmpty() && error)
        *error = QStringLiteral("Nie można zapisać plików kształtów w folderze [") + ShapeFolder
            + QStringLiteral("]: ") + failed.join(QStringLiteral(", "));
    return failed.isEmpty();
}

void GFTlaSVG::LoadShapeThemes()
{
    for (const QString& name : ListFiles(ShapeFolder, QStringLiteral("*.shp"))) {
        GFTloSVG shape;
        shape.FilePath = ShapeFolder + name;
        // Shapes that fail to read or have no positive, finite extent are not added.
        if (LoadShapeFile(shape, true, AssetPassword) && ShapeHasExtent(shape))
            AddTheme(shape);
    }
}

void GFTlaSVG::LoadImageThemes()
{
    for (const QString& name : ListFiles(Folder, QStringLiteral("*.jpg"))) {
        GFTloSVG theme;
        theme.FilePath = Folder + name;
        // Picture themes are accepted on their file name alone.
        if (ParseThemeName(theme))
            AddTheme(theme);
    }
}

void GFTlaSVG::LoadUserThemes(const QString& userFolder)
{
    const QString folder = WithSlash(userFolder);
    for (const QString& name : ListFiles(folder, QStringLiteral("*.jpg"))) {
        GFTloSVG theme;
        theme.FilePath = folder + name;
        if (ParseThemeName(theme))
            AddTheme(theme);
    }
}

void GFTlaSVG::LoadTemplatePreviews(const QString& templateFolder)
{
    const QString folder = WithSlash(templateFolder);
    for (const QString& name : ListFiles(folder, QStringLiteral("*.jpg"))) {
        GFTloSVG preview;
        preview.FilePath = folder + name;
        if (ParseThemeName(preview))
            Templates.append(preview);
    }
}

bool GFTlaSVG::Load(const QString& folder, const QString& userFolder, const QString& templateFolder,
    const QString& dataRoot, QString* error)
{
    SetFolder(folder, dataRoot);
    // Encoding runs first so .shp files written now are loaded in the same call; a failure is
    // reported by the return value, but loading still goes on.
    const bool encoded = EncodeShapeFiles(error);
    LoadShapeThemes();
    LoadImageThemes();
    LoadUserThemes(userFolder);
    LoadTemplatePreviews(templateFolder);
    return encoded;
}

void GFTlaSVG::AddTheme(const GFTloSVG& theme)
{
    const QString& category = theme.Category;
    const auto less
        = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    // lower_bound needs Categories in the same case-insensitive order, which each insert keeps;
    // "Ab" and "AB" count as one category, and the first spelling stays.
    const auto at = std::lower_bound(Categories.begin(), Categories.end(), category, less);
    if (at == Categories.end() || at->compare(category, Qt::CaseInsensitive) != 0)
        Categories.insert(at, category);
    // Themes are not checked for duplicate names; FindTheme returns the first match.
    Themes.append(theme);
}

const GFTloSVG* GFTlaSVG::FindTheme(const QString& name) const
{
    for (const GFTloSVG& theme : Themes)
        if (theme.Name == name)
            return &theme;
    return nullptr;
}

GFTloSVG* GFTlaSVG::FindTheme(const QString& name)
{
    // The const overload does the search; casting its result back is allowed because this object
    // is not const.
    return const_cast<GFTloSVG*>(std::as_const(*this).FindTheme(name));
}

// Templates are left as they are.
void GFTlaSVG::Wyczysc()
{
    Categories.clear();
    Themes.clear();
}

bool ParseThemeName(GFTloSVG& shape)
{
    const QString name = QFileInfo(shape.FilePath).completeBaseName();
    if (name.isEmpty())
        return false;
    shape.IsVector = false;
    shape.SourceLines.clear();
    shape.Name = name;
    // The category is the first two characters of the name; a one-character name is its own
    // category.
    shape.Category = name.left(2);
    return true;
}

void SetShapeName(GFTloSVG& shape)
{
    shape.Name = QFileInfo(shape.FilePath).completeBaseName();
    shape.Category = shape.Name.left(2);
    struct Variant {
        const char* name;
        int threshold;
    };
    // Matched against the whole base name, with case.
    static const Variant variants[] = {
        { "KLAS_dr0", 19 },
        { "KORZ_dr0", 87 },
        { "PODST_dr4", 0 },
        { "PODST_dr15", 0 },
        { "PODST_dr28", 0 },
        { "PODST_dr50", 0 },
        { "PODST_dr60", 0 },
        { "PODST_dr38", 1 },
        { "PODST_dr47", 1 },
    };
    shape.HasColourVariants = false;
    shape.VariantThreshold = 0;
    for (const Variant& v : variants)
        if (shape.Name == QLatin1StringView(v.name)) {
            shape.HasColourVariants = true;
            shape.VariantThreshold = v.threshold;
            break;
        }
}

bool LoadShapeFile(GFTloSVG& shape, bool enciphered, const QByteArray& password, QString* error)
{
    // The shape is reset before reading, so a failed read leaves a vector shape with no lines and
    // no outlines.
    shape.IsVector = true;
    shape.SourceLines.clear();
    shape.Paths.clear();
    shape.MaxX = 0;
    shape.MaxY = 0;
    SetShapeName(shape);

    QByteArray bytes;
    bool read = false;
    if (enciphered) {
        // The deciphered bytes are collected in memory rather than written to a file.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        read = DecryptFileToStream(shape.FilePath, password, &buffer);
    } else {
        // Plain files are read through BezpiecznyPlik under its project size limit.
        read = BezpiecznyPlik::Czytaj(shape.FilePath, BezpiecznyPlik::LimitProjektu, bytes);
    }
    if (!read) {
        if (error)
            *error = ReadError(shape.FilePath);
        return false;
    }
    const bool ok = ReadShapeSource(shape, bytes, error);
    if (!ok && error)
        *error = QStringLiteral("Plik kształtu [") + shape.FilePath + QStringLiteral("]: ") + *error;
    return ok;
}

bool ReadShapeSource(GFTloSVG& shape, const QByteArray& bytes, QString* error)
{
    QString text;
    // A detected byte-order mark chooses the decoder; otherwise UTF-8 is tried, and bytes that are
    // not valid UTF-8 are read as Latin-1.
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        text = decoder(bytes);
    } else {
        QStringDecoder decoder(QStringConverter::Utf8);
        text = decoder(bytes);
        if (decoder.hasError())
            text = QString::fromLatin1(bytes);
    }
    // CRLF is replaced first; replacing lone CR first would turn each CRLF into two line breaks.
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One final line break is dropped so the last line is not empty; empty text gives no lines at
    // all.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    shape.SourceLines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    return ParseShapeLines(shape, error);
}

bool ParseShapeLines(GFTloSVG& shape, QString* error)
{
    shape.Paths.clear();
    shape.MaxX = 0;
    shape.MaxY = 0;
    // -1 means no stroke path was seen; the class of the last stroke path wins.
    int strokeClass = -1;
    for (qsizetype row = 0; row < shape.SourceLines.size(); ++row) {
        const QString& line = shape.SourceLines[row];
        if (!line.contains(QLatin1StringView("<path class")))
            continue;
        if (!ParsePathElement(line, shape, strokeClass)) {
            // One bad element discards every outline of the shape, including the ones read before
            // it.
            shape.Paths.clear();
            shape.MaxX = 0;
            shape.MaxY = 0;
            if (error)
                *error = QStringLiteral("błędne dane ścieżki w wierszu %1!").arg(row + 1);
            return false;
        }
    }
    // Runs after all lines are read: e.g. with a stroke path of class 2, paths of class 0 take
    // class 2, and the stroke paths then take class 0.
    if (strokeClass != 0 && strokeClass != -1)
        for (GFSVGTloPath& path : shape.Paths)
            if (path.FillClass == 0)
                path.FillClass = strokeClass;
    for (GFSVGTloPath& path : shape.Paths)
        if (path.IsStroke)
            path.FillClass = 0;
    return true;
}

bool ShapeHasExtent(const GFTloSVG& shape)
{
    // The isfinite checks reject infinity; NaN would already fail the comparisons.
    return std::isfinite(shape.MaxX) && std::isfinite(shape.MaxY) && shape.MaxX > 0 && shape.MaxY > 0;
}
