#pragma once
// The line store behind project and template files: "section_key=value" lines with typed accessors
// that either read a value (with a default) or append a line, and UTF-16 load and save.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QIODevice;
namespace BezpiecznyPlik {
class StraznikPamieci;
}

/// A list of "section_key=value" lines read from and written to one UTF-16 text file.
class PP_Settings {
public:
    PP_Settings() = default;

    /// Every line, in file order.
    const QStringList& Lines() const { return m_lines; }
    /// Lines selected by the last SetFilter (empty when no filter is set).
    const QStringList& FilteredLines() const { return m_filtered; }
    /// FilteredLines when it holds a line, else Lines.
    const QStringList& ActiveList() const { return m_filtered.isEmpty() ? m_lines : m_filtered; }

    /// Replaces Lines (FilteredLines is not touched).
    void UstawLinie(const QStringList& lines)
    {
        m_lines = lines;
        UniewaznijIndeks();
    }
    /// Appends one line as it is.
    void DodajLinie(const QString& line)
    {
        m_lines.append(line);
        UniewaznijIndeks();
    }

    /// How WczytajBajty ended.
    enum class WynikWczytania { Wczytano, ZaDuzoLinii, BrakPamieci, Przerwano };
    /// Lines := the non-empty lines of file bytes, decoded as DekodujLinie decodes them; empty lines name
    /// nothing and are left out. The store keeps the bytes (or the text decoded from them) and every line
    /// shares that memory, so a large file costs no allocation per line. More than maksLinii lines gives
    /// ZaDuzoLinii, and lines that would take the process past its memory (straznik, when given)
    /// BrakPamieci; postep (when set) is told the part done (0 to 100) now and then, and when it answers
    /// false the reading stops with Przerwano. Whenever it is not Wczytano the store is empty.
    WynikWczytania WczytajBajty(QByteArray bytes, qsizetype maksLinii,
        const std::function<bool(int procent)>& postep = {}, BezpiecznyPlik::StraznikPamieci* straznik = nullptr);
    /// The number in the file (from 1) of line `index` of Lines: counted in the text that WczytajBajty
    /// kept, or index + 1 when the lines were set otherwise.
    qsizetype NumerWiersza(qsizetype index) const;

    /// Decodes file bytes into lines: UTF-16LE (with or without byte-order mark), UTF-16BE or UTF-8 with
    /// their marks, or UTF-8 without one; lines end at CR LF, CR or LF.
    static QStringList DekodujLinie(const QByteArray& bytes);
    /// The text of file bytes, decoded as DekodujLinie decodes them.
    static QString DekodujTekst(const QByteArray& bytes);
    /// As DekodujTekst, without a copy when the bytes already are the text (UTF-16LE with its mark): the
    /// text then shares the bytes' memory, which must outlive it unchanged. Otherwise the bytes are let
    /// go once decoded.
    static QString TekstWBajtach(QByteArray& bytes);
    /// The lines of a decoded text without copies: each line shares the text's memory, so the lines (and
    /// every copy of them) must be let go before the text is, and the text must not change meanwhile.
    /// A large file is split with no allocation per line.
    static QStringList WidokiLinii(const QString& text);
    /// Encodes lines as UTF-16LE with a byte-order mark, each line ended by CR LF.
    static QByteArray ZakodujLinie(const QStringList& lines);

    /// Lines := the lines of the file. A file that is missing or cannot be read leaves the store as it
    /// was and gives false with an error text.
    bool LoadFromFile(const QString& path, QString* error = nullptr);
    /// Lines := the lines read from an open device.
    bool LoadFromDevice(QIODevice& device, QString* error = nullptr);
    /// Writes Lines to the file through a temporary file that replaces the old one only when complete.
    /// On failure error receives a message naming the file with its reason, and reason the Polish
    /// reason alone ("brak miejsca na dysku", ...).
    bool SaveToFile(const QString& path, QString* error = nullptr, QString* reason = nullptr) const;
    /// Writes Lines to an open device (a file device is flushed); error and reason as for SaveToFile.
    bool SaveToDevice(QIODevice& device, QString* error = nullptr, QString* reason = nullptr) const;

    /// Empties both lists and lets their memory go (the text they were read from too).
    void Clear()
    {
        m_lines = QStringList();
        m_filtered = QStringList();
        m_tekst = QString();
        m_bajty = QByteArray();
        UniewaznijIndeks();
    }
    /// FilteredLines := the lines of Lines that begin with prefix (case-sensitive).
    void SetFilter(const QString& prefix);
    /// Empties FilteredLines.
    void ClearFilter()
    {
        m_filtered.clear();
        UniewaznijIndeks();
    }

    /// Value of the first active line named section_key (key trimmed; letter case ignored), or the default.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    /// As ReadString, converted as an integer ("$1F" and "0x1F" hexadecimal); not an integer: the default.
    int ReadInt(const QString& section, const QString& key, int def) const;
    /// As ReadString: true exactly when the value is "1".
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    /// As ReadString with every "#" read as the user's decimal mark; not a finite number: the default.
    double ReadReal(const QString& section, const QString& key, double def) const;

    /// Reading: variable := ReadString. Writing: appends section_key=variable (line breaks become blanks).
    void ValueString(
        bool reading, const QString& section, const QString& key, const QString& def, QString& variable);
    /// Reading: variable := ReadInt. Writing: appends the decimal integer.
    void ValueInt(bool reading, const QString& section, const QString& key, int def, int& variable);
    /// As ValueInt, for a colour.
    void ValueColor(bool reading, const QString& section, const QString& key, int def, int& variable)
    {
        ValueInt(reading, section, key, def, variable);
    }
    /// Reading: variable := ReadBool. Writing: appends "1" or "0".
    void ValueBool(bool reading, const QString& section, const QString& key, bool def, bool& variable);
    /// Reading: variable := ReadReal. Writing: appends the shortest form (15 digits) with "#" as decimal
    /// mark.
    void ValueReal(bool reading, const QString& section, const QString& key, double def, double& variable);

    /// The written form of a real: up to 15 significant digits, "#" in place of the decimal mark.
    static QString RealNaTekst(double value);

private:
    const QString* Znajdz(const QString& section, const QString& key) const;
    const QString* ZnajdzWIndeksie(QStringView name) const;
    void ZbudujIndeks() const;
    void UniewaznijIndeks() const
    {
        if (!m_indeks.empty())
            m_indeks = std::vector<SlotIndeksu>();
        m_przejrzane = 0;
    }

    QStringList m_lines;
    QStringList m_filtered;
    // What the lines of WczytajBajty share: the file's bytes when they already are the text, else the
    // decoded text.
    QByteArray m_bajty;
    QString m_tekst;
    // Look-ups by name. A look-up scans the active list from the top; once the scans together have
    // visited a few times as many lines as the list holds (keys that the file lacks), the names are
    // hashed once, so that reading a file stays linear in its lines whatever keys it lacks. Open
    // addressing: a slot holds the line's position + 1 (0: empty) and the hash of its name; the first
    // line of a name wins.
    struct SlotIndeksu {
        quint32 linia = 0;
        quint32 skrot = 0;
    };
    mutable std::vector<SlotIndeksu> m_indeks;
    mutable qsizetype m_przejrzane = 0;
};
