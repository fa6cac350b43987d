// Text markup reader: a text item's markup is parsed and measured as the page and the export draw it,
// and read into the editor as the text dialog does when there is no rich text.

#include "fuzz/FuzzWspolne.h"

#include "render/PainterRules.h"
#include "render/TextHTML.h"
#include "ui/Rtf.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Przygotuj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int align = data[0] % 4;
    const QString markup
        = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    TextHTML text;
    ParseTextHtml(text, markup.trimmed());
    MeasureTextHTML(text, MeasureWithFont(PainterRules::MakeFont(QStringLiteral("Arial"), 12)));
    TextWidth(text);
    TextHeight(text);
    QTextDocument doc;
    DokumentZeZnacznikow(doc, markup, align);
    ZnacznikiZDokumentu(doc);
    return 0;
}
