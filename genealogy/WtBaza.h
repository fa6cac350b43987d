#pragma once
// The in-memory genealogical store: persons, families and the photo table of one data source.

#include "genealogy/Unitdata.h"

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class _Gedcom;

/// One extra person attribute of the data file.
struct WT_PersonAtrValue {
    QString Nazwa;
    QString Wartosc;

    bool operator==(const WT_PersonAtrValue&) const = default;
};

/// One entry of the photo table: a local path, a path beginning "[#]", or a URL.
struct WT_Miltimedia {
    int Id = -1;
    QString Plik;

    bool operator==(const WT_Miltimedia&) const = default;
};

/// One person.
struct WT_Osoba {
    int Id = -1;
    QString Klucz; ///< GEDCOM cross-reference of the INDI record; empty for XML data
    QString Imiona;
    QString Nazwisko;
    QString Rodowe; ///< maiden name
    __WTData DataUrodzenia;
    QString MiejsceUrodzenia;
    int Zmarla = 0; ///< non-zero: deceased
    __WTData DataZgonu;
    QString MiejsceZgonu;
    QString MiejscePochowku;
    QString Identyfikator;
    int Plec = 0; ///< 0 woman, 1 man, other: not stated
    int IdZdjecieDomyslne = -1;
    std::vector<WT_PersonAtrValue> Atrybuty;
    std::vector<int> IdRodzin; ///< families in which the person is a partner
    std::vector<int> IdZdjec; ///< photo ids (GEDCOM only)
    int Numer = -1; ///< number shown by name mode 100; never set by the store

    void DodajRodzine(int idRodziny) { IdRodzin.push_back(idRodziny); }
    void DodajZdjecie(int idZdjecia) { IdZdjec.push_back(idZdjecia); }
    /// Appends an attribute unless the value is empty or the name is "Dataimienin" with the value "-".
    void DodajAtrybut(const QString& nazwa, const QString& wartosc);
    int LiczbaRodzin() const { return int(IdRodzin.size()); }
    int IdRodziny(int indeks) const { return IdRodzin[size_t(indeks)]; }
    bool JestKobieta() const { return Plec == 0; }
    bool JestMezczyzna() const { return Plec == 1; }

    bool operator==(const WT_Osoba&) const = default;
};

/// One family.
struct WT_Rodzina {
    int Id = -1;
    int Maz = -1; ///< husband's person id
    int Zona = -1; ///< wife's person id
    __WTData DataSlubu;
    QString MiejsceSlubu;
    QString Nazwa; ///< text of the marriage
    int Typ = 0;
    int IdZdjecieDomyslne = -1;
    int Koniec = 0; ///< 0 not ended, 1 annulment, 2 divorce
    __WTData DataKonca;
    QString MiejsceKonca;
    std::vector<int> IdDzieci;
    std::vector<int> IdZdjec;

    void DodajDziecko(int idOsoby) { IdDzieci.push_back(idOsoby); }
    void DodajZdjecie(int idZdjecia) { IdZdjec.push_back(idZdjecia); }
    int LiczbaDzieci() const { return int(IdDzieci.size()); }
    int IdDziecka(int indeks) const { return IdDzieci[size_t(indeks)]; }
    bool MaDziecko(int idOsoby) const;

    bool operator==(const WT_Rodzina&) const = default;
};

/// Sort keys of the person order (the picker's column tags).
namespace KluczSortowaniaOsob {
constexpr int Zdjecie = 0;
constexpr int Nazwa = 2;
constexpr int DataUrodzenia = 3;
constexpr int DataZgonu = 4;
constexpr int Identyfikator = 5;
constexpr int Plec = 6;
constexpr int MiejsceUrodzenia = 10;
constexpr int MiejsceZgonu = 11;
constexpr int Rodowe = 20;
}

/// The genealogical store. Lookups by id and key are hashed; the first record with an id wins.
/// Records are appended through the Dodaj* functions (direct appends to the vectors are picked up too);
/// after changing an `Id` or `Klucz` in place call `Przeindeksuj`.
class WT_Baza {
public:
    WT_Baza();

    QString PlikDanych; ///< data file last loaded with success by the XML reader
    QStringList NazwyAtrybutow; ///< extra person attributes copied by the XML reader
    QString OpisBledu; ///< message of the failure that ended the last load
    /// Polish message for the user, naming the file and the reason, when the last `Wczytaj` failed or
    /// was cancelled: a missing file, a path that is no regular file (a FIFO, a device, a folder), too
    /// large a file, a file past the memory, a load for which the system gave no more memory, a GEDCOM
    /// file that gives no person or is incomplete (no trailer record, or changed while it was read),
    /// text that is no UTF-8 or UTF-16, XML that cannot be read; empty for an empty name (the callers
    /// name it in their own words) and after a success.
    QString KomunikatWczytania;
    /// The last `Wczytaj` was cancelled through its progress (the store holds what it held before).
    bool WczytywaniePrzerwane = false;
    std::vector<WT_Rodzina> Rodziny;
    std::vector<WT_Osoba> Osoby;
    std::vector<WT_Miltimedia> Zdjecia;
    int OstatnieId = 0;
    QString OstatniPlik; ///< the data file whose load succeeded last
    QString FolderPobierania; ///< folder that receives downloaded photos
    bool PobierajWszystkie = false;
    bool PobieranieWlaczone = true;

    // Loading
    /// Loads a data file (".GED" in any case through the GEDCOM conversion, anything else as the XML data
    /// file); the same name as the last successful load returns true at once. Only a regular file
    /// within the size cap is read, and a file whose data would take the process past its memory is
    /// refused. The file is read beside the data held, into a store (and a GEDCOM reader) of its own,
    /// which replace the data held, the memory of these given back, only once the load is complete.
    /// So a load that fails or is cancelled leaves the store as it was: its persons, families and
    /// photos, `OstatniPlik`, `OstatnieId`, `PlikDanych` and the GEDCOM reader `gGedcom`; the next
    /// request for the failed file reads it again. Its message, naming the file and the reason, is in
    /// `KomunikatWczytania`. An allocation that fails on the load's way (std::bad_alloc: the system
    /// gives no more memory) ends it as such a failure. A name is the file's exactly: names that differ
    /// in case name other files.
    /// One exception: a file refused for memory while the data held take a good part of the memory
    /// left (a quarter or more) is read once more after the data held were let go. It then replaces
    /// them, or, refused again, leaves the store empty, which its message says.
    /// With `postep` the load can be cancelled: it is told how far the load has come (0 to 100, for
    /// any file) now and then, and when it answers false the load stops, false is returned with
    /// `WczytywaniePrzerwane` set.
    bool Wczytaj(const QString& plik, bool zeZdjeciami = true, const QString& folderPobierania = QString(),
        const std::function<bool(int procent)>& postep = {});
    /// Empties persons, families and photos and gives their memory back; other fields keep their values.
    void Wyczysc();
    /// Reads the XML data file (Importwt.cpp) in place of the data held. False with `OpisBledu` set on
    /// failure, the data held then staying as they were.
    bool WczytajXML(const QString& plik, bool zeZdjeciami = true);
    /// Reads XML data from a device the same way; `plik` becomes `PlikDanych` on success.
    bool WczytajXML(QIODevice& urzadzenie, const QString& plik, bool zeZdjeciami = true);
    /// GEDCOM conversion in place of the data held, with a reader of its own that replaces `gGedcom`
    /// on success; on failure both stay as they were. Defined with the GEDCOM reader.
    bool ImportujGedcom(const QString& plik);
    /// Converts one GEDCOM person record; defined with the GEDCOM reader.
    int OsobaZGedcom(int indeks);
    /// Photo file for a photo id (download cache); defined with the photo retrieval.
    QString PlikZdjecia(int idZdjecia, bool pobieranieDozwolone);

    // Filling
    int NoweId() { return ++OstatnieId; }
    void DodajOsobe(const WT_Osoba& osoba);
    void DodajOsobe(WT_Osoba&& osoba);
    void DodajRodzine(const WT_Rodzina& rodzina);
    void DodajRodzine(WT_Rodzina&& rodzina);
    void DodajZdjecie(int id, const QString& sciezka);
    /// Registers a photo id with an empty path; nothing for -1.
    void ZarejestrujZdjecie(int id);

    // Lookups
    int LiczbaOsob() const { return int(Osoby.size()); }
    WT_Osoba& PobierzOsobe(int indeks) { return Osoby[size_t(indeks)]; }
    const WT_Osoba& PobierzOsobe(int indeks) const { return Osoby[size_t(indeks)]; }
    /// Null for id -1; an empty key looks up the id, a non-empty key the `Klucz` (exact) whatever the id.
    WT_Osoba* ZnajdzOsobe(int id, const QString& klucz = QString());
    int LiczbaRodzin() const { return int(Rodziny.size()); }
    WT_Rodzina& PobierzRodzine(int indeks) { return Rodziny[size_t(indeks)]; }
    const WT_Rodzina& PobierzRodzine(int indeks) const { return Rodziny[size_t(indeks)]; }
    WT_Rodzina* ZnajdzRodzine(int id);
    WT_Miltimedia* ZnajdzZdjecie(int id);
    /// "[#]\name" expands to the folder of `OstatniPlik` + "multimedia/" + name; other paths unchanged.
    QString SciezkaZdjecia(const QString& sciezka) const;

    /// Reorders `Osoby` by a `KluczSortowaniaOsob` key; stores key and direction for the picker.
    void Sortuj(int klucz, bool rosnaco);

    /// Rebuilds the lookup indexes (after changing ids or keys of stored records in place).
    void Przeindeksuj();

private:
    // The readers fill this store, which is a new one (see nowaNaDane).
    bool czytajXML(const QString& plik, bool zeZdjeciami);
    bool czytajXML(QIODevice& urzadzenie, const QString& plik, bool zeZdjeciami);
    bool wczytajXML(QByteArray dane, const QString& plik, bool zeZdjeciami);
    bool wczytajPlik(const QString& plik, bool gedcom, bool zeZdjeciami, _Gedcom& czytnik);
    // An empty store that reads a file in place of this one's data: the settings the readers go by.
    WT_Baza nowaNaDane() const;
    // Takes the data that `nowa` has read in place of the data held, whose memory is given back; with
    // `czytnik`, that reader (which read them) becomes `gGedcom`.
    void przejmijDane(WT_Baza& nowa, _Gedcom* czytnik = nullptr);
    // About how many bytes the data held take (records, texts and lists), for the choice of letting
    // them go to make room for a file.
    qint64 pamiecDanych() const;
    // The last reading stopped because the memory ran short.
    bool mBrakPamieci = false;
    // Told how far the load under way has come (set by Wczytaj for its run).
    std::function<bool(int procent)> mPostep;

    template <typename T>
    struct Indeks {
        QHash<T, int> pozycje;
        size_t zaindeksowane = 0;
        void wyczysc()
        {
            pozycje.clear();
            zaindeksowane = 0;
        }
    };
    Indeks<int> mIndeksOsob;
    Indeks<QString> mIndeksKluczy;
    Indeks<int> mIndeksRodzin;
    Indeks<int> mIndeksZdjec;
};

/// Reads what is left of a device, at most `limit` bytes, without asking for more memory than the
/// data needs. False (and `dane` empty) when the device holds more than `limit` bytes.
bool CzytajZUrzadzenia(QIODevice& urzadzenie, qint64 limit, QByteArray& dane);

/// The one store of the program.
extern WT_Baza gBazaWT;
/// Maiden-name prefix "z d. ".
extern QString gPrefiksRodowe;
/// Key and direction of the last `WT_Baza::Sortuj` (-1: no sort yet).
extern int OstatniKluczSortowania;
extern bool OstatnioRosnaco;

/// Three-way-based strict order of two persons by a sort key; `baza` resolves photo files (key 0).
bool PorownajOsoby(const WT_Osoba& a, const WT_Osoba& b, int klucz, bool rosnaco, WT_Baza& baza);
/// Whole years from birth to death (or today); -1 when unknown or when the death lies before the birth.
int WiekOsoby(const WT_Osoba& osoba);
int WiekOsoby(const WT_Osoba& osoba, const QDate& dzisiaj);
/// Aged 0..17 whole years.
bool JestDzieckiem(const WT_Osoba& osoba);
bool JestDzieckiem(const WT_Osoba& osoba, const QDate& dzisiaj);
/// 0 "Kobieta", 1 "Mężczyzna", 2 "Dziewczynka", 3 "Chłopiec".
int GrupaOsoby(const WT_Osoba& osoba);
int GrupaOsoby(const WT_Osoba& osoba, const QDate& dzisiaj);
