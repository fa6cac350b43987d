#pragma once
// Item lines of project files: "GF_Item_" + item number + "_" + key + "=" + value.

#include <QString>

#include <functional>

class GF_Dane;
class PP_Settings;
struct GF_DaneItem;
namespace BezpiecznyPlik {
class StraznikPamieci;
}

/// Line-break code of PersonInfo.
inline constexpr char16_t KodNowejLiniiOpisu[] = u"#@#";
/// Line-break code of TextR, TextD and Text.
inline constexpr char16_t KodNowejLiniiTekstu[] = u"#X$X#";

/// The drawn markup (TextD) of rich text (TextR). The RTF reader lives with the editor, which fills
/// this in at start-up; while it is empty, a text item read with TextR alone gets no markup from it.
extern std::function<QString(const QString& textR)> gZnacznikiZRtf;

/// Progress of a long read: called now and then with the part done (0 to 100); false stops the read.
using PostepOdczytu = std::function<bool(int procent)>;

/// The most items a project file may hold: no poster can use more, and more would only exhaust memory.
inline constexpr int MaksLiczbaElementow = 100000;

/// The most lines (not counting empty ones) a project file may hold: an item is written in at most 60
/// lines, so a file of the most items needs some 6 million; more would only exhaust memory.
inline constexpr qsizetype MaksLiczbaWierszy = 100 * qsizetype(MaksLiczbaElementow);

/// The number of items the "GF_Item_" lines name, counted up to limit + 1 (no item is built).
int LiczbaElementowWLiniach(const QStringList& lines, int limit);

/// Writing: appends the lines of every written item in list order (numbers are positions + 1).
/// Reading: builds the items from the store's lines; false with an error text on a malformed line.
bool SerializujElementy(
    GF_Dane& list, PP_Settings& store, bool reading, bool withoutPhotos, QString* error = nullptr);
/// Appends the lines of every written item in list order; non-line items get XTO and YTO 0.
void ZapiszElementy(GF_Dane& list, PP_Settings& store, bool withoutPhotos);
/// Builds the items from every "GF_Item_" line of the store (not filtered), then the fix-ups after the
/// last line (legacy text, sign outlines, clips to missing signs, crops that frame nothing usable); false
/// with an error text on a malformed line (the list then holds what was read so far).
/// postep (when set) follows the lines read; when it answers false the read stops with false and an
/// empty error.
bool WczytajElementy(
    GF_Dane& list, const PP_Settings& store, QString* error = nullptr, const PostepOdczytu& postep = {});
/// WczytajElementy in its two steps: the items of the lines, then (once the lines may be let go) the
/// fix-ups after the last line. postep as for WczytajElementy, each step from 0 to 100. straznik (when
/// given) is told what the items take; once it finds the process past its memory the step stops with
/// false (and an empty error).
bool WczytajLinieElementow(GF_Dane& list, const PP_Settings& store, QString* error = nullptr,
    const PostepOdczytu& postep = {}, BezpiecznyPlik::StraznikPamieci* straznik = nullptr);
bool UzupelnijElementy(
    GF_Dane& list, const PostepOdczytu& postep = {}, BezpiecznyPlik::StraznikPamieci* straznik = nullptr);
/// True for an item the writer writes: not a cleared slot, and a text only with TextR or TextD.
bool ElementDoZapisu(const GF_DaneItem& item);
/// Appends the lines of one item; prefix is "_" + the item number.
void ZapiszElement(GF_DaneItem& item, PP_Settings& store, bool withoutPhotos, const QString& prefix);
/// Applies one read key to an item; false with an error text when an integer value is malformed.
bool WczytajKluczElementu(
    GF_DaneItem& item, const QString& key, const QString& value, QString* error = nullptr);
/// Rounds to two decimals (halves away from zero) and writes the shortest form with the user's decimal mark.
QString RozmiarNaTekst(double value);
