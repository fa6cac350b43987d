// The text editor dialog on a real main window: what "Zapisz" writes into the item, the visibility
// rules of its controls, the rich-text buttons and the preview.

#include "commands_support.h"
#include "ui/EdycjaLiczby.h"
#include "ui/Edytory.h"
#include "ui/Rtf.h"
#include "ui/Textedycjaobiektu.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace commandstest;

namespace {

class EditorText : public CommandsTest {
protected:
    int id = -1;

    void SetUp() override
    {
        CommandsTest::SetUp();
        id = add(GF_TypTekst, 100, 100, 0, 0);
    }

    TFormEdycjaText& open()
    {
        TFormEdycjaText& f = FormEdycjaText(*w);
        f.UstawObiekt(item(id));
        f.show();
        return f;
    }

    static QString text(TFormEdycjaText& f, const char* name)
    {
        return f.findChild<QLineEdit*>(name)->text();
    }
    static void type(TFormEdycjaText& f, const char* name, const QString& t)
    {
        QLineEdit* e = f.findChild<QLineEdit*>(name);
        e->selectAll();
        e->insert(t);
    }
};

// A text from an old project with only the plain text opens with that text; "Zapisz" fills the RTF and
// the markup, empties the plain text and marks the project modified.
TEST_F(EditorText, OldPlainTextIsConvertedOnSave)
{
    item(id).Text = QStringLiteral("Rodzina Kowalskich\r\nŁódź 1920");
    TFormEdycjaText& f = open();
    EXPECT_EQ(f.RichViewEdit1->toPlainText(), QStringLiteral("Rodzina Kowalskich\nŁódź 1920"));
    w->UstawModyfikacje(false);
    f.AdvGlowButtonZastosuj->click();
    EXPECT_TRUE(f.Zastosowano);
    EXPECT_TRUE(w->Zmodyfikowany);
    const GF_DaneItem& it = item(id);
    EXPECT_TRUE(it.Text.isEmpty());
    EXPECT_EQ(it.TextD, QStringLiteral("Rodzina Kowalskich\r\nŁódź 1920"));
    QTextDocument back;
    ASSERT_TRUE(WczytajRtf(back, it.TextR));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Rodzina Kowalskich\nŁódź 1920"));
    f.close();
}

// Every control of the dialog lands in its item field on "Zapisz"; numbers out of range are mended as the
// dialog shows them.
TEST_F(EditorText, SaveWritesEveryField)
{
    TFormEdycjaText& f = open();
    f.RichViewEdit1->setPlainText(QStringLiteral("Ala"));
    f.AdvComboBoxFont->setCurrentText(QStringLiteral("DejaVu Sans"));
    type(f, "AdvComboBoxFontSize", QStringLiteral("3"));
    f.AdvComboBoxTextAlign->setCurrentIndex(2);
    f.AdvComboBoxTextHAlign->setCurrentIndex(5);
    // Such texts cannot be typed (the edits refuse them); set directly they still read as the dialog
    // reads numbers: the sign dropped, the default for what is no number.
    f.AdvComboBoxTextHAlignMargin->setText(QStringLiteral("-1,5"));
    f.AdvComboBoxTextVAlign->setCurrentIndex(1);
    f.AdvComboBoxTextVAlignMargin->setText(QStringLiteral("abc"));
    f.AdvComboBoxZdjecieRamka->setCurrentIndex(3);
    f.AdvComboTloType->setCurrentIndex(4);
    type(f, "AdvEditTransparancy", QStringLiteral("5"));
    f.CheckBoxCien->setChecked(true);
    f.CheckBoxLiniaGronaWciecia->setChecked(false);
    f.SpeedButtonAlignRight->click();
    f.AdvGlowButtonZastosuj->click();

    const GF_DaneItem& it = item(id);
    EXPECT_EQ(it.TextFont, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(it.TextSize, 6);
    EXPECT_EQ(text(f, "AdvComboBoxFontSize"), QStringLiteral("6"));
    EXPECT_EQ(it.Align, 2);
    EXPECT_EQ(it.CenterH, 5);
    EXPECT_DOUBLE_EQ(it.CenterHMargin, 1.5);
    EXPECT_EQ(it.CenterV, 1);
    EXPECT_DOUBLE_EQ(it.CenterVMargin, 2.0);
    EXPECT_EQ(it.Style.FrameText, 3);
    EXPECT_EQ(it.Style.FrameColorTloType, 4);
    EXPECT_EQ(it.Style.FrameColorTransparent, 10);
    EXPECT_FALSE(it.Style.FrameLineDown);
    EXPECT_EQ(it.TextShadow, 1);
    EXPECT_EQ(it.TextAlign, 2);
    EXPECT_EQ(it.TextD, QStringLiteral("Ala"));

    // Leaving the size edit with 5 shows 6 at once.
    type(f, "AdvComboBoxFontSize", QStringLiteral("5"));
    emit f.AdvComboBoxFontSize->editingFinished();
    EXPECT_EQ(text(f, "AdvComboBoxFontSize"), QStringLiteral("6"));
    f.close();
}

// Which frame controls show for a frame style and a fill kind.
TEST_F(EditorText, FrameControlsFollowStyleAndFill)
{
    TFormEdycjaText& f = open();
    const struct {
        int style, fill;
        bool borderOut, frameFill, borderIn, curve, colour1, colour2, visibility;
    } cases[] = {
        { 0, 2, false, false, false, false, false, false, false },
        { 3, 2, true, true, true, true, true, true, true },
        { 12, 2, false, false, true, false, true, true, true },
        { 14, 2, true, false, true, false, true, true, true },
        { 3, 0, true, true, true, true, false, false, false },
        { 3, 1, true, true, true, true, true, false, true },
    };
    for (const auto& c : cases) {
        f.AdvComboBoxZdjecieRamka->setCurrentIndex(c.style);
        f.AdvComboTloType->setCurrentIndex(c.fill);
        SCOPED_TRACE(testing::Message() << "style " << c.style << " fill " << c.fill);
        EXPECT_EQ(!f.PanelBorderOut->isHidden(), c.borderOut);
        EXPECT_EQ(!f.PanelRamkaFill->isHidden(), c.frameFill);
        EXPECT_EQ(!f.PanelBorderIn->isHidden(), c.borderIn);
        EXPECT_EQ(!f.CheckBoxLiniaZakrzywiona->isHidden(), c.curve);
        EXPECT_EQ(!f.PanelRamkaBackKolor1->isHidden(), c.colour1);
        EXPECT_EQ(!f.PanelRamkaBackKolor2->isHidden(), c.colour2);
        EXPECT_EQ(!f.SpeedButtonChangeColors->isHidden(), c.colour2);
        EXPECT_EQ(!f.AdvEditTransparancy->isHidden(), c.visibility);
    }
    // The margins show only for the placements at an edge; the shadow colour only with "Cień".
    f.AdvComboBoxTextHAlign->setCurrentIndex(3);
    f.AdvComboBoxTextVAlign->setCurrentIndex(5);
    EXPECT_TRUE(f.AdvComboBoxTextHAlignMargin->isHidden());
    EXPECT_FALSE(f.AdvComboBoxTextVAlignMargin->isHidden());
    f.CheckBoxCien->setChecked(false);
    EXPECT_TRUE(f.PanelCienKolor->isHidden());
    f.close();
}

// Bold with a selection makes only the selected run bold; a paragraph button aligns every paragraph;
// the RTF written keeps both and Polish letters.
TEST_F(EditorText, BoldSelectionAndParagraphAlignment)
{
    TFormEdycjaText& f = open();
    f.RichViewEdit1->setPlainText(QStringLiteral("Ala ma kota\nżółć"));
    QTextCursor c(f.RichViewEdit1->document());
    c.setPosition(4);
    c.setPosition(6, QTextCursor::KeepAnchor);
    f.RichViewEdit1->setTextCursor(c);
    f.btnBold->click();
    f.SpeedButtonAlignCenter->click();
    f.AdvGlowButtonZastosuj->click();

    const GF_DaneItem& it = item(id);
    EXPECT_EQ(it.TextD, QStringLiteral("Ala <b>ma</b> kota\r\nżółć"));
    EXPECT_EQ(it.TextAlign, 1);
    RtfDokument d;
    ASSERT_TRUE(CzytajRtf(it.TextR, d));
    ASSERT_EQ(d.Akapity.size(), 2);
    for (const RtfAkapit& a : d.Akapity)
        EXPECT_EQ(a.Wyrownanie, 1);
    EXPECT_EQ(d.Akapity[1].Fragmenty.value(0).Tekst, QStringLiteral("żółć"));

    // "A" takes bold and italic off the selection again.
    c.select(QTextCursor::Document);
    f.RichViewEdit1->setTextCursor(c);
    f.SpeedButton2->click();
    f.AdvGlowButtonZastosuj->click();
    EXPECT_EQ(item(id).TextD, QStringLiteral("Ala ma kota\r\nżółć"));
    f.close();
}

// Stored RTF opens with its formatting; RTF that cannot be read is rebuilt from the markup, so the next
// "Zapisz" keeps the visible text.
TEST_F(EditorText, OpensRtfOrRebuildsFromMarkup)
{
    item(id).TextR = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Tahoma;}}\\pard\\qr "
                                    "\\b Gra\\'bfyna\\b0  Nowak\\par}");
    TFormEdycjaText& f = open();
    EXPECT_EQ(f.RichViewEdit1->toPlainText(), QStringLiteral("Grażyna Nowak"));
    f.close();

    for (const QString& zle : { QStringLiteral("uszkodzony"), QStringLiteral("{\\rtf1\\'-f}") }) {
        item(id).TextR = zle;
        item(id).TextD = QStringLiteral("<i>Jan</i> Kos");
        TFormEdycjaText& g = open();
        EXPECT_EQ(g.RichViewEdit1->toPlainText(), QStringLiteral("Jan Kos")) << qPrintable(zle);
        g.AdvGlowButtonZastosuj->click();
        EXPECT_EQ(item(id).TextD, QStringLiteral("<i>Jan</i> Kos"));
        g.close();
    }
}

// A text of 40 faces opens, is edited and is saved with every run in its own face, those shown in the
// editor's default face included; the editor opens again on it, and on another text, with nothing of
// the first left.
TEST_F(EditorText, ManyFacesKeepTheirFaces)
{
    RtfDokument d;
    RtfAkapit a;
    for (int i = 0; i < 40; ++i) {
        RtfFragment f;
        f.Tekst = QStringLiteral("s%1 ").arg(i);
        f.Czcionka = QStringLiteral("Krój %1").arg(i);
        f.Rozmiar = 10 + i % 3;
        a.Fragmenty.append(f);
    }
    d.Akapity.append(a);
    item(id).TextR = PiszRtf(d);
    TFormEdycjaText& f = open();
    QTextCursor kursor(f.RichViewEdit1->document());
    kursor.movePosition(QTextCursor::End);
    f.RichViewEdit1->setTextCursor(kursor);
    f.RichViewEdit1->insertPlainText(QStringLiteral("!"));
    f.AdvGlowButtonZastosuj->click();
    f.close();
    RtfDokument zapisany;
    ASSERT_TRUE(CzytajRtf(item(id).TextR, zapisany));
    ASSERT_EQ(zapisany.Akapity.size(), 1);
    ASSERT_EQ(zapisany.Akapity[0].Fragmenty.size(), 40);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(zapisany.Akapity[0].Fragmenty[i].Czcionka, QStringLiteral("Krój %1").arg(i));
        EXPECT_EQ(zapisany.Akapity[0].Fragmenty[i].Rozmiar, 10 + i % 3);
    }
    EXPECT_EQ(zapisany.Akapity[0].Fragmenty.last().Tekst, QStringLiteral("s39 !"));

    TFormEdycjaText& g = open();
    EXPECT_EQ(g.RichViewEdit1->toPlainText().left(6), QStringLiteral("s0 s1 "));
    g.close();
    const int inny = add(GF_TypTekst, 10, 10, 0, 0);
    item(inny).TextR = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\pard Jan\\par}");
    FormEdycjaText(*w).UstawObiekt(item(inny));
    FormEdycjaText(*w).show();
    EXPECT_EQ(FormEdycjaText(*w).RichViewEdit1->toPlainText(), QStringLiteral("Jan"));
    FormEdycjaText(*w).close();
}

// The "Margines" label heads both margin edits and is shown only while one of them is ("z lewej" or
// "z prawej" across, "u góry" or "na dole" down).
TEST_F(EditorText, MarginLabelFollowsItsEdits)
{
    TFormEdycjaText& f = open();
    const struct {
        int h, v;
        bool label;
    } przypadki[] = { { 0, 0, false }, { 1, 0, true }, { 3, 5, true }, { 5, 3, true }, { 2, 4, false },
        { 3, 1, true }, { 3, 3, false } };
    for (const auto& p : przypadki) {
        f.AdvComboBoxTextHAlign->setCurrentIndex(p.h);
        f.AdvComboBoxTextVAlign->setCurrentIndex(p.v);
        EXPECT_EQ(f.LabelMargines->isVisible(), p.label) << p.h << " " << p.v;
        EXPECT_EQ(f.AdvComboBoxTextHAlignMargin->isVisible(), p.h == 1 || p.h == 5);
        EXPECT_EQ(f.AdvComboBoxTextVAlignMargin->isVisible(), p.v == 1 || p.v == 5);
    }
    f.AdvComboBoxTextHAlign->setCurrentIndex(5);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    f.grab().save(QDir::tempPath() + QStringLiteral("/editor_text_margin.png"));
    f.close();
}

// Pasted HTML keeps bold, italic, colour, size and alignment; its pictures and tables are dropped. "Zapisz"
// then stores those formats in the RTF and the bold and italic runs in the markup.
TEST_F(EditorText, PastedRichTextKeepsItsFormats)
{
    TFormEdycjaText& f = open();
    f.RichViewEdit1->clear();
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral(
        "<html><body><p>Ala <b>ma</b> <span style=\"color:#ff0000; font-size:20pt\">kota</span>"
        "<img src=\"obraz.png\" width=\"20\" height=\"20\"></p>"
        "<table border=\"1\"><tr><td>komórka</td></tr></table>"
        "<p align=\"right\" style=\"font-family:Courier\"><i>Żółw</i></p></body></html>"));
    html->setText(QStringLiteral("Ala ma kota komórka Żółw"));
    QGuiApplication::clipboard()->setMimeData(html);
    f.RichViewEdit1->paste();
    EXPECT_EQ(f.RichViewEdit1->toPlainText(), QStringLiteral("Ala ma kota\nŻółw"));
    f.AdvGlowButtonZastosuj->click();

    const GF_DaneItem& it = item(id);
    EXPECT_EQ(it.TextD, QStringLiteral("Ala <b>ma</b> kota\r\n<i>Żółw</i>"));
    RtfDokument d;
    ASSERT_TRUE(CzytajRtf(it.TextR, d)) << qPrintable(it.TextR);
    ASSERT_EQ(d.Akapity.size(), 2);
    const QList<RtfFragment>& a = d.Akapity[0].Fragmenty;
    ASSERT_EQ(a.size(), 4) << qPrintable(it.TextR);
    EXPECT_EQ(a[0].Tekst, QStringLiteral("Ala "));
    EXPECT_EQ(a[1].Tekst, QStringLiteral("ma"));
    EXPECT_TRUE(a[1].Pogrubienie);
    EXPECT_EQ(a[3].Tekst, QStringLiteral("kota"));
    EXPECT_EQ(a[3].Kolor, 0x0000FF);
    EXPECT_EQ(a[3].Rozmiar, 20);
    EXPECT_FALSE(a[3].Pogrubienie);
    EXPECT_EQ(d.Akapity[1].Wyrownanie, 2);
    ASSERT_EQ(d.Akapity[1].Fragmenty.size(), 1);
    EXPECT_TRUE(d.Akapity[1].Fragmenty[0].Kursywa);
    for (const RtfAkapit& p : d.Akapity)
        for (const RtfFragment& r : p.Fragmenty)
            EXPECT_EQ(r.Czcionka, QStringLiteral("Tahoma")) << "the editor's face, not the pasted one";

    // RTF of another program on the clipboard: its bytes in the font's character set.
    f.RichViewEdit1->clear();
    auto* rtf = new QMimeData;
    rtf->setData(QStringLiteral("text/rtf"),
        QByteArray(
            "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0\\b \xb9\xea\\b0  z}"));
    QGuiApplication::clipboard()->setMimeData(rtf);
    f.RichViewEdit1->paste();
    f.AdvGlowButtonZastosuj->click();
    EXPECT_EQ(item(id).TextD, QStringLiteral("<b>ąę</b> z"));

    // Plain text stays plain.
    f.RichViewEdit1->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("<b>nie</b>"));
    f.RichViewEdit1->paste();
    f.AdvGlowButtonZastosuj->click();
    EXPECT_EQ(item(id).TextD, QStringLiteral("&lt;b&gt;nie&lt;/b&gt;"));
    f.close();
}

// The preview draws the text in its colour, centred in the box, with the frame's fill around it.
TEST_F(EditorText, PreviewShowsTextAndFrame)
{
    TFormEdycjaText& f = open();
    f.RichViewEdit1->setPlainText(QStringLiteral("████"));
    type(f, "AdvComboBoxFontSize", QStringLiteral("40"));
    f.PanelTekstKolor->UstawKolor(0x0000FF); // red
    f.AdvComboBoxZdjecieRamka->setCurrentIndex(0);
    f.RysujPodglad();
    const QImage& img = f.PaintBoxPicture->Obraz();
    ASSERT_FALSE(img.isNull());
    const QColor centre = img.pixelColor(img.width() / 2, img.height() / 2);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::white));
    // Nothing of the preview reached the live item.
    EXPECT_TRUE(item(id).TextD.isEmpty());
    f.RichViewEdit1->setPlainText(QStringLiteral("Rodzina Nowaków"));
    f.AdvComboBoxZdjecieRamka->setCurrentIndex(3);
    f.grab().save(QStringLiteral("/tmp/tarnika_editor_text.png"));
    f.close();
}

// Through the main window: "Zapisz" then "Zamknij" records one undo step that restores the text.
TEST_F(EditorText, OpenerRecordsOneUndoStep)
{
    struct RealText : FakeDialogi {
        bool EdytujElement(TFormManager& m, GF_DaneItem& it, bool show) override
        {
            return EdytujTekst(m, it, show);
        }
    };
    UstawDialogi(std::make_unique<RealText>());
    item(id).TextD = QStringLiteral("przed");
    item(id).Selected = true;
    QTimer::singleShot(0, [this] {
        TFormEdycjaText& f = FormEdycjaText(*w);
        f.RichViewEdit1->setPlainText(QStringLiteral("po"));
        f.AdvGlowButtonZastosuj->click();
        f.AdvGlowButtonZastosuj->click();
        f.AdvGlowButtonAnuluj->click();
    });
    EXPECT_EQ(w->EdytujObiekt(true), 1);
    EXPECT_EQ(item(id).TextD, QStringLiteral("po"));
    w->Cofnij1Click();
    GF_DaneItem* back = list().ZnajdzPoID(id, false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->TextD, QStringLiteral("przed"));
}

} // namespace
