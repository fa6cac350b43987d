#pragma once
// Plain records that the GEDCOM reader fills: persons, families, sources, picture records and the
// sub-records they share. All are value types; references keep their enclosing at signs.

#include <QString>
#include <vector>

/// One row of the reader's event table: a GEDCOM tag and its Polish label.
struct _gedcom_event {
    QString Znacznik;
    QString Etykieta;
    bool operator==(const _gedcom_event&) const = default;
};

/// Residence address of a person (RESI).
struct _Adres {
    QString Ulica;
    QString Miejscowosc;
    QString Wojewodztwo;
    QString KodPocztowy;
    QString Panstwo;
    bool operator==(const _Adres&) const = default;
};

/// One event of the event table met in a person or family record; `Data` stays as written.
struct _event {
    QString Znacznik;
    QString Typ;
    QString Nazwa;
    QString Data;
    QString Miejsce;
    QString Notatka;
    bool operator==(const _event&) const = default;
};

/// One OBJE entry.
struct _Multimedia {
    QString Forma;
    QString Plik;
    QString Tytul;
    QString Notatka;
    bool operator==(const _Multimedia&) const = default;
};

/// One source citation.
struct _ODWOLANIE {
    QString Zrodlo;
    int Jakosc = 0;
    QString Strona;
    QString Kontekst;
    QString Data;
    QString Tekst;
    bool operator==(const _ODWOLANIE&) const = default;
};

/// One INDI record.
struct _Osoba {
    int Id = -1;
    QString Zapas;
    QString Nazwa;
    QString NazwiskoRodowe;
    QString Xref;
    QString Imiona;
    QString Nazwisko;
    QString Przedrostek;
    QString Przyrostek;
    QString Narodowosc;
    QString Wyznanie;
    QString NazwiskoPoSlubie;
    QString Plec;
    QString DataUrodzenia;
    QString MiejsceUrodzenia;
    QString NotatkaUrodzenia;
    QString DataChrztu;
    QString MiejsceChrztu;
    QString RodziceChrzestni;
    QString NotatkaChrztu;
    bool Zmarla = false;
    QString DataZgonu;
    QString MiejsceZgonu;
    QString PrzyczynaZgonu;
    QString NotatkaZgonu;
    QString Zawod;
    QString DataPochowku;
    QString MiejscePochowku;
    QString NotatkaPochowku;
    QString ListaZdjec;
    QString ZdjecieGlowne;
    QString RodzinaAdopcyjna;
    QString Notatka;
    _Adres Adres;
    int Liczba = 0;
    std::vector<_ODWOLANIE> Odwolania;
    std::vector<_Multimedia> Media;
    std::vector<_event> ZdarzeniaDodatkowe;
    int PierwszaLinia = -1;
    int OstatniaLinia = -1;
    bool operator==(const _Osoba&) const = default;
};

/// One FAM record. `Koniec`: 0 not ended, 1 annulment, 2 divorce.
struct _Fam {
    QString Zapas;
    QString Xref;
    QString Maz;
    QString Zona;
    int Slub = 0;
    QString DataSlubu;
    QString MiejsceSlubu;
    QString NotatkaSlubu;
    int Zareczyny = 0;
    QString DataZareczyn;
    QString MiejsceZareczyn;
    QString NotatkaZareczyn;
    int Koniec = 0;
    QString DataKonca;
    QString MiejsceKonca;
    QString NotatkaKonca;
    QString Notatka;
    int PierwszaLinia = -1;
    int OstatniaLinia = -1;
    std::vector<QString> Dzieci;
    std::vector<_ODWOLANIE> Odwolania;
    std::vector<_Multimedia> Media;
    std::vector<_event> ZdarzeniaDodatkowe;
    bool operator==(const _Fam&) const = default;
};

/// One SOUR record.
struct _SOURCE {
    int Id = -1;
    QString Xref;
    QString Tytul;
    QString Wydawca;
    QString Autor;
    QString Skrot;
    QString Sygnatura;
    QString Nosnik;
    QString Tekst;
    int PierwszaLinia = -1;
    int OstatniaLinia = -1;
    bool operator==(const _SOURCE&) const = default;
};

/// One level-0 multimedia record (OBJE), which persons and families point to: its first FILE with
/// the FORM and TITL beside it (GEDCOM 5.5) or below it (5.5.1), and its NOTE.
struct _OBJE {
    QString Xref;
    _Multimedia Media;
    int PierwszaLinia = -1;
    int OstatniaLinia = -1;
    bool operator==(const _OBJE&) const = default;
};

/// One level-0 record of the kind "Picture", named by persons' PICTURES lists.
struct _PICTURE {
    int Id = -1;
    QString Xref;
    QString Sciezka;
    QString Nazwa;
    QString Opis;
    int PierwszaLinia = -1;
    int OstatniaLinia = -1;
    bool operator==(const _PICTURE&) const = default;
};
