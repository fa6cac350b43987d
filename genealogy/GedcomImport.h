#pragma once
// Conversion of GEDCOM records into the genealogical store. `WT_Baza::ImportujGedcom` (the store's
// loading entry for ".GED" files) runs it on the global reader `gGedcom`.

#include "genealogy/WtBaza.h"
#include "genealogy/_gedcom.h"

class QIODevice;

/// Reads, parses and converts a GEDCOM file into `baza` (which the caller has emptied). False when
/// the file cannot be read, is incomplete or gives no person (the Polish message, naming the file, in
/// `komunikat`: it ends before its trailer record "0 TRLR", or changed while it was read, each with the
/// last line read; it holds no persons, or it is no GEDCOM file), or would take the process past its
/// memory. A failed allocation (std::bad_alloc) goes on to the caller.
/// Records that failed are skipped; their summary (`_Gedcom::PodsumowanieBledow`) is left in
/// `komunikat`, empty when every record was read. Persons and families are converted as the reader
/// reads them: the reader keeps of them only the references, ids and sexes (OsobyPrzekazane, which
/// ZnajdzOsobeGedcom answers from), its other records, and lets its lines go.
bool ImportujGedcomDoBazy(WT_Baza& baza, _Gedcom& czytnik, const QString& plik, QString* komunikat = nullptr);
/// The same for a GEDCOM file held by a device (media paths are not resolved against a folder).
bool ImportujGedcomDoBazy(
    WT_Baza& baza, _Gedcom& czytnik, QIODevice& urzadzenie, QString* komunikat = nullptr);

/// Converts the reader's records (already parsed) into the store: persons, then families.
void KonwertujGedcomDoBazy(WT_Baza& baza, _Gedcom& czytnik);

/// Converts one person record of the reader; the new person id, or -1 for a record without reference.
int OsobaZGedcomDoBazy(WT_Baza& baza, const _Gedcom& czytnik, int indeks);

/// The store id written into the first person record with this reference (-1: none, or not
/// converted); `plec` receives that record's sex code (F 0, M 1, else 2).
int ZnajdzOsobeGedcom(const _Gedcom& czytnik, const QString& odwolanie, int& plec);
int ZnajdzOsobeGedcom(const QString& odwolanie, int& plec);

/// Sex code of a GEDCOM SEX value, letter case and blanks ignored: "F" 0, "M" 1, anything else 2.
int PlecZGedcom(const QString& plec);

/// An OBJE entry is an image: its file ends in .JPG, .JPEG, .PNG, .GIF or .BMP (any case), or its
/// form is "image/jpeg" or "image/png".
bool JestObrazemGedcom(const _Multimedia& media);
