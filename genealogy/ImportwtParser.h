#pragma once
// A small, strict XML scanner for the data file: elements, attributes, comments, processing instructions,
// CDATA and a skipped DOCTYPE, with the five predefined entities and character references. It reports
// start and end tags to a handler and stops at the first well-formedness error.

#include <QString>
#include <QStringView>

#include <vector>

/// One attribute of a start tag. `surowa` is the text between the quotes; when `zEncjami` is set it holds
/// references or white space that `WartoscAtrybutu` decodes.
struct AtrybutXML {
    QStringView nazwa;
    QStringView surowa;
    bool zEncjami = false;
};

/// Attribute value as the XML rules give it: references decoded, tab/CR/LF read as blanks.
QString WartoscAtrybutu(const AtrybutXML& atrybut);

/// Receives the tags of a document. `glebokosc` is 0 for the root.
class OdbiorcaXML {
public:
    virtual ~OdbiorcaXML() = default;
    /// Returns false to stop reading (the handler keeps its own reason).
    virtual bool PoczatekElementu(int glebokosc, QStringView nazwa, const std::vector<AtrybutXML>& atrybuty)
        = 0;
    virtual void KoniecElementu(int glebokosc) { }
};

/// Scans a whole document. False with `blad` (Polish, with line and column) on a well-formedness error,
/// or false with an empty `blad` when the handler stopped the reading.
bool SkanujXML(QStringView tekst, OdbiorcaXML& odbiorca, QString& blad);

/// Line number (from 1) of a position in the text.
qsizetype WierszXML(QStringView tekst, qsizetype pozycja);
