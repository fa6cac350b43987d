/*
 * Holds an INI file as its list of text lines and answers reads and writes by scanning those
 * lines, so comments, blank lines and any other content survive a write untouched. setText and the
 * two load calls fill the list. findSection gives the line range of the first section with a name,
 * and findKey gives the first matching key line inside that range. readString, the integer and
 * bool readers, writeString and removeKey are all built on that pair. text and save turn the list
 * back into LF-ended UTF-8, save going through a QSaveFile.
 */
#include "ui/IniFile.h"

#include "model/BezpiecznyPlik.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

namespace {

// The section name of a header line, or a null string when the line is no header.
QString nazwaSekcji(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    // A header without "]" takes the rest of the line as its name, so "[Opcje" gives "Opcje"; text
    // after "]" is dropped, so "[Opcje] x" also gives "Opcje".
    const QString name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    // An empty name is made a non-null empty string, because callers read a null result as "no
    // header"; so "[]" or "[ ]" still opens a section, one whose name is empty.
    return name.trimmed().isNull() ? QStringLiteral("") : name.trimmed();
}

bool jestNaglowkiem(const QString& line)
{
    // The same test as the start of nazwaSekcji: any line whose trimmed text starts with "[" ends
    // the current section, with or without a "]".
    return line.trimmed().startsWith(QLatin1Char('['));
}

// Splits a key line; false for comments, blank lines and lines without "=".
bool rozbierzKlucz(const QString& line, QString* key, QString* value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    // The first "=" splits, so "a=b=c" gives the key "a" and the value "b=c"; "=x" gives an empty
    // key.
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = t.left(eq).trimmed();
    // Callers that only match key names (findKey, keys) pass a null value pointer and skip the
    // unquoting.
    if (value) {
        QString v = t.mid(eq + 1).trimmed();
        // Only a pair of the same quote at both ends is removed: "\"x\"" gives x, while "'x\"" and
        // a lone "\"" are kept as they are.
        if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
            && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

QString jednaLinia(QString text)
{
    // CRLF is replaced first so that it becomes one blank, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

void IniFile::setText(const QString& text)
{
    QString t = text;
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    // CRLF is replaced before lone CR, so "a\r\nb" gives two lines rather than three.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Example: "a\nb\n" splits into "a", "b", "" and the last piece is dropped; an empty text
    // gives one empty piece, which is dropped as well, leaving no lines.
    lines_ = t.split(QLatin1Char('\n'));
    // A final line end leaves one empty piece: it is the line end, not a line.
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
}

QString IniFile::text() const
{
    QString out;
    // Every line, the last included, ends with "\n", so setText(text()) gives back the same lines.
    for (const QString& line : lines_)
        out += line + QLatin1Char('\n');
    return out;
}

bool IniFile::load(QIODevice& device, QString* error)
{
    // A device that is already open is read from where it stands; otherwise it is opened
    // read-only. On failure the previous lines are kept.
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly)) {
        if (error)
            *error = device.errorString();
        return false;
    }
    setText(QString::fromUtf8(device.readAll()));
    return true;
}

bool IniFile::load(const QString& path, QString* error)
{
    // Cleared first, so a missing or unreadable file leaves the object empty.
    lines_.clear();
    if (!QFileInfo::exists(path))
        return true;
    // Only a regular file within the settings cap: a FIFO, a device or a folder is refused at once.
    QByteArray bytes;
    QString why;
    if (!BezpiecznyPlik::Czytaj(path, BezpiecznyPlik::LimitUstawien, bytes, &why)) {
        if (error)
            *error = QStringLiteral("Nie można odczytać pliku ") + path + QStringLiteral(": ") + why;
        return false;
    }
    setText(QString::fromUtf8(bytes));
    return true;
}

bool IniFile::save(const QString& path, QString* error) const
{
    // The result of mkpath is not checked here; a folder that cannot be made shows up as the open
    // failure below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Nie można zapisać pliku ") + path + QStringLiteral(": ")
                + BezpiecznyPlik::Powod(file);
        return false;
    }
    const QByteArray bytes = text().toUtf8();
    // Flushed before the commit: a commit whose own last flush fails (a full disk) still reports
    // success and would leave an empty settings file.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Nie można zapisać pliku ") + path + QStringLiteral(": ")
                + BezpiecznyPlik::Powod(file);
        // Drops the temporary file, so the file at path stays as it was.
        file.cancelWriting();
        return false;
    }
    return true;
}

IniFile::Zakres IniFile::findSection(const QString& section) const
{
    Zakres r;
    const QString wanted = section.trimmed();
    for (int i = 0; i < lines_.size(); ++i) {
        // Until the header is found only header names are compared; after it, the next header of
        // any name, even another copy of the same name, ends the range.
        if (r.header < 0) {
            const QString name = nazwaSekcji(lines_[i]);
            if (!name.isNull() && name.compare(wanted, Qt::CaseInsensitive) == 0)
                r.header = i;
        } else if (jestNaglowkiem(lines_[i])) {
            r.end = i;
            return r;
        }
    }
    // Example: for "[A]", "x=1", "[B]", "[a]", "y=2", findSection("a") gives header 0 and end 2,
    // so y=2 in the second [a] is never reached.
    if (r.header >= 0)
        r.end = int(lines_.size());
    return r;
}

int IniFile::findKey(const Zakres& range, const QString& key) const
{
    if (range.header < 0)
        return -1;
    const QString wanted = key.trimmed();
    QString k;
    for (int i = range.header + 1; i < range.end; ++i)
        if (rozbierzKlucz(lines_[i], &k, nullptr) && k.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool IniFile::containsSection(const QString& section) const
{
    return findSection(section).header >= 0;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return findKey(findSection(section), key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const QString& line : lines_) {
        const QString name = nazwaSekcji(line);
        // Case-insensitive deduplication: "[A]" followed later by "[a]" lists only "A".
        if (!name.isNull() && !out.contains(name, Qt::CaseInsensitive))
            out << name;
    }
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const Zakres r = findSection(section);
    if (r.header < 0)
        return out;
    QString k;
    for (int i = r.header + 1; i < r.end; ++i)
        if (rozbierzKlucz(lines_[i], &k, nullptr) && !out.contains(k, Qt::CaseInsensitive))
            out << k;
    return out;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int line = findKey(findSection(section), key);
    if (line < 0)
        return defaultValue;
    QString k, v;
    // The call cannot fail here, since findKey matched this very line.
    rozbierzKlucz(lines_[line], &k, &v);
    return v;
}

bool IniFile::parseInteger(const QString& text, int* value)
{
    QString t = text.trimmed();
    bool negative = false;
    // The sign is taken before the base prefix: "-$1F" gives base 16, digits "1F", so 31 and then
    // -31.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    // Rejects an empty rest ("", "-", "$") and a second sign such as "--5" or "-+5", which
    // toLongLong would otherwise read as part of the number.
    if (t.isEmpty() || t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-'))
        return false;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    const qlonglong signedValue = negative ? -v : v;
    // The negation is done in 64 bits, so "-2147483648" fits while "2147483648" is refused.
    if (!ok || signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return false;
    *value = int(signedValue);
    return true;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    int v = 0;
    // A missing key gives a null string, which parseInteger refuses, so the default comes back.
    return parseInteger(readString(section, key), &v) ? v : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default is passed on as 1 or 0, so a missing key or a text such as "yes" gives it back;
    // any non-zero integer, for example "2", reads as true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString k = jednaLinia(key).trimmed();
    QString v = jednaLinia(value);
    // Reading trims and unquotes: quote a value that would not come back as it was.
    const bool quoted = v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
        && v.back() == v.front();
    if (!v.isEmpty() && (v != v.trimmed() || quoted))
        v = QLatin1Char('"') + v + QLatin1Char('"');
    const QString line = k + QLatin1Char('=') + v;
    Zakres r = findSection(section);
    if (r.header < 0) {
        // A new section is appended together with its line, with no blank line before it.
        lines_ << QLatin1Char('[') + jednaLinia(section).trimmed() + QLatin1Char(']') << line;
        return;
    }
    const int at = findKey(r, k);
    if (at >= 0) {
        lines_[at] = line;
        return;
    }
    // After the section's last non-blank line, so a blank line before the next section stays there.
    int insert = r.end;
    while (insert > r.header + 1 && lines_[insert - 1].trimmed().isEmpty())
        --insert;
    lines_.insert(insert, line);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::removeKey(const QString& section, const QString& key)
{
    // findKey gives only the first match, so the lookup is repeated; the section is searched again
    // each time because every removal shifts the line numbers.
    for (;;) {
        const int at = findKey(findSection(section), key);
        if (at < 0)
            return;
        lines_.removeAt(at);
    }
}
