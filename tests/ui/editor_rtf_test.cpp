// RTF reader and writer of the text editor, and the markup made from the editor's document.

#include "render/TextHTML.h"
#include "ui/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

RtfFragment run(const QString& t, const QString& font, double size, int colour, bool b, bool i)
{
    RtfFragment f;
    f.Tekst = t;
    f.Czcionka = font;
    f.Rozmiar = size;
    f.Kolor = colour;
    f.Pogrubienie = b;
    f.Kursywa = i;
    return f;
}

RtfDokument przykladowy()
{
    RtfDokument d;
    d.Akapity.append(RtfAkapit { 1,
        { run(QStringLiteral("Zażółć gęślą jaźń "), "Tahoma", 12, -1, false, false),
            run(QStringLiteral("ŻÓŁW"), "Tahoma", 12, 0x0000FF, true, false),
            run(QStringLiteral(" {a\\b} 100% <&>"), "DejaVu Sans", 9.5, 0x123456, false, true) } });
    d.Akapity.append(RtfAkapit { 0, {} });
    d.Akapity.append(RtfAkapit {
        2, { run(QStringLiteral("Łódź\tśród\u00A0pól\u2028€ ☺"), "Tahoma", 20, 0xFFFFFF, true, true) } });
    return d;
}

} // namespace

// A document with Polish letters, symbols, alignment, fonts, sizes, colours, bold and italic comes back
// from the written RTF unchanged, and the RTF itself is plain ASCII text.
TEST(EditorRtf, WriterAndReaderRoundTrip)
{
    const RtfDokument d = przykladowy();
    const QString rtf = PiszRtf(d);
    for (const QChar c : rtf)
        ASSERT_LT(c.unicode(), 0x80) << qPrintable(rtf);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\u379\\'af"))) << "Ż as Unicode with its code page 1250 byte";

    RtfDokument back;
    QString blad;
    ASSERT_TRUE(CzytajRtf(rtf, back, &blad)) << qPrintable(blad);
    EXPECT_EQ(back, d) << qPrintable(rtf);
}

// RTF as other writers produce it: code page 1250 bytes, \uN with fallbacks of \ucN characters, ignorable
// destinations, a style sheet, font panose groups, symbols, and a final \par that adds no paragraph.
TEST(EditorRtf, ReadsForeignRtf)
{
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238{\\*\\panose 020b}Arial;}"
        "{\\f1\\fnil Tahoma;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "{\\stylesheet{\\s0 Normal;}}{\\*\\generator Writer 1.0;}{\\info{\\title Ignored}}"
        "\\viewkind4\\uc2\\pard\\qc\\f1\\fs32 Ma\\'b3gorzata \\b\\cf1 \\u346XX\\'9cl\\b0 ska\\par\r\n"
        "\\pard\\qr\\i\\fs20\\uc1 ko\\'9c\\u263?ci\\'f3\\line\\ldblquote x\\rdblquote\\~y\\{\\}\\par\r\n}");
    RtfDokument d;
    ASSERT_TRUE(CzytajRtf(rtf, d));
    ASSERT_EQ(d.Akapity.size(), 2);
    EXPECT_EQ(d.Akapity[0].Wyrownanie, 1);
    const QList<RtfFragment>& a = d.Akapity[0].Fragmenty;
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0], run(QStringLiteral("Małgorzata "), "Tahoma", 16, -1, false, false));
    EXPECT_EQ(a[1], run(QStringLiteral("Śśl"), "Tahoma", 16, 0x0000FF, true, false));
    EXPECT_EQ(a[2], run(QStringLiteral("ska"), "Tahoma", 16, 0x0000FF, false, false));
    EXPECT_EQ(d.Akapity[1].Wyrownanie, 2);
    ASSERT_EQ(d.Akapity[1].Fragmenty.size(), 1);
    EXPECT_EQ(d.Akapity[1].Fragmenty[0].Tekst, QStringLiteral("kośćció\u2028“x”\u00A0y{}"));
    EXPECT_TRUE(d.Akapity[1].Fragmenty[0].Kursywa);
    EXPECT_EQ(d.Akapity[1].Fragmenty[0].Rozmiar, 10);
}

// Text that is not RTF, or RTF cut short, is reported as unreadable with a Polish message.
TEST(EditorRtf, RejectsBrokenInput)
{
    const struct {
        const char* tekst;
    } przypadki[] = { { "" }, { "Zwykły tekst" }, { "{\\rtf1\\ansi Ala ma" }, { "<html>{\\rtf1}</html>" } };
    for (const auto& p : przypadki) {
        RtfDokument d;
        QString blad;
        EXPECT_FALSE(CzytajRtf(QString::fromUtf8(p.tekst), d, &blad)) << p.tekst;
        EXPECT_FALSE(blad.isEmpty());
        EXPECT_FALSE(d.Akapity.isEmpty());
    }
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("bez zmian"));
    EXPECT_FALSE(WczytajRtf(doc, QStringLiteral("nie RTF")));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("bez zmian"));
}

// The editor's document survives saving as RTF and loading back, formats and alignment included.
TEST(EditorRtf, TextDocumentRoundTrip)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Tahoma"), 10));
    DokumentZRtf(doc, przykladowy());
    EXPECT_EQ(doc.blockCount(), 3);
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(RtfZDokumentu(doc), przykladowy());

    QTextDocument drugi;
    ASSERT_TRUE(WczytajRtf(drugi, ZapiszRtf(doc)));
    EXPECT_EQ(RtfZDokumentu(drugi), przykladowy());
    EXPECT_EQ(drugi.toPlainText(), doc.toPlainText());
}

// The markup has one line per paragraph, bold and italic runs tagged, special characters escaped,
// and the renderer's parser reads back the same styled runs.
TEST(EditorRtf, MarkupFromDocument)
{
    QTextDocument doc;
    DokumentZRtf(doc, przykladowy());
    const QString markup = ZnacznikiZDokumentu(doc);
    EXPECT_EQ(markup,
        QStringLiteral("Zażółć gęślą jaźń <b>ŻÓŁW</b><i> {a\\b} 100% &lt;&amp;&gt;</i>\r\n\r\n"
                       "<b><i>Łódź\tśród&nbsp;pól € ☺</i></b>"));
    TextHTML parsed;
    ParseTextHtml(parsed, markup);
    ASSERT_EQ(parsed.Lines.size(), 3);
    ASSERT_EQ(parsed.Lines[0].Fragments.size(), 3);
    EXPECT_TRUE(parsed.Lines[0].Fragments[1].Bold);
    EXPECT_EQ(UnescapeHtml(parsed.Lines[0].Fragments[2].Text), QStringLiteral(" {a\\b} 100% <&>"));
    EXPECT_TRUE(parsed.Lines[1].Fragments.isEmpty());
}

// A document rebuilt from markup has the markup's lines, runs and the given alignment, and gives the
// same markup again.
TEST(EditorRtf, DocumentFromMarkup)
{
    const QString markup = QStringLiteral("Ala <b>ma</b> kota\r\n<i>Żółw</i> &amp; <b><i>pies</i></b>");
    QTextDocument doc;
    DokumentZeZnacznikow(doc, markup, 2);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Ala ma kota\nŻółw & pies"));
    EXPECT_EQ(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
        Qt::AlignRight | Qt::AlignAbsolute);
    EXPECT_EQ(ZnacznikiZDokumentu(doc), markup);
}
