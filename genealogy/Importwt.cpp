// Reader of the genealogy program's XML data file into the store.
#include "genealogy/Importwt.h"

#include "model/DlugoscTekstu.h"

#include "genealogy/GedcomImport.h"
#include "genealogy/GedcomText.h"
#include "genealogy/ImportwtParser.h"

#include "model/BezpiecznyPlik.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <new>
#include <optional>

namespace {

// ---------------------------------------------------------------------------------------------
// Encodings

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

// An integer attribute that does not convert ends the load with this message.
struct BladLiczby {
    QString komunikat;
};

// Integer attribute the way a variant converts it: blanks around an optional sign and decimal digits.
int liczba(const AtrybutXML& a, const QString& nazwa, QStringView dokument)
{
    bool ok = false;
    int v = 0;
    if (a.zEncjami)
        v = WartoscAtrybutu(a).trimmed().toInt(&ok, 10);
    else
        v = a.surowa.trimmed().toInt(&ok, 10);
    if (!ok)
        throw BladLiczby { QStringLiteral("Wartość \"%1\" atrybutu %2 nie jest liczbą całkowitą (wiersz %3).")
                               .arg(WartoscAtrybutu(a), nazwa)
                               .arg(WierszXML(dokument, a.nazwa.utf16() - dokument.utf16())) };
    return v;
}

// Number k of an indexed attribute name: prefix "ROD_"/"DZI_", then k without leading zeros; `reszta`
// receives what follows the digits. -1 when the name does not fit.
int numerAtrybutu(QStringView nazwa, QLatin1String prefiks, QStringView& reszta)
{
    if (!nazwa.startsWith(prefiks))
        return -1;
    const qsizetype start = prefiks.size();
    qsizetype i = start;
    int k = 0;
    while (i < nazwa.size() && nazwa.at(i) >= QLatin1Char('0') && nazwa.at(i) <= QLatin1Char('9')
        && i - start < 9) {
        k = k * 10 + (nazwa.at(i).unicode() - u'0');
        ++i;
    }
    if (i == start || nazwa.at(start) == QLatin1Char('0'))
        return -1;
    reszta = nazwa.mid(i);
    return k;
}

// Person attribute slots; slots from P_Liczba on are the extra attributes in `NazwyAtrybutow` order.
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

// Turns the tags of the document into persons, families and photo paths of the store.
class CzytnikXML : public OdbiorcaXML {
public:
    CzytnikXML(WT_Baza& baza, QStringView dokument, bool zeZdjeciami)
        : mBaza(baza)
        , mDokument(dokument)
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

    bool maKorzen() const { return mKorzen; }
    bool brakPamieci() const { return mStraznik.Przekroczono(); }
    bool przerwano() const { return mPrzerwano; }
    /// Told how far the reading has come (0 to 100 of the document) every 4096 records.
    std::function<bool(int)> postep;

    bool PoczatekElementu(int glebokosc, QStringView nazwa, const std::vector<AtrybutXML>& atrybuty) override
    {
        if (glebokosc == 2 && !zbudowano(nazwa, atrybuty))
            return false;
        if (glebokosc == 0) {
            mKorzen = nazwa == u"BazaWT8" || nazwa == u"BazaWTGeno";
            return mKorzen; // another root: stop, the document is refused
        }
        if (glebokosc == 1) {
            mPojemnik = Brak;
            if (nazwa == u"Osoby" && !mBylyOsoby) {
                mBylyOsoby = true;
                mPojemnik = Osoby;
            } else if (nazwa == u"Rodziny" && !mBylyRodziny) {
                mBylyRodziny = true;
                mPojemnik = Rodziny;
            } else if (nazwa == u"Zdjecia" && !mBylyZdjecia) {
                mBylyZdjecia = true;
                mPojemnik = Zdjecia;
            }
            return true;
        }
        if (glebokosc == 2) {
            if (mPojemnik == Osoby && nazwa == u"Osoba")
                czytajOsobe(atrybuty);
            else if (mPojemnik == Rodziny && nazwa == u"Rodzina")
                czytajRodzine(atrybuty);
            else if (mPojemnik == Zdjecia && nazwa == u"Zdjecie")
                czytajZdjecie(atrybuty);
        }
        return true;
    }

    void KoniecElementu(int glebokosc) override
    {
        if (glebokosc == 1)
            mPojemnik = Brak;
    }

    // Photo paths go to the entries that persons registered (after all persons were read).
    void przypiszZdjecia()
    {
        if (!mZeZdjeciami)
            return;
        for (const Zdjecie& z : mZdjecia) {
            WT_Miltimedia* wpis = mBaza.ZnajdzZdjecie(liczba(z.id, QStringLiteral("ID"), mDokument));
            if (wpis && z.plik)
                wpis->Plik = WartoscAtrybutu(*z.plik);
        }
    }

private:
    enum Pojemnik { Brak, Osoby, Rodziny, Zdjecia };

    // A record element is about to be read: the memory it takes is told (its record and, at most, a
    // copy of each attribute's text), and every 4096 records the progress. False stops the reading.
    bool zbudowano(QStringView nazwa, const std::vector<AtrybutXML>& atrybuty)
    {
        qint64 koszt = mPojemnik == Osoby ? qint64(sizeof(WT_Osoba)) : qint64(sizeof(WT_Rodzina));
        for (const AtrybutXML& a : atrybuty)
            koszt += qint64(sizeof(WT_PersonAtrValue)) + 32 + 2 * a.surowa.size();
        if (!mStraznik.Dodaj(koszt))
            return false;
        if (postep && (++mRekordy & 0xFFF) == 0) {
            const qint64 pozycja = nazwa.utf16() - mDokument.utf16();
            if (!postep(int(pozycja * 100 / std::max<qint64>(mDokument.size(), 1)))) {
                mPrzerwano = true;
                return false;
            }
        }
        return true;
    }

    struct Indeksowany {
        int k;
        const AtrybutXML* atrybut;
        bool adopcja;
    };
    struct Zdjecie {
        AtrybutXML id;
        std::optional<AtrybutXML> plik;
    };

    void czytajOsobe(const std::vector<AtrybutXML>& atrybuty)
    {
        const size_t liczbaNazw = size_t(P_Liczba) + size_t(mBaza.NazwyAtrybutow.size());
        mWartosci.assign(liczbaNazw, nullptr);
        mIndeksowane.clear();
        for (const AtrybutXML& a : atrybuty) {
            QStringView reszta;
            const int k = numerAtrybutu(a.nazwa, QLatin1String("ROD_"), reszta);
            if (k > 0 && reszta.isEmpty())
                mIndeksowane.push_back({ k, &a, false });
            else
                mNazwyOsoby.dlaNazwy(a.nazwa, [&](int slot) { mWartosci[size_t(slot)] = &a; });
        }
        const auto tekst = [&](int slot, QString& pole) {
            if (const AtrybutXML* a = mWartosci[size_t(slot)])
                pole = PrzytnijTekst(WartoscAtrybutu(*a));
        };
        const auto calkowita = [&](int slot, int& pole) {
            if (const AtrybutXML* a = mWartosci[size_t(slot)])
                pole = liczba(*a, QString::fromLatin1(kPolaOsoby[slot]), mDokument);
        };
        const auto data = [&](int slot, __WTData& pole) {
            if (const AtrybutXML* a = mWartosci[size_t(slot)])
                pole.ParsujZapis(PrzytnijTekst(WartoscAtrybutu(*a)));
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
        odwolania(n, QLatin1String("ROD_"), o.IdRodzin);
        if (mWartosci[P_IdZdjecieDomyslne]) {
            calkowita(P_IdZdjecieDomyslne, o.IdZdjecieDomyslne);
            mBaza.ZarejestrujZdjecie(o.IdZdjecieDomyslne);
        }
        for (qsizetype i = 0; i < mBaza.NazwyAtrybutow.size(); ++i) {
            if (const AtrybutXML* a = mWartosci[size_t(P_Liczba + i)])
                o.DodajAtrybut(mBaza.NazwyAtrybutow.at(i), PrzytnijTekst(WartoscAtrybutu(*a)));
        }
        if (o.Id > mBaza.OstatnieId)
            mBaza.OstatnieId = o.Id;
        mBaza.DodajOsobe(std::move(o));
    }

    void czytajRodzine(const std::vector<AtrybutXML>& atrybuty)
    {
        mWartosci.assign(R_Liczba, nullptr);
        mIndeksowane.clear();
        for (const AtrybutXML& a : atrybuty) {
            QStringView reszta;
            const int k = numerAtrybutu(a.nazwa, QLatin1String("DZI_"), reszta);
            if (k > 0 && reszta.isEmpty())
                mIndeksowane.push_back({ k, &a, false });
            else if (k > 0 && reszta == u"_ADOP")
                mIndeksowane.push_back({ k, &a, true });
            else
                mNazwyRodziny.dlaNazwy(a.nazwa, [&](int slot) { mWartosci[size_t(slot)] = &a; });
        }
        const auto tekst = [&](int slot, QString& pole) {
            if (const AtrybutXML* a = mWartosci[size_t(slot)])
                pole = PrzytnijTekst(WartoscAtrybutu(*a));
        };
        const auto calkowita = [&](int slot, int& pole) {
            if (const AtrybutXML* a = mWartosci[size_t(slot)])
                pole = liczba(*a, QString::fromLatin1(kPolaRodziny[slot]), mDokument);
        };
        const auto data = [&](int slot, __WTData& pole) {
            if (const AtrybutXML* a = mWartosci[size_t(slot)])
                pole.ParsujZapis(PrzytnijTekst(WartoscAtrybutu(*a)));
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
        odwolania(n, QLatin1String("DZI_"), r.IdDzieci);
        mBaza.DodajRodzine(std::move(r));
    }

    void czytajZdjecie(const std::vector<AtrybutXML>& atrybuty)
    {
        Zdjecie z;
        bool maId = false;
        for (const AtrybutXML& a : atrybuty) {
            if (a.nazwa == u"ID") {
                z.id = a;
                maId = true;
            } else if (a.nazwa == u"Plik") {
                z.plik = a;
            }
        }
        if (maId)
            mZdjecia.push_back(z);
    }

    // Appends the ids of the references 1..n of the element in order of k. Only the indexed attributes
    // present are visited, so a huge count costs nothing; a missing reference or one marked adopted is left
    // out.
    void odwolania(int n, QLatin1String prefiks, std::vector<int>& wynik)
    {
        if (n < 1 || mIndeksowane.empty())
            return;
        std::sort(mIndeksowane.begin(), mIndeksowane.end(), [](const Indeksowany& a, const Indeksowany& b) {
            return a.k < b.k || (a.k == b.k && a.adopcja > b.adopcja);
        });
        int adoptowany = 0;
        for (const Indeksowany& w : mIndeksowane) {
            if (w.k > n)
                break;
            if (w.adopcja) {
                adoptowany = w.k;
                continue;
            }
            if (w.k == adoptowany)
                continue;
            wynik.push_back(liczba(*w.atrybut, QString(prefiks + QString::number(w.k)), mDokument));
        }
    }

    WT_Baza& mBaza;
    QStringView mDokument;
    bool mZeZdjeciami;
    bool mKorzen = false;
    bool mBylyOsoby = false, mBylyRodziny = false, mBylyZdjecia = false;
    Pojemnik mPojemnik = Brak;
    TablicaNazw mNazwyOsoby;
    TablicaNazw mNazwyRodziny;
    std::vector<const AtrybutXML*> mWartosci;
    std::vector<Indeksowany> mIndeksowane;
    std::vector<Zdjecie> mZdjecia;
    BezpiecznyPlik::StraznikPamieci mStraznik;
    bool mPrzerwano = false;
    qint64 mRekordy = 0;
};

} // namespace

bool DekodujXML(const QByteArray& dane, QString& tekst, QString& blad)
{
    const QString kodowanie = maZnacznikUtf(dane) ? QString() : zadeklarowaneKodowanie(dane);
    if (!jestUtf(kodowanie))
        return iconvNaTekst(dane, kodowanie, tekst, blad);
    const bool utf16le = dane.startsWith("\xFF\xFE") || dane.startsWith(QByteArray("<\x00", 2));
    const bool utf16be = dane.startsWith("\xFE\xFF") || dane.startsWith(QByteArray("\x00<", 2));
    const bool utf32be = dane.startsWith(QByteArray("\x00\x00\xFE\xFF", 4));
    const bool utf32le = dane.startsWith(QByteArray("\xFF\xFE\x00\x00", 4));
    const bool utf16 = (utf16le || utf16be) && !utf32le;
    // UTF-16 is decoded by a loop that also finds a half of a surrogate pair standing alone (which
    // the platform's decoder lets through); a last odd byte is left out, as that decoder leaves it.
    // The platform's decoder reads the rest.
    QStringDecoder dekoder(utf32le ? QStringDecoder::Utf32LE
            : utf32be              ? QStringDecoder::Utf32BE
                                   : QStringDecoder::Utf8);
    qsizetype zly = -1;
    if (utf16)
        tekst = DekodujUtf16(QByteArrayView(dane).first(dane.size() & ~qsizetype(1)), utf16le, zly);
    else
        tekst = dekoder(dane);
    const QString kodowanieTekstu = utf32le || utf32be ? QStringLiteral("UTF-32")
        : utf16                                        ? QStringLiteral("UTF-16")
                                                       : QStringLiteral("UTF-8");
    // Where the text breaks: the first byte that is no UTF-8, or (found above) a half of a
    // surrogate pair that stands alone in UTF-16.
    QString przed;
    if (dekoder.hasError() && !utf16 && !utf32le && !utf32be) {
        const qsizetype bajt = PierwszyBladUtf8(dane);
        if (bajt >= 0) {
            przed = QString::fromUtf8(QByteArrayView(dane).first(bajt));
            zly = przed.size();
        }
    }
    if (dekoder.hasError() || zly >= 0) {
        const QStringView doMiejsca = przed.isNull() ? QStringView(tekst) : QStringView(przed);
        const bool zZnacznikiem = !doMiejsca.isEmpty() && doMiejsca.front() == QChar(0xFEFF);
        blad = zly < 0 ? QStringLiteral("Plik XML zawiera bajty, które nie są poprawnym tekstem %1.")
                             .arg(kodowanieTekstu)
                       : QStringLiteral("Plik XML ")
                + PowodNiepoprawnegoTekstu(
                    kodowanieTekstu, doMiejsca.sliced(zZnacznikiem ? 1 : 0), zly - (zZnacznikiem ? 1 : 0))
                + u'.';
        tekst.clear();
        return false;
    }
    if (!tekst.isEmpty() && tekst.at(0) == QChar(0xFEFF))
        tekst.remove(0, 1);
    return true;
}

bool WT_Baza::wczytajPlik(const QString& plik, bool gedcom, bool zeZdjeciami, _Gedcom& czytnik)
{
    mBrakPamieci = false;
    if (!gedcom)
        return czytajXML(plik, zeZdjeciami);
    OpisBledu.clear();
    czytnik.Postep = mPostep;
    const bool wynik = ImportujGedcomDoBazy(*this, czytnik, plik, &OpisBledu);
    czytnik.Postep = nullptr;
    WczytywaniePrzerwane = czytnik.Przerwano;
    mBrakPamieci = czytnik.BrakPamieci;
    return wynik;
}

bool WT_Baza::Wczytaj(
    const QString& plik, bool zeZdjeciami, const QString& folderPobierania, const std::function<bool(int)>& postep)
{
    FolderPobierania = folderPobierania;
    KomunikatWczytania.clear();
    WczytywaniePrzerwane = false;
    if (!OstatniPlik.isEmpty() && plik == OstatniPlik)
        return true;
    const qsizetype kropka = plik.lastIndexOf(QLatin1Char('.'));
    const qsizetype separator
        = std::max(plik.lastIndexOf(QLatin1Char('/')), plik.lastIndexOf(QLatin1Char('\\')));
    const QString rozszerzenie = kropka > separator ? plik.mid(kropka).toUpper() : QString();
    const bool gedcom = rozszerzenie == QLatin1String(".GED");
    {
        // A FIFO, a device or a folder is refused before anything reads it; so is a file beyond
        // the cap of its kind.
        QFile proba;
        QString powod;
        if (!BezpiecznyPlik::Otworz(proba, plik,
                gedcom ? BezpiecznyPlik::LimitGedcom : BezpiecznyPlik::LimitDanychXml, &powod)) {
            OpisBledu = QStringLiteral("Nie można otworzyć pliku [%1]: %2").arg(plik, powod);
            // Any path that cannot be read (a missing file, a FIFO, a device, a folder, a link that
            // leads round in a loop, a file beyond the cap) is told with its reason; only an empty name
            // is left to the callers' own message.
            if (!plik.isEmpty())
                KomunikatWczytania = QStringLiteral("Nie można wczytać danych z pliku [") + plik
                    + QStringLiteral("]: ") + powod + u'!';
            return false;
        }
    }
    // The file is read into a store and a GEDCOM reader of their own, which replace the data held
    // only once they are complete: a load that fails or is cancelled leaves the store as it was.
    bool przerwano = false;
    bool brakPamieci = false;
    bool brakPrzydzialu = false;
    // The progress told stays within 0 to 100 whatever a step works it out from.
    const std::function<bool(int)> postepWZakresie = postep
        ? std::function<bool(int)>([&postep](int procent) { return postep(std::clamp(procent, 0, 100)); })
        : nullptr;
    const auto czytaj = [&] {
        bool wynik = false;
        try {
            WT_Baza nowa = nowaNaDane();
            nowa.mPostep = postepWZakresie;
            _Gedcom czytnik;
            wynik = nowa.wczytajPlik(plik, gedcom, zeZdjeciami, czytnik);
            OpisBledu = nowa.OpisBledu;
            przerwano = !wynik && nowa.WczytywaniePrzerwane;
            brakPamieci = !wynik && nowa.mBrakPamieci;
            // The reader's records of a GEDCOM file answer for the data now held; those of the data
            // replaced go with them (an XML file leaves the reader empty).
            if (wynik && gedcom) {
                przejmijDane(nowa, &czytnik);
            } else if (wynik) {
                _Gedcom pusty;
                przejmijDane(nowa, &pusty);
            }
        } catch (const std::bad_alloc&) {
            // The system gave no more memory (a limit of the address space, or none left): what
            // was read goes with the new store and reader, the data held stay, and the load fails
            // as any other does. The taking over of the data read asks for no memory before they
            // are held whole (see przejmijDane).
            wynik = false;
            brakPrzydzialu = true;
            OpisBledu.clear();
        }
        // What a reading that failed had built goes back to the system (the data replaced went
        // back as they were replaced).
        if (!wynik)
            BezpiecznyPlik::OddajPamiec();
        return wynik;
    };
    // The room the load has beside the data held.
    const qint64 miejsce = BezpiecznyPlik::LimitPamieci() - BezpiecznyPlik::ZajetaPamiec();
    bool wynik = czytaj();
    QString zwolnione;
    if (!wynik && brakPamieci && (LiczbaOsob() > 0 || LiczbaRodzin() > 0 || !Zdjecia.empty())
        && pamiecDanych() >= miejsce / 4) {
        // The data held take a good part of what the file had: they are let go, and the file gets a
        // second chance in the room they leave.
        zwolnione = OstatniPlik.isEmpty()
            ? QStringLiteral("Aby zrobić miejsce w pamięci, zwolniono dane wczytane wcześniej.")
            : QStringLiteral("Aby zrobić miejsce w pamięci, zwolniono dane wczytane wcześniej z pliku [%1].")
                  .arg(OstatniPlik);
        OstatniPlik.clear();
        OstatnieId = 0;
        gGedcom = _Gedcom();
        Wyczysc();
        wynik = czytaj();
    }
    if (wynik) {
        OstatniPlik = plik;
        return true;
    }
    if (brakPrzydzialu) {
        KomunikatWczytania = QStringLiteral("Nie można wczytać danych z pliku [") + plik
            + QStringLiteral("]: ") + BezpiecznyPlik::PowodBrakuPrzydzialu() + u'!';
    } else if (przerwano) {
        WczytywaniePrzerwane = true;
        KomunikatWczytania = QStringLiteral("Wczytywanie danych z pliku [%1] przerwano.").arg(plik);
    } else if (gedcom) {
        // Every failure of the GEDCOM import has its own message naming the file.
        KomunikatWczytania = OpisBledu;
    } else {
        // The XML reader knows why: the callers' sentence is kept and the reason follows it.
        KomunikatWczytania = QStringLiteral("Nie można wczytać danych z pliku [") + plik + QStringLiteral("]!");
        const QString powod = OpisBledu.isEmpty()
            ? QStringLiteral("Plik nie zawiera danych programu genealogicznego (brak elementu BazaWT8 ani BazaWTGeno).")
            : OpisBledu;
        KomunikatWczytania += u'\n' + powod;
    }
    if (!zwolnione.isEmpty())
        KomunikatWczytania += u'\n' + zwolnione;
    return false;
}

bool WT_Baza::WczytajXML(QIODevice& urzadzenie, const QString& plik, bool zeZdjeciami)
{
    WT_Baza nowa = nowaNaDane();
    const bool wynik = nowa.czytajXML(urzadzenie, plik, zeZdjeciami);
    OpisBledu = nowa.OpisBledu;
    if (wynik)
        przejmijDane(nowa);
    return wynik;
}

bool WT_Baza::czytajXML(QIODevice& urzadzenie, const QString& plik, bool zeZdjeciami)
{
    OstatnieId = 0;
    if (!urzadzenie.isOpen() && !urzadzenie.open(QIODevice::ReadOnly)) {
        OpisBledu = QStringLiteral("Nie można otworzyć pliku [%1]: %2")
                        .arg(plik, BezpiecznyPlik::PowodZTekstu(urzadzenie.errorString()));
        return false;
    }
    // Read no further than the cap.
    QByteArray dane;
    if (!CzytajZUrzadzenia(urzadzenie, BezpiecznyPlik::LimitDanychXml, dane)) {
        OpisBledu = QStringLiteral("Plik [%1] jest zbyt duży!").arg(plik);
        return false;
    }
    return wczytajXML(std::move(dane), plik, zeZdjeciami);
}

bool WT_Baza::wczytajXML(QByteArray dane, const QString& plik, bool zeZdjeciami)
{
    // The decoding takes the progress to 20, the records the rest.
    const auto dalej = [this](int procent) { return !mPostep || mPostep(procent); };
    QString tekst;
    {
        QString blad;
        const bool zdekodowany = DekodujXML(dane, tekst, blad);
        // The bytes are no longer needed once they are text.
        dane = QByteArray();
        if (!zdekodowany) {
            OpisBledu = blad;
            return false;
        }
    }
    const auto przerwij = [this] {
        WczytywaniePrzerwane = true;
        Wyczysc();
        return false;
    };
    if (!dalej(20))
        return przerwij();
    try {
        CzytnikXML czytnik(*this, tekst, zeZdjeciami);
        if (mPostep)
            czytnik.postep = [this](int procent) { return mPostep(20 + procent * 4 / 5); };
        QString blad;
        const bool przeczytany = SkanujXML(tekst, czytnik, blad);
        if (czytnik.brakPamieci()) {
            // What was read goes at once: its memory is what the user needs back.
            mBrakPamieci = true;
            Wyczysc();
            OpisBledu = QStringLiteral("Plik %1.").arg(BezpiecznyPlik::PowodPamieci());
            return false;
        }
        if (czytnik.przerwano())
            return przerwij();
        if (!blad.isEmpty()) {
            OpisBledu = blad;
            return false;
        }
        if (!przeczytany || !czytnik.maKorzen())
            return false; // no accepted root: refused without a message
        czytnik.przypiszZdjecia();
    } catch (const BladLiczby& b) {
        OpisBledu = b.komunikat;
        return false;
    }
    // "Anuluj" pressed at the very end still leaves the data held as they were.
    if (!dalej(100))
        return przerwij();
    PlikDanych = plik;
    return true;
}

bool WT_Baza::WczytajXML(const QString& plik, bool zeZdjeciami)
{
    WT_Baza nowa = nowaNaDane();
    nowa.mPostep = mPostep;
    const bool wynik = nowa.czytajXML(plik, zeZdjeciami);
    OpisBledu = nowa.OpisBledu;
    WczytywaniePrzerwane = nowa.WczytywaniePrzerwane;
    if (wynik)
        przejmijDane(nowa);
    return wynik;
}

bool WT_Baza::czytajXML(const QString& plik, bool zeZdjeciami)
{
    OstatnieId = 0;
    // Only a regular file within the cap is read: a FIFO, a device or a folder is refused at once. The
    // reading takes the progress to 10.
    QByteArray dane;
    QString powod;
    const auto postep = mPostep ? std::function<bool(qint64, qint64)>([this](qint64 czesc, qint64 calosc) {
        return mPostep(int(czesc * 10 / std::max<qint64>(calosc, 1)));
    })
                                : nullptr;
    if (!BezpiecznyPlik::Czytaj(plik, BezpiecznyPlik::LimitDanychXml, dane, &powod, postep)) {
        if (powod.isEmpty()) {
            WczytywaniePrzerwane = true;
            return false;
        }
        OpisBledu = QStringLiteral("Nie można otworzyć pliku [%1]: %2").arg(plik, powod);
        return false;
    }
    return wczytajXML(std::move(dane), plik, zeZdjeciami);
}
