#pragma once
// A small RTF reader and writer for the rich text of text items (file key TextR), and the bridges
// between it, the editor's QTextDocument and the drawn markup (file key TextD).
//
// What is kept: paragraphs with their alignment (left, centre, right), and runs with font face, size,
// colour, bold and italic. The writer produces plain 7-bit RTF in the ANSI code page 1250: every
// character beyond ASCII is written as "\uN" followed by its code-page-1250 byte ("\'hh", or "?" when
// the code page lacks it), so both Unicode and code-page readers get the letter. The reader takes what
// common RTF writers produce: font and colour tables, "\uN" with "\ucN" fallbacks, "\'hh" bytes in the
// code page of their font's "\fcharsetN" (a symbol font's bytes kept as they are), else in the document's
// "\ansicpgN" (1250 when it names none), "\par", "\line", "\tab", "\~" and the usual typographic
// symbols; destinations it does not know ("\*", style sheets, pictures, document info, ...) are skipped.
// A "\'" that is not followed by two hexadecimal digits makes the text unreadable.

#include <QList>
#include <QString>

class QTextCursor;
class QTextDocument;

/// One run of equally formatted text.
struct RtfFragment {
    QString Tekst; ///< the run's text (U+2028 for a line break inside the paragraph, '\t' for a tab)
    QString Czcionka; ///< font face; empty: the document's default face
    double Rozmiar = 0; ///< size in points; 0: the document's default size
    int Kolor = -1; ///< platform colour int (red in the lowest byte); -1: the automatic colour
    bool Pogrubienie = false; ///< bold
    bool Kursywa = false; ///< italic

    bool operator==(const RtfFragment&) const = default;
};

/// One paragraph.
struct RtfAkapit {
    int Wyrownanie = 0; ///< 0 left, 1 centre, 2 right
    QList<RtfFragment> Fragmenty; ///< the runs, in order

    bool operator==(const RtfAkapit&) const = default;
};

/// A whole document: at least one paragraph once read.
struct RtfDokument {
    QList<RtfAkapit> Akapity;

    bool operator==(const RtfDokument&) const = default;
};

/// Reads RTF text. False (with a Polish message in blad) when the text is not RTF or is cut short;
/// wynik then holds what could be read.
bool CzytajRtf(const QString& rtf, RtfDokument& wynik, QString* blad = nullptr);

/// Writes a document as RTF (see the header comment). CzytajRtf reads it back unchanged, except that
/// runs of equal format that follow each other are merged.
QString PiszRtf(const RtfDokument& dokument);

/// The document of a QTextDocument: its blocks with their alignment and their fragments' formats.
RtfDokument RtfZDokumentu(const QTextDocument& dokument);

/// Replaces the contents of a QTextDocument with a document.
void DokumentZRtf(QTextDocument& cel, const RtfDokument& dokument);

/// Inserts a document at a cursor: the first paragraph's runs into the cursor's paragraph, every further
/// paragraph as a new one with its own alignment.
void WstawRtf(QTextCursor& kursor, const RtfDokument& dokument);

/// What the text model keeps of pasted rich text: the paragraphs with their alignment and the runs with
/// their size, colour, bold and italic, in the editor's own face. Tables and pictures are left out.
RtfDokument RtfZWklejonego(const QTextDocument& wklejony);

/// Loads RTF into a QTextDocument; false (the document unchanged) when the text cannot be read.
bool WczytajRtf(QTextDocument& cel, const QString& rtf, QString* blad = nullptr);

/// The RTF of a QTextDocument.
QString ZapiszRtf(const QTextDocument& dokument);

/// The drawn markup of a document: one line per paragraph, bold and italic runs tagged, special
/// characters as entities, lines joined by CR LF, surrounding blanks removed.
QString ZnacznikiZRtf(const RtfDokument& dokument);

/// The drawn markup of RTF text, as the editor makes it when the text is opened and saved; what can be
/// read of a damaged text.
QString ZnacznikiZRtf(const QString& rtf);

/// Lets the project reader draw text items saved with their rich text alone (gZnacznikiZRtf).
void UstawZnacznikiZRtfModelu();

/// The drawn markup of a QTextDocument: one line per paragraph, bold and italic runs tagged, special
/// characters as entities, lines joined by CR LF, surrounding blanks removed.
QString ZnacznikiZDokumentu(const QTextDocument& dokument);

/// Rebuilds a QTextDocument from drawn markup: each markup line a paragraph aligned by wyrownanie
/// (0 left, 1 centre, 2 right), runs bold and italic as tagged, in the document's default font.
void DokumentZeZnacznikow(QTextDocument& cel, const QString& znaczniki, int wyrownanie);
