#include "model/Pp_settings.h"

#include "model/BezpiecznyPlik.h"
#include "model/Globalneunit.h"

#include <QFileInfo>
#include <QHashFunctions>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>

#include <algorithm>
#include <cmath>
#include <utility>

QString PP_Settings::DekodujTekst(const QByteArray& bytes)
{
    QString text;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        text = QStringDecoder(QStringDecoder::Utf16LE)(QByteArrayView(bytes).sliced(2));
    } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        text = QStringDecoder(QStringDecoder::Utf16BE)(QByteArrayView(bytes).sliced(2));
    } else if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        text = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    } else if (n >= 2 && n % 2 == 0 && b[1] == 0 && b[0] != 0) {
        // No mark, but the first character is plain ASCII in UTF-16 little-endian order.
        text = QStringDecoder(QStringDecoder::Utf16LE)(bytes);
    } else {
        text = QString::fromUtf8(bytes);
    }
    return text;
}

QString PP_Settings::TekstWBajtach(QByteArray& bytes)
{
    // UTF-16LE with its mark on a little-endian machine is already the text, when it has no unpaired
    // surrogate (the decoder would replace one) and no second mark (the decoder drops one).
    const qsizetype n = bytes.size();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian && n >= 4 && n % 2 == 0 && b[0] == 0xFF && b[1] == 0xFE
        && !(b[2] == 0xFF && b[3] == 0xFE)) {
        const auto* d = reinterpret_cast<const char16_t*>(bytes.constData() + 2);
        const qsizetype len = n / 2 - 1;
        // Most texts have no surrogate at all: that is looked for first, a block at a time.
        bool surrogates = false;
        for (qsizetype block = 0; block < len && !surrogates; block += 4096) {
            const qsizetype end = std::min(len, block + 4096);
            char16_t any = 0;
            for (qsizetype i = block; i < end; ++i)
                any |= char16_t((d[i] & 0xF800) == 0xD800);
            surrogates = any != 0;
        }
        bool whole = true;
        for (qsizetype i = 0; surrogates && i < len && whole; ++i) {
            if (QChar::isHighSurrogate(d[i])) {
                whole = i + 1 < len && QChar::isLowSurrogate(d[i + 1]);
                ++i;
            } else {
                whole = !QChar::isLowSurrogate(d[i]);
            }
        }
        if (whole)
            return QString::fromRawData(reinterpret_cast<const QChar*>(d), len);
    }
    return DekodujTekst(std::exchange(bytes, {}));
}

namespace {

template <typename MakeLine>
QStringList podzielNaLinie(const QString& text, MakeLine makeLine)
{
    // The lines are counted first: a large file's list is allocated once.
    const QChar* d = text.constData();
    const qsizetype len = text.size();
    qsizetype count = 1;
    for (qsizetype i = 0; i < len; ++i)
        if (d[i] == u'\n' || (d[i] == u'\r' && (i + 1 >= len || d[i + 1] != u'\n')))
            ++count;
    QStringList lines;
    lines.reserve(count);
    qsizetype start = 0;
    for (qsizetype i = 0; i < len; ++i) {
        const char16_t c = d[i].unicode();
        if (c == u'\r' || c == u'\n') {
            lines.append(makeLine(d + start, i - start));
            if (c == u'\r' && i + 1 < len && d[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < len)
        lines.append(makeLine(d + start, len - start));
    return lines;
}

} // namespace

PP_Settings::WynikWczytania PP_Settings::WczytajBajty(QByteArray bytes, qsizetype maksLinii,
    const std::function<bool(int)>& postep, BezpiecznyPlik::StraznikPamieci* straznik)
{
    Clear();
    // The text shares the bytes when they already are UTF-16LE; else the bytes go once decoded.
    QString text = TekstWBajtach(bytes);
    const QChar* d = text.constData();
    const qsizetype len = text.size();
    // Progress: the decoding is done; the two passes over the text below are the rest.
    constexpr qsizetype kKrok = qsizetype(1) << 22;
    const auto dalej = [&](int przebieg, qsizetype i) {
        return !postep || postep(int((przebieg * len + i) * 100 / (2 * std::max<qsizetype>(len, 1))));
    };
    // Walks the non-empty lines (ended by CR, LF or CR LF), telling the progress of pass `przebieg` as it
    // goes: naLinii(start, length) is called for each, and stops the walk by returning false.
    enum class Przejscie { Cale, Przerwane, Zatrzymane };
    const auto przejdzLinie = [&](int przebieg, const auto& naLinii) {
        qsizetype start = 0;
        qsizetype nastepny = kKrok; // where the progress is told next
        for (qsizetype i = 0; i <= len; ++i) {
            if (i >= nastepny) {
                if (!dalej(przebieg, i))
                    return Przejscie::Przerwane;
                nastepny += kKrok;
            }
            if (i < len && d[i] != u'\r' && d[i] != u'\n')
                continue;
            if (i > start && !naLinii(start, i - start))
                return Przejscie::Zatrzymane;
            if (i < len && d[i] == u'\r' && i + 1 < len && d[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        return Przejscie::Cale;
    };
    // The lines are counted first, so that a large file's list is allocated once and a file of too many
    // lines is refused before anything is kept of it.
    qsizetype count = 0;
    switch (przejdzLinie(0, [&](qsizetype, qsizetype) { return ++count <= maksLinii; })) {
    case Przejscie::Przerwane:
        return WynikWczytania::Przerwano;
    case Przejscie::Zatrzymane:
        return WynikWczytania::ZaDuzoLinii;
    case Przejscie::Cale:
        break;
    }
    // Each line costs the list a string header.
    if (straznik && !straznik->Zmiesci(qint64(count) * qint64(sizeof(QString))))
        return WynikWczytania::BrakPamieci;
    QStringList lines;
    lines.reserve(count);
    const auto dodaj = [&](qsizetype start, qsizetype length) {
        lines.append(QString::fromRawData(d + start, length));
        return true;
    };
    if (przejdzLinie(1, dodaj) != Przejscie::Cale)
        return WynikWczytania::Przerwano;
    if (postep && !postep(100))
        return WynikWczytania::Przerwano;
    m_bajty = std::move(bytes);
    m_tekst = std::move(text);
    m_lines = std::move(lines);
    return WynikWczytania::Wczytano;
}

qsizetype PP_Settings::NumerWiersza(qsizetype index) const
{
    if (index < 0 || index >= m_lines.size())
        return index + 1;
    const QChar* d = m_tekst.constData();
    const QChar* line = m_lines.at(index).constData();
    if (m_tekst.isEmpty() || line < d || line > d + m_tekst.size())
        return index + 1;
    // Line ends before the line's first character, counted as the splitting counts them.
    qsizetype number = 1;
    const qsizetype end = line - d;
    for (qsizetype i = 0; i < end; ++i) {
        if (d[i] == u'\n' || (d[i] == u'\r' && (i + 1 >= end || d[i + 1] != u'\n')))
            ++number;
    }
    return number;
}

QStringList PP_Settings::DekodujLinie(const QByteArray& bytes)
{
    return podzielNaLinie(DekodujTekst(bytes), [](const QChar* d, qsizetype n) { return QString(d, n); });
}

QStringList PP_Settings::WidokiLinii(const QString& text)
{
    return podzielNaLinie(text, [](const QChar* d, qsizetype n) { return QString::fromRawData(d, n); });
}

QByteArray PP_Settings::ZakodujLinie(const QStringList& lines)
{
    qsizetype chars = 0;
    for (const QString& l : lines)
        chars += l.size() + 2;
    QString text;
    text.reserve(chars);
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    QByteArray out("\xFF\xFE", 2);
    out += QStringEncoder(QStringEncoder::Utf16LE)(text);
    return out;
}

bool PP_Settings::LoadFromFile(const QString& path, QString* error)
{
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("Plik [%1] nie istnieje!").arg(path);
        return false;
    }
    // Only a regular file within the cap of a project: a FIFO or a device is refused without blocking.
    QByteArray bytes;
    QString why;
    if (!BezpiecznyPlik::Czytaj(path, BezpiecznyPlik::LimitProjektu, bytes, &why)) {
        if (error)
            *error = QStringLiteral("Nie można odczytać pliku [%1]: %2.").arg(path, why);
        return false;
    }
    m_lines = DekodujLinie(bytes);
    UniewaznijIndeks();
    return true;
}

bool PP_Settings::LoadFromDevice(QIODevice& device, QString* error)
{
    const QByteArray bytes = device.readAll();
    if (bytes.isEmpty() && !device.atEnd()) {
        if (error)
            *error = QStringLiteral("Nie można odczytać pliku!");
        return false;
    }
    m_lines = DekodujLinie(bytes);
    UniewaznijIndeks();
    return true;
}

bool PP_Settings::SaveToFile(const QString& path, QString* error, QString* reason) const
{
    QSaveFile file(path);
    QString why;
    if (!file.open(QIODevice::WriteOnly)) {
        why = BezpiecznyPlik::Powod(file);
    } else if (!SaveToDevice(file, nullptr, &why) || !file.commit()) {
        if (why.isEmpty())
            why = BezpiecznyPlik::Powod(file);
        file.cancelWriting();
    } else {
        return true;
    }
    if (error)
        *error = QStringLiteral("Nie można zapisać pliku [%1]!\nPowód: %2.").arg(path, why);
    if (reason)
        *reason = why;
    return false;
}

bool PP_Settings::SaveToDevice(QIODevice& device, QString* error, QString* reason) const
{
    const QByteArray bytes = ZakodujLinie(m_lines);
    // A file is flushed here: a full disk shows on the flush of the buffered data, not on the write.
    auto* file = qobject_cast<QFileDevice*>(&device);
    QString why;
    if (BezpiecznyPlik::ZapiszWszystko(device, bytes, &why)
        && (!file || BezpiecznyPlik::Oproznij(*file, &why)))
        return true;
    if (error)
        *error = QStringLiteral("Nie można zapisać pliku!\nPowód: %1.").arg(why);
    if (reason)
        *reason = why;
    return false;
}

void PP_Settings::SetFilter(const QString& prefix)
{
    m_filtered.clear();
    UniewaznijIndeks();
    for (const QString& line : std::as_const(m_lines))
        if (line.startsWith(prefix, Qt::CaseSensitive))
            m_filtered.append(line);
}

namespace {

// A hash of a name that ignores letter case as QString's case-insensitive comparison does (each
// character, or surrogate pair, case-folded), so that names that compare equal hash alike.
quint32 skrotNazwy(QStringView name)
{
    static const quint32 ziarno = quint32(QHashSeed::globalSeed());
    quint32 h = 2166136261u ^ ziarno;
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = name[i].unicode();
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c += 0x20;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && name[i + 1].isLowSurrogate()) {
            c = QChar::toCaseFolded(QChar::surrogateToUcs4(char16_t(c), name[i + 1].unicode()));
            ++i;
        } else {
            c = QChar::toCaseFolded(c);
        }
        h = (h ^ quint32(c)) * 16777619u;
    }
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h;
}

// The line is named `name` (letter case ignored): the name is followed by "=".
bool maNazwe(const QString& line, QStringView name)
{
    const qsizetype n = name.size();
    return line.size() > n && line.at(n) == u'=' && line.startsWith(name, Qt::CaseInsensitive);
}

} // namespace

void PP_Settings::ZbudujIndeks() const
{
    const QStringList& list = ActiveList();
    qsizetype named = 0;
    for (const QString& line : list)
        named += line.contains(u'=') ? 1 : 0;
    size_t size = 16;
    while (double(size) * 0.7 < double(named))
        size *= 2;
    m_indeks.assign(size, SlotIndeksu {});
    const size_t mask = size - 1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString& line = list.at(i);
        const qsizetype e = line.indexOf(u'=');
        if (e < 0)
            continue;
        const QStringView name = QStringView(line).left(e);
        const quint32 h = skrotNazwy(name);
        size_t s = h & mask;
        for (; m_indeks[s].linia != 0; s = (s + 1) & mask) {
            // The first line of a name wins.
            if (m_indeks[s].skrot == h && maNazwe(list.at(m_indeks[s].linia - 1), name))
                break;
        }
        if (m_indeks[s].linia == 0)
            m_indeks[s] = { quint32(i + 1), h };
    }
}

const QString* PP_Settings::ZnajdzWIndeksie(QStringView name) const
{
    const QStringList& list = ActiveList();
    const quint32 h = skrotNazwy(name);
    const size_t mask = m_indeks.size() - 1;
    for (size_t s = h & mask; m_indeks[s].linia != 0; s = (s + 1) & mask) {
        if (m_indeks[s].skrot != h)
            continue;
        const QString& line = list.at(m_indeks[s].linia - 1);
        if (maNazwe(line, name))
            return &line;
    }
    return nullptr;
}

const QString* PP_Settings::Znajdz(const QString& section, const QString& key) const
{
    const QString name = section + u'_' + key.trimmed();
    // The index knows lines by the text before their first "=": a name that holds one is looked for
    // line by line.
    const bool indexable = !name.contains(u'=');
    if (indexable && !m_indeks.empty())
        return ZnajdzWIndeksie(name);
    const QStringList& list = ActiveList();
    qsizetype visited = 0;
    for (const QString& line : list) {
        ++visited;
        if (maNazwe(line, name)) {
            m_przejrzane += visited;
            return &line;
        }
    }
    m_przejrzane += visited;
    // Keys that the lines lack cost a whole scan each: after a few such scans the names are hashed.
    if (indexable && list.size() > 64 && m_przejrzane > 4 * list.size())
        ZbudujIndeks();
    return nullptr;
}

namespace {
QString wartosc(const QString& line)
{
    return line.mid(line.indexOf(u'=') + 1);
}
} // namespace

QString PP_Settings::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const QString* line = Znajdz(section, key);
    return line ? wartosc(*line) : def;
}

int PP_Settings::ReadInt(const QString& section, const QString& key, int def) const
{
    const QString* line = Znajdz(section, key);
    int v = def;
    if (line && TekstNaIntScisle(wartosc(*line), v))
        return v;
    return def;
}

bool PP_Settings::ReadBool(const QString& section, const QString& key, bool def) const
{
    const QString* line = Znajdz(section, key);
    return line ? wartosc(*line) == QLatin1String("1") : def;
}

double PP_Settings::ReadReal(const QString& section, const QString& key, double def) const
{
    const QString* line = Znajdz(section, key);
    if (!line)
        return def;
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    QString text = wartosc(*line);
    text.replace(u'#', locale.decimalPoint());
    bool ok = false;
    const double v = locale.toDouble(text, &ok);
    return ok && std::isfinite(v) ? v : def;
}

void PP_Settings::ValueString(
    bool reading, const QString& section, const QString& key, const QString& def, QString& variable)
{
    if (reading) {
        variable = ReadString(section, key, def);
        return;
    }
    // A line break in a value would split the line: it is stored as a blank.
    QString value = variable;
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    m_lines.append(section + u'_' + key + u'=' + value);
    UniewaznijIndeks();
}

void PP_Settings::ValueInt(bool reading, const QString& section, const QString& key, int def, int& variable)
{
    if (reading)
        variable = ReadInt(section, key, def);
    else
        DodajLinie(section + u'_' + key + u'=' + QString::number(variable));
}

void PP_Settings::ValueBool(
    bool reading, const QString& section, const QString& key, bool def, bool& variable)
{
    if (reading)
        variable = ReadBool(section, key, def);
    else
        DodajLinie(section + u'_' + key + u'=' + (variable ? u'1' : u'0'));
}

void PP_Settings::ValueReal(
    bool reading, const QString& section, const QString& key, double def, double& variable)
{
    if (reading)
        variable = ReadReal(section, key, def);
    else
        DodajLinie(section + u'_' + key.trimmed() + u'=' + RealNaTekst(variable));
}

QString PP_Settings::RealNaTekst(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', u'#');
    text.replace(u',', u'#');
    return text;
}
