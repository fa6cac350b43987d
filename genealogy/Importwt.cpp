// Reader of the genealogy program's XML data file into the store.
#include "genealogy/Importwt.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

// ---------------------------------------------------------------------------------------------
// Encodings

enum class Kodowanie { Utf, Inne };

// Encoding declared in the XML declaration at the start of 8-bit data, or empty.
QString zadeklarowaneKodowanie(const QByteArray& dane)
{
    const QByteArray poczatek = dane.left(512);
    if (!poczatek.trimmed().startsWith("<?xml"))
        return QString();
    const qsizetype koniec = poczatek.indexOf("?>");
    if (koniec < 0)
        return QString();
    static const QRegularExpression wzor(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const auto m = wzor.match(QString::fromLatin1(poczatek.left(koniec)));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

bool jestUtf(const QString& nazwa)
{
    const QString n = nazwa.toUpper();
    return n.isEmpty() || n == QLatin1String("UTF-8") || n == QLatin1String("UTF8")
        || n.startsWith(QLatin1String("UTF-16")) || n.startsWith(QLatin1String("UTF-32"))
        || n == QLatin1String("UTF16") || n == QLatin1String("UTF32");
}

// Whether the data starts with a byte-order mark or with UTF-16/32 "<" without one.
bool maZnacznikUtf(const QByteArray& d)
{
    return d.startsWith("\xEF\xBB\xBF") || d.startsWith("\xFF\xFE") || d.startsWith("\xFE\xFF")
        || d.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)) || d.startsWith(QByteArray("<\x00", 2))
        || d.startsWith(QByteArray("\x00<", 2));
}

// Converts 8-bit data of a named encoding to text with iconv.
bool iconvNaTekst(const QByteArray& dane, const QString& kodowanie, QString& tekst, QString& blad)
{
    iconv_t cd = iconv_open("UTF-8", kodowanie.toLatin1().constData());
    if (cd == iconv_t(-1)) {
        blad = QStringLiteral("Nieobsługiwane kodowanie pliku XML: %1.").arg(kodowanie);
        return false;
    }
    QByteArray wynik;
    wynik.resize(dane.size() * 3 + 16);
    char* we = const_cast<char*>(dane.constData());
    size_t zostalo = size_t(dane.size());
    char* wy = wynik.data();
    size_t miejsce = size_t(wynik.size());
    const size_t r = iconv(cd, &we, &zostalo, &wy, &miejsce);
    const int kodBledu = errno;
    iconv_close(cd);
    if (r == size_t(-1)) {
        const qsizetype pozycja = dane.size() - qsizetype(zostalo);
        blad = kodBledu == EILSEQ || kodBledu == EINVAL
            ? QStringLiteral("Nieprawidłowy znak w kodowaniu %1 (bajt %2 pliku XML).")
                  .arg(kodowanie)
                  .arg(pozycja)
            : QStringLiteral("Nie można przekodować pliku XML z kodowania %1.").arg(kodowanie);
        return false;
    }
    wynik.resize(wynik.size() - qsizetype(miejsce));
    tekst = QString::fromUtf8(wynik);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Attribute values

// Integer attribute the way a variant converts it: blanks around an optional sign and decimal digits.
struct BladLiczby {
    QString komunikat;
};

int liczba(QStringView wartosc, const QString& nazwa, const QXmlStreamReader& xml)
{
    bool ok = false;
    const int v = wartosc.trimmed().toInt(&ok, 10);
    if (!ok)
        throw BladLiczby { QStringLiteral("Wartość \"%1\" atrybutu %2 nie jest liczbą całkowitą (wiersz %3).")
                               .arg(wartosc.toString(), nazwa)
                               .arg(xml.lineNumber()) };
    return v;
}

// Number k of an indexed attribute name: prefix "ROD_"/"DZI_", then k; `reszta` receives what follows the
// digits. -1 when the name does not fit.
int numerAtrybutu(QStringView nazwa, QLatin1String prefiks, QStringView& reszta)
{
    if (!nazwa.startsWith(prefiks))
        return -1;
    qsizetype i = prefiks.size();
    qint64 k = 0;
    const qsizetype start = i;
    while (i < nazwa.size() && nazwa.at(i) >= QLatin1Char('0') && nazwa.at(i) <= QLatin1Char('9')
        && i - start < 9) {
        k = k * 10 + (nazwa.at(i).unicode() - u'0');
        ++i;
    }
    if (i == start || nazwa.at(start) == QLatin1Char('0'))
        return -1;
    reszta = nazwa.mid(i);
    return int(k);
}

// Person attribute slots; values past PierwszyAtrybut are the extra attributes in `NazwyAtrybutow` order.
enum PoleOsoby {
    P_ID,
    P_ImiePierwsze,
    P_Nazwisko,
    P_Rodowe,
    P_Dataur,
    P_Miejsceur,
    P_Zmarla,
    P_Datazg,
    P_Miejscezg,
    P_Miejscepochowku,
    P_Identyfikator,
    P_Plec,
    P_ROD,
    P_IdZdjecieDomyslne,
    P_Liczba
};

const char* const kPolaOsoby[P_Liczba] = { "ID", "ImiePierwsze", "Nazwisko", "Rodowe", "Dataur", "Miejsceur",
    "Zmarla", "Datazg", "Miejscezg", "Miejscepochowku", "Identyfikator", "Plec", "ROD", "IdZdjecieDomyslne" };

enum PoleRodziny {
    R_ID,
    R_Maz,
    R_Zona,
    R_TYPE_F,
    R_SK_N,
    R_SK_D,
    R_SK_P,
    R_END,
    R_END_D,
    R_END_P,
    R_DZI,
    R_Liczba
};

const char* const kPolaRodziny[R_Liczba]
    = { "ID", "Maz", "Zona", "TYPE_F", "SK_N", "SK_D", "SK_P", "END", "END_D", "END_P", "DZI" };

// Sorted name -> slot table for one element kind, searched by binary search on the attribute name.
class TablicaNazw {
public:
    void dodaj(const QString& nazwa, int slot) { mWpisy.push_back({ nazwa, slot }); }
    void zamknij()
    {
        std::stable_sort(
            mWpisy.begin(), mWpisy.end(), [](const Wpis& a, const Wpis& b) { return a.nazwa < b.nazwa; });
    }
    // Every slot of the name (a name may fill a field and an extra attribute).
    template <typename F>
    void dlaNazwy(QStringView nazwa, F&& f) const
    {
        auto it = std::lower_bound(mWpisy.begin(), mWpisy.end(), nazwa,
            [](const Wpis& w, QStringView n) { return QStringView(w.nazwa) < n; });
        for (; it != mWpisy.end() && QStringView(it->nazwa) == nazwa; ++it)
            f(it->slot);
    }

private:
    struct Wpis {
        QString nazwa;
        int slot;
    };
    std::vector<Wpis> mWpisy;
};

// Reads the whole document into the store; throws BladLiczby on an integer that does not convert.
class CzytnikXML {
public:
    CzytnikXML(WT_Baza& baza, QXmlStreamReader& xml, bool zeZdjeciami)
        : mBaza(baza)
        , mXml(xml)
        , mZeZdjeciami(zeZdjeciami)
    {
        for (int i = 0; i < P_Liczba; ++i)
            mNazwyOsoby.dodaj(QString::fromLatin1(kPolaOsoby[i]), i);
        for (int i = 0; i < baza.NazwyAtrybutow.size(); ++i)
            mNazwyOsoby.dodaj(baza.NazwyAtrybutow.at(i), P_Liczba + i);
        mNazwyOsoby.zamknij();
        for (int i = 0; i < R_Liczba; ++i)
            mNazwyRodziny.dodaj(QString::fromLatin1(kPolaRodziny[i]), i);
        mNazwyRodziny.zamknij();
    }

    // False without a message when the root is not one of the accepted names.
    bool czytaj()
    {
        if (!mXml.readNextStartElement())
            return false;
        if (mXml.name() != QLatin1String("BazaWT8") && mXml.name() != QLatin1String("BazaWTGeno"))
            return false;
        bool osoby = false, rodziny = false, zdjecia = false;
        while (mXml.readNextStartElement()) {
            const QStringView nazwa = mXml.name();
            if (nazwa == QLatin1String("Osoby") && !osoby) {
                osoby = true;
                czytajPojemnik(QLatin1String("Osoba"), &CzytnikXML::czytajOsobe);
            } else if (nazwa == QLatin1String("Rodziny") && !rodziny) {
                rodziny = true;
                czytajPojemnik(QLatin1String("Rodzina"), &CzytnikXML::czytajRodzine);
            } else if (nazwa == QLatin1String("Zdjecia") && !zdjecia) {
                zdjecia = true;
                czytajPojemnik(QLatin1String("Zdjecie"), &CzytnikXML::czytajZdjecie);
            } else {
                mXml.skipCurrentElement();
            }
        }
        // Read the rest, so that a document broken after the root is still reported.
        while (!mXml.atEnd())
            mXml.readNext();
        return true;
    }

    // Photo paths go to the entries that persons registered (after all persons were read).
    void przypiszZdjecia()
    {
        if (!mZeZdjeciami)
            return;
        for (const auto& [id, plik, linia] : mZdjecia) {
            bool ok = false;
            const int v = id.trimmed().toInt(&ok, 10);
            if (!ok)
                throw BladLiczby { QStringLiteral(
                    "Wartość \"%1\" atrybutu ID nie jest liczbą całkowitą (wiersz %2).")
                                       .arg(id)
                                       .arg(linia) };
            WT_Miltimedia* wpis = mBaza.ZnajdzZdjecie(v);
            if (wpis && plik)
                wpis->Plik = *plik;
        }
    }

private:
    using Czytaj = void (CzytnikXML::*)();

    void czytajPojemnik(QLatin1String element, Czytaj czytaj)
    {
        while (mXml.readNextStartElement()) {
            if (mXml.name() == element)
                (this->*czytaj)();
            mXml.skipCurrentElement();
        }
    }

    void czytajOsobe()
    {
        const QXmlStreamAttributes atrybuty = mXml.attributes();
        const int liczbaNazw = P_Liczba + int(mBaza.NazwyAtrybutow.size());
        mWartosci.assign(size_t(liczbaNazw), std::nullopt);
        mIndeksowane.clear();
        for (const QXmlStreamAttribute& a : atrybuty) {
            const QStringView nazwa = a.name();
            QStringView reszta;
            const int k = numerAtrybutu(nazwa, QLatin1String("ROD_"), reszta);
            if (k > 0 && reszta.isEmpty())
                mIndeksowane.push_back({ k, a.value(), false });
            else
                mNazwyOsoby.dlaNazwy(nazwa, [&](int slot) { mWartosci[size_t(slot)] = a.value(); });
        }
        const auto tekst = [&](int slot, QString& pole) {
            if (mWartosci[size_t(slot)])
                pole = mWartosci[size_t(slot)]->toString();
        };
        const auto calkowita = [&](int slot, int& pole) {
            if (mWartosci[size_t(slot)])
                pole = liczba(*mWartosci[size_t(slot)], QString::fromLatin1(kPolaOsoby[slot]), mXml);
        };
        const auto data = [&](int slot, __WTData& pole) {
            if (mWartosci[size_t(slot)])
                pole.ParsujZapis(mWartosci[size_t(slot)]->toString());
        };
        WT_Osoba o;
        calkowita(P_ID, o.Id);
        tekst(P_ImiePierwsze, o.Imiona);
        tekst(P_Nazwisko, o.Nazwisko);
        tekst(P_Rodowe, o.Rodowe);
        data(P_Dataur, o.DataUrodzenia);
        tekst(P_Miejsceur, o.MiejsceUrodzenia);
        calkowita(P_Zmarla, o.Zmarla);
        data(P_Datazg, o.DataZgonu);
        tekst(P_Miejscezg, o.MiejsceZgonu);
        tekst(P_Miejscepochowku, o.MiejscePochowku);
        tekst(P_Identyfikator, o.Identyfikator);
        calkowita(P_Plec, o.Plec);
        int n = 0;
        calkowita(P_ROD, n);
        for (int id : odwolania(n, QLatin1String("ROD_")))
            o.DodajRodzine(id);
        if (mWartosci[P_IdZdjecieDomyslne]) {
            calkowita(P_IdZdjecieDomyslne, o.IdZdjecieDomyslne);
            mBaza.ZarejestrujZdjecie(o.IdZdjecieDomyslne);
        }
        for (int i = 0; i < mBaza.NazwyAtrybutow.size(); ++i) {
            if (const auto& w = mWartosci[size_t(P_Liczba + i)])
                o.DodajAtrybut(mBaza.NazwyAtrybutow.at(i), w->toString());
        }
        if (o.Id > mBaza.OstatnieId)
            mBaza.OstatnieId = o.Id;
        mBaza.DodajOsobe(std::move(o));
    }

    void czytajRodzine()
    {
        const QXmlStreamAttributes atrybuty = mXml.attributes();
        mWartosci.assign(R_Liczba, std::nullopt);
        mIndeksowane.clear();
        for (const QXmlStreamAttribute& a : atrybuty) {
            const QStringView nazwa = a.name();
            QStringView reszta;
            const int k = numerAtrybutu(nazwa, QLatin1String("DZI_"), reszta);
            if (k > 0 && reszta.isEmpty())
                mIndeksowane.push_back({ k, a.value(), false });
            else if (k > 0 && reszta == QLatin1String("_ADOP"))
                mIndeksowane.push_back({ k, QStringView(), true });
            else
                mNazwyRodziny.dlaNazwy(nazwa, [&](int slot) { mWartosci[size_t(slot)] = a.value(); });
        }
        const auto tekst = [&](int slot, QString& pole) {
            if (mWartosci[size_t(slot)])
                pole = mWartosci[size_t(slot)]->toString();
        };
        const auto calkowita = [&](int slot, int& pole) {
            if (mWartosci[size_t(slot)])
                pole = liczba(*mWartosci[size_t(slot)], QString::fromLatin1(kPolaRodziny[slot]), mXml);
        };
        const auto data = [&](int slot, __WTData& pole) {
            if (mWartosci[size_t(slot)])
                pole.ParsujZapis(mWartosci[size_t(slot)]->toString());
        };
        WT_Rodzina r;
        calkowita(R_ID, r.Id);
        calkowita(R_Maz, r.Maz);
        calkowita(R_Zona, r.Zona);
        calkowita(R_TYPE_F, r.Typ);
        tekst(R_SK_N, r.Nazwa);
        data(R_SK_D, r.DataSlubu);
        tekst(R_SK_P, r.MiejsceSlubu);
        calkowita(R_END, r.Koniec);
        data(R_END_D, r.DataKonca);
        tekst(R_END_P, r.MiejsceKonca);
        int n = 0;
        calkowita(R_DZI, n);
        for (int id : odwolania(n, QLatin1String("DZI_")))
            r.DodajDziecko(id);
        mBaza.DodajRodzine(std::move(r));
    }

    void czytajZdjecie()
    {
        const QXmlStreamAttributes atrybuty = mXml.attributes();
        if (!atrybuty.hasAttribute(QLatin1String("ID")))
            return;
        std::optional<QString> plik;
        if (atrybuty.hasAttribute(QLatin1String("Plik")))
            plik = atrybuty.value(QLatin1String("Plik")).toString();
        mZdjecia.push_back({ atrybuty.value(QLatin1String("ID")).toString(), plik, mXml.lineNumber() });
    }

    // Ids of the references 1..n of the element, in order of k. Only the indexed attributes present are
    // visited, so a huge count costs nothing; a missing reference or one marked adopted is left out.
    std::vector<int> odwolania(int n, QLatin1String prefiks)
    {
        std::vector<int> wynik;
        if (n < 1)
            return wynik;
        std::vector<const Indeksowany*> obecne;
        std::vector<int> adoptowane;
        for (const Indeksowany& w : mIndeksowane) {
            if (w.k > n)
                continue;
            if (w.adopcja)
                adoptowane.push_back(w.k);
            else
                obecne.push_back(&w);
        }
        std::sort(obecne.begin(), obecne.end(),
            [](const Indeksowany* a, const Indeksowany* b) { return a->k < b->k; });
        for (const Indeksowany* w : obecne) {
            if (std::find(adoptowane.begin(), adoptowane.end(), w->k) != adoptowane.end())
                continue;
            wynik.push_back(liczba(w->wartosc, QString(prefiks + QString::number(w->k)), mXml));
        }
        return wynik;
    }

    struct Indeksowany {
        int k;
        QStringView wartosc;
        bool adopcja;
    };
    struct Zdjecie {
        QString id;
        std::optional<QString> plik;
        qint64 linia;
    };

    WT_Baza& mBaza;
    QXmlStreamReader& mXml;
    bool mZeZdjeciami;
    TablicaNazw mNazwyOsoby;
    TablicaNazw mNazwyRodziny;
    std::vector<std::optional<QStringView>> mWartosci;
    std::vector<Indeksowany> mIndeksowane;
    std::vector<Zdjecie> mZdjecia;
};

QString opisBleduXml(const QXmlStreamReader& xml)
{
    return QStringLiteral("Błąd XML w wierszu %1, kolumna %2: %3")
        .arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(xml.errorString());
}

} // namespace

bool DekodujXML(const QByteArray& dane, QString& tekst, QString& blad)
{
    const QString kodowanie = maZnacznikUtf(dane) ? QString() : zadeklarowaneKodowanie(dane);
    if (jestUtf(kodowanie)) {
        // Qt reads the byte-order mark and the UTF declarations itself.
        if (dane.startsWith("\xEF\xBB\xBF"))
            tekst = QString::fromUtf8(dane.mid(3));
        else if (dane.startsWith("\xFF\xFE") || dane.startsWith(QByteArray("<\x00", 2)))
            tekst = QStringDecoder(QStringDecoder::Utf16LE)(dane);
        else if (dane.startsWith("\xFE\xFF") || dane.startsWith(QByteArray("\x00<", 2)))
            tekst = QStringDecoder(QStringDecoder::Utf16BE)(dane);
        else
            tekst = QString::fromUtf8(dane);
        if (!tekst.isEmpty() && tekst.at(0) == QChar(0xFEFF))
            tekst.remove(0, 1);
        return true;
    }
    return iconvNaTekst(dane, kodowanie, tekst, blad);
}

bool WT_Baza::Wczytaj(const QString& plik, bool zeZdjeciami, const QString& folderPobierania)
{
    FolderPobierania = folderPobierania;
    if (!OstatniPlik.isEmpty() && plik == OstatniPlik)
        return true;
    OstatniPlik.clear();
    Wyczysc();
    const qsizetype kropka = plik.lastIndexOf(QLatin1Char('.'));
    const qsizetype separator
        = std::max(plik.lastIndexOf(QLatin1Char('/')), plik.lastIndexOf(QLatin1Char('\\')));
    const QString rozszerzenie = kropka > separator ? plik.mid(kropka).toUpper() : QString();
    const bool wynik
        = rozszerzenie == QLatin1String(".GED") ? ImportujGedcom(plik) : WczytajXML(plik, zeZdjeciami);
    if (wynik)
        OstatniPlik = plik;
    return wynik;
}

bool WT_Baza::WczytajXML(QIODevice& urzadzenie, const QString& plik, bool zeZdjeciami)
{
    Wyczysc();
    OstatnieId = 0;
    if (!urzadzenie.isOpen() && !urzadzenie.open(QIODevice::ReadOnly)) {
        OpisBledu = QStringLiteral("Nie można otworzyć pliku [%1]: %2").arg(plik, urzadzenie.errorString());
        return false;
    }
    const QByteArray dane = urzadzenie.readAll();
    const QString kodowanie = maZnacznikUtf(dane) ? QString() : zadeklarowaneKodowanie(dane);
    QString tekst;
    QXmlStreamReader xml;
    if (jestUtf(kodowanie)) {
        xml.addData(dane);
    } else {
        QString blad;
        if (!iconvNaTekst(dane, kodowanie, tekst, blad)) {
            OpisBledu = blad;
            return false;
        }
        xml.addData(tekst); // text input: the reader ignores the declared encoding
    }
    try {
        CzytnikXML czytnik(*this, xml, zeZdjeciami);
        const bool maKorzen = czytnik.czytaj();
        if (xml.hasError()) {
            OpisBledu = opisBleduXml(xml);
            return false;
        }
        if (!maKorzen)
            return false;
        czytnik.przypiszZdjecia();
    } catch (const BladLiczby& b) {
        OpisBledu = b.komunikat;
        return false;
    }
    PlikDanych = plik;
    return true;
}

bool WT_Baza::WczytajXML(const QString& plik, bool zeZdjeciami)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) {
        Wyczysc();
        OstatnieId = 0;
        OpisBledu = QStringLiteral("Nie można otworzyć pliku [%1]: %2").arg(plik, f.errorString());
        return false;
    }
    return WczytajXML(f, plik, zeZdjeciami);
}
