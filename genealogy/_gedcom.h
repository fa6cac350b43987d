#pragma once
// The GEDCOM reader: a file becomes plain records (persons, families, sources, picture records).
// Order of use: WyczyscGedcom, WczytajPlikGedcom (or WczytajGedcom), ParsujGedcom, then the vectors.

#include "genealogy/GedcomDate.h"
#include "genealogy/GedcomRecords.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;
namespace BezpiecznyPlik {
class StraznikPamieci;
}

/// Thrown by the reader's steps when a reading stops before its end: the user cancelled it
/// (`Postep` answered false), or what the file holds would take the process past its memory.
struct PrzerwanieGedcom {
    bool BrakPamieci = false;
};

/// A tag of up to 8 ASCII characters packed into an integer (0 for any other tag), so that the passes
/// compare tags without comparing strings.
constexpr quint64 KodZnacznikaGedcom(const char* znacznik)
{
    quint64 kod = 0;
    int n = 0;
    for (; znacznik[n]; ++n) {
        if (n == 8 || static_cast<unsigned char>(znacznik[n]) >= 128)
            return 0;
        kod = kod << 8 | static_cast<unsigned char>(znacznik[n]);
    }
    return kod;
}
quint64 KodZnacznikaGedcom(QStringView znacznik);

/// The packed tag of UTF-8 bytes (0 for a tag that does not pack).
quint64 KodZnacznikaGedcom(QByteArrayView znacznik);

/// The tag (of a level-0 line) is the trailer's: "TRLR" alone, or followed at once by what can be no
/// part of a tag (what stood after the trailer on its line: markup, "?" for a control character, a
/// stray byte).
bool JestZakonczeniemGedcom(QByteArrayView znacznik);

/// One kept line of the file, split once into level, tag and value (offsets into the reader's
/// UTF-8 text).
struct _gedcom_linia {
    quint64 Kod = 0; ///< the tag as `KodZnacznikaGedcom` packs it
    int StartZnacznika = 0;
    int StartWartosci = 0;
    int DlugoscWartosci = 0;
    /// The level as an integer (a level beyond 32767 counts as 32767); -1 when the level is no
    /// integer.
    qint16 Poziom = -1;
    quint16 DlugoscZnacznika = 0; ///< a tag longer than 65535 bytes is cut there
};

class _Gedcom {
public:
    _Gedcom();

    std::vector<_gedcom_event> Zdarzenia;
    std::vector<quint64> KodyZdarzen; // tags of the event table, packed
    QString NazwaPliku;
    QStringList EtykietyOdwolan;
    std::vector<_Osoba> Osoby;
    std::vector<_Fam> Rodziny;
    std::vector<_SOURCE> Zrodla;
    std::vector<_PICTURE> Zdjecia;
    std::vector<_OBJE> Obiekty; ///< level-0 multimedia records, which OBJE pointers name
    bool JestAgelongTree = false;
    /// Encoding the last file was read in ("UTF-8", "UTF-16LE", "ANSEL", "WINDOWS-1250", ...).
    QString Kodowanie;
    /// One message per record that failed and was skipped ("Error GEDCOM! ... line: N").
    QStringList Bledy;
    /// Told how far a reading has come (0 to 100) now and then, while the file is read, split into
    /// lines and parsed; when it answers false the step under way throws PrzerwanieGedcom. Empty: none.
    std::function<bool(int procent)> Postep;
    /// Told what the lines and records take as they are built (set by the import for its run); once
    /// the process's memory is past its limit, the step under way throws PrzerwanieGedcom.
    BezpiecznyPlik::StraznikPamieci* Straznik = nullptr;
    /// The last reading stopped because Postep answered false.
    bool Przerwano = false;
    /// The last reading stopped because what the file holds would take the process past its memory.
    bool BrakPamieci = false;
    /// The file's length changed while WczytajPlikGedcom read it: what was read is incomplete.
    bool PlikZmienilSie = false;
    /// The last line read (with the lines that continue it) and its number in the file, from 1; 0 and
    /// empty when no line was read.
    int OstatniWiersz = 0;
    QString OstatniaLinia;
    /// Why the bytes read are no text (see WczytajBajtyGedcom), or empty.
    QString BladTekstu;

    /// When set, ParsujGedcom hands every person (family) record over to this function as soon as it is
    /// read, and keeps only what OsobyPrzekazane holds of it: the import converts the records as they
    /// come, so that no file needs all its records and all the store's at once.
    std::function<void(_Osoba&)> PrzyOsobie;
    std::function<void(_Fam&)> PrzyRodzinie;
    /// What is kept of a person handed over: its reference, the store id it got (-1: none) and its sex
    /// code (F 0, M 1, else 2).
    struct OsobaPrzekazana {
        QString Xref;
        int Id = -1;
        int Plec = 2;
    };
    std::vector<OsobaPrzekazana> OsobyPrzekazane;
    /// Index in OsobyPrzekazane of the first person handed over with this reference, or -1 (the persons
    /// are indexed once they have all been handed over).
    int ZnajdzOsobePrzekazana(const QString& odwolanie) const;
    /// Visits, always in the same order, every text that the reader keeps after an import: of the
    /// persons handed over, the sources, picture and multimedia records, the messages, the file's name
    /// and encoding (the store moves them, with its own, into new memory: see WT_Baza::Wczytaj).
    void DlaTekstow(const std::function<void(QString&)>& f);

    void WyczyscGedcom();
    /// Reads the file into lines. False, with a Polish message in `blad`, when it cannot be read.
    bool WczytajPlikGedcom(const QString& sciezka, QString* blad = nullptr);
    /// Reads the device's bytes into lines.
    bool WczytajGedcom(QIODevice& urzadzenie, QString* blad = nullptr);
    /// Lets the text and its lines go (the records stay); what needs lines then sees none.
    void ZwolnijLinie();
    /// Decodes the bytes of a whole file and splits them into lines; a line that begins with no level
    /// continues the value of the line before it, except after the trailer, where it is left out.
    /// False (and no lines) when the text is beyond what line positions reach, or when the bytes are
    /// no text (UTF-16 with half of a surrogate pair alone: `BladTekstu` then says why and where).
    bool WczytajBajtyGedcom(QByteArray bajty);
    /// Runs the multimedia-record pass (which OBJE pointers of the others need), then the person,
    /// family, source and picture passes.
    void ParsujGedcom();

    void ParsujObiekty();
    void ParsujOsoby();
    void ParsujRodziny();
    void ParsujZrodla();
    void ParsujZdjecia();

    /// The lines read look like GEDCOM: a level-0 HEAD or TRLR line, or a record with a reference.
    bool JestGedcomem() const;
    /// The lines read hold the trailer record (0 TRLR, see JestZakonczeniemGedcom): the file was written
    /// to its end. Records after it (a file joined to another) are read as they always were; text after
    /// it that begins with no level is no line of the file (see WczytajBajtyGedcom).
    bool MaZakonczenie() const;

    /// One summary of the records that failed, or the empty text when none did.
    QString PodsumowanieBledow() const;

    /// Splits one line: level, tag and value, trimmed (a CONC or CONT value keeps its blanks after the
    /// one blank that ends the tag). A line without blank gives itself as level, an empty tag and value.
    static void PodzielLinieGedcom(
        const QString& linia, QString& poziom, QString& znacznik, QString& wartosc);

    /// The value of the first line with `znacznik` among the direct children (level `limit` + 1, or
    /// down to `limit` + `glebokosc`) of the line before `start`; the search ends at the first line of
    /// level `limit` or less.
    QString ZnajdzWartoscTagu(int start, QStringView znacznik, int limit, int glebokosc = 1) const;
    /// The same search, giving the index of the line found, or -1.
    int ZnajdzLinieTagu(int start, QLatin1String znacznik, int limit, int glebokosc = 1) const;
    /// A NOTE at level `poziomNotatki` with its CONC and CONT lines, searched from `start` until a line
    /// of level `limit` or less.
    QString CzytajNotatke(int start, int limit, int poziomNotatki) const;
    /// Resolves a media path against the folder of the GEDCOM file.
    QString ZnajdzPlikMultimediow(const QString& sciezka);
    /// The first picture record with this reference, or nullptr.
    const _PICTURE* ZnajdzZdjecieGedcom(const QString& odwolanie) const;
    /// The first multimedia record with this reference, or nullptr.
    const _OBJE* ZnajdzObiektGedcom(const QString& odwolanie) const;
    /// Index in `Osoby` of the first person with this reference, or -1.
    int ZnajdzIndeksOsoby(const QString& odwolanie) const;

    /// Shared sub-records read at line j: an event of the event table, an OBJE, a source citation.
    /// An OBJE that points to a multimedia record gives that record's file; a pointer to no record
    /// gives nothing.
    _event CzytajZdarzenie(int j);
    std::optional<_Multimedia> CzytajMultimedia(int j);
    _ODWOLANIE CzytajOdwolanie(int j, const QString& kontekst);

    bool JestZdarzeniem(QStringView znacznik) const;
    bool JestZdarzeniem(quint64 kod) const;
    QString EtykietaZdarzenia(QStringView znacznik) const;

    /// Completes the name parts of a person from its NAME text. With neither given names nor surname
    /// (no GIVN, SURN lines), the text before the first "/" gives the given names and the text after it,
    /// up to the next "/", the surname; a text without "/" is all given names, trimmed, and no surname.
    void PoprawImieNazwisko(_Osoba& osoba) const;
    void PoprawImieNazwisko(const QString& nazwa, QString& imiona, QString& nazwisko, QString& rodowe) const;

    int LiczbaLinii() const { return int(Linie.size()); }
    QString Znacznik(int i) const { return QString::fromUtf8(ZnacznikU8(i)); }
    QString Wartosc(int i) const { return QString::fromUtf8(WartoscU8(i)); }
    /// The tag and the value of line i as UTF-8 bytes of the text.
    QByteArrayView ZnacznikU8(int i) const
    {
        return QByteArrayView(Tekst).sliced(
            Linie[size_t(i)].StartZnacznika, Linie[size_t(i)].DlugoscZnacznika);
    }
    QByteArrayView WartoscU8(int i) const
    {
        return QByteArrayView(Tekst).sliced(Linie[size_t(i)].StartWartosci, Linie[size_t(i)].DlugoscWartosci);
    }

    int Poziom(int i) const { return Linie[i].Poziom; }
    quint64 Kod(int i) const { return Linie[i].Kod; }
    /// A level-0 line: its index, its value packed like a tag (the record word) and its line
    /// number in the file, from 1.
    struct Naglowek {
        int Linia;
        quint64 KodWartosci;
        int Wiersz;
    };
    /// The level-0 lines, in file order.
    const std::vector<Naglowek>& Naglowki() const { return IndeksyNaglowkow; }
    /// The level of line i where depths are compared; a level that is no integer breaks the record.
    int PoziomPorownywany(int i) const;

    /// About `koszt` bytes were built: the memory is watched (throws PrzerwanieGedcom).
    void Zbudowano(qint64 koszt);
    /// `bajty` are about to be taken at once (room for all the records of a kind): throws
    /// PrzerwanieGedcom when they would take the process past its memory.
    void Zarezerwuj(qint64 bajty);
    /// Record k of n of the pass under way was built, at about `koszt` bytes: the memory is watched and
    /// the progress told (throws PrzerwanieGedcom).
    void ZbudowanoRekord(size_t k, size_t n, qint64 koszt);
    /// Tells Postep the part `czesc` of `calosc` between `od` and `do_` percent; throws
    /// PrzerwanieGedcom when it answers false.
    void ZglosPostep(int od, int do_, qint64 czesc, qint64 calosc);

private:
    // The value of line i as text, made once for all equal values of the file (names, places,
    // sexes and the like repeat; the copies share one text).
    QString WartoscWspolna(int i) { return Wspolny(WartoscU8(i)); }
    QString Wspolny(QByteArrayView tekst);
    // A GEDCOM date phrase converted (`KonwertujDate`), once for all equal phrases of the file.
    QString DataWspolna(QByteArrayView fraza);
    QByteArray Tekst; // the decoded file as UTF-8; lines are ranges of it
    std::vector<_gedcom_linia> Linie;
    std::vector<Naglowek> IndeksyNaglowkow;
    // Records by reference: open addressing over record positions, the first record of a
    // reference winning. A slot keeps the hash of its reference, so that a look-up visits only the
    // records whose reference hashes alike.
    class IndeksOdwolan {
    public:
        template <typename Rekord>
        void buduj(const std::vector<Rekord>& rekordy)
        {
            size_t rozmiar = 16;
            while (rozmiar < rekordy.size() * 2)
                rozmiar *= 2;
            sloty.assign(rozmiar, Slot {});
            liczba = rekordy.size();
            for (size_t i = 0; i < rekordy.size(); ++i) {
                const QString& xref = rekordy[i].Xref;
                const uint h = uint(qHash(xref));
                size_t s = h & (rozmiar - 1);
                while (sloty[s].indeks != -1
                    && !(sloty[s].hash == h && rekordy[size_t(sloty[s].indeks)].Xref == xref))
                    s = (s + 1) & (rozmiar - 1);
                if (sloty[s].indeks == -1)
                    sloty[s] = { int(i), h };
            }
        }
        template <typename Rekord>
        int znajdz(const std::vector<Rekord>& rekordy, const QString& xref) const
        {
            if (liczba != rekordy.size()) {
                // The records changed since the index was built: search them one by one.
                for (size_t i = 0; i < rekordy.size(); ++i)
                    if (rekordy[i].Xref == xref)
                        return int(i);
                return -1;
            }
            if (sloty.empty())
                return -1;
            const uint h = uint(qHash(xref));
            const size_t maska = sloty.size() - 1;
            for (size_t s = h & maska; sloty[s].indeks != -1; s = (s + 1) & maska) {
                if (sloty[s].hash == h && rekordy[size_t(sloty[s].indeks)].Xref == xref)
                    return sloty[s].indeks;
            }
            return -1;
        }
        void wyczysc()
        {
            sloty = std::vector<Slot>();
            liczba = 0;
        }

    private:
        struct Slot {
            int indeks = -1;
            uint hash = 0;
        };
        std::vector<Slot> sloty;
        size_t liczba = 0;
    };
    IndeksOdwolan IndeksOsob;
    IndeksOdwolan IndeksOsobPrzekazanych;
    IndeksOdwolan IndeksZdjec;
    IndeksOdwolan IndeksObiektow;
    // Texts made once per distinct value while the lines are read (see Wspolny, DataWspolna).
    class TabelaTekstow {
    public:
        QString znajdz(QByteArrayView klucz, QString (*utworz)(QByteArrayView));
        void wyczysc();

    private:
        static constexpr int NajdluzszyKlucz = 48; // longer texts are made each time
        struct Slot {
            int dlugosc = -1;
            uint hash = 0;
            char klucz[NajdluzszyKlucz]; // the bytes, kept here so that a look-up stays in the table
            QString tekst;
        };
        std::vector<Slot> sloty;
        size_t zajete = 0;
    };
    TabelaTekstow Wspolne;
    TabelaTekstow Daty;
    // The part of the progress that the pass under way takes.
    int PostepOd = 0;
    int PostepDo = 100;
    QHash<QString, QSet<QString>> PlikiFolderow; // folder listings for media look-ups
    struct ListaFolderu {
        QString folder;
        QSet<QString> pliki;
    };
    ListaFolderu OstatnieFoldery[2]; // the two folders looked at last, the newest first
    int LiczbaOstatnich = 0;
    QString FolderDla, Folder; // the folder of NazwaPliku, with its "/"

    void PodzielLinie(_gedcom_linia& linia, int start, int dlugosc);
    bool wczytajBajty(QByteArray bajty, QString* blad);
    bool PlikIstnieje(QStringView folder, QStringView podfolder, QStringView nazwa);
};

/// The reader used by the store's GEDCOM import.
extern _Gedcom gGedcom;
