/*
 * Holds program-wide folders and format settings together with the text helpers the rest of the
 * model uses. UstawSciezkiProgramu derives every folder from a few roots and must run before
 * UtworzFolderyProgramu creates them. Tolerant parsers read integers and decimals written with
 * either a dot or a comma, and formatting helpers turn numbers, paths and a person's fields into
 * the text that is shown or saved. Caption text follows the project's three line codes, taken from
 * gProjekt unless a project is given.
 */
#include "model/Globalneunit.h"

#include "model/Gfprojektunit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QUuid>

#include <charconv>
#include <cmath>
#include <limits>

QString gPathProgram;
QString gPathAppData;
QString gPlikIniWT;
QString gPlikIni;
QString gPathDokumenty;
QString gPathTemp;
QString gPathDownload;
QString gSufiksCm = QStringLiteral(" cm");
QString gSufiksMm = QStringLiteral(" mm");
QString gSufiksProcent = QStringLiteral(" %");
QString gPathTemplate;
QString gPathMotywy;
QString gDokumentyPathS;
QString gDokumentyPathP;
QString gDokumentyPathMultimedia;
QString gDokumentyPathE;
QString gWersja;
bool SprawdzNowaWersja = false;
bool ProtectPDF = false;
// Its folder anchors the multimedia paths that RozwinSciezkeMultimediow expands.
QString gPlikWT;
QString FormatDatyGlobal;
bool FormatDatyAddSuffixR = false;
// Prefixes that caption codes 5 and 6 put before the birth and death dates.
QString FormatPrefiksDataUrGlobal;
QString FormatPrefiksDataZgGlobal;
double DefaultPictureWidth = 0.0;
bool PokazOknoStart = false;
bool PictureTloShow = true;
int PictureTloColor = 14480120;
int PictureTloTransparent = 50;
// UstawSciezkiProgramu builds folder names from this title, so changing it moves the data,
// document and download folders.
QString gTytulAplikacji = QStringLiteral("Tarnika");

namespace {

QString zSeparatorem(const QString& folder)
{
    // An empty folder stays empty, so any name appended to it becomes a relative path.
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

QString bezSeparatora(QString folder)
{
    // Stops at one character so that a root "/" is kept.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

bool folderZapisywalny(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace

void UstawSciezkiProgramu(const KorzenieFolderow& roots)
{
    QString program = roots.program;
    // With neither a given root nor a QCoreApplication, the program folder stays empty.
    if (program.isEmpty() && QCoreApplication::instance())
        program = QCoreApplication::applicationDirPath();
    QString config = roots.config;
    if (config.isEmpty())
        config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QString documents = roots.documents;
    if (documents.isEmpty())
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString pictures = roots.pictures;
    if (pictures.isEmpty())
        pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QString data = roots.data;
    if (data.isEmpty())
        data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);

    // Native separators become "/" so that every path below can be built with "/".
    gPathProgram = bezSeparatora(QDir::fromNativeSeparators(program));
    gDokumentyPathMultimedia = QDir::fromNativeSeparators(pictures);
    gPlikIniWT = zSeparatorem(config) + QStringLiteral("norvena/wt/wt8.ini");
    gPathAppData = zSeparatorem(config) + QStringLiteral("norvena/") + gTytulAplikacji + u'/';
    gPlikIni = gPathAppData + gTytulAplikacji + QStringLiteral(".ini");
    gPathDokumenty = zSeparatorem(documents) + gTytulAplikacji + u'/';
    gPathTemp = gPathDokumenty + QStringLiteral("Temp/");
    gDokumentyPathP = gPathDokumenty + QStringLiteral("Projekty");
    gDokumentyPathE = gPathDokumenty + QStringLiteral("Eksport");
    gDokumentyPathS = gPathDokumenty + QStringLiteral("Szablony");
    gPathMotywy = gPathDokumenty + QStringLiteral("Motywy/");
    // gPathProgram carries no trailing separator, hence the leading "/" here and in the download
    // folder.
    gPathTemplate = gPathProgram + QStringLiteral("/Template/");
    // Downloads go beside the program when it may write there, else into the user's data folder.
    if (folderZapisywalny(gPathProgram))
        gPathDownload = gPathProgram + QStringLiteral("/Download/");
    else
        gPathDownload = zSeparatorem(data) + QStringLiteral("norvena/") + gTytulAplikacji
            + QStringLiteral("/Download/");
}

bool UtworzFolderyProgramu(QString* error)
{
    const QStringList folders = {
        gPathTemp,
        gPathAppData,
        gPathDokumenty,
        gDokumentyPathS,
        gDokumentyPathP,
        gDokumentyPathE,
        gDokumentyPathE + QStringLiteral("/PDF"),
        gDokumentyPathE + QStringLiteral("/PNG"),
        gDokumentyPathE + QStringLiteral("/JPEG"),
        gPathMotywy,
        gPathDownload,
    };
    for (const QString& folder : folders) {
        // Empty entries are skipped; the first folder that cannot be made stops the loop, leaves
        // the earlier ones in place and has its path put into error.
        if (folder.isEmpty())
            continue;
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("Nie można utworzyć folderu [%1]!").arg(folder);
            return false;
        }
    }
    return true;
}

bool TekstNaIntScisle(QStringView text, int& out)
{
    // Accepts leading blanks or tabs, an optional sign, then decimal digits, or hexadecimal digits
    // after "$" or "0x". Anything else fails and leaves out untouched, including trailing blanks
    // or an empty digit part such as "0x".
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && text.at(i) == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return false;
    quint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        v = v * (hex ? 16 : 10) + quint64(digit);
        // A value above 32 bits fails at once, so v can never overflow its 64 bits.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    qint64 result;
    if (hex) {
        // Hexadecimal fills all 32 bits, as colour values do: $FFFFFFFF is -1.
        result = qint64(qint32(quint32(v)));
        if (negative)
            result = -result;
    } else {
        // A decimal value must fit the signed range: "2147483648" fails while "-2147483648"
        // passes.
        result = negative ? -qint64(v) : qint64(v);
        if (result > std::numeric_limits<qint32>::max() || result < std::numeric_limits<qint32>::min())
            return false;
    }
    if (result > std::numeric_limits<qint32>::max() || result < std::numeric_limits<qint32>::min())
        return false;
    out = int(result);
    return true;
}

namespace {

bool naDouble(QStringView t, double& out)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Digits with an optional sign and at most one "." or ",": whichever mark it carries, the three tries
// of TekstNaDouble read it as the decimal mark under every locale, so it is read here directly.
bool prostaLiczba(QStringView t, double& out)
{
    // The length cap keeps every accepted character inside the 48-byte buffer; callers pass
    // non-empty text, which at(0) relies on.
    if (t.size() > 40)
        return false;
    char buffer[48];
    int n = 0;
    int marks = 0;
    qsizetype i = 0;
    if (t.at(0) == u'-' || t.at(0) == u'+') {
        if (t.at(0) == u'-')
            buffer[n++] = '-';
        ++i;
    }
    bool digitBefore = false, digitAfter = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            buffer[n++] = char(c);
            (marks ? digitAfter : digitBefore) = true;
        } else if ((c == u'.' || c == u',') && marks == 0) {
            buffer[n++] = '.';
            ++marks;
        } else {
            return false;
        }
    }
    // Example: "3,5" and "3.5" both give 3.5, while ".5", "5.", "-" and "1.2.3" are left to the
    // locale tries.
    if (!digitBefore || (marks && !digitAfter))
        return false;
    double v = 0;
    const auto result = std::from_chars(buffer, buffer + n, v);
    if (result.ec != std::errc() || result.ptr != buffer + n || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

} // namespace

double TekstNaDouble(const QString& text, double def, bool absolute)
{
    return TekstNaDouble(QStringView(text), def, absolute);
}

double TekstNaDouble(QStringView text, double def, bool absolute)
{
    // Tries in order the plain form, the current locale, the text with commas turned to dots, then
    // the text with every dot turned to a comma; the first finite number read wins, otherwise def
    // is returned.
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return def;
    double v = 0;
    if (prostaLiczba(trimmed, v))
        return WartoscBezwzgledna(v, absolute);
    if (naDouble(trimmed, v))
        return WartoscBezwzgledna(v, absolute);
    QString t = trimmed.toString();
    if (t.contains(u',')) {
        t.replace(u',', u'.');
        if (naDouble(t, v))
            return WartoscBezwzgledna(v, absolute);
    }
    if (t.contains(u'.')) {
        t.replace(u'.', u',');
        if (naDouble(t, v))
            return WartoscBezwzgledna(v, absolute);
    }
    return def;
}

double TekstNaDoubleLubZero(const QString& text)
{
    return TekstNaDouble(text, 0, false);
}

int TekstNaInt(const QString& text, int def, bool useMin, bool useMax, int min, int max)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return def;
    // Unparsable text falls back to def and the limits then apply to def too, so TekstNaInt("x",
    // 5, true, false, 10, 0) gives 10, whereas empty text returns def unclamped.
    int v = def;
    if (!TekstNaIntScisle(t, v))
        v = def;
    if (useMin && v < min)
        v = min;
    if (useMax && v > max)
        v = max;
    return v;
}

double WartoscBezwzgledna(double x, bool absolute)
{
    return absolute ? std::fabs(x) : x;
}

QString DoubleNaTekst(double x, int decimals)
{
    if (!std::isfinite(x))
        x = 0;
    if (decimals < 0)
        decimals = 0;
    // Rounds half away from zero before formatting in the current locale: 1.25 with one decimal
    // gives 12.5, which rounds to 13 and is shown as 1.3 or 1,3.
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(x * scale) / scale;
    return QLocale().toString(r, 'f', decimals);
}

int ProcentNaAlfa(int percent)
{
    // Example: 50 % gives 127, since 127.5 is truncated, and 0 % gives the floor of 10.
    const qint64 a = qint64(percent) * 255 / 100;
    if (a < 10)
        return 10;
    if (a > 255)
        return 255;
    return int(a);
}

int ProcentNaPrzezroczystosc(int percent)
{
    // Inverts an opacity percent and caps the result at 80: 10 gives 80, 70 gives 30, and anything
    // above 100 gives 0.
    const qint64 t = 100 - qint64(percent);
    if (t < 0)
        return 0;
    if (t > 80)
        return 80;
    return int(t);
}

QString PierwszaWielka(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString s = text;
    const char16_t c = s.at(0).unicode();
    // Only ASCII a to z are raised, so a first letter such as "ż" stays as it is.
    if (c >= u'a' && c <= u'z')
        s[0] = QChar(char16_t(c - u'a' + u'A'));
    return s;
}

QString PolaczJesliNiepuste(const QString& prefix, const QString& text)
{
    return text.isEmpty() ? QString() : prefix + text;
}

QString PolaczZSeparatorem(const QString& a, const QString& separator, const QString& b)
{
    if (b.isEmpty())
        return a;
    if (a.isEmpty())
        return b;
    return a + separator + b;
}

QString NowyGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString BezpiecznaNazwaPliku(const QString& text)
{
    QString s = text;
    for (QChar& c : s) {
        switch (c.unicode()) {
        case u'\\':
        case u'/':
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            // Each character forbidden in Windows file names becomes "_"; all other characters
            // pass unchanged.
            c = u'_';
            break;
        default:
            break;
        }
    }
    return s;
}

QString NazwaProjektu(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    // The extension is only the part after the last dot.
    const QString file = p.mid(p.lastIndexOf(u'/') + 1);
    const qsizetype dot = file.lastIndexOf(u'.');
    const QString base = dot >= 0 ? file.left(dot) : file;
    return base.isEmpty() ? QStringLiteral("nowy projekt") : base;
}

QString RozwinSciezkeMultimediow(const QString& path, const QString& plikWT)
{
    static const QString marker = QStringLiteral("[#]");
    if (!path.startsWith(marker))
        return path;
    // Example: "[#]\zdj\a.jpg" with plikWT "D:\dane\drzewo.wt" gives
    // "D:/dane/multimedia/zdj/a.jpg"; a plikWT with no slash yields a relative "multimedia/..."
    // path.
    QString rest = path.mid(marker.size());
    if (rest.startsWith(u'\\') || rest.startsWith(u'/'))
        rest.remove(0, 1);
    rest.replace(u'\\', u'/');
    QString data = plikWT;
    data.replace(u'\\', u'/');
    const qsizetype slash = data.lastIndexOf(u'/');
    const QString folder = slash >= 0 ? data.left(slash + 1) : QString();
    return folder + QStringLiteral("multimedia/") + rest;
}

QString RozwinSciezkeMultimediow(const QString& path)
{
    return RozwinSciezkeMultimediow(path, gPlikWT);
}

bool PlikIstnieje(const QString& path, QFileInfo* findData)
{
    if (path.isEmpty())
        return false;
    QString p = path;
    p.replace(u'\\', u'/');
    const QFileInfo info(p);
    const QString name = info.fileName();
    // The names "." and ".." and folders count as absent; findData is filled only on success.
    if (name == QLatin1String(".") || name == QLatin1String("..") || !info.exists() || info.isDir())
        return false;
    if (findData)
        *findData = info;
    return true;
}

QString TekstLiniiOpisu(const GF_DaneItem& item, int code)
{
    // Only person items have caption lines. Codes are those of WypelnijTypyWyswietlania, and -1 or
    // any unknown code gives empty text.
    if (item.TypeItem != GF_TypOsoba)
        return QString();
    switch (code) {
    case 0:
        return item.PersonForename;
    case 1:
        // trimmed drops the joining space when one of the names is empty.
        return QString(item.PersonForename + u' ' + item.PersonSurename).trimmed();
    case 2:
        return QString(item.PersonForename + u' ' + item.PersonFamilyname).trimmed();
    case 3:
        return item.PersonSurename;
    case 4:
        return item.PersonFamilyname;
    case 5:
        return PolaczJesliNiepuste(FormatPrefiksDataUrGlobal, item.PersonBirthDate);
    case 6:
        return PolaczJesliNiepuste(FormatPrefiksDataZgGlobal, item.PersonDeathDate);
    case 7:
        // Joins the birth and death lines, each with its prefix, using a space only when both
        // exist.
        return PolaczZSeparatorem(TekstLiniiOpisu(item, 5), QStringLiteral(" "), TekstLiniiOpisu(item, 6));
    case 8:
        return item.PersonInfo;
    default:
        return QString();
    }
}

QString TekstOpisuOsoby(const GF_DaneItem& item, int code1, int code2, int code3)
{
    if (item.TypeItem != GF_TypOsoba)
        return QString();
    const QString crlf = QStringLiteral("\r\n");
    // Empty lines are skipped without leaving blank lines: codes giving "", "Anna" and "1950"
    // produce "Anna\r\n1950".
    QString s = PolaczZSeparatorem(TekstLiniiOpisu(item, code1), crlf, TekstLiniiOpisu(item, code2));
    return PolaczZSeparatorem(s, crlf, TekstLiniiOpisu(item, code3));
}

QString TekstOpisu(const GF_DaneItem& item, const GF_WachlarzProjekt& project)
{
    return TekstOpisuOsoby(item, project.Line1Type, project.Line2Type, project.Line3Type);
}

QString TekstOpisu(const GF_DaneItem& item)
{
    return TekstOpisu(item, gProjekt);
}
