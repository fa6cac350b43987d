// RTF reader and writer of the text editor, and the markup made from the editor's document.

#include "render/TextHTML.h"
#include "ui/Rtf.h"

#include <QDir>
#include <QFile>
#include <QSet>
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

// The text of a read document: its paragraphs joined by "\n".
QString tekst(const RtfDokument& d)
{
    QStringList akapity;
    for (const RtfAkapit& a : d.Akapity) {
        QString t;
        for (const RtfFragment& f : a.Fragmenty)
            t += f.Tekst;
        akapity.append(t);
    }
    return akapity.join(QLatin1Char('\n'));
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

// A document of many faces, sizes and colours in paragraphs of every alignment, empty ones among them,
// loads with one format per look and shows at most 16 faces; every run keeps its own face and size, so
// the document read back is the one loaded. The loading is no step to undo.
TEST(EditorRtf, ManyFacesAndParagraphsRoundTrip)
{
    RtfDokument d;
    for (int i = 0; i < 300; ++i) {
        RtfAkapit a;
        a.Wyrownanie = (i / 7) % 3;
        if (i % 5 != 4) {
            a.Fragmenty.append(run(QStringLiteral("Krój %1 ").arg(i), QStringLiteral("Krój %1").arg(i % 100),
                8 + i % 9, i % 3 ? 0x102030 * (i % 7) : -1, i % 2, i % 3 == 1));
            a.Fragmenty.append(run(QStringLiteral("Łódź"), QStringLiteral("Tahoma"), 12, -1, false, false));
        }
        d.Akapity.append(a);
    }
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Tahoma"), 10));
    DokumentZRtf(doc, d);
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_EQ(doc.blockCount(), 300);
    EXPECT_EQ(RtfZDokumentu(doc), d);
    QSet<QString> pokazane;
    QSet<QString> wyglady;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            pokazane.insert(f.fontFamilies().toStringList().value(0));
            wyglady.insert(f.fontFamilies().toStringList().value(0) + QString::number(f.fontPointSize())
                + QString::number(f.fontWeight()) + QString::number(f.fontItalic()));
        }
    EXPECT_LE(pokazane.size(), 17); // 16 faces and the default one
    EXPECT_LE(wyglady.size(), 64 + 4);
    // The RTF written and read again gives the same document.
    QTextDocument drugi;
    ASSERT_TRUE(WczytajRtf(drugi, ZapiszRtf(doc)));
    EXPECT_EQ(RtfZDokumentu(drugi), d);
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

// RTF of other programs: a font's "\fcharsetN" decides how its "\'hh" bytes are read, else the document's
// "\ansicpgN" (code page 1250 when the document names none); "\uN" with every "\ucN"; destinations behind
// "\*" skipped however deeply they nest.
TEST(EditorRtf, ReadsCodePagesOfOtherPrograms)
{
    const struct {
        const char* rtf;
        const char* tekst;
    } przypadki[] = {
        // WordPad on a Western system writing Polish: the font's character set wins over the document's.
        { R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset238 Arial;}}\f0 \'b9\'ea})", "ąę" },
        { R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset238 Calibri;}}\viewkind4\uc1\pard\f0\fs22 )"
          R"(Za\'bf\'f3\'b3\'e6 g\'ea\'9cl\'b9 ja\'9f\'f1\par})",
            "Zażółć gęślą jaźń" },
        { R"({\rtf1\ansi\ansicpg1252 \'9c\'8c\'9f})", "œŒŸ" },
        { R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 Arial;}}\f0 \'9c\'8c\'9f \'e9})", "œŒŸ é" },
        { R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", "При" },
        { R"({\rtf1\ansi\ansicpg1250 \'9c\'b9\'ea\'8f})", "śąęŹ" },
        { R"({\rtf1\ansi \'b3\'9c})", "łś" },
        { R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0\fcharset0 Times;}{\f1\fcharset204 Arial;}{\f2\fcharset161 Arial;})"
          R"({\f3\fcharset162 Arial;}{\f4\fcharset186 Arial;}{\f5\fcharset238 Arial;}})"
          R"(\f0\'e9\f1\'cf\f2\'e1\f3\'f0\f4\'e0\f5\'b9})",
            "éПαğąą" },
        // A symbol font keeps its bytes as they are.
        { R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0\fcharset2 Symbol;}}\f0 \'b7\'61})", "\u00b7a" },
        // Two bytes of one character stay together.
        { R"({\rtf1\ansi\ansicpg932 \'82\'a0\'82\'60})", "あＡ" },
        { R"({\rtf1\ansi\uc0\u261\u281 x})", "ąęx" },
        { R"({\rtf1\ansi\uc1\u261?\u281\'ea x})", "ąę x" },
        { R"({\rtf1\ansi\uc2\u8364\'80\'80z{\uc1\u322 ?}\u-3\'ff\'ffy})", "€zł\ufffdy" },
        { R"({\rtf1\ansi{\*\generator Writer{\b x}}A{\*\unknown {nested {deeper \'b9}} text}B{\i C}{\*\x})"
          R"({\stylesheet{\s1\'b9;}}D{\*\pict\bin4 }{\x}E})",
            "ABCDE" },
    };
    for (const auto& p : przypadki) {
        RtfDokument d;
        QString blad;
        ASSERT_TRUE(CzytajRtf(QString::fromUtf8(p.rtf), d, &blad)) << p.rtf << " " << qPrintable(blad);
        EXPECT_EQ(tekst(d), QString::fromUtf8(p.tekst)) << p.rtf;
    }

    // A font name is read in its own character set.
    RtfDokument d;
    ASSERT_TRUE(CzytajRtf(
        QStringLiteral(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset238 \'a3\'f3d\'9f;}}\f0 x})"), d));
    ASSERT_EQ(d.Akapity[0].Fragmenty.size(), 1);
    EXPECT_EQ(d.Akapity[0].Fragmenty[0].Czcionka, QStringLiteral("Łódź"));
}

// "\'" takes exactly two hexadecimal digits; anything else fails the read as broken RTF does, keeping what
// was read before it.
TEST(EditorRtf, RefusesMalformedHexBytes)
{
    for (const char* rtf : { R"({\rtf1\'-f})", R"({\rtf1\'+f})", R"({\rtf1 a\' f})", R"({\rtf1 a\'4})",
             R"({\rtf1 a\'g0 b})", R"({\rtf1 a\'4x})", R"({\rtf1 a\')" }) {
        RtfDokument d;
        QString blad;
        EXPECT_FALSE(CzytajRtf(QString::fromUtf8(rtf), d, &blad)) << rtf;
        EXPECT_EQ(blad, QStringLiteral("Tekst RTF jest uszkodzony.")) << rtf;
        EXPECT_FALSE(tekst(d).contains(QChar(0xFFF1)));
    }
    RtfDokument d;
    ASSERT_TRUE(CzytajRtf(QStringLiteral(R"({\rtf1 \'4A\'4a})"), d));
    EXPECT_EQ(tekst(d), QStringLiteral("JJ"));
}

// Inputs that once broke the reader are read again on every run: each gives an answer, and none of them
// is taken as RTF.
TEST(EditorRtf, ReplaysFoundInputs)
{
    const QDir folder(QStringLiteral(TARNIKA_TEST_DATA "/fuzz/rtf"));
    const QStringList pliki = folder.entryList(QDir::Files);
    ASSERT_FALSE(pliki.isEmpty());
    for (const QString& nazwa : pliki) {
        QFile plik(folder.filePath(nazwa));
        ASSERT_TRUE(plik.open(QIODevice::ReadOnly)) << qPrintable(nazwa);
        const QString rtf = QString::fromUtf8(plik.readAll());
        RtfDokument d;
        QString blad;
        EXPECT_FALSE(CzytajRtf(rtf, d, &blad)) << qPrintable(nazwa);
        EXPECT_FALSE(blad.isEmpty()) << qPrintable(nazwa);
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("bez zmian"));
        EXPECT_FALSE(WczytajRtf(doc, rtf)) << qPrintable(nazwa);
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("bez zmian"));
    }
}
