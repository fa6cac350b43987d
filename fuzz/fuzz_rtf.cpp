// RTF reader of the text editor: a text item's rich text is loaded as the editor loads it (falling back
// to the markup when the RTF cannot be read), then written back as RTF and markup as "Zapisz" does.

#include "fuzz/FuzzWspolne.h"

#include "ui/Rtf.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Przygotuj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every byte one character: the project file holds the RTF as text.
    const QString rtf
        = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    if (!WczytajRtf(doc, rtf))
        DokumentZeZnacznikow(doc, QStringLiteral("<P>tekst</P>"), 0);
    ZapiszRtf(doc);
    ZnacznikiZDokumentu(doc);
    return 0;
}
