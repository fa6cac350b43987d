#pragma once
// A small INI file with the Windows rules: [sections], key=value lines, section and key names
// compared without regard to letter case, the first occurrence winning, values trimmed (and a
// value enclosed in matching quotes unquoted), UTF-8 text. Writing a key keeps every other line of
// the file as it was; saving goes through QSaveFile, so a failed save leaves the old file.

#include <QString>
#include <QStringList>

class QIODevice;

class IniFile {
public:
    IniFile() = default;

    /// Replaces the contents with the text (any line ends; a UTF-8 byte-order mark is skipped).
    void setText(const QString& text);
    /// The file's text as it would be saved (LF line ends).
    QString text() const;

    /// Reads the whole device as UTF-8. False (and error set) when it cannot be read.
    bool load(QIODevice& device, QString* error = nullptr);
    /// Reads a file. A missing file gives an empty INI and true (like the system's profile calls);
    /// an unreadable one gives false and an error text.
    bool load(const QString& path, QString* error = nullptr);
    /// Writes a file (its folder is created when missing). False and an error text on failure, the
    /// previous file being left untouched.
    bool save(const QString& path, QString* error = nullptr) const;

    bool containsSection(const QString& section) const;
    bool contains(const QString& section, const QString& key) const;
    /// Section names in file order (first occurrence of each).
    QStringList sections() const;
    /// Key names of the first section of that name, in file order (first occurrence of each).
    QStringList keys(const QString& section) const;

    QString readString(
        const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    /// A decimal integer (sign allowed, also "$1F" and "0x1F" hexadecimal); anything else gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    /// An integer, non-zero meaning true; a value that is not an integer gives the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    /// Sets a key: the first line of that key is replaced, or a line is added at the end of the
    /// section, or the section is added at the end of the file. Line breaks in key or value become
    /// blanks; a value with blanks at an end (or already in matching quotes) is written in double
    /// quotes, so it reads back unchanged.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    /// Writes "1" or "0".
    void writeBool(const QString& section, const QString& key, bool value);
    /// Removes every line of the key from the first section of that name.
    void removeKey(const QString& section, const QString& key);

    /// Parses a whole text as an integer with the rules of readInteger.
    static bool parseInteger(const QString& text, int* value);

private:
    struct Zakres {
        int header = -1; ///< line of the section header, -1 when absent
        int end = -1; ///< first line after the section
    };
    Zakres findSection(const QString& section) const;
    int findKey(const Zakres& range, const QString& key) const;

    QStringList lines_;
};
